// Making the patch templates from the two forms of the game program file: cutting the patch runs,
// encoding the two templates and checking that the forms may be switched without touching the
// binding places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qxforms {

using Bytes = std::vector<std::uint8_t>;

// One place where the two forms differ: it begins and ends with a differing byte, and a stretch of
// one or two equal bytes between differing bytes stays inside it.
struct PatchRun {
    std::uint32_t offset = 0;
    Bytes unpatched;
    Bytes patched;
    std::uint32_t end() const { return offset + std::uint32_t(unpatched.size()); }
};

std::vector<PatchRun> cutRuns(const Bytes& unpatched, const Bytes& patched);

// Template elements. A skip takes the shortest element that holds its distance.
void appendLiteral(Bytes& stream, std::uint8_t value);
void appendSkip(Bytes& stream, std::uint32_t distance);
void appendEndMarker(Bytes& stream);

enum class Form { Unpatched, Patched };
Bytes encodeTemplate(const std::vector<PatchRun>& runs, Form form, std::uint32_t fileSize);

// A place of the binding block, by its offset from the block's start (its marker).
struct BindingPlace {
    std::string name;
    std::uint32_t offsetInBlock = 0;
    std::uint32_t width = 0;
};

struct BindingLayout {
    Bytes marker;
    std::uint32_t blockBytes = 0;
    std::vector<BindingPlace> places;
};

// The game's own binding block.
BindingLayout gameBindingLayout();

// The least number of bytes that must lie between any patch run and any binding place.
inline constexpr std::uint32_t MinRunDistance = 159;

struct Forms {
    std::uint32_t fileSize = 0;
    std::uint32_t bindingBlockOffset = 0;
    std::vector<PatchRun> runs;
    Bytes unpatchedTemplate;
    Bytes patchedTemplate;
};

// Cuts and encodes, checking everything the patcher and the manager rely on. On failure returns
// false with a message that names the fault.
bool makeForms(const Bytes& unpatched, const Bytes& patched, const BindingLayout& layout, Forms& forms,
               std::string& error);

// Where the template's literals would put the file after laying it over base (the check that the
// templates say what the runs say).
Bytes applyTemplate(const Bytes& base, const Bytes& tmpl, bool& wellFormed);

// The generated sources.
std::string templatesHeader(const Forms& forms, const std::string& origin);
std::string templatesSource(const Forms& forms, const std::string& origin);
std::string programLayoutHeader(const Forms& forms, const BindingLayout& layout, const std::string& origin);

// A stand-in pair of program files with a binding block and runs of every kind the encoding has,
// used until both real program files are built, and by the tests.
void synthesizeForms(const BindingLayout& layout, Bytes& unpatched, Bytes& patched);

}  // namespace qxforms
