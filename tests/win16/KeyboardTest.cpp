// The keyboard on the real toolkit (offscreen): the key state after a release that another window
// took, the system keys, and the help window taking the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

#include "Resources.h"
#include "Scripted.h"
#include "ToolkitLoop.h"
#include "plxaux.h"
#include "win16.h"

namespace {

// Sends Qt key events straight to widgets and checks which window messages, commands and key
// states come out of the layer. A test sends its events to the client area, the menu bar or a
// modal widget, then Run works the message loop with the accelerator table, and the window
// procedure notes what reaches it. The notes lie in globals that outlive a test, so they are reset
// before the step that is judged. Steps inside a box or dialog must be scheduled before the call
// that opens it, because that call blocks.
constexpr UINT CmdPause = 116;
constexpr UINT Probe = WM_USER + 5;  // notes the key state of Ctrl as it arrives

const DlgItemDef Items[] = {
    {"EDIT", "", 101, 10, 10, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"BUTTON", "Cancel", IDCANCEL, 10, 30, 40, 14, BS_PUSHBUTTON},
};
const DlgTemplateDef Template = {DS_MODALFRAME | WS_CAPTION, 0, 0, 120, 60, "Password", "Helv", 8, Items, 2};
const MenuItemDef Menu[] = {
    {MF_POPUP | MF_END, 0, "&Game"},
    {0, CmdPause, "&Pause\tF3"},
    {MF_END, 106, "E&xit"},
};
// F3 is matched as a virtual key. The second entry has no FVIRTKEY, so it is matched as a
// character: N is the 14th letter and Ctrl+N types 14, or 0x0E, while a plain n does not match.
const AccelDef Accel[] = {{FVIRTKEY, VK_F3, CmdPause}, {0, 0x0E, 110}};
const ResourceDef Res[] = {{5, "DLG_KEYS", &Template, 1}, {4, "KEYMENU", Menu, 3}, {9, "KEYMENU", Accel, 2}};

struct Seen {
    UINT message;
    WPARAM wParam;
};
std::vector<Seen> seen;
int16_t ctrlAtProbe = 0;

LRESULT KeysProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == Probe)
        ctrlAtProbe = GetKeyState(VK_CONTROL);
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_CHAR ||
        message == WM_COMMAND)
        seen.push_back({message, wParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL KeysDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    // Ending the dialog here is what lets the blocked DialogBox call return; the cases below post
    // IDCANCEL for that.
    if (message == WM_COMMAND && wParam == IDCANCEL)
        EndDialog(dlg, IDCANCEL);
    return message == WM_COMMAND;
}

void Send(QWidget* to, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A failed ASSERT leaves this helper alone: the failure is recorded, but the calling test goes
    // on to its next line.
    ASSERT_NE(to, nullptr);
    QKeyEvent e(type, key, mods);
    QApplication::sendEvent(to, &e);
}
void Tap(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Send(to, QEvent::KeyPress, key, mods);
    Send(to, QEvent::KeyRelease, key, mods);
}

// Acts on the box or dialog once its modal loop runs.
void WhileModal(std::function<void(QWidget*)> act)
{
    // The zero timer fires once an event loop runs, which is the loop of the box or dialog opened
    // next. The action is copied into the lambda because this function has returned by then. With
    // no modal widget open it receives null, so the actions check for that first.
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResources(Res, 3);
        // The class is registered once per process and the result kept for later tests, since
        // registering the same name again would fail. The window is made anew for each test.
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = KeysProc;
            wc.lpszClassName = "KeysTestClass";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        window = CreateWindow("KeysTestClass", "Keys", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        ASSERT_TRUE(SetMenu(window, LoadMenu(0, "KEYMENU")));
        accel = LoadAccelerators(0, "KEYMENU");
        ShowWindow(window, SW_SHOWNORMAL);
        Run();
        QWidget* top = TopWidget("Keys");
        ASSERT_NE(top, nullptr);
        bar = top->findChild<QMenuBar*>();
        // The client area is recognised by its strong focus policy among the direct children of
        // the top-level widget. The menu bar is looked up by its type instead.
        for (QWidget* c : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->focusPolicy() == Qt::StrongFocus)
                client = c;
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(client, nullptr);
        seen.clear();
    }
    void TearDown() override
    {
        DestroyWindow(window);
        Run();
    }

public:  // for the cases' tables
    void Run() { RunLayerLoop(window, accel); }
    static QWidget* TopWidget(const char* title) { return TopLevelTitled(title); }
    // Gives the wParams of one kind of message in order of arrival, so a test can compare keys or
    // command ids with a plain list. Within the class this name hides the struct Seen.
    std::vector<WPARAM> Seen(UINT message) const
    {
        std::vector<WPARAM> v;
        for (auto& s : seen)
            if (s.message == message)
                v.push_back(s.wParam);
        return v;
    }

    HWND window = 0;
    HACCEL accel = 0;
    QMenuBar* bar = nullptr;
    QWidget* client = nullptr;
};

TEST_F(Keyboard, AReleaseThatAnotherWindowTookLeavesNoModifierDown)
{
    struct Case {
        const char* name;
        std::function<void(Keyboard&)> releaseElsewhere;  // releases Ctrl away from the window
    };
    // Posted, not sent: the probe waits in the queue behind what the release has already put
    // there, so it shows the state right after the release. Sent, it would run at once and
    // overtake it.
    const auto probe = [](Keyboard& t) { PostMessage(t.window, Probe, 0, 0); };
    const Case cases[] = {
        {"the menu bar", [&](Keyboard& t) { Send(t.bar, QEvent::KeyRelease, Qt::Key_Control), probe(t); }},
        {"a dialog's field",
         [&](Keyboard& t) {
             WhileModal([&](QWidget* dlg) {
                 ASSERT_NE(dlg, nullptr);
                 Send(dlg->findChild<QLineEdit*>(), QEvent::KeyRelease, Qt::Key_Control);
                 probe(t);
                 // Queued last, so the release and the probe come before the command that closes
                 // the dialog.
                 PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
             });
             DialogBox(0, "DLG_KEYS", t.window, KeysDialogProc);
         }},
        {"a dialog that closes before its key is taken",
         [&](Keyboard& t) {
             WhileModal([&](QWidget* dlg) {
                 ASSERT_NE(dlg, nullptr);
                 // Here the closing command is queued ahead of the release, the reverse of the
                 // case above. The release's message is then still waiting when the dialog ends,
                 // and Ctrl must come up all the same.
                 PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
                 // The dialog's own client area turns the release into its message.
                 Send(dlg->findChild<QLineEdit*>()->parentWidget(), QEvent::KeyRelease, Qt::Key_Control);
                 probe(t);
             });
             DialogBox(0, "DLG_KEYS", t.window, KeysDialogProc);
         }},
        {"a message box",
         [&](Keyboard& t) {
             WhileModal([&](QWidget* box) {
                 ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
                 Send(box, QEvent::KeyRelease, Qt::Key_Control);
                 probe(t);
                 // Clicking a button ends the box's loop; without it MessageBox would not return
                 // and the test would hang.
                 qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
             });
             MessageBox(t.window, "Is this what you want?", "Keys", MB_YESNO | MB_ICONQUESTION);
         }},
        {"the window while it is disabled",
         [&](Keyboard& t) {
             EnableWindow(t.window, FALSE);
             Send(t.client, QEvent::KeyRelease, Qt::Key_Control);
             probe(t);
             // The loop has to run before the window is enabled again, otherwise the release and
             // the probe would be handled by an enabled window and the case would show nothing.
             t.Run();
             EnableWindow(t.window, TRUE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(client, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        Run();
        // GetKeyState sets the top bit of its 16-bit result for a key that is down, so a negative
        // value means down and zero or more means up.
        ASSERT_LT(GetKeyState(VK_CONTROL), 0);
        // Starts at -1, which reads as down, so a probe that does not arrive fails the check below
        // as well.
        ctrlAtProbe = -1;
        c.releaseElsewhere(*this);
        Run();
        EXPECT_GE(ctrlAtProbe, 0) << "Ctrl is up at the first message after its release";
        EXPECT_GE(GetKeyState(VK_CONTROL), 0);
        // A key whose modifiers nobody told: the accelerator's exact match finds Ctrl up.
        seen.clear();
        PostMessage(window, WM_KEYDOWN, VK_F3, 0);
        PostMessage(window, WM_KEYDOWN, 'N', 0);
        Run();
        EXPECT_EQ(Seen(WM_COMMAND), std::vector<WPARAM>{CmdPause});
        // With Ctrl still held, N would have typed 0x0E and sent command 110. A lower-case n and
        // the lone CmdPause above show that neither happened.
        EXPECT_EQ(Seen(WM_CHAR), std::vector<WPARAM>{'n'});
    }
}

TEST_F(Keyboard, TheModifiersOfEachKeyAreThoseItsEventCarried)
{
    // Ctrl went down while another program had the keyboard: its press never came.
    Send(client, QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    Send(client, QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
    // Released elsewhere too: the next key carries no Ctrl.
    Send(client, QEvent::KeyPress, Qt::Key_N);
    Run();
    EXPECT_EQ(Seen(WM_COMMAND), std::vector<WPARAM>{110}) << "Ctrl+N, the character 0x0E";
    EXPECT_EQ(Seen(WM_CHAR), std::vector<WPARAM>{'n'});
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(Keyboard, AltF10AndAltKeysAreSystemKeysForTheMenuBar)
{
    struct Case {
        const char* name;
        std::function<void(Keyboard&)> keys;
        std::vector<WPARAM> downs, ups;  // the system keys' messages
        bool menuMode;  // the menu bar holds the keyboard afterwards
        int leave = Qt::Key_Escape;  // the key on the bar that leaves menu mode
    };
    const Case cases[] = {
        {"Alt alone",
         [](Keyboard& t) { Tap(t.client, Qt::Key_Alt, Qt::AltModifier); },
         {VK_MENU},
         {VK_MENU},
         true},
        {"F10", [](Keyboard& t) { Tap(t.client, Qt::Key_F10); }, {VK_F10}, {VK_F10}, true},
        {"F10, left by F10",
         [](Keyboard& t) { Tap(t.client, Qt::Key_F10); },
         {VK_F10},
         {VK_F10},
         true,
         Qt::Key_F10},
        {"Alt+F3",
         [](Keyboard& t) {
             Send(t.client, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
             // F3 comes between the press and the release of Alt, so the release no longer opens
             // menu mode as it does for Alt alone. F3 goes up first, which gives the order of the
             // expected ups.
             Tap(t.client, Qt::Key_F3, Qt::AltModifier);
             Send(t.client, QEvent::KeyRelease, Qt::Key_Alt);
         },
         {VK_MENU, VK_F3},
         {VK_F3, VK_MENU},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->setFocus();
        seen.clear();
        c.keys(*this);
        Run();
        EXPECT_EQ(Seen(WM_SYSKEYDOWN), c.downs);
        EXPECT_EQ(Seen(WM_SYSKEYUP), c.ups);
        EXPECT_TRUE(Seen(WM_KEYDOWN).empty()) << "the window's key handler sees none of them";
        EXPECT_TRUE(Seen(WM_COMMAND).empty()) << "no accelerator has Alt";
        EXPECT_EQ(bar->hasFocus(), c.menuMode);
        // Leaving menu mode gives the keys back: a plain F3 is the accelerator again.
        seen.clear();
        // Alt+F3 does not enter menu mode, so for that case there is nothing to leave.
        if (bar->hasFocus())
            Tap(bar, c.leave, c.leave == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
        Run();
        EXPECT_TRUE(seen.empty()) << "the keys that leave menu mode are the bar's";
        Run();
        ASSERT_TRUE(client->hasFocus());
        seen.clear();
        Tap(client, Qt::Key_F3);
        Run();
        EXPECT_EQ(Seen(WM_COMMAND), std::vector<WPARAM>{CmdPause});
        EXPECT_GE(GetKeyState(VK_MENU), 0);
    }
}

TEST_F(Keyboard, TheHelpWindowTakesTheActivationAndTheKeyboard)
{
    client->setFocus();
    ASSERT_EQ(QApplication::activeWindow(), TopWidget("Keys"));
    // The topic string travels as a PtrParam token, a number that ParamPtr turns back into the
    // pointer, because this parameter is a DWORD.
    PlxHelp(0, window, PlxHelpKey, DWORD(PtrParam("How To Play")));
    Run();
    QWidget* help = TopWidget("Quibbix Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(QApplication::activeWindow(), help);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), help);
    // Asked again while the game window has it back: the help window takes it again.
    TopWidget("Keys")->activateWindow();
    client->setFocus();
    Run();
    ASSERT_EQ(QApplication::activeWindow(), TopWidget("Keys"));
    PlxHelp(0, window, PlxHelpKey, DWORD(PtrParam("Commands")));
    Run();
    // Compared with the widget found after the first call, so the second request must bring the
    // same window forward, not open another.
    EXPECT_EQ(QApplication::activeWindow(), help);
    PlxHelp(0, window, PlxHelpQuit, 0);
}

}  // namespace
