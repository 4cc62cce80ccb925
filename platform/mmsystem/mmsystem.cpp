// The multimedia library on SDL2_mixer: one channel of wave sounds, one MIDI sequencer device
// played through a General MIDI soundfont, and the end of play reported to the window that asked.
//
// The mixer calls back on its own audio thread when a piece ends. Windows belong to the GUI
// thread, so the callback only notes which play ended and asks the toolkit to run the delivery on
// the GUI thread, where MM_MCINOTIFY is posted; every entry point also delivers what is pending.
#include "mmsystem.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "Files.h"

namespace {

constexpr int EffectChannel = 0;
constexpr size_t ChunkCacheLimit = 64;
const char* const DefaultSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                         "/usr/share/sounds/sf2/default-GM.sf2"};

struct Audio {
    bool tried = false;
    bool open = false;
    bool midi = false;
    std::map<std::string, Mix_Chunk*> chunks;  // by resolved path
    Mix_Chunk* memoryChunk = nullptr;  // the last SND_MEMORY sound
    ~Audio() { Release(); }
    void Release();
};
Audio& A()
{
    static Audio audio;
    return audio;
}

// The one sequencer device.
struct Sequencer {
    bool open = false;
    MCIDEVICEID id = 0;
    Mix_Music* music = nullptr;
    HWND notifyWindow = 0;  // non-zero while a notification is due
    uint32_t serial = 0;  // of the play in progress
};
Sequencer g_seq;
MCIDEVICEID g_nextId = 1;
std::atomic<uint32_t> g_playSerial{0};
std::atomic<uint32_t> g_endedSerial{0};  // set by the audio thread when a play ends by itself
std::atomic<bool> g_halting{false};  // our own halts also run the mixer's end hook

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool SoundFontAvailable()
{
    if (const char* env = getenv("SDL_SOUNDFONTS"); env && *env)
        return true;
    for (const char* path : DefaultSoundFonts)
        if (FileExists(path))
            return true;
    return false;
}

void Notify(HWND window, WPARAM code, MCIDEVICEID id)
{
    if (window)
        PostMessage(window, MM_MCINOTIFY, code, LPARAM(id));
}

// GUI thread: posts the successful end of the play that the audio thread saw end, unless that
// play was stopped or replaced meanwhile.
void DeliverEnded()
{
    uint32_t ended = g_endedSerial.exchange(0);
    if (!ended || !g_seq.open || ended != g_seq.serial || !g_seq.notifyWindow)
        return;
    HWND window = g_seq.notifyWindow;
    g_seq.notifyWindow = 0;
    Notify(window, MCI_NOTIFY_SUCCESSFUL, g_seq.id);
}

// Audio thread (or inside our own halts, which are ignored).
void OnMusicEnded()
{
    if (g_halting.load())
        return;
    g_endedSerial.store(g_playSerial.load());
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { DeliverEnded(); }, Qt::QueuedConnection);
}

void HaltMusic()
{
    g_halting = true;
    Mix_HaltMusic();
    g_halting = false;
}

// ALSA prints its own account of a missing card on standard error; SDL hears of it through the
// return codes, and here a missing card is simply no device.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

bool EnsureAudio()
{
    Audio& a = A();
    if (a.tried)
        return a.open;
    a.tried = true;
    snd_lib_error_set_handler(QuietAlsa);  // the library SDL loads is the one linked here
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (!getenv("SDL_SOUNDFONTS") || !*getenv("SDL_SOUNDFONTS")) {
        for (const char* path : DefaultSoundFonts)
            if (FileExists(path)) {
                Mix_SetSoundFonts(path);
                break;
            }
    }
    int decoders = Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // SDL's audio stays initialised without a device: quitting it waits for the driver's
        // device watcher, which sleeps in steps of 100 ms, and the game's window would wait too.
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(1);
    Mix_HookMusicFinished(OnMusicEnded);
    a.open = true;
    a.midi = (decoders & MIX_INIT_MID) && Mix_HasMusicDecoder("MIDI") && SoundFontAvailable();
    return true;
}

