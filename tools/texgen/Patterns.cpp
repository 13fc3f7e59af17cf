/*
 * Paints surface textures procedurally and lists them by name. A painter lays a base coat pixel by
 * pixel, then may add lines, bevels, marks or grime; each step works on what the earlier ones
 * left, so their order shapes the result. The painters loop to kTextureSize without asking the
 * canvas for its size, so they need a canvas of exactly that size. Irregularities come from Noise
 * with fixed seeds, which makes repeated runs paint the same picture. allPatterns ties the
 * painters to names and, through lambdas, to colours and seeds.
 */
#include "Patterns.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace texgen {
namespace {

constexpr float kPi = 3.14159265f;

// Samples noise so that `cells` lattice cells span the texture: with 4 cells a cell is 32 pixels
// wide. The same number is passed as the period, so pixel 128 would read the same value as pixel 0
// and the blotches meet at the edges.
float fractalAt(const Noise& n, int x, int y, int cells, int octaves) {
    const float k = static_cast<float>(cells) / static_cast<float>(kTextureSize);
    return n.fractal(static_cast<float>(x) * k, static_cast<float>(y) * k, cells, octaves);
}

// Dirt: darkens the picture in soft blotches.
void grime(Canvas& c, uint32_t seed, float strength, int cells = 4) {
    const Noise n(seed);
    c.shade([&](int x, int y) {
        const float v = fractalAt(n, x, y, cells, 4);
        // Noise up to 0.45 leaves the pixel alone and 0.85 or more gives the full effect. At
        // strength 0.3, a v of 0.65 gives 0.5 inside the clamp and a factor of 0.85.
        return 1.0f - strength * std::clamp((v - 0.45f) * 2.5f, 0.0f, 1.0f);
    });
}

// Per-pixel speckle centred on 1, so average brightness hardly moves: a strength of 0.08 gives
// factors from 0.96 to 1.04.
void grain(Canvas& c, uint32_t seed, float strength) {
    const Noise n(seed);
    c.shade([&](int x, int y) { return 1.0f + strength * (n.cell(x, y) - 0.5f); });
}

// Grid lines every `step` pixels in colour `line`, `width` pixels wide.
void gridLines(Canvas& c, int stepX, int stepY, int width, Rgb line, float alpha) {
    // One test covers both directions, so a pixel where two lines cross is blended once and does
    // not come out stronger than the rest. Lines sit at the start of each step, and steps that
    // divide 128 keep the spacing even across the texture's edge.
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            if (x % stepX < width || y % stepY < width) c.blend(x, y, line, alpha);
}

// Soft highlight along the top and left edge of each tile, shadow along the other two.
void bevel(Canvas& c, int stepX, int stepY, int width, float amount) {
    c.shade([&](int x, int y) {
        const int lx = x % stepX;
        const int ly = y % stepY;
        // The highlight is tested first, so it wins in the two corners where a bright edge meets a
        // dark one.
        if (lx < width || ly < width) return 1.0f + amount;
        if (lx >= stepX - width || ly >= stepY - width) return 1.0f - amount;
        return 1.0f;
    });
}

void carpet(Canvas& c) {
    const Noise n(11);
    const Rgb base{0.28f, 0.30f, 0.33f};
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Numbers the four 64-pixel carpet tiles 0 to 3. Hashing that number rather than the
            // pixel gives one tint for the whole tile.
            const int tile = (x / 64) + 2 * (y / 64);
            const float tint = 0.92f + 0.08f * n.cell(tile, 99);
            // The per-pixel value is multiplied by a coarser noise, so the fibres stand out in
            // some patches and fade in others. The factor stays within 0.8 to 1.2.
            const float fibre = 0.8f + 0.4f * n.cell(x, y) * fractalAt(n, x, y, 32, 2);
            c.set(x, y, scale(base, tint * fibre));
        }
    gridLines(c, 64, 64, 1, {0.1f, 0.1f, 0.12f}, 0.6f);
    grime(c, 12, 0.3f);
}

