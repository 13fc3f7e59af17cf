/*
 * Draws a fixed set of illustrations and two icons, each by one function that paints onto a
 * Picture from back to front. Most end in a shared finish, either the photograph one or the
 * lighter paper one. Randomness comes from hashes with constant seeds, so a drawing repeats
 * exactly. The two lists at the end pair a name and a colour with each drawing function, and they
 * are the way in from outside. Many positions are fixed pixel numbers while others derive from kW
 * and kH, so changing the size would pull drawings apart.
 */
#include "Pictures.h"

#include <cmath>

namespace notesart {
namespace {

// Float copies of the size, so coordinate expressions need no casts.
constexpr float kW = static_cast<float>(kWidth);
constexpr float kH = static_cast<float>(kHeight);

const Rgb kPaper{0.62f, 0.58f, 0.49f};
const Rgb kInk{0.13f, 0.12f, 0.11f};
const Rgb kPencil{0.24f, 0.23f, 0.22f};
const Rgb kBlueprint{0.06f, 0.11f, 0.19f};
const Rgb kBlueLine{0.55f, 0.7f, 0.85f};
const Rgb kRed{0.55f, 0.1f, 0.08f};
const Rgb kLamp{1.0f, 0.86f, 0.6f};

// Old paper: a stained tone, darker towards the edges.
void paper(Picture& p, uint32_t seed) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Stains about 40 pixels wide. The alpha stays at or below 0.5, so the colour already
            // in the picture still counts; the drawings that call this are listed with kPaper.
            const float n = valueNoise(seed, static_cast<float>(x) / 40.0f, static_cast<float>(y) / 40.0f);
            p.blend(x, y, {kPaper.r * 0.75f, kPaper.g * 0.7f, kPaper.b * 0.6f}, n * 0.5f);
        }
    }
}

// A hand-drawn stroke: the line drawn twice with a small wobble.
void sketch(Picture& p, float x0, float y0, float x1, float y1, uint32_t seed, Rgb c = kPencil, float w = 1.6f) {
    for (int pass = 0; pass < 2; ++pass) {
        // Each end moves by at most 0.75 pixels along each axis.
        const float j = 1.5f;
        // The pass and the numbers 1 to 4 pick separate hash values. The same seed repeats the
        // same wobble, so callers give neighbouring strokes different seeds.
        const float ax = (hash01(seed, pass, 1) - 0.5f) * j, ay = (hash01(seed, pass, 2) - 0.5f) * j;
        const float bx = (hash01(seed, pass, 3) - 0.5f) * j, by = (hash01(seed, pass, 4) - 0.5f) * j;
        // The second pass is 0.6 thinner, 1.6 then 1.0 by default. Where both cover a pixel fully
        // the paint reaches 0.96, so overlaps look darker than the edges.
        p.line(x0 + ax, y0 + ay, x1 + bx, y1 + by, w - static_cast<float>(pass) * 0.6f, c, 0.8f);
    }
}

// The photograph finish: grain, vignette and a cold tint.
void photograph(Picture& p, uint32_t seed, float grain = 0.09f) {
    // Tint goes first so the grain stays neutral, and the vignette goes last so it darkens the
    // grain in the corners too.
    p.tint({0.85f, 0.95f, 0.9f}, 0.55f);
    p.grain(seed, grain);
    p.vignette(0.9f);
}

void paperFinish(Picture& p, uint32_t seed) {
    // No tint here, so the ink and paper colours survive, and the corners keep about 0.4 of their
    // light.
    p.grain(seed, 0.05f);
    p.vignette(0.6f);
}

