#pragma once

#include <string>
#include <vector>

namespace texgen {

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

Rgb mix(Rgb a, Rgb b, float t);
Rgb scale(Rgb c, float k);

// A square picture of floats that wraps at its edges, so everything drawn on it
// tiles seamlessly when the game repeats the texture across a wall.
class Canvas {
public:
    explicit Canvas(int size, Rgb fill = {});

    int size() const { return size_; }
    Rgb get(int x, int y) const;
    void set(int x, int y, Rgb c);
    // Blends c over the pixel by alpha a (coordinates wrap).
    void blend(int x, int y, Rgb c, float a);
    void fillRect(int x0, int y0, int x1, int y1, Rgb c, float a = 1.0f);
    // Multiplies every pixel's brightness by f(x, y).
    template <class F>
    void shade(F f) {
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) set(x, y, scale(get(x, y), f(x, y)));
    }
    // Writes an 8-bit RGB PNG, row 0 at the top (a surface has no see-through part).
    bool writePng(const std::string& path) const;

private:
    int wrap(int v) const;
    int size_;
    std::vector<Rgb> pixels_;
};

} // namespace texgen
