// A multimedia library that records what the game asks of it, loaded by the game under the
// library's real name from the test program's folder.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "mmsystem.h"

struct FakeMultimedia {
    // What the library answers.
    UINT midiDevices = 1;
    UINT waveDevices = 1;
    DWORD port = MCI_SEQ_MAPPER;
    MCIERROR playError = 0;
    MCIERROR statusError = 0;
    // Paths that open with an error instead of a device: file name -> error.
    std::vector<std::pair<std::string, MCIERROR>> openErrors;
    bool soundPlaying = false;  // a sound is still playing (SND_NOSTOP then plays nothing)

    // What was asked, one line per call: "snd PATH FLAGS", "open TYPE PATH", "status ID ITEM",
    // "play ID FLAGS FROM WINDOW", "close ID", "errtext N".
    std::vector<std::string> log;
    MCIDEVICEID nextId = 7;
    MCIDEVICEID openId = 0;  // 0: nothing open
    std::string lastSound;  // the sound that played last
    int startups = 0;  // calls of the library's own set-up, ModuleStartup
    std::thread::id startupThread;  // the thread of the last of them

    void Reset() { *this = FakeMultimedia{}; }
};

extern "C" FakeMultimedia* FakeMultimediaState();
