// The tune compiler and the effect files: what a tune's text means in ticks, what it refuses,
// and that the files written are well-formed and not silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Effects.h"
#include "Tune.h"

using namespace soundgen;

namespace {

// Reads a big-endian 32-bit number, the byte order of MIDI files. There is no bounds check, so at
// + 3 must be inside b. The casts come before the shifts so that a top byte of 0x80 or more is not
// shifted into the sign bit of an int.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
// The little-endian counterpart, for the sizes in a WAV header.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// With 480 ticks to the quarter, q is 480, e 240, s 120, h 960 and a dotted e 360. E4 has no
// length and takes over the quarter before it; the bar sign takes no time.
TEST(Tune, LengthsChordsRestsAndRepeatsBecomeTicks)
{
    Tune tune;
    std::string error;
    ASSERT_TRUE(
        ParseTune("tempo 90\nvoice a channel=2 program=5 velocity=70\n"
                  "C4:q E4 | r:e. G4:s C4+E4+G4:h\n"
                  "[ A4:e [ B4:s ]2 ]2 # comment C9\n",
                  tune, error))
        << error;
    ASSERT_EQ(tune.voices.size(), 1u);
    const Voice& v = tune.voices[0];
    EXPECT_EQ(tune.tempo, 90);
    EXPECT_EQ(v.channel, 2);
    EXPECT_EQ(v.program, 5);
    // Notes in sounding order. The rest ends at 960 + 360 = 1320, where G4 starts; the three chord
    // notes share start 1440. The nested group lasts 240 + 2 * 120 = 480 ticks and is played
    // twice, from 2400 and from 2880.
    struct Expect {
        uint32_t start, length;
        uint8_t key;
    } expected[] = {{0, 480, 60},    {480, 480, 64},  {1320, 120, 67}, {1440, 960, 60},
                    {1440, 960, 64}, {1440, 960, 67}, {2400, 240, 69}, {2640, 120, 71},
                    {2760, 120, 71}, {2880, 240, 69}, {3120, 120, 71}, {3240, 120, 71}};
    // Must stop the test on a mismatch, because the loop indexes expected by the voice's note
    // count.
    ASSERT_EQ(v.notes.size(), std::size(expected));
    for (size_t i = 0; i < v.notes.size(); ++i) {
        EXPECT_EQ(v.notes[i].start, expected[i].start) << i;
        EXPECT_EQ(v.notes[i].length, expected[i].length) << i;
        EXPECT_EQ(v.notes[i].key, expected[i].key) << i;
    }
    EXPECT_EQ(v.end, 3360u);
}

// A key is 12 * (octave + 1) plus the semitone, so Bb3 is 12 * 4 + 10 = 58 and G9 is 127, the
// highest MIDI key. Key -1 marks a token that has to be refused.
TEST(Tune, NoteNamesAndDrums)
{
    struct Case {
        const char* token;
        int key;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61},   {"Bb3", 58},  {"C-1", -1}, {"G9", 127}, {"k", 36},
                 {"sn", 38}, {"hh", 42}, {"n100", 100}, {"n128", -1}, {"H4", -1},  {"C44", -1}};
    for (const Case& c : cases) {
        Tune tune;
        std::string error;
        bool ok = ParseTune(std::string("voice v\n") + c.token + ":q\n", tune, error);
        EXPECT_EQ(ok, c.key >= 0) << c.token << " " << error;
        if (ok) {
            EXPECT_EQ(tune.voices[0].notes.at(0).key, c.key) << c.token;
        }
    }
}

