// qxlc: compiles level-set sources (FORMAT.md) into level-set files and dumps level-set files back
// into sources that compile to the same bytes.

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "levelset/LevelSetFormat.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Layer = std::array<uint8_t, BoardCells>;

// The position in this table is the tile code: Floor is 0, Water is 3, InertTile35 is 53 (0x35).
// Inserting or reordering names changes the meaning of every source that uses them. The 112 is
// repeated in TileByName and TileName and has to stay in step.
const char* const TileNames[112] = {
    "Floor",
    "Wall",
    "QuibItem",
    "Water",
    "Fire",
    "MaskedWall",
    "ThinWallNorth",
    "ThinWallWest",
    "ThinWallSouth",
    "ThinWallEast",
    "Block",
    "Soil",
    "Ice",
    "ForceFloorSouth",
    "ClonerBlockNorth",
    "ClonerBlockWest",
    "ClonerBlockSouth",
    "ClonerBlockEast",
    "ForceFloorNorth",
    "ForceFloorEast",
    "ForceFloorWest",
    "Exit",
    "DoorCyan",
    "DoorRed",
    "DoorGreen",
    "DoorYellow",
    "IceCornerNorthWest",
    "IceCornerNorthEast",
    "IceCornerSouthEast",
    "IceCornerSouthWest",
    "DisguisedPassage",
    "DisguisedWall",
    "ScratchCell",
    "Thief",
    "Socket",
    "ToggleButton",
    "ClonerButton",
    "ToggleWallClosed",
    "ToggleWallOpen",
    "TrapButton",
    "TurnAroundButton",
    "Teleport",
    "Bomb",
    "Trap",
    "BumpRevealedWall",
    "CreatureProofFloor",
    "SingleUseFloor",
    "HintSpot",
    "ThinWallSouthEast",
    "Cloner",
    "ForceFloorRandom",
    "HeroDrowned",
    "HeroBurned",
    "InertTile35",
    "InertTile36",
    "InertTile37",
    "CoolingBlock",
    "HeroAtExit",
    "ExitFrame2",
    "ExitFrame3",
    "HeroSwimmingNorth",
    "HeroSwimmingWest",
    "HeroSwimmingSouth",
    "HeroSwimmingEast",
    "LeftFirstCreatureNorth",
    "LeftFirstCreatureWest",
    "LeftFirstCreatureSouth",
    "LeftFirstCreatureEast",
    "FireproofCreatureNorth",
    "FireproofCreatureWest",
    "FireproofCreatureSouth",
    "FireproofCreatureEast",
    "BackAndForthCreatureNorth",
    "BackAndForthCreatureWest",
    "BackAndForthCreatureSouth",
    "BackAndForthCreatureEast",
    "StraightOnlyCreatureNorth",
    "StraightOnlyCreatureWest",
    "StraightOnlyCreatureSouth",
    "StraightOnlyCreatureEast",
    "WaterproofCreatureNorth",
    "WaterproofCreatureWest",
    "WaterproofCreatureSouth",
    "WaterproofCreatureEast",
    "ChasingCreatureNorth",
    "ChasingCreatureWest",
    "ChasingCreatureSouth",
    "ChasingCreatureEast",
    "RandomTurnCreatureNorth",
    "RandomTurnCreatureWest",
    "RandomTurnCreatureSouth",
    "RandomTurnCreatureEast",
    "WanderingCreatureNorth",
    "WanderingCreatureWest",
    "WanderingCreatureSouth",
    "WanderingCreatureEast",
    "RightFirstCreatureNorth",
    "RightFirstCreatureWest",
    "RightFirstCreatureSouth",
    "RightFirstCreatureEast",
    "KeyCyan",
    "KeyRed",
    "KeyGreen",
    "KeyYellow",
    "Flippers",
    "FireBoots",
    "IceBoots",
    "ForceFloorBoots",
    "HeroNorth",
    "HeroWest",
    "HeroSouth",
    "HeroEast",
};

// Used in both directions: compile turns the character into the tile, dump turns the tile back
// into the character. Characters and tiles each stand here once, which is what makes the way back
// unambiguous. A name has to be spelled exactly as in TileNames. '#' can mean Wall because map
// rows are not split into tokens, so no comment is looked for in them.
const std::pair<char, const char*> BuiltInLegend[] = {
    {'.', "Floor"},
    {'#', "Wall"},
    {'*', "QuibItem"},
    {'~', "Water"},
    {'F', "Fire"},
    {'B', "Block"},
    {'k', "CoolingBlock"},
    {',', "Soil"},
    {'_', "Ice"},
    {'E', "Exit"},
    {'v', "ForceFloorSouth"},
    {'^', "ForceFloorNorth"},
    {'>', "ForceFloorEast"},
    {'<', "ForceFloorWest"},
    {'?', "ForceFloorRandom"},
    {'c', "KeyCyan"},
    {'r', "KeyRed"},
    {'g', "KeyGreen"},
    {'y', "KeyYellow"},
    {'C', "DoorCyan"},
    {'R', "DoorRed"},
    {'G', "DoorGreen"},
    {'Y', "DoorYellow"},
    {'f', "Flippers"},
    {'h', "FireBoots"},
    {'j', "IceBoots"},
    {'s', "ForceFloorBoots"},
    {'S', "Socket"},
    {'t', "Thief"},
    {'o', "Teleport"},
    {'b', "Bomb"},
    {'U', "Trap"},
    {'u', "TrapButton"},
    {'=', "ToggleWallClosed"},
    {'-', "ToggleWallOpen"},
    {'x', "ToggleButton"},
    {'N', "Cloner"},
    {'n', "ClonerButton"},
    {'a', "TurnAroundButton"},
    {'i', "HintSpot"},
    {'@', "HeroSouth"},
};

