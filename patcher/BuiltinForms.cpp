/*
 * Gathers the game's file size and its unpatched and patched templates in one object, built at the
 * first call and shared.
 */
#include "Recognition.h"
#include "qx_patch_templates.h"

namespace quibfix {

const GameForms& builtinGameForms()
{
    static const GameForms forms{
        quibfix_templates::gameFileSize,
        {quibfix_templates::unpatchedTemplate, quibfix_templates::unpatchedTemplateLength},
        {quibfix_templates::patchedTemplate, quibfix_templates::patchedTemplateLength},
    };
    return forms;
}

}  // namespace quibfix