// At the end of the process: nothing plays or calls back any more and the sounds are freed. The
// device itself ends with the process; closing it would wait for SDL's audio thread to play out
// two buffers of silence and to finish its sleep (50 to 100 ms) after the window has gone.
void Audio::Release()
{
    if (!open)
        return;
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    HaltMusic();
    if (g_seq.music)
        Mix_FreeMusic(g_seq.music);
    g_seq = Sequencer{};
    for (auto& [path, chunk] : chunks) Mix_FreeChunk(chunk);
    chunks.clear();
    if (memoryChunk)
        Mix_FreeChunk(memoryChunk);
    memoryChunk = nullptr;
    open = false;
}

// A name as the platform takes it: a bare name in the current folder, then the program's folder;
// "\" separates folders; letters of names match without regard to case.
bool FindMediaFile(const char* name, std::string& path) { return name && *name && FindSearchedFile(name, path); }

Mix_Chunk* CachedChunk(const std::string& path)
{
    Audio& a = A();
    if (auto it = a.chunks.find(path); it != a.chunks.end())
        return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        return nullptr;
    if (a.chunks.size() >= ChunkCacheLimit) {
        // Only the effect channel plays chunks, and it was halted by the caller's caller below.
        Mix_HaltChannel(EffectChannel);
        for (auto& [p, c] : a.chunks) Mix_FreeChunk(c);
        a.chunks.clear();
    }
    a.chunks[path] = chunk;
    return chunk;
}

// A wave image in memory: its RIFF header gives its size.
Mix_Chunk* MemoryChunk(const void* image)
{
    const auto* bytes = static_cast<const uint8_t*>(image);
    if (std::memcmp(bytes, "RIFF", 4) != 0)
        return nullptr;
    uint32_t size = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 |
                    uint32_t(bytes[7]) << 24;
    if (size > 0x7FFFFFF0u - 8)
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size + 8));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

bool IsMidiFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char head[12] = {};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n >= 4 && std::memcmp(head, "MThd", 4) == 0)
        return true;
    return n == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "RMID", 4) == 0;
}

bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(uint8_t(*a)) != std::tolower(uint8_t(*b)))
            return false;
    return *a == *b;
}

bool EndsWithNoCase(const std::string& s, const char* suffix)
{
    size_t n = std::strlen(suffix);
    return s.size() >= n && EqualsNoCase(s.c_str() + s.size() - n, suffix);
}

void CloseSequencer(WPARAM pendingCode)
{
    if (!g_seq.open)
        return;
    HaltMusic();
    if (g_seq.music)
        Mix_FreeMusic(g_seq.music);
    HWND pending = g_seq.notifyWindow;
    MCIDEVICEID id = g_seq.id;
    g_seq = Sequencer{};
    Notify(pending, pendingCode, id);
}

MCIERROR Open(DWORD flags, MCI_OPEN_PARMS* p)
{
    if (!p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName)
        return MCIERR_MISSING_PARAMETER;
    if (flags & MCI_OPEN_TYPE) {
        if (!p->lpstrDeviceType || !EqualsNoCase(p->lpstrDeviceType, "sequencer"))
            return MCIERR_INVALID_DEVICE_NAME;
    } else {
        std::string element = p->lpstrElementName;
        if (!EndsWithNoCase(element, ".mid") && !EndsWithNoCase(element, ".midi") &&
            !EndsWithNoCase(element, ".rmi"))
            return MCIERR_DEVICE_TYPE_REQUIRED;
    }
    if (!EnsureAudio() || !A().midi)
        return MCIERR_SEQ_NOMIDIPRESENT;
    if (g_seq.open)
        return MCIERR_SEQ_PORT_INUSE;
    std::string path;
    if (!FindMediaFile(p->lpstrElementName, path))
        return MCIERR_FILE_NOT_FOUND;
    if (!IsMidiFile(path))
        return MCIERR_INVALID_FILE;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, MUS_MID, 1) : nullptr;
    if (!music)
        return MCIERR_INVALID_FILE;
    g_seq.open = true;
    g_seq.music = music;
    g_seq.id = g_nextId;
    g_nextId = MCIDEVICEID(g_nextId % 0xFFF0u + 1);  // never 0 nor MCI_ALL_DEVICE_ID
    p->wDeviceID = g_seq.id;
    if (flags & MCI_NOTIFY)
        Notify(HWND(p->dwCallback), MCI_NOTIFY_SUCCESSFUL, g_seq.id);
    return 0;
}

