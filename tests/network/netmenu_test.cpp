// Network menus: the line split, the dialogs' messages and questions (with
// texts kept in their 128 bytes), the unit-name editor saving and discarding,
// the source screen's tabs and its Status tab scrolling by at most 2, and the
// screens against golden frames.
//
// To make or remake the goldens after a deliberate change of the drawing:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_network --gtest_filter='NetMenu.Golden*'
// then look at tests/network/golden/netmenu_*.png and commit them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/t_ethernet.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netmenu.h"
#include "platform/t_startup.h"
#include "runtime/color.h"
#include "runtime/language.h"
#include "test_png.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/u_fonts.h"

namespace {

using test_settings::Get;
using test_settings::Set;

constexpr U32 OWN = 0x000111;
constexpr U32 NONE = 0xFFFFFFFFu;

class NetMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TEST_bResetUnit());
    T_ETHERNET_vSourcesTestReset();
    T_ETHERNET_vMenusTestReset();
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    Set(KEY_ITMC, 0);
    Set(KEY_SLNG, 0);
    Set(KEY_SMAC, OWN);
    T_ETHERNET_vSetUnitName("HELM", THIS_UNIT_NAME, P_NORMAL);
    T_ETHERNET_vSetLocalUniqueId(OWN);
  }
  void TearDown() override {
    g_sStartupScreen.bTransducerConnected = TRUE;
    if (m_p != nullptr) G_BUFFERS_vFreeFullScreenBitmap(m_p);
  }
  static void Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_ILLEGAL) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = KEY_DOWN;
    m.count = 1;
    m.cursor = eCursor;
    T_ETHERNET_vHandleMenuKey(&m);
  }
  static void Cursor(CURSOR_POSITION e) { Key(KEYMASK_CURSOR, e); }
  static std::string UnitName() {
    char ac[ETH_NAME_LENGTH + 1];
    T_ETHERNET_vGetUnitName(ac, THIS_UNIT_NAME);
    return ac;
  }
  // Sources of the screen: two other units' 2D and GPS, this unit's 2D.
  static void Sources() {
    T_ETHERNET_vAddNetSource("BOW", 3, 1, 1, 0x0000C3, SONAR_SOURCE_2D, FALSE);
    T_ETHERNET_vAddNetSource("AFT CABIN", 3, 5, 5, 0x0000A1, SONAR_SOURCE_2D, FALSE);
    T_ETHERNET_vAddNetSource("HELM", 3, 1, 1, OWN, SONAR_SOURCE_2D, FALSE);
    T_ETHERNET_vAddNetSource("BOW", 3, 0, 1, 0x0000C3, GPS_SOURCE, FALSE);
    T_ETHERNET_vAddNetSource("BOW", 3, 0, 0, 0x0000C3, TEMP_SOURCE, FALSE);
  }
  std::vector<U16> Frame(void (*pfnDraw)(BITMAP*, WINDOW_SPECIFICATION*), bool bDialogs = false) {
    if (m_p == nullptr) m_p = G_BUFFERS_pCreateFullScreenBitmap();
    const POINT origin{0, 0};
    G_BOX_vDrawFilled(m_p, gCOLOR_pcolColorTable[34], &origin, 800, 480);
    WINDOW_SPECIFICATION w{};
    pfnDraw(m_p, &w);
    if (bDialogs) T_ETHERNET_vDrawDialogMenu(m_p, &w);
    std::vector<U16> v(static_cast<size_t>(800) * 480);
    for (int row = 0; row < 480; ++row) {
      for (int x = 0; x < 800; ++x) v[static_cast<size_t>(row) * 800 + x] = G_PIXEL_colorGetPhysicalPixel(m_p, x, row);
    }
    return v;
  }
  BITMAP* m_p = nullptr;
};

