// The toolkit side: top-level windows, composition of the backing images, input, menus,
// message boxes, dialogs, cursors, modal loops and the scripted mode.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "Internal.h"

// Presents the emulated windows, menus and dialogs through Qt widgets. Input events are posted to
// the shared message queue, and the program's procedures see them later, when a loop takes and
// dispatches them; painting goes the other way, from each window's backing image to the screen.
// Everything works on one state object, S(), in which windows are found by handle, so a handle
// whose window is gone gives a null pointer that must be tested. Modal calls nest their own loop
// over the same queue. In scripted mode no widget is shown and queued answers take the user's
// place.
QImage IconImage(HICON icon);
std::map<HCURSOR, int>& CursorShapes();

using namespace w16;

namespace w16 {

// Returns 0 for a key with no translation, and the caller then posts nothing. The keypad digits
// have to be tested before the plain ones because Qt gives both the same key code: keypad 7 is
// Key_0 + 7 plus the keypad modifier and becomes VK_NUMPAD0 + 7, while the 7 of the main row
// becomes '7'.
static int VirtualKey(const QKeyEvent* e) {
    int k = e->key();
    bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9) return VK_NUMPAD0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + (k - Qt::Key_F1);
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
    // The four arithmetic keys translate only on the keypad; on the main part of the keyboard they
    // give 0 and are dropped.
    case Qt::Key_Plus: return keypad ? VK_ADD : 0;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : 0;
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : 0;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : 0;
    default: return 0;
    }
}

// Picks the window that gets a key arriving at the top window's client widget. The emulated focus
// counts only if it lies under this top window and is not a control: controls have toolkit widgets
// of their own, which take their keys directly.
static HWND KeyTarget(Window* top) {
    HWND f = S().focus;
    Window* fw = Win(f);
    if (fw && TopOf(fw) == top && fw->ctl == CtlKind::None) return f;
    return top->h;
}

// Deepest visible window under point p (in w's client coordinates).
static Window* HitTest(Window* w, QPoint p, QPoint* local) {
    // Children are searched from last to first because Compose draws them first to last, so the
    // last one is in front where siblings overlap.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = Win(*it);
        // Controls are passed over, as their own widgets receive the mouse.
        if (!c || !c->visible || c->ctl != CtlKind::None) continue;
        QRect r(c->x, c->y, c->w, c->hgt);
        // Each level shifts the point into the child's coordinates: with a child at (10,20), the
        // point (15,50) goes on as (5,30). When no child contains the point, the window itself is
        // the answer.
        if (r.contains(p)) return HitTest(c, p - r.topLeft(), local);
    }
    *local = p;
    return w;
}

// The emulated repeat belongs to the window that had the key: once a box, a dialog or a menu
// takes the keyboard, or the window loses the focus, the key's release may never reach it.
static void StopKeyRepeat() { S().repeatKey = 0; }

// The drawing and input surface of one top-level window. Emulated child windows have no widget:
// they are painted here by Compose and found by HitTest, so one widget serves the whole tree
// except the controls.
class ClientWidget : public QWidget {
public:
    explicit ClientWidget(HWND h, QWidget* parent) : QWidget(parent), h_(h) {
        // Qt no longer erases the background, so paintEvent has to cover the whole exposed area
        // itself; the black fill there does it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt reports moves only while a button is down, and the program would
        // get no WM_MOUSEMOVE from a plain hover.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    // ShowTop's adjustSize reads this through the layout, so the first show gives the client area
    // the size the program asked for.
    QSize sizeHint() const override {
        Window* w = Win(h_);
        return w ? QSize(w->w, w->hgt) : QSize(1, 1);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.fillRect(e->rect(), Qt::black);
        if (Window* w = Win(h_)) Compose(p, w, QPoint(0, 0), rect());
    }
    // Handles a size change that came from the desktop: the backing image is replaced, the newly
    // exposed part is marked for painting and the program is told.
    void resizeEvent(QResizeEvent*) override {
        Window* w = Win(h_);
        // When the stored size already matches, as after CreateTopWidget's own resize, nothing is
        // new and no WM_SIZE is posted. Empty sizes are ignored, which keeps the old image intact.
        if (!w || (width() == w->w && height() == w->hgt) || width() <= 0 || height() <= 0) return;
        QImage img(width(), height(), QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        p.drawImage(0, 0, w->image);
        p.end();
        // The part the old image did not cover: going from 100x50 to 120x50 leaves the strip x =
        // 100 to 119. Shrinking gives an empty region. This must be computed before w and hgt take
        // the new size.
        QRegion fresh = QRegion(0, 0, width(), height()).subtracted(QRect(0, 0, w->w, w->hgt));
        w->image = img;
        w->w = width();
        w->hgt = height();
        InvalidateRegion(w, fresh, true);
        // Posted rather than sent, so that the program's procedure runs from a message loop and
        // not inside the toolkit's resize event.
        Post(h_, WM_SIZE, w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELONG(WORD(w->w), WORD(w->hgt)));
    }
    void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        // Only a repeat aimed somewhere below this top window is stopped; a focus change in
        // another window leaves it running.
        if (S().repeatTarget && TopOf(Win(S().repeatTarget)) == Win(h_)) StopKeyRepeat();
    }
    void mousePressEvent(QMouseEvent* e) override { Mouse(e, e->type() == QEvent::MouseButtonDblClick); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, true); }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, false, true); }
    void mouseMoveEvent(QMouseEvent* e) override {
        Window* top = Win(h_);
        if (!top) return;
        QPoint local;
        // A captured mouse belongs to the capturing window wherever the pointer is. HitTest is
        // then skipped, so the local point is worked out from that window's origin, and it may be
        // negative or beyond the window's edges.
        Window* t = Win(S().capture) ? Win(S().capture) : HitTest(top, e->position().toPoint(), &local);
        if (Win(S().capture)) local = e->position().toPoint() - OriginInTop(t);
        // While the wait cursor is up it covers the application, so the class cursor is left alone
        // until SetCursor ends the wait.
        if (!S().waitCursor) {
            int shape = Qt::ArrowCursor;
            // The count test comes first because operator[] would add an entry for an unknown
            // cursor.
            if (t->cls && CursorShapes().count(t->cls->wc.hCursor)) shape = CursorShapes()[t->cls->wc.hCursor];
            setCursor(Qt::CursorShape(shape));
        }
        auto& q = S().queue;
        // Successive moves over the same window collapse into the newest one. Only the last entry
        // of the queue may be replaced: reaching further back would move a pointer position across
        // a click or a key.
        if (!q.empty() && q.back().message == WM_MOUSEMOVE && q.back().hwnd == t->h) q.pop_back();
        // The casts keep the low 16 bits, so a captured position of -3 travels as 0xFFFD and is -3
        // again when read as a signed 16-bit value.
        Post(t->h, WM_MOUSEMOVE, Buttons(e), MAKELONG(WORD(local.x()), WORD(local.y())));
    }

private:
    // Reports the state after the event, as Qt does: a press includes the button just pressed, a
    // release no longer includes the one let go.
    static WPARAM Buttons(QMouseEvent* e) {
        WPARAM k = 0;
        if (e->buttons() & Qt::LeftButton) k |= MK_LBUTTON;
        if (e->buttons() & Qt::RightButton) k |= MK_RBUTTON;
        if (e->buttons() & Qt::MiddleButton) k |= MK_MBUTTON;
        if (e->modifiers() & Qt::ShiftModifier) k |= MK_SHIFT;
        if (e->modifiers() & Qt::ControlModifier) k |= MK_CONTROL;
        return k;
    }
    // Turns a press, release or double click into a posted button message, with the same capture
    // rule as for moves.
    void Mouse(QMouseEvent* e, bool dbl, bool up = false) {
        Window* top = Win(h_);
        if (!top) return;
        QPoint local;
        Window* t = HitTest(top, e->position().toPoint(), &local);
        if (Window* c = Win(S().capture)) {
            t = c;
            local = e->position().toPoint() - OriginInTop(c);
        }
        UINT base = e->button() == Qt::RightButton ? WM_RBUTTONDOWN : e->button() == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
        // Relies on the message numbers of each button being consecutive: down, up, double click.
        // For the left button that is 0x201, 0x202 and 0x203. A double click on a window whose
        // class lacks CS_DBLCLKS is delivered as a second plain press.
        UINT m = up ? base + 1 : (dbl && t->cls && (t->cls->wc.style & CS_DBLCLKS)) ? base + 2 : base;
        Post(t->h, m, Buttons(e), MAKELONG(WORD(local.x()), WORD(local.y())));
    }
    // Posts the key and keeps the emulated auto-repeat. This code only records which key repeats,
    // for whom and when the first repeat is due; KeyRepeatTick, run by PumpToolkit, works from
    // that.
    void Key(QKeyEvent* e, bool down) {
        Window* top = Win(h_);
        if (!top) return;
        int vk = VirtualKey(e);
        if (!vk) return;
        // The desktop's own auto-repeat is ignored: repeats are made here, with the program's delay.
        if (e->isAutoRepeat()) return;
        HWND target = KeyTarget(top);
        if (down) {
            Post(target, WM_KEYDOWN, WPARAM(vk), MAKELONG(1, 0));
            // Modifiers neither repeat nor replace the key that does: with Left held down,
            // pressing Shift leaves Left repeating.
            if (vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU) {
                S().repeatKey = vk;
                S().repeatTarget = target;
                S().repeatDue = Now() + DWORD(RepeatInitialDelay());
            }
        } else {
            // Only the release of the repeating key ends the repeat. With Left then Right pressed,
            // Right repeats, and letting go of Left changes nothing.
            if (S().repeatKey == vk) S().repeatKey = 0;
            // The high word 0xC000 sets the "was down before" and "being released" bits that a
            // WM_KEYUP carries; the low word is the repeat count of 1.
            Post(target, WM_KEYUP, WPARAM(vk), MAKELONG(1, 0xC000));
        }
    }
    // Draws a window's backing image and then its children over it, recursively. The origin is the
    // window's place in the top widget.
    static void Compose(QPainter& p, Window* w, QPoint origin, QRect clip) {
        p.save();
        // setClipRect replaces the current clip instead of narrowing it, so each caller passes a
        // rectangle already cut to the parent's; the save and restore give the parent its clip
        // back for the next child.
        p.setClipRect(clip);
        p.drawImage(origin, w->image);
        for (HWND c : w->children) {
            Window* cw = Win(c);
            if (!cw || !cw->visible || cw->ctl != CtlKind::None) continue;
            QRect r(origin + QPoint(cw->x, cw->y), QSize(cw->w, cw->hgt));
            Compose(p, cw, r.topLeft(), r & clip);
        }
        p.restore();
    }
    // A handle and not a pointer: this widget is deleted late and can outlive its Window, and each
    // event then finds nothing under the handle and returns.
    HWND h_;
};

