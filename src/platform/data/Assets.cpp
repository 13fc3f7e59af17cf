/*
 * Maps asset paths to files and holds the loaded assets, one cache per type, in a single
 * process-wide state. The load template looks in cacheFor() first and calls resolve() only on a
 * miss, so a cached or registered asset needs no file.
 */
#include "platform/data/Assets.h"

namespace deeper {
namespace {

struct AssetState {
    std::filesystem::path dataRoot = "data";
    std::filesystem::path generatedRoot;
    std::map<std::type_index, std::map<std::string, std::shared_ptr<Asset>>> caches;
};

AssetState& state() {
    static AssetState s;
    return s;
}

bool isSafeRelative(const std::filesystem::path& p) {
    if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path components: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

} // namespace

void Assets::setDataRoot(std::filesystem::path root) { state().dataRoot = std::move(root); }
void Assets::setGeneratedRoot(std::filesystem::path root) { state().generatedRoot = std::move(root); }
const std::filesystem::path& Assets::dataRoot() { return state().dataRoot; }
const std::filesystem::path& Assets::generatedRoot() { return state().generatedRoot; }

std::filesystem::path Assets::resolve(const std::string& path) {
    const std::filesystem::path relative(path);
    if (!isSafeRelative(relative)) throw DataError(path + ": asset paths are relative to the data folder");
    // The data folder wins when both folders hold the same path.
    std::filesystem::path inData = state().dataRoot / relative;
    if (std::filesystem::exists(inData)) return inData;
    if (!state().generatedRoot.empty()) {
        std::filesystem::path generated = state().generatedRoot / relative;
        if (std::filesystem::exists(generated)) return generated;
    }
    throw DataError(path + ": no such asset file");
}

bool Assets::exists(const std::string& path) {
    try {
        resolve(path);
        return true;
    } catch (const DataError&) {
        return false;
    }
}

// Drops only the cache's own references: assets still held elsewhere live on, and the next load of
// their path creates a second instance.
void Assets::clear() { state().caches.clear(); }

std::map<std::string, std::shared_ptr<Asset>>& Assets::cacheFor(std::type_index type) { return state().caches[type]; }

} // namespace deeper
