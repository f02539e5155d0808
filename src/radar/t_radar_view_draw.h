// Radar view drawing: the radar pane (static background of range rings and
// bearing scale, the radar image in the chosen palette, blanked-sector limits,
// cursor line, AIS targets, EBL/VRM pairs, readout boxes), the adjustment
// overlay and the radar's message boxes. The layer draw functions are declared
// in t_radar_view_int.h; they run in the view task and read the radar view
// task's state (g_sRadarView). The pure pieces below serve them, the cursor
// code, the tests and the benchmark.
#pragma once

#include <cstddef>

#include "radar/t_radar_view_int.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// Entries of each colour palette: sample values 0 (no echo, not drawn) to 8
// (a blanked sector, grey in every palette).
constexpr U32 RADAR_PALETTE_ENTRIES = 9;
// The palette's strongest echo colour, which the samples above 8 also take.
constexpr U32 RADAR_STRONGEST_SAMPLE = 7;
// Pixels from the centre to the range's edge, and the length of EBL and
// sector lines (beyond any pane).
constexpr S32 RADAR_PICTURE_RADIUS = 240;
constexpr S32 RADAR_LINE_LENGTH = 500;
// Columns left of a pane that starts at the screen's left edge, kept for the
// readout column; the radar centre moves right by half of them.
constexpr S32 RADAR_READOUT_COLUMN = 160;

// The colour of a sample in a palette: palettes outside 1..3 draw as
// palette 1, samples 9 and above take the strongest echo colour.
[[nodiscard]] COLOR T_RADAR_colSample(U32 u32Palette, U32 u32Sample);

// Where the radar picture lies in a pane.
struct RADAR_PANE {
  S32 s32Left, s32Right, s32Top, s32Bottom;
  S32 s32Width, s32Height;
  POINT ptCentre;        // screen position of the antenna
  S32 s32FirstColumn;    // image index a of the pane's column 0
  S32 s32FirstX;         // screen x of that column
};
[[nodiscard]] RADAR_PANE T_RADAR_sPane(const WINDOW_LOCATION& w);

// Draws the image's non-zero samples over the pane in the palette, the
// antenna on the pane's centre; image indexes outside 0..1023 and pixels
// outside the bitmap's clip are skipped.
void T_RADAR_vDrawImage(BITMAP* pBitmap, const RADAR_PANE& pane, const RADAR_IMAGE_DATA_STRUCT& image,
                        U32 u32Palette);

// The end of a line of s32Length pixels from ptCentre at an angle clockwise
// from straight up.
[[nodiscard]] POINT T_RADAR_ptBearingEnd(POINT ptCentre, double dRadians, S32 s32Length);

// Diameter in pixels of a VRM circle at the range (480 pixels span twice the
// range), or -1 when none is drawn: VRM unset or 0, a range or pixel scale
// that is not positive and finite, or a circle too large to mean anything.
[[nodiscard]] S32 T_RADAR_s32VrmDiameter(float fVrm, float fRangeInNM, float fPixelsPerMM);

// Readout texts: a range or ring interval ("%.3f" for 0.125 and below, "%.2f"
// for 0.25 and 0.75, "%.1f" for 0.5 and 1.5, "%.0f" for whole numbers, else
// "%.3f"), a VRM ("%.3f" up to 10, else "%.0f") and an EBL in whole degrees
// 0..359 followed by the font's degree sign.
void T_RADAR_vFormatRange(float fNM, char* pcText, size_t nSize);
void T_RADAR_vFormatVrm(float fNM, char* pcText, size_t nSize);
void T_RADAR_vFormatEbl(float fDegrees, char* pcText, size_t nSize);

// Whether bearing position p (0..1023) lies in the sector being chosen from
// u32Start to u32End (0..1024) in the fill direction (+1 clockwise, -1
// anticlockwise); FALSE without a direction.
[[nodiscard]] BOOLEAN T_RADAR_bInSector(U32 p, U32 u32Start, U32 u32End, S8 s8Direction);
// Blends colour into every pixel of the 240-pixel disc about ptCentre whose
// bearing position lies in that sector.
void T_RADAR_vFillSector(BITMAP* pBitmap, POINT ptCentre, U32 u32Start, U32 u32End, S8 s8Direction, COLOR color,
                         U8 u8Alpha);

// The readout boxes' pieces: a lower box (49 high; with the grey top border
// when an upper box stands on it) and an upper box (45 high) for a key
// (CRGN, CRRG, CRV1, CRV2), lower-left corner (x, y), W wide.
enum READOUT_BOX_POSITION : U32 {
  LEFT_READOUTBOX = 0,
  RIGHT_READOUTBOX = 1,
};
void T_RADAR_vDrawUnderReadoutBox(BITMAP* pBitmap, S32 x, S32 y, BOOLEAN bTopLineGrayBorder, FOURCHARID fcid,
                                  U32 u32ReadOutBoxWidth, READOUT_BOX_POSITION eBoxPosition);
void T_RADAR_vDrawUpperReadoutBox(BITMAP* pBitmap, S32 x, S32 y, BOOLEAN bTopLineGrayBorder, FOURCHARID fcid,
                                  U32 u32ReadOutBoxWidth, READOUT_BOX_POSITION eBoxPosition);
// Widths of the range box and of pair n's VRM box (at least 133).
[[nodiscard]] U32 T_RADAR_u32RangeBoxWidth();
[[nodiscard]] U32 T_RADAR_u32VrmBoxWidth(U32 u32Pair);

// The heading line (two vertical lines from the centre to the pane's top)
// and the bearing-scale picture centred on the radar centre.
void T_RADAR_vDrawBearingScale(BITMAP* pBitmap, const RADAR_PANE& pane);
// The adjustment overlay's action box at the pane's left.
void T_RADAR_vDrawOverlayCursorActionBox(BITMAP* pBitmap, const RADAR_PANE& pane);

// Tests and benchmark: the background as at start (not drawn).
void T_RADAR_vResetDrawing();
