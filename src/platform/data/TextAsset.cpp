/*
 * Reads a file's bytes unchanged and drops a UTF-8 mark only when they are asked for as text.
 */
#include "platform/data/TextAsset.h"

#include "platform/core/Errors.h"

#include <fstream>
#include <sstream>

namespace deeper {

std::string TextAsset::text() const {
    // The casts matter where char is signed: there byte 0xEF reads as a negative number and would
    // not equal 0xEF.
    if (bytes_.size() >= 3 && static_cast<unsigned char>(bytes_[0]) == 0xEF &&
        static_cast<unsigned char>(bytes_[1]) == 0xBB && static_cast<unsigned char>(bytes_[2]) == 0xBF) {
        return bytes_.substr(3);
    }
    return bytes_;
}

std::shared_ptr<TextAsset> TextAsset::loadAsset(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string() + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    return std::make_shared<TextAsset>(content.str());
}

} // namespace deeper