void wallpaper(Canvas& c) {
    const Noise n(21);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // A light and a dark stripe take 16 pixels together, which fits 128 eight times, so
            // the stripes carry on across the side edges.
            const bool stripe = (x / 8) % 2 == 0;
            const Rgb base = stripe ? Rgb{0.62f, 0.64f, 0.55f} : Rgb{0.57f, 0.60f, 0.51f};
            c.set(x, y, scale(base, 0.94f + 0.06f * n.cell(x, y)));
        }
    // Water stains running down.
    const Noise s(22);
    c.shade([&](int x, int y) {
        // Lattice cells are 16 pixels wide but 64 tall, which stretches the blobs into vertical
        // stains.
        const float v = s.value(static_cast<float>(x) / 16.0f, static_cast<float>(y) / 64.0f, 8);
        // The factor starts at 1 where v passes 0.7 and falls to 0.8 at v = 1, so a stain has no
        // hard outline. Halfway, at 0.85, it is 0.9.
        return v > 0.7f ? 0.8f + 0.2f * (1.0f - (v - 0.7f) / 0.3f) : 1.0f;
    });
    grime(c, 23, 0.25f);
}

void acousticCeiling(Canvas& c) {
    const Noise n(31);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float v = 0.78f + 0.06f * n.cell(x, y);
            // Picks about one pixel in 23, scattered by the hash.
            if (n.hash(x, y) % 23 == 0) v *= 0.6f; // pin holes
            c.set(x, y, {v, v * 0.98f, v * 0.94f});
        }
    // Full alpha replaces what is underneath, so no pin holes show in the grid. The grime comes
    // afterwards and dirties grid and panels alike.
    gridLines(c, 64, 64, 3, {0.55f, 0.55f, 0.52f}, 1.0f);
    grime(c, 32, 0.35f, 2);
}

void woodPlanks(Canvas& c, Rgb base, uint32_t seed, int planks) {
    const Noise n(seed);
    // Height of a plank in pixels: 4 planks give 32, 8 give 16. planks must lie between 1 and 128,
    // because a step of zero would break the divisions below, and a divisor of 128 keeps the
    // planks equal.
    const int step = kTextureSize / planks;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const int plank = y / step;
            // The sine runs over y, so the grain lies along x. Noise shifts its phase by up to 12
            // before the final 1.3 scaling, which makes the lines waver instead of running
            // straight.
            const float ring = std::sin((static_cast<float>(y) * 0.9f + 12.0f * fractalAt(n, x, y, 4, 3)) * 1.3f);
            // The noise cell depends on the plank number alone, so a whole plank shares one shade
            // on top of its grain.
            const float tone = 0.85f + 0.1f * ring + 0.1f * n.cell(plank, 7);
            c.set(x, y, scale(base, tone));
        }
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            if (y % step == 0) c.blend(x, y, {0.1f, 0.06f, 0.03f}, 0.8f);
}

void checkerVinyl(Canvas& c) {
    const Noise n(41);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Four 32-pixel squares fit along a side. An even number is needed for the colours to
            // keep alternating where the texture repeats.
            const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
            const Rgb base = dark ? Rgb{0.55f, 0.58f, 0.60f} : Rgb{0.86f, 0.87f, 0.86f};
            c.set(x, y, scale(base, 0.96f + 0.04f * n.cell(x, y)));
        }
    gridLines(c, 32, 32, 1, {0.35f, 0.36f, 0.36f}, 0.5f);
    grime(c, 42, 0.25f);
}

void glazedTiles(Canvas& c, Rgb tile, uint32_t seed) {
    const Noise n(seed);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // y / 16 is at most 7, well below 31, so no two tiles share an id and each gets its
            // own hash input.
            const int id = (x / 16) * 31 + (y / 16);
            c.set(x, y, scale(tile, 0.95f + 0.05f * n.cell(id, 3)));
        }
    // The bevel goes first and the grout then covers the outer of its two bright pixels. That
    // leaves one bright pixel beside the grout and two dark ones on the far sides of the tile.
    bevel(c, 16, 16, 2, 0.06f);
    gridLines(c, 16, 16, 1, {0.5f, 0.5f, 0.48f}, 0.9f);
    grime(c, seed + 1, 0.3f);
}

