// The console dialogue, driven through its standard input in a temporary folder.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <map>
#include <set>

#include "Dialogue.h"
#include "TestForms.h"

using namespace patchertest;
namespace fs = std::filesystem;

namespace {

// The system's own texts.
const std::string Banner = "This is quibfix.exe, version 1\n\n";
const std::string AskIn = "\nEnter file to patch/unpatch: ";
const std::string Opened = "\nFile successfully opened! Examining file...\n";
const std::string Retry = "\nTry a different file (Y/N)? ";
const std::string AskOutPatched = "\nEnter pathname to save this patched QUIBS.EXE to: ";
const std::string AskOverwrite = "\nFile already exists! Overwrite (Y/N)? ";
const std::string AskPU = "\npatch or unpatch (P/U)? ";
const std::string Sorry = "Sorry for the inconvenience!\n";

std::string original(const std::string& name)
{
    return name + " has been recognized as an original QUIBS.EXE file.\nProceed to patch (Y/N)? ";
}
std::string notValid(const std::string& name)
{
    return name + " does not appear to be a valid QUIBS.EXE file!\nProceed anyway (Y/N)? ";
}
std::string succeeded(const std::string& name) { return name + " has been successfully patched/unpatched.\n"; }
std::string failed(const std::string& name) { return name + " was NOT successfully patched/unpatched!\n"; }

constexpr unsigned long TestPid = 41;  // first temporary name: 42

// Where planted links lead, outside the working folder: a file that must stay as it is, and a name
// that must never be made.
struct LinkTargets {
    LinkTargets() { writeBytes(kept, keptBytes); }
    bool untouched() const { return readBytes(kept) == keptBytes && !fs::exists(fs::symlink_status(missing)); }

    TempDir folder;
    const Bytes keptBytes = Bytes(10, 0x77);
    const fs::path kept = folder.path() / "kept.exe";
    const fs::path missing = folder.path() / "missing.exe";
};

class QuibfixDialogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        fs::current_path(dir_.path());
        files_ = quibfix::systemFiles();
        files_.processId = [] { return TestPid; };
    }
    void TearDown() override { fs::current_path(previous_); }

    // Runs the whole program on the typed text; answers its exit code and fills transcript.
    int run(const std::string& typed)
    {
        std::FILE* in = typed.empty() ? std::fopen("/dev/null", "r")
                                      : fmemopen(const_cast<char*>(typed.data()), typed.size(), "r");
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        int code;
        {
            quibfix::Patcher p(in, out, standIn().game, files_);
            code = quibfix::patcherMain(p);
        }
        std::fclose(out);
        std::fclose(in);
        transcript = std::string(buffer, size);
        std::free(buffer);
        return code;
    }

    void put(const char* name, const Bytes& bytes) { writeBytes(dir_.path() / name, bytes); }
    Bytes get(const char* name) { return readBytes(dir_.path() / name); }
    bool has(const char* name) { return fs::exists(dir_.path() / name); }
    std::set<std::string> names()
    {
        std::set<std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
            all.insert(fs::relative(e.path(), dir_.path()).string());
        return all;
    }

    // Makes opening the named file in the given mode fail.
    void failOpen(const std::string& name, const std::string& mode)
    {
        auto real = files_.open;
        files_.open = [=](const char* n, const char* m) -> std::FILE* {
            if (name == n && mode == m)
                return nullptr;
            return real(n, m);
        };
    }

    TempDir dir_;
    fs::path previous_;
    quibfix::PatcherFiles files_;
    std::string transcript;
};

TEST_F(QuibfixDialogue, PatchesARecognisedFileIntoANewFile)
{
    put("quibs.exe", standIn().unpatched);
    EXPECT_EQ(run("quibs\ny\nnew\n"), 0);
    EXPECT_EQ(transcript, Banner + AskIn + Opened + original("quibs.exe") + AskOutPatched +
                              "\nWriting to file new.exe...success!\n" + succeeded("quibs.exe"));
    EXPECT_EQ(get("new.exe"), standIn().patched);
    EXPECT_EQ(get("quibs.exe"), standIn().unpatched);
}

TEST_F(QuibfixDialogue, UnpatchesAPatchedFile)
{
    put("q.exe", standIn().patched);
    EXPECT_EQ(run("q.exe y back"), 0);
    EXPECT_EQ(transcript, Banner + AskIn + Opened +
                              "q.exe has been recognized as a quibfix-patched QUIBS.EXE file.\n"
                              "Proceed to unpatch (revert back to original QUIBS.EXE) (Y/N)? " +
                              "\nEnter pathname to save this unpatched QUIBS.EXE to: " +
                              "\nWriting to file back.exe...success!\n" + succeeded("q.exe"));
    EXPECT_EQ(get("back.exe"), standIn().unpatched);
}

