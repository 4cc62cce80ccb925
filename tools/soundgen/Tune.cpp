/*
 * Turns a line-based tune text into timed notes and writes those as a standard MIDI file.
 * ParseTune first sorts the words of the text into one token list per voice, then runs a fresh
 * Parser over each list to fill that voice's notes and its end time in ticks. WriteMidiFile takes
 * the resulting Tune and emits a tempo track followed by one track per voice. Parsing stops at the
 * first error, with a message that in most cases names the line.
 */
#include "Tune.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace soundgen {
namespace {

// A word of the tune text with the line it stood on, kept because groups may span lines and errors
// are found only after the lines have been split.
struct Token {
    std::string text;
    int line = 0;
};

// Recursive-descent reader for one voice. Its state runs on through groups: pos is moved back to
// replay a group, but length is not, so a repeat starts with whatever length the previous pass
// ended on.
struct Parser {
    std::vector<Token> tokens;
    size_t pos = 0;
    uint32_t length = TicksPerQuarter;  // the length in force
    std::string error;

    // Always returns false, so a caller can record the error and give up in one return statement.
    bool Fail(const Token& t, const std::string& what)
    {
        error = "line " + std::to_string(t.line) + ": " + what + " '" + t.text + "'";
        return false;
    }

    // Accepts one letter, optionally followed by a dot that adds half again: "q." gives a quarter
    // plus an eighth. ticks is written only on success, so a bad length leaves the one in force
    // alone.
    static bool ParseLength(const std::string& s, uint32_t& ticks)
    {
        if (s.empty())
            return false;
        uint32_t base;
        switch (s[0]) {
        case 'w': base = TicksPerQuarter * 4; break;
        case 'h': base = TicksPerQuarter * 2; break;
        case 'q': base = TicksPerQuarter; break;
        case 'e': base = TicksPerQuarter / 2; break;
        case 's': base = TicksPerQuarter / 4; break;
        default: return false;
        }
        if (s.size() == 1) {
            ticks = base;
            return true;
        }
        if (s.size() == 2 && s[1] == '.') {
            ticks = base + base / 2;
            return true;
        }
        return false;
    }

    // Tries drum names, then raw numbers such as "n60", then note names. Drum names must match the
    // whole word.
    static bool ParseKey(const std::string& s, int& key)
    {
        static const std::map<std::string, int> drums = {{"k", 36},  {"sn", 38}, {"hh", 42}, {"oh", 46},
                                                         {"cr", 49}, {"rd", 51}, {"tl", 45}, {"th", 50}};
        if (auto it = drums.find(s); it != drums.end()) {
            key = it->second;
            return true;
        }
        if (s.size() >= 2 && s[0] == 'n') {
            for (size_t i = 1; i < s.size(); ++i)
                if (!std::isdigit(uint8_t(s[i])))
                    return false;
            key = std::stoi(s.substr(1));
            return key <= 127;
        }
        // Semitones above C, indexed by letter from A, since octaves are counted from C and not
        // from A.
        static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (s.empty() || s[0] < 'A' || s[0] > 'G')
            return false;
        int pitch = steps[s[0] - 'A'];
        size_t i = 1;
        if (i < s.size() && (s[i] == '#' || s[i] == 'b'))
            pitch += s[i++] == '#' ? 1 : -1;
        if (i + 1 != s.size() || !std::isdigit(uint8_t(s[i])))
            return false;
        // Octave 4 holds middle C: C4 is (4 + 1) * 12 + 0 = 60 and A4 is 69. The accidental is
        // added without wrapping, so Cb4 is 59, and G#9 comes to 128 and is refused.
        key = (s[i] - '0' + 1) * 12 + pitch;
        return key >= 0 && key <= 127;
    }

    // One note, chord or rest at time t.
    bool Event(const Token& t, Voice& v, uint32_t& time)
    {
        std::string body = t.text;
        // A length after the colon replaces the one in force, so it also holds for the events that
        // follow: in "C4:e D4" both are eighths.
        if (size_t colon = body.find(':'); colon != std::string::npos) {
            if (!ParseLength(body.substr(colon + 1), length))
                return Fail(t, "bad length in");
            body.resize(colon);
        }
        if (body != "r") {
            std::stringstream parts(body);
            std::string part;
            int count = 0;
            while (std::getline(parts, part, '+')) {
                int key;
                if (!ParseKey(part, key))
                    return Fail(t, "bad note in");
                // Every note of a chord gets the same start; time moves on only once, after the
                // whole chord.
                v.notes.push_back({time, length, uint8_t(key)});
                ++count;
            }
            if (count == 0)
                return Fail(t, "bad note in");
        }
        time += length;
        return true;
    }

