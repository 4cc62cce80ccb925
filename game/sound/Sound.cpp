/*
 * Plays sound effects and level music through a multimedia library that is loaded at run time and
 * called through pointers. LoadMultimedia binds the entries and sets the device flags,
 * LoadMediaPaths fills the path arrays, and the play functions return early when the pointer or
 * path they need is missing. One music device is used at a time: while Sound.MusicPlaying is set,
 * Sound.MidiDeviceId is open, and StopMusic closes it. At the end StopMusic and ReleaseMedia
 * belong before UnloadMultimedia, because both still call into the library.
 */
#include "sound/Sound.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "board/GameState.h"
#include "board/Observers.h"
#include "mmsystem/mmsystem.h"
#include "settings/Settings.h"
#include "windows/Shell.h"

SoundState Sound;

namespace {
// Null while no library is bound or when it lacks the entry, so a null test must come before a
// call.
SndPlaySoundProc g_sndPlaySound = nullptr;
MciSendCommandProc g_mciSendCommand = nullptr;
MciGetErrorStringProc g_mciGetErrorString = nullptr;

// Each slot owns its copy or is null. A null sound is silent; a null music entry is removed from
// the list when PlayLevelMusic reaches it.
char* g_soundPaths[SoundEffectCount] = {};
char* g_midiPaths[MusicFileLimit] = {};

const char NoMidiFilesText[] = "None of the MIDI files specified in Plexova.ini were found.";
const char NoMapperText[] = "The MIDI Mapper is not available. Continue?";

// A copy of exactly length characters, or null when it cannot be allocated.
char* CopyPath(const char* text, int16_t length)
{
    if (length < 0)
        return nullptr;
    char* copy = new (std::nothrow) char[size_t(length) + 1];
    if (copy) {
        std::memcpy(copy, text, size_t(length));
        copy[length] = '\0';
    }
    return copy;
}

// Takes the slot by reference and clears it, so releasing it again does nothing.
void FreePath(char*& path)
{
    delete[] path;
    path = nullptr;
}

template <class Proc>
Proc Bind(HINSTANCE library, const char* name)
{
    return reinterpret_cast<Proc>(GetProcAddress(library, name));
}

void CloseMidiDevice()
{
    if (g_mciSendCommand)
        g_mciSendCommand(Sound.MidiDeviceId, MCI_CLOSE, 0, nullptr);
}

// Goes through the menu command instead of clearing Sound.MusicOn here; SendMessage returns only
// after the window has handled it.
void SwitchMusicOff() { SendMessage(Windows.MainWindow, WM_COMMAND, CmdBackgroundMusic, 0); }
}  // namespace

int16_t LoadMultimedia()
{
    // Keeps the system from showing its own box when the library file is not found; the old mode
    // is put back on both paths.
    UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HINSTANCE library = LoadLibrary("MMSYSTEM.DLL");
    int16_t result = 0;
    // LoadLibrary reports failure as a number up to 32, not as a null handle.
    if (library > 32) {
        Sound.MultimediaLibrary = library;
        g_sndPlaySound = Bind<SndPlaySoundProc>(library, "sndPlaySound");
        g_mciSendCommand = Bind<MciSendCommandProc>(library, "mciSendCommand");
        g_mciGetErrorString = Bind<MciGetErrorStringProc>(library, "mciGetErrorString");
        auto midiOutGetNumDevs = Bind<MidiOutGetNumDevsProc>(library, "midiOutGetNumDevs");
        auto waveOutGetNumDevs = Bind<WaveOutGetNumDevsProc>(library, "waveOutGetNumDevs");
        // A library without the entry that plays counts as one without the device, so the menu
        // item is greyed instead of offering a switch that does nothing.
        Sound.MidiDevicePresent = midiOutGetNumDevs && g_mciSendCommand && midiOutGetNumDevs() != 0;
        Sound.WaveDevicePresent = waveOutGetNumDevs && g_sndPlaySound && waveOutGetNumDevs() != 0;
        if (!Sound.MidiDevicePresent)
            Sound.MusicOn = 0;
        if (!Sound.WaveDevicePresent)
            Sound.SoundsOn = 0;
        result = 1;
    } else {
        Sound.MultimediaLibrary = 0;
        Sound.MidiDevicePresent = Sound.WaveDevicePresent = Sound.MusicOn = Sound.SoundsOn = 0;
    }
    SetErrorMode(oldMode);
    return result;
}

