// Handles, window classes, windows, the message queue, timers, keyboard state and modules.
#include <QApplication>
#include <QStyle>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Internal.h"
#include "text/Cp1252.h"

namespace w16 {

State& S() {
    static State s;
    return s;
}

void Observe(const char* name, HANDLE handle, int value) {
    if (S().observer) S().observer({name, handle, value});
}

// ---------------------------------------------------------------------------------------------
// One handle space for every kind of object; live handles lie above 32.
static std::array<Kind, 65536>& Kinds() {
    static std::array<Kind, 65536> k{};
    return k;
}
static uint32_t nextHandle = 33;

HANDLE NewHandle(Kind kind) {
    auto& k = Kinds();
    for (uint32_t tries = 0; tries < 65536; ++tries) {
        uint32_t h = nextHandle++;
        if (nextHandle > 0xFFFF) nextHandle = 33;
        if (h > 32 && h <= 0xFFFF && k[h] == Kind::Free) {
            k[h] = kind;
            return HANDLE(h);
        }
    }
    return 0;
}
void FreeHandle(HANDLE h) {
    if (h > 32) Kinds()[h] = Kind::Free;
}
Kind KindOf(HANDLE h) { return h > 32 ? Kinds()[h] : Kind::Free; }

// ---------------------------------------------------------------------------------------------
// Clock. Real mode counts from the start of the program; scripted mode only moves when told.
// GetTickCount alone counts from the start of the system, as the game's random seed expects.
static QElapsedTimer& Clock() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t;
}
DWORD Now() { return S().scripted ? S().virtualNow : DWORD(Clock().elapsed()); }

void EnsureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "Quibs";
    static char* argv[] = {name, nullptr};
    if (S().scripted && !getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    // The plain look of the platform these programs come from (Style.cpp).
    if (QStyle* classic = CreateClassicStyle()) app->setStyle(classic);
    Clock();
    if (!S().scripted) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState st) {
            if (S().scripted) return;
            bool active = st == Qt::ApplicationActive;
            if (active == S().appActive) return;
            S().appActive = active;
            if (!active) {
                S().repeatKey = 0;
                S().keys.fill(0);
            }
            for (auto& [h, w] : S().windows)
                if (!w->parent && !w->isDialog) Post(h, WM_ACTIVATEAPP, active ? 1 : 0, 0);
        });
    }
}

}  // namespace w16

using namespace w16;

// ---------------------------------------------------------------------------------------------
// Pointer tokens for 32-bit parameters.
static constexpr LPARAM TokenBase = 0x40000000;
static std::array<const void*, 65536>& Tokens() {
    static std::array<const void*, 65536> t{};
    return t;
}
static uint32_t nextToken = 1;

LPARAM PtrParam(const void* p) {
    if (!p) return 0;
    uint32_t i = nextToken++ & 0xFFFF;
    if (i == 0) i = nextToken++ & 0xFFFF;
    Tokens()[i] = p;
    return TokenBase | LPARAM(i);
}
void* ParamPtr(LPARAM token) {
    if ((token & 0x7FFF0000) != TokenBase) return nullptr;
    return const_cast<void*>(Tokens()[token & 0xFFFF]);
}

