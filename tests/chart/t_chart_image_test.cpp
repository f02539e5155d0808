// The chart image cache: taking and recycling images, the best image for a
// pane (matching, covering against partial, the path that finds nothing),
// whether an existing image still serves, the chart-task allocator at the
// top of the image area, and a chart task taking and recycling images while
// the view task searches, never finding one being rendered.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

#include "chart/t_chart_image.h"
#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "test_wait.h"

namespace {

// A map of one pixel per metre with its lower-left corner at (0, 0).
void vPlainMap(MAPCONTEXT2* pMap) {
  *pMap = MAPCONTEXT2{};
  pMap->sMapHeader.slLeftInMercatorMeters = 0;
  pMap->sMapHeader.slRightInMercatorMeters = 1 << 20;
  pMap->sMapHeader.slBottomInMercatorMeters = 0;
  pMap->sMapHeader.slTopInMercatorMeters = 1 << 20;
  pMap->sMapHeader.slResolutionX = 1 << 20;
  pMap->sMapHeader.slResolutionY = 1 << 20;
}

struct IMAGE_SPEC {
  POINT ptCenter;  // metres = map pixels
  S32 nScale = 12;
  S32 nRotation = 0;
  const char* pcPath = "LAKE01";
  BOOLEAN bChartView = TRUE;
  U8 u8Type = 0;
  S32 nSuitability = 10;
  BOOLEAN bComplete = TRUE;
};

// Takes, describes and completes one image as the chart task does.
CHART_IMAGE* pRender(const IMAGE_SPEC& s) {
  CHART_IMAGE* p = T_CHART_pTakeChartImage();
  if (p == nullptr) return nullptr;
  vPlainMap(&p->MapContext);
  CHART_IMAGE_VIEW v{};
  v.nPixelsPerMMM = 1 << 20;
  v.ptCenterRel = s.ptCenter;
  gr_ResetRotationContext(&v.RotContext);
  (void)gr_SetRotationAngle(&v.RotContext, 0.0);
  v.nSuitability = s.nSuitability;
  v.bChartView = s.bChartView;
  v.nChartRotation = s.nRotation;
  v.nChartScale = s.nScale;
  v.pcPath = s.pcPath;
  v.Chart_Type = s.u8Type;
  T_CHART_vDescribeChartImage(p, &v);
  T_CHART_vSetChartImageComplete(p, s.bComplete);
  return p;
}

struct REQUEST {
  POINT ptCenter;
  S32 nScale = 12;
  S32 nRotation = 0;
  const char* pcPath = "LAKE01";
  BOOLEAN bChartView = TRUE;
  BOOLEAN bHasOffset = FALSE;
  U8 u8Type = 0;
};

CHART_IMAGE* pFind(const REQUEST& r, BOOLEAN* pbCovered = nullptr, POINT* pptRel = nullptr) {
  BOOLEAN bCovered = 2;
  POINT pt{-1, -1};
  CHART_IMAGE* p = T_CHART_pGetChartImage(&r.ptCenter, r.nRotation, r.nScale, &pt, &bCovered, r.bChartView,
                                          r.bHasOffset, r.pcPath, 0, r.u8Type);
  if (pbCovered != nullptr) *pbCovered = bCovered;
  if (pptRel != nullptr) *pptRel = pt;
  return p;
}

class ChartImages : public ::testing::Test {
 protected:
  void SetUp() override {
    T_CHART_vInitChartImages();
    T_CHART_vSetBorderPixels(400, 400, 240, 240);  // an 800 x 480 pane
  }
  void TearDown() override { T_CHART_vInitChartImages(); }
};

TEST_F(ChartImages, FindsTheImageOfTheRequestAndPlacesItsCentre) {
  CHART_IMAGE* p = pRender({{100000, 200000}});
  ASSERT_NE(p, nullptr);
  BOOLEAN bCovered = FALSE;
  POINT pt{};
  EXPECT_EQ(pFind({{100010, 199990}}, &bCovered, &pt), p);
  EXPECT_TRUE(bCovered);
  EXPECT_EQ(pt.x, 512 + 10);
  EXPECT_EQ(pt.y, 384 - 10);
  // What must match exactly, one field at a time.
  struct MISMATCH {
    const char* pcName;
    REQUEST r;
  };
  MISMATCH cases[] = {
      {"scale", {}}, {"path", {}}, {"null path", {}}, {"weather view", {}}, {"left pane of chart+chart", {}},
      {"an offset centre turned by 21 degrees", {}}, {"outside the image", {}},
  };
  for (MISMATCH& c : cases) c.r.ptCenter = POINT{100000, 200000};
  cases[0].r.nScale = 13;
  cases[1].r.pcPath = "LAKE02";
  cases[2].r.pcPath = nullptr;
  cases[3].r.bChartView = FALSE;
  cases[4].r.u8Type = 1;
  cases[5].r.bHasOffset = TRUE;
  cases[5].r.nRotation = 21;
  cases[6].r.ptCenter = POINT{100000 + 512, 200000};
  for (const MISMATCH& c : cases) {
    EXPECT_EQ(pFind(c.r, &bCovered), nullptr) << c.pcName;
    EXPECT_TRUE(bCovered) << c.pcName << ": nothing found reads as covered";
  }
  REQUEST turned{{100000, 200000}};
  turned.nRotation = 30;
  EXPECT_EQ(pFind(turned), p) << "without an offset the rotation does not bar it";
  turned.bHasOffset = TRUE;
  turned.nRotation = 340;
  EXPECT_EQ(pFind(turned), p) << "20 degrees the short way round";
}

TEST_F(ChartImages, EdgeCases) {
  // Rotations 358 and 2 differ by 4 degrees.
  const S32 turns[][3] = {{358, 2, 4}, {2, 358, 4}, {0, 180, 180}, {-90, 90, 180}, {725, 0, 5}, {0, 0, 0}};
  for (const auto& t : turns) EXPECT_EQ(T_CHART_nRotationDifference(t[0], t[1]), t[2]) << t[0] << " " << t[1];

  // An image set to "INVALID" is never found again; "INVALID" finds nothing.
  CHART_IMAGE* p = pRender({{0x10000, 0x10000}});
  T_CHART_vInvalidateChartImage(p);
  EXPECT_EQ(pFind({{0x10000, 0x10000}}), nullptr);
  REQUEST invalid{{0x10000, 0x10000}};
  invalid.pcPath = "INVALID";
  EXPECT_EQ(pFind(invalid), nullptr);

  // Near the edge: partial, unless a covering image exists.
  T_CHART_vInitChartImages();
  CHART_IMAGE* pEdge = pRender({{50000, 50000}});
  BOOLEAN bCovered = TRUE;
  POINT pt{};
  EXPECT_EQ(pFind({{50000 + 300, 50000}}, &bCovered, &pt), pEdge);
  EXPECT_FALSE(bCovered) << "the pane sticks out 188 pixels on the right";
  EXPECT_EQ(pt.x, 812);
  EXPECT_EQ(pFind({{50000 + 511, 50000}}, &bCovered), pEdge) << "sticks out 399: still partial";
  EXPECT_FALSE(bCovered);
  CHART_IMAGE* pCover = pRender({{50000 + 300, 50000}});
  EXPECT_EQ(pFind({{50000 + 300, 50000}}, &bCovered), pCover);
  EXPECT_TRUE(bCovered);
  EXPECT_EQ(pFind({{50000 + 300, 50000}}, &bCovered), pCover) << "the covering one wins though older";

  // A rendering image is never found, whatever the request asks.
  CHART_IMAGE* pBusy = T_CHART_pTakeChartImage();
  ASSERT_NE(pBusy, nullptr);
  vPlainMap(&pBusy->MapContext);
  REQUEST marked{{50000, 50000}};
  marked.nScale = 7;
  marked.nRotation = -5;
  EXPECT_NE(pFind(marked), pBusy);
}

TEST_F(ChartImages, LeastRecentlyFoundOrRenderedImageIsRecycled) {
  CHART_IMAGE* ap[T_CHART_IMAGE_COUNT];
  for (S32 i = 0; i < T_CHART_IMAGE_COUNT; ++i) {
    ap[i] = pRender({{100000 * (i + 1), 100000}});
    ASSERT_NE(ap[i], nullptr);
    for (S32 j = 0; j < i; ++j) ASSERT_NE(ap[i], ap[j]) << "24 distinct images";
  }
  EXPECT_EQ(pFind({{100000, 100000}}), ap[0]) << "found: now the newest";
  EXPECT_EQ(T_CHART_pTakeChartImage(), ap[1]) << "the oldest is recycled";
  EXPECT_EQ(T_CHART_pTakeChartImage(), ap[2]);
  T_CHART_vReturnUnusedChartImage(ap[2]);
  EXPECT_EQ(T_CHART_pTakeChartImage(), ap[2]) << "a returned image is taken first";
  T_CHART_vInvalidateChartImages();
  EXPECT_EQ(pFind({{100000, 100000}}), nullptr) << "dropped";
  EXPECT_EQ(T_CHART_pTakeChartImage(), ap[0]) << "free in index order";
}

// The view copies an image outside the library; the render must not take it
// and clear it under the copy, from the used list or, once the images are
// dropped, from the free one.
TEST_F(ChartImages, TheImageBeingPastedIsNeverTaken) {
  CHART_IMAGE* ap[T_CHART_IMAGE_COUNT];
  for (S32 i = 0; i < T_CHART_IMAGE_COUNT; ++i) ap[i] = pRender({{100000 * (i + 1), 100000}});
  T_CHART_vSetImageBeingPasted(ap[0]);
  EXPECT_EQ(T_CHART_pTakeChartImage(), ap[1]) << "the next oldest instead";
  EXPECT_EQ(pFind({{100000, 100000}}), ap[0]) << "still found and shown";

  T_CHART_vInvalidateChartImages();
  T_CHART_vSetImageBeingPasted(ap[0]);
  EXPECT_EQ(T_CHART_pTakeChartImage(), ap[1]) << "the next free one";
  EXPECT_EQ(T_CHART_pTakeChartImage(), ap[2]) << "the free list stays linked";
  std::vector<CHART_IMAGE*> taken;
  for (CHART_IMAGE* p; (p = T_CHART_pTakeChartImage()) != nullptr && taken.size() < 64;) taken.push_back(p);
  for (CHART_IMAGE* p : taken) EXPECT_NE(p, ap[0]);

  T_CHART_vSetImageBeingPasted(nullptr);
  bool bTakenAgain = false;
  for (S32 i = 0; i < T_CHART_IMAGE_COUNT && !bTakenAgain; ++i) bTakenAgain = T_CHART_pTakeChartImage() == ap[0];
  EXPECT_TRUE(bTakenAgain) << "free for the render once the paste is done";
}

TEST_F(ChartImages, ExistingImageServesTable) {
  CHART_IMAGE* p = pRender({{100000, 100000}, 12, 10});
  struct SERVE_CASE {
    const char* pcName;
    bool bExisting;
    S32 nViewRotation, nSuitability;
    BOOLEAN bCoveredByView, bCoveredByImage, bWant;
  };
  const SERVE_CASE cases[] = {
      {"no existing image", false, 10, 0, TRUE, TRUE, FALSE},
      {"image partial, view covers", true, 10, 0, TRUE, FALSE, FALSE},
      {"image partial, view partial", true, 10, 10, FALSE, FALSE, TRUE},
      {"turned by 6 degrees", true, 16, 0, TRUE, TRUE, FALSE},
      {"turned by 5 degrees", true, 5, 10, TRUE, TRUE, TRUE},
      {"new view more suitable", true, 10, 11, TRUE, TRUE, FALSE},
      {"as suitable", true, 10, 10, TRUE, TRUE, TRUE},
  };
  for (const SERVE_CASE& c : cases) {
    EXPECT_EQ(T_CHART_bExistingImageServes(c.bExisting ? p : nullptr, c.nViewRotation, c.nSuitability,
                                           c.bCoveredByView, c.bCoveredByImage),
              c.bWant)
        << c.pcName;
  }
}

TEST_F(ChartImages, AllocatorTakesImagesFromTheTop) {
  CHART_IMAGE* p = pRender({{100000, 100000}});
  ASSERT_NE(p, nullptr);
  U8* pTop = static_cast<U8*>(T_CHART_vpAlloc()) + T_CHART_IMAGE_COUNT * T_CHART_IMAGE_BYTES;
  void* pv = T_CHART_pvMalloc(100);
  EXPECT_EQ(pv, pTop - 104) << "downward, 8-byte aligned";
  EXPECT_EQ(T_CHART_nChartImageCount(), 23) << "the top image no longer fits whole";
  EXPECT_EQ(pFind({{100000, 100000}}), nullptr) << "and every cached image is dropped";
  T_CHART_vResetChartMemory();
  EXPECT_EQ(T_CHART_pvMalloc(T_CHART_IMAGE_BYTES), pTop - T_CHART_IMAGE_BYTES);
  EXPECT_EQ(T_CHART_nChartImageCount(), 23) << "1,572,864 bytes: one image less";
  EXPECT_EQ(T_CHART_pvMalloc(22 * T_CHART_IMAGE_BYTES), static_cast<U8*>(T_CHART_vpAlloc()) + T_CHART_IMAGE_BYTES);
  EXPECT_EQ(T_CHART_nChartImageCount(), 1);
  // Memory that runs out gives null and takes nothing.
  EXPECT_EQ(T_CHART_pvMalloc(T_CHART_IMAGE_BYTES), nullptr);
  EXPECT_EQ(T_CHART_nChartImageCount(), 1);
  EXPECT_NE(T_CHART_pvMalloc(1000), nullptr) << "a smaller request still fits";
  EXPECT_EQ(T_CHART_nChartImageCount(), 0);
  EXPECT_EQ(T_CHART_pTakeChartImage(), nullptr) << "no image left to render into";
  T_CHART_vResetChartMemory();
  EXPECT_EQ(T_CHART_nChartImageCount(), T_CHART_IMAGE_COUNT);
  EXPECT_NE(T_CHART_pTakeChartImage(), nullptr);
}

// ---- the chart task renders while the view task searches ----

std::atomic<bool> g_abRendering[T_CHART_IMAGE_COUNT];
std::atomic<bool> g_bStop{false};
std::atomic<int> g_nRounds{0};

CHART_IMAGE* g_apImages[T_CHART_IMAGE_COUNT];

int nSlotOf(const CHART_IMAGE* p) {
  for (int i = 0; i < T_CHART_IMAGE_COUNT; ++i)
    if (g_apImages[i] == p) return i;
  return -1;
}

void vRenderTask(void*) {
  for (int n = 0; n < 100000 && !g_bStop.load(); ++n) {
    CHART_IMAGE* p = T_CHART_pTakeChartImage();
    const int i = nSlotOf(p);
    if (i < 0) break;
    g_abRendering[i] = true;
    vPlainMap(&p->MapContext);
    if (n % 5 == 4) {
      g_abRendering[i] = false;
      T_CHART_vReturnUnusedChartImage(p);
    } else {
      IMAGE_SPEC s{{100000 + (n % 7) * 100, 100000}};
      g_abRendering[i] = false;  // findable from the description on
      CHART_IMAGE_VIEW v{};
      v.nPixelsPerMMM = 1 << 20;
      v.ptCenterRel = s.ptCenter;
      gr_ResetRotationContext(&v.RotContext);
      v.nSuitability = n % 3;
      v.bChartView = TRUE;
      v.nChartScale = 12;
      v.pcPath = "LAKE01";
      T_CHART_vDescribeChartImage(p, &v);
      T_CHART_vSetChartImageComplete(p, TRUE);
    }
    g_nRounds = n + 1;
  }
}

TEST_F(ChartImages, SearchesNeverFindAnImageBeingRendered) {
  for (int i = 0; i < T_CHART_IMAGE_COUNT; ++i) {
    g_apImages[i] = T_CHART_pTakeChartImage();
    g_abRendering[i] = false;
  }
  T_CHART_vInvalidateChartImages();
  g_bStop = false;
  g_nRounds = 0;
  ASSERT_EQ(L_TASK_StartEntry(CHARTTASK, vRenderTask, nullptr), lsSUCCESS);
  int nFound = 0, nBusy = 0, nSearches = 0;
  // Bounded generously: under the race checker on a loaded machine the
  // 100,000 rounds take over a minute.
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (L_TASK_bIsRunning(CHARTTASK) && std::chrono::steady_clock::now() < tEnd) {
    REQUEST r{{100000 + (nSearches % 7) * 100, 100000}};
    // Held across the search and the look at the flag: an image the render
    // task has taken and not yet described shows its flag set.
    L_MUTEX_GUARD guard(RES_CHART_IMAGES);
    CHART_IMAGE* p = pFind(r);
    ++nSearches;
    if (p == nullptr) continue;
    ++nFound;
    const int i = nSlotOf(p);
    ASSERT_GE(i, 0);
    if (g_abRendering[i].load()) ++nBusy;
  }
  g_bStop = true;
  ASSERT_TRUE(test_wait::bUntil([] { return !L_TASK_bIsRunning(CHARTTASK); }, 60000));
  EXPECT_EQ(g_nRounds.load(), 100000);
  EXPECT_EQ(nBusy, 0) << "of " << nFound << " images found";
  EXPECT_GT(nFound, 0);
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_CHART_IMAGES), 0);
}

}  // namespace
