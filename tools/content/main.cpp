// content_gen <resources folder>: writes the placeholder models, textures and
// sounds. Running it twice gives the same bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/content/Content.h"

namespace content {

void Output::Write(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& what) {
    std::filesystem::path file = std::filesystem::path(root_) / path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        std::fprintf(stderr, "content_gen: cannot write %s\n", file.string().c_str());
        ok_ = false;
    }
    entries_.push_back({path, what});
}

void Output::Write(const std::string& path, const std::string& text, const std::string& what) {
    Write(path, std::vector<uint8_t>(text.begin(), text.end()), what);
}

void Output::Model(const std::string& path, const GltfBuilder& model, const std::string& what) {
    std::vector<uint8_t> bin;
    std::string name = std::filesystem::path(path).filename().string() + ".bin";
    std::string json = model.Write(name, &bin);
    Write(path + ".gltf", json, what);
    if (!bin.empty()) Write(path + ".bin", bin, "the buffer of " + path + ".gltf");
}

void Output::WriteManifest() {
    std::vector<Entry> sorted = entries_;
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    std::string text =
        "# Placeholder content\n\n"
        "Written by `content_gen` (tools/content); do not edit by hand: change the generator and run\n"
        "`cmake --build --preset dev --target content`. A test checks that these files are what the\n"
        "generator writes. JSON/LevelData/ is not generated here.\n\n"
        "Models are glTF 2.0 (right-handed; the loader mirrors x into the engine's left-handed space).\n"
        "Node extras: `layer` (physics layer), `tag`, `active`, `colliders`. Layers: 0 obstacles the\n"
        "run's point test answers, 14 walkable ground, 15 slide under, 16 spring, 17 ramp. Animation\n"
        "extras: `wrapMode` (loop or once). Material extras: `shader`, `floats`.\n\n"
        "Obstacles/<field> fills the obstacle template field of that name (one per obstacle kind).\n"
        "Sounds/<field>.wav is a single clip of the audio controller, Sounds/<field><n>.wav entry n of\n"
        "an array field. Letters/<letter>.png exist for both cases: letters are looked up as written.\n"
        "UI/<set>.png with UI/<set>.json is a sprite set of the menus (pixels per unit, then each\n"
        "sprite in id order with its name, texel rectangle and optional nine-slice border).\n\n"
        "| file | stands in for |\n|---|---|\n";
    for (const Entry& e : sorted) text += "| " + e.path + " | " + e.what + " |\n";
    std::filesystem::path file = std::filesystem::path(root_) / "CONTENT.md";
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) ok_ = false;
}

Material Lit(const std::string& name, double r, double g, double b) {
    Material m;
    m.name = name;
    m.r = r, m.g = g, m.b = b;
    m.shader = "lit";
    return m;
}

Material Unlit(const std::string& name, double r, double g, double b, double a) {
    Material m;
    m.name = name;
    m.r = r, m.g = g, m.b = b, m.a = a;
    m.unlit = true;
    if (a < 1) {
        m.alphaMode = "BLEND";
        m.shader = "unlitTransparent";
    } else {
        m.shader = "unlit";
    }
    return m;
}

}  // namespace content

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: content_gen <resources folder>\n");
        return 2;
    }
    content::Output out(argv[1]);
    content::WriteTiles(out);
    content::WriteObstacles(out);
    content::WriteCharacters(out);
    content::WritePickups(out);
    content::WriteScenery(out);
    content::WriteLetters(out);
    content::WriteSounds(out);
    content::WriteUiSets(out);
    content::WriteAdvertSample(out);
    content::WriteEffects(out);
    content::WriteEditorModels(out);
    content::WriteEditorPreviewModels(out);
    out.WriteManifest();
    return out.ok() ? 0 : 1;
}
