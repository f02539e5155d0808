// The info task in its own thread: its start (mailbox key, defaults, the
// timer readout, the palette), a reset to defaults, the Setup menus and the
// readout menu with its ordered choices, rebuilds on a language change and
// on semaphore 113 (and the NMEA 2000 views that keep the readouts out), and
// the one-second work: blink phase, redraw and the alarm manager's
// countdown check. The menu task's mailbox is read by the test.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_tasks.h"
#include "info_fixture.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/model.h"
#include "test_support.h"
#include "ui/t_alarm.h"
#include "ui/t_alarm_int.h"
#include "ui/t_menu.h"
#include "ui/u_fonts.h"
#include "ui/u_menu.h"
#include "test_wait.h"
#include "test_mail.h"

namespace {

using test_mail::Drain;

using namespace infotest;

using test_wait::WaitFor;

// One menu request the task sent.
struct MENU_REQUEST {
  bool bRegister;
  MENU_NAME pName;
  MENU_NAME pTab;      // main-menu rows
  MENU_NAME pSubMenu;  // sub-menu rows
  MENU_PRIORITY ePriority;
  MENU_USER_LEVEL eLevel;
  MENU_CONTROL eControl;
  FOURCHARID fcid;
  std::vector<MENU_NAME> apChoices;
  std::vector<U32> au32Values;
};

std::atomic<U32> g_u32AlarmClock{100000};
U32 u32AlarmClock() { return g_u32AlarmClock.load(); }

class InfoTask : public InfoFixture {
 protected:
  static constexpr MBOX MB_WATCH = M_CBUG;
  static constexpr SEMA SEMA_ACK = CBUGSEMA;