TEST_F(QuibfixDialogue, DecliningEndsWithTheStatusOfTheQuestion)
{
    Bytes larger = standIn().unpatched;
    larger.push_back(0);
    Bytes largerPatched = standIn().patched;
    largerPatched.push_back(0);
    struct Case {
        Bytes file;  // empty: no file at all
        const char* typed;
        int code;
        std::string question;
    } cases[] = {
        {standIn().unpatched, "q n n", 0, Opened + original("q.exe")},
        {standIn().patched, "q n n", 0,
         Opened + "q.exe has been recognized as a quibfix-patched QUIBS.EXE file.\n"
                  "Proceed to unpatch (revert back to original QUIBS.EXE) (Y/N)? "},
        {larger, "q n n", -1,
         Opened + "q.exe looks similar to the original QUIBS.EXE file, but\nthe filesize is larger!\n"
                  "Proceed to patch anyway (Y/N)? "},
        {largerPatched, "q n n", -1,
         Opened + "q.exe looks similar to the quibfix-patched QUIBS.EXE file, but\n"
                  "the filesize is larger!\nProceed to unpatch anyway (Y/N)? "},
        {Bytes(500, 1), "q n n", -1, Opened + notValid("q.exe")},
        {{}, "q n", -1, "\nError opening q.exe for input!"},
    };
    for (const Case& c : cases) {
        fs::remove(dir_.path() / "q.exe");
        if (!c.file.empty())
            put("q.exe", c.file);
        EXPECT_EQ(run(c.typed), c.code) << c.question;
        EXPECT_EQ(transcript, Banner + AskIn + c.question + Retry);
    }
}

TEST_F(QuibfixDialogue, RetryingAsksForAnotherFile)
{
    put("good.exe", standIn().unpatched);
    EXPECT_EQ(run("bad y good y out"), 0);
    EXPECT_EQ(transcript.substr(0, (Banner + AskIn + "\nError opening bad.exe for input!" + Retry + AskIn).size()),
              Banner + AskIn + "\nError opening bad.exe for input!" + Retry + AskIn);
    EXPECT_EQ(get("out.exe"), standIn().patched);
}

TEST_F(QuibfixDialogue, AnUnrecognisedFileCanBeForcedToEitherForm)
{
    const StandInForms& s = standIn();
    for (const char* answer : {"P", "p", "U", "u"}) {
        SCOPED_TRACE(answer);
        fs::remove(dir_.path() / "out.exe");
        put("junk.exe", Bytes(1000, 0x44));
        const bool patch = std::tolower(answer[0]) == 'p';
        EXPECT_EQ(run(std::string("junk y x ") + answer + " out"), 0);
        EXPECT_EQ(transcript.substr(0, (Banner + AskIn + Opened + notValid("junk.exe") + AskPU +
                                        "please enter either p or u.\n" + AskPU)
                                           .size()),
                  Banner + AskIn + Opened + notValid("junk.exe") + AskPU + "please enter either p or u.\n" +
                      AskPU);
        Bytes out = get("out.exe");
        ASSERT_EQ(out.size(), s.forms.runs.back().end());
        for (const qxforms::PatchRun& run : s.forms.runs) {
            const Bytes& want = patch ? run.patched : run.unpatched;
            EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin() + run.offset));
        }
    }
}

TEST_F(QuibfixDialogue, AnAnswerTakesOneCharacterAndLeavesTheRestOfTheWord)
{
    put("quibs.exe", standIn().unpatched);
    EXPECT_EQ(run("quibs yes\n"), 0);
    EXPECT_EQ(get("es.exe"), standIn().patched);
}

TEST_F(QuibfixDialogue, ANameLongerThan127CharactersGoesOnIntoTheNextPrompt)
{
    const std::string head(127, 'n');
    EXPECT_EQ(run(head + "abc"), -1);
    EXPECT_EQ(transcript, Banner + AskIn + "\nError opening " + head + ".exe for input!" + Retry);
}

