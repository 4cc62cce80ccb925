/*
 * Answers the board code's screen calls with fixed values or entries in one shared record, Calls.
 * Effects that go through Note reach both the log and the trace, while DrawCell writes to the
 * trace alone, so only the trace shows draws in order with the rest. Switching recording off
 * silences Note and the lists, but timers, menu states, the title and the counters are still
 * updated. That state lasts from one test to the next until it is cleared.
 */
#include "ScreenDouble.h"

#include "board/GameState.h"
#include "res/ResourceIds.h"

ScreenCalls Calls;

std::vector<std::string> ScreenCalls::Lines(const std::string& prefix) const
{
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test;
    // an empty prefix returns the whole log.
    for (const auto& line : log)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// A negative start counts as 0. To find the next occurrence, pass the previous position plus 1,
// otherwise the same line is found again.
long ScreenCalls::TraceAt(const std::string& line, long from) const
{
    for (long i = from < 0 ? 0 : from; i < long(trace.size()); ++i)
        if (trace[size_t(i)] == line)
            return i;
    return -1;
}

void ScreenCalls::Note(const std::string& line)
{
    if (!recording)
        return;
    log.push_back(line);
    trace.push_back(line);
}

// to_string widens the code to an int, so 0x0A at (3, 4) gives "draw 3 4 10" and not a raw
// character.
std::string DrawLine(int x, int y, uint8_t code)
{
    return "draw " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(code);
}

namespace {
LevelCompletion g_completion = nullptr;
}  // namespace

void SetLevelCompletion(LevelCompletion completion) { g_completion = completion; }

// The shell's handles: fixed non-zero numbers.
GameWindows Windows = {.MainWindow = 42, .BoardWindow = 43};

void DrawCell(HDC, int16_t x, int16_t y)
{
    if (!Calls.recording)
        return;
    Calls.drawn.emplace_back(x, y);
    // The bounds test comes first so that Top is not asked for a cell off the board; such a draw
    // is traced with NoTile.
    Calls.trace.push_back(DrawLine(x, y, IsOnBoard(x, y) ? Top(x, y) : NoTile));
}

void InvalidateCell(int16_t x, int16_t y)
{
    if (Calls.recording)
        Calls.invalidated.emplace_back(x, y);
}

void CenterViewOnHero(HDC, int16_t, int16_t, int16_t, int16_t) {}

// The count rises before the fixed handle is returned and falls on release, so it is back at 0
// once each DC has been given back.
HDC GetBoardDC() { return ++Calls.openDCs, 77; }
void ReleaseBoardDC(HDC) { --Calls.openDCs; }
void RepaintBoard() { ++Calls.boardRepaints; }
uint16_t BeginWaitCursor() { return 91; }
void EndWaitCursor(uint16_t) {}

int16_t SetBoardTimer(uint16_t id, uint16_t)
{
    // A refused timer leaves neither an entry nor a log line.
    if (Calls.failTimers)
        return 0;
    Calls.timers[id] = true;
    Calls.Note("timer set " + std::to_string(id));
    return 1;
}

void KillBoardTimer(uint16_t id)
{
    // Erasing the entry, not setting it to false, makes the map's keys the running timers. The log
    // line is written even if the timer was not running.
    Calls.timers.erase(id);
    Calls.Note("timer kill " + std::to_string(id));
}

void SetWindowTitle(HWND, const char* text) { Calls.title = text; }
void EnableMenuCommand(uint16_t command, int16_t enabled)
{
    Calls.menuEnable[command] = enabled ? MF_ENABLED : MF_GRAYED;
}
void CheckMenuCommand(uint16_t command, int16_t checked)
{
    Calls.menuCheck[command] = checked ? MF_CHECKED : MF_UNCHECKED;
}
void RedrawMenuBar() {}
void PostExitCommand() { Calls.Note("post " + std::to_string(WM_COMMAND) + " " + std::to_string(CmdExit)); }

int ShowGameMessage(HWND, const char* text, uint16_t type)
{
    if (Calls.recording)
        Calls.messages.push_back(text);
    Calls.Note(std::string("message ") + text);
    // Queued answers are used up in order, one per message, even while recording is off.
    if (!Calls.answers.empty()) {
        int answer = Calls.answers.front();
        Calls.answers.pop_front();
        return answer;
    }
    // The low four bits of a message-box type hold its button set, so icon flags in the higher
    // bits do not change the default answer.
    return (type & 0x0F) == GameMessageYesNo ? GameAnswerNo : GameAnswerOk;
}

int16_t ShowDeathMessage()
{
    if (Calls.recording) {
        Calls.deaths.push_back(Game->DeathReason);
        Calls.deathTops.push_back(IsOnBoard(Game->HeroX, Game->HeroY) ? Top(Game->HeroX, Game->HeroY) : NoTile);
    }
    Calls.Note("death " + std::to_string(Game->DeathReason));
    return GameAnswerOk;
}

void ShowInfoPanel(uint16_t flags) { Calls.Note("panel " + std::to_string(flags)); }

void ShowTimeCounterDashes(int16_t dashes) { Calls.timeCounterDashes = dashes; }

// The sound layer records only the effects it would play: numbers 0 to 14, interrupt as 0 or 1.
void PlaySoundEffect(int16_t sound, int16_t interrupt)
{
    if (sound < 0 || sound >= SoundEffectCount)
        return;
    const int16_t cut = interrupt ? 1 : 0;
    if (Calls.recording)
        Calls.sounds.push_back({sound, cut});
    Calls.Note("sound " + std::to_string(sound) + " " + std::to_string(cut));
}

int16_t PlayLevelMusic(int16_t level)
{
    Calls.Note("music " + std::to_string(level));
    return 0;
}

void CompleteLevel(HWND)
{
    // The level is read and noted before the callback runs, since the callback may start another
    // level; lines it causes then follow "complete".
    const int16_t level = Game->Level;
    Calls.Note("complete " + std::to_string(level));
    if (g_completion)
        g_completion(level);
}

void ShowEndingStep(int16_t step, int16_t repaint)
{
    Calls.Note("ending " + std::to_string(step) + " " + std::to_string(repaint));
}