  void SetUp() override {
    InfoFixture::SetUp();
    test_settings::Publish(KEY_TMNU, M_MENU, D_MAILBOX);
    test_settings::Publish(KEY_TVUE, M_VIEW, D_MAILBOX);
    test_settings::Publish(KEY_TKBD, M_KEYB, D_MAILBOX);
    test_settings::Publish(KEY_TALR, M_ALARM, D_MAILBOX);
  }
  void TearDown() override {
    if (L_TASK_bIsRunning(INFOTASK)) {
      EXPECT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_INFO) == INFOTASK; }, 5000));
      (void)L_TASK_Terminate(INFOTASK);
      EXPECT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_INFO) != INFOTASK; }, 5000));
    }
    // The ended task's timer goes back from the task's own slot.
    std::atomic<bool> bReleased{false};
    TEST_vRunAsTask(INFOTASK, [&bReleased] {
      T_INFO_vReleaseTimer();
      bReleased = true;
    });
    EXPECT_TRUE(WaitFor([&bReleased] { return bReleased.load() && !L_TASK_bIsRunning(INFOTASK); }));
    H_DATABASE_vUnregisterMailbox(MAKE_FCID("SLNG"), M_INFO);
    H_DATABASE_vUnregisterMailbox(MAKE_FCID("SPAL"), M_INFO);
    for (MBOX m : {M_INFO, M_MENU, M_VIEW, M_KEYB, M_ALARM, MB_WATCH}) Drain(m);
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    T_ALARM_vClearTimer();
    T_ALARM_vSetClock(nullptr);
    for (MBOX m : {M_VIEW, M_KEYB, M_ALARM, M_MENU}) Drain(m);
    while (L_SEMA_WaitTicks(SEMA_INFOBOX_UPDATE, 0) == lsSUCCESS) {
    }
    for (SEMA s : {SEMA_KEYCLICK_GOOD, SEMA_KEYCLICK_BAD}) {
      while (L_SEMA_WaitTicks(s, 0) == lsSUCCESS) {
      }
    }
    InfoFixture::TearDown();
  }


  // Starts the task and waits until it has published TINF.
  static void Start() {
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("TINF"), MB_WATCH, TRUE, FALSE, TRUE));
    ASSERT_EQ(L_TASK_Start(INFOTASK), lsSUCCESS);
    void* pv = L_MBOX_ReceiveWaitTicks(MB_WATCH, 10000);
    ASSERT_NE(pv, nullptr) << "TINF was not published";
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(MAKE_FCID("TINF"), MB_WATCH);
    Sync();
  }
  // Returns once the task has handled what was sent before.
  static void Sync() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_INFO, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  }
  static void Command(CMD_ID e) {
    auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    p->Cmd = e;
    ASSERT_EQ(L_MBOX_Send(M_INFO, p, 3, 0), lsSUCCESS);
    Sync();
  }
  // Signals the readout-menu semaphore and returns once the task has taken
  // it and handled it.
  static void SignalReadoutsChanged() {
    ASSERT_EQ(L_SEMA_Signal(SEMA_INFOBOX_UPDATE), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_INFOBOX_UPDATE) != -lsSEMA_DONE; }));
    Sync();
  }

  static std::vector<MENU_REQUEST> Menus() {
    std::vector<MENU_REQUEST> v;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
      if (p->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const auto* m = reinterpret_cast<const MSG_ADD_MENU_ITEM*>(p);
        MENU_REQUEST r{true, m->descriptor.pMenuName, m->pTabName, m->pSubMenuName, m->descriptor.menuPriority,
                       m->descriptor.menuUserLevel, m->descriptor.control, 0, {}, {}};
        if (m->descriptor.control == M_SELECTION_BOX) {
          const M_SELECTION_BOX_PARAMETERS& b = m->descriptor.parameters.selectionBox;
          r.fcid = b.FourCharId;
          r.apChoices.assign(b.pSelectionList, b.pSelectionList + b.numberSelections);
          r.au32Values.assign(b.pSelectionValueArray, b.pSelectionValueArray + b.numberSelections);
        }
        v.push_back(r);
      } else if (p->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        const auto* m = reinterpret_cast<const MSG_REMOVE_MENU*>(p);
        v.push_back({false, m->pMenuName, m->pTabName, m->pSubMenuName, NO_PRIORITY, M_BASIC, M_ACTION, 0, {}, {}});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return v;
  }
  static const MENU_REQUEST* Find(const std::vector<MENU_REQUEST>& v, bool bRegister, const char* pcName) {
    for (const MENU_REQUEST& r : v) {
      if (r.bRegister == bRegister && std::string((*r.pName)[0]) == pcName) return &r;
    }
    return nullptr;
  }
  static std::vector<std::string> Names(const std::vector<MENU_NAME>& v, U32 nLang = 0) {
    std::vector<std::string> s;
    for (MENU_NAME p : v) s.emplace_back((*p)[nLang]);
    return s;
  }
  static size_t Count(const std::vector<MENU_REQUEST>& v, bool bRegister, const char* pcPrefix) {
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [&](const MENU_REQUEST& r) {
      return r.bRegister == bRegister && std::string((*r.pName)[0]).rfind(pcPrefix, 0) == 0;
    }));
  }
};

const FOURCHARID s_aSelections[10] = {MAKE_FCID("SIS1"), MAKE_FCID("SIS2"), MAKE_FCID("SIS3"), MAKE_FCID("SIS4"),
                                      MAKE_FCID("SIS5"), MAKE_FCID("CISH"), MAKE_FCID("CISS"), MAKE_FCID("CISB"),
                                      MAKE_FCID("CIS1"), MAKE_FCID("CIS2")};
const char* const s_apDefaults[10] = {"BDEP", "BTMP", "BPOS", "BTMO", "BSPD", "BHDG", "BSPD", "BBRG", "BCTD", "BTSP"};

