// The alarm manager's rows in the "Alarms" tab, as the menu task files them:
// the two timer rows and the swap of Start and Stop Timer, the NMEA 2000
// alarm menus that follow SNID and the system state, the settings they
// re-type, and the defaults a reset writes.
#include <cmath>

#include "alarm_fixture.h"
#include "ui/t_alarm_int.h"
#include "ui/t_menu.h"
#include "ui/t_menu_state.h"
#include "ui/u_menu.h"

namespace {

using namespace alarmtest;

class AlarmMenus : public AlarmFixture {
 protected:
  void SetUp() override {
    AlarmFixture::SetUp();
    T_MENU_vTestReset();
    T_MENU_vInit();
    ASSERT_TRUE(U_MENU_bRegisterTab(&Alarms, ALARM_TAB_PRIORITY, nullptr, M_BASIC));
    Pump();
  }
  void TearDown() override {
    AlarmFixture::TearDown();
    for (const char* pc : {"SLNG", "CVEW", "CVAS", "KVCS"}) {
      H_DATABASE_vUnregisterMailbox(H_DATABASE_fcidFromText(pc), M_MENU);
    }
    T_MENU_vTestReset();
  }
  // Hands the menu task's mail to it, as its loop would.
  static void Pump() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
      T_MENU_vHandleMessage(p);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }
  static void Settle() {
    Sync();
    Pump();
  }
  static std::vector<const MENU_ITEM*> Rows() {
    std::vector<const MENU_ITEM*> v;
    for (const MENU_ITEM* p = s_mainMenuTabs[ALARM_TAB_PRIORITY].pFirstItem; p != nullptr; p = p->pNextMenu) {
      v.push_back(p);
    }
    return v;
  }
  static std::vector<MENU_NAME> Titles() {
    std::vector<MENU_NAME> v;
    for (const MENU_ITEM* p : Rows()) v.push_back(p->pMenuTitle);
    return v;
  }
  static std::vector<const MENU_ITEM*> SubMenu(MENU_NAME pName) {
    std::vector<const MENU_ITEM*> v;
    for (const SUB_MENU& s : s_subMenus) {
      if (s.pSubMenuName != pName) continue;
      for (const MENU_ITEM* p = s.pFirstItem; p != nullptr; p = p->pNextMenu) v.push_back(p);
    }
    return v;
  }
  static DB_ATTRIBUTES Attributes(const char (&key)[5], DB_DATA_TYPE* pValue) {
    DB_ATTRIBUTES a;
    BOOLEAN bValid = FALSE;
    EXPECT_TRUE(H_DATABASE_bFetch(MAKE_FCID(key), pValue, &bValid, &a)) << key;
    EXPECT_TRUE(bValid) << key;
    return a;
  }
};

TEST_F(AlarmMenus, TimerRowsAndTheSwapOfStartAndStop) {
  test_settings::Set(KEY_STAW, 10);
  Start();
  Pump();
  std::vector<const MENU_ITEM*> v = Rows();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0]->pMenuTitle, &PHRASE_ALARM_TIMER_SETUP);
  EXPECT_EQ(v[0]->priority, 573);
  EXPECT_EQ(v[0]->control, M_ACTION);
  EXPECT_EQ(v[0]->parameters.action.pt2Function, &T_ALARM_vInitTimer);
  EXPECT_EQ(v[0]->parameters.action.confirm, FALSE);
  EXPECT_EQ(v[0]->activeLevel, M_BASIC);
  EXPECT_EQ(v[1]->pMenuTitle, &PHRASE_ALARM_START_TIMER);
  EXPECT_EQ(v[1]->priority, 574);
  EXPECT_EQ(v[1]->parameters.action.pt2Function, &T_ALARM_vStartTimer);

  T_ALARM_vStartTimer();
  Pump();
  v = Rows();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1]->pMenuTitle, &PHRASE_ALARM_STOP_TIMER);
  EXPECT_EQ(v[1]->priority, 574);
  EXPECT_EQ(v[1]->parameters.action.pt2Function, &T_ALARM_vClearTimer);

  T_ALARM_vClearTimer();
  Pump();
  EXPECT_EQ(Titles(), (std::vector<MENU_NAME>{&PHRASE_ALARM_TIMER_SETUP, &PHRASE_ALARM_START_TIMER}));
}

