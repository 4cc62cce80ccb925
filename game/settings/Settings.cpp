/*
 * Keeps progress, options and media paths as text values in one section of a profile file. Numeric
 * settings go from an id through a single key table to a key and a default, while level records
 * and media paths build their keys from a format or take them from the sound table. Each access
 * binds the file and section names again and goes straight to the profile functions, so no value
 * is held here between calls. Some reads also write: ReadMediaPath stores a default it had to fill
 * in, and ReadMusicFileCount stores the limited count.
 */
#include "settings/Settings.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "Profile.h"
#include "board/GameState.h"
#include "board/SoundEffects.h"
#include "form/BindingPlaces.h"

namespace {

struct SettingKey {
    int16_t id;
    const char* key;
    int32_t defaultValue;
};

// Rows may stand in any order, since SettingKeyName searches by id. The default is what a read
// yields when the file lacks the key.
constexpr SettingKey SettingKeys[] = {
    {SettingMidi, MidiKey, 0},
    {SettingSounds, SoundsKey, 0},
    {SettingColor, ColorKey, 1},
    {SettingHighestLevel, HighestLevelKey, 1},
    {SettingCurrentLevel, CurrentLevelKey, 1},
    {SettingCurrentScore, CurrentScoreKey, 0},
    {SettingNumberOfMidiFiles, NumberOfMidiFilesKey, 3},
};

// The bound names, read afresh for every call: a rewritten copy of the program file binds itself
// to other names without anything cached here.
struct Binding {
    char file[SettingsFileNameWidth + 1];
    char section[SettingsSectionWidth + 1];
    Binding()
    {
        std::snprintf(file, sizeof file, "%s", SettingsFileName());
        std::snprintf(section, sizeof section, "%s", SettingsSection());
    }
};

// Sixteen bytes are enough for any int16_t: "Level-32768" takes 11 characters and the zero byte.
void LevelKey(int16_t level, char (&key)[16]) { std::snprintf(key, sizeof key, LevelKeyFormat, level); }

void WriteValue(const char* key, const char* value)
{
    Binding b;
    WritePrivateProfileString(b.section, key, value, b.file);
}

// A decimal text-to-number conversion: optional blanks, an optional sign, then digits up to the
// first other character. The magnitude is kept to 64 bits; callers narrow it.
int64_t DecimalValue(const char* text, const char* end)
{
    while (text < end && (*text == ' ' || *text == '\t')) ++text;
    bool negative = false;
    if (text < end && (*text == '-' || *text == '+'))
        negative = *text++ == '-';
    uint64_t value = 0;
    // Once value reaches 2^60 further digits are passed over but not added, so the multiplication
    // by ten cannot overflow 64 bits.
    for (; text < end && *text >= '0' && *text <= '9'; ++text)
        if (value < (uint64_t(1) << 60))
            value = value * 10 + static_cast<uint64_t>(*text - '0');
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

}  // namespace

// The constructor and destructor are defined here because the header only declares ProfileBatch,
// and unique_ptr needs the complete class to delete it.
SettingsBatch::SettingsBatch() : batch_(std::make_unique<ProfileBatch>()) {}
SettingsBatch::~SettingsBatch() = default;

const char* SettingKeyName(int16_t id, int32_t* defaultValue)
{
    for (const SettingKey& k : SettingKeys) {
        if (k.id == id) {
            if (defaultValue)
                *defaultValue = k.defaultValue;
            return k.key;
        }
    }
    return nullptr;
}

int16_t ReadSetting(int16_t id)
{
    int32_t defaultValue = 0;
    const char* key = SettingKeyName(id, &defaultValue);
    if (!key)
        return 0;
    Binding b;
    return static_cast<int16_t>(GetPrivateProfileInt(b.section, key, defaultValue, b.file));
}

void WriteSetting(int16_t id, int16_t value)
{
    const char* key = SettingKeyName(id, nullptr);
    if (!key)
        return;
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    WriteValue(key, text);
}

// Reads the value as text and converts it here, so that it can exceed 16 bits. The default is
// passed as text too and takes the same path as a stored value.
int32_t ReadLongSetting(int16_t id)
{
    int32_t defaultValue = 0;
    const char* key = SettingKeyName(id, &defaultValue);
    if (!key)
        return 0;
    char defaultText[16];
    std::snprintf(defaultText, sizeof defaultText, "%" PRId32, defaultValue);
    char text[16];
    Binding b;
    uint32_t n = GetPrivateProfileString(b.section, key, defaultText, text, sizeof text, b.file);
    // Keeps the low 32 bits: a stored 4294967295 comes back as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(DecimalValue(text, text + n)));
}

void WriteLongSetting(int16_t id, int32_t value)
{
    const char* key = SettingKeyName(id, nullptr);
    if (!key)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%" PRId32, value);
    WriteValue(key, text);
}

// Splits a record of the form password[,time[,score]]. "ABCD,95,1200" gives ABCD, 95 and 1200;
// "ABCD" alone still counts as a record and leaves both numbers at -1.
int ReadLevelProgress(int16_t level, char* password, size_t passwordSize, int16_t* timeLeft, int32_t* score)
{
    char key[16];
    LevelKey(level, key);
    char value[1024];
    Binding b;
    uint32_t length = GetPrivateProfileString(b.section, key, "", value, sizeof value, b.file);
    // A text under four characters counts as no record, and this return comes before any output is
    // written.
    if (length < 4)
        return 0;
    const char* end = value + length;
    const char* comma = std::strchr(value, ',');
    const char* passwordEnd = comma ? comma : end;
    if (password && passwordSize > 0) {
        size_t n = static_cast<size_t>(passwordEnd - value);
        if (n > passwordSize - 1)
            n = passwordSize - 1;
        std::memcpy(password, value, n);
        password[n] = '\0';
    }
    // Both numbers are preset before the early returns, so a missing one stays distinct from a
    // stored 0.
    if (timeLeft)
        *timeLeft = -1;
    if (score)
        *score = -1;
    if (!comma || comma + 1 == end)
        return 1;

    const char* timeText = comma + 1;
    const char* second = std::strchr(timeText, ',');
    const char* timeEnd = second ? second : end;
    if (timeLeft) {
        // The low 16 bits are taken first, then a negative result becomes 0, which reserves -1 for
        // "not in the record": 40000 wraps to -25536 and gives 0, while 70000 gives 4464.
        auto t = static_cast<int16_t>(static_cast<uint16_t>(DecimalValue(timeText, timeEnd)));
        *timeLeft = t < 0 ? int16_t(0) : t;
    }
    if (!second || second + 1 == end)
        return 1;

    const char* scoreText = second + 1;
    const char* third = std::strchr(scoreText, ',');
    if (score) {
        // Anything from a third comma onward is ignored.
        auto s = static_cast<int32_t>(static_cast<uint32_t>(DecimalValue(scoreText, third ? third : end)));
        *score = s < 0 ? 0 : s;
    }
    return 1;
}

// The password comes from the running game, whatever level is passed, so Game must exist and hold
// the password of that same level.
void WriteLevelProgress(int16_t level, int16_t timeLeft, int32_t score)
{
    char key[16];
    LevelKey(level, key);
    char password[sizeof Game->LevelPassword];
    std::memcpy(password, Game->LevelPassword, sizeof password);
    password[sizeof password - 1] = '\0';
    char value[48];
    // In the visited form the score is dropped along with the time.
    if (timeLeft < 0)
        std::snprintf(value, sizeof value, "%s", password);
    else
        std::snprintf(value, sizeof value, "%s,%d,%" PRId32, password, timeLeft, score);
    WriteValue(key, value);
}

const char* SoundKeyName(int index)
{
    return index >= 0 && index < SoundEffectCount ? SoundEffectKeys[index].key : nullptr;
}

const char* DefaultSoundFile(int index)
{
    return index >= 0 && index < SoundEffectCount ? SoundEffectKeys[index].defaultFile : nullptr;
}

int16_t ReadMediaPath(int16_t index, char* buffer, int16_t size, int isSound)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    char key[24];
    if (isSound) {
        if (!SoundKeyName(index))
            return 0;
        std::snprintf(key, sizeof key, "%s", SoundKeyName(index));
    } else {
        std::snprintf(key, sizeof key, MidiFileKeyFormat, index);
    }
    Binding b;
    // A missing key and a stored "$" both arrive as "$" and take the default below. A stored empty
    // path is not "$": it stays empty and the result is 0.
    GetPrivateProfileString(b.section, key, "$", buffer, static_cast<uint32_t>(size), b.file);
    if (std::strcmp(buffer, "$") == 0) {
        if (isSound) {
            std::snprintf(buffer, static_cast<size_t>(size), "%s", DefaultSoundFile(index));
        } else if (index == 0 || index == 1) {
            std::snprintf(buffer, static_cast<size_t>(size), "%s", index == 0 ? "quib01.mid" : "quib02.mid");
        } else if (index == 2) {
            char folder[MediaPathSize];
            uint32_t n = GetWindowsDirectory(folder, sizeof folder);
            // A Windows folder that is a drive root already ends in a backslash, so "C:\" gets no
            // second one while "C:\WINDOWS" gets its separator.
            bool separated = n > 0 && n < sizeof folder && folder[n - 1] == '\\';
            std::snprintf(buffer, static_cast<size_t>(size), "%s%scanyon.mid", folder, separated ? "" : "\\");
        } else {
            // From the fourth music file on there is no default: the buffer is emptied and nothing
            // is written to the file.
            buffer[0] = '\0';
            return 0;
        }
        WritePrivateProfileString(b.section, key, buffer, b.file);
    }
    return static_cast<int16_t>(std::strlen(buffer));
}

int16_t ReadMusicFileCount()
{
    int16_t count = ReadSetting(SettingNumberOfMidiFiles);
    if (count >= MusicFileLimit)
        count = MusicFileLimit;
    // A negative count becomes 0, so callers get a number from 0 to MusicFileLimit.
    if (count < 0)
        count = 0;
    WriteSetting(SettingNumberOfMidiFiles, count);
    return count;
}

void ResetProgress()
{
    SettingsBatch batch;
    // Must be read before it is set back to 1 below, since it tells how many level records to
    // delete.
    int16_t highest = ReadSetting(SettingHighestLevel);
    Binding b;
    for (int16_t level = 1; level >= 1 && level <= highest; ++level) {
        char key[16];
        LevelKey(level, key);
        // A null value removes the key itself instead of leaving it empty.
        WritePrivateProfileString(b.section, key, nullptr, b.file);
        // Leaves before the increment, which would carry level past the int16_t range.
        if (level == INT16_MAX)
            break;
    }
    WriteSetting(SettingHighestLevel, 1);
    WriteLongSetting(SettingCurrentScore, 0);
}
