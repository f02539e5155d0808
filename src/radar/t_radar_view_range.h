// The radar view's range: the screen scale of the radar picture at the current
// range and the boat's position, and the zoom keys' stepping of the range
// through the ranges the antenna model offers. Runs in the radar view task.
#pragma once

#include "radar/u_radar.h"
#include "runtime/l_types.h"

// Pixels per Mercator metre of the radar picture: the range in CRRG spans 240
// pixels, measured at ILTD/ILND when both are valid, else at latitude and
// longitude 0. A CRRG that cannot be read, or is no positive finite range,
// leaves the range read last in use. 0 where the span cannot be put on the
// chart's Mercator grid (beyond 80 degrees of latitude).
[[nodiscard]] float T_RADAR_fCalcPixelsPerMM();
// The range (NM) the last scale was computed for.
[[nodiscard]] float T_RADAR_fRadarRangeInNM();

// Key 32 (shorter) or 64 (longer) on the radar view: steps CRRG to the next
// range the antenna model (SRMC) offers and signals the good or bad key click.
// A CRRG that cannot be read refuses the key.
RADAR_ZOOM T_RADAR_eHandleZoomKey(U32 u32Key);

// The range back to the shortest, as at start.
void T_RADAR_vResetViewRange();
