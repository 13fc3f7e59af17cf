#include "RenderTestWindow.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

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

} // namespace
} // namespace deeper