// The start: mailbox key, the defaults at priority 14 (kept settings win),
// the timer readout, the palette of SPAL.
TEST_F(InfoTask, StartPublishesItsKeysAndDefaults) {
  test_settings::Publish(KEY_SIS3, KEY_BXTE, D_FCID);  // loaded from the settings files
  test_settings::Set(KEY_SPAL, 3);
  Start();
  EXPECT_EQ(test_settings::Get(KEY_TINF), static_cast<U32>(M_INFO));
  for (U32 i = 0; i < 10; ++i) {
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(s_aSelections[i], &u32));
    EXPECT_EQ(u32, i == 2 ? MAKE_FCID("BXTE") : H_DATABASE_fcidFromText(s_apDefaults[i])) << i;
    EXPECT_TRUE(T_INFO_bFCIDIsValidSelection(s_aSelections[i]) == FALSE) << "no descriptors exist yet";
  }
  EXPECT_EQ(test_settings::Get(KEY_SFMT), static_cast<U32>(SMALL_TENTHS));
  DB_DATA_TYPE d{};
  DB_ATTRIBUTES a{};
  ASSERT_TRUE(H_DATABASE_bFetch(MAKE_FCID("BTAW"), &d, nullptr, &a));
  EXPECT_EQ(d.u32Val, MAKE_FCID("ITAW"));
  EXPECT_EQ(a.DataType, D_FCID);
  ASSERT_NE(a.ppcText, nullptr);
  EXPECT_STREQ(a.ppcText[0], "Timer");
  ASSERT_TRUE(H_DATABASE_bFetch(MAKE_FCID("ITAW"), &d, nullptr, &a));
  EXPECT_EQ(d.s32Val, 0);
  EXPECT_EQ(a.DataType, D_TIME);
  EXPECT_TRUE(T_INFO_bFCIDIsValidSelection(MAKE_FCID("BTAW")) != FALSE);
  EXPECT_EQ(gCOLOR_pcolColorTable[T_INFO_COLOR_BACKGROUND], 0x0000) << "palette 3's readouts";
}

// A reset to defaults puts the ten selections and SFMT back at priority 2.
TEST_F(InfoTask, ResetRestoresTheSelectionsAndTheDigitsFormat) {
  Start();
  for (FOURCHARID f : s_aSelections) (void)H_DATABASE_bUpdateValueU32(f, MAKE_FCID("BXXX"), P_NORMAL);
  test_settings::Set(KEY_SFMT, NO_TENTHS);
  Command(CMD_ID_RESET_POS);
  for (U32 i = 0; i < 10; ++i) {
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(s_aSelections[i], &u32));
    EXPECT_EQ(u32, H_DATABASE_fcidFromText(s_apDefaults[i])) << i;
  }
  EXPECT_EQ(test_settings::Get(KEY_SFMT), static_cast<U32>(SMALL_TENTHS));
}

