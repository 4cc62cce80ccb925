// The entry point of Quibs.exe.
#include "plxaux.h"
#include "windows/Shell.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int showCommand)
{
    if (PlxStartup(536) == 0)
        return 0;
    if (!previous && !RegisterWindowClasses(instance))
        return 0;
    if (!CreateGameWindows(instance, showCommand)) {
        ReleaseAfterMessageLoop();  // what a shutdown during creation left
        return 0;
    }
    Shell.MessageLoopStarted = 1;
    RunMessageLoop();
    ReleaseAfterMessageLoop();
    return 0;
}

#ifndef QX_NO_MAIN
// The multimedia library is opened, and its device set up, while the window comes up.
int main(int argc, char** argv) { return RunWinMain(argc, argv, WinMain, {"MMSYSTEM.DLL"}); }
#endif
