// The chart info task: the chart offset, the nearest port, tide and current
// station over two port tables, the nearest target vessel, the INFO action
// and the "Port Info" selections, the menus and the task's own loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "../instruments/ais/ais_encoder.h"
#include "chart/t_chart_infopage.h"
#include "chart/t_chart_infopage_int.h"
#include "chart/t_chart_infotask.h"
#include "chart/t_chart_pinfo.h"
#include "chart/t_chart_readb.h"
#include "chart/u_chart_cache.h"
#include "chartlib/nv_conv.h"
#include "generated/g_language.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_chart_info_phrases.h"
#include "instruments/ais/t_nmea_ais.h"
#include "land_chart.h"
#include "menu_mail.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_ais_menu.h"
#include "navscreens/t_nav_ais_list.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_settings.h"
#include "test_jpeg.h"
#include "test_support.h"
#include "test_wait.h"
#include "tides/tc_tides_standin.h"

namespace {

using namespace T_CHART_INFO_PHRASES;

bool Signalled(SEMA s) { return L_SEMA_WaitTicks(s, 0) == lsSUCCESS; }
void ClearClicks() {
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
}

// One message of mailbox 33, as a plain record.
struct REQUEST {
  CMD_ID eCmd = CMD_ID_INVALID_ID;
  U32 u32Selection = 0;  // menus; the request's type
  POINT ptMM{};
  POSITION pos{};
  BOOLEAN bIsPortPos = FALSE;
};

std::vector<REQUEST> Requests() {
  std::vector<REQUEST> v;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_CHART_INFO))) {
    REQUEST r;
    r.eCmd = p->Cmd;
    if (p->Cmd == CMD_ID_CHART_INFO_REQUEST) {
      const auto* m = reinterpret_cast<const MSG_CHART_INFO_REQUEST*>(p);
      r.u32Selection = m->request_type;
      r.ptMM = m->ptMM;
      r.pos = m->pos;
      r.bIsPortPos = m->bIsPortPos;
    } else if (p->Cmd == CMD_ID_CHART_INFO_MENU) {
      r.u32Selection = reinterpret_cast<const MSG_CHART_INFO_MENU*>(p)->selection;
    } else if (p->Cmd == CMD_ID_PORT_INFO_MENU) {
      r.u32Selection = reinterpret_cast<const MSG_PORT_INFO_MENU*>(p)->selection;
    }
    H_MEMORY_vDumpMail(&p->msghdr);
    v.push_back(r);
  }
  return v;
}

POSITION Degrees(POINT pt) {
  POSITION pos{};
  EXPECT_EQ(nv_MeterToDegr(&pt, &pos), NV_OK);
  return pos;
}

