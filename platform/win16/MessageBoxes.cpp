// Message boxes and the beep. A box disables its owner's top-level window while it is up and runs
// a modal loop; in scripted mode the script answers it.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "Internal.h"
#include "TopWidget.h"

using namespace w16;

namespace {

// The buttons of each box type (MB_OK to MB_RETRYCANCEL), left to right.
const int ButtonSets[6][3] = {
    {IDOK},        {IDOK, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO}, {IDRETRY, IDCANCEL}};

int BoxKind(UINT type) { return std::min<int>(type & MB_TYPEMASK, 5); }

const std::pair<int, QMessageBox::StandardButton> ToolkitButtons[] = {
    {IDOK, QMessageBox::Ok},       {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
    {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
    {IDNO, QMessageBox::No}};

QMessageBox::Icon BoxIcon(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox* NewBox(Window* top, LPCSTR text, LPCSTR caption, UINT type)
{
    auto* box = new QMessageBox(top && top->top ? top->top : nullptr);
    // First: the box's modality sets its window flags anew, and with them its frame.
    box->setWindowModality(Qt::ApplicationModal);
    box->setWindowTitle(FromCp(caption ? caption : "Error"));
    // The light-grey ground of the programs' own dialogs.
    QPalette ground = box->palette();
    ground.setColor(QPalette::Window, QColor(192, 192, 192));
    box->setPalette(ground);
    box->setText(FromCp(text ? text : ""));
    box->setIcon(BoxIcon(type));
    return box;
}

// A box without a Cancel button, and not OK alone, has no answer for Esc or the close box. The
// toolkit would pick one of its buttons for them (No, Abort), so both are taken away here.
class NoEscape : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
    }
};

void AddButtons(QMessageBox* box, UINT type)
{
    int kind = BoxKind(type);
    int def = DefaultMessageBoxAnswer(type);
    bool escapes = false;
    for (int id : ButtonSets[kind]) {
        if (!id)
            continue;
        for (auto& [i, b] : ToolkitButtons)
            if (i == id) {
                QPushButton* pb = box->addButton(b);
                if (id == def)
                    box->setDefaultButton(pb);
                if (id == IDCANCEL || (kind == 0 && id == IDOK)) {
                    box->setEscapeButton(pb);
                    escapes = true;
                }
            }
    }
    if (!escapes)
        box->installEventFilter(new NoEscape(box));
    SetModalFrame(box, escapes);
}

// Shows the box and runs the modal loop until it is answered; 0 when it went unanswered.
int RunBox(QMessageBox* box, HWND owner, HWND topHandle)
{
    int result = 0;
    const QMetaObject::Connection answered = QObject::connect(box, &QMessageBox::finished, [&result, box](int) {
        QAbstractButton* b = box->clickedButton();
        auto sb = b ? box->standardButton(b) : QMessageBox::NoButton;
        for (auto& [i, s] : ToolkitButtons)
            if (s == sb)
                result = i;
        if (!result)
            result = IDCANCEL;
    });
    box->show();
    box->activateWindow();
    // The box goes with its owner, should the owner be destroyed meanwhile.
    QPointer<QMessageBox> alive(box);
    RunModal([&] { return result != 0 || !alive || (topHandle && !Win(topHandle)); }, owner);
    // Only the answer's own connection goes: the toolkit's accessibility cache follows the box's
    // destruction through a connection of its own, and a stale entry would hide the next box
    // that the allocator places at the same address.
    QObject::disconnect(answered);
    if (alive)
        DeleteLater(alive);
    CollectDestroyedWidgets();
    return result;
}

}  // namespace

int w16::DefaultMessageBoxAnswer(UINT type)
{
    int def = (type & MB_DEFMASK) >> 8;
    int kind = BoxKind(type);
    int answer = ButtonSets[kind][std::min(def, 2)];
    return answer ? answer : ButtonSets[kind][0];
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    EnsureApp();
    StopKeyRepeat();
    Window* top = TopOf(Win(owner));
    HWND topHandle = top ? top->h : 0;
    BOOL wasDisabled = top ? EnableWindow(top->h, FALSE) : FALSE;
    int answer;
    if (S().scripted) {
        answer = ScriptedMessageBox(owner, text, caption, type);
    } else {
        QMessageBox* box = NewBox(top, text, caption, type);
        AddButtons(box, type);
        int result = RunBox(box, owner, topHandle);
        answer = result ? result : IDCANCEL;
    }
    if (Win(topHandle) && !wasDisabled)
        EnableWindow(topHandle, TRUE);
    ActivateTop(Win(topHandle));
    return answer;
}

BOOL MessageBeep(UINT type)
{
    S().beeps++;
    S().lastBeep = type;
    if (!S().scripted && QApplication::instance())
        QApplication::beep();
    return TRUE;
}
