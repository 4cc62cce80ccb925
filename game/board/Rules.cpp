/*
 * Decides whether the hero, a block or a creature may step into a cell, and what the step leads
 * to. Each entry test first refuses cells off the board and cells with a Cloner at the bottom,
 * then looks up the tile's rule word. That word settles plain cases at once; a special test goes
 * on to edges, inventory, counters or the mover's own code. The result starts as the table's
 * value, which a special case may replace and a refusal resets to 0.
 */
#include "board/Rules.h"

#include "board/GameState.h"
#include "board/Inventory.h"
#include "board/Screen.h"
#include "form/FormData.h"

uint16_t TileRuleWord(TileCode code, RuleMover mover)
{
    // Only board codes have an entry; anything else stands as a wall.
    if (!IsBoardCode(code))
        code = Wall;
    // The offset is in bytes: code 3 for CreatureRule reads the word at 3 * 6 + 2 * 2 = 22.
    return FormRuleTableWord(size_t(code) * TileRuleEntryBytes + size_t(mover) * 2);
}

namespace {

// Walled edges as bits in Facing order: north, west, south, east.
constexpr uint8_t EdgeNorth = 1 << FacingNorth;
constexpr uint8_t EdgeWest = 1 << FacingWest;
constexpr uint8_t EdgeSouth = 1 << FacingSouth;
constexpr uint8_t EdgeEast = 1 << FacingEast;

}  // namespace

uint8_t WalledEdges(TileCode code)
{
    switch (code) {
    case ThinWallNorth: return EdgeNorth;
    case ThinWallWest: return EdgeWest;
    case ThinWallSouth: return EdgeSouth;
    case ThinWallEast: return EdgeEast;
    case ThinWallSouthEast: return EdgeSouth | EdgeEast;
    case IceCornerNorthWest: return EdgeNorth | EdgeWest;
    case IceCornerNorthEast: return EdgeNorth | EdgeEast;
    case IceCornerSouthEast: return EdgeSouth | EdgeEast;
    case IceCornerSouthWest: return EdgeSouth | EdgeWest;
    default: return 0;
    }
}

namespace {

bool IsEdgeTestCode(TileCode c) { return IsThinWallCode(c) || IsIceCornerCode(c); }

// Refusal: result 0.
int16_t Refuse(int16_t* result)
{
    *result = 0;
    return 0;
}

// The rule word's kind, with result set from it.
uint8_t LookUp(TileCode c, RuleMover mover, int16_t* result)
{
    // The result is written even when the kind turns out to be blocked, so callers must leave
    // through Refuse to put it back to 0.
    uint16_t word = TileRuleWord(c, mover);
    *result = RuleResultOf(word);
    return RuleKindOf(word);
}

}  // namespace

// Facings are numbered so that opposites lie two apart. A step south (2) into ThinWallNorth
// crosses edge (2 + 2) & 3 = 0, north, and is refused; the same step out of that cell tests edge 2
// and is allowed.
int16_t TestEdge(TileCode code, int16_t dx, int16_t dy, int16_t entering)
{
    uint8_t walls = WalledEdges(code);
    if (!walls)
        return 1;
    int16_t f = FacingOfStep(dx, dy);
    if (f < 0)
        return 1;
    // Coming in crosses the edge opposite the step; going out crosses the edge in its direction.
    int16_t edge = entering ? int16_t((f + 2) & 3) : f;
    return (walls & (1 << edge)) ? 0 : 1;
}

