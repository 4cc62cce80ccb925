// Shared state of the windowing layer. Only the layer's own sources include this.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ResourceTable.h"
#include "Scripted.h"
#include "win16.h"

class QMenuBar;
class QAction;
class QMessageBox;
class QStyle;

namespace w16 {

class TopWidget;
class ClientWidget;

enum class Kind : uint8_t {
    Free,
    Instance,
    Window,
    DC,
    Bitmap,
    Brush,
    Pen,
    Font,
    Menu,
    Accel,
    Cursor,
    Icon,
    Resource,
    Module
};

HANDLE NewHandle(Kind kind);
void FreeHandle(HANDLE h);
Kind KindOf(HANDLE h);

struct WindowClass {
    WNDCLASS wc{};
    std::string name;
};

enum class CtlKind : uint8_t { None, Static, Edit, Button, ListBox };

struct Window {
    HWND h = 0;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DLGPROC dlgProc = nullptr;  // dialogs only
    HWND parent = 0;  // child windows
    HWND owner = 0;  // owned top-levels (dialogs)
    std::vector<HWND> children;  // bottom first
    DWORD style = 0;
    int id = 0;
    std::string title;
    int x = 0, y = 0, w = 0, hgt = 0;  // client rectangle in the parent's client (top-level: client size)
    bool visible = false, enabled = true, iconic = false, zoomed = false, destroying = false;
    QImage image;
    QRegion update;
    bool erase = false;
    std::vector<uint8_t> extra;
    HMENU menu = 0;
    // Toolkit side.
    TopWidget* top = nullptr;  // top-level windows
    QPointer<QWidget> control;  // dialog controls
    CtlKind ctl = CtlKind::None;
    // Dialogs.
    bool isDialog = false, ended = false;
    int result = 0;
    int defId = IDOK;
};

Window* Win(HWND h);
Window* TopOf(Window* w);
bool IsInputMessage(UINT m);
void MarkDirty(Window* w, const QRect& r);  // r in w's client coordinates; null: all
QPoint OriginInTop(Window* w);  // w's client origin in its top-level's client
void InvalidateRegion(Window* w, const QRegion& r, bool erase);

struct Timer {
    HWND hwnd;
    UINT id;
    UINT period;
    DWORD due;
    bool pending;
    TIMERPROC proc;  // called by DispatchMessage in place of the window's procedure
};

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    HMENU popup = 0;
    QAction* action = nullptr;
};
struct Menu {
    std::vector<MenuItem> items;
    HWND owner = 0;  // the window whose bar shows it (for the top menu) or its pop-ups
};
Menu* MenuOf(HMENU h);
void BuildMenuBar(Window* w);
void RefreshMenuItem(HMENU menu, size_t index);

// Input from the toolkit carries the modifier keys as the keyboard held them at its event: taking
// it sets the key state of Shift, Ctrl and Alt to them, wherever earlier presses and releases went.
enum : uint8_t { ModsKnown = 1, ModShift = 2, ModCtrl = 4, ModAlt = 8 };
struct QueuedMsg : MSG {
    uint8_t mods = 0;
};
// A key event that another of the program's widgets took (the menu bar, a dialog's field, a box,
// the help window): no window gets a message, but the key state follows it when the queue reaches
// it. wParam: the key (0: the modifiers only); lParam: NoteDown, NoteAllUp.
constexpr UINT KeyStateNote = 0x03FE;
constexpr LPARAM NoteDown = 1, NoteAllUp = 2;

struct State {
    bool scripted = false;
    bool started = false;
    HINSTANCE instance = 0;
    std::map<std::string, WindowClass> classes;  // key: lower-case name
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> order;  // creation order, for paint messages
    std::deque<QueuedMsg> queue;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    DWORD virtualNow = 0;
    std::array<uint8_t, 256> keys{};  // bit 0x80 down, 0x01 toggled
    HWND focus = 0, active = 0, capture = 0;
    bool appActive = false;
    int keyboardDelay = 1;
    int keyboardSpeed = 31;
    int repeatKey = 0;
    DWORD repeatDue = 0;
    HWND repeatTarget = 0;
    UINT errorMode = 0;
    MSG current{};
    int beeps = 0;
    UINT lastBeep = 0;
    scripted::Display display;
    std::function<bool()> idle;
    std::deque<scripted::ModalHandler> answers;
    std::vector<scripted::Modal> modalLog;
    int modalDepth = 0;
    HCURSOR cursor = 0;
    bool waitCursor = false;
    bool widgetsToDelete = false;  // destroyed windows' widgets wait for CollectDestroyedWidgets
    std::function<void(const scripted::Call&)> observer;
};
State& S();
void Observe(const char* name, HANDLE handle, int value = 0);

