/*
 * Checks the profile calls on real files, comparing the bytes left on disk as well as the values
 * read back. Most tests place a text with Given, call the functions under the bare name
 * "test.ini", and look at the result through Now, Get and Names. Snapshots are held against
 * key-by-key reads, and batches against the same writes made one by one. Tests of locking, hanging
 * or killed saves run the call in a forked child under an alarm, and only its exit status comes
 * back. Several of them change modes, owners or environment variables and put these back before
 * they end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "Profile.h"
#include "TempDir.h"
#include "Registry.h"

using namespace std::string_literals;

namespace {

// The default "<missing>" lets a test tell an absent key from one that is present with an empty
// value. Values longer than 255 characters would be cut by the buffer.
std::string Get(const char* section, const char* key, const char* def = "<missing>", const char* file = "test.ini")
{
    char buf[256];
    GetPrivateProfileString(section, key, def, buf, sizeof buf, file);
    return buf;
}

// With a null key the buffer holds the names one after another, each ended by a zero byte. After
// "ab" at 0 the next name starts at 0 + 2 + 1 = 3, and an empty name still moves the index on by
// one.
std::vector<std::string> Names(const char* section, const char* file = "test.ini")
{
    char buf[256];
    uint32_t n = GetPrivateProfileString(section, nullptr, "", buf, sizeof buf, file);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < n; i += static_cast<uint32_t>(names.back().size()) + 1) names.emplace_back(buf + i);
    return names;
}

// Every answer of a snapshot, to every way of asking: what the key-by-key read gives.
void ExpectSameAnswers(const ProfileSnapshot& snapshot, const char* section, const char* key, const char* file,
                       const std::string& what)
{
    // 256 has room for the whole answer, 4 cuts longer ones, 1 has room for the terminator alone,
    // and 0 has room for nothing.
    for (uint32_t size : {256u, 4u, 1u, 0u})
        for (const char* def : {"dflt", static_cast<const char*>(nullptr)}) {
            // Both buffers start with the same filler and are compared in full, so a byte written
            // past the answer by just one of the two calls shows up as well as a wrong answer
            // does.
            char mine[256], theirs[256];
            memset(mine, 'x', sizeof mine);
            memset(theirs, 'x', sizeof theirs);
            EXPECT_EQ(snapshot.GetString(section, key, def, mine, size),
                      GetPrivateProfileString(section, key, def, theirs, size, file))
                << what << " size " << size;
            EXPECT_EQ(memcmp(mine, theirs, sizeof mine), 0) << what << " size " << size;
        }
    EXPECT_EQ(snapshot.GetInt(section, key, -3), GetPrivateProfileInt(section, key, -3, file)) << what;
}

// GoogleTest makes a new object of this class for each test, so each test has its own TempDir and
// no profile file until it calls Given or writes one.
class Profile : public ::testing::Test {
protected:
    // The place where the bare name "test.ini" leads. Tests use this path to look at the file
    // directly, and the bare name to go through the profile functions.
    std::string FilePath() const { return dir.windir() + "/test.ini"; }
    void Given(const std::string& text) { TempDir::Write(FilePath(), text); }
    std::string Now() const { return TempDir::Read(FilePath()); }
    TempDir dir;
};

TEST_F(Profile, MatchesWithoutCaseFirstMatchWinsAndTrimsValues)
{
    Given(
        "; comment=not a key\r\n"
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
    EXPECT_EQ(Get("Quibbix", "Empty"), "");  // present and empty is not missing
    EXPECT_EQ(Get("Quibbix", "NoEquals"), "<missing>");
    EXPECT_EQ(Get("Quibbix", "Other"), "<missing>");  // only the first matching section counts
    EXPECT_EQ(Get("Quibbix", "; comment"), "<missing>");
    EXPECT_EQ(Get("next", "key"), "next value");
    // A null default counts as an empty string.
    EXPECT_EQ(Get("Missing", "Key", nullptr), "");
    // The list keeps repeated keys in file order with their own spelling, although a read reaches
    // just the first of them. The comment and the line without '=' are left out.
    EXPECT_EQ(Names("Quibbix"), (std::vector<std::string>{"Highest Level", "highest level", "Empty"}));
    EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"Quibbix", "QUIBBIX", "Next"}));
}

TEST_F(Profile, CutsValuesToTheBuffer)
{
    Given("[S]\nK=abcdefgh\n");
    char buf[4] = {'x', 'x', 'x', 'x'};
    // The count leaves out the terminator: three characters and a zero byte fill the four bytes.
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", buf, sizeof buf, "test.ini"), 3u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", buf, 0, "test.ini"), 0u);
    EXPECT_EQ(buf[0], 'a');  // size 0 writes nothing
}

TEST_F(Profile, IntegersTakeTheLeadingDecimalDigits)
{
    // A key that is present but has no leading digit gives 0, not the default, as B, C and D show.
    // E stops at the 'x' after its 0. G is 2^32 + 1, which wraps to 1 in 32 bits.
    Given("[S]\nA=12abc\nB=abc\nC=\nD=-5\nE=0x10\nF=  42  \nG=4294967297\n");
    struct Case {
        const char* key;
        uint32_t expected;
    } cases[] = {{"A", 12}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}, {"F", 42}, {"G", 1}, {"Missing", 7}};
    for (const Case& c : cases) EXPECT_EQ(GetPrivateProfileInt("S", c.key, 7, "test.ini"), c.expected) << c.key;
    // The default is a signed argument but the result is unsigned, so -1 comes back as the largest
    // 32-bit value.
    EXPECT_EQ(GetPrivateProfileInt("S", "Missing", -1, "test.ini"), 0xFFFFFFFFu);
}

TEST_F(Profile, MissingFileReadsAsMissingKeys)
{
    // A snapshot of a file that does not exist can still be asked; it answers as an empty file
    // would.
    const ProfileSnapshot snapshot("test.ini");
    EXPECT_EQ(snapshot.Find("S", "K"), nullptr);
    ExpectSameAnswers(snapshot, "S", "K", "test.ini", "missing file");
    ExpectSameAnswers(snapshot, "S", nullptr, "test.ini", "missing file (key names)");
    EXPECT_EQ(Get("S", "K", "dflt"), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 3, "test.ini"), 3u);
    EXPECT_TRUE(Names(nullptr).empty());
}

TEST_F(Profile, WritingCreatesTheFolderFileAndSection)
{
    // With the folder itself gone, the write has to make the folder, the file and the section in
    // one call.
    std::filesystem::remove_all(dir.windir());
    EXPECT_EQ(WritePrivateProfileString("Quibbix", "Current Level", "3", "test.ini"), 1);
    // There is no first line to copy the line end from, so a new file gets CR LF.
    EXPECT_EQ(Now(), "[Quibbix]\r\nCurrent Level=3\r\n");
    EXPECT_EQ(WritePrivateProfileString("Other", "K", "v", "test.ini"), 1);
    // A new section is set off from the text before it by one blank line.
    EXPECT_EQ(Now(), "[Quibbix]\r\nCurrent Level=3\r\n\r\n[Other]\r\nK=v\r\n");
}

TEST_F(Profile, WritingKeepsEveryOtherLine)
{
    Given("# a note\n[A]\nx=1\n; keep me\ny = 2\n\n[B]\nz=3\n");
    // The section is found without regard to case and its header keeps its spelling. The entry's
    // line is made anew from the arguments, so "y = 2" becomes "Y=20" with the blanks around '='
    // gone.
    EXPECT_EQ(WritePrivateProfileString("a", "Y", "20", "test.ini"), 1);
    // A new key goes after the section's last line that is not blank, so the empty line before [B]
    // stays where it was. The file's LF ends are used for it too.
    EXPECT_EQ(WritePrivateProfileString("A", "new", "n", "test.ini"), 1);
    EXPECT_EQ(Now(), "# a note\n[A]\nx=1\n; keep me\nY=20\nnew=n\n\n[B]\nz=3\n");
    EXPECT_EQ(Get("A", "y"), "20");
}

TEST_F(Profile, NullValueDeletesTheKeyNullKeyTheSection)
{
    Given("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
    EXPECT_EQ(WritePrivateProfileString("A", "X", nullptr, "test.ini"), 1);
    // The whole section goes, from its header up to the next header, here both "[B]" and "z=3".
    EXPECT_EQ(WritePrivateProfileString("b", nullptr, nullptr, "test.ini"), 1);
    EXPECT_EQ(Now(), "[A]\ny=2\n[C]\nw=4\n");
    EXPECT_EQ(Get("A", "x"), "<missing>");

    // Deleting what is not there leaves the file alone and creates none.
    EXPECT_EQ(WritePrivateProfileString("A", "none", nullptr, "test.ini"), 1);
    EXPECT_EQ(Now(), "[A]\ny=2\n[C]\nw=4\n");
    // Deleting from a file that does not exist counts as done, since the key is absent afterwards
    // either way.
    EXPECT_EQ(WritePrivateProfileString("A", "x", nullptr, "other.ini"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.windir() + "/other.ini"));
}

TEST_F(Profile, ValuesNeverCarryLineBreaksAndBadNamesAreRefused)
{
    Given("[A]\nx=1\n");
    // CR and LF are dropped from the value and the rest is kept on one line. Written as given, the
    // value would start a second section.
    EXPECT_EQ(WritePrivateProfileString("A", "x", "one\r\n[Evil]\r\nx=2", "test.ini"), 1);
    EXPECT_EQ(Now(), "[A]\nx=one[Evil]x=2\n");
    EXPECT_EQ(Names(nullptr), std::vector<std::string>{"A"});

    // Each of these would read back as something else: "a=b" would split at its first '=', "[x"
    // would be a header, ";x" a comment, and a line feed would break the entry in two.
    const char* badKeys[] = {"a=b", "a\nb", "", "[x", ";x"};
    for (const char* key : badKeys) EXPECT_EQ(WritePrivateProfileString("A", key, "v", "test.ini"), 0) << key;
    // A ']' would end the name early in its header, and a CR cannot stand in a section name
    // either.
    const char* badSections[] = {"a]b", "a\rb", ""};
    for (const char* section : badSections)
        EXPECT_EQ(WritePrivateProfileString(section, "k", "v", "test.ini"), 0) << section;
    EXPECT_EQ(WritePrivateProfileString(nullptr, "k", "v", "test.ini"), 0);
    EXPECT_EQ(Now(), "[A]\nx=one[Evil]x=2\n");
}

// The names in a folder, sorted.
std::vector<std::string> Listing(const std::string& folder)
{
    // The order in which a folder is walked is not specified, hence the sort. Names that start
    // with a dot are included, which is how leftover temporary files would be noticed.
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// What a folder holds after a save: the lock file stays beside the profile for the next writer.
// The dot sorts before letters, so the lock comes first, as in Listing.
const std::vector<std::string> FileAndLock{".test.ini.lock", "test.ini"};

// The permission bits without the file type. lstat looks at the name itself, so a link would give
// its own mode and not that of its target. A name that does not exist gives 0.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(Profile, WritesReplaceTheFileWholeAndLeaveNoTemporaryFile)
{
    Given("[A]\nx=1\n");
    // An uncommon mode, so that a replacement file made with default permissions would be noticed.
    std::filesystem::permissions(FilePath(), std::filesystem::perms(0640));
    auto before = std::filesystem::status(FilePath());
    ASSERT_EQ(WritePrivateProfileString("A", "x", "2", "test.ini"), 1);
    EXPECT_EQ(Listing(dir.windir()), FileAndLock);  // the file and the lock beside it
    EXPECT_EQ(std::filesystem::status(FilePath()).permissions(), before.permissions());

    // A profile reached through a link stays a link; the file it names is replaced.
    std::filesystem::create_symlink(FilePath(), dir.path() + "/link.ini");
    // Replacing the name as given would put a plain file where the link stood and leave test.ini
    // at x=2.
    ASSERT_EQ(WritePrivateProfileString("A", "x", "3", (dir.path() + "/link.ini").c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/link.ini"));
    EXPECT_EQ(Now(), "[A]\nx=3\n");
}

TEST_F(Profile, NamesWithAFolderAreUsedAsGivenBareNamesLiveInTheWindowsFolder)
{
    TempDir::Write("Sub/Scores.INI", "[S]\nk=here\n");
    // The folder and the file name both match in another case, and the backslash counts as a
    // separator.
    EXPECT_EQ(Get("S", "k", "<missing>", "sub\\scores.ini"), "here");
    // A bare name is looked for in the Windows folder, not in the current folder or in folders
    // below it.
    EXPECT_EQ(Get("S", "k", "<missing>", "scores.ini"), "<missing>");
    EXPECT_EQ(WritePrivateProfileString("S", "k", "there", "scores.ini"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.windir() + "/scores.ini"));
    // The write under the bare name made a second file and left this one as it was.
    EXPECT_EQ(Get("S", "k", "<missing>", "SUB/SCORES.INI"), "here");

    TempDir::Write(dir.windir() + "/Mixed.Ini", "[S]\nk=mixed\n");
    EXPECT_EQ(Get("s", "K", "<missing>", "MIXED.INI"), "mixed");
}

TEST(GetWindowsDirectory, ComesFromWindirElseThePerUserDataFolder)
{
    const char* saved[] = {getenv("WINDIR"), getenv("XDG_DATA_HOME"), getenv("HOME")};
    std::string keep[3];
    // The values are copied because setenv and unsetenv may make the pointers from getenv invalid.
    // Later on the pointers serve just to tell a variable that was set from one that was not.
    for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
    char buf[256];

    setenv("WINDIR", "/srv/win/", 1);
    // The slash at the end is dropped, which leaves the eight characters of "/srv/win".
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
    // Too small a buffer gets what fits, four characters and the terminator, while the result is
    // still the full length of 36, so a caller can see that the text was cut.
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

}  // namespace

namespace {

TEST_F(Profile, WritingOneKeyChangesNoOtherLineByteForByte)
{
    // The s suffix makes a std::string with the literal's full length. As a plain C string the
    // text would end at the first NUL, inside the second line.
    const std::string fixture =
        "[Quibbix]\r\n"
        "Highest\0Level=4\r\n"
        "Highest Level=2  \t\r\n"
        "Current Level=3\r\r\n"
        "mac1=1\rmac2=2\rmac3=3\r\n"
        "Level1=ABCD\n"
        "level1=second\r\n"
        "no equals sign here\r\n"
        "  ; comment=1\r\n"
        "[B\0]\r\n"
        "y=2\r\n"
        "[Last]\r\n"
        "z=9   "s;
    Given(fixture);
    EXPECT_EQ(Get("Quibbix", "HighestLevel"), "4");  // NUL bytes are not matched
    EXPECT_EQ(Get("Quibbix", "Highest Level"), "2");
    EXPECT_EQ(Get("Quibbix", "Current Level"), "3");
    // A CR in the middle of a line is part of the value; lines end at LF alone. Above, both CRs
    // just before the LF were taken as part of the line end.
    EXPECT_EQ(Get("Quibbix", "mac1"), "1\rmac2=2\rmac3=3");
    EXPECT_EQ(Get("Quibbix", "Level1"), "ABCD");
    EXPECT_EQ(Get("B", "y"), "2");
    EXPECT_EQ(Get("Last", "z"), "9");

    // Each write, made on the fixture, replaces `from` (its first occurrence) by `to`; new lines end
    // as the first line does.
    struct Case {
        // A null value deletes the key, and a null key deletes the whole section.
        const char *section, *key, *value;
        std::string from, to;
    } cases[] = {
        {"Quibbix", "Highest Level", "5", "Highest Level=2  \t\r\n", "Highest Level=5\r\n"},
        {"Quibbix", "level1", "ABCD,1,2", "Level1=ABCD\n", "level1=ABCD,1,2\r\n"},
        {"Quibbix", "New", "n", "[B\0]"s, "New=n\r\n[B\0]"s},
        {"Quibbix", "Current Level", nullptr, "Current Level=3\r\r\n", ""},
        {"B", "y", "3", "y=2\r\n", "y=3\r\n"},
        {"Last", "w", "1", "z=9   ", "z=9   \r\nw=1\r\n"},
        {"Last", nullptr, nullptr, "[Last]\r\nz=9   ", ""},
        {"New Section", "k", "v", "z=9   ", "z=9   \r\n\r\n[New Section]\r\nk=v\r\n"},
    };
    // Taking "level1" as the example: the first of the two matching lines, "Level1=ABCD" with LF,
    // is replaced in the new spelling and with CR LF, since the file's first line ends so.
    // "level1=second" below it stays. In [Last], "z=9   " keeps its trailing blanks and gains a
    // line end because a line now follows it.
    for (const Case& c : cases) {
        Given(fixture);
        ASSERT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "test.ini"), 1) << c.to;
        std::string expected = fixture;
        size_t at = expected.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        // The expected text is the fixture with a single replacement, so any other byte that a
        // write disturbs makes the comparison fail.
        expected.replace(at, c.from.size(), c.to);
        EXPECT_EQ(Now(), expected) << c.section << " " << (c.key ? c.key : "(section)");
    }
}

TEST_F(Profile, ASnapshotAnswersAsKeyByKeyReadsOfTheFileAsItWas)
{
    // One question to the snapshot and the file. The section and key must not be null here,
    // because both are joined into the failure message.
    struct Ask {
        const char *section, *key;
        const char* value;  // null: missing
    };
    // Some rules the texts exercise: a section name ends at the first ']', so "[a]b]" is "a", and
    // what follows it is ignored; without a ']' it runs to the end of the line. '#' does not start
    // a comment, so "# h" is an ordinary key. "[R]" and "k=0" with just a CR between them are one
    // header line, so R has no key.
    struct Case {
        const char* what;
        std::string text;
        std::vector<Ask> asks;
        // The section names in file order, with repeats kept.
        std::vector<std::string> sections;
    } cases[] = {
        {"duplicate sections and keys",
         "[S]\nk=1\nK=2\n[s]\nk=3\nother=4\n[T]\nk=5\n",
         {{"S", "k", "1"}, {"s", "K", "1"}, {"S", "other", nullptr}, {"t", "k", "5"}},
         {"S", "s", "T"}},
        {"case and blanks",
         "  [ Mixed Case ]  \r\n\t Key One \t=\t v a l \t\r\nALLCAPS=a\r\n",
         {{"mixed case", "KEY ONE", "v a l"},
          {" MIXED CASE\t", "  key one ", "v a l"},
          {"Mixed Case", "allcaps", "a"},
          {"MixedCase", "Key One", nullptr}},
         {"Mixed Case"}},
        {"NUL bytes",
         "[S\0]\nke\0y=va\0lue\n\0\n[\0T]\nk=\0\n"s,
         {{"S", "key", "value"}, {"T", "k", ""}},
         {"S", "T"}},
        {"CR-only lines and CRs before the line end",
         "[R]\rk=0\n[S]\nk=1\rj=2\r\n[T]\r\r\nk=3\r\r\n[U]\nmid=a\rb\n",
         {{"R", "k", nullptr}, {"S", "k", "1\rj=2"}, {"S", "j", nullptr}, {"T", "k", "3"}, {"U", "mid", "a\rb"}},
         {"R", "S", "T", "U"}},
        {"lines without '=', comments and entries before any section",
         "k=0\n[S]\njust words\n;k=1\n  ;j=2\n# h=3\nk=4\n",
         {{"S", "just words", nullptr},
          {"S", ";k", nullptr},
          {"S", "j", nullptr},
          {"S", "# h", "3"},
          {"S", "k", "4"},
          {"", "k", nullptr}},
         {"S"}},
        {"empty, unclosed and bracketed section names",
         "[]\nk=empty\n[Open\nk=open\n[T]x\nk=t\n[a]b]\nk=ab\n",
         {{"", "k", "empty"}, {"open", "k", "open"}, {"T", "k", "t"}, {"a", "k", "ab"}, {"a]b", "k", nullptr}},
         {"", "Open", "T", "a"}},
        {"numbers",
         "[N]\na=12abc\nb=-5\nc=4294967297\nd=\ne=  42  \nf=0x10\n",
         {{"N", "a", "12abc"},
          {"N", "b", "-5"},
          {"N", "c", "4294967297"},
          {"N", "d", ""},
          {"N", "e", "42"},
          {"N", "f", "0x10"},
          {"N", "g", nullptr}},
         {"N"}},
        {"a last line without its end", "[S]\nk=last  ", {{"S", "k", "last"}}, {"S"}},
        {"an empty file", "", {{"S", "k", nullptr}}, {}},
    };
    for (const Case& c : cases) {
        Given(c.text);
        const ProfileSnapshot snapshot("test.ini");
        for (const Ask& ask : c.asks) {
            const std::string what = std::string(c.what) + ": [" + ask.section + "] " + ask.key;
            const std::string* found = snapshot.Find(ask.section, ask.key);
            // Asserted, not expected, because the two must agree before the found pointer is used
            // below.
            ASSERT_EQ(found != nullptr, ask.value != nullptr) << what;
            if (found) {
                EXPECT_EQ(*found, ask.value) << what;
            }
            EXPECT_EQ(Get(ask.section, ask.key), ask.value ? ask.value : "<missing>") << what;
            ExpectSameAnswers(snapshot, ask.section, ask.key, "test.ini", what);
            ExpectSameAnswers(snapshot, ask.section, nullptr, "test.ini", what + " (key names)");
        }
        ExpectSameAnswers(snapshot, nullptr, nullptr, "test.ini", std::string(c.what) + " (section names)");
        EXPECT_EQ(Names(nullptr), c.sections) << c.what;
        EXPECT_EQ(snapshot.Find(nullptr, "k"), nullptr);
        EXPECT_EQ(snapshot.Find("S", nullptr), nullptr);

        // The snapshot keeps the file as it stood: neither a change nor the file's removal reaches it.
        std::vector<std::string> before;
        // The answers are noted while the file is still there, to be compared with those given
        // after it is gone.
        for (const Ask& ask : c.asks) {
            char buf[256];
            snapshot.GetString(ask.section, ask.key, "<missing>", buf, sizeof buf);
            before.emplace_back(buf);
        }
        // The file is first changed and then removed, so a snapshot that went back to the disk
        // would answer either "changed" or "<missing>".
        Given("[S]\nk=changed\n");
        std::filesystem::remove(FilePath());
        for (size_t i = 0; i < c.asks.size(); ++i) {
            char buf[256];
            snapshot.GetString(c.asks[i].section, c.asks[i].key, "<missing>", buf, sizeof buf);
            EXPECT_EQ(buf, before[i]) << c.what << " " << c.asks[i].key;
        }
    }
}

TEST_F(Profile, AWriteChangesTheEntryThatReadsAnswerFrom)
{
    // Any spelling of a section or key reaches the first section and key that reads match.
    Given("[s]\nk=1\nK=2\n[S]\nk=3\n");
    // Blanks and tabs around the names are trimmed before matching. The write lands on "k=1", the
    // entry a read answers from, and neither "K=2" nor the second section is touched.
    ASSERT_EQ(WritePrivateProfileString(" S ", "\tK", "9", "test.ini"), 1);
    EXPECT_EQ(Now(), "[s]\nK=9\nK=2\n[S]\nk=3\n");
    EXPECT_EQ(ProfileSnapshot("test.ini").GetInt("s", "k", 0), 9u);
    // One entry is removed per call: "K=9" goes, and "K=2", hidden behind it until now, becomes
    // the answer.
    ASSERT_EQ(WritePrivateProfileString("S", "K", nullptr, "test.ini"), 1);
    EXPECT_EQ(Get("S", "k"), "2");
}

// Runs fn in a child process that is killed after `seconds`, so that a call that would hang fails
// the test in place of stopping it. True when fn returned true in time.
pid_t Spawn(unsigned seconds, const std::function<bool()>& fn)
{
    // If fork fails, -1 is returned, and Succeeded turns that into a failed test.
    pid_t pid = fork();
    if (pid == 0) {
        // SIGALRM is not handled here, so its default action ends the child. This works even while
        // the child is blocked in open or waiting for a lock.
        alarm(seconds);
        // _exit leaves without running exit handlers or flushing output buffers copied from the
        // parent, and keeps the child from going on with the test. A failure inside fn reaches the
        // parent through this status alone, so fn has to return its verdict; an EXPECT in it would
        // not count.
        _exit(fn() ? 0 : 1);
    }
    return pid;
}

bool Succeeded(pid_t pid)
{
    // The check for pid > 0 matters because waitpid with -1 would wait for any child. A child
    // ended by a signal, the alarm included, has not exited normally and counts as failed. The
    // call also reaps the child, so it can succeed once per pid.
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool InChild(unsigned seconds, const std::function<bool()>& fn) { return Succeeded(Spawn(seconds, fn)); }

// Whether another user can reach into the folder: every folder above it lets others pass (a
// private temporary folder, TMPDIR=~/tmp say, does not).
bool OthersCanReach(const std::filesystem::path& folder)
{
    // The walk starts above the folder itself, because callers set that folder's own mode
    // afterwards. For /tmp/x it looks at /tmp and then at /. The root is its own parent, so
    // without the break the loop would not end.
    for (std::filesystem::path p = folder.parent_path(); !p.empty(); p = p.parent_path()) {
        struct stat st;
        if (stat(p.c_str(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (p == p.root_path())
            break;
    }
    return true;
}

// What stands at a profile file's name, made in place of the file.
struct SpecialFile {
    const char* what;
    // spare is a second path, for the kinds that need a target for their link. The caller removes
    // both paths before the next kind is made.
    std::function<void(const std::string& path, const std::string& spare)> make;
};

// Each kind would trouble a plain open and read in its own way: opening a pipe for reading waits
// for a writer, /dev/zero has no end, and a folder has no bytes to read.
const SpecialFile specialFiles[] = {
    {"a named pipe", [](const std::string& p, const std::string&) { mkfifo(p.c_str(), 0644); }},
    {"a link to a named pipe",
     [](const std::string& p, const std::string& spare) {
         mkfifo(spare.c_str(), 0644);
         std::filesystem::create_symlink(spare, p);
     }},
    {"a link to /dev/zero",
     [](const std::string& p, const std::string&) { std::filesystem::create_symlink("/dev/zero", p); }},
    {"a folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); }},
    {"a file over the size limit",
     [](const std::string& p, const std::string&) {
         // The file begins with a valid entry and is then extended to one byte over the limit, so
         // it is the size alone that makes K read as missing.
         TempDir::Write(p, "[S]\r\nK=v\r\n");
         std::filesystem::resize_file(p, ProfileSizeLimit + 1);
     }},
};

// What a name looked like at one moment, for telling whether a call replaced or changed it. The
// link and what it leads to are both recorded, since a replaced link could still lead to the same
// target.
struct Snapshot {
    explicit Snapshot(const std::string& path)
    {
        lstat(path.c_str(), &link);
        stat(path.c_str(), &target);
    }
    bool operator==(const Snapshot& o) const
    {
        // A replaced file has another inode even if its content is equal, and a write in place
        // shows in the target's size or modification time.
        return link.st_ino == o.link.st_ino && link.st_mode == o.link.st_mode &&
               target.st_ino == o.target.st_ino && target.st_size == o.target.st_size &&
               target.st_mtim.tv_nsec == o.target.st_mtim.tv_nsec;
    }
    // Both start as zeros, so a name that cannot be looked up compares equal to itself later.
    struct stat link {
    }, target{};
};

TEST_F(Profile, OnlyRegularFilesWithinTheLimitAreReadAndNoneOtherIsReplaced)
{
    for (const SpecialFile& special : specialFiles) {
        // remove_all also takes away the folder kind, and does nothing on the first round, when no
        // file is there yet.
        std::filesystem::remove_all(FilePath());
        std::filesystem::remove_all(dir.path() + "/spare");
        special.make(FilePath(), dir.path() + "/spare");
        Snapshot before(FilePath());
        // In a child, because a call that opened the pipe or read /dev/zero to its end would not
        // come back.
        EXPECT_TRUE(InChild(5, [] {
            const ProfileSnapshot snapshot("test.ini");
            char buf[8] = "x";
            return snapshot.Find("S", "K") == nullptr && snapshot.GetInt("S", "K", 7) == 7 &&
                   snapshot.GetString(nullptr, nullptr, "", buf, sizeof buf) == 0 && buf[0] == '\0' &&
                   Get("S", "K", "dflt") == "dflt" && GetPrivateProfileInt("S", "K", 7, "test.ini") == 7 &&
                   Names(nullptr).empty() && Names("S").empty() &&
                   WritePrivateProfileString("S", "K", "new", "test.ini") == 0 &&
                   WritePrivateProfileString("S", "K", nullptr, "test.ini") == 0 &&
                   WritePrivateProfileString("S", nullptr, nullptr, "test.ini") == 0;
        })) << special.what;
        // The file must be untouched after the refused write and both deletions, not just after
        // the reads.
        EXPECT_TRUE(Snapshot(FilePath()) == before) << special.what;
    }

    // A file of just the limit is read and written, but never made larger than it.
    std::filesystem::remove_all(FilePath());
    // The text so far is 5 + 5 + 1 = 11 bytes. Dashes up to the limit less 13, and then CR LF,
    // bring the file to exactly ProfileSizeLimit. The leading ';' makes the long line a comment.
    std::string full = "[S]\r\nK=v\r\n;";
    full += std::string(ProfileSizeLimit - full.size() - 2, '-') + "\r\n";
    Given(full);
    EXPECT_EQ(Get("S", "K"), "v");
    // One character replaces another, so the size stays at the limit. "wider" would add four bytes
    // and the new line "K2=v" six, and both are refused.
    EXPECT_EQ(WritePrivateProfileString("S", "K", "w", "test.ini"), 1);
    EXPECT_EQ(Get("S", "K"), "w");
    EXPECT_EQ(WritePrivateProfileString("S", "K", "wider", "test.ini"), 0);
    EXPECT_EQ(WritePrivateProfileString("S", "K2", "v", "test.ini"), 0);
    // The one accepted write is applied to the expected text, so the comparison also shows that
    // the two refused ones left no trace.
    full[full.find("K=v") + 2] = 'w';
    EXPECT_TRUE(Now() == full);
}

TEST(Registry, ASpecialFileAtItsNameIsNeitherReadNorReplaced)
{
    TempDir dir;
    std::string file = dir.windir() + "/Registry.ini";
    const char* saved = getenv("QX_REGISTRY_FILE");
    std::string keep = saved ? saved : "";
    // Set before the children are forked, because they take their environment from this process.
    setenv("QX_REGISTRY_FILE", file.c_str(), 1);
    for (const SpecialFile& special : specialFiles) {
        std::filesystem::remove_all(file);
        std::filesystem::remove_all(dir.path() + "/spare");
        special.make(file, dir.path() + "/spare");
        Snapshot before(file);
        // The key must not open with either value of the second argument, and the file at that
        // name must stay as it was.
        EXPECT_TRUE(InChild(5, [] {
            TRegistry reg;
            return !reg.OpenKey("SOFTWARE\\QXTools\\QXLM\\Paths", false) &&
                   !reg.OpenKey("SOFTWARE\\QXTools\\QXLM\\Paths", true);
        })) << special.what;
        EXPECT_TRUE(Snapshot(file) == before) << special.what;
    }
    if (saved)
        setenv("QX_REGISTRY_FILE", keep.c_str(), 1);
    else
        unsetenv("QX_REGISTRY_FILE");
}

TEST_F(Profile, TwoWritersLoseNothingAndReadersSeeWholeFiles)
{
    // The key "first" is written by neither child, so any whole version of the file contains it.
    Given("[S]\r\nfirst=1\r\n");
    constexpr int writes = 150;
    // Returns a function bound to one letter, so the two processes write different keys such as
    // "A0" and "B0" and never set the same one.
    auto writer = [](char who) {
        return [who] {
            bool ok = true;
            for (int i = 0; i < writes; ++i) {
                std::string key = who + std::to_string(i);
                // The call stands before "&& ok", so it is still made after an earlier failure.
                // With the two operands swapped, the first failure would skip all later writes.
                ok = WritePrivateProfileString("S", key.c_str(), std::to_string(i * 7).c_str(), "test.ini") == 1 &&
                     ok;
                // A section of the writer's own, created, changed and removed again.
                ok = WritePrivateProfileString(key.c_str(), "k", "v", "test.ini") == 1 && ok;
                // Removing a section rewrites much the same text as the other process is adding
                // to, so a save made from an old reading would drop or bring back lines.
                ok = WritePrivateProfileString(key.c_str(), nullptr, nullptr, "test.ini") == 1 && ok;
            }
            return ok;
        };
    };
    pid_t a = Spawn(120, writer('A')), b = Spawn(120, writer('B'));
    // Reads while both writers replace the file. A half-written or briefly absent file would give
    // "<missing>" here.
    pid_t reader = Spawn(120, [] {
        for (int i = 0; i < 3000; ++i)
            if (Get("S", "first") != "1")
                return false;
        return true;
    });
    EXPECT_TRUE(Succeeded(a));
    EXPECT_TRUE(Succeeded(b));
    EXPECT_TRUE(Succeeded(reader));
    // Each key must hold its own value, i * 7, so a lost key and a mixed-up value are both
    // counted.
    int lost = 0;
    for (char who : {'A', 'B'})
        for (int i = 0; i < writes; ++i)
            lost += Get("S", (who + std::to_string(i)).c_str()) != std::to_string(i * 7);
    EXPECT_EQ(lost, 0);
    // All the short-lived sections are gone, so no save has brought one back.
    EXPECT_EQ(Names(nullptr), std::vector<std::string>{"S"});
}

TEST_F(Profile, TheLockFileIsOpenOnlyToThoseWhoMayWriteTheFile)
{
    // Read and write for each class of users that may write the file, nothing for the others.
    struct Case {
        // For 0664 the group may write and gets 06, the others may just read and get 0, which
        // gives 0660. The owner has 06 in each case, even for 0444.
        mode_t file, lock;
    } cases[] = {{0640, 0600}, {0644, 0600}, {0664, 0660}, {0606, 0606}, {0444, 0600}, {0666, 0666}};
    for (const Case& c : cases) {
        Given("[S]\r\nK=1\r\n");
        // Removed so that the first write makes the lock file anew, with a mode that follows this
        // case's file.
        std::filesystem::remove(dir.windir() + "/.test.ini.lock");
        ASSERT_EQ(chmod(FilePath().c_str(), c.file), 0);
        ASSERT_EQ(WritePrivateProfileString("S", "K", "2", "test.ini"), 1) << std::oct << c.file;
        EXPECT_EQ(ModeOf(dir.windir() + "/.test.ini.lock"), c.lock) << std::oct << c.file;
        EXPECT_EQ(ModeOf(FilePath()), c.file);
        // A lock file that was opened up since is closed again at the next write.
        ASSERT_EQ(chmod((dir.windir() + "/.test.ini.lock").c_str(), 0666), 0);
        // The second write finds a lock file that already exists, so this checks the mode being
        // put right and not just chosen at creation.
        ASSERT_EQ(WritePrivateProfileString("S", "K", "3", "test.ini"), 1);
        EXPECT_EQ(ModeOf(dir.windir() + "/.test.ini.lock"), c.lock) << std::oct << c.file;
    }
    // A link at the lock's name is not followed, and nothing is written through it.
    std::filesystem::remove(dir.windir() + "/.test.ini.lock");
    // A file outside the Windows folder whose content would show anything written through the
    // link.
    TempDir::Write(dir.path() + "/victim", "keep");
    std::filesystem::create_symlink(dir.path() + "/victim", dir.windir() + "/.test.ini.lock");
    // The planted link does not stop the write either: it succeeds, and the new value reads back.
    EXPECT_EQ(WritePrivateProfileString("S", "K", "4", "test.ini"), 1);
    EXPECT_EQ(TempDir::Read(dir.path() + "/victim"), "keep");
    EXPECT_EQ(Get("S", "K"), "4");
}

TEST_F(Profile, OutsidersCannotHoldAWriterUp)
{
    Given("[S]\r\nK=1\r\n");
    ASSERT_EQ(WritePrivateProfileString("S", "K", "2", "test.ini"), 1);
    // What anyone who may read the folder or the file can take: the folder's flock and a read lock
    // on the settings file. Neither keeps a write waiting (the guard is far above a write's time).
    int folder = open(dir.windir().c_str(), O_RDONLY | O_DIRECTORY);
    int file = open(FilePath().c_str(), O_RDONLY);
    ASSERT_GE(folder, 0);
    ASSERT_GE(file, 0);
    // flock grants an exclusive lock even on a descriptor opened for reading, so read access to
    // the folder is enough to take it.
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    // Zeroed start and length make the lock cover the whole file. An open file description lock
    // also requires the process id field to be zero.
    struct flock readLock {};
    readLock.l_type = F_RDLCK;
    ASSERT_EQ(fcntl(file, F_OFD_SETLK, &readLock), 0);
    // The child inherits both descriptors, but these locks belong to the open file descriptions,
    // so a file or folder it opened anew would still meet them.
    EXPECT_TRUE(InChild(3, [] { return WritePrivateProfileString("S", "K", "3", "test.ini") == 1; }));
    close(file);
    close(folder);
    EXPECT_EQ(Get("S", "K"), "3");

    // Another user can neither open the lock file to lock it nor write the file.
    if (geteuid() == 0 && OthersCanReach(dir.path())) {
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
        EXPECT_TRUE(InChild(5, [&] {
            const uid_t nobody = 65534;
            // The group is changed first, because after setuid the process no longer has the right
            // to change it.
            if (setgid(nobody) != 0 || setuid(nobody) != 0)
                return false;
            // EACCES shows that the lock file exists and was refused, not that it was absent.
            // Reading the profile needs no lock file, so this user still gets the value.
            return open((dir.windir() + "/.test.ini.lock").c_str(), O_RDONLY) < 0 && errno == EACCES &&
                   Get("S", "K") == "3";
        }));
    }
}

TEST_F(Profile, ALockFilePlantedByAnotherUserIsNotWaitedOn)
{
    if (geteuid() != 0 || !OthersCanReach(dir.path()))
        GTEST_SKIP() << "needs the super-user and a temporary folder open to other users";
    Given("[S]\r\nK=1\r\n");
    // Another user who may write the folder (not the file) plants the lock file first, open to
    // all, and holds a lock on it.
    const uid_t nobody = 65534;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    // Open to all, so that the other user can create a file in it.
    std::filesystem::permissions(dir.windir(), std::filesystem::perms(0777));
    // Carries one byte from the holder once its lock is in place; without it the write below could
    // run before there is any lock to meet.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = Spawn(30, [&] {
        if (setgid(nobody) != 0 || setuid(nobody) != 0)
            return false;
        // Without this the usual umask would take write permission from the 0666 given to open.
        umask(0);
        // O_EXCL makes the open fail if the lock file is already there, so the file is certain to
        // belong to the other user.
        int fd = open((dir.windir() + "/.test.ini.lock").c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        struct flock whole {};
        whole.l_type = F_WRLCK;
        if (fd < 0 || fcntl(fd, F_OFD_SETLK, &whole) != 0)
            return false;
        (void)!write(ready[1], "x", 1);
        // The lock lasts as long as the descriptor is open, so the holder has to stay alive during
        // the write. Its guard of 30 seconds is well above the writer's 5.
        pause();
        return true;
    });
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_TRUE(InChild(5, [] { return WritePrivateProfileString("S", "K", "2", "test.ini") == 1; }));
    // The holder pauses without end, so it is killed, then reaped by waitpid so that it is not
    // left behind as a finished child.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // Closes the folder to other users again before the final read.
    std::filesystem::permissions(dir.windir(), std::filesystem::perms(0700));
    EXPECT_EQ(Get("S", "K"), "2");
}

// A child that makes one write whose save stops at `step`: it tells the parent through a pipe,
// then sleeps for `seconds` (0: until it is killed) before the save goes on.
struct StoppedWriter {
    StoppedWriter(ProfileSaveStep step, unsigned seconds, const char* key)
    {
        if (pipe(fds) != 0)
            return;
        // The hook captures nothing and reads its settings from these statics. They are set before
        // the fork, so the child starts with its own copy of them.
        static ProfileSaveStep stopAt;
        static unsigned sleepFor;
        static int tell;
        stopAt = step;
        sleepFor = seconds;
        tell = fds[1];
        pid = Spawn(60, [key] {
            SetProfileSaveHook([](ProfileSaveStep at) {
                // The hook is called at other steps as well; these pass without a stop.
                if (at != stopAt)
                    return;
                (void)!write(tell, "s", 1);
                if (sleepFor)
                    sleep(sleepFor);
                else
                    pause();
            });
            return WritePrivateProfileString("S", key, "child", "test.ini") == 1;
        });
        // With the parent's copy of the write end closed, the read below gets an end of file if
        // the child ends without reaching the step. stopped then stays false and the test does not
        // hang.
        close(fds[1]);
        char c;
        stopped = read(fds[0], &c, 1) == 1;
        close(fds[0]);
    }
    int fds[2] = {-1, -1};
    // Stays -1 if the pipe could not be made. A test has to check stopped before it relies on the
    // child, and then wait for this pid itself.
    pid_t pid = -1;
    bool stopped = false;
};

TEST_F(Profile, AWriterWaitsForASlowSaveForAsLongAsItTakesAndLosesNothing)
{
    Given("[S]\r\nfirst=1\r\n");
    // Longer than any wait that gives up would allow.
    StoppedWriter slow(ProfileSaveStep::Written, 6, "fromChild");
    // From here on the child is known to be in the middle of its save, so the parent's write is
    // sure to run into it.
    ASSERT_TRUE(slow.stopped);
    // Waits for the rest of the six seconds. The file has to be read after the wait: a copy read
    // before it would lack "fromChild", and saving that copy would lose the key.
    EXPECT_EQ(WritePrivateProfileString("S", "fromParent", "parent", "test.ini"), 1);
    EXPECT_TRUE(Succeeded(slow.pid));
    EXPECT_EQ(Get("S", "fromChild"), "child");
    EXPECT_EQ(Get("S", "fromParent"), "parent");
    EXPECT_EQ(Get("S", "first"), "1");
}

TEST_F(Profile, AKilledSaveReleasesTheLockAndLeavesNothingBehind)
{
    // Stops before the new text is written, after it is written, and at the Linked step, so each
    // may leave something different behind.
    for (ProfileSaveStep step : {ProfileSaveStep::Locked, ProfileSaveStep::Written, ProfileSaveStep::Linked}) {
        const std::string what = "killed at step " + std::to_string(int(step));
        Given("[S]\r\nfirst=1\r\n");
        StoppedWriter killed(step, 0, "lost");
        ASSERT_TRUE(killed.stopped) << what;
        // SIGKILL cannot be caught, so no tidying code runs in the child. Whatever it held or left
        // is dealt with by the system or by the next write.
        kill(killed.pid, SIGKILL);
        int status = 0;
        // Once the child is reaped its descriptors are closed, so the next write is not racing
        // with its end.
        waitpid(killed.pid, &status, 0);
        // The next write neither hangs nor keeps anything of the killed save.
        EXPECT_TRUE(InChild(10, [] { return WritePrivateProfileString("S", "next", "2", "test.ini") == 1; }))
            << what;
        // The key "lost" is absent whichever step the save was killed at.
        EXPECT_EQ(Now(), "[S]\r\nfirst=1\r\nnext=2\r\n") << what;
        // No temporary file of the killed save is left after the next one.
        EXPECT_EQ(Listing(dir.windir()), FileAndLock) << what;
    }
}

TEST_F(Profile, ManyWritersLoseNothing)
{
    // Writer processes, and threads in each.
    struct Case {
        // Eight separate processes, eight threads of one process, and three of each together.
        // Locks held by a process do not always keep its own threads apart, so the second case is
        // not covered by the first.
        int processes, threads;
    } cases[] = {{8, 1}, {1, 8}, {3, 3}};
    constexpr int writes = 15;
    for (const Case& c : cases) {
        Given("[S]\r\nfirst=1\r\n");
        auto writer = [](int who) {
            bool ok = true;
            for (int i = 0; i < writes; ++i) {
                std::string key = "w" + std::to_string(who) + "_" + std::to_string(i);
                ok = WritePrivateProfileString("S", key.c_str(), std::to_string(i).c_str(), "test.ini") == 1 && ok;
            }
            return ok;
        };
        std::vector<pid_t> pids;
        for (int p = 0; p < c.processes; ++p)
            pids.push_back(Spawn(120, [&, p] {
                // The threads are started after the fork, because a fork copies just the thread
                // that calls it.
                std::vector<std::thread> threads;
                // Atomic because several threads may set it at once. It is read after the joins,
                // when no writer is left.
                std::atomic<bool> ok{true};
                for (int t = 0; t < c.threads; ++t)
                    threads.emplace_back([&, t] {
                        // Gives each thread a number of its own: with three processes of three
                        // threads, process 2 and thread 1 make 2 * 3 + 1 = 7. The numbers run from
                        // 0 to 8, the same range the check below goes through.
                        if (!writer(p * c.threads + t))
                            ok = false;
                    });
                for (std::thread& t : threads) t.join();
                return ok.load();
            }));
        for (pid_t pid : pids) EXPECT_TRUE(Succeeded(pid));
        int lost = 0;
        // Run in the parent after all the children have ended, so it sees the file in its final
        // state.
        for (int who = 0; who < c.processes * c.threads; ++who)
            for (int i = 0; i < writes; ++i)
                lost += Get("S", ("w" + std::to_string(who) + "_" + std::to_string(i)).c_str()) !=
                        std::to_string(i);
        EXPECT_EQ(lost, 0) << c.processes << " x " << c.threads;
        EXPECT_EQ(Get("S", "first"), "1");
    }
}

// Counts the saves that reach the Linked step. It stands outside the test so that the hook, which
// captures nothing, can reach it.
int saves = 0;

TEST_F(Profile, ABatchIsOneSaveThatLeavesWhatSeparateWritesLeave)
{
    // Mixed line ends, repeated names and a last line without an end, so that the writes below
    // depend on each other and on details of the text.
    const std::string fixture =
        "[Quibbix]\r\n"
        "Highest Level=2  \t\r\n"
        "k=first\r\n"
        "K=second\r\n"
        "\r\n"
        "[B]\n"
        "y=2\n"
        "[b]\n"
        "y=other b\n"
        "[Last]\r\n"
        "z=9   "s;
    struct Write {
        const char *section, *key, *value;
    } writes[] = {
        {"Quibbix", "Highest Level", "5"},  // in place
        {"Quibbix", "k", nullptr},  // the next "k" is then the one read
        {"Quibbix", "New", "n"},  // before the blank line
        {"B", nullptr, nullptr},  // the next [b] is then the one read
        {"b", "y", "3"},
        {"Last", "w", "1"},
        {"Fresh", "a", "x"},  // a new section
        {"Fresh", "a", nullptr},
        {"Fresh", "gone", nullptr},  // nothing to delete
    };
    const std::string other = dir.windir() + "/other.ini";
    Given(fixture);
    // The writes one by one give the expected bytes, so this test compares two ways of writing and
    // does not spell out the result.
    for (const Write& w : writes) ASSERT_EQ(WritePrivateProfileString(w.section, w.key, w.value, "test.ini"), 1);
    ASSERT_EQ(WritePrivateProfileString("O", "k", "v", "other.ini"), 1);
    const std::string separate = Now(), separateOther = TempDir::Read(other);
    // Guards against a comparison that would hold because no write had any effect.
    ASSERT_NE(separate, fixture);

    Given(fixture);
    // The batch must create this file itself, as the separate write did.
    std::filesystem::remove(other);
    saves = 0;
    SetProfileSaveHook([](ProfileSaveStep step) { saves += step == ProfileSaveStep::Linked; });
    {
        ProfileBatch batch;
        for (const Write& w : writes) {
            // Opened and ended once per write. If the end of an inner batch saved anything, the
            // count checked below would not be 0.
            ProfileBatch inner;  // joins the outer one
            ASSERT_EQ(WritePrivateProfileString(w.section, w.key, w.value, "test.ini"), 1);
        }
        ASSERT_EQ(WritePrivateProfileString("O", "k", "v", "other.ini"), 1);
        // Nothing is saved yet, and reads see the batch's writes.
        EXPECT_EQ(saves, 0);
        // Read straight from the disk, unlike Get, which goes through the profile functions and
        // sees the pending writes.
        EXPECT_EQ(Now(), fixture);
        EXPECT_FALSE(std::filesystem::exists(other));
        EXPECT_EQ(Get("Quibbix", "Highest Level"), "5");
        EXPECT_EQ(Get("Quibbix", "k"), "second");
        // The first section of that name was deleted within the batch, so "B" now matches [b],
        // whose y was set to 3.
        EXPECT_EQ(Get("B", "y"), "3");
        EXPECT_EQ(Get("Fresh", "a"), "<missing>");
        // "Fresh" stays although its one key was deleted again: removing a key does not remove its
        // section.
        EXPECT_EQ(Names(nullptr), (std::vector<std::string>{"Quibbix", "b", "Last", "Fresh"}));
        EXPECT_EQ(ProfileSnapshot("test.ini").GetInt("Last", "w", 0), 1u);
        EXPECT_TRUE(batch.End());
    }
    // Without this the hook would go on counting saves in later tests.
    SetProfileSaveHook(nullptr);
    EXPECT_EQ(saves, 2);  // one for each file
    EXPECT_EQ(Now(), separate);
    EXPECT_EQ(TempDir::Read(other), separateOther);

    // Only deletions of what is not there: no save, no file.
    {
        // End is not called here; the batch ends with its scope.
        ProfileBatch batch;
        EXPECT_EQ(WritePrivateProfileString("S", "k", nullptr, "none.ini"), 1);
        EXPECT_EQ(WritePrivateProfileString("S", nullptr, nullptr, "none.ini"), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.windir() + "/none.ini"));
}

TEST_F(Profile, ABatchEndsLinesAsSeparateSavesWould)
{
    // Each save ends the lines it writes as the file's first line ends at that time, and gives the
    // last line its end once another follows it.
    struct Write {
        const char *section, *key, *value;
    };
    struct Case {
        const char* what;
        // In the first case the added section makes "x" gain a line end and a blank line, and both
        // stay after the section is removed. In the second, removing [A] makes "[B]" with CR LF
        // the first line, so the later lines end in CR LF and not in the LF the file began with.
        std::string text;
        std::vector<Write> writes;
    } cases[] = {
        {"a last line without its end, then a section added and removed",
         "x"s,
         {{"S", "k", "v"}, {"S", nullptr, nullptr}}},
        {"the first line's end changes with the first section",
         "[A]\nk=1\n[B]\r\nk=2\r\n",
         {{"A", nullptr, nullptr}, {"B", "n", "3"}, {"C", "m", "4"}}},
        {"NUL bytes in the first line's end", "[A]\r\0\n"s, {{"A", "k", "1"}, {"B", "j", "2"}}},
    };
    for (const Case& c : cases) {
        Given(c.text);
        // The results are not checked here; the bytes left behind are what the batch is compared
        // with.
        for (const Write& w : c.writes) WritePrivateProfileString(w.section, w.key, w.value, "test.ini");
        const std::string separate = Now();
        // Puts the starting text back, so that the batch begins where the separate writes began.
        Given(c.text);
        ProfileBatch batch;
        for (const Write& w : c.writes) WritePrivateProfileString(w.section, w.key, w.value, "test.ini");
        EXPECT_TRUE(batch.End());
        EXPECT_EQ(Now(), separate) << c.what;
    }
}

TEST_F(Profile, ABatchIsSavedWholeOrNotAtAll)
{
    // The second write would take the file past the limit: the first is not saved either.
    std::string full = "[S]\r\nK=v\r\n;";
    // Fills the file to exactly the limit: 11 bytes of text, the dashes, and 2 for the line end.
    full += std::string(ProfileSizeLimit - full.size() - 2, '-') + "\r\n";
    Given(full);
    ProfileBatch batch;
    EXPECT_EQ(WritePrivateProfileString("S", "K", "w", "test.ini"), 1);
    // Accepted although it is too much: within a batch the size is not judged until End, which
    // then fails. Outside a batch the same write returns 0.
    EXPECT_EQ(WritePrivateProfileString("S", "K2", "v", "test.ini"), 1);
    EXPECT_FALSE(batch.End());
    // Not even the first write, which would have fitted by itself, has reached the file.
    EXPECT_TRUE(Now() == full);
    // The failed save leaves the lock file, as a successful one does, but no temporary file.
    EXPECT_EQ(Listing(dir.windir()), FileAndLock);
}

TEST_F(Profile, ReadsSeeEveryChangeAnotherProgramMakesBetweenTwoReads)
{
    // Each change keeps or changes the size, the inode and the times in its own way.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        const char* value;
    } cases[] = {
        {"rewritten in place, same size",
         [](const std::string& p) {
             // Offset 6 is the '1': "[S]" and its LF take 0 to 3, 'k' is 4 and '=' is 5. Size and
             // inode stay the same, so just the times or the content can tell the change.
             int fd = open(p.c_str(), O_WRONLY);
             (void)!pwrite(fd, "2", 1, 6);
             close(fd);
         },
         "2"},
        {"replaced by a rename",
         [](const std::string& p) {
             // The new text arrives under the same name but with another inode.
             TempDir::Write(p + ".new", "[S]\nk=renamed\n");
             std::filesystem::rename(p + ".new", p);
         },
         "renamed"},
        {"truncated", [](const std::string& p) { std::filesystem::resize_file(p, 0); }, "<missing>"},
        {"removed", [](const std::string& p) { std::filesystem::remove(p); }, "<missing>"},
        {"grown", [](const std::string& p) { TempDir::Write(p, "[S]\nk=1\nj=2\n"); }, "1"},
    };
    for (const Case& c : cases) {
        Given("[S]\nk=1\n");
        // This first read matters: anything remembered from it would be out of date after the
        // change, and the next read would show it.
        ASSERT_EQ(Get("S", "k"), "1") << c.what;
        const ProfileSnapshot before("test.ini");
        c.change(FilePath());
        EXPECT_EQ(Get("S", "k"), c.value) << c.what;
        // Just the "grown" text has a key j; in the other cases the default 0 comes back.
        EXPECT_EQ(GetPrivateProfileInt("S", "j", 0, "test.ini"), std::string(c.what) == "grown" ? 2u : 0u)
            << c.what;
        EXPECT_EQ(*before.Find("S", "k"), "1") << c.what;  // a snapshot keeps the file as it stood
    }
}

TEST_F(Profile, AWriteGoesAheadInAFolderThatCannotBeOpenedToLock)
{
    Given("[S]\r\nK=1\r\n");
    // A folder that may be written but not read. Its owner writes, not the super-user, who reads
    // every folder.
    const uid_t nobody = 65534;
    bool root = geteuid() == 0;
    if (root && !OthersCanReach(dir.path()))
        GTEST_SKIP() << "the temporary folder is closed to other users";
    if (root) {
        // Lets other users pass through to the folders below without listing this one.
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0711));
        // The super-user is not held back by folder modes, so the folder and the file are given to
        // an ordinary user who then makes the write.
        ASSERT_EQ(chown(dir.windir().c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(FilePath().c_str(), nobody, nobody), 0);
    }
    // Write and search without read: files in the folder can be opened, made and renamed by name,
    // but the folder itself cannot be opened for reading.
    std::filesystem::permissions(dir.windir(), std::filesystem::perms(0300));
    EXPECT_TRUE(InChild(30, [&] {
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0))
            return false;
        // Checks first that the folder really cannot be opened, so that the write is tested under
        // the condition the test is about.
        return open(dir.windir().c_str(), O_RDONLY | O_DIRECTORY) < 0 &&
               WritePrivateProfileString("S", "K", "3", "test.ini") == 1;
    }));
    // Gives read permission back, so that the folder can be listed again, for one thing when its
    // content is removed.
    std::filesystem::permissions(dir.windir(), std::filesystem::perms(0700));
    EXPECT_EQ(Get("S", "K"), "3");
}

}  // namespace
