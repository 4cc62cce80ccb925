// A small world for the view and info panel: offscreen windows laid out as the game lays them
// out, a synthetic tile sheet whose cells can be told apart by colour, and a synthetic digit
// image resource whose 24 images can be told apart by their pixels.
#pragma once

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "win16.h"

namespace viewtest {

// The colour of code c's own cell in the synthetic sheet (never black or white).
COLORREF CellColor(int code);
// The figure colour of mover m in its sprite cell.
COLORREF FigureColor(int mover);
// Movers' figures fill this square of their cell; sprite and mask are white/black elsewhere.
inline constexpr int FigureLow = 8, FigureHigh = 24;

// A 24-bit BMP file of width x height with pixel(x, y) as a COLORREF.
template <class F>
std::vector<uint8_t> MakeBmp24(int width, int height, F pixel);
// The synthetic tile sheet as a BMP file; `tint` changes every own-cell colour so that two
// sheets can be told apart.
std::vector<uint8_t> SheetBmp(int tint);
// The digit images resource as a BMP file (4 bits per pixel, 17 x 552), `images` of them. Image
// k shows colour index (k % 16) at pixel column 0 and (k / 16) + 1 at column 1 on every row, and
// colour 15 at column 2 of its top row only.
std::vector<uint8_t> DigitBmp(int images);
// The image number that a digit drawn at (x, y) of the pixels shows, -1 when none.
int DecodeDigit(const std::vector<uint32_t>& pixels, int width, int x, int y);

// The board cells that tile transfers out of MemoryDC drew into another context, while recording.
// The cell is taken from the transfer's pixel position and the view origin at that moment.
struct CellDraw {
    int x, y;
    auto operator<=>(const CellDraw&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const CellDraw& d)
{
    return out << "(" << d.x << "," << d.y << ")";
}
void RecordCellDraws(bool on);  // switching on clears the record
const std::vector<CellDraw>& RecordedCellDraws();

class ViewWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pixels of a window's backing image, each as a COLORREF.
    std::vector<uint32_t> Pixels(HWND hwnd, int* width = nullptr, int* height = nullptr);
    COLORREF Pixel(HWND hwnd, int x, int y);
    void Pump();
    // Fills the board's top layer with a pattern of distinct non-mover codes.
    void PatternBoard();
    // Repaints the whole board window and returns its pixels.
    std::vector<uint32_t> FullRepaint();
    // The pixels a cell of the board window would show for code c's own cell.
    bool CellShows(const std::vector<uint32_t>& pixels, int px, int py, COLORREF color);

    HWND main_ = 0;
};

template <class F>
std::vector<uint8_t> MakeBmp24(int width, int height, F pixel)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t imageBytes = uint32_t(rowBytes) * uint32_t(height);
    std::vector<uint8_t> out(54 + imageBytes, 0);
    auto put16 = [&](size_t at, uint16_t v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, uint16_t(v));
        put16(at + 2, uint16_t(v >> 16));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out.data() + 54 + size_t(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            row[3 * x] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
        }
    }
    return out;
}

}  // namespace viewtest
