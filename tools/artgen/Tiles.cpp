// The board's pictures. Grounds fill their whole cell; movers are figures on a transparent layer,
// outlined in black so that they read over any ground they stand on.
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace art {
namespace {

using Pts = std::vector<std::pair<double, double>>;

// A material as three palette indices from light to dark, handed in this order to bevel and ball.
struct Mat {
    uint8_t hi, mid, lo;
};
constexpr Mat Wood{Yellow, Olive, Maroon};
constexpr Mat Frost{White, Cyan, Teal};
constexpr Mat BlueM{Cyan, Blue, Navy};
constexpr Mat RedM{Yellow, Red, Maroon};
constexpr Mat GreenM{Yellow, Green, DarkGreen};
constexpr Mat GoldM{White, Yellow, Olive};

// Keys and doors share a colour and an emblem, so that they match even in two colours.
struct Lock {
    Mat m;
    // Shape drawn by emblem(): 0 disc, 1 square, 2 diamond, 3 triangle.
    int emblem;
};
// Indexed by door code minus 0x16, so the order here decides which door gets which colour and
// emblem.
constexpr Lock Locks[4] = {{Frost, 0}, {{Yellow, Red, Maroon}, 1}, {GreenM, 2}, {GoldM, 3}};

// Deterministic speckle so that textures look hand-placed but come out the same on every build.
uint32_t hashAt(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps, so the result is the same everywhere. Callers take it modulo n to
    // pick about one pixel in n, and each texture passes its own seed so that the patterns differ.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The ground under many other tiles, which draw over it. Grey is laid after white, so the upper
// right and lower left corners end up grey.
void floorTile(Canvas& c, const Style& s)
{
    c.fill(Silver);
    c.rect(0, 0, 32, 1, White);
    c.rect(0, 0, 1, 32, White);
    c.rect(0, 31, 32, 1, Grey);
    c.rect(31, 0, 1, 32, Grey);
    if (s.mono) {
        c.rect(1, 1, 30, 30, White);
    } else {
        // Without dither the speckle has the colour of the fill, so the low-resolution floor stays
        // plain.
        for (int y = 2; y < 30; ++y)
            for (int x = 2; x < 30; ++x)
                if (hashAt(x, y, 1) % 61 == 0)
                    c.set(x, y, s.dither ? White : Silver);
    }
}

Canvas floorCanvas(const Style& s)
{
    Canvas c(32, 32, Silver);
    floorTile(c, s);
    return c;
}

// Code 0x1E starts from this picture too, so a change here reaches the false wall as well and
// keeps the two alike.
void stoneBlock(Canvas& c, const Style& s)
{
    c.bevel(0, 0, 32, 32, 3, Silver, Grey, Black);
    c.rect(0, 0, 32, 1, White);
    c.rect(0, 0, 1, 32, White);
    // Mortar lines give the block its courses of stone.
    for (int y : {11, 21}) c.rect(3, y, 26, 1, Black);
    // Upright joints as x, first row and the row to stop before: {15, 3, 11} draws rows 3 to 10
    // and ends at the mortar in row 11. The middle course has its joints at other columns, so that
    // they are staggered.
    for (auto [x, y0, y1] : {std::tuple{15, 3, 11}, {9, 12, 21}, {21, 12, 21}, {15, 22, 29}})
        c.rect(x, y0, 1, y1 - y0, Black);
    if (s.mono)
        return;  // speckles only turn into noise in two colours
    // A light line under each mortar line. It comes after the joints and covers their topmost
    // pixel in the lower two courses.
    for (int y : {12, 22}) c.rect(3, y, 26, 1, Silver);
    // Only grey stone is speckled, so mortar, joints and the light lines stay whole.
    for (int y = 3; y < 29; ++y)
        for (int x = 3; x < 29; ++x)
            if (c.at(x, y) == Grey && hashAt(x, y, 2) % 23 == 0)
                c.set(x, y, Silver);
}

// r is half the size; the pointed shapes reach a little beyond it. On a door, centre (16, 15) and
// r = 3 give a square of 6 pixels from (13, 12).
void emblem(Canvas& c, double cx, double cy, double r, int kind, uint8_t col)
{
    switch (kind) {
    case 0: c.ellipse(cx, cy, r, r, col); break;
    case 1: c.rect(int(cx - r + 0.5), int(cy - r + 0.5), int(2 * r), int(2 * r), col); break;
    case 2: c.polygon({{cx, cy - r - 1}, {cx + r + 1, cy}, {cx, cy + r + 1}, {cx - r - 1, cy}}, col); break;
    default: c.polygon({{cx, cy - r - 1}, {cx + r + 1.5, cy + r}, {cx - r - 1.5, cy + r}}, col); break;
    }
}

// The waves repeat every 16 pixels and the rows every 8, so neighbouring cells of water join
// without a seam. Raising phase moves the waves to the left.
void water(Canvas& c, const Style& s, int phase = 0)
{
    c.fill(Blue);
    for (int row = 0; row < 4; ++row) {
        int y = 3 + row * 8;
        // Odd rows are shifted by half a wave, which puts their crests below the troughs of the
        // row above.
        int off = (row % 2) * 8 + phase;
        for (int x = 0; x < 32; ++x) {
            // In the first row with phase 0, the crest covers x = 0 to 5 at y = 3 with its ends
            // one lower, and the trough covers x = 8 to 13 at y = 7 with its ends one higher. The
            // lowest trough reaches row 31, the last of the cell.
            int k = (x + off) % 16;
            // Each wave is a crest of light water over a trough of deep water.
            if (k < 6)
                c.set(x, y + (k == 0 || k == 5 ? 1 : 0), Cyan);
            if (k >= 8 && k < 14)
                c.set(x, y + 3 + (k == 8 || k == 13 ? 0 : 1), Navy);
        }
    }
    // Only plain blue is speckled, so this has to follow the waves and leaves them intact.
    if (s.dither)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (c.at(x, y) == Blue && hashAt(x, y, 3) % 19 == 0)
                    c.set(x, y, Navy);
}

void fire(Canvas& c, const Style& s)
{
    c.fill(Maroon);
    if (s.dither)
        c.mix(0, 0, 32, 32, Maroon, Red, s);
    // Tongues of flame: red outside, yellow within, a white-hot core.
    const double xs[] = {4, 12, 20, 28, 8, 24, 16};
    // Heights belong to the centres in xs by index. The first four tongues stand on the lower edge
    // of the cell, the other three on row 30.
    const double hs[] = {18, 24, 20, 16, 12, 14, 12};
    for (int i = 0; i < 7; ++i) {
        double x = xs[i], h = hs[i], base = i < 4 ? 32 : 30;
        c.polygon({{x - 5, base}, {x - 3, base - h * 0.5}, {x, base - h}, {x + 3, base - h * 0.5}, {x + 5, base}},
                  Red);
    }
    // The yellow flames reuse the first four tongues at 60 per cent height: the one at x = 12 has
    // its red tip at y = 8 and its yellow tip at 17.6.
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], h = hs[i] * 0.6;
        c.polygon({{x - 3, 32}, {x - 1.5, 32 - h * 0.5}, {x, 32 - h}, {x + 1.5, 32 - h * 0.5}, {x + 3, 32}},
                  Yellow);
    }
    c.polygon({{9, 32}, {12, 22}, {14, 32}}, White);
    c.polygon({{18, 32}, {20, 24}, {22, 32}}, White);
    // Loose sparks above the flames, at (6, 4), (17, 5) and (26, 4).
    for (int x : {6, 17, 26}) c.set(x, 3 + x % 5, Yellow);
}

// Also the ground of the four ice corners. White is laid after teal here, so the upper right and
// lower left corners are white, the reverse of the floor tile.
void ice(Canvas& c, const Style& s)
{
    c.fill(Cyan);
    c.rect(0, 31, 32, 1, Teal);
    c.rect(31, 0, 1, 32, Teal);
    c.rect(0, 0, 32, 1, White);
    c.rect(0, 0, 1, 32, White);
    // Glints run diagonally across the sheet of ice.
    for (int k = 0; k < 3; ++k) {
        // The glints are 12, 10 and 8 pixels long. The third runs from (24, 16) to (31, 9) and so
        // ends exactly at the right edge.
        int x0 = 4 + k * 10;
        for (int i = 0; i < 8 - 2 * k + 4; ++i) c.set(x0 + i, 22 - i - k * 3, White);
    }
    c.line(20, 28, 28, 20, White);
    if (s.dither)
        c.mix(24, 5, 4, 2, White, Cyan, s);
    for (int i = 0; i < 6; ++i) c.set(3 + i * 5, 27 - (i % 3), Teal);
}

// A thick wall along one edge; 0 north, 1 west, 2 south, 3 east.
void edgeWall(Canvas& c, int side)
{
    // The same stone as a whole wall, only thinner, with its shadow cast on the ground.
    const int t = 8;
    // The bar is drawn once along the north edge on a transparent layer, then turned by side
    // quarter turns, each taking north to west, west to south and south to east.
    Canvas bar(32, 32, Clear);
    bar.bevel(0, 0, 32, t, 2, Silver, Grey, Black);
    bar.rect(0, 0, 32, 1, White);
    for (int x = 5; x < 32; x += 10) bar.rect(x, 2, 1, t - 4, Black);
    // The shadow lies in row 8, just outside the bar, so the wall takes nine rows of the cell in
    // all.
    bar.rect(0, t, 32, 1, Grey);
    Canvas turned = bar.rotated(side);
    // Keep the light from the upper left whichever edge the bar lies on.
    if (side == 2 || side == 3) {
        // Turning moves the white outer edge to the bottom or right. Swapping black and white puts
        // the dark edge there; silver, grey and transparent pixels keep their value.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint8_t v = turned.at(x, y);
                if (v == Black)
                    turned.set(x, y, White);
                else if (v == White || v == Silver)
                    turned.set(x, y, v == White ? Black : Silver);
            }
    }
    c.draw(turned, 0, 0);
}

