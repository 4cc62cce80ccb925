// The picture of CoolingBlock follows the form of the program this test is linked with.
#include <gtest/gtest.h>

#include "ViewWorld.h"
#include "board/TileCode.h"
#include "windows/Shell.h"
#include "windows/View.h"

using namespace viewtest;

namespace {

class FormPicture : public ViewWorld {};

TEST_F(FormPicture, CoolingBlockCell)
{
    const COLORREF expected = QX_EXPECT_BLOCK_PICTURE ? CellColor(CoolingBlock) : CellColor(Floor);
    HDC dc = GetDC(Windows.BoardWindow);
    DrawSingleTile(dc, 0, 0, CoolingBlock);
    DrawTile(dc, 32, 0, CoolingBlock, Ice);
    ReleaseDC(Windows.BoardWindow, dc);
    const std::vector<uint32_t> p = Pixels(Windows.BoardWindow);
    EXPECT_TRUE(CellShows(p, 0, 0, expected));
    EXPECT_TRUE(CellShows(p, 32, 0, expected));
}

}  // namespace
