// Arbitrary bytes as a level-set file: loading any level and walking every field area must stay
// inside the data (the sanitizers watch), and what is loaded must respect the reader's limits.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "levelset/LevelSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int fd = memfd_create("levelset", 0);
    static std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || !AllocGameState())
        return 0;
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;

    int16_t level = size ? static_cast<int16_t>(1 + data[size - 1] % 4) : 1;
    if (LoadLevelRecord(level, path.c_str())) {
        for (int i = 0; i < BoardCells; ++i)
            if (Game->TopLayer[i] > HeroEast || Game->BottomLayer[i] > HeroEast)
                abort();
        if (std::strlen(Game->LevelTitle) > 63 || std::strlen(Game->LevelHint) > 127 ||
            std::strlen(Game->LevelPassword) > 9 || Game->ListedCreatureCount > 127)
            abort();
        for (int i = 0; i < Game->TrapLinkList.count; ++i)
            if (Game->TrapLinkList[i].trapCellX < 0 || Game->TrapLinkList[i].trapCellX > 31)
                abort();
    }

    FileHandle f = OpenSearchedFile(path.c_str(), FileOpenRead);
    uint16_t count = ReadDataFileHeader(f);
    std::vector<uint8_t> area(FieldAreaMaxLength);
    for (uint16_t n = 1; n <= count && n <= 8; ++n) {
        uint16_t length = FieldAreaMaxLength;
        if (!ReadLevelFieldArea(f, n, area.data(), &length))
            break;
        char password[10];
        for (int k = 0; FindPasswordField(area.data(), length, k, password); ++k)
            if (std::strlen(password) > 9)
                abort();
    }
    CloseFile(f);

    // The same bytes straight into the field parser and the layer decoder.
    std::vector<uint8_t> exact(data, data + size);
    ParseLevelFields(exact.data(), static_cast<uint16_t>(size > 65535 ? 65535 : size));
    uint8_t layer[BoardCells];
    DecodeLayerRle(exact.data(), exact.size(), layer);
    FreeGameState();
    return 0;
}
