// Menu item values: value texts in the display units with the limits row of
// those units, the precision rule, stepping within the limits, variable-step
// levels and the write back to the settings database and its subscribers.
#include <cstring>
#include <string>

#include "menu_fixture.h"
#include "runtime/l_mbox.h"
#include "test_settings.h"

namespace {

const char* const kTab[22] = TEST_PHRASE("Sonar");
const char* const kRow[22] = TEST_PHRASE("Depth");
const char* const kOff[22] = TEST_PHRASE("Off");
const char* const kMax[22] = TEST_PHRASE("Auto");
const char* const kPercent[22] = TEST_PHRASE("%");

constexpr FOURCHARID YDEP = MAKE_FCID("YDEP");
constexpr FOURCHARID YDST = MAKE_FCID("YDST");
constexpr FOURCHARID YUDP = MAKE_FCID("YUDP");
constexpr FOURCHARID SUDS = MAKE_FCID("SUDS");

const MENU_LIMITS kDepthLimits[] = {
    {U_FEET, 0.0f, 1000.0f, 1.0f}, {U_METRES, 0.0f, 300.0f, 0.5f}, {U_NONE, 1.0f, 50.0f, 0.1f}};
const MENU_LIMITS kDistLimits[] = {{U_FEET, 0.0f, 9000.0f, 10.0f}, {U_METRES, 0.0f, 5000.0f, 10.0f},
                                   {U_NONE, 0.0f, 1.0f, 0.1f}};

DB_DATA_TYPE F(float f) {
  DB_DATA_TYPE d;
  d.RawData = 0;
  d.fVal = f;
  return d;
}
DB_DATA_TYPE U(U32 u) {
  DB_DATA_TYPE d;
  d.RawData = 0;
  d.u32Val = u;
  return d;
}
DB_DATA_TYPE S(S32 s) {
  DB_DATA_TYPE d;
  d.RawData = 0;
  d.s32Val = s;
  return d;
}

class MenuValues : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    ASSERT_TRUE(U_MENU_bRegisterTab(&kTab, SONAR_TAB_PRIORITY, nullptr, M_BASIC));
    Pump();
  }
  MENU_ITEM* Slider(FOURCHARID id, const MENU_LIMITS* pLimits, MENU_NAME pLeft = nullptr, MENU_NAME pRight = nullptr,
                    MENU_NAME pSuffix = nullptr) {
    EXPECT_TRUE(U_MENU_bRegisterMainSliderMenu(&kRow, &kTab, NO_PRIORITY, id, pLimits, pLeft, pRight, pSuffix,
                                               M_BASIC));
    Pump();
    MENU_ITEM* p = s_mainMenuTabs[SONAR_TAB_PRIORITY].pFirstItem;
    T_MENU_vUpdateDisplayStrings(p, TRUE);
    return p;
  }
};

TEST(MenuPrecision, DecimalsFollowTheStep) {
  const std::pair<float, U8> cases[] = {{1.0f, 0},  {0.5f, 1}, {0.25f, 2},  {0.125f, 3},
                                        {0.1f, 1},  {2.0f, 0}, {0.05f, 2},  {0.7f, 1}};
  for (const auto& c : cases) EXPECT_EQ(T_MENU_u8FindPrecision(c.first), c.second) << c.first;
  char ac[12];
  U_MENU_vPrecisionFormat(ac, 2.345f, 7);
  EXPECT_STREQ(ac, "2.345");
  U_MENU_vPrecisionFormat(ac, 2.5f, 0);
  EXPECT_STREQ(ac, "2");
}

TEST_F(MenuValues, DepthIsShownInTheUsersUnitWithThatUnitsLimits) {
  test_settings::PublishF(YDEP, 10.0f, D_DEPTH);
  struct CASE {
    UNIT_TYPE eUnits;
    const char* pcText;
    float fMax;
  };
  // Fathoms have no row: the end row's limits and step apply.
  const CASE cases[] = {{U_FEET, "33ft", 1000.0f}, {U_METRES, "10.0m", 300.0f}, {U_FATHOMS, "5.5fthm", 50.0f}};
  MENU_ITEM* p = Slider(YDEP, kDepthLimits);
  for (const CASE& c : cases) {
    test_settings::Publish(YUDP, c.eUnits, D_UNITS);
    T_MENU_vUpdateDisplayStrings(p, TRUE);
    EXPECT_STREQ(p->value_string, c.pcText);
    EXPECT_EQ(p->units, c.eUnits);
    EXPECT_FLOAT_EQ(p->parameters.slider.maxValue.fVal, c.fMax);
  }
  test_settings::Publish(YUDP, U_FATHOMS, D_UNITS);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->parameters.slider.minString, "1.0");
  EXPECT_STREQ(p->parameters.slider.maxString, "50.0");
}