// One-point perspective corridor seen from its middle, end wall at the centre.
void corridor(Picture& p, Rgb wall, float endLight) {
    const float cx = kW * 0.5f, cy = kH * 0.52f, ew = 46.0f, eh = 34.0f;
    // Ceiling, floor, left and right are four trapezoids from the picture's edges to the end wall.
    // The mix amount is how far each goes to black, so the ceiling at 0.55 is darkest.
    p.polygon({0, 0, kW, 0, cx + ew, cy - eh, cx - ew, cy - eh}, mix(wall, {0, 0, 0}, 0.55f));
    p.polygon({0, kH, kW, kH, cx + ew, cy + eh, cx - ew, cy + eh}, mix(wall, {0, 0, 0}, 0.35f));
    p.polygon({0, 0, cx - ew, cy - eh, cx - ew, cy + eh, 0, kH}, mix(wall, {0, 0, 0}, 0.2f));
    p.polygon({kW, 0, cx + ew, cy - eh, cx + ew, cy + eh, kW, kH}, mix(wall, {0, 0, 0}, 0.25f));
    p.fillRect(cx - ew, cy - eh, cx + ew, cy + eh, mix(wall, kLamp, endLight * 0.3f));
    // Door frames along both walls, closer ones larger.
    for (float t : {0.25f, 0.5f, 0.7f}) {
        // This reduces to lx = (cx - ew) * t: 0 is the picture's edge and 1 the end wall. The door
        // tops and bottoms follow the same slope, which keeps them in perspective.
        const float lx = cx - ew - (cx - ew) * (1.0f - t), top = cy - eh - (cy - eh) * (1.0f - t);
        const float bottom = cy + eh + (kH - cy - eh) * (1.0f - t);
        // Doors narrow with distance: 36 pixels at t = 0.25 and 18 at t = 0.7.
        const float dw = 40.0f * (1.0f - t) + 6.0f;
        p.line(lx, top + (bottom - top) * 0.2f, lx, bottom, 2.0f, {0.05f, 0.05f, 0.05f});
        p.line(lx + dw, top + (bottom - top) * 0.25f, lx + dw, bottom - 4.0f, 2.0f, {0.05f, 0.05f, 0.05f});
        // Mirrors the near post onto the right wall, which gets no second post.
        const float rx = kW - lx;
        p.line(rx, top + (bottom - top) * 0.2f, rx, bottom, 2.0f, {0.05f, 0.05f, 0.05f});
    }
    // Ceiling lamps, the far one lit.
    p.fillRect(cx - 14.0f, cy - eh - 8.0f, cx + 14.0f, cy - eh - 4.0f, kLamp, 0.9f);
    // The glow adds to what is there, so it has to follow the walls. endLight drives both this and
    // the warmth of the end wall.
    p.glow(cx, cy - eh, 120.0f, {0.55f, 0.45f, 0.3f}, endLight);
    // Painted after the glow so the near lamp stays a flat, unlit grey.
    p.fillRect(cx - 40.0f, 22.0f, cx + 40.0f, 30.0f, {0.2f, 0.2f, 0.2f});
}

void blueprint(Picture& p) {
    // A faint grid every 20 pixels, laid first so the drawing covers it.
    for (float x = 0; x < kW; x += 20.0f) p.line(x, 0, x, kH, 1.0f, kBlueLine, 0.12f);
    for (float y = 0; y < kH; y += 20.0f) p.line(0, y, kW, y, 1.0f, kBlueLine, 0.12f);
    // Ground line and the shaft going down through every level.
    p.line(20, 24, kW - 20, 24, 2.0f, kBlueLine, 0.9f);
    p.line(kW * 0.5f, 24, kW * 0.5f, 236, 1.5f, kBlueLine, 0.8f);
    float width = 60.0f;
    for (int level = 0; level < 7; ++level) {
        // Levels sit 24 pixels apart, from y = 40 down to y = 184.
        const float y = 40.0f + static_cast<float>(level) * 24.0f;
        // This is half the width of the level, from 60 at the top to 216 at the lowest. The first
        // five get solid outlines and the last two only a dashed line.
        const float w = width + static_cast<float>(level) * 26.0f;
        if (level < 5) p.strokeRect(kW * 0.5f - w, y, kW * 0.5f + w, y + 14.0f, 1.5f, kBlueLine, 0.85f);
        else p.dashedLine(kW * 0.5f - w, y + 7.0f, kW * 0.5f + w, y + 7.0f, 1.5f, 5.0f, kBlueLine, 0.7f);
        // A short tick to the left of each level, 10 pixels long, moving outwards as the levels
        // widen.
        p.line(kW * 0.5f - w - 14.0f, y + 7.0f, kW * 0.5f - w - 4.0f, y + 7.0f, 1.0f, kBlueLine, 0.6f);
    }
    // The cavity: a dark blot under the drawing, with no outline of its own.
    for (int y = 200; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float dx = (static_cast<float>(x) - kW * 0.5f) / 170.0f,
                        dy = (static_cast<float>(y) - 262.0f) / 60.0f;
            const float n = valueNoise(7u, static_cast<float>(x) / 18.0f, static_cast<float>(y) / 18.0f);
            // Squared distance from the centre of a flat ellipse. The noise takes off up to 0.5,
            // which pushes the edge out unevenly.
            const float d = dx * dx + dy * dy - n * 0.5f;
            // The edge fades in: d = 0.6 gives alpha 0.3, and below about 0.37 the blot is solid.
            if (d < 0.7f) p.blend(x, y, {0.0f, 0.0f, 0.01f}, std::min(1.0f, (0.7f - d) * 3.0f));
        }
    }
    p.grain(11u, 0.04f);
    p.vignette(0.7f);
}