class ChartInfoTask : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vInitChartImages();
    test_land_chart::Load(m_slots);
    T_NAV_ALARM_vReset();
    T_NMEA_vInitAisPool();
    ASSERT_TRUE(m_menus.Install());
    (void)Requests();
    ClearClicks();
    m_apFirst.assign(T_CHART_READB_LIST_SIZE, nullptr);
    m_apSecond.assign(T_CHART_READB_LIST_SIZE, nullptr);
  }
  void TearDown() override {
    (void)TEST_bEndTasks();
    T_NAV_INFO_vReset(0);
    T_NAV_INFO_vSetPortTables(nullptr);
    TC_STANDIN_vSetFails(FALSE);
    T_NMEA_vInitAisPool();
    (void)Requests();
    U_CHART_CACHE_vCloseAllChartFiles();
  }
  // The sites as the port table of chart slot k (k 0 is also the land
  // chart's port-services table, where the port at the cursor is found).
  void Table(size_t k, std::span<const BP_STANDIN_SITE> sites) {
    bp_ResetBPTable(&m_aTables[k]);
    BP_STANDIN_vSetSites(&m_aTables[k], sites);
    m_apFirst[k] = &m_aTables[k];
    if (k == 0) m_apSecond[0] = &m_aTables[0];
    m_tables = T_NAV_INFO_PORT_TABLES{m_apFirst, m_apSecond};
    T_NAV_INFO_vSetPortTables(&m_tables);
  }
  static void Fix(POINT pt) {
    test_settings::SetS(KEY_ILAT.id, pt.y);
    test_settings::SetS(KEY_ILON.id, pt.x);
  }
  static void Offset(S32 s32East, S32 s32North) {
    test_settings::SetS(KEY_SCON.id, s32East);
    test_settings::SetS(KEY_SCOT.id, s32North);
  }
  static void Select(INFO_MENU_SELECTION e) {
    MSG_CHART_INFO_MENU msg{};
    msg.header.Cmd = CMD_ID_CHART_INFO_MENU;
    msg.selection = e;
    T_CHART_INFO_vHandleChartInfoMenuSelection(&msg);
  }
  static void SelectPortInfo(PORT_INFO_MENU_SELECTION e) {
    MSG_PORT_INFO_MENU msg{};
    msg.header.Cmd = CMD_ID_PORT_INFO_MENU;
    msg.selection = e;
    T_CHART_INFO_vHandlePortInfoMenuSelection(&msg);
  }
  static void Cursor(POINT pt) {
    test_settings::SetS(KEY_ICLT.id, pt.y);
    test_settings::SetS(KEY_ICLN.id, pt.x);
    const POSITION pos = Degrees(pt);
    test_settings::SetF(KEY_ICTD.id, static_cast<float>(pos.lat));
    test_settings::SetF(KEY_ICND.id, static_cast<float>(pos.lon));
  }
  static POINT CursorPoint() { return POINT{test_settings::GetS(KEY_ICLN.id), test_settings::GetS(KEY_ICLT.id)}; }
  static void AddTarget(U32 u32Mmsi, POINT pt) {
    const POSITION pos = Degrees(pt);
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    std::string s = ais_encoder::PositionReport(u32Mmsi, pos.lat, pos.lon, 3.0, 90.0);
    ASSERT_EQ(T_NMEA_u32DecodeAis(s.data(), 0, 1000), AIS_SUCCESS);
  }

  TEST_LAKE_SLOTS m_slots;
  test_menu::REGISTRATIONS m_menus;
  BPTABLE m_aTables[2]{};
  std::vector<BPTABLE*> m_apFirst, m_apSecond;
  T_NAV_INFO_PORT_TABLES m_tables{};
  const POINT m_ptHere = test_land_chart::HERE;
};

// ---- the chart offset ----

TEST_F(ChartInfoTask, ChartOffsetWrapsXAcross180AndKeepsYOffThePoles) {
  const struct {
    const char* pcWhat;
    bool bOffset;
    S32 s32East, s32North;
    POINT pt, ptApplied, ptRemoved;
  } aCases[] = {
      {"plain", true, 250, -400, {1000, 2000}, {1250, 1600}, {750, 2400}},
      {"past 180 east wraps west", true, 1000, 0, {20038000, 0}, {-20037600, 0}, {20037000, 0}},
      {"past 180 west wraps east", true, -1000, 0, {-20038000, 0}, {20037600, 0}, {-20037000, 0}},
      {"north is held at the chart pole, not on removal", true, 0, 500, {0, 15433000}, {0, 15433198}, {0, 15432500}},
      {"south likewise", true, 0, -500, {0, -15433000}, {0, -15433198}, {0, -15432500}},
      {"no offset keys: no offset", false, 0, 0, {5, 6}, {5, 6}, {5, 6}},
  };
  for (const auto& c : aCases) {
    H_DATABASE_vDeleteEntry(KEY_SCON.id);
    H_DATABASE_vDeleteEntry(KEY_SCOT.id);
    if (c.bOffset) Offset(c.s32East, c.s32North);
    POINT pt = c.pt;
    T_CHART_INFO_vApplyChartOffset(&pt);
    EXPECT_EQ(pt.x, c.ptApplied.x) << c.pcWhat;
    EXPECT_EQ(pt.y, c.ptApplied.y) << c.pcWhat;
    pt = c.pt;
    T_CHART_INFO_vRemoveChartOffset(&pt);
    EXPECT_EQ(pt.x, c.ptRemoved.x) << c.pcWhat;
    EXPECT_EQ(pt.y, c.ptRemoved.y) << c.pcWhat;
  }
  // One key alone counts as none.
  H_DATABASE_vDeleteEntry(KEY_SCOT.id);
  test_settings::SetS(KEY_SCON.id, 300);
  POINT pt{7, 8};
  T_CHART_INFO_vApplyChartOffset(&pt);
  EXPECT_EQ(pt.x, 7);
}

