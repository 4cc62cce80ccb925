/*
 * Runs the file functions against real files made through TempDir, with expected paths and bytes
 * written out by hand. ResolvePath is checked on its returned string alone, while the other tests
 * open a handle with OpenSearchedFile, read or move it, then close it. The search test also writes
 * into the program folder, which outlives its TempDir, so it removes that file itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Files.h"
#include "TempDir.h"

namespace {

std::string ReadAllFrom(FileHandle f)
{
    std::string out;
    // Both contents read through here, "program" and "current", are seven bytes, so one call fills
    // the buffer and a second one has to return 0 to end the loop.
    char buf[7];
    int32_t n;
    while ((n = ReadFileBytes(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
}

TEST(ResolvePath, MatchesEachComponentWithoutRegardToCase)
{
    TempDir dir;
    TempDir::Write("Levels/Sub/DRX.dat", "x");
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"levels\\sub\\drx.DAT", "Levels/Sub/DRX.dat"},
        {"LEVELS/SUB/DRX.DAT", "Levels/Sub/DRX.dat"},
        {"Levels/Sub/DRX.dat", "Levels/Sub/DRX.dat"},
        // Missing parts are kept as written; nothing below a missing folder is matched.
        {"levels/missing/drx.dat", "Levels/missing/drx.dat"},
        {"levels/sub/new.ini", "Levels/Sub/new.ini"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.name), c.expected) << c.name;
    // A full path with mixed separators: the folder part comes back as it was, and the rest takes
    // the spelling found on disk.
    EXPECT_EQ(ResolvePath((dir.path() + "\\LEVELS\\sub\\drx.dat").c_str()), dir.path() + "/Levels/Sub/DRX.dat");
}

TEST(ResolvePath, PrefersTheExactSpellingAndChoosesDeterministically)
{
    TempDir dir;
    TempDir::Write("data.DAT", "upper");
    TempDir::Write("data.dat", "lower");
    TempDir::Write("DATA.Dat", "mixed");
    EXPECT_EQ(ResolvePath("data.dat"), "data.dat");
    // No name matches exactly here. Capitals sort before small letters in ASCII, so "DATA.Dat"
    // comes before "data.DAT" and "data.dat".
    EXPECT_EQ(ResolvePath("Data.dat"), "DATA.Dat");  // the smallest of the matching names
}

TEST(OpenSearchedFile, BareNamesLookInTheCurrentFolderFirstThenTheProgramFolder)
{
    TempDir dir;
    // The process id keeps two runs at the same time from sharing one file in the program folder.
    std::string name = "qxsearch_" + std::to_string(getpid()) + ".dat";
    std::string inProgram = ProgramFolder() + "/" + name;
    TempDir::Write(inProgram, "program");

    FileHandle f = OpenSearchedFile(name.c_str(), FileOpenRead);
    ASSERT_NE(f, NoFile);
    EXPECT_EQ(ReadAllFrom(f), "program");
    CloseFile(f);

    TempDir::Write(name, "current");
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    f = OpenSearchedFile(upper.c_str(), FileOpenRead | FileShareDenyWrite);
    ASSERT_NE(f, NoFile);
    EXPECT_EQ(ReadAllFrom(f), "current");
    CloseFile(f);

    // A name with a folder is taken as given: no search in the program folder.
    std::filesystem::remove(name);
    // The copy in the program folder still exists here, so NoFile shows that "./" turned the
    // search off.
    EXPECT_EQ(OpenSearchedFile(("./" + name).c_str(), FileOpenRead), NoFile);
    std::filesystem::remove(inProgram);
}

TEST(OpenSearchedFile, RefusesWhatIsNotAnExistingFile)
{
    TempDir dir;
    std::filesystem::create_directory("folder.dat");
    for (const char* name : {"", "folder.dat", "missing.dat", "nofolder/missing.dat"})
        EXPECT_EQ(OpenSearchedFile(name, FileOpenRead), NoFile) << name;
    EXPECT_EQ(OpenSearchedFile(nullptr, FileOpenRead), NoFile);
}

TEST(ReadFileBytes, ReportsShortReadsAndSeeksPastTheEnd)
{
    TempDir dir;
    TempDir::Write("ten.bin", "0123456789");
    FileHandle f = OpenSearchedFile("ten.bin", FileOpenRead);
    ASSERT_NE(f, NoFile);
    char buf[16] = {};
    EXPECT_EQ(ReadFileBytes(f, buf, 4), 4);
    EXPECT_EQ(SeekFile(f, 3, FileSeekCur), 7);
    // The position is 4 + 3 = 7 of 10 bytes, so a request for 8 yields the last 3.
    EXPECT_EQ(ReadFileBytes(f, buf, 8), 3);
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(SeekFile(f, 100, FileSeekCur), 110);
    EXPECT_EQ(ReadFileBytes(f, buf, 2), 0);
    // 110 - 200 would be a negative position, which is refused.
    EXPECT_EQ(SeekFile(f, -200, FileSeekCur), -1);
    CloseFile(f);
    EXPECT_EQ(ReadFileBytes(NoFile, buf, 1), -1);
    EXPECT_EQ(SeekFile(NoFile, 0, FileSeekSet), -1);
}

}  // namespace
