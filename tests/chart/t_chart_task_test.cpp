// The chart task: what each settings change does to the cached images, the
// saved pane frames and the redraw request; the GPS state of the chart
// panes; and the task run as the unit runs it, publishing its mailbox and
// rendering the chart of a card on its tick once the system runs.
#include "chart/t_chart_task.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_render.h"
#include "chart/t_chart_settings.h"
#include "chart/u_chart_cache.h"
#include "chartcard/cc_writer.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "lake_slots.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_mail.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

// One complete image as the chart task leaves it, on a map of one pixel
// per metre.
CHART_IMAGE* Cached() {
  CHART_IMAGE* p = T_CHART_pTakeChartImage();
  if (p == nullptr) return nullptr;
  p->MapContext = MAPCONTEXT2{};
  p->MapContext.sMapHeader.slRightInMercatorMeters = 1 << 20;
  p->MapContext.sMapHeader.slTopInMercatorMeters = 1 << 20;
  p->MapContext.sMapHeader.slResolutionX = p->MapContext.sMapHeader.slResolutionY = 1 << 20;
  CHART_IMAGE_VIEW v{};
  v.nPixelsPerMMM = 1 << 20;
  v.ptCenterRel = POINT{100000, 100000};
  (void)gr_ResetRotationContext(&v.RotContext);
  v.bChartView = TRUE;
  v.nChartScale = 17;
  v.pcPath = "";
  T_CHART_vDescribeChartImage(p, &v);
  T_CHART_vSetChartImageComplete(p, TRUE);
  return p;
}

bool bCachedFound() {
  POINT rel{};
  BOOLEAN bCovered = FALSE;
  const POINT c{100000, 100000};
  return T_CHART_pGetChartImage(&c, 0, 17, &rel, &bCovered, TRUE, FALSE, "", 0, CHART_TYPE_MAIN) != nullptr;
}

class ChartTask : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vInitChartImages();
    T_CHART_vSetBorderPixels(400, 400, 240, 240);
    test_mail::Drain(M_CHART);
  }
  void TearDown() override { test_mail::Drain(M_CHART); }
};

TEST_F(ChartTask, SettingsChangesAndTheCachedImages) {
  struct CASE {
    const char* pcName;
    FOURCHARID id;
    U32 u32Value;
    bool bImagesDropped;
    bool bMainFrameInvalid;
    bool bWeatherFrameInvalid;
  };
  const CASE aCases[] = {
      {"map borders restyle", KEY_SCMB, 2, true, true, true},
      {"spot soundings restyle", KEY_SCSS, 0, true, true, true},
      {"main pane's scale keeps the images", KEY_SNCS, 16, false, true, true},
      {"left pane's scale keeps the images", KEY_SNCL, 15, false, true, true},
      {"weather scale", KEY_SNCW, 14, false, true, true},
      {"palette drops them", KEY_SPAL, 2, true, true, false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    T_CHART_vInitChartImages();
    ASSERT_NE(Cached(), nullptr);
    (void)H_DATABASE_bRegisterForDataWithConditions(c.id, M_CHART, TRUE, FALSE, FALSE);
    for (CHART_BITMAP_STATE* p : {&s_stateMain, &s_stateXMWeather}) p->bInvalidateSavedBitmap = FALSE;
    (void)L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0);
    test_settings::Set(c.id, c.u32Value);
    T_CHART_vServe(SEMA_MBOX_CHART);
    EXPECT_EQ(bCachedFound(), !c.bImagesDropped);
    EXPECT_EQ(s_stateMain.bInvalidateSavedBitmap.exchange(FALSE) != FALSE, c.bMainFrameInvalid);
    EXPECT_EQ(s_stateXMWeather.bInvalidateSavedBitmap.exchange(FALSE) != FALSE, c.bWeatherFrameInvalid);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS) << "the panes are drawn again";
  }
}

