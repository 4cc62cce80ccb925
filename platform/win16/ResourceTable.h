// The resource table of a program: menus, accelerators, dialog templates, strings and binary
// resources (bitmaps as BMP files, icons), written as data by the program and registered once at
// start-up (normally by a static registrar in the program's resource unit).
#pragma once

#include "win16.h"

// One menu item. A pop-up lists its items right after itself; MF_END marks the last item of a
// pop-up and the last pop-up of the bar.
struct MenuItemDef {
    UINT flags;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_END
    UINT id;
    LPCSTR text;  // "\t" separates the item's text from its key label
};

struct AccelDef {
    BYTE flags;  // FVIRTKEY, FCONTROL, FSHIFT, FALT; without FVIRTKEY the key is a character code
    WORD key;
    WORD command;
};

// A control of a dialog template, position and size in dialog units.
struct DlgItemDef {
    LPCSTR className;  // "STATIC", "EDIT", "BUTTON", "LISTBOX"
    LPCSTR text;
    int16_t id;  // -1 for a control the program never addresses
    int16_t x, y, cx, cy;
    DWORD style;
};

struct DlgTemplateDef {
    DWORD style;
    int16_t x, y, cx, cy;
    LPCSTR caption;
    LPCSTR fontFace;
    int16_t pointSize;
    const DlgItemDef* items;
    int16_t itemCount;
};

struct StringDef {
    UINT id;
    LPCSTR text;
};

// A named or numbered resource; the type is one of the RT_ values, as a number.
struct ResourceDef {
    WORD type;
    LPCSTR name;  // a name, or MAKEINTRESOURCE(number)
    const void* data;  // BMP file bytes, MenuItemDef[], AccelDef[], DlgTemplateDef, StringDef[]
    size_t size;  // bytes, or entries for tables
};

// Adds resources to the program's table; later entries with an equal name and type win.
void RegisterResources(const ResourceDef* defs, size_t count);

struct ResourceRegistrar {
    ResourceRegistrar(const ResourceDef* defs, size_t count) { RegisterResources(defs, count); }
};
