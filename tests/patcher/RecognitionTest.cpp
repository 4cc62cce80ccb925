// Recognising a program file's form and writing a copy of a file in a chosen form.
#include "TestForms.h"

using namespace patchertest;

namespace {

int identify(const Bytes& bytes, const quibfix::GameForms& forms = standIn().game)
{
    std::FILE* f = streamOf(bytes);
    int status = quibfix::identifyFile(f, forms);
    std::fclose(f);
    return status;
}

// Writes source in the form of tmpl and answers the result; -1 results fail the test.
Bytes written(const Bytes& source, const quibfix::PatchTemplate& tmpl)
{
    std::FILE* in = streamOf(source);
    std::FILE* out = AnonymousFile();
    EXPECT_EQ(quibfix::writePatchedFile(in, out, tmpl), 0);
    Bytes result = contentsOf(out);
    std::fclose(in);
    std::fclose(out);
    return result;
}

Bytes withTail(Bytes bytes, std::size_t extra)
{
    for (std::size_t i = 0; i < extra; ++i) bytes.push_back(std::uint8_t(0xA0 + i));
    return bytes;
}

TEST(IdentifyFile, TellsTheFormBySizeAndTemplates)
{
    const StandInForms& s = standIn();
    Bytes oneShort(s.unpatched.begin(), s.unpatched.end() - 1);
    Bytes lookalike = withTail(Bytes(s.fileSize(), 0x5A), 0);
    struct Case {
        const char* name;
        Bytes file;
        int status;
    } cases[] = {
        {"unpatched form", s.unpatched, 1},
        {"patched form", s.patched, 2},
        {"unpatched form with bytes appended", withTail(s.unpatched, 7), -1},
        {"patched form with bytes appended", withTail(s.patched, 1), -2},
        // Every run lies before the last byte, so only the size keeps this from matching.
        {"one byte short of the size", oneShort, 0},
        {"right size, other bytes", lookalike, 0},
        {"larger, other bytes", withTail(lookalike, 3), 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(identify(c.file), c.status) << c.name;
}

TEST(IdentifyFile, EveryByteOfEveryRunCounts)
{
    const StandInForms& s = standIn();
    for (const Bytes* form : {&s.unpatched, &s.patched}) {
        for (const qxforms::PatchRun& run : s.forms.runs) {
            // First, last and, where there is one, an equal byte inside the run.
            std::vector<std::uint32_t> places = {run.offset, run.end() - 1};
            for (std::uint32_t i = run.offset; i < run.end(); ++i)
                if (run.unpatched[i - run.offset] == run.patched[i - run.offset])
                    places.push_back(i);
            for (std::uint32_t at : places) {
                Bytes changed = *form;
                changed[at] ^= 0x01;
                EXPECT_EQ(identify(changed), 0) << "byte 0x" << std::hex << at;
            }
        }
    }
}

TEST(IdentifyFile, BytesOutsideTheRunsAreNeverRead)
{
    const StandInForms& s = standIn();
    Bytes u = s.unpatched;
    Bytes p = s.patched;
    for (const qxforms::PatchRun& run : s.forms.runs) {
        u[run.offset - 1] ^= 0xFF;
        p[run.offset - 1] ^= 0xFF;
        if (run.end() < u.size()) {
            u[run.end()] ^= 0xFF;
            p[run.end()] ^= 0xFF;
        }
    }
    // A bound copy: the binding places rewritten.
    for (Bytes* f : {&u, &p}) {
        const std::uint32_t block = s.forms.bindingBlockOffset;
        for (const qxforms::BindingPlace& place : qxforms::gameBindingLayout().places)
            std::fill(f->begin() + block + place.offsetInBlock,
                      f->begin() + block + place.offsetInBlock + place.width, 0x7E);
    }
    EXPECT_EQ(identify(u), 1);
    EXPECT_EQ(identify(p), 2);
}

TEST(MatchTemplate, StopsAtTheFirstByteOfTheFirstRun)
{
    const StandInForms& s = standIn();
    std::FILE* f = streamOf(s.unpatched);
    EXPECT_FALSE(quibfix::matchTemplate(f, s.game.patchedTemplate));
    EXPECT_EQ(ftell(f), long(s.forms.runs.front().offset) + 1);
    EXPECT_TRUE(quibfix::matchTemplate(f, s.game.unpatchedTemplate)) << "matching starts at 0 again";
    std::fclose(f);

    // A template that ends before its end marker never matches.
    Bytes cut(s.forms.unpatchedTemplate.begin(), s.forms.unpatchedTemplate.end() - 1);
    f = streamOf(s.unpatched);
    EXPECT_FALSE(quibfix::matchTemplate(f, {cut.data(), cut.size()}));
    std::fclose(f);
}

TEST(WritePatchedFile, SwitchesBetweenTheFormsByteForByte)
{
    const StandInForms& s = standIn();
    Bytes unpatched = written(s.patched, s.game.unpatchedTemplate);
    EXPECT_EQ(unpatched, s.unpatched);
    EXPECT_EQ(identify(unpatched), 1);
    EXPECT_EQ(written(unpatched, s.game.patchedTemplate), s.patched);
    // Writing the form a file already has changes nothing.
    EXPECT_EQ(written(s.patched, s.game.patchedTemplate), s.patched);
    EXPECT_EQ(written(s.unpatched, s.game.unpatchedTemplate), s.unpatched);
}

TEST(WritePatchedFile, KeepsBytesBeyondTheFileSize)
{
    const StandInForms& s = standIn();
    Bytes result = written(withTail(s.unpatched, 300), s.game.patchedTemplate);
    EXPECT_EQ(result, withTail(s.patched, 300));
    EXPECT_EQ(identify(result), -2);
}

TEST(WritePatchedFile, GrowsAShortFileToHoldItsLastRun)
{
    const StandInForms& s = standIn();
    Bytes source(1000, 0x33);
    Bytes result = written(source, s.game.patchedTemplate);
    const qxforms::PatchRun& last = s.forms.runs.back();
    ASSERT_EQ(result.size(), last.end()) << "nothing after the last run";
    EXPECT_TRUE(std::equal(source.begin(), source.end(), result.begin()));
    Bytes expected(last.end(), 0x00);
    std::copy(source.begin(), source.end(), expected.begin());
    for (const qxforms::PatchRun& run : s.forms.runs)
        std::copy(run.patched.begin(), run.patched.end(), expected.begin() + run.offset);
    EXPECT_EQ(result, expected);
}

TEST(WritePatchedFile, FailsWhenItCannotReadOrWrite)
{
    const StandInForms& s = standIn();
    std::FILE* in = streamOf(s.unpatched);
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(quibfix::writePatchedFile(in, full, s.game.patchedTemplate), -1);
    std::fclose(full);
    std::fclose(in);

    // A folder opens as a stream here, but every read of it fails: no empty copy passes as done.
    std::FILE* folder = std::fopen(std::filesystem::temp_directory_path().c_str(), "rb");
    ASSERT_NE(folder, nullptr);
    std::FILE* out = AnonymousFile();
    EXPECT_EQ(quibfix::writePatchedFile(folder, out, s.game.patchedTemplate), -1);
    std::fclose(out);
    std::fclose(folder);
}

// The templates built into quibfix.exe recognise and switch the files that they were made from.
TEST(QuibfixBuiltinForms, RecogniseAndSwitchTheFilesTheyWereMadeFrom)
{
    const quibfix::GameForms& builtin = quibfix::builtinGameForms();
    Bytes unpatched = readBytes(QX_FORMS_UNPATCHED_FILE);
    Bytes patched = readBytes(QX_FORMS_PATCHED_FILE);
    ASSERT_EQ(unpatched.size(), builtin.gameFileSize) << QX_FORMS_UNPATCHED_FILE;
    EXPECT_EQ(identify(unpatched, builtin), 1);
    EXPECT_EQ(identify(patched, builtin), 2);
    EXPECT_EQ(written(unpatched, builtin.patchedTemplate), patched);
    EXPECT_EQ(written(patched, builtin.unpatchedTemplate), unpatched);
}

}  // namespace