using Legend = std::map<char, uint8_t>;

// A number in decimal, or in hex after "0x": a leading zero is no octal.
std::optional<unsigned long> ParseNumber(const std::string& text)
{
    // A bare "0x" is too short to count as hex. It is then tried as decimal, stops at the x and is
    // refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // strtoul by itself would take leading blanks and signs, so "-1" has to be turned away here.
    if (digits.empty() || !std::isxdigit(static_cast<unsigned char>(digits[0])))
        return std::nullopt;
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (*end != '\0' || errno)
        return std::nullopt;
    return v;
}

// Names are compared first, exactly and with case. Anything else may be a number up to 255, so
// "Water", "3" and "0x03" all give code 3.
std::optional<uint8_t> TileByName(const std::string& name)
{
    for (int i = 0; i < 112; ++i)
        if (name == TileNames[i])
            return static_cast<uint8_t>(i);
    if (auto v = ParseNumber(name); v && *v <= 0xFF)
        return static_cast<uint8_t>(*v);
    return std::nullopt;
}

// The way back from TileByName: a code past the table comes out as hex, such as 0x70 for 112,
// which TileByName reads as the same code.
std::string TileName(uint8_t code)
{
    if (code < 112)
        return TileNames[code];
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// The lookup result is dereferenced unchecked, so each name in BuiltInLegend must be known to
// TileByName.
Legend MakeBuiltInLegend()
{
    Legend legend;
    for (auto& [c, name] : BuiltInLegend) legend[c] = *TileByName(name);
    return legend;
}

// ---------------------------------------------------------------- layers

Bytes EncodeLayer(const Layer& cells)
{
    Bytes out;
    int i = 0;
    while (i < BoardCells) {
        // Runs are cut at 256 cells, the most that one count byte can express.
        int run = 1;
        while (i + run < BoardCells && cells[i + run] == cells[i] && run < 256) ++run;
        uint8_t code = cells[i];
        // A packed run takes three bytes, so it saves space from four equal cells on: five cells
        // of code 1 become FF 05 01, while three stay 01 01 01. The code 0xFF is packed even when
        // it stands alone, because a bare FF would be read as the start of a run.
        if (run >= 4 || code == 0xFF) {
            out.push_back(0xFF);
            // A count of 256 does not fit a byte and is stored as 0. A layer of nothing but floor
            // is thus four times FF 00 00, twelve bytes.
            out.push_back(static_cast<uint8_t>(run == 256 ? 0 : run));
            out.push_back(code);
        } else {
            out.insert(out.end(), static_cast<size_t>(run), code);
        }
        i += run;
    }
    return out;
}

// Decodes a block exactly as stored (no code checks); false when it does not fill 1024 cells.
bool DecodeLayer(const Bytes& block, Layer& cells)
{
    cells.fill(0);
    int filled = 0;
    size_t pos = 0;
    // Stops as soon as the layer is full, so bytes left over in the block do not make it fail.
    // DumpLevel finds those by encoding the cells again and comparing.
    while (filled < BoardCells && pos < block.size()) {
        if (block[pos] != 0xFF) {
            cells[filled++] = block[pos++];
            continue;
        }
        // A run needs its count and its code after the FF; a block that ends before them is
        // refused.
        if (pos + 2 >= block.size())
            return false;
        int n = block[pos + 1] == 0 ? 256 : block[pos + 1];
        // The second condition cuts a run that would reach past the last cell, which keeps the
        // write inside the array.
        for (int k = 0; k < n && filled < BoardCells; ++k) cells[filled++] = block[pos + 2];
        pos += 3;
    }
    return filled == BoardCells;
}

// Low byte first: 0x1234 is stored as 34 12. Reader::Word puts it together the same way.
void PutWord(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// ---------------------------------------------------------------- compile

struct Token {
    std::string text;
    // Tells the text "," from a separating comma and the text "12" from a number; Number, Hex,
    // Text and Groups all decide by it.
    bool quoted = false;
};

// Holds the whole source as lines and walks through it with one shared position, next_. Run takes
// the statements outside levels, Level those up to 'end', and Map the rows of a map, each moving
// next_ on. The first error ends the work by exception, so no partial result comes out.
class Compiler {
public:
    Compiler(std::string name, std::istream& in) : name_(std::move(name))
    {
        std::string line;
        while (std::getline(in, line)) {
            // getline leaves the carriage return of a CRLF line in place; without this it would
            // end up in the last word or behind a closing quote.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
        }
    }

    // Collects levels and raw bytes as chunks in source order and puts the header in front at the
    // end, since the level count is known only then. Raw chunks do not count as levels.
    Bytes Run()
    {
        Legend global = MakeBuiltInLegend();
        std::vector<Bytes> chunks;
        int levels = 0;
        uint16_t magic = LevelSetMagic, variant = 2;
        // A count given in the source wins over the number of levels found, so a header that
        // disagrees with its content can be written too.
        std::optional<uint16_t> count;
        bool header = true;
        while (next_ < lines_.size()) {
            auto tokens = Tokens(lines_[next_]);
            // Moved on before the statement is handled: next_ is then the line's number counted
            // from 1, which Fail prints, and Level and Map can go straight on with the following
            // line.
            ++next_;
            if (tokens.empty())
                continue;
            const std::string& word = tokens[0].text;
            if (word == "variant")
                variant = Word(tokens, 1);
            else if (word == "magic")
                magic = Word(tokens, 1);
            else if (word == "count")
                count = Word(tokens, 1);
            else if (word == "noheader")
                header = false;
            else if (word == "legend")
                ParseLegend(global);
            else if (word == "raw")
                chunks.push_back(Hex(tokens, 1));
            else if (word == "level") {
                ++levels;
                // The number after 'level' is optional and just a check: "level 3" on the second
                // level is an error. The number stored in the record is set by 'number' inside the
                // level.
                if (tokens.size() > 1 && Number(tokens, 1, 0xFFFF) != static_cast<unsigned>(levels))
                    Fail("level " + tokens[1].text + " stands at position " + std::to_string(levels));
                // The level gets the global legend as it stands here, so legend lines further down
                // do not affect it.
                chunks.push_back(Level(static_cast<uint16_t>(levels), global));
            } else
                Fail("unknown statement '" + word + "'");
        }
        Bytes out;
        if (header) {
            PutWord(out, magic);
            PutWord(out, variant);
            PutWord(out, count ? *count : static_cast<uint16_t>(levels));
        }
        for (auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
        return out;
    }

private:
    // Throws, and main turns the exception into a message and exit status 1. Being noreturn, it
    // lets callers go on without an else, for example to dereference a value they have just
    // checked.
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw std::runtime_error(name_ + ":" + std::to_string(next_) + ": " + message);
    }

    // Splits a line into bare words, commas and quoted texts. "1 2,3" gives 1, 2, a comma and 3,
    // with or without blanks around the comma. An empty line gives no tokens, which callers take
    // as nothing to do.
    std::vector<Token> Tokens(const std::string& line) const
    {
        std::vector<Token> tokens;
        size_t i = 0;
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A '#' starts a comment only as the first character that is not blank; later in the line
        // it is part of a word.
        if (i < line.size() && line[i] == '#')
            return tokens;
        while (i < line.size()) {
            char c = line[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == ',') {
                tokens.push_back({",", false});
                ++i;
            } else if (c == '"') {
                Token t{"", true};
                ++i;
                for (;;) {
                    if (i >= line.size())
                        Fail("text without its closing quote");
                    char d = line[i++];
                    if (d == '"')
                        break;
                    if (d != '\\') {
                        t.text += d;
                        continue;
                    }
                    if (i >= line.size())
                        Fail("escape at the end of the line");
                    char e = line[i++];
                    if (e == '"' || e == '\\') {
                        t.text += e;
                    } else if (e == 'x' && i + 2 <= line.size() &&
                               std::isxdigit(static_cast<unsigned char>(line[i])) &&
                               std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                        // Takes exactly two digits, so \x41B means "AB". Both were checked above,
                        // so stoi has a valid number to read.
                        t.text += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
                        i += 2;
                    } else {
                        Fail("unknown escape");
                    }
                }
                tokens.push_back(t);
            } else {
                size_t start = i;
                while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != ',' &&
                       line[i] != '"')
                    ++i;
                tokens.push_back({line.substr(start, i - start), false});
                // A legend line names its character itself, whatever it is.
                if (tokens.size() == 1 && tokens[0].text == "legend")
                    return tokens;
            }
        }
        return tokens;
    }

    // Returns the token at i as a number from 0 to max, both included. Quoted text is refused even
    // when it holds digits.
    unsigned long Number(const std::vector<Token>& t, size_t i, unsigned long max) const
    {
        if (i >= t.size() || t[i].quoted)
            Fail("a number is missing");
        auto v = ParseNumber(t[i].text);
        if (!v || *v > max)
            Fail("'" + t[i].text + "' is not a number from 0 to " + std::to_string(max));
        return *v;
    }

    // The number has to be the last token: "time 5 6" is an error and not a silent 5.
    uint16_t Word(const std::vector<Token>& t, size_t i) const
    {
        if (t.size() > i + 1)
            Fail("one number expected");
        return static_cast<uint16_t>(Number(t, i, 0xFFFF));
    }

    // Joins the tokens before pairing the digits, so "FF 05 01" and "FF0501" are the same three
    // bytes. No tokens at all give an empty result, which a bare 'toprle' or 'field 9' relies on.
    Bytes Hex(const std::vector<Token>& t, size_t from) const
    {
        std::string digits;
        for (size_t i = from; i < t.size(); ++i) {
            if (t[i].quoted)
                Fail("hex digits expected");
            digits += t[i].text;
        }
        if (digits.size() % 2)
            Fail("hex digits come in pairs");
        Bytes out;
        for (size_t i = 0; i < digits.size(); i += 2) {
            // stoi alone would accept a sign or stop quietly at a wrong second character, so both
            // are tested first.
            if (!std::isxdigit(static_cast<unsigned char>(digits[i])) ||
                !std::isxdigit(static_cast<unsigned char>(digits[i + 1])))
                Fail("'" + digits.substr(i, 2) + "' is not a hex byte");
            out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        }
        return out;
    }

    std::string Text(const std::vector<Token>& t) const
    {
        if (t.size() != 2 || !t[1].quoted)
            Fail("one quoted text expected");
        return t[1].text;
    }

    // Groups of n numbers separated by commas.
    std::vector<std::vector<unsigned long>> Groups(const std::vector<Token>& t, size_t n, unsigned long max) const
    {
        // Starts with one open group and opens another at each comma. A statement without numbers,
        // or with a comma at its end, therefore leaves an empty group, which the size check below
        // refuses.
        std::vector<std::vector<unsigned long>> groups(1);
        for (size_t i = 1; i < t.size(); ++i) {
            if (t[i].text == "," && !t[i].quoted) {
                groups.emplace_back();
                continue;
            }
            groups.back().push_back(Number(t, i, max));
        }
        for (auto& g : groups)
            if (g.size() != n)
                Fail("groups of " + std::to_string(n) + " numbers expected");
        return groups;
    }

    // Reads the raw line, because Tokens stops after the word 'legend': the character may be a
    // quote or a comma, which would not survive splitting. "legend A Water" maps A to 3. A later
    // entry replaces an earlier one, built-in ones included. White space is skipped in front of
    // the character and so cannot be one itself.
    void ParseLegend(Legend& legend) const
    {
        // next_ has already moved past this line, hence the minus one.
        const std::string& line = lines_[next_ - 1];
        size_t i = line.find("legend") + 6;
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size())
            Fail("legend needs a character and a tile");
        char c = line[i++];
        std::string name = line.substr(i);
        // A name of nothing but blanks gives npos and becomes the empty string, which TileByName
        // does not know.
        size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
        name = a == std::string::npos ? "" : name.substr(a, b - a + 1);
        auto code = TileByName(name);
        if (!code)
            Fail("unknown tile '" + name + "'");
        legend[c] = *code;
    }

    // Takes the next 32 lines as they are, so neither comments nor blank lines can stand between
    // the rows. Cells are stored row by row: row 2, column 5 is cell 69.
    Layer Map(const Legend& legend)
    {
        Layer cells{};
        for (int row = 0; row < 32; ++row) {
            if (next_ >= lines_.size())
                Fail("the map needs 32 rows");
            // Moves on before the checks, so an error names the row it is about. Blanks at the end
            // of the row are dropped before its length is measured.
            std::string line = lines_[next_++];
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
            if (line.size() != 32)
                Fail("a map row has 32 characters, this one " + std::to_string(line.size()));
            for (int x = 0; x < 32; ++x) {
                auto it = legend.find(line[static_cast<size_t>(x)]);
                if (it == legend.end())
                    Fail(std::string("character '") + line[static_cast<size_t>(x)] + "' is not in the legend");
                cells[static_cast<size_t>(row * 32 + x)] = it->second;
            }
        }
        return cells;
    }

    // The length is a single byte and is not checked here: callers must pass at most 255 bytes.
    static void AddField(Bytes& area, uint8_t type, const Bytes& data)
    {
        area.push_back(type);
        area.push_back(static_cast<uint8_t>(data.size()));
        area.insert(area.end(), data.begin(), data.end());
    }

    // Makes the data of a text field: the characters, scrambled on request, and a closing zero
    // that stays unscrambled. The zero counts towards the 255 bytes, so 254 characters fit.
    Bytes TextData(const std::string& text, bool scramble) const
    {
        Bytes data;
        for (char ch : text) {
            auto b = static_cast<uint8_t>(ch);
            // This one character XORed with itself gives 0, which would end the stored text too
            // early.
            if (scramble && b == PasswordScrambleByte) {
                char shown[8];
                std::snprintf(shown, sizeof shown, "0x%02X", PasswordScrambleByte);
                Fail(std::string("a scrambled password cannot hold the character ") + shown);
            }
            data.push_back(scramble ? static_cast<uint8_t>(b ^ PasswordScrambleByte) : b);
        }
        data.push_back(0);
        if (data.size() > 255)
            Fail("a field holds at most 255 bytes");
        return data;
    }

    // Builds one whole record from the lines up to 'end'. Fields go into the area in source order
    // and may repeat. What the source leaves out gets a default: the position as number, zeros for
    // the other values, floor for a missing layer and the computed size.
    Bytes Level(uint16_t position, const Legend& global)
    {
        // A copy, so legend lines inside the level end with it.
        Legend legend = global;
        // These stay empty unless given, which keeps "not given" apart from a given 0.
        std::optional<uint16_t> number, size;
        uint16_t time = 0, quibs = 0, layerMode = 0;
        std::optional<Bytes> top, bottom;
        bool topRaw = false, bottomRaw = false;
        Bytes area;
        std::vector<std::string> given;  // the record values so far: each stands once at most
        auto once = [&](const std::string& w) {
            if (std::find(given.begin(), given.end(), w) != given.end())
                Fail("'" + w + "' is given twice");
            given.push_back(w);
        };
        for (;;) {
            if (next_ >= lines_.size())
                Fail("level without its 'end'");
            auto t = Tokens(lines_[next_]);
            ++next_;
            if (t.empty())
                continue;
            const std::string& w = t[0].text;
            // A map may be given once, while stored bytes may be spread over several lines that
            // are appended in order, as HexLines writes 32 bytes to a line. Mixing the two forms
            // for one layer fails in either order.
            auto layer = [&](std::optional<Bytes>& target, bool& raw, bool rle) {
                if (rle) {
                    if (target && !raw)
                        Fail("the layer is given twice");
                    raw = true;
                    Bytes more = Hex(t, 1);
                    // Set even when the line has no bytes, so a layer stored as an empty block
                    // stays empty and is not filled with floor below.
                    if (!target)
                        target = Bytes();
                    target->insert(target->end(), more.begin(), more.end());
                } else {
                    if (target)
                        Fail("the layer is given twice");
                    if (t.size() != 1)
                        Fail("the map starts on the next line");
                    // Uses the legend as it stands now: legend lines for a map must come before
                    // it.
                    target = EncodeLayer(Map(legend));
                }
            };
            if (w == "end")
                break;
            else if (w == "time") {
                once(w);
                time = Word(t, 1);
            } else if (w == "quibs") {
                once(w);
                quibs = Word(t, 1);
            } else if (w == "layermode") {
                once(w);
                layerMode = Word(t, 1);
            } else if (w == "number") {
                once(w);
                number = Word(t, 1);
            } else if (w == "size") {
                once(w);
                size = Word(t, 1);
            } else if (w == "legend")
                ParseLegend(legend);
            else if (w == "top" || w == "toprle")
                layer(top, topRaw, w == "toprle");
            else if (w == "bottom" || w == "bottomrle")
                layer(bottom, bottomRaw, w == "bottomrle");
            else if (w == "title")
                AddField(area, TitleField, TextData(Text(t), false));
            else if (w == "hint")
                AddField(area, HintField, TextData(Text(t), false));
            else if (w == "password")
                AddField(area, ScrambledPasswordField, TextData(Text(t), true));
            else if (w == "plainpassword")
                AddField(area, PlainPasswordField, TextData(Text(t), false));
            else if (w == "timefield" || w == "quibsfield") {
                Bytes data;
                PutWord(data, Word(t, 1));
                AddField(area, w == "timefield" ? TimeLimitField : QuibsRequiredField, data);
            } else if (w == "traps" || w == "cloners" || w == "creatures") {
                // Numbers in a group: five for a trap link, four for a cloner link, two for a
                // creature. Links store each number as a word, creatures as a byte, so one field
                // holds at most 25 traps (250 bytes), 31 cloners (248) or 127 creatures (254).
                size_t n = w == "traps" ? 5 : w == "cloners" ? 4 : 2;
                Bytes data;
                for (auto& g : Groups(t, n, n == 2 ? 0xFF : 0xFFFF))
                    for (unsigned long v : g) {
                        if (n == 2)
                            data.push_back(static_cast<uint8_t>(v));
                        else
                            PutWord(data, static_cast<uint16_t>(v));
                    }
                if (data.size() > 255)
                    Fail("a field holds at most 255 bytes");
                AddField(area,
                         w == "traps"     ? TrapLinksField
                         : w == "cloners" ? ClonerLinksField
                                          : CreatureListField,
                         data);
            } else if (w == "field") {
                if (t.size() < 2)
                    Fail("field needs a type");
                // Any type from 0 to 255 is taken, with any data that fits, so fields without a
                // statement of their own can be written as well.
                auto type = static_cast<uint8_t>(Number(t, 1, 0xFF));
                Bytes data = Hex(t, 2);
                if (data.size() > 255)
                    Fail("a field holds at most 255 bytes");
                AddField(area, type, data);
            } else if (w == "area") {
                // Goes into the area without a type or length, which is how DumpFields hands over
                // an end that does not parse as fields.
                Bytes more = Hex(t, 1);
                area.insert(area.end(), more.begin(), more.end());
            } else
                Fail("unknown statement '" + w + "' in a level");
        }
        // All zeros, and code 0 is Floor.
        Layer floor{};
        if (!top)
            top = EncodeLayer(floor);
        if (!bottom)
            bottom = EncodeLayer(floor);
        // Each block is preceded by its length in one word, which sets this limit.
        for (const Bytes* block : {&*top, &*bottom, &area})
            if (block->size() > 0xFFFF)
                Fail("a block of a record holds at most 65535 bytes");
        // The size leaves out its own word. The 14 bytes are four words of values and three block
        // lengths. A level with two floor layers and no fields has 14 + 12 + 12 = 38.
        size_t trueSize = 14 + top->size() + bottom->size() + area.size();
        // A size given in the source is written as it is, so the true one need not fit a word
        // then.
        if (!size && trueSize > 0xFFFF)
            Fail("the record is longer than 65535 bytes");
        // Dump reads the words and blocks back in exactly this order; the two have to change
        // together.
        Bytes out;
        PutWord(out, size ? *size : static_cast<uint16_t>(trueSize));
        PutWord(out, number ? *number : position);
        PutWord(out, time);
        PutWord(out, quibs);
        PutWord(out, layerMode);
        for (const Bytes* block : {&*top, &*bottom, &area}) {
            PutWord(out, static_cast<uint16_t>(block->size()));
            out.insert(out.end(), block->begin(), block->end());
        }
        return out;
    }

    std::string name_;
    std::vector<std::string> lines_;
    // Index of the next line to read, and so also the number, counted from 1, of the line last
    // taken.
    size_t next_ = 0;
};