void badge(Picture& p) {
    const Rgb card{0.72f, 0.72f, 0.68f};
    // The shadow, 6 pixels right and down of the card. The card covers the rest of it, so it must
    // come first.
    p.fillRect(110, 30, 370, 240, {0.02f, 0.02f, 0.02f}, 0.6f);
    p.fillRect(104, 24, 364, 234, card);
    p.fillRect(104, 24, 364, 52, kRed, 0.85f);
    p.fillRect(220, 34, 248, 42, {0.05f, 0.05f, 0.05f}); // the clip slot
    // Photo with a blank face: head and shoulders in shadow.
    p.fillRect(122, 70, 212, 180, {0.25f, 0.27f, 0.27f});
    p.ellipse(167, 112, 22, 27, {0.1f, 0.1f, 0.11f});
    p.ellipse(167, 178, 42, 34, {0.1f, 0.1f, 0.11f});
    p.fillRect(122, 180, 212, 186, card);
    // Lines where the name and role would be, and the staff number.
    for (int i = 0; i < 4; ++i) {
        const float y = 82.0f + static_cast<float>(i) * 20.0f;
        // The bars alternate between 120 and 90 pixels long, to look like lines of text.
        p.fillRect(228, y, 228.0f + (i % 2 ? 90.0f : 120.0f), y + 6.0f, {0.3f, 0.3f, 0.3f}, 0.8f);
    }
    p.digits("1203", 230, 166, 18, 2.2f, kInk);
    // Barcode.
    for (int i = 0; i < 44; ++i) {
        // The last of the 44 slots starts at 347.6, still on the card, whose right edge is at 364.
        const float x = 124.0f + static_cast<float>(i) * 5.2f;
        // About six slots in ten get a bar, wide or narrow by a second hash value. The fixed seed
        // keeps the barcode the same each time.
        if (hash01(3u, i, 0) > 0.4f) p.fillRect(x, 200, x + (hash01(3u, i, 1) > 0.5f ? 3.0f : 1.6f), 224, kInk);
    }
    // Frost creeping over one corner.
    for (int y = 24; y < 234; ++y)
        for (int x = 104; x < 364; ++x) {
            // Distance from the card's lower right corner; the loop bounds keep the frost on the
            // card.
            const float d = std::hypot(static_cast<float>(x) - 364.0f, static_cast<float>(y) - 234.0f);
            const float n = valueNoise(5u, static_cast<float>(x) / 9.0f, static_cast<float>(y) / 9.0f);
            // Strongest at the corner and gone at 110 pixels: at 55 with noise 0.5 the alpha is
            // 0.5 * 0.5 * 0.8 = 0.2.
            if (d < 110.0f) p.blend(x, y, {0.85f, 0.9f, 0.95f}, (1.0f - d / 110.0f) * n * 0.8f);
        }
    photograph(p, 21u, 0.07f);
}

void corridorPhoto(Picture& p) {
    corridor(p, {0.33f, 0.34f, 0.3f}, 0.8f);
    photograph(p, 22u);
}

void cameraStill(Picture& p) {
    // The end light is at full strength so that the black figure stands out against it.
    corridor(p, {0.2f, 0.24f, 0.2f}, 1.0f);
    // The tall figure stooping under the far lamp, too thin, arms too long.
    const Rgb black{0.01f, 0.01f, 0.01f};
    // Slightly right of the centre line; the body and limbs are placed from here.
    const float cx = kW * 0.5f + 8.0f;
    p.ellipse(cx + 3.0f, 100, 5.5f, 7.5f, black);
    p.polygon({cx - 7, 108, cx + 10, 108, cx + 7, 160, cx - 5, 160}, black);
    p.line(cx - 6, 112, cx - 13, 168, 2.6f, black);
    p.line(cx + 9, 112, cx + 15, 170, 2.6f, black);
    p.line(cx - 2, 158, cx - 5, 190, 3.0f, black);
    p.line(cx + 4, 158, cx + 6, 190, 3.0f, black);
    // Scan lines and the camera's clock.
    for (int y = 0; y < kHeight; y += 3)
        p.fillRect(0, static_cast<float>(y), kW, static_cast<float>(y) + 1.0f, {0, 0, 0}, 0.25f);
    // Replaces the photograph finish with a stronger green tint and twice its default grain. A
    // vignette of 1.1 takes the extreme corners to black.
    p.tint({0.6f, 1.0f, 0.65f}, 0.8f);
    p.grain(23u, 0.18f);
    p.vignette(1.1f);
    // The numerals come after the finish, so grain and vignette do not touch them and they stay
    // readable near the corner.
    p.digits("03:12", 16, 16, 16, 2.0f, {0.85f, 0.95f, 0.85f});
    p.digits("09", 420, 16, 16, 2.0f, {0.85f, 0.95f, 0.85f});
}

