/*
 * Starts or restarts a level and rebuilds the state that play runs on. StartLevel drives the
 * sequence: it saves the few values that must outlive the wipe, clears GameState, loads the level,
 * then scans the board for creatures, toggle walls, teleports and the hero. The view, counters,
 * title and menu are set from the result, so they have to follow the load and the scan. Deaths in
 * MoveHero, MoveCreatures and MoveSliders come back here with restart 1.
 */
#include "play/LevelStart.h"

#include <cstring>
#include <string>

#include "board/GameState.h"
#include "board/Inventory.h"
#include "board/Observers.h"
#include "board/Screen.h"
#include "board/TileCode.h"
#include "form/BindingPlaces.h"
#include "levelset/LevelSet.h"
#include "play/Mechanisms.h"
#include "play/Tick.h"
#include "res/ResourceIds.h"
#include "settings/Settings.h"

namespace {

constexpr int16_t ViewCells = 9;
constexpr int16_t ViewOriginMax = 32 - ViewCells;

// The origin keeps a full view on the board: hero column 2 gives -2 and becomes 0, column 16 gives
// 12, column 30 gives 26 and becomes 23.
int16_t ClampViewOrigin(int16_t v)
{
    if (v < 0)
        return 0;
    if (v > ViewOriginMax)
        return ViewOriginMax;
    return v;
}

// Asks whether to skip to the next level; true for Yes.
bool OfferSkip()
{
    static const char text[] =
        "You seem to be having trouble with this level.\nWould you like to skip to the next level?";
    return ShowGameMessage(Windows.MainWindow, text, GameMessageQuestion | GameMessageYesNo) == GameAnswerYes;
}

}  // namespace

void FreeObjectLists()
{
    if (Game)
        FreeListBlocks(*Game);
}

void ClearGameState(int16_t keepLists)
{
    if (!Game)
        return;
    // The memset below also wipes the list records, so their blocks have to be freed while the
    // pointers still exist.
    if (keepLists != 1)
        FreeObjectLists();
    std::memset(static_cast<void*>(Game), 0, sizeof(GameState));
}

void ScanLevel()
{
    GameState& g = *Game;
    int16_t listed = g.ListedCreatureCount;
    if (listed > MaxListedCreatures)
        listed = MaxListedCreatures;
    for (int16_t i = 0; i < listed; ++i) {
        // Low byte x, high byte y: 0x0503 is the cell (3, 5).
        int16_t x = int16_t(g.ListedCreatures[i] & 0xFF);
        int16_t y = int16_t((uint16_t(g.ListedCreatures[i]) >> 8) & 0xFF);
        if (!IsOnBoard(x, y))
            continue;
        TileCode c = Top(x, y);
        // An entry whose cell shows no creature is skipped. PlaceCreature runs in file order.
        if (!IsCreatureCode(c))
            continue;
        int16_t dx = 0, dy = 0;
        DirectionOf(c, &dx, &dy);
        PlaceCreature(c, x, y, dx, dy, 0);
    }

    bool heroFound = false;
    g.HeroX = -1;
    g.HeroY = -1;
    for (int16_t y = 0; y < BoardSize; ++y) {
        for (int16_t x = 0; x < BoardSize; ++x) {
            TileCode c = Top(x, y);
            // A creature hides what it stands on, so a toggle wall or teleport beneath it is
            // looked up in the bottom layer.
            if (IsCreatureCode(c))
                c = Bottom(x, y);
            if (c == ToggleWallClosed || c == ToggleWallOpen) {
                auto& walls = g.ToggleWallList;
                if (walls.count < walls.capacity || GrowList(&walls, ToggleWallListStep, sizeof(CellPos)))
                    walls[walls.count++] = CellPos{x, y};
            } else if (c == Teleport) {
                AddTeleport(x, y);
            } else if (IsHeroCode(c)) {
                // The scan does not stop here: with several hero cells the last one in row order
                // wins.
                g.HeroX = x;
                g.HeroY = y;
                heroFound = true;
            }
        }
    }
    // Also the case after a failed load, whose cleared board has no hero. The view origin needs a
    // real position.
    if (!heroFound) {
        g.HeroX = 1;
        g.HeroY = 1;
        Top(1, 1) = Bottom(1, 1);
        Bottom(1, 1) = Floor;
    }
}

