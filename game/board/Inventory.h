// The hero's keys and boots.
#pragma once

#include <cstdint>

#include "board/TileCode.h"

// Eight counts in the order of the item codes 0x64-0x6B. Lives for the whole run.
struct InventoryRecord {
    int16_t KeyCyanCount;
    int16_t KeyRedCount;
    int16_t KeyGreenCount;
    int16_t KeyYellowCount;
    int16_t FlippersCount;
    int16_t FireBootsCount;
    int16_t IceBootsCount;
    int16_t ForceFloorBootsCount;

    // The count of slot i (0-7, item code KeyCyan + i).
    int16_t& operator[](int i);
};
inline constexpr int InventoryItemCount = 8;

extern InventoryRecord Inventory;
// Set by every inventory operation; cleared by the info panel's refresh.
extern int16_t InventoryChanged;

// Empties the inventory; with keepKeys 1 only the boots go.
void ClearInventory(int16_t keepKeys);
// Takes a quib, key or boot, with its sound.
void PickUpItem(TileCode code);
// 1 when the key for doorCode is held; useUp 1 uses it up (the green key is never used up).
int16_t HasKey(TileCode doorCode, int16_t useUp);
// 1 when the hero holds the boot that protects him on code.
int16_t HasBootFor(TileCode code);