// The frame around a ClientWidget, with an optional menu bar above it. It paints nothing itself
// and turns the title bar's buttons into messages.
class TopWidget : public QWidget {
public:
    TopWidget(HWND h, bool dialog, QWidget* parent) : QWidget(parent, dialog ? Qt::Dialog : Qt::Window), h_(h) {
        auto* lay = new QVBoxLayout(this);
        // With no margins or spacing the client fills the frame, so widget coordinates in the
        // client equal the emulated client coordinates.
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        client = new ClientWidget(h, this);
        lay->addWidget(client, 1);
    }
    void SetMenuBar(QMenuBar* bar) {
        // The layout gives the bar its own strip above the client, so the client keeps its origin
        // at (0,0). The cast holds because the constructor installs a QVBoxLayout.
        static_cast<QVBoxLayout*>(layout())->setMenuBar(bar);
        menuBar = bar;
    }
    ClientWidget* client;
    QMenuBar* menuBar = nullptr;
    // True while ShowTop changes the window's state, so that changeEvent does not report the
    // program's own request back to it as a user command.
    bool ownStateChange = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        // The toolkit must not close the window on its own: it stays until the program, having
        // received the message, destroys it.
        e->ignore();
        if (Window* w = Win(h_)) {
            // A dialog's procedure decides what its close box means.
            if (w->isDialog) Post(h_, WM_CLOSE, 0, 0);
            else Post(h_, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        // Goes on only for state changes that ShowTop did not make. What follows compares the
        // widget with the stored iconic and zoomed flags, so a state the program already knows is
        // not posted again.
        if (e->type() != QEvent::WindowStateChange || ownStateChange) return;
        Window* w = Win(h_);
        if (!w) return;
        // The title bar's buttons reach the program as its system commands.
        bool min = windowState() & Qt::WindowMinimized;
        // A minimized window that comes back is reported by the state it comes back to: maximized
        // gives SC_MAXIMIZE, otherwise SC_RESTORE. Maximizing from the normal state just sets
        // zoomed, which resizeEvent reads when it chooses between SIZE_MAXIMIZED and
        // SIZE_RESTORED.
        if (min && !w->iconic) Post(h_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        else if (!min && w->iconic) Post(h_, WM_SYSCOMMAND, (windowState() & Qt::WindowMaximized) ? SC_MAXIMIZE : SC_RESTORE, 0);
        else if (!min && (windowState() & Qt::WindowMaximized) && !w->zoomed) w->zoomed = true;
    }

private:
    HWND h_;
};

// Needs the handle, size, owner and title of the window filled in, and the window registered under
// its handle. It also runs in scripted mode: the widgets exist there but ShowTop does not show
// them.
void CreateTopWidget(Window* w, bool dialog) {
    EnsureApp();
    QWidget* parent = nullptr;
    // A dialog becomes a child of its owner's frame, which ShowTop later uses to centre it. An
    // owner that is missing or has no widget leaves it parentless.
    if (dialog)
        if (Window* o = TopOf(Win(w->owner)); o && o->top) parent = o->top;
    w->top = new TopWidget(w->h, dialog, parent);
    // setFixedSize pins both limits to the requested size; the next lines open them again to 1 and
    // to Qt's maximum, so ordinary windows can be resized. For a dialog the size is pinned once
    // more below and stays so.
    w->top->client->setFixedSize(w->w, w->hgt);
    w->top->client->setMinimumSize(1, 1);
    w->top->client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->top->client->resize(w->w, w->hgt);
    if (dialog) w->top->client->setFixedSize(w->w, w->hgt);
    SetTopTitle(w);
    if (w->cls && w->cls->wc.hIcon) {
        QImage icon = IconImage(w->cls->wc.hIcon);
        if (!icon.isNull()) w->top->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    }
}

// The keyboard goes with the activation: to the window's client area, whatever the desktop does
// (with no window manager nothing else gives it back when a box closes).
void ActivateTop(Window* w) {
    // Callers pass the result of a handle lookup directly, so a null window is accepted and does
    // nothing.
    if (!w || !w->top || S().scripted) return;
    w->top->activateWindow();
    Window* f = Win(S().focus);
    // If the emulated focus is a control of this window, its widget gets the keyboard. Otherwise
    // the client widget does, and KeyTarget passes the keys on to the focused child.
    QWidget* keys = f && f->control && TopOf(f) == w ? f->control.data() : w->top->client;
    keys->setFocus(Qt::ActiveWindowFocusReason);
}

void SetTopTitle(Window* w) {
    if (w->top) w->top->setWindowTitle(FromCp(w->title.c_str()));
}

// Applies a show command to the real window; the checks on the first line make it do nothing in
// scripted mode or before the widget exists.
void ShowTop(Window* w, int cmd) {
    if (!w->top || S().scripted) return;
    TopWidget* t = w->top;
    t->ownStateChange = true;
    if (cmd == SW_HIDE) t->hide();
    else if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE) t->showMinimized();
    else if (cmd == SW_SHOWMAXIMIZED) t->showMaximized();
    else {
        // Size and position are applied only while the window is hidden, so showing it again does
        // not undo the user's move. A negative x or y leaves the placing to the desktop.
        if (!t->isVisible()) {
            t->adjustSize();
            if (w->x >= 0 && w->y >= 0 && !w->isDialog) t->move(w->x, w->y);
        }
        t->showNormal();
        // Dialogs are centred on the owner's frame: with the frame's centre at (400,300), a dialog
        // of 200x100 goes to (300,250).
        if (w->isDialog && t->parentWidget()) {
            QRect pr = t->parentWidget()->frameGeometry();
            t->move(pr.center() - QPoint(t->width() / 2, t->height() / 2));
        }
    }
    t->ownStateChange = false;
}

// Schedules a repaint of r, given in w's own coordinates; a null rectangle stands for the whole
// top window. Qt merges such updates and paints later, so this may be called after each drawing
// step.
void MarkDirty(Window* w, const QRect& r) {
    if (S().scripted || !w) return;
    Window* t = TopOf(w);
    // A hidden window needs no update, since showing it paints it in full.
    if (!t || !t->top || !t->top->isVisible()) return;
    if (r.isNull()) t->top->client->update();
    else t->top->client->update(r.translated(OriginInTop(w)));
}

// A destroyed window's widgets are deleted late, in case the toolkit is delivering one of their
// events right now; the layer's loops collect them, since processEvents alone never does.
static void DeleteLater(QWidget* w) {
    // Hiding takes effect at once, so the window disappears for the user even though the object
    // lives on until CollectDestroyedWidgets runs.
    w->hide();
    w->deleteLater();
    S().widgetsToDelete = true;
}

void DestroyWindowWidgets(Window* w) {
    if (w->top) {
        DeleteLater(w->top);
        // Cleared here because the widget survives for a while: later calls must see the window as
        // having no frame.
        w->top = nullptr;
    }
    if (w->control) DeleteLater(w->control);
}

// Called only where no widget's event is being delivered: the message loops and the ends of the
// modal functions, below every procedure of the program.
void CollectDestroyedWidgets() {
    if (!S().widgetsToDelete) return;
    // Lowered before the events are sent, so that a deletion requested during this pass raises it
    // again and is collected by the next one.
    S().widgetsToDelete = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------------------------
// Waiting for the toolkit, never spinning.
void PumpToolkit(bool wait) {
    // Scripted mode has no toolkit events to wait for; time and input come from the scripted
    // functions.
    if (S().scripted) return;
    EnsureApp();
    CollectDestroyedWidgets();
    // Without waiting, pending events are delivered and control returns at once; RunModal uses
    // this before looking into the queue.
    if (!wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        KeyRepeatTick();
        return;
    }
    // Sleep until the toolkit has something or the next timer or key repeat is due.
    DWORD now = Now();
    // Milliseconds until the nearest deadline. -1 means nothing is scheduled, and the wait then
    // lasts until the toolkit has an event.
    int64_t next = -1;
    for (auto& t : S().timers) {
        // The signed difference survives a wrap of the 32-bit clock: due = 5 and now = 0xFFFFFFFB
        // give 10. An overdue timer comes out negative and is raised to 0.
        int64_t d = int32_t(t.due - now);
        if (d < 0) d = 0;
        if (next < 0 || d < next) next = d;
    }
    if (S().repeatKey) {
        int64_t d = std::max<int64_t>(0, int32_t(S().repeatDue - now));
        if (next < 0 || d < next) next = d;
    }
    // Made once, after EnsureApp has run, and kept for the rest of the process. Its handler is
    // empty because the timeout itself is the point: it is an event, so it ends the blocking
    // processEvents below.
    static QTimer* wake = [] {
        auto* t = new QTimer;
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, [] {});
        return t;
    }();
    // Something is due already, so pending events are handled without sleeping.
    if (next == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        if (next > 0) wake->start(int(next));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        // An event may have ended the wait early; a timer left running would cut a later wait
        // short for no reason.
        wake->stop();
    }
    KeyRepeatTick();
}

// ---------------------------------------------------------------------------------------------
// The look: the toolkit's classic style, with the menu bar's title highlighted while its menu is
// down or the bar holds the keyboard (menu mode), and plain under a mouse that only passes over.
namespace {
// Changes two things and passes the rest to the wrapped style: how menu bar titles light up and
// whether dialog buttons carry icons.
class ClassicStyle : public QProxyStyle {
public:
    explicit ClassicStyle(QStyle* base) : QProxyStyle(base) {}
    void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p, const QWidget* w) const override {
        auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opt);
        if (element != CE_MenuBarItem || !item) return QProxyStyle::drawControl(element, opt, p, w);
        // Selected alone is just the mouse passing over. The title lights up when its menu is down
        // (sunken) or the bar has the keyboard focus; w may be null, hence the test.
        bool lit = (item->state & State_Selected) && ((item->state & State_Sunken) || (w && w->hasFocus()));
        QStyleOptionMenuItem plain = *item;
        // The state bits are removed from the copy so that the base style draws a flat item; the
        // highlight then comes solely from the replaced palette colours.
        plain.state &= ~(State_Selected | State_Sunken | State_HasFocus);
        if (lit) {
            plain.palette.setBrush(QPalette::Button, item->palette.highlight());
            plain.palette.setColor(QPalette::ButtonText, item->palette.highlightedText().color());
        }
        QProxyStyle::drawControl(element, &plain, p, w);
    }
    int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;  // plain buttons, as in the dialogs
        return QProxyStyle::styleHint(hint, opt, w, ret);
    }
};
}  // namespace

