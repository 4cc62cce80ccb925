// The modal frame of dialogs and message boxes: a caption, a system menu and, where the window
// has one, a close box; a fixed size and no minimize or maximize box. The toolkit tells an X11
// window manager most of this; the window functions and decorations it always widens with
// resizing, so they are written here once the window exists, before it is mapped.
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QWidget>

#include "Internal.h"

#if defined(QX_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace w16 {

namespace {

// The window functions and decorations of the frame (the window manager's Motif hints).
[[maybe_unused]] void TellFrameToWindowManager(QWidget* top, bool closeBox)
{
#if defined(QX_HAVE_XCB) && QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    constexpr uint32_t Functions = 1, Decorations = 2;  // which fields count
    constexpr uint32_t FuncMove = 4, FuncClose = 32;
    constexpr uint32_t DecorBorder = 2, DecorTitle = 8, DecorMenu = 16;
    const uint32_t hints[5] = {Functions | Decorations, FuncMove | (closeBox ? FuncClose : 0u),
                               DecorBorder | DecorTitle | DecorMenu, 0, 0};
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(top->winId()), atom->atom, atom->atom, 32, 5,
                        hints);
    xcb_flush(c);
    free(atom);
#endif
}

}  // namespace

// The window's requests go to the display now, as ShowWindow shows a window at once; the toolkit
// would send them only when its loop next runs, after the program has gone on to its first paint.
void SendToDisplay()
{
#if defined(QX_HAVE_XCB) && QT_CONFIG(xcb)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* c = x11 ? x11->connection() : nullptr)
        xcb_flush(c);
#endif
}

namespace {

// Before the window is mapped: its size fixed to what it shows, and the frame told to the window
// manager after the toolkit has told its own.
class ModalFrame : public QObject {
public:
    ModalFrame(QWidget* top, bool closeBox) : QObject(top), closeBox_(closeBox) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        auto* top = static_cast<QWidget*>(o);
        // Now, not when the layout next runs: a window manager may take the hints of a mapped
        // window as they are and keep the buttons it drew for the old ones.
        if (top->layout())
            top->layout()->activate();
        top->setFixedSize(top->sizeHint());
        if (QGuiApplication::platformName() == "xcb")
            TellFrameToWindowManager(top, closeBox_);
        return false;
    }

private:
    bool closeBox_;
};

}  // namespace

void SetModalFrame(QWidget* top, bool closeBox)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    top->setWindowFlags(flags);
    top->installEventFilter(new ModalFrame(top, closeBox));
}

}  // namespace w16