// Run system: the two Setup selectors and the readout menu with "Off" and
// every named B key in name order; a second run-system registers nothing.
TEST_F(InfoTask, RunSystemRegistersTheMenus) {
  static PHRASE WATER = INFO_TEST_PHRASE("Water Temp");
  static PHRASE AARDVARK = INFO_TEST_PHRASE("Aardvark");
  Descriptor(KEY_BSPD, KEY_ISPD, PHRASE_Speed);
  Descriptor(KEY_BDEP, KEY_IDEP, PHRASE_Depth);
  Descriptor(MAKE_FCID("BWTR"), KEY_ITMP, WATER);
  Renderer(MAKE_FCID("BAAR"), vRenderTime, AARDVARK);
  Descriptor(MAKE_FCID("BNON"), KEY_IDEP, nullptr);  // no name: not offered
  Descriptor(MAKE_FCID("XDEP"), KEY_IDEP, PHRASE_Depth);  // not a readout
  Start();
  (void)Menus();
  Command(CMD_ID_RUN_SYSTEM);
  const std::vector<MENU_REQUEST> v = Menus();

  const MENU_REQUEST* pDigits = Find(v, true, "Digits Format");
  ASSERT_NE(pDigits, nullptr);
  EXPECT_EQ(pDigits->pTab, &PHRASE_MENU_SETUP);
  EXPECT_EQ(pDigits->ePriority, 153);
  EXPECT_EQ(pDigits->fcid, MAKE_FCID("SFMT"));
  EXPECT_EQ(pDigits->eLevel, M_ADVANCED);
  EXPECT_EQ(Names(pDigits->apChoices), (std::vector<std::string>{"Small tenths", "Large tenths", "No tenths"}));
  EXPECT_EQ(pDigits->au32Values, (std::vector<U32>{1, 2, 3}));

  const MENU_REQUEST* pUnits = Find(v, true, "Units - Depth");
  ASSERT_NE(pUnits, nullptr);
  EXPECT_EQ(pUnits->ePriority, 127);
  EXPECT_EQ(pUnits->fcid, MAKE_FCID("YUDP"));
  EXPECT_EQ(pUnits->eLevel, M_BASIC);
  if (MODEL_bDomesticModel()) {
    EXPECT_EQ(pUnits->au32Values, (std::vector<U32>{U_FEET, U_FATHOMS}));
  } else {
    EXPECT_EQ(pUnits->au32Values, (std::vector<U32>{U_METRES, U_FEET, U_FATHOMS}));
  }

  const MENU_REQUEST* pSub = Find(v, true, "Select Readouts");
  ASSERT_NE(pSub, nullptr);
  EXPECT_EQ(pSub->pTab, &PHRASE_MENU_SETUP);
  EXPECT_EQ(pSub->ePriority, 140);
  EXPECT_EQ(pSub->eLevel, M_ADVANCED);
  EXPECT_EQ(pSub->eControl, M_SUB_MENU);

  for (U32 i = 0; i < 5; ++i) {
    const std::string sName = "Readout " + std::to_string(i + 1);
    const MENU_REQUEST* p = Find(v, true, sName.c_str());
    ASSERT_NE(p, nullptr) << sName;
    EXPECT_EQ(p->pSubMenu, pSub->pName);
    EXPECT_EQ(p->ePriority, MENU_PRIORITY_0 + static_cast<S32>(i));
    EXPECT_EQ(p->fcid, s_aSelections[i]);
    EXPECT_EQ(p->eLevel, M_BASIC);
    EXPECT_EQ(Names(p->apChoices),
              (std::vector<std::string>{"Aardvark", "Depth", "Off", "Speed", "Timer", "Water Temp"}));
    EXPECT_EQ(p->au32Values, (std::vector<U32>{MAKE_FCID("BAAR"), MAKE_FCID("BDEP"), 0, MAKE_FCID("BSPD"),
                                               MAKE_FCID("BTAW"), MAKE_FCID("BWTR")}));
  }
  EXPECT_EQ(Count(v, false, "Readout"), 0u) << "nothing to remove the first time";
  Command(CMD_ID_RUN_SYSTEM);
  EXPECT_TRUE(Menus().empty()) << "registered once only";
}

// Both model groups' depth units.
TEST_F(InfoTask, DepthUnitsByModelGroup) {
  MODEL_TYPE eDomestic = 0, eInternational = 0;
  for (MODEL_TYPE e = 0; e < 2000 && (eDomestic == 0 || eInternational == 0); ++e) {
    const MODEL_FEATURES* p = MODEL_psFindModel(e);
    if (p == nullptr) continue;
    if ((p->u32Features & 0xF) == 0 && eDomestic == 0) eDomestic = e;
    if ((p->u32Features & MODEL_FEATURE_INTERNATIONAL_1) != 0 && eInternational == 0) eInternational = e;
  }
  ASSERT_NE(eDomestic, 0u);
  ASSERT_NE(eInternational, 0u);
  test_settings::Set(KEY_SMDL, eInternational);
  Start();
  Command(CMD_ID_RUN_SYSTEM);
  const std::vector<MENU_REQUEST> v = Menus();
  const MENU_REQUEST* p = Find(v, true, "Units - Depth");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Names(p->apChoices), (std::vector<std::string>{"Meters", "Feet", "Fathoms"}));
  EXPECT_EQ(p->au32Values, (std::vector<U32>{U_METRES, U_FEET, U_FATHOMS}));
  // A domestic unit offers no metres.
  TearDown();
  SetUp();
  test_settings::Set(KEY_SMDL, eDomestic);
  Start();
  Command(CMD_ID_RUN_SYSTEM);
  const std::vector<MENU_REQUEST> w = Menus();
  p = Find(w, true, "Units - Depth");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Names(p->apChoices), (std::vector<std::string>{"Feet", "Fathoms"}));
  EXPECT_EQ(p->au32Values, (std::vector<U32>{U_FEET, U_FATHOMS}));
}

