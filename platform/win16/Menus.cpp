// Menus: the program's menu tables, and the toolkit's menu bar that shows them. The check and
// grey states are the program's; the toolkit's own toggling is undone.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cstring>

#include "Internal.h"
#include "TopWidget.h"

namespace w16 {

// The table from handle to menu. A std::map keeps its elements in place when others are added, so
// a Menu pointer from MenuOf survives the creation of further menus. Pointers to the items inside
// do not have that protection: they sit in a vector that moves them when it grows.
static std::map<HMENU, Menu>& Menus()
{
    static std::map<HMENU, Menu> m;
    return m;
}
Menu* MenuOf(HMENU h)
{
    auto it = Menus().find(h);
    return it == Menus().end() ? nullptr : &it->second;
}

// Copies an item's flags to its action. This emits no triggered signal, so it can run inside the
// handler of that signal without posting a second command.
static void SyncAction(const MenuItem& it)
{
    if (!it.action)
        return;
    bool checked = it.flags & MF_CHECKED;
    // An action becomes checkable only at its first check mark and stays so. Until then the
    // toolkit has nothing to toggle when the item is chosen.
    if (checked && !it.action->isCheckable())
        it.action->setCheckable(true);
    it.action->setChecked(checked);
    it.action->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
}

// Choosing the item posts its command to the owner.
static void SendsCommand(QAction* a, HMENU menu, UINT id, HWND owner)
{
    // Captures the menu handle and the id, not the item's address, which AppendMenu can change by
    // growing the vector.
    QObject::connect(a, &QAction::triggered, [menu, id, owner] {
        // The program owns the check marks: undo the toolkit's toggle.
        if (Menu* mm = MenuOf(menu))
            for (auto& x : mm->items)
                if (x.id == id)
                    SyncAction(x);
        // Queued, not sent: the owner's procedure sees the command when the queue reaches it,
        // after the toolkit has finished with the click.
        Post(owner, WM_COMMAND, WPARAM(id), 0);
    });
}

// Searches each window's menu tree for h, pop-ups included, with an explicit stack. Returns 0 for
// a menu that is attached to no window, such as one still being put together.
static HWND MenuOwner(HMENU h)
{
    for (auto& [wh, w] : S().windows) {
        if (!w->menu)
            continue;
        std::vector<HMENU> stack{w->menu};
        while (!stack.empty()) {
            HMENU m = stack.back();
            stack.pop_back();
            if (m == h)
                return wh;
            if (Menu* mm = MenuOf(m))
                for (auto& it : mm->items)
                    if (it.popup)
                        stack.push_back(it.popup);
        }
    }
    return 0;
}

// Creates an action for each item of h under target, which owns them, and recurses into pop-ups.
// Each item remembers its action, so that later flag changes reach the widget directly.
static void FillQMenu(QWidget* target, HMENU h, HWND owner)
{
    Menu* m = MenuOf(h);
    if (!m)
        return;
    for (auto& it : m->items) {
        if (it.flags & MF_SEPARATOR) {
            auto* a = new QAction(target);
            a->setSeparator(true);
            target->addAction(a);
            it.action = a;
            continue;
        }
        QString text = FromCp(it.text.c_str());
        if (it.popup) {
            auto* sub = new QMenu(text, target);
            QObject::connect(sub, &QMenu::aboutToShow, [] { StopKeyRepeat(); });
            FillQMenu(sub, it.popup, owner);
            // The pop-up's entry is the QMenu's own action, so RefreshMenuItem can get back from
            // the item to the QMenu through action->menu().
            it.action = sub->menuAction();
            target->addAction(it.action);
        } else {
            auto* a = new QAction(text, target);
            SendsCommand(a, h, it.id, owner);
            it.action = a;
            target->addAction(a);
        }
        SyncAction(it);
    }
}

// F10 in menu mode leaves it, as a second Alt does: the keyboard goes back to the window. At the
// release, so that the window never takes that release as an F10 of its own.
class MenuBarKeys : public QObject {
public:
    explicit MenuBarKeys(TopWidget* top) : QObject(top), top_(top) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Only plain F10 counts, with the keypad flag ignored; Shift+F10, for one, passes on to
        // the bar.
        if (k->key() != Qt::Key_F10 || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        if (e->type() == QEvent::KeyRelease)
            top_->client->setFocus(Qt::MenuBarFocusReason);
        return true;
    }

private:
    TopWidget* top_;
};

void BuildMenuBar(Window* w)
{
    // Without a toolkit window or a known menu there is nothing to build; the handle in w->menu is
    // kept all the same.
    if (!w->top || !MenuOf(w->menu))
        return;
    auto* bar = new QMenuBar(w->top);
    // Keeps the bar inside the window on platforms that would otherwise move it to a system-wide
    // one.
    bar->setNativeMenuBar(false);
    bar->installEventFilter(new MenuBarKeys(w->top));
    FillQMenu(bar, w->menu, w->h);
    w->top->SetMenuBar(bar);
}

// Brings the toolkit in line with one item: an item that has an action gets its flags copied, a
// new one gets an action if its menu is on show. Otherwise nothing happens, and FillQMenu creates
// the action when the bar is built.
void RefreshMenuItem(HMENU menu, size_t index)
{
    Menu* m = MenuOf(menu);
    if (!m || index >= m->items.size())
        return;
    MenuItem& it = m->items[index];
    if (it.action) {
        SyncAction(it);
        return;
    }
    // A new item: put it into the toolkit's menu of its pop-up.
    HWND owner = MenuOwner(menu);
    Window* w = Win(owner);
    if (!w || !w->top || !w->top->menuBar)
        return;
    // The bar itself for the window's top menu, or the QMenu of the bar entry that opens this
    // pop-up.
    QWidget* target = nullptr;
    if (menu == w->menu)
        target = w->top->menuBar;
    else if (Menu* bar = MenuOf(w->menu))
        for (auto& b : bar->items)
            if (b.popup == menu && b.action)
                target = b.action->menu();
    if (!target)
        return;
    if (it.flags & MF_SEPARATOR) {
        it.action = new QAction(target);
        it.action->setSeparator(true);
    } else {
        it.action = new QAction(FromCp(it.text.c_str()), target);
        SendsCommand(it.action, menu, it.id, owner);
    }
    target->addAction(it.action);
    SyncAction(it);
}

}  // namespace w16

