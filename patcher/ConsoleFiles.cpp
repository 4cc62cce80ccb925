#include "ConsoleFiles.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace quibfix {

void toNativeName(const char* name, char* out, std::size_t outSize)
{
    std::size_t i = 0;
    for (; name[i] != '\0' && i + 1 < outSize; ++i)
        out[i] = name[i] == '\\' ? '/' : name[i];
    out[i] = '\0';
}

namespace {

constexpr std::size_t NativeNameSize = 512;

std::FILE* openNamed(const char* name, const char* mode)
{
    char native[NativeNameSize];
    toNativeName(name, native, sizeof native);
    std::FILE* f = std::fopen(native, mode);
    if (f == nullptr)
        return nullptr;
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

bool existsNamed(const char* name)
{
    char native[NativeNameSize];
    toNativeName(name, native, sizeof native);
    struct stat st;
    return stat(native, &st) == 0 && !S_ISDIR(st.st_mode);
}

int removeNamed(const char* name)
{
    char native[NativeNameSize];
    toNativeName(name, native, sizeof native);
    return unlink(native) == 0 ? 0 : -1;
}

int renameNamed(const char* from, const char* to)
{
    char nativeFrom[NativeNameSize];
    char nativeTo[NativeNameSize];
    toNativeName(from, nativeFrom, sizeof nativeFrom);
    toNativeName(to, nativeTo, sizeof nativeTo);
    return std::rename(nativeFrom, nativeTo) == 0 ? 0 : -1;
}

}  // namespace

bool namesSameFile(std::FILE* stream, const char* name)
{
    if (stream == nullptr)
        return false;
    char native[NativeNameSize];
    toNativeName(name, native, sizeof native);
    struct stat a;
    struct stat b;
    if (fstat(fileno(stream), &a) != 0 || stat(native, &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

PatcherFiles systemFiles()
{
    return PatcherFiles{openNamed, existsNamed, removeNamed, renameNamed,
                        [] { return static_cast<unsigned long>(getpid()); }};
}

}  // namespace quibfix
