// Fuzz target for the consent region lookup's reply: any text is taken as a finished lookup
// takes it (the answer, its log lines, the Germany flag).
#include <cstdint>

#include "services/QVConsentForm.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitGame();
    QVConsentForm::ResetStatics();
    QVConsentForm::TakeLookupReply(fuzz::Text(data, size));
    return 0;
}
