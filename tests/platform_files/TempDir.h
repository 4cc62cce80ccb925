// A fresh folder for one test, made the current folder and the Windows folder while it lives.
#pragma once

#include <unistd.h>

#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempDir {
public:
    TempDir()
    {
        path_ = NewScratchFolder("qxtest.").string();
        // Remembered before the switch, since afterwards the old folder can no longer be asked
        // for.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        const char* windir = getenv("WINDIR");
        // Kept apart from the value, so that a variable that was unset is unset again later
        // instead of becoming an empty string.
        hadWindir_ = windir != nullptr;
        if (windir)
            oldWindir_ = windir;
        windir_ = path_ + "/windows";
        std::filesystem::create_directory(windir_);
        setenv("WINDIR", windir_.c_str(), 1);
    }
    ~TempDir()
    {
        // Step out first: the folder about to be removed must not still be the process's current
        // one.
        std::filesystem::current_path(old_);
        if (hadWindir_)
            setenv("WINDIR", oldWindir_.c_str(), 1);
        else
            unsetenv("WINDIR");
        // With an error code, remove_all reports a failed removal here instead of throwing, which
        // in a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    const std::string& windir() const { return windir_; }

    static void Write(const std::string& file, const std::string& content)
    {
        std::filesystem::path p(file);
        // A bare name such as "a.txt" has no parent, so there is no folder to create.
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
    }
    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string path_, old_, windir_, oldWindir_;
    bool hadWindir_ = false;
};
