// Running built programs as processes, with files and folders of a test's own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace forms {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

struct RunResult {
    int exitCode = -1;  // the program's exit status (0-255), or -1 when a signal ended it
    int signal = 0;
    std::string output;  // standard output
    std::string errors;  // standard error
};

struct RunOptions {
    fs::path folder;  // the working folder
    std::string input;  // standard input, then its end
    std::map<std::string, std::string> env;  // set on top of this process's environment
    std::vector<std::string> unset;  // removed from it
};

// Runs program with args (no shell) and waits for it. A program still running after a generous
// watchdog period is ended by SIGALRM, so a hang fails the test instead of stopping the run.
RunResult RunProgram(const fs::path& program, const std::vector<std::string>& args, const RunOptions& options);

// A folder of its own under the temporary folder, removed with everything in it.
class TempFolder : public ScratchFolder {
public:
    TempFolder() : ScratchFolder("qxforms-") {}
};

Bytes ReadBytes(const fs::path& file);
void WriteBytes(const fs::path& file, const Bytes& bytes);

// The value of key in section of a profile file, compared without regard to case as the game's
// profile calls do; nothing when the file, the section or the key is missing.
std::optional<std::string> ProfileValue(const fs::path& file, const std::string& section, const std::string& key);

// The file in folder whose name matches name without regard to case, or name itself in folder.
fs::path FileInFolder(const fs::path& folder, const std::string& name);

}  // namespace forms
