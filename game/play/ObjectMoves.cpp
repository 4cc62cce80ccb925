/*
 * Moves a pushable object one cell and works out where sliding movers head next. MoveObject and
 * its two variants differ in how a button press is handed on, and meet in MoveObjectCore: it tests
 * whether the object may leave and enter, acts on the result code, writes the destination, vacates
 * the origin and passes on the press. GetSlideDirection serves the hero, objects and creatures
 * alike, and must run before the destination tile is overwritten, because it reads that tile.
 * Board layers and SliderList are shared through Game.
 */
#include "play/ObjectMoves.h"

#include <bit>

#include "board/GameState.h"
#include "board/Rules.h"
#include "board/Screen.h"
#include "board/TileCode.h"
#include "form/FormData.h"
#include "play/Mechanisms.h"

namespace {

// Where the object came to rest on a cell of result 1 (a button, or what counts as one), by form:
// the shipped form appends it to the list; the other presses it now, or notes it in the hero's
// record when it is a button (and clears the record after any other result).
void NoteRest(HDC hdc, bool deferred, int16_t r, int16_t ex, int16_t ey, ButtonList* list, PressRecord* record)
{
    if (deferred) {
        if (r == BlockCovers && list && list->count < ButtonListCapacity)
            list->entries[list->count++] = ButtonEntry{uint8_t(ex), uint8_t(ey)};
    } else if (r == BlockCovers) {
        if (!record) {
            // The object is already placed and its old cell vacated, so the press acts on the
            // finished step.
            PressButton(hdc, ex, ey, 0);
        } else if (IsButtonCode(Bottom(ex, ey))) {
            record->count = 1;
            record->x = uint16_t(ex);
            record->y = uint16_t(ey);
        }
    } else if (record) {
        record->count = 0;
    }
}

// The object stays where it is and no longer slides.
int16_t NotMoved(int16_t x, int16_t y)
{
    StopSliderAt(x, y, MoverObject);
    return 0;
}

int16_t MoveObjectCore(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code, ButtonList* list,
                       PressRecord* record)
{
    // The shipped form defers the presses to a list; the other form presses during the move or
    // notes a single press in the hero's record.
    const bool deferred = FormSwitchOn(DeferredButtonPresses);
    // Emptied before the row push below, which shares the list. The front object thus records its
    // button first and the rear one last, so the rear one's is pressed first.
    if (deferred && list)
        list->count = 0;

    const int16_t nx = int16_t(x + dx), ny = int16_t(y + dy);
    if (!IsOnBoard(x, y) || !IsOnBoard(nx, ny))
        return NotMoved(x, y);
    if (IsClonerBlockCode(Bottom(x, y)) && FormSwitchOn(ClonerTemplateAnchorsObject))
        return NotMoved(x, y);
    if (!CanLeaveCell(x, y, dx, dy))
        return NotMoved(x, y);

    const TileCode t = Top(x, y);
    // The result is not used: CanBlockEnter below judges whatever is on the next cell after the
    // attempt.
    if (t == CoolingBlock && Top(nx, ny) == CoolingBlock && FormSwitchOn(ObjectRowPushes))
        PushBlock(hdc, nx, ny, dx, dy, NoTile, list);

    int16_t r = 0;
    if (!CanBlockEnter(t, nx, ny, dx, dy, &r))
        return NotMoved(x, y);

    int16_t ex = nx, ey = ny;  // where the object ends: an exit teleport may replace it
    TileCode place = code == NoTile ? t : code;
    int16_t sdx = dx, sdy = dy;
    TileCode moverCode = code;
    switch (r) {
    case BlockCovers: Bottom(ex, ey) = Top(ex, ey); break;
    case BlockSinks:
        PlaySoundEffect(SplashSound, 1);
        // The object is used up and its tile replaced; Bottom is not written, so what lay beneath
        // stays.
        place = Soil;
        break;
    case BlockSlides:
        GetSlideDirection(x, y, ex, ey, sdx, sdy, MoverObject, moverCode);
        Bottom(ex, ey) = Top(ex, ey);
        break;
    case BlockExplodes:
        PlaySoundEffect(BombSound, 1);
        place = Floor;
        break;
    case BlockTrapped:
        // Without this test GetSlideDirection would register an object that was not sliding as a
        // new slider.
        if (FindSliderRecord(t, x, y))
            GetSlideDirection(x, y, ex, ey, sdx, sdy, MoverObject, moverCode);
        // The object is still on top at (x, y), so that cell is passed as the exception; otherwise
        // a trap button it is leaving would count as held down.
        EnterTrap(ex, ey, x, y);
        Bottom(ex, ey) = Top(ex, ey);
        break;
    case BlockTeleported:
        TeleportMover(hdc, ex, ey, dx, dy, MoverObject);
        GetSlideDirection(x, y, ex, ey, sdx, sdy, MoverObject, moverCode);
        Bottom(ex, ey) = Top(ex, ey);
        // GetSlideDirection has moved the slider record to the exit cell; as BlockSlides the
        // result skips the removal below, and the slide goes on.
        r = BlockSlides;
        break;
    case BlockQuenchesFire: place = Water; break;
    case BlockFreezesWater: place = Ice; break;
    default: break;
    }
    if (r != BlockSlides && r != BlockTrapped && Game->SliderList.count != 0)
        RemoveSlider(t, x, y, 1);

    Top(ex, ey) = place;
    DrawCell(hdc, ex, ey);
    VacateCell(hdc, x, y);

    NoteRest(hdc, deferred, r, ex, ey, list, record);
    // The object now covers the hero, whose code went to the bottom layer. The death is only
    // recorded here, and the move still counts as made.
    if (IsAnyHeroCode(Bottom(ex, ey)))
        Game->DeathReason = DeathByBlock;
    return 1;
}

// An ice corner turns a mover that runs into one of its two walls along the other wall, away
// from it; coming any other way (recomputed on the corner's own cell after a bounce) sends it
// back.
void TurnOnIceCorner(TileCode corner, int16_t dx, int16_t dy, int16_t& vx, int16_t& vy)
{
    const uint8_t walls = WalledEdges(corner);
    const int16_t facing = FacingOfStep(dx, dy);
    if (facing < 0 || !(walls & (1 << facing))) {
        vx = int16_t(-dx);
        vy = int16_t(-dy);
        return;
    }
    // With walls north and west (bits 0 and 1) and a mover going north, bit 1 is left: otherWall
    // is 1, and (1 + 2) & 3 = 3 turns it east. A mover going east meets no wall bit and is sent
    // back west.
    const int otherWall = std::countr_zero(unsigned(walls & ~(1 << facing)));
    const Facing away = Facing((otherWall + 2) & 3);
    vx = FacingDx(away);
    vy = FacingDy(away);
}

}  // namespace