void LoadMediaPaths()
{
    // A first start writes every default here: one save.
    SettingsBatch batch;
    char buffer[MediaPathSize];
    for (int16_t sound = 0; sound < SoundEffectCount; ++sound) {
        int16_t length = ReadMediaPath(sound, buffer, MediaPathSize, 1);
        FreePath(g_soundPaths[sound]);
        // An empty path means silence: no copy, so nothing is asked of the library.
        if (length > 0)
            g_soundPaths[sound] = CopyPath(buffer, length);
    }
    // All slots are freed, not just the first MidiFileCount, because the new count may be smaller
    // than the old one.
    for (char*& path : g_midiPaths) FreePath(path);
    int16_t count = ReadMusicFileCount();
    Sound.MidiFileCount = count < 0 ? 0 : (count > MusicFileLimit ? MusicFileLimit : count);
    for (int16_t index = 0; index < Sound.MidiFileCount; ++index) {
        int16_t length = ReadMediaPath(index, buffer, MediaPathSize, 0);
        // An empty path names no file: the entry is missing and drops out at its first use.
        if (length > 0)
            g_midiPaths[index] = CopyPath(buffer, length);
    }
}

// The pointer is still owned by the array and is valid only until the next LoadMediaPaths or
// ReleaseMedia.
const char* SoundPath(int16_t sound)
{
    return sound >= 0 && sound < SoundEffectCount ? g_soundPaths[sound] : nullptr;
}

const char* MidiPath(int16_t index)
{
    return index >= 0 && index < Sound.MidiFileCount ? g_midiPaths[index] : nullptr;
}

void PlaySoundEffect(int16_t sound, int16_t interrupt)
{
    if (sound < 0 || sound >= SoundEffectCount)
        return;
    // The observer is told before the checks below, so it hears of a sound even when sounds are
    // off or its path is empty.
    if (Observers().SoundEffect)
        Observers().SoundEffect(sound, interrupt ? 1 : 0);
    if (!Sound.SoundsOn || !g_sndPlaySound || !g_soundPaths[sound])
        return;
    // SND_NODEFAULT keeps the system's default sound from standing in for a missing file.
    // SND_NOSTOP leaves a sound that is already playing alone, and the new one is then not played.
    UINT flags = SND_ASYNC | SND_NODEFAULT;
    if (!interrupt)
        flags |= SND_NOSTOP;
    g_sndPlaySound(g_soundPaths[sound], flags);
}

// A result of 0 means no error, not that music plays: answering No to the mapper question also
// returns 0, with Sound.MusicPlaying at 0. A replay skips the opening and ignores path.
uint32_t OpenAndPlayMidi(HWND notifyWindow, const char* path, int16_t replay)
{
    if (!g_mciSendCommand)
        return MCIERR_UNSUPPORTED_FUNCTION;
    if (!replay) {
        MCI_OPEN_PARMS open{};
        open.lpstrDeviceType = "sequencer";
        open.lpstrElementName = path;
        MCIERROR error = g_mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open);
        if (error)
            return error;
        Sound.MidiDeviceId = open.wDeviceID;
        MCI_STATUS_PARMS status{};
        status.dwItem = MCI_SEQ_STATUS_PORT;
        error = g_mciSendCommand(Sound.MidiDeviceId, MCI_STATUS, MCI_STATUS_ITEM, &status);
        if (error) {
            // The device is open but MusicPlaying is not yet set, so StopMusic would not close it;
            // it has to be closed here.
            CloseMidiDevice();
            Sound.MusicPlaying = 0;
            return error;
        }
        if (status.dwReturn != MCI_SEQ_MAPPER) {
            // A box that could not be shown counts as No.
            if (ShowGameMessage(Windows.MainWindow, NoMapperText, MB_YESNO) != IDYES) {
                CloseMidiDevice();
                Sound.MusicPlaying = 0;
                return 0;
            }
        }
    }
    Sound.MusicPlaying = 1;
    MCI_PLAY_PARMS play{};
    play.dwCallback = notifyWindow;
    play.dwFrom = 0;
    // MCI_NOTIFY sends a message to the window when the piece ends. MCI_FROM with 0 rewinds, which
    // a replay needs because the device then stands at the end.
    MCIERROR error = g_mciSendCommand(Sound.MidiDeviceId, MCI_PLAY, MCI_NOTIFY | MCI_FROM, &play);
    if (error) {
        CloseMidiDevice();
        Sound.MusicPlaying = 0;
        return error;
    }
    return 0;
}