TEST_F(ChartTask, ChangesInsideARenderStopItOnlyWhereTheyShould) {
  struct CASE {
    FOURCHARID id;
    U32 u32Value;
    bool bStops;
  };
  const CASE aCases[] = {{KEY_SCMB, 2, true}, {KEY_SNCS, 16, true}, {KEY_SUDS, 1, false}, {KEY_SAZM, 0, false}};
  for (const CASE& c : aCases) {
    (void)H_DATABASE_bRegisterForDataWithConditions(c.id, M_CHART, TRUE, FALSE, FALSE);
    test_settings::Set(c.id, c.u32Value);
    T_CHART_vHandleMail(TRUE);  // as a checkpoint of a running render calls it
    EXPECT_EQ(T_CHART_bAbortDetailedRender() != FALSE, c.bStops) << c.id;
    EXPECT_EQ(T_CHART_bCheckpointDetailed() != FALSE, c.bStops) << "the next checkpoint stops the render";
    EXPECT_FALSE(T_CHART_bAbortDetailedRender()) << "and the request ends with it";
    // From the loop, outside a render, nothing is asked to stop.
    test_settings::Set(c.id, c.u32Value + 1);
    T_CHART_vServe(SEMA_MBOX_CHART);
    EXPECT_FALSE(T_CHART_bAbortDetailedRender()) << c.id;
  }
}

TEST_F(ChartTask, ReRenderAllAndThePopUpChart) {
  struct CASE {
    const char* pcName;
    void (*pfAct)();
  };
  const CASE aCases[] = {
      {"re-render all", [] { T_CHART_vReRenderAll(); }},
      {"pop-up chart off", [] { T_CHART_vEnableChartInPopupWindow(FALSE); }},
  };
  for (const CASE& c : aCases) {
    T_CHART_vInitChartImages();
    ASSERT_NE(Cached(), nullptr);
    c.pfAct();
    T_CHART_vServe(SEMA_CHART_AUTOZOOM_CHECK);  // any turn of the loop
    EXPECT_FALSE(bCachedFound()) << c.pcName;
    for (CHART_BITMAP_STATE* p : {&s_stateMain, &s_stateLeft, &s_stateXMWeather}) {
      EXPECT_TRUE(p->bInvalidateSavedBitmap.exchange(FALSE)) << c.pcName;
    }
  }
  T_CHART_vEnableChartInPopupWindow(TRUE);
  EXPECT_TRUE(T_CHART_bHasChartInPopupWindow());
}

TEST_F(ChartTask, GpsConditionsOfTheChartPanes) {
  struct CASE {
    const char* pcName;
    int nFix;  // IPFI: -1 unset, else the value
    bool bFixValid;
    bool bPosition;  // ILAT, ILON, IHDG set
    bool bPositionValid;
    BOOLEAN bResult;
    GPS_STATE eState;
  };
  const CASE aCases[] = {
      {"no receiver key", -1, true, true, true, FALSE, GPS_STATE_NO_RECEIVER},
      {"no position keys", 1, true, false, true, FALSE, GPS_STATE_NO_FIX},
      {"receiver timed out", 1, false, true, true, TRUE, GPS_STATE_NO_RECEIVER},
      {"no fix", 0, true, true, true, TRUE, GPS_STATE_NO_FIX},
      {"position timed out", 1, true, true, false, TRUE, GPS_STATE_NO_FIX},
      {"fix", 1, true, true, true, TRUE, GPS_STATE_FIX},
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vInit();
    const U32 u32TimeOut = 1;  // a value published with a 1 ms life is invalid at once
    if (c.nFix >= 0) {
      test_settings::Publish(KEY_IPFI, static_cast<U32>(c.nFix), D_UNKNOWN,
                             c.bFixValid ? DB_NEVER_TIMES_OUT : u32TimeOut);
    }
    if (c.bPosition) {
      const U32 t = c.bPositionValid ? DB_NEVER_TIMES_OUT : u32TimeOut;
      test_settings::PublishS(KEY_ILAT, 6020000, D_SIGNED32, t);
      test_settings::PublishS(KEY_ILON, 1020000, D_SIGNED32, t);
      test_settings::PublishF(KEY_IHDG, 45.0f, D_UNKNOWN, t);
    }
    if (!c.bFixValid || !c.bPositionValid) {
      ASSERT_TRUE(test_wait::WaitFor([&] {
        return c.bFixValid ? !test_settings::IsValid(KEY_ILAT) : !test_settings::IsValid(KEY_IPFI);
      })) << c.pcName;
    }
    S32 lat = 0, lon = 0;
    float hdg = 0.0f;
    EXPECT_EQ(T_CHART_bCheckErrorConditions(&lat, &lon, &hdg), c.bResult) << c.pcName;
    EXPECT_EQ(T_CHART_eGpsState(), c.eState) << c.pcName;
    if (c.bResult && c.bPosition) {
      EXPECT_EQ(lat, 6020000);
      EXPECT_EQ(lon, 1020000);
      EXPECT_EQ(hdg, 45.0f);
    }
  }
}

