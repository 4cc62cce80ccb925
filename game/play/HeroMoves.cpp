#include "play/HeroMoves.h"

#include "board/GameState.h"
#include "board/Inventory.h"
#include "board/Rules.h"
#include "board/Screen.h"
#include "board/TileCode.h"
#include "form/FormData.h"
#include "play/LevelStart.h"
#include "play/Mechanisms.h"
#include "play/ObjectMoves.h"
#include "play/Tick.h"

namespace {

// The hero facing (dx, dy), in his swimming form over Water.
TileCode HeroCode(int16_t x, int16_t y, int16_t dx, int16_t dy)
{
    TileCode base = Bottom(x, y) == Water ? HeroSwimmingNorth : HeroNorth;
    return SetDirection(base, dx, dy);
}

// A pushable object for the hero in this form.
bool HeroPushes(TileCode code)
{
    return code == Block || (code == CoolingBlock && FormSwitchOn(PushBlockForHero));
}

// The keyed-move rule: while the last keyed move's mark stands, the move waits as the one queued
// move (a later one is dropped); otherwise it goes ahead, cancels the queue and sets the mark.
bool KeyedMoveGoesAhead(GameState& g, int16_t dx, int16_t dy)
{
    if (g.KeyedMoveMark) {
        if (!g.QueuedMove) {
            g.QueuedMove = 1;
            g.QueuedDx = dx;
            g.QueuedDy = dy;
        }
        return false;
    }
    g.QueuedMove = 0;
    g.KeyedMoveMark = 1;
    return true;
}

// A keyed move that a slide refuses: none on ice, ice corners and teleports, and none along a
// force floor's own direction.
bool SlideRefusesKey(TileCode slideTile, int16_t dx, int16_t dy)
{
    const GameState& g = *Game;
    if (slideTile == Ice || IsIceCornerCode(slideTile) || slideTile == Teleport)
        return true;
    return IsForceFloorCode(slideTile) && dx == g.HeroSlideDx && dy == g.HeroSlideDy;
}

// One attempted step of the hero from (hx, hy) by (dx, dy) into (nx, ny), and its endings.
struct HeroStep {
    HDC hdc;
    int16_t hx, hy, dx, dy, nx, ny;

    // The object ahead pushed on. The shipped form defers the presses to the list; the other
    // form notes the one pushed button in the record.
    int16_t Push(bool deferred, ButtonList& list, PressRecord& record) const
    {
        if (!deferred)
            return MoveObjectNotingPress(hdc, nx, ny, dx, dy, NoTile, record);
        return FormSwitchOn(PushBlockForHero) ? PushBlock(hdc, nx, ny, dx, dy, NoTile, &list)
                                              : MoveObject(hdc, nx, ny, dx, dy, NoTile, &list);
    }

    // The step does not happen: he turns to face it, with the bump's sound when asked for.
    int16_t Blocked(int16_t sound) const
    {
        Top(hx, hy) = HeroCode(hx, hy, dx, dy);
        DrawCell(hdc, hx, hy);
        if (sound)
            PlaySoundEffect(BlockedMoveSound, 1);
        return 0;
    }

    // He dies on the cell he stepped into, shown there as he died, and the level starts again.
    int16_t Dies() const
    {
        GameState& g = *Game;
        g.HeroX = nx;
        g.HeroY = ny;
        Bottom(nx, ny) = Top(nx, ny);
        Top(nx, ny) = Bottom(nx, ny) == Water  ? HeroDrowned
                      : Bottom(nx, ny) == Fire ? HeroBurned
                                               : SetDirection(HeroNorth, dx, dy);
        CenterViewOnHero(hdc, nx, ny, hx, hy);
        PlaySoundEffect(QuibDeathSound, 1);
        DrawCell(hdc, nx, ny);
        ShowDeathMessage();
        StartLevel(g.Level, 1);
        return 0;
    }

