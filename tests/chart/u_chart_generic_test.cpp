// The lake-chart doorway over the lake-chart engine and cards of the lake
// card writer: folder tests and the folder scan, path strings, opening,
// closing and repointing, renders into a frame with the engine's palette,
// the scale correction, the lake list, the object texts and retail display.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_render.h"
#include "chart/u_chart_generic.h"
#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "lake_slots.h"
#include "generated/g_mutexes.h"
#include "lakechart/fnw_pivora.h"
#include "runtime/l_mutex.h"
#include "lakechart/cl_utm.h"
#include "nav/u_nav.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/system_state.h"
#include "generated/g_tasks.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

namespace {

class LakeDoorway : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vResetChartMemory();
  }
  void TearDown() override {
    U_CHART_GENERIC_vChartCardClose();
    if (m_pBitmap != nullptr) G_BUFFERS_vFreeBitmap(m_pBitmap);
  }

  static U32 Ipcs() { return test_settings::Get(KEY_IPCS); }
  static std::string Path() {
    char ac[U_CHART_GENERIC_PATH_SIZE];
    U_CHART_GENERIC_vGetCurrentPathName(ac);
    return std::string(ac, strnlen(ac, sizeof ac));
  }

  // A frame of the size filled with a colour no palette entry gives, and a
  // view of it centred on the card's lake at about that many metres a pixel.
  NAV_VIEW_INFO View(const lakecard::CARD& card, U32 u32Width, U32 u32Height, double dMetresPerPixel = 8.0) {
    if (m_pBitmap != nullptr) G_BUFFERS_vFreeBitmap(m_pBitmap);
    m_pBitmap = G_BUFFERS_pCreateBitmap(u32Width, u32Height, nullptr, nullptr);
    for (S32 y = 0; y < static_cast<S32>(u32Height); ++y) {
      for (S32 x = 0; x < static_cast<S32>(u32Width); ++x) G_PIXEL_vPut(m_pBitmap, x, y, UNTOUCHED);
    }
    double dLat = 0, dLon = 0;
    EXPECT_TRUE(UTMtoLL(CL_WGS84, card.basin.dCentreN, card.basin.dCentreE, card.s32Zone, 1, &dLat, &dLon));
    const POSITION pos{dLat, dLon};
    NAV_VIEW_INFO nvi{};
    (void)nv_DegrToMeter(&pos, &nvi.ptOffsetCenterMM);
    nvi.ptCenterMM = nvi.ptOffsetCenterMM;
    nvi.pBitmap = m_pBitmap;
    nvi.nPixelsPerMMM = static_cast<S32>(1024.0 / U_NAV_u16ScalingMMPerKm(nvi.ptOffsetCenterMM.y) * 1048576.0 / dMetresPerPixel);
    return nvi;
  }

  static constexpr COLOR UNTOUCHED = 0x0821;  // no 565 value of the engine's palette entries here
  BITMAP* m_pBitmap = nullptr;
};

