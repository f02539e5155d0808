// The alarm pop-up: draw function of layer 314, run in the view task over
// every view. It reads the displayed alarm under RES_ALARMLIST, so the alarm
// task cannot free the message while it is drawn. A data-source alarm gets
// the "Lost Source" panel, an extended alarm the dialog with its offered
// choices, any other the plain dialog with its icons; an alarm without text
// draws nothing.
#include <initializer_list>

#include "generated/g_mutexes.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_alarm_int.h"
#include "ui/u_dialog.h"

namespace {

constexpr S32 SCREEN_WIDTH = 800;
constexpr S32 SCREEN_HEIGHT = 480;
constexpr U16 POPUP_BOX_WIDTH = 533;
constexpr U16 POPUP_LINE_GAP = 2;
constexpr U32 COLOR_PANEL_EDGE = 67;
constexpr U32 COLOR_PANEL_FILL = 35;
constexpr U32 COLOR_PANEL_INK = 32;

constexpr bool bDataSourceAlarm(S32 s32Slot) {
  return s32Slot >= DATASOURCE_ALARM_ENGINE && s32Slot <= DATASOURCE_ALARM_TANK2;
}

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

void vPutCentred(BITMAP* pBitmap, const FONT_DEF* pFont, const char* pc, S32 s32Baseline) {
  POINT a{(SCREEN_WIDTH - static_cast<S32>(G_STRING_u32GetWidth(pFont, pc))) / 2, s32Baseline};
  G_STRING_vPut(pBitmap, colour(COLOR_PANEL_INK), &a, pFont, pc);
}

// The panel of a lost NMEA 2000 data source: the heading over a double rule,
// the alarm's text under it.
void vDrawLostSource(BITMAP* pBitmap, const char* pcText) {
  const FONT_DEF* pLarge = std_16x17_font_def_ptr;
  const char* pcHeading = LANGUAGE_pcText(PHRASE_ALARM_LOST_SOURCE);
  const S32 w = 2 * static_cast<S32>(G_STRING_u32GetWidth(pLarge, pcHeading));
  const S32 h = 5 * static_cast<S32>(G_FONTS_u32GetHeight(pLarge)) / 2;
  const S32 x = (SCREEN_WIDTH - w) / 2;
  const S32 y = (SCREEN_HEIGHT - h) / 2;
  const POINT outer{x, y};
  const POINT inner{x + 2, y + 2};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(COLOR_PANEL_EDGE), &outer, static_cast<U32>(w), static_cast<U32>(h), 5);
  G_BOX_vDrawRoundedFilled(pBitmap, colour(COLOR_PANEL_FILL), &inner, static_cast<U32>(w - 4),
                           static_cast<U32>(h - 4), 5);
  for (const S32 row : {239, 240}) {
    POINT a{x + 11, row};
    POINT b{x + w - 11, row};
    G_LINE_vDraw(pBitmap, colour(COLOR_PANEL_INK), &a, &b);
  }
  vPutCentred(pBitmap, pLarge, pcHeading, 245);
  vPutCentred(pBitmap, std_11x14_font_def_ptr, pcText, y + 11);
}

}  // namespace

void vDrawCurrentAlarm(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  L_MUTEX_GUARD guard(RES_ALARMLIST);
  const ALARM_SET_MESSAGE* p = T_ALARM_pDisplayedAlarm();
  if (p == nullptr || p->pMessageString == nullptr) return;
  if (bDataSourceAlarm(T_ALARM_s32Displayed())) {
    vDrawLostSource(pBitmap, p->pMessageString);
  } else if (p->bExtended) {
    U_DIALOG_vDrawDialogWithConfirm(pBitmap, p->pMessageString, std_11x14_font_def_ptr, POPUP_LINE_GAP,
                                    POPUP_BOX_WIDTH, p->pLeftChoice, p->pRightChoice, JUSTIFICATION_CENTER,
                                    JUSTIFICATION_CENTER, p->pFunctionCbLeftKeyAction != nullptr ? TRUE : FALSE,
                                    p->pFunctionCbRightKeyAction != nullptr ? TRUE : FALSE);
  } else {
    U_DIALOG_vDrawDialog(pBitmap, p->pMessageString, std_11x14_font_def_ptr, POPUP_LINE_GAP, POPUP_BOX_WIDTH,
                         p->pLeftIcon, p->pRightIcon, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
  }
}