// ---------------------------------------------------------------- dump

std::string HexText(const uint8_t* data, size_t n)
{
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", data[i]);
        s += b;
    }
    return s;
}

// Writes nothing for zero bytes; 40 bytes give a line of 32 and a line of 8. The statements used
// with it append line after line, so the split does not change the result.
void HexLines(std::ostream& out, const std::string& indent, const std::string& word, const uint8_t* data, size_t n)
{
    for (size_t i = 0; i < n; i += 32)
        out << indent << word << " " << HexText(data + i, std::min<size_t>(32, n - i)) << "\n";
}

// Writes text so that Tokens reads the same bytes back. Bytes outside printable ASCII become \x
// with two digits, so a digit that follows is not drawn into the escape.
std::string Quoted(const uint8_t* data, size_t n)
{
    std::string s = "\"";
    char b[8];
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = data[i];
        if (c == '"' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c >= 0x20 && c <= 0x7E) {
            s += static_cast<char>(c);
        } else {
            std::snprintf(b, sizeof b, "\\x%02X", c);
            s += b;
        }
    }
    return s + "\"";
}

struct Reader {
    // A reference: the bytes must outlive the reader. It also means a reader can be copied but not
    // assigned.
    const Bytes& data;
    size_t pos;
    bool Word(uint16_t& v)
    {
        // At the end of the data neither v nor pos changes.
        if (pos + 2 > data.size())
            return false;
        v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return true;
    }
    bool Block(Bytes& b)
    {
        // When the length was read but the block is cut short, pos is already past the length.
        // After a failure the reader is no longer at a usable place, so Dump reads each record
        // with a copy.
        uint16_t n;
        if (!Word(n) || pos + n > data.size())
            return false;
        b.assign(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(pos + n));
        pos += n;
        return true;
    }
};

