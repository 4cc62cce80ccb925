// Scratch space of the tests and benchmarks: a folder of their own in the temporary folder ($TMPDIR,
// else /tmp), removed with all it holds when it goes, and files that have no name at all.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A new folder in the temporary folder, named prefix and six more characters; whoever asks for it
// removes it.
inline std::filesystem::path NewScratchFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a scratch folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    return pattern;
}

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) : path_(NewScratchFolder(prefix)) {}
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Without XDG_RUNTIME_DIR the toolkit makes a runtime folder of its own in the temporary folder and
// leaves it there; this gives it the scratch folder (private to its owner, as the toolkit requires),
// for this process and the programs it starts.
inline void KeepToolkitRuntimeIn(const ScratchFolder& folder)
{
    setenv("XDG_RUNTIME_DIR", folder.string().c_str(), 0);
}

// A regular file open for reading and writing that no folder holds: it goes when it is closed.
inline std::FILE* AnonymousFile()
{
    const int fd = memfd_create("scratch", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::FILE* f = fdopen(fd, "w+b");
    if (f == nullptr)
        close(fd);
    return f;
}
