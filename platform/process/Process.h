// Starting programs and the file operations of the 32-bit platform that the manager uses.
#pragma once

#include <string>
#include <vector>

// Starts argv[0] with the arguments argv[1...] as a new process whose current folder is
// workingDir (empty: the caller's). No shell and no splitting of a command line is involved; the
// child is detached (no handle is kept, nobody waits for it). True when the program was started.
bool StartProgram(const std::vector<std::string>& argv, const std::string& workingDir);

// Result of a file operation: 0 for success, else the system's error number.
using FileError = int;

// The platform's texts for a file error: "File not found", "File access denied",
// "Read beyond end of file" (for ReadPastEnd), otherwise "I/O error %d".
inline constexpr int ReadPastEnd = -100;
std::string FileErrorText(FileError error);

bool FileExists(const std::string& path);
// True when both paths name the same existing file (also through other names or links).
bool SameFile(const std::string& a, const std::string& b);

// Copies source to target. The target is written under a temporary name in its own folder and
// then takes its name, so it is never left half-written. With failIfExists an existing target is
// kept (and the result is EEXIST). A file is never copied onto itself: when both name the same
// file nothing is done and the result is 0.
FileError CopyFileTo(const std::string& source, const std::string& target, bool failIfExists);

// Copies source into target in place (made when missing), with the source's permission bits; for
// writing a temporary file. Nothing is done when both name the same file.
FileError CopyFileOver(const std::string& source, const std::string& target);

// Renames source to target; an existing target is never replaced (the result is then EEXIST).
FileError RenameNoReplace(const std::string& source, const std::string& target);

// A temporary file in the folder of target, for writing a file that then takes target's name.
// The file is deleted on destruction unless Commit renamed it into place.
class TTempFile {
public:
    explicit TTempFile(const std::string& target);
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    const std::string& Path() const { return FPath; }
    FileError Error() const { return FError; }  // of the creation
    FileError Commit();  // renames it onto target, replacing it; the file keeps its own permission bits
private:
    std::string FTarget, FPath;
    FileError FError = 0;
    bool FCommitted = false;
};

// The current folder, and changing it; ChangeFolder answers 0 or the error number.
std::string CurrentFolder();
FileError ChangeFolder(const std::string& path);
