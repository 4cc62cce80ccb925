// artgen OUTDIR: writes every picture of the game into OUTDIR.
#include "ImageFiles.h"
#include "Pictures.h"

#include <cstdio>
#include <string>

using namespace art;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const auto sixteen = sixteenColours();
    const auto mono = twoColours({0, 0, 0}, {255, 255, 255});
    struct Out {
        const char* name;
        Bytes data;
    };
    const Out outs[] = {
        {"OBJ32_4.bmp", bmpFile(tileSheet(SheetKind::Colour16), 4, sixteen)},
        {"OBJ32_4E.bmp", bmpFile(tileSheet(SheetKind::LowRes16), 4, sixteen)},
        {"OBJ32_1.bmp", bmpFile(tileSheet(SheetKind::TwoColour), 1, mono)},
        {"BACKGROUND.bmp", bmpFile(backgroundPicture(), 1, twoColours({0, 0, 0}, {0, 0, 128}))},
        {"INFOWND.bmp", bmpFile(infoPanelPicture(), 4, sixteen)},
        {"QUIBEND.bmp", bmpFile(endingPicture(), 4, sixteen)},
        {"DIGITS200.dib", packedDib(digitStrip(), 4, sixteen)},
        {"ICON256.ico", icoFile(iconPicture())},
        {"ICON256.png", pngFile(iconPicture())},
    };
    for (const Out& o : outs) {
        const std::string path = dir + "/" + o.name;
        if (!writeFile(path, o.data)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
