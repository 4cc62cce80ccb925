/*
 * Drives the Go To dialog through its menu command and checks which level it starts, or how it
 * refuses, then checks the behaviour shared by four dialogs. Run queues the handlers and gathers
 * the outcome in one struct; the table test sets up records and the password switch before each
 * call and looks at the level, the starts and PauseCount after it.
 */
#include "FlowWorld.h"
#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "flow/Flow.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "plxaux.h"
#include "windows/MenuCommands.h"
#include "windows/Shell.h"

namespace {

class GoTo : public FlowWorld {
protected:
    struct Outcome {
        std::string message;  // the refusal shown, empty when the dialog chose a level
        int focusField = 0;  // the field focused after the refusal
        bool selected = false;
    };
    // Opens Go To from the menu, types both fields and presses OK once; a refusal is answered and
    // the dialog then cancelled.
    Outcome Run(const char* number, const char* password)
    {
        Outcome out;
        // The three handlers are used in order: the dialog is filled in and confirmed, a refusal
        // box is answered, and the dialog that is still open is examined and cancelled. An
        // accepted entry uses only the first.
        OnNextModal([=](const scripted::Modal& m) {
            scripted::SetControlText(m.hwnd, GoToLevelEditId, number);
            scripted::SetControlText(m.hwnd, GoToPasswordEditId, password);
            return IDOK;
        });
        OnNextModal([&out](const scripted::Modal& m) {
            out.message = m.text;
            EXPECT_EQ(m.type, MB_ICONEXCLAMATION | MB_OK);
            return 0;
        });
        OnNextModal([&out](const scripted::Modal& m) {
            HWND focus = GetFocus();
            out.focusField = GetDlgCtrlID(focus);
            const LRESULT sel = SendMessage(focus, EM_GETSEL, 0, 0);
            // EM_GETSEL returns the start of the selection in the low word and its end in the high
            // word, so 0 and the text length mean that all of it is selected. An empty field
            // passes as well, with 0 for both.
            out.selected = LOWORD(DWORD(sel)) == 0 && HIWORD(DWORD(sel)) == GetWindowTextLengthOf(focus);
            return IDCANCEL;
        });
        starts.clear();
        scripted::ClearModalLog();
        SendMessage(Windows.MainWindow, WM_COMMAND, CmdGoTo, 0);
        // After an accepted entry two handlers are left over. They refer to the local out and
        // would otherwise answer a later modal.
        scripted::ClearAnswers();
        return out;
    }
    static WORD GetWindowTextLengthOf(HWND hwnd)
    {
        char text[256];
        return WORD(GetWindowText(hwnd, text, sizeof text));
    }
};

TEST_F(GoTo, ByNumberPasswordOrBoth)
{
    struct Case {
        const char* name;
        const char* number;
        const char* password;
        int16_t ignore;
        std::vector<int> visited;
        int16_t goesTo;  // 0: refused
        const char* message;
        int focusField;
    };
    const char* invalidNumber = "That is not a valid level number.";
    const char* validPassword = "You must enter a valid password.";
    // The order of the cases matters, because starting a level records a visit to it. Level 4 and
    // level 145 are refused before the cases that enter them, and level 3 counts as unvisited
    // again only because the cases listing it as visited delete its record at their end.
    const Case cases[] = {
        {"password alone finds the first level holding it", "", "alpha", 0, {}, 2, nullptr, 0},
        {"a second password field counts in the search", "", "secondpw", 0, {}, 6, nullptr, 0},
        {"a long password field matches by nine characters", "", "LONGPASSWORDX", 0, {}, 5, nullptr, 0},
        {"number and its password", "3", "BRAVO", 0, {}, 3, nullptr, 0},
        {"a visited level by its number alone", "3", "", 0, {3}, 3, nullptr, 0},
        {"a visited level with a wrong password", "3", "WRONG", 0, {3}, 3, nullptr, 0},
        {"level 1 whatever the password", "1", "WRONG", 0, {}, 1, nullptr, 0},
        {"an unvisited level with a wrong password", "3", "WRONG", 0, {}, 0, validPassword, GoToPasswordEditId},
        {"an unvisited level without a password field", "4", "", 0, {}, 0, validPassword, GoToPasswordEditId},
        {"an unknown password", "", "NOSUCH", 0, {}, 0, validPassword, GoToPasswordEditId},
        {"both empty", "", "", 0, {}, 0, "You must enter a level and/or password.", GoToLevelEditId},
        {"zero and no password", "0", "", 0, {}, 0, "You must enter a level and/or password.", GoToLevelEditId},
        {"above the level count", "152", "L152", 0, {}, 0, invalidNumber, GoToLevelEditId},
        {"above 32767", "40000", "", 1, {}, 0, invalidNumber, GoToLevelEditId},
        {"letters", "12a", "L12", 0, {}, 0, invalidNumber, GoToLevelEditId},
        {"ignored passwords go by number", "4", "", 1, {}, 4, nullptr, 0},
        {"ignored passwords still guard 145", "145", "", 1, {}, 0, validPassword, GoToPasswordEditId},
        {"145 by its password", "145", "guard", 1, {}, 145, nullptr, 0},
        {"ignored passwords still search", "", "BRAVO", 1, {}, 3, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case goes to level 9, so an accepted choice always changes the level and is seen as a
        // start, and a refusal leaves 9 in place.
        StartLevel(9, 0);
        ASSERT_EQ(BusyAfterBanner(), 0);
        // The stored password matches none of those typed: having a record is enough to count as
        // visited.
        for (int level : c.visited) Record(level, "VISITED");
        Shell.IgnorePasswords = c.ignore;
        const Outcome out = Run(c.number, c.password);
        if (c.goesTo) {
            EXPECT_EQ(out.message, "");
            EXPECT_EQ(starts, (std::vector<std::string>{std::to_string(c.goesTo)}));
            EXPECT_EQ(Game->Level, c.goesTo);
        } else {
            EXPECT_EQ(out.message, c.message);
            EXPECT_EQ(out.focusField, c.focusField);
            EXPECT_TRUE(out.selected);
            EXPECT_TRUE(starts.empty());
            EXPECT_EQ(Game->Level, 9);
        }
        // Holds for both outcomes: whether a level was chosen or the dialog cancelled, no pause
        // may be left behind.
        EXPECT_EQ(PauseCount, 0);
        for (int level : c.visited) Record(level, nullptr);
    }
}

TEST_F(GoTo, ChoosingTheCurrentLevelDoesNotRestartIt)
{
    StartLevel(3, 0);
    ASSERT_EQ(BusyAfterBanner(), 0);
    // A mark that a restart would wipe out. GoToChosenLevel shows below that the dialog did accept
    // level 3 and was not merely cancelled.
    Game->StepsThisAttempt = 7;
    const Outcome out = Run("3", "bravo");
    EXPECT_EQ(out.message, "");
    EXPECT_EQ(GoToChosenLevel, 3);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(Game->StepsThisAttempt, 7);
}

// Every dialog: the collection library's look first, its paint of the controls, and the close box
// as Cancel (Level Complete: as "Onward!").
using Dialogs = FlowWorld;

TEST_F(Dialogs, ShareOneShape)
{
    struct Case {
        const char* name;
        DLGPROC proc;
        int closedResult;
    };
    const Case cases[] = {
        {"DLG_GOTO", GOTOLEVELMSGPROC, 0},
        {"DLG_PASSWORD", PASSWORDMSGPROC, 0},
        {"DLG_BESTTIMES", BESTTIMESMSGPROC, 0},
        {"DLG_COMPLETE", COMPLETEMSGPROC, 1},  // its close box is "Onward!"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The library's counts run on through the whole program, so only the difference from this
        // snapshot says anything about the dialog at hand.
        const PlxCallCounts before = PlxCalls();
        PlxCallCounts during{};
        scripted::QueueHandler([&during](const scripted::Modal& m) {
            // Counted while the dialog is still open, so that calls made during its closing are
            // left out.
            during = PlxCalls();
            scripted::Close(m.hwnd);
            return -1;
        });
        // The dialog procedure is run directly, without the menu command that would normally open
        // it, so the result is the one the close box produces.
        const int result = DialogBox(ProgramInstance, c.name, Windows.MainWindow, c.proc);
        EXPECT_EQ(result, c.closedResult);
        // The start of a dialog must reach the library exactly once, whereas painting may ask it
        // any number of times, so there more than before is enough.
        EXPECT_EQ(during.initDialog, before.initDialog + 1);
        EXPECT_GT(during.dialogPaint, before.dialogPaint) << "control colours come from the library";
    }
}

}  // namespace
