// The layer on the real toolkit (offscreen): what is left of closed boxes and dialogs, and where
// the keyboard goes when they close. Its own program, as the layer never leaves scripted mode.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ResourceTable.h"
#include "Scripted.h"
#include "ToolkitLoop.h"
#include "win16.h"

namespace {

constexpr int GoId = 103;
const DlgItemDef Items[] = {
    {"EDIT", "", 101, 10, 10, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"STATIC", "Level", 100, 10, 30, 100, 8, SS_LEFT},
    {"LISTBOX", "", 102, 10, 40, 100, 40, LBS_NOTIFY},
    {"BUTTON", "OK", IDOK, 10, 90, 40, 14, BS_DEFPUSHBUTTON},
    {"BUTTON", "Cancel", IDCANCEL, 60, 90, 40, 14, BS_PUSHBUTTON},
    {"BUTTON", "Go", GoId, 110, 90, 40, 14, BS_PUSHBUTTON},
};
const DlgTemplateDef Template = {
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 160, 110, "Probe", "Helv", 8, Items, 6};
const MenuItemDef Menu[] = {
    {MF_POPUP | MF_END, 0, "&Game"},
    {0, 116, "&Pause\tF3"},
    {MF_END, 106, "E&xit"},
};
const ResourceDef Res[] = {{5, "DLG_PROBE", &Template, 1}, {4, "TESTMENU", Menu, 3}};
std::vector<WPARAM> keysDown;

constexpr UINT AskFromDialog = 200;
std::string focusAfterInnerBox;  // object name of the focus widget once the inner box closed

// Runs act on the modal box or dialog from inside the layer's modal loop, once it is active.
void WhenUp(std::function<void(QWidget*)> act, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 5, [act, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((!modal || QApplication::activeWindow() != modal) && tries > 0)
            return WhenUp(act, tries - 1);
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
}
// Clicks a button of the modal box or dialog that is up.
void ClickWhenUp(std::function<QAbstractButton*(QWidget*)> pick)
{
    WhenUp([pick](QWidget* modal) {
        QAbstractButton* b = pick(modal);
        ASSERT_NE(b, nullptr);
        b->click();
    });
}
void ClickNo()
{
    ClickWhenUp([](QWidget* m) {
        return qobject_cast<QMessageBox*>(m) ? qobject_cast<QMessageBox*>(m)->button(QMessageBox::No) : nullptr;
    });
}
void ClickCancel()
{
    ClickWhenUp([](QWidget* m) {
        for (QPushButton* b : m->findChildren<QPushButton*>())
            if (b->text() == "Cancel")
                return static_cast<QAbstractButton*>(b);
        return static_cast<QAbstractButton*>(nullptr);
    });
}

BOOL ProbeProc(HWND dlg, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        SendDlgItemMessage(dlg, 102, LB_ADDSTRING, 0, PtrParam("1\t100"));
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    if (wParam == AskFromDialog) {
        ClickNo();
        MessageBox(dlg, "Wrong password.", "Quibbix", MB_YESNO);
        // Once the dialog is active again, see where the keys go, then close it.
        WhenUp([](QWidget* m) {
            QWidget* f = QApplication::focusWidget();
            focusAfterInnerBox = f ? f->objectName().toStdString() : "(none)";
            for (QPushButton* b : m->findChildren<QPushButton*>())
                if (b->text() == "Cancel")
                    b->click();
        });
        return TRUE;
    }
    if (wParam == IDOK || wParam == IDCANCEL || wParam == GoId)
        EndDialog(dlg, int(wParam));
    return TRUE;
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
        keysDown.push_back(wParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class Toolkit : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResources(Res, 2);
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = MainProc;
            wc.lpszClassName = "MainTestClass";
            wc.hbrBackground = GetStockObject(BLACK_BRUSH);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        window = CreateWindow("MainTestClass", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        ShowWindow(window, SW_SHOWNORMAL);
        Settle();
    }
    void TearDown() override
    {
        DestroyWindow(window);
        Settle();
    }
    static void Settle() { RunLayerLoop(); }
    static QWidget* TopWidget(const char* title) { return TopLevelTitled(title); }
    // The widget that takes the keyboard for the main window: its client area.
    static QWidget* MainClient()
    {
        QWidget* top = TopWidget("Main");
        if (!top)
            return nullptr;
        for (QWidget* c : top->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->focusPolicy() == Qt::StrongFocus)
                return c;
        return nullptr;
    }
    HWND window = 0;
};

TEST_F(Toolkit, ClosedDialogsAndBoxesLeaveNoWidgetBehind)
{
    const int tops = int(QApplication::topLevelWidgets().size());
    const int all = int(QApplication::allWidgets().size());
    for (int i = 0; i < 150; ++i) {
        ClickCancel();
        ASSERT_EQ(DialogBox(0, "DLG_PROBE", window, ProbeProc), IDCANCEL);
        ClickNo();
        ASSERT_EQ(MessageBox(window, "Is this what you want?", "Quibbix", MB_YESNO | MB_ICONQUESTION), IDNO);
    }
    Settle();
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), tops);
    EXPECT_EQ(int(QApplication::allWidgets().size()), all);
    EXPECT_EQ(TopWidget("Probe"), nullptr);
}

// The texts of an accessible object and of everything under it.
void AccessibleTexts(QAccessibleInterface* a, std::vector<std::string>* out)
{
    if (!a || !a->isValid())
        return;
    for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        if (QString s = a->text(t); !s.isEmpty())
            out->push_back(s.toStdString());
    for (int i = 0; i < a->childCount(); ++i) AccessibleTexts(a->child(i), out);
}

// What an accessibility client finds of the window that is up, looking down from the
// application: empty when the window is not in the tree.
std::vector<std::string> FoundInTree(QWidget* window)
{
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    std::vector<std::string> texts;
    for (int i = 0; app && i < app->childCount(); ++i)
        if (QAccessibleInterface* c = app->child(i); c && c->isValid() && c->object() == window)
            AccessibleTexts(c, &texts);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST_F(Toolkit, EveryBoxAndDialogIsInTheAccessibilityTreeWithItsTextsAndButtons)
{
    constexpr int Cycles = 60;
    int boxes = 0, dialogs = 0;
    for (int i = 0; i < Cycles; ++i) {
        const std::string text = "That is not a valid level number. " + std::to_string(i);
        WhenUp([&boxes, text](QWidget* box) {
            auto found = FoundInTree(box);
            boxes += Has(found, "Quibbix") && Has(found, text) && Has(found, "OK");
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
        ASSERT_EQ(MessageBox(window, text.c_str(), "Quibbix", MB_OK | MB_ICONEXCLAMATION), IDOK);
        WhenUp([&dialogs](QWidget* dlg) {
            auto found = FoundInTree(dlg);
            dialogs += Has(found, "Probe") && Has(found, "Level") && Has(found, "OK") && Has(found, "Cancel");
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->text() == "Cancel")
                    b->click();
        });
        ASSERT_EQ(DialogBox(0, "DLG_PROBE", window, ProbeProc), IDCANCEL);
    }
    EXPECT_EQ(boxes, Cycles);
    EXPECT_EQ(dialogs, Cycles);
}

void SendKey(QWidget* to, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier), up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &down);
    QApplication::sendEvent(to, &up);
}

// Esc and the close box answer a box with a Cancel button, or with OK alone; any other box keeps
// waiting for one of its buttons. Return presses the button with the focus.
TEST_F(Toolkit, MessageBoxesTakeEscOnlyWithCancelOrOkAlone)
{
    struct Case {
        UINT type;
        int tabs;  // moves of the focus before the key
        int key;
        int answer;
    } cases[] = {
        {MB_OK, 0, Qt::Key_Escape, IDOK},
        {MB_OKCANCEL, 0, Qt::Key_Escape, IDCANCEL},
        {MB_YESNOCANCEL, 0, Qt::Key_Escape, IDCANCEL},
        {MB_RETRYCANCEL, 0, Qt::Key_Escape, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, 0, Qt::Key_Escape, 0},
        {MB_YESNO | MB_DEFBUTTON2, 0, Qt::Key_Escape, 0},
        {MB_ABORTRETRYIGNORE, 0, Qt::Key_Escape, 0},
        {MB_YESNO, 0, Qt::Key_Return, IDYES},
        {MB_YESNO, 1, Qt::Key_Return, IDNO},
        {MB_OKCANCEL, 1, Qt::Key_Return, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, 0, Qt::Key_Return, IDNO},
        {MB_ABORTRETRYIGNORE, 2, Qt::Key_Return, IDIGNORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", tabs " << c.tabs << ", key " << c.key);
        bool closed = true;
        WhenUp([&c, &closed](QWidget* box) {
            for (int i = 0; i < c.tabs; ++i) SendKey(QApplication::focusWidget(), Qt::Key_Tab);
            SendKey(QApplication::focusWidget(), c.key);
            if (c.answer)
                return;
            QCloseEvent close;
            QApplication::sendEvent(box, &close);
            // Still up: answer it with Yes or Retry once the loop has had its turn.
            WhenUp([&closed, box](QWidget* still) {
                closed = still != box;
                auto* m = static_cast<QMessageBox*>(still);
                (m->button(QMessageBox::Yes) ? m->button(QMessageBox::Yes) : m->button(QMessageBox::Retry))
                    ->click();
            });
        });
        int answer = MessageBox(window, "Is this what you want?", "Quibbix", c.type);
        if (c.answer) {
            EXPECT_EQ(answer, c.answer);
        } else {
            EXPECT_FALSE(closed);
            EXPECT_EQ(answer, (c.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDRETRY);
        }
    }
}

// The text of the dialog's button that shows the heavy frame of the default button, checked in
// its pixels too; "" when none does or more than one.
std::string FramedButton(QWidget* dlg)
{
    std::string framed;
    int count = 0;
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
        QImage img = b->grab().toImage();
        bool black = (img.pixel(0, img.height() / 2) & 0xFFFFFF) == 0 &&
                     (img.pixel(img.width() / 2, 0) & 0xFFFFFF) == 0;
        EXPECT_EQ(black, b->isDefault()) << b->text().toStdString();
        if (b->isDefault())
            framed = b->text().toStdString(), ++count;
    }
    return count == 1 ? framed : "";
}

// The probe's tab stops in order: the edit (where the keyboard starts), the list, OK (the default
// button), Cancel and Go.
TEST_F(Toolkit, ReturnPressesTheFocusedPushButtonElseTheDefaultOne)
{
    struct Case {
        int tabs;
        int key;
        const char* framed;  // before the key
        int result;
    } cases[] = {
        {0, Qt::Key_Return, "OK", IDOK},     {1, Qt::Key_Return, "OK", IDOK},
        {2, Qt::Key_Return, "OK", IDOK},     {3, Qt::Key_Return, "Cancel", IDCANCEL},
        {4, Qt::Key_Return, "Go", GoId},     {5, Qt::Key_Return, "OK", IDOK},
        {0, Qt::Key_Enter, "OK", IDOK},      {3, Qt::Key_Enter, "Cancel", IDCANCEL},
        {0, Qt::Key_Escape, "OK", IDCANCEL}, {2, Qt::Key_Escape, "OK", IDCANCEL},
        {4, Qt::Key_Escape, "Go", IDCANCEL}, {4, Qt::Key_Space, "Go", GoId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tabs << " tabs, key " << c.key);
        std::string framed, atStart;
        WhenUp([&](QWidget* dlg) {
            atStart = FramedButton(dlg);
            for (int i = 0; i < c.tabs; ++i) SendKey(QApplication::focusWidget(), Qt::Key_Tab);
            framed = FramedButton(dlg);
            SendKey(QApplication::focusWidget(), c.key);
        });
        EXPECT_EQ(DialogBox(0, "DLG_PROBE", window, ProbeProc), c.result);
        EXPECT_EQ(atStart, "OK") << "the default button's frame while the edit has the focus";
        EXPECT_EQ(framed, c.framed);
    }
}

// The modal frame: a caption and a system menu, a close box where Esc has an answer, no minimize
// or maximize box, and a fixed size.
TEST_F(Toolkit, DialogsAndBoxesHaveTheModalFrame)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> run;
        bool closeBox;
    };
    const Case cases[] = {
        {"a dialog", [](HWND w) { DialogBox(0, "DLG_PROBE", w, ProbeProc); }, true},
        {"an OK box", [](HWND w) { MessageBox(w, "That is not a valid level number.", "Quibbix", MB_OK); }, true},
        {"a Yes/No box",
         [](HWND w) { MessageBox(w, "Is this what you want?", "Quibbix", MB_YESNO | MB_ICONQUESTION); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qt::WindowFlags flags;
        QSize size, min, max;
        WhenUp([&](QWidget* modal) {
            flags = modal->windowFlags();
            size = modal->size();
            min = modal->minimumSize();
            max = modal->maximumSize();
            for (QPushButton* b : modal->findChildren<QPushButton*>())
                if (b->text() == "Cancel" || b->text() == "&Yes" || b->text() == "&OK" || b->text() == "OK")
                    return b->click();
        });
        c.run(window);
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "only the buttons asked for";
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.closeBox);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(size.isEmpty());
        EXPECT_EQ(min, size);
        EXPECT_EQ(max, size);
    }
}

