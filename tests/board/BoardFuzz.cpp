// Entry tests and list operations over arbitrary boards, codes, cells and steps: no access
// outside the board or the lists, and answers only of the documented shapes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ScreenDouble.h"
#include "board/GameState.h"
#include "board/Inventory.h"
#include "board/Rules.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    // Past the end of the input this gives 0, so an operation cut short still gets all its
    // operands.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int16_t Word() { return int16_t(Byte() | Byte() << 8); }
};

// Aborts in release builds too, where an assert would vanish, and the fuzzer reports it as a
// crash.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!AllocGameState())
        return 0;
    Reader in{data, size};
    for (int i = 0; i < 64; ++i) {
        int cell = in.Byte() | (in.Byte() & 3) << 8;
        Game->TopLayer[cell] = in.Byte();
        Game->BottomLayer[cell] = in.Byte();
    }
    for (int i = 0; i < InventoryItemCount; ++i) Inventory[i] = int16_t(in.Byte() & 1);
    LevelCounters.QuibsLeft = int16_t(in.Byte() & 1);
    while (in.at < in.size) {
        // Each round takes at least this byte, so the loop ends. x and y span the whole 16-bit
        // range, on the board or off it, while dx and dy stay within -1 to 1.
        uint8_t op = in.Byte() % 6;
        int16_t x = in.Word(), y = in.Word(), dx = int16_t(in.Byte() % 3) - 1, dy = int16_t(in.Byte() % 3) - 1;
        TileCode code = in.Byte();
        int16_t result = -1, ok = 0;
        switch (op) {
        case 0: ok = CanHeroEnter(x, y, dx, dy, &result, in.Byte() & 1, in.Byte() & 1); break;
        case 1: ok = CanBlockEnter(code, x, y, dx, dy, &result); break;
        case 2: ok = CanCreatureEnter(code, x, y, dx, dy, &result); break;
        // The list operations give no answer, so they continue past the checks below.
        case 3: AddCreature(code, x, y, dx, dy, in.Byte() & 1); continue;
        case 4: RemoveCreature(in.Word()); continue;
        default:
            if (MoverRecord* r = AddSlider())
                *r = {code, x, y, dx, dy, int16_t(in.Byte() & 1)};
            RemoveSlider(code, in.Word(), in.Word(), 1);
            continue;
        }
        Check(ok == 0 || ok == 1);
        // A grant must give 0 to 9. A refusal must set result to 0; as it starts at -1, leaving it
        // untouched fails here.
        Check(ok ? result >= 0 && result <= 9 : result == 0);
        Check(!ok || IsOnBoard(x, y));
    }
    Check(Game->CreatureList.count >= 0 && Game->CreatureList.count <= Game->CreatureList.capacity);
    Check(Game->SliderList.count >= 0 && Game->SliderList.count <= Game->SliderList.capacity);
    FreeGameState();
    // Calls outlives this run and would otherwise grow over the many runs in one process.
    Calls.Clear();
    return 0;
}
