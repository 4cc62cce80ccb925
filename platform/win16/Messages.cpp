// The message queue (posted, sent and dispatched messages in their order), timers and the
// keyboard repeat emulated inside the program.
#include <algorithm>
#include <ctime>

#include "Internal.h"

using namespace w16;

// ---------------------------------------------------------------------------------------------
// The queue.
namespace w16 {
// Takes messages from the shared state behind S() in a fixed order: queued ones first, then quit,
// paint and timers, which TakeMessage builds on the spot and never stores in the queue.
// PeekMessage and GetMessage both go through it. The key state moves as an entry is removed, so
// TranslateMessage has to run after the take and before the next one to see the modifiers of its
// own message. DispatchMessage then calls a timer's callback or the window procedure.
static MSG Make(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    MSG msg{};
    msg.hwnd = h;
    msg.message = m;
    msg.wParam = wp;
    msg.lParam = lp;
    msg.time = Now();
    return msg;
}
void Post(HWND h, UINT m, WPARAM wp, LPARAM lp) { S().queue.push_back({Make(h, m, wp, lp)}); }
void PostFront(HWND h, UINT m, WPARAM wp, LPARAM lp) { S().queue.push_front({Make(h, m, wp, lp)}); }
// The modifiers stay with the entry, so TrackKeys applies them when the message is taken, not when
// it is posted.
void PostInput(HWND h, UINT m, WPARAM wp, LPARAM lp, uint8_t mods)
{
    S().queue.push_back({Make(h, m, wp, lp), mods});
}

static bool IsKeyMessage(UINT m)
{
    return m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP;
}

static void SetKey(int vk, bool down)
{
    uint8_t& k = S().keys[vk & 0xFF];
    // A repeated key-down finds 0x80 already set and leaves the toggle alone. From 0x00, press
    // gives 0x81, release 0x01, the next press 0x80 and its release 0x00.
    if (down && !(k & 0x80))
        k ^= 1;  // a fresh press toggles
    k = down ? k | 0x80 : k & 0x7F;
}

// The key state follows the input as it is taken from the queue, as GetKeyState reports it; the
// modifiers that the toolkit's event carried win over any tally of earlier messages.
static void TrackKeys(const QueuedMsg& m)
{
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
        SetKey(int(m.wParam), true);
    else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)
        SetKey(int(m.wParam), false);
    else if (m.message == KeyStateNote && !m.hwnd) {
        // Runs before the single key below, so one note can release everything and then press one
        // key. Toggle bits survive.
        if (m.lParam & NoteAllUp)
            for (auto& k : S().keys) k &= 0x7F;
        if (m.wParam)
            SetKey(int(m.wParam), m.lParam & NoteDown);
    }
    if (m.mods & ModsKnown) {
        SetKey(VK_SHIFT, m.mods & ModShift);
        SetKey(VK_CONTROL, m.mods & ModCtrl);
        SetKey(VK_MENU, m.mods & ModAlt);
    }
}

// Drops what is queued for a window, but turns its key messages and entries with known modifiers
// into notes that TakeMessage feeds to TrackKeys and never returns.
void ForgetMessagesOf(HWND h)
{
    for (auto it = S().queue.begin(); it != S().queue.end();) {
        if (it->hwnd != h) {
            ++it;
        } else if (IsKeyMessage(it->message) || (it->mods & ModsKnown)) {
            // Its key still went down or up: it stays as a note on the key state.
            bool down = it->message == WM_KEYDOWN || it->message == WM_SYSKEYDOWN;
            // Zero means that no single key changes; for a mouse message, say, only the modifiers
            // in mods still count.
            it->wParam = IsKeyMessage(it->message) ? it->wParam : 0;
            it->lParam = down ? NoteDown : 0;
            it->hwnd = 0;
            it->message = KeyStateNote;
            ++it;
        } else {
            it = S().queue.erase(it);
        }
    }
}

static bool InputBlocked(HWND h)
{
    // The enabled flag of the window TopOf finds decides, not that of h itself; without such a
    // window, input is blocked too.
    Window* t = TopOf(Win(h));
    return !t || !t->enabled;
}