TEST(NetMenuLineSplit, AtTheSpaceNearestTheMiddle) {
  const struct {
    const char* pcIn;
    const char* pcLine1;
    const char* pcLine2;
  } aCases[] = {
      {"AFT CABIN", "AFT", "CABIN"},
      {"ONE TWO THREE", "ONE TWO", "THREE"},    // middle 'T' of TWO: left finds the space first
      {"AB CDEFGHIJ", "AB", "CDEFGHIJ"},         // the only space, far left
      {"ABCDEFGH IJ", "ABCDEFGH", "IJ"},         // the only space, far right
      {"NOSPACESHERE", "NOSPACESHERE", ""},       // none: whole to the first line
      {"A B", "A", "B"},                          // short, space at the middle
      {"AB", "AB", ""},                           // short, no space
      {"", "", ""},
  };
  for (const auto& c : aCases) {
    char ac1[ETH_NMEA2K_TEXT + 1]{}, ac2[ETH_NMEA2K_TEXT + 1]{};
    T_ETHERNET_vBreakASCIIStringInTwo(c.pcIn, ac1, ac2);
    EXPECT_STREQ(ac1, c.pcLine1) << c.pcIn;
    EXPECT_STREQ(ac2, c.pcLine2) << c.pcIn;
  }
}

TEST_F(NetMenu, EveryDialogShowsItsMessageOnItsTab) {
  const struct {
    DIALOG_TYPE_ENUM e;
    U8 u8Tab;
    const char* pcMessage;
  } aCases[] = {
      {DIA_SONAR_2D_SOURCE_NOT_FOUND, 0, "2D Sonar Source not found."},
      {DIA_SONAR_PK_SOURCE_NOT_FOUND, 1, "Advanced Sonar Source not found."},
      {DIA_SONAR_FK_SOURCE_NOT_FOUND, 2, "Advanced Sonar Source not found."},
      {DIA_SONAR_ORB_SOURCE_NOT_FOUND, 3, "Orb Sonar Source not found."},
      {DIA_GPS_SOURCE_NOT_FOUND, 8, "GPS Source not found."},
      {DIA_TEMP1_SOURCE_NOT_FOUND, 4, "TEMP1 Source not found."},
      {DIA_TEMP4_SOURCE_NOT_FOUND, 7, "TEMP4 Source not found."},
      {DIA_SONAR_2D_SOURCE_LOST, 0, "2D Sonar Source lost."},
      {DIA_SONAR_FK_SOURCE_LOST, 2, "Advanced Sonar Source lost."},
      {DIA_SONAR_ORB_SOURCE_LOST, 3, "Orb Sonar Source lost."},
      {static_cast<DIALOG_TYPE_ENUM>(DIA_GPS_SOURCE_LOST), 8, "GPS Source lost."},
      {DIA_TEMP2_SOURCE_LOST, 5, "TEMP2 Source lost."},
      {DIA_TEMP4_SOURCE_LOST, 7, "TEMP4 Source lost."},
  };
  for (const auto& c : aCases) {
    T_ETHERNET_vMenusTestReset();
    T_ETHERNET_vShowDialog(c.e, NONE);
    const ETH_DIALOG_CTRL d = T_ETHERNET_sDialog(c.u8Tab);
    EXPECT_TRUE(d.bShown) << c.pcMessage;
    EXPECT_STREQ(d.sText1, c.pcMessage);
    EXPECT_STREQ(d.sText2, "Turn Off") << "no source listed";
    EXPECT_TRUE(T_ETHERNET_bNoSourceActive(c.u8Tab));
  }
}

TEST_F(NetMenu, QuestionNamesTheReplacement) {
  const struct {
    const char* pcName;
    std::vector<std::pair<const char*, U32>> sources;  // 2D entries: name, id
    BOOLEAN bTransducer;
    const char* pcQuestion;
    U32 u32Offered;
  } aCases[] = {
      {"one other unit", {{"AFT", 0xA1}, {"BOW", 0xC3}}, FALSE, "Switch to BOW?", 0xC3},
      {"two other units", {{"AFT", 0xA1}, {"BOW", 0xC3}, {"MAST", 0xD4}}, FALSE, "Switch to a different source?", NONE},
      {"none left", {{"AFT", 0xA1}}, FALSE, "Turn Off", NONE},
      {"this unit's entry is greyed without a transducer", {{"AFT", 0xA1}, {"HELM", OWN}}, FALSE, "Turn Off", NONE},
      {"this unit with a transducer", {{"AFT", 0xA1}, {"HELM", OWN}, {"ZED", 0xE5}}, TRUE, "Switch to Local?", OWN},
      {"a twelve-character name", {{"AFT", 0xA1}, {"ABCDEFGHIJKL", 0xC3}}, FALSE, "Switch to ABCDEFGHIJKL?", 0xC3},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    T_ETHERNET_vSourcesTestReset();
    T_ETHERNET_vMenusTestReset();
    g_sStartupScreen.bTransducerConnected = c.bTransducer;
    for (const auto& s : c.sources) T_ETHERNET_vAddNetSource(s.first, 3, 1, 1, s.second, SONAR_SOURCE_2D, FALSE);
    T_ETHERNET_vShowDialog(DIA_SONAR_2D_SOURCE_LOST, 0xA1);
    const ETH_DIALOG_CTRL d = T_ETHERNET_sDialog(ETH_TAB_2D);
    EXPECT_STREQ(d.sText2, c.pcQuestion);
    EXPECT_LT(strnlen(d.sText2, sizeof d.sText2), sizeof d.sText2);
    EXPECT_EQ(d.u32UniqueID == NONE ? NONE : d.u32UniqueID & 0xFFFFFF, c.u32Offered);
  }
}

