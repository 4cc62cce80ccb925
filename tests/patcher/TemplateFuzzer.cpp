// Any template stream laid over any file: matching and writing end, and a write that reports success
// leaves a file that the same template matches.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Recognition.h"
#include "ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t split = data[0] % (size - 1) + 1;
    quibfix::PatchTemplate tmpl{data + 1, split - 1};
    // Skips are bounded so that a written file stays small.
    std::size_t pos = 0;
    std::uint64_t reach = 0;
    for (;;) {
        quibfix::TemplateElement e = quibfix::nextTemplateElement(tmpl, pos);
        if (e.kind == quibfix::TemplateElement::Skip)
            reach += e.value;
        else if (e.kind == quibfix::TemplateElement::Literal)
            ++reach;
        else
            break;
    }
    if (reach > (1u << 20))
        return 0;

    std::FILE* file = AnonymousFile();
    std::fwrite(data + split, 1, size - split, file);
    quibfix::GameForms forms{std::uint32_t(size / 2), tmpl, tmpl};
    quibfix::identifyFile(file, forms);

    std::FILE* out = AnonymousFile();
    if (quibfix::writePatchedFile(file, out, tmpl) == 0 && !quibfix::matchTemplate(out, tmpl))
        __builtin_trap();
    std::fclose(out);
    std::fclose(file);
    return 0;
}
