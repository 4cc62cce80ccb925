// The HTML help library's entry points, as the manager loads them by name at run time
// ("hhctrl.ocx" beside the program). Windows are opaque handles; 0 means none.
#pragma once

#include <cstdint>

using HelpWindow = uintptr_t;

inline constexpr unsigned HH_DISPLAY_TOPIC = 0x0000;
inline constexpr unsigned HH_CLOSE_ALL = 0x0012;
inline constexpr unsigned HH_INITIALIZE = 0x001C;
inline constexpr unsigned HH_UNINITIALIZE = 0x001D;
inline constexpr unsigned HH_PRETRANSLATEMESSAGE = 0x00FD;

// The message record handed to HH_PRETRANSLATEMESSAGE.
struct HelpMessage {
    HelpWindow Window;
    unsigned Message;
    uintptr_t WParam;
    intptr_t LParam;
};

// file: "path.chm", "path.chm::/topic" or "path.chm::/topic>window type", or null.
// HH_DISPLAY_TOPIC answers the viewer window (its QWidget pointer), 0 when the file or topic
// cannot be shown; HH_INITIALIZE writes a cookie to the uint32_t that data points at;
// HH_PRETRANSLATEMESSAGE answers nonzero when it handled the message.
using HtmlHelpProc = HelpWindow (*)(HelpWindow caller, const char* file, unsigned command, uintptr_t data);

extern "C" HelpWindow HtmlHelpA(HelpWindow caller, const char* file, unsigned command, uintptr_t data);
extern "C" HelpWindow HtmlHelpW(HelpWindow caller, const char16_t* file, unsigned command, uintptr_t data);
