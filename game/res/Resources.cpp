// The program's resources: the menu and its accelerators, the dialog templates and the strings.
// The pictures are embedded from the generated art (Pictures.cpp, written at build time).
#include "ResourceTable.h"
#include "ResourceIds.h"

namespace {

// The tree is kept as a flat list: the items after an MF_POPUP entry belong to it until one
// carries MF_END. On a popup itself MF_END closes the top row, which is why Help has both flags.
// An item added after Exit must take MF_END over from it.
const MenuItemDef QuibsMenu[] = {
    {MF_POPUP, 0, "&Game"},
    {0, CmdNewGame, "&New Game\tF2"},
    {0, CmdPause, "&Pause\tF3"},
    {0, CmdBestTimes, "Best &Times..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CmdExit, "E&xit"},
    {MF_POPUP, 0, "&Options"},
    {MF_CHECKED, CmdBackgroundMusic, "&Background Music"},
    {MF_CHECKED, CmdSoundEffects, "&Sound Effects"},
    {MF_CHECKED | MF_END, CmdColor, "&Color"},
    {MF_POPUP, 0, "&Level"},
    {0, CmdRestart, "&Restart\tCtrl+R"},
    {0, CmdNext, "&Next\tCtrl+N"},
    {0, CmdPrevious, "&Previous\tCtrl+P"},
    {MF_END, CmdGoTo, "&Go To..."},
    {MF_POPUP | MF_END, 0, "&Help"},
    {0, CmdContents, "&Contents\tF1"},
    {0, CmdHowToPlay, "&How to Play"},
    {0, CmdCommands, "C&ommands"},
    {0, CmdHowToUseHelp, "How to &Use Help"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, CmdAbout, "&About Quibbix..."},
};

// Without FVIRTKEY an entry matches a character code, and Ctrl with a letter gives the letter's
// place in the alphabet: R is the 18th, so 0x12. The menu's text after the tab is only a label, so
// a changed key must be changed in both tables.
const AccelDef QuibsAccelerators[] = {
    {0, 0x12, CmdRestart},  // Ctrl+R
    {0, 0x0E, CmdNext},  // Ctrl+N
    {0, 0x10, CmdPrevious},  // Ctrl+P
    {FVIRTKEY, VK_F1, CmdContents},
    {FVIRTKEY, VK_F2, CmdNewGame},
    {FVIRTKEY, VK_F3, CmdPause},
};

const StringDef Strings[] = {
    {256, "Quibs"},
    {257, "Quibbix"},
    {258, "Tiles, pictures, sounds and levels made by the Quibbix crew."},
};

// DS_SETFONT says that the template carries a point size and a face name; positions and sizes are
// in dialog units, which scale with that font.
constexpr DWORD Frame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
constexpr DWORD Text = SS_LEFT;
constexpr DWORD Centred = SS_CENTER;
constexpr DWORD Right = SS_RIGHT;
constexpr DWORD Button = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD DefButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD Edit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

const DlgItemDef CompleteItems[] = {
    {"STATIC", "", CompleteHeadlineId, 9, 7, 117, 8, Centred},
    {"STATIC", "", CompleteTimeBonusId, 9, 21, 117, 8, Centred},
    {"STATIC", "", CompleteLevelBonusId, 9, 35, 117, 8, Centred},
    {"STATIC", "", CompleteLevelScoreId, 9, 49, 117, 8, Centred},
    {"STATIC", "", CompleteTotalScoreId, 9, 63, 117, 8, Centred},
    {"STATIC", "", CompleteRecordId, 9, 77, 117, 19, Centred},
    {"BUTTON", "Onward!", CompleteOnwardId, 48, 99, 40, 14, DefButton},
};
// The 7 counts the entries of CompleteItems by hand and must follow the array when a control is
// added or removed.
const DlgTemplateDef Complete = {Frame, 0, 0, 136, 119, "Level Complete!", "Helv", 8, CompleteItems, 7};

const DlgItemDef PasswordItems[] = {
    {"EDIT", "", PromptEditId, 142, 9, 27, 12, Edit | ES_UPPERCASE},
    {"STATIC", "", PromptTextId, 9, 11, 132, 8, Text},
    {"BUTTON", "OK", IDOK, 42, 36, 40, 14, DefButton},
    {"BUTTON", "Cancel", IDCANCEL, 98, 36, 40, 14, Button},
};
const DlgTemplateDef Password = {Frame, 0, 0, 181, 56, "Password Entry", "Helv", 8, PasswordItems, 4};

const DlgItemDef GoToItems[] = {
    {"STATIC", "Enter a level number and password, or just a password.", -1, 9, 7, 132, 19, Text},
    {"EDIT", "", GoToLevelEditId, 69, 30, 32, 12, Edit},
    {"EDIT", "", GoToPasswordEditId, 69, 46, 32, 12, Edit | ES_UPPERCASE},
    {"STATIC", "Level number:", -1, 16, 32, 51, 8, Right},
    {"STATIC", "Password:", -1, 16, 47, 51, 8, Right},
    {"BUTTON", "OK", IDOK, 27, 74, 40, 14, DefButton},
    {"BUTTON", "Cancel", IDCANCEL, 83, 74, 40, 14, Button},
};
const DlgTemplateDef GoTo = {Frame, 0, 0, 151, 94, "Go To Level", "Helv", 8, GoToItems, 7};

// Go To is created disabled and cannot be pressed until it is enabled; LBS_NOTIFY makes the list
// report selections and double clicks to the dialog.
const DlgItemDef BestTimesItems[] = {
    {"LISTBOX", "", BestTimesListId, 7, 49, 144, 81,
     LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {"STATIC", "Level number, seconds left, level score:", -1, 7, 36, 144, 8, Text},
    {"BUTTON", "OK", IDOK, 31, 138, 40, 14, DefButton},
    {"BUTTON", "Go To", BestTimesGoToId, 87, 138, 40, 14, Button | WS_DISABLED},
    {"STATIC", "", BestTimesCountId, 7, 10, 142, 8, Text},
    {"STATIC", "", BestTimesScoreId, 7, 23, 142, 8, Text},
};
const DlgTemplateDef BestTimes = {Frame, 0, 0, 159, 159, "Best Times", "Helv", 8, BestTimesItems, 6};

// The first number is the resource type: 4 menu, 5 dialog, 6 strings, 9 accelerators. The menu and
// the accelerators share one name, so only the type tells them apart. A dialog counts as 1 because
// its template holds its own item count.
const ResourceDef Table[] = {
    {4, "QUIBSMENU", QuibsMenu, sizeof QuibsMenu / sizeof QuibsMenu[0]},
    {9, "QUIBSMENU", QuibsAccelerators, sizeof QuibsAccelerators / sizeof QuibsAccelerators[0]},
    {6, "STRINGS", Strings, sizeof Strings / sizeof Strings[0]},
    {5, CompleteDialogName, &Complete, 1},
    {5, PasswordDialogName, &Password, 1},
    {5, GoToDialogName, &GoTo, 1},
    {5, BestTimesDialogName, &BestTimes, 1},
};

// The constructor runs during static initialisation, so no call is needed to hand the table over;
// the arrays have static storage and stay valid until the program ends.
const ResourceRegistrar registrar(Table, sizeof Table / sizeof Table[0]);

}  // namespace
