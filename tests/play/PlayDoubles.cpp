/*
 * Replaces the windowing calls and the play code's outside helpers with functions that do little
 * more than write to the global Calls. Note puts an effect into both the log and the trace, while
 * DrawCell adds to the trace alone, so the trace shows effects and draws in one order. Some
 * doubles also answer the caller: message boxes take scripted replies, timers can be made to fail,
 * and device contexts are counted. CompleteLevel and PlayEnding keep enough behaviour for play to
 * go on to the next level or the ending.
 */
#include "PlayDoubles.h"

#include "board/GameState.h"
#include "board/Inventory.h"
#include "flow/Flow.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "sound/Sound.h"
#include "windows/InfoPanel.h"
#include "windows/Shell.h"
#include "windows/View.h"

PlayCalls Calls;

// Matches at position 0 only. A prefix that stops inside a number matches longer numbers too:
// "sound 1" also finds "sound 10 1", so end it with a space where that matters.
std::vector<std::string> PlayCalls::Lines(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const auto& line : log)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// Positions index the trace, not the log, and are meant to be compared with each other. A negative
// start counts as 0, and one past the end finds nothing.
long PlayCalls::TraceAt(const std::string& line, long from) const
{
    for (long i = from < 0 ? 0 : from; i < long(trace.size()); ++i)
        if (trace[size_t(i)] == line)
            return i;
    return -1;
}

// Used both to record and to expect a draw, so the two texts cannot drift apart.
std::string DrawLine(int x, int y, uint8_t code)
{
    return "draw " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(code);
}

namespace {
void Note(const std::string& line)
{
    Calls.log.push_back(line);
    Calls.trace.push_back(line);
}
}  // namespace

// The lambdas capture nothing and write to the global Calls, so the hooks keep working after
// Calls.Clear.
void HookPlayObservers()
{
    SetSoundEffectHook(
        [](void*, int16_t sound, int16_t interrupt) {
            Note("sound " + std::to_string(sound) + " " + std::to_string(interrupt));
        },
        nullptr);
    SetLevelStartHook(
        [](void*, int16_t level, int16_t restart) {
            Note("start " + std::to_string(level) + " " + std::to_string(restart));
        },
        nullptr);
    SetLevelMusicHook(
        [](void*, int16_t level) { Note("music " + std::to_string(level)); }, nullptr);
    SetLevelCompleteHook(
        [](void*, int16_t level) { Note("complete " + std::to_string(level)); }, nullptr);
}

// The shell's handles: fixed non-zero numbers.
HINSTANCE ProgramInstance = 40;
HMENU MainMenu = 41;
HWND MainWindow = 42;
// Must differ from the other window handles, because InvalidateRect recognises the board by this
// number.
HWND BoardWindow = 43;
HWND TimeCounterWindow = 44;