// Each step sets SNID and the system state, then the rows are looked at.
struct N2K_STEP {
  U32 u32Snid;
  U32 u32State;
  bool bPresent;
};

TEST_F(AlarmMenus, Nmea2000MenusFollowTheNetworkAndTheState) {
  test_settings::Set(KEY_SNID, 0);
  Start();
  Command(CMD_ID_RUN_SYSTEM);
  Settle();
  const N2K_STEP steps[] = {
      {0, 1, false},  // normal run without an NMEA 2000 network
      {0, 4, true},   // simulation
      {0, 1, false},
      {0, 6, true},  // point of sale
      {3, 1, true},  // a network was seen
      {3, 9, true},
      {0, 9, false},
  };
  for (const N2K_STEP& s : steps) {
    // Both keys are subscribed: each change re-evaluates the menus.
    test_settings::Set(KEY_SNID, s.u32Snid);
    test_settings::Set(KEY_CCST, s.u32State);
    Settle();
    const std::vector<MENU_NAME> t = Titles();
    const bool bGroups = std::find(t.begin(), t.end(), &PHRASE_ALARM_N2K_ENGINE) != t.end();
    EXPECT_EQ(bGroups, s.bPresent) << "SNID " << s.u32Snid << " state " << s.u32State;
    EXPECT_EQ(SubMenu(&PHRASE_ALARM_N2K_ENGINE).size(), s.bPresent ? 10u : 0u);
    EXPECT_EQ(SubMenu(&PHRASE_ALARM_N2K_ENVIRONMENT).size(), s.bPresent ? 2u : 0u);
    EXPECT_EQ(SubMenu(&PHRASE_ALARM_N2K_DEPTH).size(), s.bPresent ? 2u : 0u);
    if (s.bPresent) {
      EXPECT_EQ(t, (std::vector<MENU_NAME>{&PHRASE_ALARM_N2K_DEPTH, &PHRASE_ALARM_N2K_ENVIRONMENT,
                                           &PHRASE_ALARM_N2K_ENGINE, &PHRASE_ALARM_TIMER_SETUP,
                                           &PHRASE_ALARM_START_TIMER}));
    } else {
      EXPECT_EQ(t.size(), 2u);
    }
  }
}

TEST_F(AlarmMenus, SettingsCarryTheirTypesAndControls) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueFloat(MAKE_FCID("SATP"), 25.0f, P_NORMAL));
  test_settings::Set(KEY_CCST, 4);
  Start();
  Command(CMD_ID_RUN_SYSTEM);
  Settle();
  DB_DATA_TYPE v;
  EXPECT_EQ(Attributes("SATP", &v).DataType, D_TEMPERATURE);
  EXPECT_EQ(v.fVal, 25.0f);  // kept, only re-typed
  EXPECT_EQ(Attributes("SDA1", &v).DataType, D_DEPTH);
  EXPECT_EQ(Attributes("SDA2", &v).DataType, D_DEPTH);
  EXPECT_EQ(Attributes("SWTP", &v).DataType, D_TEMPERATURE);

  const std::vector<const MENU_ITEM*> depth = SubMenu(&PHRASE_ALARM_N2K_DEPTH);
  ASSERT_EQ(depth.size(), 2u);
  EXPECT_EQ(depth[0]->priority, 520);
  EXPECT_EQ(depth[1]->priority, 521);
  for (const MENU_ITEM* p : depth) {
    EXPECT_EQ(p->control, M_SLIDER);
    EXPECT_EQ(p->parameters.slider.pCtrlTextLeft, &PHRASE_ALARM_OFF);
    ASSERT_NE(p->parameters.slider.pLimits, nullptr);
    EXPECT_EQ(p->parameters.slider.pLimits[1].Units, U_METRES);
    EXPECT_EQ(p->parameters.slider.pLimits[1].fMaximum, 30.0f);
    EXPECT_EQ(p->parameters.slider.pLimits[1].fIncrement, 0.5f);
    EXPECT_EQ(p->parameters.slider.pLimits[3].Units, U_NONE);
  }
  const std::vector<const MENU_ITEM*> engine = SubMenu(&PHRASE_ALARM_N2K_ENGINE);
  ASSERT_EQ(engine.size(), 10u);
  EXPECT_EQ(engine[0]->priority, 549);
  EXPECT_EQ(engine[0]->control, M_SLIDER);
  EXPECT_EQ(engine[0]->parameters.slider.valueStrSuffix, &PHRASE_ALARM_PERCENT);
  EXPECT_EQ(engine[9]->priority, 559);
  for (size_t i = 1; i < engine.size(); ++i) {
    EXPECT_EQ(engine[i]->control, M_SELECTION_BOX) << i;
    EXPECT_EQ(engine[i]->parameters.selectionBox.numberSelections, 2u);
    EXPECT_EQ(engine[i]->parameters.selectionBox.pSelectionList[0], &PHRASE_ALARM_OFF);
  }
}

