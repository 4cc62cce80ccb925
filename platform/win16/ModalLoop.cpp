// Modal loops of message boxes and dialogs: they keep dispatching every window's paint, timer and
// posted messages until the box or dialog is done. In scripted mode the script answers instead.
#include "Internal.h"

namespace w16 {

void RunModal(const std::function<bool()>& done, HWND)
{
    S().modalDepth++;
    while (!done() && !S().quit) {
        PumpToolkit(false);
        MSG m;
        if (TakeMessage(&m, 0, true)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(int(m.wParam));  // for the outer loop
                break;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
            continue;
        }
        if (done())
            break;
        PumpToolkit(true);
    }
    S().modalDepth--;
}

// ---------------------------------------------------------------------------------------------
// Scripted: what is pending is dispatched, then the next answer of the script is given.
static void DrainScripted()
{
    MSG m;
    int guard = 0;
    while (!S().quit && ++guard < 100000 && TakeMessage(&m, 0, true)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

static scripted::ModalHandler NextAnswer()
{
    if (S().answers.empty())
        return nullptr;
    auto h = S().answers.front();
    S().answers.pop_front();
    return h;
}

int ScriptedMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    scripted::Modal info;
    info.owner = owner;
    info.text = text ? text : "";
    info.caption = caption ? caption : "";
    info.type = type;
    S().modalLog.push_back(info);
    S().modalDepth++;
    DrainScripted();
    int answer = 0;
    if (auto h = NextAnswer())
        answer = h(info);
    DrainScripted();
    S().modalDepth--;
    if (answer <= 0)
        answer = DefaultMessageBoxAnswer(type);
    return answer;
}

void ScriptedDialogLoop(Window* dlg, const std::string& templ)
{
    HWND h = dlg->h;
    scripted::Modal info;
    info.isDialog = true;
    info.hwnd = h;
    info.owner = dlg->owner;
    info.caption = dlg->title;
    info.templateName = templ;
    S().modalLog.push_back(info);
    S().modalDepth++;
    auto ended = [h] {
        Window* w = Win(h);
        return !w || w->ended;
    };
    int fallback = 0;
    DrainScripted();
    while (!ended() && !S().quit) {
        int press = 0;
        if (auto a = NextAnswer()) {
            press = a(info);
        } else {
            // Unscripted: the default button, then Cancel, then give up.
            press = fallback == 0 ? 0 : fallback == 1 ? IDCANCEL : -2;
            ++fallback;
        }
        if (ended())
            break;
        if (press == -2) {
            if (Window* w = Win(h))
                w->ended = true, w->result = -1;
            break;
        }
        if (press == 0)
            press = Win(h) ? Win(h)->defId : IDOK;
        if (press > 0)
            scripted::PressButton(h, press);
        DrainScripted();
    }
    S().modalDepth--;
}

}  // namespace w16
