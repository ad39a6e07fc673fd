// Fuzz target for the glTF model reader: a .gltf or .glb file's bytes are read into a model and,
// when accepted, built into its template tree. Any input may be refused with a log line; nothing
// may crash, recurse without bound or read outside the model's folder (the fuzzer gives it none).
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/resources/Model.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto model = engine::ModelAsset::FromBytes(bytes, "/nonexistent-model-folder/fuzz.gltf")) {
        model->templateObject();
        model.reset();
        engine::World::Reset();
    }
    return 0;
}
