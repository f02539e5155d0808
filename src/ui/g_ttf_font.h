// The interface's TrueType font, constant data of the program: 322 glyphs at
// 2048 units per em, with three character maps -- 0 the font set 1 codes, 1
// the font set 2 codes (both 8-bit), 2 Unicode.
#pragma once

#include "runtime/l_types.h"

extern const U8 fnt[];
extern const U32 fnt_u32Size;
