// Set-up of the manager's frame tests: a small interface font 14 pixels high
// (the 11 x 14 font's glyphs cut to their 14 core rows, from the cap line to
// the baseline), fixed time and date formats, and helpers to open the
// manager on a directory and draw a frame.
#pragma once

#include "g_font_defs.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/u_nav.h"
#include "navscreens/t_nav_group_colours.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_draw.h"
#include "runtime/l_mutex.h"
#include "test_frame.h"
#include "test_png.h"
#include "test_settings.h"
#include "ui/g_fonts.h"
#include "window_fixture.h"

class ManagerDrawTest : public ManagerWindowTest {
 protected:
  void SetUp() override {
    ManagerWindowTest::SetUp();
    m_pSavedFont = std_11x14_font_def_ptr.load();
    std_11x14_font_def_ptr.store(pFont14());
    test_settings::Set(KEY_SITF, F_12HOUR);
    test_settings::Set(KEY_SIDF, F_MMDDYY);
    test_settings::SetS(KEY_SLTZ, 0);
    test_settings::SetS(KEY_SDST, 0);
  }
  void TearDown() override {
    std_11x14_font_def_ptr.store(m_pSavedFont);
    ManagerWindowTest::TearDown();
  }

 public:
  static constexpr U32 COLOR_FRAME = NAV_GROUP_COLOR_FRAME;
  static constexpr U32 COLOR_THUMB = NAV_GROUP_COLOR_THUMB;

  // The manager open on the directory with nothing lit, the focus as given.
  static void vOpenOn(U16 u16Dir, GROUP_MGR_INPUT_STATE eFocus = STATE_ITEM_LIST) {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_GroupMgrMode = MODE_BROWSE;
    s.s_InputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vSetMaxShowItems(T_NAV_GROUP_u32RowsThatFit());
    snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "Options");
    snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "Default Group: Home");
    ASSERT_TRUE(T_NAV_GROUP_bEnterDirectory(u16Dir, NAV_NO_ID));
    T_NAV_GROUP_vGenerateGroupPath(u16Dir);
    s.s_InputState = eFocus;
  }
  // One frame of the manager's layer on a black screen.
  static void vFrame(const testframe::SCREEN& screen) { T_NAV_GROUP_vRender(screen.p(), nullptr); }
  static COLOR colEntry(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

  static const FONT_DEF* pFont14() {
    static CHAR_DESC s_aGlyphs[256];
    static const CHAR_DESC* s_apGlyphs[256];
    static FONT_DEF s_Font{};
    const FONT_DEF& from = tolvex_11x14_font_def;
    if (s_Font.u32Height == 0) {
      for (U32 c = 0; c < 256; ++c) {
        const CHAR_DESC* p = from.ppCharDesc[c];
        if (p == nullptr) continue;
        s_aGlyphs[c] = CHAR_DESC{p->pBuffer + from.u32Ascender * ((p->u32Width + 7) / 8), p->u32Width};
        s_apGlyphs[c] = &s_aGlyphs[c];
      }
      s_Font.ppCharDesc = s_apGlyphs;
      s_Font.u32Height = from.u32Height - from.u32Ascender - from.u32Descender;
      s_Font.u32MaxWidth = from.u32MaxWidth;
      s_Font.u32InterCharSpacing = from.u32InterCharSpacing;
    }
    return &s_Font;
  }

 private:
  const FONT_DEF* m_pSavedFont = nullptr;
};