TEST_F(NetMenu, AnsweredDialogIsNotShownAgainUntilDismissed) {
  T_ETHERNET_vShowDialog(DIA_SONAR_2D_SOURCE_LOST, NONE);
  Cursor(CURSOR_WEST);  // No
  EXPECT_FALSE(T_ETHERNET_sDialog(0).bShown);
  EXPECT_FALSE(T_ETHERNET_sMenuView().bKeysRegistered);
  T_ETHERNET_vShowDialog(DIA_SONAR_2D_SOURCE_LOST, NONE);
  EXPECT_FALSE(T_ETHERNET_sDialog(0).bShown) << "answered";
  T_ETHERNET_vDismissDialogByMessage(DIA_SONAR_2D_SOURCE_LOST);
  T_ETHERNET_vShowDialog(DIA_SONAR_2D_SOURCE_LOST, NONE);
  EXPECT_TRUE(T_ETHERNET_sDialog(0).bShown);
  // Yes with nothing to offer chooses the first present entry's tab and opens the screen.
  Cursor(CURSOR_EAST);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, TAB_SELECT);
}

// A lost source with nothing left to offer leaves its tab waiting: the next
// source of that kind to be present shows the tab's "not found" dialog,
// offering it, even though the lost dialog was answered; one restored from
// the saved choices (greyed, not seen yet) shows nothing.
TEST_F(NetMenu, SourceAppearingAfterNoneWasLeftShowsNotFound) {
  const struct {
    const char* pcKind;
    NET_SOURCE_TYPE eType;
    U32 u32Col3;
    DIALOG_TYPE_ENUM eLost;
    U8 u8Tab;
    const char* pcNotFound;
  } aKinds[] = {
      {"2D", SONAR_SOURCE_2D, 1, DIA_SONAR_2D_SOURCE_LOST, ETH_TAB_2D, "2D Sonar Source not found."},
      {"GPS", GPS_SOURCE, 0, static_cast<DIALOG_TYPE_ENUM>(DIA_GPS_SOURCE_LOST), ETH_TAB_GPS, "GPS Source not found."},
  };
  const struct {
    const char* pcArrival;
    const char* pcName;
    U32 u32Id;
    BOOLEAN bSaved;
    bool bShown;
    const char* pcQuestion;
  } aArrivals[] = {
      {"another unit's source", "MAST", 0xD4, FALSE, true, "Switch to MAST?"},
      {"the lost unit back", "BOW", 0xC3, FALSE, true, "Switch to BOW?"},
      {"a restored choice", "MAST", 0xD4, TRUE, false, "Turn Off"},
  };
  for (const auto& k : aKinds) {
    for (const auto& a : aArrivals) {
      SCOPED_TRACE(std::string(k.pcKind) + ": " + a.pcArrival);
      T_ETHERNET_vSourcesTestReset();
      T_ETHERNET_vMenusTestReset();
      T_ETHERNET_vAddNetSource("BOW", 3, k.u32Col3, 1, 0xC3, k.eType, FALSE);
      T_ETHERNET_vShowDialog(k.eLost, 0xC3);
      ASSERT_STREQ(T_ETHERNET_sDialog(k.u8Tab).sText2, "Turn Off");
      T_ETHERNET_vHandleNetworkDialog(FALSE);
      ASSERT_FALSE(T_ETHERNET_sDialog(k.u8Tab).bShown);
      ASSERT_TRUE(T_ETHERNET_bNoSourceActive(k.u8Tab));

      T_ETHERNET_vAddNetSource(a.pcName, 3, k.u32Col3, 1, a.u32Id, k.eType, a.bSaved);
      const ETH_DIALOG_CTRL d = T_ETHERNET_sDialog(k.u8Tab);
      EXPECT_EQ(d.bShown != FALSE, a.bShown);
      EXPECT_EQ(T_ETHERNET_bNoSourceActive(k.u8Tab) == FALSE, a.bShown) << "cleared once shown";
      if (a.bShown) {
        EXPECT_STREQ(d.sText1, k.pcNotFound);
        EXPECT_EQ(T_ETHERNET_sMenuView().eNetDialogState, NET_DIALOG_SHOWN);
        // Yes takes the offered source.
        T_ETHERNET_vHandleNetworkDialog(TRUE);
        EXPECT_EQ(Get(k.eType == GPS_SOURCE ? KEY_SNGP : KEY_SN2D) & 0xFFFFFF, a.u32Id);
      }
      EXPECT_STREQ(d.sText2, a.pcQuestion);
    }
  }
  // Without a tab left waiting, a new source raises no dialog.
  T_ETHERNET_vSourcesTestReset();
  T_ETHERNET_vMenusTestReset();
  T_ETHERNET_vAddNetSource("MAST", 3, 1, 1, 0xD4, SONAR_SOURCE_2D, FALSE);
  EXPECT_FALSE(T_ETHERNET_sDialog(ETH_TAB_2D).bShown);
  EXPECT_EQ(T_ETHERNET_sMenuView().eNetDialogState, NET_DIALOG_HIDDEN);
}