QStyle* CreateClassicStyle() {
    QStyle* base = QStyleFactory::create("Windows");
    // The proxy takes ownership of the base style. A Qt build without the "Windows" style gives
    // null, which the caller has to handle.
    return base ? new ClassicStyle(base) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Menus.
static std::map<HMENU, Menu>& Menus() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<HMENU, Menu> m;
    return m;
}
// Null for an unknown handle. The pointer stays good while other menus are added or erased,
// because map nodes do not move; it ends when this menu is erased.
Menu* MenuOf(HMENU h) {
    auto it = Menus().find(h);
    return it == Menus().end() ? nullptr : &it->second;
}

// Copies an item's flags to its toolkit action. setChecked emits toggled and not triggered, so
// bringing the action into line does not post a WM_COMMAND.
static void SyncAction(const MenuItem& it) {
    if (!it.action) return;
    bool checked = it.flags & MF_CHECKED;
    if (checked && !it.action->isCheckable()) it.action->setCheckable(true);
    it.action->setChecked(checked);
    it.action->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
}

// Finds the window whose menu bar contains h at any depth, walking each window's menu with an
// explicit stack. 0 means the menu is not attached to a window, as with a pop-up still being put
// together.
static HWND MenuOwner(HMENU h) {
    for (auto& [wh, w] : S().windows) {
        if (!w->menu) continue;
        std::vector<HMENU> stack{w->menu};
        while (!stack.empty()) {
            HMENU m = stack.back();
            stack.pop_back();
            if (m == h) return wh;
            if (Menu* mm = MenuOf(m))
                for (auto& it : mm->items)
                    if (it.popup) stack.push_back(it.popup);
        }
    }
    return 0;
}

// Mirrors an emulated menu into a menu bar or pop-up, recursing into sub-menus, and stores in each
// item the action that now represents it. RefreshMenuItem and SyncAction depend on that link.
static void FillQMenu(QWidget* target, HMENU h, HWND owner) {
    Menu* m = MenuOf(h);
    if (!m) return;
    for (auto& it : m->items) {
        if (it.flags & MF_SEPARATOR) {
            auto* a = new QAction(target);
            a->setSeparator(true);
            target->addAction(a);
            it.action = a;
            continue;
        }
        QString text = FromCp(it.text.c_str());
        if (it.popup) {
            auto* sub = new QMenu(text, target);
            QObject::connect(sub, &QMenu::aboutToShow, [] { StopKeyRepeat(); });
            FillQMenu(sub, it.popup, owner);
            // A pop-up is represented by the action that opens it, so greying a whole pop-up goes
            // through the same SyncAction as a plain item.
            it.action = sub->menuAction();
            target->addAction(it.action);
        } else {
            auto* a = new QAction(text, target);
            // The handler keeps the id and the menu handle, not a reference to the item:
            // AppendMenu can reallocate the item vector, and the menu may be gone by the time of
            // the click.
            UINT id = it.id;
            HMENU menu = h;
            QObject::connect(a, &QAction::triggered, [menu, id, owner] {
                // The program owns the check marks: undo the toolkit's toggle.
                if (Menu* mm = MenuOf(menu))
                    for (auto& x : mm->items)
                        if (x.id == id) SyncAction(x);
                Post(owner, WM_COMMAND, WPARAM(id), 0);
            });
            it.action = a;
            target->addAction(a);
        }
        SyncAction(it);
    }
}

void BuildMenuBar(Window* w) {
    if (!w->top || !MenuOf(w->menu)) return;
    auto* bar = new QMenuBar(w->top);
    // Keeps the bar inside the window, on platforms that would otherwise move it to a shared bar
    // at the top of the screen as well.
    bar->setNativeMenuBar(false);
    FillQMenu(bar, w->menu, w->h);
    w->top->SetMenuBar(bar);
}

// Brings one item's action up to date after a change. An item that already has an action gets only
// its check mark and enabled state renewed; a new one is given an action, provided its menu is on
// screen.
void RefreshMenuItem(HMENU menu, size_t index) {
    Menu* m = MenuOf(menu);
    if (!m || index >= m->items.size()) return;
    MenuItem& it = m->items[index];
    if (it.action) {
        SyncAction(it);
        return;
    }
    // A new item: put it into the toolkit's menu of its pop-up.
    HWND owner = MenuOwner(menu);
    Window* w = Win(owner);
    if (!w || !w->top || !w->top->menuBar) return;
    QWidget* target = nullptr;
    // The new action goes into the bar itself or into a pop-up hanging directly from it. With no
    // such place nothing is created, and a later BuildMenuBar picks the item up.
    if (menu == w->menu) target = w->top->menuBar;
    else if (Menu* bar = MenuOf(w->menu))
        for (auto& b : bar->items)
            if (b.popup == menu && b.action) target = b.action->menu();
    if (!target) return;
    if (it.flags & MF_SEPARATOR) {
        it.action = new QAction(target);
        it.action->setSeparator(true);
    } else {
        it.action = new QAction(FromCp(it.text.c_str()), target);
        UINT id = it.id;
        QObject::connect(it.action, &QAction::triggered, [menu, id, owner] {
            if (Menu* mm = MenuOf(menu))
                for (auto& x : mm->items)
                    if (x.id == id) SyncAction(x);
            Post(owner, WM_COMMAND, WPARAM(id), 0);
        });
    }
    target->addAction(it.action);
    SyncAction(it);
}

}  // namespace w16