TEST_F(MenuValues, DistanceInKilometresUsesTheMetresRow) {
  test_settings::PublishF(YDST, 1500.0f, D_DISTANCE);
  test_settings::Publish(SUDS, U_KM, D_UNITS);
  MENU_ITEM* p = Slider(YDST, kDistLimits);
  EXPECT_EQ(p->units, U_METRES);
  EXPECT_STREQ(p->value_string, "1500m");
  test_settings::Publish(SUDS, U_STAT_MILES, D_UNITS);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_EQ(p->units, U_FEET);
  EXPECT_STREQ(p->value_string, "4921ft");
}

TEST_F(MenuValues, EndsAndSuffixes) {
  test_settings::Publish(YUDP, U_METRES, D_UNITS);
  test_settings::PublishF(YDEP, -5.0f, D_DEPTH);
  MENU_ITEM* p = Slider(YDEP, kDepthLimits);
  EXPECT_STREQ(p->value_string, "0.0m") << "below the minimum shows the minimum";
  EXPECT_FLOAT_EQ(p->unitsValue.fVal, 0.0f);
  p = Slider(YDEP, kDepthLimits, &kOff, &kMax);
  EXPECT_STREQ(p->value_string, "Off") << "or the left text, without a unit";
  test_settings::PublishF(YDEP, 400.0f, D_DEPTH);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "Auto");
  test_settings::PublishF(YDEP, 12.5f, D_DEPTH);
  p = Slider(YDEP, kDepthLimits, nullptr, nullptr, &kPercent);
  EXPECT_STREQ(p->value_string, "12.5%") << "a suffix replaces the unit";
  p = Slider(YDEP, kDepthLimits, nullptr, nullptr, &PHRASE_MENU_HIDDEN);
  EXPECT_STREQ(p->value_string, "");
}

TEST_F(MenuValues, ValueBeingSteppedIsNotOverwritten) {
  test_settings::Publish(YUDP, U_METRES, D_UNITS);
  test_settings::PublishF(YDEP, 10.0f, D_DEPTH);
  MENU_ITEM* p = Slider(YDEP, kDepthLimits);
  p->value = F(20.0f);
  s_repeatActive = TRUE;
  T_MENU_vUpdateDisplayStrings(p, FALSE);
  EXPECT_STREQ(p->value_string, "20.0m");
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "10.0m");
  s_repeatActive = FALSE;
}

TEST_F(MenuValues, SelectionBoxShowsTheMatchingChoice) {
  const char* const kChoices[3][22] = {TEST_PHRASE("Low"), TEST_PHRASE("High"),
                                       TEST_PHRASE("A choice text that is far longer than the row holds")};
  const MENU_NAME apChoices[] = {&kChoices[0], &kChoices[1], &kChoices[2]};
  static const U32 au32Values[] = {10, 20, 30};
  const FOURCHARID id = MAKE_FCID("YSEL");
  ASSERT_TRUE(U_MENU_bRegisterMainSelectorMenu(&kRow, &kTab, NO_PRIORITY, id, 3, apChoices, au32Values, M_BASIC));
  Pump();
  MENU_ITEM* p = s_mainMenuTabs[SONAR_TAB_PRIORITY].pFirstItem;
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "") << "an unset key changes nothing";
  const std::pair<U32, const char*> cases[] = {{20, "High"}, {77, "Low"}, {10, "Low"}};
  for (const auto& c : cases) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(id, c.first, P_NORMAL));
    T_MENU_vUpdateDisplayStrings(p, TRUE);
    EXPECT_STREQ(p->value_string, c.second) << c.first;
  }
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(id, 30, P_NORMAL));
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_EQ(std::strlen(p->value_string), 31u);
  EXPECT_EQ(std::string(p->value_string), std::string(kChoices[2][0]).substr(0, 31));
  EXPECT_EQ(p->parameters.selectionBox.CurSelection, 2);
}

