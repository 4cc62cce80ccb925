// The replay driver, run as the program it is: its argument checks and its report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ScratchFolder.h"

extern char** environ;

namespace {

struct ReplayRun {
    int status = -1;
    std::string out;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Standard error is dropped unless redirect says otherwise ("2>&1": into out).
ReplayRun Replay(const std::string& arguments, const char* redirect = "2>/dev/null")
{
    std::string command = std::string(QX_REPLAY) + " " + arguments + " " + redirect;
    ReplayRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Levels() { return Quote(QX_PLAY_LEVELS); }

namespace fs = std::filesystem;

// The names in folder that begin with prefix.
std::vector<std::string> Entries(const fs::path& folder, const std::string& prefix = "")
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(e.path().filename().string());
    return names;
}

// Runs the driver with TMPDIR set; `started` is called with its process id before it may run on.
ReplayRun ReplayIn(const std::string& tmpdir, std::vector<std::string> arguments,
                   const std::function<void(pid_t)>& started)
{
    arguments.insert(arguments.begin(), QX_REPLAY);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables{"TMPDIR=" + tmpdir};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("TMPDIR=", 0) != 0)
            variables.push_back(*e);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    ReplayRun run;
    int go[2];
    int output[2];
    if (pipe(go) != 0 || pipe(output) != 0)
        return run;
    const int quiet = open("/dev/null", O_WRONLY);
    const pid_t child = fork();
    if (child == 0) {
        char byte;
        close(go[1]);
        close(output[0]);
        dup2(output[1], 1);
        dup2(quiet, 2);
        if (read(go[0], &byte, 1) == 1)
            execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(go[0]);
    close(output[1]);
    close(quiet);
    if (child > 0)
        started(child);
    const char byte = 1;
    if (write(go[1], &byte, 1) != 1)
        ADD_FAILURE() << "the driver was not started";
    close(go[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(output[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, size_t(n));
    close(output[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The text of one key's value, up to the next key.
std::string Value(const std::string& json, const std::string& key)
{
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos)
        return "";
    at += key.size() + 4;
    size_t end = json.find(", \"", at);
    return json.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

TEST(Replay, BadArgumentsExitWithTwo)
{
    const std::string bad[] = {
        "",
        "--levels " + Levels() + " 'R'",  // no level
        "--levels " + Levels() + " --level 0 'R'",  // level out of range
        "--levels " + Levels() + " --level 1",  // no script
        "--levels " + Levels() + " --level 1 'R X'",  // unknown token
        "--levels " + Levels() + " --level 1 'click:3'",  // click without y
        "--levels " + Levels() + " --level 1 't+3'",
        "--levels " + Levels() + " --level 1 'click:40000,5'",
        "--levels " + Levels() + " --level 1 --answers yes,,no 'R'",
        "--levels " + Levels() + " --level 1 --answers maybe 'R'",
        "--levels " + Levels() + " --level 1 --frobnicate 'R'",
        "--levels /no/such/file --level 1 'R'",
    };
    for (const std::string& args : bad) EXPECT_EQ(Replay(args).status, 2) << args;
}

TEST(Replay, ABadTokenOrAnswerIsNamed)
{
    const struct {
        std::string args, complaint;
    } cases[] = {
        {"'R t+3'", "qxreplay: bad token \"t+3\""},
        {"'click:40000,5 R'", "qxreplay: bad token \"click:40000,5\""},
        {"--answers yes,maybe 'R'", "qxreplay: bad answer \"maybe\""},
    };
    for (const auto& c : cases) {
        ReplayRun run = Replay("--levels " + Levels() + " --level 1 " + c.args, "2>&1");
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out.rfind(c.complaint, 0), 0u) << run.out;
        EXPECT_NE(run.out.find("usage: qxreplay"), std::string::npos) << run.out;
    }
}

TEST(Replay, AClickLandsWhereThePointerWould)
{
    // Level 1: hero at (5,5) in the middle of the 288-pixel board window, the view from (1,1). A
    // click on the board's last pixel walks him to the view's far corner; one pixel further it
    // lands beside the board, where nothing takes it: the banner stays up and holds play.
    ReplayRun inside = Replay("--levels " + Levels() + " --level 1 'click:287,287 t20'");
    ASSERT_EQ(inside.status, 0);
    EXPECT_EQ(Value(inside.out, "hero"), "[9, 9]");
    for (const char* outside : {"click:288,287", "click:5,288", "click:32767,32767"}) {
        ReplayRun run = Replay("--levels " + Levels() + " --level 1 '" + outside + " t20'");
        ASSERT_EQ(run.status, 0) << outside;
        EXPECT_EQ(Value(run.out, "hero"), "[5, 5]") << outside;
        EXPECT_EQ(Value(run.out, "tick"), "0") << outside;
    }
}

TEST(Replay, ReportsTheMovesAndTheEventsInOrder)
{
    // Level 1: hero at (5,5). Right moves at once and takes the banner away; the second right is
    // queued and made on the third tick; then down.
    ReplayRun run = Replay("--levels " + Levels() + " --level 1 'R R t3 D'");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Value(run.out, "level"), "1");
    EXPECT_EQ(Value(run.out, "hero"), "[7, 5]") << "the down key found the mark set and was queued";
    EXPECT_EQ(Value(run.out, "tick"), "3");
    EXPECT_EQ(Value(run.out, "steps"), "2");
    EXPECT_NE(run.out.find("\"events\": [{\"start\": 1, \"restart\": false}]}"), std::string::npos)
        << "no sound: nothing was blocked";
    const std::string top = Value(run.out, "top");
    ASSERT_EQ(top.size(), 2048u + 2);
    EXPECT_EQ(top.substr(1 + 2 * (5 * 32 + 7), 2), "6f") << "HeroEast at (7,5)";
}

TEST(Replay, ReachingTheExitCompletesAndStartsTheNextLevel)
{
    ReplayRun run = Replay("--levels " + Levels() + " --level 5 'R'");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Value(run.out, "level"), "6");
    EXPECT_NE(run.out.find(
                  "{\"sound\": 3, \"interrupt\": 1}, {\"complete\": 5}, {\"start\": 6, \"restart\": false}"),
              std::string::npos)
        << run.out.substr(run.out.find("\"events\""));
}

TEST(Replay, TimeOutShowsTheMessageAndRestarts)
{
    // Level 2 has 2 seconds: the banner goes with the first key, then 20 ticks run the time out.
    ReplayRun run = Replay("--levels " + Levels() + " --level 2 'L t25'");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Value(run.out, "attempts"), "1");
    EXPECT_NE(run.out.find("{\"sound\": 14, \"interrupt\": 1}, {\"message\": "), std::string::npos);
    EXPECT_NE(run.out.find("{\"start\": 2, \"restart\": true}"), std::string::npos);
}

TEST(Replay, AGameThatEndsWhileStartingIsReportedAndPlaysNothing)
{
    // The header promises two levels and none follows: the level the game starts on cannot be read,
    // so it shows its message and exits before the chosen level could start.
    const ScratchFolder folder("qxreplay-broken-");
    const fs::path name = folder / "broken.dat";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    const unsigned char header[] = {0xAC, 0xAA, 0x02, 0x00, 0x02, 0x00};
    ASSERT_EQ(write(fd, header, sizeof header), ssize_t(sizeof header));
    close(fd);
    ReplayRun run = Replay("--levels " + Quote(name.string()) + " --level 2 'R t2'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "") << "no outcome of a level that never started";
}

// The driver's folder is made new in the temporary folder: a link planted at a name it might
// choose (the one it once took, from its process id) is never followed, and nothing of the
// driver's is left behind.
TEST(Replay, WorksInANewFolderOfItsOwn)
{
    const ScratchFolder tmpdir("qxreplay-test-");
    const ScratchFolder victim("qxreplay-test-");
    fs::path planted;
    ReplayRun run = ReplayIn(tmpdir.string(), {"--levels", QX_PLAY_LEVELS, "--level", "1", "R"}, [&](pid_t pid) {
        planted = tmpdir / ("qxreplay_" + std::to_string(pid));
        fs::create_directory_symlink(victim.path(), planted);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Value(run.out, "level"), "1");
    EXPECT_EQ(Entries(victim.path()), std::vector<std::string>{}) << "no level set or settings written there";
    // (The toolkit may keep a runtime folder of its own there.)
    EXPECT_EQ(Entries(tmpdir.path(), "qxreplay"), std::vector<std::string>{planted.filename().string()})
        << "its own folder is removed; the planted link is not its to remove";
    EXPECT_TRUE(fs::is_symlink(planted));

    // A temporary folder where none can be made: said, and nothing played.
    const fs::path file = tmpdir / "a-file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    run = ReplayIn(file.string(), {"--levels", QX_PLAY_LEVELS, "--level", "1", "R"}, [](pid_t) {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
}
