// Checks the pictures as the game will read them: the bitmap files written by the build, decoded
// here with a reader of their own.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readFile(const std::string& name)
{
    std::ifstream f(std::string(QX_ART_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

uint32_t le(const Bytes& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + size_t(i));
    return v;
}

struct Dib {
    int width = 0, height = 0, bits = 0;
    uint32_t colourCount = 0, compression = 0, planes = 0;
    std::vector<uint32_t> colours;  // 0xRRGGBB
    std::vector<uint8_t> index;  // top-down, one value per pixel
    uint32_t rgb(int x, int y) const { return colours.at(index.at(size_t(y) * width + x)); }
    uint8_t at(int x, int y) const { return index.at(size_t(y) * width + x); }
};

// Decodes a packed device-independent bitmap starting at `at`.
Dib decodeDib(const Bytes& b, size_t at)
{
    Dib d;
    EXPECT_EQ(le(b, at, 4), 40u);
    d.width = int(le(b, at + 4, 4));
    d.height = int(le(b, at + 8, 4));
    d.planes = le(b, at + 12, 2);
    d.bits = int(le(b, at + 14, 2));
    d.compression = le(b, at + 16, 4);
    d.colourCount = le(b, at + 32, 4);
    uint32_t n = d.colourCount ? d.colourCount : (1u << d.bits);
    size_t p = at + 40;
    for (uint32_t i = 0; i < n; ++i, p += 4) d.colours.push_back(le(b, p, 3));  // blue, green, red bytes
    size_t row = size_t(4 * ((d.width * d.bits + 31) / 32));
    EXPECT_EQ(b.size(), p + row * size_t(d.height)) << "pixel data does not fill the file exactly";
    d.index.assign(size_t(d.width) * d.height, 0);
    for (int y = 0; y < d.height; ++y) {
        size_t r = p + row * size_t(d.height - 1 - y);  // stored bottom-up
        for (int x = 0; x < d.width; ++x) {
            uint8_t v = d.bits == 4 ? uint8_t((b.at(r + x / 2) >> (x % 2 ? 0 : 4)) & 15)
                                    : uint8_t((b.at(r + x / 8) >> (7 - x % 8)) & 1);
            d.index[size_t(y) * d.width + x] = v;
        }
    }
    return d;
}

Dib readBmp(const std::string& name)
{
    Bytes b = readFile(name);
    if (b.size() < 54) {
        ADD_FAILURE() << name << " is missing or too short";
        return {};
    }
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le(b, 2, 4), b.size()) << name;
    Dib d = decodeDib(b, 14);
    EXPECT_EQ(le(b, 10, 4), 14 + 40 + 4 * d.colours.size()) << name << ": pixel offset";
    return d;
}

const std::vector<uint32_t> Sixteen = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
const std::vector<uint32_t> BlackWhite = {0x000000, 0xFFFFFF};
constexpr uint32_t White = 0xFFFFFF, Black = 0;

struct Cell {
    const Dib& d;
    int code;
    uint32_t operator()(int x, int y) const { return d.rgb(32 * (code >> 4) + x, 32 * (code & 15) + y); }
};

bool sameCell(const Dib& d, int a, int b)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (Cell{d, a}(x, y) != Cell{d, b}(x, y))
                return false;
    return true;
}

const char* const Sheets[] = {"OBJ32_4.bmp", "OBJ32_4E.bmp", "OBJ32_1.bmp"};

TEST(PictureFiles, HaveTheSizesAndColourDepthsTheGameExpects)
{
    struct Case {
        const char* name;
        int w, h, bits;
        std::vector<uint32_t> colours;
    };
    const Case cases[] = {
        {"OBJ32_4.bmp", 416, 512, 4, Sixteen},    {"OBJ32_4E.bmp", 416, 512, 4, Sixteen},
        {"OBJ32_1.bmp", 416, 512, 1, BlackWhite}, {"INFOWND.bmp", 154, 300, 4, Sixteen},
        {"QUIBEND.bmp", 288, 288, 4, Sixteen},    {"BACKGROUND.bmp", 237, 196, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dib d = readBmp(c.name);
        EXPECT_EQ(d.width, c.w);
        EXPECT_EQ(d.height, c.h);
        EXPECT_EQ(d.bits, c.bits);
        EXPECT_EQ(d.planes, 1u);
        EXPECT_EQ(d.compression, 0u);
        if (!c.colours.empty())
            EXPECT_EQ(d.colours, c.colours);
        else
            EXPECT_EQ(d.colours.size(), 2u);
    }
}

TEST(TileSheets, MoverCellsAreTheirCompositeOverFloor)
{
    for (const char* name : Sheets) {
        SCOPED_TRACE(name);
        Dib d = readBmp(name);
        ASSERT_EQ(d.width, 416);
        for (int code = 0x40; code <= 0x6F; ++code) {
            Cell own{d, code}, sprite{d, code + 0x30}, mask{d, code + 0x60}, floor{d, 0x00};
            int wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (own(x, y) != ((floor(x, y) | mask(x, y)) & sprite(x, y)))
                        ++wrong;
            EXPECT_EQ(wrong, 0) << "code " << std::hex << code;
        }
    }
}

TEST(TileSheets, SpritesLieInsidePureBlackAndWhiteMasks)
{
    for (const char* name : Sheets) {
        SCOPED_TRACE(name);
        Dib d = readBmp(name);
        ASSERT_EQ(d.width, 416);
        for (int code = 0x40; code <= 0x6F; ++code) {
            Cell sprite{d, code + 0x30}, mask{d, code + 0x60};
            int impure = 0, outside = 0, covered = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    if (mask(x, y) != Black && mask(x, y) != White)
                        ++impure;
                    if (mask(x, y) != White && sprite(x, y) != White)
                        ++outside;
                    if (mask(x, y) == White)
                        ++covered;
                }
            EXPECT_EQ(impure, 0) << "mask of " << std::hex << code;
            EXPECT_EQ(outside, 0) << "sprite of " << std::hex << code << " spills out of its mask";
            EXPECT_GT(covered, 100) << "figure of " << std::hex << code << " is missing";
            EXPECT_LT(covered, 1024) << "figure of " << std::hex << code << " leaves no ground";
        }
    }
}