void spiderSketch(Picture& p) {
    paper(p, 31u);
    const float cx = 240, cy = 150;
    p.ellipse(cx, cy, 34, 22, kPencil, 0.85f);
    p.ellipse(cx + 40, cy - 6, 14, 12, kPencil, 0.85f);
    for (int i = 0; i < 8; ++i) {
        // Legs 0 to 3 go above the body and 4 to 7 below.
        const float side = i < 4 ? -1.0f : 1.0f;
        // Spreads each side's four legs evenly: -1.5, -0.5, 0.5 and 1.5.
        const float k = static_cast<float>(i % 4) - 1.5f;
        const float hx = cx + k * 12.0f, hy = cy + side * 14.0f;
        const float kx = hx + k * 30.0f, ky = cy + side * 62.0f;
        // The foot reaches further out than the knee, and outer legs reach less far up or down.
        // Leg 0 runs from the hip (222, 136) through the knee (177, 88) to the foot (102, 68).
        const float fx = hx + k * 80.0f, fy = cy + side * (100.0f - std::fabs(k) * 12.0f);
        // Seeds from 100, 200 and 300 keep thighs, shins and hatching from sharing a wobble.
        sketch(p, hx, hy, kx, ky, static_cast<uint32_t>(100 + i));
        sketch(p, kx, ky, fx, fy, static_cast<uint32_t>(200 + i));
        p.disc(kx, ky, 2.2f, kPencil, 0.8f);
    }
    // Too many eyes, pressed hard into the paper.
    for (int i = 0; i < 6; ++i) {
        const int column = i % 3;
        const int row = i / 3;
        // Three columns and two rows of eyes, placed on the smaller ellipse, which is centred 40
        // pixels right of the body.
        p.disc(cx + 44.0f + static_cast<float>(column) * 4.0f, cy - 10.0f + static_cast<float>(row) * 5.0f, 1.6f, kInk);
    }
    // Hatching where the pencil went over and over it.
    for (int i = 0; i < 30; ++i) {
        // Slanted strokes 2 pixels apart across the body, thin enough for the paper to show
        // between them.
        const float x = cx - 30.0f + static_cast<float>(i) * 2.0f;
        sketch(p, x, cy - 16.0f, x + 10.0f, cy + 16.0f, static_cast<uint32_t>(300 + i), kPencil, 0.9f);
    }
    paperFinish(p, 32u);
}

void trace(Picture& p) {
    paper(p, 41u);
    for (float x = 10; x < kW; x += 16.0f) p.line(x, 0, x, kH, 1.0f, kRed, 0.18f);
    for (float y = 6; y < kH; y += 16.0f) p.line(0, y, kW, y, 1.0f, kRed, 0.18f);
    const float mid = kH * 0.5f;
    // The end of the last segment. Joining each column to it keeps the trace unbroken where it
    // jumps.
    float px = 0.0f, py = mid;
    for (int x = 1; x < kWidth; ++x) {
        const float fx = static_cast<float>(x);
        float y = mid;
        // Ragged at first: noise of up to 45 pixels either way, swelling and shrinking with a slow
        // sine. Then a flat stretch from 150 to 174, and regular pulses after it.
        if (x < 150) y = mid + (hash01(42u, x, 0) - 0.5f) * 90.0f * std::sin(fx * 0.08f);
        else if (x < 175) y = mid;
        else
            y = mid - 70.0f * std::pow(std::max(0.0f, std::sin((fx - 175.0f) * 0.045f)), 12.0f) +
                (hash01(43u, x, 0) - 0.5f) * 3.0f;
        p.line(px, py, fx, y, 1.5f, kInk, 0.9f);
        px = fx;
        py = y;
    }
    // The red marker stands within the flat stretch, so it has to move if those limits do.
    p.line(162, 30, 162, kH - 30, 1.2f, kRed, 0.7f);
    paperFinish(p, 44u);
}