void StartLevelCounters()
{
    LevelCounters.SecondsLeft = Game->TimeLimit;
    LevelCounters.QuibsLeft = Game->QuibsRequired;
    ShowTimeCounterDashes(LevelCounters.SecondsLeft == 0 ? 1 : 0);
    StartGameTimer(GameTimer);
}

void SetGameTitle(HWND window, int16_t level)
{
    std::string title = GameCaption;
    if (Game && Game->LevelTitle[0] != '\0') {
        title += ": ";
        // The length is bounded by the array, so a title without a terminator is not read past its
        // end.
        title.append(Game->LevelTitle, strnlen(Game->LevelTitle, sizeof(Game->LevelTitle)));
    }
    SetWindowTitle(window, title.c_str());
}

void UpdateLevelMenu(int16_t level)
{
    EnableMenuCommand(CmdPrevious, level <= 1 ? 0 : 1);
    EnableMenuCommand(CmdNext, level >= int32_t(Game->LevelCount) ? 0 : 1);
}

int16_t StartLevel(int16_t level, int16_t restart)
{
    GameState& g = *Game;
    // Read before the wipe zeroes it; otherwise a restart with the banner still up would call
    // EnterBusy again.
    const int16_t bannerWasShown = g.BannerShown;

    const uint16_t keptCursor = BeginWaitCursor();

    StopGameTimer(GameTimer);
    ClearInventory(0);

    if (restart) {
        if (g.StepsThisAttempt > CostlyAttemptSteps && level != int16_t(TransitionLevel(1)) &&
            level != int16_t(LastLevel(1))) {
            g.CostlyDeaths = int16_t(g.CostlyDeaths + 1);
            // Only offer a level that the set holds: the loaded set's count is still in the record.
            if (g.CostlyDeaths >= CostlyDeathsBeforeOffer && level >= 1 && uint16_t(level) < g.LevelCount) {
                if (OfferSkip()) {
                    // A skip counts as a fresh start: attempts and costly deaths stay 0, music
                    // plays and progress may be written.
                    level = int16_t(level + 1);
                    restart = 0;
                } else {
                    g.CostlyDeaths = 0;
                }
            }
        }
    }
    const int16_t keptAttempts = g.Attempts;
    const int16_t keptCostly = g.CostlyDeaths;

    // This also resets DeathReason, which would otherwise make the next pass report the same death
    // again.
    ClearGameState(0);
    if (restart) {
        g.Attempts = int16_t(keptAttempts + 1);
        g.CostlyDeaths = keptCostly;
    }

    const int16_t loaded = LoadLevelOrQuit(level);
    if (!restart && PauseCount == 0)
        PlayLevelMusic(g.Level);

    ScanLevel();

    g.ViewWidth = ViewCells;
    g.ViewHeight = ViewCells;
    g.ViewOriginX = ClampViewOrigin(int16_t(g.HeroX - 4));
    g.ViewOriginY = ClampViewOrigin(int16_t(g.HeroY - 4));

    StartLevelCounters();

    g.BannerShown = 1;
    if (!bannerWasShown)
        EnterBusy();

    SetGameTitle(Windows.MainWindow, g.Level);
    UpdateLevelMenu(g.Level);
    g.ViewShiftX = 0;
    g.ViewShiftY = 0;

    RepaintBoard();
    UpdateInfoPanel(InfoAll);

    // A level that could not be read writes nothing: the program is on its way out.
    if (!restart && loaded) {
        // Only a level without stored progress gets the blank entry, so an earlier result is not
        // overwritten; the highest level only ever rises here.
        if (!ReadLevelProgress(level, nullptr, 0, nullptr, nullptr)) {
            SettingsBatch batch;
            WriteLevelProgress(level, -1, 0);
            if (ReadSetting(SettingHighestLevel) < level)
                WriteSetting(SettingHighestLevel, level);
        }
    }

    EndWaitCursor(keptCursor);

    if (Observers().LevelStart)
        Observers().LevelStart(g.Level, restart);
    return 0;
}
