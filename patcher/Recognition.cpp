#include "Recognition.h"

#include <sys/types.h>

namespace quibfix {

TemplateElement nextTemplateElement(const PatchTemplate& tmpl, std::size_t& pos)
{
    const unsigned char* b = tmpl.bytes;
    const std::size_t n = tmpl.length;
    if (pos >= n)
        return {TemplateElement::Truncated, 0};
    if (b[pos] != 0xFF)
        return {TemplateElement::Literal, b[pos++]};
    if (pos + 2 > n)
        return {TemplateElement::Truncated, 0};
    if (b[pos + 1] == 0x00) {
        pos += 2;
        return {TemplateElement::Literal, 0xFF};
    }
    if (b[pos + 1] != 0xFF) {
        std::uint32_t d = b[pos + 1];
        pos += 2;
        return {TemplateElement::Skip, d};
    }
    if (pos + 4 > n)
        return {TemplateElement::Truncated, 0};
    if (!(b[pos + 2] == 0xFF && b[pos + 3] == 0xFF)) {
        std::uint32_t d = std::uint32_t(b[pos + 2]) << 8 | b[pos + 3];
        pos += 4;
        return {TemplateElement::Skip, d};
    }
    if (pos + 8 > n)
        return {TemplateElement::Truncated, 0};
    std::uint32_t d = std::uint32_t(b[pos + 4]) << 24 | std::uint32_t(b[pos + 5]) << 16 |
                      std::uint32_t(b[pos + 6]) << 8 | b[pos + 7];
    pos += 8;
    if (d == 0xFFFFFFFFu)
        return {TemplateElement::End, 0};
    return {TemplateElement::Skip, d};
}

bool matchTemplate(std::FILE* file, const PatchTemplate& tmpl)
{
    if (fseeko(file, 0, SEEK_SET) != 0)
        return false;
    std::size_t pos = 0;
    for (;;) {
        TemplateElement e = nextTemplateElement(tmpl, pos);
        switch (e.kind) {
        case TemplateElement::Literal: {
            int c = std::fgetc(file);
            if (c == EOF || unsigned(c) != e.value)
                return false;
            break;
        }
        case TemplateElement::Skip:
            // Moving past the end succeeds; the next literal then meets the end of the file.
            if (fseeko(file, off_t(e.value), SEEK_CUR) != 0)
                return false;
            break;
        case TemplateElement::End: return true;
        case TemplateElement::Truncated: return false;
        }
    }
}

int identifyFile(std::FILE* file, const GameForms& forms)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return NotRecognised;
    off_t size = ftello(file);
    if (size < 0 || size < off_t(forms.gameFileSize))
        return NotRecognised;
    int m = 0;
    if (matchTemplate(file, forms.unpatchedTemplate))
        m += UnpatchedForm;
    if (matchTemplate(file, forms.patchedTemplate))
        m += PatchedForm;
    return size > off_t(forms.gameFileSize) ? -m : m;
}

int writePatchedFile(std::FILE* source, std::FILE* destination, const PatchTemplate& tmpl)
{
    if (fseeko(source, 0, SEEK_SET) != 0 || fseeko(destination, 0, SEEK_SET) != 0)
        return -1;
    unsigned char buffer[16384];
    for (;;) {
        std::size_t got = std::fread(buffer, 1, sizeof buffer, source);
        if (got > 0 && std::fwrite(buffer, 1, got, destination) != got)
            return -1;
        if (got < sizeof buffer) {
            // A read error is no end of the source: a short copy would pass as a whole one.
            if (std::ferror(source))
                return -1;
            break;
        }
    }
    if (fseeko(destination, 0, SEEK_SET) != 0)
        return -1;
    std::size_t pos = 0;
    for (;;) {
        TemplateElement e = nextTemplateElement(tmpl, pos);
        switch (e.kind) {
        case TemplateElement::Literal:
            if (std::fputc(int(e.value), destination) == EOF)
                return -1;
            break;
        case TemplateElement::Skip:
            if (fseeko(destination, off_t(e.value), SEEK_CUR) != 0)
                return -1;
            break;
        case TemplateElement::End: return std::fflush(destination) == 0 ? 0 : -1;
        case TemplateElement::Truncated: return -1;
        }
    }
}

}  // namespace quibfix
