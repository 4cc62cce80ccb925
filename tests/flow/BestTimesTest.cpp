/*
 * Opens the Best Times dialog through its menu command and plays the user with handlers queued by
 * OnNextModal. A test sets the records and the highest level, queues its handlers in the order
 * they will be needed, and then calls Open, which returns once the dialog has closed. Handlers
 * copy texts out while the window exists, and most checks follow afterwards. A handler that
 * returns -1 leaves the dialog running for the next one, while other values act as the button
 * pressed.
 */
#include "FlowWorld.h"
#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "flow/Flow.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "windows/MenuCommands.h"
#include "windows/Shell.h"

namespace {

class BestTimes : public FlowWorld {
protected:
    // Clears the starts and the modal log first, so that they hold only what this opening causes.
    // Handlers left unused are dropped at the end and cannot answer a later dialog.
    void Open()
    {
        starts.clear();
        scripted::ClearModalLog();
        SendMessage(Windows.MainWindow, WM_COMMAND, CmdBestTimes, 0);
        scripted::ClearAnswers();
    }
};

// Level 1 has a record without a time or score, so it counts as not completed, just like level 3,
// which has no record. The total comes from CurrentScore, not from the 12345 points listed. Go To
// is disabled while no line is selected.
TEST_F(BestTimes, ListsEveryLevelUpToTheHighestReached)
{
    SetHighest(3);
    Record(1, "ONE");
    Record(2, "ALPHA,180,12345");
    Record(4, "L4,9,999");  // above the highest level: never listed
    CurrentScore = 54321;
    std::vector<std::string> lines;
    std::string count, total;
    bool goToEnabled = true;
    OnNextModal([&](const scripted::Modal& m) {
        lines = ListLines(m.hwnd, BestTimesListId);
        count = Text(m.hwnd, BestTimesCountId);
        total = Text(m.hwnd, BestTimesScoreId);
        goToEnabled = IsWindowEnabled(GetDlgItem(m.hwnd, BestTimesGoToId)) != 0;
        return IDOK;
    });
    Open();
    EXPECT_EQ(lines, (std::vector<std::string>{"Level 1:  not completed", "Level 2:  180 seconds, 12345 points",
                                               "Level 3:  not completed"}));
    EXPECT_EQ(count, "You have completed 1 level.");
    EXPECT_EQ(total, "Your total score is 54321 points.");
    EXPECT_FALSE(goToEnabled);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(PauseCount, 0);
}

TEST_F(BestTimes, CountsInPluralAndSaysWhenNothingWasReached)
{
    struct Case {
        int16_t highest;
        std::vector<std::string> lines;
        const char* count;
    };
    // Levels 1 and 2 have records throughout, yet a highest level of 0 or below lists neither. A
    // time of 0 seconds still counts as completed.
    const Case cases[] = {
        {0, {"No levels completed."}, "You have completed 0 levels."},
        {-3, {"No levels completed."}, "You have completed 0 levels."},
        {2,
         {"Level 1:  0 seconds, 500 points", "Level 2:  1 seconds, 1010 points"},
         "You have completed 2 levels."},
    };
    Record(1, "ONE,0,500");
    Record(2, "ALPHA,1,1010");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        SetHighest(c.highest);
        std::vector<std::string> lines;
        std::string count;
        OnNextModal([&](const scripted::Modal& m) {
            lines = ListLines(m.hwnd, BestTimesListId);
            count = Text(m.hwnd, BestTimesCountId);
            return IDCANCEL;
        });
        Open();
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(BestTimes, GoToOnTheCurrentLevelRestartsItAfreshWithoutAQuestion)
{
    SetHighest(5);
    StartLevel(5, 0);
    ASSERT_EQ(BusyAfterBanner(), 0);
    // A non-zero count, so that the 0 checked at the end proves a fresh start.
    Game->StepsThisAttempt = 12;
    OnNextModal([](const scripted::Modal& m) {
        // List positions start at 0, so 4 is level 5, the level being played. The modal log then
        // shows that no password prompt came up.
        scripted::SelectListItem(m.hwnd, BestTimesListId, 4);
        return -1;
    });
    OnNextModal([](const scripted::Modal&) { return BestTimesGoToId; });
    starts.clear();
    Open();
    EXPECT_EQ(Modals(), (std::vector<std::string>{"dialog: DLG_BESTTIMES"}));
    EXPECT_EQ(starts, (std::vector<std::string>{"5"}));
    EXPECT_EQ(Game->StepsThisAttempt, 0);
}

// Goes through the prompt twice within one opening of Best Times: a double click leads to the
// cancelled prompt, Go To to the accepted one.
TEST_F(BestTimes, GoToAsksForTheLevelsPasswordAndACancelKeepsTheListOpen)
{
    SetHighest(3);
    int16_t pausedInPrompt = -1;
    bool listStillOpen = false;
    // Double click on level 3's line: the prompt, owned by Best Times, cancelled.
    HWND bestTimes = 0;
    OnNextModal([&bestTimes](const scripted::Modal& m) {
        bestTimes = m.hwnd;
        scripted::DoubleClickListItem(m.hwnd, BestTimesListId, 2);
        return -1;
    });
    OnNextModal([&](const scripted::Modal& m) {
        EXPECT_EQ(m.owner, bestTimes);
        // Read inside the prompt because both pauses are over by the time Open returns.
        pausedInPrompt = PauseCount;
        return IDCANCEL;
    });
    OnNextModal([&](const scripted::Modal& m) {
        // The same window handle shows that the dialog survived the cancel and was not opened
        // anew. Level 3 is still selected, so Go To needs no second click on the list.
        listStillOpen = m.hwnd == bestTimes;
        return BestTimesGoToId;  // again, and this time the right password
    });
    OnNextModal([](const scripted::Modal& m) {
        scripted::SetControlText(m.hwnd, PromptEditId, "bravo");
        return IDOK;
    });
    Open();
    EXPECT_EQ(Modals(),
              (std::vector<std::string>{"dialog: DLG_BESTTIMES", "dialog: DLG_PASSWORD", "dialog: DLG_PASSWORD"}));
    EXPECT_TRUE(listStillOpen);
    EXPECT_EQ(pausedInPrompt, 2) << "Best Times' pause and the prompt's own";
    EXPECT_EQ(starts, (std::vector<std::string>{"3"}));
    EXPECT_EQ(PauseCount, 0);
}

}  // namespace
