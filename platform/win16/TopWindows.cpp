// Top-level windows on the toolkit: their widgets, the composition of the backing images, the
// toolkit's input turned into messages, the cursor and mouse capture, and waiting for the toolkit.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "Internal.h"
#include "X11.h"
#include "TopWidget.h"

namespace w16 {

static int VirtualKey(const QKeyEvent* e)
{
    int k = e->key();
    bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return VK_NUMPAD0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Plus: return keypad ? VK_ADD : 0;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : 0;
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : 0;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : 0;
    default: return 0;
    }
}

// The modifier keys held at an input event of the toolkit; a modifier's own press or release
// counts as already done.
static uint8_t HeldModifiers(Qt::KeyboardModifiers m, int vk = 0, bool down = false)
{
    bool shift = m & Qt::ShiftModifier, ctrl = m & Qt::ControlModifier, alt = m & Qt::AltModifier;
    if (vk == VK_SHIFT)
        shift = down;
    if (vk == VK_CONTROL)
        ctrl = down;
    if (vk == VK_MENU)
        alt = down;
    return uint8_t(ModsKnown | (shift ? ModShift : 0) | (ctrl ? ModCtrl : 0) | (alt ? ModAlt : 0));
}

static HWND KeyTarget(Window* top)
{
    HWND f = S().focus;
    Window* fw = Win(f);
    if (fw && TopOf(fw) == top && fw->ctl == CtlKind::None)
        return f;
    return top->h;
}

// Deepest visible window under point p (in w's client coordinates).
static Window* HitTest(Window* w, QPoint p, QPoint* local)
{
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = Win(*it);
        if (!c || !c->visible || c->ctl != CtlKind::None)
            continue;
        QRect r(c->x, c->y, c->w, c->hgt);
        if (r.contains(p))
            return HitTest(c, p - r.topLeft(), local);
    }
    *local = p;
    return w;
}

// The window that the pointer at p (in top's client coordinates) gives its messages to: the one
// holding the capture, else the deepest visible window under p.
static Window* PointerTarget(Window* top, QPoint p, QPoint* local)
{
    if (Window* c = Win(S().capture)) {
        *local = p - OriginInTop(c);
        return c;
    }
    return HitTest(top, p, local);
}

// The emulated repeat belongs to the window that had the key: once a box, a dialog or a menu
// takes the keyboard, or the window loses the focus, the key's release may never reach it.
void StopKeyRepeat() { S().repeatKey = 0; }

static WPARAM MouseButtons(QMouseEvent* e)
{
    WPARAM k = 0;
    if (e->buttons() & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton)
        k |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}

// Paints w's backing image at origin, then its visible children's over it, within clip.
static void Compose(QPainter& p, Window* w, QPoint origin, QRect clip)
{
    p.save();
    p.setClipRect(clip);
    p.drawImage(origin, w->image);
    for (HWND c : w->children) {
        Window* cw = Win(c);
        if (!cw || !cw->visible || cw->ctl != CtlKind::None)
            continue;
        QRect r(origin + QPoint(cw->x, cw->y), QSize(cw->w, cw->hgt));
        Compose(p, cw, r.topLeft(), r & clip);
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// The client area.
ClientWidget::ClientWidget(HWND h, QWidget* parent) : QWidget(parent), h_(h)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ClientWidget::sizeHint() const
{
    Window* w = Win(h_);
    return w ? QSize(w->w, w->hgt) : QSize(1, 1);
}

void ClientWidget::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), Qt::black);
    if (Window* w = Win(h_))
        Compose(p, w, QPoint(0, 0), rect());
}

void ClientWidget::resizeEvent(QResizeEvent*)
{
    Window* w = Win(h_);
    if (!w || (width() == w->w && height() == w->hgt) || width() <= 0 || height() <= 0)
        return;
    QImage img(width(), height(), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.drawImage(0, 0, w->image);
    p.end();
    QRegion fresh = QRegion(0, 0, width(), height()).subtracted(QRect(0, 0, w->w, w->hgt));
    w->image = img;
    w->w = width();
    w->hgt = height();
    InvalidateRegion(w, fresh, true);
    Post(h_, WM_SIZE, w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELONG(WORD(w->w), WORD(w->hgt)));
}

void ClientWidget::keyPressEvent(QKeyEvent* e) { Key(e, true); }
void ClientWidget::keyReleaseEvent(QKeyEvent* e) { Key(e, false); }

void ClientWidget::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    if (S().repeatTarget && TopOf(Win(S().repeatTarget)) == Win(h_))
        StopKeyRepeat();
}

