#include "board/GameState.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

GameState* Game = nullptr;
LevelCountersRecord LevelCounters = {};
uint32_t RandomState = 0;

namespace {

void* DefaultResize(void* block, size_t bytes) { return std::realloc(block, bytes); }

ListResizeFn ListResize = DefaultResize;

// Where the records of one mover list stand. It describes records [0, count) of the list as its
// head showed block and count when last seen; any other head is indexed afresh.
//
// Each record carries a stamp, strictly rising in list order, so a cell can name its first record
// by stamp and keep that name while earlier records leave. A record's index is found from its
// stamp: stamp - stamps[0] is at or past the index, by the stamps missing between, and those are
// renumbered away whenever more than MaxMissing of them gather.
constexpr int OffBoard = BoardCells;  // the one slot for every cell off the board
constexpr int32_t MaxMissing = 16;
constexpr int32_t MaxStamp = INT32_MAX / 2;

struct CellLookup {
    const void* block = nullptr;
    int16_t count = 0;
    int32_t nextStamp = 0;
    int16_t here[BoardCells + 1];  // records on each slot
    int32_t first[BoardCells + 1];  // the stamp of the first of them, where here is not 0
    struct Entry {
        int32_t stamp;
        int16_t slot;
    } of[INT16_MAX + 1];  // each record's, in list order
};

CellLookup sliderCells, creatureCells;

CellLookup& LookupOf(const RecordList<MoverRecord>& list)
{
    return &list == &Game->SliderList ? sliderCells : creatureCells;
}

int16_t SlotOf(int16_t x, int16_t y) { return int16_t(IsOnBoard(x, y) ? CellIndex(x, y) : OffBoard); }

void Enter(CellLookup& t, int16_t index, int16_t slot)
{
    const int32_t stamp = t.of[index].stamp;
    t.of[index].slot = slot;
    if (t.here[slot]++ == 0 || stamp < t.first[slot])
        t.first[slot] = stamp;
}

// Record index, still in the list, leaves its slot.
void Leave(CellLookup& t, int16_t index)
{
    const int16_t slot = t.of[index].slot;
    if (--t.here[slot] == 0 || t.first[slot] != t.of[index].stamp)
        return;
    int16_t next = int16_t(index + 1);
    while (next < t.count && t.of[next].slot != slot) ++next;  // here says a later one stands there
    t.first[slot] = t.of[next].stamp;
}

// The index of the record stamped s.
int16_t IndexOf(const CellLookup& t, int32_t s)
{
    int32_t i = std::min<int32_t>(s - t.of[0].stamp, t.count - 1);
    while (t.of[i].stamp > s) --i;
    return int16_t(i);
}

// Stamps become the indexes. A first stamp met in the pass is its record's: stamps never fall
// below their indexes, so one already renumbered cannot be taken for a later record's.
void Renumber(CellLookup& t)
{
    for (int16_t i = 0; i < t.count; ++i) {
        int32_t& first = t.first[t.of[i].slot];
        if (first == t.of[i].stamp)
            first = i;
        t.of[i].stamp = i;
    }
    t.nextStamp = t.count;
}

[[gnu::noinline]] CellLookup& Resynced(CellLookup& t, const RecordList<MoverRecord>& list)
{
    if (t.block != list.block || list.count < t.count) {
        std::memset(t.here, 0, sizeof t.here);
        t.count = 0;
        t.nextStamp = 0;
        t.block = list.block;
    }
    // Records appended since: AddSlider's caller fills its record before the next search.
    for (; t.count < list.count; ++t.count) {
        if (t.nextStamp == MaxStamp)
            Renumber(t);
        t.of[t.count].stamp = t.nextStamp++;
        Enter(t, t.count, SlotOf(list[t.count].x, list[t.count].y));
    }
    return t;
}

inline CellLookup& Synced(const RecordList<MoverRecord>& list)
{
    CellLookup& t = LookupOf(list);
    return t.block == list.block && t.count == list.count ? t : Resynced(t, list);
}

int16_t FindMover(const RecordList<MoverRecord>& list, int16_t x, int16_t y)
{
    const CellLookup& t = Synced(list);
    const int16_t slot = SlotOf(x, y);
    if (!t.here[slot])
        return -1;
    return slot == OffBoard ? FindRecordAt(list, &MoverRecord::x, &MoverRecord::y, x, y)
                            : IndexOf(t, t.first[slot]);
}

void RemoveMover(RecordList<MoverRecord>& list, int16_t index)
{
    CellLookup& t = Synced(list);
    Leave(t, index);
    RemoveRecord(list, index);
    t.count = list.count;
    std::memmove(&t.of[index], &t.of[index + 1], size_t(t.count - index) * sizeof t.of[0]);
    if (t.count && t.of[t.count - 1].stamp - t.of[0].stamp + 1 - t.count > MaxMissing)
        Renumber(t);
}

}  // namespace

int16_t AllocGameState()
{
    if (Game)
        return 1;
    Game = static_cast<GameState*>(std::calloc(1, sizeof(GameState)));
    return Game ? 1 : 0;
}

void FreeListBlocks(GameState& g)
{
    FreeListBlock(&g.SliderList);
    FreeListBlock(&g.CreatureList);
    FreeListBlock(&g.ToggleWallList);
    FreeListBlock(&g.TrapLinkList);
    FreeListBlock(&g.ClonerLinkList);
    FreeListBlock(&g.TeleportList);
}

void FreeGameState()
{
    if (!Game)
        return;
    FreeListBlocks(*Game);
    std::free(Game);
    Game = nullptr;
}

void SetListResize(ListResizeFn fn) { ListResize = fn ? fn : DefaultResize; }

