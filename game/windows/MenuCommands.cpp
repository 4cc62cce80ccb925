/*
 * Carries out the main window's menu commands, which also arrive from accelerators and as messages
 * sent by the shell. OnMenuCommand reads the current level once, then switches on the command.
 * Commands that open a dialog pause the game around it, and the toggles flip a shared variable,
 * then bring the menu's check mark, and for music, sound and colour the stored setting, into line
 * with it. Level changes go through StartLevel, for next and previous only after the password
 * question is passed.
 */
#include "windows/MenuCommands.h"

#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "flow/Flow.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "plxaux.h"
#include "settings/Settings.h"
#include "sound/Sound.h"
#include "windows/InfoPanel.h"
#include "windows/Shell.h"
#include "windows/View.h"

namespace {

const char* const NewGameQuestion =
    "Starting a new game will begin you back at level 1, reset your score to zero, and forget the passwords to "
    "any levels you have visited.\nIs this what you want?";

void CheckItem(HWND window, UINT id, bool on)
{
    CheckMenuItem(MainMenu, id, on ? MF_CHECKED : MF_UNCHECKED);
    DrawMenuBar(window);
}

void Help(HWND window, WORD command, const char* keyword)
{
    // Shutdown reads this to decide whether the help program must be told to quit.
    Shell.HelpUsed = 1;
    PlxHelp(ProgramInstance, window, command, keyword ? DWORD(PtrParam(keyword)) : 0);
}

bool MayEnter(HWND window, int16_t level) { return AskLevelPassword(window, level) != 0; }

// Flips between monochrome and colour. The change holds only if a tile sheet for the new mode
// loads; otherwise the old mode comes back and the old sheet stays in use.
void SwitchColor(HWND window)
{
    int16_t remembered = View.ColorMode;
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    // With the mouse captured, other windows get no chance to replace the wait cursor during the
    // load.
    SetCapture(window);
    HCURSOR previous = SetCursor(wait);
    // From monochrome the display alone decides, whatever its colour count.
    if (View.ColorMode == MonochromeMode)
        DetectDisplay(0);
    else
        View.ColorMode = MonochromeMode;
    HBITMAP sheet = 0;
    if (LoadTileSheet(ProgramInstance, &sheet, 1) && sheet) {
        // Selecting the new sheet pushes the old one out of the memory context, and only then may
        // the old one be deleted.
        HGDIOBJ old = SelectObject(View.MemoryDC, sheet);
        if (old)
            DeleteObject(old);
        View.TileSheet = sheet;
        InvalidateRect(Windows.BoardWindow, nullptr, FALSE);
        InvalidateRect(PanelWindows.InventoryWindow, nullptr, FALSE);
        if (HintWindow)
            InvalidateRect(HintWindow, nullptr, FALSE);
    } else {
        View.ColorMode = remembered;
    }
    // Runs after success and failure alike, so the setting and the check mark follow the mode
    // really in effect.
    WriteSetting(SettingColor, View.ColorMode != MonochromeMode ? 1 : 0);
    CheckItem(window, CmdColor, View.ColorMode != MonochromeMode);
    SetCursor(previous);
    ReleaseCapture();
}

}  // namespace

LRESULT OnMenuCommand(HWND window, UINT message, WPARAM command, LPARAM lParam)
{
    int16_t level = CurrentLevel();
    switch (command) {
    case CmdAbout:
        PauseGame();
        PlxShowAbout(ProgramInstance, window);
        ResumeGame();
        return 0;
    case CmdExit:
        ShowWindow(window, SW_HIDE);
        DestroyWindow(window);
        return 0;
    case CmdContents: Help(window, PlxHelpKey, "Contents"); return 0;
    case CmdIgnorePasswords:
        Shell.IgnorePasswords = Shell.IgnorePasswords ? 0 : 1;
        CheckItem(window, CmdIgnorePasswords, Shell.IgnorePasswords != 0);
        return 0;
    case CmdHowToUseHelp: Help(window, PlxHelpHelpOnHelp, nullptr); return 0;
    case CmdNext:
        if (MayEnter(window, int16_t(level + 1)))
            StartLevel(int16_t(level + 1), 0);
        return 0;
    case CmdPrevious:
        // There is no level before 1; the test also spares the player the password question there.
        if (level > 1 && MayEnter(window, int16_t(level - 1)))
            StartLevel(int16_t(level - 1), 0);
        return 0;
    case CmdRestart: StartLevel(level, 1); return 0;
    case CmdNewGame:
        // With a highest level of 1 there is no progress to lose, so the game restarts without
        // asking.
        if (ReadSetting(SettingHighestLevel) != 1 &&
            ShowGameMessage(Windows.MainWindow, NewGameQuestion, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return 0;
        {
            // The progress forgotten and level 1's visit: one save.
            SettingsBatch batch;
            // Progress and score are cleared before StartLevel, so level 1 begins from the reset
            // state. The batch ends with this block.
            ResetProgress();
            CurrentScore = 0;
            StartLevel(1, 0);
        }
        return 0;
    case CmdBestTimes:
        PauseGame();
        DialogBox(ProgramInstance, BestTimesDialogName, Windows.MainWindow, BESTTIMESMSGPROC);
        ResumeGame();
        return 0;
    case CmdPause:
        // The command goes by the pause count and keeps no flag of its own, so it lifts a pause
        // whenever one is held.
        if (PauseCount > 0) {
            ResumeMusic();
            ResumeGame();
        } else {
            SuspendMusic();
            PauseGame();
        }
        return 0;
    case CmdBackgroundMusic:
        Sound.MusicOn = Sound.MusicOn ? 0 : 1;
        if (!Sound.MusicOn)
            StopMusic();
        else
            PlayLevelMusic(level);
        // PlayLevelMusic may have switched the music off again; the setting takes what is left.
        WriteSetting(SettingMidi, Sound.MusicOn);
        CheckItem(window, CmdBackgroundMusic, Sound.MusicOn != 0);
        return 0;
    case CmdSoundEffects:
        Sound.SoundsOn = Sound.SoundsOn ? 0 : 1;
        WriteSetting(SettingSounds, Sound.SoundsOn);
        CheckItem(window, CmdSoundEffects, Sound.SoundsOn != 0);
        // The sound confirms switching on; switching off stays silent.
        if (Sound.SoundsOn)
            PlaySoundEffect(SoundOnSound, 1);
        return 0;
    case CmdGoTo: {
        PauseGame();
        int result = DialogBox(ProgramInstance, GoToDialogName, Windows.MainWindow, GOTOLEVELMSGPROC);
        ResumeGame();
        // The level is read again after the dialog, and choosing the one already being played does
        // not restart it.
        if (result == 1 && GoToChosenLevel != CurrentLevel())
            StartLevel(GoToChosenLevel, 0);
        return 0;
    }
    case CmdHowToPlay: Help(window, PlxHelpKey, "How To Play"); return 0;
    case CmdCommands: Help(window, PlxHelpKey, "Commands"); return 0;
    case CmdColor: SwitchColor(window); return 0;
    default: return DefWindowProc(window, message, command, lParam);
    }
}
