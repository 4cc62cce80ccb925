/*
 * Converts between text, numbers and paths for the manager. Program text is held as Cp1252 bytes
 * and paths in the file system's encoding, so each has its own pair of functions to and from
 * QString. The path functions work on the string alone and do not touch the disk.
 */
#include "Conversions.h"

#include <QFile>

#include "Process.h"
#include "Cp1252.h"

#include <cctype>

EInOutError::EInOutError(int code) : Exception(FileErrorText(code)), Code(code) {}

// Takes leading blanks, one sign, then decimal digits or hex after $ or 0x, so "-$10" gives -16.
// Anything after the digits, even a blank, makes it fail.
std::optional<int32_t> TryStrToInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Text such as "", "-" or "$" has no digits and is refused.
    if (i >= text.size())
        return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (hex && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + uint64_t(digit);
        // Checking after each digit keeps the 64-bit value from overflowing, however long the text
        // is.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // Hex may fill all 32 bits and is taken as a bit pattern: "$FFFFFFFF" gives -1.
    if (hex) {
        uint32_t bits = uint32_t(value);
        return int32_t(negative ? 0u - bits : bits);
    }
    // The negative range is one larger: "-2147483648" passes, "2147483648" does not.
    if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull)
        return std::nullopt;
    return negative ? int32_t(0 - int64_t(value)) : int32_t(value);
}

int32_t StrToInt(const std::string& text)
{
    if (auto v = TryStrToInt(text))
        return *v;
    throw EConvertError("'" + text + "' is not a valid integer value");
}

std::string ErrorBoxText(const std::string& message)
{
    // Compares byte values: letters and digits lie above '.', while '!' and ')' lie below and get
    // no full stop. The cast keeps accented letters from counting as negative.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

QString ToQ(const std::string& text) { return Cp1252ToQString(text.data(), text.size()); }

std::string FromQ(const QString& text) { return QStringToCp1252(text); }

QString PathToQ(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQ(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Goes through QString to change the encoding, so a path can be put into program text.
std::string PathAsText(const std::string& path) { return FromQ(PathToQ(path)); }

std::string ExtractFilePath(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path)
{
    size_t start = path.size() - ExtractFileName(path).size();
    // A dot before the file name belongs to a folder: "a.b/c" has no extension.
    size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot < start ? std::string() : path.substr(dot);
}

std::string ChangeFileExtToNothing(const std::string& path)
{
    return path.substr(0, path.size() - ExtractFileExt(path).size());
}

std::string LowerCase(std::string text)
{
    // Changes only A to Z, whatever the locale; accented letters stay as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}
