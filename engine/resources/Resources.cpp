/*
 * Keeps one registry that maps asset kinds to loaders, and pairs of path and kind to shared
 * assets. A load looks in the cache first; on a miss it finds the kind's loader, turns the path
 * into a file by trying that kind's endings in order, runs the loader and caches the result. The
 * registry's own reference keeps a cached asset alive, and the use count and unloading of unused
 * assets reckon with it. A kind other than text needs a loader registered before it can come from
 * disk.
 */
#include "engine/resources/Resources.h"

#include <filesystem>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};
struct Registry {
    std::map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> loaded;
    // The empty ending comes last, so a path that already names its extension still resolves,
    // after the other endings have failed.
    Registry() {
        // Text is always available; other kinds register with their facility.
        loaders.emplace(
            std::type_index(typeid(TextAsset)),
            LoaderEntry{{".json", ".txt", ".xml", ".bytes", ".csv", ""}, [](const std::string& file) {
                            std::optional<std::string> text = ReadFile(file);
                            if (!text) return std::shared_ptr<Asset>();
                            return std::shared_ptr<Asset>(std::make_shared<TextAsset>(std::move(*text)));
                        }});
    }
};
// Built on first use, so the text loader is in place before any caller's registration or load.
Registry& R() {
    static Registry r;
    return r;
}

// Paths are relative to the resources folder and never leave it.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::filesystem::path p(path);
    // Compares whole path parts: "a/../b" is refused, while "a..b" passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::RegisterLoader(std::type_index kind, std::vector<std::string> extensions, Loader loader) {
    R().loaders[kind] = LoaderEntry{std::move(extensions), std::move(loader)};
}

std::string Resources::Resolve(std::type_index kind, const std::string& path) {
    auto it = R().loaders.find(kind);
    if (it == R().loaders.end() || !SafeRelative(path)) return {};
    std::string stem = Application::resourcesPath() + "/" + path;
    std::error_code ec;
    // The first match wins: for text, "map" gives map.json even if map.txt exists too. The error
    // code makes a failed file check count as no match instead of throwing.
    for (const std::string& ext : it->second.extensions) {
        std::string file = stem + ext;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

std::shared_ptr<Asset> Resources::LoadAs(std::type_index kind, const std::string& path) {
    Registry& r = R();
    auto key = std::make_pair(path, kind);
    if (auto it = r.loaded.find(key); it != r.loaded.end()) return it->second;
    auto lit = r.loaders.find(kind);
    if (lit == r.loaders.end()) {
        Log::Warning("Resources: no loader for the kind asked of \"" + path + "\"");
        return nullptr;
    }
    std::string file = Resolve(kind, path);
    if (file.empty()) {
        Log::Warning("Resources: no resource at \"" + path + "\"");
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    try {
        asset = lit->second.loader(file);
    } catch (const std::exception& e) {
        Log::Error("Resources: failed to load \"" + path + "\": " + e.what());
        asset.reset();
    }
    // A null result and a caught exception both end here uncached, so the next request tries the
    // file again.
    if (!asset) {
        Log::Warning("Resources: \"" + path + "\" could not be loaded");
        return nullptr;
    }
    asset->path_ = path;
    r.loaded[key] = asset;
    return asset;
}

void Resources::Add(const std::string& path, std::type_index kind, std::shared_ptr<Asset> asset) {
    if (!asset) return;
    asset->path_ = path;
    // Replaces an existing entry; holders of the old asset keep their object.
    R().loaded[std::make_pair(path, kind)] = std::move(asset);
}

long Resources::UseCount(std::type_index kind, const std::string& path) {
    auto it = R().loaded.find(std::make_pair(path, kind));
    // Leaves out the registry's reference: two outside holders make a count of 3, reported as 2.
    return it == R().loaded.end() ? -1 : it->second.use_count() - 1;
}

bool Resources::IsLoaded(std::type_index kind, const std::string& path) {
    return R().loaded.count(std::make_pair(path, kind)) > 0;
}

void Resources::Unload(const std::string& path) {
    auto& l = R().loaded;
    for (auto it = l.begin(); it != l.end();)
        if (it->first.first == path && !it->second->pinned())
            it = l.erase(it);
        else
            ++it;
}

int Resources::UnloadUnusedAssets() {
    int n = 0;
    auto& l = R().loaded;
    for (auto it = l.begin(); it != l.end();) {
        if (it->second.use_count() == 1 && !it->second->pinned()) {
            it = l.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

size_t Resources::LoadedCount() {
    return R().loaded.size();
}

void Resources::Reset() {
    // Drops pinned assets too, unlike the unload functions; loaders stay registered.
    R().loaded.clear();
}

}  // namespace engine
