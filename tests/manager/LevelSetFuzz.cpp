// Any bytes as a level-set file: the reader either reads records or raises the file error, and
// never reads outside the file.
#include "Conversions.h"
#include "DatFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TDatReader file(std::vector<uint8_t>(data, data + size));
    TDatFile set;
    try {
        set.Signature = ReadSignature(file);
        set.LevelCount = file.ReadWord();
        // Every record takes at least its two-byte size: more than size / 2 of them cannot be read.
        set.Levels.resize(std::min<size_t>(set.LevelCount, size / 2 + 1));
        for (TShortLevelData& level : set.Levels) {
            ReadLevelRecord(file, level);
            (void)LevelListEntry(level);
        }
    } catch (const EInOutError&) {
    }
    return 0;
}
