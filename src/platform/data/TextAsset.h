#pragma once

#include "platform/data/Asset.h"

#include <filesystem>
#include <memory>
#include <string>

namespace deeper {

// A text file read whole: the raw bytes, or the same bytes as UTF-8 text.
class TextAsset final : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& bytes() const { return bytes_; }
    // UTF-8 text; a leading byte-order mark is dropped.
    std::string text() const;

    static std::shared_ptr<TextAsset> loadAsset(const std::filesystem::path& file);

private:
    std::string bytes_;
};

} // namespace deeper
