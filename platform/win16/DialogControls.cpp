// Dialog controls: static texts, edits, buttons and list boxes as toolkit widgets, placed in dialog
// units, with the notifications, colours and messages the dialog procedures expect.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>

#include "Internal.h"

namespace w16 {

// Horizontal units are quarters of the base width and vertical ones eighths of the base height.
// Multiplying before dividing keeps the precision: with a base width of 6, x = 3 gives 18 / 4 = 4,
// where dividing first would give 3.
QRect DluRect(int x, int y, int cx, int cy)
{
    return QRect(x * DialogBaseX / 4, y * DialogBaseY / 8, cx * DialogBaseX / 4, cy * DialogBaseY / 8);
}

// Draws a list row whose text holds tabs in two passes: the style paints the row with its text
// emptied, then the pieces between the tabs are drawn at their stops.
class TabDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        QStyleOptionViewItem o = opt;
        initStyleOption(&o, idx);
        QString text = o.text;
        // Without this the style would draw the whole text too, under the pieces.
        o.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, opt.widget);
        p->save();
        p->setPen(o.state & QStyle::State_Selected ? o.palette.highlightedText().color()
                                                   : o.palette.text().color());
        int stop = 32 * DialogBaseX / 4;  // a tab stop every 32 dialog units
        int x = o.rect.left() + 2;
        for (const QString& part : text.split('\t')) {
            p->drawText(QRect(x, o.rect.top(), o.rect.right() - x, o.rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, part);
            int w = o.fontMetrics.horizontalAdvance(part);
            // Moves to the first stop strictly past the end of the piece. With stops every 64
            // pixels, a piece 70 wide starting at offset 0 gives 70 / 64 + 1 = 2, so the next
            // starts at 128; one exactly 64 wide also leads to 128.
            x = o.rect.left() + 2 + ((x - o.rect.left() - 2 + w) / stop + 1) * stop;
        }
        p->restore();
    }
};

// Esc and Return on a dialog's widgets act on the dialog, and a control that the toolkit gives
// the focus (Tab, a click) becomes the dialog's focus, so that Return and the default frame follow.
class KeyFilter : public QObject {
public:
    // A control of 0 stands for the dialog's own client widget, for which only the keys are
    // handled.
    KeyFilter(HWND dlg, HWND control, QObject* parent) : QObject(parent), dlg_(dlg), control_(control) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The comparison with the recorded focus stops SetFocus from being called again for a
        // control that already has it. Returning false lets the widget handle the focus event as
        // well.
        if (e->type() == QEvent::FocusIn && control_ && S().focus != control_ && Win(control_)) {
            SetFocus(control_);
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        Window* d = Win(dlg_);
        if (!d)
            return false;
        // Escape does not end the dialog itself: the dialog procedure gets IDCANCEL and decides.
        // The key is consumed here so the widget does not act on it too.
        if (k->key() == Qt::Key_Escape) {
            Post(dlg_, WM_COMMAND, IDCANCEL, 0);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The push button with the focus, else the default button.
            Window* fw = Win(GetFocus());
            int id = fw && fw->parent == dlg_ && fw->ctl == CtlKind::Button ? fw->id : d->defId;
            // The same message a mouse click on the button posts: the control's handle in the low
            // word, the notification code in the high word.
            Post(dlg_, WM_COMMAND, WPARAM(id), MAKELONG(GetDlgItem(dlg_, id), BN_CLICKED));
            return true;
        }
        return false;
    }

private:
    HWND dlg_, control_;
};

void InstallDialogKeys(HWND dialog, HWND control, QWidget* w)
{
    // The widget is the filter's parent, so the filter is deleted along with it.
    w->installEventFilter(new KeyFilter(dialog, control, w));
}

// A push button that shows the heavy frame of the default button: a black ring around its bevel.
class DialogButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPushButton::paintEvent(e);
        if (!isDefault())
            return;
        QPainter p(this);
        p.setPen(Qt::black);
        // A one-pixel outline covers one pixel more than the rectangle's width and height. For a
        // button 50 wide the reduced width of 49 paints columns 0 to 49, keeping the right edge
        // inside.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Works out the frame of every push button afresh from the current focus and defId, so it can be
// called after either has changed.
void ShowDefaultFrame(HWND dialog)
{
    Window* d = Win(dialog);
    if (!d || !d->isDialog)
        return;
    // A push button with the focus has the frame; with the focus elsewhere it goes back to the
    // dialog's default button.
    Window* f = Win(S().focus);
    bool onButton = f && f->parent == dialog && f->ctl == CtlKind::Button;
    for (HWND h : d->children) {
        Window* c = Win(h);
        auto* b = c && c->ctl == CtlKind::Button ? qobject_cast<QPushButton*>(c->control.data()) : nullptr;
        if (!b)
            continue;
        // The low four bits of the style hold the button's kind. Away from the buttons, the frame
        // needs both the matching id and the default kind, which DM_SETDEFID keeps in step.
        bool heavy = onButton ? c == f : c->id == d->defId && (c->style & 0x0F) == BS_DEFPUSHBUTTON;
        if (b->isDefault() != heavy)
            b->setDefault(heavy);
    }
}

