// The program shell: classes, windows, the main, board and info-panel procedures, the game's
// message box, the background and frames of the main window, and the one shutdown path.
#include "windows/Shell.h"

#include "board/GameState.h"
#include "flow/Flow.h"
#include "play/HeroMoves.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "plxaux.h"
#include "settings/Settings.h"
#include "sound/Sound.h"
#include "windows/InfoPanel.h"
#include "windows/MenuCommands.h"
#include "dialogs/Dialogs.h"
#include "windows/View.h"

HINSTANCE ProgramInstance = 0;
HMENU MainMenu = 0;
HACCEL Accelerators = 0;
GameWindows Windows;
InfoPanelWindows PanelWindows;
// The bitmap the memory context was created with. Shutdown selects it again so that the tile sheet
// is free to be deleted.
HBITMAP PreviousMemoryBitmap = 0;
ShellState Shell;

namespace {

// WS_CLIPCHILDREN keeps the background picture from being painted over the board and the info
// panel.
constexpr DWORD MainStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD CounterStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr UINT McmNotifySuccessful = 1;

// Set by the shutdown path; the memory it names is released once the message loop has ended, so
// that code still running below a nested loop (a dialog inside a tick) never sees it freed.
bool ReleasePending = false;

bool IsMinimizeCommand(int show)
{
    return show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE;
}

// A key press or click takes the start-of-level banner down and lets play go on.
void TakeBannerDown()
{
    if (!Game || !Game->BannerShown)
        return;
    // The flag is cleared before the busy state is left, so one banner gives exactly one
    // LeaveBusy, however many keys and clicks follow.
    Game->BannerShown = 0;
    InvalidateRect(Windows.BoardWindow, nullptr, FALSE);
    // Paints at once, so the board is clear of the banner before the key or click takes effect.
    UpdateWindow(Windows.BoardWindow);
    LeaveBusy();
}

// Collects three keys pressed with Control held. They need not be down together: each press adds
// its bit, 1, 2 or 4, and the mask reaches 7 when all three have been seen.
void NoteChordKey(HWND hwnd, WPARAM key)
{
    if (GetKeyState(VK_CONTROL) >= 0)
        return;
    // Either of the two codes in a row counts as that key.
    for (int k = 0; k < 3; ++k)
        if (int(key) == ChordKeys[k][0] || int(key) == ChordKeys[k][1])
            Shell.ChordMask = int16_t(Shell.ChordMask | (1 << k));
    if (Shell.ChordMask != 7 || Shell.IgnorePasswordsItemAdded)
        return;
    HMENU game = GetSubMenu(MainMenu, 0);
    // The mask stays at 7, so a later key press with Control tries again.
    if (!game)
        return;
    AppendMenu(game, MF_STRING, CmdIgnorePasswords, "&Ignore Passwords");
    Shell.IgnorePasswordsItemAdded = 1;
    // Sent after the item exists, because the command toggles the switch and sets the check mark
    // on that item.
    SendMessage(hwnd, WM_COMMAND, CmdIgnorePasswords, 0);
}

LRESULT OnKeyDown(HWND hwnd, WPARAM key)
{
    // Any key does this, even one that moves nothing. An arrow key that clears the banner also
    // makes its move.
    TakeBannerDown();
    int dx = 0, dy = 0;
    switch (key) {
    // Goes the same way as the system menu's command, so OnSysCommand applies the pause.
    case VK_ESCAPE: PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); return 0;
    case VK_LEFT: dx = -1; break;
    case VK_UP: dy = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_DOWN: dy = 1; break;
    default: NoteChordKey(hwnd, key); return 0;
    }
    HDC dc = GetDC(Windows.BoardWindow);
    if (!dc)
        return 0;
    MoveHero(dc, int16_t(dx), int16_t(dy), 1, 1);
    ReleaseDC(Windows.BoardWindow, dc);
    return 0;
}

void SaveKeyboardDelay()
{
    // On failure the earlier saved value stays, including the mark that nothing was saved.
    WORD delay = 0;
    if (SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &delay, 0))
        Shell.SavedKeyboardDelay = delay;
}

void RestoreKeyboardDelay()
{
    // Nothing was saved yet: the delay was never changed, so there is nothing to put back.
    if (Shell.SavedKeyboardDelay != 0xFFFF)
        SystemParametersInfo(SPI_SETKEYBOARDDELAY, Shell.SavedKeyboardDelay, nullptr, 0);
}

