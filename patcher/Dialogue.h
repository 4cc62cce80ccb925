// The patcher's console dialogue: asks for a game program file, recognises its form, asks where to
// save it in the other form and writes it, replacing an existing file through a temporary file.
#pragma once

#include <cstdio>

#include "ConsoleFiles.h"
#include "Recognition.h"

namespace quibfix {

// Typed names are one word of at most 127 characters, with room for the ".exe" that
// addDefaultExtension may append.
constexpr int MaxNameLength = 127;
constexpr int NameBufferSize = MaxNameLength + 4 + 1;
// The output name's folder and a number of up to five digits.
constexpr int TempNameBufferSize = NameBufferSize + 8;
constexpr int MaxTempAttempts = 32767;

struct Patcher {
    Patcher(std::FILE* consoleIn, std::FILE* consoleOut, const GameForms& forms,
            PatcherFiles files = systemFiles());
    ~Patcher();
    Patcher(const Patcher&) = delete;
    Patcher& operator=(const Patcher&) = delete;

    std::FILE* consoleIn;
    std::FILE* consoleOut;
    GameForms forms;
    PatcherFiles files;

    char inName[NameBufferSize] = {};
    char outName[NameBufferSize] = {};
    char tempName[TempNameBufferSize] = {};
    std::FILE* inFile = nullptr;
    std::FILE* outFile = nullptr;
    // Set by getOutFile when it made the output file itself (result 0).
    bool outFileCreated = false;
    // The file that getOutFile or makeTempFile made last: only that file is written, removed or
    // renamed under its name.
    MadeFile made;
    int tempAttempts = 0;
    int nextTempNumber = 0;
};

// The program routine; its result is the exit code (0 or -1).
int patcherMain(Patcher& p);

// 1 patch or 2 unpatch with p.inFile open; 0 after declining a recognised file, -1 otherwise.
int getInFile(Patcher& p);

// 1 to replace an existing file (nothing open), 0 with a new empty file open in p.outFile,
// -1 when the input ended.
int getOutFile(Patcher& p, const char* kindWord);

// 0 with p.tempName filled and p.outFile open on the new temporary file, or -1.
int makeTempFile(Patcher& p);

// Appends ".exe" when the name's last part (after its last "\", else its last ":") has no dot.
// name must have room for four more characters.
void addDefaultExtension(char* name);

// One word of input: false at the end of the input. The rest of the line stays for the next read.
bool readName(Patcher& p, char* name);
// The first character of the next word, or EOF at the end of the input.
int readAnswer(Patcher& p);

}  // namespace quibfix