TEST_F(Toolkit, DestroyWindowLeavesNothingOnceTheLoopRuns)
{
    HWND other = CreateWindow("MainTestClass", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
    ShowWindow(other, SW_SHOWNORMAL);
    Settle();
    ASSERT_NE(TopWidget("Other"), nullptr);
    DestroyWindow(other);
    MSG m;
    PeekMessage(&m, 0, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(TopWidget("Other"), nullptr);
}

TEST_F(Toolkit, TheOwnerGetsTheKeyboardBackWhenABoxOrDialogCloses)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> run;
    };
    const Case cases[] = {
        {"a message box",
         [](HWND w) {
             ClickNo();
             MessageBox(w, "Is this what you want?", "Quibbix", MB_YESNO | MB_ICONQUESTION);
         }},
        {"a dialog",
         [](HWND w) {
             ClickCancel();
             DialogBox(0, "DLG_PROBE", w, ProbeProc);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Another window had the keyboard meanwhile, as a help window may have.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        elsewhere.setFocus();
        Settle();
        c.run(window);
        Settle();
        ASSERT_NE(MainClient(), nullptr);
        EXPECT_EQ(QApplication::activeWindow(), TopWidget("Main"));
        EXPECT_EQ(QApplication::focusWidget(), MainClient());
    }
}

TEST_F(Toolkit, ABoxOverADialogGivesTheKeyboardBackToTheDialogsControl)
{
    focusAfterInnerBox.clear();
    // Inside the dialog's loop: name its edit, which has the keyboard, and ask the dialog to
    // show a box of its own.
    WhenUp([](QWidget* dlg) {
        QLineEdit* edit = dlg->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setObjectName("edit");
        ASSERT_EQ(QApplication::focusWidget(), edit);
        PostMessage(GetActiveWindow(), WM_COMMAND, AskFromDialog, 0);
    });
    DialogBox(0, "DLG_PROBE", window, ProbeProc);
    EXPECT_EQ(focusAfterInnerBox, "edit");
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), MainClient());
}

}  // namespace

