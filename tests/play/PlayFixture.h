// A board built in the test: the top layer from rows of characters (the level compiler's legend),
// everything beyond the rows a Wall, creatures listed in the order they are placed, then the level
// start's scan. Restarts after a death load level 1 of the fixture level set.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "ScreenDouble.h"
#include "board/GameState.h"
#include "board/Inventory.h"
#include "board/TileCode.h"

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays rows out from (0, 0) on the top layer; extra maps more characters for this board.
    void Board(std::initializer_list<const char*> rows, const std::map<char, TileCode>& extra = {});
    void Under(int16_t x, int16_t y, TileCode code) { Bottom(x, y) = code; }
    // Puts a creature on the top layer and lists it (move order = order of calls).
    void Creature(int16_t x, int16_t y, TileCode code);
    void TrapLinkOf(int16_t bx, int16_t by, int16_t tx, int16_t ty, int16_t hold);
    void ClonerLinkOf(int16_t bx, int16_t by, int16_t cx, int16_t cy);
    // The level start's scan and counters over the board built so far; the banner is not up.
    void Begin(int16_t timeLimit = 0, int16_t quibs = 0);

    // One timer message of the game timer.
    void Tick(int n = 1);
    // A key press as the main window handles it.
    void Key(int16_t dx, int16_t dy);

    TileCode T(int16_t x, int16_t y) const { return Top(x, y); }
    TileCode B(int16_t x, int16_t y) const { return Bottom(x, y); }
    std::vector<std::string> Sounds() const { return Calls.Lines("sound "); }
    bool Restarted() const { return !Calls.Lines("start 1 1").empty(); }
    // Reason of the first death message, 0 when none was shown.
    int16_t DeathShown() const { return Calls.deaths.empty() ? 0 : Calls.deaths.front(); }
};

// An independent copy of the game's generator, to know what the random rules draw.
struct Draws {
    uint32_t state;
    explicit Draws(uint32_t seed) : state(seed & 0xFFFF) {}
    unsigned Below(unsigned n)
    {
        state = state * 214013u + 2531011u;
        return ((state >> 16) & 0x7FFF) % n;
    }
};

// Records level starts in Calls.log and completes levels without the dialog.
void HookPlayObservers();

// The compiled fixture level set, copied in as the bound level-set file of a temporary folder.
const char* FixtureFolder();
