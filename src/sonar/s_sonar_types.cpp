// The speed of sound shared by the sonar chain; the history task sets it from
// YSWA (fresh or salt water).
#include "s_sonar_types.h"

std::atomic<U32> g_u32SpeedOfSoundInWater{1463};
