/*
 * Starts detached programs and copies or renames files through plain POSIX calls, with failures of
 * the file operations handed back as errno values. Starting a program forks twice and learns over
 * a pipe whether exec worked. A copy opens its source, writes contents and permission bits into a
 * TTempFile beside the target, and Commit then renames that file into place. RenameNoReplace
 * serves both direct callers and commits that must keep an existing target. Apart from the counter
 * that numbers temporary names, the functions here share no state.
 */
#include "Process.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool StartProgram(const std::vector<std::string>& argv, const std::string& workingDir)
{
    if (argv.empty() || argv[0].empty())
        return false;
    // Everything the children need is made before fork: after it only async-signal-safe calls.
    // A relative program path names a file of the caller's folder, also when the child starts elsewhere.
    std::string program = argv[0];
    // The child calls chdir before execv, so a relative path would otherwise be looked up in
    // workingDir. The program also receives this absolute path as its argv[0].
    if (program[0] != '/')
        program = CurrentFolder() + "/" + program;
    // These pointers borrow from program and argv, so neither string may change before the fork.
    // The closing null ends the list for execv.
    std::vector<char*> args{const_cast<char*>(program.c_str())};
    for (size_t i = 1; i < argv.size(); ++i) args.push_back(const_cast<char*>(argv[i].c_str()));
    args.push_back(nullptr);
    const char* dir = workingDir.empty() ? nullptr : workingDir.c_str();

    // The pipe's write end closes on a successful exec; an errno arriving on it means failure.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    pid_t middle = fork();
    if (middle < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (middle == 0) {
        // The middle process ends at once, so the program is adopted by init and never left a
        // zombie of ours: nobody waits for it.
        close(report[0]);
        pid_t child = fork();
        if (child == 0) {
            int error = 0;
            if (dir && chdir(dir) != 0)
                error = errno;
            if (error == 0) {
                execv(args[0], args.data());
                error = errno;
            }
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            // _exit skips exit handlers and stdio flushing, which would otherwise run a second
            // time on state copied from the caller.
            _exit(127);
        }
        if (child < 0) {
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
        }
        _exit(0);
    }
    // The read below sees end of file only when no write end is open, so keeping this one would
    // make it wait forever.
    close(report[1]);
    int status = 0;
    // The middle process exits right after its own fork, so this wait is short and does not last
    // for the program's run.
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // Zero bytes means exec closed the last write end. If the program is missing, execv fails with
    // ENOENT, its bytes arrive, got is sizeof error and the answer is false.
    return got == 0;
}

std::string FileErrorText(FileError error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "File not found";
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return "File access denied";
    case ReadPastEnd: return "Read beyond end of file";
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "I/O error %d", error);
        return text;
    }
    }
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Device and inode together identify a file. A path that cannot be examined gives false, so a copy
// to a new target goes ahead.
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// "a/b.txt" gives "a", "/b.txt" gives "/" and "b.txt" gives ".", so a file name can be appended
// after a slash in each case.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

FileError CopyContents(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        // A write may take less than asked: if 40000 of 65536 bytes go out, the next round writes
        // the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(to, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

}  // namespace

// Opens the source of a copy; only a regular file can be copied. st is filled only on success.
static FileError OpenCopySource(const std::string& source, int& fd, struct stat& st)
{
    fd = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    FileError error = 0;
    if (fstat(fd, &st) != 0)
        error = errno ? errno : EIO;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    if (error) {
        close(fd);
        fd = -1;
    }
    return error;
}

// Copies the open source (described by st) into to, with the source's permission bits.
static FileError WriteCopy(int from, const struct stat& st, int to)
{
    FileError error = CopyContents(from, to);
    // The bits are set after the contents because writing can clear set-user-ID and set-group-ID
    // bits. A read-only mode does no harm, since to is already open.
    if (error == 0 && fchmod(to, st.st_mode & 07777) != 0)
        error = errno;
    return error;
}

TTempFile::TTempFile(const std::string& target) : FTarget(target)
{
    // The process id keeps names of different processes apart, the atomic counter those of threads
    // in this one. A leftover with the same name gives EEXIST and the next number is tried.
    static std::atomic<unsigned> counter{0};
    std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "/.qxtmp-%d-%u", int(getpid()), counter++);
        std::string path = folder + name;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            FMade = MadeFileOf(fd);
            if (!FMade.known) {
                FError = errno ? errno : EIO;
                close(fd);
                unlink(path.c_str());
                return;
            }
            FFd = fd;
            FPath = path;
            FError = 0;
            return;
        }
        FError = errno;
        if (FError != EEXIST)
            return;
    }
}

TTempFile::~TTempFile()
{
    // Only the name of the file made is removed, never another file swapped in under it.
    if (!FCommitted && !FPath.empty() && Names(FPath, false))
        unlink(FPath.c_str());
    if (FFd >= 0)
        close(FFd);
}

bool TTempFile::Names(const std::string& path, bool onlyName) const
{
    return NamesMadeFile(path, FMade, onlyName);
}

FileError TTempFile::CopyFrom(const std::string& source)
{
    if (FFd < 0)
        return FError ? FError : EBADF;
    struct stat st;
    int from = -1;
    if (FileError error = OpenCopySource(source, from, st))
        return error;
    FileError error = WriteCopy(from, st, FFd);
    close(from);
    return error;
}

FileError TTempFile::Commit(bool replace)
{
    if (FFd < 0)
        return FError ? FError : EINVAL;
    if (!Names(FPath))
        return ESTALE;
    const int fd = FFd;
    // Cleared before close, so the destructor cannot close the descriptor again even when close
    // reports an error. FCommitted is still false then, and the destructor removes the temporary
    // file.
    FFd = -1;
    if (close(fd) != 0)
        return errno;
    FileError error = 0;
    if (replace)
        error = rename(FPath.c_str(), FTarget.c_str()) == 0 ? 0 : errno;
    else
        error = RenameNoReplace(FPath, FTarget);
    if (error)
        return error;
    // Set before the last check: the temporary name is gone after the rename, so the destructor
    // has nothing to remove even when ESTALE is returned.
    FCommitted = true;
    return Names(FTarget) ? 0 : ESTALE;
}

FileError CopyFileTo(const std::string& source, const std::string& target, bool failIfExists)
{
    if (SameFile(source, target))
        return failIfExists ? EEXIST : 0;
    struct stat st;
    int from = -1;
    if (FileError error = OpenCopySource(source, from, st))
        return error;
    // An early answer that spares the copying. A target that appears later is still kept, because
    // Commit then renames without replacing.
    if (failIfExists && access(target.c_str(), F_OK) == 0) {
        close(from);
        return EEXIST;
    }
    TTempFile temp(target);
    FileError error = temp.Descriptor() < 0 ? temp.Error() : WriteCopy(from, st, temp.Descriptor());
    close(from);
    return error ? error : temp.Commit(!failIfExists);
}

FileError RenameNoReplace(const std::string& source, const std::string& target)
{
    if (access(source.c_str(), F_OK) != 0)
        return errno;
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors lead to the hard link; others, such as EEXIST for a taken name, are
    // final.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a new hard link refuses an existing name too.
    if (link(source.c_str(), target.c_str()) != 0)
        return errno;
    unlink(source.c_str());
    return 0;
}

std::string CurrentFolder()
{
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    return buffer;
}

FileError ChangeFolder(const std::string& path) { return chdir(path.c_str()) == 0 ? 0 : errno; }