TEST_F(QuibfixDialogue, ReplacesAnExistingFileThroughATemporaryFile)
{
    put("quibs.exe", standIn().unpatched);
    put("out.exe", Bytes(10, 0x77));
    EXPECT_EQ(run("quibs y out y"), 0);
    EXPECT_EQ(transcript, Banner + AskIn + Opened + original("quibs.exe") + AskOutPatched + AskOverwrite +
                              "\nCreating temporary file...success!\n"
                              "Now writing to temporary file 42...success!\n"
                              "Now deleting your old out.exe file...success!\n"
                              "And finally, renaming the new file 42 to out.exe...success!\n" +
                              succeeded("quibs.exe"));
    EXPECT_EQ(get("out.exe"), standIn().patched);
    EXPECT_EQ(names(), (std::set<std::string>{"quibs.exe", "out.exe"}));
}

TEST_F(QuibfixDialogue, DecliningToOverwriteAsksForAnotherName)
{
    put("quibs.exe", standIn().unpatched);
    put("out.exe", Bytes(10, 0x77));
    EXPECT_EQ(run("quibs y out n other"), 0);
    EXPECT_EQ(get("out.exe"), Bytes(10, 0x77));
    EXPECT_EQ(get("other.exe"), standIn().patched);
}

TEST_F(QuibfixDialogue, FoldersTypedWithBackslashesHoldTheTemporaryFile)
{
    fs::create_directory(dir_.path() / "sub");
    put("sub/quibs.exe", standIn().unpatched);
    put("sub/out.exe", Bytes(3, 1));
    std::set<std::string> created;
    auto real = files_.open;
    files_.open = [&, real](const char* n, const char* m) {
        if (std::strcmp(m, "wbx") == 0)
            created.insert(n);
        return real(n, m);
    };
    EXPECT_EQ(run("sub\\quibs y sub\\out y"), 0);
    EXPECT_EQ(created, std::set<std::string>{"sub\\42"});
    EXPECT_NE(transcript.find("renaming the new file sub\\42 to sub\\out.exe...success!"), std::string::npos);
    EXPECT_EQ(get("sub/out.exe"), standIn().patched);
}

// Naming the input file as the output, by its own name or through another link.
TEST_F(QuibfixDialogue, TheInputFileCanBeItsOwnOutput)
{
    for (bool direct : {false, true}) {
        for (const char* outName : {"quibs", "link"}) {
            SCOPED_TRACE(std::string(outName) + (direct ? " written directly" : " through a temporary file"));
            fs::remove(dir_.path() / "link.exe");
            put("quibs.exe", standIn().unpatched);
            fs::create_hard_link(dir_.path() / "quibs.exe", dir_.path() / "link.exe");
            quibfix::PatcherFiles saved = files_;
            if (direct)
                files_.open = [real = files_.open](const char* n, const char* m) {
                    return std::strcmp(m, "wbx") == 0 ? nullptr : real(n, m);
                };
            const std::string out = std::string(outName) + ".exe";
            EXPECT_EQ(run(std::string("quibs y ") + outName + " y y"), 0);
            files_ = saved;
            EXPECT_EQ(get(out.c_str()), standIn().patched);
            if (direct) {
                EXPECT_NE(transcript.find("\nError creating temporary file!\nProgram must directly overwrite " +
                                          out + "! Proceed (Y/N)? \nWriting to file " + out + "...success!\n"),
                          std::string::npos)
                    << transcript;
            }
        }
    }
}

TEST_F(QuibfixDialogue, AFailedDeleteLeavesTheOldFileAndNamesTheNewOne)
{
    put("quibs.exe", standIn().unpatched);
    put("out.exe", Bytes(10, 0x77));
    files_.remove = [](const char*) { return -1; };
    EXPECT_EQ(run("quibs y out y"), -1);
    const std::string tail =
        "Now deleting your old out.exe file...\nError! Cannot delete file!\n"
        "\nAs a result, the new file has been written to 42 instead of out.exe.\n" +
        Sorry;
    ASSERT_GE(transcript.size(), tail.size());
    EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail) << "no closing line follows";
    EXPECT_EQ(get("out.exe"), Bytes(10, 0x77));
    EXPECT_EQ(get("42"), standIn().patched);
}

TEST_F(QuibfixDialogue, AFailedRenameNamesTheNewFile)
{
    put("quibs.exe", standIn().unpatched);
    put("out.exe", Bytes(10, 0x77));
    files_.rename = [](const char*, const char*) { return -1; };
    EXPECT_EQ(run("quibs y out y"), -1);
    const std::string tail =
        "Now deleting your old out.exe file...success!\n"
        "And finally, renaming the new file 42 to out.exe...FAILED!\n"
        "\nAs a result, the new file has been written to 42 instead of out.exe.\n" +
        Sorry;
    ASSERT_GE(transcript.size(), tail.size());
    EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail);
    EXPECT_FALSE(has("out.exe"));
    EXPECT_EQ(get("42"), standIn().patched);
}

