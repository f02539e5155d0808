// The navigation core's readout boxes: the five composite readouts the
// navigation task publishes as draw functions (position, time and date, time
// only, cross-track error over distance to go, time to go over speed), the
// big-digit column layer of the full-screen highway view, and the text of
// the destination readout. Everything runs in the view task; nothing is
// stored. An invalid value blinks with the readouts' common phase.
#pragma once

#include "ui/t_info.h"

// The direction the big-digit column passes to the draw functions it calls.
constexpr VIB_DIRECTION VIBD_DOWN = 1;

// Composite readouts, lower-left corner at *ppt, 156 x 94.
void IBRF_vRenderPositionInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderTimeDateInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderTimeOnlyInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection,
                                                        U32 nLang);
void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
// Two readouts in one box while navigation or the autopilot runs.
void vRenderDualInfoBox2(BITMAP* pBitmap, POINT* ppt, U32 nLang, FOURCHARID fcidUpper, FOURCHARID fcidLower);

// The highway view's big-digit layer: one column of four boxes, two and the
// destination bar while navigating or holding position.
void T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(BITMAP* pBitmap,
                                                                 WINDOW_SPECIFICATION_POINTER psWindowSpec);
// One column of four readout keys (0: an empty box) from the top box's
// lower-left corner *pt, which moves down box by box.
void T_NAV_INFOBOX_vDrawInfoLayerDown(BITMAP* pBitmap, POINT* pt, const FOURCHARID* fcidSelection);
extern const FOURCHARID fcidSelectionColumn1[4];
extern const FOURCHARID fcidSelectionColumn1Nav[4];
extern const FOURCHARID fcidSelectionColumn2Nav[4];

// The destination's text (pacStr of 12 bytes at least: 11 characters and the
// terminator) and, when pu8WayPtIcon is given, its waypoint's icon: while
// navigating the destination (the route's last waypoint when bFinal),
// otherwise what the autopilot works on; empty when nothing.
void T_NAV_INFOBOX_vGetPivoraActiveStr(char* pacStr, U8* pu8WayPtIcon, BOOLEAN bFinal);