void gridMap(Picture& p) {
    paper(p, 51u);
    // Rooms in a grid with their doors, as the shift maps print them.
    const int cols = 9, rows = 5;
    // Rooms are inset by 6 on each side of a 44 pixel cell, leaving them 32 wide with 12 between
    // neighbours.
    const float cell = 44.0f, ox = 42.0f, oy = 26.0f;
    for (int gy = 0; gy < rows; ++gy) {
        for (int gx = 0; gx < cols; ++gx) {
            // Leaves out about 18 cells in a hundred, which makes the plan irregular.
            if (hash01(52u, gx, gy) < 0.18f) continue;
            const float x = ox + static_cast<float>(gx) * cell, y = oy + static_cast<float>(gy) * cell;
            p.strokeRect(x + 6, y + 6, x + cell - 6, y + cell - 6, 2.0f, kInk, 0.85f);
            // The door line spans the 12 pixel gap to the right, and the next test does the same
            // downwards. The column check keeps doors off the outer edge.
            if (gx + 1 < cols && hash01(53u, gx, gy) > 0.45f)
                p.line(x + cell - 6, y + cell * 0.5f, x + cell + 6, y + cell * 0.5f, 2.0f, kInk);
            if (gy + 1 < rows && hash01(54u, gx, gy) > 0.45f)
                p.line(x + cell * 0.5f, y + cell - 6, x + cell * 0.5f, y + cell + 6, 2.0f, kInk);
        }
    }
    // The route walked, in red, straight through the walls of the printed plan.
    const float pts[] = {64, 48, 152, 70, 196, 136, 286, 158, 330, 92, 418, 200};
    // Six points make five segments, and the last one reads up to index 11. Adding a point means
    // raising this count.
    for (int i = 0; i < 5; ++i)
        p.dashedLine(pts[2 * i], pts[2 * i + 1], pts[2 * i + 2], pts[2 * i + 3], 2.6f, 6.0f, kRed, 0.9f);
    // The cross is centred on the route's last point (418, 200), and the disc below marks its
    // first. These are typed in separately from pts and must move with it.
    p.line(410, 192, 426, 208, 3.0f, kRed);
    p.line(426, 192, 410, 208, 3.0f, kRed);
    p.disc(64, 48, 4.0f, kRed);
    paperFinish(p, 55u);
}

void fuseBox(Picture& p) {
    paper(p, 61u);
    // The name line is a colour here; p.line is still the drawing method.
    const Rgb line = {0.12f, 0.16f, 0.24f};
    p.strokeRect(150, 30, 330, 240, 2.5f, line);
    p.strokeRect(162, 42, 318, 228, 1.2f, line, 0.7f);
    // The slot and the fuse above it, with the arrow of the manual.
    p.strokeRect(215, 60, 265, 120, 2.0f, line);
    // Fill before outline, so that the edge stays visible on top of the fuse.
    p.fillRect(225, 66, 255, 114, {0.45f, 0.42f, 0.36f});
    p.strokeRect(225, 66, 255, 114, 1.5f, line);
    p.fillRect(231, 60, 249, 66, line);
    p.fillRect(231, 114, 249, 120, line);
    // The shaft ends at x = 280 and the two short strokes form its head there, pointing left at
    // the slot.
    p.line(380, 90, 280, 90, 1.5f, line);
    p.line(280, 90, 292, 84, 1.5f, line);
    p.line(280, 90, 292, 96, 1.5f, line);
    // The indicator, lit green, and the screws.
    p.disc(240, 170, 16, {0.15f, 0.6f, 0.25f});
    // Drawn over the lamp's soft edge to give it a dark rim.
    p.ring(240, 170, 16, 2.0f, line);
    for (float sx : {170.0f, 310.0f})
        for (float sy : {50.0f, 220.0f}) {
            // Four corner screws, each a ring with one diagonal cut.
            p.ring(sx, sy, 5.0f, 1.5f, line);
            p.line(sx - 3, sy - 3, sx + 3, sy + 3, 1.2f, line);
        }
    // Dimension lines.
    p.line(150, 252, 330, 252, 1.0f, line, 0.6f);
    // The lines run alongside the box and match its sides. The width from 150 to 330 is the 180
    // printed below.
    p.line(340, 30, 340, 240, 1.0f, line, 0.6f);
    p.digits("180", 222, 256, 9, 1.2f, line);
    paperFinish(p, 62u);
}

void tallyWall(Picture& p) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Coarse and fine noise with weights summing to 1, so n stays within 0..1.
            const float n = valueNoise(71u, static_cast<float>(x) / 14.0f, static_cast<float>(y) / 14.0f) * 0.6f +
                            valueNoise(72u, static_cast<float>(x) / 3.0f, static_cast<float>(y) / 3.0f) * 0.4f;
            // Full alpha replaces whatever colour the picture started with.
            p.blend(x, y, {0.16f + n * 0.2f, 0.16f + n * 0.19f, 0.15f + n * 0.18f}, 1.0f);
        }
    // Scratched tallies in groups of five, some older and fainter.
    int mark = 0;
    for (int row = 0; row < 3; ++row) {
        for (int group = 0; group < 6; ++group) {
            const float gx = 40.0f + static_cast<float>(group) * 68.0f, gy = 40.0f + static_cast<float>(row) * 72.0f;
            // Fade lies between 0.45 and 0.95 and scales the stroke width, not the colour: 2.2
            // becomes 0.99 to 2.09.
            const float fade = 0.45f + 0.5f * hash01(73u, group, row);
            for (int i = 0; i < 4; ++i) {
                const float x = gx + static_cast<float>(i) * 10.0f;
                // mark goes up with every stroke, including the crossing one, so all 90 strokes
                // wobble differently.
                sketch(p, x, gy, x + 2.0f, gy + 44.0f, static_cast<uint32_t>(400 + mark++), {0.75f, 0.74f, 0.7f},
                       2.2f * fade);
            }
            // The fifth stroke crosses the four uprights from lower left to upper right,
            // overhanging them on both sides.
            sketch(p, gx - 6.0f, gy + 34.0f, gx + 38.0f, gy + 8.0f, static_cast<uint32_t>(400 + mark++),
                   {0.75f, 0.74f, 0.7f}, 2.2f * fade);
        }
    }
    // Added before the finish so that the light is tinted and grained along with the wall.
    p.glow(380, 20, 260, {0.3f, 0.25f, 0.18f}, 0.5f);
    photograph(p, 74u, 0.08f);
}