// Each kind of control: its widget, with the notifications the dialog procedure expects.
static QWidget* CreateEdit(Window* c, const DlgItemDef& def, QWidget* parent, const QString& text, HWND dh)
{
    HWND ch = c->h;
    int id = def.id;
    c->ctl = CtlKind::Edit;
    auto* e = new QLineEdit(parent);
    e->setText(text);
    bool upper = def.style & ES_UPPERCASE;
    // textEdited reports only the user's typing, not setText, so the upper-casing below does not
    // trigger itself and a text set by the program posts no EN_CHANGE.
    QObject::connect(e, &QLineEdit::textEdited, [e, upper, dh, ch, id](const QString& t) {
        if (upper) {
            std::string s = ToCp(t);
            for (auto& x : s) x = UpperCp(x);
            QString u = FromCp(s.c_str());
            if (u != t) {
                // setText puts the cursor at the end, which would disturb typing in the middle of
                // the text. Upper-casing maps one character to one, so the old position still
                // fits.
                int pos = e->cursorPosition();
                e->setText(u);
                e->setCursorPosition(pos);
            }
        }
        Post(dh, WM_COMMAND, WPARAM(id), MAKELONG(ch, EN_CHANGE));
    });
    return e;
}

static QWidget* CreateButton(Window* dlg, Window* c, const DlgItemDef& def, QWidget* parent, const QString& text)
{
    HWND dh = dlg->h, ch = c->h;
    int id = def.id;
    c->ctl = CtlKind::Button;
    auto* b = new DialogButton(text, parent);
    // Keeps the toolkit from making a button the default on its own; ShowDefaultFrame decides
    // that.
    b->setAutoDefault(false);
    if ((def.style & 0x0F) == BS_DEFPUSHBUTTON) {
        b->setDefault(true);
        // If several buttons have the default style, the last one in the template sets the id that
        // Return uses.
        dlg->defId = id;
    }
    QObject::connect(b, &QPushButton::clicked,
                     [dh, ch, id] { Post(dh, WM_COMMAND, WPARAM(id), MAKELONG(ch, BN_CLICKED)); });
    return b;
}