void concrete(Canvas& c, Rgb base, uint32_t seed) {
    const Noise n(seed);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Both noises are centred on zero, so v stays around 0.8, between 0.6 and 1.0 before
            // pits.
            float v = 0.8f + 0.3f * (fractalAt(n, x, y, 8, 5) - 0.5f) + 0.1f * (n.cell(x, y) - 0.5f);
            if (n.hash(x, y) % 41 == 0) v *= 0.7f; // pits
            c.set(x, y, scale(base, v));
        }
    // A hairline crack that wanders across.
    const Noise w(seed + 5);
    for (int x = 0; x < kTextureSize; ++x) {
        // The noise moves the crack between rows 25 and 55. Its lattice has 8 cells of 16 pixels,
        // exactly the texture width, so the crack leaves one side at the height where it enters
        // the other.
        const int y = 40 + static_cast<int>(30.0f * (w.value(static_cast<float>(x) / 16.0f, 0.0f, 8) - 0.5f));
        c.blend(x, y, scale(base, 0.45f), 0.7f);
    }
    // Together with the base and the crack, this takes seed, seed + 2, seed + 3 and seed + 5.
    // Callers whose seeds are at least six apart share no noise.
    grime(c, seed + 2, 0.3f);
    grain(c, seed + 3, 0.08f);
}

void corrugated(Canvas& c) {
    const Noise n(51);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // One wave every 16 pixels gives eight whole waves across the texture, so the ridges
            // join at the sides. Brightness swings between 0.6 and 1.0.
            const float ridge = 0.8f + 0.2f * std::sin(static_cast<float>(x) * 2.0f * kPi / 16.0f);
            const float v = ridge * (0.95f + 0.05f * n.cell(x, y));
            c.set(x, y, {0.47f * v, 0.50f * v, 0.52f * v});
        }
    // Rust streaks from the top.
    const Noise r(52);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float streak = r.value(static_cast<float>(x) / 6.0f, static_cast<float>(y) / 90.0f, 21);
            // Alpha starts at zero at the threshold and reaches 0.7 at most, so streaks fade in
            // and the ridges stay visible through them.
            if (streak > 0.72f) c.blend(x, y, {0.45f, 0.22f, 0.08f}, (streak - 0.72f) * 2.5f);
        }
}

void diamondPlate(Canvas& c) {
    const Noise n(61);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float v = 0.42f + 0.06f * n.cell(x, y) + 0.08f * (fractalAt(n, x, y, 8, 3) - 0.5f);
            // Raised diamonds on a 16-pixel lattice, alternate ones turned.
            const int cx = x % 16 - 8;
            const int cy = y % 16 - 8;
            const bool turn = ((x / 16) + (y / 16)) % 2 == 0;
            // a runs along the diamond and b across it, both at 45 degrees to the pixel grid;
            // swapping them turns the diamond the other way. At x = 6, y = 6, cx and cy are -2, so
            // a is -4 and b is 0: inside the diamond, on its bright half.
            const int a = turn ? cx + cy : cx - cy;
            const int b = turn ? cx - cy : cx + cy;
            if (std::abs(a) < 6 && std::abs(b) < 2) v += (a < 0 ? 0.15f : -0.08f);
            c.set(x, y, {v, v * 1.02f, v * 1.05f});
        }
    grime(c, 62, 0.4f);
}

void cinderBlock(Canvas& c) {
    const Noise n(71);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const int row = y / 32;
            // Odd rows are shifted by half a block, so their joints fall in the middle of the
            // blocks above and below. In row 1, x = 32 gives (32 + 32) % 64 = 0, the start of a
            // block.
            const int bx = (x + (row % 2) * 32) / 64;
            const float tone = 0.85f + 0.1f * n.cell(bx, row) + 0.15f * (fractalAt(n, x, y, 16, 3) - 0.5f);
            c.set(x, y, {0.38f * tone, 0.37f * tone, 0.35f * tone});
            const int lx = (x + (row % 2) * 32) % 64;
            // Mortar overwrites the block colour just set, so it keeps a flat tone until the grime
            // is laid.
            if (y % 32 < 2 || lx < 2) c.set(x, y, {0.2f, 0.19f, 0.18f});
        }
    grime(c, 72, 0.5f, 2);
}

