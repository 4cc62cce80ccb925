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
    // The handle is made once and Reset leaves it alone, so every later call returns the same
    // instance.
    if (!S().instance)
        S().instance = NewHandle(Kind::Instance);
    S().started = true;
    return S().instance;
}

void AdvanceTime(DWORD ms)
{
    // The clock moves before the repeat check, so a held key is judged against the new time. The
    // check runs once per call, whatever ms is.
    S().virtualNow += ms;
    KeyRepeatTick();
}
DWORD Now() { return w16::Now(); }

static HWND KeyWindow()
{
    // Only a focused window that is not a control takes keys. With the focus in an edit field,
    // say, they go to the active window, or to handle 0 when none is active.
    if (Window* f = Win(S().focus); f && f->ctl == CtlKind::None)
        return f->h;
    return S().active;
}

// Alt, F10 and keys with Alt held come as system keys, as from the real keyboard.
static bool altHeld = false;
static void PostKey(int vk, bool down, WORD flags)
{
    // Updated before sys and the flags are worked out: Alt's own press already carries the Alt bit
    // 0x2000 and its release does not, yet both stay system keys through the vk test. The letter A
    // pressed and released under Alt gives flags 0x2000, then 0xE000.
    if (vk == VK_MENU)
        altHeld = down;
    bool sys = vk == VK_MENU || vk == VK_F10 || altHeld;
    UINT m = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    Post(KeyWindow(), m, WPARAM(vk), MAKELONG(1, flags | (altHeld ? 0x2000 : 0)));
}
// The flags are the high word of lParam: 0x4000 there is bit 30, the key was already down. KeyUp
// adds bit 31, the key is being released.
void KeyDown(int vk, bool repeat) { PostKey(vk, true, repeat ? 0x4000 : 0); }
void KeyUp(int vk) { PostKey(vk, false, 0xC000); }
void Key(int vk)
{
    KeyDown(vk);
    KeyUp(vk);
}
void SetKeyHeld(int vk, bool down)
{
    // Bit 7 means held. Release masks with 0x7F so that the low toggle bit survives.
    if (down)
        S().keys[vk & 0xFF] |= 0x80;
    else
        S().keys[vk & 0xFF] &= 0x7F;
}
void Click(HWND hwnd, int x, int y)
{
    // Posted straight to hwnd with no hit test or capture, unlike PointerClick. The WORD casts
    // keep a negative coordinate as 16 bits, so -1 travels as 0xFFFF.
    Post(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(WORD(x), WORD(y)));
    Post(hwnd, WM_LBUTTONUP, 0, MAKELONG(WORD(x), WORD(y)));
}
void DoubleClick(HWND hwnd, int x, int y)
{
    Click(hwnd, x, y);
    Window* w = Win(hwnd);
    // Only classes with CS_DBLCLKS get the double-click message; for others the second press is an
    // ordinary button down.
    bool dbl = w && w->cls && (w->cls->wc.style & CS_DBLCLKS);
    Post(hwnd, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(WORD(x), WORD(y)));
    Post(hwnd, WM_LBUTTONUP, 0, MAKELONG(WORD(x), WORD(y)));
}
void Activate(bool active) { ChangeAppActivation(active); }
void Minimize(HWND top) { Post(top, WM_SYSCOMMAND, SC_MINIMIZE, 0); }
void Restore(HWND top) { Post(top, WM_SYSCOMMAND, SC_RESTORE, 0); }
void Close(HWND top) { Post(top, WM_SYSCOMMAND, SC_CLOSE, 0); }

