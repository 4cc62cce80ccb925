// The script language that QX_SCRIPT and the replay driver read, and where a scripted click lands.
#include <string>
#include <vector>

#include "Fixture.h"

namespace {

using scripted::Step;

// These builders name only the fields that go with their kind; the others take their defaults, so
// the tables below state just what a step needs.
Step Key(int vk) { return {.kind = Step::Key, .key = vk}; }
Step Ticks(long n) { return {.kind = Step::Ticks, .count = n}; }
Step Click(int x, int y) { return {.kind = Step::Click, .x = x, .y = y}; }

TEST(ScriptLanguage, TokensParseToTheirSteps)
{
    // A script of nothing but white space succeeds with no steps. A bare t counts as one tick,
    // leading zeros are accepted (t007 is 7), and 10000000 and 32767 are themselves still allowed.
    const struct {
        const char* script;
        std::vector<Step> steps;
    } cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"U D L R", {Key(VK_UP), Key(VK_DOWN), Key(VK_LEFT), Key(VK_RIGHT)}},
        {"\tR\r\nR  ", {Key(VK_RIGHT), Key(VK_RIGHT)}},
        {"t", {Ticks(1)}},
        {"t0 t4 t007 t10000000", {Ticks(0), Ticks(4), Ticks(7), Ticks(10000000)}},
        {"click:0,0 click:5,6 click:32767,32767", {Click(0, 0), Click(5, 6), Click(32767, 32767)}},
        {"R t3 click:400,5 D", {Key(VK_RIGHT), Ticks(3), Click(400, 5), Key(VK_DOWN)}},
    };
    for (const auto& c : cases) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_TRUE(scripted::ParseScript(c.script, &steps, &error)) << c.script << ": " << error;
        EXPECT_EQ(steps, c.steps) << c.script;
        EXPECT_EQ(error, "") << c.script;
    }
}

TEST(ScriptLanguage, AScriptWithABadTokenIsRefusedNamingIt)
{
    const std::string ticks = ": a tick count tN takes N from 0 to 10000000";
    const std::string click = ": a click is click:X,Y with X and Y from 0 to 32767";
    const std::string unknown = ": the tokens are U, D, L, R, t, tN and click:X,Y";
    // The start of a token picks the reason: tt begins like a tick count and gets that message,
    // while T3 gets the list of tokens because case matters. White space always ends a token, so
    // "t 3" is a good t followed by an unknown 3, and "click: 5,6" fails at "click:" already. The
    // count of twenty nines is too big for 64 bits and must be refused, not wrapped.
    const struct {
        const char* script;
        const char* token;
        // Refers to one of the three strings above without copying it, so they must be declared
        // before the table and outlive it.
        const std::string& reason;
    } cases[] = {
        {"t+3", "t+3", ticks},
        {"R t-3", "t-3", ticks},
        {"t 3", "3", unknown},
        {"t10000001", "t10000001", ticks},
        {"t99999999999999999999", "t99999999999999999999", ticks},
        {"t3x", "t3x", ticks},
        {"tt", "tt", ticks},
        {"click:40000,5", "click:40000,5", click},
        {"click:5,40000", "click:5,40000", click},
        {"click:-1,5", "click:-1,5", click},
        {"click:+1,5", "click:+1,5", click},
        {"click:3", "click:3", click},
        {"click:,5", "click:,5", click},
        {"click:5,", "click:5,", click},
        {"click:1,2,3", "click:1,2,3", click},
        {"click:1.5,2", "click:1.5,2", click},
        {"click: 5,6", "click:", click},
        {"R D x", "x", unknown},
        {"u", "u", unknown},
        {"RR", "RR", unknown},
        {"T3", "T3", unknown},
        {"Click:5,6", "Click:5,6", unknown},
    };
    for (const auto& c : cases) {
        // The vector starts with a step of its own, so both clearing it and appending to it would
        // show. For "R D x" the good R and D before the x must not appear.
        std::vector<Step> steps{Key(VK_UP)};
        std::string error;
        EXPECT_FALSE(scripted::ParseScript(c.script, &steps, &error)) << c.script;
        EXPECT_EQ(error, "bad token \"" + std::string(c.token) + "\"" + c.reason) << c.script;
        EXPECT_EQ(steps, std::vector<Step>{Key(VK_UP)}) << c.script << ": nothing of a refused script is kept";
    }
}