LRESULT OnActivateApp(HWND hwnd, bool active)
{
    // The activation lifts only the pause that the loss of activation put on. Minimizing and
    // restoring bring activation changes of their own, in an order the desktop chooses; resuming on
    // each of them would also lift a pause of the minimize command or of the player (Pause, F3).
    if (active) {
        if (Shell.PausedByDeactivation) {
            Shell.PausedByDeactivation = 0;
            ResumeMusic();
            ResumeGame();
        }
    } else if (Shell.MessageLoopStarted && !IsIconic(hwnd) && !Shell.PausedByDeactivation) {
        // Remembered so that the next activation lifts exactly this pause. Losing activation
        // before the message loop starts, or as an icon, adds none.
        Shell.PausedByDeactivation = 1;
        SuspendMusic();
        PauseGame();
    }
    if (View.IsWindows31) {
        if (active) {
            // The player's own delay is read before it is set to 0; the other way round, 0 would
            // be saved and later restored as theirs. The zero delay holds only while the game is
            // active.
            SaveKeyboardDelay();
            SystemParametersInfo(SPI_SETKEYBOARDDELAY, 0, nullptr, 0);
        } else {
            RestoreKeyboardDelay();
        }
    }
    return 0;
}

void OnSysCommand(HWND hwnd, WPARAM command)
{
    // The system uses the low four bits of the command itself, so they are masked off before
    // comparing.
    WPARAM sc = command & 0xFFF0;
    // A minimize of a window that is already an icon would hold a pause no restore can lift.
    if (sc == SC_MINIMIZE && !IsIconic(hwnd)) {
        SuspendMusic();
        // Runs before DefWindowProc changes the window, so IsIconic above still reports the old
        // state. Each pause made here is matched by one resume on restore.
        PauseGame();
    } else if ((sc == SC_RESTORE || sc == SC_MAXIMIZE) && IsIconic(hwnd)) {
        ResumeMusic();
        ResumeGame();
    }
}

