// The binding places as shipped, and how the game reads a rewritten block.
#include <gtest/gtest.h>

#include <cstring>

#include "form/BindingPlaces.h"

namespace {

TEST(BindingPlaces, ShippedContents)
{
    EXPECT_STREQ(SettingsFileName(), "DRX.ini");
    EXPECT_STREQ(SettingsSection(), "Quibbix");
    EXPECT_STREQ(DataFileName(), "DRX.dat");
    EXPECT_STREQ(CorruptFileMessage(), "Corrupt or inaccessible QUIBS.DAT file.");
    EXPECT_EQ(TransitionLevel(1), 38);
    EXPECT_EQ(TransitionLevel(2), 38);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(LastLevel(i), 40) << i;
    // Transition levels exist for 1 and 2 and last levels for 1 to 3; a number just outside gives
    // 0.
    EXPECT_EQ(TransitionLevel(0), 0);
    EXPECT_EQ(TransitionLevel(3), 0);
    EXPECT_EQ(LastLevel(4), 0);
}

TEST(BindingPlaces, LayoutOfTheBlock)
{
    // Volatile makes each comparison read the byte in memory, not a value the compiler already
    // knows from the initializer.
    const volatile unsigned char* b = reinterpret_cast<const volatile unsigned char*>(&BindingPlaces);
    EXPECT_EQ(sizeof(BindingPlacesBlock), BindingBlockBytes);
    for (size_t i = 0; i < BindingMarkerBytes; ++i) EXPECT_EQ(b[i], (unsigned char)BindingMarker[i]);
    // Every field padded with zero bytes to its width.
    const struct {
        size_t offset, width;
        const char* text;
    } fields[] = {
        {SettingsFileNameOffset, SettingsFileNameWidth, "DRX.ini"},
        {SettingsSectionOffset, SettingsSectionWidth, "Quibbix"},
        {DataFileNameOffset, DataFileNameWidth, "DRX.dat"},
        {CorruptFileMessageOffset, CorruptFileMessageBytes, "Corrupt or inaccessible QUIBS.DAT file."},
        {MessageFileNameOffset, MessageFileNameWidth, "QUIBS.DAT"},
    };
    for (const auto& f : fields) {
        // All fields share one expectation line, so a failure needs the text to tell which field
        // it was.
        SCOPED_TRACE(f.text);
        size_t n = std::strlen(f.text);
        // Past the end of the text the expected byte is 0: DRX.ini is compared as 7 characters,
        // then as zeros up to its width.
        for (size_t i = 0; i < f.width; ++i) EXPECT_EQ(b[f.offset + i], i < n ? (unsigned char)f.text[i] : 0) << i;
    }
    // The message ends with its zero byte at the last byte of its place.
    EXPECT_EQ(b[CorruptFileMessageOffset + CorruptFileMessageBytes - 1], 0);
    const struct {
        size_t offset;
        int value;
    } numbers[] = {{TransitionLevelOffset(1), 38},
                   {TransitionLevelOffset(2), 38},
                   {LastLevelOffset(1), 40},
                   {LastLevelOffset(2), 40},
                   {LastLevelOffset(3), 40}};
    for (const auto& v : numbers) {
        // Low byte first, so 38 is stored as 0x26, 0x00.
        EXPECT_EQ(b[v.offset], v.value & 0xFF);
        EXPECT_EQ(b[v.offset + 1], v.value >> 8);
    }
}

// These tests overwrite the one global block in place. Every byte is saved before each test and
// put back after it, also when an expectation failed, so the tests of the shipped contents pass in
// whatever order they run.
class RewrittenBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (size_t i = 0; i < BindingBlockBytes; ++i) saved_[i] = Bytes()[i];
    }
    void TearDown() override { Write(0, saved_, BindingBlockBytes); }
    // Stands in for a copy of the program whose places a manager rewrote.
    static void Write(size_t offset, const void* data, size_t n)
    {
        const unsigned char* from = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) Bytes()[offset + i] = from[i];
    }
    static void Fill(size_t offset, unsigned char value, size_t n)
    {
        for (size_t i = 0; i < n; ++i) Bytes()[offset + i] = value;
    }
    static volatile unsigned char* Bytes() { return reinterpret_cast<volatile unsigned char*>(&BindingPlaces); }
    unsigned char saved_[BindingBlockBytes];
};

// Nothing is reloaded between the writes and the getters, so a getter that kept the text of an
// earlier call would fail here.
TEST_F(RewrittenBinding, PlayCopyPlacesAreReadAtEachUse)
{
    // What a play copy writes: 11 characters without a zero byte, a 16-character section, the
    // data name with its zero byte in the message.
    Write(SettingsFileNameOffset, "QXScore.ini", 11);
    Write(SettingsSectionOffset, "averyverylongset", 16);
    Write(DataFileNameOffset, "QXT_Data", 9);
    // The eight characters cover QUIBS.DA and the zero byte lands on the T, so the message ends
    // there and the shipped word after the name is no longer read.
    Write(MessageFileNameOffset, "QXT_Data", 9);
    EXPECT_STREQ(SettingsFileName(), "QXScore.ini");
    EXPECT_STREQ(SettingsSection(), "averyverylongset");
    EXPECT_STREQ(DataFileName(), "QXT_Data");
    EXPECT_STREQ(CorruptFileMessage(), "Corrupt or inaccessible QXT_Data");
}

TEST_F(RewrittenBinding, LevelValuesAreUnsignedLittleEndian)
{
    // 0x34, 0x12 reads as 0x34 + 0x12 * 256 = 4660. Two 0xFF bytes must give 65535, where a signed
    // 16-bit read would give -1. The neighbours keep 38 and 40, which shows that each offset
    // reaches only its own value.
    const unsigned char v1[2] = {0x34, 0x12}, v2[2] = {0xFF, 0xFF};
    Write(TransitionLevelOffset(2), v1, 2);
    Write(LastLevelOffset(3), v2, 2);
    EXPECT_EQ(TransitionLevel(1), 38);
    EXPECT_EQ(TransitionLevel(2), 0x1234);
    EXPECT_EQ(LastLevel(2), 40);
    EXPECT_EQ(LastLevel(3), 65535);
}

TEST_F(RewrittenBinding, PlacesWithoutAZeroByteStopAtTheirWidth)
{
    // A hand-edited copy with every byte of every place filled.
    Fill(SettingsFileNameOffset, 'a', LevelValuesOffset - SettingsFileNameOffset);
    // No zero byte is left before the level values, so only the width can end each string; a
    // search for the zero alone would run on into the next place. The message comes out one
    // character longer than shipped, as its closing zero byte is filled too.
    EXPECT_EQ(std::strlen(SettingsFileName()), SettingsFileNameWidth);
    EXPECT_EQ(std::strlen(SettingsSection()), SettingsSectionWidth);
    EXPECT_EQ(std::strlen(DataFileName()), DataFileNameWidth);
    EXPECT_EQ(std::strlen(CorruptFileMessage()), CorruptFileMessageBytes);
}

TEST_F(RewrittenBinding, AnEmptyDataFileNameIsRead)
{
    Write(DataFileNameOffset, "", 1);
    EXPECT_STREQ(DataFileName(), "");
}

}  // namespace
