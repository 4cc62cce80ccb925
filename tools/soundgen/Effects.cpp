#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace soundgen {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = EffectRate;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(size_t(seconds * Rate), 0.0); }

// Deterministic noise, so every build writes the same files.
struct Noise {
    uint32_t state = 0x2545F491u;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

double Midi(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

// Adds a tone starting at `at` seconds. freq(t) gives the pitch over the tone's own time, env(t)
// its loudness; shape turns the phase into a sample.
void AddTone(Buffer& b, double at, double seconds, const std::function<double(double)>& freq,
             const std::function<double(double)>& env, const std::function<double(double)>& shape)
{
    double phase = 0;
    size_t start = size_t(at * Rate), n = size_t(seconds * Rate);
    if (b.size() < start + n)
        b.resize(start + n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / Rate;
        b[start + i] += env(t) * shape(phase);
        phase += 2 * Pi * freq(t) / Rate;
    }
}

double Sine(double p) { return std::sin(p); }
double Triangle(double p) { return 2.0 / Pi * std::asin(std::sin(p)); }
double SoftSquare(double p) { return std::tanh(3.0 * std::sin(p)) * 0.8; }
// A bell: inharmonic partials of a struck bar.
double Bellish(double p) { return std::sin(p) + 0.5 * std::sin(2.76 * p) + 0.25 * std::sin(5.4 * p); }

std::function<double(double)> Constant(double f)
{
    return [f](double) { return f; };
}
std::function<double(double)> Glide(double from, double to, double seconds)
{
    return [=](double t) { return from * std::pow(to / from, std::min(t / seconds, 1.0)); };
}
// Quick attack, exponential decay with time constant tau.
std::function<double(double)> Pluck(double tau, double attack = 0.004)
{
    return [=](double t) { return std::min(t / attack, 1.0) * std::exp(-t / tau); };
}
// Attack, hold, release over a note of `seconds`.
std::function<double(double)> Held(double seconds, double release = 0.04)
{
    return [=](double t) {
        double a = std::min(t / 0.006, 1.0);
        double r = std::clamp((seconds - t) / release, 0.0, 1.0);
        return a * r;
    };
}

// Noise through a one-pole low-pass whose cut-off follows cutoff(t).
void AddNoise(Buffer& b, double at, double seconds, const std::function<double(double)>& cutoff,
              const std::function<double(double)>& env, uint32_t seed)
{
    Noise noise{seed};
    size_t start = size_t(at * Rate), n = size_t(seconds * Rate);
    if (b.size() < start + n)
        b.resize(start + n, 0.0);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / Rate;
        double k = 1.0 - std::exp(-2 * Pi * cutoff(t) / Rate);
        y += k * (noise.Next() - y);
        b[start + i] += env(t) * y;
    }
}

// Scales to a peak of `peak` of full scale and fades the last few milliseconds, so nothing clicks.
std::vector<int16_t> Finish(Buffer b, double peak = 0.7)
{
    double top = 0;
    for (double v : b) top = std::max(top, std::fabs(v));
    std::vector<int16_t> out(b.size());
    size_t fade = std::min<size_t>(b.size(), size_t(0.006 * Rate));
    for (size_t i = 0; i < b.size(); ++i) {
        double v = top > 0 ? b[i] / top * peak : 0;
        if (i >= b.size() - fade)
            v *= double(b.size() - i) / double(fade);
        out[i] = int16_t(std::lround(v * 32767.0));
    }
    return out;
}

Buffer PickUpTool()
{  // two bright rising blips
    Buffer b = Silence(0.2);
    AddTone(b, 0.00, 0.07, Glide(880, 1175, 0.07), Held(0.07), SoftSquare);
    AddTone(b, 0.08, 0.10, Glide(1175, 1760, 0.05), Pluck(0.05), SoftSquare);
    return b;
}

Buffer OpenDoor()
{  // a latch clunk, then the door sliding aside
    Buffer b = Silence(0.4);
    AddTone(b, 0.0, 0.12, Glide(180, 90, 0.12), Pluck(0.04), Triangle);
    AddNoise(
        b, 0.05, 0.33, Glide(2500, 600, 0.33), [](double t) { return 0.5 * std::sin(Pi * t / 0.33); }, 7);
    return b;
}

Buffer QuibDeath()
{  // three falling notes, a little wobble on the last
    Buffer b = Silence(0.9);
    const int keys[] = {67, 64, 60};
    for (int i = 0; i < 3; ++i) {
        double len = i < 2 ? 0.18 : 0.5;
        auto freq = i < 2 ? Constant(Midi(keys[i])) : std::function<double(double)>([](double t) {
            return Midi(59) * (1.0 + 0.02 * std::sin(2 * Pi * 6 * t)) * std::pow(0.9, t);
        });
        AddTone(b, i * 0.2, len, freq, Held(len, 0.12), Triangle);
    }
    return b;
}

Buffer LevelComplete()
{  // a rising arpeggio that rings out
    Buffer b = Silence(1.1);
    const int keys[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddTone(b, i * 0.11, 1.1 - i * 0.11, Constant(Midi(keys[i])), Pluck(0.35), Bellish);
    AddTone(b, 0.33, 0.77, Constant(Midi(60)), Pluck(0.4), Sine);
    return b;
}

Buffer Chimes()
{  // two soft chimes a fifth apart
    Buffer b = Silence(0.8);
    AddTone(b, 0.0, 0.8, Constant(Midi(79)), Pluck(0.25), Bellish);
    AddTone(b, 0.14, 0.66, Constant(Midi(86)), Pluck(0.22), Bellish);
    return b;
}

Buffer BlockedMove()
{  // a short low thud
    Buffer b = Silence(0.14);
    AddTone(b, 0.0, 0.14, Glide(150, 70, 0.1), Pluck(0.04, 0.002), Sine);
    AddNoise(b, 0.0, 0.05, Constant(800), Pluck(0.015, 0.001), 11);
    return b;
}

Buffer Thief()
{  // a whoosh and a high sly ping
    Buffer b = Silence(0.45);
    AddNoise(
        b, 0.0, 0.25, Glide(400, 5000, 0.25), [](double t) { return 0.7 * std::sin(Pi * t / 0.25); }, 23);
    AddTone(b, 0.2, 0.25, Glide(1568, 1319, 0.1), Pluck(0.08), Sine);
    return b;
}

Buffer PickUpQuib()
{  // one quick ting
    Buffer b = Silence(0.12);
    AddTone(b, 0.0, 0.12, Constant(Midi(93)), Pluck(0.035, 0.002), Bellish);
    return b;
}

Buffer Switch()
{  // a pop
    Buffer b = Silence(0.08);
    AddTone(b, 0.0, 0.08, Glide(700, 180, 0.05), Pluck(0.025, 0.001), Sine);
    return b;
}

Buffer Splash()
{  // a splash and a few bubbles
    Buffer b = Silence(0.55);
    AddNoise(b, 0.0, 0.35, Glide(4000, 700, 0.3), Pluck(0.1, 0.003), 31);
    const double bubbles[][2] = {{0.12, 600}, {0.2, 820}, {0.29, 700}, {0.38, 950}};
    for (const auto& bub : bubbles) AddTone(b, bub[0], 0.06, Glide(bub[1], bub[1] * 1.8, 0.06), Pluck(0.02), Sine);
    return b;
}

Buffer Bomb()
{  // a bang with a rumble
    Buffer b = Silence(0.7);
    AddNoise(b, 0.0, 0.7, Glide(3000, 150, 0.5), Pluck(0.18, 0.002), 47);
    AddTone(b, 0.0, 0.6, Glide(90, 40, 0.6), Pluck(0.2, 0.002), Sine);
    return b;
}

Buffer Teleport()
{  // a rising warble
    Buffer b = Silence(0.5);
    AddTone(
        b, 0.0, 0.5,
        [](double t) { return 300 * std::pow(5.0, t / 0.5) * (1.0 + 0.08 * std::sin(2 * Pi * 18 * t)); },
        Held(0.5, 0.15), Triangle);
    return b;
}

Buffer Tick()
{  // a wood-block click
    Buffer b = Silence(0.04);
    AddTone(b, 0.0, 0.04, Constant(1200), Pluck(0.008, 0.0005), Sine);
    return b;
}

Buffer TimeUp()
{  // a struck bell left to ring
    Buffer b = Silence(1.3);
    AddTone(b, 0.0, 1.3, Constant(Midi(76)), Pluck(0.45, 0.002), Bellish);
    AddTone(b, 0.0, 1.3, Constant(Midi(64)), Pluck(0.6, 0.002), Sine);
    return b;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

std::vector<Effect> MakeEffects()
{
    return {
        {"blip2.wav", Finish(PickUpTool(), 0.55)}, {"door.wav", Finish(OpenDoor())},
        {"bummer.wav", Finish(QuibDeath())},       {"ditty1.wav", Finish(LevelComplete())},
        {"chimes.wav", Finish(Chimes(), 0.6)},     {"oof3.wav", Finish(BlockedMove())},
        {"strike.wav", Finish(Thief())},           {"click3.wav", Finish(PickUpQuib(), 0.5)},
        {"pop2.wav", Finish(Switch(), 0.6)},       {"water2.wav", Finish(Splash())},
        {"hit3.wav", Finish(Bomb(), 0.8)},         {"teleport.wav", Finish(Teleport(), 0.6)},
        {"click1.wav", Finish(Tick(), 0.5)},       {"bell.wav", Finish(TimeUp())},
    };
}

std::vector<uint8_t> WriteWavFile(const std::vector<int16_t>& samples, int rate)
{
    std::vector<uint8_t> out;
    uint32_t data = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLe(out, 36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, uint32_t(rate), 4);
    PutLe(out, uint32_t(rate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, data, 4);
    for (int16_t s : samples) PutLe(out, uint16_t(s), 2);
    return out;
}

}  // namespace soundgen
