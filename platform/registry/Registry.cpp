#include "Registry.h"

#include "Profile.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

// Layout of the file: one profile section per key, named by the key's path; the entry "k" marks an
// existing key, and each value is an entry "v." + name holding `sz:"text"` or `dword:number`.
// Texts are quoted and escaped so that blanks, quotes and control characters survive the
// profile file, whose values never hold CR, LF or NUL.
namespace {

const char* const KeyMarker = "k";

std::string ValueKey(const std::string& name) { return "v." + name; }

std::string Escape(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(const std::string& quoted, std::string& out)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return false;
    out.clear();
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 2 >= quoted.size())
            return false;
        char e = quoted[++i];
        if (e == 'x') {
            if (i + 3 >= quoted.size())
                return false;
            int h = HexDigit(quoted[i + 1]), l = HexDigit(quoted[i + 2]);
            if (h < 0 || l < 0)
                return false;
            out += char(h * 16 + l);
            i += 2;
        } else {
            out += e;
        }
    }
    return true;
}

std::string ReadEntry(const std::string& section, const std::string& key, bool& found)
{
    const std::string file = RegistryFilePath();
    std::vector<char> buffer(65536);
    // A default that no stored entry can equal tells a missing entry from an empty one.
    const char* missing = "\x01missing";
    GetPrivateProfileString(section.c_str(), key.c_str(), missing, buffer.data(), uint32_t(buffer.size()),
                            file.c_str());
    std::string value(buffer.data());
    found = value != missing;
    return found ? value : std::string();
}

}  // namespace

std::string RegistryFilePath()
{
    if (const char* file = std::getenv("QX_REGISTRY_FILE"); file && *file)
        return file;
    char folder[4096];
    GetWindowsDirectory(folder, sizeof folder);
    return std::string(folder) + "/Registry.ini";
}

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    CloseKey();
    std::string path = "HKEY_LOCAL_MACHINE\\" + key;
    bool found = false;
    ReadEntry(path, KeyMarker, found);
    if (!found) {
        if (!canCreate)
            return false;
        if (!WritePrivateProfileString(path.c_str(), KeyMarker, "1", RegistryFilePath().c_str()))
            return false;
    }
    FCurrentPath = path;
    FOpen = true;
    return true;
}

void TRegistry::CloseKey()
{
    FOpen = false;
    FCurrentPath.clear();
}

std::optional<std::string> TRegistry::Raw(const std::string& name) const
{
    if (!FOpen)
        return std::nullopt;
    bool found = false;
    std::string value = ReadEntry(FCurrentPath, ValueKey(name), found);
    if (!found)
        return std::nullopt;
    return value;
}

bool TRegistry::ValueExists(const std::string& name) const { return Raw(name).has_value(); }

std::string TRegistry::ReadString(const std::string& name) const
{
    auto raw = Raw(name);
    if (!raw)
        return {};
    std::string text;
    if (raw->rfind("sz:", 0) != 0 || !Unescape(raw->substr(3), text))
        throw ERegistryException("Invalid data type for '" + name + "'");
    return text;
}

int32_t TRegistry::ReadInteger(const std::string& name) const
{
    auto raw = Raw(name);
    if (!raw)
        return 0;
    if (raw->rfind("dword:", 0) != 0 || raw->size() == 6)
        throw ERegistryException("Invalid data type for '" + name + "'");
    const char* digits = raw->c_str() + 6;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(digits, &end, 10);
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        throw ERegistryException("Invalid data type for '" + name + "'");
    return int32_t(v);
}

void TRegistry::WriteRaw(const std::string& name, const std::string& encoded)
{
    if (!FOpen || !WritePrivateProfileString(FCurrentPath.c_str(), ValueKey(name).c_str(), encoded.c_str(),
                                             RegistryFilePath().c_str()))
        throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    WriteRaw(name, "sz:" + Escape(value));
}

void TRegistry::WriteInteger(const std::string& name, int32_t value)
{
    WriteRaw(name, "dword:" + std::to_string(value));
}