// ---- the nearest search ----

// A station east and one west of the boat whose rhumb distances compare
// exactly equal (the west one given to the later table).
S32 EqualDistanceStep(POINT ptBoat) {
  for (S32 d = 200; d < 2000; ++d) {
    double dEast = 0, dWest = 0;
    if (T_NAV_INFO_bDistanceNM(ptBoat, POINT{ptBoat.x + d, ptBoat.y}, &dEast) &&
        T_NAV_INFO_bDistanceNM(ptBoat, POINT{ptBoat.x - d, ptBoat.y}, &dWest) && dEast == dWest) {
      return d;
    }
  }
  return 0;
}

TEST_F(ChartInfoTask, NearestStationOverTwoTablesMovesTheCursorAndAsksForItsInformation) {
  const S32 d = EqualDistanceStep(m_ptHere);
  ASSERT_NE(d, 0);
  const POINT ptEast{m_ptHere.x + d, m_ptHere.y}, ptWest{m_ptHere.x - d, m_ptHere.y};
  const POINT ptNear{m_ptHere.x, m_ptHere.y + 100};
  const BP_STANDIN_SITE aFirst[] = {
      {TIDE_STATION, ptEast, "East Tide"},
      {CURRENT_STATION, POINT{m_ptHere.x + 2 * d, m_ptHere.y}, "Far Current"},
  };
  const BP_STANDIN_SITE aSecond[] = {
      {TIDE_STATION, ptWest, "West Tide"},
      {CURRENT_STATION, ptNear, "Near Current"},
      {PORT, POINT{m_ptHere.x, m_ptHere.y - 50}, "Nearest Of All"},
  };
  Table(0, aFirst);
  Table(1, aSecond);
  Fix(m_ptHere);
  test_settings::SetF(KEY_IHDG.id, 123.0f);
  const struct {
    const char* pcWhat;
    INFO_MENU_SELECTION e;
    POINT ptStation;
  } aCases[] = {
      {"a tie goes to the lower slot, other kinds of site are passed over", INFO_MENU_NEAREST_TIDE, ptEast},
      {"the nearer station of a later slot", INFO_MENU_NEAREST_CURRENT, ptNear},
  };
  for (const auto& c : aCases) {
    ClearClicks();
    Select(c.e);
    EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD)) << c.pcWhat;
    EXPECT_FALSE(Signalled(SEMA_KEYCLICK_BAD)) << c.pcWhat;
    EXPECT_EQ(CursorPoint().x, c.ptStation.x) << c.pcWhat;
    EXPECT_EQ(CursorPoint().y, c.ptStation.y) << c.pcWhat;
    EXPECT_EQ(test_settings::Get(KEY_ICAC.id), static_cast<U32>(TRUE)) << c.pcWhat;
    EXPECT_EQ(test_settings::GetF(KEY_ICHD.id), 123.0f) << c.pcWhat;
    const POSITION pos = Degrees(c.ptStation);
    EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ICTD.id), static_cast<float>(pos.lat)) << c.pcWhat;
    EXPECT_FLOAT_EQ(test_settings::GetF(KEY_ICND.id), static_cast<float>(pos.lon)) << c.pcWhat;
    EXPECT_TRUE(T_NAV_INFO_bIsActive()) << "the page opens for the station";
    const std::vector<REQUEST> v = Requests();
    ASSERT_EQ(v.size(), 1u) << c.pcWhat;
    EXPECT_EQ(v[0].eCmd, CMD_ID_CHART_INFO_REQUEST);
    EXPECT_EQ(v[0].u32Selection, static_cast<U32>(INFO_REQUEST_INFO));
    EXPECT_EQ(v[0].ptMM.x, c.ptStation.x) << c.pcWhat;
    EXPECT_EQ(v[0].ptMM.y, c.ptStation.y) << c.pcWhat;
    EXPECT_EQ(T_NAV_pLastNote(), nullptr) << c.pcWhat;
  }
}