TEST(TileSheets, EveryBoardCodeHasAPictureOfItsOwn)
{
    for (const char* name : Sheets) {
        SCOPED_TRACE(name);
        Dib d = readBmp(name);
        ASSERT_EQ(d.width, 416);
        bool lowRes = std::string(name) == "OBJ32_4E.bmp";
        for (int a = 0; a <= 0x6F; ++a)
            for (int b = a + 1; b <= 0x6F; ++b) {
                if (a == 0x20 || b == 0x20 || (lowRes && a == 0x00 && b == 0x38))
                    continue;
                EXPECT_FALSE(sameCell(d, a, b)) << std::hex << "codes " << a << " and " << b << " look alike";
            }
    }
}

TEST(TileSheets, CreaturesAreTurnedToFaceTheirWay)
{
    Dib d = readBmp("OBJ32_4.bmp");
    ASSERT_EQ(d.width, 416);
    // Facing 0 north, 1 west, 2 south, 3 east: each is the north picture turned a quarter more
    // counter-clockwise. The masks carry the shape whatever the colours.
    for (int kind = 0; kind < 9; ++kind) {
        int north = 0x40 + 4 * kind + 0x60;
        for (int facing = 1; facing < 4; ++facing) {
            Cell n{d, north}, m{d, north + facing};
            int wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    int sx = x, sy = y;
                    for (int t = 0; t < facing; ++t) {
                        int nx = 31 - sy;
                        sy = sx;
                        sx = nx;
                    }
                    if (m(x, y) != n(sx, sy))
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "kind " << kind << " facing " << facing;
        }
        EXPECT_FALSE(sameCell(d, north, north + 2)) << "kind " << kind << " looks the same both ways";
    }
}

// The low-resolution sheet has no picture of its own for CoolingBlock: its cell shows Floor.
TEST(TileSheets, LowResolutionSheetShowsFloorForCoolingBlock)
{
    Dib e = readBmp("OBJ32_4E.bmp");
    ASSERT_EQ(e.width, 416);
    EXPECT_TRUE(sameCell(e, 0x38, 0x00));
}

TEST(DigitImages, AreSevenSegmentFiguresInThePackedLayout)
{
    Bytes b = readFile("DIGITS200.dib");
    ASSERT_EQ(b.size(), 104u + 276u * 24u);
    Dib d = decodeDib(b, 0);
    EXPECT_EQ(d.width, 17);
    EXPECT_EQ(d.height, 552);
    EXPECT_EQ(d.bits, 4);
    EXPECT_EQ(d.colourCount, 16u);
    EXPECT_EQ(d.colours, Sixteen);

    // Image k is the k-th band of 23 rows counted from the bottom; its pixels start at byte
    // 104 + 276k, so decode each band straight from there, bottom row first.
    auto pixel = [&](int k, int x, int y) {
        size_t row = 104 + 276 * size_t(k) + 12 * size_t(22 - y);
        return uint8_t((b[row + x / 2] >> (x % 2 ? 0 : 4)) & 15);
    };
    // Sample points of segments a (top), b, c, d (bottom), e, f, g (middle).
    const int sx[7] = {8, 14, 14, 8, 3, 3, 8}, sy[7] = {2, 6, 16, 21, 16, 6, 11};
    const char* const lit[12] = {"abcdef", "bc",  "abdeg",   "abcdg",  "bcfg", "acdfg",
                                 "acdefg", "abc", "abcdefg", "abcdfg", "",     "g"};
    for (int k = 0; k < 24; ++k) {
        bool hl = k >= 12;
        const uint8_t on = hl ? 11 : 10, off = hl ? 3 : 2;
        std::string want = lit[k % 12], got;
        for (int s = 0; s < 7; ++s)
            if (pixel(k, sx[s], sy[s]) == on)
                got += char('a' + s);
        EXPECT_EQ(got, want) << "image " << k;
        std::set<uint8_t> used;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 17; ++x) used.insert(pixel(k, x, y));
        if (want.size() < 7) {
            EXPECT_TRUE(used.count(off)) << "image " << k << " has no dotted unlit segments";
        }
        for (uint8_t c : used) EXPECT_TRUE(c == 0 || c == on || c == off) << "image " << k << " colour " << int(c);
        if (hl)
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 17; ++x) {
                    uint8_t n = pixel(k - 12, x, y), h = pixel(k, x, y);
                    EXPECT_EQ(h, n == 10 ? 11 : n == 2 ? 3 : n) << "image " << k << " differs from its plain twin";
                }
    }
}