void NotEnoughMemory()
{
    MessageBox(0, "There is not enough memory to load Quibbix.", GameCaption, MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
}

// Returning -1 makes CreateWindow fail, which CreateGameWindows reports as 0. The window is then
// destroyed, so Shutdown has to cope with whatever part of this setup was reached.
LRESULT OnCreate(HWND hwnd)
{
    // Stored here already, because CreateWindow has not returned yet and code called below may
    // need the handle.
    Windows.MainWindow = hwnd;
    Accelerators = LoadAccelerators(ProgramInstance, "QuibsMenu");
    if (!Accelerators || !LoadTileSheet(ProgramInstance, &View.TileSheet, 0)) {
        NotEnoughMemory();
        return -1;
    }
    HDC dc = GetDC(hwnd);
    if (!dc) {
        NotEnoughMemory();
        return -1;
    }
    View.MemoryDC = CreateCompatibleDC(dc);
    ReleaseDC(hwnd, dc);
    if (!View.MemoryDC) {
        NotEnoughMemory();
        return -1;
    }
    // The sheet stays selected between paints; code that borrows the memory context must put it
    // back.
    PreviousMemoryBitmap = SelectObject(View.MemoryDC, View.TileSheet);
    ClearGameState(1);
    // The switches are read before LoadMultimedia, which may force them off for a missing device.
    // The check marks below then show what is left.
    Sound.MusicOn = ReadSetting(SettingMidi);
    Sound.SoundsOn = ReadSetting(SettingSounds);
    LoadMultimedia();
    LoadMediaPaths();
    bool midi = Sound.MidiDevicePresent;
    bool wave = Sound.WaveDevicePresent;
    CheckMenuItem(MainMenu, CmdBackgroundMusic, Sound.MusicOn ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(MainMenu, CmdSoundEffects, Sound.SoundsOn ? MF_CHECKED : MF_UNCHECKED);
    EnableMenuItem(MainMenu, CmdBackgroundMusic, midi ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(MainMenu, CmdSoundEffects, wave ? MF_ENABLED : MF_GRAYED);
    DrawMenuBar(hwnd);
    return 0;
}

// Releases what OnCreate and the level start acquired. The order matters: music stops while its
// library is still bound, and bitmaps leave the memory context before they are deleted.
void Shutdown(HWND hwnd)
{
    StopGameTimer(GameTimer);
    StopMusic();
    // Level 0: no level was ever read (the main window failed while being created), so the
    // stored level stays as it was.
    if (Game && Game->Level != 0)
        WriteSetting(SettingCurrentLevel, Game->Level);
    ReleasePending = true;  // the object lists and GameState go after the message loop
    if (Shell.HelpUsed)
        PlxHelp(ProgramInstance, hwnd, PlxHelpQuit, 0);
    // A bitmap cannot be deleted while it is selected, so the original one takes the sheet's place
    // first.
    if (View.MemoryDC)
        SelectObject(View.MemoryDC, PreviousMemoryBitmap);
    if (View.TileSheet)
        DeleteObject(View.TileSheet);
    View.TileSheet = 0;
    FreeDigitImages();
    if (View.MemoryDC)
        DeleteDC(View.MemoryDC);
    View.MemoryDC = 0;
    ReleaseMedia();
    UnloadMultimedia();
    if (View.IsWindows31)
        RestoreKeyboardDelay();
    // Ends RunMessageLoop, after which ReleaseAfterMessageLoop frees the game state.
    PostQuitMessage(0);
}

HWND CreateChild(LPCSTR cls, DWORD style, int x, int y, int w, int h, HWND parent, int id)
{
    return CreateWindow(cls, nullptr, style, x, y, w, h, parent, HMENU(id), ProgramInstance, nullptr);
}

}  // namespace

// Must succeed before CreateGameWindows, which creates windows by these class names. The first
// class that fails ends the registration with FALSE.
BOOL RegisterWindowClasses(HINSTANCE instance)
{
    struct ClassDef {
        const char* name;
        UINT style;
        WNDPROC proc;
        bool icon;
        LPCSTR cursor;
        int16_t extra;
    };
    const ClassDef defs[] = {
        {"MainClass", CS_BYTEALIGNCLIENT, MAINWNDPROC, true, IDC_ARROW, 0},
        {"BoardClass", CS_DBLCLKS, BOARDWNDPROC, false, IDC_CROSS, 0},
        {"InfoClass", CS_DBLCLKS, INFOWNDPROC, false, IDC_ARROW, 0},
        {"CounterClass", CS_DBLCLKS, COUNTERWNDPROC, false, IDC_ARROW, CounterExtraBytes},
        {"InventoryClass", CS_DBLCLKS, INVENTORYWNDPROC, false, IDC_ARROW, 0},
        {"HintClass", CS_DBLCLKS, HINTWNDPROC, false, IDC_ARROW, 0},
    };
    for (const ClassDef& d : defs) {
        WNDCLASS wc{};
        wc.style = d.style;
        wc.lpfnWndProc = d.proc;
        // Only counters ask for extra bytes: four, for the value word at offset 0 and the flags
        // word at offset 2.
        wc.cbWndExtra = d.extra;
        wc.hInstance = instance;
        wc.hIcon = d.icon ? LoadIcon(instance, MAKEINTRESOURCE(ProgramIconId)) : 0;
        wc.hCursor = LoadCursor(0, d.cursor);
        wc.hbrBackground = GetStockObject(BLACK_BRUSH);
        wc.lpszClassName = d.name;
        if (!RegisterClass(&wc))
            return FALSE;
    }
    return TRUE;
}

int16_t CreateGameWindows(HINSTANCE instance, int showCommand)
{
    ProgramInstance = instance;
    MainMenu = LoadMenu(instance, "QuibsMenu");
    // Comes before the main window is created, since WM_CREATE already clears the game state.
    if (!AllocGameState())
        return 0;
    SeedRandom(GetTickCount() & 0xFFFF);
    DetectDisplay(1);

    RECT r;
    SetRect(&r, 0, 0, 2 * View.LeftMargin + 448, 2 * View.TopMargin + 288);
    // Turns the client size into the outer size. Left and top become negative, so width and height
    // are taken as differences.
    AdjustWindowRect(&r, MainStyle, MainMenu != 0);
    Windows.MainWindow = CreateWindow("MainClass", GameCaption, MainStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                      r.right - r.left, r.bottom - r.top, 0, MainMenu, instance, nullptr);
    if (!Windows.MainWindow)
        return 0;
    // The child windows in the order they are made; each parent is made before its children.
    const struct {
        // Handles are held by address, as the info panel's own handle does not exist yet when this
        // table is built. The loop reads each parent only when its turn comes.
        HWND* window;
        LPCSTR cls;
        DWORD style;
        int x, y, w, h;
        HWND* parent;
        int id;
    } children[] = {
        {&Windows.BoardWindow, "BoardClass", WS_CHILD | WS_VISIBLE, View.LeftMargin, View.TopMargin, 288, 288,
         &Windows.MainWindow, BoardWindowId},
        {&PanelWindows.InfoWindow, "InfoClass", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, View.LeftMargin + 307,
         View.TopMargin - 6, 154, 300, &Windows.MainWindow, InfoWindowId},
        {&PanelWindows.LevelCounterWindow, "CounterClass", CounterStyle, 45, 34, 55, 29, &PanelWindows.InfoWindow,
         LevelCounterId},
        {&PanelWindows.TimeCounterWindow, "CounterClass", CounterStyle, 45, 96, 55, 29, &PanelWindows.InfoWindow,
         TimeCounterId},
        {&PanelWindows.QuibsCounterWindow, "CounterClass", CounterStyle, 45, 186, 55, 29, &PanelWindows.InfoWindow,
         QuibsCounterId},
        {&PanelWindows.InventoryWindow, "InventoryClass", CounterStyle, 13, 221, 128, 64, &PanelWindows.InfoWindow,
         InventoryWindowId},
    };
    for (const auto& c : children) {
        *c.window = CreateChild(c.cls, c.style, c.x, c.y, c.w, c.h, *c.parent, c.id);
        if (!*c.window)
            return 0;
    }

    // A start as an icon begins paused. The counts are raised directly, and the resume in
    // OnSysCommand on restore is the counterpart.
    if (IsMinimizeCommand(showCommand)) {
        BusyCount = int16_t(BusyCount + 1);
        PauseCount = int16_t(PauseCount + 1);
    }
    ShowWindow(Windows.MainWindow, showCommand);
    UpdateWindow(Windows.MainWindow);

    // A stored level below 1 starts at 1, and so does one above 1 that is not open to the player.
    int16_t level = ReadSetting(SettingCurrentLevel);
    if (level < 1)
        level = 1;
    CurrentScore = ReadLongSetting(SettingCurrentScore);
    if (CurrentScore < 0)
        CurrentScore = 0;
    if (level > 1 && !IsLevelOpen(level))
        level = 1;
    StartLevel(level, 0);
    return 1;
}

int RunMessageLoop()
{
    MSG msg{};
    // GetMessage waits when nothing is pending, so an idle game costs no processor time.
    while (GetMessage(&msg, 0, 0, 0)) {
        // Accelerators come first: a key that matches becomes a command for the main window and
        // must not also arrive as a key press.
        if (TranslateAccelerator(Windows.MainWindow, Accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int16_t(msg.wParam);
}

// Does nothing unless Shutdown has run. The flag is cleared first, so a second call returns at
// once, and the object lists go while the game state still exists.
void ReleaseAfterMessageLoop()
{
    if (!ReleasePending)
        return;
    ReleasePending = false;
    if (Game) {
        FreeObjectLists();
        FreeGameState();
    }
}

LRESULT MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_DESTROY: Shutdown(hwnd); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        PaintMainBackground(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_WININICHANGE:
        if (View.IsWindows31) {
            auto* section = static_cast<const char*>(ParamPtr(lParam));
            // A null section does not say what changed, so the delay is read again in that case
            // too.
            if (!section || lstrcmpi(section, "KeyboardDelay") == 0)
                SaveKeyboardDelay();
        }
        return 0;
    case WM_ACTIVATEAPP: return OnActivateApp(hwnd, wParam != 0);
    case WM_KEYDOWN: return OnKeyDown(hwnd, wParam);
    case WM_COMMAND: return OnMenuCommand(hwnd, message, wParam, lParam);
    // The order matters: OnSysCommand needs the state from before the default procedure minimizes
    // or restores the window.
    case WM_SYSCOMMAND: OnSysCommand(hwnd, wParam); return DefWindowProc(hwnd, message, wParam, lParam);
    case MM_MCINOTIFY:
        // Other notifications, such as one for aborted play, do not restart the music.
        if (wParam == McmNotifySuccessful)
            ReplayMidi();
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT BOARDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        PaintBoard(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER: return OnGameTimer(wParam);
    case WM_LBUTTONDOWN:
        TakeBannerDown();
        if (!Game)
            return 0;
        // The click that takes the banner down also sets the target.
        Game->MouseTargetOn = 1;
        // Pixels become tiles, then board coordinates: a click at x = 100 is view column 3, and
        // with an origin of 5 and no shift the target is column 8.
        Game->MouseTargetX = int16_t(LOWORD(DWORD(lParam)) / 32 + Game->ViewOriginX + Game->ViewShiftX);
        Game->MouseTargetY = int16_t(HIWORD(DWORD(lParam)) / 32 + Game->ViewOriginY + Game->ViewShiftY);
        // A move still waiting from the keyboard is dropped in favour of the new target.
        Game->QueuedMove = 0;
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT INFOWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBITMAP picture = LoadBitmap(ProgramInstance, "INFOWND");
    if (picture && View.MemoryDC) {
        SelectObject(View.MemoryDC, picture);
        BitBlt(dc, 0, 0, 154, 300, View.MemoryDC, 0, 0, SRCCOPY);
        // Tile drawing expects the sheet in this context, and the picture must be out of it before
        // it is deleted below.
        SelectObject(View.MemoryDC, View.TileSheet);
    } else {
        HBRUSH grey = GetStockObject(LTGRAY_BRUSH);
        // Without the picture the panel is filled with plain grey, so the counters still stand on
        // a painted ground.
        FillRect(dc, &ps.rcPaint, grey ? grey : GetStockObject(BLACK_BRUSH));
    }
    if (picture)
        DeleteObject(picture);
    EndPaint(hwnd, &ps);
    return 0;
}

int ShowGameMessage(HWND owner, LPCSTR text, UINT type)
{
    // The box runs a message loop of its own, in which the game's messages still arrive, so the
    // busy state is held until it closes.
    EnterBusy();
    if (Sound.SoundsOn)
        MessageBeep(type & MB_ICONMASK);
    int answer = MessageBox(owner, text, GameCaption, type);
    LeaveBusy();
    return answer;
}

void PaintMainBackground(HWND mainWindow, const PAINTSTRUCT* ps)
{
    HDC dc = ps->hdc;
    const RECT& area = ps->rcPaint;
    HBITMAP picture = LoadBitmap(ProgramInstance, "BACKGROUND");
    BITMAP bm{};
    // The size test also protects the divisions below from a zero width or height.
    if (picture && View.MemoryDC && GetObject(picture, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
        HGDIOBJ previous = SelectObject(View.MemoryDC, picture);
        // Starts at the picture edge at or before the damaged area, so partial repaints line up
        // with earlier ones: with a width of 64 and a left edge of 150, the first copy goes to x =
        // 128.
        for (int x = area.left / bm.bmWidth * bm.bmWidth; x < area.right; x += bm.bmWidth)
            for (int y = area.top / bm.bmHeight * bm.bmHeight; y < area.bottom; y += bm.bmHeight)
                BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, View.MemoryDC, 0, 0, SRCCOPY);
        SelectObject(View.MemoryDC, previous);
    } else {
        FillRect(dc, &area, GetStockObject(BLACK_BRUSH));
    }
    if (picture)
        DeleteObject(picture);
    RECT board;
    SetRect(&board, View.LeftMargin, View.TopMargin, View.LeftMargin + 288, View.TopMargin + 288);
    DrawFlatFrame(dc, &board, 2);
    // The flat frame has used the two pixels around the board, so the bevel starts outside them.
    // Both together take 6 pixels on each side, which matches the info panel's top edge at 6 above
    // the board and its height of 300.
    InflateRect(&board, 2, 2);
    DrawBevelFrame(dc, &board, 4, 1);
}

namespace {
// Draws one-pixel rings outward, leaving the rectangle's inside untouched: a left edge at 10 and a
// right edge at 20 give a first ring from 9 to 21.
void DrawRings(HDC dc, const RECT* rect, int16_t rings, HBRUSH light, HBRUSH dark)
{
    if (!rect)
        return;
    RECT r = *rect;
    HGDIOBJ old = SelectObject(dc, light);
    for (int i = 0; i < rings; ++i) {
        InflateRect(&r, 1, 1);
        SelectObject(dc, light);
        // The top and left lines stop one pixel short, so the top right and bottom left corners
        // belong to the dark lines.
        PatBlt(dc, r.left + 1, r.top, r.right - r.left - 2, 1, PATCOPY);
        PatBlt(dc, r.left, r.top, 1, r.bottom - r.top - 1, PATCOPY);
        SelectObject(dc, dark);
        PatBlt(dc, r.left, r.bottom - 1, r.right - r.left - 1, 1, PATCOPY);
        PatBlt(dc, r.right - 1, r.top, 1, r.bottom - r.top, PATCOPY);
    }
    // The caller gets its brush back.
    if (old)
        SelectObject(dc, old);
}
}  // namespace

// Raised puts white on the top and left; sunken swaps the two brushes.
void DrawBevelFrame(HDC dc, const RECT* rect, int16_t rings, int16_t raised)
{
    HBRUSH white = GetStockObject(WHITE_BRUSH), grey = GetStockObject(GRAY_BRUSH);
    DrawRings(dc, rect, rings, raised ? white : grey, raised ? grey : white);
}

void DrawFlatFrame(HDC dc, const RECT* rect, int16_t rings)
{
    HBRUSH light = GetStockObject(LTGRAY_BRUSH);
    // One brush for both roles makes the rings plain.
    DrawRings(dc, rect, rings, light, light);
}
