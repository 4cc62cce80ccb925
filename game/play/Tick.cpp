#include "play/Tick.h"

#include "board/GameState.h"
#include "board/Screen.h"
#include "board/TileCode.h"
#include "play/Creatures.h"
#include "play/Direction.h"
#include "play/HeroMoves.h"
#include "play/LevelStart.h"
#include "play/ObjectMoves.h"
#include "res/ResourceIds.h"

uint16_t TickCounter = 0;
int16_t BusyCount = 0;
int16_t PauseCount = 0;

namespace {

bool DeathPending() { return Game->DeathReason != 0; }
// Once the ending has started, the rest of the tick is skipped: nothing may move under it.
bool EndingStarted() { return Game->EndingCounter != 0; }

int16_t Abs(int16_t v) { return v < 0 ? int16_t(-v) : v; }

// One step of the walk towards the clicked cell. The sliding form runs after the slide step and
// never steers along the slide.
void MouseStep(HDC dc, bool slidingForm)
{
    GameState& g = *Game;
    const int16_t ddx = int16_t(g.MouseTargetX - g.HeroX), ddy = int16_t(g.MouseTargetY - g.HeroY);
    if (ddx == 0 && ddy == 0) {
        g.MouseTargetOn = 0;
        return;
    }
    const bool vertical = Abs(ddy) >= Abs(ddx);
    const int16_t fdx = vertical ? 0 : Sign(ddx), fdy = vertical ? Sign(ddy) : 0;
    auto alongSlide = [&](int16_t sx, int16_t sy) {
        return slidingForm && g.HeroSliding && sx == g.HeroSlideDx && sy == g.HeroSlideDy;
    };

    if (!alongSlide(fdx, fdy) && !DeathPending()) {
        int16_t moved = MoveHero(dc, fdx, fdy, 1, (ddx == 0 || ddy == 0) ? 1 : 0);
        if (!moved && g.MouseTargetOn && !DeathPending()) {
            const bool hasSecond = vertical ? ddx != 0 : ddy != 0;
            const int16_t sdx = vertical ? Sign(ddx) : 0, sdy = vertical ? 0 : Sign(ddy);
            if (!slidingForm)
                g.KeyedMoveMark = 0;  // the first try set it
            if (!hasSecond) {
                g.MouseTargetOn = 0;
            } else if (!alongSlide(sdx, sdy)) {
                if (!MoveHero(dc, sdx, sdy, 1, 1))
                    g.MouseTargetOn = 0;
            }
        }
    }
    if (DeathPending() || (g.HeroX == g.MouseTargetX && g.HeroY == g.MouseTargetY))
        g.MouseTargetOn = 0;
}

// The queued move is made, unless a death is pending (or, after the slide step, the hero still
// slides its way), and is gone either way, with the walk to a clicked cell.
void QueuedHeroMove(HDC dc, bool afterSlideStep = false)
{
    GameState& g = *Game;
    const bool alongSlide = g.HeroSliding && g.HeroSlideDx == g.QueuedDx && g.HeroSlideDy == g.QueuedDy;
    if (!DeathPending() && !(afterSlideStep && alongSlide))
        MoveHero(dc, g.QueuedDx, g.QueuedDy, 1, 1);
    g.QueuedMove = 0;
    g.MouseTargetOn = 0;
}

// An idle hero turns to face south (swimming in Water) on his third idle even tick in a row.
void IdleTurn(HDC dc)
{
    GameState& g = *Game;
    const int16_t idle = g.IdleTicks;
    g.IdleTicks = int16_t(g.IdleTicks + 1);
    if (idle >= 2 && IsOnBoard(g.HeroX, g.HeroY)) {
        TileCode& hero = Top(g.HeroX, g.HeroY);
        if (hero != HeroSouth && hero != HeroSwimmingSouth) {
            hero = Bottom(g.HeroX, g.HeroY) == Water ? HeroSwimmingSouth : HeroSouth;
            DrawCell(dc, g.HeroX, g.HeroY);
        }
    }
}

// The slide vector recomputed from the tile under the hero after a blocked slide step.
void ReverseHeroSlide()
{
    GameState& g = *Game;
    int16_t dx = int16_t(-g.HeroSlideDx), dy = int16_t(-g.HeroSlideDy);
    uint8_t none = NoTile;
    g.HeroSlideDx = dx;
    g.HeroSlideDy = dy;
    GetSlideDirection(g.HeroX, g.HeroY, g.HeroX, g.HeroY, dx, dy, MoverHero, none);
}

// The board window's device context for all drawing of one tick, given back when it goes out of
// scope: before the time is counted, whose refresh and message box draw on their own.
struct BoardContext {
    HDC dc = GetBoardDC();
    BoardContext() = default;
    BoardContext(const BoardContext&) = delete;
    BoardContext& operator=(const BoardContext&) = delete;
    ~BoardContext()
    {
        if (dc)
            ReleaseBoardDC(dc);
    }
};

bool IsEvenTick(uint16_t tick) { return (tick & 1) == 0; }

// The hero on an even tick: the first of these that applies. A sliding hero's input waits for
// the slide step.
void EvenTickInput(HDC dc)
{
    GameState& g = *Game;
    if (g.HeroSliding) {
        // input comes after the slide step
    } else if (g.KeyedMoveMark) {
        g.KeyedMoveMark = 0;
    } else if (g.QueuedMove) {
        QueuedHeroMove(dc);
    } else if (g.MouseTargetOn) {
        MouseStep(dc, false);
        g.KeyedMoveMark = 0;
    } else {
        IdleTurn(dc);
    }
}

// The queued move on an odd tick, once the mark of the last keyed move is gone.
void OddTickInput(HDC dc)
{
    const GameState& g = *Game;
    if (g.QueuedMove && !g.HeroSliding && !g.KeyedMoveMark)
        QueuedHeroMove(dc);
}

// The sliding hero is carried one cell; blocked, he bounces back the way he came (an ice corner
// turns it, a force floor sets it).
void SlideStep(HDC dc)
{
    GameState& g = *Game;
    g.IdleTicks = 0;
    if (!MoveHero(dc, g.HeroSlideDx, g.HeroSlideDy, 0, 1) && g.HeroSliding) {
        ReverseHeroSlide();
        // A second failure reverses once more, unless the move ended the attempt.
        if (!MoveHero(dc, g.HeroSlideDx, g.HeroSlideDy, 0, 1) && g.HeroSliding)
            ReverseHeroSlide();
    }
}

// The input of a tick on which the hero slides: the first of these that applies.
void InputDuringSlide(HDC dc)
{
    GameState& g = *Game;
    if (g.KeyedMoveMark) {
        g.KeyedMoveMark = 0;
    } else if (g.QueuedMove) {
        QueuedHeroMove(dc, true);
    } else if (g.MouseTargetOn) {
        MouseStep(dc, true);
    }
}

// One second off the level's time on every tenth tick; the last one ends the attempt.
void CountTime(uint16_t tick)
{
    if (LevelCounters.SecondsLeft <= 0 || tick == 0 || tick % 10 != 0)
        return;
    LevelCounters.SecondsLeft = int16_t(LevelCounters.SecondsLeft - 1);
    if (LevelCounters.SecondsLeft <= 15)
        PlaySoundEffect(TickSound, 1);
    UpdateInfoPanel(InfoTime);
    if (LevelCounters.SecondsLeft == 0) {
        PlaySoundEffect(QuibDeathByTimeSound, 1);
        Game->DeathReason = DeathByTimeOut;
        ShowDeathMessage();
        StartLevel(Game->Level, 1);
    }
}

}  // namespace

