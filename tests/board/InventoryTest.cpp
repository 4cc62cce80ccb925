// Picking up, clearing and testing the hero's inventory.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/Screen.h"

namespace {

using InventoryOps = BoardTest;

TEST_F(InventoryOps, PickUpRaisesTheItemsCountWithItsSound)
{
    for (int i = 0; i < InventoryItemCount; ++i) {
        // Item codes run in the same order as the inventory slots, so KeyCyan + i must raise slot
        // i and no other.
        TileCode code = TileCode(KeyCyan + i);
        SCOPED_TRACE(int(code));
        Inventory = {};
        Calls.Clear();
        InventoryChanged = 0;
        // Two pickups tell adding from setting: the count must reach 2, and the sound plays once
        // per pickup.
        PickUpItem(code);
        PickUpItem(code);
        for (int j = 0; j < InventoryItemCount; ++j) EXPECT_EQ(Inventory[j], j == i ? 2 : 0) << j;
        EXPECT_EQ(InventoryChanged, 1);
        EXPECT_EQ(Calls.sounds, (std::vector<SoundCall>{{PickUpToolSound, 1}, {PickUpToolSound, 1}}));
    }
}

TEST_F(InventoryOps, QuibsLowerQuibsLeftButNeverBelowZero)
{
    // The first quib takes the count from 1 to 0 and the second leaves it at 0, but both play
    // their sound.
    LevelCounters.QuibsLeft = 1;
    PickUpItem(QuibItem);
    EXPECT_EQ(LevelCounters.QuibsLeft, 0);
    PickUpItem(QuibItem);
    EXPECT_EQ(LevelCounters.QuibsLeft, 0);
    EXPECT_EQ(Calls.sounds, (std::vector<SoundCall>{{PickUpQuibSound, 1}, {PickUpQuibSound, 1}}));
    for (int j = 0; j < InventoryItemCount; ++j) EXPECT_EQ(Inventory[j], 0);
}

TEST_F(InventoryOps, AnyOtherCodeOnlyPlaysTheToolSound)
{
    PickUpItem(Floor);
    PickUpItem(HeroNorth);
    PickUpItem(0xFF);
    for (int j = 0; j < InventoryItemCount; ++j) EXPECT_EQ(Inventory[j], 0);
    EXPECT_EQ(Calls.sounds.size(), 3u);
    for (auto& s : Calls.sounds) EXPECT_EQ(s, (SoundCall{PickUpToolSound, 1}));
    // The changed flag is raised even though no count moved, so it means that a redraw may be
    // needed and not that a number differs.
    EXPECT_EQ(InventoryChanged, 1);
}

TEST_F(InventoryOps, CountsWrapAsSixteenBitNumbers)
{
    // 32767 + 1 wraps to -32768. HasBootFor must still answer 1, so the holding test is for a
    // nonzero count; a test for more than zero would lose the boots here.
    Inventory.IceBootsCount = INT16_MAX;
    PickUpItem(IceBoots);
    EXPECT_EQ(Inventory.IceBootsCount, INT16_MIN);
    EXPECT_EQ(HasBootFor(Ice), 1);
}

TEST_F(InventoryOps, ClearInventoryKeepsKeysOnlyWhenAsked)
{
    for (int i = 0; i < InventoryItemCount; ++i) Inventory[i] = 3;
    // With 1 the keys in slots 0 to 3 keep their 3 and the later slots go to 0; the call with 0
    // then clears the keys too.
    ClearInventory(1);
    for (int i = 0; i < InventoryItemCount; ++i) EXPECT_EQ(Inventory[i], i < 4 ? 3 : 0) << i;
    EXPECT_EQ(InventoryChanged, 1);
    ClearInventory(0);
    for (int i = 0; i < InventoryItemCount; ++i) EXPECT_EQ(Inventory[i], 0) << i;
}

TEST_F(InventoryOps, HasKeyOnlyForDoorsAndTheirOwnKey)
{
    Inventory.KeyYellowCount = 1;
    EXPECT_EQ(HasKey(KeyYellow, 1), 0);  // a key is no door
    EXPECT_EQ(HasKey(DoorRed, 1), 0);
    // Refusals leave the flag down, so the 1 expected below belongs to the first successful call.
    EXPECT_EQ(InventoryChanged, 0);
    // The second argument decides whether the key is spent: 0 looks and leaves the count at 1, 1
    // lowers it to 0, after which the same door is refused.
    EXPECT_EQ(HasKey(DoorYellow, 0), 1);
    EXPECT_EQ(Inventory.KeyYellowCount, 1);
    EXPECT_EQ(InventoryChanged, 1);
    EXPECT_EQ(HasKey(DoorYellow, 1), 1);
    EXPECT_EQ(Inventory.KeyYellowCount, 0);
    EXPECT_EQ(HasKey(DoorYellow, 1), 0);
}

TEST_F(InventoryOps, HasBootForEachProtectedTile)
{
    struct Case {
        TileCode tile;
        int slot;  // -1: no boot protects
    };
    const Case cases[] = {
        {Water, 4},
        {Fire, 5},
        {Ice, 6},
        {IceCornerNorthWest, 6},
        {IceCornerNorthEast, 6},
        {IceCornerSouthEast, 6},
        {IceCornerSouthWest, 6},
        {ForceFloorSouth, 7},
        {ForceFloorNorth, 7},
        {ForceFloorEast, 7},
        {ForceFloorWest, 7},
        {ForceFloorRandom, 7},
        {Bomb, -1},
        {Floor, -1},
        {Teleport, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.tile));
        // Holding one slot at a time proves that the right boot helps and that no other item does.
        // For Water, slot 4 gives 1 and the rest give 0; a case with slot -1 matches no held slot
        // and so expects 0 throughout.
        for (int held = 0; held < InventoryItemCount; ++held) {
            Inventory = {};
            InventoryChanged = 0;
            Inventory[held] = 1;
            int16_t expected = held == c.slot ? 1 : 0;
            EXPECT_EQ(HasBootFor(c.tile), expected) << "holding slot " << held;
            // The flag follows the answer: raised when a boot protects, left down when none does.
            EXPECT_EQ(InventoryChanged, expected);
            EXPECT_EQ(Inventory[held], 1);  // nothing is used up
        }
    }
}

}  // namespace
