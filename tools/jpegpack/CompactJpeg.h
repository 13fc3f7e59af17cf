#pragma once

#include <filesystem>
#include <string>

namespace jpegpack {

// Rewrites a JPEG file in place as a progressive JPEG with Huffman tables made for
// its own data. The quantised coefficients are copied as they are, so the file
// decodes to the same pixels; it is about a tenth smaller than the image
// library's baseline file with stock tables. False, with the reason in `error`
// and the file left as it was, when it cannot be read, repacked or written.
bool compactJpeg(const std::filesystem::path& file, std::string& error);

} // namespace jpegpack
