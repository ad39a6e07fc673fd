#pragma once
// Content loaded by path from the resources folder, as the game writes the
// path: without extension ("JSON/LevelData/ServerData_tiles", "Characters/Cat1").
// The same path and kind give the same object until it is unloaded.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }
    // Pinned assets stay loaded for the whole process (model templates: pools key on them).
    virtual bool pinned() const { return false; }

private:
    friend class Resources;
    std::string path_;
};

// Text or raw bytes (JSON, XML, plain text, .bytes files).
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string content) : text_(std::move(content)) {}
    const std::string& text() const { return text_; }
    const std::string& bytes() const { return text_; }

private:
    std::string text_;
};

class Resources {
public:
    // fullPathStem: the file's path without extension; file: the file found.
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& file)>;

    // Registers how a kind of asset is loaded and which file endings it comes from.
    static void RegisterLoader(std::type_index kind, std::vector<std::string> extensions, Loader loader);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAs(std::type_index(typeid(T)), path));
    }
    static std::shared_ptr<Asset> LoadAs(std::type_index kind, const std::string& path);

    // Adds an asset made in code under a path (tests, generated content).
    static void Add(const std::string& path, std::type_index kind, std::shared_ptr<Asset> asset);
    template <class T>
    static void Add(const std::string& path, std::shared_ptr<T> asset) {
        Add(path, std::type_index(typeid(T)), std::move(asset));
    }

    // The file a path resolves to for a kind, or empty.
    static std::string Resolve(std::type_index kind, const std::string& path);
    // Number of holders outside the registry, or -1 when not loaded.
    static long UseCount(std::type_index kind, const std::string& path);
    static bool IsLoaded(std::type_index kind, const std::string& path);

    static void Unload(const std::string& path);
    // Drops every loaded asset that nothing else holds (pinned ones stay).
    static int UnloadUnusedAssets();
    static size_t LoadedCount();
    // Forgets every loaded asset (tests).
    static void Reset();
};

}  // namespace engine
