#include "ConsoleFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include "files/Files.h"

namespace quibfix {

std::string localName(const char* name)
{
    return ResolvePath(name);
}

namespace {

// Program files are regular files. A folder, pipe or device under the name is none: a pipe would
// hold the open until a writer came, a device would be read or written without end.
std::FILE* openNamed(const char* name, const char* mode)
{
    const std::string path = localName(name);
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return nullptr;
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (f == nullptr)
        return nullptr;
    if (fstat(fileno(f), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

bool existsNamed(const char* name)
{
    struct stat st;
    return stat(localName(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int removeNamed(const char* name)
{
    return unlink(localName(name).c_str()) == 0 ? 0 : -1;
}

int renameNamed(const char* from, const char* to)
{
    // The folders as matched, the last part as given.
    std::string target = localName(to);
    std::string typed = to;
    for (char& c : typed)
        if (c == '\\')
            c = '/';
    const std::size_t typedSlash = typed.rfind('/');
    const std::size_t targetSlash = target.rfind('/');
    target = (targetSlash == std::string::npos ? std::string() : target.substr(0, targetSlash + 1)) +
             (typedSlash == std::string::npos ? typed : typed.substr(typedSlash + 1));
    return std::rename(localName(from).c_str(), target.c_str()) == 0 ? 0 : -1;
}

mode_t permissionBits(mode_t mode)
{
    return mode & (S_IRWXU | S_IRWXG | S_IRWXO);
}

}  // namespace

bool namesSameFile(std::FILE* stream, const char* name)
{
    if (stream == nullptr)
        return false;
    struct stat a;
    struct stat b;
    if (fstat(fileno(stream), &a) != 0 || stat(localName(name).c_str(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void copyPermissions(std::FILE* written, const char* replaced, std::FILE* model)
{
    struct stat target;
    if (written == nullptr || fstat(fileno(written), &target) != 0 || !S_ISREG(target.st_mode))
        return;
    struct stat from;
    bool found = replaced != nullptr && stat(localName(replaced).c_str(), &from) == 0 && S_ISREG(from.st_mode);
    if (!found)
        found = model != nullptr && fstat(fileno(model), &from) == 0 && S_ISREG(from.st_mode);
    if (found && permissionBits(from.st_mode) != permissionBits(target.st_mode))
        fchmod(fileno(written), permissionBits(from.st_mode));
}

PatcherFiles systemFiles()
{
    return PatcherFiles{openNamed, existsNamed, removeNamed, renameNamed,
                        [] { return static_cast<unsigned long>(getpid()); },
                        localName};
}

}  // namespace quibfix