// At most fifty choices, "Off" among them.
TEST_F(InfoTask, AtMostFiftyChoices) {
  static char s_aacNames[60][8];
  static const char* s_aapPhrases[60][22];
  for (int i = 0; i < 60; ++i) {
    std::snprintf(s_aacNames[i], sizeof s_aacNames[i], "R%02d", i);
    for (const char*& pc : s_aapPhrases[i]) pc = s_aacNames[i];
    const char acKey[5] = {'B', 'Q', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26), '\0'};
    (void)H_DATABASE_bUpdateEverythingU32(H_DATABASE_fcidFromText(acKey), MAKE_FCID("IDEP"), P_NORMAL, D_FCID,
                                          s_aapPhrases[i], DB_NEVER_TIMES_OUT);
  }
  Start();
  Command(CMD_ID_RUN_SYSTEM);
  const std::vector<MENU_REQUEST> v = Menus();
  const MENU_REQUEST* p = Find(v, true, "Readout 1");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->apChoices.size(), 50u);
  const std::vector<std::string> n = Names(p->apChoices);
  EXPECT_TRUE(std::is_sorted(n.begin(), n.end())) << "in name order";
  EXPECT_NE(std::find(n.begin(), n.end(), "Off"), n.end());
}

// A language change rebuilds the menu in the new language's order and picks
// the language's fonts; changes before the system runs are not followed.
TEST_F(InfoTask, LanguageChangeRebuildsTheReadoutMenuInItsOrder) {
  static PHRASE FIRST = {"Bravo", "Zulu", "Bravo", "Bravo", "Bravo", "Bravo", "Bravo", "Bravo",
                         "Bravo", "Bravo", "Bravo", "Bravo", "Bravo", "Bravo", "Bravo", "Bravo",
                         "Bravo", "Bravo", "Bravo", "Bravo", "Bravo", "Bravo"};
  static PHRASE SECOND = {"Zulu", "Bravo", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu",
                          "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu", "Zulu"};
  Descriptor(MAKE_FCID("BONE"), KEY_IDEP, FIRST);
  Descriptor(MAKE_FCID("BTWO"), KEY_IDEP, SECOND);
  test_settings::Set(KEY_SLNG, 0);
  Start();
  test_settings::Set(KEY_SLNG, LANGUAGE_RUSSIAN);
  Sync();
  EXPECT_TRUE(Menus().empty()) << "not followed before the system runs";
  test_settings::Set(KEY_SLNG, 0);
  Command(CMD_ID_RUN_SYSTEM);
  std::vector<MENU_REQUEST> v = Menus();
  const MENU_REQUEST* p = Find(v, true, "Readout 1");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->au32Values, (std::vector<U32>{MAKE_FCID("BONE"), 0, MAKE_FCID("BTAW"), MAKE_FCID("BTWO")}));

  test_settings::Set(KEY_SLNG, LANGUAGE_DANISH);
  Sync();
  v = Menus();
  EXPECT_EQ(Count(v, false, "Readout"), 5u) << "the old rows go";
  EXPECT_NE(Find(v, true, "Select Readouts"), nullptr);
  p = Find(v, true, "Readout 3");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->au32Values, (std::vector<U32>{MAKE_FCID("BTWO"), 0, MAKE_FCID("BTAW"), MAKE_FCID("BONE")}))
      << "Bravo, Off, Timer, Zulu in Danish";
  EXPECT_EQ(std_11x14_font_def_ptr.load(), &tolvex_11x14_font_def);
  test_settings::Set(KEY_SLNG, LANGUAGE_RUSSIAN);
  Sync();
  EXPECT_EQ(std_11x14_font_def_ptr.load(), &tolvex_11x14_Cro_Rus_font_def);
}

// While an NMEA 2000 view is current the readout rows stay out, through
// further rebuilds, until another view is current and the menu is rebuilt.
TEST_F(InfoTask, NmeaTwoThousandViewKeepsTheReadoutsOut) {
  Start();
  Command(CMD_ID_RUN_SYSTEM);
  (void)Menus();
  test_settings::Set(KEY_CVEW, NMEA2K_GAGUE_VIEW);
  test_settings::Set(KEY_SLNG, LANGUAGE_DANISH);
  Sync();
  std::vector<MENU_REQUEST> v = Menus();
  EXPECT_EQ(Count(v, false, "Readout"), 5u);
  EXPECT_EQ(Count(v, true, "Readout"), 0u) << "that view brings its own readout menu";
  test_settings::Set(KEY_SLNG, LANGUAGE_DUTCH);
  Sync();
  EXPECT_TRUE(Menus().empty()) << "still out: nothing to do";
  SignalReadoutsChanged();
  EXPECT_TRUE(Menus().empty());
  test_settings::Set(KEY_CVEW, SONAR_VIEW_PRIORITY);
  SignalReadoutsChanged();
  v = Menus();
  EXPECT_EQ(Count(v, false, "Readout"), 5u);
  EXPECT_EQ(Count(v, true, "Readout"), 5u) << "back with the next rebuild";
}

