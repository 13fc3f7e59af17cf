/*
 * Follows text from font file to drawn quads. The font tests ask Font for atlases and look
 * characters up in them, the layout tests pass strings and a wrap width to TextLayout::build, and
 * the label tests place a Label on the fixture's canvas. Those labels are either populated
 * directly through a UiPainter or drawn with the whole scene by UiDrawer, and the resulting quads
 * are measured. Most limits are computed from the font's own widths and line heights, so they move
 * with the font.
 */
#include "UiFixture.h"

#include "platform/core/Utf8.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiDrawer.h"
#include "platform/ui/UiPainter.h"

#include <fstream>
#include <iterator>

namespace deeper::testing {
namespace {

TEST(FontTest, AtlasHoldsLatinAndCyrillicGlyphsAt24PixelsIn1024Square) {
    auto font = Font::defaultFont();
    const FontAtlas& atlas = font->atlas(24);
    EXPECT_LE(atlas.texture()->width(), 1024);
    for (char32_t c : std::u32string(U"AZaz09ЁЖЯжяЇїҐґЄєІі«»№—…")) {
        // The cast to an integer makes a failure print the code point, as in U+416 for Ж, instead
        // of a raw character.
        const FontAtlas::Glyph* g = atlas.find(c);
        ASSERT_NE(g, nullptr) << "U+" << std::hex << static_cast<uint32_t>(c);
        EXPECT_FALSE(g->empty()) << "U+" << std::hex << static_cast<uint32_t>(c);
    }
    // Real coverage lands in the texture where the glyph says it is.
    const FontAtlas::Glyph* zhe = atlas.find(U'Ж');
    const auto& tex = *atlas.texture();
    // The average of the two uv corners is the glyph's centre, and multiplying by the texture size
    // turns it into pixels. Ж has a stroke through its middle, so the 7 x 7 pixels around that
    // point must hold ink; their alpha has to sum to more than one full pixel.
    const Vec2 mid = (zhe->uvMin + zhe->uvMax) * 0.5f * Vec2(tex.width(), tex.height());
    float coverage = 0.0f;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            coverage += tex.getPixel(static_cast<int>(mid.x) + dx, static_cast<int>(mid.y) + dy).a;
        }
    }
    EXPECT_GT(coverage, 1.0f);
    // Compares addresses, not contents: a second request for size 24 must return the same atlas
    // object.
    EXPECT_EQ(&font->atlas(24), &atlas) << "made once per size";
}

// Large text (a death screen's heading on a 1920 x 1080 screen is 110 px) takes the largest
// atlas, which must hold every game character: one that does not fit drew nothing at all.
TEST(FontTest, TheLargestAtlasHoldsEveryCharacterAndLargerTextScalesIt) {
    auto font = Font::defaultFont();
    // A pointer rather than a reference, because it has to be assigned inside the ASSERT_NO_THROW
    // below and still be usable after it.
    const FontAtlas* largest = nullptr;
    ASSERT_NO_THROW(largest = &font->atlas(Font::kMaxAtlasSize));
    EXPECT_LE(largest->texture()->width(), 2048);
    EXPECT_NE(largest->find(U'Ж'), nullptr);
    // A request for 160 must give back the very object made for kMaxAtlasSize, not a further
    // atlas.
    EXPECT_EQ(&font->atlas(160), largest);
}

TEST(FontTest, CharactersOutsideTheAtlasDrawAsTheReplacement) {
    auto font = Font::defaultFont();
    // Three outcomes: a character in the atlas stays itself, a tab becomes a space, and a Chinese
    // character that the atlas lacks becomes U+FFFD.
    EXPECT_EQ(font->drawable(U'Ж'), U'Ж');
    EXPECT_EQ(font->drawable(U'\t'), U' ');
    EXPECT_EQ(font->drawable(U'\u4E2D'), U'\uFFFD');
}

