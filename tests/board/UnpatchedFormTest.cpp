// The board code over the other form's block: five rule words, the block entry tests and the
// Block special test behave as that form does.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/Rules.h"
#include "form/FormData.h"
#include "form/FormDataBuild.h"

namespace {

// A rule word that must differ from the shipped form's, with the kind and result it has here.
struct Changed {
    TileCode code;
    RuleMover mover;
    uint8_t kind, result;
};
// Shipped values for comparison: Water and Fire for a block are 2/2 and 2/1, Block for the hero is
// 1/0, Soil for a block is 2/0, and CoolingBlock for the hero is 1/0.
const Changed kChanged[] = {
    {Water, BlockRule, 1, 2}, {Fire, BlockRule, 1, 1},        {Block, HeroRule, 2, 0},
    {Soil, BlockRule, 0, 0},  {CoolingBlock, HeroRule, 0, 0},
};

// Checks both directions: the listed words have changed to the stated values, and the words of all
// other code and mover pairs are equal in both forms.
TEST(UnpatchedForm, FiveRuleWordsDifferFromTheShippedForm)
{
    // Built in memory, because the block linked here is the other form's.
    const FormDataBlock shipped = MakeFormDataBlock(true);
    for (int code = 0; code < BoardCodeCount; ++code) {
        for (int m = 0; m < 3; ++m) {
            uint16_t word = TileRuleWord(TileCode(code), RuleMover(m));
            // Joins the two bytes by hand, low byte first. Soil for a block is at 11 * 6 + 1 * 2 =
            // 68: bytes 2 and 0 give 0x0002, where this form has 0.
            uint16_t shippedWord = uint16_t(shipped.TileRuleTable[code * 6 + m * 2] |
                                            shipped.TileRuleTable[code * 6 + m * 2 + 1] << 8);
            // Stays null for a pair that is not listed, which then has to match the shipped word.
            const Changed* change = nullptr;
            for (const auto& c : kChanged)
                if (c.code == code && c.mover == m)
                    change = &c;
            if (change) {
                // Keeps the list honest: a row that merely repeated the shipped word would fail
                // here.
                EXPECT_NE(word, shippedWord) << code << "/" << m;
                EXPECT_EQ(RuleKindOf(word), change->kind) << code << "/" << m;
                EXPECT_EQ(RuleResultOf(word), change->result) << code << "/" << m;
            } else {
                EXPECT_EQ(word, shippedWord) << code << "/" << m;
            }
        }
    }
}

TEST(UnpatchedForm, LinkedBlockIsTheOtherForms)
{
    const FormDataBlock expected = MakeFormDataBlock(false);
    const volatile uint8_t* linked = reinterpret_cast<const volatile uint8_t*>(&FormData);
    const uint8_t* built = reinterpret_cast<const uint8_t*>(&expected);
    for (size_t i = 0; i < sizeof(FormDataBlock); ++i) ASSERT_EQ(linked[i], built[i]) << "byte " << i;
    // Of the variants 0 to 15, 2 alone is accepted.
    for (uint16_t v = 0; v < 16; ++v) EXPECT_EQ(FormatVariantAccepted(v), v == 2) << v;
    EXPECT_EQ(CoolingBlockPictureOf(), CoolingBlockShowsFloor);
    for (int s = 0; s < FormSwitchCount; ++s) EXPECT_FALSE(FormSwitchOn(FormSwitch(s))) << s;
}

using UnpatchedEntry = BoardTest;

// Tries Block and CoolingBlock on each tile and expects one answer for both, so the outcome rests
// on the tile entered.
TEST_F(UnpatchedEntry, BlockEntryIgnoresTheBlocksCode)
{
    struct Case {
        TileCode tile;
        int16_t allowed, result;
    };
    const Case cases[] = {{Water, 1, BlockSinks}, {Fire, 1, BlockCovers}, {Soil, 0, 0}, {CoolingBlock, 0, 0}};
    for (const auto& c : cases) {
        for (TileCode block : {Block, CoolingBlock}) {
            SCOPED_TRACE(testing::Message() << int(block) << " into " << int(c.tile));
            Place(4, 4, c.tile);
            // No case expects -1, so a call that left the result unwritten would fail.
            int16_t result = -1;
            EXPECT_EQ(CanBlockEnter(block, 4, 4, 1, 0, &result), c.allowed);
            EXPECT_EQ(result, c.result);
        }
    }
}

// The hero's word for Block is 2/0 here, not the shipped 1/0, and whether he may enter depends on
// the tile under the block.
TEST_F(UnpatchedEntry, HeroJudgesABlockByTheTileBeneath)
{
    struct Case {
        TileCode beneath;
        int16_t allowed;
    };
    const Case cases[] = {{Floor, 1}, {Wall, 0}, {Water, 1}, {DisguisedWall, 0}, {KeyRed, 1}, {Block, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.beneath));
        Place(4, 4, Block, c.beneath);
        int16_t result = -1;
        EXPECT_EQ(CanHeroEnter(4, 4, 0, 1, &result, 1, 1), c.allowed);
        // The result stays 0 even over Water and KeyRed, whose own hero words carry results 2 and
        // 1.
        EXPECT_EQ(result, 0);
        // The query must leave the lower tile as it was.
        EXPECT_EQ(Bottom(4, 4), c.beneath);
    }
    // Code 0x38 is one more inert tile: it stops everyone.
    Place(5, 5, CoolingBlock);
    int16_t result = -1;
    EXPECT_EQ(CanHeroEnter(5, 5, 0, 1, &result, 1, 1), 0);
    EXPECT_EQ(CanCreatureEnter(StraightOnlyCreatureNorth, 5, 5, 0, 1, &result), 0);
}

}  // namespace
