// Transducer enabling: the walks over the event tables leave exactly the
// views and menu items of the transducers and sources in use, as the view and
// menu tasks would hold them (a table over transducer id and source mask);
// the jigging item, the disconnect and the per-transducer members' own rules
// (a second table).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>

#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "history_fixture.h"
#include "menu_registry.h"
#include "sonar/u_ping.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_enable.h"
#include "sonar_view/s_transducer_menus.h"
#include "sonar_view/t_n_history_enhance.h"

namespace {

using namespace history_test;
using sonar_registry::REGISTRY;
using Items = std::set<std::string>;

struct PANE {
  LAYER_ID v;
  SPLIT_WINDOW_TYPE s;
};
// The views whose express menus carry the sonar items.
const std::vector<PANE> k2D = {{SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
                               {SONAR_FLASHER_PRIORITY, SPLIT_FULL_WINDOW},
                               {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
                               {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW},
                               {MEGA_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
                               {SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
                               {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW},
                               {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
                               {SONAR_3D_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
                               {PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}};
const std::vector<PANE> kSide = {{SONAR_SIDEVIEW, SPLIT_FULL_WINDOW},
                                 {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW}};
const std::vector<PANE> kDown = {{PLUMBSCOPE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
                                 {PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
                                 {CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}};

std::string P(PANE p) { return sonar_registry::Pane(p.v, p.s); }

// One express item on each pane of the lists, but those of view eSkip.
Items Hot(std::initializer_list<const std::vector<PANE>*> lists, const std::string& sTitle,
          LAYER_ID eSkip = NO_VIEW_PRIORITY) {
  Items s;
  for (const auto* pList : lists) {
    for (PANE p : *pList) {
      if (p.v != eSkip) s.insert(P(p) + "/" + sTitle);
    }
  }
  return s;
}

Items Join(std::initializer_list<Items> parts) {
  Items s;
  for (const Items& p : parts) s.insert(p.begin(), p.end());
  return s;
}

// What each member leaves registered on this model outside super-user mode.
const Items kView2D = {"layer 49", "layer 210"};
const Items kViewZoom = {"layer 50", "layer 219"};
const Items kViewDual = {"layer 51", "layer 218"};
const Items kViewPlumbscope = {"layer 39", "layer 220"};
const Items kViewQuad = {"layer 46", "layer 211"};
const Items kViewPlumbscope2D = {"layer 41/2", "layer 41/3", "layer 222"};
const Items kNoiseFilter = {"Sonar/Noise Filter"};
const Items kBeamSelect = {"Sonar/Beam Select"};
Items Lower() { return Join({{"Sonar/Max Depth"}, Hot({&k2D, &kDown}, "Lower Range")}); }
Items Upper() { return Hot({&k2D, &kDown}, "Upper Range", SONAR_ZOOM_VIEW_PRIORITY); }
// The rows for every transducer of the down-looking table.
const Items kEvery2D =
    Join({kView2D,
          kViewZoom,
          {"Alarms/Fish ID Alarm", "Alarms/Depth Alarm", "Sonar/Fish ID Sensitivity", "Sonar/Pisceon",
           "Sonar/Bottom View", "Sonar/Surface Clutter", "Sonar/Dunmore", "Sonar/Nowscan Window", "Setup/Depth Offset",
           "Sonar/Zoom Width", "Sonar/Sonar Colors", "Sonar/Color Bar", "50.1/Bottom Lock"}});
// The composite rows for every transducer.
const Items kEveryComposite = Join({Hot({&k2D}, "Sensitivity"),
                                    Hot({&k2D, &kSide, &kDown}, "Chart Speed", SONAR_FLASHER_PRIORITY),
                                    {"Sonar/Depth Lines", "Sonar/Water Type", "Sonar/Temperature Graph"}});
Items ExpressMenus() {
  Items s;
  for (const auto* pList : {&k2D, &kSide, &kDown}) {
    for (PANE p : *pList) s.insert("express " + P(p));
  }
  return s;
}
// The "Sonar" tab's own items, set up when a transducer is first connected.
Items Fixed(bool bImagingFrequency) {
  Items s = Join({{"tab Sonar", "Sonar/Connected Transducer"}, ExpressMenus()});
  if (bImagingFrequency) s.insert("Sonar/Imaging Frequency");
  return s;
}
const Items kDownImaging = Join({kViewPlumbscope,
                                 Hot({&kSide}, "FK Colors"),
                                 Hot({&kDown}, "PK Colors"),
                                 {"Sonar/PK Colors"},
                                 Hot({&kDown}, "PK Enhance"),
                                 Hot({&kDown}, "Down Sensitivity"),
                                 {"Sonar/455kHz Sensitivity"}});

class TransducerEnable : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    REGISTRY::Attach();
  }
  // The history task's walk for a selection.
  static void Walk(U8 u8Transducer, U32 u32Sources) {
    Set(KEY_YST1, u8Transducer);
    if (u32Sources & 2u) Set(KEY_YST2, u8Transducer);
    S_TRANSDUCER_vEnable(TRUE);
    if (u32Sources & 1u) S_TRANSDUCER_v2DEnable(u8Transducer);
    const U8 u8Imaging = (u32Sources & 6u) != 0 ? u8Transducer : 0;
    if (u8Imaging != 0) S_TRANSDUCER_vImagingEnable(u8Imaging);
    S_TRANSDUCER_vCompositeEnable(u8Imaging, u32Sources);
  }
  REGISTRY m_r;
};

TEST_F(TransducerEnable, RegisteredItemsAreThoseOfTheRowsInUse) {
  struct CASE {
    U8 u8Transducer;
    U32 u32Sources;
    Items expected;
    U32 u32Lf;  // CSFL written by the rows, 0: none
  };
  const CASE aCases[] = {
      {4, 0x1,
       Join({Fixed(true),
             kEvery2D,
             Lower(),
             Upper(),
             kNoiseFilter,
             kViewDual,
             kBeamSelect,
             {"Sonar/50kHz Sensitivity"},
             kEveryComposite}),
       50},
      // YST2 names a transducer without an imaging frequency to choose.
      {2, 0x7,
       Join({Fixed(false),
             kEvery2D,
             kViewDual,
             kBeamSelect,
             {"Sonar/83kHz Sensitivity"},
             Lower(),
             Upper(),
             kNoiseFilter,
             {"Sonar/455kHz Sensitivity"},
             kViewQuad,
             {"46.1/Quad Layout"},
             kEveryComposite}),
       83},
      {15, 0x3,
       Join({Fixed(true),
             kEvery2D,
             kViewDual,
             kBeamSelect,
             Lower(),
             Upper(),
             kNoiseFilter,
             kDownImaging,
             kEveryComposite,
             kViewPlumbscope2D,
             {"Sonar/Digital Depth Source"}}),
       0},
      // The down-looking source alone: the composite rows of 15 need 2D too.
      {15, 0x2, Join({Fixed(true), kDownImaging, kEveryComposite}), 0},
      // A transducer without rows of its own.
      {12, 0x1, Join({Fixed(true), kEvery2D, kEveryComposite}), 0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(std::to_string(c.u8Transducer) + " with sources " + std::to_string(c.u32Sources));
    H_DATABASE_vDeleteEntry(KEY_CSFL);
    Walk(c.u8Transducer, c.u32Sources);
    m_r.Read();
    for (const std::string& s : c.expected) EXPECT_TRUE(m_r.Has(s)) << "missing " << s;
    for (const std::string& s : m_r.items) EXPECT_EQ(c.expected.count(s), 1u) << "extra " << s;
    EXPECT_EQ(Get(KEY_CSFL, 0), c.u32Lf);
    EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(0), (c.u32Sources & 1u) ? c.u8Transducer : 0);
    EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(1), (c.u32Sources & 6u) ? c.u8Transducer : 0);
    // The next case starts from a withdrawn unit; the express menus stay,
    // empty, as nothing removes a view's express menu.
    S_TRANSDUCER_vEnable(FALSE);
    m_r.Read();
    for (const std::string& s : m_r.items) EXPECT_EQ(s.rfind("express ", 0), 0u) << s;
  }
}

// A later enable while a transducer stays connected only withdraws the rows,
// so that the new selection's enables leave exactly its own items.
TEST_F(TransducerEnable, ChangingTheTransducerKeepsTheTabAndSwapsTheRows) {
  Walk(4, 0x1);
  m_r.Read();
  Walk(1, 0x1);
  m_r.Read();
  EXPECT_EQ(m_r.Count("+tab Sonar"), 0);
  EXPECT_EQ(m_r.Count("-tab Sonar"), 0);
  EXPECT_FALSE(m_r.Has("Sonar/50kHz Sensitivity"));
  EXPECT_TRUE(m_r.Has("Sonar/83kHz Sensitivity"));
  EXPECT_EQ(Get(KEY_CSFL), 83u);
  // The walk withdrew every row before it enabled any: in each task's
  // mailbox every removal comes before the first filing.
  for (bool bLayers : {true, false}) {
    bool bAdded = false;
    for (const std::string& e : m_r.log) {
      if ((e.find("layer") != std::string::npos) != bLayers) continue;
      bAdded = bAdded || e[0] == '+';
      EXPECT_FALSE(bAdded && e[0] == '-') << e;
    }
  }
  EXPECT_GT(m_r.u32Removals, 0u);
}

TEST_F(TransducerEnable, DisconnectTwiceWithdrawsEverythingBothTimes) {
  Walk(2, 0x7);
  S_TRANSDUCER_vEnable(FALSE);
  m_r.Read();
  EXPECT_EQ(m_r.items, ExpressMenus());
  EXPECT_EQ(m_r.Count("-tab Sonar"), 1);
  S_TRANSDUCER_vEnable(FALSE);
  m_r.Read();
  EXPECT_EQ(m_r.u32Registrations, 0u);
  EXPECT_EQ(m_r.Count("-tab Sonar"), 1);
  EXPECT_GT(m_r.u32Removals, 100u) << "every row is called with FALSE again";
  EXPECT_EQ(S_TRANSDUCER_u8CurrentTransducer(0), 0);
  // Connected again: the tab is set up anew.
  Walk(1, 0x1);
  m_r.Read();
  EXPECT_EQ(m_r.Count("+tab Sonar"), 1);
}

TEST_F(TransducerEnable, JiggingItemOnceOnTheTenViews) {
  const std::vector<PANE> aJiggingViews = {
      {SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},   {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
      {SONAR_FLASHER_PRIORITY, SPLIT_FULL_WINDOW},          {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
      {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW},         {MEGA_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
      {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},     {SONAR_3D_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
      {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW}, {PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}};
  const Items kJigging = Hot({&aJiggingViews}, "Jigging Mode");
  struct STEP {
    U32 u32Transducer2D, u32Side;
    bool bOffered;
    U32 u32Sent;
  };
  Set(KEY_YJIG, TRUE);
  for (const STEP& s : {STEP{2, 10, true, 10}, STEP{2, 10, true, 0}, STEP{4, 10, false, 10}, STEP{9, 5, true, 10},
                        STEP{2, 0, false, 10}, STEP{2, 0, false, 0}}) {
    SCOPED_TRACE(std::to_string(s.u32Transducer2D) + ", " + std::to_string(s.u32Side));
    vMenuJigging(s.u32Transducer2D, s.u32Side);
    m_r.Read();
    EXPECT_EQ(m_r.u32Registrations + m_r.u32Removals, s.u32Sent);
    for (const std::string& i : kJigging) EXPECT_EQ(m_r.Has(i), s.bOffered) << i;
  }
  // Withdrawn with no client on this unit's side picture: jigging ends.
  EXPECT_EQ(Get(KEY_YJIG), 0u);
  const auto& d = m_r.descriptors.at("49.1/Jigging Mode");
  EXPECT_EQ(d.parameters.selectionBox.FourCharId, KEY_YJIG);
}

TEST_F(TransducerEnable, ImagingFrequencyByTransducer) {
  struct CASE {
    U32 u32Transducer;
    const char* pcSecond;  // null: the item is removed
    FOURCHARID fcidSecond;
  };
  for (const CASE& c : {CASE{10, "800kHz", KEY_SSF5}, CASE{17, "800kHz", KEY_SSF5}, CASE{5, "262kHz", KEY_SSF3},
                        CASE{2, nullptr, 0}, CASE{19, nullptr, 0}}) {
    vMenuSideScanFrequency(c.u32Transducer);
    m_r.Read();
    EXPECT_EQ(m_r.Has("Sonar/Imaging Frequency"), c.pcSecond != nullptr) << c.u32Transducer;
    if (c.pcSecond == nullptr) {
      EXPECT_EQ(m_r.Count("-Sonar/Imaging Frequency"), 1) << c.u32Transducer;
      continue;
    }
    const M_SELECTION_BOX_PARAMETERS& s = m_r.descriptors.at("Sonar/Imaging Frequency").parameters.selectionBox;
    EXPECT_EQ(s.FourCharId, KEY_YSSF);
    ASSERT_EQ(s.numberSelections, 2u);
    EXPECT_STREQ((*s.pSelectionList[0])[0], "455kHz");
    EXPECT_EQ(s.pSelectionValueArray[0], KEY_SSF4);
    EXPECT_STREQ((*s.pSelectionList[1])[0], c.pcSecond) << c.u32Transducer;
    EXPECT_EQ(s.pSelectionValueArray[1], c.fcidSecond);
  }
}

TEST_F(TransducerEnable, TransducerSelectorListsTheSupportedOnesDownLookingFirst) {
  Set(KEY_YST3, 0);
  S_TRANSDUCER_vEnable(TRUE);
  m_r.Read();
  const M_SELECTION_BOX_PARAMETERS& s = m_r.descriptors.at("Sonar/Connected Transducer").parameters.selectionBox;
  EXPECT_EQ(s.FourCharId, KEY_SSTS);
  ASSERT_EQ(s.numberSelections, 6u);
  const U32 aIds[] = {15, 17, 4, 1, 2, 18};
  for (U32 i = 0; i < 6; ++i) {
    EXPECT_EQ(s.pSelectionValueArray[i], aIds[i]);
    EXPECT_EQ(s.pSelectionList[i], S_TRANSDUCER_pasGetTransducerName(static_cast<U8>(aIds[i])));
  }
  // YST2 unset and YST3 0: no imaging transducer, no frequency selector.
  EXPECT_FALSE(m_r.Has("Sonar/Imaging Frequency"));
}

TEST_F(TransducerEnable, RemoteDepthSensorAlarmAndReadout) {
  Clear(SEMA_INFOBOX_UPDATE);
  S_TRANSDUCER_vRemoteDepthSensorFound(TRUE);
  m_r.Read();
  EXPECT_TRUE(m_r.Has("Alarms/Remote Depth Alarm"));
  const M_SLIDER_PARAMETERS& s = m_r.descriptors.at("Alarms/Remote Depth Alarm").parameters.slider;
  EXPECT_EQ(s.FourCharId, KEY_CRDA);
  EXPECT_STREQ((*s.pCtrlTextLeft)[0], "Off");
  EXPECT_EQ(s.pLimits[1].Units, U_METRES);
  EXPECT_FLOAT_EQ(s.pLimits[1].fIncrement, 0.5f);
  EXPECT_EQ(Get(KEY_BDER), KEY_IDER);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_INFOBOX_UPDATE, 0), lsSUCCESS);
  S_TRANSDUCER_vRemoteDepthSensorFound(FALSE);
  m_r.Read();
  EXPECT_FALSE(m_r.Has("Alarms/Remote Depth Alarm"));
  EXPECT_EQ(Get(KEY_BDER, 7), 7u) << "the readout's entry is gone";
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_INFOBOX_UPDATE, 0), lsSUCCESS);
}

// The rotating unit withdraws the composite rows that need a source it
// cannot give: with its source local and the side picture from it, the rows
// needing the side-looking source.
TEST_F(TransducerEnable, RotatingUnitWithdrawsRowsItCannotFeed) {
  Walk(10, 0x5);
  m_r.Read();
  ASSERT_TRUE(m_r.Has("layer 52/2"));
  ASSERT_TRUE(m_r.Has("layer 41/2"));
  Set(KEY_YST3, 16);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, SONAR_SOURCE_ORB);
  S_TRANSDUCER_vCompositeEnable(16, 0xC);
  m_r.Read();
  EXPECT_FALSE(m_r.Has("layer 52/2"));
  EXPECT_FALSE(m_r.Has("layer 41/2"));
  EXPECT_TRUE(m_r.Has("49.1/Sensitivity"));
  // Not local and not the side-looking transducer either: nothing withdrawn.
  Walk(10, 0x5);
  Set(KEY_YST3, 10);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, SONAR_SOURCE_ORB);
  m_r.Read();
  S_TRANSDUCER_vCompositeEnable(16, 0xC);
  m_r.Read();
  EXPECT_EQ(m_r.u32Removals, 0u);
}

// ---- the members' own rules ----

struct MEMBER_CASE {
  const char* pcName;
  std::function<void()> fnSetUp;
  std::function<void()> fnAct;
  std::function<void(const REGISTRY&)> fnCheck;
};

TEST_F(TransducerEnable, MemberRules) {
  auto super = [](BOOLEAN b) { (void)H_DATABASE_bUpdateValueBoolean(KEY_SMSU, b, P_NORMAL); };
  const MEMBER_CASE aCases[] = {
      {"lower range 240 ft sets 75 m, removing any sets 100 m", [] {}, [] { vMenuLowerRange240ft(TRUE); },
       [](const REGISTRY& r) {
         EXPECT_FLOAT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 75.0f);
         const auto& s = r.descriptors.at("Sonar/Max Depth").parameters.slider;
         EXPECT_STREQ((*s.pCtrlTextLeft)[0], "Auto");
         EXPECT_FLOAT_EQ(s.pLimits[0].fMaximum, 240.0f);
         EXPECT_EQ(s.pLevels[1].Units, U_METRES);
         EXPECT_FLOAT_EQ(s.pLevels[1].fStep2, 45.0f);
         vMenuLowerRange3280ft(FALSE);
         EXPECT_FLOAT_EQ(S_TRANSDUCER_fMaximumDepthRangeMetres(), 100.0f);
       }},
      {"the zoom view offers Lower Range but never Upper Range", [] {},
       [] {
         vMenuLowerRange1500ft(TRUE);
         vMenuUpperRange1500ft(TRUE);
       },
       [](const REGISTRY& r) {
         EXPECT_TRUE(r.Has("50.1/Lower Range"));
         EXPECT_FALSE(r.Has("50.1/Upper Range"));
         EXPECT_TRUE(r.Has("49.1/Upper Range"));
         EXPECT_EQ(r.Count("+50.1/Upper Range"), 0);
       }},
      {"the flasher has no Chart Speed, its removal is sent all the same", [] {},
       [] {
         vMenuChartSpeed(TRUE);
         vMenuChartSpeed(FALSE);
       },
       [](const REGISTRY& r) {
         EXPECT_EQ(r.Count("+55.1/Chart Speed"), 0);
         EXPECT_EQ(r.Count("-55.1/Chart Speed"), 1);
         EXPECT_EQ(r.Count("+47.1/Chart Speed"), 1);
       }},
      {"depth and fish alarms leave the Alarms tab", [] {},
       [] {
         vMenuDepthAlarm(TRUE);
         vMenuFishAlarm(TRUE);
         vMenuDepthAlarm(FALSE);
         vMenuFishAlarm(FALSE);
       },
       [](const REGISTRY& r) {
         EXPECT_EQ(r.Count("-Alarms/Depth Alarm"), 1);
         EXPECT_EQ(r.Count("-Alarms/Fish ID Alarm"), 1);
         EXPECT_TRUE(r.items.empty());
       }},
      {"/LF Adj leaves in super-user mode", [&] { super(TRUE); },
       [] {
         vMenuLFFrequency(TRUE);
         vMenuLFFrequency(FALSE);
       },
       [](const REGISTRY& r) {
         EXPECT_EQ(r.log, (std::vector<std::string>{"+Sonar//LF Adj", "-Sonar//LF Adj"}));
       }},
      {"/LF Adj outside super-user mode: nothing registered or removed", [&] { super(FALSE); },
       [] {
         vMenuLFFrequency(TRUE);
         vMenuLFFrequency(FALSE);
       },
       [](const REGISTRY& r) { EXPECT_TRUE(r.log.empty()); }},
      {"side-scan settings of transducer 10 on this model are those of 9", [&] { super(TRUE); },
       [] { vMenuSideScanSettingsAll(TRUE, 10); },
       [](const REGISTRY& r) {
         EXPECT_TRUE(r.Has("Side View/TVG Adjust"));
         EXPECT_TRUE(r.Has("Side View//462kHz Adj"));
         EXPECT_FALSE(r.Has("Side View//800kHz Adj"));
         EXPECT_TRUE(r.Has("47.1/FK Colors"));
         EXPECT_TRUE(r.Has("Sonar/PK Colors"));
         EXPECT_EQ(r.Count("+Sonar/PK Colors"), 3) << "once per Plumbscope view, replacing itself";
       }},
      {"dual-beam view of a 200 kHz transducer: nothing", [] { Set(KEY_YST1, 7); }, [] { vViewDualBeamScreen(TRUE); },
       [](const REGISTRY& r) { EXPECT_TRUE(r.log.empty()); }},
      {"FK Range of the rotating unit has no Auto end", [] { Set(KEY_YST3, 16); }, [] { vMenuSideScanRange(TRUE); },
       [](const REGISTRY& r) {
         EXPECT_EQ(r.descriptors.at("47.1/FK Range").parameters.slider.pCtrlTextLeft, nullptr);
       }},
      {"FK Range of a side-scan transducer starts at Auto", [] { Set(KEY_YST3, 5); }, [] { vMenuSideScanRange(TRUE); },
       [](const REGISTRY& r) {
         const auto& s = r.descriptors.at("52.3/FK Range").parameters.slider;
         EXPECT_STREQ((*s.pCtrlTextLeft)[0], "Auto");
         EXPECT_EQ(s.FourCharId, KEY_YSSR);
         EXPECT_FLOAT_EQ(s.pLimits[0].fMaximum, 360.0f);
       }},
      {"super-user extras only in super-user mode, removed once", [&] { super(TRUE); },
       [&] {
         vMenuSuperUserExtras(TRUE);
         super(FALSE);
         vMenuSuperUserExtras(TRUE);
         vMenuSuperUserExtras(FALSE);
       },
       [](const REGISTRY& r) {
         EXPECT_EQ(r.u32Registrations, 10u);
         EXPECT_EQ(r.Count("-Sonar/Nowscan Mode"), 1);
         EXPECT_EQ(r.u32Removals, 11u);
         EXPECT_TRUE(r.items.empty());
       }},
      {"PK Enhance and Down Sensitivity on each Plumbscope view, in that order", [] {},
       [] { vMenuSideScanGrayscaleAdjustAllSideViews(TRUE); },
       [](const REGISTRY& r) {
         EXPECT_EQ(r.log,
                   (std::vector<std::string>{"+39.1/PK Enhance", "+39.1/Down Sensitivity", "+41.3/PK Enhance",
                                             "+41.3/Down Sensitivity", "+33.2/PK Enhance", "+33.2/Down Sensitivity"}));
         const M_ACTION_PARAMETERS& a = r.descriptors.at("39.1/PK Enhance").parameters.action;
         EXPECT_EQ(a.pt2Function, T_N_HISTORY_vCreatePkEnhanceDialog);
         EXPECT_FALSE(a.confirm);
       }},
      {"the 200 kHz beam selector of transducer 17 offers 83 kHz", [] { Set(KEY_YST1, 17); },
       [] { vMenuBeam200kHzSelect(TRUE); },
       [](const REGISTRY& r) {
         const auto& s = r.descriptors.at("Sonar/Beam Select").parameters.selectionBox;
         ASSERT_EQ(s.numberSelections, 2u);
         EXPECT_STREQ((*s.pSelectionList[1])[0], "83kHz");
         EXPECT_EQ(s.pSelectionValueArray[1], 0u);
       }},
  };
  for (const MEMBER_CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    m_r = REGISTRY{};
    c.fnSetUp();
    c.fnAct();
    m_r.Read();
    c.fnCheck(m_r);
  }
}

}  // namespace