    // Tokens up to the matching "]N" (or the end at depth 0), played once from time.
    bool Sequence(Voice& v, uint32_t& time, int depth)
    {
        while (pos < tokens.size()) {
            const Token& t = tokens[pos++];
            if (t.text == "|")
                continue;
            if (t.text == "[") {
                size_t start = pos;
                // Find how often the group plays, then play it that often.
                size_t scan = pos;
                int level = 1;
                // Looks ahead for the matching bracket by counting nesting, because the repeat
                // count stands at the end of the group. A bare "]" means once.
                while (scan < tokens.size() && level > 0) {
                    if (tokens[scan].text == "[")
                        ++level;
                    else if (tokens[scan].text[0] == ']')
                        --level;
                    ++scan;
                }
                if (level != 0)
                    return Fail(t, "unclosed group");
                const Token& close = tokens[scan - 1];
                int times = 1;
                if (close.text.size() > 1) {
                    for (size_t i = 1; i < close.text.size(); ++i)
                        if (!std::isdigit(uint8_t(close.text[i])))
                            return Fail(close, "bad repeat count");
                    times = std::stoi(close.text.substr(1));
                }
                // The limit is per group and nested counts multiply: "[ [ C4 ]3 ]4" plays the note
                // 12 times.
                if (times < 1 || times > 64)
                    return Fail(close, "bad repeat count");
                // Each pass rewinds to the first token inside the group, and the nested call
                // consumes the closing bracket, so after the last pass pos is just beyond the
                // group. time is shared, which puts the passes end to end.
                for (int k = 0; k < times; ++k) {
                    pos = start;
                    if (!Sequence(v, time, depth + 1))
                        return false;
                }
                continue;
            }
            if (t.text[0] == ']') {
                if (depth == 0)
                    return Fail(t, "unopened group");
                return true;
            }
            if (!Event(t, v, time))
                return false;
        }
        return true;
    }
};

bool SetOption(Voice& v, const std::string& option)
{
    size_t eq = option.find('=');
    if (eq == std::string::npos)
        return false;
    std::string key = option.substr(0, eq), value = option.substr(eq + 1);
    // Digits only and at most four of them, so stoi below can neither throw nor overflow.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 4)
        return false;
    int n = std::stoi(value);
    if (key == "channel" && n >= 1 && n <= 16)
        v.channel = n;
    else if (key == "program" && n >= 1 && n <= 128)
        v.program = n;
    else if (key == "velocity" && n >= 1 && n <= 127)
        v.velocity = n;
    else
        return false;
    return true;
}

// Writes a MIDI variable-length number: seven bits per byte, highest group first, with the top bit
// set on all but the last. The groups come out lowest first, hence the buffer: 200 is stored as
// 0x48, 0x81 and written as 0x81, 0x48.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while (value >>= 7) bytes[n++] = uint8_t(0x80 | (value & 0x7F));
    while (n) out.push_back(bytes[--n]);
}

// The chunk length is big-endian, as everywhere in MIDI files, and must be known before the body,
// so tracks are built in full first.
void PutTrack(std::vector<uint8_t>& file, const std::vector<uint8_t>& track)
{
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    uint32_t n = uint32_t(track.size());
    file.insert(file.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    file.insert(file.end(), track.begin(), track.end());
}

}  // namespace

