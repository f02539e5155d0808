// Readouts: the info task (task 10, mailbox 12, key TINF), which owns the
// readout settings and menus, the one-second blink phase and the readout
// palette; the readout column, boxes and bars, the value texts, the cursor
// readout strip and the navigation bar. Other tasks register the column's
// layer functions with the view task or call the box and text functions from
// their own draw functions; everything drawn here runs in the view task.
#pragma once

#include <ctime>

#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/g_font_types.h"
#include "ui/g_types.h"
#include "ui/u_convert.h"
#include "ui/u_view.h"

// The background of a readout box.
enum INFO_BOX_STYLE : U32 {
  IBS_NONE = 1,
  IBS_GRAY_ROUNDED_BORDER = 2,
  IBS_GRAY_ROUNDED_BORDER_SANS_BACKGROUND = 3,
  IBS_RED_ROUNDED_BORDER = 4,
  IBS_BLACK_ROUNDED_BAR = 5,
  IBS_ALWAYS_BLACK_ROUNDED_BAR = 6,
  IBS_DK_GRAY_ROUNDED_BAR = 7,
  IBS_LT_GRAY_ROUNDED_BAR = 8,
  IBS_WHITE_ROUNDED_BAR = 9,
  IBS_ALWAYS_WHITE_ROUNDED_BAR = 10,
  IBS_BLACK_BAR = 11,
  IBS_ALWAYS_BLACK_BAR = 12,
  IBS_RED_BAR = 13,
  IBS_DK_GRAY_BAR = 14,
  IBS_LT_GRAY_BAR = 15,
  IBS_WHITE_BAR = 16,
  IBS_ALWAYS_WHITE_BAR = 17,
  IBS_SEMITRANSPARENT_WHITE_BAR = 18,
  IBS_SEMITRANSPARENT_WHITE_ROUNDED_BAR = 19,
  IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER = 20,
};

// Where the value and units sit in a box.
enum INFO_JUSTIFICATION : U32 {
  INSTRUMENTATION_JUSTIFY_LEFT = 1,
  INSTRUMENTATION_JUSTIFY_CENTER = 2,
  INSTRUMENTATION_JUSTIFY_RIGHT = 3,
  INSTRUMENTATION_JUSTIFY_RIGHT_NO_TICK = 4,
  JUSTIFY_LEFT = 5,
  JUSTIFY_CENTER = 6,
  JUSTIFY_RIGHT = 7,
  JUSTIFY_LEFT_INDENTED = 8,
};

// How a readout shows tenths (setting SFMT; DONT_FORCE takes the setting).
enum DIGITS_FORMAT : U32 {
  DONT_FORCE = 0,
  SMALL_TENTHS = 1,
  LARGE_TENTHS = 2,
  NO_TENTHS = 3,
};

// Colour-table entries of the readouts: the readout palette the info task
// sets per colour palette, and fixed colours.
constexpr U32 T_INFO_COLOR_BACKGROUND = 128;
constexpr U32 T_INFO_COLOR_LIGHT = 129;
constexpr U32 T_INFO_COLOR_DARK = 130;
constexpr U32 T_INFO_COLOR_TEXT = 131;
constexpr U32 T_INFO_COLOR_BLACK = 32;
constexpr U32 T_INFO_COLOR_RADAR_LIGHT = 34;
constexpr U32 T_INFO_COLOR_RADAR_TEXT = 35;
constexpr U32 T_INFO_COLOR_RED = 36;

// A readout descriptor (a B key) of type D_POINTER holds a function that
// draws a whole box with its lower-left corner at *ppt; the column passes 0
// as the direction.
typedef U32 VIB_DIRECTION;
typedef void (*INFO_BOX_RENDER_FUNCTION)(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);

typedef WINDOW_SPECIFICATION* WINDOW_SPECIFICATION_POINTER;

// ---- the task (t_info.cpp) ----------------------------------------------------

// Task entry (task 10); never returns.
void T_INFO_vMain();
// The task's loop pieces, run in the info task; tests call them directly.
void T_INFO_vHandleMessage(GENERIC_MESSAGE* pMsg);
void T_INFO_vHandleTimer();  // the one-second work
void T_INFO_vUpdateInfoboxChoices();
// Writes the ten selection keys and SFMT with the priority (14 at start, 2
// on a reset to defaults).
void T_INFO_vSetDefaultSettings(U32 u32Priority);
// Gives back the one-second timer of a task that was ended (tests); runs in
// the info task's slot, which owns the timer.
void T_INFO_vReleaseTimer();

// The blink phase (toggles every second once the system runs) and the
// autopilot propeller's frame (0 to 2); the propeller may be reset to frame 0
// by a box that shows it still.
[[nodiscard]] BOOLEAN T_INFO_bBlinkState();
[[nodiscard]] U8 T_INFO_u8PropellerIndex();
void T_INFO_vResetPropellerIndex();
// The alpha byte of the current palette in a vector: bits 8 to 15 for
// palette 2, 16 to 23 for palette 3, 0 to 7 for the others.
[[nodiscard]] U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector);
// Sets the alpha with which the readouts now drawn blend their bars.
void T_INFO_vSetAlpha(U32 u32AlphaVector);
[[nodiscard]] U8 T_INFO_u8Alpha();
// Loads the readout palette (entries 128 to 131) of a colour palette and
// remembers the palette.
void T_INFO_vSetReadoutPalette(U32 u32Palette);

// TRUE when fcid is a D_FCID entry holding a key other than 0 that exists.
[[nodiscard]] BOOLEAN T_INFO_bFCIDIsValidSelection(FOURCHARID fcid);
// TRUE when fcid exists, is valid and is not 0.
[[nodiscard]] BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid);

// ---- the column (t_info_column.cpp) -------------------------------------------

