// Sound effects and level music.
#pragma once

#include <cstdint>

#include "board/Screen.h"
#include "win16.h"

// The sound module's state between calls. Plain values: `Sound = {}` puts back the switches and
// flags of a fresh start; the bound library and the path copies are released by UnloadMultimedia
// and ReleaseMedia.
struct SoundState {
    // Switches of the settings keys "Sounds" and "MIDI".
    int16_t SoundsOn = 0;
    int16_t MusicOn = 0;
    // The multimedia library, bound at run time; 0 when absent.
    HINSTANCE MultimediaLibrary = 0;
    // The devices that the library reported at binding.
    int16_t MidiDevicePresent = 0;
    int16_t WaveDevicePresent = 0;
    // A MIDI file is open on the sequencer, under MidiDeviceId.
    int16_t MusicPlaying = 0;
    uint16_t MidiDeviceId = 0;
    // Entries of the MIDI path list still in use (0 to 20); only goes down as missing files drop
    // out.
    int16_t MidiFileCount = 0;
};
extern SoundState Sound;

// Binds the library and its five entry points and reads the device counts; forces MusicOn and
// SoundsOn off without the matching device (the settings keep their values). 1 when loaded.
int16_t LoadMultimedia();
// Reads the sound and MIDI paths once, through the settings' "$" rule.
void LoadMediaPaths();
// Closes the sequencer when a file is open.
void StopMusic();
// Around pauses, deactivation and minimizing: the music stops, and starts again from the start of
// the current level's file.
void SuspendMusic();
void ResumeMusic();
// The main window's answer to a successful end-of-play notification: plays the open file again
// from its start. 1 when play started again.
int16_t ReplayMidi();
// At shutdown, in this order after StopMusic: stops any sound, frees the paths; frees the library.
void ReleaseMedia();
void UnloadMultimedia();

// Opens path on the sequencer (unless replay is set, which plays the device opened last again)
// and plays it from the start with the end reported to notifyWindow. 0 or the MCI error.
uint32_t OpenAndPlayMidi(HWND notifyWindow, const char* path, int16_t replay);
// "MIDI Error on file %s: " and the library's text for error, in the game's message box.
void ShowMidiError(uint32_t error, const char* path);

// The copies of the media paths (null: missing), for tests and diagnostics.
const char* SoundPath(int16_t sound);
const char* MidiPath(int16_t index);
