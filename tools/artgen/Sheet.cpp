/*
 * Builds a whole sheet of board pictures, one cell per code. Grounds are placed as tilePicture
 * returns them, while each mover fills three cells: its look over Floor, a sprite and a mask. For
 * the two-colour sheet the pictures are drawn in palette indices first and then reduced by toMono.
 */
#include "Pictures.h"

namespace art {

Canvas floorPicture(const Style& s);

namespace {

Style styleOf(SheetKind kind)
{
    switch (kind) {
    case SheetKind::Colour16: return {true, false};
    case SheetKind::LowRes16: return {false, false};
    default: return {true, true};
    }
}

void place(Canvas& sheet, uint8_t code, const Canvas& cell)
{
    sheet.draw(cell, Cell * (code >> 4), Cell * (code & 15));
}

}  // namespace

Canvas tileSheet(SheetKind kind)
{
    const Style s = styleOf(kind);
    const uint8_t black = s.mono ? 0 : Black, white = s.mono ? 1 : White;
    auto finish = [&](const Canvas& c) { return s.mono ? toMono(c) : c; };

    Canvas sheet(SheetWidth, SheetHeight, black);
    const Canvas floor = finish(floorPicture(s));
    for (int code = 0; code < FirstMover; ++code) {
        bool floorInstead = code == CoolingBlockCode && kind == SheetKind::LowRes16;
        place(sheet, uint8_t(code), floorInstead ? floor : finish(tilePicture(uint8_t(code), s)));
    }
    for (int code = FirstMover; code <= LastMover; ++code) {
        const Canvas fig = moverFigure(uint8_t(code), s);
        const Canvas ink = s.mono ? toMono(fig) : fig;
        Canvas sprite(Cell, Cell, white), mask(Cell, Cell, black), own(Cell, Cell, black);
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x) {
                bool covered = fig.at(x, y) != Clear;
                if (covered) {
                    sprite.set(x, y, ink.at(x, y));
                    mask.set(x, y, white);
                }
                // The mover's own cell is exactly what the board draws for it over Floor.
                own.set(x, y, uint8_t((floor.at(x, y) | mask.at(x, y)) & sprite.at(x, y)));
            }
        place(sheet, uint8_t(code), own);
        place(sheet, uint8_t(code + SpriteOffset), sprite);
        place(sheet, uint8_t(code + MaskOffset), mask);
    }
    return sheet;
}

}  // namespace art
