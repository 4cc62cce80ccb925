// The binding places: the names and level numbers that bind a copy of the game program to one
// level set. They form one fixed-size block of constant data with a marker at its start; the
// level-set manager rewrites them in copies of the program file, at the block's file offset plus
// each place's offset below. The game reads them at each use, never caching a copy.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t BindingMarkerBytes = 16;
inline constexpr char BindingMarker[BindingMarkerBytes] = {'Q', 'X', 'B', 'I', 'N', 'D', 'I', 'N',
                                                           'G', 'P', 'L', 'A', 'C', 'E', 'S', '!'};

// Widths are hard limits: writers never write past a place's last byte.
inline constexpr size_t SettingsFileNameWidth = 12;  // up to 11 characters and a zero byte
inline constexpr size_t SettingsSectionWidth = 17;  // up to 16 characters, the 17th byte stays zero
inline constexpr size_t DataFileNameWidth = 10;  // up to 9 characters and a zero byte
inline constexpr size_t MessageFileNameWidth = 9;  // the name inside the corrupt-file message
inline constexpr size_t CorruptFileMessageBytes = 40;  // "Corrupt or inaccessible QUIBS.DAT file." and zero
inline constexpr size_t MessageFileNameInMessage = 24;  // "Corrupt or inaccessible " comes first
inline constexpr int TransitionLevelInstances = 2;
inline constexpr int LastLevelInstances = 3;

// Offsets of the places from the start of the block (the marker).
inline constexpr size_t SettingsFileNameOffset = 16;
inline constexpr size_t SettingsSectionOffset = SettingsFileNameOffset + SettingsFileNameWidth;  // 28
inline constexpr size_t DataFileNameOffset = SettingsSectionOffset + SettingsSectionWidth;  // 45
inline constexpr size_t CorruptFileMessageOffset = DataFileNameOffset + DataFileNameWidth;  // 55
inline constexpr size_t MessageFileNameOffset = CorruptFileMessageOffset + MessageFileNameInMessage;  // 79
inline constexpr size_t LevelValuesOffset = CorruptFileMessageOffset + CorruptFileMessageBytes;  // 95
// Each level number is an unsigned little-endian 16-bit value; instance n counts from 1.
// Transition level: 1 = the skip offer (StartLevel), 2 = the start of the ending (CompleteLevel).
// Last level: 1 = the skip offer, 2 = the ending's count (PlayEnding), 3 = the start of the ending.
constexpr size_t TransitionLevelOffset(int instance) { return LevelValuesOffset + 2 * size_t(instance - 1); }
constexpr size_t LastLevelOffset(int instance) { return LevelValuesOffset + 4 + 2 * size_t(instance - 1); }
inline constexpr size_t BindingBlockBytes = 112;

struct BindingPlacesBlock {
    char Marker[BindingMarkerBytes];
    char SettingsFileNameField[SettingsFileNameWidth];
    char SettingsSectionField[SettingsSectionWidth];
    char DataFileNameField[DataFileNameWidth];
    char CorruptFileMessage[CorruptFileMessageBytes];  // holds MessageFileNamePlace
    uint8_t TransitionLevelValue[TransitionLevelInstances][2];
    uint8_t LastLevelValue[LastLevelInstances][2];
    uint8_t Spare[BindingBlockBytes - LevelValuesOffset - 10];
};
static_assert(sizeof(BindingPlacesBlock) == BindingBlockBytes);
static_assert(offsetof(BindingPlacesBlock, SettingsFileNameField) == SettingsFileNameOffset);
static_assert(offsetof(BindingPlacesBlock, SettingsSectionField) == SettingsSectionOffset);
static_assert(offsetof(BindingPlacesBlock, DataFileNameField) == DataFileNameOffset);
static_assert(offsetof(BindingPlacesBlock, CorruptFileMessage) == CorruptFileMessageOffset);
static_assert(offsetof(BindingPlacesBlock, TransitionLevelValue) == TransitionLevelOffset(1));
static_assert(offsetof(BindingPlacesBlock, LastLevelValue) == LastLevelOffset(1));

// Volatile and writable on purpose: the bytes are the program file's, which the manager rewrites in
// copies; the game itself only reads them, through the accessors below.
extern volatile BindingPlacesBlock BindingPlaces;

// Each accessor reads its place afresh and answers a zero-terminated copy, cut at the place's
// width; the copy stays valid until the same accessor runs again.
const char* SettingsFileName();  // "DRX.ini" as shipped
const char* SettingsSection();  // "Quibbix" as shipped
const char* DataFileName();  // "DRX.dat" as shipped
const char* CorruptFileMessage();  // shown up to its first zero byte
// instance 1-2; 38 as shipped. 0 for an instance that does not exist.
uint16_t TransitionLevel(int instance);
// instance 1-3; 40 as shipped. 0 for an instance that does not exist.
uint16_t LastLevel(int instance);
