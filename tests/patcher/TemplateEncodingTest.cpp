// Cutting the patch runs, encoding the template elements and the checks that stop the build.
#include <sys/wait.h>

#include <set>
#include <vector>

#include "TestForms.h"

using namespace patchertest;
using qxforms::PatchRun;

namespace {

struct ElementCase {
    const char* name;
    bool literal;
    std::uint32_t value;
    Bytes encoded;
};

TEST(TemplateElements, EncodeToTheShortestFormAndDecodeBack)
{
    const ElementCase cases[] = {
        {"literal 0x00", true, 0x00, {0x00}},
        {"literal 0xFE", true, 0xFE, {0xFE}},
        {"literal 0xFF", true, 0xFF, {0xFF, 0x00}},
        {"skip 1", false, 1, {0xFF, 0x01}},
        {"skip 254", false, 254, {0xFF, 0xFE}},
        {"skip 255", false, 255, {0xFF, 0xFF, 0x00, 0xFF}},
        {"skip 256", false, 256, {0xFF, 0xFF, 0x01, 0x00}},
        {"skip 65534", false, 65534, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"skip 65535", false, 65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}},
        {"skip 115349", false, 115349, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01, 0xC2, 0x95}},
        {"skip 0xFFFFFFFE", false, 0xFFFFFFFE, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream;
        if (c.literal)
            qxforms::appendLiteral(stream, std::uint8_t(c.value));
        else
            qxforms::appendSkip(stream, c.value);
        EXPECT_EQ(stream, c.encoded);

        quibfix::PatchTemplate tmpl{c.encoded.data(), c.encoded.size()};
        std::size_t pos = 0;
        quibfix::TemplateElement e = quibfix::nextTemplateElement(tmpl, pos);
        EXPECT_EQ(e.kind, c.literal ? quibfix::TemplateElement::Literal : quibfix::TemplateElement::Skip);
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(pos, c.encoded.size());
    }
}

TEST(TemplateElements, EndMarkerZeroSkipAndCutStreams)
{
    Bytes stream;
    qxforms::appendSkip(stream, 0);
    EXPECT_TRUE(stream.empty()) << "a skip of 0 is no element";
    qxforms::appendEndMarker(stream);
    EXPECT_EQ(stream, Bytes(8, 0xFF));
    std::size_t pos = 0;
    EXPECT_EQ(quibfix::nextTemplateElement({stream.data(), stream.size()}, pos).kind,
              quibfix::TemplateElement::End);

    // A stream that stops inside an element or before its end marker is no template.
    const Bytes cut[] = {{},
                         {0xFF},
                         {0xFF, 0xFF, 0x00},
                         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01},
                         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    for (const Bytes& c : cut) {
        std::size_t at = 0;
        EXPECT_EQ(quibfix::nextTemplateElement({c.data(), c.size()}, at).kind, quibfix::TemplateElement::Truncated)
            << c.size() << " bytes";
    }
}

struct RunCase {
    std::set<std::size_t> differing;
    std::vector<std::pair<std::uint32_t, std::size_t>> runs;  // offset, length
};

TEST(CutRuns, EqualStretchesOfOneOrTwoBytesStayInsideARun)
{
    const RunCase cases[] = {
        {{5, 7}, {{5, 3}}},
        {{5, 8}, {{5, 4}}},
        {{5, 9}, {{5, 1}, {9, 1}}},
        {{5, 6, 8, 11, 15}, {{5, 7}, {15, 1}}},
        {{0}, {{0, 1}}},
        {{19}, {{19, 1}}},
        {{0, 19}, {{0, 1}, {19, 1}}},
        {{}, {}},
    };
    for (const RunCase& c : cases) {
        Bytes unpatched(20, 0x00);
        Bytes patched = unpatched;
        for (std::size_t i : c.differing) patched[i] = 0x01;
        std::vector<PatchRun> runs = qxforms::cutRuns(unpatched, patched);
        std::vector<std::pair<std::uint32_t, std::size_t>> got;
        for (const PatchRun& r : runs) {
            got.emplace_back(r.offset, r.unpatched.size());
            EXPECT_EQ(r.unpatched, Bytes(unpatched.begin() + r.offset, unpatched.begin() + r.end()));
            EXPECT_EQ(r.patched, Bytes(patched.begin() + r.offset, patched.begin() + r.end()));
        }
        EXPECT_EQ(got, c.runs) << "first differing byte "
                               << (c.differing.empty() ? -1 : int(*c.differing.begin()));
    }
}

