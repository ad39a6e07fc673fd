// Runs a fuzz target once over every file below the folders given, so the seed
// corpus is checked in every build, not only in the fuzzing one.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
            if (!entry.is_regular_file()) continue;
            const std::string bytes = engine::ReadFile(entry.path()).value_or("");
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    std::printf("replayed %d inputs\n", files);
    return files > 0 ? 0 : 1;
}
