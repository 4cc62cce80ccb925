#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Profile.h"
#include "TempDir.h"

namespace {

std::string Get(const char* section, const char* key, const char* def = "<missing>",
                const char* file = "test.ini")
{
    char buf[256];
    GetPrivateProfileString(section, key, def, buf, sizeof buf, file);
    return buf;
}

std::vector<std::string> Names(const char* section, const char* file = "test.ini")
{
    char buf[256];
    uint32_t n = GetPrivateProfileString(section, nullptr, "", buf, sizeof buf, file);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < n; i += static_cast<uint32_t>(names.back().size()) + 1)
        names.emplace_back(buf + i);
    return names;
}

class Profile : public ::testing::Test {
protected:
    std::string FilePath() const { return dir.windir() + "/test.ini"; }
    void Given(const std::string& text) { TempDir::Write(FilePath(), text); }
    std::string Now() const { return TempDir::Read(FilePath()); }
    TempDir dir;
};

TEST_F(Profile, MatchesWithoutCaseFirstMatchWinsAndTrimsValues)
{
    Given("; comment=not a key\r\n"
          "[Quibbix]\r\n"
          "  Highest Level =  12  \r\n"
          "highest level=99\r\n"
          "Empty=\r\n"
          "NoEquals\r\n"
          "[QUIBBIX]\r\n"
          "Other=from the second section\r\n"
          "[Next]\n"
          "Key=next value\n");
    EXPECT_EQ(Get("quibbix", "HIGHEST LEVEL"), "12");
    EXPECT_EQ(Get("Quibbix", "Empty"), "");            // present and empty is not missing
    EXPECT_EQ(Get("Quibbix", "NoEquals"), "<missing>");
    EXPECT_EQ(Get("Quibbix", "Other"), "<missing>");   // only the first matching section counts
    EXPECT_EQ(Get("Quibbix", "; comment"), "<missing>");
    EXPECT_EQ(Get("next", "key"), "next value");
    EXPECT_EQ(Get("Missing", "Key", nullptr), "");
    EXPECT_EQ(Names("Quibbix"), (std::vector<std::string>{"Highest Level", "highest level", "Empty"}));
    EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"Quibbix", "QUIBBIX", "Next"}));
}

TEST_F(Profile, CutsValuesToTheBuffer)
{
    Given("[S]\nK=abcdefgh\n");
    char buf[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", buf, sizeof buf, "test.ini"), 3u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", buf, 0, "test.ini"), 0u);
    EXPECT_EQ(buf[0], 'a');  // size 0 writes nothing
}

TEST_F(Profile, IntegersTakeTheLeadingDecimalDigits)
{
    Given("[S]\nA=12abc\nB=abc\nC=\nD=-5\nE=0x10\nF=  42  \nG=4294967297\n");
    struct Case {
        const char* key;
        uint32_t expected;
    } cases[] = {{"A", 12}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}, {"F", 42}, {"G", 1}, {"Missing", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("S", c.key, 7, "test.ini"), c.expected) << c.key;
    EXPECT_EQ(GetPrivateProfileInt("S", "Missing", -1, "test.ini"), 0xFFFFFFFFu);
}

TEST_F(Profile, MissingFileReadsAsMissingKeys)
{
    EXPECT_EQ(Get("S", "K", "dflt"), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 3, "test.ini"), 3u);
    EXPECT_TRUE(Names(nullptr).empty());
}

TEST_F(Profile, WritingCreatesTheFolderFileAndSection)
{
    std::filesystem::remove_all(dir.windir());
    EXPECT_EQ(WritePrivateProfileString("Quibbix", "Current Level", "3", "test.ini"), 1);
    EXPECT_EQ(Now(), "[Quibbix]\r\nCurrent Level=3\r\n");
    EXPECT_EQ(WritePrivateProfileString("Other", "K", "v", "test.ini"), 1);
    EXPECT_EQ(Now(), "[Quibbix]\r\nCurrent Level=3\r\n\r\n[Other]\r\nK=v\r\n");
}

TEST_F(Profile, WritingKeepsEveryOtherLine)
{
    Given("# a note\n[A]\nx=1\n; keep me\ny = 2\n\n[B]\nz=3\n");
    EXPECT_EQ(WritePrivateProfileString("a", "Y", "20", "test.ini"), 1);
    EXPECT_EQ(WritePrivateProfileString("A", "new", "n", "test.ini"), 1);
    EXPECT_EQ(Now(), "# a note\n[A]\nx=1\n; keep me\nY=20\nnew=n\n\n[B]\nz=3\n");
    EXPECT_EQ(Get("A", "y"), "20");
}

