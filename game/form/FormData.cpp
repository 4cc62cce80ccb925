// The form data block. This file is compiled once per form, with QX_FORM_PATCHED 1 (the form
// that ships) or 0; nothing but the block's bytes may depend on it.
#include "form/FormData.h"
#include "form/FormDataBuild.h"

#ifndef QX_FORM_PATCHED
#error "QX_FORM_PATCHED must be 0 or 1"
#endif

extern const volatile FormDataBlock FormData;
const volatile FormDataBlock FormData = MakeFormDataBlock(QX_FORM_PATCHED != 0);
