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
};
extern PlayCalls Calls;

// Connects the sound, level start and completion observers to Calls.log.
void HookPlayObservers();
