// The open level set as the manager keeps it, and the readers of the level-set file, the shared
// score file and the info file beside a set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ProfileSnapshot;

inline constexpr uint8_t PasswordScrambleByte = 0x99;
inline constexpr uint32_t SignatureVariant2 = 0x0002AAAC;
inline constexpr uint32_t SignatureVariant258 = 0x0102AAAC;

struct TShortLevelData {
    uint16_t RecordSize = 0;
    uint16_t LevelNumber = 0;
    uint16_t TimeLimit = 0;
    uint16_t QuibsRequired = 0;
    std::string Title;
    std::string Hint;
    std::string Password;
    bool Played = false;
    bool Solved = false;
    uint32_t Score = 0;
    uint16_t TimeLeft = 0;
    uint16_t BoldTime = 0;

    uint32_t BoldScore() const { return uint32_t(BoldTime) * 10 + uint32_t(LevelNumber) * 500; }
};

struct TDatFile {
    uint32_t Signature = 0;
    uint16_t LevelCount = 0;
    bool HasInfo = false;
    std::vector<TShortLevelData> Levels;
};

// A level-set file read whole at its opening; reads past its end raise the file error
// "Read beyond end of file", and moving the position never fails.
class TDatReader {
public:
    explicit TDatReader(const std::string& path);  // raises EInOutError when it cannot be read
    explicit TDatReader(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}
    size_t Size() const { return FBytes.size(); }
    size_t Position() const { return FPos; }
    void Seek(size_t position) { FPos = position; }
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadLong();
    std::string ReadBytes(size_t count);

private:
    std::vector<uint8_t> FBytes;
    size_t FPos = 0;
};

// The signature check: 0 for a file of fewer than six bytes, else the first four bytes.
uint32_t ReadSignature(TDatReader& file);
bool SignatureAccepted(uint32_t signature);

// Reads one record from the current position into level (which keeps its score fields) and
// leaves the position at the record's end as RecordSize gives it.
void ReadLevelRecord(TDatReader& file, TShortLevelData& level);

// The list entry of a level: the number, " - ", the title.
std::string LevelListEntry(const TShortLevelData& level);

// The first 16 characters of the set's file name: its section in the score file.
std::string ScoreSectionName(const std::string& levelSetPath);
// The shared score file: the Windows folder + "\QXScore.ini".
std::string ScoreFilePath();

// Lenient profile integer: the strict syntax, anything else (or a missing key) gives def.
int32_t ReadProfileInteger(const std::string& file, const std::string& section, const std::string& key,
                           int32_t def);
std::string ReadProfileString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& def);
// The same from a file read once, for many keys of one moment of the file.
int32_t ReadProfileInteger(const ProfileSnapshot& file, const std::string& section, const std::string& key,
                           int32_t def);
std::string ReadProfileString(const ProfileSnapshot& file, const std::string& section, const std::string& key,
                              const std::string& def);

// Sets a level's progress from its "Level%d" value; raises EConvertError for a completed value
// whose numbers do not convert, leaving level unchanged.
void ApplyProgressValue(const std::string& value, TShortLevelData& level);

// The info file of a set: base + ".qxi", else base + ".bold"; empty when neither exists.
std::string FindInfoFile(const std::string& levelSetPath);

// The sum over positions N of N * 500 + BoldTime * 10 (32-bit).
uint32_t BoldTotal(const TDatFile& set);

// An existing file at path, also when its name differs in case; empty when there is none.
std::string ExistingFile(const std::string& path);
