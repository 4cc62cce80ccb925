// Scripted runs of a real program file, for tests that start a built program as a process.
//
// When the environment holds QX_SCRIPT, RunWinMain switches the layer to its scripted mode (virtual
// clock, offscreen windows, nothing waits) before anything else starts. Once the program's message
// loop first finds nothing to do, the script is played through the idle handler, one token each
// time the program is idle again:
//   U D L R      one press of an arrow key
//   t  tN        one timer tick (110 ms of the virtual clock), N ticks
//   click:X,Y    a left click at pixel (X, Y) of the board window (class "BoardClass")
// QX_ANSWERS (optional) answers the message boxes and dialogs in turn, comma-separated: yes, no,
// ok, cancel, default, or a button or control id; boxes beyond the list get their default button.
// After the last token the main window (the first top-level window made) is closed as by its close
// box, so the program leaves by its own shutdown path; should it still be running when it is idle
// again, the script's end quits it. A script or answer list that does not parse ends the program
// with exit code 2 before anything starts. Without QX_SCRIPT none of this has any effect.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Internal.h"

namespace w16 {
namespace {

constexpr DWORD TickMilliseconds = 110;

struct Step {
    enum Kind { Key, Ticks, Click } kind = Key;
    int key = 0;
    long count = 0;
    int x = 0, y = 0;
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

std::vector<std::string> Split(const std::string& text, const char* separators)
{
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(separators, at)) != std::string::npos) {
        size_t end = text.find_first_of(separators, at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

bool ParseStep(const std::string& token, Step* step)
{
    static const struct {
        const char* name;
        int key;
    } Arrows[] = {{"U", VK_UP}, {"D", VK_DOWN}, {"L", VK_LEFT}, {"R", VK_RIGHT}};
    for (const auto& a : Arrows)
        if (token == a.name) {
            step->kind = Step::Key;
            step->key = a.key;
            return true;
        }
    if (token == "t") {
        step->kind = Step::Ticks;
        step->count = 1;
        return true;
    }
    if (token[0] == 't') {
        step->kind = Step::Ticks;
        return ParseNumber(token.substr(1), 0, 10000000, &step->count);
    }
    if (token.rfind("click:", 0) == 0) {
        std::string rest = token.substr(6);
        size_t comma = rest.find(',');
        long x = 0, y = 0;
        if (comma == std::string::npos || !ParseNumber(rest.substr(0, comma), 0, 32767, &x) ||
            !ParseNumber(rest.substr(comma + 1), 0, 32767, &y))
            return false;
        step->kind = Step::Click;
        step->x = int(x);
        step->y = int(y);
        return true;
    }
    return false;
}

bool ParseAnswer(const std::string& word, int* answer)
{
    static const struct {
        const char* name;
        int button;
    } Words[] = {{"yes", IDYES}, {"no", IDNO}, {"ok", IDOK}, {"cancel", IDCANCEL}, {"default", 0}};
    for (const auto& w : Words)
        if (word == w.name) {
            *answer = w.button;
            return true;
        }
    long v = 0;
    if (!ParseNumber(word, 0, 65535, &v))
        return false;
    *answer = int(v);
    return true;
}

bool SameName(const std::string& a, const char* lowerName)
{
    size_t i = 0;
    for (; i < a.size() && lowerName[i]; ++i)
        if (std::tolower(uint8_t(a[i])) != lowerName[i])
            return false;
    return i == a.size() && !lowerName[i];
}

HWND FindWindowOfClass(const char* lowerName)
{
    for (HWND h : S().order) {
        Window* w = Win(h);
        if (w && w->cls && SameName(w->cls->name, lowerName))
            return h;
    }
    return 0;
}

HWND MainWindowOfProgram()
{
    for (HWND h : S().order) {
        Window* w = Win(h);
        if (w && !w->parent && !w->isDialog)
            return h;
    }
    return 0;
}

// Plays the script one token (one tick of a tN) per idle call, then closes the main window.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<Step> steps) : steps_(std::move(steps)) {}

    bool operator()()
    {
        if (next_ < steps_.size()) {
            Play(steps_[next_]);
            return true;
        }
        if (closed_)
            return false;
        closed_ = true;
        HWND main = MainWindowOfProgram();
        if (!main)
            return false;
        scripted::Close(main);
        return true;
    }

private:
    void Play(const Step& step)
    {
        switch (step.kind) {
        case Step::Key:
            scripted::Key(step.key);
            ++next_;
            break;
        case Step::Click:
            if (HWND board = FindWindowOfClass("boardclass"))
                scripted::Click(board, step.x, step.y);
            ++next_;
            break;
        case Step::Ticks:
            if (ticksDone_ < step.count) {
                scripted::AdvanceTime(TickMilliseconds);
                ++ticksDone_;
            }
            if (ticksDone_ >= step.count) {
                ticksDone_ = 0;
                ++next_;
            }
            break;
        }
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    long ticksDone_ = 0;
    bool closed_ = false;
};

}  // namespace

bool ScriptFromEnvironment()
{
    const char* script = std::getenv("QX_SCRIPT");
    if (!script)
        return true;
    std::vector<Step> steps;
    for (const std::string& token : Split(script, " \t\r\n")) {
        Step step;
        if (!ParseStep(token, &step)) {
            std::fprintf(stderr, "QX_SCRIPT: bad token \"%s\"\n", token.c_str());
            return false;
        }
        steps.push_back(step);
    }
    std::vector<int> answers;
    if (const char* list = std::getenv("QX_ANSWERS")) {
        for (const std::string& word : Split(list, ",")) {
            int answer = 0;
            if (!ParseAnswer(word, &answer)) {
                std::fprintf(stderr, "QX_ANSWERS: bad answer \"%s\"\n", word.c_str());
                return false;
            }
            answers.push_back(answer);
        }
    }
    scripted::Enable();
    for (int answer : answers) scripted::QueueAnswer(answer);
    auto player = std::make_shared<ScriptPlayer>(std::move(steps));
    scripted::SetIdleHandler([player] { return (*player)(); });
    return true;
}

}  // namespace w16