TEST(ScriptLanguage, AnswersParseInTurnAndABadOneIsNamed)
{
    // The word default and the id 0 give the same answer, 0. An id needs no name: 105 passes as it
    // is.
    const struct {
        const char* list;
        std::vector<int> answers;
    } good[] = {
        {"", {}},
        {"yes,no,ok,cancel,default", {IDYES, IDNO, IDOK, IDCANCEL, 0}},
        {"105,0,65535", {105, 0, 65535}},
    };
    for (const auto& c : good) {
        std::vector<int> answers;
        std::string error;
        EXPECT_TRUE(scripted::ParseAnswers(c.list, &answers, &error)) << c.list << ": " << error;
        EXPECT_EQ(answers, c.answers) << c.list;
    }
    // Commas split the list and nothing is trimmed, so "ok " is named with its space. An empty
    // word is bad even at the end, as in "yes,", although a wholly empty list is good.
    const struct {
        const char* list;
        const char* word;
    } bad[] = {
        {"yes,maybe", "maybe"}, {"yes,,no", ""}, {"yes,", ""},       {",", ""},         {"YES", "YES"},
        {"+5", "+5"},           {"-1", "-1"},    {"65536", "65536"}, {"ok ,no", "ok "},
    };
    for (const auto& c : bad) {
        std::vector<int> answers;
        std::string error;
        EXPECT_FALSE(scripted::ParseAnswers(c.list, &answers, &error)) << c.list;
        EXPECT_EQ(error, "bad answer \"" + std::string(c.word) +
                             "\": the answers are yes, no, ok, cancel, default and ids from 0 to 65535")
            << c.list;
        // In "yes,maybe" the yes is good, but it must not be left behind.
        EXPECT_TRUE(answers.empty()) << c.list;
    }
}

// Where the posted click goes: the window and the point in its client area, or nowhere.
struct Landing {
    HWND hwnd = 0;
    int x = -1, y = -1;
    bool operator==(const Landing&) const = default;
};
// Empties the whole queue without dispatching, dropping other messages, so the next click starts
// from a clean queue. The casts to int16_t keep the sign: a low word of 0xFFFF reads as -1, not
// 65535.
std::vector<Landing> TakeClicks()
{
    std::vector<Landing> out;
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP)
            out.push_back({m.hwnd, int16_t(LOWORD(m.lParam)), int16_t(HIWORD(m.lParam))});
    return out;
}

// The child lies at (10, 10) of the window, 64 x 64.
TEST_F(LayerTest, AScriptedClickLandsWhereThePointerWould)
{
    RECT client;
    GetClientRect(window, &client);
    // The client rectangle's right and bottom edges lie just outside it, hence the - 1 for the
    // last pixel.
    const int right = client.right - 1, bottom = client.bottom - 1;
    // Clicks are given in the child's coordinates, landings in those of the target. So (64, 6),
    // one pixel past the child, lands at (64 + 10, 6 + 10) = (74, 16) of the parent, and right - 9
    // becomes right + 1, the first column outside. A target of 0 expects no message.
    const struct {
        const char* what;
        int x, y;
        HWND target;
        int tx, ty;
    } cases[] = {
        {"inside the child", 5, 6, child, 5, 6},
        {"the child's last pixel", 63, 63, child, 63, 63},
        {"beside the child, on its parent", 64, 6, window, 74, 16},
        {"the parent's last pixel", right - 10, bottom - 10, window, right, bottom},
        {"beyond the parent", right - 9, 6, 0, 0, 0},
        {"below the parent", 6, bottom - 9, 0, 0, 0},
        {"far beyond", 32767, 32767, 0, 0, 0},
    };
    for (const auto& c : cases) {
        scripted::PlayStep(Click(c.x, c.y), child);
        std::vector<Landing> expected;
        // The button going down and coming up give one landing each, hence the equal pair.
        if (c.target)
            expected = {{c.target, c.tx, c.ty}, {c.target, c.tx, c.ty}};
        EXPECT_EQ(TakeClicks(), expected) << c.what;
    }

    // With the capture set, x = 400 is far outside the 64-pixel child, yet the point stays in the
    // child's coordinates and is not clipped.
    SetCapture(child);
    scripted::PlayStep(Click(400, 5), child);
    EXPECT_EQ(TakeClicks(), (std::vector<Landing>{{child, 400, 5}, {child, 400, 5}}))
        << "the window holding the capture takes the click wherever it is";
    // Without this the capture would still decide where the next clicks go.
    ReleaseCapture();

    // The point lies in the child, but it is the parent that is disabled: that must stop the click
    // too. Enabling it again leaves hiding as the only cause in the next check.
    EnableWindow(window, FALSE);
    scripted::PlayStep(Click(5, 6), child);
    EXPECT_TRUE(TakeClicks().empty()) << "a disabled window takes no clicks";
    EnableWindow(window, TRUE);

    ShowWindow(window, SW_HIDE);
    scripted::PlayStep(Click(5, 6), child);
    EXPECT_TRUE(TakeClicks().empty()) << "a hidden window takes no clicks";
}

}  // namespace