MCIERROR Status(DWORD flags, MCI_STATUS_PARMS* p)
{
    if (!p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_STATUS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    switch (p->dwItem) {
    case MCI_SEQ_STATUS_PORT:
        // Our one synthesiser plays the General MIDI layout, which is what the mapper gives.
        p->dwReturn = MCI_SEQ_MAPPER;
        break;
    case MCI_STATUS_MODE: p->dwReturn = Mix_PlayingMusic() ? MCI_MODE_PLAY : MCI_MODE_STOP; break;
    case MCI_STATUS_READY: p->dwReturn = 1; break;
    default: return MCIERR_UNSUPPORTED_FUNCTION;
    }
    if (flags & MCI_NOTIFY)
        Notify(HWND(p->dwCallback), MCI_NOTIFY_SUCCESSFUL, g_seq.id);
    return 0;
}

MCIERROR Play(DWORD flags, MCI_PLAY_PARMS* p)
{
    if ((flags & (MCI_FROM | MCI_TO | MCI_NOTIFY)) && !p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (flags & MCI_TO)
        return MCIERR_UNSUPPORTED_FUNCTION;
    if ((flags & MCI_FROM) && p->dwFrom != 0)
        return MCIERR_OUTOFRANGE;
    // A play still under way is replaced: its notification is superseded.
    if (g_seq.notifyWindow) {
        HWND old = g_seq.notifyWindow;
        g_seq.notifyWindow = 0;
        Notify(old, MCI_NOTIFY_SUPERSEDED, g_seq.id);
    }
    HaltMusic();
    g_seq.serial = g_playSerial.fetch_add(1) + 1;
    if (g_seq.serial == 0)
        g_seq.serial = g_playSerial.fetch_add(1) + 1;
    g_endedSerial = 0;
    if (flags & MCI_NOTIFY)
        g_seq.notifyWindow = HWND(p->dwCallback);
    if (Mix_PlayMusic(g_seq.music, 1) != 0) {
        g_seq.notifyWindow = 0;
        return MCIERR_HARDWARE;
    }
    if (flags & MCI_WAIT) {
        while (Mix_PlayingMusic()) SDL_Delay(5);
        DeliverEnded();
    }
    return 0;
}

const char* ErrorText(MCIERROR error)
{
    switch (error) {
    case MCIERR_INVALID_DEVICE_ID: return "The device is not open.";
    case MCIERR_UNRECOGNIZED_COMMAND: return "The device does not know this command.";
    case MCIERR_HARDWARE: return "The sound hardware could not play.";
    case MCIERR_INVALID_DEVICE_NAME: return "There is no device of this type.";
    case MCIERR_OUT_OF_MEMORY: return "There is not enough memory for this command.";
    case MCIERR_DEVICE_OPEN: return "The device is already open.";
    case MCIERR_MISSING_PARAMETER: return "The command is missing a parameter.";
    case MCIERR_UNSUPPORTED_FUNCTION: return "The device cannot do this.";
    case MCIERR_FILE_NOT_FOUND: return "The file could not be found.";
    case MCIERR_OUTOFRANGE: return "The position is out of range.";
    case MCIERR_FLAGS_NOT_COMPATIBLE: return "These flags cannot be used together.";
    case MCIERR_DEVICE_TYPE_REQUIRED: return "The device type must be given for this file.";
    case MCIERR_INVALID_FILE: return "The file is not a MIDI file this device can play.";
    case MCIERR_NULL_PARAMETER_BLOCK: return "The command was given no parameters.";
    case MCIERR_SEQ_PORT_INUSE: return "The MIDI output is in use by another file.";
    case MCIERR_SEQ_NOMIDIPRESENT: return "There is no MIDI output on this system.";
    default: return nullptr;
    }
}

}  // namespace

extern "C" {

BOOL sndPlaySound(LPCSTR soundName, UINT flags)
{
    DeliverEnded();
    if (!EnsureAudio())
        return FALSE;
    if (!soundName) {
        Mix_HaltChannel(EffectChannel);
        return TRUE;
    }
    if ((flags & SND_NOSTOP) && Mix_Playing(EffectChannel))
        return FALSE;
    if ((flags & SND_LOOP) && !(flags & SND_ASYNC))
        return FALSE;  // would never return
    Mix_Chunk* chunk = nullptr;
    if (flags & SND_MEMORY) {
        chunk = MemoryChunk(soundName);
    } else {
        std::string path;
        if (FindMediaFile(soundName, path))
            chunk = CachedChunk(path);
    }
    if (!chunk)
        return FALSE;  // no default sound to fall back on
    Mix_HaltChannel(EffectChannel);
    if (flags & SND_MEMORY) {
        if (A().memoryChunk)
            Mix_FreeChunk(A().memoryChunk);
        A().memoryChunk = chunk;
    }
    if (Mix_PlayChannel(EffectChannel, chunk, (flags & SND_LOOP) ? -1 : 0) < 0)
        return FALSE;
    if (!(flags & SND_ASYNC))
        while (Mix_Playing(EffectChannel)) SDL_Delay(5);
    return TRUE;
}

MCIERROR mciSendCommand(MCIDEVICEID deviceId, UINT message, DWORD flags, void* parameters)
{
    DeliverEnded();
    if (message == MCI_OPEN)
        return Open(flags, static_cast<MCI_OPEN_PARMS*>(parameters));
    if (message == MCI_CLOSE && deviceId == MCI_ALL_DEVICE_ID) {
        CloseSequencer(MCI_NOTIFY_ABORTED);
        return 0;
    }
    if (!g_seq.open || deviceId != g_seq.id)
        return MCIERR_INVALID_DEVICE_ID;
    switch (message) {
    case MCI_CLOSE: {
        auto* p = static_cast<MCI_GENERIC_PARMS*>(parameters);
        if ((flags & MCI_NOTIFY) && !p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        MCIDEVICEID id = g_seq.id;
        CloseSequencer(MCI_NOTIFY_ABORTED);
        if (flags & MCI_NOTIFY)
            Notify(HWND(p->dwCallback), MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    }
    case MCI_STATUS: return Status(flags, static_cast<MCI_STATUS_PARMS*>(parameters));
    case MCI_PLAY: return Play(flags, static_cast<MCI_PLAY_PARMS*>(parameters));
    case MCI_STOP: {
        auto* p = static_cast<MCI_GENERIC_PARMS*>(parameters);
        if ((flags & MCI_NOTIFY) && !p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        HaltMusic();
        if (g_seq.notifyWindow) {
            HWND old = g_seq.notifyWindow;
            g_seq.notifyWindow = 0;
            Notify(old, MCI_NOTIFY_ABORTED, g_seq.id);
        }
        if (flags & MCI_NOTIFY)
            Notify(HWND(p->dwCallback), MCI_NOTIFY_SUCCESSFUL, g_seq.id);
        return 0;
    }
    default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT size)
{
    if (!buffer || size == 0)
        return FALSE;
    const char* text = ErrorText(error);
    if (!text) {
        buffer[0] = '\0';
        return FALSE;
    }
    std::snprintf(buffer, size, "%s", text);
    return TRUE;
}

UINT midiOutGetNumDevs() { return EnsureAudio() && A().midi ? 1 : 0; }

UINT waveOutGetNumDevs() { return EnsureAudio() ? 1 : 0; }

// The program's windowing layer runs this on its loading thread while the first window is made,
// so the device is open by the time the program asks for the counts.
void ModuleStartup() { EnsureAudio(); }

}  // extern "C"