namespace {

// A number of plain decimal digits, from 0 to high.
bool ParseNumber(const std::string& text, long high, long* out)
{
    // Without this an empty text would skip the loop and pass as 0.
    if (text.empty())
        return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v is at most high before it is multiplied. For the largest
        // limit, 10000000, the worst value is 100000009, which fits a 32-bit long.
        if (v > high)
            return false;
    }
    *out = v;
    return true;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The token's step, or the reason it is none.
bool ParseToken(const std::string& token, Step* step, std::string* error)
{
    static const struct {
        const char* name;
        int key;
    } Arrows[] = {{"U", VK_UP}, {"D", VK_DOWN}, {"L", VK_LEFT}, {"R", VK_RIGHT}};
    for (const auto& a : Arrows)
        if (token == a.name) {
            *step = {.kind = Step::Key, .key = a.key};
            return true;
        }
    // ParseScript never passes an empty token. Anything starting with t is settled here: "t" keeps
    // the count 1, "t0" gives 0, and "tx" fails with the tick message.
    if (token[0] == 't') {
        long count = 1;
        if (token.size() > 1 && !ParseNumber(token.substr(1), 10000000, &count)) {
            *error = "bad token " + Quoted(token) + ": a tick count tN takes N from 0 to 10000000";
            return false;
        }
        *step = {.kind = Step::Ticks, .count = count};
        return true;
    }
    if (token.rfind("click:", 0) == 0) {
        const std::string place = token.substr(6);
        // Split at the first comma only, so in "click:1,2,3" the Y part is "2,3" and fails on its
        // comma.
        const size_t comma = place.find(',');
        long x = 0, y = 0;
        if (comma == std::string::npos || !ParseNumber(place.substr(0, comma), 32767, &x) ||
            !ParseNumber(place.substr(comma + 1), 32767, &y)) {
            *error = "bad token " + Quoted(token) + ": a click is click:X,Y with X and Y from 0 to 32767";
            return false;
        }
        *step = {.kind = Step::Click, .x = int(x), .y = int(y)};
        return true;
    }
    *error = "bad token " + Quoted(token) + ": the tokens are U, D, L, R, t, tN and click:X,Y";
    return false;
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<Step>* steps, std::string* error)
{
    static const char Blanks[] = " \t\r\n";
    std::vector<Step> parsed;
    for (size_t at = text.find_first_not_of(Blanks); at != std::string::npos;
         at = text.find_first_not_of(Blanks, at)) {
        // For the last token end is npos: substr then takes the rest of the text, and the next
        // search from npos ends the loop.
        const size_t end = text.find_first_of(Blanks, at);
        Step step;
        if (!ParseToken(text.substr(at, end - at), &step, error))
            return false;
        parsed.push_back(step);
        at = end;
    }
    // Reached only when every token parsed; the steps are added after those the caller already
    // had.
    steps->insert(steps->end(), parsed.begin(), parsed.end());
    return true;
}

bool ParseAnswers(const std::string& text, std::vector<int>* answers, std::string* error)
{
    static const struct {
        const char* name;
        int button;
    } Words[] = {{"yes", IDYES}, {"no", IDNO}, {"ok", IDOK}, {"cancel", IDCANCEL}, {"default", 0}};
    if (text.empty())
        return true;
    std::vector<int> parsed;
    for (size_t at = 0;; ++at) {
        const size_t comma = text.find(',', at);
        const std::string word = text.substr(at, comma - at);
        // -1 stands for no match, since "default" is itself 0.
        long button = -1;
        for (const auto& w : Words)
            if (word == w.name)
                button = w.button;
        // Blanks are not skipped, so "yes, no" fails on " no". A trailing comma leaves an empty
        // last word, which fails too.
        if (button < 0 && !ParseNumber(word, 65535, &button)) {
            *error = "bad answer " + Quoted(word) +
                     ": the answers are yes, no, ok, cancel, default and ids from 0 to 65535";
            return false;
        }
        parsed.push_back(int(button));
        if (comma == std::string::npos)
            break;
        at = comma;
    }
    answers->insert(answers->end(), parsed.begin(), parsed.end());
    return true;
}

void PlayStep(const Step& step, HWND board)
{
    switch (step.kind) {
    case Step::Key: Key(step.key); break;
    case Step::Click: PointerClick(board, step.x, step.y); break;
    // The count is not looked at here, so a step with count 0 must be skipped by the caller's
    // loop.
    case Step::Ticks: AdvanceTime(TickMilliseconds); break;
    }
}

static bool quitSeen = false;
static int quitCode = 0;

int Pump(HACCEL accel, HWND hwndAccel)
{
    CollectDestroyedWidgets();
    int n = 0;
    MSG m;
    // The limit ends the loop even if handlers keep posting new messages.
    while (n < 1000000 && TakeMessage(&m, 0, true)) {
        if (m.message == WM_QUIT) {
            quitSeen = true;
            // The cast restores the sign of a 16-bit exit code: 0xFFFE becomes -2.
            quitCode = int16_t(m.wParam);
            break;
        }
        // Counted before translation, so messages consumed as accelerators are included; WM_QUIT
        // is not.
        ++n;
        if (accel && TranslateAccelerator(hwndAccel, accel, &m))
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return n;
}
// True both for a quit still waiting to be taken and for one Pump has taken, which is remembered
// until Reset.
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
// This is the live log, not a copy: ClearModalLog and Reset empty what the caller holds.
const std::vector<Modal>& ModalLog() { return S().modalLog; }
void ClearModalLog() { S().modalLog.clear(); }

void SetControlText(HWND dialog, int id, const std::string& text)
{
    Window* c = Win(GetDlgItem(dialog, id));
    if (!c)
        return;
    std::string t = text;
    // The style bit is tested together with the control kind, because the same bit means something
    // else on other controls.
    if ((c->style & ES_UPPERCASE) && c->ctl == CtlKind::Edit)
        for (auto& x : t) x = UpperCp(x);
    SetWindowText(c->h, t.c_str());
    // Posted, so the dialog reacts at the next pump, whereas PressButton sends and returns after
    // the procedure has run.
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
    // An id with no control still sends its command, with handle 0.
    if (c && !c->enabled)
        return;  // a disabled button cannot be pressed
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c ? c->h : 0, BN_CLICKED));
}
void SelectListItem(HWND dialog, int id, int index)
{
    HWND c = GetDlgItem(dialog, id);
    // LB_SETCURSEL does not notify the parent, so the notification a real click would cause is
    // posted by hand.
    SendMessage(c, LB_SETCURSEL, WPARAM(index), 0);
    Window* cw = Win(c);
    if (cw && (cw->style & LBS_NOTIFY))
        Post(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c, LBN_SELCHANGE));
}
void DoubleClickListItem(HWND dialog, int id, int index)
{
    // Selecting first puts LBN_SELCHANGE ahead of LBN_DBLCLK in the queue.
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
    // Pixel (x, y) lands at index y * width + x: in a window 10 wide, (3, 2) is entry 23. The mask
    // clears the top byte.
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
    // Handles are gathered first because destroying windows changes the map being walked.
    std::vector<HWND> tops;
    for (auto& [h, w] : S().windows)
        if (!w->parent)
            tops.push_back(h);
    for (HWND h : tops) DestroyWindow(h);
    // Cleared after the windows go, since their procedures may post messages or a quit while being
    // destroyed.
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
    // Windows point at their class, so classes go only after them.
    S().classes.clear();
    S().keyboardDelay = 1;
    S().beeps = 0;
    S().lastBeep = 0;
    S().display = Display{};
    // The virtual clock is not set back, so tests should measure time from Now() rather than from
    // zero.
    quitSeen = false;
    quitCode = 0;
    // Last, to collect the widgets that the DestroyWindow calls above left for deletion.
    CollectDestroyedWidgets();
}

}  // namespace scripted
