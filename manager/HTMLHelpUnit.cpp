/*
 * Binds the HTML help library with dlopen and passes help commands to its one entry point. The
 * bound pointer is shared by all THTMLHelp objects, and each use tests it first, since the library
 * may be absent or unloaded. An object registers with the library when it is built and signs off
 * when it is destroyed; in between, ShowTopic builds a path and DoHtmlHelp sends it.
 */
#include "HTMLHelpUnit.h"

#include "Dialogs.h"
#include "Process.h"

#include <QEvent>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

namespace {

void* HelpModule = nullptr;
HtmlHelpProc HtmlHelpAProc = nullptr;
void* HtmlHelpWProc = nullptr;  // bound like the other and never called

std::string OwnFolder()
{
    char path[4096];
    // readlink writes no ending zero, so one byte is held back for the one added below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string s(path);
    return s.substr(0, s.find_last_of('/'));
}

// The unit's start and end: the library lives from before the main block to after it.
struct HelpUnit {
    HelpUnit() { LoadHelpLibrary(OwnFolder() + "/hhctrl.ocx"); }
    ~HelpUnit() { UnloadHelpLibrary(); }
} Unit;

}  // namespace

bool HelpLibraryBound() { return HtmlHelpAProc != nullptr; }

bool LoadHelpLibrary(const std::string& path)
{
    // Letting go of the previous library first keeps its handle from being lost, and leaves
    // nothing bound if the new load fails.
    UnloadHelpLibrary();
    HelpModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!HelpModule)
        return false;
    HtmlHelpAProc = reinterpret_cast<HtmlHelpProc>(dlsym(HelpModule, "HtmlHelpA"));
    HtmlHelpWProc = dlsym(HelpModule, "HtmlHelpW");
    return HtmlHelpAProc != nullptr;
}

void UnloadHelpLibrary()
{
    // The pointers are cleared before dlclose, so HelpLibraryBound never answers true for code
    // that is already unmapped.
    HtmlHelpAProc = nullptr;
    HtmlHelpWProc = nullptr;
    if (HelpModule)
        dlclose(HelpModule);
    HelpModule = nullptr;
}

THTMLHelp::THTMLHelp(QObject* owner) : QObject(owner)
{
    if (!HelpLibraryBound())
        return;
    FHandle = new QWidget;  // never shown; its events are offered to the help system
    FHandle->setAttribute(Qt::WA_DontShowOnScreen);
    FHandle->installEventFilter(this);
    // The library receives the address of FCookie to fill in; the destructor hands the value back
    // to end the same session.
    HtmlHelpAProc(0, nullptr, HH_INITIALIZE, reinterpret_cast<uintptr_t>(&FCookie));
    FInitialized = true;
}

THTMLHelp::~THTMLHelp()
{
    // The library may have been unloaded meanwhile (tests); then there is nobody to tell.
    if (FInitialized && HelpLibraryBound()) {
        CloseAll();
        HtmlHelpAProc(0, nullptr, HH_UNINITIALIZE, FCookie);
    }
    delete FHandle;
}

bool THTMLHelp::ShowTopic(const std::string& topic)
{
    FTopic = topic;
    std::string path = GetHelpPath();
    return DoHtmlHelp(path.c_str(), HH_DISPLAY_TOPIC, 0) != 0;
}

void THTMLHelp::CloseAll()
{
    // The destructor calls this, and an exception leaving a destructor would end the program.
    try {
        DoHtmlHelp(nullptr, HH_CLOSE_ALL, 0);
    } catch (const EHTMLHelp&) {
    }
}

std::string THTMLHelp::GetHelpPath() const
{
    if (FFileName.empty())
        return {};
    // File "QXLM.chm", topic "a.htm" and window type "main" give "QXLM.chm::/a.htm>main"; an empty
    // topic or type drops its part with the separator.
    std::string path = FFileName;
    if (!FTopic.empty())
        path += "::/" + FTopic;
    if (!FWindowType.empty())
        path += ">" + FWindowType;
    return path;
}

HelpWindow THTMLHelp::DoHtmlHelp(const char* file, unsigned command, uintptr_t data)
{
    // The test uses FFileName because the file argument may carry a topic and window type, which
    // name no file on disk.
    if (file && !FileExists(FFileName))
        throw EHTMLHelpFileNotFound("The help file could not be found.");
    if (!HelpLibraryBound())
        throw EHTMLHelpNotInstalled(
            "The HTML Help Viewer is not installed. Download it from the QXTools download page, "
            "https://www.qxtools.example/download");
    // Window handles here are QWidget pointers cast to HelpWindow, both the owner handed in and
    // the window returned.
    HelpWindow window = HtmlHelpAProc(reinterpret_cast<HelpWindow>(FHandle), file, command, data);
    if (window && FMaximizeOnShow)
        reinterpret_cast<QWidget*>(window)->showMaximized();
    return window;
}

bool THTMLHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FHandle || !HelpLibraryBound())
        return QObject::eventFilter(watched, event);
    bool handled = false;
    RunHandler([&] {
        HelpMessage message{reinterpret_cast<HelpWindow>(FHandle), unsigned(event->type()), 0, 0};
        handled = HtmlHelpAProc(0, nullptr, HH_PRETRANSLATEMESSAGE, reinterpret_cast<uintptr_t>(&message)) != 0;
    });
    return handled || QObject::eventFilter(watched, event);
}