TEST_F(ChartTask, QueriesAboutTheLoadedCharts) {
  RESOURCECONTEXT2* pRc = reinterpret_cast<RESOURCECONTEXT2*>(1);
  EXPECT_FALSE(T_CHART_bGetResourceContext(&pRc, -1));
  EXPECT_EQ(pRc, nullptr);
  MAPDIRECTORY2* pDir = reinterpret_cast<MAPDIRECTORY2*>(1);
  EXPECT_FALSE(T_CHART_bGetMapDirectory(&pDir, -1));
  EXPECT_EQ(pDir, nullptr);
  EXPECT_FALSE(T_CHART_bGetMapDirectory(&pDir, 5)) << "no charts loaded";
  EXPECT_FALSE(T_CHART_bGetMapDirectory(&pDir, 472));
  MAPCONTEXT2 map{};
  POINT c{1020000, 6020000};
  test_settings::SetS(KEY_SNCS, 7);
  EXPECT_FALSE(T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, &c, &map, &pRc)) << "scale 7 has no map";
  test_settings::SetS(KEY_SNCS, 15);
  EXPECT_FALSE(T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, &c, &map, &pRc)) << "no chart";
}

// The task as the unit starts it, with a card of one map in slot 0.
TEST_F(ChartTask, RunsAsTheUnitRunsIt) {
  const TEST_LAKE_SLOTS slots;
  CC_MAP m;
  m.left = 1000000;
  m.bottom = 6000000;
  m.right = 1040000;
  m.top = 6040000;
  CC_CHART chart;
  chart.maps = {m};
  CC_LANGUAGE en;
  en.texts = {{9, "EN"}};
  chart.languages = {en};
  std::vector<U8> bytes;
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes, nullptr));
  slots.ChartFile(0, "ONE.NV2", bytes);
  test_settings::Set(KEY_CSD0, TRUE);
  test_settings::PublishS(KEY_CVEW, CHART_VIEW_PRIORITY);
  test_settings::Set(KEY_SCOR, 0);
  test_settings::PublishS(KEY_ILAT, 6020000);
  test_settings::PublishS(KEY_ILON, 1020000);
  test_settings::PublishF(KEY_IHDG, 0.0f);
  test_settings::SetS(KEY_SNCS, 15);

  ASSERT_EQ(L_TASK_Start(CHARTTASK), lsSUCCESS);
  ASSERT_TRUE(test_wait::WaitFor([] { return test_settings::Get(KEY_TCRT, 0) == M_CHART; }));
  // The task announces its mailbox before it writes the chart defaults.
  EXPECT_TRUE(test_wait::WaitFor([] { return test_settings::Get(KEY_SCDL) == 3u; })) << "the chart defaults";
  EXPECT_FALSE(T_CHART_bChartsAreLoaded()) << "no charts before the system runs";

  static GENERIC_MESSAGE s_run;
  s_run = GENERIC_MESSAGE{};
  s_run.Cmd = CMD_ID_RUN_SYSTEM;
  std::promise<ERC> sent;
  // The sender waits for the acknowledgement on a semaphore of its own.
  TEST_vRunAsTask(PCCTASK, [&] { sent.set_value(L_MBOX_SendWaitTicks(M_CHART, &s_run, 3, CBUGSEMA, 10000)); });
  std::future<ERC> f = sent.get_future();
  test_wait::vAwaitEnd(f, 20000, "the sender task");
  EXPECT_EQ(f.get(), lsSUCCESS);
  ASSERT_TRUE(test_wait::WaitFor([] { return T_CHART_bChartsAreLoaded() != FALSE; }));
  // The render tick makes the main pane's image.
  ASSERT_TRUE(test_wait::WaitFor([] { return s_stateMain.bBitmapUpdateAvailable.load() != FALSE; }));
  EXPECT_EQ(T_CHART_u32LibraryPeakOccupancy(), 1u);
  // The task ends before the chart files it opened are closed.
  EXPECT_TRUE(TEST_bEndTasks());
  U_CHART_CACHE_vCloseAllChartFiles();
}

}  // namespace
