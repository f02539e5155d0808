// Shared fixture of the readout tests: a fresh database, pools and unit
// tables, the readout palette of palette 1 and the blink phase on; helpers
// that publish readout descriptors and values as their owning tasks would,
// and two composite readouts (position, time) standing in for the
// navigation task's. Each test puts the colour table, the palette, the
// blink phase and the stand-ins it touched back as it found them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_keys.h"
#include "generated/g_language.h"
#include "generated/g_semaphores.h"
#include "golden_support.h"
#include "nav/t_nav_mob.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_pixel.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"

namespace infotest {

#define INFO_TEST_PHRASE(t) \
  { t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t }
inline PHRASE PHRASE_Depth = INFO_TEST_PHRASE("Depth");
inline PHRASE PHRASE_Temperature = INFO_TEST_PHRASE("Temperature");
inline PHRASE PHRASE_Position = INFO_TEST_PHRASE("Position");
inline PHRASE PHRASE_Time = INFO_TEST_PHRASE("Time");
inline PHRASE PHRASE_Speed = INFO_TEST_PHRASE("Speed");
inline PHRASE PHRASE_Course = INFO_TEST_PHRASE("Course");
inline PHRASE PHRASE_Bearing = INFO_TEST_PHRASE("Bearing");
inline PHRASE PHRASE_XTE_DTG = INFO_TEST_PHRASE("XTE/DTG");
inline PHRASE PHRASE_TTG_SPD = INFO_TEST_PHRASE("TTG/Speed");

// The lower-left corner of the screen.
inline const POINT ORIGIN{0, 0};

// Puts a saved waypoint with that name and icon into own slot u16Slot.
inline void INFO_vSetWaypoint(U16 u16Slot, const char* pcName, U8 u8Icon) {
  WAYPOINT* p = T_NAV_pGetWaypoint(u16Slot);
  *p = WAYPOINT{};
  p->u8Status = WAYPOINT_STATUS_SAVED;
  p->u8Icon = u8Icon;
  T_NAV_TWR_vCopyName(p->sName, sizeof p->sName, pcName);
}

// A readout descriptor naming the key of a live value.
inline void Descriptor(FOURCHARID idBox, FOURCHARID idValue, const char* const* ppcName) {
  (void)H_DATABASE_bUpdateEverythingU32(idBox, idValue, P_NORMAL, D_FCID, ppcName, DB_NEVER_TIMES_OUT);
}
// A readout descriptor holding a draw function.
inline void Renderer(FOURCHARID idBox, INFO_BOX_RENDER_FUNCTION pf, const char* const* ppcName) {
  (void)H_DATABASE_bUpdateEverythingVoidPointer(idBox, reinterpret_cast<void*>(pf), P_NORMAL, D_POINTER,
                                                ppcName, DB_NEVER_TIMES_OUT);
}

// Position and time as the navigation task's composite boxes draw them.
inline void vCentred(BITMAP* p, const FONT_DEF* pFont, const char* pc, S32 x, S32 y) {
  POINT pt{x + (156 - static_cast<S32>(G_STRING_u32GetWidth(pFont, pc))) / 2, y};
  G_STRING_vPut(p, gCOLOR_pcolColorTable[T_INFO_COLOR_TEXT], &pt, pFont, pc);
}
inline void vRenderPosition(BITMAP* p, POINT* ppt, VIB_DIRECTION, U32 nLang) {
  T_INFO_vDrawInfoBar(p, 156, 94, ppt->x, ppt->y, IBS_SEMITRANSPARENT_WHITE_BAR);
  char ac[16];
  U_NAV_vFormatPosition(D_POSITION_LAT, 45.1234, ac, F_DD_MM_MMM, nLang, IPS_SPACE);
  vCentred(p, std_11x14_font_def_ptr, ac, ppt->x, ppt->y + 51);
  U_NAV_vFormatPosition(D_POSITION_LON, -93.1234, ac, F_DD_MM_MMM, nLang, IPS_SPACE);
  vCentred(p, std_11x14_font_def_ptr, ac, ppt->x, ppt->y + 29);
}
inline void vRenderTime(BITMAP* p, POINT* ppt, VIB_DIRECTION, U32 nLang) {
  T_INFO_vDrawInfoBar(p, 156, 94, ppt->x, ppt->y, IBS_SEMITRANSPARENT_WHITE_BAR);
  char acTime[17], acDate[17];
  T_INFO_vFormatTime(1433167500, FALSE, FALSE, acTime, acDate, nullptr);  // 2015-06-01 14:05 UTC
  vCentred(p, &f18x32_font_def, acTime, ppt->x, ppt->y + 30);
  T_INFO_vDrawText(p, ppt->x + 4, ppt->y + 75, PHRASE_Time, std_16x17_font_def_ptr, nLang);
  vCentred(p, std_11x14_font_def_ptr, acDate, ppt->x, ppt->y + 4);
}

class InfoFixture : public ::testing::Test {
 public:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetColorTable();
    T_INFO_vSetReadoutPalette(1);
    T_INFO_vSetAlpha(0);
    BlinkOn(true);
  }
  void TearDown() override {
    BlinkOn(true);
    T_INFO_vResetPropellerIndex();
    T_INFO_vSetAlpha(0);
    T_INFO_vSetReadoutPalette(0);
    COLOR_vResetColorTable();
    T_PIVORA_vStandInSet(T_PIVORA_STANDIN_STATE{});
    T_NAV_vResetMOB();
    T_NAV_TWR_vClearTables();
    // The one-second work asks for frames; nobody here draws them.
    while (L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0) == lsSUCCESS) {
    }
  }

  // The blink phase as the one-second work leaves it.
  static void BlinkOn(bool bOn) {
    while ((T_INFO_bBlinkState() != FALSE) != bOn) T_INFO_vHandleTimer();
  }

  // A fresh unit's readouts in the sonar view: the descriptors the depth,
  // temperature, navigation and speed tasks publish, their values, and the
  // default selections.
  static void FreshUnit() {
    T_INFO_vSetDefaultSettings(P_DEFAULT_SETTING);
    test_settings::Publish(KEY_YUDP, U_FEET, D_UNITS);
    test_settings::Publish(KEY_SUTE, U_FAHRENHEIT, D_UNITS);
    test_settings::Publish(KEY_SUSP, U_MPH, D_UNITS);
    test_settings::Publish(KEY_SUHD, U_DEG_TRUE, D_UNITS);
    test_settings::Publish(KEY_SUDS, U_NAUT_MILES_FT, D_UNITS);
    test_settings::Set(KEY_SITF, 3);
    test_settings::Set(KEY_SIDF, 0);
    test_settings::Set(KEY_SIPF, F_DD_MM_MMM);
    test_settings::PublishS(KEY_SLTZ, -300);
    test_settings::PublishS(KEY_SDST, 1);
    Descriptor(KEY_BDEP, KEY_IDEP, PHRASE_Depth);
    Descriptor(KEY_BTMP, KEY_ITMP, PHRASE_Temperature);
    Renderer(KEY_BPOS, vRenderPosition, PHRASE_Position);
    Renderer(KEY_BTMO, vRenderTime, PHRASE_Time);
    Descriptor(KEY_BSPD, KEY_ISPD, PHRASE_Speed);
    Descriptor(KEY_BHDG, KEY_IHDG, PHRASE_Course);
    test_settings::PublishF(KEY_IDEP, 7.62f, D_DEPTH);        // 25.0 ft
    test_settings::PublishF(KEY_ITMP, 21.5f, D_TEMPERATURE);  // 70.7 F
    test_settings::PublishF(KEY_ISPD, 2.5f, D_SPEED);         // 5.6 mph
    test_settings::PublishF(KEY_IHDG, 212.0f, D_HEADING);
    test_settings::Set(KEY_CVEW, SONAR_VIEW_PRIORITY);
  }

  // A screen under the readouts: bands of colour, so that blending shows.
  static void Background(BITMAP* p) {
    for (S32 y = 0; y < 480; ++y) {
      const COLOR c = G_PIXEL_colorFromRgb(static_cast<U8>(40 + y / 4), static_cast<U8>(90 + (y % 96)), 160);
      const POINT pt{0, y};
      G_BOX_vDrawFilled(p, c, &pt, 800, 1);
    }
  }

  static U16 Pixel(const BITMAP* p, S32 x, S32 y) { return G_PIXEL_colorGetPhysicalPixel(p, x, 479 - y); }

  // Draws a scene on a fresh full screen and compares it with its golden.
  template <typename SCENE>
  static void Golden(const char* pcName, SCENE&& fnScene) {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(p, nullptr);
    Background(p);
    fnScene(p);
    golden::vCompare(pcName, p);
    G_BUFFERS_vFreeFullScreenBitmap(p);
  }

  static WINDOW_SPECIFICATION Spec(U32 u32Alpha = 0x3C3C3C) {
    WINDOW_SPECIFICATION s{};
    s.currentLayer = U_VIEW_eCurrentView();
    s.activeWindow = SPLIT_FULL_WINDOW;
    s.drawWindowType = SPLIT_FULL_WINDOW;
    s.drawWindow = {0, 479, 799, 0};
    s.u32User = u32Alpha;
    return s;
  }
};

}  // namespace infotest
