// The Level Complete dialog and the level's score.
#include <cstdio>

#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "flow/Flow.h"
#include "plxaux.h"
#include "settings/Settings.h"

namespace {

constexpr int32_t PointsPerLevel = 500;
constexpr int32_t LowestDecayedBonus = 500;

const char* Plural(int32_t difference) { return difference > 1 ? "s" : ""; }

// The format must hold exactly one %ld, as the value is passed on as a long.
void ShowNumber(HWND dialog, int id, const char* format, long value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    SetDlgItemText(dialog, id, text);
}

// Scores the level in play, keeps the better of this play and the level's completed record, and
// shows the result in the dialog.
void ScoreLevel(HWND dialog)
{
    const int16_t level = Game->Level;
    const int16_t attempts = Game->Attempts;
    const int16_t secondsLeft = LevelCounters.SecondsLeft;

    const int16_t timeBonus = TimeBonus(secondsLeft);
    const int32_t levelBonus = LevelBonus(level, attempts);
    const int32_t levelScore = int32_t(timeBonus) + levelBonus;

    SetDlgItemText(dialog, CompleteHeadlineId, CompletionHeadline(attempts));
    ShowNumber(dialog, CompleteTimeBonusId, "Time Bonus:  %ld", timeBonus);
    ShowNumber(dialog, CompleteLevelBonusId, "Level Bonus:  %ld", levelBonus);
    ShowNumber(dialog, CompleteLevelScoreId, "Level Score:  %ld", levelScore);

    // The records of the level, the level and the total score: one save.
    SettingsBatch batch;
    WriteSetting(SettingCurrentLevel, level);

    const int16_t highest = ReadSetting(SettingHighestLevel);
    int16_t storedTime = -1;
    int32_t storedScore = -1;
    // A level above the highest one reached counts as having no record, and its progress is not
    // even read. The -1 defaults make a record without time or score count the same way.
    const bool hasRecord = level <= highest && ReadLevelProgress(level, nullptr, 0, &storedTime, &storedScore) &&
                           storedTime >= 0 && storedScore >= 0;

    char message[96] = "";
    if (hasRecord) {
        // Best score and best time are kept separately and may come from different plays: a stored
        // 50 seconds and 2000 points, followed by a play with 40 seconds and 2100 points, leave 50
        // seconds and 2100 points.
        const int32_t bestScore = levelScore > storedScore ? levelScore : storedScore;
        const int16_t bestTime = secondsLeft > storedTime ? secondsLeft : storedTime;
        WriteLevelProgress(level, bestTime, bestScore);
        // Only the improvement is added, so replays do not count a level twice: from 2000 to 2100
        // the total grows by 100, and a worse play leaves it unchanged. The unsigned arithmetic
        // avoids signed overflow.
        CurrentScore = int32_t(uint32_t(CurrentScore) + uint32_t(bestScore) - uint32_t(storedScore));
        // A better time takes precedence over a better score in the message. If neither improved,
        // the message stays empty and clears the record line.
        if (secondsLeft > storedTime) {
            const int32_t gain = int32_t(secondsLeft) - storedTime;
            std::snprintf(message, sizeof message, "You beat the previous time record by %d second%s!", int(gain),
                          Plural(gain));
        } else if (levelScore > storedScore) {
            const int32_t gain = levelScore - storedScore;
            std::snprintf(message, sizeof message, "You increased your score on this level by %ld point%s!",
                          long(gain), Plural(gain));
        }
    } else {
        WriteLevelProgress(level, secondsLeft, levelScore);
        CurrentScore = int32_t(uint32_t(CurrentScore) + uint32_t(levelScore));
        std::snprintf(message, sizeof message, "You have established a time record for this level!");
    }
    SetDlgItemText(dialog, CompleteRecordId, message);

    WriteLongSetting(SettingCurrentScore, CurrentScore);
    ShowNumber(dialog, CompleteTotalScoreId, "Total Score:  %ld", CurrentScore);
}

}  // namespace

// Ten points per second, worked out in 32 bits and then held to the int16_t range: 3276 seconds
// give 32760, but 3277 give 32767 instead of wrapping to a negative bonus.
int16_t TimeBonus(int16_t secondsLeft)
{
    const int32_t bonus = int32_t(secondsLeft) * 10;
    if (bonus > INT16_MAX)
        return INT16_MAX;
    if (bonus < INT16_MIN)
        return INT16_MIN;
    return int16_t(bonus);
}

// Starts at 500 points per level and loses a fifth for each attempt, rounding down. Level 3 with 2
// attempts gives 1500, 1200, 960. Level 2 with 5 attempts gives 1000, 800, 640, 512, 409 and stops
// there after four cuts. With attempts at 0 or below there is no cut.
int32_t LevelBonus(int16_t level, int16_t attempts)
{
    int32_t bonus = PointsPerLevel * int32_t(level);
    // The first result below 500 ends the decay and stays.
    for (int16_t decays = 0; decays < attempts;) {
        bonus = bonus * 4 / 5;
        if (bonus < LowestDecayedBonus)
            break;
        ++decays;
    }
    return bonus;
}

// The bands are 0, 1 to 2, and 3 to 4; higher counts and negative ones share the last headline.
const char* CompletionHeadline(int16_t attempts)
{
    if (attempts <= 0)
        return attempts == 0 ? "Yowser! First Try!" : "At last! You did it!";
    if (attempts <= 2)
        return "Go Zentron!";
    if (attempts <= 4)
        return "Finished! Good Work!";
    return "At last! You did it!";
}

BOOL COMPLETEMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        PlxInitDialog(dialog);
        // Scoring happens while the dialog is being set up, so the records are written however it
        // is ended later. It must run once per completed level, since a first result is added to
        // the total.
        ScoreLevel(dialog);
        return TRUE;
    case WM_COMMAND:
        // Only "Onward!" ends the dialog: Esc's Cancel is ignored.
        if (wParam == CompleteOnwardId) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    // Closing the window is turned into the "Onward!" command, so it ends the dialog with the same
    // result.
    default: return GameDialogDefault(dialog, message, wParam, lParam, CompleteOnwardId);
    }
}