struct Record {
    // The size as stored, which may differ from what the blocks add up to; DumpLevel compares the
    // two.
    uint16_t size, number, time, quibs, layerMode;
    Bytes top, bottom, area;
};

// Writes each field with the most readable statement that compiles back to the same bytes, and
// falls back to 'field' with hex digits when the data does not have the shape its type suggests.
void DumpFields(std::ostream& out, const Bytes& area)
{
    size_t pos = 0;
    while (pos < area.size()) {
        // A field whose type, length or data would run past the end stops the reading, and
        // everything from there on is written as raw 'area' bytes.
        if (pos + 2 > area.size() || pos + 2 + area[pos + 1] > area.size()) {
            HexLines(out, "  ", "area", area.data() + pos, area.size() - pos);
            return;
        }
        uint8_t type = area[pos], n = area[pos + 1];
        const uint8_t* d = area.data() + pos + 2;
        pos += 2 + n;
        // Text is data whose one zero is its last byte, as TextData makes it. A zero further in,
        // or none at the end, would not come back the same from a quoted text. A single zero byte
        // counts as the empty text.
        bool text = n > 0 && d[n - 1] == 0 && std::memchr(d, 0, n - 1u) == nullptr;
        if (text && (type == TitleField || type == HintField || type == PlainPasswordField)) {
            out << "  "
                << (type == TitleField  ? "title "
                    : type == HintField ? "hint "
                                        : "plainpassword ")
                << Quoted(d, n - 1u) << "\n";
        } else if (text && type == ScrambledPasswordField) {
            Bytes plain(d, d + n - 1);
            // XOR with the same byte undoes the scrambling. As no stored zero comes before the
            // last byte, the plain text cannot hold the one character that TextData refuses.
            for (auto& c : plain) c ^= PasswordScrambleByte;
            out << "  password " << Quoted(plain.data(), plain.size()) << "\n";
        } else if ((type == TimeLimitField || type == QuibsRequiredField) && n == 2) {
            out << "  " << (type == TimeLimitField ? "timefield " : "quibsfield ") << (d[0] | (d[1] << 8)) << "\n";
        } else if ((type == TrapLinksField && n % TrapLinkFileSize == 0 && n) ||
                   (type == ClonerLinksField && n % ClonerLinkFileSize == 0 && n) ||
                   (type == CreatureListField && n % 2 == 0 && n)) {
            out << "  " << (type == TrapLinksField ? "traps" : type == ClonerLinksField ? "cloners" : "creatures");
            size_t group = type == TrapLinksField     ? TrapLinkFileSize
                           : type == ClonerLinksField ? ClonerLinkFileSize
                                                      : 2;
            for (size_t g = 0; g < n; g += group) {
                if (g)
                    out << ",";
                // k counts bytes: creatures step by one, links by two, with the low byte first.
                for (size_t k = 0; k < group; k += type == CreatureListField ? 1 : 2)
                    out << " " << (type == CreatureListField ? d[g + k] : (d[g + k] | (d[g + k + 1] << 8)));
            }
            out << "\n";
        } else {
            // The cast makes the type print as a number, where a uint8_t would print as a
            // character.
            out << "  field " << int(type) << (n ? " " : "") << HexText(d, n) << "\n";
        }
    }
}