// Builds a menu tree from a flat list, with pos shared by all levels. For the entries File
// (pop-up), Open, Exit (end), Help (end), the outer call reads File, the inner one takes Open and
// Exit and stops at its end flag, and the outer one goes on with Help and stops.
static HMENU BuildMenu(const MenuItemDef* defs, size_t count, size_t* pos) {
    HMENU h = NewHandle(Kind::Menu);
    Menus()[h] = Menu{};
    while (*pos < count) {
        // The position moves on before the recursion, so the nested call starts at the first entry
        // of the pop-up.
        const MenuItemDef& d = defs[(*pos)++];
        MenuItem it;
        // MF_POPUP and MF_END describe the layout of the list and are not kept as item state;
        // GetMenuState derives MF_POPUP again from the popup handle.
        it.flags = d.flags & ~(MF_END | MF_POPUP);
        it.id = d.id;
        it.text = d.text ? d.text : "";
        if (d.flags & MF_POPUP) it.popup = BuildMenu(defs, count, pos);
        Menus()[h].items.push_back(it);
        // Tested after the recursion, because the entries of a last pop-up stand between it and
        // the end of its own level.
        if (d.flags & MF_END) break;
    }
    return h;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    const Res* r = FindRes(name, 4);
    if (!r) return 0;
    size_t pos = 0;
    // The resource's size is a number of entries here, not of bytes; it bounds the walk even if an
    // end flag is missing.
    return BuildMenu(static_cast<const MenuItemDef*>(r->data), r->size, &pos);
}
HMENU GetMenu(HWND hwnd) {
    Window* w = Win(hwnd);
    return w ? w->menu : 0;
}
BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Win(hwnd);
    // Only top-level windows carry a menu bar. The window's previous menu is not destroyed and
    // stays with whoever made it.
    if (!w || w->parent) return FALSE;
    w->menu = menu;
    BuildMenuBar(w);
    return TRUE;
}
HMENU GetSubMenu(HMENU menu, int pos) {
    Menu* m = MenuOf(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return 0;
    return m->items[size_t(pos)].popup;
}
int GetMenuItemCount(HMENU menu) {
    Menu* m = MenuOf(menu);
    return m ? int(m->items.size()) : -1;
}
UINT GetMenuItemID(HMENU menu, int pos) {
    Menu* m = MenuOf(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return 0xFFFF;
    // A pop-up has no command id, so it gives the same 0xFFFF as a position out of range.
    return m->items[size_t(pos)].popup ? 0xFFFF : m->items[size_t(pos)].id;
}

// Finds an item by command (searching pop-ups) or by position.
static bool FindItem(HMENU menu, UINT item, UINT flags, HMENU* owner, size_t* index) {
    Menu* m = MenuOf(menu);
    if (!m) return false;
    if (flags & MF_BYPOSITION) {
        // By position, only this menu is looked at; pop-ups are not entered.
        if (item >= m->items.size()) return false;
        *owner = menu;
        *index = item;
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        // Separators and pop-ups are left out because they carry no command: an item's id defaults
        // are not meant to match a search for that number.
        if (!m->items[i].popup && !(m->items[i].flags & MF_SEPARATOR) && m->items[i].id == item) {
            *owner = menu;
            *index = i;
            return true;
        }
        // Pop-ups are searched where they stand, so when an id occurs twice the first one in menu
        // order wins.
        if (m->items[i].popup && FindItem(m->items[i].popup, item, flags, owner, index)) return true;
    }
    return false;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    HMENU o;
    size_t i;
    // The search comes first in the test because o and i hold values only after it succeeds.
    if (!FindItem(menu, item, flags, &o, &i) || !buffer || size <= 0) return 0;
    const std::string& t = MenuOf(o)->items[i].text;
    // Leaves room for the terminating zero: "Open file" into a buffer of 5 gives "Open" and
    // returns 4.
    size_t n = std::min(t.size(), size_t(size - 1));
    memcpy(buffer, t.data(), n);
    buffer[n] = 0;
    return int(n);
}
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    HMENU o;
    size_t i;
    if (!FindItem(menu, item, flags, &o, &i)) return 0xFFFF;
    const MenuItem& it = MenuOf(o)->items[i];
    return UINT(it.flags | (it.popup ? MF_POPUP : 0));
}
// The same argument is a command id or a pop-up's handle, depending on MF_POPUP. The item is
// stored first and shown after, since RefreshMenuItem finds it by its index.
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text) {
    Menu* m = MenuOf(menu);
    if (!m) return FALSE;
    MenuItem it;
    it.flags = flags & ~MF_POPUP;
    if (flags & MF_POPUP) it.popup = HMENU(idOrPopup);
    else it.id = idOrPopup;
    it.text = text && !(flags & MF_SEPARATOR) ? text : "";
    m->items.push_back(it);
    RefreshMenuItem(menu, m->items.size() - 1);
    return TRUE;
}
// Returns the former check state, or 0xFFFF when there is no such item; a checked item returns
// MF_CHECKED even when this call clears it.
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU o;
    size_t i;
    if (!FindItem(menu, item, flags, &o, &i)) return 0xFFFF;
    MenuItem& it = MenuOf(o)->items[i];
    UINT old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    RefreshMenuItem(o, i);
    return old;
}
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU o;
    size_t i;
    if (!FindItem(menu, item, flags, &o, &i)) return -1;
    MenuItem& it = MenuOf(o)->items[i];
    UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so flags containing neither of them enable the item again.
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    RefreshMenuItem(o, i);
    return BOOL(old);
}
void DrawMenuBar(HWND hwnd) {
    Window* w = Win(hwnd);
    if (!w || !w->menu) return;
    if (Menu* m = MenuOf(w->menu))
        for (size_t i = 0; i < m->items.size(); ++i) RefreshMenuItem(w->menu, i);
}
BOOL DestroyMenu(HMENU menu) {
    Menu* m = MenuOf(menu);
    if (!m) return FALSE;
    // Pop-ups go first, while this menu's item list still exists to name them; erasing their map
    // entries does not disturb m.
    for (auto& it : m->items)
        if (it.popup) DestroyMenu(it.popup);
    Menus().erase(menu);
    FreeHandle(menu);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Accelerators.
static std::map<HACCEL, std::vector<AccelDef>>& Accels() {
    static std::map<HACCEL, std::vector<AccelDef>> m;
    return m;
}
HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
    const Res* r = FindRes(name, 9);
    if (!r) return 0;
    HACCEL h = NewHandle(Kind::Accel);
    auto* d = static_cast<const AccelDef*>(r->data);
    // Copies the table; as with menus, the resource's size counts entries.
    Accels()[h] = std::vector<AccelDef>(d, d + r->size);
    return h;
}