// ---------------------------------------------------------------------------------------------
// Text.
namespace w16 {
QString FromCp(const char* s, int n) {
    if (!s) return QString();
    // A C string: it ends at its first zero byte, within n bytes when n is given.
    return Cp1252ToQString(s, n < 0 ? strlen(s) : strnlen(s, size_t(n)));
}
std::string ToCp(const QString& s) { return QStringToCp1252(s); }
char UpperCp(char c) {
    auto u = uint8_t(c);
    if (u >= 'a' && u <= 'z') return char(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return char(u - 32);
    if (u == 0x9A || u == 0x9C || u == 0x9E) return char(u - 16);
    if (u == 0xFF) return char(0x9F);
    return c;
}
}  // namespace w16

int lstrcmpi(LPCSTR a, LPCSTR b) {
    if (!a) a = "";
    if (!b) b = "";
    for (;; ++a, ++b) {
        auto x = uint8_t(UpperCp(*a)), y = uint8_t(UpperCp(*b));
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Classes.
static std::string Lower(const char* s) {
    std::string r = s ? s : "";
    for (auto& c : r) c = char(tolower(uint8_t(c)));
    return r;
}

BOOL RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
    auto key = Lower(wc->lpszClassName);
    if (S().classes.count(key)) return FALSE;
    WindowClass c;
    c.wc = *wc;
    c.name = wc->lpszClassName;
    c.wc.lpszClassName = nullptr;
    S().classes[key] = c;
    return TRUE;
}
BOOL GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS* wc) {
    auto it = S().classes.find(Lower(name));
    if (it == S().classes.end()) return FALSE;
    if (wc) *wc = it->second.wc;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Windows.
namespace w16 {
Window* Win(HWND h) {
    if (KindOf(h) != Kind::Window) return nullptr;
    auto it = S().windows.find(h);
    return it == S().windows.end() ? nullptr : it->second.get();
}
Window* TopOf(Window* w) {
    while (w && w->parent) w = Win(w->parent);
    return w;
}
QPoint OriginInTop(Window* w) {
    QPoint p;
    while (w && w->parent) {
        p += QPoint(w->x, w->y);
        w = Win(w->parent);
    }
    return p;
}
bool IsInputMessage(UINT m) {
    return (m >= WM_KEYDOWN && m <= WM_SYSCHAR) || (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK);
}
void InvalidateRegion(Window* w, const QRegion& r, bool erase) {
    if (!w) return;
    QRegion clipped = r.intersected(QRect(0, 0, w->w, w->hgt));
    if (clipped.isEmpty()) return;
    w->update += clipped;
    if (erase) w->erase = true;
}
}  // namespace w16

static const int FrameW = 4, CaptionH = 19, MenuH = 18;
static void FrameSizes(DWORD style, bool menu, int* l, int* t, int* r, int* b) {
    int f = (style & WS_THICKFRAME) ? FrameW : ((style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0);
    *l = *r = *b = f;
    *t = f + (((style & WS_CAPTION) == WS_CAPTION) ? CaptionH : 0) + (menu ? MenuH : 0);
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu) {
    if (!rect) return FALSE;
    int l, t, r, b;
    FrameSizes(style, hasMenu, &l, &t, &r, &b);
    rect->left -= l;
    rect->top -= t;
    rect->right += r;
    rect->bottom += b;
    return TRUE;
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    EnsureApp();
    auto it = S().classes.find(Lower(className));
    if (it == S().classes.end()) return 0;
    bool child = (style & WS_CHILD) != 0;
    Window* pw = Win(parent);
    if (child && !pw) return 0;
    HWND h = NewHandle(Kind::Window);
    if (!h) return 0;
    auto win = std::make_unique<Window>();
    Window* w = win.get();
    w->h = h;
    w->cls = &it->second;
    w->proc = it->second.wc.lpfnWndProc;
    w->style = style;
    w->title = title ? title : "";
    w->extra.assign(size_t(std::max<int16_t>(0, it->second.wc.cbWndExtra)), 0);
    if (child) {
        w->parent = parent;
        w->id = menuOrId;
        w->x = x;
        w->y = y;
        w->w = std::max(0, width);
        w->hgt = std::max(0, height);
    } else {
        w->owner = parent;
        w->menu = menuOrId;
        int l, t, r, b;
        FrameSizes(style, menuOrId != 0, &l, &t, &r, &b);
        int ow = width == CW_USEDEFAULT ? 400 : width, oh = height == CW_USEDEFAULT ? 300 : height;
        w->w = std::max(1, ow - l - r);
        w->hgt = std::max(1, oh - t - b);
        w->x = x == CW_USEDEFAULT ? -1 : x;
        w->y = y == CW_USEDEFAULT ? -1 : y;
    }
    w->image = QImage(std::max(1, w->w), std::max(1, w->hgt), QImage::Format_RGB32);
    w->image.fill(Qt::black);
    S().windows[h] = std::move(win);
    S().order.push_back(h);
    if (child) pw->children.push_back(h);
    else CreateTopWidget(w, false);
    if (w->menu) {
        if (Menu* m = MenuOf(w->menu)) m->owner = h;
        BuildMenuBar(w);
    }

    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = int16_t(width);
    cs.cy = int16_t(height);
    cs.x = int16_t(x);
    cs.y = int16_t(y);
    cs.style = LONG(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    if (SendMessage(h, WM_CREATE, 0, PtrParam(&cs)) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (!Win(h)) return 0;
    if (style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        ShowWindow(h, SW_SHOW);
    }
    return h;
}

namespace w16 {
static void DestroyTree(HWND h) {
    Window* w = Win(h);
    if (!w || w->destroying) return;
    w->destroying = true;
    if (w->visible && w->parent) {
        Window* p = Win(w->parent);
        InvalidateRegion(p, QRect(w->x, w->y, w->w, w->hgt), true);
        if (p) MarkDirty(p, QRect(w->x, w->y, w->w, w->hgt));
    }
    SendMessage(h, WM_DESTROY, 0, 0);
    // Owned top-levels (dialogs) go with their owner.
    std::vector<HWND> owned;
    for (auto& [oh, ow] : S().windows)
        if (ow->owner == h) owned.push_back(oh);
    for (HWND o : owned) {
        if (Window* ow = Win(o)) {
            ow->ended = true;
            ow->result = -1;
        }
        DestroyTree(o);
    }
    w = Win(h);
    if (!w) return;
    auto kids = w->children;
    for (HWND c : kids) DestroyTree(c);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    w = Win(h);
    if (!w) return;
    if (Window* p = Win(w->parent)) {
        auto& v = p->children;
        v.erase(std::remove(v.begin(), v.end(), h), v.end());
    }
    auto& t = S().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [h](const Timer& x) { return x.hwnd == h; }), t.end());
    auto& q = S().queue;
    q.erase(std::remove_if(q.begin(), q.end(), [h](const MSG& m) { return m.hwnd == h; }), q.end());
    auto& o = S().order;
    o.erase(std::remove(o.begin(), o.end(), h), o.end());
    if (S().focus == h) S().focus = 0;
    if (S().active == h) S().active = 0;
    if (S().capture == h) S().capture = 0;
    if (S().repeatTarget == h) S().repeatKey = 0;
    DestroyDCsOf(h);
    DestroyWindowWidgets(w);
    S().windows.erase(h);
    FreeHandle(h);
}
}  // namespace w16

BOOL DestroyWindow(HWND hwnd) {
    if (!Win(hwnd)) return FALSE;
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Win(hwnd) ? TRUE : FALSE; }

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = Win(hwnd);
    if (!w) return FALSE;
    BOOL was = w->visible ? TRUE : FALSE;
    bool show = cmd != SW_HIDE;
    if (w->parent) {
        if (show != w->visible) {
            w->visible = show;
            if (show) w->style |= WS_VISIBLE;
            else w->style &= ~WS_VISIBLE;
            Window* p = Win(w->parent);
            QRect r(w->x, w->y, w->w, w->hgt);
            if (show) InvalidateRegion(w, QRect(0, 0, w->w, w->hgt), true);
            else InvalidateRegion(p, r, true);
            if (p) {
                // Siblings that this window covered show again.
                for (HWND s : p->children)
                    if (Window* sw = Win(s); sw && sw != w && sw->visible && !show)
                        InvalidateRegion(sw, r.translated(-sw->x, -sw->y), true);
                MarkDirty(p, r);
            }
        }
        return was;
    }
    w->visible = show;
    if (show) w->style |= WS_VISIBLE;
    else w->style &= ~WS_VISIBLE;
    bool minimize = cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE;
    bool wasIconic = w->iconic;
    if (minimize) w->iconic = true;
    else if (cmd == SW_SHOWMAXIMIZED) w->iconic = false, w->zoomed = true;
    else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) w->iconic = false, w->zoomed = false;
    if (show && !was) InvalidateRegion(w, QRect(0, 0, w->w, w->hgt), true);
    ShowTop(w, cmd);
    if (show && !minimize && !w->isDialog) S().active = hwnd, S().focus = S().focus ? S().focus : hwnd;
    // Showing a window activates the program, unless it is shown as an inactive icon.
    bool activates = show && cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE && cmd != SW_SHOWNA &&
                     cmd != SW_SHOWNOACTIVATE;
    if (activates && !w->isDialog) ActivateTop(w);
    if (activates && !S().appActive && !w->isDialog) {
        S().appActive = true;
        SendMessage(hwnd, WM_ACTIVATEAPP, 1, 0);
    }
    if (Win(hwnd) && wasIconic != w->iconic)
        SendMessage(hwnd, WM_SIZE, w->iconic ? SIZE_MINIMIZED : SIZE_RESTORED, MAKELONG(WORD(w->w), WORD(w->hgt)));
    return was;
}

void UpdateWindow(HWND hwnd) {
    Window* w = Win(hwnd);
    if (w && (!w->update.isEmpty() || w->erase) && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
}


BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = Win(hwnd); w; w = Win(w->parent))
        if (!w->visible) return FALSE;
    return Win(hwnd) ? TRUE : FALSE;
}
BOOL IsIconic(HWND hwnd) {
    Window* w = Win(hwnd);
    return w && w->iconic ? TRUE : FALSE;
}
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Win(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    w->enabled = enable != 0;
    if (w->control) w->control->setEnabled(w->enabled);
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    return wasDisabled;
}
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Win(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}


void GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    Window* w = Win(hwnd);
    SetRect(rect, 0, 0, w ? w->w : 0, w ? w->hgt : 0);
}
// The screen position of a window's client origin; a top-level at the default place counts as (0, 0).
static QPoint ScreenOrigin(Window* w) {
    Window* t = TopOf(w);
    return OriginInTop(w) + QPoint(t && t->x > 0 ? t->x : 0, t && t->y > 0 ? t->y : 0);
}
void ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = Win(hwnd);
    if (!w || !point) return;
    QPoint o = ScreenOrigin(w);
    point->x = int16_t(point->x + o.x());
    point->y = int16_t(point->y + o.y());
}
void ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = Win(hwnd);
    if (!w || !point) return;
    QPoint o = ScreenOrigin(w);
    point->x = int16_t(point->x - o.x());
    point->y = int16_t(point->y - o.y());
}

void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, PtrParam(text ? text : "")); }
int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(std::clamp(size, 0, 0xFFFF)), PtrParam(buffer)));
}
HWND GetParent(HWND hwnd) {
    Window* w = Win(hwnd);
    return w ? (w->parent ? w->parent : w->owner) : 0;
}
HWND GetDlgItem(HWND dialog, int id) {
    Window* d = Win(dialog);
    if (!d) return 0;
    for (HWND c : d->children)
        if (Window* cw = Win(c); cw && cw->id == id) return c;
    return 0;
}
int GetDlgCtrlID(HWND hwnd) {
    Window* w = Win(hwnd);
    return w ? w->id : 0;
}
HWND SetFocus(HWND hwnd) {
    HWND old = S().focus;
    Window* w = Win(hwnd);
    if (!w && hwnd) return old;
    S().focus = hwnd;
    if (w && w->control && !S().scripted) w->control->setFocus(Qt::OtherFocusReason);
    if (old != hwnd) {
        if (Win(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
        if (Win(hwnd)) SendMessage(hwnd, WM_SETFOCUS, old, 0);
    }
    return old;
}
HWND GetFocus() { return S().focus; }
HWND GetActiveWindow() { return S().active; }

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = Win(hwnd);
    if (!w) return 0;
    if (index == GWW_ID) return WORD(w->id);
    if (index == GWW_HWNDPARENT) return w->parent;
    if (index == GWW_HINSTANCE) return S().instance;
    if (index < 0 || size_t(index) + 2 > w->extra.size()) return 0;
    return WORD(w->extra[size_t(index)] | (w->extra[size_t(index) + 1] << 8));
}
WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = Win(hwnd);
    if (!w || index < 0 || size_t(index) + 2 > w->extra.size()) return 0;
    WORD old = GetWindowWord(hwnd, index);
    w->extra[size_t(index)] = uint8_t(value & 0xFF);
    w->extra[size_t(index) + 1] = uint8_t(value >> 8);
    return old;
}


LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Win(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH b = w->cls ? w->cls->wc.hbrBackground : 0;
        if (!b) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(HDC(wParam), &r, b);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        auto* t = static_cast<const char*>(ParamPtr(lParam));
        w->title = t ? t : "";
        if (!w->parent) SetTopTitle(w);
        return 1;
    }
    case WM_GETTEXT: {
        auto* buf = static_cast<char*>(ParamPtr(lParam));
        if (!buf || wParam == 0) return 0;
        size_t n = std::min<size_t>(w->title.size(), size_t(wParam) - 1);
        memcpy(buf, w->title.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->title.size());
    case WM_SYSCOMMAND: {
        WPARAM sc = wParam & 0xFFF0;
        if (sc == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
        else if (sc == SC_MINIMIZE) ShowWindow(hwnd, SW_MINIMIZE);
        else if (sc == SC_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else if (sc == SC_RESTORE) ShowWindow(hwnd, SW_RESTORE);
        return 0;
    }
    case WM_ACTIVATEAPP:
    case WM_CTLCOLOR:
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// The queue.
namespace w16 {
static MSG Make(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    MSG msg{};
    msg.hwnd = h;
    msg.message = m;
    msg.wParam = wp;
    msg.lParam = lp;
    msg.time = Now();
    return msg;
}
void Post(HWND h, UINT m, WPARAM wp, LPARAM lp) { S().queue.push_back(Make(h, m, wp, lp)); }
void PostFront(HWND h, UINT m, WPARAM wp, LPARAM lp) { S().queue.push_front(Make(h, m, wp, lp)); }

static bool InputBlocked(HWND h) {
    Window* t = TopOf(Win(h));
    return !t || !t->enabled;
}

static void UpdateTimers() {
    DWORD now = Now();
    for (auto& t : S().timers) {
        if (int32_t(now - t.due) >= 0) {
            t.pending = true;
            // Periods missed meanwhile are lost, not queued.
            DWORD late = now - t.due;
            t.due += t.period * (late / t.period + 1);
        }
    }
}

static bool Matches(HWND filter, HWND h) {
    if (!filter) return true;
    for (Window* w = Win(h); w; w = Win(w->parent))
        if (w->h == filter) return true;
    return false;
}

bool TakeMessage(MSG* msg, HWND filter, bool remove) {
    auto& q = S().queue;
    for (auto it = q.begin(); it != q.end();) {
        if (it->hwnd && !Win(it->hwnd)) {
            it = q.erase(it);
            continue;
        }
        if (IsInputMessage(it->message) && InputBlocked(it->hwnd)) {
            it = q.erase(it);  // a disabled window (the owner of a modal box) gets no input
            continue;
        }
        if (Matches(filter, it->hwnd)) {
            *msg = *it;
            if (remove) {
                q.erase(it);
                // The key state follows the messages as they are taken, as GetKeyState reports it.
                if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
                    uint8_t& k = S().keys[msg->wParam & 0xFF];
                    if (!(msg->lParam & 0x40000000)) k ^= 1;
                    k |= 0x80;
                }
                if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) S().keys[msg->wParam & 0xFF] &= 0x7F;
            }
            return true;
        }
        ++it;
    }
    if (S().quit) {
        *msg = Make(0, WM_QUIT, WPARAM(S().quitCode), 0);
        if (remove) S().quit = false;
        return true;
    }
    for (HWND h : S().order) {
        Window* w = Win(h);
        if (w && (!w->update.isEmpty() || w->erase) && IsWindowVisible(h) && Matches(filter, h)) {
            *msg = Make(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    UpdateTimers();
    for (auto& t : S().timers) {
        if (t.pending && Matches(filter, t.hwnd)) {
            *msg = Make(t.hwnd, WM_TIMER, t.id, t.proc ? PtrParam(reinterpret_cast<const void*>(t.proc)) : 0);
            if (remove) t.pending = false;
            return true;
        }
    }
    return false;
}
}  // namespace w16

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT, UINT, UINT remove) {
    EnsureApp();
    if (!S().scripted) PumpToolkit(false);
    else CollectDestroyedWidgets();
    MSG m;
    if (!TakeMessage(&m, hwnd, (remove & PM_REMOVE) != 0)) return FALSE;
    if (msg) *msg = m;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT, UINT) {
    EnsureApp();
    int idleRounds = 0;
    for (;;) {
        if (!S().scripted) PumpToolkit(false);
        else CollectDestroyedWidgets();
        MSG m;
        if (TakeMessage(&m, hwnd, true)) {
            if (msg) *msg = m;
            S().current = m;
            return m.message == WM_QUIT ? FALSE : TRUE;
        }
        if (S().scripted) {
            bool more = S().idle && ++idleRounds < 100000 && S().idle();
            if (!more && !S().quit) PostQuitMessage(-2);
        } else {
            PumpToolkit(true);
        }
    }
}


BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    int vk = msg->wParam;
    bool ctrl = S().keys[VK_CONTROL] & 0x80, shift = S().keys[VK_SHIFT] & 0x80;
    int ch = 0;
    if (vk >= 'A' && vk <= 'Z') ch = ctrl ? vk - 0x40 : (shift ? vk : vk + 32);
    else if (vk >= '0' && vk <= '9' && !ctrl) ch = vk;
    else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB) ch = vk;
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9 && !ctrl) ch = '0' + vk - VK_NUMPAD0;
    if (!ch) return FALSE;
    PostFront(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, WPARAM(ch), msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(ParamPtr(msg->lParam));
        if (proc) proc(msg->hwnd, WM_TIMER, msg->wParam, Now());
        return 0;
    }
    S().current = *msg;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !Win(hwnd)) return FALSE;
    Post(hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Win(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    S().quit = true;
    S().quitCode = exitCode;
    Observe("PostQuitMessage", 0, exitCode);
}


int16_t GetKeyState(int vk) {
    uint8_t k = S().keys[vk & 0xFF];
    return int16_t(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

// ---------------------------------------------------------------------------------------------
// Timers.
UINT SetTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC proc) {
    if (hwnd && !Win(hwnd)) return 0;
    if (ms == 0) ms = 1;
    auto& timers = S().timers;
    auto taken = [&](UINT i) {
        return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == i; });
    };
    if (!hwnd) {
        // A timer without a window gets an id of its own choosing, the one to kill it by.
        id = 1;
        while (taken(id)) ++id;
    }
    for (auto& t : timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.period = ms;
            t.due = Now() + ms;
            t.proc = proc;
            return id ? id : 1;
        }
    if (timers.size() >= 16) return 0;  // the platform's supply of timers
    timers.push_back({hwnd, id, ms, Now() + ms, false, proc});
    return id ? id : 1;
}
BOOL KillTimer(HWND hwnd, UINT id) {
    auto& t = S().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end()) return FALSE;
    t.erase(it);
    Observe("KillTimer", hwnd, int(id));
    return TRUE;
}
DWORD GetTickCount() {
    if (S().scripted) return S().virtualNow;
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return DWORD(uint64_t(t.tv_sec) * 1000u + uint64_t(t.tv_nsec) / 1000000u);
}

