// Shared fixtures of the patcher tests: a stand-in pair of program files with its templates, and a
// temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FormsCore.h"
#include "Recognition.h"
#include "ScratchFolder.h"

namespace patchertest {

using qxforms::Bytes;

struct StandInForms {
    Bytes unpatched;
    Bytes patched;
    qxforms::Forms forms;
    quibfix::GameForms game{};

    std::size_t fileSize() const { return forms.fileSize; }

    StandInForms()
    {
        qxforms::synthesizeForms(qxforms::gameBindingLayout(), unpatched, patched);
        std::string error;
        if (!qxforms::makeForms(unpatched, patched, qxforms::gameBindingLayout(), forms, error))
            ADD_FAILURE() << error;
        game = {forms.fileSize,
                {forms.unpatchedTemplate.data(), forms.unpatchedTemplate.size()},
                {forms.patchedTemplate.data(), forms.patchedTemplate.size()}};
    }
};

inline const StandInForms& standIn()
{
    static const StandInForms forms;
    return forms;
}

inline Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An anonymous read-write file holding bytes, positioned at its start.
inline std::FILE* streamOf(const Bytes& bytes)
{
    std::FILE* f = AnonymousFile();
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

inline Bytes contentsOf(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    Bytes bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(std::uint8_t(c));
    return bytes;
}

class TempDir : public ScratchFolder {
public:
    TempDir() : ScratchFolder("quibfix-test-") {}
};

}  // namespace patchertest
