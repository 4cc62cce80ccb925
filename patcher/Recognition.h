// Recognising a game program file by its size and its two patch templates, and writing a copy of a
// file in a chosen form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quibfix {

// A patch template: the bytes of one form at every patch run and the skips between the runs.
//   b (not 0xFF)                 literal b
//   FF 00                        literal 0xFF
//   FF n        (n 01..FE)       skip n
//   FF FF h l   (not FF FF)      skip h*256+l
//   FF FF FF FF b3 b2 b1 b0      skip of the 32-bit number, most significant byte first
//   FF x 8                       end of the template
struct PatchTemplate {
    const unsigned char* bytes;
    std::size_t length;
};

// What the patcher knows of the one build of the game program.
struct GameForms {
    std::uint32_t gameFileSize;
    PatchTemplate unpatchedTemplate;
    PatchTemplate patchedTemplate;
};

// Status of identifyFile: 0 not recognised, 1 unpatched form, 2 patched form; negated when the
// file is larger than gameFileSize.
enum FileStatus : int {
    NotRecognised = 0,
    UnpatchedForm = 1,
    PatchedForm = 2,
};

// Both templates are always tried, unpatched first. The file's position is undefined afterwards.
int identifyFile(std::FILE* file, const GameForms& forms);

// True when the file holds the template's literals at the template's places.
bool matchTemplate(std::FILE* file, const PatchTemplate& tmpl);

// Copies source whole to destination, then lays the template over it. 0 when the whole template was
// laid, -1 at the first failure. Closes neither file.
int writePatchedFile(std::FILE* source, std::FILE* destination, const PatchTemplate& tmpl);

// One element of a template stream, as both the matcher and the writer walk it.
struct TemplateElement {
    enum Kind { Literal, Skip, End, Truncated } kind;
    std::uint32_t value;  // the literal byte or the skip distance
};

// Reads the element at pos and advances pos past it. A stream that stops inside an element, or
// before its end marker, yields Truncated.
TemplateElement nextTemplateElement(const PatchTemplate& tmpl, std::size_t& pos);

// The templates built into quibfix.exe, made at build time from the two program files.
const GameForms& builtinGameForms();

}  // namespace quibfix
