#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace deeper {

// RGBA8 pixels read back from the renderer. Row 0 is the bottom row, as on the
// screen the renderer draws to (and as UiDrawList counts pixels).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // Clamped to the picture; (0, 0) is the lower-left pixel.
    Color pixel(int x, int y) const;
    // Mean brightness (0..1) of the rectangle [x0, x1) × [y0, y1), clamped to the picture.
    float meanBrightness(int x0, int y0, int x1, int y1) const;

    // Writes a PNG (top row first, as image viewers expect); raises GameError
    // when the file cannot be written. Quick, for screenshots and test pictures.
    void writePng(const std::filesystem::path& file) const;
    // Writes `channels` (3 or 4) bytes a pixel, top row first, as the smallest PNG
    // that each of the format's row filters with zlib's strongest level gives: for
    // pictures that ship, written once at build time and read by every player.
    // Four channels with no pixel short of opaque are written as three; the file
    // decodes to the same pixels. False when the file cannot be written.
    static bool writeCompactPng(const std::filesystem::path& file, int width, int height, int channels,
                                std::span<const uint8_t> pixels);
    // A JPEG of the colours (alpha dropped): for pictures that ship, where the
    // renderer's grain and dither make a PNG ten times larger.
    void writeJpeg(const std::filesystem::path& file, int quality) const;
    static Image readPng(const std::filesystem::path& file);
    // A picture file's bytes, refused past kMaxFileBytes, naming the file.
    static std::vector<uint8_t> readPictureFile(const std::filesystem::path& file);
    // The width and height a PNG or JPEG declares, after the same checks as
    // decodePng makes before decoding (format, file size, size caps, sound tables).
    static std::pair<int, int> checkedSize(std::span<const uint8_t> bytes, const std::string& name);
    // Decodes PNG or JPEG bytes; anything else, or a picture past the limits below, is
    // refused with a DataError naming `name`. The size is checked from the
    // header before any pixel is decoded.
    static Image decodePng(std::span<const uint8_t> bytes, const std::string& name);

    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
};

} // namespace deeper
