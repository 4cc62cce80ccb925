// Device-independent bitmaps (packed and as files), icons and PNG images, written byte by byte.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace art {

using Bytes = std::vector<uint8_t>;

// A packed device-independent bitmap: 40-byte header, colour table, rows bottom-up, each padded to
// four bytes. `bits` is 1 or 4; pixel values are colour-table indices.
Bytes packedDib(const Canvas& c, int bits, const std::vector<Rgb>& colours);
// The same with the 14-byte file header in front: a .bmp file.
Bytes bmpFile(const Canvas& c, int bits, const std::vector<Rgb>& colours);
// A one-image icon file: 16-colour picture plus its transparency mask (pixels equal to Clear).
Bytes icoFile(const Canvas& c);
// A true-colour PNG with alpha (Clear pixels transparent), stored without compression.
Bytes pngFile(const Canvas& c);

std::vector<Rgb> sixteenColours();
std::vector<Rgb> twoColours(Rgb zero, Rgb one);

bool writeFile(const std::string& path, const Bytes& data);

}  // namespace art