void EnterBusy() { BusyCount = int16_t(BusyCount + 1); }

void LeaveBusy()
{
    if (BusyCount > 0)
        BusyCount = int16_t(BusyCount - 1);
}

int16_t StartGameTimer(int16_t id)
{
    UINT period = id == GameTimer ? GameTimerPeriod : id == SlowGameTimer ? SlowGameTimerPeriod : 0;
    if (period == 0)
        return 0;
    if (SetBoardTimer(uint16_t(id), period))
        return 1;
    ShowGameMessage(Windows.MainWindow, "Not enough system timers are available.",
                    GameMessageExclamation | GameMessageOk);
    PostExitCommand();
    return 0;
}

void StopGameTimer(int16_t id) { KillBoardTimer(uint16_t(id)); }

void PauseGame()
{
    EnterBusy();
    PauseCount = int16_t(PauseCount + 1);
    CheckMenuCommand(CmdPause, PauseCount > 0 ? 1 : 0);
    SetGameTitle(Windows.MainWindow, Game ? Game->Level : 0);
    RepaintBoard();
}

void ResumeGame()
{
    // Only a pause that was in force holds a unit of BusyCount to give back.
    const bool removed = PauseCount > 0;
    if (removed)
        PauseCount = int16_t(PauseCount - 1);
    CheckMenuCommand(CmdPause, PauseCount > 0 ? 1 : 0);
    RedrawMenuBar();
    SetGameTitle(Windows.MainWindow, Game ? Game->Level : 0);
    RepaintBoard();
    if (removed)
        LeaveBusy();
}

void PlayEnding(int16_t repaint)
{
    const int16_t k = Game->EndingCounter;
    ShowEndingStep(k, repaint);
    // A level started while the closing messages were open has ended the ending; leave it so.
    const bool movesOn = k < EndingClosingStep || (k == EndingClosingStep && !repaint);
    if (movesOn && Game->EndingCounter == k)
        Game->EndingCounter = int16_t(k + 1);
}

LRESULT OnGameTimer(WPARAM id)
{
    if (BusyCount > 0 || id != WPARAM(GameTimer) || !Game)
        return 0;
    if (Game->EndingCounter != 0) {
        PlayEnding(0);
        return 0;
    }
    TickCounter = uint16_t(TickCounter + 1);
    GameTick(TickCounter);
    return 0;
}

void GameTick(uint16_t tick)
{
    {
        const BoardContext board;
        if (IsEvenTick(tick)) {
            EvenTickInput(board.dc);
            if (EndingStarted())
                return;
            if (Game->CreatureList.count != 0)
                MoveCreatures(board.dc, (tick % 4) == 0 ? 1 : 0);
        } else {
            OddTickInput(board.dc);
        }
        if (EndingStarted())
            return;
        if (Game->HeroSliding) {
            SlideStep(board.dc);
            if (EndingStarted())
                return;
            InputDuringSlide(board.dc);
            if (EndingStarted())
                return;
        }
        MoveSliders(board.dc);
        if (EndingStarted())
            return;
    }
    CountTime(tick);
}
