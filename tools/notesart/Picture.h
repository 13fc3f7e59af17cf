#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace notesart {

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

Rgb mix(Rgb a, Rgb b, float t);

// A picture of floats with drawing in pixel coordinates, y down from the top. Everything
// off the picture is clipped. Pure float arithmetic, so the same bytes on every machine.
class Picture {
public:
    Picture(int width, int height, Rgb fill);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb get(int x, int y) const;
    void blend(int x, int y, Rgb c, float a);
    void fillRect(float x0, float y0, float x1, float y1, Rgb c, float a = 1.0f);
    void strokeRect(float x0, float y0, float x1, float y1, float width, Rgb c, float a = 1.0f);
    // A segment of the given width with soft edges.
    void line(float x0, float y0, float x1, float y1, float width, Rgb c, float a = 1.0f);
    void dashedLine(float x0, float y0, float x1, float y1, float width, float dash, Rgb c, float a = 1.0f);
    void disc(float cx, float cy, float radius, Rgb c, float a = 1.0f);
    void ring(float cx, float cy, float radius, float width, Rgb c, float a = 1.0f);
    void ellipse(float cx, float cy, float rx, float ry, Rgb c, float a = 1.0f);
    // A light falling off from a point to a radius.
    void glow(float cx, float cy, float radius, Rgb c, float strength);
    // A filled polygon (convex or not; even-odd rule).
    void polygon(const std::vector<float>& xy, Rgb c, float a = 1.0f);
    // Digits and ":" drawn as seven-segment numerals, height h, top-left at (x, y).
    void digits(const std::string& text, float x, float y, float h, float width, Rgb c, float a = 1.0f);

    // The finish every note picture gets: film grain, a vignette and a tint.
    void grain(uint32_t seed, float amount);
    void vignette(float strength);
    void tint(Rgb t, float amount);

    // Writes a JPEG: the grain that makes these look like photographs makes a
    // PNG of each a quarter of a megabyte, a tenth of that as a JPEG.
    bool writeJpeg(const std::string& path) const;
    static constexpr int kJpegQuality = 88;
    // Writes an 8-bit RGBA PNG cut out of black: transparent where nothing was
    // drawn, so a small picture (the in-game alert's) can stand over the game.
    bool writeCutOutPng(const std::string& path) const;

private:
    std::vector<Rgb> pixels_;
    int width_;
    int height_;
};

// Integer hash noise: 0..1 for a lattice point, and smooth value noise.
float hash01(uint32_t seed, int x, int y);
float valueNoise(uint32_t seed, float x, float y);

} // namespace notesart
