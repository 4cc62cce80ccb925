// Level passwords: the lookup in the level-set file, open levels, the password prompt and the
// check behind Go To.
#include <cstdio>
#include <vector>

#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "form/BindingPlaces.h"
#include "levelset/LevelSet.h"
#include "play/Tick.h"
#include "plxaux.h"
#include "settings/Settings.h"
#include "windows/Shell.h"

namespace {

// The bound level-set file, open for reading while the object lives.
class LevelSetReader {
public:
    LevelSetReader() : file_(OpenSearchedFile(DataFileName(), FileOpenRead | FileShareDenyWrite)) {}
    ~LevelSetReader()
    {
        if (file_ != NoFile)
            CloseFile(file_);
    }
    LevelSetReader(const LevelSetReader&) = delete;
    LevelSetReader& operator=(const LevelSetReader&) = delete;

    bool ok() const { return file_ != NoFile; }
    FileHandle get() const { return file_; }

    // The field area of the record at the current position, which must be level's. A whole
    // area always fits, so no level's password is lost however long its other fields are.
    bool ReadArea(uint16_t level)
    {
        area_.resize(FieldAreaMaxLength);
        length_ = uint16_t(FieldAreaMaxLength);
        return ReadLevelFieldArea(file_, level, area_.data(), &length_) == 1;
    }
    int PasswordField(int index, char* password) const
    {
        return FindPasswordField(area_.data(), length_, index, password);
    }

private:
    FileHandle file_;
    std::vector<uint8_t> area_;
    uint16_t length_ = 0;
};

// The password prompt in progress.
struct Prompt {
    int16_t level = 0;
    char expected[PasswordMaxLength + 1] = "";
};
Prompt g_prompt;

}  // namespace

int16_t CurrentLevel() { return Game ? Game->Level : 1; }

int16_t GetLevelPassword(int16_t level, char* password)
{
    LevelSetReader reader;
    if (!reader.ok())
        return 0;
    const uint16_t count = ReadDataFileHeader(reader.get());
    if (count == 0 || count < uint16_t(level))
        return 0;
    if (!SkipLevelRecords(reader.get(), uint16_t(level)) || !reader.ReadArea(uint16_t(level)))
        return 0;
    return reader.PasswordField(0, password) ? 1 : 0;
}

int16_t IsLevelOpen(int16_t level)
{
    if (level <= 1)
        return 1;
    // The record's password is read whole, so a long one edited into the file never matches by
    // its first characters alone.
    char stored[LevelProgressTextSize];
    char password[PasswordMaxLength + 1];
    if (!ReadLevelProgress(level, stored, sizeof stored, nullptr, nullptr))
        return 0;
    if (!GetLevelPassword(level, password))
        return 0;
    return lstrcmpi(stored, password) == 0 ? 1 : 0;
}

int16_t AskLevelPassword(HWND owner, int16_t level)
{
    const int16_t current = CurrentLevel();
    if (level == current)
        return 1;
    // The guard tests the level being left.
    if (Shell.IgnorePasswords && current != PasswordGuardLevel)
        return 1;
    if (IsLevelOpen(level))
        return 1;
    PauseGame();
    Prompt prompt;
    prompt.level = level;
    if (!GetLevelPassword(level, prompt.expected)) {
        ResumeGame();
        return 1;
    }
    const Prompt outer = g_prompt;
    g_prompt = prompt;
    // A prompt that could not be shown counts as cancelled.
    const int result = DialogBox(ProgramInstance, PasswordDialogName, owner, PASSWORDMSGPROC);
    g_prompt = outer;
    ResumeGame();
    return result == 1 ? 1 : 0;
}

BOOL PASSWORDMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        PlxInitDialog(dialog);
        char text[64];
        std::snprintf(text, sizeof text, "Please enter the password for level %d:", int(g_prompt.level));
        SetDlgItemText(dialog, PromptTextId, text);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK) {
            char typed[PasswordMaxLength + 1];
            GetDlgItemText(dialog, PromptEditId, typed, sizeof typed);
            if (lstrcmpi(typed, g_prompt.expected) == 0) {
                EndDialog(dialog, 1);
            } else if (typed[0] == '\0') {
                RefuseEntry(dialog, PromptEditId, "You must enter a password.", MB_ICONSTOP);
            } else {
                char text[64];
                std::snprintf(text, sizeof text, "Sorry, \"%s\" is not the correct password.", typed);
                RefuseEntry(dialog, PromptEditId, text, MB_ICONSTOP);
            }
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default: return GameDialogDefault(dialog, message, wParam, lParam, IDCANCEL);
    }
}

int16_t CheckGoToTarget(int16_t* level, const char* password)
{
    if (*level == 0) {
        LevelSetReader reader;
        if (!reader.ok())
            return 0;
        const uint16_t count = ReadDataFileHeader(reader.get());
        for (uint32_t candidate = 1; candidate <= count; ++candidate) {
            // Records are read one after the other; one that cannot be read ends the search.
            if (!reader.ReadArea(uint16_t(candidate)))
                return 0;
            char field[PasswordMaxLength + 1];
            for (int index = 0; reader.PasswordField(index, field); ++index) {
                if (lstrcmpi(password, field) == 0) {
                    *level = int16_t(candidate);
                    return 1;
                }
            }
        }
        return 0;
    }
    if (*level == 1)
        return 1;
    if (ReadLevelProgress(*level, nullptr, 0, nullptr, nullptr))
        return 1;
    char expected[PasswordMaxLength + 1];
    return GetLevelPassword(*level, expected) && lstrcmpi(expected, password) == 0 ? 1 : 0;
}
