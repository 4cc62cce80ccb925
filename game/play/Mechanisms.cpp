/*
 * Carries out what a pressed button triggers and answers the cell lookups behind it. PressButton
 * hands over to the toggle walls, a cloner, a trap or the turn-around, and these work on the
 * layers and lists of Game. A cloner launch goes into the object moves, which may press further
 * buttons, so control can nest through MoveObjectAndPress and come back here. Trap state lives in
 * the HoldFlag of the links: EnterTrap decides it, ReleaseTrap clears it, and TrapHolds and
 * CanLeaveCell read it.
 */
#include "play/Mechanisms.h"

#include <initializer_list>

#include "board/GameState.h"
#include "board/Rules.h"
#include "board/TileCode.h"
#include "form/FormData.h"
#include "play/ObjectMoves.h"

namespace {

// The launch direction of a cloner template code 0x0E..0x11: north, west, south, east.
void ClonerBlockDirection(TileCode code, int16_t* dx, int16_t* dy)
{
    // The code must be one of the four, which the callers check first with IsClonerBlockCode. Code
    // 0x10 gives 0x10 - 0x0E = 2, south, so the step is (0, 1).
    Facing f = Facing(code - ClonerBlockNorth);
    *dx = FacingDx(f);
    *dy = FacingDy(f);
}

// Appends one record to a list of CellPos, growing it by step; -1 when it cannot grow.
int16_t AppendCell(RecordList<CellPos>& list, int16_t step, int16_t x, int16_t y)
{
    if (list.count >= list.capacity && !GrowList(&list, step, sizeof(CellPos)))
        return -1;
    list[list.count] = CellPos{x, y};
    return list.count++;
}

}  // namespace

void PressButton(HDC hdc, int16_t x, int16_t y, int16_t interrupt)
{
    if (!IsOnBoard(x, y))
        return;
    switch (Bottom(x, y)) {
    case ToggleButton: ToggleWalls(hdc); break;
    case ClonerButton: ActivateCloner(hdc, x, y, interrupt); break;
    case TrapButton: ReleaseTrap(x, y, interrupt); break;
    case TurnAroundButton: ReverseStraightOnlyCreatures(hdc, interrupt); break;
    default: break;
    }
}

void PressRecordedButtons(HDC hdc, int16_t interrupt, ButtonList* list)
{
    if (!list)
        return;
    if (list->count > ButtonListCapacity)
        list->count = ButtonListCapacity;
    while (list->count != 0) {
        // The entry is copied and the count lowered before the press; three entries go in the
        // order 2, 1, 0.
        ButtonEntry entry = list->entries[--list->count];
        PressButton(hdc, entry.x, entry.y, interrupt);
    }
}

void ToggleWalls(HDC hdc)
{
    auto& walls = Game->ToggleWallList;
    for (int16_t i = 0; i < walls.count; ++i) {
        CellPos cell = walls[i];
        if (!IsOnBoard(cell.x, cell.y))
            continue;
        // Both layers are searched, because something standing on the cell moves the wall code to
        // the bottom.
        for (TileCode* layer : {Game->TopLayer, Game->BottomLayer}) {
            TileCode& code = layer[CellIndex(cell.x, cell.y)];
            // The else matters: two separate tests would open a closed wall and close it again at
            // once.
            if (code == ToggleWallClosed)
                code = ToggleWallOpen;
            else if (code == ToggleWallOpen)
                code = ToggleWallClosed;
        }
        DrawCell(hdc, cell.x, cell.y);
    }
}