TEST(MenuStepping, StepsStopAtTheLimits) {
  H_MEMORY_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  struct CASE {
    const char* pcName;
    bool bUp;
    DATA_FORMAT eFormat;
    DB_DATA_TYPE start, limit, step;
    U32 n;
    DB_DATA_TYPE expected;
    bool bMoved;
  };
  const CASE cases[] = {
      {"float snaps onto the grid", true, DF_FLOAT, F(2.3f), F(10.0f), F(0.5f), 1, F(3.0f), true},
      {"float limited to max", true, DF_FLOAT, F(9.9f), F(10.0f), F(0.5f), 1, F(10.0f), true},
      {"float at max", true, DF_FLOAT, F(10.0f), F(10.0f), F(0.5f), 1, F(10.0f), false},
      {"float down", false, DF_FLOAT, F(2.3f), F(0.0f), F(0.5f), 1, F(2.0f), true},
      {"float down three steps", false, DF_FLOAT, F(2.0f), F(0.0f), F(0.25f), 3, F(1.25f), true},
      {"unsigned does not wrap below zero", false, DF_UNSIGNED32, U(3), U(0), U(5), 1, U(0), true},
      {"unsigned at min", false, DF_UNSIGNED32, U(0), U(0), U(5), 1, U(0), false},
      {"unsigned up", true, DF_UNSIGNED32, U(3), U(100), U(5), 2, U(13), true},
      {"signed up", true, DF_SIGNED32, S(-3), S(50), S(2), 3, S(3), true},
      {"signed down to min", false, DF_SIGNED32, S(-3), S(-5), S(2), 3, S(-5), true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    DB_DATA_TYPE value{};
    DB_DATA_TYPE units = c.start;
    const DATA_TYPE eType = c.eFormat == DF_FLOAT ? D_FLOAT : D_SIGNED32;
    const BOOLEAN bMoved = c.bUp ? T_MENU_bIncrementValue(eType, &value, &units, c.eFormat, U_NONE, c.limit, c.step, c.n)
                                 : T_MENU_bDecrementValue(eType, &value, &units, c.eFormat, U_NONE, c.limit, c.step, c.n);
    EXPECT_EQ(bMoved != FALSE, c.bMoved);
    if (c.eFormat == DF_FLOAT) {
      EXPECT_FLOAT_EQ(units.fVal, c.expected.fVal);
      EXPECT_FLOAT_EQ(value.fVal, c.expected.fVal);
    } else {
      EXPECT_EQ(units.u32Val, c.expected.u32Val);
      EXPECT_EQ(value.RawData, c.expected.RawData);
    }
  }
}

TEST(MenuStepping, FeetStepConvertsBackToMetres) {
  H_MEMORY_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  DB_DATA_TYPE value = F(10.0f);
  DB_DATA_TYPE units = F(static_cast<float>(dConvertFromInternal(10.0, D_DEPTH, U_FEET)));
  ASSERT_TRUE(T_MENU_bIncrementValue(D_DEPTH, &value, &units, DF_FLOAT, U_FEET, F(1000.0f), F(1.0f), 1));
  EXPECT_FLOAT_EQ(units.fVal, 34.0f);
  EXPECT_NEAR(value.fVal, 34.0 * 0.3048, 1e-4);
}

TEST(MenuStepping, VariableStepLevels) {
  struct CASE {
    float val;
    bool bUp;
    U32 inc;
    STEP_LEVEL expected;
    U32 expectedInc;
  };
  // Thresholds 10 and 50.
  const CASE cases[] = {
      {2.0f, true, 3, VAR_STEP_1, 3},  {9.5f, true, 3, VAR_STEP_2, 1},  {20.0f, true, 2, VAR_STEP_2, 2},
      {45.0f, true, 2, VAR_STEP_3, 1}, {80.0f, true, 2, VAR_STEP_3, 2}, {12.0f, false, 2, VAR_STEP_2, 1},
      {55.0f, false, 2, VAR_STEP_2, 1}, {90.0f, false, 2, VAR_STEP_3, 2}, {5.0f, false, 4, VAR_STEP_1, 4},
  };
  for (const CASE& c : cases) {
    U32 inc = c.inc;
    EXPECT_EQ(T_MENU_eGetStepLevel(c.val, 10.0f, 50.0f, &inc, c.bUp ? TRUE : FALSE), c.expected) << c.val;
    EXPECT_EQ(inc, c.expectedInc) << c.val;
  }
}

TEST_F(MenuValues, WrittenValueReachesTheDatabaseAndItsOwner) {
  test_settings::Publish(YUDP, U_METRES, D_UNITS);
  test_settings::PublishF(YDEP, 10.0f, D_DEPTH);
  ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(YDEP, M_NAV, TRUE, FALSE, FALSE));
  MENU_ITEM* p = Slider(YDEP, kDepthLimits);
  M_SLIDER_PARAMETERS& s = p->parameters.slider;
  ASSERT_TRUE(T_MENU_bIncrementValue(p->DataType, &p->value, &p->unitsValue, p->dataFormat, p->units, s.maxValue,
                                     s.stepValue, 3));
  T_MENU_vWriteValue(p);
  float f = 0.0f;
  ASSERT_TRUE(H_DATABASE_bFetchFloat(YDEP, &f));
  EXPECT_FLOAT_EQ(f, 11.5f);
  auto* pMsg = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_Receive(M_NAV));
  ASSERT_NE(pMsg, nullptr);
  EXPECT_EQ(pMsg->FourCharId, YDEP);
  EXPECT_FLOAT_EQ(pMsg->dbValue.fVal, 11.5f);
  H_MEMORY_vDumpMail(&pMsg->Header.msghdr);
  T_MENU_vUpdateDisplayStrings(p, TRUE);
  EXPECT_STREQ(p->value_string, "11.5m");
}

}  // namespace
