#include "play/Creatures.h"

#include <cstdlib>

#include "board/GameState.h"
#include "board/Rules.h"
#include "board/Screen.h"
#include "board/TileCode.h"
#include "form/FormData.h"
#include "play/Direction.h"
#include "play/LevelStart.h"
#include "play/Mechanisms.h"
#include "play/ObjectMoves.h"

namespace {

// The walk stays on place j whenever a handling changes the list's count, and records appended
// during the pass are walked too. So a pass can only run forever if, from some place on, every
// handling of the mover there makes another slider join or leave (a pushed CoolingBlock landing
// on or off a sliding cell, a clone sent out onto one). Nothing shows that no level can keep that
// going, and a pass that never ends would freeze the game, so a pass ends after this many
// handlings; the sliders left over move on in the next tick.
constexpr int MaxSliderHandlingsPerPass = 8192;

// Reports a death left pending by a pass, then restarts the level.
void ReportPendingDeath()
{
    if (Game->DeathReason == 0)
        return;
    UpdateInfoPanel(InfoTime);
    PlaySoundEffect(QuibDeathSound, 1);
    ShowDeathMessage();
    StartLevel(Game->Level, 1);
}

// A creature's step that does not happen: the presses of a push made before the entry was
// refused, and the end of its slide.
int16_t StepRefused(HDC dc, int16_t x, int16_t y, bool deferred, ButtonList& list)
{
    if (deferred)
        PressRecordedButtons(dc, 0, &list);
    StopSliderAt(x, y, MoverCreature);
    return StepBlocked;
}

bool OnIce(int16_t x, int16_t y)
{
    TileCode b = Bottom(x, y);
    return b == Ice || IsIceCornerCode(b);
}

// One creature's turn in MoveCreatures: tries directions in order until one step succeeds.
struct CreatureTurn {
    HDC dc;
    TileCode code;  // the record's code
    int16_t x, y;  // its cell
    int16_t result = StepBlocked;
    int16_t nx = 0, ny = 0, ndx = 0, ndy = 0;  // what the successful step handed back

    bool Try(int16_t tdx, int16_t tdy)
    {
        int16_t sx = x, sy = y, sdx = tdx, sdy = tdy;
        int16_t r = StepCreature(dc, sx, sy, sdx, sdy, SetDirection(code, tdx, tdy));
        if (r == StepBlocked)
            return false;
        result = r;
        nx = sx;
        ny = sy;
        ndx = sdx;
        ndy = sdy;
        return true;
    }

    // Turn r of base: 0 left, 1 right, 2 back.
    static void Turn(int r, int16_t bdx, int16_t bdy, int16_t* tdx, int16_t* tdy)
    {
        *tdx = bdx;
        *tdy = bdy;
        if (r == 0)
            TurnLeft(bdx, bdy, tdx, tdy);
        else if (r == 1)
            TurnRight(bdx, bdy, tdx, tdy);
        else
            TurnBack(bdx, bdy, tdx, tdy);
    }

    // Left, right and back of the base in random order, until one succeeds.
    void RandomTurns(int16_t bdx, int16_t bdy)
    {
        bool tried[3] = {false, false, false};
        int count = 0;
        while (count < 3) {
            int r = int(RandomBelow(3));
            if (tried[r])
                continue;
            tried[r] = true;
            ++count;
            int16_t tdx, tdy;
            Turn(r, bdx, bdy, &tdx, &tdy);
            if (Try(tdx, tdy))
                return;
        }
    }

    // Tries the given turns of (dx, dy) in order: 's' straight, 'l', 'r', 'b'.
    void TryInOrder(const char* order, int16_t dx, int16_t dy)
    {
        for (const char* p = order; *p; ++p) {
            int16_t tdx = dx, tdy = dy;
            if (*p == 'l')
                Turn(0, dx, dy, &tdx, &tdy);
            else if (*p == 'r')
                Turn(1, dx, dy, &tdx, &tdy);
            else if (*p == 'b')
                Turn(2, dx, dy, &tdx, &tdy);
            if (Try(tdx, tdy))
                return;
        }
    }
};

}  // namespace

