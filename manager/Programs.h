// The five programs that the manager starts, their argument vectors, and the copies of the game
// program whose binding places it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum ProgramNumber : uint8_t { progNQ = 0, progPV = 1, progQXEdit = 2, progQuibEdit = 3, progQuibW = 4 };
inline constexpr int ProgramCount = 5;

// "Quibs.exe", "Pavo.exe", "QXEdit.exe", "QuibEdit.exe", "QuibW.exe".
const char* DefaultProgramFile(int program);
// The message shown when a program's path is invalid.
const char* InvalidPathMessage(int program);

// What a start needs to know of the main window.
struct StartRequest {
    std::string ProgramPath;  // P
    std::string LevelSetPath;  // S
    bool StartSel = false;
    bool EditSel = false;
    int Selected = -1;  // list position, -1 for none
};

// The argument vector of an outside program (Pavo, QXEdit, QuibEdit, Quib's Workshop). Each part
// that the program's command line names is one argument, so blanks in paths need no quoting.
std::vector<std::string> ProgramArguments(int program, const StartRequest& request);

// Both copies are written under a temporary name in the target's folder, the places written into
// it, and only then renamed into place; on any failure the target is untouched and EInOutError
// is raised.

// The play copy's places: data file "QXT_Data", settings file "QXScore.ini", the section, the
// message's file name "QXT_Data" and the last level = levelCount.
void MakePlayCopy(const std::string& game, const std::string& target, const std::string& section,
                  uint16_t levelCount);

struct BoundCopyDetails {
    std::string SettingsFileName;  // at most 11 characters are written
    std::string DataFileName;  // at most 9
    uint16_t TransitionLevel = 144;
    uint16_t LastLevel = 149;
};
void MakeBoundCopy(const std::string& source, const std::string& target, const BoundCopyDetails& details);

// Copies a file for a play; raises EInOutError when it fails. Copying a file onto itself does nothing.
void CopyForPlay(const std::string& source, const std::string& target);
