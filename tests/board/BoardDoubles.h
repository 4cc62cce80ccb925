// Stand-ins for what the board code calls in other modules, recording every call.
#pragma once

#include <cstdint>
#include <vector>

struct SoundCall {
    int16_t sound, interrupt;
    bool operator==(const SoundCall&) const = default;
};
struct CellCall {
    int16_t x, y;
    bool operator==(const CellCall&) const = default;
};
struct TrapCall {
    int16_t tx, ty, ex, ey;
    bool operator==(const TrapCall&) const = default;
};

struct BoardCalls {
    std::vector<SoundCall> sounds;
    std::vector<CellCall> invalidated;
    std::vector<TrapCall> trapsEntered;
    void Clear() { *this = BoardCalls{}; }
};
extern BoardCalls Calls;
