#include "Conversions.h"

#include <QFile>

#include "process/Process.h"

#include <cctype>

EInOutError::EInOutError(int code) : Exception(FileErrorText(code)), Code(code) {}

std::optional<int32_t> TryStrToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= text.size()) return std::nullopt;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (std::isdigit(c)) digit = c - '0';
        else if (hex && std::isxdigit(c)) digit = std::tolower(c) - 'a' + 10;
        else return std::nullopt;
        value = value * (hex ? 16 : 10) + uint64_t(digit);
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (hex) {
        uint32_t bits = uint32_t(value);
        return int32_t(negative ? 0u - bits : bits);
    }
    if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull) return std::nullopt;
    return negative ? int32_t(0 - int64_t(value)) : int32_t(value);
}

int32_t StrToInt(const std::string& text) {
    if (auto v = TryStrToInt(text)) return *v;
    throw EConvertError("'" + text + "' is not a valid integer value");
}

std::string ErrorBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

namespace {
// Windows-1252's characters 0x80 to 0x9F; 0 where the code page has none (kept as the C1 code).
const char16_t Cp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}  // namespace

QString ToQ(const std::string& text) {
    QString out;
    out.reserve(qsizetype(text.size()));
    for (unsigned char c : text) {
        char16_t u = c;
        if (c >= 0x80 && c < 0xA0 && Cp1252High[c - 0x80]) u = Cp1252High[c - 0x80];
        out.append(QChar(u));
    }
    return out;
}

QString PathToQ(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string PathFromQ(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string PathAsText(const std::string& path) { return FromQ(PathToQ(path)); }

std::string FromQ(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar qc : text) {
        char16_t u = qc.unicode();
        if (u < 0x100 && !(u >= 0x80 && u < 0xA0 && Cp1252High[u - 0x80])) {
            out += char(u);
            continue;
        }
        char c = '?';
        for (int i = 0; i < 32; ++i)
            if (Cp1252High[i] == u) c = char(0x80 + i);
        out += c;
    }
    return out;
}

std::string ExtractFilePath(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
    size_t start = path.size() - ExtractFileName(path).size();
    size_t dot = path.find_last_of('.');
    return dot == std::string::npos || dot < start ? std::string() : path.substr(dot);
}

std::string ChangeFileExtToNothing(const std::string& path) {
    return path.substr(0, path.size() - ExtractFileExt(path).size());
}

std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}
