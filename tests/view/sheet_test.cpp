// Loading the tile sheet of each colour mode, with or without the digit images.
#include <gtest/gtest.h>

#include "Resources.h"
#include "ViewWorld.h"
#include "Scripted.h"
#include "windows/InfoPanel.h"
#include "windows/Shell.h"
#include "windows/View.h"

using namespace viewtest;

namespace {

// This program registers no "obj32_4E" and, until the last test, no digit images.
class SheetLoading : public ViewWorld {
protected:
    void SetUp() override
    {
        ViewWorld::SetUp();
        // Static, so the sheet bytes and the entry pointing at them outlive this call and stay
        // valid for later tests.
        static const std::vector<uint8_t> mono = SheetBmp(0x0F);
        static const ResourceDef def{2, "OBJ32_1", mono.data(), mono.size()};
        RegisterResources(&def, 1);
    }
    // GetPixel reads through a context, so the sheet is selected into a temporary one. The old
    // object goes back before DeleteDC, which leaves the sheet free for the caller to delete.
    // Pixel (5, 5) lies inside the sheet's first 32-pixel cell.
    COLORREF FloorPixel(HBITMAP sheet)
    {
        HDC dc = CreateCompatibleDC(View.MemoryDC);
        HGDIOBJ old = SelectObject(dc, sheet);
        const COLORREF c = GetPixel(dc, 5, 5);
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }
};

TEST_F(SheetLoading, EachColourModeLoadsItsOwnSheet)
{
    const COLORREF plain = CellColor(Floor);
    // The monochrome sheet differs from the plain one in the low four bits of blue: a blue of 0x80
    // would become 0x8F.
    const COLORREF tinted = RGB(GetRValue(plain), GetGValue(plain), BYTE(GetBValue(plain) ^ 0x0F));
    struct Case {
        int16_t mode;
        int16_t ok;
        COLORREF floor;
    };
    const Case cases[] = {
        {MonochromeMode, 1, tinted},
        {SixteenColorMode, 1, plain},
        {PaletteMode, 1, plain},
        {EgaMode, 0, 0},
    };
    for (const Case& c : cases) {
        View.ColorMode = c.mode;
        // Reset on each pass, so a zero after a failed load means that the load stored nothing.
        HBITMAP sheet = 0;
        EXPECT_EQ(LoadTileSheet(ProgramInstance, &sheet, 1), c.ok) << "mode " << c.mode;
        if (!c.ok) {
            EXPECT_EQ(sheet, 0) << "nothing stored on failure";
            continue;
        }
        ASSERT_NE(sheet, 0);
        EXPECT_EQ(FloorPixel(sheet), c.floor) << "mode " << c.mode;
        BITMAP info{};
        ASSERT_GT(GetObject(sheet, sizeof info, &info), 0);
        // 416 by 512 pixels make 13 columns and 16 rows of 32-pixel cells.
        EXPECT_EQ(info.bmWidth, 416);
        EXPECT_EQ(info.bmHeight, 512);
        DeleteObject(sheet);
    }
}

TEST_F(SheetLoading, DigitImagesMustLoadWholeWithTheFirstSheet)
{
    View.ColorMode = PaletteMode;
    HBITMAP sheet = 0;
    EXPECT_EQ(LoadTileSheet(ProgramInstance, &sheet, 0), 0) << "no digit images: the load fails";
    if (sheet)
        DeleteObject(sheet);

    // A resource that cannot hold all 24 images would be read past its end.
    static const std::vector<uint8_t> truncated = DigitBmp(20);
    static const ResourceDef shortDef{2, MAKEINTRESOURCE(200), truncated.data(), truncated.size()};
    RegisterResources(&shortDef, 1);
    sheet = 0;
    EXPECT_EQ(LoadTileSheet(ProgramInstance, &sheet, 0), 0) << "a short digit resource fails";
    if (sheet)
        DeleteObject(sheet);

    // Registered under the same type and name as the truncated entry, so this one must win for the
    // load to succeed. The order of the three loads matters: none, short, whole.
    static const std::vector<uint8_t> digits = DigitBmp(24);
    static const ResourceDef def{2, MAKEINTRESOURCE(200), digits.data(), digits.size()};
    RegisterResources(&def, 1);
    sheet = 0;
    EXPECT_EQ(LoadTileSheet(ProgramInstance, &sheet, 0), 1);
    EXPECT_NE(sheet, 0);
    // Image 0 starts at byte 104, image 1 at 380 and image 23 at 6452.
    for (int k = 0; k < DigitImageCount; ++k) EXPECT_EQ(DigitImageOffsets[k], 104 + 276 * k);
    if (sheet)
        DeleteObject(sheet);
}

}  // namespace