TEST_F(QuibfixDialogue, AFailedTemporaryFileLeavesTheOldFileUntouched)
{
    put("quibs.exe", standIn().unpatched);
    put("out.exe", Bytes(10, 0x77));
    files_.open = [real = files_.open](const char* n, const char* m) {
        return std::strcmp(m, "wbx") == 0 ? std::fopen("/dev/full", "wb") : real(n, m);
    };
    EXPECT_EQ(run("quibs y out y n"), -1);
    const std::string tail =
        "Now writing to temporary file 42...\nError while writing to temporary file 42!\n"
        "Program must directly overwrite out.exe! Proceed (Y/N)? " +
        failed("quibs.exe");
    ASSERT_GE(transcript.size(), tail.size());
    EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail);
    EXPECT_EQ(get("out.exe"), Bytes(10, 0x77));
    EXPECT_EQ(names(), (std::set<std::string>{"quibs.exe", "out.exe"})) << "the broken copy is gone";
}

// Files may grow to `bytes` while it lives; a longer write fails as it would on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = std::min(bytes, saved_.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit saved_;
    void (*signal_)(int);
};

// When writing directly fails, the file holds what it held before; a file that this run created
// is removed again. The disk takes no more than a few bytes, so the temporary file fails too.
TEST_F(QuibfixDialogue, AFailedDirectWriteLosesNothing)
{
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "existing file" : "new file");
        put("quibs.exe", standIn().unpatched);
        fs::remove(dir_.path() / "out.exe");
        if (existing)
            put("out.exe", Bytes(10, 0x77));
        {
            const FileSizeLimit full(4096);
            EXPECT_EQ(run(existing ? "quibs y out y y" : "quibs y out"), -1);
        }
        const std::string tail =
            "\nWriting to file out.exe...\nError writing to file out.exe! Program gives up!\n" +
            failed("quibs.exe");
        ASSERT_GE(transcript.size(), tail.size());
        EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail);
        if (existing)
            EXPECT_EQ(get("out.exe"), Bytes(10, 0x77));
        else
            EXPECT_FALSE(has("out.exe"));
        EXPECT_EQ(names(),
                  (existing ? std::set<std::string>{"quibs.exe", "out.exe"} : std::set<std::string>{"quibs.exe"}));
    }
}

TEST_F(QuibfixDialogue, InsistsOnAPathnameThatCanBeCreated)
{
    put("quibs.exe", standIn().unpatched);
    EXPECT_EQ(run("quibs y nowhere\\x good"), 0);
    EXPECT_NE(transcript.find(AskOutPatched +
                              "\nTrouble creating new file nowhere\\x.exe. You must try a "
                              "different pathname.\n" +
                              AskOutPatched),
              std::string::npos);
    EXPECT_EQ(get("good.exe"), standIn().patched);
}

// A pipe would hold the opening until a writer came, a device would be copied without end: neither
// is taken as a program file, in or out.
TEST_F(QuibfixDialogue, PipesAndDevicesAreNoProgramFiles)
{
    put("quibs.exe", standIn().unpatched);
    ASSERT_EQ(mkfifo((dir_.path() / "pipe.exe").c_str(), 0600), 0);
    EXPECT_EQ(run("pipe n"), -1);
    EXPECT_EQ(transcript, Banner + AskIn + "\nError opening pipe.exe for input!" + Retry);
    EXPECT_EQ(run("/dev/./zero n"), -1);
    EXPECT_EQ(transcript, Banner + AskIn + "\nError opening /dev/./zero for input!" + Retry);
    EXPECT_EQ(run("quibs y pipe good"), 0);
    EXPECT_NE(transcript.find(AskOutPatched +
                              "\nTrouble creating new file pipe.exe. You must try a "
                              "different pathname.\n" +
                              AskOutPatched),
              std::string::npos)
        << transcript;
    EXPECT_EQ(get("good.exe"), standIn().patched);
    EXPECT_EQ(fs::status(dir_.path() / "pipe.exe").type(), fs::file_type::fifo) << "left as it was";
}

