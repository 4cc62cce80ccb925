// The real library rendered to a file through SDL's disk driver: an effect and a tune must put
// sound into it (the MIDI path through the soundfont synthesiser included).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Tune.h"
#include "mmsystem.h"

namespace fs = std::filesystem;

namespace {

// The loudest quarter second between two byte offsets of the rendered file (16-bit stereo at
// 44100 Hz), as RMS over full scale. How much silence the driver wrote around it does not matter.
double LoudestRms(const fs::path& file, uintmax_t from, uintmax_t to)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(std::streamoff(from));
    std::vector<int16_t> samples(size_t((to - from) / 2));
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    samples.resize(size_t(in.gcount() / 2));
    const size_t window = 44100 / 4 * 2;
    double best = 0;
    for (size_t at = 0; at + window <= samples.size(); at += window / 2) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += double(samples[i]) * samples[i];
        best = std::max(best, std::sqrt(sum / window) / 32768.0);
    }
    return best;
}

TEST(MmsystemRender, AnEffectAndATuneReachTheOutput)
{
    fs::path work = fs::temp_directory_path() / ("qx-render-" + std::to_string(getpid()));
    fs::create_directories(work);
    fs::path out = work / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // render as fast as it can
    const char* env = getenv("QX_BIN_DIR");
    fs::path bin = env ? fs::path(env) : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
    ASSERT_EQ(waveOutGetNumDevs(), 1u);

    ASSERT_TRUE(sndPlaySound((bin / "bell.wav").c_str(), SND_SYNC | SND_NODEFAULT));
    uintmax_t afterEffect = fs::file_size(out);

    if (midiOutGetNumDevs() == 0)
        GTEST_SKIP() << "no MIDI";
    soundgen::Tune tune;
    std::string error;
    ASSERT_TRUE(soundgen::ParseTune("tempo 120\nvoice v program=1\nC4+E4+G4:h C5:h\n", tune, error));
    auto bytes = soundgen::WriteMidiFile(tune);
    std::ofstream((work / "t.mid"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "sequencer";
    std::string path = (work / "t.mid").string();
    open.lpstrElementName = path.c_str();
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open), 0u);
    MCI_PLAY_PARMS play{};
    ASSERT_EQ(mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_WAIT | MCI_FROM, &play), 0u);
    uintmax_t afterTune = fs::file_size(out);
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, nullptr);

    EXPECT_GT(LoudestRms(out, 0, afterEffect), 0.05) << "the bell";
    EXPECT_GT(LoudestRms(out, afterEffect, afterTune), 0.02) << "the tune";
    if (!getenv("QX_KEEP_RENDER"))
        fs::remove_all(work);
}

}  // namespace
