// The tile-rule table of the shipped form, entry by entry, and its lookups.
#include <gtest/gtest.h>

#include "ScreenDouble.h"
#include "board/Rules.h"
#include "form/FormData.h"
#include "form/FormDataBuild.h"

namespace {

// The expected halves of one rule word, held apart so that a mismatch shows which half is wrong.
struct Word {
    int kind, result;
};
// One row of the table: a board code and its words for the three movers. The lookup goes by code,
// so a row's position carries no meaning. The name just labels failures; nothing compares it with
// the TileCode of the same value, so a renamed code has to be renamed here by hand.
struct ExpectedEntry {
    int code;
    const char* name;
    // The test numbers these 0, 1 and 2 in this order and casts the numbers to RuleMover, so the
    // columns must follow that type's values.
    Word hero, block, creature;
};

// Kind/result of every board code for hero, block and creature.
const ExpectedEntry kShippedTable[] = {
    {0x00, "Floor", {1, 0}, {1, 0}, {1, 1}},
    {0x01, "Wall", {0, 0}, {0, 0}, {0, 0}},
    {0x02, "QuibItem", {1, 1}, {0, 0}, {0, 0}},
    {0x03, "Water", {2, 2}, {2, 2}, {2, 2}},
    {0x04, "Fire", {2, 2}, {2, 1}, {2, 2}},
    {0x05, "MaskedWall", {0, 0}, {0, 0}, {0, 0}},
    {0x06, "ThinWallNorth", {2, 4}, {2, 1}, {2, 1}},
    {0x07, "ThinWallWest", {2, 4}, {2, 1}, {2, 1}},
    {0x08, "ThinWallSouth", {2, 4}, {2, 1}, {2, 1}},
    {0x09, "ThinWallEast", {2, 4}, {2, 1}, {2, 1}},
    {0x0A, "Block", {1, 0}, {0, 0}, {0, 0}},
    {0x0B, "Soil", {1, 3}, {2, 0}, {0, 0}},
    {0x0C, "Ice", {2, 5}, {1, 4}, {1, 4}},
    {0x0D, "ForceFloorSouth", {2, 5}, {1, 4}, {1, 4}},
    {0x0E, "ClonerBlockNorth", {0, 0}, {0, 0}, {0, 0}},
    {0x0F, "ClonerBlockWest", {0, 0}, {0, 0}, {0, 0}},
    {0x10, "ClonerBlockSouth", {0, 0}, {0, 0}, {0, 0}},
    {0x11, "ClonerBlockEast", {0, 0}, {0, 0}, {0, 0}},
    {0x12, "ForceFloorNorth", {2, 5}, {1, 4}, {1, 4}},
    {0x13, "ForceFloorEast", {2, 5}, {1, 4}, {1, 4}},
    {0x14, "ForceFloorWest", {2, 5}, {1, 4}, {1, 4}},
    {0x15, "Exit", {1, 4}, {1, 1}, {0, 0}},
    {0x16, "DoorCyan", {2, 3}, {0, 0}, {0, 0}},
    {0x17, "DoorRed", {2, 3}, {0, 0}, {0, 0}},
    {0x18, "DoorGreen", {2, 3}, {0, 0}, {0, 0}},
    {0x19, "DoorYellow", {2, 3}, {0, 0}, {0, 0}},
    {0x1A, "IceCornerNorthWest", {2, 5}, {2, 4}, {2, 4}},
    {0x1B, "IceCornerNorthEast", {2, 5}, {2, 4}, {2, 4}},
    {0x1C, "IceCornerSouthEast", {2, 5}, {2, 4}, {2, 4}},
    {0x1D, "IceCornerSouthWest", {2, 5}, {2, 4}, {2, 4}},
    {0x1E, "DisguisedPassage", {2, 0}, {0, 0}, {0, 0}},
    {0x1F, "DisguisedWall", {2, 0}, {0, 0}, {0, 0}},
    {0x20, "ScratchCell", {0, 0}, {0, 0}, {0, 0}},
    {0x21, "Thief", {2, 4}, {0, 0}, {0, 0}},
    {0x22, "Socket", {2, 3}, {0, 0}, {0, 0}},
    {0x23, "ToggleButton", {1, 4}, {1, 1}, {1, 1}},
    {0x24, "ClonerButton", {1, 4}, {1, 1}, {1, 1}},
    {0x25, "ToggleWallClosed", {0, 0}, {0, 0}, {0, 0}},
    {0x26, "ToggleWallOpen", {1, 4}, {1, 1}, {1, 1}},
    {0x27, "TrapButton", {1, 4}, {1, 1}, {1, 1}},
    {0x28, "TurnAroundButton", {1, 4}, {1, 1}, {1, 1}},
    {0x29, "Teleport", {1, 7}, {1, 7}, {1, 7}},
    {0x2A, "Bomb", {1, 2}, {1, 5}, {1, 5}},
    {0x2B, "Trap", {1, 6}, {1, 6}, {1, 6}},
    {0x2C, "BumpRevealedWall", {2, 0}, {0, 0}, {0, 0}},
    {0x2D, "CreatureProofFloor", {1, 4}, {1, 1}, {0, 0}},
    {0x2E, "SingleUseFloor", {2, 4}, {0, 0}, {0, 0}},
    {0x2F, "HintSpot", {1, 4}, {1, 1}, {1, 1}},
    {0x30, "ThinWallSouthEast", {2, 4}, {2, 1}, {2, 1}},
    {0x31, "Cloner", {0, 0}, {0, 0}, {0, 0}},
    {0x32, "ForceFloorRandom", {2, 5}, {1, 4}, {0, 0}},
    {0x33, "HeroDrowned", {0, 0}, {0, 0}, {0, 0}},
    {0x34, "HeroBurned", {0, 0}, {0, 0}, {0, 0}},
    {0x35, "InertTile35", {0, 0}, {0, 0}, {0, 0}},
    {0x36, "InertTile36", {0, 0}, {0, 0}, {0, 0}},
    {0x37, "InertTile37", {0, 0}, {0, 0}, {0, 0}},
    {0x38, "CoolingBlock", {1, 0}, {0, 0}, {0, 0}},
    {0x39, "HeroAtExit", {0, 0}, {0, 0}, {0, 0}},
    {0x3A, "ExitFrame2", {0, 0}, {0, 0}, {0, 0}},
    {0x3B, "ExitFrame3", {0, 0}, {0, 0}, {0, 0}},
    {0x3C, "HeroSwimmingNorth", {0, 0}, {1, 1}, {1, 0}},
    {0x3D, "HeroSwimmingWest", {0, 0}, {1, 1}, {1, 0}},
    {0x3E, "HeroSwimmingSouth", {0, 0}, {1, 1}, {1, 0}},
    {0x3F, "HeroSwimmingEast", {0, 0}, {1, 1}, {1, 0}},
    {0x40, "LeftFirstCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x41, "LeftFirstCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x42, "LeftFirstCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x43, "LeftFirstCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x44, "FireproofCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x45, "FireproofCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x46, "FireproofCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x47, "FireproofCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x48, "BackAndForthCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x49, "BackAndForthCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x4A, "BackAndForthCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x4B, "BackAndForthCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x4C, "StraightOnlyCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x4D, "StraightOnlyCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x4E, "StraightOnlyCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x4F, "StraightOnlyCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x50, "WaterproofCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x51, "WaterproofCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x52, "WaterproofCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x53, "WaterproofCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x54, "ChasingCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x55, "ChasingCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x56, "ChasingCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x57, "ChasingCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x58, "RandomTurnCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x59, "RandomTurnCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x5A, "RandomTurnCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x5B, "RandomTurnCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x5C, "WanderingCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x5D, "WanderingCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x5E, "WanderingCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x5F, "WanderingCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x60, "RightFirstCreatureNorth", {2, 2}, {0, 0}, {0, 0}},
    {0x61, "RightFirstCreatureWest", {2, 2}, {0, 0}, {0, 0}},
    {0x62, "RightFirstCreatureSouth", {2, 2}, {0, 0}, {0, 0}},
    {0x63, "RightFirstCreatureEast", {2, 2}, {0, 0}, {0, 0}},
    {0x64, "KeyCyan", {2, 1}, {1, 1}, {1, 1}},
    {0x65, "KeyRed", {2, 1}, {1, 1}, {1, 1}},
    {0x66, "KeyGreen", {2, 1}, {1, 1}, {1, 1}},
    {0x67, "KeyYellow", {2, 1}, {1, 1}, {1, 1}},
    {0x68, "Flippers", {2, 1}, {1, 1}, {0, 0}},
    {0x69, "FireBoots", {2, 1}, {1, 1}, {0, 0}},
    {0x6A, "IceBoots", {2, 1}, {1, 1}, {0, 0}},
    {0x6B, "ForceFloorBoots", {2, 1}, {1, 1}, {0, 0}},
    {0x6C, "HeroNorth", {0, 0}, {1, 1}, {1, 0}},
    {0x6D, "HeroWest", {0, 0}, {1, 1}, {1, 0}},
    {0x6E, "HeroSouth", {0, 0}, {1, 1}, {1, 0}},
    {0x6F, "HeroEast", {0, 0}, {1, 1}, {1, 0}},
};

// Checks 112 * 3 = 336 words through TileRuleWord, the lookup the other tests here use too. Kind
// and result are compared separately, and a mismatch does not stop the loop, so one run lists each
// wrong entry.
TEST(RuleTable, EveryCodeAndMoverMatchesTheShippedTable)
{
    // 112 is 0x70, one row for each code from 0x00 to 0x6F. A row dropped by mistake would
    // otherwise just leave its code untested. The count cannot tell whether one code is listed
    // twice, so keep the codes distinct when editing.
    ASSERT_EQ(std::size(kShippedTable), 112u);
    for (const auto& e : kShippedTable) {
        SCOPED_TRACE(e.name);
        // Puts the row's columns in mover order so that m can index the expected words and the
        // lookup alike.
        const Word words[3] = {e.hero, e.block, e.creature};
        for (int m = 0; m < 3; ++m) {
            // The kind is the low byte and the result the high byte. Soil for the hero is {1, 3},
            // so the word is 0x0301, which RuleKindOf splits into 1 and RuleResultOf into 3.
            uint16_t w = TileRuleWord(TileCode(e.code), RuleMover(m));
            // The trace names the tile alone, so the message adds the mover.
            EXPECT_EQ(RuleKindOf(w), words[m].kind) << "mover " << m;
            EXPECT_EQ(RuleResultOf(w), words[m].result) << "mover " << m;
        }
    }
}

// Reads the block's bytes without TileRuleWord, so a layout error that the lookup shared with the
// table would still show. Each code takes three words of two bytes, which puts Soil at byte 11 * 6
// = 66.
TEST(RuleTable, BlockBytesAreLittleEndianWordsKindFirst)
{
    // Soil: hero 1/3, block 2/0, creature 0/0, at bytes 0x0B * 6 onwards.
    const volatile uint8_t* t = FormData.TileRuleTable + 0x0B * 6;
    // Soil suits this check because its kinds and results differ: words stored result first would
    // read 3, 1, 0, 2, 0, 0.
    const uint8_t expected[6] = {1, 3, 2, 0, 0, 0};
    // The index in the message locates the fault: i / 2 is the mover, and an odd i is a result
    // byte.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i], expected[i]) << i;
}

// The words of the 112 board codes fill 112 * 6 = 672 bytes. A lookup that did not treat higher
// codes apart would start at byte 672 for 0x70, just beyond those words.
TEST(RuleTable, CodesPastTheBoardCodesStandAsWall)
{
    // Samples both ends of the range, 0x70 as the first code past the table's rows and 0xFF as the
    // largest one-byte value, with a few codes between.
    for (int code : {0x70, 0x9F, 0xA0, 0xCF, 0xFE, 0xFF}) {
        for (int m = 0; m < 3; ++m) {
            // Comparing with Wall alone would still pass if Wall's own word changed along with
            // these, so the next check also pins the value to 0. The hex output shows the code as
            // 70, not 112.
            EXPECT_EQ(TileRuleWord(TileCode(code), RuleMover(m)), TileRuleWord(Wall, RuleMover(m)))
                << std::hex << code;
            EXPECT_EQ(TileRuleWord(TileCode(code), RuleMover(m)), 0) << std::hex << code;
        }
    }
}

// Ties the FormData linked into this test program to what MakeFormDataBlock builds, then checks
// the answers that tell the two forms apart. UnpatchedFormTest.cpp expects the opposite answers
// from the other block.
TEST(RuleTable, LinkedBlockIsTheShippedFormsBlock)
{
    // The argument picks the form: true builds the shipped one, false the other.
    const FormDataBlock expected = MakeFormDataBlock(true);
    // Reading through a volatile pointer makes each comparison load the linked byte instead of a
    // value the compiler assumed. It also rules out a plain memcmp, which takes no volatile
    // pointer.
    const volatile uint8_t* linked = reinterpret_cast<const volatile uint8_t*>(&FormData);
    const uint8_t* built = reinterpret_cast<const uint8_t*>(&expected);
    // Covers the whole object, so a field added to the block is compared without a change here.
    // ASSERT stops at the first difference, because one shifted field could make a long run of
    // later bytes fail too.
    for (size_t i = 0; i < sizeof(FormDataBlock); ++i) ASSERT_EQ(linked[i], built[i]) << "byte " << i;
    // Variants 0 and 3 pass here and 4 is refused. The other form refuses both 0 and 3, so these
    // calls also show which block is linked.
    EXPECT_TRUE(FormatVariantAccepted(0));
    EXPECT_TRUE(FormatVariantAccepted(3));
    EXPECT_FALSE(FormatVariantAccepted(4));
    EXPECT_EQ(CoolingBlockPictureOf(), CoolingBlockShowsBlock);
    // Each switch is on in this form and off in the other.
    for (int s = 0; s < FormSwitchCount; ++s) EXPECT_TRUE(FormSwitchOn(FormSwitch(s))) << s;
}

}  // namespace