// Root reads every file, so an unreadable one is made by refusing its opening for reading.
TEST_F(QuibfixDialogue, AnExistingFileThatCannotBeReadIsStillAskedAbout)
{
    put("quibs.exe", standIn().unpatched);
    put("out.exe", Bytes(10, 0x77));
    failOpen("out.exe", "rb");
    EXPECT_EQ(run("quibs y out n"), -1);
    EXPECT_NE(transcript.find(AskOutPatched + AskOverwrite + AskOutPatched), std::string::npos) << transcript;
    EXPECT_EQ(get("out.exe"), Bytes(10, 0x77));
}

// At the end of the input every question counts as answered no and no prompt repeats.
TEST_F(QuibfixDialogue, ClosedInputEndsTheDialogueAtEveryPrompt)
{
    struct Case {
        const char* typed;
        int code;
        std::string ending;
    } cases[] = {
        {"", -1, AskIn},
        {"quibs", 0, original("quibs.exe") + Retry},
        {"quibs y", -1, AskOutPatched + failed("quibs.exe")},
        {"quibs y out", -1, AskOverwrite + AskOutPatched + failed("quibs.exe")},
        {"quibs n", 0, Retry},
        {"quibs n y", -1, Retry + AskIn},
        {"junk", -1, notValid("junk.exe") + Retry},
        {"junk y", -1, AskPU + Retry},
        {"junk y x", -1, AskPU + "please enter either p or u.\n" + AskPU + Retry},
        {"missing", -1, "\nError opening missing.exe for input!" + Retry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        put("quibs.exe", standIn().unpatched);
        put("junk.exe", Bytes(20, 0));
        put("out.exe", Bytes(10, 0x77));
        EXPECT_EQ(run(c.typed), c.code);
        ASSERT_GE(transcript.size(), c.ending.size());
        EXPECT_EQ(transcript.substr(transcript.size() - c.ending.size()), c.ending);
        EXPECT_EQ(get("out.exe"), Bytes(10, 0x77));
        EXPECT_EQ(names(), (std::set<std::string>{"quibs.exe", "junk.exe", "out.exe"}));
    }

    // The direct question after a failed temporary file.
    failOpen("42", "wbx");
    files_.open = [real = files_.open](const char* n, const char* m) {
        return std::strcmp(m, "wbx") == 0 ? nullptr : real(n, m);
    };
    EXPECT_EQ(run("quibs y out y"), -1);
    EXPECT_NE(transcript.find("Program must directly overwrite out.exe! Proceed (Y/N)? " + failed("quibs.exe")),
              std::string::npos);
    EXPECT_EQ(get("out.exe"), Bytes(10, 0x77));
}

// A patched program file must start as the one it came from did: the written file takes the
// permissions of the file it replaces, else those of the input.
TEST_F(QuibfixDialogue, TheWrittenFileKeepsThePermissionsToRunIt)
{
    using fs::perms;
    const perms rwxr_xr_x = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                            perms::others_exec;
    const perms rwx__x___ = perms::owner_all | perms::group_exec;
    const perms rw_______ = perms::owner_read | perms::owner_write;
    struct Case {
        const char* what;
        bool existing;
        perms replaced;
        bool tempFails;
        const char* typed;
        perms expected;
    } cases[] = {
        {"a new file", false, perms::none, false, "quibs y out", rwxr_xr_x},
        {"through a temporary file", true, rwx__x___, false, "quibs y out y", rwx__x___},
        {"through a temporary file, replacing one that does not run", true, rw_______, false, "quibs y out y",
         rw_______},
        {"written directly over an existing file", true, rwx__x___, true, "quibs y out y y", rwx__x___},
    };
    const mode_t oldMask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir_.path() / "out.exe");
        put("quibs.exe", standIn().unpatched);
        fs::permissions(dir_.path() / "quibs.exe", rwxr_xr_x);
        if (c.existing) {
            put("out.exe", Bytes(10, 0x77));
            fs::permissions(dir_.path() / "out.exe", c.replaced);
        }
        quibfix::PatcherFiles saved = files_;
        if (c.tempFails)
            files_.open = [real = files_.open](const char* n, const char* m) {
                return std::strcmp(m, "wbx") == 0 ? nullptr : real(n, m);
            };
        EXPECT_EQ(run(c.typed), 0) << transcript;
        files_ = saved;
        EXPECT_EQ(get("out.exe"), standIn().patched);
        EXPECT_EQ(fs::status(dir_.path() / "out.exe").permissions() & perms::all, c.expected);
    }
    umask(oldMask);
}