// Shared by the plain block and the four blocks with an arrow, so a change here shows in all five.
void crate(Canvas& c, const Mat& m, const Style& s)
{
    c.bevel(1, 1, 30, 30, 3, m.hi, m.mid, m.lo);
    c.frame(0, 0, 32, 32, Black);
    // Planks and a brace across them.
    c.rect(4, 11, 24, 1, m.lo);
    c.rect(4, 20, 24, 1, m.lo);
    // The dark stroke goes first and is wider; the light one lies a pixel to the right, so the
    // brace keeps a shadowed edge.
    c.thickLine(5, 26, 26, 5, 1.3, m.lo);
    c.thickLine(6, 26, 27, 5, 0.7, m.hi);
    if (s.dither)
        c.mix(4, 4, 24, 6, m.mid, m.hi, s);
    // A nail in each corner: one light pixel with a black one diagonally below it.
    for (auto [x, y] : {std::pair{5, 5}, {26, 5}, {5, 26}, {26, 26}}) {
        c.set(x, y, m.hi);
        c.set(x + 1, y + 1, Black);
    }
}

void coolingBlock(Canvas& c, const Style& s)
{
    c.bevel(1, 1, 30, 30, 3, Cyan, Blue, Navy);
    c.frame(0, 0, 32, 32, Black);
    if (s.mono) {
        // Two colours: the block is told apart from the crate by its pattern along both diagonals.
        c.rect(3, 3, 26, 26, White);
        c.thickLine(4, 4, 27, 27, 1.5, Black);
        c.thickLine(27, 4, 4, 27, 1.5, Black);
        c.frame(3, 3, 26, 26, Black);
        return;
    }
    if (s.dither)
        c.mix(4, 4, 24, 24, Blue, Cyan, Style{true, false});
    // Covers the middle of the mixed area, of which a border two pixels wide remains.
    c.rect(6, 6, 20, 20, Blue);
    // A frost star: it cools what it is pushed into.
    c.thickLine(16, 8, 16, 24, 0.8, White);
    c.thickLine(8, 16, 24, 16, 0.8, White);
    c.thickLine(10, 10, 22, 22, 0.7, White);
    c.thickLine(22, 10, 10, 22, 0.7, White);
    c.ellipse(16, 16, 2.5, 2.5, Cyan);
}