int16_t MoveObject(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code, ButtonList* list)
{
    return MoveObjectCore(hdc, x, y, dx, dy, code, list, nullptr);
}

int16_t MoveObjectPressingAtOnce(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code)
{
    return MoveObjectCore(hdc, x, y, dx, dy, code, nullptr, nullptr);
}

int16_t MoveObjectNotingPress(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code,
                              PressRecord& record)
{
    return MoveObjectCore(hdc, x, y, dx, dy, code, nullptr, &record);
}

void VacateCell(HDC hdc, int16_t x, int16_t y)
{
    // A Cloner beneath keeps the cloner's template on top.
    if (Bottom(x, y) != Cloner) {
        // The bottom is copied up before it becomes Floor; the other order would lose the tile.
        Top(x, y) = Bottom(x, y);
        Bottom(x, y) = Floor;
    }
    DrawCell(hdc, x, y);
}

void StopSliderAt(int16_t x, int16_t y, int16_t kind)
{
    if (Game->SliderList.count != 0 && IsOnBoard(x, y))
        RemoveSlider(Top(x, y), x, y, kind);
}

bool IsPushAlongSlide(int16_t x, int16_t y, int16_t dx, int16_t dy)
{
    if (!IsOnBoard(x, y))
        return false;
    const MoverRecord* slider = FindSliderRecord(Top(x, y), x, y);
    return slider && ((slider->dx == dx && slider->dy == dy) || (slider->dx == -dx && slider->dy == -dy));
}

