// Accelerators: the program's key tables, turned into commands as its message loop takes keys.
#include "Internal.h"

using namespace w16;

static std::map<HACCEL, std::vector<AccelDef>>& Accels()
{
    static std::map<HACCEL, std::vector<AccelDef>> m;
    return m;
}
HACCEL LoadAccelerators(HINSTANCE, LPCSTR name)
{
    const Res* r = FindRes(name, 9);
    if (!r)
        return 0;
    HACCEL h = NewHandle(Kind::Accel);
    auto* d = static_cast<const AccelDef*>(r->data);
    // The size of this resource counts AccelDef entries, not bytes. The entries are copied, so
    // translating keys no longer reads the resource.
    Accels()[h] = std::vector<AccelDef>(d, d + r->size);
    return h;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg)
{
    auto it = Accels().find(accel);
    if (it == Accels().end() || !msg || !Win(hwnd))
        return 0;
    bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool chr = msg->message == WM_CHAR;
    if (!keyDown && !chr)
        return 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
    for (const AccelDef& a : it->second) {
        bool match;
        // A virtual-key entry needs the exact modifier state: one for Ctrl+X does not fire on
        // Ctrl+Shift+X. A character entry ignores modifiers, since WM_CHAR already carries their
        // effect.
        if (a.flags & FVIRTKEY)
            match = keyDown && a.key == msg->wParam && bool(a.flags & FCONTROL) == ctrl &&
                    bool(a.flags & FSHIFT) == shift && bool(a.flags & FALT) == alt;
        else
            match = chr && a.key == msg->wParam;
        if (!match)
            continue;
        // A disabled or greyed menu item's accelerator sends no command.
        UINT state = GetMenuState(GetMenu(hwnd), a.command, MF_BYCOMMAND);
        // 0xFFFF means the menu has no such command, and the command is still sent. A greyed
        // item's key returns 1, so it counts as handled.
        if (state != 0xFFFF && (state & (MF_GRAYED | MF_DISABLED)))
            return 1;
        SendMessage(hwnd, WM_COMMAND, a.command, MAKELONG(0, 1));
        return 1;
    }
    return 0;
}
