// STAND-IN for the transducer enabling walk (the event tables that register
// and remove the sonar views and menus of a transducer). The tables are not
// built yet: each call records itself, and the 2D and imaging enables set the
// transducers whose views count as enabled.
#pragma once

#include "runtime/l_types.h"

// FALSE withdraws every sonar view and menu (both current transducers 0).
void S_TRANSDUCER_vEnable(BOOLEAN bEnable);
void S_TRANSDUCER_v2DEnable(U8 u8Transducer);
void S_TRANSDUCER_vImagingEnable(U8 u8Transducer);
void S_TRANSDUCER_vCompositeEnable(U8 u8ImagingTransducer, U32 u32SonarSources);

// Stand-in only: the calls so far, one letter each (E enable, D disable,
// 2 2D, I imaging, C composite) followed by the argument, and their reset.
[[nodiscard]] const char* S_TRANSDUCER_pcStandInCalls();
void S_TRANSDUCER_vStandInReset();