void ClientWidget::mousePressEvent(QMouseEvent* e) { Mouse(e, e->type() == QEvent::MouseButtonDblClick); }
void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) { Mouse(e, true); }
void ClientWidget::mouseReleaseEvent(QMouseEvent* e) { Mouse(e, false, true); }

void ClientWidget::mouseMoveEvent(QMouseEvent* e)
{
    Window* top = Win(h_);
    if (!top)
        return;
    QPoint local;
    Window* t = PointerTarget(top, e->position().toPoint(), &local);
    if (!S().waitCursor) {
        int shape = Qt::ArrowCursor;
        if (t->cls && CursorShapes().count(t->cls->wc.hCursor))
            shape = CursorShapes()[t->cls->wc.hCursor];
        setCursor(Qt::CursorShape(shape));
    }
    auto& q = S().queue;
    if (!q.empty() && q.back().message == WM_MOUSEMOVE && q.back().hwnd == t->h)
        q.pop_back();
    PostInput(t->h, WM_MOUSEMOVE, MouseButtons(e), MAKELONG(WORD(local.x()), WORD(local.y())),
              HeldModifiers(e->modifiers()));
}

void ClientWidget::Mouse(QMouseEvent* e, bool dbl, bool up)
{
    Window* top = Win(h_);
    if (!top)
        return;
    QPoint local;
    Window* t = PointerTarget(top, e->position().toPoint(), &local);
    UINT base = e->button() == Qt::RightButton    ? WM_RBUTTONDOWN
                : e->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                  : WM_LBUTTONDOWN;
    UINT m = up ? base + 1 : (dbl && t->cls && (t->cls->wc.style & CS_DBLCLKS)) ? base + 2 : base;
    PostInput(t->h, m, MouseButtons(e), MAKELONG(WORD(local.x()), WORD(local.y())), HeldModifiers(e->modifiers()));
}

void ClientWidget::Key(QKeyEvent* e, bool down)
{
    Window* top = Win(h_);
    if (!top)
        return;
    int vk = VirtualKey(e);
    if (!vk)
        return;
    // The desktop's own auto-repeat is ignored: repeats are made here, with the program's delay.
    if (e->isAutoRepeat())
        return;
    HWND target = KeyTarget(top);
    uint8_t mods = HeldModifiers(e->modifiers(), vk, down);
    // Alt, F10 and every key with Alt held are system keys: they belong to the menu bar and the
    // default procedure, never to the window's key handler.
    bool sys = vk == VK_MENU || vk == VK_F10 || (mods & ModAlt);
    WORD context = (mods & ModAlt) ? 0x2000 : 0;
    if (down) {
        PostInput(target, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(vk), MAKELONG(1, context), mods);
        if (!sys && vk != VK_SHIFT && vk != VK_CONTROL) {
            S().repeatKey = vk;
            S().repeatTarget = target;
            S().repeatDue = Now() + DWORD(RepeatInitialDelay());
        }
    } else {
        if (S().repeatKey == vk)
            S().repeatKey = 0;
        PostInput(target, sys ? WM_SYSKEYUP : WM_KEYUP, WPARAM(vk), MAKELONG(1, 0xC000 | context), mods);
    }
}

// Back from a box, a dialog, a menu or another window: the modifiers are as the keyboard holds
// them now, whatever became of their releases meanwhile.
void ClientWidget::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    PostInput(0, KeyStateNote, 0, 0, HeldModifiers(QGuiApplication::queryKeyboardModifiers()));
}

// Key events that reach any other widget of the program (the menu bar and its menus, a dialog's
// controls, a message box, the help window) reach the key state as notes in the queue.
namespace {
bool synthetic = false;  // the layer's own key events (EnterMenuMode) are not the keyboard's

class KeyboardWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* to, QEvent* e) override
    {
        // The window's own turn of an event comes before its widget's, and the client area
        // makes its own messages.
        if ((e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || synthetic ||
            !to->isWidgetType() || dynamic_cast<ClientWidget*>(to))
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->isAutoRepeat())
            return false;
        // An event that its widget passes on to the parent is seen again: once is enough.
        if (k == last_ && k->type() == lastType_ && k->key() == lastKey_)
            return false;
        last_ = k;
        lastType_ = k->type();
        lastKey_ = k->key();
        bool down = k->type() == QEvent::KeyPress;
        int vk = VirtualKey(k);
        PostInput(0, KeyStateNote, WPARAM(vk), down ? NoteDown : 0, HeldModifiers(k->modifiers(), vk, down));
        return false;
    }

private:
    const QEvent* last_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    int lastKey_ = 0;
};
}  // namespace