using namespace w16;

// Turns the flat table into nested menus. All levels share pos: a pop-up's items directly follow
// its entry, and MF_END closes the level it stands on. For example, pop-up A, item 1, item 2 with
// MF_END, pop-up B with MF_END, item 3 with MF_END gives A {1, 2} and B {3}; B's own MF_END is
// tested only after its items are read, and then ends the top level.
static HMENU BuildMenu(const MenuItemDef* defs, size_t count, size_t* pos)
{
    HMENU h = NewHandle(Kind::Menu);
    Menus()[h] = Menu{};
    while (*pos < count) {
        const MenuItemDef& d = defs[(*pos)++];
        MenuItem it;
        // MF_END and MF_POPUP describe the table's layout; afterwards a nonzero popup handle alone
        // marks a pop-up.
        it.flags = d.flags & ~(MF_END | MF_POPUP);
        it.id = d.id;
        it.text = d.text ? d.text : "";
        if (d.flags & MF_POPUP)
            it.popup = BuildMenu(defs, count, pos);
        Menus()[h].items.push_back(it);
        if (d.flags & MF_END)
            break;
    }
    return h;
}

// Each call builds new menus with new handles, so check marks set in one load do not show in
// another.
HMENU LoadMenu(HINSTANCE, LPCSTR name)
{
    const Res* r = FindRes(name, 4);
    if (!r)
        return 0;
    size_t pos = 0;
    return BuildMenu(static_cast<const MenuItemDef*>(r->data), r->size, &pos);
}
HMENU GetMenu(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w ? w->menu : 0;
}
BOOL SetMenu(HWND hwnd, HMENU menu)
{
    Window* w = Win(hwnd);
    // Child windows are refused; an owned dialog passes, as it has an owner and not a parent.
    if (!w || w->parent)
        return FALSE;
    w->menu = menu;
    BuildMenuBar(w);
    return TRUE;
}
HMENU GetSubMenu(HMENU menu, int pos)
{
    Menu* m = MenuOf(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size())
        return 0;
    return m->items[size_t(pos)].popup;
}
int GetMenuItemCount(HMENU menu)
{
    Menu* m = MenuOf(menu);
    return m ? int(m->items.size()) : -1;
}
// 0xFFFF stands for both a bad position and a pop-up, which has no command of its own.
UINT GetMenuItemID(HMENU menu, int pos)
{
    Menu* m = MenuOf(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size())
        return 0xFFFF;
    return m->items[size_t(pos)].popup ? 0xFFFF : m->items[size_t(pos)].id;
}