TEST_F(ChartInfoTask, AnOffsetPushingTheBoatAcross180FindsTheStationOnTheOtherSide) {
  // The boat just west of 180 degrees; the offset moves its chart point past
  // it, where the chart's station lies. The cursor keys hold the station's
  // position without the offset, back on the boat's side.
  const POINT ptBoat{20038000, m_ptHere.y};
  Offset(1000, 0);
  const BP_STANDIN_SITE aFirst[] = {{TIDE_STATION, POINT{-20037500, m_ptHere.y}, "Date Line"}};
  const BP_STANDIN_SITE aSecond[] = {{TIDE_STATION, POINT{20000000, m_ptHere.y}, "Far West"}};
  Table(0, aFirst);
  Table(1, aSecond);
  Fix(ptBoat);
  Select(INFO_MENU_NEAREST_TIDE);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(CursorPoint().x, 20038100);
  EXPECT_EQ(CursorPoint().y, m_ptHere.y);
  const std::vector<REQUEST> v = Requests();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].ptMM.x, 20038100) << "the request carries the point without the offset";
}

TEST_F(ChartInfoTask, NothingFoundGivesTheSelectionsNoteAndTheBadClick) {
  const BP_STANDIN_SITE aPorts[] = {{PORT, m_ptHere, "Only A Port"}};
  Table(0, aPorts);
  const struct {
    const char* pcWhat;
    bool bFix;
    INFO_MENU_SELECTION e;
    const PHRASE* pNote;
    const PHRASE* pError;
  } aCases[] = {
      {"no fix", false, INFO_MENU_NEAREST_PORT, nullptr, &Fix_Required},
      {"no tide station", true, INFO_MENU_NEAREST_TIDE, &No_Tide_Station_Info, nullptr},
      {"no current station", true, INFO_MENU_NEAREST_CURRENT, &No_Current_Station_Info, nullptr},
      {"AIS not shown", true, INFO_MENU_NEAREST_VESSEL, &No_Target_Vessel_Info, nullptr},
  };
  for (const auto& c : aCases) {
    T_NAV_ALARM_vReset();
    H_DATABASE_vDeleteEntry(KEY_ILAT.id);
    H_DATABASE_vDeleteEntry(KEY_ILON.id);
    H_DATABASE_vDeleteEntry(KEY_ICLT.id);
    if (c.bFix) Fix(m_ptHere);
    ClearClicks();
    Select(c.e);
    EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << c.pcWhat;
    EXPECT_EQ(T_NAV_pLastNote(), c.pNote) << c.pcWhat;
    EXPECT_EQ(T_NAV_pLastError(), c.pError) << c.pcWhat;
    EXPECT_FALSE(T_NAV_INFO_bIsActive()) << c.pcWhat << ": no page is left open";
    EXPECT_FALSE(test_settings::Has(KEY_ICLT.id)) << c.pcWhat << ": the cursor stays";
    EXPECT_TRUE(Requests().empty()) << c.pcWhat;
  }
  // No tables at all (no chart card): the same note.
  T_NAV_INFO_vSetPortTables(nullptr);
  U_CHART_CACHE_vCloseAllChartFiles();
  T_NAV_ALARM_vReset();
  Fix(m_ptHere);
  Select(INFO_MENU_NEAREST_TIDE);
  EXPECT_EQ(T_NAV_pLastNote(), &No_Tide_Station_Info);
  EXPECT_FALSE(T_NAV_INFO_bIsActive());
}

TEST_F(ChartInfoTask, AChartReadErrorDuringTheSearchEndsItWithTheNoteAndNoLockHeld) {
  const BP_STANDIN_SITE aSites[] = {{TIDE_STATION, m_ptHere, "Unreadable"}};
  Table(0, aSites);
  // The table's chart file slot holds no file: its reads fail.
  m_aTables[0].s32ChartId = T_CHART_READB_LIST_SIZE - 1;
  Fix(m_ptHere);
  Select(INFO_MENU_NEAREST_TIDE);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(T_NAV_pLastNote(), &No_Tide_Station_Info);
  EXPECT_FALSE(T_NAV_INFO_bIsActive()) << "the page it opened is closed";
  const TASK me = L_TASK_GetMyID();
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_NAV_INFO), me);
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_AIS_DATA), me);
}