// Messages are compared whole, so a change of wording in the parser has to be repeated here. A
// tune without a voice has no line to blame, and its message carries no number.
TEST(Tune, MistakesNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"C4:q\n", "line 1: notes before the first voice"},
        {"voice v\nC4:x\n", "line 2: bad length in 'C4:x'"},
        {"voice v\n[ C4:q\n", "line 2: unclosed group '['"},
        {"voice v\nC4:q ]\n", "line 2: unopened group ']'"},
        {"voice v\n[ C4:q ]0\n", "line 2: bad repeat count ']0'"},
        {"voice v channel=17\n", "line 1: bad voice option 'channel=17'"},
        {"tempo 5\n", "line 1: bad tempo"},
        {"# nothing\n", "no voice"},
    };
    for (const Case& c : cases) {
        Tune tune;
        std::string error;
        EXPECT_FALSE(ParseTune(c.text, tune, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Tune, MidiFileHasItsTracksAndEndsWhenTheLongestVoiceEnds)
{
    Tune tune;
    std::string error;
    // Voice a lasts two quarters, since D4 keeps the length q. Voice d lasts eight: a whole drum
    // note and a whole rest.
    ASSERT_TRUE(ParseTune("tempo 120\nvoice a\nC4:q D4\nvoice d channel=10\nk:w r:w\n", tune, error));
    std::vector<uint8_t> f = WriteMidiFile(tune);
    ASSERT_GE(f.size(), 14u);
    EXPECT_EQ(std::memcmp(f.data(), "MThd", 4), 0);
    EXPECT_EQ(Be32(f, 4), 6u);
    // Format and track count are 16-bit big-endian, so small values show in the second byte, at 9
    // and 11.
    EXPECT_EQ(f[9], 1) << "format 1";
    EXPECT_EQ(f[11], 3) << "tempo track and two voices";
    EXPECT_EQ((f[12] << 8 | f[13]), TicksPerQuarter);
    // Walk the tracks: each chunk's length must land exactly on the next; sum each track's time.
    size_t at = 14;
    std::vector<uint32_t> ends;
    while (at < f.size()) {
        ASSERT_EQ(std::memcmp(&f[at], "MTrk", 4), 0) << at;
        uint32_t len = Be32(f, at + 4);
        size_t p = at + 8, stop = p + len;
        ASSERT_LE(stop, f.size());
        uint32_t time = 0;
        bool ended = false;
        uint8_t status = 0;
        while (p < stop && !ended) {
            // A delta time holds seven bits per byte, highest first, and a set top bit means that
            // another byte follows: 0x83 0x60 gives 3 * 128 + 96 = 480.
            uint32_t delta = 0;
            do delta = delta << 7 | (f[p] & 0x7F);
            while (f[p++] & 0x80);
            time += delta;
            // The walk takes a status byte from every event, so a writer that left out repeated
            // ones would derail it.
            status = f[p++];
            if (status == 0xFF) {
                uint8_t type = f[p++], n = f[p++];
                p += n;
                ended = type == 0x2F;
            } else {
                // A program change has one data byte, a note event two.
                p += (status & 0xF0) == 0xC0 ? 1 : 2;
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(p, stop) << "end of track is the chunk's last event";
        ends.push_back(time);
        at = stop;
    }
    ASSERT_EQ(ends.size(), 3u);
    // Even the tempo track and the two-quarter voice must reach tick 3840 before their end event.
    for (uint32_t end : ends) EXPECT_EQ(end, 8u * TicksPerQuarter) << "the drum voice with its rest is longest";
}

TEST(Effects, FourteenDistinctWellFormedFilesThatSoundAndNeverClip)
{
    auto effects = MakeEffects();
    ASSERT_EQ(effects.size(), 14u);
    std::vector<std::string> names;
    for (const Effect& e : effects) {
        names.push_back(e.file);
        ASSERT_FALSE(e.samples.empty()) << e.file;
        double sum = 0;
        int peak = 0;
        for (int16_t s : e.samples) {
            // Summed as double, because a few squares of loud samples would already overflow an
            // int.
            sum += double(s) * s;
            peak = std::max(peak, std::abs(int(s)));
        }
        // Root mean square as a share of full scale; 0.05 is about 1638 in sample units.
        double rms = std::sqrt(sum / e.samples.size()) / 32768.0;
        EXPECT_GT(rms, 0.05) << e.file;
        EXPECT_LT(peak, 32000) << e.file;
        EXPECT_LT(std::abs(e.samples.back()), 200) << e.file << " ends without a click";
        EXPECT_LE(e.samples.size(), size_t(1.5 * EffectRate)) << e.file << " is short";
        std::vector<uint8_t> wav = WriteWavFile(e.samples, EffectRate);
        // A 44-byte header, then two bytes per sample. The RIFF size at 4 leaves out its own first
        // 8 bytes, and the data size at 40 counts the samples alone.
        ASSERT_EQ(wav.size(), 44 + 2 * e.samples.size());
        EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
        EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
        EXPECT_EQ(Le32(wav, 24), uint32_t(EffectRate));
        EXPECT_EQ(Le32(wav, 40), 2 * e.samples.size());
    }
    // std::unique finds only neighbouring duplicates, hence the sort.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace
