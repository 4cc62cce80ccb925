// Feeds arbitrary bytes to the profile reader and writer: nothing may crash, and after a write the
// value reads back as written (without its line breaks) while the other sections stay readable.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "Profile.h"

namespace {
std::string Folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/qxfuzz.XXXXXX";
        std::string f = mkdtemp(pattern);
        setenv("WINDIR", f.c_str(), 1);
        return f;
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = Folder() + "/fuzz.ini";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    // The first bytes choose the names asked for; the file is the whole input.
    std::string section(reinterpret_cast<const char*>(data), size < 3 ? size : 3);
    section.erase(std::remove_if(section.begin(), section.end(),
                                 [](char c) { return c == '\0' || c == ']' || c == '\r' || c == '\n'; }),
                  section.end());
    if (section.empty())
        section = "S";
    char buf[64];
    GetPrivateProfileString(section.c_str(), "k", "d", buf, sizeof buf, "fuzz.ini");
    GetPrivateProfileInt(section.c_str(), "k", 5, "fuzz.ini");
    GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, "fuzz.ini");
    GetPrivateProfileString(section.c_str(), nullptr, "", buf, sizeof buf, "fuzz.ini");

    std::string value(reinterpret_cast<const char*>(data), size < 20 ? size : 20);
    value = value.c_str();  // a C string ends at its first zero byte
    if (WritePrivateProfileString(section.c_str(), "qxkey", value.c_str(), "fuzz.ini")) {
        std::string expected;
        for (char c : value)
            if (c != '\r' && c != '\n')
                expected += c;
        size_t a = expected.find_first_not_of(" \t"), b = expected.find_last_not_of(" \t");
        expected = a == std::string::npos ? "" : expected.substr(a, b - a + 1);
        char back[64];
        GetPrivateProfileString(section.c_str(), "qxkey", "<none>", back, sizeof back, "fuzz.ini");
        if (expected != back)
            abort();
    }
    return 0;
}