// The head is 2 * size wide and the whole arrow 2 * size tall. With centre (16, 13) and size 7 the
// tip is at y = 6, the tail at y = 20, and the shaft runs from x = 13.2 to 18.8. Callers draw a
// black arrow first and a smaller coloured one over it, which leaves an outline.
void arrowNorth(Canvas& c, double cx, double cy, double size, uint8_t col)
{
    c.polygon({{cx, cy - size},
               {cx + size, cy},
               {cx + size * 0.4, cy},
               {cx + size * 0.4, cy + size},
               {cx - size * 0.4, cy + size},
               {cx - size * 0.4, cy},
               {cx - size, cy}},
              col);
}

// Force floors are drawn pointing north and turned.
Canvas forceFloor(int dir, const Style& s)
{
    // dir counts like the sides of edgeWall: 0 north, 1 west, 2 south, 3 east.
    Canvas c(32, 32, DarkGreen);
    if (s.dither)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x + y) % 4 == 0)
                    c.set(x, y, Olive);
    // Two chevrons 14 rows apart. In each, black is painted first as the shadow, then the green
    // body a row higher, then a thin yellow upper edge, so the order matters.
    for (int k = 0; k < 2; ++k) {
        double y = 5 + k * 14;
        c.polygon({{16, y}, {28, y + 10}, {28, y + 14}, {16, y + 4}, {4, y + 14}, {4, y + 10}}, Black);
        c.polygon({{16, y - 1}, {28, y + 9}, {28, y + 12}, {16, y + 3}, {4, y + 12}, {4, y + 9}}, Green);
        c.polygon({{16, y - 1}, {28, y + 9}, {27, y + 9}, {16, y}, {5, y + 9}, {4, y + 9}}, Yellow);
    }
    c.frame(0, 0, 32, 32, Olive);
    return c.rotated(dir);
}

