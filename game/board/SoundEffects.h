// The sound effects, in one table: each effect's number is its place in the table (from 0), and its
// name is the settings key that holds its file (settings/Settings.cpp), with the file the key
// stands for by default.
#pragma once

#include <cstdint>
#include <iterator>

#define QUIBS_SOUND_EFFECTS(EFFECT)          \
    EFFECT(PickUpToolSound, "blip2.wav")     \
    EFFECT(OpenDoorSound, "door.wav")        \
    EFFECT(QuibDeathSound, "bummer.wav")     \
    EFFECT(LevelCompleteSound, "ditty1.wav") \
    EFFECT(SocketSound, "chimes.wav")        \
    EFFECT(BlockedMoveSound, "oof3.wav")     \
    EFFECT(ThiefSound, "strike.wav")         \
    EFFECT(SoundOnSound, "chimes.wav")       \
    EFFECT(PickUpQuibSound, "click3.wav")    \
    EFFECT(SwitchSound, "pop2.wav")          \
    EFFECT(SplashSound, "water2.wav")        \
    EFFECT(BombSound, "hit3.wav")            \
    EFFECT(TeleportSound, "teleport.wav")    \
    EFFECT(TickSound, "click1.wav")          \
    EFFECT(QuibDeathByTimeSound, "bell.wav")

// Sound effect numbers, as PlaySoundEffect takes them.
enum SoundNumber : int16_t {
#define QUIBS_SOUND_NUMBER(name, file) name,
    QUIBS_SOUND_EFFECTS(QUIBS_SOUND_NUMBER)
#undef QUIBS_SOUND_NUMBER
};

struct SoundEffectKey {
    const char* key;
    const char* defaultFile;
};

// The settings key and default file of each effect, indexed by its number.
inline constexpr SoundEffectKey SoundEffectKeys[] = {
#define QUIBS_SOUND_KEY(name, file) {#name, file},
    QUIBS_SOUND_EFFECTS(QUIBS_SOUND_KEY)
#undef QUIBS_SOUND_KEY
};

#undef QUIBS_SOUND_EFFECTS

inline constexpr int16_t SoundEffectCount = int16_t(std::size(SoundEffectKeys));