TEST_F(LakeDoorway, FolderScanAndFolderQuestions) {
  struct CASE {
    const char* pcName;
    std::vector<std::string> aDirs;  // folders holding lake-chart data on slot 0
    U32 u32Total;
    std::vector<U32> aKinds;  // found, in table order
  };
  const CASE aCases[] = {
      {"empty card", {}, 0, {}},
      {"base folder only: no choice", {""}, 0, {0}},
      {"base and ZP", {"", "ZP/"}, 2, {0, 2}},
      {"satellite folder is found once", {"AER/", "FK2/"}, 2, {1, 8}},
      {"years and the last row", {"AER1991/", "AER2020/", "REGS/"}, 3, {36, 39, 62}},
  };
  for (const CASE& c : aCases) {
    const TEST_LAKE_SLOTS slots;
    for (const std::string& s : c.aDirs) slots.Mark(0, s);
    EXPECT_EQ(U_CHART_GENERIC_vScanPlotsmithFolders(0), c.u32Total) << c.pcName;
    const PLOTSMITH_FOLDER_INFO info = U_CHART_GENERIC_sFolderInfo(0);
    EXPECT_EQ(std::vector<U32>(info.u32FolderArray, info.u32FolderArray + c.aKinds.size()), c.aKinds) << c.pcName;
    for (U32 u32Kind : c.aKinds) {
      EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid(0, u32Kind)) << c.pcName << " kind " << u32Kind;
      EXPECT_EQ(U_CHART_GENERIC_bIsFolderOnCard(static_cast<U32>(c.aKinds.size()), 0, u32Kind), TRUE) << c.pcName;
      EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid(1, u32Kind)) << c.pcName << ": the other slot is empty";
    }
  }
  // AER/ exists, yet the two kinds that repeat its directory are never on the card.
  const TEST_LAKE_SLOTS slots;
  slots.Mark(1, "AER/");
  slots.Mark(1);
  EXPECT_EQ(U_CHART_GENERIC_vScanPlotsmithFolders(1), 2u);
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid(1, PLOTSMITH_SAT_LAND));
  EXPECT_FALSE(U_CHART_GENERIC_bIsFolderOnCard(2, 1, PLOTSMITH_SAT_LAND));
  EXPECT_FALSE(U_CHART_GENERIC_bIsFolderOnCard(2, 1, PLOTSMITH_SAT_CONTOUR));
  EXPECT_TRUE(U_CHART_GENERIC_bIsFolderOnCard(2, 1, PLOTSMITH_SAT));
  EXPECT_FALSE(U_CHART_GENERIC_bIsFolderOnCard(0, 1, PLOTSMITH_SAT)) << "no folders counted";
  EXPECT_FALSE(U_CHART_GENERIC_bIsFolderOnCard(1, 1, PLOTSMITH_SAT)) << "beyond the count given";
  // Slots other than 0 and 1 are refused everywhere.
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid(2, PLOTSMITH_BASE));
  EXPECT_EQ(U_CHART_GENERIC_vScanPlotsmithFolders(2), 0u);
  EXPECT_FALSE(U_CHART_GENERIC_bIsFolderOnCard(2, 2, PLOTSMITH_BASE));
  EXPECT_EQ(U_CHART_GENERIC_pcChartCardName(2), nullptr);
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid(0, MAX_PLOTSMITH_DIR));
}

TEST_F(LakeDoorway, PathStrings) {
  const TEST_LAKE_SLOTS slots;
  (void)slots.Card(1, "ZP2/");
  U_CHART_GENERIC_vChartCardOpen(1, PLOTSMITH_ZP2, 1024, 768);
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  EXPECT_EQ(Path(), "1A2");
  struct CASE {
    const char* pcName;
    const char* pcPath;
    U32 u32Device;
    U32 u32Kind;  // 99: left as it was
  };
  const CASE aCases[] = {
      {"slot digit alone", "1", 1, 0},       {"slot 0 alone", "0", 0, 0},
      {"empty: the current slot", "", 1, 0}, {"FK2 of slot 0", "0S2", 0, 8},
      {"a year", "116", 1, 58},              {"unknown identifier", "0XX", 0, 99},
      {"the satellite rows share AER/", "1T1", 1, 37},
  };
  for (const CASE& c : aCases) {
    U32 u32Device = 77, u32Kind = 99;
    U_CHART_GENERIC_vGetDeviceAndFolderPath(c.pcPath, &u32Device, &u32Kind);
    EXPECT_EQ(u32Device, c.u32Device) << c.pcName;
    EXPECT_EQ(u32Kind, c.u32Kind) << c.pcName;
  }
  char ac[3];
  U_CHART_GENERIC_vGetFolderPathID(PLOTSMITH_SHADED, ac);
  EXPECT_STREQ(ac, "S4");
  U_CHART_GENERIC_vGetFolderPathID(MAX_PLOTSMITH_DIR, ac);
  EXPECT_STREQ(ac, "");
}