DWORD Now();
void EnsureApp();
void ChangeAppActivation(bool active);  // another program took or gave back the activation
void PumpToolkit(bool wait);  // real mode: handles toolkit events; wait: until something happens
bool TakeMessage(MSG* msg, HWND filter, bool remove);
void Post(HWND h, UINT m, WPARAM wp, LPARAM lp);
void PostFront(HWND h, UINT m, WPARAM wp, LPARAM lp);
void PostInput(HWND h, UINT m, WPARAM wp, LPARAM lp, uint8_t mods);
void ForgetMessagesOf(HWND h);  // a window's messages go; what its keys did to the key state stays

// Text: 8-bit Windows-1252 to and from the toolkit's strings.
QString FromCp(const char* s, int n = -1);
std::string ToCp(const QString& s);
char UpperCp(char c);
std::string Lower(const char* s);  // ASCII letters folded: class and module names
// Modules.cpp: the loading thread that RunWinMain starts, the word that the toolkit has started
// (the thread then fills the font database) and the wait for the thread.
void PreloadModules(std::vector<std::string> names);
void ToolkitStarted();
void JoinModulePreload();

// Drawing.
QImage* WindowImage(Window* w);
COLORREF DcTextColor(HDC dc);  // what SetTextColor, SetBkColor and SetBkMode set
COLORREF DcBkColor(HDC dc);
int DcBkMode(HDC dc);
QFont FontFor(HFONT f);
void DestroyDCsOf(HWND h);
void DestroyWindowWidgets(Window* w);
void CollectDestroyedWidgets();

// Resources.
QImage IconImage(HICON icon);
std::map<HCURSOR, int>& CursorShapes();  // cursor handle to the toolkit's cursor shape
struct Res {
    WORD type;
    std::string name;  // lower-case, or "#<number>"
    const void* data;
    size_t size;
};
const Res* FindRes(LPCSTR name, WORD type);
std::string ResKey(LPCSTR name);
QImage DibToImage(const BITMAPINFO* info, const void* bits, int* bitsPixel);

// Modal loops.
void RunModal(const std::function<bool()>& done, HWND ownerToDisable);
int ScriptedMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void ScriptedDialogLoop(Window* dlg, const std::string& templ);
int DefaultMessageBoxAnswer(UINT type);

// Scripted runs from the environment (QX_SCRIPT, QX_ANSWERS); false: the script does not parse.
bool ScriptFromEnvironment();
// QX_DISPLAY: display facts of a real run (DisplayFromEnvironment.cpp). False when it does not parse.
bool DisplayFromEnvironment();

// Keyboard repeat.
void KeyRepeatTick();
int RepeatInitialDelay();
int RepeatInterval();

// Toolkit windows (TopWindows.cpp, Style.cpp).
QStyle* CreateClassicStyle();  // null when the toolkit lacks its classic style
// The emulated repeat belongs to the window that had the key: a box, a dialog or a menu that
// takes the keyboard stops it.
void StopKeyRepeat();
void DeleteLater(QWidget* w);  // deleted by CollectDestroyedWidgets
void CreateTopWidget(Window* w, bool dialog);
void ShowTop(Window* w, int cmd);
void SetTopTitle(Window* w);
// The modal frame of dialogs and boxes (Frames.cpp): caption, system menu, the close box when
// closeBox, fixed size, no minimize or maximize box.
void SetModalFrame(QWidget* top, bool closeBox);
void ActivateTop(Window* w);
void EnterMenuMode(Window* w);  // the menu bar takes the keyboard, as after Alt alone
void WatchKeyboard();  // every key event of the program's widgets reaches the key state

// Dialog controls (DialogControls.cpp). A dialog unit is a quarter of the base width, an eighth
// of the base height.
constexpr int DialogBaseX = 6, DialogBaseY = 13;
QRect DluRect(int x, int y, int cx, int cy);
void CreateControlWidget(Window* dlg, Window* c, const DlgItemDef& def, QWidget* parent, const QRect& r);
void ApplyControlColors(Window* dlg);
LRESULT ControlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Escape and Return on w act on the dialog; w's focus is control's (0: the dialog's client area).
void InstallDialogKeys(HWND dialog, HWND control, QWidget* w);
void ShowDefaultFrame(HWND dialog);  // the default button's heavy frame where the focus says

}  // namespace w16
