/*
 * Turns the bytes of a level-set file into level data and joins to it what the score and info
 * files hold. A TDatReader loads the file and keeps one position, which the signature check and
 * the record reader both move, so records come out in file order. Byte reads are checked against
 * the loaded size and raise an error at the end, while seeks are unchecked. The profile helpers
 * look values up in a snapshot, and ApplyProgressValue parses such a value into a level already
 * read.
 */
#include "DatFile.h"

#include "Conversions.h"
#include "files/Files.h"
#include "process/Process.h"
#include "profile/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

TDatReader::TDatReader(const std::string& path)
{
    // Opened for reading only: others may read and write the file meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError(errno);
    // Closes the descriptor on return and on every throw below. The error object takes errno
    // before this destructor runs, so close() cannot change the code reported.
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info;
    if (::fstat(fd, &info) != 0)
        throw EInOutError(errno);
    // A folder opens here but cannot be read: refused the way the old platform refused it.
    if (S_ISDIR(info.st_mode))
        throw EInOutError(EACCES);
    // The whole file in one read of the size it has now; one byte more finds its end, or finds that
    // it grew meanwhile, and the reads go on until the end they find.
    FBytes.resize(size_t(std::max<off_t>(info.st_size, 0)) + 1);
    size_t got = 0;
    for (;;) {
        // Reached only when the file has grown past the spare byte. A steady 100-byte file gets a
        // 101-byte buffer: the first read normally brings 100 bytes and the next returns 0, with
        // no doubling.
        if (got == FBytes.size())
            FBytes.resize(FBytes.size() * 2);
        const ssize_t n = ::read(fd, FBytes.data() + got, FBytes.size() - got);
        // A signal interrupted the read before any data came; nothing is lost by asking again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EInOutError(errno);
        if (n == 0)
            break;
        got += size_t(n);
    }
    // Drops the unused tail, so that Size() counts file bytes only.
    FBytes.resize(got);
}

uint8_t TDatReader::ReadByte()
{
    if (FPos >= FBytes.size())
        throw EInOutError(ReadPastEnd);
    return FBytes[FPos++];
}

uint16_t TDatReader::ReadWord()
{
    // Seek may have put the position beyond the end, where the unsigned subtraction would wrap to
    // a huge number; the first test rules that out. With a single byte left the read raises and
    // the position stays.
    if (FPos >= FBytes.size() || FBytes.size() - FPos < 2)
        throw EInOutError(ReadPastEnd);
    // Low byte first: AC AA gives 0xAAAC.
    uint16_t v = uint16_t(FBytes[FPos] | (FBytes[FPos + 1] << 8));
    FPos += 2;
    return v;
}

uint32_t TDatReader::ReadLong()
{
    // The low word must be read in its own statement, before the high one: AC AA 02 00 gives
    // 0x0002AAAC. If the second word is missing, the position has already moved by two.
    uint32_t low = ReadWord();
    return low | (uint32_t(ReadWord()) << 16);
}

std::string TDatReader::ReadBytes(size_t count)
{
    if (FPos > FBytes.size() || FBytes.size() - FPos < count)
        throw EInOutError(ReadPastEnd);
    std::string out(reinterpret_cast<const char*>(FBytes.data() + FPos), count);
    FPos += count;
    return out;
}

uint32_t ReadSignature(TDatReader& file)
{
    // The 0 returned here matches neither accepted signature, so a short file is refused without a
    // read error.
    if (file.Size() < 6)
        return 0;
    file.Seek(0);
    return file.ReadLong();
}

bool SignatureAccepted(uint32_t signature)
{
    return signature == SignatureVariant2 || signature == SignatureVariant258;
}

namespace {
// With no zero byte find gives npos, and the text is kept whole.
std::string UpToZero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }
}  // namespace

void ReadLevelRecord(TDatReader& file, TShortLevelData& level)
{
    level.RecordSize = file.ReadWord();
    // The size does not count its own two bytes: the end is measured from just after them.
    const size_t end = file.Position() + level.RecordSize;
    level.LevelNumber = file.ReadWord();
    level.TimeLimit = file.ReadWord();
    level.QuibsRequired = file.ReadWord();
    file.ReadWord();  // LayerMode
    for (int layer = 0; layer < 2; ++layer)
        if (uint16_t count = file.ReadWord())
            file.Seek(file.Position() + count);
    file.ReadWord();  // the field area's byte count; the record's size bounds the entries
    level.Title.clear();
    level.Hint.clear();
    level.Password.clear();
    bool haveTitle = false, haveHint = false, havePassword = false;
    while (file.Position() < end) {
        uint8_t type = file.ReadByte();
        uint8_t length = file.ReadByte();
        // When the type was the record's last byte, the length came from beyond the end; start is
        // then past end, and take must be 0 because end - start would wrap.
        size_t start = file.Position();
        // An entry that runs past the record's end is cut there.
        size_t take = start >= end ? 0 : std::min<size_t>(length, end - start);
        // The first entry of each type wins, even an empty one, hence flags instead of tests for
        // empty text.
        bool wanted = (type == 3 && !haveTitle) || (type == 7 && !haveHint) || (type == 6 && !havePassword);
        if (!wanted) {
            file.Seek(start + take);
            continue;
        }
        std::string text = UpToZero(file.ReadBytes(take));
        if (type == 3) {
            level.Title = text;
            haveTitle = true;
        } else if (type == 7) {
            level.Hint = text;
            haveHint = true;
        } else {
            // The zero that ends the text is stored unscrambled, so the cut comes before this
            // step. A stored 0xD8 becomes 0x41, "A".
            for (char& c : text) c = char(uint8_t(c) ^ PasswordScrambleByte);
            level.Password = text;
            havePassword = true;
        }
    }
    // Also moves back when a layer's count or the last entry's header led past the end, so the
    // next record starts where this one's size says.
    file.Seek(end);
}

