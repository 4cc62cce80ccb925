// Dialog boxes from templates: initialisation, controls, default buttons and the modal loop.
#include <QApplication>

#include <string>

#include "Fixture.h"
#include "ResourceTable.h"

namespace {

const DlgItemDef Items[] = {
    {"EDIT", "", 101, 10, 10, 40, 12, ES_UPPERCASE | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"STATIC", "", 100, 10, 30, 100, 8, SS_LEFT},
    {"LISTBOX", "", 102, 10, 40, 100, 40, LBS_NOTIFY | LBS_USETABSTOPS},
    {"BUTTON", "OK", IDOK, 10, 90, 40, 14, BS_DEFPUSHBUTTON},
    {"BUTTON", "Cancel", IDCANCEL, 60, 90, 40, 14, BS_PUSHBUTTON},
    {"BUTTON", "Go", 103, 110, 90, 40, 14, BS_PUSHBUTTON | WS_DISABLED},
};
// The closing 6 is the number of rows in Items and has to change with them.
const DlgTemplateDef Template = {DS_MODALFRAME | WS_CAPTION, 0, 0, 160, 110, "Probe", "Helv", 8, Items, 6};
const ResourceDef Res[] = {{5, "DLG_PROBE", &Template, 1}};

struct Probe {
    std::vector<std::string> events;
    std::string typed;
    int timers = 0;
};
// A dialog procedure gets no pointer of the caller's, so it records through this global. SetUp
// points it at the fixture's own state, which must happen before a DialogBox call.
Probe* probe = nullptr;

// The result tells how the dialog ended: 0 for Cancel, 1 for an accepted text, and 10 plus the
// selected row for button 103, so row 1 gives 11.
BOOL ProbeProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        probe->events.push_back("init");
        SetDlgItemText(dlg, 100, "Level 7");
        SendDlgItemMessage(dlg, 102, LB_ADDSTRING, 0, PtrParam("1\t100\t2000"));
        SendDlgItemMessage(dlg, 102, LB_ADDSTRING, 0, PtrParam("2\t90\t1800"));
        return TRUE;
    case WM_COMMAND:
        // In this message layout the high word of lParam carries the control's notification code.
        // The check comes before the button ids because a list notification has the list's own id
        // in wParam.
        if (HIWORD(DWORD(lParam)) == LBN_SELCHANGE) {
            probe->events.push_back("select");
            EnableWindow(GetDlgItem(dlg, 103), TRUE);
            return TRUE;
        }
        if (wParam == IDOK) {
            // Room for nine characters and the terminator; longer text is cut.
            char buf[10];
            GetDlgItemText(dlg, 101, buf, sizeof buf);
            probe->typed = buf;
            if (probe->typed.empty()) {
                probe->events.push_back("refused");
                return TRUE;  // the dialog stays open
            }
            EndDialog(dlg, 1);
        } else if (wParam == IDCANCEL) {
            EndDialog(dlg, 0);
        } else if (wParam == 103) {
            int sel = int(SendDlgItemMessage(dlg, 102, LB_GETCURSEL, 0, 0));
            probe->events.push_back("go " + std::to_string(sel));
            EndDialog(dlg, 10 + sel);
        }
        return TRUE;
    default: return FALSE;
    }
}

class DialogTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        RegisterResources(Res, 1);
        probe = &state;
    }
    Probe state;
};

TEST_F(DialogTest, TypedTextIsUpperCasedAndTheOkButtonEndsIt)
{
    scripted::QueueHandler([](const scripted::Modal& m) {
        EXPECT_TRUE(m.isDialog);
        // The template was asked for in mixed case and is reported in lower case, so names are
        // matched without regard to case.
        EXPECT_EQ(m.templateName, "dlg_probe");
        EXPECT_EQ(scripted::ControlText(m.hwnd, 100), "Level 7");
        EXPECT_EQ(GetFocus(), GetDlgItem(m.hwnd, 101)) << "TRUE from init focuses the first tab stop";
        scripted::SetControlText(m.hwnd, 101, "bdhq");
        return IDOK;
    });
    EXPECT_EQ(DialogBox(instance, "dlg_PROBE", window, ProbeProc), 1);
    EXPECT_EQ(state.typed, "BDHQ");
    EXPECT_EQ(state.events.front(), "init");
}

