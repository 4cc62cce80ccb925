// The layer's own key repeat, fed by real key events of the toolkit.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <functional>

#include "Fixture.h"
#include "ResourceTable.h"

namespace {

const DlgItemDef KeyItems[] = {{"BUTTON", "OK", IDOK, 10, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP}};
const DlgTemplateDef KeyTemplate = {DS_MODALFRAME | WS_CAPTION, 0, 0, 80, 40, "Keys", "Helv", 8, KeyItems, 1};
const ResourceDef KeyDialog[] = {{5, "DLG_KEYS", &KeyTemplate, 1}};

BOOL PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The widget that takes the keyboard for a top-level window: the one child with strong focus.
QWidget* KeyWidget(const char* title)
{
    // Widgets of windows torn down before are deleted late; let them go first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowTitle() != title)
            continue;
        for (QWidget* c : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->focusPolicy() == Qt::StrongFocus)
                return c;
    }
    return nullptr;
}

class KeyRepeat : public LayerTest {
protected:
    int KeyDowns() const
    {
        int n = 0;
        for (const Seen& s : Log()) n += s.message == WM_KEYDOWN && s.wParam == VK_SPACE;
        return n;
    }
};

TEST_F(KeyRepeat, StopsWhenABoxADialogOrLostFocusTakesTheKeyboard)
{
    RegisterResources(KeyDialog, 1);
    struct Case {
        const char* name;
        std::function<void(QWidget*)> takeKeyboard;
        int keyDowns;  // the press and what repeats in two seconds
    };
    const Case cases[] = {
        {"nothing takes it", [](QWidget*) {}, 3},
        {"a message box", [this](QWidget*) { MessageBox(window, "box", "Test", MB_OK); }, 1},
        {"a dialog", [this](QWidget*) { DialogBox(instance, "DLG_KEYS", window, PlainProc); }, 1},
        {"the window loses the focus",
         [](QWidget* keys) {
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(keys, &out);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* keys = KeyWidget("Test");
        ASSERT_NE(keys, nullptr);
        Log().clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(keys, &press);
        scripted::Pump();
        ASSERT_EQ(KeyDowns(), 1);
        // The release of a zero-length press lands wherever the keyboard went meanwhile.
        c.takeKeyboard(keys);
        for (int i = 0; i < 2; ++i) {
            scripted::AdvanceTime(1000);
            scripted::Pump();
        }
        EXPECT_EQ(KeyDowns(), c.keyDowns);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(keys, &release);
        scripted::Pump();
    }
}

}  // namespace
