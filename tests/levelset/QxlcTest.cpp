/*
 * Runs the level-set tool as a separate process and judges it by exit codes and the files it
 * writes. The round-trip helper dumps a binary set to text, compiles that text and compares the
 * bytes, for fixtures and for randomly damaged sets. Other tests check refused sources and one
 * layout byte for byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "../platform_files/TempDir.h"

namespace {

// Returns the exit code, or -1 when the shell did not end normally. The shell splits args, so a
// path in it must hold no spaces.
int Qxlc(const std::string& args)
{
    std::string command = std::string(QXLC) + " " + args + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// dump then compile must give back the very same bytes.
void ExpectRoundTrip(const std::string& dat)
{
    // A failed ASSERT leaves only this function, not the calling test, so a loop that should stop
    // has to ask HasFailure.
    ASSERT_EQ(Qxlc("dump " + dat + " rt.txt"), 0) << dat;
    ASSERT_EQ(Qxlc("compile rt.txt rt.dat"), 0) << dat << "\n" << TempDir::Read("rt.txt");
    EXPECT_EQ(TempDir::Read("rt.dat"), TempDir::Read(dat)) << dat;
}

TEST(Qxlc, DumpOfEveryFixtureCompilesToTheSameBytes)
{
    TempDir dir;
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(QX_FIXTURE_DIR)) {
        if (entry.path().extension() != ".dat")
            continue;
        ExpectRoundTrip(entry.path().string());
        ++files;
    }
    // Without a lower bound an empty fixture folder would pass with nothing checked.
    EXPECT_GE(files, 10);
    ExpectRoundTrip(std::string(QX_BIN_DIR) + "/DRX.dat");
}

TEST(Qxlc, DumpSurvivesDamagedFilesExactly)
{
    TempDir dir;
    std::string good = TempDir::Read(std::string(QX_FIXTURE_DIR) + "/set3.dat");
    ASSERT_GT(good.size(), 100u);
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round) {
        std::string bytes = good;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        // Rounds 0, 3, 6 up to 39 also cut the set, to between no bytes and one less than its full
        // size.
        if (round % 3 == 0)
            bytes.resize(random() % bytes.size());
        TempDir::Write("damaged.dat", bytes);
        ExpectRoundTrip("damaged.dat");
        if (HasFailure())
            return;
    }
}

TEST(Qxlc, CompileErrorsWriteNothing)
{
    TempDir dir;
    const char* sources[] = {
        "level 1\n  top\n",  // map cut short
        "level 1\n  title \"unterminated\nend\n",
        "level 1\n  password \"\\x99\"\nend\n",  // cannot be stored scrambled
        "level 2\nend\n",  // position 1, numbered 2
        "level 1\n  traps 1 2 3 4\nend\n",  // a link has five numbers
        "level 1\n  time 65536\nend\n",
        "level 1\n  time 1\n  time 2\nend\n",  // each record value once at most
        "level 1\n  quibs 0x\nend\n",
        "level 1\n  quibs -1\nend\n",
        "level 1\n  field 4 0\nend\n",  // hex digits come in pairs
        "level 1\n  legend Z NoSuchTile\nend\n",
        "frobnicate\n",
        "level 1\n",  // no end
    };
    for (const char* source : sources) {
        TempDir::Write("bad.txt", source);
        EXPECT_EQ(Qxlc("compile bad.txt out.dat"), 1) << source;
        // One folder serves all sources, so a stray out.dat would fail the later ones too; the
        // compile that succeeds has to come after this loop.
        EXPECT_FALSE(std::filesystem::exists("out.dat")) << source;
    }
    std::string map = "level 1\n  top\n";
    for (int row = 0; row < 32; ++row)
        map += row == 5 ? std::string(31, '.') + "Z\n" : std::string(32, '.') + "\n";
    TempDir::Write("bad.txt", map + "end\n");
    EXPECT_EQ(Qxlc("compile bad.txt out.dat"), 1);
    TempDir::Write("good.txt", "legend Z Wall\n" + map + "end\n");
    EXPECT_EQ(Qxlc("compile good.txt out.dat"), 0);
    EXPECT_EQ(Qxlc("bogus"), 2);
}

TEST(Qxlc, CompilesTheDocumentedLayout)
{
    TempDir dir;
    TempDir::Write("one.txt",
                   "variant 1\nlevel 1\n  time 0300\n  quibs 0x2\n  number 9\n"
                   "  password \"AB\"\n  creatures 1 2\nend\nraw 0102\n");
    ASSERT_EQ(Qxlc("compile one.txt one.dat"), 0);
    // Password bytes are stored XORed with 0x99: 'A' (0x41) gives 0xD8 and 'B' (0x42) gives 0xDB,
    // then a zero ends them. A 0x99 in the password would itself become that zero.
    std::string d = TempDir::Read("one.dat");
    // (0300 is decimal) header, then RecordSize 14 + 12 + 12 + 9, LevelNumber 9, TimeLimit 300, QuibsRequired 2, LayerMode 0
    std::string expected(
        "\xAC\xAA\x01\x00\x01\x00"
        "\x2F\x00\x09\x00\x2C\x01\x02\x00\x00\x00"
        "\x0C\x00"
        "\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00"
        "\x0C\x00"
        "\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00"
        "\x09\x00"
        "\x06\x03\xD8\xDB\x00"
        "\x0A\x02\x01\x02"
        "\x01\x02",
        6 + 10 + 2 + 12 + 2 + 12 + 2 + 9 + 2);
    EXPECT_EQ(d, expected);
}

}  // namespace