TEST_F(AlarmMenus, ResetWritesTheDefaults) {
  Start();
  test_settings::Set(KEY_STAW, 99);
  ASSERT_FALSE(H_DATABASE_bUpdateValueFloat(MAKE_FCID("SDA1"), 5.0f, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueFloat(MAKE_FCID("SATP"), 20.0f, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(MAKE_FCID("SAI1"), 50, P_NORMAL));
  for (const char* pc : {"SAI2", "SAI4", "SAI5", "SAI6", "SAI7", "SAI8", "SAI9", "SAIA", "SAIC"}) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(H_DATABASE_fcidFromText(pc), 1, P_NORMAL));
  }
  Command(CMD_ID_RESET_POS);
  Settle();
  struct DEFAULT {
    const char* pcKey;
    DATA_TYPE eType;
    float fValue;  // floats
    U32 u32Value;  // everything else
  };
  const DEFAULT defaults[] = {
      {"STAW", D_TIME, 0, 0},           {"SDA1", D_DEPTH, 0.0f, 0},         {"SDA2", D_DEPTH, 0.0f, 0},
      {"SATP", D_TEMPERATURE, -41.0f, 0}, {"SWTP", D_TEMPERATURE, 0.0f, 0}, {"SAI1", D_PERCENT, 0, 0},
      {"SAI2", D_UNSIGNED32, 0, 0},     {"SAI4", D_UNSIGNED32, 0, 0},       {"SAI5", D_UNSIGNED32, 0, 0},
      {"SAI6", D_UNSIGNED32, 0, 0},     {"SAI7", D_UNSIGNED32, 0, 0},       {"SAI8", D_UNSIGNED32, 0, 0},
      {"SAI9", D_UNSIGNED32, 0, 0},     {"SAIA", D_UNSIGNED32, 0, 0},       {"SAIC", D_UNSIGNED32, 0, 0},
  };
  for (const DEFAULT& d : defaults) {
    DB_DATA_TYPE v;
    DB_ATTRIBUTES a;
    BOOLEAN bValid = FALSE;
    ASSERT_TRUE(H_DATABASE_bFetch(H_DATABASE_fcidFromText(d.pcKey), &v, &bValid, &a)) << d.pcKey;
    EXPECT_EQ(a.DataType, d.eType) << d.pcKey;
    if (H_DATABASE_DataType(d.eType) == DF_FLOAT) {
      EXPECT_EQ(v.fVal, d.fValue) << d.pcKey;
    } else {
      EXPECT_EQ(v.u32Val, d.u32Value) << d.pcKey;
    }
  }
}

}  // namespace
