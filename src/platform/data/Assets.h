#pragma once

#include "platform/core/Errors.h"
#include "platform/data/Asset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace deeper {

// The asset cache. Paths are relative to the data folder (or to the folder of
// generated assets, searched second); they may not be absolute nor climb out with
// "..", so a data file can never make the game read outside its own folders.
// A type T loads through `static std::shared_ptr<T> loadAsset(const std::filesystem::path&)`.
class Assets {
public:
    static void setDataRoot(std::filesystem::path root);
    static void setGeneratedRoot(std::filesystem::path root);
    static const std::filesystem::path& dataRoot();
    static const std::filesystem::path& generatedRoot();

    // The file for an asset path; raises DataError for an unsafe or missing path.
    static std::filesystem::path resolve(const std::string& path);
    static bool exists(const std::string& path);

    template <class T>
    static std::shared_ptr<T> load(const std::string& path) {
        auto& cache = cacheFor(typeid(T));
        auto it = cache.find(path);
        if (it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::shared_ptr<T> loaded = T::loadAsset(resolve(path));
        if (!loaded) throw DataError(path + ": could not be loaded");
        static_cast<Asset&>(*loaded).path_ = path;
        cache[path] = loaded;
        return loaded;
    }

    // Registers an asset made in code under a path, so data can name it.
    template <class T>
    static void put(const std::string& path, std::shared_ptr<T> asset) {
        static_cast<Asset&>(*asset).path_ = path;
        cacheFor(typeid(T))[path] = std::move(asset);
    }

    static void clear();

private:
    static std::map<std::string, std::shared_ptr<Asset>>& cacheFor(std::type_index type);
};

// A field that names an asset of type T by path.
template <class T>
class AssetRef : public AssetRefBase {
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<T> asset) { setShared(std::move(asset)); }

    void load(const std::string& path) override {
        asset_ = Assets::load<T>(path);
        setPath(path);
    }
    T* get() const { return static_cast<T*>(asset_.get()); }
    std::shared_ptr<T> shared() const { return std::static_pointer_cast<T>(asset_); }
    T* operator->() const {
        if (!asset_) throw MissingReferenceError("the asset reference is not set");
        return get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return asset_ != nullptr; }
};

} // namespace deeper
