/*
 * Sets up and takes down the running game around each test, and gives the tests short ways to read
 * and write its settings and modals. The test folder is prepared once per run; SetUp then deletes
 * the settings, starts the program and dismisses the first banner before it begins recording.
 * TearDown undoes the global state, as the next test uses the same process.
 */
#include "FlowWorld.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "Profile.h"
#include "ScratchFolder.h"
#include "board/GameState.h"
#include "board/Observers.h"
#include "flow/Flow.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "settings/Settings.h"
#include "windows/MenuCommands.h"
#include "windows/Shell.h"

namespace fs = std::filesystem;

void FlowWorld::SetUpTestSuite()
{
    // One folder for the whole run, removed when the test program ends.
    static const ScratchFolder folder("flowtest-");
    static bool ready = false;
    // Called once for each test suite, but the folder, WINDIR and the current directory belong to
    // the process, so later calls return here.
    if (ready)
        return;
    ready = true;
    fs::copy_file(QX_FLOW_LEVELS, folder / DataFileName(), fs::copy_options::overwrite_existing);
    setenv("WINDIR", folder.string().c_str(), 1);
    fs::current_path(folder.path());
}

void FlowWorld::SetUp()
{
    fs::remove(ProfilePath(SettingsFileName()));
    scripted::Enable();
    HINSTANCE instance = scripted::Start();
    Shell.IgnorePasswords = 0;
    CurrentScore = 0;
    ASSERT_TRUE(RegisterWindowClasses(instance));
    ASSERT_TRUE(CreateGameWindows(instance, SW_SHOWNORMAL));
    Shell.MessageLoopStarted = 1;
    Pump();
    // The start-of-level banner holds play until a key; tests begin with the game running.
    scripted::Key(VK_SPACE);
    Pump();
    ASSERT_EQ(BusyCount, 0);
    ASSERT_EQ(Game->Level, 1);
    // Installed after the first level has started, so that start is not in the list. The lambda
    // holds this, so TearDown has to remove it before the fixture is destroyed.
    SetGameObservers({.LevelStart = [this](int16_t level, int16_t restart) {
        starts.push_back(std::to_string(level) + (restart ? " restart" : ""));
    }});
    scripted::ClearModalLog();
}

void FlowWorld::TearDown()
{
    SetGameObservers({});
    scripted::ClearAnswers();
    scripted::Reset();
    ReleaseAfterMessageLoop();
    BusyCount = 0;
    PauseCount = 0;
}

void FlowWorld::Pump() { scripted::Pump(Accelerators, Windows.MainWindow); }

int16_t FlowWorld::BusyAfterBanner()
{
    scripted::Key(VK_SPACE);
    Pump();
    return BusyCount;
}

void FlowWorld::Record(int level, const char* value)
{
    const std::string key = "Level" + std::to_string(level);
    WritePrivateProfileString(SettingsSection(), key.c_str(), value, SettingsFileName());
}

std::string FlowWorld::RecordOf(int level) { return Setting(("Level" + std::to_string(level)).c_str()); }

void FlowWorld::SetHighest(int level) { WriteSetting(SettingHighestLevel, int16_t(level)); }

std::string FlowWorld::Setting(const char* key)
{
    char buffer[512];
    // The default tells a missing key from one stored with an empty value.
    GetPrivateProfileString(SettingsSection(), key, "<none>", buffer, sizeof buffer, SettingsFileName());
    return buffer;
}

std::vector<std::string> FlowWorld::Modals()
{
    std::vector<std::string> out;
    for (const scripted::Modal& m : scripted::ModalLog())
        if (m.isDialog) {
            std::string name = m.templateName;
            // Upper case makes the log independent of how a caller spells the template name. The
            // cast is needed because toupper is undefined for negative char values.
            for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
            out.push_back("dialog: " + name);
        } else {
            out.push_back("box: " + m.text);
        }
    return out;
}

std::string Text(HWND dialog, int id) { return scripted::ControlText(dialog, id); }

std::vector<std::string> ListLines(HWND dialog, int id)
{
    std::vector<std::string> out;
    // An error is returned as -1, so the loop does not run and the result is empty.
    const LRESULT count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char line[256] = "";
        SendDlgItemMessage(dialog, id, LB_GETTEXT, WPARAM(i), PtrParam(line));
        out.push_back(line);
    }
    return out;
}
