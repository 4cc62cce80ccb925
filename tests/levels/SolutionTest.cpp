// Every shipped level is played from its start to its exit by the replay driver, with the
// solution and seed of levels/solutions.txt, and must be completed without a death on the way.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "SolutionFile.h"

namespace {

struct ReplayRun {
    int status = -1;
    std::string out;
};

ReplayRun Replay(const Solution& s)
{
    // Scripts hold arrow letters, tick counts and clicks only: single quotes keep them one word.
    std::string command = std::string(QX_REPLAY) + " --levels '" QX_DRX "' --level " + std::to_string(s.level) +
                          " --seed " + std::to_string(s.seed) + " '" + s.script + "' 2>/dev/null";
    ReplayRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[8192];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class SolutionTest : public ::testing::TestWithParam<Solution> {};

TEST_P(SolutionTest, ReachesTheExitWithoutDying)
{
    const Solution& s = GetParam();
    ASSERT_NE(s.level, 0) << "solutions.txt line " << s.line << " does not parse";
    ASSERT_EQ(s.script.find('\''), std::string::npos);
    ReplayRun run = Replay(s);
    ASSERT_EQ(run.status, 0) << run.out;

    const std::string done = "{\"complete\": " + std::to_string(s.level) + "}";
    size_t at = run.out.find(done);
    ASSERT_NE(at, std::string::npos) << "level " << s.level << " not completed";
    const std::string before = run.out.substr(0, at);
    EXPECT_EQ(before.find("\"restart\": true"), std::string::npos) << "the hero died on the way: " << before;
    EXPECT_EQ(before.find("{\"complete\": "), std::string::npos) << "another level completed first";
    EXPECT_NE(before.find("{\"start\": " + std::to_string(s.level) + ", \"restart\": false}"), std::string::npos);
}

std::string Name(const ::testing::TestParamInfo<Solution>& info)
{
    char name[32];
    if (info.param.level > 0)
        std::snprintf(name, sizeof name, "Level%02d", info.param.level);
    else
        std::snprintf(name, sizeof name, "Line%d", info.param.line);
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolutionTest, ::testing::ValuesIn(ReadSolutions(QX_SOLUTIONS)), Name);

}  // namespace