// ---- the nearest target vessel ----

TEST_F(ChartInfoTask, NearestVesselEntryOnceAisIsHeardAndTheCursorGoesToTheTarget) {
  EXPECT_EQ(m_menus.Count(&NAV_TEXT::Nearest_Target_Vessel), 0u);
  T_NAV_vSetupAISMenuItems();
  const std::vector<test_menu::ITEM>& items = m_menus.Items();
  const auto it = std::find_if(items.begin(), items.end(),
                               [](const test_menu::ITEM& i) { return i.pName == &NAV_TEXT::Nearest_Target_Vessel; });
  ASSERT_NE(it, items.end());
  EXPECT_EQ(it->pInfoMenu, &NAV_TEXT::Chart_Info);
  EXPECT_EQ(it->ePriority, MENU_NEAREST_VESSEL);
  EXPECT_EQ(it->eLevel, M_BASIC);
  EXPECT_FALSE(it->bConfirm);
  // The item's action posts the selection.
  ASSERT_NE(it->pfAction, nullptr);
  it->pfAction();
  std::vector<REQUEST> v = Requests();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].eCmd, CMD_ID_CHART_INFO_MENU);
  EXPECT_EQ(v[0].u32Selection, static_cast<U32>(INFO_MENU_NEAREST_VESSEL));

  // Far away targets are found too (no distance limit); the nearer one wins.
  test_settings::Set(KEY_SAIS.id, TRUE);
  AddTarget(211000001, POINT{m_ptHere.x, m_ptHere.y + 900000});
  AddTarget(211000002, POINT{m_ptHere.x, m_ptHere.y + 400000});
  Fix(m_ptHere);
  test_settings::SetF(KEY_IHDG.id, 45.0f);
  Select(INFO_MENU_NEAREST_VESSEL);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_BAD));
  // The cursor sits on the nearer target (its position as sent, within the
  // AIS report's resolution).
  EXPECT_NEAR(CursorPoint().x, m_ptHere.x, 2);
  EXPECT_NEAR(CursorPoint().y, m_ptHere.y + 400000, 2);
  EXPECT_EQ(T_NAV_pLastNote(), nullptr);
}

// A chart read failing while the page and AIS locks are held, as a deeper
// chart reader opening the target might hold them.
CHARTCONTEXT2 s_sBadRead{};
void OpenWithAFailingRead(const ais_DeviceInfo*) {
  (void)L_MUTEX_LockWait(RES_NAV_INFO);
  s_sBadRead = CHARTCONTEXT2{T_CHART_READB_LIST_SIZE - 1, 0xFFFFFFF0u, 0};
  (void)ch2_ReadByte(&s_sBadRead);
  ADD_FAILURE() << "the read should have unwound";
}

TEST_F(ChartInfoTask, AReadErrorWithTheAisAndPageLocksHeldReleasesThem) {
  test_settings::Set(KEY_SAIS.id, TRUE);
  AddTarget(211000003, m_ptHere);
  EXPECT_FALSE(T_CHART_INFO_bFindAisTarget(&m_ptHere, OpenWithAFailingRead));
  const TASK me = L_TASK_GetMyID();
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_NAV_INFO), me);
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_AIS_DATA), me);
  std::atomic<bool> bTaken{false};
  TEST_vRunAsTask(CHARTINFOTASK, [&] {
    const L_MUTEX_GUARD a(RES_AIS_DATA);
    const L_MUTEX_GUARD b(RES_NAV_INFO);
    bTaken = true;
  });
  EXPECT_TRUE(test_wait::WaitFor([&] { return bTaken.load(); }, 20000));
  // AIS hidden: nothing is looked for.
  test_settings::Set(KEY_SAIS.id, FALSE);
  EXPECT_FALSE(T_CHART_INFO_bHandleAisInfoMenu(&m_ptHere));
}

// ---- the INFO action and the "Port Info" selections ----