void insulatedPanel(Canvas& c) {
    const Noise n(81);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float v = 0.86f + 0.04f * n.cell(x, y) + 0.05f * (fractalAt(n, x, y, 4, 3) - 0.5f);
            const int lx = x % 64;
            if (lx < 2) v *= 0.55f;                               // seam
            else if (lx < 4) v *= 1.05f;                          // seam lip
            // Rivets sit 8 pixels either side of a seam, at rows 16, 48, 80 and 112.
            if ((lx == 8 || lx == 56) && y % 32 == 16) v *= 0.5f; // rivets
            c.set(x, y, {v * 0.95f, v * 0.98f, v});
        }
    // Frost creeping up from the floor side (the bottom of the texture).
    const Noise f(82);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float frost = fractalAt(f, x, y, 8, 4);
            if (frost > 0.6f) c.blend(x, y, {0.85f, 0.93f, 1.0f}, (frost - 0.6f) * 2.0f);
        }
}

void frostTiles(Canvas& c) {
    const Noise n(91);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // y / 32 is at most 3, so multiplying the column by 7 gives each of the 16 tiles its
            // own number and shade.
            float v = 0.62f + 0.06f * n.cell((x / 32) * 7 + y / 32, 1) + 0.1f * (fractalAt(n, x, y, 8, 4) - 0.5f);
            if (n.hash(x, y) % 31 == 0) v += 0.25f; // ice sparkle
            c.set(x, y, {v * 0.86f, v * 0.94f, v});
        }
    // Drawn after the sparkles, so those that fall on a joint are mostly covered.
    gridLines(c, 32, 32, 2, {0.3f, 0.34f, 0.38f}, 0.8f);
}

void brushedMetal(Canvas& c, Rgb base, uint32_t seed) {
    const Noise n(seed);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // y is a whole number here, so value has nothing to blend vertically and each pixel
            // row reads its own lattice row. Along x a cell spans 64 pixels, which draws the noise
            // out into long horizontal streaks.
            const float streak = n.value(static_cast<float>(x) / 64.0f, static_cast<float>(y), 128);
            c.set(x, y, scale(base, 0.85f + 0.2f * streak));
        }
    grime(c, seed + 1, 0.25f);
}

void rustMetal(Canvas& c) {
    brushedMetal(c, {0.45f, 0.42f, 0.4f}, 101);
    const Noise r(102);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float v = fractalAt(r, x, y, 8, 5);
            // Alpha passes 1 once v is above about 0.83; blend clamps it, so the heart of a patch
            // is solid rust.
            if (v > 0.5f) c.blend(x, y, {0.42f, 0.2f, 0.07f}, (v - 0.5f) * 3.0f);
        }
}

void crate(Canvas& c) {
    woodPlanks(c, {0.55f, 0.40f, 0.22f}, 111, 4);
    // Frame boards round the edge and one diagonal brace.
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const bool frame = x < 12 || x >= kTextureSize - 12 || y < 12 || y >= kTextureSize - 12;
            const bool brace = std::abs(x - y) < 8 && !frame;
            // Darkens what woodPlanks painted instead of replacing it, so the grain and plank gaps
            // still show in the frame and brace. The planks must therefore be painted first.
            if (frame || brace) c.set(x, y, scale(c.get(x, y), 0.8f));
            if (frame && (x == 12 || y == 12 || x == kTextureSize - 13 || y == kTextureSize - 13))
                c.set(x, y, {0.15f, 0.1f, 0.05f});
        }
}

