// qxforms: makes quibfix's two patch templates and the program layout header from the two forms of
// the game program file, and fails when the forms cannot be switched safely.
//
//   qxforms generate --unpatched FILE --patched FILE --out DIR
//   qxforms synthesize --out DIR      (a stand-in pair: unpatched.bin and patched.bin)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FormsCore.h"

namespace fs = std::filesystem;
using qxforms::Bytes;

namespace {

// Gives back 1, so a command can end with return fail(...) and main passes that value on as the
// exit status.
int fail(const std::string& message)
{
    std::fprintf(stderr, "qxforms: error: %s\n", message.c_str());
    return 1;
}

// Takes the file byte for byte: binary mode keeps line ends as they are, and the buffer iterators
// skip no white space. When the file cannot be opened, bytes keeps what it held.
bool readFile(const fs::path& path, Bytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written beside its place and renamed into it, and left alone when nothing changed, so that what
// depends on it is not rebuilt for nothing.
bool writeFile(const fs::path& path, const void* data, std::size_t size)
{
    // A missing or unreadable old file counts as changed, so the first run goes on to write it.
    Bytes old;
    if (readFile(path, old) && old.size() == size && std::memcmp(old.data(), data, size) == 0)
        return true;
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        // Closing flushes what is still buffered, so the test has to follow the close to see a
        // write that failed late.
        out.close();
        if (!out)
            return false;
    }
    std::error_code ec;
    // With an error_code the rename reports failure through the return value instead of throwing.
    fs::rename(temp, path, ec);
    return !ec;
}

bool writeText(const fs::path& path, const std::string& text) { return writeFile(path, text.data(), text.size()); }

// The search starts at 2, past the program name and the command. It stops one short of the end, so
// a name given last, without a value, yields null just like a missing one. Of repeated options the
// first counts. The result points into argv.
const char* option(int argc, char** argv, const char* name)
{
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

// Both inputs are read and makeForms has accepted them before the output directory is touched, so
// a refused pair leaves earlier output as it was.
int generate(int argc, char** argv)
{
    const char* unpatchedPath = option(argc, argv, "--unpatched");
    const char* patchedPath = option(argc, argv, "--patched");
    const char* outDir = option(argc, argv, "--out");
    if (unpatchedPath == nullptr || patchedPath == nullptr || outDir == nullptr)
        return fail("generate needs --unpatched FILE --patched FILE --out DIR");
    Bytes unpatched;
    Bytes patched;
    if (!readFile(unpatchedPath, unpatched))
        return fail(std::string("cannot read ") + unpatchedPath);
    if (!readFile(patchedPath, patched))
        return fail(std::string("cannot read ") + patchedPath);

    qxforms::BindingLayout layout = qxforms::gameBindingLayout();
    qxforms::Forms forms;
    std::string error;
    if (!qxforms::makeForms(unpatched, patched, layout, forms, error))
        return fail(error);

    // Only file names go in, without directories, so the same inputs kept elsewhere hand over the
    // same origin text.
    const std::string origin = fs::path(unpatchedPath).filename().string() + " and " +
                               fs::path(patchedPath).filename().string();
    // The error code is not looked at here: a directory that could not be made shows up as a
    // failed write below.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    const fs::path dir(outDir);
    if (!writeText(dir / "qx_patch_templates.h", qxforms::templatesHeader(forms, origin)) ||
        !writeText(dir / "qx_patch_templates.cpp", qxforms::templatesSource(forms, origin)) ||
        !writeText(dir / "qx_program_layout.h", qxforms::programLayoutHeader(forms, layout, origin)))
        return fail(std::string("cannot write into ") + outDir);
    std::printf("qxforms: %zu patch runs; templates of %zu and %zu bytes; file size %u\n", forms.runs.size(),
                forms.unpatchedTemplate.size(), forms.patchedTemplate.size(), forms.fileSize);
    return 0;
}

// Builds on the same gameBindingLayout that generate uses.
int synthesize(int argc, char** argv)
{
    const char* outDir = option(argc, argv, "--out");
    if (outDir == nullptr)
        return fail("synthesize needs --out DIR");
    Bytes unpatched;
    Bytes patched;
    qxforms::synthesizeForms(qxforms::gameBindingLayout(), unpatched, patched);
    std::error_code ec;
    fs::create_directories(outDir, ec);
    const fs::path dir(outDir);
    if (!writeFile(dir / "unpatched.bin", unpatched.data(), unpatched.size()) ||
        !writeFile(dir / "patched.bin", patched.data(), patched.size()))
        return fail(std::string("cannot write into ") + outDir);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "generate") == 0)
        return generate(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "synthesize") == 0)
        return synthesize(argc, argv);
    return fail(
        "usage: qxforms generate --unpatched FILE --patched FILE --out DIR | "
        "qxforms synthesize --out DIR");
}