TEST_F(ChartInfoTask, InfoAtAPortWithAPilotBookOffersTwoItems) {
  BP_STANDIN_SITE aSites[] = {{PORT, m_ptHere, "Pilot Harbour"}};
  aSites[0].pcPilotFile = "\\p\\h.htm";
  Table(0, aSites);
  const POSITION pos = Degrees(m_ptHere);
  T_CHART_INFO_vHandlePortInfoMenu(&m_ptHere, &pos);
  const std::vector<test_menu::OPENING>& v = m_menus.Openings();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].pInfoMenu, &Port_Info);
  EXPECT_EQ(v[0].apItems, (std::vector<MENU_NAME>{&Port_Information, &Pilot_Book}));
  EXPECT_FALSE(T_NAV_INFO_bIsActive()) << "the menu decides what opens";
  EXPECT_TRUE(Requests().empty());
}

TEST_F(ChartInfoTask, InfoWithoutPilotBookOrPhotoFillsThePageForTheCallersPoint) {
  const BP_STANDIN_SITE aSites[] = {{PORT, m_ptHere, "Plain Harbour"}};
  Table(0, aSites);
  // The caller's point is without the offset; the port lies at the offset point.
  Offset(30, -40);
  const POINT ptCaller{m_ptHere.x - 30, m_ptHere.y + 40};
  const POSITION pos = Degrees(ptCaller);
  for (const char* pcWhat : {"a port without pilot book or photo", "away from ports"}) {
    T_CHART_INFO_vHandlePortInfoMenu(&ptCaller, &pos);
    EXPECT_TRUE(m_menus.Openings().empty()) << pcWhat;
    EXPECT_TRUE(T_NAV_INFO_bIsActive()) << pcWhat;
    EXPECT_FALSE(T_NAV_INFO_bIsPhotoPage()) << pcWhat;
    const std::vector<REQUEST> v = Requests();
    ASSERT_EQ(v.size(), 1u) << pcWhat;
    EXPECT_EQ(v[0].u32Selection, static_cast<U32>(INFO_REQUEST_INFO)) << pcWhat;
    EXPECT_EQ(v[0].ptMM.x, ptCaller.x) << pcWhat;
    EXPECT_EQ(v[0].ptMM.y, ptCaller.y) << pcWhat;
    EXPECT_EQ(v[0].pos.lat, pos.lat) << pcWhat;
    T_NAV_INFO_vReset(0);
    Table(0, {});
  }
}

TEST_F(ChartInfoTask, InfoAwayFromPortsOpensAPhotoAtThePointDirectly) {
  // The land chart's photo file: one photo object at the point, photo 123 in
  // the card folder "photos\port"; the photo itself on card 0.
  const std::vector<U8> card = test_land_chart::PointCard(
      184, "panpho", {m_ptHere}, {chartattrs::Number("imgfil", 123), chartattrs::TextId("flpath", 20)},
      {{20, "photos\\port"}});
  m_slots.ChartFile(0, "LAND.PP", card);
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  ASSERT_EQ(T_CHART_SETUP_sTables().nNumCharts, 2) << "the chart and its photo file";
  std::filesystem::create_directories(m_slots.Slot(0) + "photos/port");
  ASSERT_TRUE(TEST_bWriteQuadrantJpeg(m_slots.Slot(0) + "photos/port/123.jpg", 320, 240));

  const POSITION pos = Degrees(m_ptHere);
  T_CHART_INFO_vHandlePortInfoMenu(&m_ptHere, &pos);
  EXPECT_TRUE(m_menus.Openings().empty()) << "no menu away from ports";
  EXPECT_TRUE(T_NAV_INFO_bIsActive());
  EXPECT_TRUE(T_NAV_INFO_bIsPhotoPage());
  auto* pMsg = static_cast<MSG_CHART_INFO_REQUEST*>(L_MBOX_Receive(M_CHART_INFO));
  ASSERT_NE(pMsg, nullptr);
  EXPECT_EQ(pMsg->header.Cmd, CMD_ID_CHART_INFO_REQUEST);
  EXPECT_EQ(pMsg->request_type, static_cast<U32>(INFO_REQUEST_PANORAMIC_PHOTO));
  EXPECT_EQ(pMsg->ptMM.x, m_ptHere.x);
  EXPECT_EQ(pMsg->ptMM.y, m_ptHere.y);
  EXPECT_FALSE(pMsg->bIsPortPos);
  EXPECT_TRUE(Requests().empty());
  // The task's handling of the request finds the photo on the card.
  T_CHART_INFO_vHandleMessage(&pMsg->header);
  ASSERT_TRUE(T_NAV_INFO_bPhotoPresent());
  EXPECT_NE(std::string(T_NAV_INFO_sPage().pPhotoName).find("/mnt/mmc0/photos/port/123.jpg"), std::string::npos)
      << T_NAV_INFO_sPage().pPhotoName;
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
  T_NAV_INFO_vReset(0);

  // Far from the photo: the page for the chart point.
  const POINT ptAway{m_ptHere.x + 15000, m_ptHere.y};
  const POSITION posAway = Degrees(ptAway);
  T_CHART_INFO_vHandlePortInfoMenu(&ptAway, &posAway);
  EXPECT_FALSE(T_NAV_INFO_bIsPhotoPage());
  const std::vector<REQUEST> v = Requests();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].u32Selection, static_cast<U32>(INFO_REQUEST_INFO));
}

