/*
 * Writes Motif window hints over the xcb connection Qt itself holds, so they share one request
 * stream with the toolkit's own. When there is no Qt application, or it does not run on X11, that
 * connection is null and the writes return early. The show filter repeats the write at each show
 * event.
 */
#include "X11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* XConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

class DialogFrameOnShow : public QObject {
public:
    DialogFrameOnShow(QWidget* top, bool closeBox) : QObject(top), closeBox_(closeBox) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The filter is installed on top alone, so the cast holds; false lets the event go on to
        // the widget.
        if (e->type() == QEvent::Show)
            TellDialogFrame(static_cast<QWidget*>(o), closeBox_);
        return false;
    }

private:
    bool closeBox_;
};

}  // namespace

void TellDialogFrame(QWidget* top, bool closeBox)
{
    xcb_connection_t* c = XConnection();
    if (!c || !top)
        return;
    constexpr uint32_t Functions = 1, Decorations = 2;  // which fields count
    constexpr uint32_t FuncMove = 4, FuncClose = 32;
    constexpr uint32_t DecorBorder = 2, DecorTitle = 8, DecorMenu = 16;
    // With a close box the words are 3, 36, 26, 0, 0; without one the second is 4.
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
}

void TellDialogFrameWhenShown(QWidget* top, bool closeBox)
{
    if (top)
        top->installEventFilter(new DialogFrameOnShow(top, closeBox));
}

void SendToDisplay()
{
    if (xcb_connection_t* c = XConnection())
        xcb_flush(c);
}