void ReverseStraightOnlyCreatures(HDC hdc, int16_t interrupt)
{
    PlaySoundEffect(SwitchSound, interrupt);
    auto& creatures = Game->CreatureList;
    for (int16_t i = 0; i < creatures.count; ++i) {
        MoverRecord& rec = creatures[i];
        if (!IsCreatureOfKind(rec.code, StraightOnlyCreature) || !IsOnBoard(rec.x, rec.y))
            continue;
        // The direction comes from the record's code, not from its dx and dy. Two left turns make
        // the reverse: north (0, -1) becomes west (-1, 0), then south (0, 1).
        Facing f = FacingOf(rec.code);
        int16_t dx = FacingDx(f), dy = FacingDy(f);
        // A quarter turn shows until the creature is next drawn; the record gets the reverse.
        int16_t ldx = dx, ldy = dy;
        TurnLeft(dx, dy, &ldx, &ldy);
        Top(rec.x, rec.y) = SetDirection(rec.code, ldx, ldy);
        DrawCell(hdc, rec.x, rec.y);
        int16_t bdx = ldx, bdy = ldy;
        TurnLeft(ldx, ldy, &bdx, &bdy);
        rec.dx = bdx;
        rec.dy = bdy;
        rec.code = SetDirection(rec.code, bdx, bdy);
        Top(rec.x, rec.y) = rec.code;
    }
}

void EnterTrap(int16_t tx, int16_t ty, int16_t ex, int16_t ey)
{
    int16_t first = 0, last = 0;
    if (!FindTrapLinkRun(tx, ty, first, last))
        return;
    auto& links = Game->TrapLinkList;
    // Starts as held; one pressed button among the trap's links is enough to open it. A button
    // with nothing on it shows TrapButton on the top layer.
    int16_t hold = 1;
    for (int16_t i = first; i <= last; ++i) {
        int16_t bx = links[i].buttonCellX, by = links[i].buttonCellY;
        if (!IsOnBoard(bx, by))
            continue;
        // Something resting on the button (other than the mover that just left it) holds it down.
        if (Top(bx, by) != TrapButton && !(bx == ex && by == ey)) {
            hold = 0;
            break;
        }
    }
    // The whole run gets the same value, which lets TrapHolds read a single link.
    for (int16_t i = first; i <= last; ++i) links[i].HoldFlag = hold;
}

int16_t PlaceCreature(TileCode code, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t force)
{
    if (!AddCreature(code, x, y, dx, dy, force))
        return 0;
    // AddCreature comes first, so a refused creature does not touch the trap. The cell (-1, -1)
    // matches no button on the board, so no button is excepted.
    if (Bottom(x, y) == Trap)
        EnterTrap(x, y, -1, -1);
    return 1;
}

void ReleaseTrap(int16_t bx, int16_t by, int16_t interrupt)
{
    PlaySoundEffect(SwitchSound, interrupt);
    int16_t link = FindTrapLinkByButton(bx, by);
    if (link < 0)
        return;
    auto& links = Game->TrapLinkList;
    int16_t first = 0, last = 0;
    // The button leads to one link, but the flag is cleared over the trap's whole run: with links
    // 2 to 4, all three are released.
    if (!FindTrapLinkRun(links[link].trapCellX, links[link].trapCellY, first, last))
        return;
    for (int16_t i = first; i <= last; ++i) links[i].HoldFlag = 0;
}

