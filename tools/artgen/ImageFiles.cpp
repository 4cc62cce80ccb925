/*
 * Turns a Canvas of palette indices into the bytes of a bitmap, icon or PNG, and puts finished
 * bytes on disk. The encoders append to a Bytes vector in file order through the little-endian and
 * big-endian helpers. bmpFile wraps packedDib, while icoFile calls the same header and row writers
 * itself for its two stacked pictures. pngFile builds its own chunks, checksums and zlib stream.
 */
#include "ImageFiles.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace art {
namespace {

void le16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void le32(Bytes& b, uint32_t v)
{
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
void be32(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v >> 24));
    b.push_back(uint8_t(v >> 16));
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

// Rows are padded to whole 32-bit words: 17 pixels at 4 bits are 68 bits, rounded up to 3 words or
// 12 bytes.
int rowBytes(int width, int bits) { return 4 * ((width * bits + 31) / 32); }

// The fields must keep this order and add up to the 40 bytes announced first. A positive height
// tells readers that the bottom row comes first.
void infoHeader(Bytes& b, int w, int h, int bits, uint32_t colours, uint32_t imageBytes)
{
    le32(b, 40);
    le32(b, uint32_t(w));
    le32(b, uint32_t(h));
    le16(b, 1);
    le16(b, uint32_t(bits));
    le32(b, 0);  // no compression
    le32(b, imageBytes);
    le32(b, 0);
    le32(b, 0);
    le32(b, colours);
    le32(b, 0);
}

void pixelRows(Bytes& b, const Canvas& c, int bits)
{
    int rb = rowBytes(c.width(), bits);
    for (int y = c.height() - 1; y >= 0; --y) {
        // Pixels are ORed in, so the row has to start as zeros; this also clears the padding.
        Bytes row(size_t(rb), 0);
        for (int x = 0; x < c.width(); ++x) {
            uint8_t v = c.at(x, y);
            // The leftmost pixel takes the highest bits: at 4 bits x = 5 lands in the low half of
            // byte 2, at 1 bit x = 10 sets 0x20 in byte 1.
            if (bits == 4)
                row[size_t(x / 2)] |= uint8_t((v & 15) << (x % 2 ? 0 : 4));
            else if (bits == 1 && (v & 1))
                row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
}

uint32_t crc32(const uint8_t* p, size_t n)
{
    static std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void chunk(Bytes& out, const char* type, const Bytes& data)
{
    // The length counts the data alone, while the CRC also covers the four type letters.
    be32(out, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    be32(out, crc32(body.data(), body.size()));
}

}  // namespace

std::vector<Rgb> sixteenColours() { return std::vector<Rgb>(StandardPalette, StandardPalette + 16); }
std::vector<Rgb> twoColours(Rgb zero, Rgb one) { return {zero, one}; }

Bytes packedDib(const Canvas& c, int bits, const std::vector<Rgb>& colours)
{
    Bytes b;
    infoHeader(b, c.width(), c.height(), bits, uint32_t(colours.size()),
               uint32_t(rowBytes(c.width(), bits) * c.height()));
    for (const Rgb& k : colours) {
        b.push_back(k.b);
        b.push_back(k.g);
        b.push_back(k.r);
        b.push_back(0);
    }
    pixelRows(b, c, bits);
    return b;
}

Bytes bmpFile(const Canvas& c, int bits, const std::vector<Rgb>& colours)
{
    Bytes dib = packedDib(c, bits, colours);
    Bytes b{'B', 'M'};
    le32(b, uint32_t(14 + dib.size()));
    le32(b, 0);
    // Offset of the pixels from the start of the file: with sixteen colours 14 + 40 + 64 = 118.
    le32(b, uint32_t(14 + 40 + 4 * colours.size()));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

Bytes icoFile(const Canvas& c)
{
    Canvas colour(c.width(), c.height(), 0), mask(c.width(), c.height(), 0);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // A set mask bit keeps the screen and the colour is XORed onto it, so transparent
            // pixels stay at index 0 in the colour picture.
            uint8_t v = c.at(x, y);
            if (v == Clear)
                mask.set(x, y, 1);
            else
                colour.set(x, y, v);
        }
    Bytes image;
    int colourBytes = rowBytes(c.width(), 4) * c.height();
    int maskBytes = rowBytes(c.width(), 1) * c.height();
    // An icon's header counts the colour picture and the mask as one picture of twice the height.
    infoHeader(image, c.width(), 2 * c.height(), 4, 0, uint32_t(colourBytes + maskBytes));
    // A colour count of 0 in the header stands for the full sixteen at 4 bits, so the table still
    // has to follow.
    for (const Rgb& k : StandardPalette) {
        image.push_back(k.b);
        image.push_back(k.g);
        image.push_back(k.r);
        image.push_back(0);
    }
    pixelRows(image, colour, 4);
    pixelRows(image, mask, 1);

    Bytes b;
    le16(b, 0);
    le16(b, 1);  // icon
    le16(b, 1);  // one image
    // One byte per side: 256 wraps to 0, which is how the format writes 256.
    b.push_back(uint8_t(c.width()));
    b.push_back(uint8_t(c.height()));
    b.push_back(16);
    b.push_back(0);
    le16(b, 1);
    le16(b, 4);
    le32(b, uint32_t(image.size()));
    le32(b, 6 + 16);
    b.insert(b.end(), image.begin(), image.end());
    return b;
}

Bytes pngFile(const Canvas& c)
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    be32(ihdr, uint32_t(c.width()));
    be32(ihdr, uint32_t(c.height()));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(out, "IHDR", ihdr);

    Bytes raw;
    for (int y = 0; y < c.height(); ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < c.width(); ++x) {
            uint8_t v = c.at(x, y);
            // Indices of 16 and up have no palette entry and become black; Clear alone also gets
            // zero alpha.
            Rgb k = v < 16 ? StandardPalette[v] : Rgb{0, 0, 0};
            raw.insert(raw.end(), {k.r, k.g, k.b, uint8_t(v == Clear ? 0 : 255)});
        }
    }
    // zlib stream of stored deflate blocks, each at most 65535 bytes.
    Bytes z{0x78, 0x01};
    size_t pos = 0;
    // The body runs once even for empty input, since the stream needs a final block. A 288 x 288
    // picture has 332064 raw bytes and takes six blocks, the last of 4389.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        le16(z, uint32_t(n));
        le16(z, uint32_t(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the unpacked bytes. It is stored big-endian, unlike the block lengths above.
    uint32_t a = 1, s = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        s = (s + a) % 65521;
    }
    be32(z, (s << 16) | a);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

bool writeFile(const std::string& path, const Bytes& data)
{
    // Written beside the target and renamed, so an interrupted build never leaves half a picture.
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first in the expression so that the file is closed even after a short write;
    // buffered data may also fail only here.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace art
