// Level sets, score files and a temporary Windows folder for the manager's tests, and a main
// window created the way the program creates it, with its dialogs answered by the test.
#pragma once

#include "Dialogs.h"
#include "MainUnit.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// One field-area entry: type, then its data (the length byte is the data's size unless given).
struct TestField {
    uint8_t Type;
    std::string Data;
    int Length = -1;
};
TestField Title(const std::string& text);
TestField Hint(const std::string& text);
TestField Scrambled(const std::string& text);  // each byte ^ 0x99, then a plain zero

struct TestRecord {
    uint16_t Number = 1;
    uint16_t Time = 0;
    uint16_t Quibs = 0;
    std::vector<TestField> Fields;
    std::string TopLayer, BottomLayer;
    int SizeAdjust = 0;  // added to the true RecordSize
};

std::string LevelSetBytes(const std::vector<TestRecord>& records, uint32_t signature = 0x0002AAAC);
void WriteFile(const fs::path& path, const std::string& bytes);
std::string ReadFile(const fs::path& path);

QApplication& TestApp();

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the four forms with the given command line; the program folder is ExeDir.
    void Start(std::vector<std::string> args = {});
    // A level set at Dir / name with the given records.
    std::string MakeSet(const std::string& name, const std::vector<TestRecord>& records,
                        uint32_t signature = 0x0002AAAC);
    // Writes a [section] with key=value lines to QXScore.ini in the Windows folder.
    void WriteScores(const std::string& section, const std::vector<std::pair<std::string, std::string>>& keys);
    std::string ScoreValue(const std::string& section, const std::string& key);
    void Open(const std::string& path);  // as "&Open..." does with the chosen file
    void Select(int row);  // a mouse click on the row in the level list
    void SelectNoLevel();  // leaves the level list without a current or selected row
    void DoubleClick(int row);  // a mouse double-click on the row

    std::string Field(QWidget* control) const;  // the text a line edit, memo, label shows
    bool Bold(QWidget* control) const;
    bool Italic(QWidget* control) const;
    std::vector<std::string> ListEntries() const;
    // Changes the main window's settings, as a save of the Options dialog would.
    void ChangeSettings(const std::function<void(TManagerSettings&)>& change);
    template <class T, class V>
    void SetOption(T TManagerSettings::*field, V value)
    {
        ChangeSettings([&](TManagerSettings& settings) { settings.*field = value; });
    }
    void SetProgramPath(int program, const std::string& path);

    fs::path Root, Dir, WinDir, ExeDir;
    std::vector<MessageRecord> Messages;
    std::deque<int> Answers;  // answers for the message dialogs, mrOk when empty
    std::deque<std::optional<std::string>> FileAnswers;
    std::vector<FileDialogRequest> FileRequests;
    std::function<int(QWidget*)> OnModal;  // answers the manager's own modal forms
    std::vector<std::string> ModalForms;  // the class names of the forms shown
};

// Polls until path exists (a started program runs on its own); false after a generous wait.
bool WaitForFile(const fs::path& path);
