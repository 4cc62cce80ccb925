// The game collection's utility library: start-up gate, About box, help, and the look of dialogs.
#pragma once

#include "win16.h"

extern "C" {

// Called first thing at start-up with 536; 0 ends the program at once with exit code 0.
// The environment variable PLXAUX_STARTUP=0 makes it answer 0 (for tests).
WORD PlxStartup(WORD value);

// Shows the About box of the program and returns when it is closed.
void PlxShowAbout(HINSTANCE instance, HWND owner);

// Help commands of the help engine: keyword (data: a PtrParam token of the keyword), help on
// help (data 0), quit (data 0).
inline constexpr WORD PlxHelpKey = 0x0101;
inline constexpr WORD PlxHelpHelpOnHelp = 4;
inline constexpr WORD PlxHelpQuit = 2;
void PlxHelp(HINSTANCE instance, HWND owner, WORD command, DWORD data);

// First step of every dialog's initialisation.
void PlxInitDialog(HWND dialog);

// The paint and control-colour messages of a dialog; the result is the dialog procedure's.
WORD PlxDialogPaint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
}

// For tests: how many calls each operation has had in this process.
struct PlxCallCounts {
    int startup, about, help, helpQuit, initDialog, dialogPaint;
};
extern "C" PlxCallCounts PlxCalls();
