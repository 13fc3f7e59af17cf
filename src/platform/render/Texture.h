#pragma once

#include "platform/data/Asset.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace deeper {

// An RGBA8 picture kept on the CPU side and uploaded by the renderer when its
// version changes. The minimap writes it pixel by pixel with point filtering.
// A text atlas keeps coverage alone (Alpha8: white with that alpha), a quarter of
// the memory; the renderer draws it exactly as the RGBA form. A picture loaded from
// a file is checked from its header at once and decoded the first time its pixels
// are needed: a scene names pictures (the story notes') it may never show.
class Texture final : public Asset {
public:
    enum class Filter { Point, Bilinear };
    enum class Format { Rgba8, Alpha8 };

    Texture(int width, int height);
    // Takes pixels already made (rows from the bottom, 4 bytes per pixel, or 1 for
    // Alpha8), so a large picture never has a second, blank copy beside it.
    Texture(int width, int height, std::vector<uint8_t> pixels, Format format = Format::Rgba8);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    Filter filter = Filter::Bilinear;
    bool repeat = false;

    // (0, 0) is the lower-left pixel.
    void setPixel(int x, int y, Color color);
    Color getPixel(int x, int y) const;
    void fill(Color color);
    // Rows from the bottom, 4 bytes per pixel (1 for Alpha8).
    void setPixels(std::vector<uint8_t> pixels);
    const std::vector<uint8_t>& pixels() const {
        decode();
        return pixels_;
    }
    // False while a loaded picture still waits to be decoded.
    bool decoded() const { return encoded_.empty(); }
    // Marks the pixels for upload (after setPixel calls).
    void apply() { ++version_; }
    uint32_t version() const { return version_; }

    // A PNG or JPEG file, decoded by Image (the one picture decoder).
    static std::shared_ptr<Texture> loadAsset(const std::filesystem::path& file);

    // The renderer's own handle; nothing else touches these.
    mutable uint32_t gpuHandle = 0;
    mutable uint32_t gpuVersion = 0;

private:
    Texture(int width, int height, std::vector<uint8_t> encoded, std::string source);
    void decode() const;
    size_t bytesPerPixel() const { return format_ == Format::Alpha8 ? 1u : 4u; }
    size_t pixelOffset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bytesPerPixel();
    }

    int width_;
    int height_;
    Format format_ = Format::Rgba8;
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> encoded_; // the file's bytes until first decoded
    std::string source_;                   // the file, for a decoding error
    uint32_t version_ = 1;
};

} // namespace deeper
