// The factory test's screen drawn from a set test state on a full-screen
// surface: golden frames of the keypad, sonar and card screens under
// tests/platform/golden/, and the display test's plain colours.
//
// To make or remake the goldens after a deliberate change of the screen:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_platform --gtest_filter='InlineTestScreen.Golden*'
// then look at every tests/platform/golden/inlinetest_*.png and commit them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "generated/g_mutexes.h"
#include "platform/t_inlinetest_int.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_png.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/u_fonts.h"

namespace {

constexpr int W = 800, H = 480;

std::vector<U16> frameRows(const BITMAP* p) {
  std::vector<U16> v(static_cast<size_t>(W) * H);
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) v[static_cast<size_t>(row) * W + x] = G_PIXEL_colorGetPhysicalPixel(p, x, row);
  }
  return v;
}

class InlineTestScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    L_MUTEX_GUARD guard(RES_INLINETEST);
    memcpy(&m_sSaved, &g_sInlineTest, sizeof m_sSaved);
    memset(&g_sInlineTest, 0, sizeof g_sInlineTest);
    g_sInlineTest.eTestResult = PENDING;
    m_p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_p, nullptr);
  }
  void TearDown() override {
    G_BUFFERS_vFreeFullScreenBitmap(m_p);
    L_MUTEX_GUARD guard(RES_INLINETEST);
    memcpy(&g_sInlineTest, &m_sSaved, sizeof m_sSaved);
  }
  // The state the screen is drawn from, changed under the screen's mutex.
  template <typename F>
  static void State(F f) {
    L_MUTEX_GUARD guard(RES_INLINETEST);
    f(g_sInlineTest);
  }
  void Draw() { T_INLINETEST_vDrawTestLayer(m_p, nullptr); }
  void Check(const char* pcName) {
    Draw();
    testpng::vCheckGolden("platform", pcName, frameRows(m_p));
  }

  BITMAP* m_p = nullptr;
  INLINETEST_STATE m_sSaved{};
};

// Keypad test at the release of EXIT, with the last two key actions.
TEST_F(InlineTestScreen, GoldenKeypad) {
  State([](INLINETEST_STATE& s) {
    s.eCurrentTest = TESTING_KEYPAD;
    s.u32KeyStep = 5;
    strcpy(s.strPrevKeyAction, "Menu Key--Released");
    strcpy(s.strLastKeyAction, "Exit Key--Pressed");
  });
  EXPECT_STREQ(T_INLINETEST_pcKeypadPrompt(5), "Release EXIT Key.");
  Check("inlinetest_keypad");
}

// Sonar test on the down-looking beam: depth and signal pass, noise fails.
TEST_F(InlineTestScreen, GoldenSonar) {
  State([](INLINETEST_STATE& s) {
    s.eCurrentTest = TESTING_SONAR;
    s.eTestResult = FAIL;
    s.u32BeamIndex = 3;
    s.testParams.aBeamData[3].s16TransmitFrequency = 200;
    s.sSonar = {33, TRUE, 180, TRUE, 12, FALSE};
  });
  Check("inlinetest_sonar");
}

// Card test on the left slot with a card but no TEST.TXT.
TEST_F(InlineTestScreen, GoldenCard) {
  State([](INLINETEST_STATE& s) {
    s.eCurrentTest = TESTING_MMC;
    s.eTestResult = FAIL;
    s.u32CardSlot = 0;
  });
  Check("inlinetest_card");
}

// The display test fills the whole screen with its colour of the moment.
TEST_F(InlineTestScreen, DisplayTestColours) {
  constexpr struct {
    S32 s32Counter;
    COLOR col;
  } aCases[] = {{0, 0x001F}, {1, 0x07E0}, {2, 0xF800}, {3, 0x0000}, {5, 0x07E0}, {8, 0x001F}};
  for (const auto& c : aCases) {
    State([&](INLINETEST_STATE& s) {
      s.eCurrentTest = TESTING_DISPLAY;
      s.s32Counter = c.s32Counter;
    });
    Draw();
    const std::vector<U16> frame = frameRows(m_p);
    size_t nOther = 0;
    for (U16 v : frame) nOther += v != c.col;
    EXPECT_EQ(nOther, 0u) << "counter " << c.s32Counter;
  }
}

}  // namespace
