/*
 * Pins down the manager's small text helpers: strict integer parsing, error texts, path splitting
 * and the conversions between byte strings and QString. Each test calls free functions or builds
 * an exception directly, so no window is needed. Paths and other text convert differently: a path
 * is decoded as UTF-8, other text as single bytes.
 */
#include "Conversions.h"
#include "DatFile.h"
#include "Process.h"

#include <gtest/gtest.h>

TEST(StrictIntegerConversion, AcceptsDecimalAndHexadecimalForms)
{
    // Hexadecimal digits may fill all 32 bits and are then read as signed, so $FFFFFFFF is -1,
    // while a decimal number must fit the signed range.
    const std::pair<const char*, int32_t> cases[] = {{"0", 0},
                                                     {"  42", 42},
                                                     {"+7", 7},
                                                     {"-120", -120},
                                                     {"$1F", 31},
                                                     {"0x10", 16},
                                                     {"0XfF", 255},
                                                     {"-$10", -16},
                                                     {"2147483647", 2147483647},
                                                     {"-2147483648", INT32_MIN},
                                                     {"$FFFFFFFF", -1}};
    for (auto [text, value] : cases) {
        EXPECT_EQ(StrToInt(text), value) << text;
    }
}

TEST(StrictIntegerConversion, RejectsEverythingElseWithThePlatformText)
{
    // Leading spaces are accepted but trailing ones are not, a prefix needs at least one digit,
    // and $100000000 needs a 33rd bit.
    for (const char* text :
         {"", " ", "abc", "12 ", "1,2", "$", "0x", "+", "--1", "2147483648", "$100000000", "1e3", "0x1G"}) {
        EXPECT_FALSE(TryStrToInt(text).has_value()) << '"' << text << '"';
    }
    try {
        StrToInt("abc");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

TEST(ErrorBox, AppendsAFullStopOnlyAfterCharactersSortingAfterIt)
{
    EXPECT_EQ(ErrorBoxText("File not found"), "File not found.");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("Why?"), "Why?.");  // '?' sorts after '.'
    EXPECT_EQ(ErrorBoxText("a-"), "a-");  // '-' sorts before '.'
    EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(FileErrors, CarryThePlatformTexts)
{
    EXPECT_STREQ(EInOutError(ENOENT).what(), "File not found");
    EXPECT_STREQ(EInOutError(EACCES).what(), "File access denied");
    EXPECT_STREQ(EInOutError(ReadPastEnd).what(), "Read beyond end of file");
    // An error code with no text of its own falls back to its number.
    EXPECT_STREQ(EInOutError(EIO).what(), ("I/O error " + std::to_string(EIO)).c_str());
}

TEST(PathParts, SplitFolderNameAndExtension)
{
    EXPECT_EQ(ExtractFilePath("/a/b/set.dat"), "/a/b/");
    EXPECT_EQ(ExtractFileName("/a/b/set.dat"), "set.dat");
    EXPECT_EQ(ChangeFileExtToNothing("/a/b.c/set.dat"), "/a/b.c/set");
    EXPECT_EQ(ChangeFileExtToNothing("/a/b.c/set"), "/a/b.c/set");  // a dot in the folder is no extension
    // The section name is the file name with its extension, cut to 16 characters: A to P remain
    // here, while DRX.dat fits whole.
    EXPECT_EQ(ScoreSectionName("/x/ABCDEFGHIJKLMNOPQRST.dat"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(ScoreSectionName("/x/DRX.dat"), "DRX.dat");
}

TEST(PathConversion, PathsAreTheFileSystemsBytesNotText)
{
    const std::string utf8 = "/sets/Caf\xC3\xA9.qxl";  // "Café" as the file system spells it
    EXPECT_EQ(PathToQ(utf8), QString::fromUtf8("/sets/Caf\xC3\xA9.qxl"));
    EXPECT_EQ(PathFromQ(PathToQ(utf8)), utf8);
    // The two UTF-8 bytes C3 A9 become the single byte E9.
    EXPECT_EQ(PathAsText(utf8), "/sets/Caf\xE9.qxl") << "inside a message it reads as text";
    EXPECT_EQ(PathAsText("plain/name.dat"), "plain/name.dat");
}

TEST(TextConversion, KeepsEveryEightBitByteThroughQtStrings)
{
    std::string all;
    // Starts at 1, leaving out the zero byte.
    for (int c = 1; c < 256; ++c) all += char(c);
    EXPECT_EQ(FromQ(ToQ(all)), all);
    // Byte 0x80 is the euro sign, as in Windows-1252; Latin-1 would give U+0080.
    EXPECT_EQ(ToQ("\x80"), QString(QChar(0x20AC)));
}
