// Label placement: the name list's rules as a table of offers, and whole
// placements on the demonstration card at the scales that switch kinds of
// labels on and off, told apart by the colours their labels draw with.
#include <cstring>

#include "lake_fixture.h"
#include "lakechart/cl_text.h"
#include "lakechart/fnw_labels.h"
#include "lakechart/fnw_objects.h"
#include "lakechart/fnw_render.h"

namespace {

struct OFFER {
  std::string sText;
  S32 s32Shield;
  S32 s32Priority;
  FNW_BOUNDS box;
  bool bAppended;
};

struct LIST_CASE {
  const char* pcName;
  S32 s32Max;
  S32 s32ShieldGap;
  std::vector<OFFER> offers;
  std::vector<std::string> list;  // texts in the list afterwards, in order
};

TEST(NameList, OffersAsATable) {
  const FNW_BOUNDS A{0, 0, 100, 20};
  const FNW_BOUNDS touchingA{100, 20, 150, 40};  // shares A's corner
  const FNW_BOUNDS besideA{101, 0, 200, 20};
  const std::string s80(80, 'x');
  const LIST_CASE cases[] = {
      {"overlap: the more important later label takes the slot", 10, 0,
       {{"Small", 0, 500, A, true}, {"Big", 0, 900, {50, 10, 120, 30}, false}, {"Far", 0, 0, {500, 0, 600, 20}, true}},
       {"Big", "Far"}},
      {"overlap: an equal or less important later label is refused", 10, 0,
       {{"First", 0, 500, A, true}, {"Same", 0, 500, A, false}, {"Less", 0, 100, {90, 0, 120, 20}, false}},
       {"First"}},
      {"touching edges overlap, a gap of one metre does not", 10, 0,
       {{"A", 0, 0, A, true}, {"Touch", 0, 0, touchingA, false}, {"Beside", 0, 0, besideA, true}},
       {"A", "Beside"}},
      {"repeated shield text within twice the gap is refused", 10, 100,
       {{"35", 5001, 0, {0, 0, 40, 20}, true}, {"35", 5001, 0, {150, 0, 190, 20}, false}}, {"35"}},
      {"repeated shield text beyond twice the gap is kept", 10, 100,
       {{"35", 5001, 0, {0, 0, 40, 20}, true}, {"35", 5001, 0, {250, 0, 290, 20}, true}}, {"35", "35"}},
      {"the same text on another shield is kept", 10, 100,
       {{"35", 5001, 0, {0, 0, 40, 20}, true}, {"35", 5002, 0, {150, 0, 190, 20}, true}}, {"35", "35"}},
      {"a full list refuses", 2, 0,
       {{"1", 0, 0, {0, 0, 1, 1}, true}, {"2", 0, 0, {10, 0, 11, 1}, true}, {"3", 0, 0, {20, 0, 21, 1}, false}},
       {"1", "2"}},
      {"texts are cut to 67 characters and compared cut", 10, 100,
       {{s80, 7, 0, {0, 0, 10, 10}, true}, {s80.substr(0, 67) + "y", 7, 0, {150, 0, 160, 10}, false}},
       {s80.substr(0, 67)}},
  };
  for (const LIST_CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    std::vector<NameOnScreen> buffer(static_cast<size_t>(c.s32Max));
    NamesOnScreenBuffer = buffer.data();
    MaxNamesOnScreen = c.s32Max;
    nNamesOnScreen = 0;
    MinDistBetweenShields = c.s32ShieldGap;
    for (const OFFER& o : c.offers) {
      EXPECT_EQ(RoomForNameOnScreen(o.sText.c_str(), static_cast<S32>(o.sText.size()), o.s32Shield, o.s32Priority, 14,
                                    0, 0xFFFFFF, o.box) != FALSE,
                o.bAppended)
          << o.sText;
    }
    std::vector<std::string> list;
    for (S32 i = 0; i < nNamesOnScreen; ++i) list.emplace_back(buffer[static_cast<size_t>(i)].text);
    EXPECT_EQ(list, c.list);
  }
  NamesOnScreenBuffer = nullptr;
}

TEST(NameList, LabelBoxesAndShieldPictures) {
  // 4 characters in size 14 at 2 m per pixel: half width 2 x 0.5 x 14 x 3,
  // half height 2 x 15.
  const FNW_BOUNDS b = FnwLabelBox(1000, 2000, 4, 14, 2.0);
  EXPECT_EQ(b.s32MinX, 958);
  EXPECT_EQ(b.s32MaxX, 1042);
  EXPECT_EQ(b.s32MinY, 1970);
  EXPECT_EQ(b.s32MaxY, 2030);
  snprintf(FnwPath, sizeof FnwPath, "/card/");
  char ac[64];
  FnwShieldPicturePath(ac, sizeof ac, 5001, 2);
  EXPECT_STREQ(ac, "/card/sh5001a.bmp");
  FnwShieldPicturePath(ac, sizeof ac, 5001, 3);
  EXPECT_STREQ(ac, "/card/sh5001b.bmp");
  FnwShieldPicturePath(ac, 8, 5001, 3);
  EXPECT_STREQ(ac, "");
}

// Whole placements on the demonstration card, 800 x 480.
class PlacementTest : public LakeTest {
 protected:
  static constexpr S32 W = 800, H = 480;
  static constexpr U32 CHART_TEXT = CL_u32Rgb(0, 200, 0);