TEST(FontTest, BytesThatAreNoFontAreRefused) {
    std::ifstream in(DEEPER_FONT_FILE, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Must stay an ASSERT before the next line: if the file could not be opened, the vector is
    // empty and begin() + 400 would run past its end.
    ASSERT_GT(real.size(), 1000u);
    std::vector<uint8_t> truncated(real.begin(), real.begin() + 400); // directory points past the end
    const std::vector<std::vector<uint8_t>> bad = {{}, {1, 2, 3}, std::vector<uint8_t>(64, 0xFF), truncated};
    for (const auto& bytes : bad) EXPECT_THROW(Font{bytes}, DataError) << bytes.size() << " bytes";
    // The same bytes uncut must load, which shows that the refusal of the truncated copy comes
    // from the cut.
    EXPECT_NO_THROW(Font{real});
}

// Lines of a layout as strings.
std::vector<std::u32string> lines(const TextLayout& layout) {
    std::vector<std::u32string> out;
    // begin and end index into layout.chars, with end one past the last character, so a blank line
    // comes out as an empty string.
    for (const auto& l : layout.lines) out.push_back(layout.chars.substr(l.begin, l.end - l.begin));
    return out;
}

TEST(TextLayoutTest, BreaksAtSpacesWithinTheWidthAndAtLineFeeds) {
    auto font = Font::defaultFont();
    const float size = 20.0f;
    // Measures unwrapped text at the size the cases use, so each wrap limit can be written as
    // "this much text and a little more" whatever the font's metrics are.
    auto width = [&](std::u32string_view s) { return TextLayout::build(*font, s, size).width(); };
    struct Case {
        const char* what;
        std::u32string text;
        float wrap;
        std::vector<std::u32string> expected;
    };
    // Each limit sits just beside a break. Room for "the door" plus one pixel cannot also take
    // "is"; room for three and a half pixels' worth past "aaa" splits eight letters into 3, 3 and
    // 2. The no-break case is one pixel short of the whole text, so the break must fall at the
    // ordinary space. With a limit of 1, each line still takes one letter.
    const Case cases[] = {
        {"no wrap", U"the door is open", TextLayout::kNoWrap, {U"the door is open"}},
        {"two words fit", U"the door is open", width(U"the door") + 1.0f, {U"the door", U"is open"}},
        {"spaces at the break vanish", U"the   door", width(U"door") + 1.0f, {U"the", U"door"}},
        {"a long word breaks between letters", U"aaaaaaaa", width(U"aaa") + 0.5f, {U"aaa", U"aaa", U"aa"}},
        {"line feeds", U"one\n\ntwo", TextLayout::kNoWrap, {U"one", U"", U"two"}},
        {"a final line feed opens a line", U"one\n", TextLayout::kNoWrap, {U"one", U""}},
        {"cyrillic wraps the same way", U"дверь открыта", width(U"открыта") + 1.0f, {U"дверь", U"открыта"}},
        {"narrower than one letter", U"ab", 1.0f, {U"a", U"b"}},
        {"no-break space holds", U"a b\u00A0c", width(U"a b\u00A0c") - 1.0f, {U"a", U"b\u00A0c"}},
    };
    for (const Case& c : cases) {
        const TextLayout layout = TextLayout::build(*font, c.text, size, c.wrap);
        EXPECT_EQ(lines(layout), c.expected) << c.what;
        // Leaves out the unwrapped cases and the one with a limit of 1, where a single letter is
        // already wider than the limit.
        if (c.wrap != TextLayout::kNoWrap && c.wrap > 10.0f) {
            EXPECT_LE(layout.width(), c.wrap) << c.what;
        }
    }
    EXPECT_EQ(TextLayout::build(*font, U"", size).height(), 0.0f);
}

using LabelTest = UiFixture;

TEST_F(LabelTest, PreferredHeightGrowsWithWrappedLines) {
    SceneObject& o = element("Note", {0, 0}, {600, 100});
    auto& label = o.addComponent<Label>();
    label.fontSize = 24.0f;
    label.text = "The lights went out on the third floor. Nobody came back from the storage rooms, "
                 "and the doors kept opening by themselves all night.";
    const float line = label.resolvedFont().lineHeight(24.0f);
    float previous = 0.0f;
    // Widths run from wide to narrow because each height must be strictly greater than the one
    // before; starting from 0 also requires the first height to be positive.
    for (float width : {2000.0f, 600.0f, 300.0f, 150.0f}) {
        const float h = label.preferredHeightForWidth(width);
        // Lays the text out separately to count its lines. Label keeps UTF-8, while TextLayout
        // takes code points, hence the decoding.
        const auto layout = TextLayout::build(label.resolvedFont(), decodeUtf8(label.text), 24.0f, width);
        EXPECT_FLOAT_EQ(h, static_cast<float>(layout.lines.size()) * line) << width;
        EXPECT_GT(h, previous) << "narrower text takes more lines, at width " << width;
        previous = h;
    }
    EXPECT_FLOAT_EQ(label.preferredHeightForWidth(2000.0f), line) << "one line when it all fits";
    EXPECT_FLOAT_EQ(label.preferredHeight(), label.preferredHeightForWidth(600.0f)) << "the rectangle's own width";
    // Without wrapping the width passed in no longer matters: 150 still gives one line, and the
    // preferred width may exceed the rectangle's 600.
    label.wrap = false;
    EXPECT_FLOAT_EQ(label.preferredHeightForWidth(150.0f), line);
    EXPECT_GT(label.preferredWidth(), 600.0f);
}

Rect boundsOf(const UiDrawList& list) {
    // Starts inside out so that the first quad replaces both corners. An empty list returns this
    // inverted rectangle, with a hugely negative width.
    Rect r{Vec2(1e9f), Vec2(-1e9f)};
    for (const UiQuad& q : list.quads) {
        r.min = glm::min(r.min, q.min);
        r.max = glm::max(r.max, q.max);
    }
    return r;
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsRectangle) {
    SceneObject& o = element("Caption", {100, 100}, {500, 300});
    auto& label = o.addComponent<Label>();
    label.text = "ВЫХОД";
    label.fontSize = 40.0f;
    const Rect area = label.screenRect();
    struct Case {
        TextAnchor anchor;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 upper, 1 middle, 2 lower
    };
    // y grows upwards here, so row 0, the upper one, is checked against max.y and row 2 against
    // min.y.
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        label.alignment = c.anchor;
        // A fresh list for each anchor, so the bounds cover only the five letters of this case.
        UiDrawList list;
        UiPainter painter(list);
        label.populate(painter, area);
        ASSERT_EQ(list.quads.size(), 5u) << "one quad per letter";
        const Rect b = boundsOf(list);
        const float tol = 6.0f; // side bearings
        if (c.column == 0) {
            EXPECT_NEAR(b.min.x, area.min.x, tol);
        }
        if (c.column == 1) {
            EXPECT_NEAR(b.center().x, area.center().x, tol);
        }
        if (c.column == 2) {
            EXPECT_NEAR(b.max.x, area.max.x, tol);
        }
        if (c.row == 0) {
            EXPECT_NEAR(b.max.y, area.max.y, 16.0f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(b.center().y, area.center().y, 8.0f);
        }
        if (c.row == 2) {
            EXPECT_NEAR(b.min.y, area.min.y, 16.0f);
        }
        EXPECT_TRUE(area.contains(b.min) && area.contains(b.max)) << static_cast<int>(c.anchor);
        for (const UiQuad& q : list.quads) EXPECT_TRUE(q.alphaMask);
    }
}

TEST_F(LabelTest, TextScalesWithTheCanvas) {
    SceneObject& o = element("Title", {0, 0}, {400, 300});
    auto& label = o.addComponent<Label>();
    label.text = "ГЛУБЖЕ";
    label.fontSize = 30.0f;
    // Changes the canvas's reference resolution and redraws the scene. The label is the only
    // element that this test adds, so the bounds of the quads are the bounds of its text.
    auto widthAt = [&](Vec2 reference) {
        canvas->referenceResolution = reference;
        UiDrawList list;
        UiDrawer::draw(scene, list);
        return boundsOf(list).width();
    };
    const float unscaled = widthAt(screen);
    const float doubled = widthAt(screen * 0.5f); // the screen is twice the reference
    EXPECT_NEAR(doubled, unscaled * 2.0f, 4.0f);
    // Sets a floor on the real size, so the ratio above cannot be met by text drawn almost without
    // width.
    EXPECT_GT(unscaled, 60.0f);
}

TEST_F(LabelTest, DrawnLinesMatchThePreferredHeightAtAnyCanvasScale) {
    SceneObject& o = element("Block", {0, 0}, {100, 300});
    auto& label = o.addComponent<Label>();
    label.text = "nnn nnnn nn nnnnn nnn nn nnnn nnn nnnnn nn nnn nnnn";
    label.fontSize = 20.0f;
    // Apart from spaces the text is all "n", so one advance is enough to set widths that end
    // exactly at a letter's edge.
    const float letters = label.resolvedFont().advance(U'n', 20.0f);
    for (float reference : {800.0f, 1096.0f, 584.0f}) { // scales 1, 0.73 and 1.37
        canvas->referenceResolution = Vec2(reference, reference * 0.75f);
        for (int n = 4; n <= 12; ++n) {
            // Widths right at a word's edge are where a rounding difference would show.
            const float width = letters * static_cast<float>(n);
            // The left edge stays at 0, so moving the right offset sets the width: 4 to 12
            // letters.
            o.getComponent<RectTransform>()->offsetMax.x = width;
            // Height divided by line height is a whole number apart from float error, which the
            // rounding removes.
            const float lines = std::round(label.preferredHeight() / label.resolvedFont().lineHeight(20.0f));
            UiDrawList list;
            UiDrawer::draw(scene, list);
            std::vector<float> baselines;
            for (const UiQuad& q : list.quads) {
                // Since each letter is the same glyph, letters on one line share their lower edge,
                // and the number of different values is the number of lines drawn.
                if (std::find(baselines.begin(), baselines.end(), q.min.y) == baselines.end())
                    baselines.push_back(q.min.y);
            }
            EXPECT_EQ(static_cast<float>(baselines.size()), lines) << "reference " << reference << ", width " << n;
        }
    }
}

TEST_F(LabelTest, ColourAndTintReachTheGlyphsAndInvisibleTextDrawsNothing) {
    SceneObject& o = element("Line", {0, 0}, {400, 60});
    auto& label = o.addComponent<Label>();
    label.text = "take";
    label.color = Color(0.8f, 0.1f, 0.1f, 0.5f);
    label.setTint(Color(0.5f, 1.0f, 1.0f, 1.0f));
    UiDrawList list;
    UiPainter painter(list);
    label.populate(painter, label.screenRect());
    ASSERT_FALSE(list.quads.empty());
    // Colour and tint multiply channel by channel: 0.8 x 0.5 gives 0.4 for red, while the other
    // channels are multiplied by 1.
    EXPECT_EQ(list.quads[0].color, Color(0.4f, 0.1f, 0.1f, 0.5f));
    list.clear();
    label.setAlpha(0.0f);
    label.populate(painter, label.screenRect());
    EXPECT_TRUE(list.quads.empty());

    // Texts sharing a material fade with it.
    label.color = Colors::white;
    // Colour and tint both go back to white, so that the material's colour is the only factor left
    // in the checks below.
    label.setTint(Colors::white);
    auto shared = std::make_shared<Material>("death texts", "Unlit");
    label.material = AssetRef<Material>(shared);
    // The test keeps its own pointer to the material, so this change reaches the label without
    // assigning the material again.
    shared->setColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    label.populate(painter, label.screenRect());
    EXPECT_TRUE(list.quads.empty());
    shared->setColor(Color(0.5f, 0.5f, 0.5f, 0.25f));
    // No clear() is needed before this: the check above has just found the list empty, so quads[0]
    // comes from this call.
    label.populate(painter, label.screenRect());
    ASSERT_FALSE(list.quads.empty());
    EXPECT_EQ(list.quads[0].color, Color(0.5f, 0.5f, 0.5f, 0.25f));
}

} // namespace
} // namespace deeper::testing
