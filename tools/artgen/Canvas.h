// Indexed-colour drawing surface and the few primitives the game's pictures are drawn with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace art {

// The 16 colours of a standard 16-colour display, by palette index.
enum Colour : uint8_t {
    Black = 0,
    Maroon = 1,
    DarkGreen = 2,
    Olive = 3,
    Navy = 4,
    Purple = 5,
    Teal = 6,
    Silver = 7,
    Grey = 8,
    Red = 9,
    Green = 10,
    Yellow = 11,
    Blue = 12,
    Magenta = 13,
    Cyan = 14,
    White = 15,
};
constexpr uint8_t Clear = 255;  // transparent pixel of a figure layer

struct Rgb {
    uint8_t r, g, b;
};
extern const Rgb StandardPalette[16];

// How a sheet is rendered: the 16-colour sheet mixes colours by dithering, the low-resolution
// sheet keeps to solid colours, the two-colour sheet is reduced to black and white at the end.
struct Style {
    bool dither = true;
    bool mono = false;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, uint8_t fill = Clear) : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h), fill) {}

    int width() const { return w_; }
    int height() const { return h_; }
    uint8_t at(int x, int y) const { return inside(x, y) ? px_[std::size_t(y) * w_ + x] : Clear; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    void put(int x, int y, uint8_t c)
    {
        if (inside(x, y) && c != Clear)
            px_[std::size_t(y) * w_ + x] = c;
    }
    void set(int x, int y, uint8_t c)
    {
        if (inside(x, y))
            px_[std::size_t(y) * w_ + x] = c;
    }
    const std::vector<uint8_t>& pixels() const { return px_; }

    // Pixel (x, y) is covered by a shape when its centre (x + 0.5, y + 0.5) lies inside it.
    void fill(uint8_t c);
    void rect(int x, int y, int w, int h, uint8_t c);
    void frame(int x, int y, int w, int h, uint8_t c);
    void line(int x0, int y0, int x1, int y1, uint8_t c);
    void thickLine(double x0, double y0, double x1, double y1, double r, uint8_t c);
    void ellipse(double cx, double cy, double rx, double ry, uint8_t c);
    void ring(double cx, double cy, double rx, double ry, double t, uint8_t c);
    void polygon(const std::vector<std::pair<double, double>>& pts, uint8_t c);
    // A lit ball: highlight to the upper left, shadow to the lower right, a small shine spot.
    void ball(double cx, double cy, double rx, double ry, uint8_t hi, uint8_t mid, uint8_t lo, uint8_t shine,
              const Style& s);
    // A raised (or sunken) box: `depth` rings of light and dark edges around a face.
    void bevel(int x, int y, int w, int h, int depth, uint8_t light, uint8_t face, uint8_t dark);
    // Two colours mixed in a checkerboard where the style dithers, else the first colour alone.
    void mix(int x, int y, int w, int h, uint8_t a, uint8_t b, const Style& s);
    void replace(uint8_t from, uint8_t to);
    // Adds a ring of `c` around everything drawn on a transparent layer.
    void outline(uint8_t c, bool diagonals = false);
    void draw(const Canvas& src, int ox, int oy);  // transparent pixels of src are skipped
    Canvas rotated(int quarterTurnsCounterClockwise) const;
    Canvas mirrored() const;
    Canvas region(int x, int y, int w, int h) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> px_;
};

// Small pixel font for the pictures' own lettering (capitals, digits, a few signs).
int textWidth(const char* text, int scale = 1);
void drawText(Canvas& c, int x, int y, const char* text, uint8_t colour, int scale = 1);

// Reduces a 16-colour picture to black (0) and white (1) by ordered dithering on brightness.
Canvas toMono(const Canvas& c);

}  // namespace art
