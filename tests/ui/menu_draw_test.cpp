// Menu drawing: golden frames of an express menu, the tab strip with many
// tabs, a confirmation box and an in-place sub-menu list near the screen's
// edges, with the geometry the frames rest on checked directly.
#include "golden_support.h"
#include "menu_fixture.h"
#include "navdb/t_nav_twr.h"
#include "ui/g_bmp.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/g_icon.h"
#include "ui/t_menu_draw.h"
#include "ui/t_menu_keys.h"
#include "ui/u_menu_controls.h"

namespace {

// A logical pixel of a full-screen surface (y upwards).
COLOR Px(const BITMAP* p, S32 x, S32 y) { return G_PIXEL_colorGetPhysicalPixel(p, x, 479 - y); }

const char* const kTabs[12][22] = {
    TEST_PHRASE("Alarms"), TEST_PHRASE("Sonar"),   TEST_PHRASE("Side Imaging"), TEST_PHRASE("3D"),
    TEST_PHRASE("Navigation and Routes"), TEST_PHRASE("Chart"), TEST_PHRASE("Setup"),     TEST_PHRASE("Views"),
    TEST_PHRASE("Accessories"), TEST_PHRASE("Network"), TEST_PHRASE("Data"), TEST_PHRASE("Extras")};
const char* const kRows[10][22] = {TEST_PHRASE("Sensitivity"), TEST_PHRASE("Depth Range"), TEST_PHRASE("Chart Speed"),
                                   TEST_PHRASE("Reset Trip"),  TEST_PHRASE("Colors"),      TEST_PHRASE("Row 5"),
                                   TEST_PHRASE("Row 6"),       TEST_PHRASE("Row 7"),       TEST_PHRASE("Row 8"),
                                   TEST_PHRASE("Row 9")};
const char* const kModes[3][22] = {TEST_PHRASE("Auto"), TEST_PHRASE("Manual"), TEST_PHRASE("Off")};
const MENU_NAME kModeNames[3] = {&kModes[0], &kModes[1], &kModes[2]};
const U32 kModeValues[3] = {0, 1, 2};
const MENU_LIMITS kLimits[] = {{U_NONE, 0.0f, 20.0f, 1.0f}};
const ICON* const kIcons[12] = {&Airport1_icon, &Anchor1_icon, &Bridge_icon, &Buoy1_icon, &Camp1_icon,
                                &Circle_icon,   &Cross1_icon,  &Beverage1_icon, &BoatRamp1_icon, &Airport1_icon,
                                &Anchor1_icon,  &Bridge_icon};
constexpr LAYER_ID VIEW_A = static_cast<LAYER_ID>(10);
void vAction() {}

class MenuDraw : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    test_settings::PublishS(KEY_CVEW, VIEW_A);
    test_settings::PublishS(KEY_CVAS, SPLIT_FULL_WINDOW);
    test_settings::PublishS(MAKE_FCID("YSEN"), 7);
    (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("YMOD"), 1, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_TIMES_OUT);
  }
  void Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_UP, KEY_STATE eState = KEY_DOWN) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = eState;
    m.count = 1;
    m.cursor = eCursor;
    T_MENU_vHandleMessage(&m.header);
    Pump();
  }
  void Press(CURSOR_POSITION e) {
    Key(KEYMASK_CURSOR, e);
    Key(KEYMASK_CURSOR, e, KEY_UP);
  }
  template <typename FN>
  static void Golden(const char* pcName, FN&& fnDraw) {
    golden::vCheck(pcName, [&](BITMAP* p) {
      G_BMP_vSet(p, gCOLOR_pcolColorTable[13]);
      fnDraw(p);
    });
  }
};