Canvas forceFloorRandom(const Style& s)
{
    Canvas c(32, 32, DarkGreen);
    if (s.dither)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((x + y) % 4 == 0)
                    c.set(x, y, Olive);
    c.frame(0, 0, 32, 32, Olive);
    // Four small arrows around a swirl: any way at all.
    for (int d = 0; d < 4; ++d) {
        // One arrow near the north edge, turned onto each side in turn; the layer is transparent
        // so that the ground between the arrows survives.
        Canvas a(32, 32, Clear);
        arrowNorth(a, 16, 6.5, 4.5, Black);
        arrowNorth(a, 16, 6, 3.5, Yellow);
        c.draw(a.rotated(d), 0, 0);
    }
    c.ring(16, 16, 6, 6, 2, Green);
    c.ellipse(16, 16, 2, 2, Yellow);
    // Four notches in the ring, each a quarter turn of the last about (16, 16): offsets (-2, -5),
    // (5, -2), (2, 5) and (-5, 2). They make the ring look as if it spins.
    c.set(14, 11, Black);
    c.set(21, 14, Black);
    c.set(18, 21, Black);
    c.set(11, 18, Black);
    return c;
}

// One phase step moves each colour one band inwards: with phase 0 the second band is blue, with
// phase 1 the centre is.
void exitTile(Canvas& c, const Style& s, int phase)
{
    // Nested bright rings that seem to pull inwards as the phase steps on.
    static const uint8_t ramp[] = {Navy, Blue, Cyan, White, Cyan, Blue};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int d = std::max(std::abs(2 * x - 31), std::abs(2 * y - 31)) / 2;  // 0 centre .. 15 edge
            // Bands are three steps of d wide, numbered 0 to 5. The modulus must equal the number
            // of entries in ramp.
            int k = (d / 3 + phase) % 6;
            c.set(x, y, ramp[k]);
        }
    c.frame(0, 0, 32, 32, Black);
    c.frame(1, 1, 30, 30, Yellow);
    c.rect(13, 13, 6, 6, s.mono ? Black : White);
    c.rect(14, 14, 4, 4, Yellow);
}

void teleport(Canvas& c, const Style& s)
{
    c.bevel(0, 0, 32, 32, 2, Silver, Grey, Black);
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            double u = x + 0.5 - 16, v = y + 0.5 - 16;
            double r = std::sqrt(u * u + v * v);
            // Pixels outside the disc keep the stone of the bevel.
            if (r > 13)
                continue;
            double a = std::atan2(v, u);
            // Three spiral arms: the factor 3 is whole, so the pattern meets itself where atan2
            // jumps from pi to -pi, and r / 5 bends the arms. Adding 10 keeps the sum positive,
            // because fmod would otherwise return negative values. At a = 0 and r = 5 the sum is
            // 11, k is 0 and the pixel is cyan.
            double k = std::fmod(a / (2 * M_PI) * 3 + r / 5.0 + 10.0, 1.0);
            uint8_t col = k < 0.35 ? Cyan : (k < 0.55 ? Blue : Navy);
            if (r < 3)
                col = White;
            c.set(x, y, col);
        }
    c.ring(16, 16, 13.5, 13.5, 1.2, Black);
}

void button(Canvas& c, const Mat& m, const Style& s)
{
    floorTile(c, s);
    c.bevel(4, 4, 24, 24, 2, White, Silver, Grey);
    c.frame(3, 3, 26, 26, Grey);
    // A larger disc set slightly down and to the right; the ball covers most of it and leaves a
    // shadow.
    c.ellipse(16.5, 17.5, 8.5, 8.5, Black);
    c.ball(16, 16, 8, 8, m.hi, m.mid, m.lo, White, s);
}

// All four doors come from here and differ only in the Lock passed in.
void door(Canvas& c, const Lock& l, const Style& s)
{
    c.bevel(0, 0, 32, 32, 2, Silver, Grey, Black);
    c.bevel(3, 3, 26, 26, 2, l.m.hi, l.m.mid, l.m.lo);
    if (s.dither)
        c.mix(5, 5, 22, 3, l.m.mid, l.m.hi, s);
    // Panels of the door and a lock plate that carries the key's emblem.
    c.frame(6, 6, 20, 20, l.m.lo);
    c.rect(16, 6, 1, 20, l.m.lo);
    // The plate must follow the panels, since it covers the middle of the centre seam. Its black
    // frame lies one pixel outside it.
    c.bevel(10, 10, 12, 14, 1, White, Silver, Grey);
    c.frame(9, 9, 14, 16, Black);
    // The emblem is black on every door, so its shape tells doors apart where colour cannot.
    emblem(c, 16, 15, 3, l.emblem, Black);
    c.rect(15, 19, 2, 3, Black);
}

void hazardFrame(Canvas& c)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool edge = x < 4 || y < 4 || x > 27 || y > 27;
            // Diagonal stripes three pixels wide: x + y from 0 to 2 is yellow, 3 to 5 black, and
            // so on round the corners.
            if (edge)
                c.set(x, y, ((x + y) / 3) % 2 ? Black : Yellow);
        }
    c.frame(4, 4, 24, 24, Grey);
}

