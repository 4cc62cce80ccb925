// Modules loaded at run time, by name, from the program's folder.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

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

HINSTANCE LoadLibrary(LPCSTR name)
{
    if (!name || !*name)
        return 2;
    std::string n = name;
    std::vector<std::string> candidates;
    if (n.find('/') != std::string::npos) {
        candidates.push_back(n);
    } else {
        std::string base = Lower(name);
        if (auto dot = base.rfind('.'); dot != std::string::npos)
            base.resize(dot);
        for (const std::string& dir : {ProgramDir(), std::string(".")}) {
            candidates.push_back(dir + "/lib" + base + ".so");
            candidates.push_back(dir + "/" + base + ".so");
        }
    }
    for (auto& c : candidates) {
        if (void* lib = dlopen(c.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            HINSTANCE h = NewHandle(Kind::Module);
            if (!h) {
                dlclose(lib);
                return 8;
            }
            Modules()[h] = lib;
            return h;
        }
    }
    return 2;  // file not found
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