TEST_F(ChartInfoTask, PortInfoSelectionsAtTheCursor) {
  BP_STANDIN_SITE aSites[] = {{PORT, m_ptHere, "Harbour"}};
  aSites[0].pcPilotFile = "h.htm";
  Table(0, aSites);
  Cursor(m_ptHere);
  const struct {
    const char* pcWhat;
    PORT_INFO_MENU_SELECTION e;
    INFO_REQUEST_TYPE eRequest;
    bool bPage, bPhotoPage;
    BOOLEAN bIsPortPos;
  } aCases[] = {
      {"port information", PORT_INFO_MENU_INFO, INFO_REQUEST_INFO, true, false, FALSE},
      {"pilot book", PORT_INFO_MENU_PILOT_BOOK, INFO_REQUEST_PILOT_BOOK, false, false, FALSE},
      {"panoramic photo", PORT_INFO_MENU_PANORAMIC_PHOTO, INFO_REQUEST_PANORAMIC_PHOTO, true, true, TRUE},
  };
  for (const auto& c : aCases) {
    ClearClicks();
    SelectPortInfo(c.e);
    EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD)) << c.pcWhat;
    EXPECT_EQ(T_NAV_INFO_bIsActive() != FALSE, c.bPage) << c.pcWhat;
    EXPECT_EQ(T_NAV_INFO_bIsPhotoPage() != FALSE, c.bPhotoPage) << c.pcWhat;
    const std::vector<REQUEST> v = Requests();
    ASSERT_EQ(v.size(), 1u) << c.pcWhat;
    EXPECT_EQ(v[0].u32Selection, static_cast<U32>(c.eRequest)) << c.pcWhat;
    EXPECT_EQ(v[0].ptMM.x, m_ptHere.x) << c.pcWhat;
    EXPECT_EQ(v[0].ptMM.y, m_ptHere.y) << c.pcWhat;
    EXPECT_NEAR(v[0].pos.lat, Degrees(m_ptHere).lat, 1e-5) << c.pcWhat;
    EXPECT_EQ(v[0].bIsPortPos, c.bIsPortPos) << c.pcWhat;
    T_NAV_INFO_vReset(0);
  }
  // No cursor position: nothing, not even a click.
  H_DATABASE_vDeleteEntry(KEY_ICLT.id);
  ClearClicks();
  SelectPortInfo(PORT_INFO_MENU_PILOT_BOOK);
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(Requests().empty());
  // Away from the port, pilot book and photo find nothing.
  Cursor(POINT{m_ptHere.x + 20000, m_ptHere.y});
  SelectPortInfo(PORT_INFO_MENU_PANORAMIC_PHOTO);
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(T_NAV_INFO_bIsActive());
}

// ---- the task ----

