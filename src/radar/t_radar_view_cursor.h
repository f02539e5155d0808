// The radar cursor, the EBL/VRM pairs and the two installation adjustments
// made on the radar picture (heading-line offset and blanked sector). The
// entry points are declared in t_radar_view_int.h and run in the radar view
// task (its key dispatcher and the menu actions it is handed); the navigation
// task calls T_RADAR_vUpdateCursorPosition. The pure steps below are the
// rules those entry points apply, for them and for the tests.
#pragma once

#include "platform/h_keyboard.h"
#include "radar/t_radar_view_int.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// Degrees of one bearing position (360 / 1024).
constexpr float RADAR_DEGREES_PER_POSITION = 0.3515625f;
// Values an edit starts from when its pair is unset: EBL 10 degrees, VRM a
// third of the range (0.33 x range).
constexpr float RADAR_EBL_START = 10.0f;
constexpr float RADAR_VRM_START_SHARE = 0.33f;

// The screen step of a cursor-pad key: 1 pixel for the first key-down, 6 for
// every repeat; (0, 0) for anything but the eight directions.
[[nodiscard]] POINT T_RADAR_ptCursorStep(CURSOR_POSITION eCursor, S32 nCount);
// The pad's compass direction in degrees (north 0 ... north-west 315), 0
// for anything else.
[[nodiscard]] U16 T_RADAR_u16PadDegrees(CURSOR_POSITION eCursor);
// The screen cursor kept within half the cursor icon of the pane's edges.
[[nodiscard]] POINT T_RADAR_ptClampCursor(POINT pt, const WINDOW_LOCATION& w);

// The Mercator position of a screen offset from the radar centre: the offset
// over the pixel scale (whole metres, truncated), turned by the heading when
// the picture rotates, added to the boat; x wraps round the earth, y stops
// at the chart's limit. FALSE, *pptOut untouched, for a pixel scale that is
// not positive and finite.
[[nodiscard]] BOOLEAN T_RADAR_bCursorPosition(POINT ptBoatMM, POINT ptOffset, float fPixelsPerMM, float fHeading,
                                              BOOLEAN bRotate, POINT* pptOut);
// The screen offset from the centre of a Mercator position (the inverse, for
// a snap); FALSE for an unusable scale.
[[nodiscard]] BOOLEAN T_RADAR_bScreenOffset(POINT ptBoatMM, POINT ptMM, float fPixelsPerMM, float fHeading,
                                            BOOLEAN bRotate, POINT* pptOffset);

// An EBL of a bearing relative to the heading, 0..360.
[[nodiscard]] float T_RADAR_fEblFromBearing(float fBearing, float fHeading);
// The pad's step of an adjustment: +N east-ish (north-east, east,
// south-east), -N west-ish, 0 otherwise.
[[nodiscard]] S32 T_RADAR_s32PadStep(CURSOR_POSITION eCursor, S32 nCount);
// A bearing position 0..1024 stepped: below 0 gains 1024, above 1024 loses
// 1024 (1024 itself stays).
[[nodiscard]] U32 T_RADAR_u32StepPosition(U32 u32Position, S32 s32Step);

// One key of an EBL/VRM edit: east/west turn the EBL by N bearing positions
// (wrapping into 0..360), north/south move the VRM by N pixels of the range
// (kept within 0..range; bClamped when it had to be).
struct RADAR_EBL_VRM_EDIT {
  float fEbl;
  float fVrm;
  BOOLEAN bClamped;
};
[[nodiscard]] RADAR_EBL_VRM_EDIT T_RADAR_sStepEblVrm(float fEbl, float fVrm, CURSOR_POSITION eCursor, S32 nCount,
                                                     float fRangeInNM);
// Where an edit of a pair starts: unset values (999 or not finite) start at
// EBL 10 degrees and VRM 0.33 x range.
[[nodiscard]] RADAR_EBL_VRM_EDIT T_RADAR_sEditStart(float fEbl, float fVrm, float fRangeInNM);

// The blanked sector being chosen.
struct RADAR_SECTOR_EDIT {
  U32 u32Start;
  U32 u32End;
  S32 s32Delta;      // signed travel of the end from the start
  S8 s8Direction;    // +1 clockwise, -1 anticlockwise, 0 none yet
  SECTOR_BLANKING_STATE eState;
};
// A pad step: moves the start while it is chosen, else the end with the
// travel and direction.
void T_RADAR_vStepSector(RADAR_SECTOR_EDIT* p, S32 s32Step);
// The stored form of a finished sector (SRSB, SRSE): always clockwise from
// the first to the second.
struct RADAR_SECTOR {
  U32 u32Start;
  U32 u32End;
};
[[nodiscard]] RADAR_SECTOR T_RADAR_sStoredSector(const RADAR_SECTOR_EDIT& s);
