// Tunes written as text (assets/sound/*.tune) and their Standard MIDI File form.
//
//   # comment                      (from a word that starts with #)
//   tempo 120                      beats (quarter notes) per minute
//   voice lead channel=1 program=74 velocity=90
//   C5:q D5 E5:e. F5:s | G5:h r:h  a note or rest (r) with its length: w h q e s, "." dotted;
//                                  without a length the previous one holds
//   C4+E4+G4:h                     notes sounding together
//   [ C4:e D4 ]3                   the group played three times (groups nest)
//   k sn hh oh cr n60              drum names (kick, snare, hats, crash) and MIDI note numbers
//
// Channels are 1 to 16; channel 10 is the drum kit. Voices play side by side from the start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int TicksPerQuarter = 480;

struct NoteEvent {
    uint32_t start = 0;  // ticks
    uint32_t length = 0;
    uint8_t key = 0;
};

struct Voice {
    std::string name;
    int channel = 1;
    int program = 1;  // 1 to 128, as instrument lists number them
    int velocity = 90;
    std::vector<NoteEvent> notes;
    uint32_t end = 0;  // ticks at the end of the last note or rest
};

struct Tune {
    int tempo = 120;
    std::vector<Voice> voices;
};

// Parses a tune; false with a message naming the line on error.
bool ParseTune(const std::string& text, Tune& tune, std::string& error);

// The tune as a format-1 Standard MIDI File: a tempo track, then one track per voice.
std::vector<uint8_t> WriteMidiFile(const Tune& tune);

}  // namespace soundgen
