// The platform types the play code's interfaces use, in one place.
#pragma once

#include <cstdint>

#include "win16.h"