void ShowMidiError(uint32_t error, const char* path)
{
    // With a path of 255 characters the prefix takes 19 + 255 + 2 = 276 of the 416 bytes, which
    // leaves 140 for a detail of at most 128.
    char text[MediaPathSize + 160];
    int prefix = std::snprintf(text, sizeof text, "MIDI Error on file %s: ", path ? path : "");
    // snprintf returns the length it wanted, not what it wrote, so after a cut the real length is
    // measured.
    if (prefix < 0 || size_t(prefix) >= sizeof text - 1)
        prefix = int(std::strlen(text));
    char detail[128] = {};
    if (g_mciGetErrorString && g_mciGetErrorString(error, detail, sizeof detail) && detail[0]) {
        detail[sizeof detail - 1] = '\0';
        std::snprintf(text + prefix, sizeof text - size_t(prefix), "%s", detail);
    } else {
        std::snprintf(text, sizeof text, "%s", "Unknown Error");
    }
    ShowGameMessage(Windows.MainWindow, text, MB_ICONEXCLAMATION);
}

int16_t PlayLevelMusic(int16_t level)
{
    if (Observers().LevelMusic)
        Observers().LevelMusic(level);
    // The test for an empty list also protects the remainder below from a division by zero.
    if (!Sound.MusicOn || !g_mciSendCommand || Sound.MidiFileCount <= 0)
        return 0;
    StopMusic();
    // Levels take the files in turn: with 3 files level 5 plays index 2. A negative level gives a
    // negative remainder, which is moved into range: -1 becomes 2.
    int16_t i = int16_t(level % Sound.MidiFileCount);
    if (i < 0)
        i = int16_t(i + Sound.MidiFileCount);
    for (;;) {
        // Missing entries drop out for good; the ones after move down in their order.
        while (!g_midiPaths[i]) {
            for (int16_t k = i; k + 1 < Sound.MidiFileCount; ++k) g_midiPaths[k] = g_midiPaths[k + 1];
            // The last pointer now stands one slot lower as well; clearing it here keeps two slots
            // from owning one copy.
            g_midiPaths[Sound.MidiFileCount - 1] = nullptr;
            --Sound.MidiFileCount;
            if (Sound.MidiFileCount == 0) {
                StopMusic();
                SwitchMusicOff();
                ShowGameMessage(Windows.MainWindow, NoMidiFilesText, MB_ICONEXCLAMATION);
                EnableMenuItem(MainMenu, CmdBackgroundMusic, MF_BYCOMMAND | MF_GRAYED);
                DrawMenuBar(Windows.MainWindow);
                return 0;
            }
            // The entry just removed was the last, so the search goes on from the start of the
            // list.
            if (i == Sound.MidiFileCount)
                i = 0;
        }
        HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
        SetCapture(Windows.MainWindow);
        MCIERROR error = OpenAndPlayMidi(Windows.MainWindow, g_midiPaths[i], 0);
        SetCursor(previous);
        ReleaseCapture();
        if (error == 0)
            return Sound.MusicPlaying ? 1 : 0;
        if (error == MCIERR_FILE_NOT_FOUND) {
            // The emptied slot is removed at the top of the next pass, which then tries the entry
            // that moved into its place. Each such pass shortens the list, so the loop ends.
            FreePath(g_midiPaths[i]);
            continue;
        }
        // Other errors leave the file in the list but switch the music off.
        ShowMidiError(error, g_midiPaths[i]);
        SwitchMusicOff();
        return 0;
    }
}

void StopMusic()
{
    if (Sound.MusicPlaying)
        CloseMidiDevice();
    Sound.MusicPlaying = 0;
}

void SuspendMusic() { StopMusic(); }

// Starts the level's piece from its beginning, since stopping closed the device and kept no
// position.
void ResumeMusic()
{
    if (Sound.MusicOn && Game)
        PlayLevelMusic(Game->Level);
}

int16_t ReplayMidi()
{
    // A notification that was already on its way when the music was stopped finds nothing open:
    // playing "the device opened last" again would address a closed device.
    if (!Sound.MusicPlaying)
        return 0;
    return OpenAndPlayMidi(Windows.MainWindow, nullptr, 1) == 0 ? 1 : 0;
}

void ReleaseMedia()
{
    // A null name stops a sound that is still playing before the paths are freed.
    if (g_sndPlaySound)
        g_sndPlaySound(nullptr, 0);
    for (char*& path : g_soundPaths) FreePath(path);
    for (char*& path : g_midiPaths) FreePath(path);
    // With the count at 0, PlayLevelMusic returns early and MidiPath gives null.
    Sound.MidiFileCount = 0;
}

void UnloadMultimedia()
{
    if (Sound.MultimediaLibrary)
        FreeLibrary(Sound.MultimediaLibrary);
    Sound.MultimediaLibrary = 0;
    // Nothing may call into the library once it is gone.
    g_sndPlaySound = nullptr;
    g_mciSendCommand = nullptr;
    g_mciGetErrorString = nullptr;
    // Clears the flag without closing a device, as the entry that closes it is already gone.
    Sound.MusicPlaying = 0;
}
