// Board tile codes, the tile sheet's extra cells, and the helpers for creature kinds and facings.
#pragma once

#include <cstdint>

// One unsigned byte per board cell. Board codes are 0x00-0x6F; the sheet cells 0x70-0xCF never
// stand on a board.
using TileCode = uint8_t;

inline constexpr TileCode Floor = 0x00;
inline constexpr TileCode Wall = 0x01;
inline constexpr TileCode QuibItem = 0x02;
inline constexpr TileCode Water = 0x03;
inline constexpr TileCode Fire = 0x04;
inline constexpr TileCode MaskedWall = 0x05;
inline constexpr TileCode ThinWallNorth = 0x06;
inline constexpr TileCode ThinWallWest = 0x07;
inline constexpr TileCode ThinWallSouth = 0x08;
inline constexpr TileCode ThinWallEast = 0x09;
inline constexpr TileCode Block = 0x0A;
inline constexpr TileCode Soil = 0x0B;
inline constexpr TileCode Ice = 0x0C;
inline constexpr TileCode ForceFloorSouth = 0x0D;
inline constexpr TileCode ClonerBlockNorth = 0x0E;
inline constexpr TileCode ClonerBlockWest = 0x0F;
inline constexpr TileCode ClonerBlockSouth = 0x10;
inline constexpr TileCode ClonerBlockEast = 0x11;
inline constexpr TileCode ForceFloorNorth = 0x12;
inline constexpr TileCode ForceFloorEast = 0x13;
inline constexpr TileCode ForceFloorWest = 0x14;
inline constexpr TileCode Exit = 0x15;
inline constexpr TileCode DoorCyan = 0x16;
inline constexpr TileCode DoorRed = 0x17;
inline constexpr TileCode DoorGreen = 0x18;
inline constexpr TileCode DoorYellow = 0x19;
inline constexpr TileCode IceCornerNorthWest = 0x1A;
inline constexpr TileCode IceCornerNorthEast = 0x1B;
inline constexpr TileCode IceCornerSouthEast = 0x1C;
inline constexpr TileCode IceCornerSouthWest = 0x1D;
inline constexpr TileCode DisguisedPassage = 0x1E;
inline constexpr TileCode DisguisedWall = 0x1F;
inline constexpr TileCode ScratchCell = 0x20;
inline constexpr TileCode Thief = 0x21;
inline constexpr TileCode Socket = 0x22;
inline constexpr TileCode ToggleButton = 0x23;
inline constexpr TileCode ClonerButton = 0x24;
inline constexpr TileCode ToggleWallClosed = 0x25;
inline constexpr TileCode ToggleWallOpen = 0x26;
inline constexpr TileCode TrapButton = 0x27;
inline constexpr TileCode TurnAroundButton = 0x28;
inline constexpr TileCode Teleport = 0x29;
inline constexpr TileCode Bomb = 0x2A;
inline constexpr TileCode Trap = 0x2B;
inline constexpr TileCode BumpRevealedWall = 0x2C;
inline constexpr TileCode CreatureProofFloor = 0x2D;
inline constexpr TileCode SingleUseFloor = 0x2E;
inline constexpr TileCode HintSpot = 0x2F;
inline constexpr TileCode ThinWallSouthEast = 0x30;
inline constexpr TileCode Cloner = 0x31;
inline constexpr TileCode ForceFloorRandom = 0x32;
inline constexpr TileCode HeroDrowned = 0x33;
inline constexpr TileCode HeroBurned = 0x34;
inline constexpr TileCode InertTile35 = 0x35;
inline constexpr TileCode InertTile36 = 0x36;
inline constexpr TileCode InertTile37 = 0x37;
inline constexpr TileCode CoolingBlock = 0x38;
inline constexpr TileCode HeroAtExit = 0x39;
inline constexpr TileCode ExitFrame2 = 0x3A;
inline constexpr TileCode ExitFrame3 = 0x3B;
inline constexpr TileCode HeroSwimmingNorth = 0x3C;
inline constexpr TileCode HeroSwimmingWest = 0x3D;
inline constexpr TileCode HeroSwimmingSouth = 0x3E;
inline constexpr TileCode HeroSwimmingEast = 0x3F;
inline constexpr TileCode LeftFirstCreatureNorth = 0x40;
inline constexpr TileCode LeftFirstCreatureWest = 0x41;
inline constexpr TileCode LeftFirstCreatureSouth = 0x42;
inline constexpr TileCode LeftFirstCreatureEast = 0x43;
inline constexpr TileCode FireproofCreatureNorth = 0x44;
inline constexpr TileCode FireproofCreatureWest = 0x45;
inline constexpr TileCode FireproofCreatureSouth = 0x46;
inline constexpr TileCode FireproofCreatureEast = 0x47;
inline constexpr TileCode BackAndForthCreatureNorth = 0x48;
inline constexpr TileCode BackAndForthCreatureWest = 0x49;
inline constexpr TileCode BackAndForthCreatureSouth = 0x4A;
inline constexpr TileCode BackAndForthCreatureEast = 0x4B;
inline constexpr TileCode StraightOnlyCreatureNorth = 0x4C;
inline constexpr TileCode StraightOnlyCreatureWest = 0x4D;
inline constexpr TileCode StraightOnlyCreatureSouth = 0x4E;
inline constexpr TileCode StraightOnlyCreatureEast = 0x4F;
inline constexpr TileCode WaterproofCreatureNorth = 0x50;
inline constexpr TileCode WaterproofCreatureWest = 0x51;
inline constexpr TileCode WaterproofCreatureSouth = 0x52;
inline constexpr TileCode WaterproofCreatureEast = 0x53;
inline constexpr TileCode ChasingCreatureNorth = 0x54;
inline constexpr TileCode ChasingCreatureWest = 0x55;
inline constexpr TileCode ChasingCreatureSouth = 0x56;
inline constexpr TileCode ChasingCreatureEast = 0x57;
inline constexpr TileCode RandomTurnCreatureNorth = 0x58;
inline constexpr TileCode RandomTurnCreatureWest = 0x59;
inline constexpr TileCode RandomTurnCreatureSouth = 0x5A;
inline constexpr TileCode RandomTurnCreatureEast = 0x5B;
inline constexpr TileCode WanderingCreatureNorth = 0x5C;
inline constexpr TileCode WanderingCreatureWest = 0x5D;
inline constexpr TileCode WanderingCreatureSouth = 0x5E;
inline constexpr TileCode WanderingCreatureEast = 0x5F;
inline constexpr TileCode RightFirstCreatureNorth = 0x60;
inline constexpr TileCode RightFirstCreatureWest = 0x61;
inline constexpr TileCode RightFirstCreatureSouth = 0x62;
inline constexpr TileCode RightFirstCreatureEast = 0x63;
inline constexpr TileCode KeyCyan = 0x64;
inline constexpr TileCode KeyRed = 0x65;
inline constexpr TileCode KeyGreen = 0x66;
inline constexpr TileCode KeyYellow = 0x67;
inline constexpr TileCode Flippers = 0x68;
inline constexpr TileCode FireBoots = 0x69;
inline constexpr TileCode IceBoots = 0x6A;
inline constexpr TileCode ForceFloorBoots = 0x6B;
inline constexpr TileCode HeroNorth = 0x6C;
inline constexpr TileCode HeroWest = 0x6D;
inline constexpr TileCode HeroSouth = 0x6E;
inline constexpr TileCode HeroEast = 0x6F;

