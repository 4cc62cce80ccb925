/*
 * Sets up the world in which the play tests run. A global environment makes one temporary folder
 * with the level set and the settings path, and each test then starts from a freshly cleared game
 * state filled with walls. The test adds tiles, links and creatures, calls Begin to scan them, and
 * drives the game with Key and Tick, which call the game's own handlers directly. Begin has to
 * come after the board is built, as it scans what is there and then empties the recordings.
 */
#include "PlayFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "board/Inventory.h"
#include "board/Observers.h"
#include "form/BindingPlaces.h"
#include "play/HeroMoves.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "board/Screen.h"

namespace {

const std::map<char, TileCode>& BuiltInLegend()
{
    // Built on first use and shared by all boards; a test adds or overrides characters through
    // Board's extra map.
    static const std::map<char, TileCode> legend = {
        {'.', Floor},
        {'#', Wall},
        {'*', QuibItem},
        {'~', Water},
        {'F', Fire},
        {'B', Block},
        {'k', CoolingBlock},
        {',', Soil},
        {'_', Ice},
        {'E', Exit},
        {'v', ForceFloorSouth},
        {'^', ForceFloorNorth},
        {'>', ForceFloorEast},
        {'<', ForceFloorWest},
        {'?', ForceFloorRandom},
        {'c', KeyCyan},
        {'r', KeyRed},
        {'g', KeyGreen},
        {'y', KeyYellow},
        {'C', DoorCyan},
        {'R', DoorRed},
        {'G', DoorGreen},
        {'Y', DoorYellow},
        {'f', Flippers},
        {'h', FireBoots},
        {'j', IceBoots},
        {'s', ForceFloorBoots},
        {'S', Socket},
        {'t', Thief},
        {'o', Teleport},
        {'b', Bomb},
        {'U', Trap},
        {'u', TrapButton},
        {'=', ToggleWallClosed},
        {'-', ToggleWallOpen},
        {'x', ToggleButton},
        {'N', Cloner},
        {'n', ClonerButton},
        {'a', TurnAroundButton},
        {'i', HintSpot},
        {'@', HeroSouth},
    };
    return legend;
}

// One temporary folder per test program: the fixture set as the bound level-set file, and the
// settings file beside it.
class FixtureEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("qx_play_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        fs::copy_file(QX_PLAY_LEVELS, folder_ / "DRX.dat", fs::copy_options::overwrite_existing);
        // Set before any test runs, together with the current folder, so that files looked up
        // through either are found here.
        setenv("WINDIR", folder_.c_str(), 1);
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        // Steps out of the folder before deleting it. The error-code overloads keep a failed
        // cleanup from throwing.
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path folder_;
};
// Registered during static initialisation, before the tests run. GoogleTest owns and deletes the
// object; this pointer only gives access to the folder.
FixtureEnvironment* g_environment =
    static_cast<FixtureEnvironment*>(::testing::AddGlobalTestEnvironment(new FixtureEnvironment));

}  // namespace

// Points into the environment's own path, so the caller must not free it, and it is filled only
// once the environment's SetUp has run.
const char* FixtureFolder() { return g_environment->folder_.c_str(); }

namespace {
// Level completion without its dialog (a dialog that cannot be shown counts as cancelled): the
// ending after the bound transition or last level, else the next level's fresh start.
void CompleteWithoutDialog(int16_t level)
{
    // At either of these levels the ending starts: its counter becomes 1 and both moving lists are
    // emptied, so nothing is left to move. No further level is loaded.
    if (level == int16_t(TransitionLevel(2)) || level == int16_t(LastLevel(3))) {
        Game->EndingCounter = 1;
        Game->HeroSliding = 0;
        Game->DeathReason = 0;
        Game->SliderList.count = 0;
        Game->CreatureList.count = 0;
        return;
    }
    // The 0 marks a fresh start rather than a restart: completing level 5 is logged as "start 6
    // 0".
    StartLevel(int16_t(level + 1), 0);
}
}  // namespace

void HookPlayObservers()
{
    SetGameObservers({.LevelStart = [](int16_t level, int16_t restart) {
        Calls.Note("start " + std::to_string(level) + " " + std::to_string(restart));
    }});
    SetLevelCompletion(CompleteWithoutDialog);
}

