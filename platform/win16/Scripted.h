// Scripted mode of the windowing layer, for tests and the replay driver: no real time passes and
// nothing waits. The caller drives the clock, the input and the answers of message boxes and
// dialogs; windows live on the toolkit's offscreen platform.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win16.h"

// Calls of the platform's shape that the programs never make; tests make them to look at what the
// programs built: windows, focus, menus, update regions and pixels, and to set up what they draw on.
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
HWND GetParent(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
HWND GetFocus();
HWND GetActiveWindow();
HWND GetCapture();
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);  // never waits
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // 0xFFFF when there is no such item
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBRUSH CreateSolidBrush(COLORREF color);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);  // 0xFFFFFFFF outside the surface

namespace scripted {

// Switches scripted mode on; call before anything else of the layer (RunWinMain included).
// Sets QT_QPA_PLATFORM=offscreen unless the environment names a platform already.
void Enable();
bool IsEnabled();

// Brings the layer up without RunWinMain (for tests that call window functions directly).
// Returns the program's instance handle.
HINSTANCE Start();

// The virtual clock (GetTickCount) moves only here. Timers that come due are marked pending.
void AdvanceTime(DWORD milliseconds);
DWORD Now();

// Input. Keys go to the window with the focus (else the active window), clicks to hwnd at the
// point in its client coordinates. Each posts what the real device would (Alt, F10 and keys with
// Alt held as system keys); the key state that GetKeyState reports changes when the message is
// taken from the queue, as with real input.
void KeyDown(int virtualKey, bool repeat = false);
void KeyUp(int virtualKey);
void Key(int virtualKey);  // down and up
void SetKeyHeld(int virtualKey, bool down);  // the key state GetKeyState reports, no message
void Click(HWND hwnd, int x, int y);
void DoubleClick(HWND hwnd, int x, int y);
void Activate(bool active);  // another program takes or gives back the activation
void Minimize(HWND topLevel);  // what the title bar's minimize button does
void Restore(HWND topLevel);
void Close(HWND topLevel);  // the title bar's close button

// A left click of the pointer at (x, y) of hwnd's client area. It goes where the real device's
// click would: to the window holding the mouse capture, else to the deepest visible window under
// the point; a point outside the top-level window's client area, or on a hidden, minimized or
// disabled top-level window, reaches no window of the program.
void PointerClick(HWND hwnd, int x, int y);

// The script language of QX_SCRIPT and the replay driver: tokens separated by blanks.
//   U D L R      one press of an arrow key
//   t  tN        one timer tick (TickMilliseconds of the virtual clock); N ticks, N from 0 to
//                10000000
//   click:X,Y    a left click of the pointer at pixel (X, Y) of the board window, X and Y from 0 to
//                32767; one outside the board lands where the pointer would (PointerClick)
// Counts and coordinates are plain decimal digits.
struct Step {
    enum Kind { Key, Ticks, Click } kind = Key;
    int key = 0;  // Key: the virtual key
    long count = 0;  // Ticks
    int x = 0, y = 0;  // Click
    bool operator==(const Step&) const = default;
};
inline constexpr DWORD TickMilliseconds = 110;
// The steps of a script. On a token that does not parse: false, *error naming the token and saying
// what was expected, and *steps as it was.
bool ParseScript(const std::string& text, std::vector<Step>* steps, std::string* error);
// Answers of the message boxes and dialogs in turn, comma-separated: yes, no, ok, cancel, default
// (the default button, 0) or a button or control id from 0 to 65535. An empty text holds none. On a
// word that does not parse (an empty one between commas included): false and *error naming it.
bool ParseAnswers(const std::string& text, std::vector<int>* answers, std::string* error);
// Plays a key step, a click step on board, or one tick of a Ticks step (the caller plays it count
// times, pumping between as it needs).
void PlayStep(const Step& step, HWND board);

// Dispatches every pending message (input, posted, paint and due timers), with the given
// accelerators translated for hwndAccel, until nothing is pending. Returns the number handled.
// Returns early when WM_QUIT comes; QuitPosted() then says so.
int Pump(HACCEL accel = 0, HWND hwndAccel = 0);
bool QuitPosted();
int QuitCode();

// When GetMessage finds nothing pending in scripted mode, it calls the idle handler; the handler
// drives the program on (time, input) and returns false when the script has ended, which posts
// WM_QUIT with exit code -2 unless the program already quit. Without a handler the script has
// ended at once.
void SetIdleHandler(std::function<bool()> handler);

// A modal message box or dialog waiting for an answer.
struct Modal {
    bool isDialog = false;
    HWND hwnd = 0;  // the dialog (0 for a message box)
    HWND owner = 0;
    std::string text;  // message box text
    std::string caption;
    UINT type = 0;  // message box type
    std::string templateName;  // dialog template
};
// Returns the button to press: a message box's answer or a dialog control's id (a WM_COMMAND is
// sent for it); 0 presses the default button; -1 presses nothing (the handler did the work, e.g.
// pressed buttons itself with PressButton); -2 abandons a dialog as one that could not be shown
// (DialogBox answers -1). The modal loop dispatches what is pending between.
using ModalHandler = std::function<int(const Modal&)>;
void QueueAnswer(int button);
void QueueHandler(ModalHandler handler);
void ClearAnswers();
// Every modal seen so far, oldest first.
const std::vector<Modal>& ModalLog();
void ClearModalLog();

// Dialog controls, for handlers.
void SetControlText(HWND dialog, int id, const std::string& text);  // as if typed
std::string ControlText(HWND dialog, int id);
void PressButton(HWND dialog, int id);
void SelectListItem(HWND dialog, int id, int index);  // as if clicked (LBN_SELCHANGE)
void DoubleClickListItem(HWND dialog, int id, int index);

// Display facts reported by GetDeviceCaps on the screen context.
struct Display {
    int lines = 768;
    int width = 1024;
    int colors = 256;  // NUMCOLORS: 2, 16 or 256
    bool palette = true;
    int paletteSize = 256;
    WORD version = 0x0A03;  // GetVersion's low word: 3.10
};
void SetDisplay(const Display& display);
Display GetDisplayFacts();

// What the layer has seen, for tests.
int BeepCount();
UINT LastBeep();
int EmulatedKeyboardDelay();
// The pixels of a window's backing image, 0x00RRGGBB, row by row; empty for no such window.
std::vector<uint32_t> WindowPixels(HWND hwnd, int* width, int* height);
// The text of a window's menu bar item path, e.g. {0, 4} the fifth item of the first pop-up.
std::string MenuItemText(HMENU menu, int popup, int position);

// Calls that release or end something, reported as they take effect, so that tests can follow
// the order of a shutdown: "KillTimer" (handle: window, value: id), "DeleteObject", "DeleteDC",
// "FreeResource", "FreeLibrary" (handle: what went), "SetKeyboardDelay" (value: the delay),
// "PostQuitMessage" (value: the exit code).
struct Call {
    std::string name;
    HANDLE handle = 0;
    int value = 0;
};
void ObserveCalls(std::function<void(const Call&)> observer);

// Tears every window, object and timer down (between tests).
void Reset();

}  // namespace scripted