inline constexpr TileCode LastBoardCode = 0x6F;
inline constexpr int BoardCodeCount = 0x70;

// "No tile": the code value 0xFF, never a board code.
inline constexpr TileCode NoTile = 0xFF;

// Tile sheet cells beyond the board codes: the sprite of mover code c sits at c + 0x30, its mask
// at c + 0x60 (movers are 0x40-0x6F).
inline constexpr TileCode FirstMoverCode = 0x40;
inline constexpr TileCode MoverSpriteCells = 0x70;
inline constexpr TileCode MoverMaskCells = 0xA0;
inline constexpr int MoverSpriteOffset = 0x30;
inline constexpr int MoverMaskOffset = 0x60;
inline constexpr int TileSheetCellCount = 0xD0;

constexpr TileCode MoverSpriteCell(TileCode mover) { return TileCode(mover + MoverSpriteOffset); }
constexpr TileCode MoverMaskCell(TileCode mover) { return TileCode(mover + MoverMaskOffset); }

constexpr bool IsBoardCode(int code) { return code >= 0 && code <= LastBoardCode; }

// Creatures come in nine kinds of four codes (0x40 + 4k); the low two bits are the Facing.
enum CreatureKind : int16_t {
    LeftFirstCreature = 0,
    FireproofCreature = 1,
    BackAndForthCreature = 2,
    StraightOnlyCreature = 3,
    WaterproofCreature = 4,
    ChasingCreature = 5,
    RandomTurnCreature = 6,
    WanderingCreature = 7,
    RightFirstCreature = 8,
};
inline constexpr int CreatureKindCount = 9;