// Readout layers: the sonar views' and the chart views' column of five boxes
// with the cursor strip and the navigation extras, and the bare cursor strip
// of views without a column. The layer's user value is its alpha vector.
void T_INFO_vDrawInfoLayer_Instrumentation_SonarView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP* pBitmap,
                                                          WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_INFO_vDrawInfoLayer_Instrumentation_Bare(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// The column for a list of selection keys (at most five boxes, from the top).
void T_INFO_vDrawInfoLayer_Instrumentation_Common(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                                  const FOURCHARID* pfcidSelection, U32 u32Boxes);
// 160 when a box of that column reaches into the rows nMinY..nMaxY, else 0.
[[nodiscard]] S32 T_INFO_nBoxWidth_SonarView(S32 nMinY, S32 nMaxY);
[[nodiscard]] S32 T_INFO_nBoxWidth_TrackChartView(S32 nMinY, S32 nMaxY);

// The three selection lists (five keys each).
extern const FOURCHARID T_INFO_afcidSonarList[5];
extern const FOURCHARID T_INFO_afcidChartList[5];
extern const FOURCHARID T_INFO_afcidNavigationList[5];

// ---- boxes, bars and texts (t_info_box.cpp) -----------------------------------

// A box background; a negative x or y counts from the right or top edge.
void T_INFO_vDrawInfoBar(BITMAP* pBitmap, S32 nBoxWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                         INFO_BOX_STYLE eBoxStyle);
// The box of a settings value: bar, value (tenths in their own font), units,
// title and the autopilot propeller. Returns its width, 0 when the key does
// not exist (nothing drawn).
S32 T_INFO_nDrawDigitsInfoBox(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                              FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                              const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForceFormat, INFO_BOX_STYLE eBoxStyle,
                              INFO_JUSTIFICATION eJustification, U32 nLang);
S32 T_INFO_nDrawInfoBox(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                        FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                        INFO_BOX_STYLE eBoxStyle, INFO_JUSTIFICATION eJustification, U32 nLang);
// The width such a box would get (at least nMinWidth), without drawing.
[[nodiscard]] S32 T_INFO_nMeasureInfoBox(S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                                         const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eBoxStyle, U32 nLang);
[[nodiscard]] S32 T_INFO_nMeasureDigitsInfoBox(S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                                               const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                                               DIGITS_FORMAT eForceFormat, INFO_BOX_STYLE eBoxStyle, U32 nLang);
// The value and units texts (17 bytes each at least) for callers that draw
// them themselves; *pbDataValid FALSE and empty texts when the key is missing.
void T_INFO_vGetData(FOURCHARID fcid, BOOLEAN* pbDataValid, char* pcValue, char* pcUnits,
                     const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, U32 nLang);
// The title of a value's box, right-aligned to end left of *ppt on its
// baseline; keys without a title draw nothing.
void T_INFO_vDrawInfoBoxTitle(BITMAP* pBitmap, POINT* ppt, FOURCHARID fcid, const FONT_DEF* pUnitsFont, U32 nLang);
// A phrase on a baseline: left-aligned at x, right-aligned to x (never left
// of 0), or as a title.
void T_INFO_vDrawText(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppcPhrase, const FONT_DEF* pFont,
                      U32 nLang);
void T_INFO_vDrawTextRight(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppcPhrase, const FONT_DEF* pFont,
                           U32 nLang);
void T_INFO_vDrawInfoTitleText(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppcPhrase, const FONT_DEF* pFont,
                               U32 nLang);
// Six small boxes of the keys DBB1 to DBB6 down from the top-left corner.
void T_INFO_vDrawInfoLayer_Debug(BITMAP* pBitmap, INFO_JUSTIFICATION eJustification, U32 nLang);

// ---- value texts (t_info_format.cpp) ------------------------------------------

// Texts never exceed this many characters (callers' buffers hold one more).
constexpr S32 T_INFO_MAX_TEXT = 16;

// The value and units texts of a settings entry by its data type, with their
// widths in the fonts. Returns value width + units width, 0 when the key
// does not exist (texts empty). A value that cannot be shown in
// min(16, nValueStringSize - 1) characters reads "---".
S32 T_INFO_nInfoStrings(char* pcValue, char* pcUnits, BOOLEAN* pbValid, S32 nMinWidth, FOURCHARID fcid,
                        const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                        DIGITS_FORMAT eFormat, U32 nLang, S32 nValueStringSize, S32* pnValueWidth,
                        S32* pnUnitsWidth);
// A depth (metres) in the unit; "%.0f" from 99.95 on or with bNoTenths.
void T_INFO_vFormatDepth(double dDistance, UNIT_TYPE units, char* pcText, BOOLEAN bNoTenths);
// A distance (metres) in *punits; short distances switch to feet or metres
// and *punits says which.
void T_INFO_vFormatDistance(double dDistance, UNIT_TYPE* punits, char* pcText);
// A time of day and its date after the local offset (SLTZ, SDST); either
// text and the blink pointer may be null. bForceUnicode has no effect.
void T_INFO_vFormatTimeAscii(time_t nTime, BOOLEAN bIncludeSeconds, BOOLEAN bIncludeAMPM, char* pcTime, char* pcDate,
                             BOOLEAN* pbBlinkStateOn, BOOLEAN bForceUnicode);
void T_INFO_vFormatTime(time_t nTime, BOOLEAN bIncludeSeconds, BOOLEAN bIncludeAMPM, char* pcTime, char* pcDate,
                        BOOLEAN* pbBlinkStateOn);
// Copies pcSource into pcInteger, cut after (bKeepDecimal) or at its first
// "."; *ppcTenths points just after that point in pcSource. FALSE (and
// *ppcTenths null) when there is no point or an output is null.
BOOLEAN T_INFO_pSplitTenths(const char* pcSource, char* pcInteger, const char** ppcTenths, BOOLEAN bKeepDecimal);

// ---- cursor strip and navigation bar (t_info_cursor.cpp) ----------------------

// The strip across the top while a cursor is active; pt.x + 156 is its left
// edge (0 with the column, -160 without).
void T_INFO_vDrawInfoLayer_ActiveCursor(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec, POINT pt);
// The cursor icon centred on (ICPX, ICPY); with the waypoint cursor enabled,
// the waypoint cursor when ICIT names a waypoint.
void T_INFO_vDrawCursor(BITMAP* pBitmap, U32 nLang, BOOLEAN bWaypointCursorEnabled);
// The bar of the destination or the autopilot's task, lower-left at *ppt.
void T_INFO_vDrawInfoLayer_WaypointIndicatorBar(BITMAP* pBitmap, POINT* ppt);