int ShowGameMessage(HWND, LPCSTR text, UINT type)
{
    Calls.messages.push_back(text);
    Note(std::string("message ") + text);
    // Scripted answers are used up front to back, one per box, before the default applies.
    if (!Calls.answers.empty()) {
        int answer = Calls.answers.front();
        Calls.answers.pop_front();
        return answer;
    }
    // The low four bits hold the button set, so icon flags do not disturb the test: 0x24 & 0x0F is
    // 4, MB_YESNO. Unscripted questions are thus answered with No.
    return (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
}

int16_t ShowDeathMessage()
{
    Calls.deaths.push_back(Game->DeathReason);
    // Taken at the moment of the message, before a restart replaces the board. A hero outside the
    // board has no cell to read and is recorded as NoTile.
    Calls.deathTops.push_back(IsOnBoard(Game->HeroX, Game->HeroY) ? Top(Game->HeroX, Game->HeroY) : NoTile);
    Note("death " + std::to_string(Game->DeathReason));
    return IDOK;
}

void UpdateInfoPanel(uint16_t flags)
{
    Note("panel " + std::to_string(flags));
    // The change mark is cleared only when the inventory part is asked for; otherwise it stays
    // pending.
    if (flags & InfoInventory)
        InventoryChanged = 0;
}

void DrawCell(HDC, int16_t x, int16_t y)
{
    Calls.drawn.emplace_back(x, y);
    // Stores the code as it is now, since the cell may change again before the test looks.
    Calls.trace.push_back(DrawLine(x, y, IsOnBoard(x, y) ? Top(x, y) : NoTile));
}
void InvalidateCell(int16_t x, int16_t y) { Calls.invalidated.emplace_back(x, y); }
void CenterViewOnHero(HDC, int16_t, int16_t, int16_t, int16_t) {}

// The comma operator counts the context and then returns a fixed handle. Taking and releasing must
// balance to 0.
HDC GetDC(HWND) { return ++Calls.openDCs, 77; }
int ReleaseDC(HWND, HDC) { return --Calls.openDCs, 1; }

UINT SetTimer(HWND, UINT id, UINT, TIMERPROC)
{
    // Zero is how SetTimer reports failure; nothing is recorded in that case.
    if (Calls.failTimers)
        return 0;
    Calls.timers[id] = true;
    Note("timer set " + std::to_string(id));
    return id;
}
BOOL KillTimer(HWND, UINT id)
{
    Calls.timers.erase(id);
    Note("timer kill " + std::to_string(id));
    return TRUE;
}
// The message is only noted, never delivered, so no handler runs because of it.
BOOL PostMessage(HWND, UINT message, WPARAM wParam, LPARAM)
{
    Note("post " + std::to_string(message) + " " + std::to_string(wParam));
    return TRUE;
}
UINT CheckMenuItem(HMENU, UINT item, UINT flags)
{
    Calls.menuCheck[item] = flags & MF_CHECKED;
    return 0;
}
BOOL EnableMenuItem(HMENU, UINT item, UINT flags)
{
    Calls.menuEnable[item] = flags & MF_GRAYED;
    return 0;
}
void DrawMenuBar(HWND) {}
void SetWindowText(HWND, LPCSTR text) { Calls.title = text; }
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL)
{
    // A null rectangle means the whole window; partial repaints are not counted.
    if (hwnd == BoardWindow && rect == nullptr)
        ++Calls.boardRepaints;
}
WORD SetWindowWord(HWND, int, WORD) { return 0; }
HCURSOR LoadCursor(HINSTANCE, LPCSTR) { return 90; }
HCURSOR SetCursor(HCURSOR) { return 91; }
HWND SetCapture(HWND) { return 0; }
void ReleaseCapture() {}
// No multimedia library here: the rules run silent, with the sound observer recording the effects.
LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
HINSTANCE LoadLibrary(LPCSTR) { return 0; }
FARPROC GetProcAddress(HINSTANCE, LPCSTR) { return nullptr; }
void FreeLibrary(HINSTANCE) {}
UINT SetErrorMode(UINT) { return 0; }

// Level completion without its dialog (a dialog that cannot be shown counts as cancelled): the
// ending after the bound transition or last level, else the next level's fresh start.
int32_t CurrentScore = 0;
namespace {
LevelCompleteHook g_completeHook = nullptr;
void* g_completeContext = nullptr;
}  // namespace
void SetLevelCompleteHook(LevelCompleteHook hook, void* context)
{
    g_completeHook = hook;
    g_completeContext = context;
}
void CompleteLevel(HWND)
{
    const int16_t level = Game->Level;
    // The hook runs before StartLevel, so the log has "complete" ahead of the next "start".
    if (g_completeHook)
        g_completeHook(g_completeContext, level);
    if (level == int16_t(TransitionLevel(2)) || level == int16_t(LastLevel(3))) {
        Game->EndingCounter = 1;
        Game->HeroSliding = 0;
        Game->DeathReason = 0;
        Game->SliderList.count = 0;
        Game->CreatureList.count = 0;
        return;
    }
    StartLevel(int16_t(level + 1), 0);
}
void PlayEnding(int16_t repaint)
{
    Note("ending " + std::to_string(Game->EndingCounter) + " " + std::to_string(repaint));
    // Notes the counter before raising it, and stops at 105: 104 becomes 105, and later calls
    // leave it there.
    if (Game->EndingCounter < 105)
        Game->EndingCounter = int16_t(Game->EndingCounter + 1);
}
