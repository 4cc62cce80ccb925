// Stand-ins for the windows, view and info panel that the play code calls, recording each call,
// so the rules are tested on their own and in a known order.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "win16.h"

struct PlayCalls {
    // One line per observable effect, in order: "sound N I", "message TEXT", "death R",
    // "start L R", "complete L", "music L", "panel F", "timer set|kill ID", "post MSG WPARAM".
    std::vector<std::string> log;
    // The log's lines with every DrawCell between them as "draw X Y CODE" (CODE: the top code
    // drawn, in decimal), to check what happened before what.
    std::vector<std::string> trace;
    std::vector<std::string> messages;
    std::vector<int16_t> deaths;  // DeathReason at each death message
    std::vector<uint8_t> deathTops;  // the top code of the hero's cell at each death message
    std::vector<std::pair<int16_t, int16_t>> drawn;
    std::vector<std::pair<int16_t, int16_t>> invalidated;
    std::map<UINT, UINT> menuEnable;  // command -> MF_GRAYED or MF_ENABLED
    std::map<UINT, UINT> menuCheck;   // command -> MF_CHECKED or MF_UNCHECKED
    std::string title;
    std::map<UINT, bool> timers;  // running timers of the board window
    std::deque<int> answers;     // answers for the next message boxes; empty: the default (IDOK/IDNO)
    bool failTimers = false;
    int boardRepaints = 0;
    HDC openDCs = 0;

    void Clear() { *this = PlayCalls{}; }
    // Lines of the log that start with prefix.
    std::vector<std::string> Lines(const std::string& prefix) const;
    // Position of the first trace line equal to line at or after from; -1 when there is none.
    long TraceAt(const std::string& line, long from = 0) const;
};
extern PlayCalls Calls;

// The trace line of a draw of (x, y) showing code.
std::string DrawLine(int x, int y, uint8_t code);

// Connects the sound, level start and completion observers to Calls.log.
void HookPlayObservers();
