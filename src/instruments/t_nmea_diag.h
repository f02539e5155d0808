// The GPS diagnostics view (layer DIAGNOSTIC_GPS_CARTOGRAPHY, control key
// SVGD): date and time, position, the GPS source in use, a sky plot of the
// satellites with their signal strength and use in the fix, fix type, HDOP,
// estimated position error, altitude, speed, course over ground, and the two
// card slots. It runs in the view task, reads settings only and keeps no
// state between frames.
#pragma once

#include "generated/g_language.h"
#include "platform/dd_sd.h"
#include "ui/g_font_types.h"
#include "ui/g_types.h"
#include "ui/t_info.h"
#include "ui/u_view.h"

// The whole page.
void T_NMEA_vDrawDiagnosticView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The label and value of one card slot in the box whose lower-left corner is pt.
void T_NMEA_vDrawMMCCardInfo(BITMAP* pBitmap, POINT pt, int nDeviceIdx, U32 u32TextOffset, U32 u32ValueOffset,
                             const FONT_DEF* pTextFont, const FONT_DEF* pValueFont, const FONT_DEF* pAltFont,
                             U32 nLang);
// The fix-type phrase for the current settings ("No Fix", "2D Fix", "3D Fix",
// "Unknown", "Enhanced").
[[nodiscard]] const char* const* T_NMEA_pFixType();
// The phrase naming a GPS source ("Auto" for any value without a name).
[[nodiscard]] const char* const* T_NMEA_pGetGPSSourceText(U32 u32Source);

// The value and unit texts of a readout of the right column; FALSE (nothing
// shown) when its key does not exist.
enum class DIAG_READOUT : U32 { HDOP, POSITION_ERROR, ALTITUDE, SPEED, COURSE };
[[nodiscard]] BOOLEAN T_NMEA_bDiagReadout(DIAG_READOUT eRow, char acValue[T_INFO_MAX_TEXT + 1], const char** ppcUnit,
                                          U32 nLang);

// ---- a card slot's value text ----

constexpr size_t CARD_TEXT_SIZE = 20;
// Free and total kilobytes as "free/total" with the unit the total calls for.
void T_NMEA_vFormatCardSpace(U32 u32FreeKB, U32 u32TotalKB, char acText[CARD_TEXT_SIZE]);
// The slot's value text ("---", a chart name cut to fit, or its space) and
// its card type.
[[nodiscard]] CARD_PRESENT T_NMEA_eCardText(int nDeviceIdx, char acText[CARD_TEXT_SIZE]);

// ---- the sky plot ----

// One satellite of the plot.
struct SAT_INFO {
  U8 nSatNum;
  U8 nElevation;  // degrees 0-90
  U16 nAzimuth;   // degrees 0-359
  U8 nSNR;        // dB
  BOOLEAN bUsed;  // used in the fix
  U16 nAngle;     // where its label stands, degrees clockwise from north
};
constexpr int SKY_MAX_SATELLITES = 20;
// Centre of the plot and radius of its label circle.
constexpr POINT SKY_CENTER = {373, 301};
constexpr S32 SKY_LABEL_RADIUS = 128;

// The satellites of the twenty slot keys, one entry per number (a later key
// overwrites in place), in ascending azimuth; their count. Angles are 0.
[[nodiscard]] int T_NMEA_nCollectSatellites(SAT_INFO aSatInfo[SKY_MAX_SATELLITES]);
// Label angles: spread evenly from north, then, with five or more, moved
// toward their satellites as far as their neighbours allow.
void T_NMEA_vPlaceSatelliteLabels(SAT_INFO* pSatInfo, int nSatCount);
// The nearest angle clockwise (upper) and anticlockwise (lower) of a label at
// nAngle at which its neighbour may stand.
[[nodiscard]] S16 T_NMEA_nUpperLimit(U16 nAngle);
[[nodiscard]] S16 T_NMEA_nLowerLimit(U16 nAngle);
// Where a satellite is drawn, and where its label.
[[nodiscard]] POINT T_NMEA_ptSkyPoint(const SAT_INFO& sat);
[[nodiscard]] POINT T_NMEA_ptLabelPoint(const SAT_INFO& sat);
// Width of a satellite's signal bar.
[[nodiscard]] U32 T_NMEA_u32SignalBarWidth(U32 u32SNR);
// The plot: bar, circles, compass letters and every satellite.
void T_NMEA_vDrawSkyChart(BITMAP* pBitmap, U32 nLang);