constexpr bool IsCreatureCode(int code) { return code >= 0x40 && code <= 0x63; }
// The kind of a creature code; only meaningful when IsCreatureCode(code).
constexpr CreatureKind CreatureKindOf(TileCode code) { return CreatureKind((code - 0x40) >> 2); }
// The first (north-facing) code of a kind.
constexpr TileCode CreatureKindBase(CreatureKind kind) { return TileCode(0x40 + 4 * kind); }
constexpr bool IsCreatureOfKind(int code, CreatureKind kind)
{
    return IsCreatureCode(code) && CreatureKindOf(TileCode(code)) == kind;
}

constexpr bool IsHeroCode(int code) { return code >= HeroNorth && code <= HeroEast; }
constexpr bool IsSwimmingHeroCode(int code) { return code >= HeroSwimmingNorth && code <= HeroSwimmingEast; }
// Either picture of the hero standing on the board: walking or swimming.
constexpr bool IsAnyHeroCode(int code) { return IsHeroCode(code) || IsSwimmingHeroCode(code); }
constexpr bool IsKeyCode(int code) { return code >= KeyCyan && code <= KeyYellow; }
constexpr bool IsBootCode(int code) { return code >= Flippers && code <= ForceFloorBoots; }
constexpr bool IsItemCode(int code) { return code >= KeyCyan && code <= ForceFloorBoots; }
constexpr bool IsDoorCode(int code) { return code >= DoorCyan && code <= DoorYellow; }
constexpr bool IsMoverCode(int code) { return code >= FirstMoverCode && code <= LastBoardCode; }
constexpr bool IsClonerBlockCode(int code) { return code >= ClonerBlockNorth && code <= ClonerBlockEast; }
constexpr bool IsIceCornerCode(int code) { return code >= IceCornerNorthWest && code <= IceCornerSouthWest; }
// The five codes whose walls also stop a mover leaving the cell.
constexpr bool IsThinWallCode(int code)
{
    return (code >= ThinWallNorth && code <= ThinWallEast) || code == ThinWallSouthEast;
}
constexpr bool IsForceFloorCode(int code)
{
    return code == ForceFloorSouth || code == ForceFloorNorth || code == ForceFloorEast ||
           code == ForceFloorWest || code == ForceFloorRandom;
}
constexpr bool IsButtonCode(int code)
{
    return code == ToggleButton || code == ClonerButton || code == TrapButton || code == TurnAroundButton;
}

// Facing: 0 north (0,-1), 1 west (-1,0), 2 south (0,1), 3 east (1,0). It belongs to the creatures,
// the hero and the swimming hero; the thin walls and cloner templates list directions in the same
// order without being a Facing.
enum Facing : int16_t { FacingNorth = 0, FacingWest = 1, FacingSouth = 2, FacingEast = 3 };

constexpr Facing FacingOf(TileCode code) { return Facing(code & 3); }
constexpr int16_t FacingDx(Facing f) { return f == FacingWest ? -1 : f == FacingEast ? 1 : 0; }
constexpr int16_t FacingDy(Facing f) { return f == FacingNorth ? -1 : f == FacingSouth ? 1 : 0; }
// The Facing of a step, or -1 when the step is not one of the four.
constexpr int16_t FacingOfStep(int16_t dx, int16_t dy)
{
    if (dx == 0 && dy == -1)
        return FacingNorth;
    if (dx == -1 && dy == 0)
        return FacingWest;
    if (dx == 0 && dy == 1)
        return FacingSouth;
    if (dx == 1 && dy == 0)
        return FacingEast;
    return -1;
}
// The code with its low two bits replaced by a facing.
constexpr TileCode WithFacing(TileCode code, Facing f) { return TileCode((code & 0xFC) | f); }
