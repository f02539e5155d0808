// The chart pane's own decisions while the boat moves: the vessel offset
// (the centre shifted ahead of the boat so more chart shows where it is
// going, its direction held still while the heading wanders) and the scales
// it may choose by itself (by speed, or so that the boat and the destination
// waypoint fit). Results go to the settings database, where the chart task
// and the navigation core read them. View task only.
#pragma once

#include "nav/t_nav_overlay.h"
#include "runtime/l_types.h"

// The direction the vessel offset points to, in degrees. FALSE with
// bCourseUp (the chart turns with the boat; the heading is used as it is);
// else TRUE: the heading, or the held direction while the heading stays
// within 15 degrees of it and turns less than 15 degrees a frame.
[[nodiscard]] BOOLEAN T_CHART_bGetVesselOffsetAngle(BOOLEAN bCourseUp, float fBoatHeading, BOOLEAN bLeftPane,
                                                    float* fVesselOffsetAngle);
// The vessel offset in Mercator metres for the view info's pane, rotation
// and fBoatHeading (the offset direction): a third of the pane towards it at
// or above the offset speed. TRUE when the offset is switched on (offsets
// possibly 0); FALSE with offsets 0 when it is off, a setting cannot be read
// or the pane is empty; FALSE without writing them when pNVI is null.
[[nodiscard]] BOOLEAN T_CHART_bGetVesselOffsetMMDistance(const NAV_VIEW_INFO* pNVI, S32 nPixelsPerMMM,
                                                         float* fOffsetMMX, float* fOffsetMMY, BOOLEAN bLeftPane);
// The pane's offset for the chart task's renders (OSXL/OSYL or OSXS/OSYS).
void T_CHART_vUpdateVesselOffset(float fXOffset, float fYOffset, BOOLEAN bLeftPane);

// The offset in pixels (x right, y up) where the ray at fTheta degrees
// (anticlockwise from the screen's right, 0 to 360) meets the rectangle of
// half-sizes fHalfX, fHalfY whose corners lie at fDiagonal degrees.
void T_CHART_vOffsetOnRectangle(float fTheta, float fDiagonal, float fHalfX, float fHalfY, float* pfX, float* pfY);

// The scale level automatic zoom takes at a speed in mph: 13 from 6 to 20,
// 14 above that to 49, 15 above 49; 0 (none) below 6.
[[nodiscard]] S32 T_CHART_s32AutoZoomLevel(double dMph);
// Automatic zoom by speed for the pane: may write SNCL or SNCS once per
// request of the chart task's auto-zoom timer.
void T_CHART_vAutoZoomBySpeed(BOOLEAN bLeftPane);
// The scale level that shows both points in a pane of the given size with
// the readout column left out, one level of margin, 10 to 25; 0 (no change)
// for a pane no wider than the readout column or without height.
[[nodiscard]] S32 T_CHART_s32AutoRangeLevel(S32 nWindowWidth, S32 nWindowHeight, POINT ptBoat, POINT ptWaypoint);
// Automatic range to the destination waypoint: while navigating with SARS
// on and neither the cursor nor the range override active, writes the
// level of T_CHART_s32AutoRangeLevel to the pane's scale key when it
// differs; returns the pane's scale afterwards.
[[nodiscard]] S32 T_CHART_s32AutoRange(const NAV_VIEW_INFO* pNVI, BOOLEAN bLeftPane);

// The whole vessel offset of one frame of a chart pane: with the cursor
// active the pane's offsets become 0; otherwise the direction and distance
// for the pane (nReadoutWidth pixels of readout boxes left out of its
// width, its rotation, nPixelsPerMMM), the direction and heading kept for
// the next frame. Returns the offset in whole metres (0, 0 when none).
[[nodiscard]] POINT T_CHART_ptVesselOffset(const NAV_VIEW_INFO* pNVI, BOOLEAN bCourseUp, BOOLEAN bLeftPane,
                                           BOOLEAN bCursorActive, S32 nReadoutWidth, S32 nPixelsPerMMM);
