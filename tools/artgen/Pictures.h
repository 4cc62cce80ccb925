// The game's pictures: the tile sheets, the panels, the ending picture, the digits and the icon.
#pragma once

#include "Canvas.h"

#include <cstdint>

namespace art {

constexpr int Cell = 32;
constexpr int SheetWidth = 416;  // 13 columns of cells
constexpr int SheetHeight = 512;  // 16 rows of cells
constexpr uint8_t FirstMover = 0x40, LastMover = 0x6F;
constexpr uint8_t SpriteOffset = 0x30, MaskOffset = 0x60;
constexpr uint8_t CoolingBlockCode = 0x38;

enum class SheetKind { Colour16, LowRes16, TwoColour };

// The picture of a board code as it looks alone (movers on Floor), in palette indices.
Canvas tilePicture(uint8_t code, const Style& s);
// A mover's figure on a transparent layer (codes 0x40 to 0x6F).
Canvas moverFigure(uint8_t code, const Style& s);

// A whole sheet in the cell layout: code c at (32 * (c >> 4), 32 * (c & 15)). The two-colour sheet
// holds 0 (black) and 1 (white); the others hold indices of the 16 standard colours. The
// low-resolution sheet shows Floor in the cell of code 0x38.
Canvas tileSheet(SheetKind kind);

Canvas backgroundPicture();  // 237 x 196, two colours
Canvas infoPanelPicture();  // 154 x 300
Canvas endingPicture();  // 288 x 288
Canvas digitStrip();  // 17 x 552: image k is the k-th band of 23 rows from the bottom
Canvas iconPicture();  // 32 x 32, Clear where the desktop shows through

}  // namespace art
