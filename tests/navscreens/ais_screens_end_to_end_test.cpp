// The AIS screens from the AIS menu: the menu items registered once an AIS
// receiver is heard are selected as the menu task runs an action (its lock
// held); the screens then take the navigation task's keys through its key
// handler and draw with the functions they registered for layer 290, whose
// frames are compared with their goldens.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='AisScreensEndToEnd.*'
// then look at tests/navscreens/golden/ais_e2e_*.png before committing them.
#include <gtest/gtest.h>

#include <algorithm>

#include "ais_fixture.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/phrases/g_phrases_t_nav_ais_menu_phrases.h"
#include "menu_mail.h"
#include "nav/t_nav_ais_menu.h"
#include "nav/t_nav_keys.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace {

class AisScreensEndToEnd : public AisScreensTest {
 protected:
  void SetUp() override {
    AisScreensTest::SetUp();
    ASSERT_TRUE(m_menus.Install());
    vDrainView();
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    T_NAV_vSetupAISMenuItems();
  }
  void TearDown() override {
    H_DATABASE_vDeleteEntry(MAKE_FCID("TVUE"));
    vDrainView();
    T_NAV_AIS_MENU_vTestReset();
    AisScreensTest::TearDown();
  }
  static void vDrainView() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW))) H_MEMORY_vDumpMail(&p->msghdr);
  }
  // The draw function of layer 290 as the view task holds it now (null: none).
  DRAW_FUNCTION* pfLayer() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW))) {
      if (p->Cmd == CMD_ID_REGISTER_LAYER) {
        const auto* m = reinterpret_cast<const MSG_REGISTER_LAYER*>(p);
        if (m->layer == NAV_EDIT_LAYER) m_pfLayer = m->pDrawFunction;
      } else if (p->Cmd == CMD_ID_UNREGISTER_LAYER) {
        if (reinterpret_cast<const MSG_UNREGISTER_LAYER*>(p)->layer == NAV_EDIT_LAYER) m_pfLayer = nullptr;
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return m_pfLayer;
  }
  // Selects a menu action as the menu task does: with the menu's lock held.
  void vSelect(const PHRASE& item) {
    const auto& v = m_menus.Items();
    const auto it = std::find_if(v.begin(), v.end(), [&](const test_menu::ITEM& i) { return i.pName == &item; });
    ASSERT_NE(it, v.end()) << item[0];
    ASSERT_NE(it->pfAction, nullptr);
    const L_MUTEX_GUARD menu(RES_MENU);
    it->pfAction();
  }
  // Keys through the navigation task's handler.
  static void vKeys(const char* pc) {
    for (; *pc != '\0'; ++pc) {
      MSG_KEY_CHANGE m = Key(*pc);
      T_NAV_vHandleKeys(&m);
    }
  }
  void vLayerFrame(const char* pcGolden) {
    DRAW_FUNCTION* pf = pfLayer();
    ASSERT_NE(pf, nullptr);
    testframe::SCREEN screen;
    pf(screen.p(), nullptr);
    testpng::vCheckGolden("navscreens", pcGolden, testframe::vRows(screen.p()));
  }

  test_menu::REGISTRATIONS m_menus;
  DRAW_FUNCTION* m_pfLayer = nullptr;
};

TEST_F(AisScreensEndToEnd, TargetListAndCpaLimitsOpenFromTheAisMenu) {
  for (U32 i = 1; i <= 3; ++i) {
    vPosition(235000000u + i, 50.0 + 0.01 * i, -1.0, 4.0 * i);
    vStatic(235000000u + i, 9300000u + i, i == 2 ? "PRIDE OF PORTSMOUTH" : "PILOT");
  }
  (void)sClicks();
  vSelect(T_NAV_AIS_MENU_PHRASES::Target_List);
  EXPECT_EQ(sClicks(), "+");
  ASSERT_EQ(T_NAV_EDIT_eState(), NAV_AIS_LIST);
  EXPECT_EQ(pfLayer(), T_NAV_vAisRenderTargetList) << "the list draws with its own function";
  vKeys("d");
  vLayerFrame("ais_e2e_list");
  vKeys("x");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(pfLayer(), nullptr) << "layer 290 removed";

  test_settings::SetF(KEY_SCPA, 0.25f);
  test_settings::Set(KEY_STCP.id, 1800);
  (void)sClicks();
  vSelect(T_NAV_AIS_MENU_PHRASES::CPA_Limits);
  EXPECT_EQ(sClicks(), "+");
  ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_AIS_CPA_LIMIT);
  EXPECT_EQ(pfLayer(), T_NAV_EDIT_vRender);
  vKeys("rrru");
  vLayerFrame("ais_e2e_limits");
  // Exit leaves the value, a second exit asks, yes saves.
  vKeys("xx");
  ASSERT_EQ(Questions(), 1u);
  ASSERT_TRUE(Answer(true));
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_SCPA), 0.35f);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(pfLayer(), nullptr);
}

}  // namespace
