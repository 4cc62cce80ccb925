// Pictures of the main window around the board: the tiled background, the info panel, the
// ending picture, the counters' digits and the program icon.
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

Canvas heroFigure(int facing, const Style& s);
Canvas heroCheering(const Style& s);

namespace {

constexpr Style Full{true, false};

Canvas scaled(const Canvas& c, int k)
{
    Canvas r(c.width() * k, c.height() * k, Clear);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) r.set(x, y, c.at(x / k, y / k));
    return r;
}

void sunkenWell(Canvas& c, int x, int y, int w, int h)
{
    // Three rings around a child window: dark above and left, light below and right.
    for (int i = 1; i <= 3; ++i) {
        uint8_t dark = i == 1 ? Black : Grey, light = i == 3 ? Silver : White;
        c.rect(x - i, y - i, w + 2 * i, 1, dark);
        c.rect(x - i, y - i, 1, h + 2 * i, dark);
        c.rect(x - i, y + h + i - 1, w + 2 * i, 1, light);
        c.rect(x + w + i - 1, y - i, 1, h + 2 * i, light);
    }
    c.rect(x, y, w, h, Black);
}

void engraved(Canvas& c, int cx, int y, const char* text, int scale)
{
    int x = cx - textWidth(text, scale) / 2;
    drawText(c, x + 1, y + 1, text, White, scale);
    drawText(c, x, y, text, Navy, scale);
}

void segmentShape(Canvas& c, int seg, uint8_t colour, bool dotted)
{
    // Seven segments a..g in a 17 x 23 image: a top, b upper right, c lower right, d bottom,
    // e lower left, f upper left, g middle.
    const double L = 3, R = 14, T = 2, M = 11.5, B = 21, h = 1.5, gap = 0.8;
    std::vector<std::pair<double, double>> p;
    auto horiz = [&](double yc) {
        p = {{L + gap, yc}, {L + gap + h, yc - h}, {R - gap - h, yc - h},
             {R - gap, yc}, {R - gap - h, yc + h}, {L + gap + h, yc + h}};
    };
    auto vert = [&](double xc, double y0, double y1) {
        p = {{xc, y0 + gap}, {xc + h, y0 + gap + h}, {xc + h, y1 - gap - h},
             {xc, y1 - gap}, {xc - h, y1 - gap - h}, {xc - h, y0 + gap + h}};
    };
    switch (seg) {
    case 0: horiz(T); break;
    case 1: vert(R, T, M); break;
    case 2: vert(R, M, B); break;
    case 3: horiz(B); break;
    case 4: vert(L, M, B); break;
    case 5: vert(L, T, M); break;
    default: horiz(M); break;
    }
    Canvas shape(17, 23, Clear);
    shape.polygon(p, colour);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 17; ++x)
            if (shape.at(x, y) != Clear && (!dotted || (x + y) % 2 == 0))
                c.set(x, y, colour);
}

}  // namespace

Canvas backgroundPicture()
{
    // Rows of gem outlines on black, offset row by row. The periods (79 across, 98 down) divide
    // the picture's size, so the tiling shows no seams.
    Canvas c(237, 196, 0);
    for (int y = 0; y < 196; ++y)
        for (int x = 0; x < 237; ++x) {
            int row = y / 49, ly = y % 49;
            int lx = (x + (row % 2) * 40) % 79;
            double u = std::abs(lx + 0.5 - 39.5), v = std::abs(ly + 0.5 - 24.5);
            double oct = std::max({u, v, (u + v) / 1.45});
            bool ink = (oct > 11 && oct < 13.2) || (oct < 2.2) || (ly == 0 && lx % 4 == 0);
            if (ink)
                c.set(x, y, 1);
        }
    return c;
}

Canvas infoPanelPicture()
{
    Canvas c(154, 300, Silver);
    c.mix(0, 0, 154, 300, Silver, Silver, Full);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 154; ++x)
            if ((x * 7 + y * 13) % 29 == 0)
                c.set(x, y, White);
    c.frame(0, 0, 154, 300, Black);
    for (int i = 1; i <= 3; ++i) {
        c.rect(i, i, 154 - 2 * i, 1, White);
        c.rect(i, i, 1, 300 - 2 * i, White);
        c.rect(i, 299 - i, 154 - 2 * i, 1, Grey);
        c.rect(153 - i, i, 1, 300 - 2 * i, Grey);
    }
    engraved(c, 73, 17, "LEVEL", 2);
    sunkenWell(c, 45, 34, 55, 29);
    engraved(c, 73, 79, "TIME", 2);
    sunkenWell(c, 45, 96, 55, 29);
    // A groove parts the counters above from what the hint window covers.
    c.rect(10, 134, 134, 1, Grey);
    c.rect(10, 135, 134, 1, White);
    engraved(c, 77, 169, "QUIBS LEFT", 2);
    sunkenWell(c, 45, 186, 55, 29);
    sunkenWell(c, 13, 221, 128, 64);
    // Small gems beside the counters of the quibs.
    Canvas gem = tilePicture(0x02, Full).region(6, 6, 20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (gem.at(x, y) == Silver || gem.at(x, y) == White)
                gem.set(x, y, Clear);
    c.draw(gem, 17, 190);
    c.draw(gem, 117, 190);
    return c;
}

