/*
 * Supplies what starting a program takes: its file name, the message for a bad path, its
 * arguments, and copies of the game program with values written into them. Both patched copies go
 * the same way: a temporary file is filled from the source, TPlaceWriter overwrites bytes at the
 * offsets of the layout header, and Commit comes last. A failing step throws EInOutError before
 * that, so a half-written copy never replaces the target.
 */
#include "Programs.h"

#include "Conversions.h"
#include "process/Process.h"

#include <qx_program_layout.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace layout = qx_program_layout;

const char* DefaultProgramFile(int program)
{
    static const char* const names[ProgramCount] = {"Quibs.exe", "Pavo.exe", "QXEdit.exe", "QuibEdit.exe",
                                                    "QuibW.exe"};
    return program >= 0 && program < ProgramCount ? names[program] : "";
}

const char* InvalidPathMessage(int program)
{
    static const char* const messages[ProgramCount] = {
        "Quibs.exe path is invalid. Click OK to go tooptions and set your Quibs.exe path",
        "Pavo path is invalid. Click OK to go tooptions and set your Pavo path",
        "QXEdit path is invalid. Click OK to go tooptions and set your QXEdit path",
        "QuibEdit path is invalid. Click OK to go tooptions and set your QuibEdit path",
        "Quibs Workshop path is invalid. Click OK to go tooptions and set your Quibs Workshop path"};
    return program >= 0 && program < ProgramCount ? messages[program] : "";
}

std::vector<std::string> ProgramArguments(int program, const StartRequest& r)
{
    const std::string& p = r.ProgramPath;
    std::string folderWithSep = ExtractFilePath(p);
    // Drops the trailing separator for the switches that take the bare folder: "/games/" becomes
    // "/games", while -R gets "/games/res".
    std::string folder = folderWithSep.empty() ? std::string() : folderWithSep.substr(0, folderWithSep.size() - 1);
    // List positions count from 0 and level arguments from 1, so position 4 is passed as "5".
    std::string n = std::to_string(r.Selected + 1);
    switch (program) {
    case progPV: {
        std::vector<std::string> args{p,    "-D",   folder,        "-L", folder, "-R", folderWithSep + "res",
                                      "-S", folder, r.LevelSetPath};
        if (r.StartSel) {
            args.push_back("-p");
            args.push_back(n);
        }
        return args;
    }
    case progQXEdit:
        // Without a selection Selected is -1, which would give level "0", so the number is left
        // out.
        if (r.EditSel && r.Selected >= 0)
            return {p, r.LevelSetPath, n};
        return {p, r.LevelSetPath};
    case progQuibEdit:
    case progQuibW: return {p, r.LevelSetPath};
    default: return {p};
    }
}

namespace {

// Writes each place of a copy at its offset, through the descriptor of the copy being made.
class TPlaceWriter {
public:
    explicit TPlaceWriter(const TTempFile& copy) : FFd(copy.Descriptor()) {}
    void Write(uint32_t offset, const void* bytes, size_t count)
    {
        // pwrite may write fewer bytes than asked, so the loop goes on from where it stopped, and
        // it repeats a call that a signal interrupted. A result of 0 sets no errno; raising it as
        // EIO keeps the loop from running forever.
        const char* at = static_cast<const char*>(bytes);
        for (size_t done = 0; done < count;) {
            ssize_t put = pwrite(FFd, at + done, count - done, off_t(offset + done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                throw EInOutError(put < 0 ? errno : EIO);
            done += size_t(put);
        }
    }
    void Text(uint32_t offset, const std::string& text) { Write(offset, text.data(), text.size()); }
    void Zeros(uint32_t offset, size_t count) { Write(offset, std::string(count, '\0').data(), count); }
    void Level(uint32_t offset, uint16_t value)
    {
        // Low byte first, whatever the machine's own order: 149 is written as 95 00 and 300 as 2C
        // 01 in hexadecimal.
        unsigned char bytes[2] = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
        Write(offset, bytes, 2);
    }

private:
    // Borrowed from the TTempFile, which must outlive the writer; nothing here closes it.
    int FFd;
};

void CheckTemp(const TTempFile& temp)
{
    if (temp.Path().empty())
        throw EInOutError(temp.Error());
}

void Check(FileError error)
{
    if (error)
        throw EInOutError(error);
}

}  // namespace

void MakePlayCopy(const std::string& game, const std::string& target, const std::string& section,
                  uint16_t levelCount)
{
    TTempFile temp(target);
    CheckTemp(temp);
    Check(temp.CopyFrom(game));
    TPlaceWriter w(temp);
    // The explicit length keeps the closing zero, which a string made from the bare literal would
    // lose.
    const std::string data("QXT_Data\0", 9);
    w.Zeros(layout::DataFileNameFieldOffset, 9);
    w.Text(layout::DataFileNameFieldOffset, data);
    w.Zeros(layout::SettingsFileNameFieldOffset, 11);
    w.Text(layout::SettingsFileNameFieldOffset, "QXScore.ini");
    // Cut or padded to exactly 16 bytes: a 6-character name is followed by ten zeros, and a
    // 20-character one loses its last four.
    std::string sectionBytes = section.substr(0, 16);
    sectionBytes.resize(16, '\0');
    w.Zeros(layout::SettingsSectionFieldOffset, 16);
    w.Text(layout::SettingsSectionFieldOffset, sectionBytes);
    w.Text(layout::MessageFileNamePlaceOffset, data);
    w.Level(layout::LastLevelValue1Offset, levelCount);
    w.Level(layout::LastLevelValue2Offset, levelCount);
    w.Level(layout::LastLevelValue3Offset, levelCount);
    Check(temp.Commit());
}

void MakeBoundCopy(const std::string& source, const std::string& target, const BoundCopyDetails& d)
{
    TTempFile temp(target);
    CheckTemp(temp);
    Check(temp.CopyFrom(source));
    TPlaceWriter w(temp);
    // A name and its zero byte never exceed the field: 11 + 1 and 9 + 1 bytes.
    w.Write(layout::SettingsFileNameFieldOffset, d.SettingsFileName.substr(0, 11).c_str(),
            std::min<size_t>(d.SettingsFileName.size(), 11) + 1);
    // Unlike the play copy, this clears nothing first: a 4-character name writes 5 bytes, and what
    // follows keeps the source's content. A 12-character name is cut to 9 and writes 10 bytes.
    w.Write(layout::DataFileNameFieldOffset, d.DataFileName.substr(0, 9).c_str(),
            std::min<size_t>(d.DataFileName.size(), 9) + 1);
    w.Level(layout::TransitionLevelValue1Offset, d.TransitionLevel);
    w.Level(layout::TransitionLevelValue2Offset, d.TransitionLevel);
    w.Level(layout::LastLevelValue1Offset, d.LastLevel);
    w.Level(layout::LastLevelValue2Offset, d.LastLevel);
    w.Level(layout::LastLevelValue3Offset, d.LastLevel);
    Check(temp.Commit());
}

void CopyForPlay(const std::string& source, const std::string& target)
{
    Check(CopyFileTo(source, target, false));
}