static void UpdateTimers()
{
    DWORD now = Now();
    for (auto& t : S().timers) {
        // The signed difference survives the wrap of the 32-bit clock: due 0xFFFFFFFB and now 5
        // give 10, so the timer is due.
        if (int32_t(now - t.due) >= 0) {
            t.pending = true;
            // Periods missed meanwhile are lost, not queued.
            DWORD late = now - t.due;
            // Period 100, due 1000, now 1250: late is 250, so due moves by 300 to 1300, keeping
            // the original rhythm. The division needs a period above zero, which SetTimer ensures.
            t.due += t.period * (late / t.period + 1);
        }
    }
}

static bool Matches(HWND filter, HWND h)
{
    if (!filter)
        return true;
    for (Window* w = Win(h); w; w = Win(w->parent))
        if (w->h == filter)
            return true;
    return false;
}

// Fills msg, which must not be null, with the first message that passes the filter, or returns
// false. Undeliverable input is discarded along the way even when remove is false or the filter
// would not match it.
bool TakeMessage(MSG* msg, HWND filter, bool remove)
{
    auto& q = S().queue;
    for (auto it = q.begin(); it != q.end();) {
        // Input that no window gets (its window is gone or disabled, as the owner of a modal box
        // is, or a note of a key that another widget took) still moves the key state on.
        bool note = it->message == KeyStateNote && !it->hwnd;
        if (note || (it->hwnd && !Win(it->hwnd)) || (IsInputMessage(it->message) && InputBlocked(it->hwnd))) {
            TrackKeys(*it);
            it = q.erase(it);
            continue;
        }
        if (Matches(filter, it->hwnd)) {
            *msg = *it;
            if (remove) {
                // A message that is only peeked stays queued, so its keys are tracked when it is
                // really taken.
                TrackKeys(*it);
                q.erase(it);
            }
            return true;
        }
        ++it;
    }
    // Quit is a flag, so matching messages already queued come out first. The filter does not hold
    // it back.
    if (S().quit) {
        *msg = Make(0, WM_QUIT, WPARAM(S().quitCode), 0);
        if (remove)
            S().quit = false;
        return true;
    }
    for (HWND h : S().order) {
        Window* w = Win(h);
        // Nothing is cleared here, even with remove set: WM_PAINT comes back, ahead of timers,
        // until the window's update region and erase flag are reset elsewhere.
        if (w && (!w->update.isEmpty() || w->erase) && IsWindowVisible(h) && Matches(filter, h)) {
            *msg = Make(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    UpdateTimers();
    for (auto& t : S().timers) {
        if (t.pending && Matches(filter, t.hwnd)) {
            *msg = Make(t.hwnd, WM_TIMER, t.id, t.proc ? PtrParam(reinterpret_cast<const void*>(t.proc)) : 0);
            if (remove)
                t.pending = false;
            return true;
        }
    }
    return false;
}
}  // namespace w16

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT, UINT, UINT remove)
{
    EnsureApp();
    if (!S().scripted)
        PumpToolkit(false);
    else
        CollectDestroyedWidgets();
    MSG m;
    if (!TakeMessage(&m, hwnd, (remove & PM_REMOVE) != 0))
        return FALSE;
    if (msg)
        *msg = m;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT, UINT)
{
    EnsureApp();
    int idleRounds = 0;
    for (;;) {
        if (!S().scripted)
            PumpToolkit(false);
        else
            CollectDestroyedWidgets();
        MSG m;
        if (TakeMessage(&m, hwnd, true)) {
            if (msg)
                *msg = m;
            S().current = m;
            return m.message == WM_QUIT ? FALSE : TRUE;
        }
        if (S().scripted) {
            // The idle handler runs only when no message is left, at most 99999 times per call.
            // Once it is missing, finished or over that limit, exit code -2 ends the loop, unless
            // the handler has already asked to quit with a code of its own.
            bool more = S().idle && ++idleRounds < 100000 && S().idle();
            if (!more && !S().quit)
                PostQuitMessage(-2);
        } else {
            PumpToolkit(true);
        }
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    int vk = msg->wParam;
    bool ctrl = S().keys[VK_CONTROL] & 0x80, shift = S().keys[VK_SHIFT] & 0x80;
    int ch = 0;
    // With 'C' (67), Ctrl gives 3, Shift gives 67 and neither gives 99, which is 'c'.
    if (vk >= 'A' && vk <= 'Z')
        ch = ctrl ? vk - 0x40 : (shift ? vk : vk + 32);
    else if (vk >= '0' && vk <= '9' && !ctrl)
        ch = vk;
    else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB)
        ch = vk;
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9 && !ctrl)
        ch = '0' + vk - VK_NUMPAD0;
    if (!ch)
        return FALSE;
    // The character goes to the front so that it is taken before any key already waiting in the
    // queue.
    PostFront(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, WPARAM(ch), msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer with a callback bypasses the window procedure, so it also works without a window.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(ParamPtr(msg->lParam));
        if (proc)
            proc(msg->hwnd, WM_TIMER, msg->wParam, Now());
        return 0;
    }
    S().current = *msg;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !Win(hwnd))
        return FALSE;
    Post(hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = Win(hwnd);
    if (!w || !w->proc)
        return 0;
    // Calls the procedure directly, so a sent message overtakes everything posted and has been
    // handled on return.
    return w->proc(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    S().quit = true;
    S().quitCode = exitCode;
    Observe("PostQuitMessage", 0, exitCode);
}

int16_t GetKeyState(int vk)
{
    uint8_t k = S().keys[vk & 0xFF];
    // Bit 15 makes the result negative while the key is down; bit 0 is the toggle.
    return int16_t(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

// ---------------------------------------------------------------------------------------------
// Timers.
UINT SetTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC proc)
{
    if (hwnd && !Win(hwnd))
        return 0;
    if (ms == 0)
        ms = 1;
    auto& timers = S().timers;
    auto taken = [&](UINT i) {
        return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == i; });
    };
    // The caller's id is ignored and the lowest free one is used: with 1 and 3 taken, the new
    // timer gets 2.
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
            // Zero would mean failure, so a window's timer with id 0 reports 1, yet KillTimer
            // still finds it only under 0.
            return id ? id : 1;
        }
    // Checked after the search above, so an existing timer can be reset even when all 16 are in
    // use.
    if (timers.size() >= 16)
        return 0;  // the platform's supply of timers
    timers.push_back({hwnd, id, ms, Now() + ms, false, proc});
    return id ? id : 1;
}
BOOL KillTimer(HWND hwnd, UINT id)
{
    auto& t = S().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end())
        return FALSE;
    t.erase(it);
    Observe("KillTimer", hwnd, int(id));
    return TRUE;
}
DWORD GetTickCount()
{
    if (S().scripted)
        return S().virtualNow;
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return DWORD(uint64_t(t.tv_sec) * 1000u + uint64_t(t.tv_nsec) / 1000000u);
}