void eye(Picture& p) {
    paper(p, 81u);
    // Takes most of the colour out of the paper, before any ink is laid down so that the ink is
    // not tinted.
    p.tint({0.6f, 0.6f, 0.6f}, 0.8f);
    const float cx = 240, cy = 132;
    // The lids, drawn over and over.
    for (int i = 0; i < 60; ++i) {
        // Cuts half a turn into 60 pieces, which walks x from cx - 150 to cx + 150.
        const float t0 = static_cast<float>(i) / 60.0f * 3.14159f, t1 = static_cast<float>(i + 1) / 60.0f * 3.14159f;
        const float x0 = cx - 150.0f * std::cos(t0), x1 = cx - 150.0f * std::cos(t1);
        // Upper lid, 70 high; the call below draws the lower one, 60 deep. Each piece has its own
        // seed, so joints do not quite meet and the line looks reworked.
        sketch(p, x0, cy - 70.0f * std::sin(t0), x1, cy - 70.0f * std::sin(t1), static_cast<uint32_t>(500 + i), kInk,
               2.4f);
        sketch(p, x0, cy + 60.0f * std::sin(t0), x1, cy + 60.0f * std::sin(t1), static_cast<uint32_t>(600 + i), kInk,
               2.4f);
    }
    // From here the order matters: iris, its rim, pupil, then the highlight on top.
    p.disc(cx, cy, 52, {0.12f, 0.11f, 0.1f});
    p.ring(cx, cy, 52, 3.0f, kInk);
    p.disc(cx, cy, 20, {0.01f, 0.01f, 0.01f});
    p.disc(cx + 12, cy - 14, 5, {0.95f, 0.92f, 0.85f}); // the light it has seen
    // Ink running down from the lower lid.
    for (int i = 0; i < 7; ++i) {
        const float x = cx - 90.0f + static_cast<float>(i) * 30.0f + hash01(82u, i, 0) * 10.0f;
        // Depth of an ellipse 52 deep at this x, so each run begins just inside the lower lid: 52
        // below the centre in the middle, 41.6 at 90 to the side. The max keeps the root from a
        // negative value.
        const float y0 = cy + 52.0f * std::sqrt(std::max(0.0f, 1.0f - ((x - cx) / 150.0f) * ((x - cx) / 150.0f)));
        // Each run is 20 to 80 pixels long and 2 to 4 wide.
        p.line(x, y0, x, y0 + 20.0f + hash01(83u, i, 0) * 60.0f, 2.0f + hash01(84u, i, 0) * 2.0f, kInk, 0.85f);
    }
    paperFinish(p, 85u);
}

void shaft(Picture& p) {
    const float cx = kW * 0.5f, cy = kH * 0.5f;
    // Frames of the shaft going down, each level smaller and darker.
    for (int i = 0; i < 14; ++i) {
        // Each level is 0.78 of the one before: 1, 0.78, 0.61 and so on, which reads as even
        // spacing in depth.
        const float k = std::pow(0.78f, static_cast<float>(i));
        const float w = 230.0f * k, h = 130.0f * k;
        const float light = 0.35f * k;
        // Each fill covers the middle of the level before it, leaving a frame. The loop must
        // therefore go from the nearest level to the farthest.
        p.fillRect(cx - w, cy - h, cx + w, cy + h, {light * 0.9f, light, light * 0.95f});
        p.strokeRect(cx - w, cy - h, cx + w, cy + h, 2.0f * k + 0.5f, {0.05f, 0.05f, 0.05f});
        // A small lamp on each level, the last ones still lit far below.
        p.disc(cx - w * 0.8f, cy - h * 0.8f, 3.0f * k + 0.6f, kLamp, 0.9f);
        // Only one deep lamp gets a halo. The levels drawn after it cover part of the light.
        if (i == 11) p.glow(cx - w * 0.8f, cy - h * 0.8f, 18.0f, {0.8f, 0.6f, 0.3f}, 0.9f);
    }
    p.fillRect(cx - 12, cy - 7, cx + 12, cy + 7, {0.0f, 0.0f, 0.0f});
    // Guide rails down the corners.
    for (float sx : {-1.0f, 1.0f}) {
        // sx mirrors the rails; both pairs run towards the centre to match the frames.
        p.line(cx + sx * 200.0f, cy - 130.0f, cx + sx * 6.0f, cy - 3.0f, 3.0f, {0.12f, 0.12f, 0.12f});
        p.line(cx + sx * 200.0f, cy + 130.0f, cx + sx * 6.0f, cy + 3.0f, 3.0f, {0.12f, 0.12f, 0.12f});
    }
    photograph(p, 91u, 0.1f);
}

