// quibfix.exe: switches a game program file between its unpatched and its patched form.
#include <cstdio>

#include "Dialogue.h"

int main()
{
    quibfix::Patcher patcher(stdin, stdout, quibfix::builtinGameForms());
    return quibfix::patcherMain(patcher);
}