void MoveCreatures(HDC dc, int16_t fourthTick)
{
    auto& creatures = Game->CreatureList;
    int16_t n = creatures.count;
    for (int16_t i = 0; i < n && i < creatures.count; ++i) {
        const MoverRecord rec = creatures[i];
        if (rec.flag || !IsCreatureCode(rec.code) || !IsOnBoard(rec.x, rec.y))
            continue;
        const int16_t x = rec.x, y = rec.y, dx = rec.dx, dy = rec.dy;
        const TileCode under = Bottom(x, y);
        const bool onTrapOrCloner = under == Trap || under == Cloner;
        CreatureTurn turn{dc, rec.code, x, y};

        switch (CreatureKindOf(rec.code)) {
        case LeftFirstCreature: turn.TryInOrder(onTrapOrCloner ? "s" : "lsrb", dx, dy); break;
        case FireproofCreature: turn.TryInOrder(onTrapOrCloner ? "s" : "srlb", dx, dy); break;
        case BackAndForthCreature: turn.TryInOrder(onTrapOrCloner ? "s" : "sb", dx, dy); break;
        case WaterproofCreature: turn.TryInOrder(onTrapOrCloner ? "s" : "slrb", dx, dy); break;
        case RightFirstCreature: turn.TryInOrder(onTrapOrCloner ? "s" : "rslb", dx, dy); break;
        case StraightOnlyCreature:
            if (!turn.Try(dx, dy)) {
                DrawCell(dc, x, y);
                const bool held = under == Trap && TrapHolds(x, y);
                // Stopped until a TurnAroundButton sends it back; a held trap keeps its course.
                if (!held) {
                    creatures[i].dx = 0;
                    creatures[i].dy = 0;
                }
            }
            break;
        case ChasingCreature: {
            if (!fourthTick)
                break;
            if (onTrapOrCloner) {
                turn.Try(dx, dy);
                break;
            }
            const int16_t ddx = int16_t(Game->HeroX - x), ddy = int16_t(Game->HeroY - y);
            const bool horizontal = std::abs(ddx) > std::abs(ddy);
            const int16_t fdx = horizontal ? Sign(ddx) : 0, fdy = horizontal ? 0 : Sign(ddy);
            if (turn.Try(fdx, fdy))
                break;
            const int16_t other = horizontal ? ddy : ddx;
            if (other != 0 && (horizontal ? turn.Try(0, Sign(ddy)) : turn.Try(Sign(ddx), 0)))
                break;
            // Still here: it turns to face the hero along its first choice.
            TileCode faced = SetDirection(rec.code, fdx, fdy);
            Top(x, y) = faced;
            creatures[i].code = faced;
            DrawCell(dc, x, y);
            break;
        }
        case RandomTurnCreature:
            if (!turn.Try(dx, dy) && !onTrapOrCloner)
                turn.RandomTurns(dx, dy);
            break;
        case WanderingCreature: {
            if (!fourthTick)
                break;
            int16_t a = 0, b = 0;
            do {
                a = int16_t(RandomBelow(3) - 1);
                b = int16_t(RandomBelow(3) - 1);
            } while ((a != 0) == (b != 0));
            if (!turn.Try(a, b))
                turn.RandomTurns(a, b);
            break;
        }
        }

        if (i >= creatures.count)
            break;
        if (turn.result == StepMoved) {
            MoverRecord& moved = creatures[i];
            moved.code = IsOnBoard(turn.nx, turn.ny) ? Top(turn.nx, turn.ny) : moved.code;
            MoveMover(creatures, i, turn.nx, turn.ny);
            moved.dx = turn.ndx;
            moved.dy = turn.ndy;
        } else if (turn.result == StepGone) {
            RemoveCreature(i);
            --i;
            --n;
        }
    }
    ReportPendingDeath();
}

