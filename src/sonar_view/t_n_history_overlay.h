// Measuring aids drawn over the sonar pictures: labelled depth lines, the
// depth scale at a window's right edge, the combined overlay of both, the
// Nowscan A-scope strip and the water-temperature chart. They run in the view
// task while a frame is composed and only draw into the frame; the chart
// alone keeps its range from frame to frame.
#pragma once

#include <mutex>

#include "runtime/l_types.h"
#include "ui/g_types.h"

// Readout-palette entries the overlays draw in.
constexpr U32 OVERLAY_BOX = 128;   // boxes and dark dividers
constexpr U32 OVERLAY_LINE = 130;  // depth lines
constexpr U32 OVERLAY_TEXT = 131;  // texts, bars and light dividers

// u32DepthLines lines between the window's upper and lower depths (whole
// display units), labelled in tenths; the window is u32Height rows high with
// its top edge u32TopOffset rows below the top of the screen.
void vDrawDepthLines(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel, U32 u32Height,
                     U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits);
// The upper and lower depth numbers right-aligned to u32RightPixel, with a
// three-pixel divider unless suppressed or at x 799, and the manual-range
// mark beside the lower number.
void vDrawDepthScale(BITMAP* pBitmap, U32 u32RightPixel, U32 u32UpperDigits, U32 u32LowerDigits, U32 u32Height,
                     U32 u32TopOffset, BOOLEAN bManualFlag, BOOLEAN bSuppressDivider);
// Three depth lines and the scale over a window from x 0 to u32Width;
// depths in metres.
void T_N_HISTORY_vDrawSonarSimpleOverlay(BITMAP* pBitmap, U32 u32Width, float fLowerDepth, float fUpperDepth,
                                         U32 u32YOffset);
// The newest column as horizontal bars, sample 0 at the top row.
void vDrawAScopeNowscan(BITMAP* pBitmap, const U8* pu8DirectData, U32 u32XOffset, U32 u32Width);
// The temperature history as a chart anchored at *pt (lower-left), newest
// reading at the right.
void T_N_HISTORY_vDrawTemperatureChart(BITMAP* pBitmap, const POINT* pt, U32 u32TemperatureGraphWidth,
                                       U32 u32TemperatureGraphHeight);

// The label of a depth line in tenths of a display unit for line k of N
// (k = N the deepest), rounded to whole units when the window is short.
[[nodiscard]] U32 T_N_HISTORY_u32DepthLineTenths(U32 k, U32 N, U32 u32Height, U32 u32UpperDigits,
                                                 U32 u32LowerDigits);
// The label text of a depth in tenths: "12" for 120, "12.5" for 125, "0.5"
// for 5, "" for 0. Always terminated within u32Size bytes.
void T_N_HISTORY_vDepthLineText(U32 u32Tenths, char* pcText, U32 u32Size);

// The temperature history is written by the column pipeline and read by the
// chart under this lock, so that a frame never shows a torn update.
extern std::mutex g_TemperatureLock;
// The chart's range (display units), for tests; both 0 before the first draw.
void T_N_HISTORY_vTemperatureChartRange(S32* ps32Lower, S32* ps32Upper);
void T_N_HISTORY_vResetTemperatureChart();
