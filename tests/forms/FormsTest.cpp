// The two forms of the game program file, end to end: quibfix switches the built program files
// between the forms byte for byte, binding places and patch runs stay out of each other's way, and
// the file that quibfix writes plays as the form it claims to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ProgramRun.h"
#include "qx_program_layout.h"

namespace forms {
namespace {

namespace layout = qx_program_layout;

const fs::path ShippedProgram = QX_SHIPPED_PROGRAM;
const fs::path UnpatchedProgram = QX_UNPATCHED_PROGRAM;
const fs::path Quibfix = QX_QUIBFIX;
const fs::path CoolingLevels = QX_COOLING_LEVELS;

constexpr size_t NameWordLimit = 127;  // quibfix reads names of at most this many characters

const char RecognisedPatched[] = "has been recognized as a quibfix-patched QUIBS.EXE file.";
const char RecognisedOriginal[] = "has been recognized as an original QUIBS.EXE file.";
const char Succeeded[] = "has been successfully patched/unpatched.";

// "" for equal files, else where they first differ.
std::string Difference(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            char text[64];
            std::snprintf(text, sizeof text, "first difference at 0x%zX", i);
            return text;
        }
    return "";
}

class FormsTest : public ::testing::Test {
protected:
    // The name to type for file: relative to the temporary folder where quibfix runs, or absolute.
    std::string NameWord(const fs::path& file)
    {
        std::string word = file.parent_path() == temp.path() ? file.filename().string() : file.string();
        if (word.size() > NameWordLimit) {  // a deep build folder: type a copy's name instead
            fs::copy_file(file, temp / "input.exe", fs::copy_options::overwrite_existing);
            word = "input.exe";
        }
        return word;
    }

    // Runs quibfix's dialogue: the input file, yes to the form it recognises, a new output file.
    RunResult SwitchForm(const fs::path& input, const fs::path& output)
    {
        RunOptions options;
        options.folder = temp.path();
        options.input = NameWord(input) + "\ny\n" + NameWord(output) + "\n";
        return RunProgram(Quibfix, {}, options);
    }

    // Writes the places that the manager's play copy writes, over a copy that exists already.
    static void WritePlayCopyPlaces(const fs::path& copy, const std::string& levelSetName, uint16_t levelCount)
    {
        Bytes bytes = ReadBytes(copy);
        auto put = [&](uint32_t offset, const std::string& text) {
            ASSERT_LE(offset + text.size(), bytes.size());
            std::copy(text.begin(), text.end(), bytes.begin() + offset);
        };
        put(layout::SettingsFileNameFieldOffset, "QXScore.ini");  // 11 characters, no zero of its own
        std::string section = levelSetName.substr(0, 16);
        section.resize(16, '\0');
        put(layout::SettingsSectionFieldOffset, section);
        put(layout::DataFileNameFieldOffset, std::string("QXT_Data", 9));
        put(layout::MessageFileNamePlaceOffset, std::string("QXT_Data", 9));
        const std::string level{char(levelCount & 0xFF), char(levelCount >> 8)};
        for (uint32_t offset :
             {layout::LastLevelValue1Offset, layout::LastLevelValue2Offset, layout::LastLevelValue3Offset})
            put(offset, level);
        WriteBytes(copy, bytes);
    }