void WatchKeyboard()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new KeyboardWatch(QCoreApplication::instance()));
}

// The toolkit's menu bar enters menu mode on Alt pressed and released alone: it is given that.
void EnterMenuMode(Window* w)
{
    if (!w || !w->top || !w->top->menuBar || !w->top->menuBar->isVisible())
        return;
    synthetic = true;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(w->top, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(w->top, &release);
    synthetic = false;
}

// ---------------------------------------------------------------------------------------------
// The frame.
TopWidget::TopWidget(HWND h, bool dialog, QWidget* parent)
    : QWidget(parent, dialog ? Qt::Dialog : Qt::Window), h_(h)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    client = new ClientWidget(h, this);
    lay->addWidget(client, 1);
}

void TopWidget::SetMenuBar(QMenuBar* bar)
{
    static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
    menuBar = bar;
}

void TopWidget::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (Window* w = Win(h_)) {
        // A dialog's procedure decides what its close box means.
        if (w->isDialog)
            Post(h_, WM_CLOSE, 0, 0);
        else
            Post(h_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

void TopWidget::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || ownStateChange)
        return;
    Window* w = Win(h_);
    if (!w)
        return;
    // The title bar's buttons reach the program as its system commands.
    bool min = windowState() & Qt::WindowMinimized;
    if (min && !w->iconic)
        Post(h_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else if (!min && w->iconic)
        Post(h_, WM_SYSCOMMAND, (windowState() & Qt::WindowMaximized) ? SC_MAXIMIZE : SC_RESTORE, 0);
    else if (!min && (windowState() & Qt::WindowMaximized) && !w->zoomed)
        w->zoomed = true;
}

// ---------------------------------------------------------------------------------------------
// The layer's side of a top-level window.
void CreateTopWidget(Window* w, bool dialog)
{
    EnsureApp();
    QWidget* parent = nullptr;
    if (dialog)
        if (Window* o = TopOf(Win(w->owner)); o && o->top)
            parent = o->top;
    w->top = new TopWidget(w->h, dialog, parent);
    w->top->client->setFixedSize(w->w, w->hgt);
    w->top->client->setMinimumSize(1, 1);
    w->top->client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->top->client->resize(w->w, w->hgt);
    if (dialog)
        w->top->client->setFixedSize(w->w, w->hgt);
    SetTopTitle(w);
    if (w->cls && w->cls->wc.hIcon) {
        QImage icon = IconImage(w->cls->wc.hIcon);
        if (!icon.isNull())
            w->top->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    }
}

// The keyboard goes with the activation: to the window's client area, whatever the desktop does
// (with no window manager nothing else gives it back when a box closes).
void ActivateTop(Window* w)
{
    if (!w || !w->top || S().scripted)
        return;
    w->top->activateWindow();
    Window* f = Win(S().focus);
    QWidget* keys = f && f->control && TopOf(f) == w ? f->control.data() : w->top->client;
    keys->setFocus(Qt::ActiveWindowFocusReason);
}

void SetTopTitle(Window* w)
{
    if (w->top)
        w->top->setWindowTitle(FromCp(w->title.c_str()));
}

void ShowTop(Window* w, int cmd)
{
    if (!w->top || S().scripted)
        return;
    TopWidget* t = w->top;
    t->ownStateChange = true;
    if (cmd == SW_HIDE)
        t->hide();
    else if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE)
        t->showMinimized();
    else if (cmd == SW_SHOWMAXIMIZED)
        t->showMaximized();
    else {
        if (!t->isVisible()) {
            t->adjustSize();
            if (w->x >= 0 && w->y >= 0 && !w->isDialog)
                t->move(w->x, w->y);
        }
        t->showNormal();
        if (w->isDialog && t->parentWidget()) {
            QRect pr = t->parentWidget()->frameGeometry();
            t->move(pr.center() - QPoint(t->width() / 2, t->height() / 2));
        }
    }
    t->ownStateChange = false;
    SendToDisplay();
}

// Top-levels with a repaint gathered by MarkDirty, handed to the toolkit by FlushDirty.
static std::vector<QPointer<TopWidget>>& DirtyTops()
{
    static std::vector<QPointer<TopWidget>> tops;
    return tops;
}

// True while the toolkit delivers its events (inside PumpToolkit): a repaint asked for then goes
// to the toolkit at once, as nothing would hand it over before the toolkit sleeps.
static bool inToolkit = false;