TEST(EncodeTemplate, SkipsToEachRunListsItsBytesAndEndsAtTheFileSize)
{
    Bytes unpatched(2000, 0x00);
    Bytes patched = unpatched;
    unpatched[300] = 0xFF;
    unpatched[301] = 0x01;
    patched[300] = 0x02;
    patched[301] = 0x03;
    unpatched[305] = 0x10;
    patched[305] = 0xFF;
    std::vector<PatchRun> runs = qxforms::cutRuns(unpatched, patched);
    ASSERT_EQ(runs.size(), 2u);

    const Bytes endMarker(8, 0xFF);
    Bytes expectUnpatched = {0xFF, 0xFF, 0x01, 0x2C, 0xFF, 0x00, 0x01, 0xFF, 0x03, 0x10, 0xFF, 0xFF, 0x06, 0x9E};
    Bytes expectPatched = {0xFF, 0xFF, 0x01, 0x2C, 0x02, 0x03, 0xFF, 0x03, 0xFF, 0x00, 0xFF, 0xFF, 0x06, 0x9E};
    expectUnpatched.insert(expectUnpatched.end(), endMarker.begin(), endMarker.end());
    expectPatched.insert(expectPatched.end(), endMarker.begin(), endMarker.end());
    EXPECT_EQ(qxforms::encodeTemplate(runs, qxforms::Form::Unpatched, 2000), expectUnpatched);
    EXPECT_EQ(qxforms::encodeTemplate(runs, qxforms::Form::Patched, 2000), expectPatched);
}

TEST(EncodeTemplate, BothTemplatesHoldTheSameSkipsAndDifferOnlyInLiterals)
{
    const StandInForms& s = standIn();
    auto walk = [](const Bytes& t, std::vector<std::uint32_t>& skips, std::size_t& literals) {
        std::size_t pos = 0;
        for (;;) {
            quibfix::TemplateElement e = quibfix::nextTemplateElement({t.data(), t.size()}, pos);
            if (e.kind == quibfix::TemplateElement::Skip)
                skips.push_back(e.value);
            else if (e.kind == quibfix::TemplateElement::Literal)
                ++literals;
            else
                return e.kind == quibfix::TemplateElement::End && pos == t.size();
        }
    };
    std::vector<std::uint32_t> skipsU, skipsP;
    std::size_t literalsU = 0, literalsP = 0;
    ASSERT_TRUE(walk(s.forms.unpatchedTemplate, skipsU, literalsU));
    ASSERT_TRUE(walk(s.forms.patchedTemplate, skipsP, literalsP));
    EXPECT_EQ(skipsU, skipsP);
    EXPECT_EQ(literalsU, literalsP);
    std::size_t runBytes = 0;
    std::uint64_t covered = 0;
    for (const PatchRun& r : s.forms.runs) runBytes += r.unpatched.size();
    for (std::uint32_t d : skipsU) covered += d;
    EXPECT_EQ(literalsU, runBytes);
    EXPECT_EQ(covered + runBytes, s.forms.fileSize) << "the last skip ends at the file size";
    // The stand-in pair reaches every skip size.
    EXPECT_NE(std::find(skipsU.begin(), skipsU.end(), 254u), skipsU.end());
    EXPECT_NE(std::find(skipsU.begin(), skipsU.end(), 65534u), skipsU.end());
    EXPECT_TRUE(std::any_of(skipsU.begin(), skipsU.end(), [](std::uint32_t d) { return d >= 65535; }));
}

// ---- The checks of the two forms ----

struct BrokenForms {
    const char* name;
    void (*mutate)(Bytes& unpatched, Bytes& patched, std::size_t block);
    const char* error;
};

std::size_t bindingBlockOf(const Bytes& file)
{
    const qxforms::BindingLayout layout = qxforms::gameBindingLayout();
    return std::size_t(std::search(file.begin(), file.end(), layout.marker.begin(), layout.marker.end()) -
                       file.begin());
}