// Writes one level so that compiling it gives the same record. Values equal to the compiler's
// defaults, such as the number, the size or a layer of floor, are left out. The characters for
// both layers are settled before anything that depends on them is printed.
void DumpLevel(std::ostream& out, int position, const Record& r)
{
    static const Legend builtIn = MakeBuiltInLegend();
    out << "level " << position << "\n";
    if (r.number != position)
        out << "  number " << r.number << "\n";
    out << "  time " << r.time << "\n  quibs " << r.quibs << "\n";
    if (r.layerMode)
        out << "  layermode " << r.layerMode << "\n";
    // The same sum as in Level, so a size line appears only when the stored size disagrees with
    // it.
    size_t trueSize = 14 + r.top.size() + r.bottom.size() + r.area.size();
    if (r.size != trueSize)
        out << "  size " << r.size << "\n";

    std::map<uint8_t, char> chars;
    // The built-in legend turned round, from code to character.
    for (auto& [c, code] : builtIn) chars.emplace(code, c);
    // Letters and digits first, so dumped maps stay readable.
    std::string order = "ADHIJKLMOPQTVWXZdelmpqwz0123456789";
    // Starts after the space, because a legend line cannot name a blank and Map drops blanks at
    // the end of a row.
    for (int c = 0x21; c < 0x7F; ++c) order += static_cast<char>(c);
    std::string pool;
    // Skips built-in characters and repeats. Of the 94 printable characters 41 are built in, which
    // leaves 53 for other tiles in one level.
    for (char c : order)
        if (!builtIn.count(c) && pool.find(c) == std::string::npos)
            pool += c;
    std::vector<std::pair<char, uint8_t>> added;

    const Layer floor{};
    auto mapOf = [&](const Bytes& block, Layer& cells) {
        // A layer is shown as a map only if encoding it again gives the stored bytes. A block that
        // packs a run of three, or has bytes left over, decodes well but would compile to
        // something else, so it is kept as stored bytes.
        if (!DecodeLayer(block, cells) || EncodeLayer(cells) != block)
            return false;
        // New characters are gathered here first and taken over only when the whole layer fits. A
        // layer that runs out of characters thus uses none up and leaves no legend lines behind.
        std::map<uint8_t, char> extra;
        for (uint8_t code : cells)
            if (!chars.count(code) && !extra.count(code)) {
                if (added.size() + extra.size() >= pool.size())
                    return false;
                // Both layers draw on one pool, so the index counts the characters already given
                // out and those waiting in this layer.
                extra[code] = pool[added.size() + extra.size()];
            }
        for (auto& [code, c] : extra) {
            chars[code] = c;
            added.emplace_back(c, code);
        }
        return true;
    };
    Layer top, bottom;
    // Both layers have to go through mapOf before the legend is printed, since legend lines must
    // stand above the maps that use them. The top layer goes first and has first call on the pool.
    bool topMap = mapOf(r.top, top), bottomMap = mapOf(r.bottom, bottom);
    for (auto& [c, code] : added) out << "  legend " << c << " " << TileName(code) << "\n";
    DumpFields(out, r.area);
    auto layer = [&](const char* word, bool isMap, const Layer& cells, const Bytes& block) {
        // The compiler fills in a missing layer with floor, encoded just as this block is.
        if (isMap && cells == floor)
            return;
        if (!isMap) {
            HexLines(out, "  ", std::string(word) + "rle", block.data(), block.size());
            // HexLines writes nothing for an empty block, so the bare word is needed; without it
            // the layer would compile to floor.
            if (block.empty())
                out << "  " << word << "rle\n";
            return;
        }
        out << "  " << word << "\n";
        for (int y = 0; y < 32; ++y) {
            // Each code of a mapped layer has a character by now, either built in or added by
            // mapOf.
            for (int x = 0; x < 32; ++x) out << chars[cells[static_cast<size_t>(y * 32 + x)]];
            out << "\n";
        }
    };
    layer("top", topMap, top, r.top);
    layer("bottom", bottomMap, bottom, r.bottom);
    out << "end\n";
}