// r is the half width of the gem, and the corners are cut at k from the axes. With r = 9, k is
// 3.78 and the flat top runs from x = 12.22 to 19.78.
void quib(Canvas& c, double cx, double cy, double r, const Style& s)
{
    // A cut gem: an octagon of gold with a lit upper face.
    double k = r * 0.42;
    Pts o = {{cx - k, cy - r}, {cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy + k},
             {cx + k, cy + r}, {cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy - k}};
    Pts outer;
    // The outline is the same octagon enlarged by 15 per cent about the centre, about 1.35 pixels
    // at r = 9. It must be painted before the gem.
    for (auto [x, y] : o) outer.push_back({cx + (x - cx) * 1.15, cy + (y - cy) * 1.15});
    c.polygon(outer, Black);
    // The whole gem starts olive; the facets painted next leave this colour on the right and lower
    // sides, which lie in shade.
    c.polygon(o, Olive);
    c.polygon({{cx - k, cy - r},
               {cx + k, cy - r},
               {cx + r, cy - k},
               {cx + k * 0.6, cy - k * 0.6},
               {cx - k * 0.6, cy - k * 0.6},
               {cx - r, cy - k}},
              White);
    c.polygon({{cx - k * 0.6, cy - k * 0.6},
               {cx + k * 0.6, cy - k * 0.6},
               {cx + k * 0.6, cy + k * 0.6},
               {cx - k * 0.6, cy + k * 0.6}},
              Yellow);
    c.polygon({{cx - r, cy - k}, {cx - k * 0.6, cy - k * 0.6}, {cx - k * 0.6, cy + k * 0.6}, {cx - r, cy + k}},
              Yellow);
    if (s.dither)
        c.mix(int(cx - k * 0.6), int(cy + k * 0.6), int(k * 1.2) + 1, int(r - k * 0.6), Olive, Yellow, s);
    c.set(int(cx - k * 0.2), int(cy - k * 0.3), White);
}

void bomb(Canvas& c, const Style& s)
{
    floorTile(c, s);
    // This disc is one pixel larger and lower than the ball painted over it, so a black rim shows
    // below and to the right.
    c.ellipse(17, 20, 10, 10, Black);
    c.ball(16, 19, 9, 9, Grey, Black, Black, Silver, s);
    c.rect(13, 8, 6, 4, Grey);
    c.frame(13, 8, 6, 4, Black);
    c.thickLine(16, 8, 21, 4, 0.8, Olive);
    // The spark at the end of the fuse.
    c.polygon({{22, 0}, {23.5, 2.5}, {27, 3}, {24, 4.5}, {24, 8}, {22, 5.5}, {18.5, 6}, {20.5, 3.5}}, Red);
    c.ellipse(22.5, 3.8, 1.6, 1.6, Yellow);
}

void trap(Canvas& c, const Style& s)
{
    floorTile(c, s);
    c.bevel(2, 2, 28, 28, 2, Yellow, Olive, Maroon);
    c.rect(6, 6, 20, 20, Black);
    // Jaws of teeth around the pit.
    for (int i = 0; i < 5; ++i) {
        // Upper and lower teeth share their x and point at each other. Their tips end at rows 11
        // and 21, which leaves room for the plate in rows 14 to 17.
        double x = 7 + i * 4.5;
        c.polygon({{x, 6}, {x + 3.5, 6}, {x + 1.75, 11}}, White);
        c.polygon({{x, 26}, {x + 3.5, 26}, {x + 1.75, 21}}, Silver);
    }
    c.rect(12, 14, 8, 4, Maroon);
    c.frame(12, 14, 8, 4, Olive);
}

void thief(Canvas& c, const Style& s)
{
    floorTile(c, s);
    // The figure gets its own transparent layer so that outline() follows its shape and not the
    // floor; it has to be outlined before it is drawn onto the tile.
    Canvas f(32, 32, Clear);
    // A hooded figure with a sack over its shoulder.
    f.polygon({{16, 3}, {25, 12}, {27, 30}, {5, 30}, {7, 12}}, Purple);
    f.polygon({{16, 3}, {22, 9}, {16, 12}, {10, 9}}, Magenta);
    f.ellipse(16, 13, 6, 5, Black);
    f.rect(12, 12, 3, 2, Yellow);
    f.rect(18, 12, 3, 2, Yellow);
    f.ellipse(24, 22, 6, 6, Olive);
    f.ellipse(23, 20, 2.5, 2.5, Yellow);
    f.rect(21, 16, 5, 2, Maroon);
    f.rect(9, 20, 2, 10, Black);
    f.outline(Black);
    c.draw(f, 0, 0);
}

