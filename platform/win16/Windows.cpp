// Window classes and windows: creation, destruction, showing, enabling, focus, window words and
// the default window procedure.
#include <algorithm>
#include <cstring>

#include "Internal.h"

using namespace w16;

// ---------------------------------------------------------------------------------------------
// Classes.

BOOL RegisterClass(const WNDCLASS* wc)
{
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return FALSE;
    // Keys are lower-cased, so "Board" and "BOARD" name one class; registering a taken name fails
    // and leaves the first entry unchanged.
    auto key = Lower(wc->lpszClassName);
    if (S().classes.count(key))
        return FALSE;
    WindowClass c;
    c.wc = *wc;
    c.name = wc->lpszClassName;
    // The caller's string may not outlive this call, so the name is kept in c.name. GetClassInfo
    // therefore hands back a null lpszClassName.
    c.wc.lpszClassName = nullptr;
    S().classes[key] = c;
    return TRUE;
}
BOOL GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS* wc)
{
    auto it = S().classes.find(Lower(name));
    if (it == S().classes.end())
        return FALSE;
    if (wc)
        *wc = it->second.wc;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Windows.
namespace w16 {
// Null for a handle that is not a live window. Callers look a window up again after sending a
// message, because the procedure may have destroyed it.
Window* Win(HWND h)
{
    if (KindOf(h) != Kind::Window)
        return nullptr;
    auto it = S().windows.find(h);
    return it == S().windows.end() ? nullptr : it->second.get();
}
// Follows parents but not owners, so an owned dialog is its own top. The result is null when a
// parent handle no longer resolves.
Window* TopOf(Window* w)
{
    while (w && w->parent) w = Win(w->parent);
    return w;
}
// Adds up child positions and leaves out the top-level's own: a child at (10, 20) inside a child
// at (5, 5) gives (15, 25).
QPoint OriginInTop(Window* w)
{
    QPoint p;
    while (w && w->parent) {
        p += QPoint(w->x, w->y);
        w = Win(w->parent);
    }
    return p;
}
bool IsInputMessage(UINT m)
{
    return (m >= WM_KEYDOWN && m <= WM_SYSCHAR) || (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK);
}
// The region is in client coordinates. Null is accepted, so callers can pass a parent lookup
// unchecked. A region wholly outside the client area leaves the erase flag alone too; once set
// here, that flag is not cleared by a later call with erase false.
void InvalidateRegion(Window* w, const QRegion& r, bool erase)
{
    if (!w)
        return;
    QRegion clipped = r.intersected(QRect(0, 0, w->w, w->hgt));
    if (clipped.isEmpty())
        return;
    w->update += clipped;
    if (erase)
        w->erase = true;
}
}  // namespace w16

static const int FrameW = 4, CaptionH = 19, MenuH = 18;
// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set for a caption; one
// alone gives just a thin border. WS_OVERLAPPEDWINDOW with a menu yields 4 left, right and bottom,
// and 4 + 19 + 18 = 41 on top.
static void FrameSizes(DWORD style, bool menu, int* l, int* t, int* r, int* b)
{
    int f = (style & WS_THICKFRAME) ? FrameW : ((style & (WS_BORDER | WS_DLGFRAME)) ? 1 : 0);
    *l = *r = *b = f;
    *t = f + (((style & WS_CAPTION) == WS_CAPTION) ? CaptionH : 0) + (menu ? MenuH : 0);
}

// Turns a client rectangle into an outer one; CreateWindow subtracts the same sizes. With
// WS_OVERLAPPEDWINDOW and a menu, (0, 0, 100, 100) becomes (-4, -41, 104, 104), and a window
// created 108 by 145 has a 100 by 100 client area again.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu)
{
    if (!rect)
        return FALSE;
    int l, t, r, b;
    FrameSizes(style, hasMenu, &l, &t, &r, &b);
    rect->left -= l;
    rect->top -= t;
    rect->right += r;
    rect->bottom += b;
    return TRUE;
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menuOrId, HINSTANCE instance, void* param)
{
    EnsureApp();
    auto it = S().classes.find(Lower(className));
    if (it == S().classes.end())
        return 0;
    // A child needs a live parent. For other windows the parent argument is only the owner and may
    // be 0.
    bool child = (style & WS_CHILD) != 0;
    Window* pw = Win(parent);
    if (child && !pw)
        return 0;
    HWND h = NewHandle(Kind::Window);
    if (!h)
        return 0;
    auto win = std::make_unique<Window>();
    Window* w = win.get();
    w->h = h;
    w->cls = &it->second;
    w->proc = it->second.wc.lpfnWndProc;
    w->style = style;
    w->title = title ? title : "";
    // A negative cbWndExtra counts as none; the window words start at zero.
    w->extra.assign(size_t(std::max<int16_t>(0, it->second.wc.cbWndExtra)), 0);
    // The meaning of menuOrId and of the size depends on the style: a child takes an id and its
    // client size, a top-level takes a menu and its outer size, frame included.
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
        // The defaults are outer sizes too: with WS_OVERLAPPEDWINDOW and no menu, 400 by 300
        // leaves a client area of 392 by 273.
        int ow = width == CW_USEDEFAULT ? 400 : width, oh = height == CW_USEDEFAULT ? 300 : height;
        w->w = std::max(1, ow - l - r);
        w->hgt = std::max(1, oh - t - b);
        w->x = x == CW_USEDEFAULT ? -1 : x;
        w->y = y == CW_USEDEFAULT ? -1 : y;
    }
    // A child may be 0 wide or high, but a QImage of no size is null and cannot be painted on,
    // hence at least one pixel.
    w->image = QImage(std::max(1, w->w), std::max(1, w->hgt), QImage::Format_RGB32);
    w->image.fill(Qt::black);
    // The window must be in the table before WM_CREATE, or its procedure could not use the handle.
    // Moving the unique_ptr does not move the Window, so w stays valid.
    S().windows[h] = std::move(win);
    S().order.push_back(h);
    if (child)
        pw->children.push_back(h);
    else
        CreateTopWidget(w, false);
    if (w->menu) {
        if (Menu* m = MenuOf(w->menu))
            m->owner = h;
        BuildMenuBar(w);
    }

    // Carries the arguments as they were passed, CW_USEDEFAULT included, not the computed client
    // size. It lives on this stack frame, so the procedure may use it only during WM_CREATE.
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
    // The procedure may have destroyed its own window during WM_CREATE without returning -1.
    if (!Win(h))
        return 0;
    if (style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        ShowWindow(h, SW_SHOW);
    }
    return h;
}