TEST_F(LakeDoorway, OpenCloseAndScaleLevel) {
  struct CASE {
    const char* pcName;
    bool bCard;
    S32 s32ScaleIn;  // SNCS
    S32 s32ScaleOut;
    U32 u32Ipcs;
  };
  const CASE aCases[] = {
      {"level 8 goes one in", true, 8, 9, 1},
      {"level 9 stays", true, 9, 9, 1},
      {"coarse level stays", true, 3, 4, 1},
      {"no lake chart: nothing changes", false, 8, 8, 0},
  };
  for (const CASE& c : aCases) {
    const TEST_LAKE_SLOTS slots;
    if (c.bCard) (void)slots.Card(0);
    test_settings::SetS(KEY_SNCS, c.s32ScaleIn);
    test_settings::Set(KEY_IPCS, 7);
    U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
    EXPECT_EQ(test_settings::GetS(KEY_SNCS), c.s32ScaleOut) << c.pcName;
    EXPECT_EQ(Ipcs(), c.u32Ipcs) << c.pcName;
    EXPECT_EQ(U_CHART_GENERIC_bIsChartCardOpen(), c.bCard ? TRUE : FALSE) << c.pcName;
    U_CHART_GENERIC_vChartCardClose();
    EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardOpen()) << c.pcName;
    EXPECT_EQ(Ipcs(), 0u) << c.pcName;
  }
  // A folder with a set-up file the engine cannot start on: closed, IPCS 0.
  const TEST_LAKE_SLOTS slots;
  slots.Mark(0);
  test_settings::Set(KEY_IPCS, 7);
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardOpen());
  EXPECT_EQ(Ipcs(), 0u);
  U_CHART_GENERIC_vChartCardOpen(2, PLOTSMITH_BASE, 1024, 768);
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardOpen()) << "slot 2 is refused";
}

TEST_F(LakeDoorway, ReopeningTakesNoFurtherChartMemory) {
  const TEST_LAKE_SLOTS slots;
  (void)slots.Card(0);
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  const S32 nImages = T_CHART_nChartImageCount();
  EXPECT_LT(nImages, T_CHART_IMAGE_COUNT) << "heap and image come from the chart-task memory";
  for (int i = 0; i < 12; ++i) {
    U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
    ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardOpen()) << i;
    U_CHART_GENERIC_vChartCardClose();
  }
  EXPECT_EQ(T_CHART_nChartImageCount(), nImages);
  // After a reset of that memory the buffers are taken anew.
  T_CHART_vResetChartMemory();
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  EXPECT_EQ(T_CHART_nChartImageCount(), nImages);
}

TEST_F(LakeDoorway, ChartMemoryUsedUpLeavesTheSourceClosed) {
  const TEST_LAKE_SLOTS slots;
  (void)slots.Card(0);
  // Leave less than the engine heap of a full image.
  while (T_CHART_pvMalloc(4u << 20) != nullptr) {
  }
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardOpen());
  EXPECT_EQ(Ipcs(), 0u);
  EXPECT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), 0);
}

TEST_F(LakeDoorway, RepointFollowsTheFolderAndDropsAMissingOne) {
  const TEST_LAKE_SLOTS slots;
  (void)slots.Card(0, "", {{"Alpha", "Polk", 45.0, -93.0, 800, 600, 10, "X"}});
  (void)slots.Card(1, "FK/", {{"Beta", "Rice", 45.1, -93.1, 800, 600, 10, "X"}, {"Gamma", "Rice", 45.2, -93.1, 1, 1, 1, "X"}});
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  ASSERT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), 1);
  U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(1, PLOTSMITH_FK, 1024, 768);
  EXPECT_EQ(Path(), "1S0");
  EXPECT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), 2);
  EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetName(0), "Beta");
  U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(2, PLOTSMITH_BASE, 1024, 768);
  EXPECT_EQ(Path(), "1S0") << "slot 2 is refused";
  // A folder the engine cannot open takes the instance with it: closed.
  U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(1, PLOTSMITH_ZP, 1024, 768);
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardOpen());
  EXPECT_EQ(Ipcs(), 0u);
  EXPECT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), 0);
}

