/*
 * Reads level-set files and fills GameState from them. A file is a header followed by records that
 * must be walked in order, since each is found only through the sizes of those before it. Loading
 * checks the header, skips to the record, decodes two run-length coded layers and then applies a
 * list of typed fields. The smaller readers report failure by their return value, and
 * LoadLevelOrQuit turns a failed load into an empty board, a message and an exit request. Other
 * readers can fetch the level count or a raw field area without loading a level.
 */
#include "levelset/LevelSet.h"

#include <cstring>
#include <vector>

#include "board/GameState.h"
#include "board/Screen.h"
#include "board/TileCode.h"
#include "form/BindingPlaces.h"
#include "form/FormData.h"

namespace {

// Closes the file on every way out of a reader.
class OpenFile {
public:
    OpenFile(const char* name, unsigned mode) : file_(OpenSearchedFile(name, mode)) {}
    ~OpenFile() { CloseFile(file_); }
    // A copy would close the same handle a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    FileHandle get() const { return file_; }
    bool ok() const { return file_ != NoFile; }

private:
    FileHandle file_;
};

// Joins the bytes by hand, so the result does not depend on the machine's byte order. On a short
// read value is left unchanged.
bool ReadWord(FileHandle file, uint16_t& value)
{
    uint8_t bytes[2];
    if (ReadFileBytes(file, bytes, 2) != 2)
        return false;
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

// A block of the given length, read whole; false on a short read.
bool ReadBlock(FileHandle file, uint16_t length, std::vector<uint8_t>& block)
{
    // Sized before the read, so data() has room for length bytes. A zero length succeeds without
    // touching the file.
    block.assign(length, 0);
    return length == 0 || ReadFileBytes(file, block.data(), length) == length;
}

bool ReadLengthAndBlock(FileHandle file, std::vector<uint8_t>& block)
{
    uint16_t length;
    return ReadWord(file, length) && ReadBlock(file, length, block);
}

// Reads RecordSize, LevelNumber (which must be level), TimeLimit, QuibsRequired and LayerMode
// (which must be 0 or 1).
bool ReadRecordHead(FileHandle file, uint16_t level, uint16_t& timeLimit, uint16_t& quibsRequired)
{
    // The && chain stops at the first failure, leaving later words unread and the outputs possibly
    // unset, so callers must test the result. recordSize is read only to move past it.
    uint16_t recordSize, number, layerMode;
    return ReadWord(file, recordSize) && ReadWord(file, number) && number == level && ReadWord(file, timeLimit) &&
           ReadWord(file, quibsRequired) && ReadWord(file, layerMode) && layerMode <= 1;
}

// The data of one field entry as far as it lies inside the area.
struct FieldView {
    uint8_t type;
    uint8_t declared;  // the entry's own length byte
    const uint8_t* data;
    size_t size;  // bytes of data inside the area
    size_t offset;  // of data from the start of the area
};

// Walks entries made of a type byte, a length byte and that many data bytes, until the area ends
// or visit returns false. Views point into area, so they are valid only as long as it is.
template <class Visit>
void ForEachField(const uint8_t* area, uint16_t length, Visit visit)
{
    size_t pos = 0;
    while (pos < length) {
        FieldView field;
        field.type = area[pos];
        // A type byte that ends the area has no length byte and counts as an empty entry.
        field.declared = pos + 1 < length ? area[pos + 1] : 0;
        field.offset = pos + 2;
        size_t inside = field.offset < length ? length - field.offset : 0;
        // Cuts the data to the area. With length 10, an entry at 6 that declares 5 bytes has its
        // data at 8, so only 2 bytes are visible.
        field.size = inside < field.declared ? inside : field.declared;
        field.data = area + (field.offset < length ? field.offset : length);
        if (!visit(field))
            return;
        // Moves at least two bytes each time, so even entries of length zero cannot stall the
        // loop.
        pos += 2 + field.declared;
    }
}

// Bytes at or beyond available read as zero, so a word cut in half keeps its low byte.
uint16_t WordAt(const uint8_t* bytes, size_t at, size_t available)
{
    uint16_t lo = at < available ? bytes[at] : 0;
    uint16_t hi = at + 1 < available ? bytes[at + 1] : 0;
    return static_cast<uint16_t>(lo | (hi << 8));
}

// Text up to its first zero byte (or the end of the data), cut to max characters.
void CopyText(const FieldView& field, char* out, size_t max)
{
    // out needs max + 1 bytes, since the zero byte is written after up to max characters.
    size_t n = 0;
    while (n < field.size && n < max && field.data[n] != 0) {
        out[n] = static_cast<char>(field.data[n]);
        ++n;
    }
    out[n] = '\0';
}

bool CellInBoard(uint16_t x, uint16_t y) { return x < BoardSize && y < BoardSize; }

// The links of a field, those with a coordinate beyond the board dropped, become the list.
template <class Link>
void LoadLinks(RecordList<Link>& list, const FieldView& field, uint16_t recordBytes,
               bool (*decode)(const uint8_t*, Link&))
{
    std::vector<Link> links;
    // An incomplete record at the end is ignored: 23 bytes of 10-byte records give two links.
    for (size_t at = 0; at + recordBytes <= field.size; at += recordBytes) {
        Link link;
        if (decode(field.data + at, link))
            links.push_back(link);
    }
    // Fits easily, because a field holds at most 255 bytes.
    int16_t n = static_cast<int16_t>(links.size());
    // Collecting the links first means the list grows at most once, to its final size. If it
    // cannot grow it is left empty, not partly filled.
    if (n > list.capacity && !GrowList(&list, n, sizeof(Link))) {
        list.count = 0;
        return;
    }
    for (int16_t i = 0; i < n; ++i) list[i] = links[static_cast<size_t>(i)];
    list.count = n;
}

bool DecodeTrapLink(const uint8_t* data, TrapLink& link)
{
    uint16_t w[5];
    for (int i = 0; i < 5; ++i) w[i] = WordAt(data, static_cast<size_t>(2 * i), TrapLinkFileSize);
    // The words are unsigned, so a coordinate stored as -1 arrives as 65535 and drops the link.
    // The fifth word is not checked.
    if (!CellInBoard(w[0], w[1]) || !CellInBoard(w[2], w[3]))
        return false;
    link = {static_cast<int16_t>(w[0]), static_cast<int16_t>(w[1]), static_cast<int16_t>(w[2]),
            static_cast<int16_t>(w[3]), static_cast<int16_t>(w[4])};
    return true;
}

bool DecodeClonerLink(const uint8_t* data, ClonerLink& link)
{
    uint16_t w[4];
    for (int i = 0; i < 4; ++i) w[i] = WordAt(data, static_cast<size_t>(2 * i), ClonerLinkFileSize);
    if (!CellInBoard(w[0], w[1]) || !CellInBoard(w[2], w[3]))
        return false;
    link = {static_cast<int16_t>(w[0]), static_cast<int16_t>(w[1]), static_cast<int16_t>(w[2]),
            static_cast<int16_t>(w[3])};
    return true;
}

}  // namespace

// Answers 0 for a short header, a wrong magic, a variant the form does not accept and an empty set
// alike. On success the file stands at the first record, where SkipLevelRecords must begin.
uint16_t ReadDataFileHeader(FileHandle file)
{
    uint16_t magic, variant, count;
    if (!ReadWord(file, magic) || !ReadWord(file, variant) || !ReadWord(file, count))
        return 0;
    if (magic != LevelSetMagic || !FormatVariantAccepted(variant))
        return 0;
    return count;
}

// Expects the file just past the header. Each record starts with the count of bytes after its size
// word, so reaching level 3 takes two reads and two seeks; level 1 takes none.
int SkipLevelRecords(FileHandle file, uint16_t level)
{
    for (uint16_t n = 1; n < level; ++n) {
        uint16_t recordSize;
        if (!ReadWord(file, recordSize) || SeekFile(file, recordSize, FileSeekCur) < 0)
            return 0;
    }
    return 1;
}

uint16_t GetLevelCount()
{
    OpenFile file(DataFileName(), FileOpenRead);
    return file.ok() ? ReadDataFileHeader(file.get()) : 0;
}

// A byte other than 0xFF is one cell; 0xFF starts a run of count and code, so FF 05 01 sets five
// cells to code 1. The result is the number of cells filled, and cells beyond it are Floor.
int DecodeLayerRle(const uint8_t* data, size_t length, uint8_t* layer)
{
    std::memset(layer, Floor, BoardCells);
    // Codes above HeroEast become Wall, in single cells and runs alike.
    auto cell = [](uint8_t code) { return code > HeroEast ? Wall : code; };
    int filled = 0;
    size_t pos = 0;
    while (filled < BoardCells && pos < length) {
        uint8_t b = data[pos];
        if (b != 0xFF) {
            layer[filled++] = cell(b);
            ++pos;
            continue;
        }
        if (pos + 2 >= length)
            break;  // a run without its count and code: the rest stays Floor
        // A count byte of 0 means 256. Runs that would pass the end of the layer are cut by the
        // loop below.
        int count = data[pos + 1] == 0 ? 256 : data[pos + 1];
        uint8_t code = cell(data[pos + 2]);
        pos += 3;
        while (count-- > 0 && filled < BoardCells) layer[filled++] = code;
    }
    return filled;
}

// XOR in place, up to the zero byte, so the text must already be copied and terminated.
void DescramblePassword(char* text)
{
    for (; *text; ++text) *text = static_cast<char>(static_cast<uint8_t>(*text) ^ PasswordScrambleByte);
}

// Fields apply in file order, so a later entry of a type replaces an earlier one, and a type that
// does not occur leaves its GameState value as it was. A time limit or quib count found here
// overrides the one from the record's head, which LoadLevelRecord stores first.
void ParseLevelFields(const uint8_t* area, uint16_t length)
{
    ForEachField(area, length, [area, length](const FieldView& field) {
        switch (field.type) {
        case TimeLimitField:
            // The two bytes at the data, whatever the entry's length says.
            Game->TimeLimit = static_cast<int16_t>(WordAt(area, field.offset, length));
            break;
        case QuibsRequiredField:
            Game->QuibsRequired = static_cast<int16_t>(WordAt(area, field.offset, length));
            break;
        case TitleField: CopyText(field, Game->LevelTitle, TitleMaxLength); break;
        case HintField: CopyText(field, Game->LevelHint, HintMaxLength); break;
        case PlainPasswordField: CopyText(field, Game->LevelPassword, PasswordMaxLength); break;
        case ScrambledPasswordField:
            CopyText(field, Game->LevelPassword, PasswordMaxLength);
            DescramblePassword(Game->LevelPassword);
            break;
        case TrapLinksField: LoadLinks(Game->TrapLinkList, field, TrapLinkFileSize, DecodeTrapLink); break;
        case ClonerLinksField: LoadLinks(Game->ClonerLinkList, field, ClonerLinkFileSize, DecodeClonerLink); break;
        case CreatureListField: {
            int16_t n = 0;
            for (size_t at = 0; at + 2 <= field.size && n < ListedCreatureMax; at += 2) {
                // One creature is two bytes packed into a word, x low and y high: x 3, y 2 gives 3
                // + 512 = 515. Pairs off the board are skipped and use up no slot.
                uint8_t x = field.data[at], y = field.data[at + 1];
                if (CellInBoard(x, y))
                    Game->ListedCreatures[n++] = static_cast<int16_t>(x | (y << 8));
            }
            Game->ListedCreatureCount = n;
            break;
        }
        default: break;
        }
        return true;
    });
}

// index counts from 0 over plain and scrambled password fields together. When there is no such
// field the result is 0 and password is not written.
int FindPasswordField(const uint8_t* area, uint16_t length, int index, char* password)
{
    int found = 0;
    int seen = 0;
    ForEachField(area, length, [&](const FieldView& field) {
        if (field.type != ScrambledPasswordField && field.type != PlainPasswordField)
            return true;
        if (seen++ != index)
            return true;
        CopyText(field, password, PasswordMaxLength);
        if (field.type == ScrambledPasswordField)
            DescramblePassword(password);
        found = 1;
        // Ends the walk at the match.
        return false;
    });
    return found;
}

// Writes into GameState as it goes, so a result of 0 can leave a partly loaded level;
// LoadLevelOrQuit clears the board in that case.
int LoadLevelRecord(int16_t level, const char* fileName)
{
    OpenFile file(fileName, FileOpenRead | FileShareDenyWrite);
    if (!file.ok())
        return 0;
    FileHandle f = file.get();
    uint16_t count = ReadDataFileHeader(f);
    // Stored before the checks, so LevelCount becomes 0 when the header is refused.
    Game->LevelCount = count;
    uint16_t wanted = static_cast<uint16_t>(level);
    if (count == 0 || count < wanted || !SkipLevelRecords(f, wanted))
        return 0;

    uint16_t timeLimit, quibsRequired;
    uint16_t recordSize, number, layerMode;
    if (!ReadWord(f, recordSize) || !ReadWord(f, number) || number != wanted)
        return 0;
    // Each word goes into GameState as it is read; a record cut short keeps what came before.
    if (!ReadWord(f, timeLimit))
        return 0;
    Game->TimeLimit = static_cast<int16_t>(timeLimit);
    if (!ReadWord(f, quibsRequired))
        return 0;
    Game->QuibsRequired = static_cast<int16_t>(quibsRequired);
    if (!ReadWord(f, layerMode) || layerMode > 1)
        return 0;

    std::vector<uint8_t> block;
    if (!ReadLengthAndBlock(f, block))
        return 0;
    // The cell count is ignored: a layer with too little data still loads, its remaining cells
    // Floor.
    DecodeLayerRle(block.data(), block.size(), Game->TopLayer);
    if (!ReadLengthAndBlock(f, block))
        return 0;
    DecodeLayerRle(block.data(), block.size(), Game->BottomLayer);
    if (!ReadLengthAndBlock(f, block))
        return 0;
    ParseLevelFields(block.data(), static_cast<uint16_t>(block.size()));
    return 1;
}

// The file must stand at the start of the record for level. On entry *length is the buffer's
// capacity, on success the bytes stored. An area larger than the buffer fails with nothing copied.
int ReadLevelFieldArea(FileHandle file, uint16_t level, uint8_t* buffer, uint16_t* length)
{
    uint16_t timeLimit, quibsRequired, skip;
    if (!ReadRecordHead(file, level, timeLimit, quibsRequired))
        return 0;
    // A failed move shows in the reads that follow.
    if (ReadWord(file, skip))
        SeekFile(file, skip, FileSeekCur);
    if (ReadWord(file, skip))
        SeekFile(file, skip, FileSeekCur);
    std::vector<uint8_t> area;
    if (!ReadLengthAndBlock(file, area) || area.size() > *length)
        return 0;
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!area.empty())
        std::memcpy(buffer, area.data(), area.size());
    *length = static_cast<uint16_t>(area.size());
    return 1;
}

