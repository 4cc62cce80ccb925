// The file operations of the patcher's console dialogue. Typed names may use "\" or "/" to separate
// folders, and a name that is not found as written is matched without regard to case, component
// by component, as the game's own file layer does.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

#include "Files.h"

namespace quibfix {

struct PatcherFiles {
    std::function<std::FILE*(const char* name, const char* mode)> open;
    // True when a regular file or a symbolic link (leading anywhere or nowhere) is under the name,
    // readable or not.
    std::function<bool(const char* name)> exists;
    std::function<int(const char* name)> remove;
    // The destination's folders are matched like every name; its last part is taken as given, so
    // that a rename never lands on another file whose name differs only in case.
    std::function<int(const char* from, const char* to)> rename;
    std::function<unsigned long()> processId;
    // The local path under which the other operations find the name.
    std::function<std::string(const char* name)> resolve;
};

// The real file system. open refuses folders, which would otherwise open as empty files, pipes and
// devices; it reads through a symbolic link at the name but never writes through one.
PatcherFiles systemFiles();

// The local path of a typed name: "\" becomes "/", and each component not found as written is
// replaced by an entry of its folder that matches it without regard to case. A component that
// matches nothing is kept as typed, so the result also names a file still to be created.
std::string localName(const char* name);

// True when name designates the very file that the open stream reads (the same inode).
bool namesSameFile(std::FILE* stream, const char* name);

// The file open in stream, when it is a regular file with one link (MadeFile, from Files.h).
MadeFile madeFileOf(std::FILE* stream);

// True when the typed name still designates the file made (NamesMadeFile): whatever was swapped in
// under the name since, or a second name given to the file, makes it no longer ours to name as
// written, to remove or to rename.
bool stillNames(const char* name, const MadeFile& made);

// Makes the stream of a file created for appending write where it is positioned, through the same
// open file, as the places of a program file are written at their offsets. False when that cannot
// be had; the stream is then still the one given.
bool writeInPlace(std::FILE*& stream);

// Gives the regular file open in `written` the permission bits (read, write, execute) of the file
// named `replaced`, or, when that is null or names no file, those of the file open in `model`.
// A patched program file must stay as runnable as the one it came from.
void copyPermissions(std::FILE* written, const char* replaced, std::FILE* model);

}  // namespace quibfix