TEST_F(LakeDoorway, LakeListTexts) {
  const TEST_LAKE_SLOTS slots;
  (void)slots.Card(0, "",
                   {{"big lake", "Polk", 45.5, -93.25, 8000, 2000, 1234, "QM12"},
                    {"pond", "Rice", 45.0, -93.0, 100, 100, 0, "PD"},
                    {"creek", "-", 44.0, -92.0, 200, 4800, 35, "XX"}});
  EXPECT_EQ(U_CHART_GENERIC_pcLakeListGetInfo1(0)[0], '\0') << "no instance";
  EXPECT_EQ(U_CHART_GENERIC_pcLakeListGetName(0), nullptr);
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  ASSERT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), 3);
  struct CASE {
    U32 n;
    const char* pcName;
    bool bHiDef;
    const char* pcInfo1;
    const char* pcInfo2;
    S32 s32Scale;
  };
  const CASE aCases[] = {
      {0, "Big Lake", true, "Polk County", "Hi-Def Calvera, 1234 Acres", 16},
      {1, "Pond", false, "Rice", "", 10},
      {2, "Creek", false, "- County", "35 Acres", 16},
  };
  for (const CASE& c : aCases) {
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetName(c.n), c.pcName);
    EXPECT_EQ(U_CHART_GENERIC_bLakeListIsHiDef(c.n), c.bHiDef ? TRUE : FALSE) << c.pcName;
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo1(c.n), c.pcInfo1) << c.pcName;
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo2(c.n), c.pcInfo2) << c.pcName;
    EXPECT_EQ(U_CHART_GENERIC_fLakeListGetChartScale(c.n), c.s32Scale) << c.pcName;
    EXPECT_TRUE(U_CHART_GENERIC_bLakeListIsRecordValid(c.n)) << c.pcName;
  }
  EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fLakeListGetLatitude(0), 45.5);
  EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fLakeListGetLongitude(0), -93.25);
  EXPECT_FALSE(U_CHART_GENERIC_bLakeListIsRecordValid(3));
  EXPECT_EQ(std::strlen(U_CHART_GENERIC_pcLakeListGetHiDefCode()), 2u);

  // Two tasks reading texts at once each keep their own answer.
  std::atomic<int> nWrong{0};
  auto vRead = [&nWrong](U32 n, const char* pcName, const char* pcInfo1) {
    for (int i = 0; i < 500; ++i) {
      const char* pcN = U_CHART_GENERIC_pcLakeListGetName(n);
      const char* pcI = U_CHART_GENERIC_pcLakeListGetInfo1(n);
      if (pcN == nullptr || std::strcmp(pcN, pcName) != 0 || std::strcmp(pcI, pcInfo1) != 0) ++nWrong;
    }
  };
  std::thread a(vRead, 0u, "Big Lake", "Polk County");
  std::thread b(vRead, 1u, "Pond", "Rice");
  a.join();
  b.join();
  EXPECT_EQ(nWrong.load(), 0);
}

TEST_F(LakeDoorway, LakeScaleLevels) {
  struct CASE {
    double dWidth, dHeight;
    S32 s32Level;
  };
  const CASE aCases[] = {
      {8000, 2000, 16},  // m 10, v 5656, log2 12
      {0, 0, 8},         // log2 of 0 counts as 0, raised to 8
      {800, 480, 13},    // m 1, v 565, log2 9
      {1e12, 1, 31},     // capped
      {100, 2400, 15},   // the height rules: m 5, v 2828, log2 11
  };
  for (const CASE& c : aCases) {
    EXPECT_EQ(U_CHART_GENERIC_s32LakeChartScale(c.dWidth, c.dHeight), c.s32Level) << c.dWidth << " x " << c.dHeight;
  }
}

