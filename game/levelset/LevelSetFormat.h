// The fixed values of the level-set file, apart from any reader: the game's reader and the build
// tools that write level sets take them from here.
#pragma once

#include <cstdint>

inline constexpr uint16_t LevelSetMagic = 0xAAAC;
// Each character of a ScrambledPasswordField is stored combined with this byte by exclusive-or.
inline constexpr uint8_t PasswordScrambleByte = 0x99;

enum LevelFieldType : uint8_t {
    TimeLimitField = 1,
    QuibsRequiredField = 2,
    TitleField = 3,
    TrapLinksField = 4,
    ClonerLinksField = 5,
    ScrambledPasswordField = 6,
    HintField = 7,
    PlainPasswordField = 8,
    CreatureListField = 10,
};

// Bytes of one link record in a TrapLinksField and a ClonerLinksField.
inline constexpr uint16_t TrapLinkFileSize = 10;
inline constexpr uint16_t ClonerLinkFileSize = 8;
