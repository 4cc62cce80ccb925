// bench_start: how long the game takes to show its main window, against a bare window of the
// toolkit, as a player meets it: from the process start to the first top-level window mapped on
// the real display.
//
//   bench_start --bare                       a minimal Qt Widgets program that shows one window
//   bench_start [--runs N] [--game PROGRAM]  starts the bare window and the game in turn, N times
//                                            each (default 11, after one of each unmeasured), and
//                                            prints the median time to the map of each and their
//                                            ratio
//
// Both are whole processes on the display named by $DISPLAY (an Xvfb server without a window
// manager is the intended one). The bench watches the root window for the first map of a new
// top-level window, notes the time from the fork, and then kills the program. Each game run starts
// in the game's folder with a fresh, empty Windows folder, as a first start does. The sound device
// is the caller's: SDL_AUDIODRIVER=disk stands in for one, SDL_AUDIODRIVER=dummy or a machine
// without sound for none (the disk driver writes to /dev/null unless SDL_DISKAUDIOFILE says
// otherwise).
#include <QApplication>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int RunBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(512, 352);
    window.setWindowTitle("Bare");
    window.show();
    return app.exec();
}

// A connection to the display that hears of every window mapped at the top level.
class MapWatch {
public:
    MapWatch()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem)
            return;
        // MapNotify without a window manager; MapRequest where one redirects the maps.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(connection_, it.data->root, XCB_CW_EVENT_MASK, &mask);
        std::unique_ptr<xcb_generic_error_t, decltype(&free)> error(xcb_request_check(connection_, cookie), &free);
        ready_ = !error;
    }
    ~MapWatch() { xcb_disconnect(connection_); }
    bool Ready() const { return ready_; }

    // Drops the events of earlier runs.
    void Drain()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) free(e);
    }

    // Waits up to the deadline for the next top-level map; true when one came.
    bool WaitForMap(Clock::time_point deadline)
    {
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
                uint8_t type = e->response_type & 0x7F;
                free(e);
                if (type == XCB_MAP_NOTIFY || type == XCB_MAP_REQUEST)
                    return true;
            }
            if (xcb_connection_has_error(connection_))
                return false;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || poll(&fd, 1, int(left)) < 0)
                return false;
        }
    }

private:
    xcb_connection_t* connection_ = nullptr;
    bool ready_ = false;
};

// Milliseconds from the fork to the program's first top-level map, or a negative number when it
// showed no window within ten seconds.
double TimeToMap(MapWatch& watch, const std::vector<std::string>& args, const std::string& folder,
                 const std::vector<std::string>& env)
{
    watch.Drain();
    auto start = Clock::now();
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
    bool mapped = watch.WaitForMap(start + std::chrono::seconds(10));
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return mapped ? ms : -1;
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
    MapWatch watch;
    if (!watch.Ready()) {
        std::fprintf(stderr, "bench_start: cannot watch the display's root window\n");
        return 1;
    }
    const ScratchFolder runtime("bench_start-runtime.");
    KeepToolkitRuntimeIn(runtime);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb"};
    if (!std::getenv("SDL_DISKAUDIOFILE"))
        env.push_back("SDL_DISKAUDIOFILE=/dev/null");

    const std::vector<std::string> bareArgs = {self.string(), "--bare"};
    const std::vector<std::string> gameArgs = {game.string()};
    const std::string gameFolder = game.parent_path().string();
    std::vector<double> bare, started;
    bool failed = false;
    for (int i = 0; i <= runs && !failed; ++i) {
        const ScratchFolder windir("bench_start.");  // a first start's empty Windows folder
        std::vector<std::string> gameEnv = env;
        gameEnv.push_back("WINDIR=" + windir.string());
        double b = TimeToMap(watch, bareArgs, "", env);
        double g = TimeToMap(watch, gameArgs, gameFolder, gameEnv);
        failed = b < 0 || g < 0;
        if (i > 0) {  // the first pair warms the caches
            bare.push_back(b);
            started.push_back(g);
        }
    }
    if (failed) {
        std::fprintf(stderr, "bench_start: a program showed no window within ten seconds\n");
        return 1;
    }
    double b = Median(bare), g = Median(started);
    std::printf("bare window  %7.1f ms to the map (median of %d)\n", b, runs);
    std::printf("game start   %7.1f ms to the map (median of %d)\n", g, runs);
    std::printf("ratio        %7.2f\n", g / b);
    return 0;
}
