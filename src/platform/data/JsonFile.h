#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace deeper {

// The one way a data file becomes JSON, so every reader fails the same way and
// names the file: "cannot be read", nesting past the limit (checked before the
// parser recurses), "not valid JSON", and "not a JSON object" where an object is
// wanted. Fields are then read with JsonFieldReader where they are plain fields.
class JsonFile {
public:
    // `file` names the text in messages.
    static nlohmann::json parse(const std::string& text, const std::string& file);
    static nlohmann::json parseObject(const std::string& text, const std::string& file);
    // The file read whole and parsed; messages name it by its path.
    static nlohmann::json readObject(const std::filesystem::path& file);
};

} // namespace deeper