namespace {

// The share of the title's pixels in the highlight colour.
double Lit(QMenuBar* bar, QAction* title)
{
    QImage img = bar->grab(bar->actionGeometry(title)).toImage();
    QRgb lit = bar->palette().highlight().color().rgb();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (lit & 0xFFFFFF);
    return double(n) / (img.width() * img.height());
}

void Press(QWidget* to, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier), up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &down);
    QApplication::sendEvent(to, &up);
}

TEST_F(Toolkit, MenuModeShowsTheTitleLitAndTheSecondEscGivesTheKeysBack)
{
    ASSERT_TRUE(SetMenu(window, LoadMenu(0, "TESTMENU")));
    Settle();
    QMenuBar* bar = TopWidget("Main")->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* game = bar->actions().value(0);
    ASSERT_NE(game, nullptr);
    // A few dialogs first, as a player may have had.
    for (int i = 0; i < 3; ++i) {
        ClickCancel();
        DialogBox(0, "DLG_PROBE", window, ProbeProc);
    }
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), MainClient());
    EXPECT_EQ(Lit(bar, game), 0.0);

    // The mouse only passing over the title leaves it plain.
    QPoint at = bar->actionGeometry(game).center();
    QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(Lit(bar, game), 0.0);

    // A click drops the menu down; Esc closes it and the bar keeps the keyboard.
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    Settle();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_GT(Lit(bar, game), 0.3);
    Press(QApplication::activePopupWidget(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_GT(Lit(bar, game), 0.3) << "menu mode shows where the keys go";

    // The second Esc leaves menu mode: the title is plain and F3 reaches the window.
    Press(bar, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(Lit(bar, game), 0.0);
    ASSERT_EQ(QApplication::focusWidget(), MainClient());
    keysDown.clear();
    Press(QApplication::focusWidget(), Qt::Key_F3);
    Settle();
    EXPECT_EQ(keysDown, std::vector<WPARAM>{VK_F3});
}

// An icon resource in the icon file format shows as the window's icon, its mask transparent.
TEST_F(Toolkit, AClassIconShowsItsColoursWithTheMaskedPixelsClear)
{
    // One 8 x 2 picture of 4-bit colours: the top row in colour 9 (light red), the bottom row in
    // colour 10 (light green) but for its first pixel, which the mask clears.
    std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0, 8, 2, 16, 0, 1, 0, 4, 0};
    auto le32 = [&ico](uint32_t v) {
        for (int i = 0; i < 4; ++i) ico.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t imageSize = 40 + 16 * 4 + 2 * 4 + 2 * 4;
    le32(imageSize);
    le32(6 + 16);
    le32(40), le32(8), le32(4);  // the header counts colour and mask rows together
    ico.insert(ico.end(), {1, 0, 4, 0});
    for (int i = 0; i < 6; ++i) le32(0);
    for (int c = 0; c < 16; ++c) le32(c == 9 ? 0xFF0000u : c == 10 ? 0x00FF00u : 0u);
    le32(0xAAAAAAAAu);  // bottom row first: colour 10 (0xA) in every pixel
    le32(0x99999999u);  // top row: colour 9
    ico.insert(ico.end(), {0x80, 0, 0, 0, 0, 0, 0, 0});  // mask, bottom row first
    const ResourceDef icon[] = {{14, "TESTICON", ico.data(), ico.size()}};
    RegisterResources(icon, 1);

    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = "IconTestClass";
    wc.hIcon = LoadIcon(HINSTANCE(1), "TESTICON");  // the program's one resource table
    ASSERT_NE(wc.hIcon, 0);
    ASSERT_TRUE(RegisterClass(&wc));
    HWND iconic = CreateWindow("IconTestClass", "Iconic", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_NE(iconic, 0);
    QWidget* top = TopWidget("Iconic");
    ASSERT_NE(top, nullptr);
    QImage image = top->windowIcon().pixmap(QSize(8, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(8, 2));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 0);
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));
    DestroyWindow(iconic);
    Settle();
}

}  // namespace