namespace w16 {
// The order is WM_DESTROY to the window, then owned windows, then children, then WM_NCDESTROY. The
// destroying flag makes a nested DestroyWindow from one of these handlers harmless, and w is
// fetched again after each step that can run a procedure.
static void DestroyTree(HWND h)
{
    Window* w = Win(h);
    if (!w || w->destroying)
        return;
    w->destroying = true;
    if (w->visible && w->parent) {
        Window* p = Win(w->parent);
        InvalidateRegion(p, QRect(w->x, w->y, w->w, w->hgt), true);
        if (p)
            MarkDirty(p, QRect(w->x, w->y, w->w, w->hgt));
    }
    SendMessage(h, WM_DESTROY, 0, 0);
    // Owned top-levels (dialogs) go with their owner.
    std::vector<HWND> owned;
    // Handles are collected first, because DestroyTree erases from the table this loop walks.
    for (auto& [oh, ow] : S().windows)
        if (ow->owner == h)
            owned.push_back(oh);
    for (HWND o : owned) {
        if (Window* ow = Win(o)) {
            ow->ended = true;
            ow->result = -1;
        }
        DestroyTree(o);
    }
    w = Win(h);
    if (!w)
        return;
    // A copy, since each child removes itself from the parent's list as it goes.
    auto kids = w->children;
    for (HWND c : kids) DestroyTree(c);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    w = Win(h);
    if (!w)
        return;
    if (Window* p = Win(w->parent)) {
        auto& v = p->children;
        v.erase(std::remove(v.begin(), v.end(), h), v.end());
    }
    // Everything that refers to the handle is dropped before FreeHandle gives the number back;
    // otherwise a later window with that number could inherit timers or messages.
    auto& t = S().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [h](const Timer& x) { return x.hwnd == h; }), t.end());
    ForgetMessagesOf(h);
    auto& o = S().order;
    o.erase(std::remove(o.begin(), o.end(), h), o.end());
    if (S().focus == h)
        S().focus = 0;
    if (S().active == h)
        S().active = 0;
    if (S().capture == h)
        S().capture = 0;
    if (S().repeatTarget == h)
        S().repeatKey = 0;
    DestroyDCsOf(h);
    // Needs the Window, so it comes before the erase that frees it.
    DestroyWindowWidgets(w);
    S().windows.erase(h);
    FreeHandle(h);
}
}  // namespace w16

BOOL DestroyWindow(HWND hwnd)
{
    if (!Win(hwnd))
        return FALSE;
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Win(hwnd) ? TRUE : FALSE; }