TEST_F(Profile, NullValueDeletesTheKeyNullKeyTheSection)
{
    Given("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
    EXPECT_EQ(WritePrivateProfileString("A", "X", nullptr, "test.ini"), 1);
    EXPECT_EQ(WritePrivateProfileString("b", nullptr, nullptr, "test.ini"), 1);
    EXPECT_EQ(Now(), "[A]\ny=2\n[C]\nw=4\n");
    EXPECT_EQ(Get("A", "x"), "<missing>");

    // Deleting what is not there leaves the file alone and creates none.
    EXPECT_EQ(WritePrivateProfileString("A", "none", nullptr, "test.ini"), 1);
    EXPECT_EQ(Now(), "[A]\ny=2\n[C]\nw=4\n");
    EXPECT_EQ(WritePrivateProfileString("A", "x", nullptr, "other.ini"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.windir() + "/other.ini"));
}

TEST_F(Profile, ValuesNeverCarryLineBreaksAndBadNamesAreRefused)
{
    Given("[A]\nx=1\n");
    EXPECT_EQ(WritePrivateProfileString("A", "x", "one\r\n[Evil]\r\nx=2", "test.ini"), 1);
    EXPECT_EQ(Now(), "[A]\nx=one[Evil]x=2\n");
    EXPECT_EQ(Names(nullptr), std::vector<std::string>{"A"});

    const char* badKeys[] = {"a=b", "a\nb", "", "[x", ";x"};
    for (const char* key : badKeys)
        EXPECT_EQ(WritePrivateProfileString("A", key, "v", "test.ini"), 0) << key;
    const char* badSections[] = {"a]b", "a\rb", ""};
    for (const char* section : badSections)
        EXPECT_EQ(WritePrivateProfileString(section, "k", "v", "test.ini"), 0) << section;
    EXPECT_EQ(WritePrivateProfileString(nullptr, "k", "v", "test.ini"), 0);
    EXPECT_EQ(Now(), "[A]\nx=one[Evil]x=2\n");
}

TEST_F(Profile, WritesReplaceTheFileWholeAndLeaveNoTemporaryFile)
{
    Given("[A]\nx=1\n");
    std::filesystem::permissions(FilePath(), std::filesystem::perms(0640));
    auto before = std::filesystem::status(FilePath());
    ASSERT_EQ(WritePrivateProfileString("A", "x", "2", "test.ini"), 1);
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.windir())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(std::filesystem::status(FilePath()).permissions(), before.permissions());

    // A profile reached through a link stays a link; the file it names is replaced.
    std::filesystem::create_symlink(FilePath(), dir.path() + "/link.ini");
    ASSERT_EQ(WritePrivateProfileString("A", "x", "3", (dir.path() + "/link.ini").c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/link.ini"));
    EXPECT_EQ(Now(), "[A]\nx=3\n");
}

TEST_F(Profile, NamesWithAFolderAreUsedAsGivenBareNamesLiveInTheWindowsFolder)
{
    TempDir::Write("Sub/Scores.INI", "[S]\nk=here\n");
    EXPECT_EQ(Get("S", "k", "<missing>", "sub\\scores.ini"), "here");
    EXPECT_EQ(Get("S", "k", "<missing>", "scores.ini"), "<missing>");
    EXPECT_EQ(WritePrivateProfileString("S", "k", "there", "scores.ini"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.windir() + "/scores.ini"));
    EXPECT_EQ(Get("S", "k", "<missing>", "SUB/SCORES.INI"), "here");

    TempDir::Write(dir.windir() + "/Mixed.Ini", "[S]\nk=mixed\n");
    EXPECT_EQ(Get("s", "K", "<missing>", "MIXED.INI"), "mixed");
}

TEST(GetWindowsDirectory, ComesFromWindirElseThePerUserDataFolder)
{
    const char* saved[] = {getenv("WINDIR"), getenv("XDG_DATA_HOME"), getenv("HOME")};
    std::string keep[3];
    for (int i = 0; i < 3; ++i)
        keep[i] = saved[i] ? saved[i] : "";
    char buf[256];

    setenv("WINDIR", "/srv/win/", 1);
    EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), 8u);
    EXPECT_STREQ(buf, "/srv/win");
    unsetenv("WINDIR");
    setenv("XDG_DATA_HOME", "/data", 1);
    GetWindowsDirectory(buf, sizeof buf);
    EXPECT_STREQ(buf, "/data/quibbix/windows");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/q", 1);
    GetWindowsDirectory(buf, sizeof buf);
    EXPECT_STREQ(buf, "/home/q/.local/share/quibbix/windows");
    char small[5];
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), 36u);
    EXPECT_STREQ(small, "/hom");

    const char* names[] = {"WINDIR", "XDG_DATA_HOME", "HOME"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], keep[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

} // namespace

namespace {

TEST_F(Profile, RewritingKeepsTheMeaningOfOddLines)
{
    // NUL bytes and stray CRs at line ends must not change what a line says once rewritten.
    Given(std::string("[A]\nx=1\r\r\n[[\r\0\0\nk=old\n[B\0]\ny=2\n", 31));
    const std::string before[] = {Get("A", "x"), Get("[", "k"), Get("B", "y")};
    EXPECT_EQ(before[0], "1");
    ASSERT_EQ(WritePrivateProfileString("A", "z", "3", "test.ini"), 1);
    EXPECT_EQ(Get("A", "x"), before[0]);
    EXPECT_EQ(Get("[", "k"), before[1]);
    EXPECT_EQ(Get("B", "y"), before[2]);
    EXPECT_EQ(Now().find('\0'), std::string::npos);
}

} // namespace