void socket(Canvas& c, const Style& s)
{
    c.bevel(0, 0, 32, 32, 3, Silver, Grey, Black);
    c.rect(0, 0, 32, 1, White);
    c.rect(0, 0, 1, 32, White);
    // Bars of a gate with a gem-shaped lock in the middle.
    for (int x = 6; x < 28; x += 5) c.bevel(x, 3, 3, 26, 1, Yellow, Olive, Maroon);
    c.ellipse(16, 16, 8, 8, Black);
    c.ellipse(16, 16, 7, 7, Grey);
    Canvas g(32, 32, Clear);
    g.polygon({{13, 11}, {19, 11}, {22, 14}, {22, 18}, {19, 21}, {13, 21}, {10, 18}, {10, 14}}, Black);
    c.draw(g, 0, 0);
    c.ring(16, 16, 7.5, 7.5, 1, Yellow);
}

void toggleWall(Canvas& c, bool closed, const Style& s)
{
    if (closed) {
        c.bevel(0, 0, 32, 32, 3, Green, DarkGreen, Black);
        c.rect(0, 0, 32, 1, Yellow);
        // Each groove is two black rows, and the next loop repaints the lower one green, leaving a
        // dark line with a light one under it.
        for (int y = 7; y < 28; y += 6) c.rect(4, y, 24, 2, Black);
        for (int y = 8; y < 28; y += 6) c.rect(4, y, 24, 1, Green);
        return;
    }
    floorTile(c, s);
    // Only the frame of the wall is left, dashed, where it will rise again.
    for (int i = 2; i < 30; ++i) {
        // Dashes are three pixels long, and all four sides use the same i, so opposite sides
        // match.
        uint8_t col = (i / 3) % 2 ? DarkGreen : Green;
        c.set(i, 2, col);
        c.set(i, 29, col);
        c.set(2, i, col);
        c.set(29, i, col);
        if (!s.mono) {
            c.set(i, 3, Grey);
            c.set(3, i, Grey);
        }
    }
}

void cloner(Canvas& c, const Style& s)
{
    c.bevel(0, 0, 32, 32, 3, Silver, Grey, Black);
    c.rect(5, 5, 22, 22, Black);
    // Grid lines every four pixels from 7 to 23. The red frame follows and covers their ends.
    for (int i = 7; i < 26; i += 4) {
        c.rect(i, 5, 1, 22, Navy);
        c.rect(5, i, 22, 1, Navy);
    }
    c.frame(5, 5, 22, 22, Red);
    for (auto [x, y] : {std::pair{1, 1}, {28, 1}, {1, 28}, {28, 28}}) {
        c.rect(x, y, 3, 3, Silver);
        c.set(x + 1, y + 1, White);
    }
}

void singleUseFloor(Canvas& c, const Style& s)
{
    floorTile(c, s);
    // Dark above and light below, the reverse of a raised button, so the plate looks sunken.
    c.bevel(3, 3, 26, 26, 1, Grey, s.mono ? White : Silver, White);
    // Cracks: it gives way once stepped on.
    for (auto [x0, y0, x1, y1] : {std::tuple{5, 8, 12, 13},
                                  {12, 13, 10, 19},
                                  {10, 19, 16, 26},
                                  {12, 13, 20, 11},
                                  {20, 11, 26, 5},
                                  {20, 11, 22, 18},
                                  {22, 18, 27, 22}})
        c.line(x0, y0, x1, y1, Black);
    c.line(13, 14, 11, 19, Grey);
    c.line(21, 12, 23, 17, Grey);
}

void hintSpot(Canvas& c, const Style& s)
{
    floorTile(c, s);
    c.ellipse(16.5, 16.5, 12, 12, Black);
    c.ball(16, 16, 11.5, 11.5, Cyan, Blue, Navy, Clear, s);
    // The black copy, one pixel down and right, must come first to serve as the shadow of the
    // white one.
    drawText(c, 12, 10, "?", Black, 2);
    drawText(c, 11, 9, "?", White, 2);
}

void soil(Canvas& c, const Style& s)
{
    c.fill(Olive);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // h runs from 0 to 28: 0 to 2 give maroon, 3 yellow, and 4 and 5 black if dithered;
            // the rest stays olive.
            uint32_t h = hashAt(x, y, 7) % 29;
            if (h < 3)
                c.set(x, y, Maroon);
            else if (h == 3)
                c.set(x, y, Yellow);
            else if (h < 6 && s.dither)
                c.set(x, y, Black);
        }
    // Pebbles, each painted as shadow, stone and one light pixel, in that order.
    for (auto [x, y] : {std::pair{7, 8}, {22, 6}, {14, 19}, {26, 24}, {5, 26}}) {
        c.ellipse(x + 0.5, y + 1.5, 2.5, 2, Black);
        c.ellipse(x, y + 1, 2.5, 2, Grey);
        c.set(x - 1, y, Silver);
    }
}

void pillar(Canvas& c, const Style& s)
{
    floorTile(c, s);
    c.ellipse(17, 17, 12, 12, Black);
    c.ball(16, 16, 12, 12, White, Silver, Grey, Clear, s);
    c.ring(16, 16, 8, 8, 1, Grey);
    c.ellipse(16, 16, 4, 4, Silver);
}

