// The layer on the real toolkit (offscreen): what is left of closed boxes and dialogs, and where
// the keyboard goes when they close. Its own program, as the layer never leaves scripted mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "Resources.h"
#include "Scripted.h"
#include "win16.h"

namespace {

const DlgItemDef Items[] = {
    {"EDIT", "", 101, 10, 10, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"STATIC", "Level", 100, 10, 30, 100, 8, SS_LEFT},
    {"LISTBOX", "", 102, 10, 40, 100, 40, LBS_NOTIFY},
    {"BUTTON", "OK", IDOK, 10, 90, 40, 14, BS_DEFPUSHBUTTON},
    {"BUTTON", "Cancel", IDCANCEL, 60, 90, 40, 14, BS_PUSHBUTTON},
};
const DlgTemplateDef Template = {DS_MODALFRAME | WS_CAPTION, 0, 0, 160, 110, "Probe", "Helv", 8, Items, 5};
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
    if (wParam == IDOK || wParam == IDCANCEL)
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
    // Lets the toolkit and the layer's loop run until nothing is waiting.
    static void Settle()
    {
        MSG m;
        for (int i = 0; i < 50; ++i)
            while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    }
    static QWidget* TopWidget(const char* title)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == title)
                return w;
        return nullptr;
    }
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