void cardboard(Canvas& c) {
    const Noise n(121);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // With a wave of 4 pixels the sine is sampled at 0, 1, 0 and -1, giving factors of
            // 0.95, 1.0, 0.95 and 0.9.
            const float flute = 0.95f + 0.05f * std::sin(static_cast<float>(x) * 2.0f * kPi / 4.0f);
            const float v = flute * (0.9f + 0.1f * fractalAt(n, x, y, 8, 3));
            c.set(x, y, {0.62f * v, 0.47f * v, 0.30f * v});
        }
    // The end row is exclusive, so the tape covers rows 60 to 67. At alpha 0.7 the flutes still
    // show through.
    c.fillRect(0, 60, kTextureSize, 68, {0.75f, 0.7f, 0.55f}, 0.7f); // packing tape
}

void paper(Canvas& c, uint32_t seed) {
    const Noise n(seed);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float v = 0.88f + 0.05f * n.cell(x, y) + 0.05f * (fractalAt(n, x, y, 4, 2) - 0.5f);
            c.set(x, y, {v, v * 0.97f, v * 0.88f});
        }
    // Typed lines of words, a heading and a stamp.
    for (int line = 0; line < 12; ++line) {
        const int y = 20 + line * 8;
        int x = line == 0 ? 30 : 12;
        // The remainder is taken while the hash is unsigned, so the cast cannot turn it negative.
        // Body lines end somewhere from 87 to 116, which leaves a ragged right margin.
        const int end = line == 0 ? 90 : 116 - static_cast<int>(n.hash(line, 1) % 30u);
        while (x < end) {
            // A word is 4 to 15 pixels long, so x always advances and the loop ends. The last word
            // is cut at `end`.
            const int word = 4 + static_cast<int>(n.hash(x, line) % 12u);
            c.fillRect(x, y, std::min(x + word, end), y + (line == 0 ? 4 : 2), {0.15f, 0.15f, 0.18f}, 0.85f);
            x += word + 3;
        }
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const int dx = x - 10;
            const int dy = y - 10;
            const int d2 = dx * dx + dy * dy;
            // Keeps a ring with radii of roughly 7 to 9.5 pixels, centred on (100, 110).
            if (d2 < 90 && d2 > 50) c.blend(90 + x, 100 + y, {0.7f, 0.1f, 0.1f}, 0.7f);
        }
}

void hazardStripes(Canvas& c) {
    const Noise n(131);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Stepping 128 pixels along x or y adds 4 to the stripe number. That is even, so the
            // colour is the same and the diagonals continue across the edges.
            const bool yellow = ((x + y) / 32) % 2 == 0;
            const Rgb base = yellow ? Rgb{0.85f, 0.68f, 0.08f} : Rgb{0.08f, 0.08f, 0.08f};
            c.set(x, y, scale(base, 0.9f + 0.1f * n.cell(x, y)));
        }
    grime(c, 132, 0.45f);
}

void screen(Canvas& c) {
    const Noise n(141);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float scan = y % 4 == 0 ? 0.7f : 1.0f;
            c.set(x, y, scale({0.02f, 0.12f, 0.06f}, scan));
        }
    for (int line = 0; line < 14; ++line) {
        const int y = 8 + line * 8;
        // Bars start at 8 and end between 20 and 115, so none is empty or reaches the right edge.
        const int end = 20 + static_cast<int>(n.hash(line, 4) % 96u);
        c.fillRect(8, y, end, y + 3, {0.3f, 1.0f, 0.5f}, 0.9f);
    }
}

void grating(Canvas& c) {
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) c.set(x, y, {0.05f, 0.05f, 0.05f});
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            if (x % 16 < 3 || y % 8 < 2) c.set(x, y, {0.4f, 0.4f, 0.38f});
    grime(c, 151, 0.4f);
}

void metalPanels(Canvas& c, Rgb base, uint32_t seed) {
    brushedMetal(c, base, seed);
    // Follows the brushed coat because it scales existing pixels. The rivets are set last in a
    // flat colour, so neither streaks nor bevel show on them.
    bevel(c, 64, 64, 2, 0.15f);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            if ((x % 64 == 6 || x % 64 == 57) && (y % 64 == 6 || y % 64 == 57)) c.set(x, y, scale(base, 0.4f));
}