void PlayTest::SetUp()
{
    // A failed allocation ends SetUp here, and GoogleTest then skips the test body, which would
    // use Game.
    ASSERT_EQ(AllocGameState(), 1);
    ClearGameState(0);
    Calls.Clear();
    HookPlayObservers();
    // These counters are globals, so a pause or busy mark left by one test would otherwise hold up
    // the next.
    BusyCount = 0;
    PauseCount = 0;
    TickCounter = 0;
    ClearInventory(0);
    InventoryChanged = 0;
    LevelCounters = {};
    // A fixed seed makes random rules repeat from run to run; tests that need other draws seed
    // again.
    SeedRandom(0);
    // Settings saved by an earlier test must not reach this one.
    std::filesystem::remove(std::filesystem::path(FixtureFolder()) / "DRX.ini");
    // Restarts after a death load the fixture's level 1.
    Game->Level = 1;
    Game->LevelCount = 6;
    std::fill(std::begin(Game->TopLayer), std::end(Game->TopLayer), Wall);
}

void PlayTest::TearDown()
{
    EXPECT_EQ(Calls.openDCs, 0) << "every device context taken is released";
    FreeObjectLists();
}

// Writes the top layer only. Bottom codes, links and the hero's position stay as they were, which
// matters when a test lays a second board.
void PlayTest::Board(std::initializer_list<const char*> rows, const std::map<char, TileCode>& extra)
{
    int16_t y = 0;
    for (const char* row : rows) {
        for (int16_t x = 0; row[x] != '\0' && x < BoardSize; ++x) {
            // The extra map is searched first, so it can give a built-in character another meaning
            // for one board.
            auto found = extra.find(row[x]);
            if (found == extra.end())
                found = BuiltInLegend().find(row[x]);
            ASSERT_NE(found, BuiltInLegend().end()) << "no tile for '" << row[x] << "'";
            Top(x, y) = found->second;
        }
        ++y;
    }
}

void PlayTest::Creature(int16_t x, int16_t y, TileCode code)
{
    Top(x, y) = code;
    // Packs the cell into one number, x in the low byte and y in the high byte: (3, 2) becomes 3 +
    // 512 = 515.
    Game->ListedCreatures[Game->ListedCreatureCount++] = int16_t(x | (y << 8));
}

void PlayTest::TrapLinkOf(int16_t bx, int16_t by, int16_t tx, int16_t ty, int16_t hold)
{
    auto& links = Game->TrapLinkList;
    // Grows the list when full, which includes a list that has no room yet; the entry is written
    // only after the growth succeeded.
    if (links.count >= links.capacity) {
        ASSERT_EQ(GrowList(&links, LinkListStep, sizeof(TrapLink)), 1);
    }
    links[links.count++] = TrapLink{bx, by, tx, ty, hold};
}

void PlayTest::ClonerLinkOf(int16_t bx, int16_t by, int16_t cx, int16_t cy)
{
    auto& links = Game->ClonerLinkList;
    if (links.count >= links.capacity) {
        ASSERT_EQ(GrowList(&links, LinkListStep, sizeof(ClonerLink)), 1);
    }
    links[links.count++] = ClonerLink{bx, by, cx, cy};
}

void PlayTest::Begin(int16_t timeLimit, int16_t quibs)
{
    Game->TimeLimit = timeLimit;
    Game->QuibsRequired = quibs;
    ScanLevel();
    Game->ViewWidth = Game->ViewHeight = 9;
    LevelCounters.SecondsLeft = timeLimit;
    LevelCounters.QuibsLeft = quibs;
    // Comes last, so that nothing recorded during setup or the scan appears in a test's results.
    Calls.Clear();
}

void PlayTest::Tick(int n)
{
    // Calls the timer handler itself, so ticks pass without a running timer and without waiting.
    for (int i = 0; i < n; ++i) OnGameTimer(GameTimer);
}

void PlayTest::Key(int16_t dx, int16_t dy)
{
    // A key takes the start banner down and ends the busy state it held before the move is made;
    // otherwise the banner would still hold play.
    if (Game->BannerShown) {
        Game->BannerShown = 0;
        LeaveBusy();
    }
    // The context is released right after the move, keeping the count that TearDown checks at
    // zero.
    HDC dc = GetBoardDC();
    MoveHero(dc, dx, dy, 1, 1);
    ReleaseBoardDC(dc);
}
