// qxreplay: plays a level of a level set headlessly with the game's own code, from a script of
// keys, clicks and ticks, and prints the outcome as one JSON object. See README.md.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Scripted.h"
#include "board/GameState.h"
#include "board/Inventory.h"
#include "board/Observers.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "windows/Shell.h"

namespace fs = std::filesystem;

namespace {

const char Usage[] =
    "usage: qxreplay --levels FILE --level N [--seed S] [--windir DIR] [--answers yes,no,...] SCRIPT\n";

struct Options {
    std::string levels;
    long level = 0;
    bool haveSeed = false;
    unsigned long seed = 0;
    std::string windir;
    std::vector<int> answers;
    std::vector<scripted::Step> steps;
};

bool ParseNumber(const std::string& text, long low, long high, long* out)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end != '\0' || v < low || v > high)
        return false;
    *out = v;
    return true;
}

// On a bad script or answer list, *error says what is wrong; other bad arguments leave it empty.
bool ParseArguments(int argc, char** argv, Options* options, std::string* error)
{
    bool haveLevels = false, haveLevel = false, haveScript = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--levels") {
            if (!value(&options->levels) || options->levels.empty())
                return false;
            haveLevels = true;
        } else if (arg == "--level") {
            if (!value(&text) || !ParseNumber(text, 1, 32767, &options->level))
                return false;
            haveLevel = true;
        } else if (arg == "--seed") {
            long seed = 0;
            if (!value(&text) || !ParseNumber(text, 0, 0x7FFFFFFF, &seed))
                return false;
            options->seed = static_cast<unsigned long>(seed);
            options->haveSeed = true;
        } else if (arg == "--windir") {
            if (!value(&options->windir) || options->windir.empty())
                return false;
        } else if (arg == "--answers") {
            if (!value(&text) || !scripted::ParseAnswers(text, &options->answers, error))
                return false;
        } else if (!arg.empty() && arg[0] == '-' && arg.size() > 1) {
            return false;
        } else {
            if (haveScript || !scripted::ParseScript(arg, &options->steps, error))
                return false;
            haveScript = true;
        }
    }
    return haveLevels && haveLevel && haveScript;
}

// What happened, in order, as JSON objects.
std::vector<std::string> Events;
std::vector<int> Answers;
size_t NextAnswer = 0;

std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);  // 8-bit text as Latin-1
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Answers every message box and dialog in turn, recording the boxes; arms itself for the next one.
void ArmModalHandler()
{
    scripted::QueueHandler([](const scripted::Modal& modal) {
        if (!modal.isDialog)
            Events.push_back("{\"message\": " + JsonText(modal.text) + "}");
        int answer = NextAnswer < Answers.size() ? Answers[NextAnswer++] : 0;
        ArmModalHandler();
        return answer;
    });
}

void ObserveEvents()
{
    SetGameObservers({
        .SoundEffect =
            [](int16_t sound, int16_t interrupt) {
                Events.push_back("{\"sound\": " + std::to_string(sound) +
                                 ", \"interrupt\": " + std::to_string(interrupt) + "}");
            },
        .LevelStart =
            [](int16_t level, int16_t restart) {
                Events.push_back("{\"start\": " + std::to_string(level) +
                                 ", \"restart\": " + (restart ? "true" : "false") + "}");
            },
        .LevelComplete = [](int16_t level) { Events.push_back("{\"complete\": " + std::to_string(level) + "}"); },
    });
}

std::string Layer(const TileCode* layer)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (int i = 0; i < BoardCells; ++i) {
        out += digits[layer[i] >> 4];
        out += digits[layer[i] & 15];
    }
    return out + "\"";
}

std::string Movers(const RecordList<MoverRecord>& list)
{
    std::string out = "[";
    for (int i = 0; i < list.count; ++i) {
        const MoverRecord& r = list[i];
        if (i)
            out += ", ";
        out += "[" + std::to_string(r.code) + ", " + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
               std::to_string(r.dx) + ", " + std::to_string(r.dy) + "]";
    }
    return out + "]";
}

