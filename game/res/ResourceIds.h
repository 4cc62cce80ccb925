// The numbers and names of the program's resources, shared by the resource table (Resources.cpp)
// and the code that loads them, sends their commands or addresses their controls.
#pragma once

#include <cstdint>

// The windowing layer's word type, as a plain number: the rules name commands without its header.
using UINT = uint16_t;

// Command numbers of the menu and the accelerators. 108 has no item in the resource: the hidden
// chord appends it.
inline constexpr UINT CmdAbout = 100;
inline constexpr UINT CmdExit = 106;
inline constexpr UINT CmdContents = 107;
inline constexpr UINT CmdIgnorePasswords = 108;
inline constexpr UINT CmdHowToUseHelp = 109;
inline constexpr UINT CmdNext = 110;
inline constexpr UINT CmdPrevious = 111;
inline constexpr UINT CmdRestart = 113;
inline constexpr UINT CmdNewGame = 114;
inline constexpr UINT CmdBestTimes = 115;
inline constexpr UINT CmdPause = 116;
inline constexpr UINT CmdBackgroundMusic = 117;
inline constexpr UINT CmdSoundEffects = 118;
inline constexpr UINT CmdGoTo = 119;
inline constexpr UINT CmdHowToPlay = 120;
inline constexpr UINT CmdCommands = 121;
inline constexpr UINT CmdColor = 122;

// The dialog templates, by the names the game loads them with.
inline constexpr char CompleteDialogName[] = "DLG_COMPLETE";
inline constexpr char PasswordDialogName[] = "DLG_PASSWORD";
inline constexpr char GoToDialogName[] = "DLG_GOTO";
inline constexpr char BestTimesDialogName[] = "DLG_BESTTIMES";

// Control ids of the Level Complete dialog.
inline constexpr int CompleteHeadlineId = 101;
inline constexpr int CompleteTimeBonusId = 102;
inline constexpr int CompleteLevelBonusId = 103;
inline constexpr int CompleteTotalScoreId = 104;
inline constexpr int CompleteRecordId = 105;
inline constexpr int CompleteOnwardId = 106;
inline constexpr int CompleteLevelScoreId = 108;

// Control ids of the password prompt, the Go To Level dialog and the Best Times dialog.
inline constexpr int PromptTextId = 100;
inline constexpr int PromptEditId = 101;
inline constexpr int GoToLevelEditId = 100;
inline constexpr int GoToPasswordEditId = 101;
inline constexpr int BestTimesListId = 100;
inline constexpr int BestTimesGoToId = 101;
inline constexpr int BestTimesCountId = 102;
inline constexpr int BestTimesScoreId = 103;

// The main window class's icon; its picture is embedded by number (game/res/CMakeLists.txt).
inline constexpr int ProgramIconId = 256;
