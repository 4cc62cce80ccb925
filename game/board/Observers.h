// Observers of what the game asks for, for the replay driver and tests that record the sequence of
// effects, starts and completions. Each is called before anything of it is done; an empty one is
// not called. One record, set as a whole: `SetGameObservers({})` removes them all.
#pragma once

#include <cstdint>
#include <functional>

struct GameObservers {
    // Every sound effect asked for (sound/Sound.cpp), with interrupt as 0 or 1, played or not.
    std::function<void(int16_t sound, int16_t interrupt)> SoundEffect = nullptr;
    // Every start of a level's music asked for (sound/Sound.cpp).
    std::function<void(int16_t level)> LevelMusic = nullptr;
    // The end of every StartLevel (play/LevelStart.cpp): the level that now stands and whether it
    // was entered as a restart.
    std::function<void(int16_t level, int16_t restart)> LevelStart = nullptr;
    // Every completed level, from CompleteLevel (flow/Flow.cpp) before anything follows it.
    std::function<void(int16_t level)> LevelComplete = nullptr;
};

void SetGameObservers(GameObservers observers);
// The observers in place, so that a test may add one to those its fixture set.
const GameObservers& Observers();