void MarkDirty(Window* w, const QRect& r)
{
    if (S().scripted || !w)
        return;
    Window* t = TopOf(w);
    if (!t || !t->top || !t->top->isVisible())
        return;
    TopWidget* top = t->top;
    if (inToolkit) {
        if (r.isNull())
            top->client->update();
        else
            top->client->update(r.translated(OriginInTop(w)));
        return;
    }
    // The client area paints from the backing images, so a larger rectangle paints the same pixels.
    if (r.isNull())
        top->dirtyAll = true;
    else
        top->dirty |= r.translated(OriginInTop(w));
    if (!top->dirtyListed) {
        top->dirtyListed = true;
        DirtyTops().push_back(top);
    }
}

// Hands the repaints gathered since the last turn to the toolkit, before it delivers its events.
static void FlushDirty()
{
    auto& tops = DirtyTops();
    for (auto& top : tops) {
        if (!top)
            continue;
        if (top->dirtyAll)
            top->client->update();
        else if (!top->dirty.isEmpty())
            top->client->update(top->dirty);
        top->dirty = QRect();
        top->dirtyAll = top->dirtyListed = false;
    }
    tops.clear();
}

// Delivers the toolkit's events with the repaints gathered so far handed over first.
static void ProcessToolkitEvents(QEventLoop::ProcessEventsFlags flags)
{
    FlushDirty();
    bool outer = inToolkit;
    inToolkit = true;
    QCoreApplication::processEvents(flags);
    inToolkit = outer;
}

// A destroyed window's widgets are deleted late, in case the toolkit is delivering one of their
// events right now; the layer's loops collect them, since processEvents alone never does.
void DeleteLater(QWidget* w)
{
    w->hide();
    w->deleteLater();
    S().widgetsToDelete = true;
}

void DestroyWindowWidgets(Window* w)
{
    if (w->top) {
        DeleteLater(w->top);
        w->top = nullptr;
    }
    if (w->control)
        DeleteLater(w->control);
}

// Called only where no widget's event is being delivered: the message loops and the ends of the
// modal functions, below every procedure of the program.
void CollectDestroyedWidgets()
{
    if (!S().widgetsToDelete)
        return;
    S().widgetsToDelete = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------------------------
// Waiting for the toolkit, never spinning.
void PumpToolkit(bool wait)
{
    if (S().scripted)
        return;
    EnsureApp();
    CollectDestroyedWidgets();
    if (!wait) {
        ProcessToolkitEvents(QEventLoop::AllEvents);
        KeyRepeatTick();
        return;
    }
    // Sleep until the toolkit has something or the next timer or key repeat is due.
    DWORD now = Now();
    int64_t next = -1;
    for (auto& t : S().timers) {
        int64_t d = int32_t(t.due - now);
        if (d < 0)
            d = 0;
        if (next < 0 || d < next)
            next = d;
    }
    if (S().repeatKey) {
        int64_t d = std::max<int64_t>(0, int32_t(S().repeatDue - now));
        if (next < 0 || d < next)
            next = d;
    }
    static QTimer* wake = [] {
        auto* t = new QTimer;
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, [] {});
        return t;
    }();
    if (next == 0) {
        ProcessToolkitEvents(QEventLoop::AllEvents);
    } else {
        if (next > 0)
            wake->start(int(next));
        ProcessToolkitEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        wake->stop();
    }
    KeyRepeatTick();
}

}  // namespace w16

using namespace w16;

// ---------------------------------------------------------------------------------------------
// Cursor and capture.
HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = S().cursor;
    S().cursor = cursor;
    bool wait = CursorShapes().count(cursor) && CursorShapes()[cursor] == Qt::WaitCursor;
    if (!S().scripted && QGuiApplication::instance()) {
        if (wait && !S().waitCursor)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!wait && S().waitCursor)
            QGuiApplication::restoreOverrideCursor();
    }
    S().waitCursor = wait;
    return old;
}
HWND SetCapture(HWND hwnd)
{
    HWND old = S().capture;
    S().capture = Win(hwnd) ? hwnd : 0;
    return old;
}
void ReleaseCapture() { S().capture = 0; }
HWND GetCapture() { return S().capture; }

void scripted::PointerClick(HWND hwnd, int x, int y)
{
    Window* w = Win(hwnd);
    Window* top = TopOf(w);
    if (!top || !top->visible || top->iconic || !top->enabled)
        return;
    const QPoint p = OriginInTop(w) + QPoint(x, y);
    if (!Win(S().capture) && !QRect(0, 0, top->w, top->hgt).contains(p))
        return;
    QPoint local;
    Window* target = PointerTarget(top, p, &local);
    scripted::Click(target->h, local.x(), local.y());
}