    TempFolder temp;
};

TEST_F(FormsTest, QuibfixSwitchesTheShippedFileToTheOtherFormAndBack)
{
    ASSERT_EQ(fs::file_size(ShippedProgram), layout::GameFileSize);

    RunResult unpatch = SwitchForm(ShippedProgram, temp / "unpatched.exe");
    EXPECT_EQ(unpatch.exitCode, 0) << unpatch.output;
    EXPECT_NE(unpatch.output.find(RecognisedPatched), std::string::npos) << unpatch.output;
    EXPECT_NE(unpatch.output.find(Succeeded), std::string::npos) << unpatch.output;
    EXPECT_EQ(Difference(ReadBytes(temp / "unpatched.exe"), ReadBytes(UnpatchedProgram)), "");

    RunResult patch = SwitchForm(temp / "unpatched.exe", temp / "patched.exe");
    EXPECT_EQ(patch.exitCode, 0) << patch.output;
    EXPECT_NE(patch.output.find(RecognisedOriginal), std::string::npos) << patch.output;
    EXPECT_NE(patch.output.find(Succeeded), std::string::npos) << patch.output;
    EXPECT_EQ(Difference(ReadBytes(temp / "patched.exe"), ReadBytes(ShippedProgram)), "");
}

TEST_F(FormsTest, BindingAndUnpatchingGiveTheSameFileInEitherOrder)
{
    const std::string levelSetName = "FormsOfTheGameProgram.dat";  // longer than a section: 16 are kept

    fs::copy_file(ShippedProgram, temp / "bound.exe");
    WritePlayCopyPlaces(temp / "bound.exe", levelSetName, 7);
    RunResult boundFirst = SwitchForm(temp / "bound.exe", temp / "bound-unpatched.exe");
    EXPECT_NE(boundFirst.output.find(RecognisedPatched), std::string::npos) << boundFirst.output;
    ASSERT_EQ(boundFirst.exitCode, 0) << boundFirst.output;

    RunResult unpatchFirst = SwitchForm(ShippedProgram, temp / "unpatched-bound.exe");
    ASSERT_EQ(unpatchFirst.exitCode, 0) << unpatchFirst.output;
    WritePlayCopyPlaces(temp / "unpatched-bound.exe", levelSetName, 7);

    const Bytes unpatchedBound = ReadBytes(temp / "unpatched-bound.exe");
    EXPECT_EQ(Difference(ReadBytes(temp / "bound-unpatched.exe"), unpatchedBound), "");
    // The places were really written: the result is no plain unpatched file.
    EXPECT_NE(Difference(unpatchedBound, ReadBytes(UnpatchedProgram)), "");

    // And the bound copy of the unpatched form is still known as that form.
    RunResult again = SwitchForm(temp / "unpatched-bound.exe", temp / "bound-repatched.exe");
    EXPECT_NE(again.output.find(RecognisedOriginal), std::string::npos) << again.output;
}

TEST_F(FormsTest, AScriptThatDoesNotParseEndsTheProgramBeforeItStarts)
{
    const struct {
        const char* script;
        const char* answers;
        const char* complaint;
    } cases[] = {
        {"R D x", nullptr, "QX_SCRIPT"},
        {"t12 click:5", nullptr, "QX_SCRIPT"},
        {"t-3", nullptr, "QX_SCRIPT: bad token \"t-3\""},
        {"t+3", nullptr, "QX_SCRIPT: bad token \"t+3\""},
        {"click:40000,5", nullptr, "QX_SCRIPT: bad token \"click:40000,5\""},
        {"R", "yes,maybe", "QX_ANSWERS: bad answer \"maybe\""},
        {"R", "yes,,no", "QX_ANSWERS: bad answer \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RunOptions options;
        options.folder = temp.path();
        options.env = {{"QX_SCRIPT", c.script},
                       {"WINDIR", temp.path().string()},
                       {"QT_QPA_PLATFORM", "offscreen"},
                       {"LD_LIBRARY_PATH", QX_PROGRAM_LIBRARY_DIR}};
        if (c.answers)
            options.env["QX_ANSWERS"] = c.answers;
        else
            options.unset = {"QX_ANSWERS"};
        RunResult r = RunProgram(ShippedProgram, {}, options);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.errors.find(c.complaint), std::string::npos) << r.errors;
        // Nothing of the game ran: no settings file was made.
        EXPECT_FALSE(fs::exists(FileInFolder(temp.path(), "DRX.ini")));
    }
}

// Playing the files. The level's exit lies beyond a CoolingBlock that only the shipped form lets
// the hero push; the unpatched form also reads no level-set file of another FormatVariant than 2.
enum class Form { Shipped, WrittenByQuibfix };
enum class Binding { AsShipped, PlayCopy };
enum class Outcome { Completed, VisitedOnly, NotLoaded };

struct PlayCase {
    const char* name;
    Form form;
    Binding binding;
    uint16_t variant;
    Outcome outcome;
};

const PlayCase PlayCases[] = {
    {"ShippedPushesTheCoolingBlock", Form::Shipped, Binding::AsShipped, 2, Outcome::Completed},
    {"UnpatchedIsStoppedByCode38", Form::WrittenByQuibfix, Binding::AsShipped, 2, Outcome::VisitedOnly},
    {"ShippedPlayCopy", Form::Shipped, Binding::PlayCopy, 2, Outcome::Completed},
    {"UnpatchedPlayCopy", Form::WrittenByQuibfix, Binding::PlayCopy, 2, Outcome::VisitedOnly},
    {"ShippedReadsVariant0", Form::Shipped, Binding::AsShipped, 0, Outcome::Completed},
    {"ShippedReadsVariant1", Form::Shipped, Binding::AsShipped, 1, Outcome::Completed},
    {"ShippedReadsVariant3", Form::Shipped, Binding::AsShipped, 3, Outcome::Completed},
    {"UnpatchedRefusesVariant0", Form::WrittenByQuibfix, Binding::AsShipped, 0, Outcome::NotLoaded},
    {"UnpatchedRefusesVariant1", Form::WrittenByQuibfix, Binding::AsShipped, 1, Outcome::NotLoaded},
    {"UnpatchedRefusesVariant3", Form::WrittenByQuibfix, Binding::AsShipped, 3, Outcome::NotLoaded},
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class FormsPlayTest : public FormsTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(FormsPlayTest, TheFileQuibfixWritesPlaysAsItsForm)
{
    const PlayCase& c = GetParam();
    // The program lies apart from the build's bin/ (so it loads no sound library of its own) and
    // finds the layer's shared libraries through LD_LIBRARY_PATH.
    const fs::path run = temp / "run", windows = temp / "windows";
    fs::create_directories(run);
    fs::create_directories(windows);
    const fs::path program = run / "Quibs.exe";
    if (c.form == Form::Shipped) {
        fs::copy_file(ShippedProgram, program);
    } else {
        RunResult written = SwitchForm(ShippedProgram, temp / "unpatched.exe");
        ASSERT_EQ(written.exitCode, 0) << written.output;
        fs::rename(temp / "unpatched.exe", program);
        // A new file takes the permission bits of the input: it runs as it stands.
        ASSERT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
    }

    const std::string levelSetName = "FormsCoolingLevelSet.dat";
    std::string dataFile = "DRX.dat", settingsFile = "DRX.ini", section = "Quibbix";
    if (c.binding == Binding::PlayCopy) {
        WritePlayCopyPlaces(program, levelSetName, 2);
        dataFile = "QXT_Data";
        settingsFile = "QXScore.ini";
        section = levelSetName.substr(0, 16);
    }
    Bytes levels = ReadBytes(CoolingLevels);
    ASSERT_GE(levels.size(), 6u);
    levels[2] = uint8_t(c.variant & 0xFF);  // FormatVariant, little-endian
    levels[3] = uint8_t(c.variant >> 8);
    WriteBytes(run / dataFile, levels);

    RunOptions options;
    options.folder = run;
    options.env = {{"QX_SCRIPT", "R D t4"},
                   {"WINDIR", windows.string()},
                   {"QT_QPA_PLATFORM", "offscreen"},
                   {"XDG_RUNTIME_DIR", temp.path().string()},
                   {"LD_LIBRARY_PATH", QX_PROGRAM_LIBRARY_DIR}};
    options.unset = {"QX_ANSWERS"};
    RunResult played = RunProgram(program, {}, options);
    ASSERT_EQ(played.signal, 0) << played.errors;
    ASSERT_EQ(played.exitCode, 0) << played.errors;

    const fs::path settings = FileInFolder(windows, settingsFile);
    const auto level1 = ProfileValue(settings, section, "Level1");
    const auto currentLevel = ProfileValue(settings, section, "Current Level");
    switch (c.outcome) {
    case Outcome::Completed:  // password, time left, score
        EXPECT_EQ(level1.value_or("(none)").rfind("COOL,", 0), 0u) << level1.value_or("(none)");
        EXPECT_EQ(currentLevel.value_or("(none)"), "2");
        break;
    case Outcome::VisitedOnly:
        EXPECT_EQ(level1.value_or("(none)"), "COOL");
        EXPECT_EQ(currentLevel.value_or("(none)"), "1");
        break;
    case Outcome::NotLoaded:
        EXPECT_FALSE(level1.has_value()) << *level1;
        EXPECT_NE(currentLevel.value_or("(none)"), "2");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, FormsPlayTest, ::testing::ValuesIn(PlayCases),
                         [](const ::testing::TestParamInfo<PlayCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace forms