// Semaphore 113 rebuilds the menu with the descriptors that exist now; before
// the system runs it is not followed.
TEST_F(InfoTask, NewDescriptorsAppearAfterSemaphore113) {
  Start();
  SignalReadoutsChanged();
  EXPECT_TRUE(Menus().empty());
  Command(CMD_ID_RUN_SYSTEM);
  const MENU_REQUEST* p = nullptr;
  std::vector<MENU_REQUEST> v = Menus();
  p = Find(v, true, "Readout 5");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->au32Values, (std::vector<U32>{0, MAKE_FCID("BTAW")}));
  Descriptor(KEY_BSPD, KEY_ISPD, PHRASE_Speed);
  SignalReadoutsChanged();
  v = Menus();
  p = Find(v, true, "Readout 5");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->au32Values, (std::vector<U32>{0, MAKE_FCID("BSPD"), MAKE_FCID("BTAW")}));
}

// The palette follows SPAL once the system runs.
TEST_F(InfoTask, PaletteChangeReloadsTheReadoutColours) {
  test_settings::Set(KEY_SPAL, 1);
  Start();
  test_settings::Set(KEY_SPAL, 2);
  Sync();
  EXPECT_EQ(gCOLOR_pcolColorTable[T_INFO_COLOR_BACKGROUND], 0xFFFF) << "not followed before the system runs";
  Command(CMD_ID_RUN_SYSTEM);
  test_settings::Set(KEY_SPAL, 2);
  test_settings::Set(KEY_SPAL, 3);
  Sync();
  EXPECT_EQ(gCOLOR_pcolColorTable[T_INFO_COLOR_BACKGROUND], 0x0000);
  EXPECT_EQ(T_INFO_u8ConvertAlphaVector(0x30201), 0x03);
  test_settings::Set(KEY_SPAL, 2);
  Sync();
  const COLOR aBlue[4] = {0x2815, 0x7BFF, 0x8C94, 0xFFFF};
  EXPECT_TRUE(std::equal(aBlue, aBlue + 4, gCOLOR_pcolColorTable + T_INFO_COLOR_BACKGROUND));
}

// Once a second, after run-system: the blink phase toggles, a frame is asked
// for, and the alarm manager's countdown is checked (a countdown that ran
// out shows its expiry without anyone else looking).
TEST_F(InfoTask, EverySecondTheBlinkTogglesAndTheCountdownIsChecked) {
  T_ALARM_vSetClock(u32AlarmClock);
  g_u32AlarmClock = 100000;
  test_settings::Set(KEY_STAW, 2);
  T_ALARM_vTimerStart();
  T_ALARM_vStartTimer();
  ASSERT_TRUE(T_ALARM_sTimerState().bRunning);
  g_u32AlarmClock = 103000;
  Start();
  while (L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0) == lsSUCCESS) {
  }
  const BOOLEAN bBlink = T_INFO_bBlinkState();
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 1500), -lsTIMEOUT) << "no timer before run-system";
  EXPECT_EQ(T_INFO_bBlinkState(), bBlink);
  EXPECT_TRUE(T_ALARM_sTimerState().bRunning);
  Command(CMD_ID_RUN_SYSTEM);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 5000), lsSUCCESS);
  EXPECT_TRUE(WaitFor([bBlink] { return T_INFO_bBlinkState() != bBlink; }, 5000));
  EXPECT_TRUE(WaitFor([] { return T_ALARM_sTimerState().bExpiryShown != FALSE; }, 5000));
  EXPECT_FALSE(T_ALARM_sTimerState().bRunning);
}

}  // namespace
