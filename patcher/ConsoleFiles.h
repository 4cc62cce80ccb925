// The file operations of the patcher's console dialogue. Typed names may use "\" or "/" to separate
// folders; both reach the same file here.
#pragma once

#include <cstdio>
#include <functional>

namespace quibfix {

struct PatcherFiles {
    std::function<std::FILE*(const char* name, const char* mode)> open;
    // True when something other than a folder exists under the name, readable or not.
    std::function<bool(const char* name)> exists;
    std::function<int(const char* name)> remove;
    std::function<int(const char* from, const char* to)> rename;
    std::function<unsigned long()> processId;
};

// The real file system. open refuses folders, which would otherwise open as empty files.
PatcherFiles systemFiles();

// The name as the file system takes it: every "\" becomes "/".
void toNativeName(const char* name, char* out, std::size_t outSize);

// True when name designates the very file that the open stream reads (the same inode).
bool namesSameFile(std::FILE* stream, const char* name);

}  // namespace quibfix
