// STAND-IN for the per-transducer sonar menus; they are not built yet.
#pragma once

#include "runtime/l_types.h"

// Registers the imaging-frequency selector that suits the transducer, or
// removes it; nothing until the sonar menus exist.
void vMenuSideScanFrequency(U32 u32TransducerAdv);
// Registers or removes the jigging items for the 2D and imaging transducers;
// nothing until the sonar menus exist.
void vMenuJigging(U32 u32Transducer2D, U32 u32TransducerAdv);
