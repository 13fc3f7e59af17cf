#include "CompactJpeg.h"
#include "RenderTestWindow.h"

#include "platform/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace deeper {
namespace {

std::vector<char> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Grain over soft shading, like the loading screen's renders.
Image grainy(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    uint32_t state = 12345u;
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const size_t pixel = i / 4u;
        const int shade =
            static_cast<int>(pixel % static_cast<size_t>(width) / 5u + pixel / static_cast<size_t>(width));
        image.rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (shade + static_cast<int>(state >> 28)) & 0xFF);
    }
    return image;
}

// The pictures the build ships as JPEG are repacked after writing: what the game
// decodes must not change by a single value, at the qualities the build uses (the
// image library halves the colour resolution at 90 and below) and at sizes that
// end in part of a block.
TEST(CompactJpeg, TheRepackedFileDecodesToTheSamePixels) {
    struct Case {
        int width;
        int height;
        int quality;
    };
    const Case cases[] = {{1120, 620, 80}, {37, 23, 88}, {64, 48, 95}, {1, 1, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " + std::to_string(c.quality));
        const auto file = test::testOutput("compact.jpg");
        grainy(c.width, c.height).writeJpeg(file, c.quality);
        const Image before = Image::readPng(file);
        const size_t sizeBefore = fileBytes(file).size();
        std::string error;
        ASSERT_TRUE(jpegpack::compactJpeg(file, error)) << error;
        const Image after = Image::readPng(file);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
        EXPECT_EQ(after.rgba, before.rgba);
        if (c.width >= 1000) {
            EXPECT_LT(fileBytes(file).size(), sizeBefore * 95 / 100) << "a tenth smaller is the point";
        }
    }
}

// A file that is no JPEG, or is cut short, is reported by name and left as it was.
TEST(CompactJpeg, AFileThatCannotBeRepackedIsLeftAsItWas) {
    const auto cut = test::testOutput("cut.jpg");
    grainy(256, 256).writeJpeg(cut, 80);
    std::vector<char> bytes = fileBytes(cut);
    bytes.resize(bytes.size() * 2 / 3); // well past the tables, in the middle of the scan
    std::ofstream(cut, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto text = test::testOutput("text.jpg");
    std::ofstream(text, std::ios::binary | std::ios::trunc) << "not a picture";
    for (const auto& file : {cut, text}) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<char> original = fileBytes(file);
        std::string error;
        EXPECT_FALSE(jpegpack::compactJpeg(file, error));
        EXPECT_NE(error.find(file.filename().string()), std::string::npos) << error;
        EXPECT_EQ(fileBytes(file), original);
    }
    std::string error;
    EXPECT_FALSE(jpegpack::compactJpeg(test::testOutput("missing.jpg"), error));
}

} // namespace
} // namespace deeper