TEST_F(DialogTest, RefusedEntryKeepsTheDialogOpenUntilTheNextAnswer)
{
    scripted::QueueAnswer(IDOK);  // nothing typed: refused
    // Handlers and answers are used in the order they were queued: the first meets the empty
    // field, the second the still open dialog.
    scripted::QueueHandler([](const scripted::Modal& m) {
        scripted::SetControlText(m.hwnd, 101, "x");
        return 0;  // the default button
    });
    EXPECT_EQ(DialogBox(instance, "DLG_PROBE", window, ProbeProc), 1);
    EXPECT_EQ(state.events, (std::vector<std::string>{"init", "refused"}));
}

TEST_F(DialogTest, UnscriptedDialogPressesDefaultThenCancel)
{
    // With an empty queue the default button is pressed and refused, then Cancel gives 0. The
    // events equal those of the test above; the result differs.
    EXPECT_EQ(DialogBox(instance, "DLG_PROBE", window, ProbeProc), 0);
    EXPECT_EQ(state.events, (std::vector<std::string>{"init", "refused"}));
}

TEST_F(DialogTest, ListSelectionNotifiesAndEnablesADisabledButton)
{
    scripted::QueueHandler([](const scripted::Modal& m) {
        scripted::PressButton(m.hwnd, 103);  // disabled: nothing happens
        scripted::SelectListItem(m.hwnd, 102, 1);
        // Returning -1 presses nothing and keeps the dialog open for the next queued answer.
        return -1;
    });
    scripted::QueueAnswer(103);
    EXPECT_EQ(DialogBox(instance, "DLG_PROBE", window, ProbeProc), 11);
    EXPECT_EQ(state.events, (std::vector<std::string>{"init", "select", "go 1"}));
}

TEST_F(DialogTest, TimersRunWhileTheDialogIsOpenAndTheOwnerGetsNoInput)
{
    ASSERT_NE(SetTimer(window, 1, 110, nullptr), 0);
    scripted::QueueHandler([](const scripted::Modal&) {
        // Exactly one period of the 110 ms timer passes, so one WM_TIMER is due. The key must not
        // reach the owner, which is disabled while the dialog is open.
        scripted::AdvanceTime(110);
        scripted::Key(VK_LEFT);
        return -1;
    });
    scripted::QueueAnswer(IDCANCEL);
    EXPECT_EQ(DialogBox(instance, "DLG_PROBE", window, ProbeProc), 0);
    int timers = 0, keys = 0;
    for (auto& s : Log()) {
        timers += s.message == WM_TIMER;
        keys += s.message == WM_KEYDOWN;
    }
    EXPECT_EQ(timers, 1);
    EXPECT_EQ(keys, 0);
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(DialogTest, MissingTemplateCannotBeShown)
{
    EXPECT_EQ(DialogBox(instance, "DLG_NONE", window, ProbeProc), -1);
    EXPECT_TRUE(state.events.empty());
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(DialogTest, DestroyingTheOwnerEndsTheDialog)
{
    scripted::QueueHandler([this](const scripted::Modal&) {
        DestroyWindow(window);
        return -1;
    });
    EXPECT_EQ(DialogBox(instance, "DLG_PROBE", window, ProbeProc), -1);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(DialogTest, ClosedDialogsLeaveNoWidgetsBehind)
{
    // Finishes pending work first, so the count taken as the baseline does not include widgets
    // that are about to go.
    scripted::Pump();
    const auto widgets = QApplication::allWidgets().size();
    // Two hundred rounds turn one widget left per dialog into a difference of 200.
    for (int i = 0; i < 200; ++i) {
        scripted::QueueAnswer(IDCANCEL);
        ASSERT_EQ(DialogBox(instance, "DLG_PROBE", window, ProbeProc), 0);
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

TEST_F(DialogTest, ItemIntegersAreStrict)
{
    scripted::QueueHandler([](const scripted::Modal& m) {
        // Blanks around a number are accepted, trailing letters are not, and 70000 is above the
        // 16-bit limit of 65535.
        struct Case {
            const char* text;
            BOOL ok;
            UINT value;
        } cases[] = {{"12", TRUE, 12}, {" 7 ", TRUE, 7}, {"", FALSE, 0}, {"1x", FALSE, 0}, {"70000", FALSE, 0}};
        for (const Case& c : cases) {
            scripted::SetControlText(m.hwnd, 100, c.text);
            // Neither TRUE nor FALSE, so a call that leaves ok untouched fails both kinds of row.
            BOOL ok = 2;
            EXPECT_EQ(GetDlgItemInt(m.hwnd, 100, &ok, FALSE), c.value) << c.text;
            EXPECT_EQ(ok, c.ok) << c.text;
        }
        return IDCANCEL;
    });
    DialogBox(instance, "DLG_PROBE", window, ProbeProc);
}

}  // namespace
