// Set-up of the AIS screens' tests: the older screens' fixture with an empty
// AIS pool, AIS on and fixed time formats; targets put into the pool by the
// decoder from sentences of the test encoder; the list's and the limits
// screen's records read under their locks; a frame of layer 290.
#pragma once

#include <string>

#include "../instruments/ais/ais_encoder.h"
#include "edit_fixture.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/ais/t_nmea_ais.h"
#include "navscreens/t_nav_ais_limits.h"
#include "navscreens/t_nav_ais_list.h"
#include "runtime/l_mutex.h"
#include "test_frame.h"
#include "test_png.h"

class AisScreensTest : public NavEditTest {
 protected:
  void SetUp() override {
    NavEditTest::SetUp();
    T_NMEA_vInitAisPool();
    vResetRecords();
    test_settings::Set(KEY_SAIS.id, TRUE);
    test_settings::Set(KEY_SITF, F_24HOUR);
    test_settings::SetS(KEY_SLTZ, 0);
    test_settings::SetS(KEY_SDST, 0);
  }
  void TearDown() override {
    T_NAV_EDIT_vTestReset();
    vResetRecords();
    T_NMEA_vInitAisPool();
    NavEditTest::TearDown();
  }

 public:
  // The decoder's clock of the targets' last messages (IDTM seconds).
  static constexpr U32 HEARD = 1765000000u;

  static void vResetRecords() {
    const NAV_EDIT_LOCK lock;
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    T_NAV_EDIT_rAisList() = NAV_AIS_TARGET_LIST{};
    T_NAV_EDIT_rAisEdit() = NAV_AIS_EDIT{};
  }
  static void vDecode(std::string s, U32 u32Time) {
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    ASSERT_EQ(T_NMEA_u32DecodeAis(s.data(), 0, u32Time), AIS_SUCCESS) << s;
  }
  static void vPosition(U32 u32Mmsi, double dLat, double dLon, double dKnots, U32 u32Time = HEARD) {
    vDecode(ais_encoder::PositionReport(u32Mmsi, dLat, dLon, dKnots, 90.0), u32Time);
  }
  // A static and voyage report (type 5) with the name and IMO number, in two sentences.
  static void vStatic(U32 u32Mmsi, U32 u32Imo, const std::string& sName, U32 u32Time = HEARD) {
    ais_encoder::Bits b;
    b.Put(5, 6), b.Put(0, 2), b.Put(u32Mmsi, 30), b.Put(0, 2), b.Put(u32Imo, 30);
    b.PutText("CALL", 7), b.PutText(sName, 20), b.Put(30, 8), b.Put(0, 30), b.Put(1, 4), b.Put(0, 20);
    b.Put(0, 8), b.PutText("", 20), b.Put(0, 1), b.Put(0, 1);
    int nFill = 0;
    const std::string sPayload = b.Armour(&nFill);
    for (const std::string& s : ais_encoder::Sentences(sPayload, nFill, 2, 3, 'A')) {
      vDecode(ais_encoder::Body(s), u32Time);
    }
  }
  static NAV_AIS_TARGET_LIST List() {
    const NAV_EDIT_LOCK lock;
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    return T_NAV_EDIT_rAisList();
  }
  static NAV_AIS_EDIT Edit() {
    const NAV_EDIT_LOCK lock;
    return T_NAV_EDIT_rAisEdit();
  }
  // Layer 290 as the view task draws it: the list has its own draw function.
  static void vDraw(const testframe::SCREEN& screen) {
    if (T_NAV_EDIT_eState() == NAV_AIS_LIST) {
      T_NAV_vAisRenderTargetList(screen.p(), nullptr);
    } else {
      T_NAV_EDIT_vRender(screen.p(), nullptr);
    }
  }
  static void vFrame(const char* pcGolden) {
    testframe::SCREEN screen;
    vDraw(screen);
    testpng::vCheckGolden("navscreens", pcGolden, testframe::vRows(screen.p()));
  }
};