// Returns whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd)
{
    Window* w = Win(hwnd);
    if (!w)
        return FALSE;
    BOOL was = w->visible ? TRUE : FALSE;
    bool show = cmd != SW_HIDE;
    // For a child only shown or hidden matters; the minimize, maximize and activation commands all
    // just show it.
    if (w->parent) {
        if (show != w->visible) {
            w->visible = show;
            if (show)
                w->style |= WS_VISIBLE;
            else
                w->style &= ~WS_VISIBLE;
            Window* p = Win(w->parent);
            // In the parent's coordinates. For a sibling it is shifted by that sibling's origin: a
            // window hidden at (30, 10) next to a sibling at (25, 0) uncovers (5, 10) there.
            QRect r(w->x, w->y, w->w, w->hgt);
            if (show)
                InvalidateRegion(w, QRect(0, 0, w->w, w->hgt), true);
            else
                InvalidateRegion(p, r, true);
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
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    // Commands not named here, such as SW_SHOW and SW_HIDE, leave the iconic and zoomed states as
    // they are.
    bool minimize = cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE;
    bool wasIconic = w->iconic;
    if (minimize)
        w->iconic = true;
    else if (cmd == SW_SHOWMAXIMIZED)
        w->iconic = false, w->zoomed = true;
    else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL)
        w->iconic = false, w->zoomed = false;
    if (show && !was)
        InvalidateRegion(w, QRect(0, 0, w->w, w->hgt), true);
    ShowTop(w, cmd);
    // Showing takes the focus only when no window has it.
    if (show && !minimize && !w->isDialog)
        S().active = hwnd, S().focus = S().focus ? S().focus : hwnd;
    // Showing a window activates the program, unless it is shown as an inactive icon.
    bool activates = show && cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE && cmd != SW_SHOWNA &&
                     cmd != SW_SHOWNOACTIVATE;
    if (activates && !w->isDialog)
        ActivateTop(w);
    if (activates && !S().appActive && !w->isDialog) {
        S().appActive = true;
        SendMessage(hwnd, WM_ACTIVATEAPP, 1, 0);
    }
    // The WM_ACTIVATEAPP handler may have destroyed the window, so the lookup must come before w
    // is read. The client size is packed width first: 320 by 200 gives 0x00C80140.
    if (Win(hwnd) && wasIconic != w->iconic)
        SendMessage(hwnd, WM_SIZE, w->iconic ? SIZE_MINIMIZED : SIZE_RESTORED, MAKELONG(WORD(w->w), WORD(w->hgt)));
    return was;
}

// Sends WM_PAINT straight to the procedure, without the queue, and only if something is pending
// and no ancestor is hidden.
void UpdateWindow(HWND hwnd)
{
    Window* w = Win(hwnd);
    if (w && (!w->update.isEmpty() || w->erase) && IsWindowVisible(hwnd))
        SendMessage(hwnd, WM_PAINT, 0, 0);
}

BOOL IsWindowVisible(HWND hwnd)
{
    for (Window* w = Win(hwnd); w; w = Win(w->parent))
        if (!w->visible)
            return FALSE;
    // The loop also ends at once for an unknown handle, which must give FALSE.
    return Win(hwnd) ? TRUE : FALSE;
}
BOOL IsIconic(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w && w->iconic ? TRUE : FALSE;
}
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = Win(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    w->enabled = enable != 0;
    if (w->control)
        w->control->setEnabled(w->enabled);
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    return wasDisabled;
}
BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

void GetClientRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return;
    Window* w = Win(hwnd);
    SetRect(rect, 0, 0, w ? w->w : 0, w ? w->hgt : 0);
}
// The screen position of a window's client origin; a top-level at the default place counts as (0, 0).
static QPoint ScreenOrigin(Window* w)
{
    // Only a positive position counts: a child offset of (15, 25) in a top-level at (100, -1)
    // gives (115, 25).
    Window* t = TopOf(w);
    return OriginInTop(w) + QPoint(t && t->x > 0 ? t->x : 0, t && t->y > 0 ? t->y : 0);
}
void ClientToScreen(HWND hwnd, POINT* point)
{
    Window* w = Win(hwnd);
    if (!w || !point)
        return;
    QPoint o = ScreenOrigin(w);
    point->x = int16_t(point->x + o.x());
    point->y = int16_t(point->y + o.y());
}
void ScreenToClient(HWND hwnd, POINT* point)
{
    Window* w = Win(hwnd);
    if (!w || !point)
        return;
    QPoint o = ScreenOrigin(w);
    point->x = int16_t(point->x - o.x());
    point->y = int16_t(point->y - o.y());
}

