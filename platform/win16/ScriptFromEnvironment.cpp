// Scripted runs of a real program file, for tests that start a built program as a process.
//
// When the environment holds QX_SCRIPT, RunWinMain switches the layer to its scripted mode (virtual
// clock, offscreen windows, nothing waits) before anything else starts. Once the program's message
// loop first finds nothing to do, the script (the language of scripted::ParseScript; clicks go to
// the board window, class "BoardClass") is played through the idle handler, one token each time
// the program is idle again. QX_ANSWERS (optional) answers the message boxes and dialogs in turn
// (scripted::ParseAnswers); boxes beyond the list get their default button.
// After the last token the main window (the first top-level window made) is closed as by its close
// box, so the program leaves by its own shutdown path; should it still be running when it is idle
// again, the script's end quits it. A script or answer list that does not parse ends the program
// with exit code 2 before anything starts. Without QX_SCRIPT none of this has any effect.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Internal.h"

namespace w16 {
namespace {

using scripted::Step;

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
        if (step.kind != Step::Ticks) {
            scripted::PlayStep(step, FindWindowOfClass("boardclass"));
            ++next_;
            return;
        }
        if (ticksDone_ < step.count) {
            scripted::PlayStep(step, 0);
            ++ticksDone_;
        }
        if (ticksDone_ >= step.count) {
            ticksDone_ = 0;
            ++next_;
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
    std::vector<int> answers;
    std::string error;
    if (!scripted::ParseScript(script, &steps, &error)) {
        std::fprintf(stderr, "QX_SCRIPT: %s\n", error.c_str());
        return false;
    }
    if (const char* list = std::getenv("QX_ANSWERS"); list && !scripted::ParseAnswers(list, &answers, &error)) {
        std::fprintf(stderr, "QX_ANSWERS: %s\n", error.c_str());
        return false;
    }
    scripted::Enable();
    for (int answer : answers) scripted::QueueAnswer(answer);
    auto player = std::make_shared<ScriptPlayer>(std::move(steps));
    scripted::SetIdleHandler([player] { return (*player)(); });
    return true;
}

}  // namespace w16
