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

}  // namespace

int16_t MoveHero(HDC hdc, int16_t dx, int16_t dy, int16_t keyed, int16_t sound)
{
    GameState& g = *Game;
    if (BusyCount != 0)
        return 0;
    // Once the ending has started nothing on the board moves.
    if (g.EndingCounter != 0)
        return 0;

    if (keyed) {
        if (g.KeyedMoveMark) {
            if (!g.QueuedMove) {
                g.QueuedMove = 1;
                g.QueuedDx = dx;
                g.QueuedDy = dy;
            }
            return 0;
        }
        g.QueuedMove = 0;
        g.KeyedMoveMark = 1;
    }
    g.IdleTicks = 0;

    const int16_t hx = g.HeroX, hy = g.HeroY;
    int16_t nx = int16_t(hx + dx), ny = int16_t(hy + dy);
    const bool deferred = FormSwitchOn(DeferredButtonPresses);
    ButtonList list;
    PressRecord record;
    int16_t rule = 0;
    TileCode slideTile = NoTile;

    // Without a cell of his own there is nothing to turn or draw.
    if (!IsOnBoard(hx, hy))
        return 0;
    if (!IsOnBoard(nx, ny))
        goto blocked;

    if (g.HeroSliding) {
        slideTile = Bottom(hx, hy);
        if (keyed) {
            if (slideTile == Ice || IsIceCornerCode(slideTile) || slideTile == Teleport)
                return 0;
            if (IsForceFloorCode(slideTile) && dx == g.HeroSlideDx && dy == g.HeroSlideDy)
                return 0;
        }
    }

    if (!CanLeaveCell(hx, hy, dx, dy))
        goto blocked;

    list.count = 0;
    if (HeroPushes(Top(nx, ny))) {
        int16_t pushed = 0;
        if (FormSwitchOn(PushBlockForHero)) {
            pushed = deferred ? PushBlock(hdc, nx, ny, dx, dy, NoTile, &list)
                              : MoveObject(hdc, nx, ny, dx, dy, NoTile, &record);
        } else {
            // The hero's own test of a sliding block's axis.
            const MoverRecord* slider = FindSliderRecord(Top(nx, ny), nx, ny);
            if (slider && ((slider->dx == dx && slider->dy == dy) || (slider->dx == -dx && slider->dy == -dy)))
                goto blocked;
            pushed = deferred ? MoveObject(hdc, nx, ny, dx, dy, NoTile, &list)
                              : MoveObject(hdc, nx, ny, dx, dy, NoTile, &record);
        }
        if (g.DeathReason != 0)
            goto death;
        if (!pushed)
            goto blocked;
    }

    if (!CanHeroEnter(nx, ny, dx, dy, &rule, 1, 1))
        goto blocked;

    Top(hx, hy) = Bottom(hx, hy);
    Bottom(hx, hy) = Floor;
    if (Top(hx, hy) == HintSpot)
        UpdateInfoPanel(InfoHint);

    {
        TileCode moverCode = NoTile;
        switch (rule) {
        case HeroPicksUp: PickUpItem(Top(nx, ny)); break;
        case HeroDies: {
            TileCode c = Top(nx, ny);
            g.DeathReason = c == Bomb    ? DeathByBomb
                            : c == Water ? DeathByWater
                            : c == Fire  ? DeathByFire
                                         : DeathByCreature;
            goto death;
        }
        case HeroStandsOver:
        case HeroTrapped:
            if (rule == HeroTrapped)
                EnterTrap(nx, ny, hx, hy);
            Bottom(nx, ny) = Top(nx, ny);
            break;
        case HeroSlides:
            GetSlideDirection(hx, hy, nx, ny, dx, dy, MoverHero, moverCode);
            // Entering a new kind of sliding cell against the queued move cancels it.
            if (g.QueuedMove && Top(nx, ny) != slideTile && g.QueuedDx == -dx && g.QueuedDy == -dy) {
                g.QueuedMove = 0;
                g.KeyedMoveMark = 1;
            }
            Bottom(nx, ny) = Top(nx, ny);
            break;
        case HeroTeleported:
            TeleportMover(hdc, nx, ny, dx, dy, MoverHero);
            GetSlideDirection(hx, hy, nx, ny, dx, dy, MoverHero, moverCode);
            rule = HeroSlides;
            Bottom(nx, ny) = Top(nx, ny);
            break;
        default:  // 0 and 3: the hero's code replaces the top
            break;
        }
    }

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

blocked:
    Top(hx, hy) = HeroCode(hx, hy, dx, dy);
    DrawCell(hdc, hx, hy);
    if (sound)
        PlaySoundEffect(BlockedMoveSound, 1);
    return 0;

death:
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