void tank(Picture& p) {
    // Covers the whole picture, and the darker floor then starts at y = 200.
    p.fillRect(0, 0, kW, kH, {0.14f, 0.15f, 0.15f});
    p.fillRect(0, 200, kW, kH, {0.09f, 0.09f, 0.09f});
    // The shaded lamp to the right and its cone of light.
    p.polygon({380, 20, 420, 20, 440, 50, 360, 50}, {0.08f, 0.08f, 0.08f});
    // The light is added before the tank, so the glass dims it by covering it at 0.7.
    p.glow(400, 80, 220, {0.6f, 0.5f, 0.35f}, 0.8f);
    // The tank: a glass cylinder on its base.
    const float x0 = 170, x1 = 290, top = 50, bottom = 214;
    p.fillRect(x0, top, x1, bottom, {0.22f, 0.28f, 0.27f}, 0.7f);
    // The sample: dark, heaped up on the side facing the lamp.
    for (int y = static_cast<int>(top) + 8; y < static_cast<int>(bottom); ++y)
        for (int x = static_cast<int>(x0) + 2; x < static_cast<int>(x1) - 2; ++x) {
            // Runs from 0 at the left wall to nearly 1 at the right, the side of the lamp.
            const float lean = (static_cast<float>(x) - x0) / (x1 - x0);
            const float n = valueNoise(93u, static_cast<float>(x) / 11.0f, static_cast<float>(y) / 11.0f);
            // The surface height in pixels, where smaller is higher. Without noise it goes from
            // 174 at the left to 64 at the right, and noise lifts it by up to 20. Squaring lean
            // makes it climb mostly near the lamp.
            const float level = bottom - 40.0f - lean * lean * 110.0f - n * 20.0f;
            if (static_cast<float>(y) > level)
                p.blend(x, y, {0.0f, 0.0f, 0.0f}, std::min(1.0f, (static_cast<float>(y) - level) / 10.0f));
        }
    // A lighter ellipse with a smaller dark one on it leaves a rim. Both follow the sample so that
    // they cover its top.
    p.ellipse((x0 + x1) * 0.5f, top, (x1 - x0) * 0.5f, 9, {0.35f, 0.38f, 0.37f});
    p.ellipse((x0 + x1) * 0.5f, top, (x1 - x0) * 0.5f - 5.0f, 6, {0.12f, 0.14f, 0.14f});
    p.fillRect(x0 - 10, bottom, x1 + 10, bottom + 18, {0.2f, 0.2f, 0.2f});
    // Reflections come last and are faint, so the sample still shows through.
    p.line(x0 + 12, top + 14, x0 + 12, bottom - 10, 3.0f, {0.8f, 0.85f, 0.85f}, 0.35f);
    p.line(x1 - 16, top + 14, x1 - 16, bottom - 10, 2.0f, {0.8f, 0.85f, 0.85f}, 0.2f);
    p.line(x0, top, x0, bottom, 2.0f, {0.5f, 0.55f, 0.55f}, 0.6f);
    p.line(x1, top, x1, bottom, 2.0f, {0.5f, 0.55f, 0.55f}, 0.6f);
    photograph(p, 94u);
}

