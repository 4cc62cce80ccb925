// Modules loaded at run time, by name, from the program's folder.
#include <QFontDatabase>
#include <QGuiApplication>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Internal.h"

using namespace w16;

// ---------------------------------------------------------------------------------------------
// Modules.
static std::map<HINSTANCE, void*>& Modules()
{
    static std::map<HINSTANCE, void*> m;
    return m;
}

static std::string ProgramDir()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

// The files a module name stands for, in the order they are tried.
static std::vector<std::string> ModuleFiles(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return {name};
    std::string base = Lower(name.c_str());
    if (auto dot = base.rfind('.'); dot != std::string::npos)
        base.resize(dot);
    std::vector<std::string> files;
    for (const std::string& dir : {ProgramDir(), std::string(".")}) {
        files.push_back(dir + "/lib" + base + ".so");
        files.push_back(dir + "/" + base + ".so");
    }
    return files;
}

// Bound lazily, as a program's own libraries are: what the module itself imports is bound at
// once where it asks for that when linked (the multimedia library does), and the libraries it
// pulls in bind a function at its first call.
static void* OpenModule(const std::string& name)
{
    for (const std::string& file : ModuleFiles(name))
        if (void* lib = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL))
            return lib;
    return nullptr;
}

// The preloading thread: while the toolkit connects to the display and the program makes its
// first window, it opens the modules the program will load and runs their set-up (ModuleStartup,
// where a module exports it), reads the font configuration and, once the toolkit has started,
// fills the toolkit's font database, which the first window's text needs. Every LoadLibrary waits
// for the modules, so a module is only used once its set-up is over; the thread's own handles stay
// open, so a later load finds the module in memory.
namespace {
struct Preloading {
    std::thread thread;
    std::vector<void*> modules;
    std::mutex mutex;
    std::condition_variable changed;
    bool modulesReady = false;
    bool toolkitUp = false;

    void Tell(bool Preloading::*flag)
    {
        std::lock_guard lock(mutex);
        this->*flag = true;
        changed.notify_all();
    }
    void WaitFor(bool Preloading::*flag)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this, flag] { return this->*flag; });
    }
    void WaitForModules()
    {
        if (thread.joinable())
            WaitFor(&Preloading::modulesReady);
    }
    void Join()
    {
        Tell(&Preloading::toolkitUp);  // also where the program ends before the toolkit has started
        if (thread.joinable())
            thread.join();
    }
    ~Preloading() { Join(); }
};
Preloading& Preload()
{
    static Preloading p;
    return p;
}
}  // namespace

void w16::PreloadModules(std::vector<std::string> names)
{
    Preloading& p = Preload();
    if (p.thread.joinable())
        return;
    p.thread = std::thread([names = std::move(names), &p] {
        for (const std::string& name : names) {
            void* lib = OpenModule(name);
            if (!lib)
                continue;
            p.modules.push_back(lib);
            if (auto startup = reinterpret_cast<void (*)()>(dlsym(lib, "ModuleStartup")))
                startup();
        }
        p.Tell(&Preloading::modulesReady);
        // The toolkit reads the same configuration when it first lays out text; fontconfig keeps
        // one, whichever thread reads it first. The font database may be read from any thread
        // once the application exists.
        FcInit();
        p.WaitFor(&Preloading::toolkitUp);
        if (QGuiApplication::instance())
            QFontDatabase::families();
    });
}

void w16::ToolkitStarted() { Preload().Tell(&Preloading::toolkitUp); }

void w16::JoinModulePreload() { Preload().Join(); }

HINSTANCE LoadLibrary(LPCSTR name)
{
    if (!name || !*name)
        return 2;
    Preload().WaitForModules();
    void* lib = OpenModule(name);
    if (!lib)
        return 2;  // file not found
    HINSTANCE h = NewHandle(Kind::Module);
    if (!h) {
        dlclose(lib);
        return 8;
    }
    Modules()[h] = lib;
    return h;
}
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name)
{
    auto it = Modules().find(module);
    if (it == Modules().end() || !name)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(it->second, name));
}
void FreeLibrary(HINSTANCE module)
{
    auto it = Modules().find(module);
    if (it == Modules().end())
        return;
    dlclose(it->second);
    Modules().erase(it);
    FreeHandle(module);
    Observe("FreeLibrary", module);
}
UINT SetErrorMode(UINT mode)
{
    UINT old = S().errorMode;
    S().errorMode = mode;
    return old;
}
