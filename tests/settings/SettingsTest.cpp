/*
 * Checks how settings, level records and media paths are read from and written to a profile file,
 * with a fresh temporary directory for each test. Tests plant text in the file, call the settings
 * functions, and then look at both the returned values and the text left behind. The second look
 * matters because some reads also write: media paths and the music file count store what they
 * settled on, while plain settings do not.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../platform_files/TempDir.h"
#include "Profile.h"
#include "board/GameState.h"
#include "form/BindingPlaces.h"
#include "settings/Settings.h"

namespace {

// The game state is allocated for each test because WriteLevelProgress takes the password from it.
// Value and Set go straight to the profile functions, so a test sees the stored text itself and
// not a converted number.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(AllocGameState(), 1); }
    void TearDown() override { FreeGameState(); }

    std::string FilePath() const { return dir.windir() + "/" + SettingsFileName(); }
    void Given(const std::string& lines)
    {
        TempDir::Write(FilePath(), "[" + std::string(SettingsSection()) + "]\n" + lines);
    }
    std::string Value(const char* key) const
    {
        char buf[512];
        // The marker tells a missing key from one that is present but empty, which gives an empty
        // string.
        GetPrivateProfileString(SettingsSection(), key, "<missing>", buf, sizeof buf, SettingsFileName());
        return buf;
    }
    void Set(const char* key, const char* value)
    {
        WritePrivateProfileString(SettingsSection(), key, value, SettingsFileName());
    }
    TempDir dir;
};

TEST_F(Settings, DefaultsWithNoFile)
{
    struct Case {
        int16_t id;
        int16_t value;
    } cases[] = {
        {SettingMidi, 0},
        {SettingSounds, 0},
        {SettingColor, 1},
        {SettingHighestLevel, 1},
        {SettingCurrentLevel, 1},
        {SettingCurrentScore, 0},
        {SettingNumberOfMidiFiles, 3},
    };
    for (const Case& c : cases) {
        // No default equals -99, so an id that returns a name without filling in its default is
        // caught. An unknown id such as 119 must return null and leave the variable alone.
        int32_t def = -99;
        EXPECT_NE(SettingKeyName(c.id, &def), nullptr) << c.id;
        EXPECT_EQ(def, c.value) << c.id;
        EXPECT_EQ(ReadSetting(c.id), c.value) << c.id;
    }
    EXPECT_EQ(ReadLongSetting(SettingCurrentScore), 0);
    int32_t untouched = 5;
    EXPECT_EQ(SettingKeyName(119, &untouched), nullptr);
    EXPECT_EQ(untouched, 5);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));  // reading writes nothing
}

// The keys as a settings file spells them. Each value differs from its default and from the
// others, so that a misspelt or swapped key fails.
TEST_F(Settings, ReadsEachKeyAsTheFileSpellsIt)
{
    Given(
        "MIDI=1\nSounds=2\nColor=0\nHighest Level=9\nCurrent Level=8\nCurrent Score=70000\n"
        "Number of Midi Files=5\n");
    EXPECT_EQ(ReadSetting(SettingMidi), 1);
    EXPECT_EQ(ReadSetting(SettingSounds), 2);
    EXPECT_EQ(ReadSetting(SettingColor), 0);
    EXPECT_EQ(ReadSetting(SettingHighestLevel), 9);
    EXPECT_EQ(ReadSetting(SettingCurrentLevel), 8);
    // 70000 does not fit in 16 bits, where it would wrap to 4464, so the score needs the long
    // read.
    EXPECT_EQ(ReadLongSetting(SettingCurrentScore), 70000);
    EXPECT_EQ(ReadSetting(SettingNumberOfMidiFiles), 5);
}

TEST_F(Settings, NumbersAreWrittenAsDecimalTextInTheBoundSection)
{
    WriteSetting(SettingCurrentLevel, 17);
    WriteLongSetting(SettingCurrentScore, -123456789);
    EXPECT_EQ(Value(CurrentLevelKey), "17");
    EXPECT_EQ(Value(CurrentScoreKey), "-123456789");
    EXPECT_EQ(ReadSetting(SettingCurrentLevel), 17);
    EXPECT_EQ(ReadLongSetting(SettingCurrentScore), -123456789);

    // Leading blanks and a sign are accepted, and reading stops at the first character that is not
    // a digit. Text without digits gives 0. 4294967296 is 2 to the 32nd, whose low 32 bits are 0.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"  -42xyz", -42}, {"+7", 7}, {"abc", 0}, {"", 0}, {"2147483647", 2147483647}, {"4294967296", 0}};
    for (const Case& c : cases) {
        Set(CurrentScoreKey, c.text);
        EXPECT_EQ(ReadLongSetting(SettingCurrentScore), c.value) << c.text;
    }
    Set(HighestLevelKey, "");  // present but empty: no digits, 0, not the default
    EXPECT_EQ(ReadSetting(SettingHighestLevel), 0);
}

TEST_F(Settings, LevelProgressForms)
{
    // A time or score of -1 means the field is absent, so a value that ends right after a comma
    // still gives -1. An empty field with another comma after it counts as 0, as does a negative
    // number. The length test goes by the whole value and not the password: "AB" is refused, yet
    // ",,1,2" is found with an empty password, time 0 and score 1.
    struct Case {
        const char* value;
        int found;
        const char* password;
        int16_t time;
        int32_t score;
    } cases[] = {
        {"AB", 0, "", 0, 0},
        {"ABCD", 1, "ABCD", -1, -1},
        {"ABCD,", 1, "ABCD", -1, -1},
        {"ABCD,12", 1, "ABCD", 12, -1},
        {"ABCD,12,", 1, "ABCD", 12, -1},
        {"ABCD,120,5000", 1, "ABCD", 120, 5000},
        {"ABCD,-3,100", 1, "ABCD", 0, 100},
        {"ABCD,,7", 1, "ABCD", 0, 7},
        {"ABCD,5,-9", 1, "ABCD", 5, 0},
        {"ABCDEFGHI,999,84490", 1, "ABCDEFGHI", 999, 84490},
        {"ABCD,1,2,extra", 1, "ABCD", 1, 2},
        {",,1,2", 1, "", 0, 1},
    };
    for (const Case& c : cases) {
        Set("Level5", c.value);
        // These starting values show that a record which is not found leaves each output
        // untouched.
        char password[16] = "none";
        int16_t time = 11;
        int32_t score = 22;
        ASSERT_EQ(ReadLevelProgress(5, password, sizeof password, &time, &score), c.found) << c.value;
        if (!c.found) {
            EXPECT_STREQ(password, "none");
            EXPECT_EQ(time, 11);
            EXPECT_EQ(score, 22);
            continue;
        }
        EXPECT_STREQ(password, c.password) << c.value;
        EXPECT_EQ(time, c.time) << c.value;
        EXPECT_EQ(score, c.score) << c.value;
    }
    EXPECT_EQ(ReadLevelProgress(6, nullptr, 0, nullptr, nullptr), 0);

    // Every output is optional; a password longer than the buffer is cut to it.
    Set("Level5", "LONGPASSWORD,3,4");
    int16_t time = 0;
    EXPECT_EQ(ReadLevelProgress(5, nullptr, 0, &time, nullptr), 1);
    EXPECT_EQ(time, 3);
    // Room for four characters and the terminator.
    char small[5];
    EXPECT_EQ(ReadLevelProgress(5, small, sizeof small, nullptr, nullptr), 1);
    EXPECT_STREQ(small, "LONG");
}

TEST_F(Settings, WritesProgressWithThePasswordInPlay)
{
    std::strcpy(Game->LevelPassword, "QWERTYUIO");
    // A time of -1 writes the password alone, and the score of 777 is dropped with it. A time of 0
    // is a real time and is written.
    WriteLevelProgress(12, -1, 777);
    EXPECT_EQ(Value("Level12"), "QWERTYUIO");
    // The lowest score is stored as it is, although ReadLevelProgress turns a negative score into
    // 0.
    WriteLevelProgress(12, 0, -2147483647 - 1);
    EXPECT_EQ(Value("Level12"), "QWERTYUIO,0,-2147483648");
    WriteLevelProgress(12, 32767, 2147483647);
    EXPECT_EQ(Value("Level12"), "QWERTYUIO,32767,2147483647");
    // Exactly the nine letters and the terminator, so nothing may be cut here.
    char password[10];
    int16_t time;
    int32_t score;
    ASSERT_EQ(ReadLevelProgress(12, password, sizeof password, &time, &score), 1);
    EXPECT_STREQ(password, "QWERTYUIO");
    EXPECT_EQ(time, 32767);
    EXPECT_EQ(score, 2147483647);
}

TEST_F(Settings, MediaPathsAndTheirDefaults)
{
    char buf[MediaPathSize];
    Given(
        "OpenDoorSound=$\nBombSound=$custom.wav\nSplashSound=\nTickSound=tock.wav\n"
        "MidiFile1=$\nMidiFile3=$\nMidiFile4=song.mid\n");
    // The index counts within sounds or within music, as isSound says: 1 is OpenDoorSound in one
    // and MidiFile1 in the other. The stored column is what the file holds after the read. Music
    // file 3 has no default, so its "$" stays in the file while the path comes back empty.
    struct Case {
        int16_t index;
        int isSound;
        std::string path;
        const char* key;
        std::string stored;
    } cases[] = {
        {1, 1, "door.wav", "OpenDoorSound", "door.wav"},  // "$" is the default, written back
        {0, 1, "blip2.wav", "PickUpToolSound", "blip2.wav"},  // so is a missing key
        {11, 1, "$custom.wav", "BombSound", "$custom.wav"},  // only exactly "$"
        {10, 1, "", "SplashSound", ""},  // empty: silence
        {13, 1, "tock.wav", "TickSound", "tock.wav"},
        {14, 1, "bell.wav", "QuibDeathByTimeSound", "bell.wav"},
        {1, 0, "quib02.mid", "MidiFile1", "quib02.mid"},
        {0, 0, "quib01.mid", "MidiFile0", "quib01.mid"},
        {2, 0, dir.windir() + "\\canyon.mid", "MidiFile2", dir.windir() + "\\canyon.mid"},
        {3, 0, "", "MidiFile3", "$"},  // no default: nothing written
        {4, 0, "song.mid", "MidiFile4", "song.mid"},
        {5, 0, "", "MidiFile5", "<missing>"},
    };
    for (const Case& c : cases) {
        int16_t n = ReadMediaPath(c.index, buf, sizeof buf, c.isSound);
        EXPECT_EQ(std::string(buf), c.path) << c.key;
        EXPECT_EQ(n, static_cast<int16_t>(c.path.size())) << c.key;
        // Must follow the read, since a default is stored only by reading it.
        EXPECT_EQ(Value(c.key), c.stored) << c.key;
    }
    EXPECT_EQ(ReadMediaPath(15, buf, sizeof buf, 1), 0);
    EXPECT_STREQ(buf, "");

    // The default of music file 2 is fitted into the buffer.
    Set("MidiFile2", "$");
    char small[8];
    // The loop left the full path stored under this key, hence the "$" put back above. The result
    // is the length after the cut, 7 characters beside the terminator, not that of the whole path.
    EXPECT_EQ(ReadMediaPath(2, small, sizeof small, 0), 7);
    EXPECT_EQ(std::string(small), (dir.windir() + "\\canyon.mid").substr(0, 7));
}

TEST_F(Settings, MusicFileCountIsKeptWithin0To20AndWrittenBack)
{
    // With no file at all the default of 3 is returned and also stored, unlike a plain
    // ReadSetting.
    EXPECT_EQ(ReadMusicFileCount(), 3);
    EXPECT_EQ(Value(NumberOfMidiFilesKey), "3");
    struct Case {
        const char* stored;
        int16_t taken;
        const char* written;
    };
    // 65534 becomes -2 in 16 bits and 32768 becomes -32768, so both end at the lower limit.
    // Compared as wider numbers they would end at 20.
    const Case cases[] = {
        {"25", 20, "20"},
        {"20", 20, "20"},
        {"7", 7, "7"},
        {"0", 0, "0"},
        {"-2", 0, "0"},
        // Read as 16 bits, these are negative counts.
        {"65534", 0, "0"},
        {"32768", 0, "0"},
    };
    for (const Case& c : cases) {
        Set(NumberOfMidiFilesKey, c.stored);
        EXPECT_EQ(ReadMusicFileCount(), c.taken) << c.stored;
        EXPECT_EQ(Value(NumberOfMidiFilesKey), c.written) << c.stored;
    }
}

TEST_F(Settings, ResetProgressClearsTheRecordsUpToTheHighestLevel)
{
    Given(
        "Highest Level=7\nCurrent Level=6\nCurrent Score=5000\n"
        "Level1=AAAA,1,1\nLevel4=BBBB\nLevel7=CCCC,2,2\nLevel9=DDDD,3,3\nMIDI=1\n");
    // The highest level has to be read before it is set back to 1. In the other order only Level1
    // would go, and Level4 and Level7 would remain.
    ResetProgress();
    for (const char* key : {"Level1", "Level4", "Level7"}) EXPECT_EQ(Value(key), "<missing>") << key;
    // Level 9 lies above the highest level of 7, so its record is out of reach and stays. The
    // current level keeps its 6 as well.
    EXPECT_EQ(Value("Level9"), "DDDD,3,3");
    EXPECT_EQ(Value(HighestLevelKey), "1");
    EXPECT_EQ(Value(CurrentScoreKey), "0");
    EXPECT_EQ(Value(CurrentLevelKey), "6");
    EXPECT_EQ(Value(MidiKey), "1");

    // With a highest level of 0 there is no level from 1 up to it, so even Level1 survives, but
    // the highest level is still set to 1.
    Given("Highest Level=0\nLevel1=AAAA\n");
    ResetProgress();
    EXPECT_EQ(Value("Level1"), "AAAA");
    EXPECT_EQ(Value(HighestLevelKey), "1");
}

}  // namespace
