// What the programs tell an X11 display themselves, where the toolkit would not say it as the
// platform they come from does. On any other display (the tests' offscreen one) nothing is sent.
#pragma once

class QWidget;

// The frame of a fixed-size dialog, as the window manager's Motif hints: moving and, with a close
// box, closing as its functions; border, title and system menu as its decorations, no minimize or
// maximize box. The toolkit writes these hints with resizing among the functions, so this is
// called once the window exists and before it is mapped.
void TellDialogFrame(QWidget* top, bool closeBox);

// The same, each time the dialog is shown.
void TellDialogFrameWhenShown(QWidget* top, bool closeBox);

// What the program has asked of the display goes out now, not when the toolkit's loop next runs.
void SendToDisplay();
