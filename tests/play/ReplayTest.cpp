// The replay driver, run as the program it is: its argument checks and its report.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct ReplayRun {
    int status = -1;
    std::string out;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

ReplayRun Replay(const std::string& arguments)
{
    std::string command = std::string(QX_REPLAY) + " " + arguments + " 2>/dev/null";
    ReplayRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Levels() { return Quote(QX_PLAY_LEVELS); }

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
        "--levels " + Levels() + " 'R'",                       // no level
        "--levels " + Levels() + " --level 0 'R'",             // level out of range
        "--levels " + Levels() + " --level 1",                 // no script
        "--levels " + Levels() + " --level 1 'R X'",           // unknown token
        "--levels " + Levels() + " --level 1 'click:3'",       // click without y
        "--levels " + Levels() + " --level 1 --answers maybe 'R'",
        "--levels " + Levels() + " --level 1 --frobnicate 'R'",
        "--levels /no/such/file --level 1 'R'",
    };
    for (const std::string& args : bad)
        EXPECT_EQ(Replay(args).status, 2) << args;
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
    EXPECT_NE(run.out.find("{\"sound\": 3, \"interrupt\": 1}, {\"complete\": 5}, {\"start\": 6, \"restart\": false}"),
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
    char name[] = "/tmp/qxreplay-broken-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const unsigned char header[] = {0xAC, 0xAA, 0x02, 0x00, 0x02, 0x00};
    ASSERT_EQ(write(fd, header, sizeof header), ssize_t(sizeof header));
    close(fd);
    ReplayRun run = Replay("--levels " + Quote(name) + " --level 2 'R t2'");
    unlink(name);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "") << "no outcome of a level that never started";
}
