// bench_start: how long the game takes to start, against a bare window of the toolkit.
//
//   bench_start --bare                       a minimal Qt Widgets program: shows one window and
//                                            quits once the window system has exposed it
//   bench_start [--runs N] [--game PROGRAM]  starts the bare window and the game in turn, N times
//                                            each (default 11, after one of each unmeasured), and
//                                            prints the median wall time of each and their ratio
//
// Both are whole processes on the real display ($DISPLAY, e.g. an Xvfb server). The game runs with
// a one-tick QX_SCRIPT, so it shows its window, plays one tick and closes itself by its own
// shutdown path; it runs in its own folder with a fresh Windows folder. The sound device is the
// caller's: SDL_AUDIODRIVER=disk stands in for one, SDL_AUDIODRIVER=dummy or a machine without
// sound for none (the disk driver writes to /dev/null unless SDL_DISKAUDIOFILE says otherwise).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!quitting_) {
            quitting_ = true;
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
    }

private:
    bool quitting_ = false;
};

int RunBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(512, 352);
    window.setWindowTitle("Bare");
    window.show();
    return app.exec();
}

// Wall time of one run in milliseconds, or a negative number when it did not end with code 0.
double TimeRun(const std::vector<std::string>& args, const std::string& folder,
               const std::vector<std::string>& env)
{
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return RunBare(argc, argv);

    namespace fs = std::filesystem;
    fs::path self = fs::canonical("/proc/self/exe");
    fs::path game = self.parent_path().parent_path() / "bin" / "Quibs.exe";
    int runs = 11;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
            game = fs::absolute(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_start [--bare | --runs N] [--game PROGRAM]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_start: no DISPLAY (run it under an X server such as Xvfb)\n");
        return 2;
    }
    const ScratchFolder windir("bench_start.");
    KeepToolkitRuntimeIn(windir);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb"};
    if (!std::getenv("SDL_DISKAUDIOFILE"))
        env.push_back("SDL_DISKAUDIOFILE=/dev/null");
    std::vector<std::string> gameEnv = env;
    gameEnv.push_back("QX_SCRIPT=t");
    gameEnv.push_back("WINDIR=" + windir.string());

    const std::vector<std::string> bareArgs = {self.string(), "--bare"};
    const std::vector<std::string> gameArgs = {game.string()};
    const std::string gameFolder = game.parent_path().string();
    std::vector<double> bare, started;
    bool failed = false;
    for (int i = 0; i <= runs; ++i) {
        double b = TimeRun(bareArgs, "", env);
        double g = TimeRun(gameArgs, gameFolder, gameEnv);
        failed = failed || b < 0 || g < 0;
        if (i > 0) {  // the first pair warms the caches
            bare.push_back(b);
            started.push_back(g);
        }
    }
    if (failed) {
        std::fprintf(stderr, "bench_start: a run did not end with exit code 0\n");
        return 1;
    }
    double b = Median(bare), g = Median(started);
    std::printf("bare window  %7.1f ms (median of %d)\n", b, runs);
    std::printf("game start   %7.1f ms (median of %d)\n", g, runs);
    std::printf("ratio        %7.2f\n", g / b);
    return 0;
}
