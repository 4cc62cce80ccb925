// A source compiled as the rules' own sources are, including the one header the build names
// (QX_PROBE_HEADER). The rules reach the screen only through board/Screen.h: built with a header of
// the windowing layer or of the screen side, this must stop at a header it cannot find.
#include QX_PROBE_HEADER
