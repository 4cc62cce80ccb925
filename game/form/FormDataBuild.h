// Builds the bytes of the form data block at compile time, for either form. Only FormData.cpp
// puts the result into the program; tests use it to compare the two forms.
#pragma once

#include "form/FormData.h"

namespace form_build {

// One mover's rule for one tile code; kind 0 means blocked.
struct Rule {
    uint8_t kind, result;
};
struct Entry {
    Rule hero, block, creature;
};

// Takes ints so the table below needs no casts; the arguments are kind and result pairs for hero,
// block and creature in that order.
constexpr Entry E(int hk, int hr, int bk, int br, int ck, int cr)
{
    return Entry{{uint8_t(hk), uint8_t(hr)}, {uint8_t(bk), uint8_t(br)}, {uint8_t(ck), uint8_t(cr)}};
}

// Each code owns six bytes, two per mover. For code 3 the hero's rule is at 18, the block's at 20
// and the creature's at 22. The table's 672 bytes allow codes 0 to 111. A second Put for the same
// code replaces the first.
constexpr void Put(FormDataBlock& b, int code, Entry e)
{
    const Rule rules[3] = {e.hero, e.block, e.creature};
    for (int m = 0; m < 3; ++m) {
        // Little-endian word: kind in the low byte, result in the high byte.
        b.TileRuleTable[code * 6 + m * 2] = rules[m].kind;
        b.TileRuleTable[code * 6 + m * 2 + 1] = rules[m].result;
    }
}

// Both ends are included, so first and last must enclose only codes that share the rule.
constexpr void PutRange(FormDataBlock& b, int first, int last, Entry e)
{
    for (int c = first; c <= last; ++c) Put(b, c, e);
}

constexpr FormDataBlock MakeFormDataBlock(bool patched)
{
    FormDataBlock b{};
    for (size_t i = 0; i < FormDataMarkerBytes; ++i) b.Marker[i] = FormDataMarker[i];

    // Everything not named below is blocked for all three movers.
    Put(b, Floor, E(1, 0, 1, 0, 1, 1));
    Put(b, QuibItem, E(1, 1, 0, 0, 0, 0));
    // For Water, Fire and Soil the forms differ only in the kind of the block's rule; the result
    // stays the same. These are the tiles that the BlockCodeEntryTests switch, set from the same
    // flag below, judges by the moving block's code.
    Put(b, Water, patched ? E(2, 2, 2, 2, 2, 2) : E(2, 2, 1, 2, 2, 2));
    Put(b, Fire, patched ? E(2, 2, 2, 1, 2, 2) : E(2, 2, 1, 1, 2, 2));
    PutRange(b, ThinWallNorth, ThinWallEast, E(2, 4, 2, 1, 2, 1));
    Put(b, Block, patched ? E(1, 0, 0, 0, 0, 0) : E(2, 0, 0, 0, 0, 0));
    Put(b, Soil, patched ? E(1, 3, 2, 0, 0, 0) : E(1, 3, 0, 0, 0, 0));
    Put(b, Ice, E(2, 5, 1, 4, 1, 4));
    Put(b, ForceFloorSouth, E(2, 5, 1, 4, 1, 4));
    PutRange(b, ForceFloorNorth, ForceFloorWest, E(2, 5, 1, 4, 1, 4));
    Put(b, Exit, E(1, 4, 1, 1, 0, 0));
    PutRange(b, DoorCyan, DoorYellow, E(2, 3, 0, 0, 0, 0));
    PutRange(b, IceCornerNorthWest, IceCornerSouthWest, E(2, 5, 2, 4, 2, 4));
    Put(b, DisguisedPassage, E(2, 0, 0, 0, 0, 0));
    Put(b, DisguisedWall, E(2, 0, 0, 0, 0, 0));
    Put(b, Thief, E(2, 4, 0, 0, 0, 0));
    Put(b, Socket, E(2, 3, 0, 0, 0, 0));
    Put(b, ToggleButton, E(1, 4, 1, 1, 1, 1));
    Put(b, ClonerButton, E(1, 4, 1, 1, 1, 1));
    Put(b, ToggleWallOpen, E(1, 4, 1, 1, 1, 1));
    Put(b, TrapButton, E(1, 4, 1, 1, 1, 1));
    Put(b, TurnAroundButton, E(1, 4, 1, 1, 1, 1));
    Put(b, Teleport, E(1, 7, 1, 7, 1, 7));
    Put(b, Bomb, E(1, 2, 1, 5, 1, 5));
    Put(b, Trap, E(1, 6, 1, 6, 1, 6));
    Put(b, BumpRevealedWall, E(2, 0, 0, 0, 0, 0));
    Put(b, CreatureProofFloor, E(1, 4, 1, 1, 0, 0));
    Put(b, SingleUseFloor, E(2, 4, 0, 0, 0, 0));
    Put(b, HintSpot, E(1, 4, 1, 1, 1, 1));
    Put(b, ThinWallSouthEast, E(2, 4, 2, 1, 2, 1));
    Put(b, ForceFloorRandom, E(2, 5, 1, 4, 0, 0));
    // Blocked for the hero in the unpatched form, which matches PushBlockForHero being off there:
    // he then pushes Blocks only.
    Put(b, CoolingBlock, patched ? E(1, 0, 0, 0, 0, 0) : E(0, 0, 0, 0, 0, 0));
    PutRange(b, HeroSwimmingNorth, HeroSwimmingEast, E(0, 0, 1, 1, 1, 0));
    PutRange(b, LeftFirstCreatureNorth, RightFirstCreatureEast, E(2, 2, 0, 0, 0, 0));
    PutRange(b, KeyCyan, KeyYellow, E(2, 1, 1, 1, 1, 1));
    PutRange(b, Flippers, ForceFloorBoots, E(2, 1, 1, 1, 0, 0));
    PutRange(b, HeroNorth, HeroEast, E(0, 0, 1, 1, 1, 0));

    // FormatVariant 0-3 in the shipped form, 2 alone in the other.
    b.AcceptedFormatVariants[0] = patched ? 0x0F : 0x04;
    b.AcceptedFormatVariants[1] = 0;

    // Fills the eight defined switches; the rest of the 16 bytes stay zero from the initialisation
    // of b.
    for (int s = 0; s < FormSwitchCount; ++s) b.Switches[s] = patched ? 1 : 0;
    b.CoolingBlockPicture = patched ? CoolingBlockShowsBlock : CoolingBlockShowsFloor;
    return b;
}

}  // namespace form_build

using form_build::MakeFormDataBlock;