// ---------------------------------------------------------------------------------------------
// Keyboard repeat, emulated inside the program.
namespace w16 {
// Settings 0 to 3 give 250, 500, 750 and 1000 ms.
int RepeatInitialDelay() { return 250 * (std::clamp(S().keyboardDelay, 0, 3) + 1); }
// Speed 0 gives 500 ms, speed 31 gives 1000 / 33, or 30 ms.
int RepeatInterval() { return 1000 / (2 + std::clamp(S().keyboardSpeed, 0, 31)); }
void KeyRepeatTick()
{
    if (!S().repeatKey)
        return;
    DWORD now = Now();
    if (int32_t(now - S().repeatDue) < 0)
        return;
    // The high word 0x4000 sets bit 30, which marks the key as already down before this message.
    if (Win(S().repeatTarget))
        Post(S().repeatTarget, WM_KEYDOWN, WPARAM(S().repeatKey), MAKELONG(1, 0x4000));
    // Counted from now, not from the missed time, so a late tick posts one repeat instead of a
    // burst.
    S().repeatDue = now + DWORD(RepeatInterval());
}
}  // namespace w16

BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT)
{
    switch (action) {
    case SPI_GETKEYBOARDDELAY:
        if (value)
            *static_cast<WORD*>(value) = WORD(S().keyboardDelay);
        return TRUE;
    case SPI_SETKEYBOARDDELAY:
        // Out-of-range values are stored as the nearest limit, so a later read may differ from
        // what was set.
        S().keyboardDelay = std::clamp<int>(param, 0, 3);
        Observe("SetKeyboardDelay", 0, S().keyboardDelay);
        return TRUE;
    case SPI_GETKEYBOARDSPEED:
        if (value)
            *static_cast<WORD*>(value) = WORD(S().keyboardSpeed);
        return TRUE;
    case SPI_SETKEYBOARDSPEED: S().keyboardSpeed = std::clamp<int>(param, 0, 31); return TRUE;
    default: return FALSE;
    }
}