int16_t PushBlock(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code, ButtonList* list)
{
    // A sliding object cannot be pushed along its slide axis.
    if (IsPushAlongSlide(x, y, dx, dy))
        return 0;
    return MoveObject(hdc, x, y, dx, dy, code, list);
}

int16_t MoveObjectAndPress(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code)
{
    ButtonList list;
    int16_t moved = MoveObject(hdc, x, y, dx, dy, code, &list);
    // Runs after the whole move, row push included, so a press sees where the objects ended.
    // Without deferred presses the list stays empty, as the press was made during the move.
    PressRecordedButtons(hdc, 0, &list);
    return moved;
}

void GetSlideDirection(int16_t x, int16_t y, int16_t nx, int16_t ny, int16_t& dx, int16_t& dy, int16_t kind,
                       uint8_t& code)
{
    if (!IsOnBoard(nx, ny))
        return;
    int16_t slider = -1;
    int16_t vx = dx, vy = dy;  // a new record keeps the direction of travel
    if (kind == MoverHero) {
        Game->HeroSliding = 1;
        vx = Game->HeroSlideDx;
        vy = Game->HeroSlideDy;
    } else {
        slider = FindSlider(x, y);
        if (slider < 0) {
            MoverRecord* added = AddSlider();
            // Without room for a record, dx and dy stay as passed in and nothing is registered.
            if (!added)
                return;
            *added = MoverRecord{code == NoTile && IsOnBoard(x, y) ? Top(x, y) : code,
                                 x,
                                 y,
                                 dx,
                                 dy,
                                 int16_t(kind == MoverCreature ? 1 : 0)};
            slider = int16_t(Game->SliderList.count - 1);
        } else {
            // The stored vector is the fallback for a tile that the switch below does not name.
            vx = Game->SliderList[slider].dx;
            vy = Game->SliderList[slider].dy;
        }
    }

    // On its own cell the mover is the top tile and the floor lies beneath; on entering, the floor
    // is still on top, unless the hero stands there, which the next test handles.
    TileCode c = (nx == x && ny == y) ? Bottom(nx, ny) : Top(nx, ny);
    if (IsAnyHeroCode(c))
        c = Bottom(nx, ny);

    switch (c) {
    case Ice:
    case Teleport:
    case Trap:
        vx = dx;
        vy = dy;
        break;
    case ForceFloorSouth:
        vx = 0;
        vy = 1;
        break;
    case ForceFloorNorth:
        vx = 0;
        vy = -1;
        break;
    case ForceFloorEast:
        vx = 1;
        vy = 0;
        break;
    case ForceFloorWest:
        vx = -1;
        vy = 0;
        break;
    case ForceFloorRandom:
        switch (RandomBelow(4)) {
        case 0:
            vx = 0;
            vy = -1;
            break;
        case 1:
            vx = 0;
            vy = 1;
            break;
        case 2:
            vx = -1;
            vy = 0;
            break;
        default:
            vx = 1;
            vy = 0;
            break;
        }
        break;
    case IceCornerNorthWest:
    case IceCornerNorthEast:
    case IceCornerSouthEast:
    case IceCornerSouthWest: TurnOnIceCorner(c, dx, dy, vx, vy); break;
    default: break;
    }
    dx = vx;
    dy = vy;

    if (kind == MoverHero) {
        Game->HeroSlideDx = vx;
        Game->HeroSlideDy = vy;
        return;
    }

    const bool hasCode = code != NoTile;
    if (kind == MoverCreature && hasCode)
        code = SetDirection(code, vx, vy);
    MoverRecord& rec = Game->SliderList[slider];
    // With NoTile the code is read from the cell being left, so the mover must still be on top
    // there.
    rec.code = hasCode ? code : (IsOnBoard(x, y) ? Top(x, y) : rec.code);
    MoveMover(Game->SliderList, slider, nx, ny);
    rec.dx = vx;
    rec.dy = vy;
    rec.flag = kind == MoverCreature ? 1 : 0;
    if (kind == MoverCreature) {
        // The creature's own record is looked up by the cell being left; its position is not
        // changed here, only its code and flag.
        int16_t creature = FindCreature(x, y);
        if (creature >= 0) {
            if (hasCode)
                Game->CreatureList[creature].code = code;
            Game->CreatureList[creature].flag = 1;
        }
    }
}
