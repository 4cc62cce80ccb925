// The multimedia library MMSYSTEM as the game uses it: wave sounds, the MIDI sequencer through a
// few MCI commands, error texts and device counts. The game binds it at run time by name
// (LoadLibrary("MMSYSTEM.DLL"), GetProcAddress), so it runs silently where it is missing; the
// types below give the game the shapes of the five entry points.
#pragma once

#include <cstdint>

#include "win16.h"

using MCIERROR = DWORD;
using MCIDEVICEID = UINT;

// sndPlaySound flags.
inline constexpr UINT SND_SYNC = 0x0000;
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002;
inline constexpr UINT SND_MEMORY = 0x0004;
inline constexpr UINT SND_LOOP = 0x0008;
inline constexpr UINT SND_NOSTOP = 0x0010;

// MCI commands.
inline constexpr UINT MCI_OPEN = 0x0803;
inline constexpr UINT MCI_CLOSE = 0x0804;
inline constexpr UINT MCI_PLAY = 0x0806;
inline constexpr UINT MCI_STOP = 0x0808;
inline constexpr UINT MCI_STATUS = 0x0814;

// Flags common to the commands.
inline constexpr DWORD MCI_NOTIFY = 0x00000001;
inline constexpr DWORD MCI_WAIT = 0x00000002;
inline constexpr DWORD MCI_FROM = 0x00000004;
inline constexpr DWORD MCI_TO = 0x00000008;
// MCI_OPEN flags.
inline constexpr DWORD MCI_OPEN_SHAREABLE = 0x00000100;
inline constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
inline constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
inline constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
// MCI_STATUS flags and items.
inline constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
inline constexpr DWORD MCI_STATUS_LENGTH = 0x00000001;
inline constexpr DWORD MCI_STATUS_MODE = 0x00000004;
inline constexpr DWORD MCI_STATUS_READY = 0x00000007;
inline constexpr DWORD MCI_SEQ_STATUS_PORT = 0x00004003;
inline constexpr DWORD MCI_SEQ_MAPPER = 0x0000FFFF;
inline constexpr DWORD MCI_MODE_STOP = 525;
inline constexpr DWORD MCI_MODE_PLAY = 526;

// The device id that addresses every open device (MCI_CLOSE only).
inline constexpr MCIDEVICEID MCI_ALL_DEVICE_ID = 0xFFFF;

// MM_MCINOTIFY's wParam; its lParam is the device id.
inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// Errors (0 is success).
inline constexpr MCIERROR MMSYSERR_NOERROR = 0;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 257;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
inline constexpr MCIERROR MCIERR_HARDWARE = 262;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr MCIERROR MCIERR_OUT_OF_MEMORY = 264;
inline constexpr MCIERROR MCIERR_DEVICE_OPEN = 265;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = 273;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = 274;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = 282;
inline constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = 284;
inline constexpr MCIERROR MCIERR_DEVICE_TYPE_REQUIRED = 287;
inline constexpr MCIERROR MCIERR_INVALID_FILE = 296;
inline constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = 297;
inline constexpr MCIERROR MCIERR_SEQ_PORT_INUSE = 337;
inline constexpr MCIERROR MCIERR_SEQ_NOMIDIPRESENT = 343;

// Parameter blocks. dwCallback holds the window that MCI_NOTIFY reports to.
struct MCI_GENERIC_PARMS {
    DWORD dwCallback;
};
struct MCI_OPEN_PARMS {
    DWORD dwCallback;
    MCIDEVICEID wDeviceID;  // out
    UINT wReserved0;
    LPCSTR lpstrDeviceType;
    LPCSTR lpstrElementName;
    LPCSTR lpstrAlias;
};
struct MCI_STATUS_PARMS {
    DWORD dwCallback;
    DWORD dwReturn;  // out
    DWORD dwItem;
    DWORD dwTrack;
};
struct MCI_PLAY_PARMS {
    DWORD dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
};

// The entry points, by the names GetProcAddress finds them under. mciSendCommand's last argument
// is the command's parameter block (a pointer does not fit the platform's 32-bit parameter here).
extern "C" {
BOOL sndPlaySound(LPCSTR soundName, UINT flags);
MCIERROR mciSendCommand(MCIDEVICEID deviceId, UINT message, DWORD flags, void* parameters);
BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT size);
UINT midiOutGetNumDevs();
UINT waveOutGetNumDevs();
// The library's own set-up (the audio device): run early by the loader of the windowing layer.
void ModuleStartup();
}

using SndPlaySoundProc = BOOL (*)(LPCSTR, UINT);
using MciSendCommandProc = MCIERROR (*)(MCIDEVICEID, UINT, DWORD, void*);
using MciGetErrorStringProc = BOOL (*)(MCIERROR, LPSTR, UINT);
using MidiOutGetNumDevsProc = UINT (*)();
using WaveOutGetNumDevsProc = UINT (*)();