void darkTiles(Canvas& c) { glazedTiles(c, {0.32f, 0.36f, 0.38f}, 161); }

void labWallTiles(Canvas& c) {
    glazedTiles(c, {0.88f, 0.9f, 0.88f}, 171);
    // A blue band a third of the way up, the rest stays white.
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            if (y >= 80 && y < 96) c.set(x, y, mix(c.get(x, y), {0.25f, 0.45f, 0.6f}, 0.8f));
}

void labCeiling(Canvas& c) {
    const Noise n(181);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float v = 0.82f + 0.04f * n.cell(x, y);
            c.set(x, y, {v, v, v * 1.02f});
        }
    gridLines(c, 64, 32, 2, {0.6f, 0.62f, 0.64f}, 1.0f);
    grime(c, 182, 0.2f, 2);
}

void rubberMat(Canvas& c) {
    const Noise n(191);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            float v = 0.12f + 0.03f * n.cell(x, y);
            // Every other 8-pixel square carries a raised stud, 4 by 4 pixels with a 2-pixel
            // margin.
            if (((x / 8) + (y / 8)) % 2 == 0 && (x % 8) > 1 && (x % 8) < 6 && (y % 8) > 1 && (y % 8) < 6) v += 0.05f;
            c.set(x, y, {v, v, v});
        }
}

void paint(Canvas& c, Rgb base, uint32_t seed) {
    const Noise n(seed);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            c.set(x, y, scale(base, 0.9f + 0.1f * fractalAt(n, x, y, 4, 3) + 0.04f * (n.cell(x, y) - 0.5f)));
    grime(c, seed + 1, 0.3f);
}

} // namespace

// Names become file names, so they must be unique or one texture would overwrite another. Painters
// that take more than a canvas are wrapped in lambdas that fix their colour and seed; paper and
// document differ only by seed.
std::vector<Pattern> allPatterns() {
    return {
        {"office_floor", carpet},
        {"office_wall", wallpaper},
        {"office_ceiling", acousticCeiling},
        {"wood",
         [](Canvas& c) {
             woodPlanks(c, {0.45f, 0.30f, 0.17f}, 201, 8);
         }},
        {"lab_floor", checkerVinyl},
        {"lab_wall", labWallTiles},
        {"lab_ceiling", labCeiling},
        {"storage_floor",
         [](Canvas& c) {
             concrete(c, {0.52f, 0.51f, 0.48f}, 211);
         }},
        {"storage_wall", corrugated},
        {"storage_ceiling",
         [](Canvas& c) {
             concrete(c, {0.35f, 0.35f, 0.34f}, 221);
         }},
        {"maint_floor", diamondPlate},
        {"maint_wall", cinderBlock},
        {"maint_ceiling",
         [](Canvas& c) {
             metalPanels(c, {0.25f, 0.26f, 0.27f}, 231);
         }},
        {"cold_floor", frostTiles},
        {"cold_wall", insulatedPanel},
        {"cold_ceiling",
         [](Canvas& c) {
             metalPanels(c, {0.75f, 0.8f, 0.84f}, 241);
         }},
        {"metal",
         [](Canvas& c) {
             brushedMetal(c, {0.6f, 0.61f, 0.62f}, 251);
         }},
        {"metal_dark",
         [](Canvas& c) {
             metalPanels(c, {0.3f, 0.31f, 0.33f}, 261);
         }},
        {"rust", rustMetal},
        {"crate", crate},
        {"cardboard", cardboard},
        {"paper", [](Canvas& c) { paper(c, 271); }},
        {"document", [](Canvas& c) { paper(c, 281); }},
        {"hazard", hazardStripes},
        {"screen", screen},
        {"grating", grating},
        {"dark_tiles", darkTiles},
        {"rubber", rubberMat},
        {"paint_green",
         [](Canvas& c) {
             paint(c, {0.28f, 0.4f, 0.32f}, 291);
         }},
        {"paint_white",
         [](Canvas& c) {
             paint(c, {0.85f, 0.86f, 0.84f}, 301);
         }},
    };
}

} // namespace texgen
