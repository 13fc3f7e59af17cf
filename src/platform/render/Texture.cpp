/*
 * Stores a picture's pixels and puts off decoding those loaded from a file. While encoded_ holds
 * bytes, pixels_ is empty; decode() moves the picture from one to the other, so code here calls it
 * before touching pixels_. Writers must also raise the version for a change to be uploaded:
 * setPixels does so itself, while setPixel and fill leave it to the caller.
 */
#include "platform/render/Texture.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"

#include <algorithm>
#include <cstring>

namespace deeper {
namespace {

// The clamped value is never negative, so adding a half and truncating rounds.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); // NOLINT(bugprone-incorrect-roundings)
}

} // namespace

// Sizes below 1 are raised to 1, and the zeroed bytes make every pixel transparent black.
Texture::Texture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0) {}

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, Format format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), pixels_(std::move(pixels)) {
    // bytesPerPixel() reads format_, which is already set here: a 4 by 2 picture needs 32 bytes as
    // Rgba8 and 8 as Alpha8.
    if (pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * bytesPerPixel()) {
        throw GameError("texture pixels do not match its size");
    }
}

Texture::Texture(int width, int height, std::vector<uint8_t> encoded, std::string source)
    : width_(width), height_(height), encoded_(std::move(encoded)), source_(std::move(source)) {}

void Texture::decode() const {
    if (encoded_.empty()) return;
    // Emptied before decoding starts, so a damaged picture is tried and logged once, not on every
    // access.
    const std::vector<uint8_t> bytes = std::move(encoded_);
    encoded_.clear();
    try {
        Image picture = Image::decodePng(bytes, source_);
        // Pixel offsets are worked out from width_ and height_, so a buffer of another size would
        // be indexed wrongly.
        if (picture.width != width_ || picture.height != height_) {
            throw DataError(source_ + ": the picture decodes to another size than its header gives");
        }
        pixels_ = std::move(picture.rgba);
    } catch (const std::exception& e) {
        // The header was sound when it loaded; a damaged body shows as a clear picture.
        Log::error(e.what());
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0);
    }
}

void Texture::setPixel(int x, int y, Color c) {
    // Writes outside the picture are dropped, whereas getPixel clamps to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    decode();
    uint8_t* p = &pixels_[pixelOffset(x, y)];
    if (format_ == Format::Alpha8) {
        p[0] = toByte(c.a);
        return;
    }
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color Texture::getPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    decode();
    const uint8_t* p = &pixels_[pixelOffset(x, y)];
    if (format_ == Format::Alpha8) return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::fill(Color c) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) setPixel(x, y, c);
    }
}

void Texture::setPixels(std::vector<uint8_t> pixels) {
    // Before decoding, pixels_ is empty and the size check would refuse a correct buffer.
    decode();
    if (pixels.size() != pixels_.size()) throw GameError("texture pixels do not match its size");
    pixels_ = std::move(pixels);
    apply();
}

std::shared_ptr<Texture> Texture::loadAsset(const std::filesystem::path& file) {
    std::vector<uint8_t> bytes = Image::readPictureFile(file);
    // The size must be read before the bytes are moved into the texture.
    const auto [width, height] = Image::checkedSize(bytes, file.string());
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Texture>(new Texture(width, height, std::move(bytes), file.string()));
}

} // namespace deeper