// Clears tune at the start, so after a failure it holds whatever was read up to then. A later
// tempo line replaces an earlier one for the whole tune.
bool ParseTune(const std::string& text, Tune& tune, std::string& error)
{
    tune = Tune{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::vector<Token>> bodies;
    while (std::getline(in, line)) {
        ++number;
        // A comment starts with a word that begins with "#" (a sharp inside a note is no comment).
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || std::isspace(uint8_t(line[i - 1])))) {
                line.resize(i);
                break;
            }
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (word == "tempo") {
            int bpm = 0;
            if (!(words >> bpm) || bpm < 20 || bpm > 400) {
                error = "line " + std::to_string(number) + ": bad tempo";
                return false;
            }
            tune.tempo = bpm;
        } else if (word == "voice") {
            Voice v;
            if (!(words >> v.name)) {
                error = "line " + std::to_string(number) + ": voice without a name";
                return false;
            }
            std::string option;
            while (words >> option)
                if (!SetOption(v, option)) {
                    error = "line " + std::to_string(number) + ": bad voice option '" + option + "'";
                    return false;
                }
            tune.voices.push_back(v);
            // bodies grows in step with tune.voices, so equal indices belong together; note lines
            // go to the voice declared last.
            bodies.emplace_back();
        } else {
            if (bodies.empty()) {
                error = "line " + std::to_string(number) + ": notes before the first voice";
                return false;
            }
            do bodies.back().push_back({word, number});
            while (words >> word);
        }
    }
    if (tune.voices.empty()) {
        error = "no voice";
        return false;
    }
    for (size_t i = 0; i < tune.voices.size(); ++i) {
        Parser p;
        p.tokens = std::move(bodies[i]);
        uint32_t time = 0;
        if (!p.Sequence(tune.voices[i], time, 0)) {
            error = p.error;
            return false;
        }
        tune.voices[i].end = time;
    }
    return true;
}

std::vector<uint8_t> WriteMidiFile(const Tune& tune)
{
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    uint16_t tracks = uint16_t(tune.voices.size() + 1);
    file.insert(file.end(), {uint8_t(tracks >> 8), uint8_t(tracks), uint8_t(TicksPerQuarter >> 8),
                             uint8_t(TicksPerQuarter & 0xFF)});

    uint32_t end = 0;
    for (const Voice& v : tune.voices) end = std::max(end, v.end);

    std::vector<uint8_t> tempo;
    // Microseconds per quarter note: 120 gives 500000. The slowest tempo ParseTune accepts, 20,
    // gives 3000000, which still fits the event's three bytes. tempo must not be zero.
    uint32_t micros = 60000000u / uint32_t(tune.tempo);
    tempo.insert(tempo.end(),
                 {0x00, 0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)});
    PutVarLen(tempo, end);  // the tempo track lasts as long as the tune, rests at the end included
    tempo.insert(tempo.end(), {0xFF, 0x2F, 0x00});
    PutTrack(file, tempo);

    for (const Voice& v : tune.voices) {
        const uint8_t ch = uint8_t(v.channel - 1);
        // (time, order, bytes): note-offs sort before note-ons at the same time.
        std::multimap<std::pair<uint32_t, int>, std::vector<uint8_t>> events;
        for (const NoteEvent& n : v.notes) {
            // A little air between repeated notes so each is heard.
            uint32_t sounding = n.length > 24 ? n.length - n.length / 16 : n.length;
            // With equal times the release sorts first; otherwise a note short enough to keep its
            // full length would cut off a following note on the same key.
            events.insert({{n.start, 1}, {uint8_t(0x90 | ch), n.key, uint8_t(v.velocity)}});
            events.insert({{n.start + sounding, 0}, {uint8_t(0x80 | ch), n.key, 0}});
        }
        std::vector<uint8_t> track;
        // Zero-based 9 is MIDI channel 10, the General MIDI percussion channel, where the key
        // picks the drum, so no program change is sent.
        if (ch != 9)
            track.insert(track.end(), {0x00, uint8_t(0xC0 | ch), uint8_t(v.program - 1)});
        uint32_t now = 0;
        for (const auto& [key, bytes] : events) {
            // MIDI stores the time since the previous event, which the map's time order keeps from
            // going negative.
            PutVarLen(track, key.first - now);
            now = key.first;
            track.insert(track.end(), bytes.begin(), bytes.end());
        }
        // Pads a shorter voice with silence so that all tracks end together; the test keeps the
        // unsigned subtraction from wrapping.
        PutVarLen(track, end > now ? end - now : 0);
        track.insert(track.end(), {0xFF, 0x2F, 0x00});
        PutTrack(file, track);
    }
    return file;
}

}  // namespace soundgen
