// The game's sound effects, synthesised: short, distinct, never clipping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int EffectRate = 22050;

struct Effect {
    std::string file;  // the default file name the settings give it
    std::vector<int16_t> samples;  // mono, EffectRate per second
};

// One entry per distinct default file (two sounds share "chimes.wav").
std::vector<Effect> MakeEffects();

// A PCM WAV file: 16-bit mono at rate.
std::vector<uint8_t> WriteWavFile(const std::vector<int16_t>& samples, int rate);

}  // namespace soundgen
