// The two forms' blocks: one layout, and bytes that differ only where the forms do, well inside
// the block.
#include <gtest/gtest.h>

#include <vector>

#include "form/FormData.h"
#include "form/FormDataBuild.h"

namespace {

constexpr FormDataBlock kPatched = MakeFormDataBlock(true);
constexpr FormDataBlock kUnpatched = MakeFormDataBlock(false);

const uint8_t* Bytes(const FormDataBlock& b) { return reinterpret_cast<const uint8_t*>(&b); }

TEST(FormDataBlocks, DifferOnlyInTheKnownPlaces)
{
    std::vector<size_t> expected;
    // The kind bytes of Water/Fire/Soil (BlockRule) and Block/CoolingBlock (HeroRule).
    for (size_t code : {0x03, 0x04, 0x0B})
        expected.push_back(offsetof(FormDataBlock, TileRuleTable) + code * 6 + 2);
    expected.push_back(offsetof(FormDataBlock, TileRuleTable) + 0x0A * 6);
    expected.push_back(offsetof(FormDataBlock, TileRuleTable) + 0x38 * 6);
    expected.push_back(offsetof(FormDataBlock, AcceptedFormatVariants));
    for (size_t s = 0; s < FormSwitchCount; ++s) expected.push_back(offsetof(FormDataBlock, Switches) + s);
    expected.push_back(offsetof(FormDataBlock, CoolingBlockPicture));
    std::sort(expected.begin(), expected.end());

    std::vector<size_t> differing;
    for (size_t i = 0; i < sizeof(FormDataBlock); ++i)
        if (Bytes(kPatched)[i] != Bytes(kUnpatched)[i])
            differing.push_back(i);
    EXPECT_EQ(differing, expected);
    // Five bytes of the rule table, as the two forms of the table differ.
    size_t inTable = 0;
    for (size_t i : differing)
        inTable += i >= offsetof(FormDataBlock, TileRuleTable) &&
                   i < offsetof(FormDataBlock, AcceptedFormatVariants);
    EXPECT_EQ(inTable, 5u);
}

TEST(FormDataBlocks, GuardsKeepTheDifferencesAwayFromTheEnds)
{
    for (const FormDataBlock* b : {&kPatched, &kUnpatched}) {
        for (size_t i = 0; i < FormDataMarkerBytes; ++i) EXPECT_EQ(b->Marker[i], FormDataMarker[i]);
        for (size_t i = 0; i < FormDataGuardBytes; ++i) {
            EXPECT_EQ(b->LeadGuard[i], 0);
            EXPECT_EQ(b->TailGuard[i], 0);
        }
    }
    for (size_t i = 0; i < sizeof(FormDataBlock); ++i) {
        if (Bytes(kPatched)[i] == Bytes(kUnpatched)[i])
            continue;
        EXPECT_GE(i, FormDataMarkerBytes + FormDataGuardBytes);
        EXPECT_GE(sizeof(FormDataBlock) - 1 - i, FormDataGuardBytes);
    }
}

}  // namespace
