#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace deeper {

// Which scene file each scene number loads, read from a data file:
//   {"scenes": {"0": "scenes/menu.json", "1": "scenes/loading.json", ...}}
// Scene files are asset paths, relative to the data folder.
class SceneTable {
public:
    static constexpr const char* kDefaultPath = "scenes/scenes.json";

    // Raises DataError naming the file and the entry at fault.
    static SceneTable load(const std::string& assetPath = kDefaultPath);
    static SceneTable parse(const std::string& text, const std::string& file);

    void set(int32_t number, std::string file) { files_[number] = std::move(file); }
    // The scene file of a number, or nullptr when the table has none.
    const std::string* fileFor(int32_t number) const;
    const std::map<int32_t, std::string>& entries() const { return files_; }

private:
    std::map<int32_t, std::string> files_;
};

} // namespace deeper