// With act 1 the effects happen inside the test, before the caller moves the hero. Revealing a
// hidden wall is the one effect that comes with a refusal.
int16_t CanHeroEnter(int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t* result, int16_t act, int16_t useTop)
{
    if (!IsOnBoard(x, y))
        return Refuse(result);
    if (Bottom(x, y) == Cloner)
        return Refuse(result);
    TileCode c = useTop ? Top(x, y) : Bottom(x, y);
    uint8_t kind = LookUp(c, HeroRule, result);
    if (kind == RuleEnters)
        return 1;
    if (kind != RuleSpecialTest)
        return Refuse(result);

    if (IsMoverCode(c) || c == Block) {
        // Judge the tile beneath without side effects. That test never looks further down: a
        // mover code beneath (which no proper level holds) simply counts as allowed.
        if (useTop) {
            int16_t scratch;
            // The scratch result keeps the mover's own outcome in result, and act 0 keeps a door
            // beneath from using up a key. With useTop 0 the inner call cannot recurse again.
            if (CanHeroEnter(x, y, dx, dy, &scratch, 0, 0))
                return 1;
            return Refuse(result);
        }
        return 1;
    }
    switch (c) {
    case Water:
    case Fire:
    case Ice:
    case ForceFloorSouth:
    case ForceFloorNorth:
    case ForceFloorEast:
    case ForceFloorWest:
    case ForceFloorRandom:
        // The boot doesn't decide entry, only the outcome: the table's result gives way to
        // HeroStandsOver.
        if (HasBootFor(c))
            *result = HeroStandsOver;
        return 1;
    case ThinWallNorth:
    case ThinWallWest:
    case ThinWallSouth:
    case ThinWallEast:
    case ThinWallSouthEast:
        if (!TestEdge(c, dx, dy, 1))
            return Refuse(result);
        return 1;
    case IceCornerNorthWest:
    case IceCornerNorthEast:
    case IceCornerSouthEast:
    case IceCornerSouthWest:
        // The edge comes before the boot, so ice boots never let the hero through a corner's
        // walled side.
        if (!TestEdge(c, dx, dy, 1))
            return Refuse(result);
        if (HasBootFor(c))
            *result = HeroStandsOver;
        return 1;
    case DoorCyan:
    case DoorRed:
    case DoorGreen:
    case DoorYellow:
        // Passing act as useUp means a mere test spends no key.
        if (!HasKey(c, act))
            return Refuse(result);
        if (act)
            PlaySoundEffect(OpenDoorSound, 1);
        return 1;
    case DisguisedPassage:
        if (act)
            Top(x, y) = Floor;
        return 1;
    case DisguisedWall:
    case BumpRevealedWall:
        if (act) {
            // The hero stays where he is, so the changed cell needs its own repaint request.
            Top(x, y) = Wall;
            InvalidateCell(x, y);
        }
        return Refuse(result);
    case Thief:
        if (act) {
            PlaySoundEffect(ThiefSound, 1);
            ClearInventory(1);
        }
        return 1;
    case Socket:
        if (LevelCounters.QuibsLeft != 0)
            return Refuse(result);
        if (act)
            PlaySoundEffect(SocketSound, 1);
        return 1;
    // The top tile is already Wall when the call returns, so a caller that needs the old code must
    // read it beforehand.
    case SingleUseFloor:
        if (act)
            Top(x, y) = Wall;
        return 1;
    default: return Refuse(result);
    }
}

int16_t CanBlockEnter(TileCode blockCode, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t* result)
{
    if (!IsOnBoard(x, y))
        return Refuse(result);
    if (Bottom(x, y) == Cloner)
        return Refuse(result);
    TileCode c = Top(x, y);
    uint8_t kind = LookUp(c, BlockRule, result);
    if (kind == RuleEnters)
        return 1;
    if (kind != RuleSpecialTest)
        return Refuse(result);

    if (IsEdgeTestCode(c)) {
        if (!TestEdge(c, dx, dy, 1))
            return Refuse(result);
        return 1;
    }
    // With this switch off, Soil, Water and Fire marked for a special test refuse every block,
    // whatever its code.
    if (FormSwitchOn(BlockCodeEntryTests)) {
        switch (c) {
        case Soil:
            if (blockCode != CoolingBlock)
                return Refuse(result);
            return 1;
        case Water:
        case Fire:
            // Fire 1 becomes 8 (quenched), Water 2 becomes 9 (frozen).
            if (blockCode == CoolingBlock)
                *result = int16_t(*result + 7);
            return 1;
        default: break;
        }
    }
    return Refuse(result);
}

int16_t CanCreatureEnter(TileCode creatureCode, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t* result)
{
    if (!IsOnBoard(x, y))
        return Refuse(result);
    if (Bottom(x, y) == Cloner)
        return Refuse(result);
    TileCode c = Top(x, y);
    // Without this swap the lookup would use the hero's own code, and the Water and Fire cases
    // below would miss the tile under him.
    if (IsAnyHeroCode(c))
        c = Bottom(x, y);  // judged by what the hero stands on
    uint8_t kind = LookUp(c, CreatureRule, result);
    if (kind == RuleEnters)
        return 1;
    if (kind != RuleSpecialTest)
        return Refuse(result);

    switch (c) {
    case Water:
        *result = IsCreatureOfKind(creatureCode, WaterproofCreature) ? CreatureCovers : CreatureDies;
        return 1;
    case Fire:
        // Codes below the mover range die in Fire before their kind is looked at.
        if (creatureCode < FirstMoverCode) {
            *result = CreatureDies;
            return 1;
        }
        // These two kinds refuse to enter Fire, where any other creature that is not fireproof
        // walks in and dies.
        if (IsCreatureOfKind(creatureCode, LeftFirstCreature) ||
            IsCreatureOfKind(creatureCode, RandomTurnCreature))
            return Refuse(result);
        *result = IsCreatureOfKind(creatureCode, FireproofCreature) ? CreatureCovers : CreatureDies;
        return 1;
    default:
        if (IsEdgeTestCode(c)) {
            if (!TestEdge(c, dx, dy, 1))
                return Refuse(result);
            return 1;
        }
        // A tile marked for a special test but without a case here is closed to creatures.
        return Refuse(result);
    }
}
