/*
 * Loads level 1 from five fixtures and checks which of them the loader accepts.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/GameState.h"
#include "levelset/LevelSet.h"

namespace {

TEST(UnpatchedForm, ReadsFormatVariantTwoOnly)
{
    // One allocated state serves all five loads, refused ones included, and is freed only after
    // the last.
    ASSERT_EQ(AllocGameState(), 1);
    struct Case {
        const char* fixture;
        int loads;
    } cases[] = {{"numbermismatch", 1}, {"variant0", 0}, {"set3", 0}, {"fields", 1}, {"variant4", 0}};
    for (const Case& c : cases) {
        std::string path = std::string(QX_FIXTURE_DIR) + "/" + c.fixture + ".dat";
        EXPECT_EQ(LoadLevelRecord(1, path.c_str()), c.loads) << c.fixture;
    }
    FreeGameState();
}

}  // namespace