TEST_F(LakeDoorway, RenderLandsInTheFrameWithTheEnginePalette) {
  const TEST_LAKE_SLOTS slots;
  const lakecard::CARD card = slots.Card(0, "", {}, true);
  NAV_VIEW_INFO nvi = View(card, 96, 64);
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi), U_CHART_GENERIC_NOT_RENDERED) << "no lake chart open";
  EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fScaleAdjustment(&nvi), 1.0) << "no source";
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  ASSERT_EQ(U_CHART_GENERIC_vRenderChart(&nvi), NV_OK);
  // Every pixel is the 565 form of one of the engine's palette entries.
  std::set<COLOR> aColours;
  for (S32 y = 0; y < 64; ++y) {
    for (S32 x = 0; x < 96; ++x) aColours.insert(G_PIXEL_colorGetPhysicalPixel(m_pBitmap, x, y));
  }
  EXPECT_EQ(aColours.count(UNTOUCHED), 0u);
  EXPECT_GE(aColours.size(), 3u) << "land, water depths and contours";
  // Between the grids of 2 and 4 m the engine draws the nearer: the factor
  // is the asked-for scale over that one.
  const NAV_VIEW_INFO between = View(card, 96, 64, 3.5);
  const double dAsked = U_CHART_GENERIC_dEngineScale(between.ptOffsetCenterMM.y, between.nPixelsPerMMM);
  EXPECT_NEAR(dAsked, 3.5, 0.01);
  EXPECT_NEAR(U_CHART_GENERIC_fScaleAdjustment(&between), dAsked / 4.0, 1e-9);
  EXPECT_NEAR(U_CHART_GENERIC_fScaleAdjustment(nullptr), dAsked / 4.0, 1e-9) << "the last value";
  {
    // An image's centre is placed by offsets scaled by that factor: 100 map
    // pixels east of the image's centre lie 100 x factor pixels from it.
    T_CHART_vInitChartImages();
    T_CHART_vSetBorderPixels(400, 400, 240, 240);
    CHART_IMAGE* pImage = T_CHART_pTakeChartImage();
    ASSERT_NE(pImage, nullptr);
    pImage->MapContext = MAPCONTEXT2{};
    pImage->MapContext.sMapHeader.slRightInMercatorMeters = 1 << 20;
    pImage->MapContext.sMapHeader.slTopInMercatorMeters = 1 << 20;
    pImage->MapContext.sMapHeader.slResolutionX = 1 << 20;
    pImage->MapContext.sMapHeader.slResolutionY = 1 << 20;
    CHART_IMAGE_VIEW v{};
    v.nPixelsPerMMM = 1 << 20;
    v.ptCenterRel = POINT{100000, 200000};
    gr_ResetRotationContext(&v.RotContext);
    (void)gr_SetRotationAngle(&v.RotContext, 0.0);
    v.bChartView = TRUE;
    v.nChartScale = 12;
    v.pcPath = "LAKE01";
    T_CHART_vDescribeChartImage(pImage, &v);
    T_CHART_vSetChartImageComplete(pImage, TRUE);
    const POINT ptAsked{100100, 200000};
    POINT ptRel{};
    BOOLEAN bCovered = FALSE;
    EXPECT_EQ(T_CHART_pGetChartImage(&ptAsked, 0, 12, &ptRel, &bCovered, TRUE, FALSE, "LAKE01", 0, 0), pImage);
    EXPECT_EQ(ptRel.x, T_CHART_IMAGE_WIDTH / 2 + std::lround(100 * dAsked / 4.0));
    T_CHART_vInitChartImages();
  }
  nvi = View(card, 96, 64);

  // The chart task's stop request ends the render: nothing rendered.
  T_CHART_vRequestAbortDetailedRender();
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi), U_CHART_GENERIC_NOT_RENDERED);
}

