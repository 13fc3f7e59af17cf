/*
 * Draws lists of UI quads into a small hidden window, reads the frame back and compares single
 * pixels with the expected colours; further tests cover which picture files are accepted and the
 * PNG round trip. Textures are filled on the CPU and handed over with apply(), then a UiDrawList
 * is drawn between beginFrame and endFrame. Pixel positions count from the lower-left corner, both
 * in the quads and in the image read back.
 */
#include "RenderTestWindow.h"

#include "platform/core/Errors.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using test::RenderTestWindow;

// Nothing is checked or reordered here, so a test can also build a quad whose corners are the
// wrong way round. Without a texture the quad is a flat colour.
UiQuad quad(Vec2 min, Vec2 max, Color color, std::shared_ptr<Texture> texture = nullptr, bool mask = false) {
    UiQuad q;
    q.min = min;
    q.max = max;
    q.color = color;
    q.texture = std::move(texture);
    q.alphaMask = mask;
    return q;
}

// The slack of 0.02 is about five steps of an 8-bit channel, enough for 0.5 being stored as 127 or
// 128. Alpha is not compared, so a test that cares about it must check it separately.
void expectColor(const Image& image, int x, int y, Color expected) {
    Color c = image.pixel(x, y);
    EXPECT_NEAR(c.r, expected.r, 0.02f) << "at " << x << "," << y;
    EXPECT_NEAR(c.g, expected.g, 0.02f) << "at " << x << "," << y;
    EXPECT_NEAR(c.b, expected.b, 0.02f) << "at " << x << "," << y;
}

TEST(UiDraw, QuadsLandAtTheirPixelsFromTheLowerLeftInOrderWithBlending) {
    RenderTestWindow t(160, 120);
    auto checker = std::make_shared<Texture>(2, 2);
    // The two texels a side are stretched over 40 pixels, so each fills a 20 by 20 block. The
    // samples below sit at the block centres, such as (70, 50) for the block from (60, 40) to (80,
    // 60).
    checker->filter = Texture::Filter::Point;
    checker->setPixel(0, 0, Colors::red);
    checker->setPixel(1, 0, Colors::green);
    checker->setPixel(0, 1, Colors::blue);
    checker->setPixel(1, 1, Colors::white);
    checker->apply();
    auto glyph = std::make_shared<Texture>(1, 1);
    glyph->setPixel(0, 0, Color{0.0f, 0.0f, 0.0f, 1.0f}); // coverage only; rgb must be ignored
    glyph->apply();

    UiDrawList list;
    list.quads.push_back(quad({0, 0}, {40, 30}, Colors::red));                       // lower-left
    list.quads.push_back(quad({120, 90}, {160, 120}, Colors::blue));                 // upper-right
    // Has to follow the red quad in the list: half green over red gives (0.5, 0.5, 0), which is
    // expected at (5, 5).
    list.quads.push_back(quad({0, 0}, {20, 15}, Color{0, 1, 0, 0.5f}));              // half over red
    list.quads.push_back(quad({60, 40}, {100, 80}, Colors::white, checker));         // 2×2 texture
    list.quads.push_back(quad({120, 0}, {160, 30}, Color{1, 1, 0, 1}, glyph, true)); // alpha mask
    list.quads.push_back(quad({50, 100}, {40, 110}, Colors::white));                 // inverted: skipped

    t.renderer.beginFrame();
    t.renderer.drawUi(list);
    Image image = t.renderer.readPixels();
    image.writePng(test::testOutput("ui_quads.png"));
    t.renderer.endFrame();

    ASSERT_EQ(image.width, 160);
    ASSERT_EQ(image.height, 120);
    expectColor(image, 30, 25, Colors::red);
    expectColor(image, 150, 110, Colors::blue);
    expectColor(image, 5, 5, Color{0.5f, 0.5f, 0.0f, 1.0f});
    expectColor(image, 70, 50, Colors::red); // texel (0,0) is the lower-left one
    expectColor(image, 90, 50, Colors::green);
    expectColor(image, 70, 70, Colors::blue);
    expectColor(image, 90, 70, Colors::white);
    expectColor(image, 140, 15, Color{1, 1, 0, 1});
    // Lies inside the area the inverted quad would cover if its x values were swapped, so white
    // here would mean it had been drawn.
    expectColor(image, 45, 105, Colors::black);
    expectColor(image, 110, 60, Colors::black);
    // Blending alpha by the same rule as colour would leave 0.5 * 0.5 + 1 * 0.5 = 0.75 here, so
    // the exact 1 shows that the target's alpha is kept.
    EXPECT_EQ(image.pixel(5, 5).a, 1.0f) << "the picture stays opaque under blended quads";
}

