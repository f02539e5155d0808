// The ground-distance drawing the rings and the limit shapes share: a space
// of offsets scaled for precision at close zoom, arcs of 5-degree chords
// around a centre, and segments clipped to the square. Internal to the
// overlays.
#pragma once

#include "nav/t_nav_overlay.h"

// Offsets, radii and the clip limit in the scaled space, and the scale that
// converts them: at 2^16 pixels per 2^20 Mercator metres and more the
// offsets grow by 2^nShift and the scale shrinks by as much, so that the
// conversions keep their 32-bit range.
struct NAV_RING_SPACE {
  NAV_VIEW_INFO* pNVI;
  BOOLEAN bRadar;
  S32 nShift;
  S32 nPixelsPerMMM;
  S32 L;
};
[[nodiscard]] NAV_RING_SPACE T_NAV_sRingSpace(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
// A position's offset from the view centre in the ring space.
[[nodiscard]] POINT T_NAV_ptRingOffset(const NAV_RING_SPACE& rs, POINT ptMM);
// An arc of radius r (ring space) around the centre, from nStart to nEnd
// degrees in 5-degree steps: points within the square are joined, others
// break the line. TRUE when any point was drawn.
BOOLEAN T_NAV_bRingArc(const NAV_RING_SPACE& rs, POINT ptCentre, S64 r, S32 nStart, S32 nEnd);
// A segment of the ring space, clipped to the square.
void T_NAV_vRingSegment(const NAV_RING_SPACE& rs, POINT a, POINT b);
// Mercator metres of nMetres ground metres at the view centre's latitude.
[[nodiscard]] S64 T_NAV_s64GroundToMM(const NAV_VIEW_INFO* pNVI, S64 nMetres);
// A label of a ring: the text on a filled box centred on the anchor pixel.
void T_NAV_vRingLabel(NAV_VIEW_INFO* pNVI, POINT anchor, const char* pcNumber,
                      const char* const (*pUnit)[NUMBER_OF_LANGUAGES]);