void plant(Canvas& c, const Style& s)
{
    floorTile(c, s);
    Canvas f(32, 32, Clear);
    f.polygon({{9, 22}, {23, 22}, {21, 30}, {11, 30}}, Maroon);
    f.rect(9, 21, 14, 3, Olive);
    for (int i = 0; i < 5; ++i) {
        // y grows downwards, so -pi/2 points straight up. The five leaves fan out 0.55 radians
        // apart: the middle one ends at (16, 4), the outer two near (6.2, 12.7) and (25.8, 12.7).
        double a = -M_PI / 2 + (i - 2) * 0.55;
        double x = 16 + std::cos(a) * 11, y = 20 + std::sin(a) * 16;
        f.thickLine(16, 21, x, y, 2.2, DarkGreen);
        // A lighter rib that goes about half way up the leaf.
        f.thickLine(16, 21, (16 + x) / 2 - 0.5, (21 + y) / 2 - 0.5, 1.0, Green);
    }
    f.outline(Black);
    c.draw(f, 0, 0);
}

void obelisk(Canvas& c, const Style& s)
{
    floorTile(c, s);
    c.rect(6, 24, 21, 5, Black);
    c.bevel(6, 23, 20, 5, 1, White, Silver, Grey);
    // The black silhouette goes first and is slightly larger, so it remains as an outline round
    // the two coloured faces.
    c.polygon({{16, 2}, {22, 9}, {20, 23}, {12, 23}, {10, 9}}, Black);
    c.polygon({{16, 3}, {21, 9}, {19.5, 22}, {16, 22}}, Purple);
    c.polygon({{16, 3}, {16, 22}, {12.5, 22}, {11, 9}}, Magenta);
    c.line(16, 4, 16, 21, Black);
    c.set(13, 9, White);
}

void scratch(Canvas& c, const Style& s)
{
    c.fill(Grey);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x + y) % 8 < 2)
                c.set(x, y, Black);
}

}  // namespace

// Figures (Figures.cpp).
Canvas heroFigure(int facing, const Style& s);
Canvas heroSwimming(int facing, const Style& s);
Canvas heroCheering(const Style& s);

