// Movers: the hero, the nine creatures, keys and boots. Creatures are drawn facing north and turned,
// so every kind shows its front (eyes, mouth, barrel) towards the way it goes.
#include "Pictures.h"

#include <cmath>
#include <tuple>

namespace art {
namespace {

using Pts = std::vector<std::pair<double, double>>;

// Places both eyes evenly about x = 16, the middle of a 32-wide figure. A negative look shifts the
// pupils up, which is forward on a figure facing north: the bouncer's eyes sit at y 10 with pupils
// at 8.8.
void eyes(Canvas& f, double y, double dx, double r, uint8_t white, uint8_t pupil, double look = -0.6)
{
    for (double x : {16 - dx, 16 + dx}) {
        f.ellipse(x, y, r, r * 1.15, white);
        f.ellipse(x, y + look, r * 0.55, r * 0.6, pupil);
    }
}

Canvas bug(const Style& s)
{
    Canvas f(32, 32, Clear);
    for (int i = 0; i < 3; ++i) {
        // Rows 13, 19 and 25 each get one slanted stroke across the whole width; the shell painted
        // later hides its middle and leaves a leg on either side.
        double y = 13 + i * 6;
        f.thickLine(4, y + 2, 28, y - 2 + 0.0, 0.8, Black);
    }
    f.thickLine(13, 5, 9, 1, 0.6, Black);
    f.thickLine(19, 5, 23, 1, 0.6, Black);
    f.ball(16, 19, 8.5, 10.5, Yellow, Red, Maroon, White, s);
    f.line(16, 11, 16, 29, Black);
    // The head comes after the shell and its centre seam, so it covers the front of both.
    f.ellipse(16, 8, 5.5, 4.5, Black);
    f.rect(13, 6, 2, 2, White);
    f.rect(18, 6, 2, 2, White);
    for (auto [x, y] : {std::pair{12, 17}, {20, 22}, {11, 24}, {21, 15}}) f.rect(x, y, 2, 2, Maroon);
    // The outline comes last so that it runs around the finished silhouette, legs and feelers
    // included.
    f.outline(Black);
    return f;
}

Canvas fireball(const Style& s)
{
    Canvas f(32, 32, Clear);
    // Flames stream back from the head, away from where it is heading.
    f.polygon({{7, 14}, {10, 30}, {13, 22}, {16, 31}, {19, 22}, {22, 30}, {25, 14}}, Red);
    // Lies inside the red flames, so a red rim stays visible around it.
    f.polygon({{10, 15}, {12, 26}, {14, 20}, {16, 27}, {18, 20}, {20, 26}, {22, 15}}, Yellow);
    // Painted over the roots of the flames, which start at y 14 while the head reaches down to 21.
    f.ball(16, 12, 9, 9, White, Yellow, Red, White, s);
    f.rect(11, 8, 3, 4, Black);
    f.rect(18, 8, 3, 4, Black);
    f.rect(12, 8, 1, 1, White);
    f.rect(19, 8, 1, 1, White);
    f.rect(13, 14, 6, 1, Maroon);
    f.outline(Black);
    return f;
}

Canvas bouncer(const Style& s)
{
    Canvas f(32, 32, Clear);
    f.ball(16, 17, 12, 12, Magenta, Purple, Black, White, s);
    f.rect(6, 17, 20, 2, Black);
    // Recolours the lower of the two black rows, leaving black at row 17 and magenta at row 18.
    f.rect(6, 18, 20, 1, Magenta);
    eyes(f, 10, 5, 3, White, Black, -1.2);
    f.outline(Black);
    return f;
}

Canvas tank(const Style& s)
{
    Canvas f(32, 32, Clear);
    // The tracks cover columns 3 to 8 and 23 to 28, mirror images about the middle, and leave
    // columns 9 to 22 for the hull.
    for (int x : {3, 23}) {
        f.rect(x, 7, 6, 23, Black);
        // One pixel smaller on each side than the black block, which leaves a dark rim; the loop
        // then cuts links into it at every third row.
        f.rect(x + 1, 8, 4, 21, Grey);
        for (int y = 9; y < 29; y += 3) f.rect(x + 1, y, 4, 1, Black);
    }
    f.bevel(9, 10, 14, 19, 2, Green, DarkGreen, Black);
    f.ellipse(16, 20, 6, 6, Black);
    // Radius 5 on a black disc of radius 6 leaves a dark rim that sets the turret off from the
    // hull.
    f.ball(16, 20, 5, 5, Green, DarkGreen, Black, Yellow, s);
    // The barrel points the way the tank is heading.
    f.rect(14, 1, 4, 15, Black);
    // The barrel lies over the turret and starts at row 1, so row 0 stays free for the outline.
    f.rect(15, 2, 2, 13, Silver);
    f.rect(15, 2, 1, 13, White);
    f.outline(Black);
    return f;
}

Canvas fish(const Style& s)
{
    Canvas f(32, 32, Clear);
    // The tail and side fins come first, and the body then hides their inner edges.
    f.polygon({{16, 22}, {24, 31}, {8, 31}}, Teal);
    f.polygon({{9, 13}, {2, 20}, {9, 19}}, Teal);
    f.polygon({{23, 13}, {30, 20}, {23, 19}}, Teal);
    f.ball(16, 14, 7.5, 11.5, White, Cyan, Teal, White, s);
    for (int y = 17; y < 24; y += 3) f.rect(12, y, 8, 1, Teal);
    eyes(f, 7, 3.5, 2.2, White, Black, -0.8);
    f.rect(14, 2, 4, 1, Navy);
    f.outline(Black);
    return f;
}

Canvas chomper(const Style& s)
{
    Canvas f(32, 32, Clear);
    f.ball(16, 17, 13, 13, Yellow, Green, DarkGreen, Clear, s);
    // A wide mouth of teeth at the front.
    f.ellipse(16, 8, 9, 5.5, Black);
    for (int i = 0; i < 4; ++i) {
        // Teeth start 4.3 apart, at 9.5, 13.8, 18.1 and 22.4. Upper ones point down to y 8 and
        // lower ones up to y 9, so a dark slit of the mouth stays between them.
        double x = 9.5 + i * 4.3;
        f.polygon({{x, 4}, {x + 3.4, 4}, {x + 1.7, 8}}, White);
        f.polygon({{x + 1, 12}, {x + 3.6, 12}, {x + 2.3, 9}}, White);
    }
    f.rect(8, 15, 5, 3, White);
    f.rect(19, 15, 5, 3, White);
    f.rect(10, 15, 2, 2, Black);
    f.rect(20, 15, 2, 2, Black);
    f.line(7, 14, 13, 15, Black);
    f.line(25, 14, 19, 15, Black);
    f.outline(Black);
    return f;
}

Canvas mouse(const Style& s)
{
    Canvas f(32, 32, Clear);
    // The tail is drawn before the body, which covers its root.
    f.thickLine(16, 24, 19, 31, 0.8, Magenta);
    f.ball(16, 18, 8, 9.5, White, Silver, Grey, Clear, s);
    // The snout overlaps the body, and the ears, nose and eyes follow on top of it.
    f.polygon({{10, 12}, {16, 2}, {22, 12}}, Silver);
    f.ellipse(9.5, 8.5, 4, 4, Grey);
    f.ellipse(22.5, 8.5, 4, 4, Grey);
    f.ellipse(9.5, 8.5, 2.5, 2.5, Magenta);
    f.ellipse(22.5, 8.5, 2.5, 2.5, Magenta);
    f.rect(15, 1, 2, 2, Black);
    f.rect(13, 7, 2, 2, Black);
    f.rect(17, 7, 2, 2, Black);
    f.line(11, 4, 14, 5, Black);
    f.line(21, 4, 18, 5, Black);
    f.outline(Black);
    return f;
}

Canvas blob(const Style& s)
{
    Canvas f(32, 32, Clear);
    Pts p;
    for (int i = 0; i < 48; ++i) {
        double a = i * 2 * M_PI / 48;
        // The sine term makes five bulges around the rim, with radii from 9.4 to 12.6. y grows
        // downwards, so sin(a) < -0.6 picks the north side, where 2.5 more pushes the front out.
        double r = 11 + 1.6 * std::sin(a * 5 + 0.7) + (std::sin(a) < -0.6 ? 2.5 : 0);
        p.push_back({16 + std::cos(a) * r, 17 + std::sin(a) * r * 0.95});
    }
    f.polygon(p, Olive);
    // Smaller than most of the wavy shape below it, so the bulges show as an olive rim.
    f.ball(15.5, 16.5, 10, 10, White, Yellow, Olive, Clear, s);
    eyes(f, 10, 4.5, 2.6, White, Black, -1);
    for (auto [x, y] : {std::pair{11, 21}, {19, 24}, {21, 17}}) f.ellipse(x, y, 1.5, 1.5, Olive);
    f.outline(Black);
    return f;
}

Canvas spider(const Style& s)
{
    Canvas f(32, 32, Clear);
    for (int side : {-1, 1})
        for (int i = 0; i < 4; ++i) {
            double y = 11 + i * 4.5;
            // The knee of the first leg sits 4 above its hip, at y 7 for a hip at 11; the last one
            // sits 0.5 below, at 25 for 24.5. side mirrors the legs about x = 16.
            double kx = 16 + side * 10, ky = y - 4 + i * 1.5;
            f.thickLine(16, y, kx, ky, 0.9, Black);
            // The last pair of feet is aimed at y 34, below the canvas, and put cuts it off there.
            f.thickLine(kx, ky, 16 + side * 14, ky + 6 + i, 0.9, Black);
        }
    f.ball(16, 21, 8, 9, Silver, Grey, Black, White, s);
    // Comes after the larger rear ball so that the front part overlaps it.
    f.ball(16, 10, 5.5, 5, Silver, Grey, Black, Clear, s);
    for (auto [x, y] : {std::pair{13, 7}, {18, 7}}) f.rect(x, y, 2, 2, Red);
    for (auto [x, y] : {std::pair{14, 10}, {17, 10}}) f.set(x, y, Red);
    f.rect(14, 18, 5, 1, Red);
    f.rect(16, 16, 1, 5, Red);
    f.outline(Black);
    return f;
}

// Three tones of one material, in the order in which ball takes them.
struct Mat {
    uint8_t hi, mid, lo;
};
// The index is the same k that picks the emblem in key(), so colours and emblems must stay in
// step.
constexpr Mat KeyMats[4] = {{White, Cyan, Teal},
                            {Yellow, Red, Maroon},
                            {Yellow, Green, DarkGreen},
                            {White, Yellow, Olive}};

// k must be 0 to 3, as it indexes KeyMats unchecked; moverFigure passes code - 0x64.
Canvas key(int k, const Style& s)
{
    Canvas f(32, 32, Clear);
    const Mat& m = KeyMats[k];
    f.rect(14, 14, 15, 5, m.mid);
    f.rect(14, 14, 15, 1, m.hi);
    f.rect(14, 18, 15, 1, m.lo);
    f.rect(21, 18, 3, 5, m.mid);
    f.rect(26, 18, 3, 6, m.mid);
    // Drawn after the shaft, whose left end disappears under the bow.
    f.ball(10, 16, 8, 8, m.hi, m.mid, m.lo, Clear, s);
    // The bow is pierced in the shape of the emblem on its doors; the ground shows through.
    Canvas hole(32, 32, Clear);
    // White merely marks the pixels to remove. The shape needs its own layer because drawing it on
    // f with Clear would change nothing.
    switch (k) {
    case 0: hole.ellipse(10, 16, 3.2, 3.2, White); break;
    case 1: hole.rect(7, 13, 6, 6, White); break;
    case 2: hole.polygon({{10, 11.5}, {14.5, 16}, {10, 20.5}, {5.5, 16}}, White); break;
    default: hole.polygon({{10, 11.5}, {14.5, 19.5}, {5.5, 19.5}}, White); break;
    }
    // set is needed here, since put ignores Clear and could not open the hole.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (hole.at(x, y) != Clear)
                f.set(x, y, Clear);
    // Outlining after the piercing also lines the hole from within: the 6 x 6 square of key 1
    // keeps a 4 x 4 opening.
    f.outline(Black);
    return f;
}

// Returned without an outline so that each caller can add its details first and then ring the
// whole shape once.
Canvas boot(const Mat& m, const Style& s)
{
    Canvas f(32, 32, Clear);
    f.polygon({{9, 4}, {20, 4}, {20, 17}, {28, 20}, {28, 26}, {7, 26}, {9, 16}}, m.mid);
    f.polygon({{9, 4}, {20, 4}, {20, 7}, {9, 7}}, m.hi);
    f.rect(9, 4, 2, 20, m.hi);
    f.rect(7, 24, 21, 3, m.lo);
    f.line(20, 17, 27, 20, m.lo);
    return f;
}

Canvas fireBoots(const Style& s)
{
    Canvas f = boot({Yellow, Red, Maroon}, s);
    f.polygon({{12, 22}, {13, 13}, {15, 18}, {17, 10}, {19, 21}}, Yellow);
    // A smaller white flame within the yellow one makes its hot core.
    f.polygon({{14, 22}, {15, 17}, {17, 21}}, White);
    f.outline(Black);
    return f;
}

Canvas iceBoots(const Style& s)
{
    Canvas f = boot({White, Silver, Grey}, s);
    f.rect(11, 9, 7, 2, Cyan);
    f.rect(11, 13, 7, 2, Cyan);
    // Spikes under the sole grip the ice.
    for (int x = 8; x < 28; x += 4) f.polygon({{double(x), 27}, {x + 3.0, 27}, {x + 1.5, 31}}, Cyan);
    f.outline(Black);
    return f;
}

Canvas suctionBoots(const Style& s)
{
    Canvas f = boot({Yellow, Olive, Maroon}, s);
    f.rect(10, 10, 10, 3, Green);
    f.rect(10, 10, 10, 1, Yellow);
    // Cups are centred at x 11, 17 and 23 just under the sole, which ends at row 26; the next loop
    // puts a highlight on each.
    for (int x = 10; x < 28; x += 6) f.ellipse(x + 1, 28.5, 2.8, 2.2, Purple);
    for (int x = 10; x < 28; x += 6) f.rect(x, 27, 2, 1, Magenta);
    f.outline(Black);
    return f;
}

Canvas flippers(const Style& s)
{
    Canvas f(32, 32, Clear);
    // A pair of fins seen from above: a foot pocket and a blade that widens to a notched end.
    for (int k = 0; k < 2; ++k) {
        // The fins are centred at 9.5 and 22.5, evenly about the middle of the canvas.
        double x = 9.5 + k * 13;
        f.polygon({{x - 3.5, 30}, {x + 3.5, 30}, {x + 6.5, 4}, {x + 1.5, 7}, {x, 3}, {x - 1.5, 7}, {x - 6.5, 4}},
                  Blue);
        // The foot pocket goes over the narrow end of the blade, and the black opening over the
        // pocket.
        f.ellipse(x, 26, 3.5, 4.5, Navy);
        f.ellipse(x, 25.5, 2, 3, Black);
        f.line(int(x - 4), 9, int(x - 2), 21, Cyan);
        f.line(int(x + 4), 9, int(x + 2), 21, Navy);
        f.line(int(x), 8, int(x), 20, Cyan);
    }
    f.outline(Black);
    return f;
}

}  // namespace

// The hero: a round fellow in a green cap. Facing 0 north (his back), 1 west, 2 south, 3 east.
Canvas heroFigure(int facing, const Style& s)
{
    Canvas f(32, 32, Clear);
    // facing is expected to be 0 to 3. Both side views are drawn looking east, and west is made by
    // mirroring at the end.
    bool side = facing == 1 || facing == 3;
    if (facing == 2 || facing == 0) {
        f.ellipse(10, 28, 4, 2.8, Red);
        f.ellipse(22, 28, 4, 2.8, Red);
    } else {
        f.ellipse(12, 28, 4.5, 2.8, Red);
        f.ellipse(20, 28.5, 4.5, 2.6, Maroon);
    }
    f.ball(16, 21, 8.5, 6.5, Cyan, Blue, Navy, Clear, s);
    f.ball(16, 12, 9, 8.5, White, Silver, Grey, Clear, s);
    // The cap: a crown over the head and a brim towards where he looks.
    Canvas cap(32, 32, Clear);
    // The cap gets its own layer because the ball reaches down to about y 15 and would cover the
    // face. Clearing rows from 10 down leaves the dome, which draw then lays over the head.
    cap.ball(16, 9, 9.2, 6.5, Yellow, Green, DarkGreen, Clear, s);
    for (int y = 10; y < 32; ++y)
        for (int x = 0; x < 32; ++x) cap.set(x, y, Clear);
    f.draw(cap, 0, 0);
    if (facing == 2) {
        f.rect(7, 8, 18, 2, DarkGreen);
        f.rect(12, 12, 3, 4, Black);
        f.rect(18, 12, 3, 4, Black);
        f.set(12, 12, White);
        f.set(18, 12, White);
        f.line(14, 18, 17, 18, Black);
        // Two pixels one row above the ends of the mouth line turn it into a smile.
        f.set(13, 17, Black);
        f.set(18, 17, Black);
    } else if (facing == 0) {
        f.ellipse(16, 9, 9.2, 7.5, Green);
        // From behind, the cap is larger and is not cut off, so it covers most of the head where
        // the face would be.
        f.ball(16, 9, 9.2, 7.5, Yellow, Green, DarkGreen, Clear, s);
        f.rect(15, 3, 2, 2, Yellow);
        f.rect(9, 15, 14, 1, Grey);
    } else {
        f.rect(16, 8, 11, 2, DarkGreen);
        f.rect(20, 11, 3, 4, Black);
        f.set(21, 11, White);
        f.line(21, 18, 23, 17, Black);
        f.rect(9, 12, 2, 3, Grey);
    }
    // The comma keeps both rects under the if; as two statements, the cyan strip would appear in
    // every view.
    if (side)
        f.rect(14, 19, 6, 4, Navy), f.rect(15, 19, 4, 1, Cyan);
    f.outline(Black);
    // Mirroring after the outline carries the ring along, and the highlight moves to the upper
    // right.
    return facing == 1 ? f.mirrored() : f;
}

Canvas heroSwimming(int facing, const Style& s)
{
    Canvas full = heroFigure(facing, s);
    Canvas f(32, 32, Clear);
    // Head and shoulders above the water, lowered a little into it.
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 32; ++x) f.set(x, y + 3, full.at(x, y));
    // Copying stops at source row 21, which lands on row 24. Cutting there removes the lower
    // outline, so this row is blackened to close the figure.
    for (int x = 0; x < 32; ++x)
        if (f.at(x, 24) != Clear)
            f.set(x, 24, Black);
    // The ripples follow the black edge so that they cross in front of the body, and they get no
    // outline of their own.
    f.ring(16, 25, 13, 4, 1.2, White);
    f.ring(16, 25, 10, 3, 1, Cyan);
    return f;
}

