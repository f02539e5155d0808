// The alarm pop-up as the view task draws it: the "Lost Source" panel of the
// data-source alarms, the two-choice dialog offering only the choices that
// have a function, the plain dialog with its icons, and nothing for an alarm
// without text.
#include "alarm_fixture.h"
#include "g_icons.h"
#include "golden_support.h"
#include "ui/g_bmp.h"

namespace {

using namespace alarmtest;

class AlarmPopup : public AlarmFixture {
 protected:
  void Show(const RAISE& r) {
    Start();
    Raise(r);
    Sync();
    ASSERT_EQ(T_ALARM_sState().s32Displayed, r.s32Slot);
  }
  static void Scene(BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[34]);
    WINDOW_SPECIFICATION spec{};
    vDrawCurrentAlarm(p, &spec);
  }
};

TEST_F(AlarmPopup, GoldenLostSource) {
  RAISE r;
  r.s32Slot = DATASOURCE_ALARM_DEPTH;
  r.pcText = "Depth";
  Show(r);
  golden::vCheck("alarm_popup_lost_source", Scene);
}

TEST_F(AlarmPopup, GoldenTwoChoicesWithTheRightOneMissing) {
  RAISE r;
  r.bExtended = true;
  r.pcText = "Arrived at the last waypoint of the route.";
  r.pcLeft = "Stop Route";
  r.pcRight = "Reverse Route";
  r.pfLeft = vLeft<0>;  // no right function: that choice is not offered
  Show(r);
  golden::vCheck("alarm_popup_two_choice_left_only", Scene);
}

TEST_F(AlarmPopup, GoldenPlainWithItsIcon) {
  RAISE r;
  r.s32Slot = SHALLOW_WATER_DEPTH_ALARM;
  r.pcText = "Shallow Water Alarm: the depth is less than the alarm setting.";
  r.pLeftIcon = &confirm_icon;
  Show(r);
  golden::vCheck("alarm_popup_plain", Scene);
}

TEST_F(AlarmPopup, AlarmWithoutTextDrawsNothing) {
  RAISE r;
  r.pcText = nullptr;
  Show(r);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  G_BMP_vSet(p, 0x1234);
  WINDOW_SPECIFICATION spec{};
  vDrawCurrentAlarm(p, &spec);
  const std::vector<U16> v = golden::frameRows(p);
  size_t nOther = 0;
  for (const U16 u : v) nOther += u != 0x1234 ? 1 : 0;
  EXPECT_EQ(nOther, 0u);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

}  // namespace