std::string LevelListEntry(const TShortLevelData& level)
{
    return std::to_string(level.LevelNumber) + " - " + level.Title;
}

std::string ScoreSectionName(const std::string& levelSetPath)
{
    return ExtractFileName(levelSetPath).substr(0, 16);
}

std::string ScoreFilePath()
{
    char folder[4096];
    GetWindowsDirectory(folder, sizeof folder);
    return std::string(folder) + "/QXScore.ini";
}

// The longest value read: what the reads have always been cut to.
constexpr size_t LongestProfileValue = 65535;

std::string ReadProfileString(const ProfileSnapshot& file, const std::string& section, const std::string& key,
                              const std::string& def)
{
    // A missing key gives the default, but a key present with an empty value gives the empty text.
    const std::string* value = file.Find(section.c_str(), key.c_str());
    // The default is passed on as a zero-ended string.
    const std::string_view text = value ? std::string_view(*value) : std::string_view(def.c_str());
    return std::string(text.substr(0, LongestProfileValue));
}

int32_t ReadProfileInteger(const ProfileSnapshot& file, const std::string& section, const std::string& key,
                           int32_t def)
{
    std::string text = ReadProfileString(file, section, key, "");
    if (text.empty())
        return def;
    return TryStrToInt(text).value_or(def);
}

std::string ReadProfileString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& def)
{
    // The snapshot lives until the call has returned its own copy of the text. Each call makes a
    // new one, so reading many keys is better done with one shared snapshot.
    return ReadProfileString(ProfileSnapshot(file.c_str()), section, key, def);
}

int32_t ReadProfileInteger(const std::string& file, const std::string& section, const std::string& key,
                           int32_t def)
{
    return ReadProfileInteger(ProfileSnapshot(file.c_str()), section, key, def);
}

void ApplyProgressValue(const std::string& value, TShortLevelData& level)
{
    if (value.empty()) {
        level.Played = level.Solved = false;
        level.Score = 0;
        level.TimeLeft = 0;
        return;
    }
    size_t comma = value.find(',');
    // Text without a comma marks a level that was reached but not completed.
    if (comma == std::string::npos) {
        level.Played = true;
        level.Solved = false;
        level.Score = 0;
        level.TimeLeft = 0;
        return;
    }
    std::string rest = value.substr(comma + 1);
    size_t second = rest.find(',');
    // The score comes first; a value without a second comma fails on its (empty) time.
    int32_t score = StrToInt(second == std::string::npos ? rest : rest.substr(second + 1));
    // For "ABCD,120,1700" the rest is "120,1700": time 120, score 1700. Both numbers are converted
    // before any field is set, so an error leaves the level untouched.
    int32_t time = StrToInt(second == std::string::npos ? std::string() : rest.substr(0, second));
    level.Played = level.Solved = true;
    level.Score = uint32_t(score);
    level.TimeLeft = uint16_t(time);
}

std::string ExistingFile(const std::string& path)
{
    // The path as given comes first; only when it fails is a resolved spelling tried.
    if (FileExists(path))
        return path;
    std::string resolved = ResolvePath(path.c_str());
    return FileExists(resolved) ? resolved : std::string();
}

std::string FindInfoFile(const std::string& levelSetPath)
{
    std::string base = ChangeFileExtToNothing(levelSetPath);
    if (std::string qxi = ExistingFile(base + ".qxi"); !qxi.empty())
        return qxi;
    return ExistingFile(base + ".bold");
}

uint32_t BoldTotal(const TDatFile& set)
{
    uint32_t total = 0;
    // Counts by place in the list, not by LevelNumber as BoldScore does. Bold times 100 and 50
    // give 1500 + 1500 = 3000.
    for (size_t n = 1; n <= set.Levels.size(); ++n)
        total += uint32_t(n) * 500 + uint32_t(set.Levels[n - 1].BoldTime) * 10;
    return total;
}
