/*
 * Carries the game from a finished level to whatever follows it. CompleteLevel takes the level
 * number from the shared GameState and shows the completion dialog. It then either sets up the
 * ending there or shows any story and starts the next level. StoryMessage is a plain lookup that
 * touches no game state.
 */
#include "flow/Flow.h"

#include "board/GameState.h"
#include "board/Observers.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "windows/Shell.h"

int32_t CurrentScore = 0;

namespace {
constexpr int16_t FirstStoryLevel = 50;
constexpr int16_t LastStoryLevel = 140;

const char* const StoryTexts[] = {
    // 50
    "Quib has come halfway through the caverns. The air grows colder, and far below he hears the "
    "creatures stirring.",
    // 60
    "The tunnels twist deeper now. Quib finds old footprints in the dust and wonders who came this way "
    "before him.",
    // 70
    "A warm wind blows up from the depths. Quib tightens his boots and presses on toward the glowing halls.",
    // 80
    "The walls here hum with strange machines. Quib learns to trust the buttons, but never the bombs.",
    // 90
    "Quib rests beside an underground lake and counts his quibs. Only the bravest ever get this far.",
    // 100
    "One hundred levels behind him! Quib hears cheering echo from somewhere in the dark and feels his "
    "courage grow.",
    // 110
    "The creatures are cleverer now, and they seem to know his name. Quib moves quietly and keeps his keys "
    "close.",
    // 120
    "Ice and fire meet in the deep halls. Quib slides, swims and scrambles on, the last doors drawing near.",
    // 130
    "Quib can see daylight glinting through a crack far above. Only a few more puzzles stand in his way.",
    // 140
    "The final gate looms ahead. Quib takes a deep breath, gathers every quib he can find, and steps "
    "forward.",
};
// Ties the text count to the level range: (140 - 50) / 10 + 1 = 10. Changing either bound without
// the list fails here instead of letting StoryMessage index past the array.
static_assert(sizeof StoryTexts / sizeof StoryTexts[0] == (LastStoryLevel - FirstStoryLevel) / 10 + 1);

}  // namespace

const char* StoryMessage(int16_t level)
{
    // Fixed level numbers, not binding values: a bound copy tells the same story.
    if (level % 10 != 0 || level < FirstStoryLevel || level > LastStoryLevel)
        return nullptr;
    // Level 70 gives (70 - 50) / 10 = 2, the third text.
    return StoryTexts[(level - FirstStoryLevel) / 10];
}

void CompleteLevel(HWND owner)
{
    GameState& g = *Game;
    // Taken once, so the observer, the ending test, the story and the next start all use the same
    // number.
    const int16_t level = g.Level;
    EnterBusy();
    if (Observers().LevelComplete)
        Observers().LevelComplete(level);

    // A dialog that could not be shown scores nothing; play goes on as after "Onward!".
    DialogBox(ProgramInstance, CompleteDialogName, owner, COMPLETEMSGPROC);

    // Both level numbers are read from the program file here, at each completion.
    if (level == int16_t(TransitionLevel(2)) || level == int16_t(LastLevel(3))) {
        // The ending path returns without StartLevel, so g.Level stays at the finished level. The
        // lists are emptied by count alone.
        g.EndingCounter = 1;
        g.HeroSliding = 0;
        g.DeathReason = 0;
        g.SliderList.count = 0;
        g.CreatureList.count = 0;
        LeaveBusy();
        return;
    }
    // Reached only when the ending did not start, so a story level that is also an ending level
    // tells no story.
    if (const char* story = StoryMessage(level))
        ShowGameMessage(Windows.MainWindow, story, MB_OK);
    // Each way out leaves the busy state once, matching EnterBusy; here that happens before
    // StartLevel runs.
    LeaveBusy();
    StartLevel(int16_t(level + 1), 0);
}