TEST_F(MenuDraw, ExpressMenuGolden) {
  ASSERT_TRUE(U_MENU_bRegisterHotSliderMenu(&kRows[0], VIEW_A, SPLIT_FULL_WINDOW, &Anchor1_icon,
                                            static_cast<MENU_PRIORITY>(1), MAKE_FCID("YSEN"), kLimits, nullptr,
                                            nullptr, nullptr, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterHotSelectorMenu(&kRows[4], VIEW_A, SPLIT_FULL_WINDOW, nullptr,
                                              static_cast<MENU_PRIORITY>(2), MAKE_FCID("YMOD"), 3, kModeNames,
                                              kModeValues, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterHotActionMenu(&kRows[3], VIEW_A, SPLIT_FULL_WINDOW, nullptr,
                                            static_cast<MENU_PRIORITY>(3), vAction, TRUE, M_BASIC));
  Pump();
  Key(KEYMASK_MENU);
  ASSERT_EQ(s_activeMenu, EXPRESS_MENU);
  ASSERT_EQ(s_numActiveMenuItems, 3);
  Golden("menu_express", [](BITMAP* p) { T_MENU_vDrawHotMenuLayer(p, nullptr); });
  // Three rows: 3 x 59 + 5 high with the top at 476, centred over 159..799.
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(p, 0x0001);
  T_MENU_vDrawHotMenuLayer(p, nullptr);
  const S32 w = static_cast<S32>(T_MENU_u32DrawnMenuWidth());
  const S32 x = (640 - w) / 2 + 159;
  const COLOR outer = gCOLOR_pcolColorTable[64];
  EXPECT_EQ(Px(p, x + w / 2, 476), outer);
  EXPECT_EQ(Px(p, x + w / 2, 477), 0x0001);
  EXPECT_EQ(Px(p, x + w / 2, 476 - (3 * 59 + 5) + 1), outer);
  EXPECT_EQ(Px(p, x + w / 2, 476 - (3 * 59 + 5)), 0x0001);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

// A slider's side texts stay inside the row whatever their width: texts wider
// than the usual room ("Maximum", a four-digit limit) narrow the bar instead
// of spilling past the row's frame.
TEST_F(MenuDraw, SliderSideTextsStayInsideTheRow) {
  static const char* const kTitle[22] = TEST_PHRASE("Maximum Depth To Ping");
  static const char* const kLeft[22] = TEST_PHRASE("Minimum");
  static const char* const kRight[22] = TEST_PHRASE("Maximum");
  static const MENU_LIMITS kDeep[] = {{U_NONE, 0.0f, 3280.0f, 1.0f}};
  struct ROW {
    const char* pcWhat;
    MENU_NAME pTitle;
    FOURCHARID fcid;
    const MENU_LIMITS* pLimits;
    MENU_NAME pLeft;
    MENU_NAME pRight;
  };
  const ROW aRows[] = {
      {"wide texts", &kRows[0], MAKE_FCID("YSEN"), kLimits, &kLeft, &kRight},
      {"wide texts under a long title", &kTitle, MAKE_FCID("YSE2"), kLimits, &kLeft, &kRight},
      {"four-digit limit", &kRows[1], MAKE_FCID("YSE3"), kDeep, nullptr, nullptr},
  };
  for (const ROW& r : aRows) {
    (void)H_DATABASE_bUpdateEverythingS32(r.fcid, 7, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
    const MENU_PRIORITY e = static_cast<MENU_PRIORITY>(1 + (&r - aRows));
    ASSERT_TRUE(U_MENU_bRegisterHotSliderMenu(r.pTitle, VIEW_A, SPLIT_FULL_WINDOW, &Anchor1_icon, e,
                                              r.fcid, r.pLimits, r.pLeft, r.pRight, nullptr, M_BASIC));
  }
  Pump();
  Key(KEYMASK_MENU);
  ASSERT_EQ(s_activeMenu, EXPRESS_MENU);
  ASSERT_EQ(s_numActiveMenuItems, 3);
  Golden("menu_slider_wide_texts", [](BITMAP* p) { T_MENU_vDrawHotMenuLayer(p, nullptr); });
  const COLOR BACK = 0x0001;
  for (const ROW& r : aRows) {
    SCOPED_TRACE(r.pcWhat);
    ASSERT_EQ(s_activeMenuItemIndex, &r - aRows);
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    G_BMP_vSet(p, BACK);
    T_MENU_vDrawHotMenuLayer(p, nullptr);
    // The rows span x to x + w - 1; the menu's two-pixel frame lies beside
    // them and holds nothing but its own colours.
    const S32 w = static_cast<S32>(T_MENU_u32DrawnMenuWidth());
    const S32 x = (640 - w) / 2 + 159;
    const COLOR aFrame[2] = {gCOLOR_pcolColorTable[64], gCOLOR_pcolColorTable[67]};
    int nOutside = 0, nInside = 0;
    for (S32 y = 0; y < 480; ++y) {
      for (S32 i = 0; i < 800; ++i) {
        const COLOR c = Px(p, i, y);
        const bool bFrameColumn = (i >= x - 2 && i < x) || (i >= x + w && i < x + w + 2);
        if (c == BACK || (bFrameColumn && (c == aFrame[0] || c == aFrame[1]))) continue;
        (i < x || i >= x + w ? nOutside : nInside) += 1;
      }
    }
    EXPECT_EQ(nOutside, 0) << "the rows span x " << x << " to " << x + w - 1;
    EXPECT_GT(nInside, 0);
    G_BUFFERS_vFreeFullScreenBitmap(p);
    Press(CURSOR_SOUTH);
  }
}

// Twelve tabs need more than 630 pixels: the band is 636 wide and the
// selected tab keeps its full width.
TEST_F(MenuDraw, ManyTabsAreSqueezed) {
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(U_MENU_bRegisterTab(&kTabs[i], static_cast<TAB_PRIORITY>(i), kIcons[i], M_BASIC));
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(&kRows[i % 10], &kTabs[i], static_cast<MENU_PRIORITY>(1), vAction,
                                               FALSE, M_BASIC));
  }
  ASSERT_TRUE(U_MENU_bRegisterMainSliderMenu(&kRows[0], &kTabs[4], static_cast<MENU_PRIORITY>(2), MAKE_FCID("YSEN"),
                                             kLimits, nullptr, nullptr, nullptr, M_BASIC));
  Pump();
  T_MENU_vActivateMainMenu();
  Pump();
  ASSERT_EQ(s_activeMenu, MAIN_MENU);
  s_activeTab = 4;
  T_MENU_vUpdateActiveMenuList();
  s_bMenuItemActive = TRUE;
  s_activeMenuItemIndex = 1;
  Golden("menu_tabs", [](BITMAP* p) { T_MENU_vDrawMainMenuLayer(p, nullptr); });
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(p, 0x0001);
  T_MENU_vDrawMainMenuLayer(p, nullptr);
  const S32 yBand = 471 - static_cast<S32>(G_FONTS_u32GetHeight(std_11x14_font_def_ptr)) + 7;  // mid-band
  EXPECT_EQ(Px(p, 160 + 635, yBand), gCOLOR_pcolColorTable[64]);
  EXPECT_EQ(Px(p, 160 + 636, yBand), 0x0001);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

TEST_F(MenuDraw, ConfirmBoxGolden) {
  ASSERT_TRUE(U_MENU_bRegisterTab(&kTabs[1], SONAR_TAB_PRIORITY, &Anchor1_icon, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(&kRows[0], &kTabs[1], static_cast<MENU_PRIORITY>(1), vAction, FALSE,
                                             M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(&kRows[3], &kTabs[1], static_cast<MENU_PRIORITY>(2), vAction, TRUE,
                                             M_BASIC));
  Pump();
  Key(KEYMASK_MENU);
  ASSERT_EQ(s_activeMenu, MAIN_MENU);
  Press(CURSOR_SOUTH);
  Press(CURSOR_SOUTH);
  T_MENU_vTestAdvanceKeyClock(MENU_SIDEWAYS_HOLD_MS + 1);
  Press(CURSOR_EAST);
  ASSERT_TRUE(s_bConfirmActive);
  Golden("menu_confirm", [](BITMAP* p) {
    T_MENU_vDrawMainMenuLayer(p, nullptr);
    T_MENU_vDrawConfirmMenuLayer(p, nullptr);
  });
}

// An open sub-menu list of five rows next to a row near the bottom right is
// moved up by whole rows until its lowest row is above 0, and left so that it
// ends at the right edge.
TEST(MenuPopup, SubMenuListNearTheEdges) {
  COLOR_vResetColorTable();
  const char* const apc[5] = {"North Up", "Course Up", "Heading Up", "Track Up", "Off"};
  golden::vCheck("menu_submenu_edge", [&](BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[13]);
    U_MENU_vDrawSubMenuChoices(p, POINT{560, 10}, 2, TRUE, apc, 5, 200, 60);
    U_MENU_vDrawActionListChoices(p, POINT{40, 400}, 0, TRUE, apc, 4, 150, 40);
  });
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(p, 0x0001);
  U_MENU_vDrawSubMenuChoices(p, POINT{560, 10}, 2, TRUE, apc, 5, 200, 60);
  // Right edge: the list ends at x 799; bottom: y = 10 + 150 = 160 would put
  // the lowest row at 160 - 4 x 59 < 0, so it moves up by whole rows.
  EXPECT_EQ(Px(p, 799, 300), gCOLOR_pcolColorTable[67]);
  S32 lowest = -1;
  for (S32 y = 0; y < 480 && lowest < 0; ++y) {
    if (Px(p, 790, y) != 0x0001) lowest = y;
  }
  EXPECT_GT(lowest, 0);
  EXPECT_LT(lowest, 60);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

TEST_F(MenuDraw, NineRowsWithTheLastSelectedShowOnlyTheUpArrow) {
  ASSERT_TRUE(U_MENU_bRegisterTab(&kTabs[1], SONAR_TAB_PRIORITY, &Anchor1_icon, M_BASIC));
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(U_MENU_bRegisterMainActionMenu(&kRows[i], &kTabs[1], static_cast<MENU_PRIORITY>(i + 1), vAction,
                                               FALSE, M_BASIC));
  }
  Pump();
  Key(KEYMASK_MENU);
  Press(CURSOR_NORTH);  // from the tab strip to the last row
  ASSERT_EQ(s_activeMenuItemIndex, 8);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(p, 0x0001);
  T_MENU_vDrawMainMenuLayer(p, nullptr);
  // The scroll tab hangs 17 below the seventh row's anchor at the right end.
  const S32 fh = static_cast<S32>(G_FONTS_u32GetHeight(std_11x14_font_def_ptr));
  const S32 yTop = 412 - fh - 6 * 59 + 1 + 6 * 59;
  const S32 xTab = 162 + static_cast<S32>(T_MENU_u32DrawnMenuWidth()) - 74;
  const S32 yTab = yTop - 354 - 17;
  const COLOR arrow = gCOLOR_pcolColorTable[66];
  EXPECT_EQ(Px(p, xTab + 18, yTab + 3), arrow);   // up arrow's base
  EXPECT_NE(Px(p, xTab + 52, yTab + 10), arrow);  // no down arrow
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

// Rows keyed to a route or waypoint carry its name: the menu widens by the
// name's width; a waypoint with the position-hold symbol is titled "Holdfast".
TEST_F(MenuDraw, NavigationRowsCarryTheObjectsName) {
  static const MENU_NAME s_apChoices[] = {&kModes[0], &kModes[1]};
  static const MENU_FUNCTION s_afn[] = {vAction, vAction};
  ASSERT_TRUE(U_MENU_bRegisterTab(&kTabs[1], SONAR_TAB_PRIORITY, nullptr, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterMainActionListMenu(&kRows[5], &kTabs[1], static_cast<MENU_PRIORITY>(1), s_apChoices,
                                                 s_afn, 2, MAKE_FCID("IRT0"), nullptr, M_BASIC));
  Pump();
  test_settings::PublishS(KEY_IRT0, 3);
  T_MENU_vActivateMainMenu();
  Pump();
  const U32 u32Plain = T_MENU_u32FindMinMenuWidths(s_numActiveMenuItems);
  ROUTE* pRoute = T_NAV_pGetRoute(3);
  T_NAV_TWR_vCopyName(pRoute->sName, sizeof pRoute->sName, "To the long harbour wall");
  const U32 u32Named = T_MENU_u32FindMinMenuWidths(s_numActiveMenuItems);
  T_NAV_TWR_vClearTables();
  EXPECT_EQ(u32Named - u32Plain,
            G_STRING_u32GetWidth(std_16x17_font_def_ptr, "To the long harbour"));  // a route name keeps 19
}
// A sub menu opened from a main-menu row: its title box and rows; with the
// bird's-eye view current the main menu and sub menus sit 38 pixels further right.
TEST_F(MenuDraw, SubMenuLayerAndBirdsEyeOffset) {
  static const char* const kSub[22] = TEST_PHRASE("Sonar Setup");
  static const char* const kGo[22] = TEST_PHRASE("More");
  static const MENU_NAME s_apChoice[] = {&kGo};
  static const MENU_NAME s_apSub[] = {&kSub};
  ASSERT_TRUE(U_MENU_bRegisterTab(&kTabs[1], SONAR_TAB_PRIORITY, &Anchor1_icon, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterMainSubMenu(&kRows[6], &kTabs[1], static_cast<MENU_PRIORITY>(1), s_apChoice, s_apSub,
                                          nullptr, 1, M_BASIC));
  ASSERT_TRUE(U_MENU_bRegisterSubMenu(&kSub, NO_PRIORITY, nullptr, M_BASIC));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(U_MENU_bRegisterSubMenuActionMenu(&kRows[7 + i], &kSub, nullptr, static_cast<MENU_PRIORITY>(i + 1),
                                                  vAction, FALSE, M_BASIC));
  }
  Pump();
  Key(KEYMASK_MENU);
  Press(CURSOR_SOUTH);
  T_MENU_vTestAdvanceKeyClock(MENU_SIDEWAYS_HOLD_MS + 1);
  Press(CURSOR_EAST);
  ASSERT_EQ(s_activeMenu, MAIN_SUB_MENU);
  ASSERT_EQ(s_numActiveMenuItems, 3);
  Golden("menu_sub", [](BITMAP* p) { T_MENU_vDrawSubMenuLayer(p, nullptr); });
  auto leftmost = [](S32 s32Offset) {
    s_s32MainMenuOffset = s32Offset;
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    G_BMP_vSet(p, 0x0001);
    T_MENU_vDrawSubMenuLayer(p, nullptr);
    S32 x0 = -1;
    for (S32 x = 0; x < 800 && x0 < 0; ++x) {
      for (S32 y = 0; y < 480; ++y) {
        if (Px(p, x, y) != 0x0001) {
          x0 = x;
          break;
        }
      }
    }
    G_BUFFERS_vFreeFullScreenBitmap(p);
    return x0;
  };
  EXPECT_EQ(leftmost(0), 160);
  test_settings::PublishS(KEY_CVEW, 23);
  Pump();
  EXPECT_EQ(s_s32MainMenuOffset, 38);
  EXPECT_EQ(leftmost(s_s32MainMenuOffset), 198);
}
// The quick-configuration panel: three rows give 3 x 60 + 34 = 214 rows of
// panel from y 133, centred over the screen right of the readout column.
TEST_F(MenuDraw, QuickSetupPanelGeometry) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(U_MENU_bRegisterQuickSelectorMenu(&kRows[i], static_cast<MENU_PRIORITY>(i + 1), MAKE_FCID("YMOD"), 3,
                                                  kModeNames, kModeValues, M_BASIC));
  }
  Pump();
  T_MENU_vActivateQuickMenu();
  Pump();
  ASSERT_EQ(s_activeMenu, QUICK_SETUP_MENU);
  golden::vCheck("menu_quick", [](BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[13]);
    T_MENU_vDrawQuickMenuLayer(p, nullptr);
  });
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(p, 0x0001);
  T_MENU_vDrawQuickMenuLayer(p, nullptr);
  const S32 w = static_cast<S32>(T_MENU_u32DrawnMenuWidth());
  const S32 x = (960 - w) / 2 - 1;
  EXPECT_EQ(Px(p, x + w / 2, 133), gCOLOR_pcolColorTable[131]);
  EXPECT_EQ(Px(p, x + w / 2, 132), 0x0001);
  EXPECT_EQ(Px(p, x + w / 2, 133 + 213), gCOLOR_pcolColorTable[131]);
  EXPECT_EQ(Px(p, x + w / 2, 133 + 214), 0x0001);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}
}  // namespace