void ActivateCloner(HDC hdc, int16_t bx, int16_t by, int16_t interrupt)
{
    PlaySoundEffect(SwitchSound, interrupt);
    int16_t link = FindClonerLinkByButton(bx, by);
    if (link < 0)
        return;
    int16_t cx = Game->ClonerLinkList[link].clonerCellX;
    int16_t cy = Game->ClonerLinkList[link].clonerCellY;
    if (!IsOnBoard(cx, cy))
        return;
    TileCode t = Top(cx, cy);

    if (IsCreatureCode(t)) {
        int16_t dx = 0, dy = 0;
        DirectionOf(t, &dx, &dy);
        int16_t nx = int16_t(cx + dx), ny = int16_t(cy + dy);
        if (!IsOnBoard(nx, ny))
            return;
        int16_t result = 0;
        // A clone that left earlier in the same direction does not block the next one.
        if (!CanCreatureEnter(t, nx, ny, dx, dy, &result) && Top(nx, ny) != t)
            return;
        if (FindCreature(cx, cy) != -1)
            return;  // the last clone has not left yet
        // The clone is added on the cloner's own cell, not on the neighbour, which is why a record
        // still found there holds back the next press.
        if (!PlaceCreature(t, cx, cy, dx, dy, 1))
            return;
        InvalidateCell(nx, ny);
        return;
    }

    if (!FormSwitchOn(DeferredButtonPresses)) {
        // One pushable object only: the clone's press happens inside its move.
        if (!IsClonerBlockCode(t))
            return;
        int16_t dx = 0, dy = 0;
        ClonerBlockDirection(t, &dx, &dy);
        int16_t nx = int16_t(cx + dx), ny = int16_t(cy + dy), result = 0;
        if (!IsOnBoard(nx, ny) || !CanBlockEnter(Block, nx, ny, dx, dy, &result))
            return;
        // Passing Block puts a plain Block at the destination; with NoTile the directional
        // template code would be copied there.
        MoveObjectPressingAtOnce(hdc, cx, cy, dx, dy, Block);
        return;
    }

    if (t == CoolingBlock && FormSwitchOn(CoolingBlockTemplates)) {
        // CoolingBlock has no direction in its code, so the launch direction is kept as a cloner
        // block code beneath it.
        TileCode b = Bottom(cx, cy);
        if (b == Cloner || !IsClonerBlockCode(b))
            return;  // no launch direction
        int16_t dx = 0, dy = 0;
        ClonerBlockDirection(b, &dx, &dy);
        // With a Cloner beneath, the object move leaves the template in place.
        Bottom(cx, cy) = Cloner;
        // Having Cloner beneath also gets the move past the test that anchors an object lying on a
        // cloner block code.
        MoveObjectAndPress(hdc, cx, cy, dx, dy, CoolingBlock);
        // Put back whether or not the object moved; otherwise the next press would find Cloner
        // here and have no direction.
        Bottom(cx, cy) = b;
        return;
    }
    if (IsClonerBlockCode(t)) {
        int16_t dx = 0, dy = 0;
        ClonerBlockDirection(t, &dx, &dy);
        MoveObjectAndPress(hdc, cx, cy, dx, dy, Block);
    }
}

void TeleportMover(HDC hdc, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t kind)
{
    // When the teleport is not listed, or no exit fits, x and y keep the entered cell.
    int16_t s = FindTeleport(x, y);
    if (s < 0)
        return;
    TileCode m = Teleport;
    if (FormSwitchOn(TeleportCodeFromOrigin)) {
        // MoveObjectCore calls this before the mover is put on the teleport, so its code is still
        // one step back: for x = 10 and dx = 1 it is read at 9.
        int16_t ox = int16_t(x - dx), oy = int16_t(y - dy);
        m = IsOnBoard(ox, oy) ? Top(ox, oy) : NoTile;
    } else {
        m = Top(x, y);
    }
    const bool deferred = FormSwitchOn(DeferredButtonPresses);

    int16_t n = Game->TeleportList.count;
    for (int16_t k = 1; k < n; ++k) {
        // Walks the list backwards from the entered teleport, wrapping at the start. With n = 4
        // and s = 1 the indexes are 0, 3, 2. Adding n keeps the dividend positive, and k < n
        // leaves out s itself.
        int16_t i = int16_t((s - k + n) % n);
        CellPos exit = Game->TeleportList[i];
        if (!IsOnBoard(exit.x, exit.y) || Top(exit.x, exit.y) != Teleport)
            continue;
        int16_t tx = int16_t(exit.x + dx), ty = int16_t(exit.y + dy);
        if (!IsOnBoard(tx, ty))
            continue;
        int16_t result = 0;
        if (kind == MoverHero) {
            TileCode beyond = Top(tx, ty);
            // An object beyond the exit is pushed first, so that CanHeroEnter judges the cell as
            // it is after the push.
            if (beyond == Block || (beyond == CoolingBlock && FormSwitchOn(PushBlockForHero))) {
                int16_t moved = deferred ? MoveObjectAndPress(hdc, tx, ty, dx, dy, NoTile)
                                         : MoveObjectPressingAtOnce(hdc, tx, ty, dx, dy, NoTile);
                if (!moved)
                    continue;
            }
            if (!CanHeroEnter(tx, ty, dx, dy, &result, 0, 1))
                continue;
            PlaySoundEffect(TeleportSound, 1);
        } else if (kind == MoverObject) {
            if (!CanBlockEnter(m, tx, ty, dx, dy, &result))
                continue;
        } else {
            if (FormSwitchOn(CreaturePushes) && Top(tx, ty) == CoolingBlock &&
                (IsCreatureOfKind(m, StraightOnlyCreature) || IsCreatureOfKind(m, ChasingCreature))) {
                if (!MoveObjectAndPress(hdc, tx, ty, dx, dy, NoTile))
                    continue;
            }
            // Tested as a Teleport so that Fire and Water beyond count as enterable for every kind.
            if (!CanCreatureEnter(Teleport, tx, ty, dx, dy, &result))
                continue;
        }
        x = exit.x;
        y = exit.y;
        return;
    }
}