Canvas heroCheering(const Style& s)
{
    Canvas f = heroFigure(2, s);
    // The arms are outlined on their own layer and the hero is drawn over them, which puts their
    // inner ends behind his body.
    Canvas arms(32, 32, Clear);
    arms.thickLine(9, 20, 3, 6, 1.6, Blue);
    arms.thickLine(23, 20, 29, 6, 1.6, Blue);
    arms.ellipse(3, 5, 2.5, 2.5, White);
    arms.ellipse(29, 5, 2.5, 2.5, White);
    arms.outline(Black);
    arms.draw(f, 0, 0);
    // A wide open smile.
    arms.rect(13, 17, 6, 2, Black);
    arms.rect(14, 18, 4, 1, Red);
    return arms;
}

Canvas moverFigure(uint8_t code, const Style& s)
{
    // Nine kinds with four facings fill these 36 codes. 0x4E is 14 past the start: 14 / 4 = 3
    // picks the tank, and 0x4E & 3 = 2 turns it south.
    if (code >= 0x40 && code <= 0x63) {
        int facing = code & 3;
        Canvas north;
        switch ((code - 0x40) / 4) {
        case 0: north = bug(s); break;
        case 1: north = fireball(s); break;
        case 2: north = bouncer(s); break;
        case 3: north = tank(s); break;
        case 4: north = fish(s); break;
        case 5: north = chomper(s); break;
        case 6: north = mouse(s); break;
        case 7: north = blob(s); break;
        default: north = spider(s); break;
        }
        // Facing counts quarter turns counter-clockwise, matching heroFigure's 0 north, 1 west, 2
        // south, 3 east. The shading turns with the figure.
        return north.rotated(facing);
    }
    switch (code) {
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67: return key(code - 0x64, s);
    case 0x68: return flippers(s);
    case 0x69: return fireBoots(s);
    case 0x6A: return iceBoots(s);
    case 0x6B: return suctionBoots(s);
    // Codes not handled above give the hero, with the low two bits as his facing, which keeps it
    // within 0 to 3.
    default: return heroFigure(code & 3, s);
    }
}

}  // namespace art
