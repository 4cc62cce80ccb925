// Passwords, the password prompt, the Go To Level dialog and the Best Times dialog.
#pragma once

#include <cstdint>

#include "res/ResourceIds.h"
#include "win16.h"

// The level that passwords guard even when IgnorePasswords is on.
inline constexpr int16_t PasswordGuardLevel = 145;

// The level's password from the bound level-set file (its first password field, at most 9
// characters) into password (at least 10 bytes). 1 when found, else 0.
int16_t GetLevelPassword(int16_t level, char* password);

// 1 when the level may be entered without a password.
int16_t IsLevelOpen(int16_t level);

// Non-zero when the game may go to level from the current level, asking for its password when it
// must; 0 when the player cancelled the prompt.
int16_t AskLevelPassword(HWND owner, int16_t level);

// Go To's check. *level 0 searches the level set for the password and, on success, sets *level to
// the level found. 1 when the game may go to *level, else 0.
int16_t CheckGoToTarget(int16_t* level, const char* password);

// The level chosen by the last Go To dialog that ended with 1.
extern int16_t GoToChosenLevel;

// The level in play; 1 before there is a game state.
int16_t CurrentLevel();

// A refused entry in a dialog: the message with icon, then the focus back on field with its whole
// text selected.
void RefuseEntry(HWND dialog, int field, const char* text, UINT icon);

// What the game's dialogs do alike with the messages they do not handle themselves: a close asks
// for closeCommand, painting and control colours are the utility library's, the rest is left.
BOOL GameDialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, WPARAM closeCommand);

BOOL PASSWORDMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GOTOLEVELMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL BESTTIMESMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
