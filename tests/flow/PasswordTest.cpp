/*
 * Checks the password guard on levels in three steps: reading a level's password from the level
 * set, judging from the player's record whether a level is open, and asking in a dialog before a
 * level change. The expected passwords are those of the level set that FlowWorld plays. Dialog
 * tests queue their callbacks with OnNextModal before the call, and these are used up in order, by
 * the prompt and by the message boxes it opens. A callback that returns a button's id presses it,
 * while -1 leaves the dialog open for the next callback.
 */
#include <cstring>

#include "FlowWorld.h"
#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "windows/MenuCommands.h"
#include "windows/Shell.h"

namespace {

using Passwords = FlowWorld;

TEST_F(Passwords, LevelPasswordIsTheFirstPasswordFieldCutToNineCharacters)
{
    struct Case {
        int16_t level;
        const char* password;  // null: none
    };
    // Level 5 shows the cut: "LONGPASSWORD" comes back as "LONGPASSW". Level 3 shows that the
    // stored case is kept. Levels 4 and 152 have no password, and 0 and -1 lie below the first
    // level.
    const Case cases[] = {
        {1, "ONE"},     {2, "ALPHA"},  {3, "bravo"},   {4, nullptr}, {5, "LONGPASSW"},
        {6, "CHARLIE"},  // after more than 400 bytes of title and hint
        {145, "GUARD"}, {151, "L151"}, {152, nullptr}, {0, nullptr}, {-1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        char password[16];
        // With the buffer full of '#', a password stored without its closing zero would run on
        // into the filler and fail the comparison.
        std::memset(password, '#', sizeof password);
        const int16_t found = GetLevelPassword(c.level, password);
        EXPECT_EQ(found, c.password ? 1 : 0);
        if (c.password) {
            EXPECT_STREQ(password, c.password);
        }
    }
}

TEST_F(Passwords, ALevelIsOpenWhenItsRecordHoldsItsCurrentPassword)
{
    struct Case {
        int16_t level;
        const char* record;  // null: no record
        int16_t open;
    };
    // Begins with the right password but has 300 more characters before the comma, so a comparison
    // of the first letters alone would wrongly open the level. The string has to outlive the
    // table, which keeps a pointer into it.
    const std::string longRecord = "ALPHA" + std::string(300, 'X') + ",3,4";
    // The record's text up to the first comma has to equal the password in full, without regard to
    // case: "alpha,5,900" opens level 2, while "ALPH" and "ALPHAX" do not. Level 4 has no
    // password, and an empty record does not open it. Levels up to 1 need no record.
    const Case cases[] = {
        {1, nullptr, 1},
        {0, nullptr, 1},
        {-4, nullptr, 1},
        {2, "ALPHA", 1},
        {2, "alpha,5,900", 1},
        {3, "BRAVO", 1},
        {2, "ALPH", 0},
        {2, "ALPHAX", 0},
        {2, longRecord.c_str(), 0},
        {2, nullptr, 0},
        {4, "", 0},
        {5, "LONGPASSW", 1},
        {5, "LONGPASSWORD", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + (c.record ? c.record : "<none>"));
        Record(c.level, c.record);
        EXPECT_EQ(IsLevelOpen(c.level), c.open);
        // A null record removes the entry, so no case leaves one for the next.
        Record(c.level, nullptr);
    }
}

TEST_F(Passwords, WithoutItsLevelSetNoLevelIsOpenAndNoneIsGuarded)
{
    char saved[DataFileNameWidth];
    // The data file name is a field shared by the whole program, so its full width is saved before
    // it is overwritten.
    for (size_t i = 0; i < DataFileNameWidth; ++i) saved[i] = BindingPlaces.DataFileNameField[i];
    const char missing[] = "NONE.DAT";
    // sizeof counts the closing zero, so the new name is ended even where the old one was longer.
    for (size_t i = 0; i < sizeof missing; ++i) BindingPlaces.DataFileNameField[i] = missing[i];
    Record(2, "ALPHA");
    char password[16];
    const int16_t found = GetLevelPassword(2, password);
    const int16_t open = IsLevelOpen(2);
    // Level 3 has no record here and would normally bring up the prompt; with no password to be
    // found there is nothing to ask for.
    const int16_t mayGo = AskLevelPassword(Windows.MainWindow, 3);
    int16_t target = 0;
    const int16_t search = CheckGoToTarget(&target, "ALPHA");
    // The name is put back before the first check. The results wait in local variables until then,
    // so a failed check cannot leave the wrong name behind.
    for (size_t i = 0; i < DataFileNameWidth; ++i) BindingPlaces.DataFileNameField[i] = saved[i];
    EXPECT_EQ(found, 0);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(mayGo, 1);
    EXPECT_EQ(search, 0);
    EXPECT_TRUE(scripted::ModalLog().empty());
    EXPECT_EQ(PauseCount, 0);
}

TEST_F(Passwords, TheLevelChangeAsksOnlyForAGuardedLevel)
{
    struct Case {
        const char* name;
        int16_t current, level;
        int16_t ignore;
        const char* record;  // of level
        bool prompt;
    };
    // Ignoring passwords depends on the level being left: from 145 to 3 the prompt still comes,
    // from 144 to 145 it does not. A record with an outdated password, "OMEGA" for level 2, counts
    // as no visit.
    const Case cases[] = {
        {"the current level", 2, 2, 0, nullptr, false},
        {"an open level", 1, 2, 0, "ALPHA", false},
        {"a level without a password", 1, 4, 0, nullptr, false},
        {"ignored passwords", 1, 3, 1, nullptr, false},
        {"ignored passwords do not lift the guard when leaving 145", 145, 3, 1, nullptr, true},
        {"ignored passwords apply when entering 145", 144, 145, 1, nullptr, false},
        {"a visited level whose password has changed", 1, 2, 0, "OMEGA", true},
        {"a level never visited", 1, 3, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(c.current, 0);
        // Written after StartLevel, so nothing that the start stores can replace the case's
        // record. For the current level, null also takes away any record of its own.
        Record(c.level, c.record);
        Shell.IgnorePasswords = c.ignore;
        scripted::ClearModalLog();
        OnNextModal([](const scripted::Modal&) { return IDCANCEL; });
        const int16_t mayGo = AskLevelPassword(Windows.MainWindow, c.level);
        // Where no prompt appears the queued Cancel is still waiting, and would otherwise answer a
        // dialog of the next case.
        scripted::ClearAnswers();
        EXPECT_EQ(Modals(),
                  c.prompt ? std::vector<std::string>{"dialog: DLG_PASSWORD"} : std::vector<std::string>{});
        EXPECT_EQ(mayGo, c.prompt ? 0 : 1) << "a cancelled prompt refuses";
        EXPECT_EQ(PauseCount, 0);
    }
}

TEST_F(Passwords, ThePromptTakesTheRightPasswordInAnyCaseAndRefusesOthersUntilCancelled)
{
    // Level 3's password is in small letters in the file; the field turns typing into capitals.
    int16_t pausedDuring = -1;
    std::string prompt;
    OnNextModal([&](const scripted::Modal& m) {
        pausedDuring = PauseCount;
        prompt = Text(m.hwnd, PromptTextId);
        scripted::SetControlText(m.hwnd, PromptEditId, "Bravo");
        return IDOK;
    });
    EXPECT_EQ(AskLevelPassword(Windows.MainWindow, 3), 1);
    EXPECT_EQ(prompt, "Please enter the password for level 3:");
    EXPECT_EQ(pausedDuring, 1);
    EXPECT_EQ(PauseCount, 0);

    // Wrong, then empty, then cancelled: each refusal keeps the prompt open with its text selected.
    scripted::ClearModalLog();
    // What the prompt looks like after a refusal, copied while it is open because its controls are
    // gone once it closes.
    struct Refusal {
        HWND focus = 0, field = 0;
        std::string text;
        LRESULT selection = 0;
    };
    std::vector<Refusal> refusals;
    auto typeAndOk = [](const char* text) {
        // Captures only the pointer, which is enough for the string literals passed in, as they
        // last as long as the program.
        return [text](const scripted::Modal& m) {
            scripted::SetControlText(m.hwnd, PromptEditId, text);
            return IDOK;
        };
    };
    auto afterRefusal = [&refusals](const scripted::Modal& m) {
        refusals.push_back({GetFocus(), GetDlgItem(m.hwnd, PromptEditId), Text(m.hwnd, PromptEditId),
                            SendDlgItemMessage(m.hwnd, PromptEditId, EM_GETSEL, 0, 0)});
        // Presses nothing, so the same prompt goes on to the next queued callback.
        return -1;
    };
    OnNextModal(typeAndOk("charlie"));
    OnNextModal([](const scripted::Modal&) { return 0; });  // the box
    OnNextModal(afterRefusal);
    OnNextModal(typeAndOk(""));
    OnNextModal([](const scripted::Modal&) { return 0; });
    OnNextModal(afterRefusal);
    OnNextModal([](const scripted::Modal&) { return IDCANCEL; });
    EXPECT_EQ(AskLevelPassword(Windows.MainWindow, 3), 0);
    const auto& log = scripted::ModalLog();
    // One prompt and two boxes: the prompt is logged once, because a refusal keeps it open instead
    // of opening a new one.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].text, "Sorry, \"CHARLIE\" is not the correct password.");
    EXPECT_EQ(log[2].text, "You must enter a password.");
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(log[i].type, MB_ICONSTOP | MB_OK);
        EXPECT_EQ(log[i].owner, log[0].hwnd) << "owned by the prompt";
    }
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0].focus, refusals[0].field);
    // EM_GETSEL packs the start into the low word and the end into the high word: 0 and 7, the
    // length of "CHARLIE".
    EXPECT_EQ(refusals[0].selection, MAKELONG(0, 7)) << "all of \"CHARLIE\" selected";
    EXPECT_EQ(PauseCount, 0);
}