// Writes the header, the records that can be read whole, and the remaining bytes as 'raw'. Damaged
// or foreign data is therefore kept rather than refused.
void Dump(const Bytes& data, std::ostream& out)
{
    out << "# level-set source written by qxlc dump\n";
    // Fewer than six bytes cannot hold the three header words, so all of them go out as raw bytes,
    // and 'noheader' keeps the compiler from adding a header.
    if (data.size() < 6) {
        out << "noheader\n";
        HexLines(out, "", "raw", data.data(), data.size());
        return;
    }
    Reader in{data, 0};
    uint16_t magic, variant, count;
    // The results need no check, as the size test above guarantees these six bytes.
    in.Word(magic);
    in.Word(variant);
    in.Word(count);
    std::vector<Record> records;
    while (records.size() < count) {
        // The record is read with a copy, and the position is taken over after success. A record
        // that breaks off leaves in.pos at its start, so all its bytes reach the 'raw' lines at
        // the end.
        Reader r = in;
        Record rec;
        if (!r.Word(rec.size) || !r.Word(rec.number) || !r.Word(rec.time) || !r.Word(rec.quibs) ||
            !r.Word(rec.layerMode) || !r.Block(rec.top) || !r.Block(rec.bottom) || !r.Block(rec.area))
            break;
        records.push_back(std::move(rec));
        in.pos = r.pos;
    }
    if (magic != LevelSetMagic)
        out << "magic 0x" << std::hex << std::uppercase << magic << std::dec << "\n";
    out << "variant " << variant << "\n";
    // The compiler would count the levels itself; the line is needed when the header promises more
    // records than could be read.
    if (count != records.size())
        out << "count " << count << "\n";
    for (size_t i = 0; i < records.size(); ++i) DumpLevel(out, static_cast<int>(i + 1), records[i]);
    // Has to come after the levels, because the compiler puts chunks into the file in source
    // order.
    HexLines(out, "", "raw", data.data() + in.pos, data.size() - in.pos);
}