TEST_F(ChartInfoTask, TheTaskRegistersItsMenusAndFindsTheNearestTideEndToEnd) {
  const BP_STANDIN_SITE aSites[] = {{TIDE_STATION, POINT{m_ptHere.x + 10, m_ptHere.y}, "Harbour Mouth"}};
  Table(0, aSites);
  TC_STANDIN_vSetSine(0.0, 1.0, 44700);
  Fix(m_ptHere);
  test_settings::Set(KEY_SPAL.id, 0);
  test_settings::Set(KEY_IDTM.id, 1781093250u);  // 2026-06-10 12:07:30 UTC
  TEST_vRunAsTask(CHARTINFOTASK, [] { T_CHART_INFO_vMain(); });
  ASSERT_TRUE(test_wait::WaitFor([] { return test_settings::Get(KEY_TCIN.id, 0) == M_CHART_INFO; }, 20000));

  GENERIC_MESSAGE* pRun = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
  pRun->Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_Send(M_CHART_INFO, pRun, 3, 0), 0);
  ASSERT_TRUE(test_wait::WaitFor([&] { return m_menus.Items().size() >= 6; }, 20000));
  const std::vector<MENU_NAME> aMenus = m_menus.InfoMenus();
  EXPECT_EQ(aMenus, (std::vector<MENU_NAME>{&NAV_TEXT::Chart_Info, &Port_Info}));
  const struct {
    MENU_NAME pName, pMenu;
    MENU_PRIORITY e;
    INFO_MENU_SELECTION eChart;
  } aItems[] = {
      {&NAV_TEXT::Nearest_Port, &NAV_TEXT::Chart_Info, MENU_NEAREST_PORT, INFO_MENU_NEAREST_PORT},
      {&NAV_TEXT::Nearest_Tide_Station, &NAV_TEXT::Chart_Info, MENU_NEAREST_TIDE, INFO_MENU_NEAREST_TIDE},
      {&NAV_TEXT::Nearest_Current_Station, &NAV_TEXT::Chart_Info, MENU_NEAREST_CURRENT, INFO_MENU_NEAREST_CURRENT},
      {&Port_Information, &Port_Info, MENU_PORT_INFO_INFO, INFO_MENU_NEAREST_PORT},
      {&Pilot_Book, &Port_Info, MENU_PORT_INFO_PILOT, INFO_MENU_NEAREST_PORT},
      {&Panoramic_Photo, &Port_Info, MENU_PORT_INFO_PHOTO, INFO_MENU_NEAREST_PORT},
  };
  const std::vector<test_menu::ITEM> items = m_menus.Items();
  ASSERT_EQ(items.size(), std::size(aItems));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].pName, aItems[i].pName) << i;
    EXPECT_EQ(items[i].pInfoMenu, aItems[i].pMenu) << i;
    EXPECT_EQ(items[i].ePriority, aItems[i].e) << i;
    EXPECT_EQ(items[i].eLevel, M_BASIC) << i;
    EXPECT_FALSE(items[i].bConfirm) << i;
  }

  // The tide item's action: the task finds the station, moves the cursor and
  // fills the page with its tides and graph.
  items[1].pfAction();
  ASSERT_TRUE(test_wait::WaitFor(
      [] { return T_NAV_INFO_bIsActive() && !T_NAV_INFO_bIsRetrievingData() && T_NAV_INFO_sGetGraph().bGraphPresent; },
      30000));
  EXPECT_EQ(CursorPoint().x, m_ptHere.x + 10);
  bool bStation = false;
  for (U32 i = 0; i < T_NAV_INFO_u32LineCount(); ++i) {
    bStation = bStation || std::string(T_NAV_INFO_pcLine(i)).find("Harbour Mouth") != std::string::npos;
  }
  EXPECT_TRUE(bStation);

  // A palette change redraws the shown graph.
  const std::span<U32, NAV_INFO_SHARED_WORDS> px = T_NAV_INFO_spSharedBitmapBuffer();
  constexpr U32 UNDRAWN = 0xA5A5A5A5u;
  {
    const L_MUTEX_GUARD lock(RES_NAV_INFO);
    std::fill(px.begin(), px.end(), UNDRAWN);
  }
  (void)H_DATABASE_bUpdateValueU32(KEY_SPAL.id, 1, P_NORMAL);
  EXPECT_TRUE(test_wait::WaitFor(
      [&] {
        const L_MUTEX_GUARD lock(RES_NAV_INFO);
        return px[0] != UNDRAWN;
      },
      30000));
  EXPECT_TRUE(TEST_bEndTasks()) << "the task ends when asked";
}

}  // namespace
