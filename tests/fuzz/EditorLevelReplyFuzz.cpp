// Fuzz target for the editor's reading of a level-server download: any reply text is read as
// the request reads it, and a successful answer is handed to a live editor controller, which
// reads every tile and segment record into its lists.
#include <cstdint>

#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "foundation/network/QVPHPRequest.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitGame();
    const std::string text = fuzz::Text(data, size);
    REDataStore::Reset();
    auto* obj = engine::SceneObject::Create("REMain");
    obj->AddComponent<REMain>();  // subscribes to the download's callbacks
    Quorvel::Network::QVPHPRequest request("http://127.0.0.1:1/zt/api", "level/loadAll");
    request.ReadReply(text);
    REDataStore::Instance().TakeLoadAnswer(request, text);
    engine::DestroyImmediate(obj);
    REDataStore::Reset();
    return 0;
}
