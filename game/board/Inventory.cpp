/*
 * Keeps the hero's item counts and answers the entry tests' questions about keys and boots.
 * Pick-ups and doors reach their count by subtracting the first code of their range, while boots
 * are found by tile code. Successful queries as well as changes raise InventoryChanged, which
 * stays up until UpdateInfoPanel has refreshed the panel.
 */
#include "board/Inventory.h"

#include "board/GameState.h"
#include "board/Screen.h"

InventoryRecord Inventory = {};
int16_t InventoryChanged = 0;

void UpdateInfoPanel(uint16_t flags)
{
    ShowInfoPanel(flags);
    InventoryChanged = 0;
}

int16_t& InventoryRecord::operator[](int i)
{
    // The cases must follow the order of the item codes, and the first four also that of the door
    // codes, since HasKey indexes with doorCode - DoorCyan. An index outside 0-6 lands on the last
    // count.
    switch (i) {
    case 0: return KeyCyanCount;
    case 1: return KeyRedCount;
    case 2: return KeyGreenCount;
    case 3: return KeyYellowCount;
    case 4: return FlippersCount;
    case 5: return FireBootsCount;
    case 6: return IceBootsCount;
    default: return ForceFloorBootsCount;
    }
}

void ClearInventory(int16_t keepKeys)
{
    if (!keepKeys) {
        Inventory.KeyCyanCount = 0;
        Inventory.KeyRedCount = 0;
        Inventory.KeyGreenCount = 0;
        Inventory.KeyYellowCount = 0;
    }
    Inventory.FlippersCount = 0;
    Inventory.FireBootsCount = 0;
    Inventory.IceBootsCount = 0;
    Inventory.ForceFloorBootsCount = 0;
    InventoryChanged = 1;
}

void PickUpItem(TileCode code)
{
    if (code == QuibItem) {
        // Surplus quibs leave the counter at 0, the value the Socket test in CanHeroEnter waits
        // for.
        if (LevelCounters.QuibsLeft > 0)
            LevelCounters.QuibsLeft--;
        PlaySoundEffect(PickUpQuibSound, 1);
    } else {
        // No upper bound: the count wraps as a 16-bit number would.
        if (IsItemCode(code)) {
            int16_t& count = Inventory[code - KeyCyan];
            count = int16_t(uint16_t(count) + 1);
        }
        PlaySoundEffect(PickUpToolSound, 1);
    }
    InventoryChanged = 1;
}

int16_t HasKey(TileCode doorCode, int16_t useUp)
{
    if (!IsDoorCode(doorCode))
        return 0;
    int16_t& count = Inventory[doorCode - DoorCyan];
    // Only zero means none, so a count that wrapped to -32768 still opens doors.
    if (count == 0)
        return 0;
    if (useUp && doorCode != DoorGreen)
        count--;
    InventoryChanged = 1;
    return 1;
}

int16_t HasBootFor(TileCode code)
{
    int16_t count;
    switch (code) {
    case Water: count = Inventory.FlippersCount; break;
    case Fire: count = Inventory.FireBootsCount; break;
    case Ice:
    case IceCornerNorthWest:
    case IceCornerNorthEast:
    case IceCornerSouthEast:
    case IceCornerSouthWest: count = Inventory.IceBootsCount; break;
    case ForceFloorSouth:
    case ForceFloorNorth:
    case ForceFloorEast:
    case ForceFloorWest:
    case ForceFloorRandom: count = Inventory.ForceFloorBootsCount; break;
    default: return 0;
    }
    if (count == 0)
        return 0;
    InventoryChanged = 1;
    return 1;
}
