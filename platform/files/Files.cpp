#include "Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <strings.h>
#include <vector>

namespace {

std::string Slashed(const char* name)
{
    std::string path = name ? name : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of folder that equals name without regard to case; the smallest such name when there
// are several, so the choice does not depend on the order of the folder.
bool MatchInFolder(const std::string& folder, const std::string& name, std::string& match)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) != 0)
            continue;
        if (!found || match.compare(entry->d_name) > 0)
            match = entry->d_name;
        found = true;
    }
    closedir(dir);
    return found;
}

}  // namespace

std::string ProgramFolder()
{
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (n <= 0)
        return ".";
    std::string exe(buffer.data(), static_cast<size_t>(n));
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string ResolvePath(const char* name)
{
    std::string path = Slashed(name);
    if (path.empty())
        return path;

    std::string result = path[0] == '/' ? "/" : "";
    bool matching = true;  // false once a folder is missing: nothing below it can be matched
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty())
            continue;
        std::string folder = result;
        std::string candidate = folder + component;
        if (matching && component != "." && component != ".." && !Exists(candidate)) {
            std::string match;
            if (MatchInFolder(folder, component, match))
                candidate = folder + match;
            else
                matching = false;
        }
        result = candidate;
        if (pos <= path.size())
            result += '/';
    }
    // A trailing separator in the name is kept as it stood.
    return result;
}

bool FindSearchedFile(const char* name, std::string& path)
{
    std::string slashed = Slashed(name);
    if (slashed.empty())
        return false;
    if (slashed.find('/') != std::string::npos) {
        path = ResolvePath(slashed.c_str());
        return IsRegularFile(path);
    }
    for (const std::string& folder : {std::string("."), ProgramFolder()}) {
        std::string candidate = ResolvePath((folder + "/" + slashed).c_str());
        if (IsRegularFile(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

FileHandle OpenSearchedFile(const char* name, unsigned mode)
{
    std::string path;
    if (!FindSearchedFile(name, path))
        return NoFile;
    int fd;
    do fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? NoFile : fd;
}

int32_t ReadFileBytes(FileHandle file, void* buffer, uint32_t count)
{
    if (file < 0)
        return -1;
    if (count > INT32_MAX)
        count = INT32_MAX;
    auto* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = read(file, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return done ? static_cast<int32_t>(done) : -1;
        }
        if (n == 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    return static_cast<int32_t>(done);
}

int32_t SeekFile(FileHandle file, int32_t offset, int origin)
{
    if (file < 0)
        return -1;
    int whence = origin == FileSeekCur ? SEEK_CUR : origin == FileSeekEnd ? SEEK_END : SEEK_SET;
    off_t pos = lseek(file, offset, whence);
    if (pos < 0 || pos > INT32_MAX)
        return -1;
    return static_cast<int32_t>(pos);
}

void CloseFile(FileHandle file)
{
    if (file >= 0)
        close(file);
}

MadeFile MadeFileOf(int fd)
{
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return {};
    return {st.st_dev, st.st_ino, true};
}

bool NamesMadeFile(const std::string& path, const MadeFile& made, bool soleName)
{
    struct stat st;
    return made.known && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (!soleName || st.st_nlink == 1) &&
           st.st_dev == made.device && st.st_ino == made.inode;
}