// ---------------------------------------------------------------------------------------------
// Keyboard repeat, emulated inside the program.
namespace w16 {
int RepeatInitialDelay() { return 250 * (std::clamp(S().keyboardDelay, 0, 3) + 1); }
int RepeatInterval() { return 1000 / (2 + std::clamp(S().keyboardSpeed, 0, 31)); }
void KeyRepeatTick() {
    if (!S().repeatKey) return;
    DWORD now = Now();
    if (int32_t(now - S().repeatDue) < 0) return;
    if (Win(S().repeatTarget))
        Post(S().repeatTarget, WM_KEYDOWN, WPARAM(S().repeatKey), MAKELONG(1, 0x4000));
    S().repeatDue = now + DWORD(RepeatInterval());
}
}  // namespace w16

BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT) {
    switch (action) {
    case SPI_GETKEYBOARDDELAY:
        if (value) *static_cast<WORD*>(value) = WORD(S().keyboardDelay);
        return TRUE;
    case SPI_SETKEYBOARDDELAY:
        S().keyboardDelay = std::clamp<int>(param, 0, 3);
        Observe("SetKeyboardDelay", 0, S().keyboardDelay);
        return TRUE;
    case SPI_GETKEYBOARDSPEED:
        if (value) *static_cast<WORD*>(value) = WORD(S().keyboardSpeed);
        return TRUE;
    case SPI_SETKEYBOARDSPEED:
        S().keyboardSpeed = std::clamp<int>(param, 0, 31);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// Modules.
static std::map<HINSTANCE, void*>& Modules() {
    static std::map<HINSTANCE, void*> m;
    return m;
}

static std::string ProgramDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

HINSTANCE LoadLibrary(LPCSTR name) {
    if (!name || !*name) return 2;
    std::string n = name;
    std::vector<std::string> candidates;
    if (n.find('/') != std::string::npos) {
        candidates.push_back(n);
    } else {
        std::string base = Lower(name);
        if (auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
        for (const std::string& dir : {ProgramDir(), std::string(".")}) {
            candidates.push_back(dir + "/lib" + base + ".so");
            candidates.push_back(dir + "/" + base + ".so");
        }
    }
    for (auto& c : candidates) {
        if (void* lib = dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            HINSTANCE h = NewHandle(Kind::Module);
            if (!h) {
                dlclose(lib);
                return 8;
            }
            Modules()[h] = lib;
            return h;
        }
    }
    return 2;  // file not found
}
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
    auto it = Modules().find(module);
    if (it == Modules().end() || !name) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(it->second, name));
}
void FreeLibrary(HINSTANCE module) {
    auto it = Modules().find(module);
    if (it == Modules().end()) return;
    dlclose(it->second);
    Modules().erase(it);
    FreeHandle(module);
    Observe("FreeLibrary", module);
}
UINT SetErrorMode(UINT mode) {
    UINT old = S().errorMode;
    S().errorMode = mode;
    return old;
}

// ---------------------------------------------------------------------------------------------
// Rectangles.
void SetRect(RECT* r, int l, int t, int ri, int b) {
    if (r) *r = {int16_t(l), int16_t(t), int16_t(ri), int16_t(b)};
}
void InflateRect(RECT* r, int dx, int dy) {
    if (r) SetRect(r, r->left - dx, r->top - dy, r->right + dx, r->bottom + dy);
}

// ---------------------------------------------------------------------------------------------
// Entry.
int RunWinMain(int argc, char** argv, WINMAINPROC winMain) {
    if (!ScriptFromEnvironment() || !DisplayFromEnvironment()) return 2;
    EnsureApp();
    if (!S().instance) S().instance = NewHandle(Kind::Instance);
    S().started = true;
    std::string cmd;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmd += ' ';
        cmd += argv[i];
    }
    int show = SW_SHOWNORMAL;
    if (const char* s = getenv("QX_SHOW_COMMAND")) show = atoi(s);
    return winMain(S().instance, 0, cmd.data(), show);
}