  void SetUp() override {
    LakeTest::SetUp();
    m_card = lakecard::DefaultCard(Folder("card"), 64);
    m_card.sTuning = "CHARTTC=0 200 0\n";
  }
  void TearDown() override {
    LabelContextFree(&m_ctx);
    TextImagesDestroy(&m_text);
    LakeTest::TearDown();
  }

  void Open() {
    ASSERT_TRUE(lakecard::bWriteCard(m_card));
    ASSERT_EQ(FnwToCorvaneInit(m_card.sFolder.c_str(), nullptr), m_card.s32Zone);
    ASSERT_EQ(TextImagesInit(&m_text, m_card.sFolder.c_str(), 18), clError_Success);
  }

  // One placement centred on (e, n); the result.
  CL_BOOL Place(double s, double e, double n, ClAbortCallback pfnAbort = nullptr, void* pv = nullptr) {
    m_pixels.assign(W * H, 0);
    LabelContextFree(&m_ctx);
    m_ctx = CL_LABEL_CONTEXT{};
    m_ctx.pText = &m_text;
    m_ctx.dest = BM_IMAGE{};
    m_ctx.dest.s32Width = W;
    m_ctx.dest.s32Height = H;
    m_ctx.dest.pu8Pixels = m_pixels.data();
    m_ctx.dest.palette.nColorCount = 1;
    m_ctx.dest.palette.colors[0] = ClColor{64, 64, 64};
    m_ctx.s32CentreEasting = static_cast<S32>(e);
    m_ctx.s32CentreNorthing = static_cast<S32>(n);
    m_ctx.dScale = s;
    DisplayContourText = TRUE;
    return FnwPostRotationProcessing(&m_ctx, W, H, m_ctx.s32CentreEasting, m_ctx.s32CentreNorthing, s, 1, pfnAbort,
                                     pv);
  }

  // Pixels drawn in a colour.
  S32 Count(U32 u32Colour) const {
    S32 n = 0;
    for (S32 i = 0; i < m_ctx.dest.palette.nColorCount; ++i) {
      const ClColor& c = m_ctx.dest.palette.colors[i];
      if (CL_u32Rgb(c.ucRed, c.ucGreen, c.ucBlue) == u32Colour) {
        n += static_cast<S32>(std::count(m_pixels.begin(), m_pixels.end(), static_cast<U8>(i)));
      }
    }
    return n;
  }

  struct SEEN {
    bool bContour, bSymbol, bChartText, bLake, bCity;
  };
  SEEN Seen(S32 s32ContourCalls) const {
    return SEEN{s32ContourCalls > 0, Count(lakecard::SYMBOL_COLOUR) > 0, Count(CHART_TEXT) > 0,
                Count(g_sFnwTuning.u32LakeTextColor) > 0, Count(g_sFnwTuning.u32CityTextColor) > 0};
  }

