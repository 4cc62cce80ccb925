// The menu commands of the main window.
#pragma once

#include <cstdint>

#include "win16.h"
#include "windows/Shell.h"

// Command numbers of the menu and the accelerators. The shell's own four (CmdExit,
// CmdIgnorePasswords, CmdBackgroundMusic, CmdSoundEffects) are in Shell.h.
inline constexpr UINT CmdAbout = 100;
inline constexpr UINT CmdContents = 107;
inline constexpr UINT CmdHowToUseHelp = 109;
inline constexpr UINT CmdNext = 110;
inline constexpr UINT CmdPrevious = 111;
inline constexpr UINT CmdRestart = 113;
inline constexpr UINT CmdNewGame = 114;
inline constexpr UINT CmdBestTimes = 115;
inline constexpr UINT CmdPause = 116;
inline constexpr UINT CmdGoTo = 119;
inline constexpr UINT CmdHowToPlay = 120;
inline constexpr UINT CmdCommands = 121;
inline constexpr UINT CmdColor = 122;

// Off at every start, never stored; switched by command 108.
extern int16_t IgnorePasswords;

// Every command message of the main window; known commands answer 0, others go to the
// platform's default procedure.
LRESULT OnMenuCommand(HWND window, UINT message, WPARAM command, LPARAM lParam);