// Picks the drawing for a board code; codes without a case of their own go to moverFigure over
// floor. The result holds palette indices even when s.mono is set, and tileSheet does the
// reduction to two colours.
Canvas tilePicture(uint8_t code, const Style& s)
{
    Canvas c(32, 32, Silver);
    switch (code) {
    case 0x00: floorTile(c, s); break;
    case 0x01: stoneBlock(c, s); break;
    case 0x02:
        floorTile(c, s);
        quib(c, 16, 16, 9, s);
        break;
    case 0x03: water(c, s); break;
    case 0x04: fire(c, s); break;
    case 0x05:  // a plate of steel bolted down: nothing moves or opens it
        c.bevel(0, 0, 32, 32, 2, White, Silver, Grey);
        c.bevel(4, 4, 24, 24, 2, Grey, Navy, White);
        // The mix covers the middle of the inner plate, so it must follow both bevels.
        c.mix(6, 6, 20, 20, Navy, Blue, s);
        for (auto [x, y] : {std::pair{1, 1}, {28, 1}, {1, 28}, {28, 28}, {14, 1}, {14, 28}, {1, 14}, {28, 14}}) {
            c.rect(x, y, 3, 3, Grey);
            c.set(x, y, White);
            c.set(x + 2, y + 2, Black);
        }
        break;
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
        floorTile(c, s);
        // Codes 0x06 to 0x09 map to sides 0 to 3: north, west, south, east.
        edgeWall(c, code - 0x06);
        break;
    case 0x0A: crate(c, Wood, s); break;
    case 0x0B: soil(c, s); break;
    case 0x0C: ice(c, s); break;
    // The codes of the force floors do not follow the direction numbers: 0x0D is south, 0x12
    // north, 0x13 east and 0x14 west.
    case 0x0D: c = forceFloor(2, s); break;
    case 0x0E:
    case 0x0F:
    case 0x10:
    case 0x11: {
        crate(c, Wood, s);
        // Only the arrow is turned, on a layer of its own, so the light on the crate stays the
        // same in all four directions.
        Canvas a(32, 32, Clear);
        arrowNorth(a, 16, 13, 7, Black);
        arrowNorth(a, 16, 12.5, 5.5, Red);
        c.draw(a.rotated(code - 0x0E), 0, 0);
        break;
    }
    case 0x12: c = forceFloor(0, s); break;
    case 0x13: c = forceFloor(3, s); break;
    case 0x14: c = forceFloor(1, s); break;
    case 0x15: exitTile(c, s, 0); break;
    case 0x16:
    case 0x17:
    case 0x18:
    case 0x19: door(c, Locks[code - 0x16], s); break;
    case 0x1A:
        // Ice with walls on two adjoining sides: 0x1A north and west, then north and east, south
        // and east, south and west. The wall drawn second lies on top in the shared corner.
        ice(c, s);
        edgeWall(c, 0);
        edgeWall(c, 1);
        break;
    case 0x1B:
        ice(c, s);
        edgeWall(c, 0);
        edgeWall(c, 3);
        break;
    case 0x1C:
        ice(c, s);
        edgeWall(c, 2);
        edgeWall(c, 3);
        break;
    case 0x1D:
        ice(c, s);
        edgeWall(c, 2);
        edgeWall(c, 1);
        break;
    case 0x1E:  // passes for a wall; a hairline crack gives it away to a sharp eye
        stoneBlock(c, s);
        c.line(6, 5, 9, 9, Black);
        c.line(9, 9, 8, 10, Black);
        break;
    case 0x1F:  // passes for floor, but a faint seam runs round it
        floorTile(c, s);
        // Every second pixel from 3 to 27, along the top and left sides.
        for (int i = 3; i < 29; i += 2) {
            c.set(i, 3, Grey);
            c.set(3, i, Grey);
        }
        break;
    case 0x20: scratch(c, s); break;
    case 0x21: thief(c, s); break;
    case 0x22: socket(c, s); break;
    case 0x23: button(c, GreenM, s); break;
    case 0x24: button(c, RedM, s); break;
    case 0x25: toggleWall(c, true, s); break;
    case 0x26: toggleWall(c, false, s); break;
    case 0x27: button(c, Wood, s); break;
    case 0x28: button(c, BlueM, s); break;
    case 0x29: teleport(c, s); break;
    case 0x2A: bomb(c, s); break;
    case 0x2B: trap(c, s); break;
    case 0x2C:  // passes for floor, with a few loose grains where the wall hides
        floorTile(c, s);
        for (auto [x, y] : {std::pair{8, 24}, {23, 9}, {18, 22}, {10, 12}}) c.set(x, y, Grey);
        break;
    case 0x2D:
        floorTile(c, s);
        hazardFrame(c);
        break;
    case 0x2E: singleUseFloor(c, s); break;
    case 0x2F: hintSpot(c, s); break;
    case 0x30:
        floorTile(c, s);
        edgeWall(c, 2);
        edgeWall(c, 3);
        break;
    case 0x31: cloner(c, s); break;
    case 0x32: c = forceFloorRandom(s); break;
    case 0x33: {  // drowned: only a hand and bubbles are left above the water
        // Phase 4 shifts the waves a quarter of their length from those of plain water.
        water(c, s, 4);
        Canvas f(32, 32, Clear);
        f.rect(14, 10, 5, 10, Silver);
        f.rect(13, 7, 2, 5, Silver);
        f.rect(15, 5, 2, 6, Silver);
        f.rect(17, 6, 2, 5, Silver);
        f.rect(19, 11, 2, 4, Silver);
        f.outline(Black);
        c.draw(f, 0, 0);
        c.ring(16.5, 22, 6, 2.5, 1, White);
        for (auto [x, y, r] : {std::tuple{7.0, 8.0, 2.0}, {25.0, 14.0, 1.5}, {9.0, 25.0, 1.5}})
            c.ring(x, y, r + 0.5, r + 0.5, 1, White);
        break;
    }
    case 0x34: {  // burned: a heap of soot with the hero's cap on top
        fire(c, s);
        c.ellipse(16, 22, 11, 7, Black);
        c.ellipse(16, 21, 9, 5.5, Grey);
        c.ellipse(13, 19, 3, 2, Silver);
        c.ellipse(16, 14, 6, 3.5, Black);
        c.ellipse(16, 13.5, 5, 2.5, DarkGreen);
        for (auto [x, y] : {std::pair{20, 8}, {22, 5}, {11, 7}}) c.rect(x, y, 2, 2, Grey);
        break;
    }
    case 0x35: pillar(c, s); break;
    case 0x36: plant(c, s); break;
    case 0x37: obelisk(c, s); break;
    case 0x38: coolingBlock(c, s); break;
    case 0x39:
        // The exit with phase 1 and the hero on top; 0x15, 0x3A and 0x3B show the same rings with
        // phases 0, 2 and 4.
        exitTile(c, s, 1);
        c.draw(heroCheering(s), 0, 0);
        break;
    case 0x3A: exitTile(c, s, 2); break;
    case 0x3B: exitTile(c, s, 4); break;
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x3F:
        water(c, s);
        // Codes 0x3C to 0x3F give facings 0 to 3.
        c.draw(heroSwimming(code - 0x3C, s), 0, 0);
        break;
    default: {
        floorTile(c, s);
        c.draw(moverFigure(code, s), 0, 0);
        break;
    }
    }
    return c;
}

// Makes the floor reachable from outside the unnamed namespace. Sheet.cpp declares this function
// itself instead of taking it from Pictures.h, so the two signatures must be changed together.
Canvas floorPicture(const Style& s) { return floorCanvas(s); }

}  // namespace art
