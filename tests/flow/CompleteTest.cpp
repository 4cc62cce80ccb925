/*
 * Checks what finishing a level pays, stores and leads to: first the bonus and headline functions
 * on their own, then CompleteLevel run against the live game with its modals answered by queued
 * handlers. Complete puts attempts and seconds into the shared game state, collects the dialog's
 * texts and returns them, and the tests compare these with the settings file, CurrentScore and the
 * recorded starts. Two guard structs change global data, the dialog template and the binding
 * places, and put it back when they go out of scope.
 */
#include <map>

#include "FlowWorld.h"
#include "ResourceTable.h"
#include "board/GameState.h"
#include "flow/Flow.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "settings/Settings.h"
#include "windows/Shell.h"

namespace {

// The bonus starts at 500 times the level and loses a fifth per restart for as long as it is at
// least 500. Level 2 goes 1000, 800, 640, 512, then 409 (409.6 cut to a whole number) and stays
// there, so 30 restarts pay the same as 4. Level 32767 gives 16383500 and after one restart
// 13106800, which does not fit in 16 bits.
TEST(Scoring, LevelBonusShrinksByAFifthPerRestartUntilBelow500)
{
    struct Case {
        int16_t level, attempts;
        int32_t bonus;
    };
    const Case cases[] = {
        {1, 0, 500}, {1, 1, 400}, {1, 7, 400},  {2, 0, 1000},  {2, 1, 800},     {2, 2, 640},
        {2, 3, 512}, {2, 4, 409}, {2, 30, 409}, {10, 3, 2560}, {145, 0, 72500}, {32767, 1, 13106800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelBonus(c.level, c.attempts), c.bonus) << "level " << c.level << ", attempts " << c.attempts;
}

// 3276 seconds is the last time paid in full: 3277 would give 32770, just past 32767, the largest
// signed 16-bit value.
TEST(Scoring, TimeBonusIsTenASecondAndSaturates)
{
    EXPECT_EQ(TimeBonus(0), 0);
    EXPECT_EQ(TimeBonus(57), 570);
    EXPECT_EQ(TimeBonus(3276), 32760);
    EXPECT_EQ(TimeBonus(3277), 32767) << "no wrap to a negative bonus";
    EXPECT_EQ(TimeBonus(32767), 32767);
}

// The cases sit on both sides of each change of text: 0 alone, 1 and 2, 3 and 4, then 5 and a far
// larger number.
TEST(Scoring, HeadlineByAttempts)
{
    const std::map<int16_t, std::string> cases = {
        {0, "Yowser! First Try!"},     {1, "Go Zentron!"},          {2, "Go Zentron!"},
        {3, "Finished! Good Work!"},   {4, "Finished! Good Work!"}, {5, "At last! You did it!"},
        {400, "At last! You did it!"},
    };
    for (const auto& [attempts, text] : cases) EXPECT_EQ(CompletionHeadline(attempts), text) << attempts;
}

class Completion : public FlowWorld {
protected:
    // Enters level afresh, then reaches its exit with the given attempts and seconds left; the
    // dialog's texts are collected and it is closed with "Onward!".
    std::map<int, std::string> Complete(int16_t level, int16_t attempts, int16_t secondsLeft)
    {
        // The start is skipped when the level is already current, so the records, flags and moving
        // things that a test has prepared last until CompleteLevel runs.
        if (Game->Level != level)
            StartLevel(level, 0);
        Game->Attempts = attempts;
        LevelCounters.SecondsLeft = secondsLeft;
        // Cleared after the possible start above, so that both logs hold only what CompleteLevel
        // itself causes.
        starts.clear();
        scripted::ClearModalLog();
        std::map<int, std::string> shown;
        // The texts have to be read inside the handler, while the dialog's window exists. If no
        // dialog appears the map stays empty, and a test's at() throws rather than comparing blank
        // texts.
        OnNextModal([&shown](const scripted::Modal& m) {
            for (int id : {101, 102, 103, 104, 105, 108}) shown[id] = Text(m.hwnd, id);
            return 0;
        });
        CompleteLevel(Windows.BoardWindow);
        return shown;
    }
};

TEST_F(Completion, FirstTryOnLevelOneScoresAndWritesTheRecordThenStartsLevelTwo)
{
    const auto shown = Complete(1, 0, 0);
    EXPECT_EQ(shown.at(101), "Yowser! First Try!");
    EXPECT_EQ(shown.at(102), "Time Bonus:  0");
    EXPECT_EQ(shown.at(103), "Level Bonus:  500");
    EXPECT_EQ(shown.at(108), "Level Score:  500");
    EXPECT_EQ(shown.at(104), "Total Score:  500");
    EXPECT_EQ(shown.at(105), "You have established a time record for this level!");
    EXPECT_EQ(RecordOf(1), "ONE,0,500");
    EXPECT_EQ(Setting(CurrentScoreKey), "500");
    EXPECT_EQ(CurrentScore, 500);
    EXPECT_EQ(Modals(), (std::vector<std::string>{"dialog: DLG_COMPLETE"}));
    EXPECT_EQ(starts, (std::vector<std::string>{"2"}));
    EXPECT_EQ(BusyAfterBanner(), 0);
}

TEST_F(Completion, CurrentLevelIsTheCompletedLevelWhenTheDialogWritesIt)
{
    StartLevel(5, 0);
    std::string during;
    Game->Attempts = 0;
    // Samples the setting while the dialog is open. Read after CompleteLevel has returned, the
    // value would not show that it was already written by then.
    OnNextModal([&during](const scripted::Modal&) {
        during = Setting(CurrentLevelKey);
        return 0;
    });
    CompleteLevel(Windows.BoardWindow);
    EXPECT_EQ(during, "5");
}

// Time and score are each kept at their better value, and only the gain over the old score is
// added to the total. With ALPHA,60,1300 stored, a first try with 50 seconds left scores 1000 +
// 500 = 1500: the time stays 60, the score becomes 1500 and the total grows by 200.
TEST_F(Completion, KeepsTheBetterTimeAndScoreOfACompletedRecord)
{
    struct Case {
        const char* name;
        std::string stored;  // the record of level 2 before the play
        int16_t highest;
        int16_t attempts, seconds;  // the play: level 2, bonus 1000 / 800 / 640...
        const char* message;
        std::string record;  // afterwards
        int32_t scoreAdded;
    };
    // A record without numbers, or one for a level above the highest, counts as not completed. So
    // ALPHA,90,9000 with highest level 1 gives way to 10 seconds and 1000 + 100 = 1100 points, all
    // of them added to the total. In the visited case two restarts leave 640 + 100 = 740.
    const Case cases[] = {
        {"one second better", "ALPHA,40,1400", 5, 0, 41, "You beat the previous time record by 1 second!",
         "ALPHA,41,1410", 10},
        {"two seconds better", "ALPHA,40,1400", 5, 0, 42, "You beat the previous time record by 2 seconds!",
         "ALPHA,42,1420", 20},
        {"time wins the message over score", "ALPHA,40,100", 5, 0, 50,
         "You beat the previous time record by 10 seconds!", "ALPHA,50,1500", 1400},
        {"fewer seconds, higher score", "ALPHA,60,1300", 5, 0, 50,
         "You increased your score on this level by 200 points!", "ALPHA,60,1500", 200},
        {"one point more", "ALPHA,60,1499", 5, 0, 50, "You increased your score on this level by 1 point!",
         "ALPHA,60,1500", 1},
        {"neither", "ALPHA,60,1600", 5, 1, 50, "", "ALPHA,60,1600", 0},
        {"visited only", "ALPHA", 5, 2, 10, "You have established a time record for this level!", "ALPHA,10,740",
         740},
        {"above the highest level", "ALPHA,90,9000", 1, 0, 10,
         "You have established a time record for this level!", "ALPHA,10,1100", 1100},
        {"no record", "", 5, 0, 0, "You have established a time record for this level!", "ALPHA,0,1000", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(2, 0);  // the start itself records the visit and raises the highest level
        // The record and the highest level are set after the start, which would otherwise change
        // them; Complete then finds level 2 current and does not start it again. An empty string
        // becomes null, so that the key is deleted rather than stored blank.
        Record(2, c.stored.empty() ? nullptr : c.stored.c_str());
        SetHighest(c.highest);
        // A total other than zero shows that the gain is added to it and does not replace it.
        CurrentScore = 5000;
        const auto shown = Complete(2, c.attempts, c.seconds);
        EXPECT_EQ(shown.at(105), c.message);
        EXPECT_EQ(RecordOf(2), c.record);
        EXPECT_EQ(CurrentScore, 5000 + c.scoreAdded);
        EXPECT_EQ(Setting(CurrentScoreKey), std::to_string(5000 + c.scoreAdded));
        EXPECT_EQ(shown.at(104), "Total Score:  " + std::to_string(5000 + c.scoreAdded));
    }
}

TEST_F(Completion, CloseBoxActsAsOnwardWhileEscIsIgnored)
{
    StartLevel(3, 0);
    bool stillOpenAfterEsc = false;
    // Both handlers serve the same dialog in turn. Returning -1 leaves the outcome to the button
    // press or close made inside the handler; as IDCANCEL does not end the dialog, the second
    // handler gets to see it still open. The single entry in the modal log confirms that no second
    // dialog was shown.
    OnNextModal([](const scripted::Modal& m) {
        scripted::PressButton(m.hwnd, IDCANCEL);  // what Esc sends
        return -1;
    });
    OnNextModal([&stillOpenAfterEsc](const scripted::Modal& m) {
        stillOpenAfterEsc = IsWindow(m.hwnd) != 0;
        scripted::Close(m.hwnd);
        return -1;
    });
    starts.clear();
    CompleteLevel(Windows.BoardWindow);
    EXPECT_TRUE(stillOpenAfterEsc);
    EXPECT_EQ(starts, (std::vector<std::string>{"4"}));
    EXPECT_EQ(scripted::ModalLog().size(), 1u);
}

// Level Complete's template is taken away for one test, so that the dialog cannot be shown.
struct NoCompleteDialog {
    // Kept so that the destructor can register the same data again. It stays null when the
    // template was not found, which the test asserts against before relying on the guard.
    const void* original = nullptr;
    DWORD size = 0;
    NoCompleteDialog()
    {
        HRSRC found = FindResource(ProgramInstance, "DLG_COMPLETE", RT_DIALOG);
        HGLOBAL loaded = found ? LoadResource(ProgramInstance, found) : 0;
        original = loaded ? LockResource(loaded) : nullptr;
        size = found ? SizeofResource(ProgramInstance, found) : 0;
        FreeResource(loaded);
        FreeResource(found);
        // An entry of the same name without data takes the place of the real template for as long
        // as the guard lives.
        const ResourceDef gone = {5, "DLG_COMPLETE", nullptr, 0};
        RegisterResources(&gone, 1);
    }
    // Runs on an early return from a failed ASSERT too, so later tests find the dialog again. With
    // nothing saved there is nothing to put back.
    ~NoCompleteDialog()
    {
        const ResourceDef back = {5, "DLG_COMPLETE", original, size};
        if (original)
            RegisterResources(&back, 1);
    }
};

// Covers both ways out of a level: 2 leads on to level 3, and 40 leads to the ending. In both, the
// record, the total and the current level setting must keep the values planted beforehand,
// although play moves on.
TEST_F(Completion, ADialogThatCannotBeShownScoresNothingAndPlayGoesOn)
{
    struct Case {
        int16_t level;
        bool ending;
    };
    for (const Case c : {Case{2, false}, Case{40, true}}) {
        SCOPED_TRACE(c.level);
        StartLevel(c.level, 0);
        ASSERT_EQ(BusyAfterBanner(), 0);
        // The start has already written a visit record, so the later comparison is with that text
        // and not with a missing key.
        const std::string visit = RecordOf(c.level);
        CurrentScore = 300;
        WriteLongSetting(SettingCurrentScore, 300);
        WriteSetting(SettingCurrentLevel, 1);
        Game->Attempts = 0;
        LevelCounters.SecondsLeft = 20;
        starts.clear();
        {
            NoCompleteDialog gone;
            ASSERT_NE(gone.original, nullptr);
            CompleteLevel(Windows.BoardWindow);
        }
        EXPECT_EQ(RecordOf(c.level), visit);
        EXPECT_EQ(CurrentScore, 300);
        EXPECT_EQ(Setting(CurrentScoreKey), "300");
        EXPECT_EQ(Setting(CurrentLevelKey), "1");
        if (c.ending) {
            EXPECT_TRUE(starts.empty());
            EXPECT_EQ(Game->EndingCounter, 1);
            EXPECT_EQ(BusyCount, 0);
        } else {
            EXPECT_EQ(starts, (std::vector<std::string>{std::to_string(c.level + 1)}));
            EXPECT_EQ(BusyAfterBanner(), 0);
        }
    }
}

TEST_F(Completion, StoryAfterLevels50To140AndNoOther)
{
    struct Case {
        int16_t level;
        bool story;
    };
    // The story levels are the tens from 50 to 140. 49 lies just below them, 145 lies inside the
    // range without being a ten, and 150 is a ten beyond the upper end.
    for (const Case c :
         {Case{50, true}, Case{60, true}, Case{140, true}, Case{49, false}, Case{145, false}, Case{150, false}}) {
        SCOPED_TRACE(c.level);
        Complete(c.level, 0, 0);
        std::vector<std::string> expected = {"dialog: DLG_COMPLETE"};
        // The story box comes after the completion dialog, and the next level still starts once it
        // is answered.
        if (c.story)
            expected.push_back(std::string("box: ") + StoryMessage(c.level));
        EXPECT_EQ(Modals(), expected);
        if (c.story) {
            const scripted::Modal& box = scripted::ModalLog().back();
            EXPECT_EQ(box.type, MB_OK) << "OK alone, no icon";
            EXPECT_EQ(box.owner, Windows.MainWindow);
            EXPECT_EQ(box.caption, "Quibbix");
        }
        EXPECT_EQ(starts, (std::vector<std::string>{std::to_string(c.level + 1)}));
        EXPECT_EQ(Game->EndingCounter, 0);
    }
}

TEST_F(Completion, StoryTextsAreDistinctAndOfTheirLength)
{
    std::vector<std::string> seen;
    // Visits ten levels. The cast is there because level + 10 is computed as int. Comparing each
    // text with all earlier ones covers every pair.
    for (int16_t level = 50; level <= 140; level = int16_t(level + 10)) {
        const std::string text = StoryMessage(level);
        EXPECT_GE(text.size(), 60u) << level;
        EXPECT_LE(text.size(), 131u) << level;
        for (const std::string& other : seen) EXPECT_NE(text, other);
        seen.push_back(text);
    }
}

// Restores the binding places after a test that rewrites them, as a bound copy would hold them.
struct BoundLevels {
    uint8_t saved[sizeof BindingPlaces];
    BoundLevels()
    {
        // The bytes go through a volatile pointer so that the memory itself is read and written,
        // whatever the compiler may know about the initial values.
        for (size_t i = 0; i < sizeof saved; ++i)
            saved[i] = reinterpret_cast<volatile uint8_t*>(&BindingPlaces)[i];
    }
    ~BoundLevels()
    {
        for (size_t i = 0; i < sizeof saved; ++i)
            reinterpret_cast<volatile uint8_t*>(&BindingPlaces)[i] = saved[i];
    }
    // Stores the low byte first: 50 becomes 0x32, 0x00. The parameter refers to an array of
    // exactly two bytes, so a place of another size does not compile.
    static void Set(volatile uint8_t (&place)[2], uint16_t value)
    {
        place[0] = uint8_t(value);
        place[1] = uint8_t(value >> 8);
    }
};

// The two level numbers are held in several places, and CompleteLevel goes by
// TransitionLevelValue[1] and LastLevelValue[2]. The cases that write the other places name level
// 39 there and still expect level 40 to start. A level has to equal one of the numbers to bring
// the ending: with 38 and 40 bound, 39 does not.
TEST_F(Completion, TheEndingFollowsTheTransitionAndTheLastLevelAsTheProgramFileBindsThem)
{
    struct Case {
        const char* name;
        uint16_t transition, last;
        bool otherInstances;  // written to the instances that CompleteLevel does not read
        int16_t level;
        bool ending;
    };
    const Case cases[] = {
        {"shipped transition level", 38, 40, false, 38, true},
        {"shipped last level", 38, 40, false, 40, true},
        {"between them", 38, 40, false, 39, false},
        {"bound transition on a story level tells no story", 50, 40, false, 50, true},
        {"bound copy moves the transition on", 50, 40, false, 38, false},
        {"bound last level", 38, 60, false, 60, true},
        {"a last level beyond the set", 38, 65535, false, 40, false},
        {"other instances name the level as transition", 39, 40, true, 39, false},
        {"other instances name the level as last", 38, 39, true, 39, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the bytes one case writes are put back before the next case
        // writes its own.
        BoundLevels bound;
        if (c.otherInstances) {
            BoundLevels::Set(BindingPlaces.TransitionLevelValue[0], c.transition);
            BoundLevels::Set(BindingPlaces.LastLevelValue[0], c.last);
            BoundLevels::Set(BindingPlaces.LastLevelValue[1], c.last);
        } else {
            BoundLevels::Set(BindingPlaces.TransitionLevelValue[1], c.transition);
            BoundLevels::Set(BindingPlaces.LastLevelValue[2], c.last);
        }
        StartLevel(c.level, 0);
        ASSERT_EQ(BusyAfterBanner(), 0);
        // Set to values other than zero so that the ending's reset of both can be seen.
        Game->HeroSliding = 1;
        Game->DeathReason = 3;
        // Something moving, so that the ending has lists to empty.
        const int16_t x = Game->HeroX == 5 ? 6 : 5;
        ASSERT_EQ(AddCreature(0x40, x, Game->HeroY, 0, -1, 1), 1);
        MoverRecord* slider = AddSlider();
        ASSERT_NE(slider, nullptr);
        *slider = MoverRecord{0x0A, x, int16_t(Game->HeroY + 1), 0, 1, 0};
        // Asserted before the completion, so that a count of 0 afterwards means the list was
        // emptied and not that it was never filled.
        ASSERT_EQ(Game->CreatureList.count, 1);
        ASSERT_EQ(Game->SliderList.count, 1);
        Complete(c.level, 0, 0);
        if (c.ending) {
            EXPECT_EQ(Modals(), (std::vector<std::string>{"dialog: DLG_COMPLETE"}));
            EXPECT_TRUE(starts.empty());
            EXPECT_EQ(Game->Level, c.level);
            EXPECT_EQ(Game->EndingCounter, 1);
            EXPECT_EQ(Game->HeroSliding, 0);
            EXPECT_EQ(Game->DeathReason, 0);
            EXPECT_EQ(Game->SliderList.count, 0);
            EXPECT_EQ(Game->CreatureList.count, 0);
            EXPECT_NE(Game->SliderList.block, nullptr) << "the memory stays";
            EXPECT_NE(Game->CreatureList.block, nullptr);
            // The ending shows no start banner, so BusyCount is read as it stands. In the other
            // branch the banner of the next level has to be dismissed first.
            EXPECT_EQ(BusyCount, 0);
        } else {
            EXPECT_EQ(starts, (std::vector<std::string>{std::to_string(c.level + 1)}));
            EXPECT_EQ(Game->EndingCounter, 0);
            EXPECT_EQ(BusyAfterBanner(), 0);
        }
    }
}

}  // namespace