// Prompts suggest names like QUIBS.EXE; the files on disk may be spelt otherwise. Every folder
// and the file itself are matched without regard to case where not found as written.
TEST_F(QuibfixDialogue, TypedNamesFindFilesWithoutRegardToCase)
{
    fs::create_directory(dir_.path() / "Games");
    put("Games/Quibs.exe", standIn().unpatched);
    put("Games/Out.exe", Bytes(10, 0x77));
    EXPECT_EQ(run("games\\QUIBS.EXE y GAMES\\OUT y"), 0) << transcript;
    EXPECT_NE(transcript.find(original("games\\QUIBS.EXE") + AskOutPatched + AskOverwrite), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find("renaming the new file GAMES\\42 to GAMES\\OUT.exe...success!"), std::string::npos);
    EXPECT_EQ(names(), (std::set<std::string>{"Games", "Games/Quibs.exe", "Games/Out.exe"}))
        << "the replaced file keeps its name; the temporary file went into the folder";
    EXPECT_EQ(get("Games/Out.exe"), standIn().patched);
    EXPECT_EQ(get("Games/Quibs.exe"), standIn().unpatched);
}

TEST_F(QuibfixDialogue, ANewOutputFileTakesTheNameAsTyped)
{
    fs::create_directory(dir_.path() / "Games");
    put("quibs.exe", standIn().unpatched);
    EXPECT_EQ(run("quibs y GAMES\\Patched"), 0) << transcript;
    EXPECT_EQ(names(), (std::set<std::string>{"quibs.exe", "Games", "Games/Patched.exe"}));
    EXPECT_EQ(get("Games/Patched.exe"), standIn().patched);
}

// Of two files whose names differ only in case, the one replaced is the one found; the other is
// never overwritten by the rename that follows the deletion.
TEST_F(QuibfixDialogue, ReplacingOneOfTwoNamesThatDifferInCaseLeavesTheOther)
{
    put("quibs.exe", standIn().unpatched);
    put("OUT.EXE", Bytes(10, 0x77));
    put("out.exe", Bytes(10, 0x55));
    EXPECT_EQ(run("quibs y Out y"), 0) << transcript;
    EXPECT_EQ(names(), (std::set<std::string>{"quibs.exe", "OUT.EXE", "out.exe"}));
    EXPECT_EQ(get("OUT.EXE"), standIn().patched) << "the smallest matching name is the one found";
    EXPECT_EQ(get("out.exe"), Bytes(10, 0x55));
}

// A symbolic link at the output name is a file of its own: the user is asked before it is replaced,
// replacing it replaces the link, and nothing is written where it leads.
TEST_F(QuibfixDialogue, ALinkAtTheOutputNameIsReplacedNeverWrittenThrough)
{
    const LinkTargets targets;
    const fs::path link = dir_.path() / "link.exe";
    const std::string directTail =
        "Program must directly overwrite link.exe! Proceed (Y/N)? "
        "\nError writing to file link.exe! Program gives up!\n" +
        failed("quibs.exe");
    for (const fs::path& target : {targets.missing, targets.kept}) {
        SCOPED_TRACE(target == targets.kept ? "a link to a file" : "a link that leads nowhere");
        put("quibs.exe", standIn().unpatched);
        fs::remove(link);
        fs::create_symlink(target, link);

        EXPECT_EQ(run("quibs y link n"), -1);
        EXPECT_NE(transcript.find(AskOutPatched + AskOverwrite + AskOutPatched), std::string::npos) << transcript;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(targets.untouched());

        // No temporary file to be had: the direct writing would go through the link, and refuses.
        quibfix::PatcherFiles saved = files_;
        files_.open = [real = files_.open](const char* n, const char* m) {
            return std::strcmp(m, "wbx") == 0 ? nullptr : real(n, m);
        };
        EXPECT_EQ(run("quibs y link y y"), -1);
        files_ = saved;
        ASSERT_GE(transcript.size(), directTail.size());
        EXPECT_EQ(transcript.substr(transcript.size() - directTail.size()), directTail);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(targets.untouched());

        EXPECT_EQ(run("quibs y link y"), 0) << transcript;
        EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::regular);
        EXPECT_EQ(get("link.exe"), standIn().patched);
        EXPECT_EQ(names(), (std::set<std::string>{"quibs.exe", "link.exe"}));
        EXPECT_TRUE(targets.untouched());
    }
}