void PrintOutcome()
{
    const GameState& g = *Game;
    std::string out = "{";
    out += "\"level\": " + std::to_string(g.Level);
    out += ", \"tick\": " + std::to_string(TickCounter);
    out += ", \"hero\": [" + std::to_string(g.HeroX) + ", " + std::to_string(g.HeroY) + "]";
    out += ", \"top\": " + Layer(g.TopLayer);
    out += ", \"bottom\": " + Layer(g.BottomLayer);
    out += ", \"seconds_left\": " + std::to_string(LevelCounters.SecondsLeft);
    out += ", \"quibs_left\": " + std::to_string(LevelCounters.QuibsLeft);
    out += ", \"death_reason\": " + std::to_string(g.DeathReason);
    out += ", \"inventory\": [";
    for (int i = 0; i < 8; ++i)  // the eight counts, in item code order
        out += (i ? ", " : "") + std::to_string(Inventory[i]);
    out += "]";
    out += ", \"creatures\": " + Movers(g.CreatureList);
    out += ", \"sliders\": " + Movers(g.SliderList);
    out += ", \"steps\": " + std::to_string(g.StepsThisAttempt);
    out += ", \"attempts\": " + std::to_string(g.Attempts);
    out += ", \"events\": [";
    for (size_t i = 0; i < Events.size(); ++i) out += (i ? ", " : "") + Events[i];
    out += "]}";
    std::puts(out.c_str());
}

void Pump() { scripted::Pump(Accelerators, Windows.MainWindow); }

// A new folder of mode 0700 under the temporary folder ($TMPDIR, else /tmp); its name in *folder,
// or the pattern that could not be made.
bool MakeOwnFolder(fs::path* folder)
{
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    if (pattern.back() != '/')
        pattern += '/';
    pattern += "qxreplay_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        *folder = pattern;
        return false;
    }
    *folder = name.data();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string complaint;
    if (!ParseArguments(argc, argv, &options, &complaint)) {
        if (!complaint.empty())
            std::fprintf(stderr, "qxreplay: %s\n", complaint.c_str());
        std::fputs(Usage, stderr);
        return 2;
    }
    std::error_code error;
    fs::path levels = fs::absolute(options.levels, error);
    if (error || !fs::is_regular_file(levels)) {
        std::fprintf(stderr, "qxreplay: cannot read %s\n", options.levels.c_str());
        return 2;
    }

    // The game finds its level set by the bound name in the current folder; a folder of our own
    // holds the copy, and the settings too unless --windir names another place. It is made new,
    // for this run and this user only: a name that somebody else made (a link planted at it) is
    // never taken.
    fs::path folder;
    if (!MakeOwnFolder(&folder)) {
        std::fprintf(stderr, "qxreplay: cannot prepare %s\n", folder.c_str());
        return 1;
    }
    if (!fs::copy_file(levels, folder / DataFileName(), error)) {
        std::fprintf(stderr, "qxreplay: cannot prepare %s\n", folder.c_str());
        fs::remove_all(folder, error);
        return 1;
    }
    const std::string windir = options.windir.empty() ? folder.string() : fs::absolute(options.windir).string();
    setenv("WINDIR", windir.c_str(), 1);
    fs::current_path(folder);

    scripted::Enable();
    HINSTANCE instance = scripted::Start();
    Answers = options.answers;
    ArmModalHandler();
    int status = 0;
    if (!RegisterWindowClasses(instance) || !CreateGameWindows(instance, SW_SHOWNORMAL)) {
        std::fputs("qxreplay: the game did not start\n", stderr);
        status = 1;
    } else {
        Shell.MessageLoopStarted = 1;
        Pump();
    }
    if (status == 0 && scripted::QuitPosted()) {
        // The game's own start-up ended it (the level it starts on could not be read, or no timer):
        // the chosen level would start in a program that has shut down.
        std::fputs("qxreplay: the game ended while starting, before the chosen level\n", stderr);
        status = 1;
    } else if (status == 0) {
        // Only what follows the chosen level's start is reported.
        Events.clear();
        ObserveEvents();
        if (options.haveSeed)
            SeedRandom(uint32_t(options.seed));
        StartLevel(int16_t(options.level), 0);
        Pump();
        for (const scripted::Step& step : options.steps) {
            const long plays = step.kind == scripted::Step::Ticks ? step.count : 1;
            for (long i = 0; i < plays && !scripted::QuitPosted(); ++i) {
                scripted::PlayStep(step, Windows.BoardWindow);
                Pump();
            }
        }
        PrintOutcome();
    }
    std::fflush(stdout);
    fs::current_path(folder.parent_path(), error);
    fs::remove_all(folder, error);
    std::_Exit(status);
}
