// Display facts of a real run from the environment, so that a built program can be looked at in
// the other colour modes: QX_DISPLAY holds comma-separated settings, e.g.
//   QX_DISPLAY=lines=350,colors=16         a 16-colour display of 350 lines (EGA)
//   QX_DISPLAY=colors=16,palette=0         a 16-colour display without a palette
//   QX_DISPLAY=colors=2                    a monochrome display
// Keys: lines, width, colors, palette (0 or 1), palettesize, version (e.g. 0x0A03 for 3.10).
// Without QX_DISPLAY the layer reports its default display.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Internal.h"

namespace w16 {

bool DisplayFromEnvironment()
{
    const char* text = std::getenv("QX_DISPLAY");
    if (!text)
        return true;
    scripted::Display display = scripted::GetDisplayFacts();
    std::string all = text;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos)
            end = all.size();
        std::string item = all.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        size_t eq = item.find('=');
        std::string key = item.substr(0, eq);
        char* rest = nullptr;
        long value = eq == std::string::npos ? -1 : std::strtol(item.c_str() + eq + 1, &rest, 0);
        bool ok = eq != std::string::npos && rest && *rest == 0 && value >= 0 && value <= 65535;
        if (ok && key == "lines")
            display.lines = int(value);
        else if (ok && key == "width")
            display.width = int(value);
        else if (ok && key == "colors")
            display.colors = int(value);
        else if (ok && key == "palette")
            display.palette = value != 0;
        else if (ok && key == "palettesize")
            display.paletteSize = int(value);
        else if (ok && key == "version")
            display.version = WORD(value);
        else {
            std::fprintf(stderr, "QX_DISPLAY: bad setting \"%s\"\n", item.c_str());
            return false;
        }
    }
    scripted::SetDisplay(display);
    return true;
}

}  // namespace w16