TEST_F(NetMenu, UnitNameEditorSavesAndDiscards) {
  Sources();
  ASSERT_TRUE(T_ETHERNET_bMarkChosen(ETH_TAB_2D, OWN, 1));
  // Edit the first character (H -> I) and leave: the question; Left discards.
  T_ETHERNET_vUnitNameSetup();
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, UNIT_EDIT_NONE);
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_NORTH);
  EXPECT_STREQ(T_ETHERNET_sMenuView().sName, "IELM        ");
  Key(KEYMASK_EXIT);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, UNIT_EDIT_SAVE);
  EXPECT_TRUE(T_ETHERNET_sMenuView().bConfirm);
  Key(KEYMASK_EXIT);
  EXPECT_TRUE(T_ETHERNET_sMenuView().bConfirm) << "EXIT is refused while the question is open";
  Cursor(CURSOR_WEST);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, ETH_MENU_NONE);
  EXPECT_EQ(UnitName(), "HELM");
  // Again, with the last character too (blank -> hyphen), and Right saves.
  T_ETHERNET_vUnitNameSetup();
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_NORTH);
  for (int i = 0; i < 11; ++i) Cursor(CURSOR_EAST);
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(T_ETHERNET_sMenuView().nPosition, 11);
  Cursor(CURSOR_EAST);  // past the last character: the Save button
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, UNIT_EDIT_SAVE);
  EXPECT_EQ(T_ETHERNET_sMenuView().nPosition, 0);
  Cursor(CURSOR_EAST);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, ETH_MENU_NONE);
  EXPECT_EQ(UnitName(), "IELM       -");
  EXPECT_EQ(Get(KEY_SSET), static_cast<U32>(TRUE));
  // This unit's entry takes the new name.
  bool bFound = false;
  NETSOURCE_ITEM e{};
  for (U32 i = 0; T_ETHERNET_bSourceAt(ETH_TAB_2D, i, &e); ++i) {
    if ((e.id & 0xFFFFFF) != OWN) continue;
    bFound = true;
    EXPECT_STREQ(e.sourceName, "IELM       -");
  }
  EXPECT_TRUE(bFound);
  // Unchanged: EXIT closes without a question, and nothing is written.
  Set(KEY_SSET, FALSE);
  T_ETHERNET_vUnitNameSetup();
  Key(KEYMASK_EXIT);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, ETH_MENU_NONE);
  EXPECT_EQ(Get(KEY_SSET), static_cast<U32>(FALSE));
}

TEST_F(NetMenu, EditorCursorLimits) {
  T_ETHERNET_vUnitNameSetup();
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_WEST);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, UNIT_EDIT_NONE) << "up and left refused";
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_WEST);  // before the first character: back to the Name button
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, UNIT_EDIT_NONE);
  EXPECT_EQ(T_ETHERNET_sMenuView().nPosition, 0);
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, UNIT_EDIT_SAVE);
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, UNIT_EDIT_SAVE) << "down refused";
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, UNIT_EDIT_NONE);
}

