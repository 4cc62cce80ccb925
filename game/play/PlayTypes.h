// The types the play code's interfaces use: the seam's handles and the board window's message
// parameters as plain numbers, the same types that the windowing layer's header gives them.
#pragma once

#include <cstdint>

#include "board/Screen.h"

using UINT = uint16_t;
using WPARAM = uint16_t;
using LRESULT = int32_t;
