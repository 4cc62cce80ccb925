#include "ConsoleFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Files.h"

namespace quibfix {

std::string localName(const char* name) { return ResolvePath(name); }

namespace {

// The open flags of a stdio mode ("r", "w", "a", with "+", "b" and "x").
int openFlags(const char* mode)
{
    int flags = 0;
    switch (mode[0]) {
    case 'r': flags = 0; break;
    case 'w': flags = O_CREAT | O_TRUNC; break;
    case 'a': flags = O_CREAT | O_APPEND; break;
    default: return -1;
    }
    bool update = false;
    for (const char* c = mode + 1; *c != '\0'; ++c) {
        if (*c == '+')
            update = true;
        else if (*c == 'x')
            flags |= O_EXCL;
    }
    if (update)
        flags |= O_RDWR;
    else
        flags |= mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    return flags;
}

// Program files are regular files. A folder, pipe or device under the name is none: a pipe would
// hold the open until a writer came, a device would be read or written without end. The name is
// looked at before the open and the file opened is looked at again, as the name may change between
// the two; the open itself never waits.
//
// A name is read through a symbolic link, since the user named the file it leads to; it is never
// written through one. A link at a name that is written is a file of its own, which only removing
// and renaming replace.
std::FILE* openNamed(const char* name, const char* mode)
{
    const int flags = openFlags(mode);
    if (flags < 0)
        return nullptr;
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    const std::string path = localName(name);
    struct stat st;
    if ((writes ? lstat(path.c_str(), &st) : stat(path.c_str(), &st)) == 0 && !S_ISREG(st.st_mode))
        return nullptr;
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | (writes ? O_NOFOLLOW : 0), 0666);
    if (fd < 0)
        return nullptr;
    const int status = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
        fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    // The descriptor is made; what stdio is told is only how to use it.
    const std::string streamMode = std::string(1, mode[0]) + ((flags & O_ACCMODE) == O_RDWR ? "+" : "");
    std::FILE* f = fdopen(fd, streamMode.c_str());
    if (f == nullptr)
        close(fd);
    return f;
}

// A regular file or a symbolic link, even one that leads nowhere: writing the name would replace
// either. Pipes, devices and folders are no program files.
bool existsNamed(const char* name)
{
    struct stat st;
    return lstat(localName(name).c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

int removeNamed(const char* name) { return unlink(localName(name).c_str()) == 0 ? 0 : -1; }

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

mode_t permissionBits(mode_t mode) { return mode & (S_IRWXU | S_IRWXG | S_IRWXO); }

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

MadeFile madeFileOf(std::FILE* stream) { return MadeFileOf(stream == nullptr ? -1 : fileno(stream)); }

bool stillNames(const char* name, const MadeFile& made) { return NamesMadeFile(localName(name), made); }

bool writeInPlace(std::FILE*& stream)
{
    const int fd = fileno(stream);
    const int status = fd < 0 ? -1 : fcntl(fd, F_GETFL);
    if (status < 0 || fflush(stream) != 0 || fcntl(fd, F_SETFL, status & ~O_APPEND) != 0)
        return false;
    // A new stream on the same open file: stdio keeps appending on a stream opened for it.
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::FILE* f = copy < 0 ? nullptr : fdopen(copy, "wb");
    if (f == nullptr) {
        if (copy >= 0)
            close(copy);
        return false;
    }
    std::fclose(stream);
    stream = f;
    return true;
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
    return PatcherFiles{
        openNamed, existsNamed, removeNamed, renameNamed, [] { return static_cast<unsigned long>(getpid()); },
        localName};
}

}  // namespace quibfix