TEST_F(LakeDoorway, RenderNeverWritesPastTheImageOpened) {
  const TEST_LAKE_SLOTS slots;
  const lakecard::CARD card = slots.Card(0, "", {}, true);
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 320, 240);
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  NAV_VIEW_INFO nvi = View(card, 400, 256);
  ASSERT_EQ(U_CHART_GENERIC_vRenderChart(&nvi), NV_OK);
  U32 u32Wrong = 0;
  for (S32 y = 0; y < 256; ++y) {
    for (S32 x = 0; x < 400; ++x) {
      const COLOR c = G_PIXEL_colorGetPhysicalPixel(m_pBitmap, x, 255 - y);
      if ((c == UNTOUCHED) != (x >= 320 || y >= 240)) ++u32Wrong;
    }
  }
  EXPECT_EQ(u32Wrong, 0u) << "drawn exactly within the 320 x 240 image";
}

TEST_F(LakeDoorway, RetailDisplay) {
  const TEST_LAKE_SLOTS slots;
  const lakecard::CARD card = slots.Card(0, "", {}, true);
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  NAV_VIEW_INFO nvi = View(card, 16, 16);
  struct CASE {
    const char* pcName;
    U32 u32State;
    BOOLEAN bAsk;
    bool bPos;
  };
  const CASE aCases[] = {
      {"store state", STATE_POINT_OF_SALE, TRUE, true},
      {"store state, off", STATE_POINT_OF_SALE, FALSE, false},
      {"running", 2, TRUE, false},
  };
  for (const CASE& c : aCases) {
    test_settings::Set(KEY_CCST, c.u32State);
    U_CHART_GENERIC_vSetPOSMode(c.bAsk);
    EXPECT_EQ(U_CHART_GENERIC_bIsPOSMode(), c.bPos ? TRUE : FALSE) << c.pcName;
  }
  // Retail mode without the card task: nothing rendered.
  test_settings::Set(KEY_CCST, STATE_POINT_OF_SALE);
  U_CHART_GENERIC_vSetPOSMode(TRUE);
  H_DATABASE_vDeleteEntry(KEY_TMMC);
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi), U_CHART_GENERIC_NOT_RENDERED);
  // Leaving the store state ends it even with IPCG still TRUE.
  test_settings::Set(KEY_CCST, 2);
  EXPECT_FALSE(U_CHART_GENERIC_bIsPOSMode());
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi), NV_OK);
}

TEST_F(LakeDoorway, ObjectTextsSplitIntoFields) {
  const TEST_LAKE_SLOTS slots;
  const lakecard::CARD card = slots.Card(0, "", {}, true);
  EXPECT_FALSE(U_CHART_GENERIC_bEnumChartInfoBegin(45.0, -93.0)) << "no instance";
  EXPECT_EQ(U_CHART_GENERIC_pcEnumChartInfoNext(), nullptr);
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  // The rock with its long text.
  const lakecard::PLACE rock =
      lakecard::Place(card, card.nObjectGrid, card.basin.dCentreE + 500, card.basin.dCentreN - 200);
  double dLat = 0, dLon = 0;
  ASSERT_TRUE(UTMtoLL(CL_WGS84, rock.s32N, rock.s32E, card.s32Zone, 1, &dLat, &dLon));
  for (int nPass = 0; nPass < 2; ++nPass) {
    ASSERT_TRUE(U_CHART_GENERIC_bEnumChartInfoBegin(dLat, dLon)) << nPass;
    std::vector<std::string> aFields;
    for (const char* pc = U_CHART_GENERIC_pcEnumChartInfoNext(); pc != nullptr && aFields.size() < 50;
         pc = U_CHART_GENERIC_pcEnumChartInfoNext()) {
      aFields.emplace_back(pc);
    }
    ASSERT_FALSE(aFields.empty());
    for (const std::string& s : aFields) {
      EXPECT_FALSE(s.empty());
      EXPECT_EQ(s.find_first_of("\t\n\r"), std::string::npos) << s;
    }
    EXPECT_NE(std::find(aFields.begin(), aFields.end(), "Rock pile, 2 ft at low water"), aFields.end());
    U_CHART_GENERIC_pcEnumChartInfoEnd();
    EXPECT_EQ(U_CHART_GENERIC_pcEnumChartInfoNext(), nullptr) << "ended";
  }
}

}  // namespace

