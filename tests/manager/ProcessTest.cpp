// The platform's file operations and program start as the manager uses them.
#include "process/Process.h"

#include "ManagerFixture.h"

#include <sys/stat.h>

namespace {

// Gives every test a new folder and deletes it with its contents afterwards. No forms are started,
// as the file functions are called directly.
class FileOps : public ::testing::Test {
protected:
    void SetUp() override { Root = NewScratchFolder("qxlm-files-"); }
    void TearDown() override { fs::remove_all(Root); }
    // Counts the direct entries of Root, with a folder as one. A forgotten temporary file beside
    // the targets raises the number.
    size_t Entries() const
    {
        return size_t(std::distance(fs::directory_iterator(Root), fs::directory_iterator()));
    }
    fs::path Root;
};

TEST_F(FileOps, CopyingAFileOntoItselfLeavesItWhole)
{
    WriteFile(Root / "a", "contents");
    // The link makes the two paths differ as text while they name one file. Opening the target for
    // writing before noticing this would empty the source.
    fs::create_symlink(Root / "a", Root / "link");
    EXPECT_EQ(CopyFileTo((Root / "a").string(), (Root / "link").string(), false), 0);
    EXPECT_EQ(ReadFile(Root / "a"), "contents");
    {
        // Here the contents go through a separate file that takes the name at Commit, so source
        // and target may be the same path.
        TTempFile temp((Root / "a").string());
        EXPECT_EQ(temp.CopyFrom((Root / "a").string()), 0);
        EXPECT_EQ(temp.Commit(), 0);
    }
    EXPECT_EQ(ReadFile(Root / "a"), "contents");
}

TEST_F(FileOps, ACopyThatMayNotReplaceKeepsTheExistingFile)
{
    WriteFile(Root / "a", "new");
    WriteFile(Root / "b", "old");
    // The last argument forbids replacing. Results are errno values, with 0 for success.
    EXPECT_EQ(CopyFileTo((Root / "a").string(), (Root / "b").string(), true), EEXIST);
    EXPECT_EQ(ReadFile(Root / "b"), "old");
    EXPECT_EQ(CopyFileTo((Root / "a").string(), (Root / "b").string(), false), 0);
    EXPECT_EQ(ReadFile(Root / "b"), "new");
    EXPECT_EQ(Entries(), 2u);  // no temporary file is left behind
}

TEST_F(FileOps, ASourceThatIsNoRegularFileFailsWithItsReasonAndKeepsTheTarget)
{
    WriteFile(Root / "b", "old");
    fs::create_directories(Root / "dir");
    const struct {
        std::string Source;
        // A folder and a device can both be opened for reading on Linux, so they need a check of
        // the file's type: the folder gives EISDIR, the device EINVAL.
        int Error;
    } cases[] = {{(Root / "missing").string(), ENOENT}, {(Root / "dir").string(), EISDIR}, {"/dev/null", EINVAL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        EXPECT_EQ(CopyFileTo(c.Source, (Root / "b").string(), false), c.Error);
        // This object is destroyed uncommitted at the end of each pass, so the count after the
        // loop is 2 again: "b" and "dir".
        TTempFile temp((Root / "b").string());
        EXPECT_EQ(temp.CopyFrom(c.Source), c.Error);
        EXPECT_EQ(ReadFile(Root / "b"), "old");
    }
    EXPECT_EQ(Entries(), 2u);  // no temporary file is left behind
}

TEST_F(FileOps, ACopyKeepsTheSourcesPermissionBits)
{
    WriteFile(Root / "prog", "#!/bin/sh\n");
    fs::permissions(Root / "prog", fs::perms::owner_all);
    WriteFile(Root / "target", "data");
    // The target starts without the execute bit, so finding it there afterwards means that it came
    // from the source.
    fs::permissions(Root / "target", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(CopyFileTo((Root / "prog").string(), (Root / "target").string(), false), 0);
    EXPECT_EQ(fs::status(Root / "target").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
}

TEST_F(FileOps, RenamingNeverReplacesAFile)
{
    WriteFile(Root / "a", "a");
    WriteFile(Root / "b", "b");
    // A plain POSIX rename would silently replace "b", so the refusal has to be part of the
    // operation.
    EXPECT_EQ(RenameNoReplace((Root / "a").string(), (Root / "b").string()), EEXIST);
    EXPECT_EQ(ReadFile(Root / "b"), "b");
    EXPECT_EQ(RenameNoReplace((Root / "a").string(), (Root / "c").string()), 0);
    EXPECT_FALSE(fs::exists(Root / "a"));
    EXPECT_EQ(ReadFile(Root / "c"), "a");
}

TEST_F(FileOps, ATemporaryFileGoesAwayUnlessCommitted)
{
    std::string kept;
    {
        TTempFile temp((Root / "t").string());
        ASSERT_FALSE(temp.Path().empty());
        // Being in the target's folder keeps both names on one file system, which a rename needs.
        EXPECT_EQ(fs::path(temp.Path()).parent_path(), Root);
        // The path is copied out because the object is gone when the check below runs.
        kept = temp.Path();
    }
    EXPECT_FALSE(fs::exists(kept));
    TTempFile temp((Root / "t").string());
    WriteFile(temp.Path(), "done");
    EXPECT_EQ(temp.Commit(), 0);
    EXPECT_EQ(ReadFile(Root / "t"), "done");
    // One entry means that the temporary name has gone although the object is still alive.
    EXPECT_EQ(Entries(), 1u);
}

// The temporary name is swapped, after its creation or after the copy, for a hard link or a
// symbolic link to a file of the user's, or given a second name: the user's file stays as it was,
// nothing takes the target's name, and what was swapped in stays where it is.
TEST_F(FileOps, ATemporaryFileWhoseNameIsSwappedIsNeverWrittenThroughNorRenamed)
{
    enum class Swap { HardLink, SymbolicLink, SecondName };
    const fs::path mine = Root / "mine", target = Root / "target", source = Root / "source";
    // Three swaps at two moments give six passes. A swap before the copy tests where the bytes are
    // written, one after it tests what Commit accepts.
    for (bool afterCopy : {false, true}) {
        for (Swap swap : {Swap::HardLink, Swap::SymbolicLink, Swap::SecondName}) {
            SCOPED_TRACE(std::string(afterCopy ? "after the copy, " : "after the creation, ") +
                         (swap == Swap::HardLink       ? "a hard link"
                          : swap == Swap::SymbolicLink ? "a symbolic link"
                                                       : "a second name"));
            // What was swapped in stays by design, so it must be cleared here; a leftover "second"
            // would make the next creation of that link fail.
            for (const auto& e : fs::directory_iterator(Root)) fs::remove_all(e.path());
            WriteFile(mine, "mine");
            fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_write);
            WriteFile(target, "old");
            WriteFile(source, "new contents");
            // Source and "mine" get different permission bits, so bits applied through the swapped
            // name would show on "mine".
            fs::permissions(source, fs::perms::owner_all);
            fs::path name;
            {
                TTempFile temp(target.string());
                ASSERT_GE(temp.Descriptor(), 0);
                name = temp.Path();
                // A second name leaves the first in place and gives the open file two links. The
                // other swaps remove its name, leaving the open file with none, and put a link to
                // "mine" there.
                auto doSwap = [&] {
                    if (swap == Swap::SecondName) {
                        fs::create_hard_link(name, Root / "second");
                        return;
                    }
                    fs::remove(name);
                    if (swap == Swap::HardLink)
                        fs::create_hard_link(mine, name);
                    else
                        fs::create_symlink(mine, name);
                };
                if (!afterCopy)
                    doSwap();
                // The copy succeeds even when the name already leads elsewhere, because the bytes
                // go to the file that was opened and not to whatever the path names now.
                EXPECT_EQ(temp.CopyFrom(source.string()), 0);
                if (afterCopy)
                    doSwap();
                EXPECT_EQ(temp.Commit(), ESTALE);
            }
            // The block above has ended, so these checks cover the destructor's cleaning up as
            // well as Commit.
            EXPECT_EQ(ReadFile(mine), "mine");
            EXPECT_EQ(fs::status(mine).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(ReadFile(target), "old");
            if (swap == Swap::SecondName) {
                // "second" names the very file that was filled, so it keeps the new contents after
                // the temporary name is removed.
                EXPECT_EQ(ReadFile(Root / "second"), "new contents");
                EXPECT_FALSE(fs::exists(name)) << "the file made loses the name it was made under";
            } else {
                // equivalent() follows symbolic links and compares file identity, so one check
                // serves both kinds of link.
                EXPECT_TRUE(fs::equivalent(name, mine)) << "what was swapped in is left where it is";
            }
        }
    }
}

TEST_F(FileOps, StartingAProgramPassesArgumentsUntouchedAndReportsAMissingOne)
{
    fs::path script = Root / "p r o g";
    // The list is written to out.tmp and then renamed, so a wait for out.txt cannot end on a
    // half-written file. Both names are relative and land in the folder the program was started
    // in.
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > out.tmp\nmv out.tmp out.txt\n");
    fs::permissions(script, fs::perms::owner_all);
    // A shell on the way would split, unquote, expand or run these arguments. The empty one must
    // survive too and shows as the final "[]".
    ASSERT_TRUE(StartProgram({script.string(), "a b", "\"q\"", "$HOME", "; rm -rf x", ""}, Root.string()));
    ASSERT_TRUE(WaitForFile(Root / "out.txt"));
    EXPECT_EQ(ReadFile(Root / "out.txt"), "[a b][\"q\"][$HOME][; rm -rf x][]");
    // A relative program path counts from the caller's folder, not from the child's.
    fs::remove(Root / "out.txt");
    fs::create_directories(Root / "elsewhere");
    fs::path saved = fs::current_path();
    fs::current_path(Root);
    // "elsewhere" holds no such program, so a path looked up after the change of folder would not
    // be found.
    bool started = StartProgram({"p r o g", "rel"}, (Root / "elsewhere").string());
    // The folder is restored before the assertion, because a failing ASSERT leaves the test at
    // once and later tests would run in the wrong folder.
    fs::current_path(saved);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WaitForFile(Root / "elsewhere" / "out.txt"));
    EXPECT_EQ(ReadFile(Root / "elsewhere" / "out.txt"), "[rel]");
    // A missing program, a missing folder and an empty argument list each come back as false.
    EXPECT_FALSE(StartProgram({(Root / "none").string()}, ""));
    EXPECT_FALSE(StartProgram({script.string()}, (Root / "no folder").string()));
    EXPECT_FALSE(StartProgram({}, ""));
}

}  // namespace
