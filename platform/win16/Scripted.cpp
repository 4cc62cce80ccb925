// Scripted mode: the clock, the input and the answers of boxes and dialogs driven by the caller,
// and what tests look at (pixels, menu texts, beeps, the calls that release something).
#include "Internal.h"

using namespace w16;

namespace scripted {

void Enable() { S().scripted = true; }
bool IsEnabled() { return S().scripted; }

HINSTANCE Start()
{
    EnsureApp();
    if (!S().instance)
        S().instance = NewHandle(Kind::Instance);
    S().started = true;
    return S().instance;
}

void AdvanceTime(DWORD ms)
{
    S().virtualNow += ms;
    KeyRepeatTick();
}
DWORD Now() { return w16::Now(); }

static HWND KeyWindow()
{
    if (Window* f = Win(S().focus); f && f->ctl == CtlKind::None)
        return f->h;
    return S().active;
}

// Alt, F10 and keys with Alt held come as system keys, as from the real keyboard.
static bool altHeld = false;
static void PostKey(int vk, bool down, WORD flags)
{
    if (vk == VK_MENU)
        altHeld = down;
    bool sys = vk == VK_MENU || vk == VK_F10 || altHeld;
    UINT m = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    Post(KeyWindow(), m, WPARAM(vk), MAKELONG(1, flags | (altHeld ? 0x2000 : 0)));
}
void KeyDown(int vk, bool repeat) { PostKey(vk, true, repeat ? 0x4000 : 0); }
void KeyUp(int vk) { PostKey(vk, false, 0xC000); }
void Key(int vk)
{
    KeyDown(vk);
    KeyUp(vk);
}
void SetKeyHeld(int vk, bool down)
{
    if (down)
        S().keys[vk & 0xFF] |= 0x80;
    else
        S().keys[vk & 0xFF] &= 0x7F;
}
void Click(HWND hwnd, int x, int y)
{
    Post(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(WORD(x), WORD(y)));
    Post(hwnd, WM_LBUTTONUP, 0, MAKELONG(WORD(x), WORD(y)));
}
void DoubleClick(HWND hwnd, int x, int y)
{
    Click(hwnd, x, y);
    Window* w = Win(hwnd);
    bool dbl = w && w->cls && (w->cls->wc.style & CS_DBLCLKS);
    Post(hwnd, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(WORD(x), WORD(y)));
    Post(hwnd, WM_LBUTTONUP, 0, MAKELONG(WORD(x), WORD(y)));
}
void Activate(bool active) { ChangeAppActivation(active); }
void Minimize(HWND top) { Post(top, WM_SYSCOMMAND, SC_MINIMIZE, 0); }
void Restore(HWND top) { Post(top, WM_SYSCOMMAND, SC_RESTORE, 0); }
void Close(HWND top) { Post(top, WM_SYSCOMMAND, SC_CLOSE, 0); }

static bool quitSeen = false;
static int quitCode = 0;

int Pump(HACCEL accel, HWND hwndAccel)
{
    CollectDestroyedWidgets();
    int n = 0;
    MSG m;
    while (n < 1000000 && TakeMessage(&m, 0, true)) {
        if (m.message == WM_QUIT) {
            quitSeen = true;
            quitCode = int16_t(m.wParam);
            break;
        }
        ++n;
        if (accel && TranslateAccelerator(hwndAccel, accel, &m))
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return n;
}
bool QuitPosted() { return quitSeen || S().quit; }
int QuitCode() { return quitSeen ? quitCode : S().quitCode; }

void SetIdleHandler(std::function<bool()> handler) { S().idle = std::move(handler); }
void ObserveCalls(std::function<void(const Call&)> observer) { S().observer = std::move(observer); }

void QueueAnswer(int button)
{
    S().answers.push_back([button](const Modal&) { return button; });
}
void QueueHandler(ModalHandler handler) { S().answers.push_back(std::move(handler)); }
void ClearAnswers() { S().answers.clear(); }
const std::vector<Modal>& ModalLog() { return S().modalLog; }
void ClearModalLog() { S().modalLog.clear(); }

void SetControlText(HWND dialog, int id, const std::string& text)
{
    Window* c = Win(GetDlgItem(dialog, id));
    if (!c)
        return;
    std::string t = text;
    if ((c->style & ES_UPPERCASE) && c->ctl == CtlKind::Edit)
        for (auto& x : t) x = UpperCp(x);
    SetWindowText(c->h, t.c_str());
    if (c->ctl == CtlKind::Edit)
        Post(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c->h, EN_CHANGE));
}
std::string ControlText(HWND dialog, int id)
{
    char buf[1024];
    GetDlgItemText(dialog, id, buf, sizeof buf);
    return buf;
}
void PressButton(HWND dialog, int id)
{
    Window* c = Win(GetDlgItem(dialog, id));
    if (c && !c->enabled)
        return;  // a disabled button cannot be pressed
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c ? c->h : 0, BN_CLICKED));
}
void SelectListItem(HWND dialog, int id, int index)
{
    HWND c = GetDlgItem(dialog, id);
    SendMessage(c, LB_SETCURSEL, WPARAM(index), 0);
    Window* cw = Win(c);
    if (cw && (cw->style & LBS_NOTIFY))
        Post(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c, LBN_SELCHANGE));
}
void DoubleClickListItem(HWND dialog, int id, int index)
{
    SelectListItem(dialog, id, index);
    HWND c = GetDlgItem(dialog, id);
    Window* cw = Win(c);
    if (cw && (cw->style & LBS_NOTIFY))
        Post(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c, LBN_DBLCLK));
}

void SetDisplay(const Display& d) { S().display = d; }
Display GetDisplayFacts() { return S().display; }

int BeepCount() { return S().beeps; }
UINT LastBeep() { return S().lastBeep; }
int EmulatedKeyboardDelay() { return S().keyboardDelay; }

std::vector<uint32_t> WindowPixels(HWND hwnd, int* width, int* height)
{
    Window* w = Win(hwnd);
    if (!w)
        return {};
    if (width)
        *width = w->w;
    if (height)
        *height = w->hgt;
    std::vector<uint32_t> out;
    out.reserve(size_t(w->w) * size_t(w->hgt));
    for (int y = 0; y < w->hgt; ++y)
        for (int x = 0; x < w->w; ++x) out.push_back(w->image.pixel(x, y) & 0xFFFFFF);
    return out;
}

std::string MenuItemText(HMENU menu, int popup, int position)
{
    HMENU sub = GetSubMenu(menu, popup);
    Menu* m = MenuOf(sub);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return {};
    return m->items[size_t(position)].text;
}

void Reset()
{
    S().observer = nullptr;  // it may refer to a test that has ended
    std::vector<HWND> tops;
    for (auto& [h, w] : S().windows)
        if (!w->parent)
            tops.push_back(h);
    for (HWND h : tops) DestroyWindow(h);
    S().queue.clear();
    S().timers.clear();
    S().quit = false;
    S().quitCode = 0;
    S().focus = S().active = S().capture = 0;
    S().appActive = false;
    S().keys.fill(0);
    altHeld = false;
    S().repeatKey = 0;
    S().answers.clear();
    S().modalLog.clear();
    S().idle = nullptr;
    S().classes.clear();
    S().keyboardDelay = 1;
    S().beeps = 0;
    S().lastBeep = 0;
    S().display = Display{};
    quitSeen = false;
    quitCode = 0;
    CollectDestroyedWidgets();
}

}  // namespace scripted