namespace {

// Contour following in the navigation task while the chart task renders the
// lake chart with the followed contour highlighted and the chart information
// task reads the texts under the cursor: the engine's state is shared under the doorway's
// locks only.
TEST_F(LakeDoorway, ContourFollowingBesideRenderingAndCursorTexts) {
  const TEST_LAKE_SLOTS slots;
  const lakecard::CARD card = slots.OpenBasin();
  NAV_VIEW_INFO nvi = View(card, 160, 120, 1.0);
  const POSITION pos = TEST_LAKE_posBasin(card, 20.0, 180.0);
  constexpr int ROUNDS = 3;
  std::atomic<int> nTracks{0}, nRenders{0}, nTexts{0}, nDone{0};
  TEST_vRunAsTask(NAVTASK, [&] {
    for (int i = 0; i < ROUNDS; ++i) {
      L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
      char acText[32];
      S32 nDepth = 0, anAz[2], anDeeper[2], anUser[2];
      void* pPick =
          U_CHART_GENERIC_vFnwPilotInit(pos.lat, pos.lon, 60, 8.0f, acText, &nDepth, anAz, anDeeper, anUser);
      if (pPick == nullptr) continue;
      U_CHART_GENERIC_vFtcShowWays(pPick, 0x527CFF00u, 0xFFFF0000u, 1, 1);
      void* pTrack = U_CHART_GENERIC_pvFtcRequestTrack(pPick, 1 + i % 2, 0.0, 0.0, 3.0 * anDeeper[i % 2], 18, 0, TRUE);
      POINT apt[60];
      if (U_CHART_GENERIC_nFtcTrack(pTrack, apt, 60) == 60) ++nTracks;
      U_CHART_GENERIC_vFtcHighlight(pTrack, 0, 1);
      U_CHART_GENERIC_vFtcClear(pPick);
      if (i + 1 < ROUNDS) U_CHART_GENERIC_vFtcClear(pTrack);
    }
    ++nDone;
  });
  TEST_vRunAsTask(CHARTTASK, [&] {
    for (int i = 0; i < ROUNDS; ++i) {
      L_MUTEX_GUARD guard(RES_FNW_CORVANEIMAGE);
      if (U_CHART_GENERIC_vRenderChart(&nvi) == NV_OK) ++nRenders;
    }
    ++nDone;
  });
  TEST_vRunAsTask(CHARTINFOTASK, [&] {
    for (int i = 0; i < ROUNDS; ++i) {
      if (!U_CHART_GENERIC_bEnumChartInfoBegin(pos.lat, pos.lon)) continue;
      while (U_CHART_GENERIC_pcEnumChartInfoNext() != nullptr) {
      }
      U_CHART_GENERIC_pcEnumChartInfoEnd();
      ++nTexts;
    }
    ++nDone;
  });
  test_wait::vAwaitUntil([&] { return nDone == 3; }, 30000, "the three tasks' rounds");
  EXPECT_EQ(nTracks, ROUNDS);
  EXPECT_EQ(nRenders, ROUNDS);
  EXPECT_EQ(nTexts, ROUNDS);
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  EXPECT_EQ(FnwPivoraLiveRequests(), 1) << "the last track, highlighted";
}

TEST_F(LakeDoorway, ContourPickNeedsAnInstanceAndTakesTheCursorsRadius) {
  char acText[32];
  S32 nDepth = 0, anAz[2], anDeeper[2], anUser[2];
  EXPECT_EQ(U_CHART_GENERIC_vFnwPilotInit(45.0, -93.0, 352, 5.0f, acText, &nDepth, anAz, anDeeper, anUser), nullptr)
      << "no lake chart open";
  const TEST_LAKE_SLOTS slots;
  const lakecard::CARD card = slots.OpenBasin();
  const POSITION pos = TEST_LAKE_posBasin(card, 20.0, 180.0);
  struct CASE {
    const char* pcName;
    U32 u32Icpm;  // 0: missing
    double dRadius;
  };
  POINT pt{};
  (void)nv_DegrToMeter(&pos, &pt);
  const double dScaleAt = 1024.0 / U_NAV_u16ScalingMMPerKm(pt.y) * 1048576.0;
  const CASE aCases[] = {
      {"no cursor scale", 0, 20.0},
      {"2^17 pixels per 2^20 m", 1u << 17, 25.0 * dScaleAt / (1u << 17)},
      {"2^20 pixels per 2^20 m", 1u << 20, 25.0 * dScaleAt / (1u << 20)},
  };
  for (const CASE& c : aCases) {
    if (c.u32Icpm == 0) {
      H_DATABASE_vDeleteEntry(KEY_ICPM);
    } else {
      test_settings::Set(KEY_ICPM, c.u32Icpm);
    }
    void* pRequest =
        U_CHART_GENERIC_vFnwPilotInit(pos.lat, pos.lon, 352, 5.0f, acText, &nDepth, anAz, anDeeper, anUser);
    ASSERT_NE(pRequest, nullptr) << c.pcName;
    EXPECT_EQ(nDepth, 20) << c.pcName;
    EXPECT_EQ(static_cast<const FtcRequest*>(pRequest)->pickRadius, static_cast<S32>(2.0 * c.dRadius)) << c.pcName;
    U_CHART_GENERIC_vFtcClear(pRequest);
  }
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  EXPECT_EQ(FnwPivoraLiveRequests(), 0);
}

}  // namespace