static QWidget* CreateListBox(Window* c, const DlgItemDef& def, QWidget* parent, HWND dh)
{
    HWND ch = c->h;
    int id = def.id;
    c->ctl = CtlKind::ListBox;
    auto* l = new QListWidget(parent);
    if (def.style & LBS_USETABSTOPS)
        l->setItemDelegate(new TabDelegate(l));
    if (def.style & LBS_SORT)
        l->setSortingEnabled(true);
    // Without LBS_NOTIFY the dialog procedure hears nothing of choices and has to ask with
    // LB_GETCURSEL.
    if (def.style & LBS_NOTIFY) {
        // Only a change of the selection notifies: taking the focus makes a row current
        // without selecting it, and must not look like a choice.
        QObject::connect(l, &QListWidget::itemSelectionChanged,
                         [dh, ch, id] { Post(dh, WM_COMMAND, WPARAM(id), MAKELONG(ch, LBN_SELCHANGE)); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, [dh, ch, id](QListWidgetItem*) {
            Post(dh, WM_COMMAND, WPARAM(id), MAKELONG(ch, LBN_DBLCLK));
        });
    }
    return l;
}

// A static text shows "&x" as "x" unless SS_NOPREFIX; text is updated to what it shows.
static QWidget* CreateStatic(Window* c, const DlgItemDef& def, QWidget* parent, QString* text)
{
    c->ctl = CtlKind::Static;
    auto* l = new QLabel(parent);
    if (!(def.style & SS_NOPREFIX)) {
        QString s;
        for (int i = 0; i < text->size(); ++i) {
            // Skips the mark and keeps the character after it, even another '&': "R&&D" shows as
            // "R&D" and "&Name" as "Name". A lone '&' at the end is dropped.
            if ((*text)[i] == '&' && i + 1 < text->size())
                ++i;
            else if ((*text)[i] == '&')
                continue;
            s += (*text)[i];
        }
        *text = s;
    }
    l->setText(*text);
    // A label otherwise guesses the format, and text that looks like markup would be rendered as
    // such.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // The low two bits choose the alignment; a value that is neither centre nor right falls back
    // to left.
    int align = def.style & 3;
    l->setAlignment((align == SS_CENTER  ? Qt::AlignHCenter
                     : align == SS_RIGHT ? Qt::AlignRight
                                         : Qt::AlignLeft) |
                    Qt::AlignTop);
    return l;
}

// Builds the widget for one template item, choosing the kind by class name without regard to case;
// a class other than edit, button or list box becomes a static text. The kind's function sets
// c->ctl and its signals, and the steps shared by all kinds follow.
void CreateControlWidget(Window* dlg, Window* c, const DlgItemDef& def, QWidget* parent, const QRect& r)
{
    std::string cls = def.className ? def.className : "";
    for (auto& ch : cls) ch = char(toupper(uint8_t(ch)));
    HWND dh = dlg->h;
    QString text = FromCp(def.text ? def.text : "");
    QWidget* wdg;
    if (cls == "EDIT")
        wdg = CreateEdit(c, def, parent, text, dh);
    else if (cls == "BUTTON")
        wdg = CreateButton(dlg, c, def, parent, text);
    else if (cls == "LISTBOX")
        wdg = CreateListBox(c, def, parent, dh);
    else
        wdg = CreateStatic(c, def, parent, &text);
    // CreateStatic has already removed the prefix marks from text, so a static's title is what it
    // shows, while a button's title keeps its '&'.
    c->title = ToCp(text);
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    wdg->setFont(f);
    wdg->setGeometry(r);
    if (def.style & WS_DISABLED) {
        wdg->setEnabled(false);
        // The window record must agree with the widget, because the search for the first tab stop
        // reads this flag.
        c->enabled = false;
    }
    InstallDialogKeys(dh, c->h, wdg);
    c->control = wdg;
}

// Sends WM_CTLCOLOR to the dialog procedure once for each static text and copies the colours it
// left in the device context into the label's palette. It runs after WM_INITDIALOG, so the
// procedure can use what it set up there.
void ApplyControlColors(Window* dlg)
{
    if (!dlg->dlgProc)
        return;
    HDC dc = GetDC(dlg->h);
    for (HWND h : dlg->children) {
        Window* c = Win(h);
        if (!c || !c->control || c->ctl != CtlKind::Static)
            continue;
        // All the statics share one device context, so without this reset the colours chosen for
        // one would carry over to the next.
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        HBRUSH b = HBRUSH(WORD(dlg->dlgProc(dlg->h, WM_CTLCOLOR, dc, MAKELONG(h, CTLCOLOR_STATIC))));
        // No brush means the procedure left this control alone, and the label keeps its palette.
        // Otherwise the background comes from the context's background colour, not from the brush.
        if (!b)
            continue;
        COLORREF fg = DcTextColor(dc), bg = DcBkColor(dc);
        QPalette pal = c->control->palette();
        pal.setColor(QPalette::WindowText, QColor(GetRValue(fg), GetGValue(fg), GetBValue(fg)));
        pal.setColor(QPalette::Window, QColor(GetRValue(bg), GetGValue(bg), GetBValue(bg)));
        c->control->setPalette(pal);
        // In transparent mode the label paints no background, and the dialog shows through behind
        // the text.
        c->control->setAutoFillBackground(DcBkMode(dc) == OPAQUE);
    }
    ReleaseDC(dlg->h, dc);
}

// ---------------------------------------------------------------------------------------------
// The window procedure of every control: the messages the programs send to edits and list boxes.
static void SetControlTitle(Window* cw, LPARAM lp)
{
    // lp is a token from PtrParam, not an address. Zero, or a value that is no token, gives null
    // and empties the text.
    auto* s = static_cast<const char*>(ParamPtr(lp));
    cw->title = s ? s : "";
    if (auto* e = qobject_cast<QLineEdit*>(cw->control.data()))
        e->setText(FromCp(cw->title.c_str()));
    else if (auto* l = qobject_cast<QLabel*>(cw->control.data()))
        l->setText(FromCp(cw->title.c_str()));
    else if (auto* b = qobject_cast<QPushButton*>(cw->control.data()))
        b->setText(FromCp(cw->title.c_str()));
}

// The edit messages; false for any other message.
static bool EditMessage(QLineEdit* e, UINT m, WPARAM wp, LPARAM lp, LRESULT* result)
{
    *result = 0;
    if (m == EM_SETSEL) {
        // The start is in the low word and the end in the high word. An end of 0xFFFF or 0x7FFF,
        // or past the text, means the end of the text: for "hello", 0 and 0xFFFF select all five
        // characters. A start of 0xFFFF removes the selection.
        int a = LOWORD(DWORD(lp)), b = HIWORD(DWORD(lp));
        int len = int(e->text().size());
        if (b == 0xFFFF || b == 0x7FFF || b > len)
            b = len;
        if (a == 0xFFFF) {
            e->deselect();
            return true;
        }
        e->setSelection(std::min(a, len), b - std::min(a, len));
        return true;
    }
    if (m == EM_GETSEL) {
        // With no selection selectionStart is -1, and both words then hold the cursor position: a
        // cursor at 3 gives 3 and 3, a selection of characters 1 to 3 gives 1 and 4.
        int a = e->selectionStart() < 0 ? e->cursorPosition() : e->selectionStart();
        *result = MAKELONG(WORD(a), WORD(a + e->selectedText().size()));
        return true;
    }
    if (m == EM_LIMITTEXT) {
        // Zero asks for the largest limit, not for an edit that takes no text.
        e->setMaxLength(wp ? wp : 32767);
        return true;
    }
    return false;
}

// The list box messages; false for any other message.
static bool ListBoxMessage(QListWidget* l, UINT m, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (m) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        auto* s = static_cast<const char*>(ParamPtr(lp));
        // The index is read as signed, so 0xFFFF is -1 and appends; one past the end is cut back
        // to the end.
        int at = m == LB_ADDSTRING || int16_t(wp) < 0 ? l->count() : std::min<int>(wp, l->count());
        // Changes made by the program must not reach the dialog procedure as LBN_SELCHANGE, so the
        // list's signals stay blocked until the block is left.
        QSignalBlocker block(l);
        l->insertItem(at, FromCp(s ? s : ""));
        *result = at;
        return true;
    }
    case LB_DELETESTRING:
        if (int(wp) >= l->count()) {
            *result = LB_ERR;
            return true;
        }
        // takeItem hands the item over to the caller, who must delete it.
        delete l->takeItem(wp);
        *result = l->count();
        return true;
    case LB_RESETCONTENT: {
        QSignalBlocker block(l);
        l->clear();
        *result = 0;
        return true;
    }
    case LB_GETCOUNT: *result = l->count(); return true;
    // The current row counts only if it is also selected, since taking the focus can make a row
    // current without a choice by the user.
    case LB_GETCURSEL:
        *result = l->currentRow() < 0 || !l->currentItem() || !l->currentItem()->isSelected() ? LB_ERR
                                                                                              : l->currentRow();
        return true;
    case LB_SETCURSEL: {
        QSignalBlocker block(l);
        // Either kind of out-of-range index leaves no row current, but only one past the end is
        // reported as an error; a negative one is a request to clear.
        if (int16_t(wp) < 0 || int(wp) >= l->count()) {
            l->setCurrentRow(-1);
            *result = int16_t(wp) < 0 ? 0 : LB_ERR;
            return true;
        }
        l->setCurrentRow(wp);
        *result = wp;
        return true;
    }
    case LB_GETTEXTLEN:
        *result = int(wp) >= l->count() ? LB_ERR : LRESULT(ToCp(l->item(wp)->text()).size());
        return true;
    case LB_GETTEXT: {
        auto* buf = static_cast<char*>(ParamPtr(lp));
        if (int(wp) >= l->count() || !buf) {
            *result = LB_ERR;
            return true;
        }
        // The message carries no buffer size, so the caller must provide the length from
        // LB_GETTEXTLEN plus one byte: "Tom" returns 3 and writes 4 bytes.
        std::string s = ToCp(l->item(wp)->text());
        memcpy(buf, s.c_str(), s.size() + 1);
        *result = LRESULT(s.size());
        return true;
    }
    case LB_SETTABSTOPS: *result = 1; return true;
    default: return false;
    }
}

// Texts are handled here for every kind of control; other messages go to the edit or list box
// function that fits the widget. Whatever those decline, and any message to a control without a
// widget, goes to DefWindowProc.
LRESULT ControlWndProc(HWND hw, UINT m, WPARAM wp, LPARAM lp)
{
    Window* cw = Win(hw);
    if (!cw || !cw->control)
        return DefWindowProc(hw, m, wp, lp);
    if (m == WM_SETTEXT) {
        SetControlTitle(cw, lp);
        return 1;
    }
    if (m == WM_GETTEXT || m == WM_GETTEXTLENGTH) {
        // Typing changes only the widget, so the title is brought up to date before DefWindowProc
        // answers.
        if (auto* e = qobject_cast<QLineEdit*>(cw->control.data()))
            cw->title = ToCp(e->text());
        return DefWindowProc(hw, m, wp, lp);
    }
    LRESULT result;
    if (auto* e = qobject_cast<QLineEdit*>(cw->control.data()); e && EditMessage(e, m, wp, lp, &result))
        return result;
    if (auto* l = qobject_cast<QListWidget*>(cw->control.data()); l && ListBoxMessage(l, m, wp, lp, &result))
        return result;
    return DefWindowProc(hw, m, wp, lp);
}

}  // namespace w16