Canvas endingPicture()
{
    Canvas c(288, 288, Navy);
    // Night sky, darker towards the top.
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 288; ++x) {
            bool dark = y < 60 || (y < 120 && (x + y) % 2 == 0) || (y < 160 && (x + y) % 4 == 0);
            c.set(x, y, dark ? Black : Navy);
        }
    for (int i = 0; i < 70; ++i) {
        uint32_t h = uint32_t(i) * 2654435761u;
        int x = int(h % 288), y = int((h >> 12) % 200);
        c.set(x, y, (i % 5) ? White : Yellow);
        if (i % 9 == 0) {
            c.set(x - 1, y, Silver);
            c.set(x + 1, y, Silver);
            c.set(x, y - 1, Silver);
            c.set(x, y + 1, Silver);
        }
    }
    // A hill of green under a giant gem.
    c.ellipse(144, 330, 220, 100, DarkGreen);
    c.ellipse(144, 336, 200, 90, Green);
    for (int y = 240; y < 288; ++y)
        for (int x = 0; x < 288; ++x)
            if (c.at(x, y) == Green && (x * 3 + y * 5) % 7 == 0)
                c.set(x, y, DarkGreen);
    for (int k = 0; k < 12; ++k) {
        double a = k * M_PI / 6;
        c.thickLine(144 + std::cos(a) * 40, 84 + std::sin(a) * 40, 144 + std::cos(a) * 56, 84 + std::sin(a) * 56,
                    1.5, k % 2 ? Yellow : White);
    }
    Canvas gem = tilePicture(0x02, Full).region(4, 4, 24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (gem.at(x, y) == Silver || gem.at(x, y) == White) {
                bool inside = x > 4 && x < 20 && y > 4 && y < 20 && gem.at(x, y) == White;
                if (!inside)
                    gem.set(x, y, Clear);
            }
    c.draw(scaled(gem, 3), 108, 48);
    Canvas hero = scaled(heroCheering(Full), 3);
    c.ellipse(144, 254, 40, 8, DarkGreen);
    c.draw(hero, 96, 150);
    const char* top = "WELL DONE!";
    drawText(c, 144 - textWidth(top, 3) / 2 + 2, 12 + 2, top, Black, 3);
    drawText(c, 144 - textWidth(top, 3) / 2, 12, top, Yellow, 3);
    const char* end = "THE END";
    drawText(c, 144 - textWidth(end, 2) / 2 + 1, 266, end, Black, 2);
    drawText(c, 144 - textWidth(end, 2) / 2, 265, end, White, 2);
    return c;
}

Canvas digitStrip()
{
    // Lit segments of each figure: bit n is segment a..g.
    static const uint8_t lit[12] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x00, 0x40};
    Canvas strip(17, 552, Black);
    for (int k = 0; k < 24; ++k) {
        bool hl = k >= 12;
        uint8_t on = hl ? Yellow : Green, off = hl ? Olive : DarkGreen;
        Canvas img(17, 23, Black);
        for (int seg = 0; seg < 7; ++seg) {
            bool isLit = (lit[k % 12] >> seg) & 1;
            segmentShape(img, seg, isLit ? on : off, !isLit);
        }
        // Stored bottom-up: image k is the k-th band counted from the bottom of the picture.
        strip.draw(img, 0, 552 - 23 * (k + 1));
    }
    return strip;
}

Canvas iconPicture()
{
    Canvas c(32, 32, Clear);
    c.ellipse(16, 16, 15.5, 15.5, Black);
    c.ellipse(16, 16, 14.5, 14.5, Navy);
    c.ring(16, 16, 14.5, 14.5, 1.5, Yellow);
    Canvas hero = heroFigure(2, Full);
    c.draw(hero, 0, 0);
    return c;
}

}  // namespace art
