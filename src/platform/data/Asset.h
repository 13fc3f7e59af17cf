#pragma once

#include <memory>
#include <string>

namespace deeper {

// Something loaded from a file and shared by everything that names its path:
// clips, textures, materials, text assets, prefabs.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }

private:
    friend class Assets;
    std::string path_;
};

// The untyped part of an asset field, so that loaders can set it by path.
// The path is read from the asset itself when they agree, as they do for
// everything loaded by path: copying a reference then copies no string, and a
// level copies tens of thousands of them in one frame. A path of its own is held
// apart, so that the reference stays small: a level's components hold over a
// hundred thousand of them.
class AssetRefBase {
public:
    AssetRefBase() = default;
    AssetRefBase(const AssetRefBase& other) : pathFromAsset_(other.pathFromAsset_), asset_(other.asset_) {
        if (other.path_) path_ = std::make_unique<std::string>(*other.path_);
    }
    AssetRefBase& operator=(const AssetRefBase& other) {
        if (this != &other) {
            path_ = other.path_ ? std::make_unique<std::string>(*other.path_) : nullptr;
            pathFromAsset_ = other.pathFromAsset_;
            asset_ = other.asset_;
        }
        return *this;
    }
    AssetRefBase(AssetRefBase&&) noexcept = default;
    AssetRefBase& operator=(AssetRefBase&&) noexcept = default;
    virtual ~AssetRefBase() = default;

    const std::string& path() const {
        if (pathFromAsset_) return asset_->path();
        return path_ ? *path_ : noPath();
    }
    // Binds the reference to the asset at path (loaded once, then shared).
    virtual void load(const std::string& path) = 0;
    // Binds to an asset made in code (generated meshes, materials of tests).
    void setShared(std::shared_ptr<Asset> asset, std::string path = {}) {
        asset_ = std::move(asset);
        setPath(std::move(path));
    }
    // Binds to an asset under the path it was loaded by, copying no string: what a
    // copy of a reference whose path is its asset's does.
    void setSharedAtItsPath(std::shared_ptr<Asset> asset) {
        asset_ = std::move(asset);
        path_.reset();
        pathFromAsset_ = asset_ && !asset_->path().empty();
    }
    bool pathIsItsAssets() const { return pathFromAsset_; }
    bool isSet() const { return asset_ != nullptr; }
    const std::shared_ptr<Asset>& sharedAsset() const { return asset_; }
    void reset() {
        asset_.reset();
        path_.reset();
        pathFromAsset_ = false;
    }

protected:
    void setPath(std::string path) {
        pathFromAsset_ = asset_ && !path.empty() && asset_->path() == path;
        if (pathFromAsset_ || path.empty()) {
            path_.reset();
        } else {
            path_ = std::make_unique<std::string>(std::move(path));
        }
    }

private:
    static const std::string& noPath() {
        static const std::string none;
        return none;
    }

    std::unique_ptr<std::string> path_; // none when empty or the asset's own
    bool pathFromAsset_ = false;

protected:
    std::shared_ptr<Asset> asset_;
};

} // namespace deeper
