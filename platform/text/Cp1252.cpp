/*
 * Converts Windows-1252 bytes to Unicode strings and back, one character at a time. Both
 * directions share one 32-entry table for 0x80 to 0x9F; codes below 0x80 and from 0xA0 to 0xFF are
 * the same on both sides.
 */
#include "Cp1252.h"

namespace {
// Windows-1252's characters for the bytes 0x80 to 0x9F; an undefined byte stands for itself.
const char16_t High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                           0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
}  // namespace

QString Cp1252ToQString(const char* text, std::size_t size)
{
    QString out;
    out.reserve(qsizetype(size));
    for (std::size_t i = 0; i < size; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        out.append(c >= 0x80 && c < 0xA0 ? QChar(High[c - 0x80]) : QChar(c));
    }
    return out;
}

std::string QStringToCp1252(const QString& text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (QChar q : text) {
        char16_t u = q.unicode();
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out += char(u);
            continue;
        }
        char c = '?';
        // 0x20AC sits at index 0 and gives byte 0x80; a character not in the table keeps the '?'.
        for (int i = 0; i < 32; ++i)
            if (High[i] == u)
                c = char(0x80 + i);
        out += c;
    }
    return out;
}
