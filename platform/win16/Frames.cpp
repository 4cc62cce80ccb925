// The modal frame of dialogs and message boxes: a caption, a system menu and, where the window
// has one, a close box; a fixed size and no minimize or maximize box.
#include <QEvent>
#include <QLayout>
#include <QWidget>

#include "Internal.h"
#include "X11.h"

namespace w16 {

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
        TellDialogFrame(top, closeBox_);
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
