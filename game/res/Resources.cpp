// The program's resources: the menu and its accelerators, the dialog templates and the strings.
// The pictures are embedded from the generated art (Pictures.cpp, written at build time).
#include "Resources.h"

namespace {

const MenuItemDef QuibsMenu[] = {
    {MF_POPUP, 0, "&Game"},
    {0, 114, "&New Game\tF2"},
    {0, 116, "&Pause\tF3"},
    {0, 115, "Best &Times..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 106, "E&xit"},
    {MF_POPUP, 0, "&Options"},
    {MF_CHECKED, 117, "&Background Music"},
    {MF_CHECKED, 118, "&Sound Effects"},
    {MF_CHECKED | MF_END, 122, "&Color"},
    {MF_POPUP, 0, "&Level"},
    {0, 113, "&Restart\tCtrl+R"},
    {0, 110, "&Next\tCtrl+N"},
    {0, 111, "&Previous\tCtrl+P"},
    {MF_END, 119, "&Go To..."},
    {MF_POPUP | MF_END, 0, "&Help"},
    {0, 107, "&Contents\tF1"},
    {0, 120, "&How to Play"},
    {0, 121, "C&ommands"},
    {0, 109, "How to &Use Help"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, 100, "&About Quibbix..."},
};

const AccelDef QuibsAccelerators[] = {
    {0, 0x12, 113},  // Ctrl+R
    {0, 0x0E, 110},  // Ctrl+N
    {0, 0x10, 111},  // Ctrl+P
    {FVIRTKEY, VK_F1, 107},
    {FVIRTKEY, VK_F2, 114},
    {FVIRTKEY, VK_F3, 116},
};

const StringDef Strings[] = {
    {256, "Quibs"},
    {257, "Quibbix"},
    {258, "Tiles, pictures, sounds and levels made by the Quibbix crew."},
};

constexpr DWORD Frame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
constexpr DWORD Text = SS_LEFT;
constexpr DWORD Centred = SS_CENTER;
constexpr DWORD Right = SS_RIGHT;
constexpr DWORD Button = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DefButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD Edit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

const DlgItemDef CompleteItems[] = {
    {"STATIC", "", 101, 9, 7, 117, 8, Centred},
    {"STATIC", "", 102, 9, 21, 117, 8, Centred},
    {"STATIC", "", 103, 9, 35, 117, 8, Centred},
    {"STATIC", "", 108, 9, 49, 117, 8, Centred},
    {"STATIC", "", 104, 9, 63, 117, 8, Centred},
    {"STATIC", "", 105, 9, 77, 117, 19, Centred},
    {"BUTTON", "Onward!", 106, 48, 99, 40, 14, DefButton},
};
const DlgTemplateDef Complete = {Frame, 0, 0, 136, 119, "Level Complete!", "Helv", 8, CompleteItems, 7};

const DlgItemDef PasswordItems[] = {
    {"EDIT", "", 101, 142, 9, 27, 12, Edit | ES_UPPERCASE},
    {"STATIC", "", 100, 9, 11, 132, 8, Text},
    {"BUTTON", "OK", IDOK, 42, 36, 40, 14, DefButton},
    {"BUTTON", "Cancel", IDCANCEL, 98, 36, 40, 14, Button},
};
const DlgTemplateDef Password = {Frame, 0, 0, 181, 56, "Password Entry", "Helv", 8, PasswordItems, 4};

const DlgItemDef GoToItems[] = {
    {"STATIC", "Enter a level number and password, or just a password.", -1, 9, 7, 132, 19, Text},
    {"EDIT", "", 100, 69, 30, 32, 12, Edit},
    {"EDIT", "", 101, 69, 46, 32, 12, Edit | ES_UPPERCASE},
    {"STATIC", "Level number:", -1, 16, 32, 51, 8, Right},
    {"STATIC", "Password:", -1, 16, 47, 51, 8, Right},
    {"BUTTON", "OK", IDOK, 27, 74, 40, 14, DefButton},
    {"BUTTON", "Cancel", IDCANCEL, 83, 74, 40, 14, Button},
};
const DlgTemplateDef GoTo = {Frame, 0, 0, 151, 94, "Go To Level", "Helv", 8, GoToItems, 7};

const DlgItemDef BestTimesItems[] = {
    {"LISTBOX", "", 100, 7, 49, 144, 81, LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {"STATIC", "Level number, seconds left, level score:", -1, 7, 36, 144, 8, Text},
    {"BUTTON", "OK", IDOK, 31, 138, 40, 14, DefButton},
    {"BUTTON", "Go To", 101, 87, 138, 40, 14, Button | WS_DISABLED},
    {"STATIC", "", 102, 7, 10, 142, 8, Text},
    {"STATIC", "", 103, 7, 23, 142, 8, Text},
};
const DlgTemplateDef BestTimes = {Frame, 0, 0, 159, 159, "Best Times", "Helv", 8, BestTimesItems, 6};

const ResourceDef Table[] = {
    {4, "QUIBSMENU", QuibsMenu, sizeof QuibsMenu / sizeof QuibsMenu[0]},
    {9, "QUIBSMENU", QuibsAccelerators, sizeof QuibsAccelerators / sizeof QuibsAccelerators[0]},
    {6, "STRINGS", Strings, sizeof Strings / sizeof Strings[0]},
    {5, "DLG_COMPLETE", &Complete, 1},
    {5, "DLG_PASSWORD", &Password, 1},
    {5, "DLG_GOTO", &GoTo, 1},
    {5, "DLG_BESTTIMES", &BestTimes, 1},
};

const ResourceRegistrar registrar(Table, sizeof Table / sizeof Table[0]);

}  // namespace