  lakecard::CARD m_card;
  TEXT_IMAGES m_text{};
  CL_LABEL_CONTEXT m_ctx{};
  std::vector<U8> m_pixels;
};

TEST_F(PlacementTest, KindsOfLabelsFollowTheScale) {
  Open();
  const double e = m_card.basin.dCentreE, n = m_card.basin.dCentreN;
  const struct {
    double s;
    bool bContour, bSymbol, bChartText, bLake, bCity;
    S32 s32MinPopulation;  // of the last name kind placed (cities)
  } cases[] = {
      {3.0, true, true, true, false, false, 0},
      {30.0, false, false, false, true, true, 0},
      {150.0, false, false, false, false, true, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    const S32 s32Calls = nDisplayTextChar;
    ASSERT_TRUE(Place(c.s, e, n));
    const SEEN seen = Seen(nDisplayTextChar - s32Calls);
    EXPECT_EQ(seen.bContour, c.bContour);
    EXPECT_EQ(seen.bSymbol, c.bSymbol);
    EXPECT_EQ(seen.bChartText, c.bChartText);
    EXPECT_EQ(seen.bLake, c.bLake);
    EXPECT_EQ(seen.bCity, c.bCity);
    EXPECT_EQ(MinPopulation, c.s32MinPopulation);
    EXPECT_EQ(m_ctx.s32FontError, clError_Success);
    EXPECT_EQ(m_ctx.s32BitmapError, clError_Success);
  }
  EXPECT_EQ(NamesOnScreenBuffer, nullptr);
  EXPECT_EQ(MaxNamesOnScreen, 153);
}

TEST_F(PlacementTest, LakeNamesThinOutWithTheSquareOfTheScale) {
  // Without a city file the lake names are the last kind placed.
  m_card.names.erase(m_card.names.begin());
  Open();
  const double e = m_card.basin.dCentreE, n = m_card.basin.dCentreN;
  ASSERT_TRUE(Place(150.0, e, n));
  EXPECT_EQ(MinPopulation, 1428);
  EXPECT_EQ(Count(g_sFnwTuning.u32LakeTextColor), 0);  // populations 900 and 300
  ASSERT_TRUE(Place(60.0, e, n));
  EXPECT_EQ(MinPopulation, 14);
  EXPECT_GT(Count(g_sFnwTuning.u32LakeTextColor), 0);
}

TEST_F(PlacementTest, ShieldsDrawTheirPictureWithWhiteText) {
  Open();
  const lakecard::POINT_OBJECT& o = m_card.gridObjects.front();
  ASSERT_TRUE(Place(3.0, o.dE, o.dN));
  // The "a" picture (15 x 11) for the two-character text 35.
  const S32 s32Shield = Count(lakecard::SHIELD_COLOUR);
  EXPECT_GT(s32Shield, 0);
  EXPECT_LE(s32Shield, 15 * 11);
  EXPECT_GT(Count(0xFFFFFF), 0);
  EXPECT_STREQ(m_ctx.acGlyphPath, (m_card.sFolder + "sh5001a.bmp").c_str());
}

TEST_F(PlacementTest, AnAbortDuringChartTextsDrawsNoName) {
  Open();
  const double e = m_card.basin.dCentreE, n = m_card.basin.dCentreN;
  // At 15 m per pixel chart texts come first; the first question stops it.
  ABORT_AFTER asked{1};
  const S32 s32Aborts = nPRTAborts;
  EXPECT_FALSE(Place(15.0, e, n, bAbortAfter, &asked));
  EXPECT_EQ(asked.s32Calls, 1);
  EXPECT_EQ(nPRTAborts, s32Aborts + 1);
  EXPECT_EQ(Count(CHART_TEXT), 0);
  EXPECT_EQ(Count(g_sFnwTuning.u32LakeTextColor), 0);
  EXPECT_EQ(NamesOnScreenBuffer, nullptr);
  // Without the abort the same placement draws the names (the lake names,
  // more important, take the places of the chart texts they overlap).
  EXPECT_TRUE(Place(15.0, e, n));
  EXPECT_GT(Count(g_sFnwTuning.u32LakeTextColor), 0);
}

TEST_F(PlacementTest, EveryBlockGoesBackAndMissingFilesOnlyLeaveTheirKindOut) {
  m_card.names.clear();
  m_card.fontSizes = {14, 18};  // no city font needed
  Open();
  // The first placement leaves the engine's read buffer; a second one
  // leaves nothing more.
  ASSERT_TRUE(Place(3.0, m_card.basin.dCentreE, m_card.basin.dCentreN));
  LabelContextFree(&m_ctx);
  const S32 s32After = ClHeapUnitsInUse();
  ASSERT_TRUE(Place(3.0, m_card.basin.dCentreE, m_card.basin.dCentreN));
  EXPECT_GT(Count(lakecard::SYMBOL_COLOUR), 0);
  EXPECT_GT(Count(CHART_TEXT), 0);
  LabelContextFree(&m_ctx);
  EXPECT_EQ(ClHeapUnitsInUse(), s32After);
}

}  // namespace