// A name the patcher has made is swapped for a hard link or a symbolic link to a file of the user's
// between its creation and the end of the writing: the file made is written through the stream its
// creation opened, the user's file stays as it was and the writing is reported as failed.
TEST_F(QuibfixDialogue, ANameSwappedAfterItsCreationIsNeverWrittenThrough)
{
    using fs::perms;
    enum class When { Created, BeforeRename };
    const std::string askDirect = "Program must directly overwrite out.exe! Proceed (Y/N)? ";
    struct Case {
        const char* what;
        const char* swapped;  // the name made; an existing out.exe is replaced through a temporary file
        When when;
        const char* typed;
        std::string tail;
    } cases[] = {
        {"the new output file", "out.exe", When::Created, "quibs y out",
         "\nWriting to file out.exe...\nError writing to file out.exe! Program gives up!\n" + failed("quibs.exe")},
        {"the temporary file", "42", When::Created, "quibs y out y n",
         "Now writing to temporary file 42...\nError while writing to temporary file 42!\n" + askDirect +
             failed("quibs.exe")},
        {"the temporary file before its rename", "42", When::BeforeRename, "quibs y out y",
         "And finally, renaming the new file 42 to out.exe...FAILED!\n"
         "\nAs a result, the new file has been written to 42 instead of out.exe.\n" +
             Sorry},
    };
    for (const Case& c : cases) {
        for (bool hard : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (hard ? ", a hard link" : ", a symbolic link"));
            for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
            const LinkTargets targets;
            fs::permissions(targets.kept, perms::owner_read | perms::owner_write);
            put("quibs.exe", standIn().unpatched);
            const bool replacing = std::string(c.swapped) != "out.exe";
            if (replacing)
                put("out.exe", Bytes(10, 0x55));
            const fs::path swapped = dir_.path() / c.swapped;
            auto swap = [&] {
                fs::remove(swapped);
                if (hard)
                    fs::create_hard_link(targets.kept, swapped);
                else
                    fs::create_symlink(targets.kept, swapped);
            };
            quibfix::PatcherFiles saved = files_;
            if (c.when == When::BeforeRename) {
                files_.remove = [real = files_.remove, swap](const char* n) {
                    swap();
                    return real(n);
                };
            } else {
                files_.open = [real = files_.open, swap](const char* n, const char* m) {
                    std::FILE* f = real(n, m);
                    if (f != nullptr && m[0] != 'r')
                        swap();
                    return f;
                };
            }
            EXPECT_EQ(run(c.typed), -1);
            files_ = saved;
            ASSERT_GE(transcript.size(), c.tail.size());
            EXPECT_EQ(transcript.substr(transcript.size() - c.tail.size()), c.tail) << transcript;
            EXPECT_TRUE(targets.untouched());
            EXPECT_EQ(fs::status(targets.kept).permissions() & perms::all, perms::owner_read | perms::owner_write);
            EXPECT_TRUE(fs::equivalent(swapped, targets.kept)) << "what was swapped in is left as it is";
            if (replacing && c.when == When::Created) {
                EXPECT_EQ(get("out.exe"), Bytes(10, 0x55));
            }
        }
    }
}

// The file operations themselves: a name is read through a link, since the user named what it
// leads to, and never written through one, whatever the mode.
TEST_F(QuibfixDialogue, FilesAreReadButNeverWrittenThroughALink)
{
    const LinkTargets targets;
    fs::create_symlink(targets.kept, dir_.path() / "to-file");
    fs::create_symlink(targets.missing, dir_.path() / "nowhere");
    for (const char* name : {"to-file", "nowhere"}) {
        for (const char* mode : {"wb", "ab", "abx", "wbx", "r+b", "w+b", "a+b"}) {
            SCOPED_TRACE(std::string(name) + " " + mode);
            std::FILE* f = files_.open(name, mode);
            EXPECT_EQ(f, nullptr);
            if (f != nullptr)
                std::fclose(f);
            EXPECT_TRUE(targets.untouched());
        }
        EXPECT_TRUE(files_.exists(name)) << name << ": a link is an existing name";
    }
    std::FILE* f = files_.open("to-file", "rb");
    ASSERT_NE(f, nullptr);
    unsigned char byte = 0;
    EXPECT_EQ(std::fread(&byte, 1, 1, f), 1u);
    EXPECT_EQ(byte, 0x77);
    std::fclose(f);
    EXPECT_EQ(files_.open("nowhere", "rb"), nullptr);

    // A regular file is still written; an exclusive creation makes a new file only.
    put("plain", Bytes(3, 1));
    f = files_.open("plain", "ab");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fputc(2, f), 2);
    std::fclose(f);
    EXPECT_EQ(get("plain"), (Bytes{1, 1, 1, 2}));
    EXPECT_EQ(files_.open("plain", "abx"), nullptr);
    f = files_.open("fresh", "abx");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(has("fresh"));
}

