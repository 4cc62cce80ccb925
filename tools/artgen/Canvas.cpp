/*
 * Paints shapes into a row-major buffer of palette indices and derives new pictures from finished
 * ones. Shapes, layer copies and lettering go through put, which clips to the canvas and ignores
 * Clear, so callers may draw past the edges but cannot erase that way. fill, replace and outline
 * write the buffer directly, while rotated, mirrored, region and toMono build a separate canvas
 * with set. Later drawing covers earlier drawing, so the order of calls decides what ends up on
 * top.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

// Entries follow the order of the Colour enum, whose values index this table: entry 9 is Red,
// {255, 0, 0}. Changing one order means changing the other.
const Rgb StandardPalette[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// Bypasses put, so filling with Clear wipes the canvas back to transparent.
void Canvas::fill(uint8_t c) { std::fill(px_.begin(), px_.end(), c); }

// Covers x up to but not including x + w, and y likewise; a zero or negative size draws nothing.
void Canvas::rect(int x, int y, int w, int h, uint8_t c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) put(i, j, c);
}

void Canvas::frame(int x, int y, int w, int h, uint8_t c)
{
    rect(x, y, w, 1, c);
    rect(x, y + h - 1, w, 1, c);
    rect(x, y, 1, h, c);
    rect(x + w - 1, y, 1, h, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t c)
{
    // Bresenham's method: dy is kept negative so that one error term serves every slope. From (0,
    // 0) to (2, 1) err starts at 2 - 1 = 1 and the pixels are (0, 0), (1, 1), (2, 1).
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        // Painting comes before the end test, so both ends are drawn and a line of zero length
        // gives one pixel.
        put(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests below must see the same doubled error, since the first branch changes err.
        // When both branches run, the step is diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Paints the pixels whose centre lies within r of the segment, which gives round ends and a width
// of about 2r.
void Canvas::thickLine(double x0, double y0, double x1, double y1, double r, uint8_t c)
{
    double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // t places the nearest point on the segment, 0 at the start and 1 at the end. Without
            // the clamp the stroke would run on across the canvas; equal end points skip the
            // division and leave a disc.
            double t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
            double ex = px - t * vx, ey = py - t * vy;
            if (ex * ex + ey * ey <= r * r)
                put(x, y, c);
        }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, uint8_t c)
{
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Dividing by the radii turns the test into one against a unit circle, so neither
            // radius may be zero.
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0)
                put(x, y, c);
        }
}

void Canvas::ring(double cx, double cy, double rx, double ry, double t, uint8_t c)
{
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            // The hole is a second ellipse with both radii smaller by t. Keep t below both radii:
            // squaring drops the sign, so rx 3 with t 5 would still cut a hole 2 wide to each
            // side.
            double ui = (x + 0.5 - cx) / (rx - t), vi = (y + 0.5 - cy) / (ry - t);
            if (u * u + v * v <= 1.0 && ui * ui + vi * vi > 1.0)
                put(x, y, c);
        }
}

// Fills by the even-odd rule, one pixel row at a time. The last point joins back to the first, so
// callers need not repeat it; an empty list draws nothing.
void Canvas::polygon(const std::vector<std::pair<double, double>>& pts, uint8_t c)
{
    size_t n = pts.size();
    for (int y = 0; y < h_; ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < n; ++i) {
            auto [ax, ay] = pts[i];
            auto [bx, by] = pts[(i + 1) % n];
            // An edge counts its upper end but not its lower one, so a corner on the scan line is
            // not counted twice where the outline passes through it. A level edge never matches,
            // which keeps by - ay from being zero.
            if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
        }
        // Sorted crossings pair up into inside spans. The diamond in key() crosses sy = 12.5 at 9
        // and 11, so pixels 9 and 10 are painted.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = 0; x < w_; ++x)
                if (x + 0.5 >= xs[i] && x + 0.5 < xs[i + 1])
                    put(x, y, c);
    }
}

void Canvas::ball(double cx, double cy, double rx, double ry, uint8_t hi, uint8_t mid, uint8_t lo, uint8_t shine,
                  const Style& s)
{
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            double d = u * u + v * v;
            if (d > 1.0)
                continue;
            // Brightness falls off from a light source above and to the left.
            double lu = u + 0.45, lv = v + 0.45;
            // Squared distance from the light point, in units of the radii. At the centre l is
            // 0.405, in the first dithered band; at the lower right rim it reaches about 2.7,
            // which gives lo.
            double l = lu * lu + lv * lv;
            // Parity comes from canvas coordinates, as in mix, so the checkerboards of separate
            // shapes line up.
            bool odd = ((x + y) & 1) != 0;
            uint8_t c;
            if (l < 0.30)
                c = hi;
            else if (l < 0.42)
                c = (s.dither && odd) ? mid : hi;
            else if (l < 1.25)
                c = mid;
            else if (l < 1.55)
                c = (s.dither && odd) ? lo : mid;
            else
                c = lo;
            // The shine is tested after the bands so that it overrides them; passing Clear as
            // shine switches it off.
            double su = u + 0.42, sv = v + 0.45;
            if (shine != Clear && su * su + sv * sv < 0.035)
                c = shine;
            put(x, y, c);
        }
}

void Canvas::bevel(int x, int y, int w, int h, int depth, uint8_t light, uint8_t face, uint8_t dark)
{
    // The face fills the whole box and the rings then cover its border: 14 x 19 with depth 2 keeps
    // a 10 x 15 face. Swapping light and dark makes the box look sunken.
    rect(x, y, w, h, face);
    for (int i = 0; i < depth; ++i) {
        rect(x + i, y + i, w - 2 * i, 1, light);
        rect(x + i, y + i, 1, h - 2 * i, light);
        // The dark edges come after the light ones and take both shared corners, so the lower left
        // one has to be set back to light below.
        rect(x + i, y + h - 1 - i, w - 2 * i, 1, dark);
        rect(x + w - 1 - i, y + i, 1, h - 2 * i, dark);
        put(x + i, y + h - 1 - i, light);  // the corners belong to the lit side half way
        put(x + w - 1 - i, y + i, dark);
    }
}

void Canvas::mix(int x, int y, int w, int h, uint8_t a, uint8_t b, const Style& s)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) put(i, j, (s.dither && ((i + j) & 1)) ? b : a);
}

// Writes directly, so either index may be Clear: it can fill transparent pixels or erase a colour.
void Canvas::replace(uint8_t from, uint8_t to)
{
    for (auto& p : px_)
        if (p == from)
            p = to;
}

// Shapes drawn after this call get no ring, and neither does a side that touches the canvas edge,
// because the ring needs free pixels to lie on.
void Canvas::outline(uint8_t c, bool diagonals)
{
    // The ring is collected here and painted after the scan. Painting at once would make each new
    // pixel count as drawn for the next ones, and the colour would spread over the layer.
    std::vector<uint8_t> add(px_.size(), 0);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (at(x, y) != Clear || !inside(x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0) == (dy == 0) || diagonals) {
                        if (dx == 0 && dy == 0)
                            continue;
                        if (inside(x + dx, y + dy) && at(x + dx, y + dy) != Clear)
                            near = true;
                    }
                }
            if (near)
                add[size_t(y) * w_ + x] = 1;
        }
    for (size_t i = 0; i < px_.size(); ++i)
        if (add[i])
            px_[i] = c;
}

void Canvas::draw(const Canvas& src, int ox, int oy)
{
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x) put(ox + x, oy + y, src.at(x, y));
}

Canvas Canvas::rotated(int q) const
{
    // Brings any number of turns into 0 to 3, so -1 becomes 3. A plain % keeps the minus sign and
    // the loop would not run.
    q = ((q % 4) + 4) % 4;
    Canvas out = *this;
    for (int k = 0; k < q; ++k) {
        // Width and height swap with each turn. On a 32 x 32 canvas the top pixel (16, 0) moves to
        // (0, 15) on the left edge.
        Canvas r(out.h_, out.w_, Clear);
        // A quarter turn counter-clockwise: what faced north then faces west.
        for (int y = 0; y < out.h_; ++y)
            for (int x = 0; x < out.w_; ++x) r.set(y, out.w_ - 1 - x, out.at(x, y));
        out = r;
    }
    return out;
}

Canvas Canvas::mirrored() const
{
    Canvas r(w_, h_, Clear);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) r.set(w_ - 1 - x, y, at(x, y));
    return r;
}

// Parts of the region outside the source come back as Clear, because at returns that there.
Canvas Canvas::region(int x, int y, int w, int h) const
{
    Canvas r(w, h, Clear);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) r.set(i, j, at(x + i, y + j));
    return r;
}

namespace {

struct Glyph {
    char ch;
    // All rows of a glyph must be as long as its first, since drawText measures rows[0] and
    // indexes the others by it. Widths differ between glyphs: 'I' takes 3, '!' takes 1.
    const char* rows[7];
};

// 5 x 7 capitals and digits; '#' is ink.
const Glyph Font[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'!', {"#", "#", "#", "#", "#", ".", "#"}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'.', {".", ".", ".", ".", ".", ".", "#"}},
    {':', {".", "#", ".", ".", ".", "#", "."}},
    {'-', {"....", "....", "....", "####", "....", "....", "...."}},
    {'\'', {"#", "#", ".", ".", ".", ".", "."}},
    {' ', {"...", "...", "...", "...", "...", "...", "..."}},
};

// Characters not in the table, lower-case letters among them, give nullptr; both callers then draw
// nothing and add no space.
const Glyph* glyph(char ch)
{
    for (const auto& g : Font)
        if (g.ch == ch)
            return &g;
    return nullptr;
}

}  // namespace

int textWidth(const char* text, int scale)
{
    int w = 0;
    for (const char* p = text; *p; ++p) {
        const Glyph* g = glyph(*p);
        if (!g)
            continue;
        w += (int(std::strlen(g->rows[0])) + 1) * scale;
    }
    // Drops the gap after the last glyph. "HI" at scale 2 adds 12 and 8, and 20 - 2 leaves 18.
    return w > 0 ? w - scale : 0;
}

void drawText(Canvas& c, int x, int y, const char* text, uint8_t colour, int scale)
{
    for (const char* p = text; *p; ++p) {
        const Glyph* g = glyph(*p);
        if (!g)
            continue;
        int gw = int(std::strlen(g->rows[0]));
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < gw; ++k)
                if (g->rows[r][k] == '#')
                    c.rect(x + k * scale, y + r * scale, scale, scale, colour);
        // Must advance exactly as textWidth counts, or text placed by its measured width would be
        // off.
        x += (gw + 1) * scale;
    }
}

// The result holds 0 for black and 1 for white; 1 is not Maroon here, so it must not be shown
// through StandardPalette.
Canvas toMono(const Canvas& c)
{
    // Share of white for each palette colour, in sixteenths; a 4 x 4 ordered pattern lays it out.
    // Light colours go to white so that figures keep clean faces.
    static const int white[16] = {0, 4, 4, 6, 2, 4, 7, 16, 8, 8, 12, 16, 5, 11, 14, 16};
    // Holds 0 to 15 once each, and a pixel is ink where its share is not above the entry. Share 4
    // leaves 4 of 16 pixels white, share 0 none, and share 16 all of them.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Indices from 16 up count as full white, so transparent ground comes out white.
    auto share = [&](uint8_t p) { return p < 16 ? white[p] : 16; };
    Canvas m(c.width(), c.height(), 0);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            uint8_t p = c.at(x, y);
            bool ink = share(p) <= bayer[y & 3][x & 3];
            // Where two colours of different brightness meet, a line keeps the shapes apart.
            for (auto [dx, dy] : {std::pair{-1, 0}, {0, -1}}) {
                // Looks left and up. The darker pixel takes the ink: Blue (5) just right of Yellow
                // (16) differs by 11 and turns black. Beyond the border at gives Clear, which
                // draws no line.
                uint8_t q = c.at(x + dx, y + dy);
                if (q != Clear && p != Clear && q != p && std::abs(share(q) - share(p)) >= 4 &&
                    share(p) < share(q))
                    ink = true;
            }
            m.set(x, y, ink ? 0 : 1);
        }
    return m;
}

}  // namespace art
