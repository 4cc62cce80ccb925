// A fresh zero-filled game state (all Floor), an empty inventory and recorded calls per test.
#pragma once

#include <gtest/gtest.h>

#include "ScreenDouble.h"
#include "board/GameState.h"
#include "board/Inventory.h"

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeGameState();
        ASSERT_EQ(AllocGameState(), 1);
        Inventory = {};
        InventoryChanged = 0;
        LevelCounters = {};
        SetListResize(nullptr);
        Calls.Clear();
    }
    void TearDown() override
    {
        SetListResize(nullptr);
        FreeGameState();
    }
    // Puts top over bottom at (x, y).
    static void Place(int x, int y, TileCode top, TileCode bottom = Floor)
    {
        Top(x, y) = top;
        Bottom(x, y) = bottom;
    }
};