// Last byte of the binding block's last place, plus one.
std::size_t placesEnd()
{
    std::size_t end = 0;
    for (const qxforms::BindingPlace& p : qxforms::gameBindingLayout().places)
        end = std::max<std::size_t>(end, p.offsetInBlock + p.width);
    return end;
}

TEST(MakeForms, RefusesFormsThatCannotBeSwitchedSafely)
{
    const BrokenForms cases[] = {
        {"sizes differ", [](Bytes& u, Bytes&, std::size_t) { u.push_back(0); }, "differ in size"},
        {"identical", [](Bytes& u, Bytes& p, std::size_t) { p = u; }, "identical"},
        {"no marker in the patched form", [](Bytes&, Bytes& p, std::size_t b) { p[b] ^= 0x20; },
         "patched program file holds the binding marker 0 times"},
        {"a second marker",
         [](Bytes& u, Bytes& p, std::size_t b) {
             std::copy(u.begin() + b, u.begin() + b + 16, u.begin() + 0x20000);
             std::copy(u.begin() + b, u.begin() + b + 16, p.begin() + 0x20000);
         },
         "2 times"},
        {"a run inside a place",
         [](Bytes&, Bytes& p, std::size_t b) { p[b + qxforms::gameBindingLayout().places[1].offsetInBlock] ^= 1; },
         "overlaps SettingsSectionField"},
        {"a run 158 bytes before the block", [](Bytes&, Bytes& p, std::size_t b) { p[b - 159] ^= 1; },
         "lies 158 bytes from binding marker"},
        {"a run 158 bytes after the last place",
         [](Bytes&, Bytes& p, std::size_t b) { p[b + placesEnd() + 158] ^= 1; },
         "lies 158 bytes from LastLevelValue3"},
    };
    for (const BrokenForms& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes u = standIn().unpatched;
        Bytes p = standIn().patched;
        c.mutate(u, p, bindingBlockOf(u));
        qxforms::Forms forms;
        std::string error;
        EXPECT_FALSE(qxforms::makeForms(u, p, qxforms::gameBindingLayout(), forms, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(MakeForms, AcceptsRunsExactly159BytesFromTheBindingBlock)
{
    Bytes u = standIn().unpatched;
    Bytes p = standIn().patched;
    const std::size_t block = bindingBlockOf(u);
    p[block - 160] ^= 1;
    p[block + placesEnd() + 159] ^= 1;
    qxforms::Forms forms;
    std::string error;
    ASSERT_TRUE(qxforms::makeForms(u, p, qxforms::gameBindingLayout(), forms, error)) << error;
    EXPECT_EQ(forms.bindingBlockOffset, block);
    EXPECT_EQ(forms.runs.size(), standIn().forms.runs.size() + 2);
}

// The tool itself: a failed check ends it with an error and leaves nothing behind for the build.
TEST(QxformsTool, FailsAndWritesNothingWhenTheFormsDiffer)
{
    TempDir dir;
    Bytes u = standIn().unpatched;
    Bytes p = standIn().patched;
    p.push_back(0);
    writeBytes(dir.path() / "u.bin", u);
    writeBytes(dir.path() / "p.bin", p);
    const std::string base = std::string(QXFORMS_TOOL) + " generate --unpatched " +
                             (dir.path() / "u.bin").string() + " --patched " + (dir.path() / "p.bin").string() +
                             " --out " + (dir.path() / "out").string() + " 2>/dev/null >/dev/null";
    int status = std::system(base.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out" / "qx_patch_templates.cpp"));

    writeBytes(dir.path() / "p.bin", standIn().patched);
    status = std::system(base.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Bytes header = readBytes(dir.path() / "out" / "qx_program_layout.h");
    const std::string text(header.begin(), header.end());
    EXPECT_NE(text.find("GameFileSize = 267776;"), std::string::npos) << text;
    char blockLine[96];
    std::snprintf(blockLine, sizeof blockLine, "BindingBlockOffset = 0x%zX;", bindingBlockOf(u));
    EXPECT_NE(text.find(blockLine), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "out" / "qx_patch_templates.cpp"));
}

}  // namespace
