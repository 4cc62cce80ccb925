// The sound effects' numbers, settings keys and default files as the settings files in use hold
// them: a reordered or misspelt entry would play the wrong sound or lose a player's setting.
#include <gtest/gtest.h>

#include "board/SoundEffects.h"

namespace {

TEST(SoundEffects, NumbersKeysAndDefaultFiles)
{
    const struct {
        int16_t number;
        const char* key;
        const char* defaultFile;
    } shipped[] = {
        {PickUpToolSound, "PickUpToolSound", "blip2.wav"},
        {OpenDoorSound, "OpenDoorSound", "door.wav"},
        {QuibDeathSound, "QuibDeathSound", "bummer.wav"},
        {LevelCompleteSound, "LevelCompleteSound", "ditty1.wav"},
        {SocketSound, "SocketSound", "chimes.wav"},
        {BlockedMoveSound, "BlockedMoveSound", "oof3.wav"},
        {ThiefSound, "ThiefSound", "strike.wav"},
        {SoundOnSound, "SoundOnSound", "chimes.wav"},
        {PickUpQuibSound, "PickUpQuibSound", "click3.wav"},
        {SwitchSound, "SwitchSound", "pop2.wav"},
        {SplashSound, "SplashSound", "water2.wav"},
        {BombSound, "BombSound", "hit3.wav"},
        {TeleportSound, "TeleportSound", "teleport.wav"},
        {TickSound, "TickSound", "click1.wav"},
        {QuibDeathByTimeSound, "QuibDeathByTimeSound", "bell.wav"},
    };
    ASSERT_EQ(SoundEffectCount, 15);
    for (int16_t i = 0; i < SoundEffectCount; ++i) {
        EXPECT_EQ(shipped[i].number, i) << shipped[i].key;
        EXPECT_STREQ(SoundEffectKeys[i].key, shipped[i].key) << i;
        EXPECT_STREQ(SoundEffectKeys[i].defaultFile, shipped[i].defaultFile) << i;
    }
}

}  // namespace