// Returns 1 when the message has been used up, and the caller must then neither translate nor
// dispatch it, as Pump does. At most one table entry acts on a message.
int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg) {
    auto it = Accels().find(accel);
    if (it == Accels().end() || !msg || !Win(hwnd)) return 0;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool chr = msg->message == WM_CHAR;
    if (!keyDown && !chr) return 0;
    // GetKeyState has its top bit set for a key that is down, which makes the returned value
    // negative.
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
    for (const AccelDef& a : it->second) {
        bool match;
        // Virtual-key entries want the exact set of modifiers: an entry for Ctrl+S does not answer
        // Ctrl+Shift+S. Character entries match WM_CHAR without looking at modifiers, because the
        // character already reflects them.
        if (a.flags & FVIRTKEY)
            match = keyDown && a.key == msg->wParam && bool(a.flags & FCONTROL) == ctrl &&
                    bool(a.flags & FSHIFT) == shift && bool(a.flags & FALT) == alt;
        else
            match = chr && a.key == msg->wParam;
        if (!match) continue;
        // A disabled or greyed menu item's accelerator sends no command.
        UINT state = GetMenuState(GetMenu(hwnd), a.command, MF_BYCOMMAND);
        // 0xFFFF means that no menu item has this command. It must be excluded before the bit
        // test, since with all bits set it would look greyed and the accelerator would be
        // swallowed.
        if (state != 0xFFFF && (state & (MF_GRAYED | MF_DISABLED))) return 1;
        // Sent, so the command has been carried out on return. The 1 in the high word tells the
        // program that it came from an accelerator and not from the menu.
        SendMessage(hwnd, WM_COMMAND, a.command, MAKELONG(0, 1));
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Cursor and capture.
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = S().cursor;
    S().cursor = cursor;
    bool wait = CursorShapes().count(cursor) && CursorShapes()[cursor] == Qt::WaitCursor;
    if (!S().scripted && QGuiApplication::instance()) {
        // Qt keeps override cursors on a stack. Pushing only on entering the wait state and
        // popping only on leaving it keeps the two paired, however often the program sets the same
        // cursor.
        if (wait && !S().waitCursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (!wait && S().waitCursor) QGuiApplication::restoreOverrideCursor();
    }
    S().waitCursor = wait;
    return old;
}
HWND SetCapture(HWND hwnd) {
    HWND old = S().capture;
    // A handle with no window behind it clears the capture.
    S().capture = Win(hwnd) ? hwnd : 0;
    return old;
}
void ReleaseCapture() { S().capture = 0; }
HWND GetCapture() { return S().capture; }

BOOL MessageBeep(UINT type) {
    // Counted in both modes, so that a scripted run can check for beeps that make no sound.
    S().beeps++;
    S().lastBeep = type;
    if (!S().scripted && QApplication::instance()) QApplication::beep();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Modal loops.
namespace w16 {

// Runs messages until done() holds or the program quits. The toolkit is pumped without waiting
// before each message, so input and timers keep their turn even when the queue does not run dry.
void RunModal(const std::function<bool()>& done, HWND) {
    S().modalDepth++;
    while (!done() && !S().quit) {
        PumpToolkit(false);
        MSG m;
        if (TakeMessage(&m, 0, true)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(int(m.wParam));  // for the outer loop
                break;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        // Asked again before sleeping: the pump above may have delivered the very event that ends
        // the box, and the blocking call below could then wait for an event that does not come.
        if (done()) break;
        PumpToolkit(true);
    }
    S().modalDepth--;
}

// Works out which button a box answers with by default. MB_YESNO with MB_DEFBUTTON2 gives row 4
// and column 1, hence IDNO. A default beyond the last button lands on a zero slot, as MB_OK with
// the third button does, and falls back to the first button.
int DefaultMessageBoxAnswer(UINT type) {
    int def = (type & MB_DEFMASK) >> 8;
    static const int buttons[6][3] = {{IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
                                      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
    int kind = std::min<int>(type & MB_TYPEMASK, 5);
    int answer = buttons[kind][std::min(def, 2)];
    return answer ? answer : buttons[kind][0];
}

// Dispatches what is queued without waiting. The counter ends the drain for a program that posts a
// new message in answer to each one; WM_QUIT is posted again for the outer loop.
static void DrainScripted() {
    MSG m;
    int guard = 0;
    while (!S().quit && ++guard < 100000 && TakeMessage(&m, 0, true)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// The entry leaves the list before its handler runs, so a handler that opens another box consumes
// the next answer and not its own again.
static scripted::ModalHandler NextAnswer() {
    if (S().answers.empty()) return nullptr;
    auto h = S().answers.front();
    S().answers.pop_front();
    return h;
}

// Stands in for a message box: logs it, lets queued messages run as they would under an open box,
// then asks the next answer.
int ScriptedMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    scripted::Modal info;
    info.owner = owner;
    info.text = text ? text : "";
    info.caption = caption ? caption : "";
    info.type = type;
    S().modalLog.push_back(info);
    S().modalDepth++;
    DrainScripted();
    int answer = 0;
    if (auto h = NextAnswer()) answer = h(info);
    DrainScripted();
    S().modalDepth--;
    // No answer, or one that is zero or negative, means the box's default button.
    if (answer <= 0) answer = DefaultMessageBoxAnswer(type);
    return answer;
}

// Drives a dialog from the queued answers until it ends. It holds the handle because any message
// run here may destroy the dialog and leave dlg dangling.
void ScriptedDialogLoop(Window* dlg, const std::string& templ) {
    HWND h = dlg->h;
    scripted::Modal info;
    info.isDialog = true;
    info.hwnd = h;
    info.owner = dlg->owner;
    info.caption = dlg->title;
    info.templateName = templ;
    S().modalLog.push_back(info);
    S().modalDepth++;
    auto ended = [h] {
        Window* w = Win(h);
        return !w || w->ended;
    };
    // Counts rounds without an answer: the first presses the default button, the second IDCANCEL,
    // the third gives up with -2. A dialog that refuses both buttons therefore cannot hang the
    // run.
    int fallback = 0;
    DrainScripted();
    while (!ended() && !S().quit) {
        int press = 0;
        if (auto a = NextAnswer()) {
            press = a(info);
        } else {
            // Unscripted: the default button, then Cancel, then give up.
            press = fallback == 0 ? 0 : fallback == 1 ? IDCANCEL : -2;
            ++fallback;
        }
        // The handler itself may have ended the dialog, and pressing a button afterwards would act
        // on a finished one.
        if (ended()) break;
        if (press == -2) {
            if (Window* w = Win(h)) w->ended = true, w->result = -1;
            break;
        }
        // 0 stands for the default button. Negative values other than -2 press nothing, so a
        // handler can work on the dialog and leave it open for the next answer.
        if (press == 0) press = Win(h) ? Win(h)->defId : IDOK;
        if (press > 0) scripted::PressButton(h, press);
        DrainScripted();
    }
    S().modalDepth--;
}

}  // namespace w16

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    EnsureApp();
    // The key's release will go to the box and not to the window that was repeating it.
    StopKeyRepeat();
    Window* top = TopOf(Win(owner));
    HWND topHandle = top ? top->h : 0;
    // EnableWindow tells whether the window was disabled before. It is enabled again at the end
    // only if this call disabled it, so a box opened over an already blocked owner does not
    // unblock it.
    BOOL wasDisabled = top ? EnableWindow(top->h, FALSE) : FALSE;
    int answer;
    if (S().scripted) {
        answer = ScriptedMessageBox(owner, text, caption, type);
    } else {
        auto* box = new QMessageBox(top && top->top ? top->top : nullptr);
        box->setWindowTitle(FromCp(caption ? caption : "Error"));
        // The light-grey ground of the programs' own dialogs.
        QPalette ground = box->palette();
        ground.setColor(QPalette::Window, QColor(192, 192, 192));
        box->setPalette(ground);
        box->setText(FromCp(text ? text : ""));
        switch (type & MB_ICONMASK) {
        case MB_ICONHAND: box->setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box->setIcon(QMessageBox::Warning); break;
        case MB_ICONASTERISK: box->setIcon(QMessageBox::Information); break;
        default: box->setIcon(QMessageBox::NoIcon); break;
        }
        static const std::pair<int, QMessageBox::StandardButton> map[] = {
            {IDOK, QMessageBox::Ok},         {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
            {IDRETRY, QMessageBox::Retry},   {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
            {IDNO, QMessageBox::No}};
        // Buttons by box type, as in DefaultMessageBoxAnswer; the short rows are filled with
        // zeros, which the loop below skips.
        static const int sets[6][3] = {{IDOK}, {IDOK, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
                                       {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO}, {IDRETRY, IDCANCEL}};
        int kind = std::min<int>(type & MB_TYPEMASK, 5);
        int def = DefaultMessageBoxAnswer(type);
        for (int id : sets[kind]) {
            if (!id) continue;
            for (auto& [i, b] : map)
                if (i == id) {
                    QPushButton* pb = box->addButton(b);
                    if (id == def) box->setDefaultButton(pb);
                    // Escape and the close box count as Cancel, or as OK when OK is the only
                    // button.
                    if (id == IDCANCEL || (kind == 0 && id == IDOK)) box->setEscapeButton(pb);
                }
        }
        box->setWindowModality(Qt::ApplicationModal);
        int result = 0;
        // Stores the answer for the loop below. Each way out gives result a non-zero value,
        // because zero means the box is still open.
        QObject::connect(box, &QMessageBox::finished, [&result, box](int) {
            QAbstractButton* b = box->clickedButton();
            auto sb = b ? box->standardButton(b) : QMessageBox::NoButton;
            for (auto& [i, s] : map)
                if (s == sb) result = i;
            if (!result) result = IDCANCEL;
        });
        // Shown without exec(), so that RunModal keeps taking the program's own messages while the
        // box is up.
        box->show();
        box->activateWindow();
        // The box goes with its owner, should the owner be destroyed meanwhile.
        QPointer<QMessageBox> alive(box);
        // Three ways to end: an answer, the box deleted along with its parent, or the owner's
        // handle no longer naming a window.
        RunModal([&] { return result != 0 || !alive || (topHandle && !Win(topHandle)); }, owner);
        if (alive) {
            // The handler writes to a local variable of this call, and the box outlives the call's
            // interest in it; cutting the connection first prevents a late write.
            QObject::disconnect(alive, nullptr, nullptr, nullptr);
            DeleteLater(alive);
        }
        CollectDestroyedWidgets();
        answer = result ? result : IDCANCEL;
    }
    if (Win(topHandle) && !wasDisabled) EnableWindow(topHandle, TRUE);
    // Looked up again by handle, since the owner may have been destroyed while the box was open.
    ActivateTop(Win(topHandle));
    return answer;
}

// ---------------------------------------------------------------------------------------------
// Dialogs.
namespace w16 {

static const int BaseX = 6, BaseY = 13;
// Dialog units to pixels: a quarter of the base width across, an eighth of the base height down.
// (10,10) becomes 10 * 6 / 4 = 15 and 10 * 13 / 8 = 16. Multiplying before dividing keeps the
// rounding to a single step.
QRect DluRect(int x, int y, int cx, int cy) {
    return QRect(x * BaseX / 4, y * BaseY / 8, cx * BaseX / 4, cy * BaseY / 8);
}

// Draws list rows with tab-separated columns, for list boxes that have LBS_USETABSTOPS.
class TabDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        QStyleOptionViewItem o = opt;
        initStyleOption(&o, idx);
        QString text = o.text;
        // With the text removed, the base style draws just the background and the selection; the
        // parts are then drawn on top at their stops.
        o.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, opt.widget);
        p->save();
        p->setPen(o.state & QStyle::State_Selected ? o.palette.highlightedText().color() : o.palette.text().color());
        int stop = 32 * BaseX / 4;  // a tab stop every 32 dialog units
        int x = o.rect.left() + 2;
        for (const QString& part : text.split('\t')) {
            p->drawText(QRect(x, o.rect.top(), o.rect.right() - x, o.rect.height()), Qt::AlignVCenter | Qt::AlignLeft, part);
            int w = o.fontMetrics.horizontalAdvance(part);
            // Moves to the next stop beyond the text drawn. The stop is 32 * 6 / 4 = 48 pixels: a
            // part 30 wide from the start continues at offset 2 + 48 = 50, and one exactly 48 wide
            // goes on to 2 + 96 = 98, so neighbouring columns do not touch.
            x = o.rect.left() + 2 + ((x - o.rect.left() - 2 + w) / stop + 1) * stop;
        }
        p->restore();
    }
};

// Gives Escape and Enter their dialog meaning whichever widget holds the keyboard; one is
// installed on the dialog's client and on each control. Its parent is the watched widget, so the
// two are deleted together.
class KeyFilter : public QObject {
public:
    explicit KeyFilter(HWND dlg, QObject* parent) : QObject(parent), dlg_(dlg) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        Window* d = Win(dlg_);
        if (!d) return false;
        if (k->key() == Qt::Key_Escape) {
            Post(dlg_, WM_COMMAND, IDCANCEL, 0);
            // Returning true keeps the key from the widget, which would otherwise handle it as
            // well.
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            HWND f = GetFocus();
            Window* fw = Win(f);
            // Enter presses the focused button; with the focus on an edit field or a list it
            // presses the dialog's default button.
            int id = fw && fw->ctl == CtlKind::Button ? fw->id : d->defId;
            Post(dlg_, WM_COMMAND, WPARAM(id), MAKELONG(GetDlgItem(dlg_, id), BN_CLICKED));
            return true;
        }
        return false;
    }

private:
    HWND dlg_;
};

// Creates the toolkit widget behind a control that is already registered under its handle, with r
// in client pixels. Class names are compared in upper case, and a class other than the three
// handled ones becomes a text label.
void CreateControlWidget(Window* dlg, Window* c, const DlgItemDef& def, QWidget* parent, const QRect& r) {
    std::string cls = def.className ? def.className : "";
    for (auto& ch : cls) ch = char(toupper(uint8_t(ch)));
    HWND dh = dlg->h, ch = c->h;
    int id = def.id;
    QWidget* wdg = nullptr;
    QString text = FromCp(def.text ? def.text : "");
    if (cls == "EDIT") {
        c->ctl = CtlKind::Edit;
        auto* e = new QLineEdit(parent);
        e->setText(text);
        bool upper = def.style & ES_UPPERCASE;
        // textEdited fires for typing but not for setText. The upper-casing below therefore does
        // not call itself, and text set by the program posts no EN_CHANGE.
        QObject::connect(e, &QLineEdit::textEdited, [e, upper, dh, ch, id](const QString& t) {
            if (upper) {
                std::string s = ToCp(t);
                for (auto& x : s) x = UpperCp(x);
                QString u = FromCp(s.c_str());
                if (u != t) {
                    int pos = e->cursorPosition();
                    e->setText(u);
                    // setText puts the cursor at the end; without this, correcting a letter in the
                    // middle of the text would throw the user out of place.
                    e->setCursorPosition(pos);
                }
            }
            Post(dh, WM_COMMAND, WPARAM(id), MAKELONG(ch, EN_CHANGE));
        });
        wdg = e;
    } else if (cls == "BUTTON") {
        c->ctl = CtlKind::Button;
        auto* b = new QPushButton(text, parent);
        b->setAutoDefault(false);
        if ((def.style & 0x0F) == BS_DEFPUSHBUTTON) {
            b->setDefault(true);
            // Remembered apart from the widget: KeyFilter, DM_GETDEFID and the scripted loop all
            // read the default button from here.
            dlg->defId = id;
        }
        QObject::connect(b, &QPushButton::clicked, [dh, ch, id] { Post(dh, WM_COMMAND, WPARAM(id), MAKELONG(ch, BN_CLICKED)); });
        wdg = b;
    } else if (cls == "LISTBOX") {
        c->ctl = CtlKind::ListBox;
        auto* l = new QListWidget(parent);
        if (def.style & LBS_USETABSTOPS) l->setItemDelegate(new TabDelegate(l));
        if (def.style & LBS_SORT) l->setSortingEnabled(true);
        if (def.style & LBS_NOTIFY) {
            // Only a change of the selection notifies: taking the focus makes a row current
            // without selecting it, and must not look like a choice.
            QObject::connect(l, &QListWidget::itemSelectionChanged, [dh, ch, id] { Post(dh, WM_COMMAND, WPARAM(id), MAKELONG(ch, LBN_SELCHANGE)); });
            QObject::connect(l, &QListWidget::itemDoubleClicked, [dh, ch, id](QListWidgetItem*) { Post(dh, WM_COMMAND, WPARAM(id), MAKELONG(ch, LBN_DBLCLK)); });
        }
        wdg = l;
    } else {
        c->ctl = CtlKind::Static;
        auto* l = new QLabel(parent);
        if (!(def.style & SS_NOPREFIX)) {
            QString s;
            // Removes the prefix marks: "&File" becomes "File", "A&&B" becomes "A&B", and a lone &
            // at the end is dropped.
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] == '&' && i + 1 < text.size()) ++i;
                else if (text[i] == '&') continue;
                s += text[i];
            }
            text = s;
        }
        l->setText(text);
        // Keeps Qt from reading a text that looks like markup as rich text.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        int align = def.style & 3;
        l->setAlignment((align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        wdg = l;
    }
    c->title = ToCp(text);
    QFont f("Liberation Sans");
    // In pixels, not points, so that the text keeps its proportion to the rectangles of DluRect
    // whatever the screen's resolution.
    f.setPixelSize(11);
    wdg->setFont(f);
    wdg->setGeometry(r);
    if (def.style & WS_DISABLED) {
        wdg->setEnabled(false);
        c->enabled = false;
    }
    wdg->installEventFilter(new KeyFilter(dh, wdg));
    c->control = wdg;
}

// Asks the dialog procedure for the colours of each static control and puts them into the widget's
// palette. DialogBoxParam calls it after WM_INITDIALOG, when the program has had the chance to
// prepare its brushes.
void ApplyControlColors(Window* dlg) {
    if (!dlg->dlgProc) return;
    HDC dc = GetDC(dlg->h);
    for (HWND h : dlg->children) {
        Window* c = Win(h);
        if (!c || !c->control || c->ctl != CtlKind::Static) continue;
        // The device context is shared by the loop, so black on white is set anew each time;
        // otherwise one control's colours would carry over to the next.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        HBRUSH b = HBRUSH(WORD(dlg->dlgProc(dlg->h, WM_CTLCOLOR, dc, MAKELONG(h, CTLCOLOR_STATIC))));
        // No brush means the program left this control alone, and the widget keeps its own look.
        if (!b) continue;
        COLORREF fg = GetTextColor(dc), bg = GetBkColor(dc);
        QPalette pal = c->control->palette();
        pal.setColor(QPalette::WindowText, QColor(GetRValue(fg), GetGValue(fg), GetBValue(fg)));
        pal.setColor(QPalette::Window, QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
        c->control->setPalette(pal);
        // In transparent mode the label lets the dialog's own painting show through.
        c->control->setAutoFillBackground(GetBkMode(dc) == OPAQUE);
    }
    ReleaseDC(dlg->h, dc);
}

}  // namespace w16

// The window procedure behind every dialog: the dialog procedure first, the defaults after.
static LRESULT DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* d = Win(hwnd);
    if (!d) return 0;
    BOOL handled = d->dlgProc ? d->dlgProc(hwnd, message, wParam, lParam) : FALSE;
    // The result is a brush and not a yes or no, so it is passed on as it is, zero included.
    if (message == WM_CTLCOLOR) return handled;
    if (handled) return handled;
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        // The dialog's background brush is asked of its own procedure; zero gives white.
        HBRUSH b = d->dlgProc ? HBRUSH(WORD(d->dlgProc(hwnd, WM_CTLCOLOR, HDC(wParam), MAKELONG(hwnd, CTLCOLOR_DLG)))) : 0;
        FillRect(HDC(wParam), &r, b ? b : GetStockObject(WHITE_BRUSH));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty paint marks the window as up to date; without it the same WM_PAINT would keep
        // coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        // The close box thus ends in the same command as Escape and the Cancel button, and the
        // dialog procedure has one place to handle them.
        Post(hwnd, WM_COMMAND, IDCANCEL, 0);
        return 0;
    case DM_GETDEFID:
        return MAKELONG(WORD(d->defId), 0x534B);
    case DM_SETDEFID:
        d->defId = wParam;
        return 1;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

static WindowClass& DialogClass() {
    // One class shared by all dialogs and controls. It lives outside S().classes, so the pointers
    // to it outlast the clearing of that list in Reset.
    static WindowClass c = [] {
        WindowClass x;
        x.name = "#32770";
        x.wc.lpfnWndProc = DialogWndProc;
        return x;
    }();
    return c;
}

// Creates the dialog and its controls, sends WM_INITDIALOG, runs a modal loop until EndDialog has
// been called, then destroys it and gives enabled state, focus and activation back to the owner.
// -1 stands for a failure to create it, or a dialog destroyed without a result.
int DialogBoxParam(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    EnsureApp();
    StopKeyRepeat();
    const Res* r = FindRes(templateName, 5);
    if (!r || !r->data || !proc) return -1;
    const auto& t = *static_cast<const DlgTemplateDef*>(r->data);
    HWND h = NewHandle(Kind::Window);
    if (!h) return -1;
    auto win = std::make_unique<Window>();
    // Stays valid after the unique_ptr moves into the map, since the Window object itself does not
    // move.
    Window* d = win.get();
    d->h = h;
    d->cls = &DialogClass();
    d->proc = DialogWndProc;
    d->isDialog = true;
    d->owner = TopOf(Win(owner)) ? TopOf(Win(owner))->h : 0;
    d->style = t.style;
    d->title = t.caption ? t.caption : "";
    QRect size = DluRect(0, 0, t.cx, t.cy);
    // At least one pixel each way, so that the backing image is not empty.
    d->w = std::max(1, size.width());
    d->hgt = std::max(1, size.height());
    d->image = QImage(d->w, d->hgt, QImage::Format_RGB32);
    d->image.fill(Qt::white);
    // Registered before the widgets are made: they find their window through the handle.
    S().windows[h] = std::move(win);
    S().order.push_back(h);
    CreateTopWidget(d, true);
    for (int i = 0; i < t.itemCount; ++i) {
        const DlgItemDef& def = t.items[i];
        HWND ch = NewHandle(Kind::Window);
        auto cw = std::make_unique<Window>();
        Window* c = cw.get();
        c->h = ch;
        c->parent = h;
        c->id = def.id;
        c->style = def.style;
        QRect cr = DluRect(def.x, def.y, def.cx, def.cy);
        c->x = cr.x();
        c->y = cr.y();
        c->w = cr.width();
        c->hgt = cr.height();
        c->visible = true;
        c->cls = &DialogClass();
        // The procedure of each control: text, edit and list box messages are carried out on the
        // Qt widget, and the rest goes to DefWindowProc.
        c->proc = [](HWND hw, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            Window* cw = Win(hw);
            if (!cw || !cw->control) return DefWindowProc(hw, m, wp, lp);
            if (m == WM_SETTEXT) {
                auto* s = static_cast<const char*>(ParamPtr(lp));
                cw->title = s ? s : "";
                if (auto* e = qobject_cast<QLineEdit*>(cw->control.data())) e->setText(FromCp(cw->title.c_str()));
                else if (auto* l = qobject_cast<QLabel*>(cw->control.data())) l->setText(FromCp(cw->title.c_str()));
                else if (auto* b = qobject_cast<QPushButton*>(cw->control.data())) b->setText(FromCp(cw->title.c_str()));
                return 1;
            }
            if (m == WM_GETTEXT || m == WM_GETTEXTLENGTH) {
                // Typing changes the widget and not the stored title, so the title is refreshed
                // before the default handling reads it.
                if (auto* e = qobject_cast<QLineEdit*>(cw->control.data())) cw->title = ToCp(e->text());
                return DefWindowProc(hw, m, wp, lp);
            }
            if (auto* e = qobject_cast<QLineEdit*>(cw->control.data())) {
                if (m == EM_SETSEL) {
                    // The low word is the start and the high word the end of the selection. In
                    // "hello", 1 and 3 become setSelection(1, 2), as Qt wants a length; an end of
                    // 0x7FFF or 0xFFFF reaches to the end of the text, and a start of 0xFFFF
                    // removes the selection.
                    int a = LOWORD(DWORD(lp)), b = HIWORD(DWORD(lp));
                    int len = int(e->text().size());
                    if (b == 0xFFFF || b == 0x7FFF || b > len) b = len;
                    if (a == 0xFFFF) {
                        e->deselect();
                        return 0;
                    }
                    e->setSelection(std::min(a, len), b - std::min(a, len));
                    return 0;
                }
                if (m == EM_GETSEL) {
                    // With nothing selected Qt gives -1 as the start, and the cursor position is
                    // then reported as both start and end.
                    int a = e->selectionStart() < 0 ? e->cursorPosition() : e->selectionStart();
                    return MAKELONG(WORD(a), WORD(a + e->selectedText().size()));
                }
                if (m == EM_LIMITTEXT) {
                    // 0 asks for no particular limit and becomes 32767, which is also QLineEdit's
                    // own default.
                    e->setMaxLength(wp ? wp : 32767);
                    return 0;
                }
            }
            if (auto* l = qobject_cast<QListWidget*>(cw->control.data())) {
                switch (m) {
                case LB_ADDSTRING:
                case LB_INSERTSTRING: {
                    auto* s = static_cast<const char*>(ParamPtr(lp));
                    int at = m == LB_ADDSTRING || int16_t(wp) < 0 ? l->count() : std::min<int>(wp, l->count());
                    // Changes made by the program must not notify the program; the blocked signals
                    // would post LBN_SELCHANGE as if the user had chosen something.
                    QSignalBlocker block(l);
                    l->insertItem(at, FromCp(s ? s : ""));
                    return at;
                }
                case LB_DELETESTRING:
                    if (int(wp) >= l->count()) return LB_ERR;
                    // takeItem removes the row and hands the item over, so it has to be deleted
                    // here.
                    delete l->takeItem(wp);
                    return l->count();
                case LB_RESETCONTENT: {
                    QSignalBlocker block(l);
                    l->clear();
                    return 0;
                }
                case LB_GETCOUNT: return l->count();
                // A current row is not enough: taking the focus can make a row current without
                // selecting it, and that counts as no selection.
                case LB_GETCURSEL: return l->currentRow() < 0 || !l->currentItem() || !l->currentItem()->isSelected() ? LB_ERR : l->currentRow();
                case LB_SETCURSEL: {
                    QSignalBlocker block(l);
                    // -1, arriving as 0xFFFF, removes the selection and succeeds; an index past
                    // the end removes it too but returns LB_ERR.
                    if (int16_t(wp) < 0 || int(wp) >= l->count()) {
                        l->setCurrentRow(-1);
                        return int16_t(wp) < 0 ? 0 : LB_ERR;
                    }
                    l->setCurrentRow(wp);
                    return wp;
                }
                case LB_GETTEXTLEN:
                    if (int(wp) >= l->count()) return LB_ERR;
                    return LRESULT(ToCp(l->item(wp)->text()).size());
                case LB_GETTEXT: {
                    auto* buf = static_cast<char*>(ParamPtr(lp));
                    if (int(wp) >= l->count() || !buf) return LB_ERR;
                    std::string s = ToCp(l->item(wp)->text());
                    // Copies the terminating zero as well, so the caller's buffer needs the length
                    // from LB_GETTEXTLEN plus one.
                    memcpy(buf, s.c_str(), s.size() + 1);
                    return LRESULT(s.size());
                }
                case LB_SETTABSTOPS: return 1;
                default: break;
                }
            }
            return DefWindowProc(hw, m, wp, lp);
        };
        S().windows[ch] = std::move(cw);
        d->children.push_back(ch);
        CreateControlWidget(d, c, def, d->top->client, cr);
    }
    d->proc = DialogWndProc;
    // Set only now, when the controls exist: messages that arrive during construction get the
    // defaults, and the program's procedure is not called for a half-built dialog.
    d->dlgProc = proc;
    d->top->client->installEventFilter(new KeyFilter(h, d->top->client));
    HWND ownerHandle = d->owner;
    Window* ownerTop = Win(ownerHandle);
    BOOL ownerWasDisabled = ownerTop ? EnableWindow(ownerTop->h, FALSE) : FALSE;
    HWND firstStop = 0;
    // The first enabled control that can take the keyboard, in template order; WM_INITDIALOG
    // carries it as wParam.
    for (HWND c : d->children)
        if (Window* cw = Win(c); cw && (cw->ctl == CtlKind::Edit || cw->ctl == CtlKind::Button || cw->ctl == CtlKind::ListBox) && cw->enabled) {
            firstStop = c;
            break;
        }
    // Saved before WM_INITDIALOG, whose handler may move the focus into the dialog.
    HWND oldFocus = S().focus;
    LRESULT init = SendMessage(h, WM_INITDIALOG, firstStop, initParam);
    if (Win(h)) {
        // A non-zero result leaves the focus to this code, with an edit field's text selected for
        // overtyping. Zero means the procedure has set the focus itself.
        if (init && firstStop) {
            SetFocus(firstStop);
            if (auto* e = Win(firstStop) ? qobject_cast<QLineEdit*>(Win(firstStop)->control.data()) : nullptr) e->selectAll();
        }
        ApplyControlColors(d);
        // EndDialog during WM_INITDIALOG ends the dialog before it is ever shown.
        if (!d->ended) {
            d->visible = true;
            InvalidateRegion(d, QRect(0, 0, d->w, d->hgt), true);
            if (!S().scripted) {
                d->top->setWindowModality(Qt::ApplicationModal);
                ShowTop(d, SW_SHOW);
            }
            S().active = h;
            ActivateTop(d);
            if (S().scripted) ScriptedDialogLoop(d, ResKey(templateName));
            else RunModal([h] { Window* w = Win(h); return !w || w->ended; }, owner);
        }
    }
    int result = -1;
    if (Window* dw = Win(h)) {
        // Read before DestroyWindow, which ends the Window that holds it.
        result = dw->result;
        DestroyWindow(h);
    }
    CollectDestroyedWidgets();
    // The owner may have gone while the dialog was up: look it up again by its handle.
    Window* back = Win(ownerHandle);
    S().focus = Win(oldFocus) ? oldFocus : (back ? ownerHandle : 0);
    if (back) {
        // Enabled before it is activated, so that the owner can take the keyboard back.
        if (!ownerWasDisabled) EnableWindow(ownerHandle, TRUE);
        S().active = ownerHandle;
        ActivateTop(back);
    }
    return result;
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

// Only leaves a mark. The modal loop sees it once the procedure has returned, and DialogBoxParam
// does the destroying, so the dialog still exists for the rest of the handler that called this.
void EndDialog(HWND dialog, int result) {
    Window* d = Win(dialog);
    if (!d || !d->isDialog) return;
    d->ended = true;
    d->result = result;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    // Leaves an empty string in the buffer for the case that the control does not exist.
    if (buffer && size > 0) buffer[0] = 0;
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The signed form reads the low 16 bits: 65535 is written as "-1" when signed and as "65535"
    // when not.
    std::string s = isSigned ? std::to_string(int16_t(value)) : std::to_string(value);
    SetDlgItemText(dialog, id, s.c_str());
}
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char buf[64];
    // Stays FALSE on each failing path, because the returned 0 alone could also be the number the
    // user typed.
    if (translated) *translated = FALSE;
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ') ++p;
    bool neg = false;
    if (isSigned && *p == '-') neg = true, ++p;
    if (*p < '0' || *p > '9') return 0;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        // Stopping inside the loop keeps a long row of digits from overflowing v.
        if (v > 65535) return 0;
    }
    while (*p == ' ') ++p;
    // After the digits only spaces may follow: " 12 " gives 12, while "12a" fails.
    if (*p) return 0;
    if (neg) v = -v;
    // The sign is known only here, so the 16-bit range is checked again: signed "40000" passes the
    // loop and fails now, while "-32768" is accepted.
    if (isSigned ? (v < -32768 || v > 32767) : v > 65535) return 0;
    if (translated) *translated = TRUE;
    return UINT(v);
}
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}
LONG GetDialogBaseUnits() { return MAKELONG(WORD(BaseX), WORD(BaseY)); }
void MapDialogRect(HWND, RECT* r) {
    if (!r) return;
    // The four edges are converted one by one with DluRect's factors, since this rectangle holds
    // right and bottom and not a width and height.
    SetRect(r, r->left * BaseX / 4, r->top * BaseY / 8, r->right * BaseX / 4, r->bottom * BaseY / 8);
}

// ---------------------------------------------------------------------------------------------
// Scripted mode.
namespace scripted {

void Enable() { S().scripted = true; }
bool IsEnabled() { return S().scripted; }

HINSTANCE Start() {
    EnsureApp();
    // Made once; later calls, also after Reset, return the same instance.
    if (!S().instance) S().instance = NewHandle(Kind::Instance);
    S().started = true;
    return S().instance;
}

void AdvanceTime(DWORD ms) {
    S().virtualNow += ms;
    // Called here because PumpToolkit, which does this otherwise, returns at once in scripted
    // mode.
    KeyRepeatTick();
}
DWORD Now() { return w16::Now(); }

// The scripted counterpart of KeyTarget: with the focus on a control or nowhere, keys go to the
// active window.
static HWND KeyWindow() {
    if (Window* f = Win(S().focus); f && f->ctl == CtlKind::None) return f->h;
    return S().active;
}

// The 0x4000 bit says that the key was already down, which is how a program tells a repeat from a
// first press.
void KeyDown(int vk, bool repeat) {
    Post(KeyWindow(), WM_KEYDOWN, WPARAM(vk), MAKELONG(1, repeat ? 0x4000 : 0));
}
void KeyUp(int vk) {
    Post(KeyWindow(), WM_KEYUP, WPARAM(vk), MAKELONG(1, 0xC000));
}
void Key(int vk) {
    KeyDown(vk);
    KeyUp(vk);
}
// Changes only the top bit, which marks a held key. KeyDown and KeyUp do not touch this table
// themselves, so a test that needs a modifier held sets it here.
void SetKeyHeld(int vk, bool down) {
    if (down) S().keys[vk & 0xFF] |= 0x80;
    else S().keys[vk & 0xFF] &= 0x7F;
}
// Goes straight to the given window in its own client coordinates, without HitTest or capture.
void Click(HWND hwnd, int x, int y) {
    Post(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(WORD(x), WORD(y)));
    Post(hwnd, WM_LBUTTONUP, 0, MAKELONG(WORD(x), WORD(y)));
}
// Posts the full sequence of press, release, second press, release; the second press is a double
// click only for classes with CS_DBLCLKS, as with the real mouse.
void DoubleClick(HWND hwnd, int x, int y) {
    Click(hwnd, x, y);
    Window* w = Win(hwnd);
    bool dbl = w && w->cls && (w->cls->wc.style & CS_DBLCLKS);
    Post(hwnd, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(WORD(x), WORD(y)));
    Post(hwnd, WM_LBUTTONUP, 0, MAKELONG(WORD(x), WORD(y)));
}
void Activate(bool active) {
    // A repeated state posts nothing, so the program sees one WM_ACTIVATEAPP for each real change.
    if (active == S().appActive) return;
    S().appActive = active;
    for (auto& [h, w] : S().windows)
        if (!w->parent && !w->isDialog) Post(h, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}
void Minimize(HWND top) { Post(top, WM_SYSCOMMAND, SC_MINIMIZE, 0); }
void Restore(HWND top) { Post(top, WM_SYSCOMMAND, SC_RESTORE, 0); }
void Close(HWND top) { Post(top, WM_SYSCOMMAND, SC_CLOSE, 0); }

// Set when Pump takes WM_QUIT out of the queue, so that the fact and the exit code can still be
// asked for afterwards.
static bool quitSeen = false;
static int quitCode = 0;

// The test's message loop: runs until the queue is empty or WM_QUIT comes, and returns how many
// messages it handled, WM_QUIT not included. The upper limit ends a run that keeps feeding itself.
int Pump(HACCEL accel, HWND hwndAccel) {
    CollectDestroyedWidgets();
    int n = 0;
    MSG m;
    while (n < 1000000 && TakeMessage(&m, 0, true)) {
        if (m.message == WM_QUIT) {
            quitSeen = true;
            // Taken as signed 16 bits, so an exit code of 0xFFFF reads as -1.
            quitCode = int16_t(m.wParam);
            break;
        }
        ++n;
        if (accel && TranslateAccelerator(hwndAccel, accel, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return n;
}
bool QuitPosted() { return quitSeen || S().quit; }
int QuitCode() { return quitSeen ? quitCode : S().quitCode; }

void SetIdleHandler(std::function<bool()> handler) { S().idle = std::move(handler); }
void ObserveCalls(std::function<void(const Call&)> observer) { S().observer = std::move(observer); }

void QueueAnswer(int button) {
    // A fixed answer is a handler that ignores its argument. 0 chooses the default button, and -2
    // makes a dialog end with -1.
    S().answers.push_back([button](const Modal&) { return button; });
}
void QueueHandler(ModalHandler handler) { S().answers.push_back(std::move(handler)); }
void ClearAnswers() { S().answers.clear(); }
const std::vector<Modal>& ModalLog() { return S().modalLog; }
void ClearModalLog() { S().modalLog.clear(); }

// Imitates typing: setting the text emits no textEdited, so the upper-casing and the EN_CHANGE
// that would follow from it are done here.
void SetControlText(HWND dialog, int id, const std::string& text) {
    Window* c = Win(GetDlgItem(dialog, id));
    if (!c) return;
    std::string t = text;
    if ((c->style & ES_UPPERCASE) && c->ctl == CtlKind::Edit)
        for (auto& x : t) x = UpperCp(x);
    SetWindowText(c->h, t.c_str());
    if (c->ctl == CtlKind::Edit) Post(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c->h, EN_CHANGE));
}
std::string ControlText(HWND dialog, int id) {
    char buf[1024];
    GetDlgItemText(dialog, id, buf, sizeof buf);
    return buf;
}
void PressButton(HWND dialog, int id) {
    Window* c = Win(GetDlgItem(dialog, id));
    if (c && !c->enabled) return;  // a disabled button cannot be pressed
    // Sent directly, so the dialog has handled the press on return. An id with no control behind
    // it is sent with handle 0, which lets IDCANCEL work in a dialog that has no Cancel button.
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c ? c->h : 0, BN_CLICKED));
}
void SelectListItem(HWND dialog, int id, int index) {
    HWND c = GetDlgItem(dialog, id);
    SendMessage(c, LB_SETCURSEL, WPARAM(index), 0);
    Window* cw = Win(c);
    // LB_SETCURSEL blocks the widget's signals, so the notification a user's choice would cause is
    // posted by hand.
    if (cw && (cw->style & LBS_NOTIFY)) Post(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c, LBN_SELCHANGE));
}
void DoubleClickListItem(HWND dialog, int id, int index) {
    // The selection comes first, as with a real double click: the handler of LBN_DBLCLK then reads
    // the chosen row.
    SelectListItem(dialog, id, index);
    HWND c = GetDlgItem(dialog, id);
    Window* cw = Win(c);
    if (cw && (cw->style & LBS_NOTIFY)) Post(dialog, WM_COMMAND, WPARAM(id), MAKELONG(c, LBN_DBLCLK));
}

void SetDisplay(const Display& d) { S().display = d; }
Display GetDisplayFacts() { return S().display; }

int BeepCount() { return S().beeps; }
UINT LastBeep() { return S().lastBeep; }
int EmulatedKeyboardDelay() { return S().keyboardDelay; }

// The window's own backing image, row by row from the top, as 0xRRGGBB. Child windows have images
// of their own and do not appear in it.
std::vector<uint32_t> WindowPixels(HWND hwnd, int* width, int* height) {
    Window* w = Win(hwnd);
    if (!w) return {};
    if (width) *width = w->w;
    if (height) *height = w->hgt;
    std::vector<uint32_t> out;
    out.reserve(size_t(w->w) * size_t(w->hgt));
    for (int y = 0; y < w->hgt; ++y)
        for (int x = 0; x < w->w; ++x) out.push_back(w->image.pixel(x, y) & 0xFFFFFF);
    return out;
}

std::string MenuItemText(HMENU menu, int popup, int position) {
    HMENU sub = GetSubMenu(menu, popup);
    Menu* m = MenuOf(sub);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return {};
    return m->items[size_t(position)].text;
}

// Returns the state to its start between tests. The scripted flag and the virtual clock are left
// as they are.
void Reset() {
    S().observer = nullptr;  // it may refer to a test that has ended
    // Handles are collected first because destroying a window changes the map being walked.
    std::vector<HWND> tops;
    for (auto& [h, w] : S().windows)
        if (!w->parent) tops.push_back(h);
    for (HWND h : tops) DestroyWindow(h);
    // Cleared after the windows are destroyed, so messages posted on their way out do not reach
    // the next test.
    S().queue.clear();
    S().timers.clear();
    S().quit = false;
    S().quitCode = 0;
    S().focus = S().active = S().capture = 0;
    S().appActive = false;
    S().keys.fill(0);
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
    // Last, when the destroyed windows have handed over their widgets for deletion.
    CollectDestroyedWidgets();
}

}  // namespace scripted