TEST(InfoPanel, LeavesBlackWellsWhereItsChildWindowsSit)
{
    Dib d = readBmp("INFOWND.bmp");
    ASSERT_EQ(d.width, 154);
    struct Place {
        int x, y, w, h;
    };
    for (Place p : {Place{45, 34, 55, 29}, {45, 96, 55, 29}, {45, 186, 55, 29}, {13, 221, 128, 64}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x) ASSERT_EQ(d.rgb(x, y), Black);
        // A frame lies around the well: its lit ring below and to the right is not black.
        EXPECT_NE(d.rgb(p.x + p.w + 1, p.y + p.h / 2), Black);
        EXPECT_NE(d.rgb(p.x + p.w / 2, p.y + p.h + 1), Black);
    }
}

uint32_t crc32(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

uint32_t be32(const Bytes& b, size_t at)
{
    return (uint32_t(b.at(at)) << 24) | (uint32_t(b.at(at + 1)) << 16) | (uint32_t(b.at(at + 2)) << 8) |
           b.at(at + 3);
}

TEST(Icon, IconFileAndPngShowTheSamePicture)
{
    Bytes ico = readFile("ICON256.ico");
    ASSERT_GE(ico.size(), 22u);
    EXPECT_EQ(le(ico, 0, 2), 0u);
    EXPECT_EQ(le(ico, 2, 2), 1u);  // an icon
    ASSERT_EQ(le(ico, 4, 2), 1u);  // one picture
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    size_t at = le(ico, 18, 4);
    ASSERT_EQ(at + le(ico, 14, 4), ico.size());
    // The picture's header counts colour rows and mask rows together.
    ASSERT_EQ(le(ico, at + 8, 4), 64u);
    Bytes colourPart(ico.begin() + long(at), ico.end());
    colourPart.resize(40 + 64 + 16 * 32);  // header, colours, 4-bit rows; the mask follows
    colourPart[8] = 32;
    Dib colour = decodeDib(colourPart, 0);
    size_t maskAt = at + 40 + 64 + 16 * 32;
    auto transparent = [&](int x, int y) {
        return (ico.at(maskAt + 4 * size_t(31 - y) + x / 8) >> (7 - x % 8)) & 1;
    };

    Bytes png = readFile("ICON256.png");
    ASSERT_GE(png.size(), 8u);
    ASSERT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    Bytes idat;
    size_t p = 8;
    int w = 0, h = 0;
    while (p + 12 <= png.size()) {
        uint32_t len = be32(png, p);
        ASSERT_LE(p + 12 + len, png.size());
        std::string type(png.begin() + long(p + 4), png.begin() + long(p + 8));
        EXPECT_EQ(crc32(&png[p + 4], len + 4), be32(png, p + 8 + len)) << type;
        if (type == "IHDR") {
            w = int(be32(png, p + 8));
            h = int(be32(png, p + 12));
        }
        if (type == "IDAT")
            idat.insert(idat.end(), png.begin() + long(p + 8), png.begin() + long(p + 8 + len));
        p += 12 + len;
    }
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 32);
    // Stored deflate blocks only: gather their bytes.
    Bytes raw;
    size_t q = 2;
    for (bool last = false; !last;) {
        ASSERT_LT(q + 5, idat.size());
        last = idat[q] & 1;
        ASSERT_EQ(idat[q] & 6, 0) << "expected stored blocks";
        size_t n = le(idat, q + 1, 2);
        ASSERT_EQ(n ^ 0xFFFF, le(idat, q + 3, 2));
        raw.insert(raw.end(), idat.begin() + long(q + 5), idat.begin() + long(q + 5 + n));
        q += 5 + n;
    }
    ASSERT_EQ(raw.size(), 32u * (1 + 32 * 4));
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t* px = &raw[size_t(y) * 129 + 1 + size_t(x) * 4];
            bool clear = transparent(x, y);
            EXPECT_EQ(px[3], clear ? 0 : 255) << x << "," << y;
            if (!clear) {
                ++opaque;
                EXPECT_EQ((uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2], colour.rgb(x, y))
                    << x << "," << y;
            }
        }
    EXPECT_GT(opaque, 400);
}

}  // namespace
