/*
 * Checks the arithmetic that turns anchors, offsets, pivot and canvas scale into rectangles. The
 * tests give elements known numbers under the fixture's canvas and compare the resulting rectangle
 * or scale, with no pointers or frames involved. y grows upwards, so an anchor of 1 means the
 * parent's top edge.
 */
#include "UiFixture.h"

#include <cmath>

namespace deeper::testing {
namespace {

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsAndOffsetsPlaceTheRectangleInsideItsParent) {
    // Each edge is the parent's minimum plus anchor times parent size plus offset. For the top
    // strip both y anchors give 100 + 1 * 200 = 300, and the offsets -60 and 0 place the edges at
    // 240 and 300.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
        Rect expected;
    };
    // Parent: (100, 100) to (500, 300), a 400 × 200 rectangle.
    const Case cases[] = {
        {"stretch with insets", {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {{110, 120}, {470, 260}}},
        {"fixed size at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {{250, 175}, {350, 225}}},
        {"top strip", {0, 1}, {1, 1}, {0, -60}, {0, 0}, {{100, 240}, {500, 300}}},
        {"lower-right corner", {1, 0}, {1, 0}, {-80, 0}, {0, 40}, {{420, 100}, {500, 140}}},
    };
    SceneObject& parent = element("Parent", {100, 100}, {500, 300});
    for (const Case& c : cases) {
        SceneObject& child = scene.create(c.what, &parent);
        auto& rt = child.addComponent<RectTransform>();
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setOffsets(c.offsetMin, c.offsetMax);
        EXPECT_EQ(rt.rect(), c.expected) << c.what;
    }
}

TEST_F(LayoutTest, PivotDecidesWhereSizeAndPositionAct) {
    SceneObject& o = element("Handle", {0, 0}, {100, 50});
    auto* rt = o.getComponent<RectTransform>();
    rt->pivot = Vec2(0.0f, 1.0f); // upper-left
    EXPECT_EQ(rt->anchoredPosition(), Vec2(0, 50));
    EXPECT_EQ(rt->sizeDelta(), Vec2(100, 50));
    rt->setSizeDelta(Vec2(200, 10));
    EXPECT_EQ(rt->rect(), (Rect{{0, 40}, {200, 50}})) << "grows right and down from the upper-left pivot";
    // Places the pivot, not the lower corner: the upper-left corner goes to (10, 10), and the
    // height of 10 puts the bottom at 0.
    rt->setAnchoredPosition(Vec2(10, 10));
    EXPECT_EQ(rt->rect(), (Rect{{10, 0}, {210, 10}}));
}

TEST_F(LayoutTest, CanvasScalesFromItsReferenceResolution) {
    // The match value blends the width and height ratios as a geometric mean: 3840 x 540 gives 2
    // and 0.5, and at match 0.5 the scale is sqrt(2 * 0.5) = 1, where a plain average would give
    // 1.25.
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] =
        {
            {{1920, 1080}, 0.5f, 1.0f}, {{3840, 2160}, 0.5f, 2.0f}, {{960, 540}, 0.0f, 0.5f},
            {{1920, 2160}, 1.0f, 2.0f}, {{1920, 2160}, 0.0f, 1.0f}, {{3840, 540}, 0.5f, 1.0f},
            {{2400, 1080}, 1.0f, 1.0f}, // a tall phone following the height
        };
    canvas->referenceResolution = Vec2(1920, 1080);
    for (const Case& c : cases) {
        Canvas::setScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        EXPECT_NEAR(canvas->canvasSize().x * c.scale, c.screen.x, 1e-2f);
    }
}

TEST_F(LayoutTest, ScreenRectangleFollowsTheCanvasScale) {
    canvas->referenceResolution = Vec2(400, 300); // the 800 × 600 screen is twice that
    SceneObject& full = scene.create("Full", canvasObject);
    auto& rt = full.addComponent<RectTransform>();
    rt.setAnchors(Vec2(0.0f), Vec2(1.0f));
    rt.setOffsets(Vec2(10.0f), Vec2(-10.0f));
    EXPECT_EQ(rt.rect(), (Rect{{10, 10}, {390, 290}}));
    EXPECT_EQ(rt.screenRect(), (Rect{{20, 20}, {780, 580}}));
    // An object without a rect transform fills its parent.
    SceneObject& plain = scene.create("Plain", &full);
    EXPECT_EQ(RectTransform::rectOf(plain), rt.rect());
}

TEST_F(LayoutTest, ReparentingCanKeepThePlacementOnScreen) {
    SceneObject& a = element("A", {100, 100}, {300, 300});
    SceneObject& b = element("B", {400, 50}, {700, 550});
    SceneObject& block = element("Block", {120, 150}, {280, 200}, &a);
    auto* rt = block.getComponent<RectTransform>();
    rt->setAnchors(Vec2(0, 1), Vec2(1, 1)); // top-stretched, as text blocks are
    rt->setOffsets(rt->rect().min - Vec2(100, 300), rt->rect().max - Vec2(300, 300));
    // Taken after the new anchors and offsets are in place, so the comparison covers the
    // reparenting alone.
    const Rect before = rt->rect();
    // B is 300 by 500 against A's 200 by 200, so with the anchors kept the offsets have to change
    // for the rectangle to stay.
    rt->setParentKeepingPlacement(&b.transform());
    EXPECT_EQ(block.parent(), &b);
    EXPECT_EQ(rt->rect(), before);
    EXPECT_EQ(rt->anchorMin, Vec2(0, 1)) << "anchors are kept";
}

TEST_F(LayoutTest, SetSizeGivesTheSizeWhateverTheAnchors) {
    SceneObject& parent = element("Parent", {0, 0}, {400, 200});
    SceneObject& o = scene.create("Stretched", &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors(Vec2(0.0f), Vec2(1.0f));
    rt.setOffsets(Vec2(0.0f), Vec2(0.0f));
    // Zero offsets fill the 400 by 200 parent, so a centred 64 by 32 needs offsets of (168, 84)
    // and (-168, -84).
    rt.setSize(Vec2(64, 32));
    EXPECT_EQ(rt.rect().size(), Vec2(64, 32));
    EXPECT_EQ(rt.rect().center(), Vec2(200, 100));
}

} // namespace
} // namespace deeper::testing
