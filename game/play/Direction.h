// Directions are steps (dx, dy): one of them 0, the other 1 or -1.
#pragma once

#include <cstdint>

// The step along one axis towards a target that lies v away: 1 when v > 0, else -1 (also for 0).
constexpr int16_t Sign(int16_t v) { return v > 0 ? 1 : -1; }
