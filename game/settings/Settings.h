// The settings file: the player's progress, the options and the media paths, read and written key
// by key at each use in the bound settings file and section. Reads see the file as it stands on
// disk; the writes of one step of the game are one save (SettingsBatch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ProfileBatch;

// While one lives, the settings writes of this step of the game (the start-up's defaults, a
// completed level's records, the shutdown) are gathered, and saved as one when the step's last
// batch ends: the file then holds what the same writes made one by one would leave, or, when the
// save fails, stays as it was. Reads in the meantime see the gathered writes.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

private:
    std::unique_ptr<ProfileBatch> batch_;
};

enum SettingId : int16_t {
    SettingMidi = 117,
    SettingSounds = 118,
    SettingColor = 122,
    SettingHighestLevel = 200,
    SettingCurrentLevel = 201,
    SettingCurrentScore = 202,
    SettingNumberOfMidiFiles = 203,
};

// The keys of the settings file, as the file spells them; the manager reads the same file.
inline constexpr char MidiKey[] = "MIDI";
inline constexpr char SoundsKey[] = "Sounds";
inline constexpr char ColorKey[] = "Color";
inline constexpr char HighestLevelKey[] = "Highest Level";
inline constexpr char CurrentLevelKey[] = "Current Level";
inline constexpr char CurrentScoreKey[] = "Current Score";
inline constexpr char NumberOfMidiFilesKey[] = "Number of Midi Files";
// The numbered keys: a level's progress record and a music file's path.
inline constexpr char LevelKeyFormat[] = "Level%d";
inline constexpr char MidiFileKeyFormat[] = "MidiFile%d";

inline constexpr int MusicFileLimit = 20;
inline constexpr int MediaPathSize = 256;
// Longest text a progress value is read into, so that an edited value is never cut unseen.
inline constexpr int LevelProgressTextSize = 256;

// The key of setting id and its default; null (and *defaultValue untouched) for an unknown id.
const char* SettingKeyName(int16_t id, int32_t* defaultValue);

int16_t ReadSetting(int16_t id);
void WriteSetting(int16_t id, int16_t value);
int32_t ReadLongSetting(int16_t id);
void WriteLongSetting(int16_t id, int32_t value);

// Reads and splits the "Level%d" value of level. Each output may be null. password receives at
// most passwordSize - 1 characters and a zero byte. 0 when there is no record; the outputs are
// then untouched. timeLeft and score are -1 when the record does not hold them.
int ReadLevelProgress(int16_t level, char* password, size_t passwordSize, int16_t* timeLeft, int32_t* score);

// Writes the "Level%d" value of level with LevelPassword of GameState: the visited form when
// timeLeft is negative, else the completed form.
void WriteLevelProgress(int16_t level, int16_t timeLeft, int32_t score);

// The key of sound index (a SoundNumber) and its default file; null for another index.
const char* SoundKeyName(int index);
const char* DefaultSoundFile(int index);

// The path of sound index (isSound 1) or music file index (isSound 0) into buffer, "$" (also a
// missing key) standing for the default, which is then written to the file. The result is the
// length of the text in buffer.
int16_t ReadMediaPath(int16_t index, char* buffer, int16_t size, int isSound);

// "Number of Midi Files" as the media set-up takes it: at most 20, written back.
int16_t ReadMusicFileCount();

// The progress part of New Game: deletes the records of levels 1 to "Highest Level", then writes
// "Highest Level" 1 and "Current Score" 0.
void ResetProgress();
