// The menu commands of the main window.
#pragma once

#include <cstdint>

#include "win16.h"
#include "res/ResourceIds.h"
#include "windows/Shell.h"

// Every command message of the main window; known commands answer 0, others go to the
// platform's default procedure.
LRESULT OnMenuCommand(HWND window, UINT message, WPARAM command, LPARAM lParam);