// Finds an item by command (searching pop-ups) or by position.
static bool FindItem(HMENU menu, UINT item, UINT flags, HMENU* owner, size_t* index)
{
    Menu* m = MenuOf(menu);
    if (!m)
        return false;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return false;
        *owner = menu;
        *index = item;
        return true;
    }
    // Depth first, so with duplicate ids the first in menu order wins. Separators and pop-up
    // entries never match by command; a pop-up's entry can be reached only with MF_BYPOSITION,
    // which does not descend.
    for (size_t i = 0; i < m->items.size(); ++i) {
        if (!m->items[i].popup && !(m->items[i].flags & MF_SEPARATOR) && m->items[i].id == item) {
            *owner = menu;
            *index = i;
            return true;
        }
        if (m->items[i].popup && FindItem(m->items[i].popup, item, flags, owner, index))
            return true;
    }
    return false;
}

// Sets the bits of mask in an item's flags to those of flags; the bits of mask it had before, or
// -1 when there is no such item.
static int SetItemFlags(HMENU menu, UINT item, UINT flags, UINT mask)
{
    HMENU o;
    size_t i;
    if (!FindItem(menu, item, flags, &o, &i))
        return -1;
    MenuItem& it = MenuOf(o)->items[i];
    UINT old = it.flags & mask;
    // Bits outside mask survive, and MF_BYPOSITION in flags never gets stored. With mask
    // MF_CHECKED and flags 0, an item that is checked and greyed stays greyed, loses its check
    // mark, and MF_CHECKED is returned.
    it.flags = (it.flags & ~mask) | (flags & mask);
    RefreshMenuItem(o, i);
    return int(old);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    HMENU o;
    size_t i;
    if (!FindItem(menu, item, flags, &o, &i))
        return 0xFFFF;
    const MenuItem& it = MenuOf(o)->items[i];
    // MF_POPUP is not stored in the flags, so it is put back here from the popup handle.
    return UINT(it.flags | (it.popup ? MF_POPUP : 0));
}
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text)
{
    Menu* m = MenuOf(menu);
    if (!m)
        return FALSE;
    MenuItem it;
    it.flags = flags & ~MF_POPUP;
    if (flags & MF_POPUP)
        it.popup = HMENU(idOrPopup);
    else
        it.id = idOrPopup;
    // A separator's text argument is not read.
    it.text = text && !(flags & MF_SEPARATOR) ? text : "";
    m->items.push_back(it);
    // Shows the item at once if the menu is already on a window.
    RefreshMenuItem(menu, m->items.size() - 1);
    return TRUE;
}
UINT CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    int old = SetItemFlags(menu, item, flags, MF_CHECKED);
    return old < 0 ? 0xFFFF : UINT(old);
}
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    // The result is the earlier grey and disabled bits, not success: 0 means the item was enabled,
    // -1 that it was not found.
    return BOOL(SetItemFlags(menu, item, flags, MF_GRAYED | MF_DISABLED));
}
void DrawMenuBar(HWND hwnd)
{
    Window* w = Win(hwnd);
    if (!w || !w->menu)
        return;
    if (Menu* m = MenuOf(w->menu))
        for (size_t i = 0; i < m->items.size(); ++i) RefreshMenuItem(w->menu, i);
}
