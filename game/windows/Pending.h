// Operations of the sound and level-flow modules that the shell calls by their names. They are
// bound weakly: until a module provides one, the shell goes on without it (no music, every stored
// level counts as open).
#pragma once

#include <cstdint>

#include "win16.h"

extern int16_t LoadMultimedia() __attribute__((weak));
extern void LoadMediaPaths() __attribute__((weak));
extern void StopMusic() __attribute__((weak));
extern void SuspendMusic() __attribute__((weak));
extern void ResumeMusic() __attribute__((weak));
extern int16_t ReplayMidi() __attribute__((weak));
extern void ReleaseMedia() __attribute__((weak));
extern void UnloadMultimedia() __attribute__((weak));
extern int16_t MidiDevicePresent __attribute__((weak));
extern int16_t WaveDevicePresent __attribute__((weak));

template <class F, class... A>
inline void CallIfBound(F* f, A... args) {
    if (f) f(args...);
}
