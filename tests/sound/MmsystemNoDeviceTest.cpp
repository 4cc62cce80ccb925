// The real multimedia library where the sound system has no output: ALSA without a default device
// (an empty configuration), as on a machine without a sound card. No device is simply no device:
// counts of 0, sounds and music refused, and nothing printed on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mmsystem.h"

namespace fs = std::filesystem;

namespace {

// What the calls made while it lives write on standard error.
class StderrCapture {
public:
    explicit StderrCapture(const fs::path& file) : file_(file)
    {
        std::fflush(stderr);
        saved_ = dup(2);
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    std::string Finish()
    {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path file_;
    int saved_ = -1;
};

TEST(MmsystemNoDevice, CountsNoDevicesRefusesPlayAndPrintsNothing)
{
    fs::path work = fs::temp_directory_path() / ("qx-nodev-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::ofstream(work / "empty.conf").flush();
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", (work / "empty.conf").c_str(), 1);
    const char* env = getenv("QX_BIN_DIR");
    fs::path bin = env ? fs::path(env) : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";

    StderrCapture capture(work / "stderr.txt");
    UINT waves = waveOutGetNumDevs();
    UINT midis = midiOutGetNumDevs();
    BOOL played = sndPlaySound((bin / "bell.wav").c_str(), SND_ASYNC | SND_NODEFAULT);
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "sequencer";
    std::string tune = (bin / "quib01.mid").string();
    open.lpstrElementName = tune.c_str();
    MCIERROR opened = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open);
    std::string printed = capture.Finish();

    EXPECT_EQ(waves, 0u);
    EXPECT_EQ(midis, 0u);
    EXPECT_FALSE(played);
    EXPECT_EQ(opened, MCIERR_SEQ_NOMIDIPRESENT);
    EXPECT_EQ(printed, "");
    fs::remove_all(work);
}

}  // namespace
