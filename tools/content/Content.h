#pragma once
// The placeholder content set: every file under resources/ that the generator
// owns, each with a line saying what it stands in for.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/Gltf.h"

namespace content {

class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}
    // path: relative to the resources folder, with its extension.
    void Write(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& what);
    void Write(const std::string& path, const std::string& text, const std::string& what);
    // path.gltf with its buffer in a side file path.bin.
    void Model(const std::string& path, const GltfBuilder& model, const std::string& what);
    // resources/CONTENT.md: the manifest, sorted by path.
    void WriteManifest();
    bool ok() const { return ok_; }

private:
    struct Entry {
        std::string path, what;
    };
    std::string root_;
    std::vector<Entry> entries_;
    bool ok_ = true;
};

void WriteTiles(Output& out);
void WriteObstacles(Output& out);
void WriteCharacters(Output& out);
void WritePickups(Output& out);
void WriteScenery(Output& out);
void WriteLetters(Output& out);
void WriteSounds(Output& out);
void WriteUiSets(Output& out);  // tools/content/UiSets.cpp
void WriteAdvertSample(Output& out);
void WriteEffects(Output& out);
void WriteEditorModels(Output& out);         // tools/content/EditorModels.cpp
void WriteEditorPreviewModels(Output& out);  // tools/content/EditorPreviewModels.cpp

// The placeholder house-advert video: MP4 bytes, the same on every run.
std::vector<uint8_t> PlaceholderMp4();

// Shared material helpers.
Material Lit(const std::string& name, double r, double g, double b);
Material Unlit(const std::string& name, double r, double g, double b, double a = 1);

}  // namespace content
