// Dialog boxes from the program's templates: the dialog window and its controls, the modal run
// with the owner disabled, and the calls on the controls' texts and numbers.
#include <QLineEdit>

#include <algorithm>

#include "Internal.h"
#include "TopWidget.h"

using namespace w16;

// The window procedure behind every dialog: the dialog procedure first, the defaults after.
static LRESULT DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* d = Win(hwnd);
    if (!d)
        return 0;
    BOOL handled = d->dlgProc ? d->dlgProc(hwnd, message, wParam, lParam) : FALSE;
    if (message == WM_CTLCOLOR)
        return handled;
    if (handled)
        return handled;
    switch (message) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH b = d->dlgProc
                       ? HBRUSH(WORD(d->dlgProc(hwnd, WM_CTLCOLOR, HDC(wParam), MAKELONG(hwnd, CTLCOLOR_DLG))))
                       : 0;
        FillRect(HDC(wParam), &r, b ? b : GetStockObject(WHITE_BRUSH));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE: Post(hwnd, WM_COMMAND, IDCANCEL, 0); return 0;
    case DM_GETDEFID: return MAKELONG(WORD(d->defId), 0x534B);
    case DM_SETDEFID: {
        // The default style moves with the id, and with it the heavy frame.
        for (HWND c : d->children)
            if (Window* cw = Win(c); cw && cw->ctl == CtlKind::Button && (cw->style & 0x0F) <= BS_DEFPUSHBUTTON)
                cw->style = (cw->style & ~DWORD(0x0F)) |
                            (cw->id == int(wParam) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        d->defId = wParam;
        ShowDefaultFrame(hwnd);
        return 1;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

static WindowClass& DialogClass()
{
    static WindowClass c = [] {
        WindowClass x;
        x.name = "#32770";
        x.wc.lpfnWndProc = DialogWndProc;
        return x;
    }();
    return c;
}

// The dialog's window, sized from its template, with its frame on the toolkit.
static Window* NewDialogWindow(HWND h, const DlgTemplateDef& t, HWND owner)
{
    auto win = std::make_unique<Window>();
    Window* d = win.get();
    d->h = h;
    d->cls = &DialogClass();
    d->proc = DialogWndProc;
    d->isDialog = true;
    d->owner = TopOf(Win(owner)) ? TopOf(Win(owner))->h : 0;
    d->style = t.style;
    d->title = t.caption ? t.caption : "";
    QRect size = DluRect(0, 0, t.cx, t.cy);
    d->w = std::max(1, size.width());
    d->hgt = std::max(1, size.height());
    d->image = QImage(d->w, d->hgt, QImage::Format_RGB32);
    d->image.fill(Qt::white);
    S().windows[h] = std::move(win);
    S().order.push_back(h);
    CreateTopWidget(d, true);
    SetModalFrame(d->top, t.style & WS_SYSMENU);
    // Tab runs through the controls alone, from the last back to the first.
    d->top->client->setFocusPolicy(Qt::NoFocus);
    return d;
}

// One child window and widget for each control of the template, in its order.
static void AddControls(Window* d, const DlgTemplateDef& t)
{
    for (int i = 0; i < t.itemCount; ++i) {
        const DlgItemDef& def = t.items[i];
        HWND ch = NewHandle(Kind::Window);
        auto cw = std::make_unique<Window>();
        Window* c = cw.get();
        c->h = ch;
        c->parent = d->h;
        c->id = def.id;
        c->style = def.style;
        QRect cr = DluRect(def.x, def.y, def.cx, def.cy);
        c->x = cr.x();
        c->y = cr.y();
        c->w = cr.width();
        c->hgt = cr.height();
        c->visible = true;
        c->cls = &DialogClass();
        c->proc = ControlWndProc;
        S().windows[ch] = std::move(cw);
        d->children.push_back(ch);
        CreateControlWidget(d, c, def, d->top->client, cr);
    }
}

// The first enabled edit, button or list box: where the keyboard starts.
static HWND FirstTabStop(const Window* d)
{
    for (HWND c : d->children)
        if (Window* cw = Win(c);
            cw && (cw->ctl == CtlKind::Edit || cw->ctl == CtlKind::Button || cw->ctl == CtlKind::ListBox) &&
            cw->enabled)
            return c;
    return 0;
}

// WM_INITDIALOG, then, unless the procedure ended the dialog there, the dialog shown and its
// modal loop run until it ends.
static void InitAndRun(Window* d, LPARAM initParam, LPCSTR templateName, HWND owner)
{
    HWND h = d->h;
    HWND firstStop = FirstTabStop(d);
    LRESULT init = SendMessage(h, WM_INITDIALOG, firstStop, initParam);
    if (!Win(h))
        return;
    if (init && firstStop) {
        SetFocus(firstStop);
        if (auto* e = Win(firstStop) ? qobject_cast<QLineEdit*>(Win(firstStop)->control.data()) : nullptr)
            e->selectAll();
    }
    ApplyControlColors(d);
    if (d->ended)
        return;
    d->visible = true;
    InvalidateRegion(d, QRect(0, 0, d->w, d->hgt), true);
    if (!S().scripted) {
        d->top->setWindowModality(Qt::ApplicationModal);
        ShowTop(d, SW_SHOW);
    }
    S().active = h;
    ActivateTop(d);
    if (S().scripted)
        ScriptedDialogLoop(d, ResKey(templateName));
    else
        RunModal(
            [h] {
                Window* w = Win(h);
                return !w || w->ended;
            },
            owner);
}

int DialogBox(HINSTANCE, LPCSTR templateName, HWND owner, DLGPROC proc)
{
    EnsureApp();
    StopKeyRepeat();
    const Res* r = FindRes(templateName, 5);
    if (!r || !r->data || !proc)
        return -1;
    const auto& t = *static_cast<const DlgTemplateDef*>(r->data);
    HWND h = NewHandle(Kind::Window);
    if (!h)
        return -1;
    Window* d = NewDialogWindow(h, t, owner);
    AddControls(d, t);
    d->proc = DialogWndProc;
    d->dlgProc = proc;
    InstallDialogKeys(h, 0, d->top->client);
    HWND ownerHandle = d->owner;
    Window* ownerTop = Win(ownerHandle);
    BOOL ownerWasDisabled = ownerTop ? EnableWindow(ownerTop->h, FALSE) : FALSE;
    HWND oldFocus = S().focus;
    InitAndRun(d, 0, templateName, owner);
    int result = -1;
    if (Window* dw = Win(h)) {
        result = dw->result;
        DestroyWindow(h);
    }
    CollectDestroyedWidgets();
    // The owner may have gone while the dialog was up: look it up again by its handle.
    Window* back = Win(ownerHandle);
    S().focus = Win(oldFocus) ? oldFocus : (back ? ownerHandle : 0);
    if (back) {
        if (!ownerWasDisabled)
            EnableWindow(ownerHandle, TRUE);
        S().active = ownerHandle;
        ActivateTop(back);
    }
    return result;
}

void EndDialog(HWND dialog, int result)
{
    Window* d = Win(dialog);
    if (!d || !d->isDialog)
        return;
    d->ended = true;
    d->result = result;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = 0;
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    char buf[64];
    if (translated)
        *translated = FALSE;
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemText(dialog, id, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ') ++p;
    bool neg = false;
    if (isSigned && *p == '-')
        neg = true, ++p;
    if (*p < '0' || *p > '9')
        return 0;
    long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > 65535)
            return 0;
    }
    while (*p == ' ') ++p;
    if (*p)
        return 0;
    if (neg)
        v = -v;
    if (isSigned ? (v < -32768 || v > 32767) : v > 65535)
        return 0;
    if (translated)
        *translated = TRUE;
    return UINT(v);
}
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}
