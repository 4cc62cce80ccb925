// The game collection's utility library: the start-up gate, the About box, the help window and
// the collection's look of dialogs (light grey ground, bevelled edge).
#include "plxaux.h"

#include <QApplication>
#include <QIcon>
#include <QTextBrowser>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "HelpPages.h"
#include "Scripted.h"

namespace {

PlxCallCounts calls{};
std::set<HWND> dialogs;
QTextBrowser* helpWindow = nullptr;

void ShowPage(const char* keyword)
{
    const char* html = HelpPage(keyword);
    if (!QApplication::instance())
        return;
    if (!helpWindow) {
        helpWindow = new QTextBrowser;
        helpWindow->setWindowTitle("Quibbix Help");
        helpWindow->resize(520, 460);
        helpWindow->setOpenLinks(false);
        // The scroll bar's thumb and arrows in button grey, so the thumb stands out from the
        // light track as the part that moves with the page.
        QPalette grey = helpWindow->palette();
        grey.setColor(QPalette::Button, QColor(192, 192, 192));
        helpWindow->setPalette(grey);
        QObject::connect(helpWindow, &QTextBrowser::anchorClicked, [](const QUrl& url) {
            std::string key = url.toString().toStdString();
            ShowPage(key.c_str());
        });
    }
    helpWindow->setHtml(QString::fromLatin1(html));
    // A scripted run (tests, replays) shows nothing. The window the player asked for takes the
    // activation and the keyboard.
    if (!scripted::IsEnabled()) {
        helpWindow->show();
        helpWindow->raise();
        helpWindow->activateWindow();
        helpWindow->setFocus(Qt::ActiveWindowFocusReason);
    }
}

}  // namespace

extern "C" {

WORD PlxStartup(WORD value)
{
    calls.startup++;
    const char* gate = getenv("PLXAUX_STARTUP");
    if (gate && strcmp(gate, "0") == 0)
        return 0;
    return value ? value : 1;
}

void PlxShowAbout(HINSTANCE instance, HWND owner)
{
    calls.about++;
    char name[64], credits[256];
    if (!LoadString(instance, 257, name, sizeof name))
        strcpy(name, "this game");
    if (!LoadString(instance, 258, credits, sizeof credits))
        credits[0] = 0;
    std::string text = std::string(name) + "\n\n" + credits + "\n\nOne of the games of the collection.";
    std::string caption = std::string("About ") + name;
    MessageBox(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONASTERISK);
}

void PlxHelp(HINSTANCE, HWND, WORD command, DWORD data)
{
    calls.help++;
    switch (command) {
    case PlxHelpKey: {
        auto* keyword = static_cast<const char*>(ParamPtr(LPARAM(data)));
        ShowPage(keyword ? keyword : "Contents");
        break;
    }
    case PlxHelpHelpOnHelp: ShowPage("Using Help"); break;
    case PlxHelpQuit:
        calls.helpQuit++;
        delete helpWindow;
        helpWindow = nullptr;
        break;
    default: break;
    }
}

void PlxInitDialog(HWND dialog)
{
    calls.initDialog++;
    // Forget dialogs that are gone, so a recycled handle starts plain.
    for (auto it = dialogs.begin(); it != dialogs.end();) it = IsWindow(*it) ? std::next(it) : dialogs.erase(it);
    dialogs.insert(dialog);
}

WORD PlxDialogPaint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    calls.dialogPaint++;
    if (!dialogs.count(dialog))
        return FALSE;
    if (message == WM_CTLCOLOR) {
        WORD kind = HIWORD(DWORD(lParam));
        if (kind != CTLCOLOR_STATIC && kind != CTLCOLOR_DLG && kind != CTLCOLOR_BTN)
            return FALSE;
        SetBkColor(HDC(wParam), RGB(192, 192, 192));
        SetTextColor(HDC(wParam), RGB(0, 0, 0));
        return GetStockObject(LTGRAY_BRUSH);
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        RECT r;
        GetClientRect(dialog, &r);
        // A raised edge of two rings around the whole ground.
        for (int ring = 0; ring < 2; ++ring) {
            RECT e;
            SetRect(&e, r.left + ring, r.top + ring, r.right - ring, r.top + ring + 1);
            FillRect(dc, &e, GetStockObject(WHITE_BRUSH));
            SetRect(&e, r.left + ring, r.top + ring, r.left + ring + 1, r.bottom - ring);
            FillRect(dc, &e, GetStockObject(WHITE_BRUSH));
            SetRect(&e, r.left + ring, r.bottom - ring - 1, r.right - ring, r.bottom - ring);
            FillRect(dc, &e, GetStockObject(GRAY_BRUSH));
            SetRect(&e, r.right - ring - 1, r.top + ring, r.right - ring, r.bottom - ring);
            FillRect(dc, &e, GetStockObject(GRAY_BRUSH));
        }
        EndPaint(dialog, &ps);
        return TRUE;
    }
    return FALSE;
}

PlxCallCounts PlxCalls() { return calls; }
}
