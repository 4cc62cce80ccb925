#include "sound/Sound.h"

int16_t SoundsOn = 0;
int16_t MusicOn = 0;

namespace {
SoundEffectHook g_effectHook = nullptr;
void* g_effectContext = nullptr;
LevelMusicHook g_musicHook = nullptr;
void* g_musicContext = nullptr;
}  // namespace

void SetSoundEffectHook(SoundEffectHook hook, void* context)
{
    g_effectHook = hook;
    g_effectContext = context;
}

void SetLevelMusicHook(LevelMusicHook hook, void* context)
{
    g_musicHook = hook;
    g_musicContext = context;
}

// TODO: play through the multimedia layer once it is bound; until then only the observer sees it.
void PlaySoundEffect(int16_t sound, int16_t interrupt)
{
    if (sound < 0 || sound >= SoundEffectCount)
        return;
    if (g_effectHook)
        g_effectHook(g_effectContext, sound, interrupt ? 1 : 0);
}

// TODO: MIDI playback through the multimedia layer.
int16_t PlayLevelMusic(int16_t level)
{
    if (g_musicHook)
        g_musicHook(g_musicContext, level);
    return 0;
}
