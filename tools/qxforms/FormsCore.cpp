#include "FormsCore.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "form/BindingPlaces.h"

namespace qxforms {

std::vector<PatchRun> cutRuns(const Bytes& unpatched, const Bytes& patched)
{
    std::vector<PatchRun> runs;
    const std::size_t n = std::min(unpatched.size(), patched.size());
    std::size_t i = 0;
    while (i < n) {
        if (unpatched[i] == patched[i]) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        std::size_t last = i;
        for (std::size_t j = i + 1; j < n && j - last <= 3; ++j)
            if (unpatched[j] != patched[j])
                last = j;
        PatchRun run;
        run.offset = std::uint32_t(first);
        run.unpatched.assign(unpatched.begin() + first, unpatched.begin() + last + 1);
        run.patched.assign(patched.begin() + first, patched.begin() + last + 1);
        runs.push_back(std::move(run));
        i = last + 1;
    }
    return runs;
}

void appendLiteral(Bytes& stream, std::uint8_t value)
{
    stream.push_back(value);
    if (value == 0xFF)
        stream.push_back(0x00);
}

void appendSkip(Bytes& stream, std::uint32_t distance)
{
    if (distance == 0)
        return;
    if (distance <= 0xFE) {
        stream.insert(stream.end(), {0xFF, std::uint8_t(distance)});
    } else if (distance <= 0xFFFE) {
        stream.insert(stream.end(), {0xFF, 0xFF, std::uint8_t(distance >> 8), std::uint8_t(distance)});
    } else {
        // FF FF FF FF FF FF FF FF is the end marker, so 0xFFFFFFFF itself cannot be said.
        stream.insert(stream.end(),
                      {0xFF, 0xFF, 0xFF, 0xFF, std::uint8_t(distance >> 24), std::uint8_t(distance >> 16),
                       std::uint8_t(distance >> 8), std::uint8_t(distance)});
    }
}

void appendEndMarker(Bytes& stream) { stream.insert(stream.end(), 8, 0xFF); }

Bytes encodeTemplate(const std::vector<PatchRun>& runs, Form form, std::uint32_t fileSize)
{
    Bytes stream;
    std::uint32_t position = 0;
    for (const PatchRun& run : runs) {
        appendSkip(stream, run.offset - position);
        for (std::uint8_t b : form == Form::Patched ? run.patched : run.unpatched) appendLiteral(stream, b);
        position = run.end();
    }
    if (fileSize > position)
        appendSkip(stream, fileSize - position);
    appendEndMarker(stream);
    return stream;
}

Bytes applyTemplate(const Bytes& base, const Bytes& tmpl, bool& wellFormed)
{
    Bytes out = base;
    std::uint64_t position = 0;
    std::size_t i = 0;
    wellFormed = false;
    auto byteAt = [&](std::size_t k) -> int { return k < tmpl.size() ? tmpl[k] : -1; };
    while (i < tmpl.size()) {
        if (tmpl[i] != 0xFF || byteAt(i + 1) == 0x00) {
            if (position >= out.size())
                out.resize(position + 1, 0);
            out[position++] = tmpl[i];
            i += tmpl[i] == 0xFF ? 2 : 1;
            continue;
        }
        if (byteAt(i + 1) < 0)
            return out;
        if (tmpl[i + 1] != 0xFF) {
            position += tmpl[i + 1];
            i += 2;
            continue;
        }
        if (byteAt(i + 3) < 0)
            return out;
        if (!(tmpl[i + 2] == 0xFF && tmpl[i + 3] == 0xFF)) {
            position += std::uint32_t(tmpl[i + 2]) << 8 | tmpl[i + 3];
            i += 4;
            continue;
        }
        if (byteAt(i + 7) < 0)
            return out;
        std::uint32_t d = std::uint32_t(tmpl[i + 4]) << 24 | std::uint32_t(tmpl[i + 5]) << 16 |
                          std::uint32_t(tmpl[i + 6]) << 8 | tmpl[i + 7];
        i += 8;
        if (d == 0xFFFFFFFFu) {
            wellFormed = i == tmpl.size();
            return out;
        }
        position += d;
    }
    return out;
}

BindingLayout gameBindingLayout()
{
    BindingLayout layout;
    layout.marker.assign(BindingMarker, BindingMarker + BindingMarkerBytes);
    layout.blockBytes = BindingBlockBytes;
    layout.places = {
        {"SettingsFileNameField", SettingsFileNameOffset, SettingsFileNameWidth},
        {"SettingsSectionField", SettingsSectionOffset, SettingsSectionWidth},
        {"DataFileNameField", DataFileNameOffset, DataFileNameWidth},
        {"MessageFileNamePlace", MessageFileNameOffset, MessageFileNameWidth},
        {"TransitionLevelValue1", std::uint32_t(TransitionLevelOffset(1)), 2},
        {"TransitionLevelValue2", std::uint32_t(TransitionLevelOffset(2)), 2},
        {"LastLevelValue1", std::uint32_t(LastLevelOffset(1)), 2},
        {"LastLevelValue2", std::uint32_t(LastLevelOffset(2)), 2},
        {"LastLevelValue3", std::uint32_t(LastLevelOffset(3)), 2},
    };
    return layout;
}

namespace {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* fmt, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

std::vector<std::size_t> findAll(const Bytes& data, const Bytes& needle)
{
    std::vector<std::size_t> found;
    if (needle.empty())
        return found;
    auto it = data.begin();
    while ((it = std::search(it, data.end(), needle.begin(), needle.end())) != data.end()) {
        found.push_back(std::size_t(it - data.begin()));
        ++it;
    }
    return found;
}

bool findBindingBlock(const Bytes& file, const char* which, const BindingLayout& layout, std::size_t& offset,
                      std::string& error)
{
    std::vector<std::size_t> found = findAll(file, layout.marker);
    if (found.size() != 1) {
        error =
            format("the %s program file holds the binding marker %zu times (once expected)", which, found.size());
        return false;
    }
    offset = found[0];
    if (offset + layout.blockBytes > file.size()) {
        error = format("the binding block of the %s program file runs past its end", which);
        return false;
    }
    return true;
}

std::string byteArray(const Bytes& bytes)
{
    std::string out;
    char item[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(item, sizeof item, "0x%02X,", bytes[i]);
        out += (i % 16 == 0) ? "\n    " : " ";
        out += item;
    }
    return out;
}

}  // namespace

bool makeForms(const Bytes& unpatched, const Bytes& patched, const BindingLayout& layout, Forms& forms,
               std::string& error)
{
    if (unpatched.size() != patched.size()) {
        error = format("the program files differ in size: %zu bytes unpatched, %zu bytes patched",
                       unpatched.size(), patched.size());
        return false;
    }
    if (unpatched.empty() || unpatched.size() >= 0xFFFFFFFFu) {
        error = format("a program file of %zu bytes cannot be described", unpatched.size());
        return false;
    }
    std::size_t blockUnpatched = 0;
    std::size_t blockPatched = 0;
    if (!findBindingBlock(unpatched, "unpatched", layout, blockUnpatched, error) ||
        !findBindingBlock(patched, "patched", layout, blockPatched, error))
        return false;
    if (blockUnpatched != blockPatched) {
        error = format(
            "the binding block lies at 0x%zX in the unpatched form and at 0x%zX in the "
            "patched form",
            blockUnpatched, blockPatched);
        return false;
    }

    std::vector<PatchRun> runs = cutRuns(unpatched, patched);
    if (runs.empty()) {
        error = "the two program files are identical: there is nothing to patch";
        return false;
    }

    // The marker counts as a place: the manager finds nothing else by it, but a run inside it
    // would mean the block itself differs.
    std::vector<BindingPlace> places = layout.places;
    places.push_back({"binding marker", 0, std::uint32_t(layout.marker.size())});
    for (const PatchRun& run : runs) {
        for (const BindingPlace& place : places) {
            const std::uint64_t begin = blockUnpatched + place.offsetInBlock;
            if (run.end() > begin && begin + place.width > run.offset) {
                error = format("the patch run at 0x%X (%zu bytes) overlaps %s at 0x%llX", run.offset,
                               run.unpatched.size(), place.name.c_str(), (unsigned long long)begin);
                return false;
            }
        }
        for (const BindingPlace& place : places) {
            const std::uint64_t begin = blockUnpatched + place.offsetInBlock;
            const std::uint64_t end = begin + place.width;
            const std::uint64_t gap = run.end() <= begin ? begin - run.end() : run.offset - end;
            if (gap < MinRunDistance) {
                error = format(
                    "the patch run at 0x%X (%zu bytes) lies %llu bytes from %s at 0x%llX; "
                    "at least %u must lie between them",
                    run.offset, run.unpatched.size(), (unsigned long long)gap, place.name.c_str(),
                    (unsigned long long)begin, MinRunDistance);
                return false;
            }
        }
    }

    const std::uint32_t size = std::uint32_t(unpatched.size());
    Bytes unpatchedTemplate = encodeTemplate(runs, Form::Unpatched, size);
    Bytes patchedTemplate = encodeTemplate(runs, Form::Patched, size);
    bool okPatch = false;
    bool okUnpatch = false;
    if (applyTemplate(unpatched, patchedTemplate, okPatch) != patched || !okPatch ||
        applyTemplate(patched, unpatchedTemplate, okUnpatch) != unpatched || !okUnpatch) {
        error = "the encoded templates do not turn one form into the other";
        return false;
    }

    forms.fileSize = size;
    forms.bindingBlockOffset = std::uint32_t(blockUnpatched);
    forms.runs = std::move(runs);
    forms.unpatchedTemplate = std::move(unpatchedTemplate);
    forms.patchedTemplate = std::move(patchedTemplate);
    return true;
}

std::string templatesHeader(const Forms& forms, const std::string& origin)
{
    std::string s;
    s += "// Made by qxforms from " + origin + ". Do not edit.\n";
    s += "#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\nnamespace quibfix_templates {\n\n";
    s += format("inline constexpr std::uint32_t gameFileSize = %u;\n", forms.fileSize);
    s += format("inline constexpr int patchRunCount = %zu;\n", forms.runs.size());
    s += format("inline constexpr std::size_t unpatchedTemplateLength = %zu;\n", forms.unpatchedTemplate.size());
    s += format("inline constexpr std::size_t patchedTemplateLength = %zu;\n", forms.patchedTemplate.size());
    s += "extern const unsigned char unpatchedTemplate[unpatchedTemplateLength];\n";
    s += "extern const unsigned char patchedTemplate[patchedTemplateLength];\n\n";
    s += "}  // namespace quibfix_templates\n";
    return s;
}

std::string templatesSource(const Forms& forms, const std::string& origin)
{
    std::string s;
    s += "// Made by qxforms from " + origin + ". Do not edit.\n";
    s += "#include \"qx_patch_templates.h\"\n\nnamespace quibfix_templates {\n\n";
    s += "const unsigned char unpatchedTemplate[unpatchedTemplateLength] = {" +
         byteArray(forms.unpatchedTemplate) + "\n};\n\n";
    s += "const unsigned char patchedTemplate[patchedTemplateLength] = {" + byteArray(forms.patchedTemplate) +
         "\n};\n\n";
    s += "}  // namespace quibfix_templates\n";
    return s;
}

std::string programLayoutHeader(const Forms& forms, const BindingLayout& layout, const std::string& origin)
{
    std::string s;
    s += "// Made by qxforms from " + origin + ". Do not edit.\n";
    s += "// Where the binding places lie in the game program file that this build makes.\n";
    s += "#pragma once\n\n#include <cstdint>\n\nnamespace qx_program_layout {\n\n";
    s += format("inline constexpr std::uint32_t GameFileSize = %u;\n", forms.fileSize);
    s += format("inline constexpr std::uint32_t PatchRunCount = %zu;\n", forms.runs.size());
    s += format("inline constexpr std::uint32_t BindingBlockOffset = 0x%X;\n", forms.bindingBlockOffset);
    for (const BindingPlace& place : layout.places) {
        s += format("inline constexpr std::uint32_t %sOffset = 0x%X;\n", place.name.c_str(),
                    forms.bindingBlockOffset + place.offsetInBlock);
        s += format("inline constexpr std::uint32_t %sWidth = %u;\n", place.name.c_str(), place.width);
    }
    s += "\n}  // namespace qx_program_layout\n";
    return s;
}

void synthesizeForms(const BindingLayout& layout, Bytes& unpatched, Bytes& patched)
{
    constexpr std::uint32_t size = 0x41600;
    constexpr std::uint32_t blockOffset = 0x4A00;
    unpatched.assign(size, 0);
    std::uint32_t seed = 0x2545F491u;
    for (std::uint8_t& b : unpatched) {
        seed = seed * 1103515245u + 12345u;
        b = std::uint8_t(seed >> 16);
    }

    // The binding block, with the shipped contents where the game's own layout puts them.
    std::copy(layout.marker.begin(), layout.marker.end(), unpatched.begin() + blockOffset);
    std::fill(unpatched.begin() + blockOffset + layout.marker.size(),
              unpatched.begin() + blockOffset + layout.blockBytes, 0);
    auto put = [&](std::uint32_t offset, const char* text) {
        std::memcpy(&unpatched[blockOffset + offset], text, std::strlen(text));
    };
    put(SettingsFileNameOffset, "DRX.ini");
    put(SettingsSectionOffset, "Quibbix");
    put(DataFileNameOffset, "DRX.dat");
    put(CorruptFileMessageOffset, "Corrupt or inaccessible QUIBS.DAT file.");
    for (int n = 1; n <= TransitionLevelInstances; ++n) unpatched[blockOffset + TransitionLevelOffset(n)] = 38;
    for (int n = 1; n <= LastLevelInstances; ++n) unpatched[blockOffset + LastLevelOffset(n)] = 40;

    patched = unpatched;
    auto differ = [&](std::uint32_t offset, std::uint8_t before, std::uint8_t after) {
        unpatched[offset] = before;
        patched[offset] = after;
    };
    // A run with equal stretches of one and two bytes inside it.
    for (std::uint32_t k : {0u, 1u, 2u, 5u, 6u, 8u, 9u, 11u})
        differ(0x452 + k, std::uint8_t(0x10 + k), std::uint8_t(0x80 + k));
    // Single bytes three and more apart.
    differ(0x4E80, 0x01, 0x02);
    differ(0x4E86, 0x01, 0x02);
    differ(0x4EA8, 0x00, 0x01);
    // 0xFF bytes in either form, and an equal 0xFF inside the run.
    for (std::uint32_t k = 0; k < 40; ++k)
        differ(0x9000 + k, k % 3 == 0 ? 0xC3 : 0xFF, k % 5 == 0 ? 0xFF : std::uint8_t(k));
    unpatched[0x9014] = patched[0x9014] = 0xFF;
    // Exactly the longest distances of the two shorter skips.
    differ(0x9028 + 0xFE, 0x11, 0x22);
    differ(0x9028 + 0xFE + 1 + 0xFFFE, 0x33, 0x44);
    // A gap that needs the longest skip, then a last single byte.
    differ(0x333D7, 0x55, 0x66);
}

}  // namespace qxforms
