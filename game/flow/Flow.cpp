#include "flow/Flow.h"

#include "board/GameState.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "play/Tick.h"

int32_t CurrentScore = 0;

namespace {
LevelCompleteHook g_completeHook = nullptr;
void* g_completeContext = nullptr;

constexpr int16_t EndingClosingStep = 104;
}  // namespace

void SetLevelCompleteHook(LevelCompleteHook hook, void* context)
{
    g_completeHook = hook;
    g_completeContext = context;
}

// TODO: the Level Complete dialog with its scoring and records, and the story messages. For now
// the completion keeps play going: the ending after the transition or last level, else the next
// level.
void CompleteLevel(HWND owner)
{
    GameState& g = *Game;
    const int16_t level = g.Level;
    EnterBusy();
    if (g_completeHook)
        g_completeHook(g_completeContext, level);
    if (level == int16_t(TransitionLevel(2)) || level == int16_t(LastLevel(3))) {
        g.EndingCounter = 1;
        g.HeroSliding = 0;
        g.DeathReason = 0;
        g.SliderList.count = 0;
        g.CreatureList.count = 0;
        LeaveBusy();
        return;
    }
    LeaveBusy();
    StartLevel(int16_t(level + 1), 0);
}

// TODO: the zoom, the dance, the closing messages and the ending picture. For now only the
// ending's steps advance, as the timer and the repaints drive them.
void PlayEnding(int16_t repaint)
{
    const int16_t k = Game->EndingCounter;
    if (k < EndingClosingStep || (k == EndingClosingStep && !repaint))
        Game->EndingCounter = int16_t(k + 1);
}
