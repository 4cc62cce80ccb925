// The layer's state, the handle space, the clock, pointer tokens, text, rectangles and the entry.
#include <QApplication>
#include <QElapsedTimer>
#include <QStyle>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Internal.h"
#include "Cp1252.h"

namespace w16 {

State& S()
{
    static State s;
    return s;
}

void Observe(const char* name, HANDLE handle, int value)
{
    if (S().observer)
        S().observer({name, handle, value});
}

// ---------------------------------------------------------------------------------------------
// One handle space for every kind of object; live handles lie above 32.
static std::array<Kind, 65536>& Kinds()
{
    static std::array<Kind, 65536> k{};
    return k;
}
static uint32_t nextHandle = 33;

HANDLE NewHandle(Kind kind)
{
    auto& k = Kinds();
    for (uint32_t tries = 0; tries < 65536; ++tries) {
        uint32_t h = nextHandle++;
        if (nextHandle > 0xFFFF)
            nextHandle = 33;
        if (h > 32 && h <= 0xFFFF && k[h] == Kind::Free) {
            k[h] = kind;
            return HANDLE(h);
        }
    }
    return 0;
}
void FreeHandle(HANDLE h)
{
    if (h > 32)
        Kinds()[h] = Kind::Free;
}
Kind KindOf(HANDLE h) { return h > 32 ? Kinds()[h] : Kind::Free; }

// ---------------------------------------------------------------------------------------------
// Clock. Real mode counts from the start of the program; scripted mode only moves when told.
// GetTickCount alone counts from the start of the system, as the game's random seed expects.
static QElapsedTimer& Clock()
{
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t;
}
DWORD Now() { return S().scripted ? S().virtualNow : DWORD(Clock().elapsed()); }

void EnsureApp()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "Quibs";
    static char* argv[] = {name, nullptr};
    if (S().scripted && !getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The menu bar is the window's own, as on the platform, never a desktop's global one (asking
    // the session bus for one also costs the start several milliseconds).
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    static QApplication* app = new QApplication(argc, argv);
    ToolkitStarted();
    app->setQuitOnLastWindowClosed(false);
    // The plain look of the platform these programs come from (Style.cpp).
    if (QStyle* classic = CreateClassicStyle())
        app->setStyle(classic);
    Clock();
    WatchKeyboard();
    if (!S().scripted) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState st) {
            if (!S().scripted)
                ChangeAppActivation(st == Qt::ApplicationActive);
        });
    }
}

void ChangeAppActivation(bool active)
{
    if (active == S().appActive)
        return;
    S().appActive = active;
    // Keys released while another program has the keyboard never come back: none stays down.
    if (!active) {
        S().repeatKey = 0;
        PostInput(0, KeyStateNote, 0, NoteAllUp, ModsKnown);
    }
    for (auto& [h, w] : S().windows)
        if (!w->parent && !w->isDialog)
            Post(h, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

}  // namespace w16

using namespace w16;

// ---------------------------------------------------------------------------------------------
// Pointer tokens for 32-bit parameters.
static constexpr LPARAM TokenBase = 0x40000000;
static std::array<const void*, 65536>& Tokens()
{
    static std::array<const void*, 65536> t{};
    return t;
}
static uint32_t nextToken = 1;

LPARAM PtrParam(const void* p)
{
    if (!p)
        return 0;
    uint32_t i = nextToken++ & 0xFFFF;
    if (i == 0)
        i = nextToken++ & 0xFFFF;
    Tokens()[i] = p;
    return TokenBase | LPARAM(i);
}
void* ParamPtr(LPARAM token)
{
    if ((token & 0x7FFF0000) != TokenBase)
        return nullptr;
    return const_cast<void*>(Tokens()[token & 0xFFFF]);
}

// ---------------------------------------------------------------------------------------------
// Text.
namespace w16 {
QString FromCp(const char* s, int n)
{
    if (!s)
        return QString();
    // A C string: it ends at its first zero byte, within n bytes when n is given.
    return Cp1252ToQString(s, n < 0 ? strlen(s) : strnlen(s, size_t(n)));
}
std::string ToCp(const QString& s) { return QStringToCp1252(s); }
std::string Lower(const char* s)
{
    std::string r = s ? s : "";
    for (auto& c : r) c = char(tolower(uint8_t(c)));
    return r;
}

char UpperCp(char c)
{
    auto u = uint8_t(c);
    if (u >= 'a' && u <= 'z')
        return char(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return char(u - 32);
    if (u == 0x9A || u == 0x9C || u == 0x9E)
        return char(u - 16);
    if (u == 0xFF)
        return char(0x9F);
    return c;
}
}  // namespace w16

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (;; ++a, ++b) {
        auto x = uint8_t(UpperCp(*a)), y = uint8_t(UpperCp(*b));
        if (x != y)
            return x < y ? -1 : 1;
        if (!x)
            return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Rectangles.
void SetRect(RECT* r, int l, int t, int ri, int b)
{
    if (r)
        *r = {int16_t(l), int16_t(t), int16_t(ri), int16_t(b)};
}
void InflateRect(RECT* r, int dx, int dy)
{
    if (r)
        SetRect(r, r->left - dx, r->top - dy, r->right + dx, r->bottom + dy);
}

// ---------------------------------------------------------------------------------------------
// Entry.
int RunWinMain(int argc, char** argv, WINMAINPROC winMain, std::initializer_list<LPCSTR> preload)
{
    if (!ScriptFromEnvironment() || !DisplayFromEnvironment())
        return 2;
    PreloadModules(std::vector<std::string>(preload.begin(), preload.end()));
    EnsureApp();
    if (!S().instance)
        S().instance = NewHandle(Kind::Instance);
    S().started = true;
    std::string cmd;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            cmd += ' ';
        cmd += argv[i];
    }
    int show = SW_SHOWNORMAL;
    if (const char* s = getenv("QX_SHOW_COMMAND"))
        show = atoi(s);
    int code = winMain(S().instance, 0, cmd.data(), show);
    JoinModulePreload();
    return code;
}
