// For tests of the layer on the real toolkit: its loop run until nothing waits, and the toolkit's
// windows found by their titles.
#pragma once

#include <QApplication>
#include <QWidget>

#include "win16.h"

// Lets the toolkit and the layer's loop run until nothing is waiting; with accelerators, as the
// game's loop does: the accelerators first, then the characters, then the window.
inline void RunLayerLoop(HWND accelWindow = 0, HACCEL accel = 0)
{
    MSG m;
    for (int i = 0; i < 50; ++i)
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (accel && TranslateAccelerator(accelWindow, accel, &m))
                continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
}

inline QWidget* TopLevelTitled(const char* title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == title)
            return w;
    return nullptr;
}