int16_t StepCreature(HDC dc, int16_t& x, int16_t& y, int16_t& dx, int16_t& dy, uint8_t code)
{
    const bool deferred = FormSwitchOn(DeferredButtonPresses);
    ButtonList list;
    int16_t nx = int16_t(x + dx), ny = int16_t(y + dy);  // a teleport exit may replace it
    int16_t sdx = dx, sdy = dy;
    int16_t r = 0;
    bool gone = false;

    if (!IsOnBoard(x, y) || !IsOnBoard(nx, ny))
        return StepRefused(dc, x, y, deferred, list);
    if (!CanLeaveCell(x, y, dx, dy))
        return StepRefused(dc, x, y, deferred, list);

    const TileCode c = Top(x, y);
    if (Top(nx, ny) == CoolingBlock && FormSwitchOn(CreaturePushes)) {
        if (!IsCreatureOfKind(c, StraightOnlyCreature) && !IsCreatureOfKind(c, ChasingCreature))
            return StepRefused(dc, x, y, deferred, list);
        if (!PushBlock(dc, nx, ny, dx, dy, NoTile, &list))
            return StepRefused(dc, x, y, deferred, list);
    }
    if (!CanCreatureEnter(c, nx, ny, dx, dy, &r))
        return StepRefused(dc, x, y, deferred, list);

    switch (r) {
    case CreatureCoversQuietly:
    case CreatureCovers: Bottom(nx, ny) = Top(nx, ny); break;
    case CreatureDies: gone = true; break;
    case CreatureSlides:
        GetSlideDirection(x, y, nx, ny, sdx, sdy, MoverCreature, code);
        Bottom(nx, ny) = Top(nx, ny);
        break;
    case CreatureExplodes:
        PlaySoundEffect(BombSound, 1);
        code = Floor;
        gone = true;
        break;
    case CreatureTrapped:
        EnterTrap(nx, ny, x, y);
        Bottom(nx, ny) = Top(nx, ny);
        break;
    case CreatureTeleported:
        TeleportMover(dc, nx, ny, dx, dy, MoverCreature);
        GetSlideDirection(x, y, nx, ny, sdx, sdy, MoverCreature, code);
        Bottom(nx, ny) = Top(nx, ny);
        r = CreatureSlides;
        break;
    default: break;
    }
    // A sliding creature that lands on anything but a slide tile stops sliding.
    if (r != CreatureSlides && Game->SliderList.count != 0)
        RemoveSlider(c, x, y, 2);

    if (r != CreatureDies) {
        Top(nx, ny) = code;
        DrawCell(dc, nx, ny);
    }
    VacateCell(dc, x, y);

    bool turnAround = false;
    if (r == CreatureCovers) {
        if (Bottom(nx, ny) == TurnAroundButton)
            turnAround = true;
        else
            PressButton(dc, nx, ny, 0);
    }
    int16_t self = FindCreature(x, y);
    if (self >= 0) {
        MoverRecord& rec = Game->CreatureList[self];
        MoveMover(Game->CreatureList, self, nx, ny);
        rec.dx = sdx;
        rec.dy = sdy;
    }
    // A turn-around or a press may turn it: its direction is read back from its record.
    auto readBack = [&] {
        if (self >= 0 && self < Game->CreatureList.count) {
            sdx = Game->CreatureList[self].dx;
            sdy = Game->CreatureList[self].dy;
        }
    };
    if (turnAround) {
        ReverseStraightOnlyCreatures(dc, 0);
        readBack();
    }
    if (deferred) {
        PressRecordedButtons(dc, 0, &list);
        readBack();
    }
    if (!gone && IsAnyHeroCode(Bottom(nx, ny)))
        Game->DeathReason = DeathByCreature;
    x = nx;
    y = ny;
    dx = sdx;
    dy = sdy;
    return gone ? StepGone : StepMoved;
}

void MoveSliders(HDC dc)
{
    const bool deferred = FormSwitchOn(DeferredButtonPresses);
    auto& sliders = Game->SliderList;
    int handlings = 0;
    for (int16_t j = 0; j < sliders.count && handlings < MaxSliderHandlingsPerPass; ++handlings) {
        const int16_t noted = sliders.count;
        const MoverRecord rec = sliders[j];
        int16_t x = rec.x, y = rec.y, dx = rec.dx, dy = rec.dy;
        uint8_t none = NoTile;
        if (!IsOnBoard(x, y)) {
            RemoveSlider(rec.code, x, y, rec.flag ? 2 : 1);
        } else if (rec.flag == 1) {
            const int16_t ci = FindCreature(x, y);
            int16_t r = StepCreature(dc, x, y, dx, dy, SetDirection(Top(x, y), dx, dy));
            if (r == StepBlocked) {
                if (OnIce(x, y)) {
                    // Bounce back the way it came, turned by an ice corner.
                    dx = int16_t(-dx);
                    dy = int16_t(-dy);
                    GetSlideDirection(x, y, x, y, dx, dy, MoverCreature, none);
                    r = StepCreature(dc, x, y, dx, dy, SetDirection(Top(x, y), dx, dy));
                    if (r == StepBlocked) {
                        dx = int16_t(-dx);
                        dy = int16_t(-dy);
                        GetSlideDirection(x, y, x, y, dx, dy, MoverCreature, none);
                    }
                } else {
                    GetSlideDirection(x, y, x, y, dx, dy, MoverCreature, none);
                }
            }
            if (ci >= 0 && ci < Game->CreatureList.count) {
                if (r == StepMoved) {
                    MoverRecord& c = Game->CreatureList[ci];
                    MoveMover(Game->CreatureList, ci, x, y);
                    c.dx = dx;
                    c.dy = dy;
                    c.code = SetDirection(Top(x, y), dx, dy);
                } else if (r == StepGone) {
                    RemoveCreature(ci);
                }
            }
        } else {
            auto move = [&]() {
                return deferred ? MoveObjectAndPress(dc, x, y, dx, dy, NoTile)
                                : MoveObjectPressingAtOnce(dc, x, y, dx, dy, NoTile);
            };
            int16_t moved = move();
            if (!moved && OnIce(x, y)) {
                dx = int16_t(-dx);
                dy = int16_t(-dy);
                GetSlideDirection(x, y, x, y, dx, dy, MoverObject, none);
                moved = move();
                if (!moved) {
                    dx = int16_t(-dx);
                    dy = int16_t(-dy);
                }
            }
            if (!moved)
                GetSlideDirection(x, y, x, y, dx, dy, MoverObject, none);
        }
        if (sliders.count == noted)
            ++j;
    }
    ReportPendingDeath();
}
