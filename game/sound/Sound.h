// Sound effects and level music.
#pragma once

#include <cstdint>

// Sound effect numbers; each is named by its settings key.
enum SoundNumber : int16_t {
    PickUpToolSound = 0,
    OpenDoorSound = 1,
    QuibDeathSound = 2,
    LevelCompleteSound = 3,
    SocketSound = 4,
    BlockedMoveSound = 5,
    ThiefSound = 6,
    SoundOnSound = 7,
    PickUpQuibSound = 8,
    SwitchSound = 9,
    SplashSound = 10,
    BombSound = 11,
    TeleportSound = 12,
    TickSound = 13,
    QuibDeathByTimeSound = 14,
};
inline constexpr int16_t SoundEffectCount = 15;

// Switches of the settings keys "Sounds" and "MIDI".
extern int16_t SoundsOn;
extern int16_t MusicOn;

// Plays sound effect `sound` (0..14). interrupt non-zero cuts off a sound that is playing;
// 0 plays only when none is.
void PlaySoundEffect(int16_t sound, int16_t interrupt);

// Starts the music of `level`. Result 1 when a MIDI file is playing, else 0.
int16_t PlayLevelMusic(int16_t level);

// Observers of what the game asks the sound layer to do. The replay driver and tests use them to
// record the sequence of effects; the hooks are called before anything is played. Pass nullptr to
// remove a hook.
using SoundEffectHook = void (*)(void* context, int16_t sound, int16_t interrupt);
using LevelMusicHook = void (*)(void* context, int16_t level);
void SetSoundEffectHook(SoundEffectHook hook, void* context);
void SetLevelMusicHook(LevelMusicHook hook, void* context);