int16_t FindTrapLinkByButton(int16_t x, int16_t y)
{
    return FindRecordAt(Game->TrapLinkList, &TrapLink::buttonCellX, &TrapLink::buttonCellY, x, y);
}

int16_t FindTrapLinkByTrap(int16_t x, int16_t y)
{
    return FindRecordAt(Game->TrapLinkList, &TrapLink::trapCellX, &TrapLink::trapCellY, x, y);
}

bool TrapHolds(int16_t x, int16_t y)
{
    int16_t link = FindTrapLinkByTrap(x, y);
    return link < 0 || Game->TrapLinkList[link].HoldFlag == 1;
}

bool CanLeaveCell(int16_t x, int16_t y, int16_t dx, int16_t dy)
{
    const TileCode b = Bottom(x, y);
    if (b == Trap)
        return !TrapHolds(x, y);
    return !IsThinWallCode(b) || TestEdge(b, dx, dy, 0);
}

int16_t FindTrapLinkRun(int16_t tx, int16_t ty, int16_t& first, int16_t& last)
{
    // A trap's links must stand side by side in the list. For links to traps A, A, B, A the run
    // from the first A is 0 to 1, and the last link is not reached. first and last are written
    // only on success.
    int16_t start = FindTrapLinkByTrap(tx, ty);
    if (start < 0)
        return 0;
    auto& links = Game->TrapLinkList;
    int16_t end = start;
    while (end + 1 < links.count && links[end + 1].trapCellX == tx && links[end + 1].trapCellY == ty) ++end;
    first = start;
    last = end;
    return 1;
}

int16_t FindClonerLinkByButton(int16_t x, int16_t y)
{
    return FindRecordAt(Game->ClonerLinkList, &ClonerLink::buttonCellX, &ClonerLink::buttonCellY, x, y);
}

int16_t FindTeleport(int16_t x, int16_t y)
{
    return FindRecordAt(Game->TeleportList, &CellPos::x, &CellPos::y, x, y);
}

int16_t AddTeleport(int16_t x, int16_t y) { return AppendCell(Game->TeleportList, TeleportListStep, x, y); }

int16_t AddTrapLink(int16_t bx, int16_t by)
{
    auto& links = Game->TrapLinkList;
    if (links.count >= links.capacity && !GrowList(&links, LinkListStep, sizeof(TrapLink)))
        return -1;
    links[links.count] = TrapLink{bx, by, -1, -1, 0};
    return links.count++;
}

void RemoveTrapLink(int16_t index) { RemoveRecord(Game->TrapLinkList, index); }

int16_t AddClonerLink(int16_t bx, int16_t by)
{
    auto& links = Game->ClonerLinkList;
    if (links.count >= links.capacity && !GrowList(&links, LinkListStep, sizeof(ClonerLink)))
        return -1;
    // The cloner cell starts as (-1, -1), which the board test in ActivateCloner turns away until
    // a real cell is set.
    links[links.count] = ClonerLink{bx, by, -1, -1};
    return links.count++;
}

void RemoveClonerLink(int16_t index) { RemoveRecord(Game->ClonerLinkList, index); }

void RemoveTeleport(int16_t index) { RemoveRecord(Game->TeleportList, index); }

TileSheetPoint TileSheetPosition(uint8_t code)
{
    // The high nibble picks the column and the low nibble the row: code 0x4B gives x = 32 * 4 =
    // 128 and y = 32 * 11 = 352.
    return TileSheetPoint{int16_t(32 * (code >> 4)), int16_t(32 * (code & 15))};
}
