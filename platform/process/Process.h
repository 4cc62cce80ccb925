// Starting programs and the file operations of the 32-bit platform that the manager uses.
#pragma once

#include <string>
#include <vector>

#include "Files.h"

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

// Renames source to target; an existing target is never replaced (the result is then EEXIST).
FileError RenameNoReplace(const std::string& source, const std::string& target);

// A temporary file in the folder of target, for writing a file that then takes target's name. It
// is made new and written only through the descriptor its creation returned: whatever is swapped
// in under its name meanwhile is never written, renamed into place or removed. The file is deleted
// on destruction unless Commit renamed it into place.
class TTempFile {
public:
    explicit TTempFile(const std::string& target);
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    const std::string& Path() const { return FPath; }
    FileError Error() const { return FError; }  // of the creation
    // The file, open for writing until Commit; -1 when it could not be made.
    int Descriptor() const { return FFd; }
    // Copies the regular file source into the file, with the source's permission bits.
    FileError CopyFrom(const std::string& source);
    // Closes the file and gives it target's name: replacing an existing target, or with replace
    // false never (EEXIST). ESTALE when the temporary name no longer leads to the file written
    // (another file swapped in, or a second name given to it), and then nothing is renamed; also
    // when target does not lead to it afterwards.
    FileError Commit(bool replace = true);

private:
    // True when path leads to the file made, with no other name when onlyName is set.
    bool Names(const std::string& path, bool onlyName = true) const;
    std::string FTarget, FPath;
    int FFd = -1;
    MadeFile FMade;
    FileError FError = 0;
    bool FCommitted = false;
};

// The current folder, and changing it; ChangeFolder answers 0 or the error number.
std::string CurrentFolder();
FileError ChangeFolder(const std::string& path);