void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, PtrParam(text ? text : "")); }
int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    // wParam has 16 bits, so the size is clamped rather than cut: 70000 becomes 65535, not 4464. A
    // negative size becomes 0, for which DefWindowProc writes nothing.
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(std::clamp(size, 0, 0xFFFF)), PtrParam(buffer)));
}
HWND GetParent(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w ? (w->parent ? w->parent : w->owner) : 0;
}
// Searches direct children only, in creation order; the first match wins.
HWND GetDlgItem(HWND dialog, int id)
{
    Window* d = Win(dialog);
    if (!d)
        return 0;
    for (HWND c : d->children)
        if (Window* cw = Win(c); cw && cw->id == id)
            return c;
    return 0;
}
int GetDlgCtrlID(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w ? w->id : 0;
}
HWND SetFocus(HWND hwnd)
{
    HWND old = S().focus;
    Window* w = Win(hwnd);
    // An unknown handle changes nothing, while 0 takes the focus away from every window.
    if (!w && hwnd)
        return old;
    // Set before any message goes out, so handlers already see the new focus, and a nested call
    // for the same window sends no messages.
    S().focus = hwnd;
    if (w && w->control && !S().scripted)
        w->control->setFocus(Qt::OtherFocusReason);
    if (old != hwnd) {
        if (Win(old))
            SendMessage(old, WM_KILLFOCUS, hwnd, 0);
        // Looked up again because the WM_KILLFOCUS handler may have destroyed the window.
        if (Win(hwnd))
            SendMessage(hwnd, WM_SETFOCUS, old, 0);
        for (HWND h : {old, hwnd})
            if (Window* c = Win(h); c && c->ctl != CtlKind::None)
                ShowDefaultFrame(c->parent);
    }
    return old;
}
HWND GetFocus() { return S().focus; }
HWND GetActiveWindow() { return S().active; }

WORD GetWindowWord(HWND hwnd, int index)
{
    Window* w = Win(hwnd);
    if (!w)
        return 0;
    if (index == GWW_ID)
        return WORD(w->id);
    // Unlike GetParent, this does not fall back to the owner.
    if (index == GWW_HWNDPARENT)
        return w->parent;
    if (index == GWW_HINSTANCE)
        return S().instance;
    // A word needs two bytes: with 4 extra bytes, index 2 is the last valid one and 3 yields 0.
    if (index < 0 || size_t(index) + 2 > w->extra.size())
        return 0;
    return WORD(w->extra[size_t(index)] | (w->extra[size_t(index) + 1] << 8));
}
WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    Window* w = Win(hwnd);
    // The negative indexes that GetWindowWord answers cannot be written here.
    if (!w || index < 0 || size_t(index) + 2 > w->extra.size())
        return 0;
    WORD old = GetWindowWord(hwnd, index);
    // Low byte first, as GetWindowWord reads it: 0x1234 is stored as 0x34, 0x12.
    w->extra[size_t(index)] = uint8_t(value & 0xFF);
    w->extra[size_t(index) + 1] = uint8_t(value >> 8);
    return old;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Win(hwnd);
    if (!w)
        return 0;
    switch (message) {
    // Even with nothing to draw, the BeginPaint and EndPaint pair is what marks the area as
    // painted.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // Without a class brush the answer is 0: the background was not erased.
        HBRUSH b = w->cls ? w->cls->wc.hbrBackground : 0;
        if (!b)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(HDC(wParam), &r, b);
        return 1;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT: {
        auto* t = static_cast<const char*>(ParamPtr(lParam));
        w->title = t ? t : "";
        if (!w->parent)
            SetTopTitle(w);
        return 1;
    }
    case WM_GETTEXT: {
        auto* buf = static_cast<char*>(ParamPtr(lParam));
        if (!buf || wParam == 0)
            return 0;
        // wParam counts the closing zero byte: for "Level 12" and a wParam of 5, four characters
        // are copied and 4 is returned.
        size_t n = std::min<size_t>(w->title.size(), size_t(wParam) - 1);
        memcpy(buf, w->title.data(), n);
        buf[n] = 0;
        return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->title.size());
    case WM_SYSCOMMAND: {
        // Drops the low four bits, so 0xF063 still means SC_CLOSE.
        WPARAM sc = wParam & 0xFFF0;
        if (sc == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        else if (sc == SC_MINIMIZE)
            ShowWindow(hwnd, SW_MINIMIZE);
        else if (sc == SC_MAXIMIZE)
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        else if (sc == SC_RESTORE)
            ShowWindow(hwnd, SW_RESTORE);
        return 0;
    }
    case WM_SYSKEYUP:
        // F10 alone puts the menu bar into menu mode, as Alt alone does on the toolkit's side.
        if (wParam == VK_F10 && !(lParam & 0x20000000))
            EnterMenuMode(TopOf(w));
        return 0;
    case WM_ACTIVATEAPP:
    case WM_CTLCOLOR:
    default: return 0;
    }
}