TEST_F(NetMenu, StatusTabScrollsByAtMostTwo) {
  T_ETHERNET_vNetworkSourceSetup();
  ETH_MENU_VIEW v = T_ETHERNET_sMenuView();
  ASSERT_EQ(v.eEthMenuState, TAB_SELECT);
  ASSERT_EQ(v.activeTab, static_cast<S8>(ETH_TAB_STATUS));
  ASSERT_EQ(v.u8StatusTotalItems, 8);
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(T_ETHERNET_sMenuView().u8StatusTopItem, 0) << "up at the top is refused";
  const U8 au8After[] = {1, 2, 2, 2};
  for (const U8 u8 : au8After) {
    Cursor(CURSOR_SOUTH);
    EXPECT_EQ(T_ETHERNET_sMenuView().u8StatusTopItem, u8);
  }
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_NORTH);
  EXPECT_EQ(T_ETHERNET_sMenuView().u8StatusTopItem, 0);
  Key(KEYMASK_EXIT);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, ETH_MENU_NONE);
  EXPECT_FALSE(T_ETHERNET_sMenuView().bKeysRegistered);
}

TEST_F(NetMenu, TabsCycleOverTheShownOnes) {
  Sources();  // shows tabs 0, 4, 8 and Status
  T_ETHERNET_vNetworkSourceSetup();
  const S8 as8Right[] = {0, 4, 8, 9, 0};
  for (const S8 s8 : as8Right) {
    Cursor(CURSOR_EAST);
    EXPECT_EQ(T_ETHERNET_sMenuView().activeTab, s8);
  }
  const S8 as8Left[] = {9, 8, 4};
  for (const S8 s8 : as8Left) {
    Cursor(CURSOR_WEST);
    EXPECT_EQ(T_ETHERNET_sMenuView().activeTab, s8);
  }
}

TEST_F(NetMenu, SourceListChoosesTheHighlightedEntry) {
  Sources();
  T_ETHERNET_vNetworkSourceSetup();
  Cursor(CURSOR_EAST);  // 2D: AFT CABIN, BOW, HELM
  Cursor(CURSOR_SOUTH);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, NET_SOURCE_SELECT);
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_SOUTH);
  Cursor(CURSOR_SOUTH);  // at the tail: refused
  EXPECT_EQ(T_ETHERNET_sMenuView().s32Highlighted, 2);
  Cursor(CURSOR_NORTH);
  Cursor(CURSOR_EAST);  // BOW
  EXPECT_EQ(Get(KEY_SN2D) & 0xFFFFFF, 0x0000C3u);
  Key(KEYMASK_EXIT);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, TAB_SELECT);
  EXPECT_EQ(T_ETHERNET_sMenuView().s32Highlighted, 0);
}

TEST_F(NetMenu, GoldenStatusTab) {
  Sources();
  ASSERT_TRUE(T_ETHERNET_bMarkChosen(ETH_TAB_2D, 0x0000C3, 1));
  ASSERT_TRUE(T_ETHERNET_bMarkChosen(ETH_TAB_GPS, 0x0000C3, 0));
  T_ETHERNET_vNetworkSourceSetup();
  testpng::vCheckGolden("network", "netmenu_status", Frame(T_ETHERNET_vDrawNetSourceMenu));
}

TEST_F(NetMenu, GoldenSonarTabWithHighlight) {
  Sources();
  ASSERT_TRUE(T_ETHERNET_bMarkChosen(ETH_TAB_2D, 0x0000C3, 1));
  T_ETHERNET_vNetworkSourceSetup();
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_SOUTH);
  testpng::vCheckGolden("network", "netmenu_2d", Frame(T_ETHERNET_vDrawNetSourceMenu));
}

TEST_F(NetMenu, GoldenUnitNameQuestion) {
  T_ETHERNET_vUnitNameSetup();
  Cursor(CURSOR_EAST);
  Cursor(CURSOR_NORTH);
  Key(KEYMASK_EXIT);
  testpng::vCheckGolden("network", "netmenu_unitname", Frame(T_ETHERNET_vDrawEditUnitName));
}

TEST_F(NetMenu, GoldenLostDialog) {
  Sources();
  T_ETHERNET_vShowDialog(DIA_SONAR_2D_SOURCE_LOST, 0x0000A1);
  testpng::vCheckGolden("network", "netmenu_lost", Frame(T_ETHERNET_vDrawNetSourceMenu, true));
}

}  // namespace