TEST_F(Passwords, OnlyTheFirstNineCharactersTypedAreCompared)
{
    OnNextModal([](const scripted::Modal& m) {
        // Cut to nine characters this is "longpassw", which matches level 5's "LONGPASSW" when
        // case is ignored.
        scripted::SetControlText(m.hwnd, PromptEditId, "longpasswordandmore");
        return IDOK;
    });
    EXPECT_EQ(AskLevelPassword(Windows.MainWindow, 5), 1);

    OnNextModal([](const scripted::Modal& m) {
        // Ten characters, of which nine remain. "ALPHAXYZW" still differs from "ALPHA", so the cut
        // does not turn a longer word into a match.
        scripted::SetControlText(m.hwnd, PromptEditId, "ALPHAXYZW1");
        return IDOK;
    });
    OnNextModal([](const scripted::Modal&) { return 0; });
    OnNextModal([](const scripted::Modal&) { return IDCANCEL; });
    // Drops the first prompt's entry, so that index 1 below is the box of this second call.
    scripted::ClearModalLog();
    EXPECT_EQ(AskLevelPassword(Windows.MainWindow, 2), 0);
    ASSERT_GE(scripted::ModalLog().size(), 2u);
    EXPECT_EQ(scripted::ModalLog()[1].text, "Sorry, \"ALPHAXYZW\" is not the correct password.");
}

TEST_F(Passwords, APromptClosedByItsCloseBoxOrAbandonedRefuses)
{
    OnNextModal([](const scripted::Modal& m) {
        scripted::SetControlText(m.hwnd, PromptEditId, "ALPHA");  // right, but never confirmed
        // Closes the window without OK, so the correct text in the field must not count.
        scripted::Close(m.hwnd);
        return -1;
    });
    EXPECT_EQ(AskLevelPassword(Windows.MainWindow, 2), 0);
    // A dialog that ends without an answer (DialogBox -1) counts as cancelled.
    OnNextModal([](const scripted::Modal&) { return -2; });
    EXPECT_EQ(AskLevelPassword(Windows.MainWindow, 2), 0);
    EXPECT_EQ(PauseCount, 0);
}

}  // namespace
