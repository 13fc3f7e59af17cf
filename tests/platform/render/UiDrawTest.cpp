#include "RenderTestWindow.h"

#include "platform/core/Errors.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"

#include <gtest/gtest.h>

namespace deeper {
namespace {

using test::RenderTestWindow;

UiQuad quad(Vec2 min, Vec2 max, Color color, std::shared_ptr<Texture> texture = nullptr, bool mask = false) {
    UiQuad q;
    q.min = min;
    q.max = max;
    q.color = color;
    q.texture = std::move(texture);
    q.alphaMask = mask;
    return q;
}

void expectColor(const Image& image, int x, int y, Color expected) {
    Color c = image.pixel(x, y);
    EXPECT_NEAR(c.r, expected.r, 0.02f) << "at " << x << "," << y;
    EXPECT_NEAR(c.g, expected.g, 0.02f) << "at " << x << "," << y;
    EXPECT_NEAR(c.b, expected.b, 0.02f) << "at " << x << "," << y;
}

TEST(UiDraw, QuadsLandAtTheirPixelsFromTheLowerLeftInOrderWithBlending) {
    RenderTestWindow t(160, 120);
    auto checker = std::make_shared<Texture>(2, 2);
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
    expectColor(image, 45, 105, Colors::black);
    expectColor(image, 110, 60, Colors::black);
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
    EXPECT_EQ(back.rgba, image.rgba);
}

TEST(UiDraw, EmptyImageCannotBeWritten) { EXPECT_THROW(Image{}.writePng(test::testOutput("empty.png")), GameError); }

} // namespace
} // namespace deeper