// ---------------------------------------------------------------- files

bool ReadAll(const char* path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file is no error: content is then empty and the result is true.
    std::ostringstream s;
    s << in.rdbuf();
    content = s.str();
    return true;
}

// Writes beside the target and renames at the end, so an existing file keeps its content until the
// new one is complete.
bool WriteAll(const std::string& path, const std::string& content)
{
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(content.data(), static_cast<std::streamsize>(content.size())))
            return false;
        // The last buffered bytes are written on closing, so success can be judged only after it.
        out.close();
        if (!out)
            return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Wrong arguments end with 2, and failures in the work itself with 1.
int Usage()
{
    std::cerr << "usage: qxlc compile IN.txt OUT.dat\n       qxlc dump IN.dat [OUT.txt]\n";
    return 2;
}

}  // namespace

// The whole result is built in memory before the output is opened, so a source that does not
// compile leaves an existing output file alone.
int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    std::string content;
    // compile needs an output path, while dump may go without one and then prints.
    if ((command == "compile" && argc == 4) || (command == "dump" && (argc == 3 || argc == 4))) {
        if (!ReadAll(argv[2], content)) {
            std::cerr << "qxlc: cannot read " << argv[2] << "\n";
            return 1;
        }
    } else {
        return Usage();
    }
    std::string result;
    if (command == "compile") {
        std::istringstream in(content);
        // Covers the reading of the source and its compilation: each Fail arrives here with the
        // file name and line number already in its message.
        try {
            Bytes bytes = Compiler(argv[2], in).Run();
            result.assign(bytes.begin(), bytes.end());
        } catch (const std::exception& e) {
            std::cerr << "qxlc: " << e.what() << "\n";
            return 1;
        }
    } else {
        std::ostringstream out;
        Dump(Bytes(content.begin(), content.end()), out);
        result = out.str();
        // Without an output path the source goes to standard output, and the exit status tells
        // whether the stream took it.
        if (argc == 3) {
            std::cout << result;
            return std::cout ? 0 : 1;
        }
    }
    if (!WriteAll(argv[3], result)) {
        std::cerr << "qxlc: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