void lightMeter(Picture& p) {
    p.fillRect(0, 0, kW, kH, {0.1f, 0.1f, 0.1f});
    p.fillRect(130, 20, 350, 250, {0.2f, 0.2f, 0.19f});
    p.strokeRect(130, 20, 350, 250, 2.0f, {0.05f, 0.05f, 0.05f});
    const float cx = 240, cy = 190;
    // The dial, needle and ticks share the centre (cx, cy - 40).
    p.disc(cx, cy - 40, 100, {0.78f, 0.76f, 0.68f});
    p.ring(cx, cy - 40, 100, 3.0f, {0.05f, 0.05f, 0.05f});
    // The scale: ticks over a half circle, the last part red.
    for (int i = 0; i <= 20; ++i) {
        // Sweeps from 0.9 of a half turn at the left to 0.1 at the right, so tick 10 points
        // straight up. The sine is subtracted below because y grows downwards.
        const float a = 3.14159f * (0.9f - 0.8f * static_cast<float>(i) / 20.0f);
        // Every fifth tick starts further in and is drawn thicker.
        const float r0 = i % 5 == 0 ? 70.0f : 78.0f;
        const Rgb c = i >= 15 ? Rgb{0.7f, 0.12f, 0.08f} : Rgb{0.1f, 0.1f, 0.1f};
        p.line(cx + std::cos(a) * r0, cy - 40 - std::sin(a) * r0, cx + std::cos(a) * 88.0f,
               cy - 40 - std::sin(a) * 88.0f, i % 5 == 0 ? 3.0f : 1.5f, c);
    }
    for (int i = 0; i < 4; ++i) {
        // Steps of a quarter, so the labels 0, 25, 50 and 75 line up with ticks 0, 5, 10 and 15.
        // The end of the scale has no number.
        const float a = 3.14159f * (0.9f - 0.8f * static_cast<float>(i) / 4.0f);
        // Moved 8 left and 6 up because digits takes a top left corner, not a centre.
        p.digits(std::to_string(i * 25), cx + std::cos(a) * 56.0f - 8.0f, cy - 46 - std::sin(a) * 56.0f, 10, 1.4f,
                 kInk);
    }
    // The needle, low in the scale: keep it there.
    const float needle = 3.14159f * (0.9f - 0.8f * 0.18f);
    // Uses the ticks' angle formula at 0.18 of the scale, well short of the red that begins at
    // 0.75.
    p.line(cx, cy - 40, cx + std::cos(needle) * 84.0f, cy - 40 - std::sin(needle) * 84.0f, 2.5f, {0.05f, 0.05f, 0.05f});
    // The hub hides the start of the needle.
    p.disc(cx, cy - 40, 7, {0.05f, 0.05f, 0.05f});
    p.disc(cx, 228, 8, {0.3f, 0.3f, 0.3f});
    photograph(p, 95u, 0.07f);
}

// A folded page with lines of writing, for the quick-access button.
void pageIcon(Picture& p) {
    // Shapes are fractions of the icon size and scale with it, but the 2.5 stroke below stays in
    // pixels.
    const float s = static_cast<float>(kIconSize);
    p.polygon({s * 0.22f, s * 0.1f, s * 0.64f, s * 0.1f, s * 0.8f, s * 0.26f, s * 0.8f, s * 0.9f, s * 0.22f, s * 0.9f},
              {0.8f, 0.77f, 0.68f});
    // The darker triangle fills the corner cut from the page, forming the fold.
    p.polygon({s * 0.64f, s * 0.1f, s * 0.8f, s * 0.26f, s * 0.64f, s * 0.26f}, {0.55f, 0.52f, 0.45f});
    for (int i = 0; i < 6; ++i) {
        const float y = s * (0.36f + 0.09f * static_cast<float>(i));
        // The last line stops early, like the end of a paragraph.
        p.line(s * 0.3f, y, s * (i == 5 ? 0.52f : 0.72f), y, 2.5f, {0.25f, 0.23f, 0.21f});
    }
}

// A warm glow, transparent at its rim once drawn at the game's alpha.
void alertGlow(Picture& p) {
    const float s = static_cast<float>(kIconSize);
    // The radius is half the icon, so the light fades to nothing at the middle of each side.
    // Strength 1.4 takes red above 1 at the centre, which saturates when written.
    p.glow(s * 0.5f, s * 0.5f, s * 0.5f, {1.0f, 0.62f, 0.3f}, 1.4f);
}

} // namespace

const std::vector<NotePicture>& allIcons() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<NotePicture> icons = {
        {"icon_note", {0.0f, 0.0f, 0.0f}, pageIcon},
        {"icon_alert", {0.0f, 0.0f, 0.0f}, alertGlow},
    };
    return icons;
}

const std::vector<NotePicture>& allPictures() {
    // Needed only while the list is first built; later calls return the same list.
    const Rgb dark{0.0f, 0.0f, 0.0f};
    static const std::vector<NotePicture> pictures = {
        {"00_cross_section", kBlueprint, blueprint},
        {"01_staff_badge", dark, badge},
        {"02_corridor", dark, corridorPhoto},
        {"03_camera_still", dark, cameraStill},
        {"04_spider", kPaper, spiderSketch},
        {"05_probe_trace", kPaper, trace},
        {"06_shift_map", kPaper, gridMap},
        {"07_fuse_box", kPaper, fuseBox},
        {"08_tally_marks", dark, tallyWall},
        {"09_eye", kPaper, eye},
        {"10_shaft", dark, shaft},
        {"11_sample_tank", dark, tank},
        {"12_light_meter", dark, lightMeter},
    };
    return pictures;
}

} // namespace notesart