    // He stands on (nx, ny) now: drawn there, then the presses of the move in their order, the
    // panel, the end of a slide, the step count and the Exit.
    int16_t Arrives(int16_t rule, bool deferred, ButtonList& list, const PressRecord& record) const
    {
        GameState& g = *Game;
        g.HeroX = nx;
        g.HeroY = ny;
        Top(nx, ny) = HeroCode(nx, ny, dx, dy);
        CenterViewOnHero(hdc, nx, ny, hx, hy);
        DrawCell(hdc, nx, ny);

        if (rule == HeroStandsOver) {
            if (Bottom(nx, ny) == HintSpot)
                UpdateInfoPanel(InfoHint);
            else
                PressButton(hdc, nx, ny, 1);
        }
        if (deferred) {
            PressRecordedButtons(hdc, 0, &list);
        } else if (record.count == 1) {
            // At most one pushed button per move, read again now.
            PressButton(hdc, int16_t(record.x), int16_t(record.y), 0);
        }
        if (InventoryChanged)
            UpdateInfoPanel(InfoQuibs | InfoInventory);
        if (g.HeroSliding && rule != HeroSlides)
            g.HeroSliding = 0;
        g.StepsThisAttempt = int16_t(g.StepsThisAttempt + 1);

        if (IsOnBoard(g.HeroX, g.HeroY) && Bottom(g.HeroX, g.HeroY) == Exit) {
            PlaySoundEffect(LevelCompleteSound, 1);
            CompleteLevel(Windows.BoardWindow);
        }
        return 1;
    }
};

}  // namespace

int16_t MoveHero(HDC hdc, int16_t dx, int16_t dy, int16_t keyed, int16_t sound)
{
    GameState& g = *Game;
    if (BusyCount != 0)
        return 0;
    // Once the ending has started nothing on the board moves.
    if (g.EndingCounter != 0)
        return 0;
    if (keyed && !KeyedMoveGoesAhead(g, dx, dy))
        return 0;
    g.IdleTicks = 0;

    // A slide or a teleport changes the step: the cell he ends on, the way he then faces.
    HeroStep step{hdc, g.HeroX, g.HeroY, dx, dy, int16_t(g.HeroX + dx), int16_t(g.HeroY + dy)};
    const int16_t hx = step.hx, hy = step.hy;
    int16_t &nx = step.nx, &ny = step.ny;
    const bool deferred = FormSwitchOn(DeferredButtonPresses);
    ButtonList list;
    PressRecord record;
    int16_t rule = 0;
    TileCode slideTile = NoTile;

    // Without a cell of his own there is nothing to turn or draw.
    if (!IsOnBoard(hx, hy))
        return 0;
    if (!IsOnBoard(nx, ny))
        return step.Blocked(sound);
    if (g.HeroSliding) {
        slideTile = Bottom(hx, hy);
        if (keyed && SlideRefusesKey(slideTile, dx, dy))
            return 0;
    }
    if (!CanLeaveCell(hx, hy, dx, dy))
        return step.Blocked(sound);

    list.count = 0;
    if (HeroPushes(Top(nx, ny))) {
        // Without the switch the hero makes his own test of a sliding block's axis.
        if (!FormSwitchOn(PushBlockForHero) && IsPushAlongSlide(nx, ny, dx, dy))
            return step.Blocked(sound);
        const int16_t pushed = step.Push(deferred, list, record);
        if (g.DeathReason != 0)
            return step.Dies();
        if (!pushed)
            return step.Blocked(sound);
    }

    if (!CanHeroEnter(nx, ny, dx, dy, &rule, 1, 1))
        return step.Blocked(sound);

    Top(hx, hy) = Bottom(hx, hy);
    Bottom(hx, hy) = Floor;
    if (Top(hx, hy) == HintSpot)
        UpdateInfoPanel(InfoHint);

    TileCode moverCode = NoTile;
    switch (rule) {
    case HeroPicksUp: PickUpItem(Top(nx, ny)); break;
    case HeroDies: {
        TileCode c = Top(nx, ny);
        g.DeathReason = c == Bomb    ? DeathByBomb
                        : c == Water ? DeathByWater
                        : c == Fire  ? DeathByFire
                                     : DeathByCreature;
        return step.Dies();
    }
    case HeroStandsOver:
    case HeroTrapped:
        if (rule == HeroTrapped)
            EnterTrap(nx, ny, hx, hy);
        Bottom(nx, ny) = Top(nx, ny);
        break;
    case HeroSlides:
        GetSlideDirection(hx, hy, nx, ny, step.dx, step.dy, MoverHero, moverCode);
        // Entering a new kind of sliding cell against the queued move cancels it.
        if (g.QueuedMove && Top(nx, ny) != slideTile && g.QueuedDx == -step.dx && g.QueuedDy == -step.dy) {
            g.QueuedMove = 0;
            g.KeyedMoveMark = 1;
        }
        Bottom(nx, ny) = Top(nx, ny);
        break;
    case HeroTeleported:
        TeleportMover(hdc, nx, ny, step.dx, step.dy, MoverHero);
        GetSlideDirection(hx, hy, nx, ny, step.dx, step.dy, MoverHero, moverCode);
        rule = HeroSlides;
        Bottom(nx, ny) = Top(nx, ny);
        break;
    default:  // 0 and 3: the hero's code replaces the top
        break;
    }
    return step.Arrives(rule, deferred, list, record);
}
