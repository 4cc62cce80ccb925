// File access as the game and the tools expect it on the original desktop platform:
// "\" and "/" both separate folders, a name not found as written is matched without regard to
// case (component by component), and a bare name is searched in the current folder first, then
// in the program's folder.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

using FileHandle = int;
inline constexpr FileHandle NoFile = -1;

// Open modes. Denying writes to others has no counterpart here; a plain read-only open serves.
inline constexpr unsigned FileOpenRead = 0x0000;
inline constexpr unsigned FileShareDenyWrite = 0x0020;

// Origins for SeekFile.
inline constexpr int FileSeekSet = 0;
inline constexpr int FileSeekCur = 1;
inline constexpr int FileSeekEnd = 2;

// The folder holding the running program (no trailing slash).
std::string ProgramFolder();

// Turns a platform name ("a\\b.dat", "A/B.DAT") into a local path: separators become "/", and
// each component that does not exist as written is replaced by the first entry of its folder that
// matches without regard to case. Components that match nothing are kept as written, so the
// result also names a file still to be created. No search order applies.
std::string ResolvePath(const char* name);

// Finds an existing regular file the way OpenSearchedFile does; true and its path in `path`.
bool FindSearchedFile(const char* name, std::string& path);

// Opens an existing file for reading: a bare name through the search order (current folder, then
// the program's folder), a name with a folder through ResolvePath. NoFile when it cannot be opened.
FileHandle OpenSearchedFile(const char* name, unsigned mode);

// Reads up to count bytes; the number read (short at the end of the file), or -1 on error.
int32_t ReadFileBytes(FileHandle file, void* buffer, uint32_t count);

// Moves the position; the new position from the start, or -1 on error. Moving past the end is
// allowed: the reads that follow come back short.
int32_t SeekFile(FileHandle file, int32_t offset, int origin);

void CloseFile(FileHandle file);

// A file this program made, known by its device and inode, so that a name can be checked to still
// lead to it before the program writes, renames or removes it by that name.
struct MadeFile {
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;
};

// The file open on fd, when it is a regular file with one link; else an unknown one.
MadeFile MadeFileOf(int fd);

// True when path still designates the file made: a regular file, no symbolic link, with the same
// device and inode and, when soleName, no other name. Whatever was swapped in under the name since
// makes it no longer the program's to write, rename or remove.
bool NamesMadeFile(const std::string& path, const MadeFile& made, bool soleName = true);