int16_t GrowList(ObjectList* list, int16_t step, uint16_t recordSize)
{
    if (step <= 0 || recordSize == 0)
        return 0;
    // A capacity past the 16-bit count would wrap; treat it as memory running out.
    if (int32_t(list->capacity) + step > INT16_MAX)
        return 0;
    if (!list->block) {
        size_t bytes = size_t(step) * recordSize;
        void* block = ListResize(nullptr, bytes);
        if (!block)
            return 0;
        std::memset(block, 0, bytes);
        list->block = block;
    } else {
        void* block = ListResize(list->block, (size_t(list->capacity) + step) * recordSize);
        if (!block)
            return 0;
        list->block = block;
    }
    list->capacity = int16_t(list->capacity + step);
    return 1;
}

void FreeListBlock(ObjectList* list)
{
    if (!list->block)
        return;
    std::free(list->block);
    list->block = nullptr;
}

int16_t FindCreature(int16_t x, int16_t y) { return FindMover(Game->CreatureList, x, y); }

int16_t FindSlider(int16_t x, int16_t y) { return FindMover(Game->SliderList, x, y); }

MoverRecord* FindSliderRecord(TileCode code, int16_t x, int16_t y)
{
    int16_t i = FindSlider(x, y);
    return i < 0 ? nullptr : &Game->SliderList[i];
}

int16_t AddCreature(TileCode code, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t force)
{
    if (!IsOnBoard(x, y))
        return 0;
    auto& list = Game->CreatureList;
    if (list.count >= list.capacity && !GrowList(&list, CreatureListStep, sizeof(MoverRecord)))
        return 0;
    if (!force && Bottom(x, y) == Cloner)
        return 0;
    Synced(list);
    list[list.count] = MoverRecord{code, x, y, dx, dy, 0};
    if (Top(x, y) != code)
        Bottom(x, y) = Top(x, y);
    Top(x, y) = code;
    list.count++;
    // A creature placed on a Trap is caught by the trap mechanism, which belongs to the rules of
    // play: PlaceCreature (play/Mechanisms.cpp) takes that step.
    if (IsAnyHeroCode(Bottom(x, y)))
        Game->DeathReason = DeathByCreature;
    return 1;
}

void RemoveCreature(int16_t index)
{
    auto& list = Game->CreatureList;
    if (index < 0 || index >= list.count)
        return;
    if (list[index].flag == 1)
        RemoveSlider(list[index].code, list[index].x, list[index].y, 2);
    RemoveMover(list, index);
}

void RemoveCreatureAt(int16_t x, int16_t y)
{
    int16_t i = FindCreature(x, y);
    if (i >= 0)
        RemoveCreature(i);
}

MoverRecord* AddSlider()
{
    auto& list = Game->SliderList;
    Synced(list);
    if (list.count >= list.capacity && !GrowList(&list, SliderListStep, sizeof(MoverRecord)))
        return nullptr;
    return &list[list.count++];
}

int16_t RemoveSlider(TileCode code, int16_t x, int16_t y, int16_t mode)
{
    auto& list = Game->SliderList;
    int16_t i = FindSlider(x, y);
    if (i < 0)
        return 0;
    if (list[i].flag == 1) {
        int16_t c = FindCreature(x, y);
        if (c >= 0)
            Game->CreatureList[c].flag = 0;
    }
    RemoveMover(list, i);
    return 1;
}

void MoveMover(RecordList<MoverRecord>& list, int16_t index, int16_t x, int16_t y)
{
    CellLookup& t = Synced(list);
    Leave(t, index);
    list[index].x = x;
    list[index].y = y;
    Enter(t, index, SlotOf(x, y));
}

void TurnLeft(int16_t dx, int16_t dy, int16_t* ndx, int16_t* ndy)
{
    switch (FacingOfStep(dx, dy)) {
    case FacingNorth: *ndx = -1, *ndy = 0; break;
    case FacingWest: *ndx = 0, *ndy = 1; break;
    case FacingSouth: *ndx = 1, *ndy = 0; break;
    case FacingEast: *ndx = 0, *ndy = -1; break;
    default: break;
    }
}

void TurnRight(int16_t dx, int16_t dy, int16_t* ndx, int16_t* ndy)
{
    switch (FacingOfStep(dx, dy)) {
    case FacingNorth: *ndx = 1, *ndy = 0; break;
    case FacingEast: *ndx = 0, *ndy = 1; break;
    case FacingSouth: *ndx = -1, *ndy = 0; break;
    case FacingWest: *ndx = 0, *ndy = -1; break;
    default: break;
    }
}

void TurnBack(int16_t dx, int16_t dy, int16_t* ndx, int16_t* ndy)
{
    *ndx = int16_t(-dx);
    *ndy = int16_t(-dy);
}

TileCode SetDirection(TileCode code, int16_t dx, int16_t dy)
{
    int16_t f = FacingOfStep(dx, dy);
    return f < 0 ? code : WithFacing(code, Facing(f));
}

int16_t DirectionOf(TileCode code, int16_t* dx, int16_t* dy)
{
    if (!IsCreatureCode(code))
        return 0;
    *dx = FacingDx(FacingOf(code));
    *dy = FacingDy(FacingOf(code));
    return 1;
}

void SeedRandom(uint32_t milliseconds) { RandomState = milliseconds & 0xFFFF; }

int16_t RandomDraw()
{
    RandomState = RandomState * 214013u + 2531011u;
    return int16_t((RandomState >> 16) & 0x7FFF);
}

uint16_t RandomBelow(uint16_t n)
{
    uint16_t draw = uint16_t(RandomDraw());
    return n == 0 ? 0 : uint16_t(draw % n);
}
