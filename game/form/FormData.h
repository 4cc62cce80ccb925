// The form data block: everything that tells the two forms of the game program apart, in one
// fixed-layout object of constant data. Both forms build the same layout from the same source;
// only the block's bytes differ, so a program file can be switched between forms by rewriting
// them. The game reads the block at each use through volatile access, so the bytes in the
// program file decide, never a value the compiler folded in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/TileCode.h"

inline constexpr size_t FormDataMarkerBytes = 16;
// Tools find the block in a program file by this marker at its start.
inline constexpr char FormDataMarker[FormDataMarkerBytes] = {'Q', 'X', 'F', 'O', 'R', 'M', 'D', 'A',
                                                             'T', 'A', 'B', 'L', 'O', 'C', 'K', '!'};
// Zero bytes at both ends keep every byte that differs between the forms at least this far from
// anything outside the block (the binding places included).
inline constexpr size_t FormDataGuardBytes = 160;

// One byte each, 1 = the behaviour of the shipped form, 0 = the other form's.
enum FormSwitch : uint8_t {
    // CanBlockEnter judges Soil, Water and Fire by the moving block's code (CoolingBlock).
    BlockCodeEntryTests = 0,
    // Objects record the buttons they come to rest on and the presses follow the whole move;
    // otherwise one press record, pressed during the move.
    DeferredButtonPresses = 1,
    // The hero pushes through PushBlock (Block and CoolingBlock); otherwise his move makes its own
    // slider test and pushes Blocks only.
    PushBlockForHero = 2,
    // A moved object pushes a row of CoolingBlocks ahead of it.
    ObjectRowPushes = 3,
    // StraightOnly and Chasing creatures push CoolingBlocks.
    CreaturePushes = 4,
    // An object standing on a ClonerBlock template code does not move.
    ClonerTemplateAnchorsObject = 5,
    // Cloners clone CoolingBlock templates.
    CoolingBlockTemplates = 6,
    // The teleport search reads the mover's code from the cell it came from (else from the
    // teleport's own cell).
    TeleportCodeFromOrigin = 7,
    FormSwitchCount = 8,
};
// Room for switches added later without changing the layout.
inline constexpr size_t FormSwitchBytes = 16;

// Picture of code 0x38 in the colour tile sheets.
enum CoolingBlockPictureChoice : uint8_t {
    CoolingBlockShowsFloor = 0,
    CoolingBlockShowsBlock = 1,
};

struct FormDataBlock {
    char Marker[FormDataMarkerBytes];
    uint8_t LeadGuard[FormDataGuardBytes];
    // 112 entries of three little-endian 16-bit words: HeroRule, BlockRule, CreatureRule.
    uint8_t TileRuleTable[672];
    // Little-endian bit mask: bit v set = a level-set file of FormatVariant v is read.
    uint8_t AcceptedFormatVariants[2];
    uint8_t Switches[FormSwitchBytes];
    uint8_t CoolingBlockPicture;
    uint8_t Spare[29];
    uint8_t TailGuard[FormDataGuardBytes];
};
static_assert(sizeof(FormDataBlock) == 1056, "the block's layout is fixed");
static_assert(offsetof(FormDataBlock, TileRuleTable) == 176);
static_assert(offsetof(FormDataBlock, AcceptedFormatVariants) == 848);
static_assert(offsetof(FormDataBlock, Switches) == 850);
static_assert(offsetof(FormDataBlock, CoolingBlockPicture) == 866);

extern const volatile FormDataBlock FormData;

// The little-endian rule word at byte offset of the table (0 to 670, even).
inline uint16_t FormRuleTableWord(size_t offset)
{
    return uint16_t(FormData.TileRuleTable[offset] | (FormData.TileRuleTable[offset + 1] << 8));
}

inline bool FormSwitchOn(FormSwitch which) { return FormData.Switches[which] != 0; }

// Whether level-set files of this FormatVariant are read.
inline bool FormatVariantAccepted(uint16_t variant)
{
    if (variant > 15)
        return false;
    uint16_t mask = uint16_t(FormData.AcceptedFormatVariants[0] | (FormData.AcceptedFormatVariants[1] << 8));
    return (mask >> variant) & 1;
}

inline CoolingBlockPictureChoice CoolingBlockPictureOf()
{
    return FormData.CoolingBlockPicture ? CoolingBlockShowsBlock : CoolingBlockShowsFloor;
}
