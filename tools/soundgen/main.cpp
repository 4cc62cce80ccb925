// soundgen OUTDIR [TUNE.tune...]: writes the game's sound effects and, for each tune, NAME.mid
// (NAME from the tune's file name) into OUTDIR. Exit code 1 on any error, with nothing half-written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Effects.h"
#include "Tune.h"

namespace fs = std::filesystem;

// Writes the bytes to a sibling ".tmp" file, then renames it over the target, so a failed write
// leaves any earlier file at path untouched.
static bool WriteWhole(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::path temp = path;
    temp += ".tmp";
    {
        // This scope closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // A failed open or write also shows up here, because the stream keeps its error state
        // until the flush.
        if (!out.flush()) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

// Stops at the first error; files finished before it stay in OUTDIR.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR [TUNE.tune...]\n");
        return 1;
    }
    fs::path dir = argv[1];
    std::error_code ec;
    // The result isn't tested here: an unusable directory shows up as a failed write.
    fs::create_directories(dir, ec);
    for (const auto& effect : soundgen::MakeEffects())
        if (!WriteWhole(dir / effect.file, soundgen::WriteWavFile(effect.samples, soundgen::EffectRate))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (dir / effect.file).c_str());
            return 1;
        }
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Catches a file that can't be opened. An empty one passes, since copying nothing marks
        // text as failed, not in.
        if (!in) {
            std::fprintf(stderr, "soundgen: cannot read %s\n", argv[i]);
            return 1;
        }
        soundgen::Tune tune;
        std::string error;
        if (!soundgen::ParseTune(text.str(), tune, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
            return 1;
        }
        // Appending keeps inner dots: "tunes/boss.v2.tune" gives "boss.v2.mid". Tunes sharing a
        // stem overwrite each other, the last one winning.
        fs::path out = dir / fs::path(argv[i]).stem();
        out += ".mid";
        if (!WriteWhole(out, soundgen::WriteMidiFile(tune))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
