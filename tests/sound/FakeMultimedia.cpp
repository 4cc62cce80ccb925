/*
 * Answers the sound, MCI and device-count calls from one shared state object, without any device.
 * The object is handed out by a C function; errors, port and device counts are taken from it, and
 * the sound and MCI calls append a line each to its log. An open stores the new device id there,
 * and a close with the same id clears it.
 */
#include "FakeMultimedia.h"

#include <cstdio>

namespace {
FakeMultimedia g_fake;
}

extern "C" FakeMultimedia* FakeMultimediaState() { return &g_fake; }

extern "C" void ModuleStartup()
{
    // Counted, so that a repeated start-up shows; the thread it ran on is kept as well.
    ++g_fake.startups;
    g_fake.startupThread = std::this_thread::get_id();
}

extern "C" BOOL sndPlaySound(LPCSTR name, UINT flags)
{
    g_fake.log.push_back(std::string("snd ") + (name ? name : "(null)") + " " + std::to_string(flags));
    // A null name stops the sound, as in the real call.
    if (!name) {
        g_fake.soundPlaying = false;
        return TRUE;
    }
    // With SND_NOSTOP a sound already playing wins: the new one is refused and lastSound stays.
    if ((flags & SND_NOSTOP) && g_fake.soundPlaying)
        return FALSE;
    g_fake.lastSound = name;
    g_fake.soundPlaying = true;
    return TRUE;
}

extern "C" MCIERROR mciSendCommand(MCIDEVICEID id, UINT message, DWORD flags, void* parameters)
{
    switch (message) {
    case MCI_OPEN: {
        auto* p = static_cast<MCI_OPEN_PARMS*>(parameters);
        std::string path = p->lpstrElementName ? p->lpstrElementName : "";
        g_fake.log.push_back("open " + std::string(p->lpstrDeviceType ? p->lpstrDeviceType : "") + " " + path +
                             " " + std::to_string(flags));
        // A path listed here fails with its error before an id is given out, so openId and nextId
        // stay as they were.
        for (auto& [name, error] : g_fake.openErrors)
            if (name == path)
                return error;
        p->wDeviceID = g_fake.openId = g_fake.nextId++;
        return 0;
    }
    case MCI_STATUS: {
        auto* p = static_cast<MCI_STATUS_PARMS*>(parameters);
        g_fake.log.push_back("status " + std::to_string(id) + " " + std::to_string(p->dwItem) + " " +
                             std::to_string(flags));
        if (g_fake.statusError)
            return g_fake.statusError;
        p->dwReturn = g_fake.port;
        return 0;
    }
    case MCI_PLAY: {
        auto* p = static_cast<MCI_PLAY_PARMS*>(parameters);
        g_fake.log.push_back("play " + std::to_string(id) + " " + std::to_string(flags) + " " +
                             std::to_string(p->dwFrom) + " " + std::to_string(p->dwCallback));
        return g_fake.playError;
    }
    case MCI_CLOSE:
        g_fake.log.push_back("close " + std::to_string(id));
        // Closing another id is logged and succeeds, but leaves the open device recorded.
        if (id == g_fake.openId)
            g_fake.openId = 0;
        return 0;
    default: g_fake.log.push_back("command " + std::to_string(message)); return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

extern "C" BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT size)
{
    g_fake.log.push_back("errtext " + std::to_string(error));
    // Only this error has a text; for others the buffer is left untouched.
    if (error != MCIERR_INVALID_FILE)
        return FALSE;
    std::snprintf(buffer, size, "%s", "Not a file for this device.");
    return TRUE;
}

extern "C" UINT midiOutGetNumDevs() { return g_fake.midiDevices; }
extern "C" UINT waveOutGetNumDevs() { return g_fake.waveDevices; }