TEST(AddDefaultExtension, AppendsExeWhenTheLastPartHasNoDot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"quibs", "quibs.exe"},         {"quibs.", "quibs."},
        {"quibs.bin", "quibs.bin"},     {"dir.x\\quibs", "dir.x\\quibs.exe"},
        {"a\\b.c\\d", "a\\b.c\\d.exe"}, {"C:quibs", "C:quibs.exe"},
        {"C:dir\\q", "C:dir\\q.exe"},   {"x.y:z", "x.y:z.exe"},
        {"dir\\x.y:z", "dir\\x.y:z"},   {"dir.x/quibs", "dir.x/quibs"},  // a slash is no separator
    };
    for (const auto& [typed, expected] : cases) {
        char name[quibfix::NameBufferSize] = {};
        std::strcpy(name, typed);
        quibfix::addDefaultExtension(name);
        EXPECT_STREQ(name, expected) << typed;
    }
}

class QuibfixTempFile : public QuibfixDialogue {
protected:
    int make(unsigned long pid, const char* outName, quibfix::Patcher*& keep)
    {
        files_.processId = [pid] { return pid; };
        patcher_ = std::make_unique<quibfix::Patcher>(stdin, stdout, standIn().game, files_);
        std::strcpy(patcher_->outName, outName);
        keep = patcher_.get();
        return quibfix::makeTempFile(*patcher_);
    }
    std::unique_ptr<quibfix::Patcher> patcher_;
};

TEST_F(QuibfixTempFile, NumbersFollowTheProcessIdAndSkipExistingFiles)
{
    struct Case {
        unsigned long pid;
        std::vector<const char*> existing;
        const char* outName;
        const char* temp;
    } cases[] = {
        {41, {}, "out.exe", "42"},          {32766, {}, "out.exe", "32767"}, {32767, {}, "out.exe", "1"},
        {65535, {}, "out.exe", "1"},        {100000, {}, "out.exe", "1697"}, {41, {"42", "43"}, "out.exe", "44"},
        {32766, {"32767"}, "out.exe", "1"}, {41, {}, "C:out.exe", "C:42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temp);
        for (const auto& e : fs::directory_iterator(dir_.path())) fs::remove_all(e.path());
        for (const char* e : c.existing) put(e, Bytes(4, 9));
        quibfix::Patcher* p = nullptr;
        ASSERT_EQ(make(c.pid, c.outName, p), 0);
        EXPECT_STREQ(p->tempName, c.temp);
        ASSERT_NE(p->outFile, nullptr);
        for (const char* e : c.existing) EXPECT_EQ(get(e), Bytes(4, 9));
    }
}

TEST_F(QuibfixTempFile, AnExistingFileThatCannotBeReadIsNeverEmptied)
{
    put("42", Bytes(4, 9));
    failOpen("42", "rb");
    quibfix::Patcher* p = nullptr;
    ASSERT_EQ(make(41, "out.exe", p), 0);
    EXPECT_STREQ(p->tempName, "43");
    EXPECT_EQ(get("42"), Bytes(4, 9));
}

// Links planted at the candidate names, leading to a file or nowhere, are taken as existing names
// and never written through.
TEST_F(QuibfixTempFile, APlantedLinkIsSkippedAndNeverWrittenThrough)
{
    const LinkTargets targets;
    fs::create_symlink(targets.missing, dir_.path() / "42");
    fs::create_symlink(targets.kept, dir_.path() / "43");
    quibfix::Patcher* p = nullptr;
    ASSERT_EQ(make(41, "out.exe", p), 0);
    EXPECT_STREQ(p->tempName, "44");
    EXPECT_EQ(fs::symlink_status(dir_.path() / "44").type(), fs::file_type::regular);
    EXPECT_TRUE(targets.untouched());
}

TEST_F(QuibfixTempFile, GivesUpAfter32767AttemptsSinceTheStart)
{
    int creations = 0;
    files_.open = [real = files_.open, &creations](const char* n, const char* m) -> std::FILE* {
        if (std::strcmp(m, "wbx") == 0) {
            ++creations;
            return nullptr;
        }
        return real(n, m);
    };
    quibfix::Patcher* p = nullptr;
    EXPECT_EQ(make(41, "out.exe", p), -1);
    EXPECT_EQ(creations, quibfix::MaxTempAttempts);
    EXPECT_EQ(quibfix::makeTempFile(*p), -1);
    EXPECT_EQ(creations, quibfix::MaxTempAttempts) << "the count runs from the program's start";
}

}  // namespace