namespace {

// The chart task repoints the instance between two cards while the
// navigation task reads the lake list: every answer is one card's.
TEST_F(LakeDoorway, LakeListReadWhileAnotherTaskRepoints) {
  const TEST_LAKE_SLOTS slots;
  (void)slots.Card(0, "", {{"Alpha", "Polk", 45.0, -93.0, 800, 600, 10, "X"}});
  (void)slots.Card(1, "", {{"Beta", "Rice", 45.1, -93.1, 800, 600, 10, "X"}, {"Gamma", "Rice", 45.2, -93.1, 9, 9, 1, "X"}});
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  ASSERT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  constexpr int ROUNDS = 30;
  std::atomic<bool> bRepointed{false}, bRead{false};
  std::atomic<int> nBad{0}, nReads{0};
  TEST_vRunAsTask(CHARTTASK, [&] {
    // Both tasks at work together: the reader has started.
    (void)test_wait::bUntil([&] { return nReads.load() > 0; }, 10000);
    for (int i = 0; i < ROUNDS; ++i) {
      U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath((i + 1) & 1, PLOTSMITH_BASE, 1024, 768);
    }
    bRepointed = true;
  });
  TEST_vRunAsTask(NAVTASK, [&] {
    do {
      const S32 n = U_CHART_GENERIC_nLakeListGetNumberOfRecords();
      const char* pc = U_CHART_GENERIC_pcLakeListGetName(0);
      const std::string s = pc != nullptr ? pc : "";
      if ((n != 1 && n != 2) || (s != "Alpha" && s != "Beta")) ++nBad;
      ++nReads;
    } while (!bRepointed);
    bRead = true;
  });
  test_wait::vAwaitUntil([&] { return bRepointed.load() && bRead.load(); }, 60000, "the repointing and the reads");
  EXPECT_EQ(nBad.load(), 0);
  EXPECT_GT(nReads.load(), 1);
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  EXPECT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(), 1) << "ends on slot 0";
}

}  // namespace