TEST(UiDraw, TextureChangesAreUploadedAgainAndPngRoundTrips) {
    RenderTestWindow t(32, 32);
    auto texture = std::make_shared<Texture>(1, 1);
    texture->fill(Colors::red);
    texture->apply();
    UiDrawList list;
    list.quads.push_back(quad({0, 0}, {32, 32}, Colors::white, texture));

    t.renderer.beginFrame();
    t.renderer.drawUi(list);
    expectColor(t.renderer.readPixels(), 16, 16, Colors::red);
    t.renderer.endFrame();

    // The list still holds the same texture object, so only its contents change between the two
    // frames. A renderer that kept its first upload would draw red again.
    texture->setPixel(0, 0, Colors::green);
    texture->apply();
    t.renderer.beginFrame();
    t.renderer.drawUi(list);
    Image image = t.renderer.readPixels();
    expectColor(image, 16, 16, Colors::green);

    t.renderer.endFrame();
    EXPECT_EQ(t.renderer.readPixels().rgba, image.rgba) << "the frame just shown can still be read";

    const auto file = test::testOutput("ui_roundtrip.png");
    t.renderer.writeScreenshot(file);
    Image back = Image::readPng(file);
    EXPECT_EQ(back.width, 32);
    // PNG is lossless, so the bytes must match exactly, without the slack that expectColor allows.
    EXPECT_EQ(back.rgba, image.rgba);
}

// Pictures in the data folder are PNG or JPEG, within a size: anything else is refused
// naming the file, before a pixel is decoded.
TEST(PictureFiles, OnlyPngAndJpegWithinTheSizeCapAreDecoded) {
    // Makes just the start of a PNG, with no image data after it. Width and height are written
    // high byte first, so 8000 becomes 0, 0, 31, 64.
    const auto png = [](uint32_t width, uint32_t height) {
        std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
        b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
        return b;
    };
    // The 18-byte run-length TGA that once decoded to 16,583 x 20,289 pixels.
    const std::vector<uint8_t> tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC7, 0x40, 0x41, 0x4F, 32, 0};
    const std::vector<uint8_t> bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0};
    // The size cases must fail on the header's numbers alone: one pixel past the side limit, 8000
    // * 8000 = 64,000,000 pixels in total, and a width of zero. The 4 by 4 header passes those
    // limits and fails later, for want of image data, hence its different message.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"a TGA", tga, "not a PNG or JPEG picture"},
        {"a BMP", bmp, "not a PNG or JPEG picture"},
        {"too wide", png(Image::kMaxSide + 1, 1), "pixels; the most is"},
        {"too many pixels", png(8000, 8000), "pixels; the most is"},
        {"no pixels", png(0, 5), "pixels; the most is"},
        {"a header and nothing else", png(4, 4), "not a readable picture"},
    };
    // Only DataError is caught, so another exception type fails the test as well. The message has
    // to hold both the file's name and the reason.
    for (const auto& c : cases) {
        try {
            Image::decodePng(c.bytes, "textures/case.png");
            ADD_FAILURE() << c.what << " was decoded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("textures/case.png: "), std::string::npos) << c.what;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(UiDraw, EmptyImageCannotBeWritten) { EXPECT_THROW(Image{}.writePng(test::testOutput("empty.png")), GameError); }

} // namespace
} // namespace deeper
