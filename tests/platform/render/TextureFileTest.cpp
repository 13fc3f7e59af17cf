#include "RenderTestWindow.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace deeper {
namespace {

Image picture(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width * height) * 4u);
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 251);
    return image;
}

// A picture file is checked from its header when it loads and decoded the first
// time its pixels are needed, to the same pixels as an eager decode.
TEST(TextureFiles, APictureIsDecodedWhenItsPixelsAreFirstNeeded) {
    const Image original = picture(6, 4);
    const auto file = test::testOutput("lazy.png");
    original.writePng(file);
    const auto texture = Texture::loadAsset(file);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 4);
    EXPECT_FALSE(texture->decoded()) << "nothing decoded yet";
    EXPECT_EQ(texture->pixels(), Image::readPng(file).rgba);
    EXPECT_TRUE(texture->decoded());
}

// A header that is sound with a damaged body loads; decoding then logs the file and
// the picture stays clear instead of failing the frame that draws it. A damaged
// header is still refused at load, naming the file.
TEST(TextureFiles, ADamagedPictureIsRefusedAtLoadOrShownClearWithAnError) {
    const auto file = test::testOutput("damaged.png");
    picture(8, 8).writePng(file);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_GT(bytes.size(), 60u);
    for (size_t i = 41; i < bytes.size() - 12; ++i)
        bytes[i] = static_cast<char>(0x5A); // the image data, past the header's chunk
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    LogCapture log;
    const auto texture = Texture::loadAsset(file);
    EXPECT_EQ(texture->getPixel(3, 3).a, 0.0f);
    EXPECT_EQ(texture->pixels().size(), 8u * 8u * 4u);
    EXPECT_TRUE(log.contains("damaged.png")) << "the error names the file";

    const auto notPicture = test::testOutput("not_a_picture.png");
    std::ofstream(notPicture, std::ios::binary) << "plain text";
    try {
        Texture::loadAsset(notPicture);
        ADD_FAILURE() << "a file that is no picture loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("not_a_picture.png"), std::string::npos);
    }
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pictures that ship are written as small as PNG allows: with alpha left out
// when nothing is see-through, and the row filter that packs best. What a player
// sees must stay the same: each decodes to exactly the pixels it was given, for
// content where different filters win (noise, smooth shading, flat colour, edges).
TEST(TextureFiles, ACompactPngDecodesToThePixelsItWasGiven) {
    struct Case {
        const char* name;
        int channels;
        uint8_t (*value)(int x, int y, int channel);
        uint8_t colourType; // what the file declares: 2 RGB, 6 RGBA
    };
    const Case cases[] = {
        {"opaque noise", 4,
         [](int x, int y, int c) {
             return c == 3 ? uint8_t{255} : static_cast<uint8_t>((x * 73 + y * 151 + c * 29) * 2654435761u >> 24);
         },
         2},
        {"smooth shading", 3, [](int x, int y, int c) { return static_cast<uint8_t>(x * 3 + y * (c + 1)); }, 2},
        {"see-through edges", 4,
         [](int x, int y, int c) {
             const bool inside = (x - 20) * (x - 20) + (y - 12) * (y - 12) < 100;
             return c == 3 ? static_cast<uint8_t>(inside ? 255 : x % 3 * 60)
                           : static_cast<uint8_t>(inside ? 40 * c : 0);
         },
         6},
        {"flat colour", 3, [](int, int, int c) { return static_cast<uint8_t>(90 + c); }, 2},
    };
    constexpr int kWidth = 37; // odd sizes, so no row lines up with a neat stride
    constexpr int kHeight = 23;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> expected(static_cast<size_t>(kWidth * kHeight) * 4u);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The file's top row is the decoded picture's last (row 0 is the bottom).
                uint8_t* out = &expected[static_cast<size_t>((kHeight - 1 - y) * kWidth + x) * 4u];
                out[3] = 255;
                for (int ch = 0; ch < c.channels; ++ch) {
                    pixels.push_back(c.value(x, y, ch));
                    out[ch] = pixels.back();
                }
            }
        }
        const auto file = test::testOutput("compact.png");
        ASSERT_TRUE(Image::writeCompactPng(file, kWidth, kHeight, c.channels, pixels));
        const std::vector<uint8_t> bytes = fileBytes(file);
        ASSERT_GT(bytes.size(), 25u);
        EXPECT_EQ(bytes[25], c.colourType);
        const Image decoded = Image::readPng(file);
        EXPECT_EQ(decoded.width, kWidth);
        EXPECT_EQ(decoded.height, kHeight);
        EXPECT_EQ(decoded.rgba, expected);
    }

    // Pixels that do not fill the picture, or a file that cannot be made, are
    // reported as not written rather than written short.
    const std::vector<uint8_t> short3(static_cast<size_t>(kWidth * kHeight) * 3u - 1u);
    EXPECT_FALSE(Image::writeCompactPng(test::testOutput("short.png"), kWidth, kHeight, 3, short3));
    EXPECT_FALSE(Image::writeCompactPng(test::testOutput("two.png"), 1, 1, 2, std::vector<uint8_t>(2)));
    EXPECT_FALSE(
        Image::writeCompactPng(test::testOutput("no_such_folder") / "a.png", 1, 1, 3, std::vector<uint8_t>(3)));
}

} // namespace
} // namespace deeper