// Zeroing the counts empties the lists without releasing their storage.
void ClearBoard()
{
    std::memset(Game->TopLayer, Floor, sizeof Game->TopLayer);
    std::memset(Game->BottomLayer, Floor, sizeof Game->BottomLayer);
    Game->SliderList.count = 0;
    Game->CreatureList.count = 0;
    Game->ToggleWallList.count = 0;
    Game->TrapLinkList.count = 0;
    Game->ClonerLinkList.count = 0;
    Game->TeleportList.count = 0;
    Game->ListedCreatureCount = 0;
}

void ReportCorruptLevelSet()
{
    char message[CorruptFileMessageBytes + 1];
    std::strncpy(message, CorruptFileMessage(), CorruptFileMessageBytes);
    // strncpy adds no zero byte when the source fills the whole width.
    message[CorruptFileMessageBytes] = '\0';
    ShowGameMessage(Windows.MainWindow, message, GameMessageStop | GameMessageOk);
    PostExitCommand();
}

int16_t LoadLevelOrQuit(int16_t level)
{
    char fileName[DataFileNameWidth + 1];
    std::strncpy(fileName, DataFileName(), DataFileNameWidth);
    fileName[DataFileNameWidth] = '\0';
    int16_t loaded = static_cast<int16_t>(LoadLevelRecord(level, fileName));
    if (!loaded) {
        // Cleared before the message, so no half-read level is in GameState while the box is open.
        ClearBoard();
        ReportCorruptLevelSet();
    }
    // Set after a failure too, so callers must go by the result, not by Level.
    Game->Level = level;
    return loaded;
}
