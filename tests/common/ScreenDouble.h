// The one stand-in for the screen side of board/Screen.h that the tests and the benchmark link in
// place of the windows, the info panel, the sound layer and the level flow. It records each call,
// so a test can check what the rules asked for and in which order.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/Screen.h"
#include "win16.h"  // the menu states and message-box answers the records hold

struct SoundCall {
    int16_t sound, interrupt;
    bool operator==(const SoundCall&) const = default;
};
using CellCall = std::pair<int16_t, int16_t>;

struct ScreenCalls {
    // One line per observable effect, in order: "sound N I", "message TEXT", "death R",
    // "start L R", "complete L", "music L", "panel F", "timer set|kill ID", "post MSG WPARAM",
    // "ending STEP REPAINT".
    std::vector<std::string> log;
    // The log's lines with every DrawCell between them as "draw X Y CODE" (CODE: the top code
    // drawn, in decimal), to check what happened before what.
    std::vector<std::string> trace;
    std::vector<SoundCall> sounds;
    std::vector<std::string> messages;
    std::vector<int16_t> deaths;  // DeathReason at each death message
    std::vector<uint8_t> deathTops;  // the top code of the hero's cell at each death message
    std::vector<CellCall> drawn;
    std::vector<CellCall> invalidated;
    std::map<UINT, UINT> menuEnable;  // command -> MF_GRAYED or MF_ENABLED
    std::map<UINT, UINT> menuCheck;  // command -> MF_CHECKED or MF_UNCHECKED
    std::string title;
    int16_t timeCounterDashes = -1;  // the last ShowTimeCounterDashes, -1 before any
    std::map<UINT, bool> timers;  // running timers of the board window
    std::deque<int> answers;  // answers for the next message boxes; empty: the default (IDOK/IDNO)
    bool failTimers = false;
    int boardRepaints = 0;
    int openDCs = 0;
    // Off, nothing is recorded (the benchmark's many ticks); the answers still hold.
    bool recording = true;

    void Clear() { *this = ScreenCalls{}; }
    // Lines of the log that start with prefix.
    std::vector<std::string> Lines(const std::string& prefix) const;
    // Position of the first trace line equal to line at or after from; -1 when there is none.
    long TraceAt(const std::string& line, long from = 0) const;
    // Appends line to the log and the trace.
    void Note(const std::string& line);
};
extern ScreenCalls Calls;

// The trace line of a draw of (x, y) showing code.
std::string DrawLine(int x, int y, uint8_t code);

// What CompleteLevel does after recording "complete L"; nothing while unset. Kept apart from
// Calls so that Calls.Clear() leaves it in place.
using LevelCompletion = void (*)(int16_t level);
void SetLevelCompletion(LevelCompletion completion);
