// The order of every step of the rules, held against a record: each case replays a level with the
// replay driver and hashes what it prints (the exit status, the end state and every sound, box,
// level start and completion in order); golden.txt holds the hash each case gave when recorded.
// A mismatch prints the whole output.
//
// To record anew after a change of behaviour that is meant, run the program with
// QX_GOLDEN_WRITE=FILE (each case appends its line to FILE instead of comparing) and replace
// golden.txt with FILE.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SolutionFile.h"

namespace {

struct Case {
    std::string name;
    const char* program;
    const char* levels;
    int level = 0;
    unsigned long seed = 0;
    std::string script;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A fixed sequence, the same on every machine, so the scripts never change.
struct Sequence {
    uint64_t state;
    uint32_t Below(uint32_t n)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(state >> 33) % n;
    }
};

// Keys, single ticks, short and long runs of ticks, and clicks anywhere on the 9 x 9 board window.
std::string RandomScript(uint64_t seed, int tokens)
{
    Sequence random{seed * 0x9E3779B97F4A7C15ULL + 1};
    std::string script;
    for (int i = 0; i < tokens; ++i) {
        if (i)
            script += ' ';
        const uint32_t kind = random.Below(100);
        if (kind < 35) {
            script += "UDLR"[random.Below(4)];
        } else if (kind < 50) {
            script += "t";
        } else if (kind < 80) {
            script += "t" + std::to_string(2 + random.Below(11));
        } else if (kind < 92) {
            const uint32_t x = random.Below(288);
            script += "click:" + std::to_string(x) + "," + std::to_string(random.Below(288));
        } else {
            script += "t" + std::to_string(20 + random.Below(41));
        }
    }
    return script;
}

std::string Numbered(const char* prefix, int a, int b = -1)
{
    char name[64];
    if (b < 0)
        std::snprintf(name, sizeof name, "%s%02d", prefix, a);
    else
        std::snprintf(name, sizeof name, "%s%02d_%02d", prefix, a, b);
    return name;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    const std::vector<Solution> solutions = ReadSolutions(QX_SOLUTIONS);
    for (const Solution& s : solutions) {
        if (s.level == 0)
            continue;  // the solution tests report the line
        cases.push_back({Numbered("Solution", s.level), QX_REPLAY, QX_DRX, s.level, s.seed, s.script});
        // On into the next level (or, after the last ones, the ending).
        cases.push_back({Numbered("SolutionThenPlay", s.level), QX_REPLAY, QX_DRX, s.level, s.seed,
                         s.script + " " + RandomScript(1000 + uint64_t(s.level), 60)});
        cases.push_back({Numbered("Shipped", s.level), QX_REPLAY, QX_DRX, s.level, unsigned(s.level),
                         RandomScript(2000 + uint64_t(s.level), 150)});
        cases.push_back({Numbered("UnpatchedShipped", s.level), QX_REPLAY_UNPATCHED, QX_DRX, s.level,
                         unsigned(s.level), RandomScript(6000 + uint64_t(s.level), 150)});
    }
    for (int level = 1; level <= 6; ++level)
        for (int k = 1; k <= 2; ++k)
            cases.push_back({Numbered("Fixture", level, k), QX_REPLAY, QX_PLAY_LEVELS, level, unsigned(k),
                             RandomScript(3000 + uint64_t(level * 10 + k), 200)});
    // Crowded levels: 1 and 2 of the crowd set are full of creatures and sliders; 38 and 40 end
    // the set, so their exits start the ending.
    const struct {
        int level, scripts, unpatched, tokens;
    } crowded[] = {{1, 10, 4, 300}, {2, 10, 4, 300}, {38, 10, 2, 80}, {40, 10, 2, 80}};
    for (const auto& c : crowded) {
        for (int k = 1; k <= c.scripts; ++k)
            cases.push_back({Numbered("Crowd", c.level, k), QX_REPLAY, QX_CROWD_LEVELS, c.level, unsigned(k),
                             RandomScript(4000 + uint64_t(c.level * 100 + k), c.tokens)});
        for (int k = 1; k <= c.unpatched; ++k)
            cases.push_back({Numbered("UnpatchedCrowd", c.level, k), QX_REPLAY_UNPATCHED, QX_CROWD_LEVELS, c.level,
                             unsigned(k), RandomScript(5000 + uint64_t(c.level * 100 + k), c.tokens)});
    }
    // The ending started in each phase of a tick, on ticks of every residue of ten (the time
    // step follows the phases): from a slide onto the exit, a queued key move, and the walk to a
    // clicked exit.
    for (int wait = 0; wait < 20; ++wait) {
        // The first key takes the banner down and is made too: a step there and back.
        const std::string first = "L t3 R t" + std::to_string(wait);
        cases.push_back({Numbered("EndingSlide", wait), QX_REPLAY, QX_CROWD_LEVELS, 38, 1, first + " U t6"});
        cases.push_back({Numbered("EndingKeys", wait), QX_REPLAY, QX_CROWD_LEVELS, 40, 1,
                         first + " R R t1 R R t1 R t2 R t2 R t4"});
        cases.push_back(
            {Numbered("EndingWalk", wait), QX_REPLAY, QX_CROWD_LEVELS, 40, 1, first + " click:272,144 t12"});
    }
    return cases;
}

std::string Command(const Case& c)
{
    // Scripts hold arrow letters, tick counts and clicks only: single quotes keep them one word.
    return std::string(c.program) + " --levels '" + c.levels + "' --level " + std::to_string(c.level) +
           " --seed " + std::to_string(c.seed) + " '" + c.script + "'";
}

// The exit status and standard output of the run.
std::string Replay(const Case& c)
{
    std::string out;
    FILE* pipe = popen((Command(c) + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return "popen failed";
    char buffer[8192];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    return "status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n" + out;
}

std::string Hash(const std::string& text)
{
    uint64_t h = 0xCBF29CE484222325ULL;  // FNV-1a
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 0x100000001B3ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// The recorded hashes by case name.
const std::map<std::string, std::string>& Golden()
{
    static const std::map<std::string, std::string> golden = [] {
        std::map<std::string, std::string> lines;
        std::ifstream in(QX_GOLDEN);
        std::string text;
        while (std::getline(in, text)) {
            std::istringstream fields(text);
            std::string name, hash;
            if (!text.empty() && text[0] != '#' && fields >> name >> hash)
                lines[name] = hash;
        }
        return lines;
    }();
    return golden;
}

class ReplayGolden : public ::testing::TestWithParam<Case> {};

TEST_P(ReplayGolden, OutputIsAsRecorded)
{
    const Case& c = GetParam();
    const std::string output = Replay(c);
    const std::string line = c.name + " " + Hash(output);
    if (const char* write = std::getenv("QX_GOLDEN_WRITE")) {
        std::ofstream(write, std::ios::app) << line << "\n";
        GTEST_SKIP() << "recorded " << line;
    }
    ASSERT_NE(output.rfind("status 0\n{", 0), std::string::npos) << Command(c) << "\n" << output;
    const auto found = Golden().find(c.name);
    ASSERT_TRUE(found != Golden().end()) << "no line in golden.txt; recorded now it would be: " << line;
    EXPECT_EQ(found->second, Hash(output)) << Command(c) << "\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayGolden, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Every case has its line and every line its case: a case dropped from the list would otherwise
// go unnoticed.
TEST(ReplayGoldenFile, HoldsExactlyTheCases)
{
    std::map<std::string, std::string> unmatched = Golden();
    for (const Case& c : Cases()) EXPECT_EQ(unmatched.erase(c.name), 1u) << c.name << " has no line";
    for (const auto& [name, hash] : unmatched) ADD_FAILURE() << "line without a case: " << name;
}

}  // namespace
