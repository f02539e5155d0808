// Contour-following requests and commands on generated basins: the pick's
// depth and ways, the seven commands as a table on a round basin whose
// contours cross tile borders and on one whose contours leave the card, the
// tracing scale of a card's grids, the depth offset of the track's depths,
// refused commands and handles, the point limit, and memory running out at
// every step of a command.
#include "lakechart/fnw_pivora.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lake_fixture.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_contour.h"
#include "lakechart/fnw_trackgeom.h"

namespace {

constexpr double CONTOUR = 20.0;
constexpr double SPACING = 8.0;
constexpr double OFFSET = 5.0;
constexpr double SIDE = 384.0;  // the card: 3 x 3 tiles of 128 m

struct PICKED {
  FtcRequest* pRequest = nullptr;
  char acText[FTC_PICK_TEXT_SIZE] = "";
  S32 s32Depth = 0;
  S32 as32Azimuth[2] = {0, 0};
  S32 as32Deeper[2] = {0, 0};
  S32 as32User[2] = {0, 0};
};

class Pivora : public LakeTest {
 protected:
  void TearDown() override {
    FnwPivoraClearAll();
    LakeTest::TearDown();
  }

  // A basin card centred (cx, cy) metres from the card's corner, opened.
  void Open(double cx, double cy) {
    m_card = lakecard::BasinCard(Folder("basin"), cx, cy);
    ASSERT_TRUE(lakecard::bWriteCard(m_card));
    ASSERT_EQ(FnwToCorvaneInit(m_card.sFolder.c_str(), nullptr), 15);
    m_dContour = lakecard::dContourRadius(m_card.basin, CONTOUR);
  }

  // A pick 2 m outside the contour at the angle (degrees) round the centre.
  PICKED Pick(double dAngle, S32 s32MaxPoints = 60) {
    const double a = dAngle * FNW_PI / 180.0, r = m_dContour + 2.0;
    PICKED p;
    p.pRequest = FnwPivoraInit(static_cast<S32>(std::lround(m_card.basin.dCentreE + r * std::cos(a))),
                               static_cast<S32>(std::lround(m_card.basin.dCentreN + r * std::sin(a))), 10.0,
                               s32MaxPoints, SPACING, p.acText, &p.s32Depth, p.as32Azimuth, p.as32Deeper, p.as32User);
    return p;
  }

  static FTC_TRACK_OPTIONS Options(double dOffset, CL_DPOINT sAt = {0, 0}) {
    FTC_TRACK_OPTIONS o{};
    o.dOffset = dOffset;
    o.s32KnotWindow = static_cast<S32>(std::fabs(dOffset)) + 15;
    o.bDepths = TRUE;
    o.dLatitude = sAt.y;
    return o;
  }

  // A UTM point of the card as latitude (y) and longitude (x).
  CL_DPOINT LatLon(CL_DPOINT p) const {
    EXPECT_TRUE(ConvertUTMtoLatLon(&p, 15, 1));
    return p;
  }

  // The track's points back in UTM metres.
  std::vector<CL_DPOINT> Track(const FtcRequest* r) const {
    S32 n = 0;
    const FNW_POINT* p = GetFTCTrack(r, &n);
    std::vector<CL_DPOINT> v;
    for (S32 i = 0; i < n; ++i) {
      double dN = 0, dE = 0;
      char acZone[CL_ZONE_TEXT_SIZE];
      EXPECT_TRUE(LLtoUTM(CL_WGS84, p[i].y / 1e6, p[i].x / 1e6, &dN, &dE, 15, acZone, 1));
      v.push_back(CL_DPOINT{dE, dN});
    }
    return v;
  }

  double Radius(CL_DPOINT p) const {
    return std::hypot(p.x - m_card.basin.dCentreE, p.y - m_card.basin.dCentreN);
  }
  double Angle(CL_DPOINT p) const {
    return std::atan2(p.y - m_card.basin.dCentreN, p.x - m_card.basin.dCentreE);
  }
  // +1 when the points go round the centre counter-clockwise, -1 clockwise.
  int Sense(const std::vector<CL_DPOINT>& v) const {
    double d = 0;
    for (size_t i = 1; i < v.size(); ++i) d += DeltaAZ(BTWNTWOPI(Angle(v[i - 1])), BTWNTWOPI(Angle(v[i])));
    return d > 0 ? 1 : -1;
  }

  lakecard::CARD m_card;
  double m_dContour = 0;
};

// A pick west of the round basin's centre: the contour's depth, its ways
// north and south, deeper water to the east and the user's point west.
TEST_F(Pivora, PickGivesTheDepthAndBothWays) {
  Open(192, 192);
  PICKED p = Pick(180);
  ASSERT_NE(p.pRequest, nullptr);
  EXPECT_EQ(p.s32Depth, 20);
  EXPECT_STREQ(p.acText, "20 feet");
  EXPECT_EQ(p.pRequest->state, FTC_STATE_SELECTION);
  const S32 n = p.as32Azimuth[0] < 180 ? 0 : 1;  // the way north
  EXPECT_NEAR(p.as32Azimuth[n], 90, 20);
  EXPECT_NEAR(p.as32Azimuth[1 - n], 270, 20);
  EXPECT_EQ(p.as32Deeper[n], 1) << "east, deeper, lies right of the way north";
  EXPECT_EQ(p.as32Deeper[1 - n], -1);
  EXPECT_EQ(p.as32User[n], -1) << "the user's point west lies left of the way north";
  EXPECT_EQ(p.as32User[1 - n], 1);
  EXPECT_EQ(FnwPivoraLiveRequests(), 1);
  // The depth offset is in the text; a pick that it would make negative fails.
  DepthOffset = 2;
  PICKED q = Pick(0);
  ASSERT_NE(q.pRequest, nullptr);
  EXPECT_EQ(q.s32Depth, 20);
  EXPECT_STREQ(q.acText, "22 feet");
  DepthOffset = -21;
  EXPECT_EQ(Pick(90).pRequest, nullptr);
  DepthOffset = 0;
  // Nothing exact within the radius: the middle of the basin.
  char acText[FTC_PICK_TEXT_SIZE];
  S32 d = 0, a[2], b[2], c[2];
  EXPECT_EQ(FnwPivoraInit(static_cast<S32>(m_card.basin.dCentreE) + 3, static_cast<S32>(m_card.basin.dCentreN) + 3,
                          10.0, 60, SPACING, acText, &d, a, b, c),
            nullptr);
  EXPECT_EQ(FnwPivoraLiveRequests(), 2) << "the failed picks left nothing behind";
}

// The commands on a round basin whose 20-foot contour crosses the borders of
// its 3 x 3 tiles: each track lies the offset from the contour, goes round
// the way its command asks, and starts where it should.
TEST_F(Pivora, CommandsOnARoundBasin) {
  Open(192, 192);
  const PICKED p = Pick(180, 20);
  ASSERT_NE(p.pRequest, nullptr);
  FtcRequest* pFirst = FnwPivoraRequestTrack(p.pRequest, 1, 0.0, Options(p.as32Deeper[0] * OFFSET));
  ASSERT_NE(pFirst, nullptr);
  const std::vector<CL_DPOINT> first = Track(pFirst);
  ASSERT_EQ(first.size(), 20u);
  const int s1 = Sense(first);
  ASSERT_EQ(pFirst->lineCount, 20);
  const CL_DPOINT sLineMid = pFirst->linePoints[10], sLineEnd = pFirst->linePoints[19];
  struct CASE {
    const char* pcName;
    S32 s32Command;
    bool bFromFirst;  // run on the first track (else on the pick)
    double dOffset;   // given
    int nSense;       // x s1
    double dSide;     // expected radius - contour radius, x OFFSET
    int nStart;       // 0 the pick, 1 the first line's end, 2 its middle
  };
  const int d1 = p.as32Deeper[0];
  const CASE aCases[] = {
      {"trace way 1", 1, false, d1 * OFFSET, 1, -1, 0},
      {"trace way 2", 2, false, -d1 * OFFSET, -1, -1, 0},
      {"trace way 1 shallower", 1, false, -d1 * OFFSET, 1, 1, 0},
      {"resume", 3, true, 99.0, 1, -1, 1},
      {"reverse", 4, true, 99.0, -1, -1, 1},
      {"new offset", 5, true, d1 * 2 * OFFSET, 1, -2, 0},
      {"from a position onward", 6, true, d1 * OFFSET, 1, -1, 2},
      {"from a position back", 7, true, -d1 * OFFSET, -1, -1, 2},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const CL_DPOINT sStartAt = c.nStart == 2 ? sLineMid : c.nStart == 1 ? sLineEnd : p.pRequest->startPoint;
    const CL_DPOINT sLatLon = LatLon(sLineMid);
    FtcRequest* r = FnwPivoraRequestTrack(c.bFromFirst ? pFirst : p.pRequest, c.s32Command, sLatLon.x,
                                          Options(c.dOffset, sLatLon));
    ASSERT_NE(r, nullptr);
    const std::vector<CL_DPOINT> v = Track(r);
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(Sense(v), c.nSense * s1);
    for (const CL_DPOINT& q : v) EXPECT_NEAR(Radius(q) - m_dContour, c.dSide * OFFSET, 1.2);
    // The track starts beside its start point on the contour.
    EXPECT_NEAR(DeltaAZ(BTWNTWOPI(Angle(sStartAt)), BTWNTWOPI(Angle(v[0]))) * m_dContour, 0.0, 3.0);
    // Depths in tenths under every point: 20 to 25 feet inside the contour,
    // 15 to 20 outside.
    S32 n = 0;
    const S32* as32 = GetFTCTrackDepths(r, &n);
    ASSERT_EQ(n, 20);
    for (S32 i = 0; i < n; ++i) EXPECT_EQ(as32[i], c.dSide < 0 ? 225 : 175) << i;
    if (c.s32Command == 4) {
      EXPECT_EQ(r->offset, -pFirst->offset);
    }
    FnwPivoraClear(r);
  }
  // The full contour at 352 points: closed, and never longer than the limit.
  PICKED full = Pick(180, FTC_MAX_TRACK_POINTS);
  ASSERT_NE(full.pRequest, nullptr);
  FtcRequest* r = FnwPivoraRequestTrack(full.pRequest, 2, 0.0, Options(0.0));
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(IsFTCTrackContinuous(r));
  EXPECT_EQ(Track(r).size(), static_cast<size_t>(FTC_MAX_TRACK_POINTS));
  for (const CL_DPOINT& q : Track(r)) EXPECT_NEAR(Radius(q), m_dContour, 1.0);
}

// A basin whose contours run off the card's north edge: a trace ends at the
// edge, resuming there finds no line, reversing goes back the whole arc.
TEST_F(Pivora, CommandsOnAContourThatLeavesTheCard) {
  Open(192, 330);
  const PICKED p = Pick(270);
  ASSERT_NE(p.pRequest, nullptr);
  const double dNorth = m_card.s32OriginN + SIDE;
  struct CASE {
    const char* pcName;
    S32 s32Command;
    bool bFromFirst;
    size_t nPoints;
    int nEastEnd;  // the line ends at the north edge: +1 east, -1 west of the centre, 0 no line
  };
  FtcRequest* pFirst = FnwPivoraRequestTrack(p.pRequest, 1, 0.0, Options(0.0));
  ASSERT_NE(pFirst, nullptr);
  ASSERT_GT(pFirst->lineCount, 10);
  EXPECT_LT(pFirst->lineCount, 60) << "the line ended before its limit";
  EXPECT_FALSE(IsFTCTrackContinuous(pFirst));
  const int nFirstEnd = pFirst->linePoints[pFirst->lineCount - 1].x > m_card.basin.dCentreE ? 1 : -1;
  const CASE aCases[] = {
      {"trace way 1", 1, false, 60, nFirstEnd},
      {"trace way 2", 2, false, 60, -nFirstEnd},
      {"resume at the edge", 3, true, 0, 0},
      {"reverse from the edge", 4, true, 60, -nFirstEnd},
      {"from the middle onward", 6, true, 60, nFirstEnd},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const CL_DPOINT sAt = LatLon(pFirst->linePoints[pFirst->lineCount / 2]);
    FtcRequest* r = FnwPivoraRequestTrack(c.bFromFirst ? pFirst : p.pRequest, c.s32Command, sAt.x, Options(0.0, sAt));
    ASSERT_NE(r, nullptr);
    const std::vector<CL_DPOINT> v = Track(r);
    ASSERT_EQ(v.size(), c.nPoints);
    if (c.nEastEnd != 0) {
      ASSERT_GE(r->lineCount, 2);
      const CL_DPOINT e = r->linePoints[r->lineCount - 1];
      EXPECT_GT(e.y, dNorth - 2 * SPACING) << "ends at the north edge";
      EXPECT_EQ(e.x > m_card.basin.dCentreE ? 1 : -1, c.nEastEnd);
      for (const CL_DPOINT& q : v) EXPECT_NEAR(Radius(q), m_dContour, 1.0);
    }
    FnwPivoraClear(r);
  }
}

// Commands the engine refuses: outside 1 to 7, 5 to 7 without a traced line,
// a request it does not hold.
TEST_F(Pivora, RefusedCommandsAndHandles) {
  Open(192, 192);
  const PICKED p = Pick(180);
  ASSERT_NE(p.pRequest, nullptr);
  for (const S32 s32Command : {0, -1, 8, 100}) {
    EXPECT_EQ(FnwPivoraRequestTrack(p.pRequest, s32Command, 0.0, Options(0.0)), nullptr) << s32Command;
  }
  for (const S32 s32Command : {5, 6, 7}) {
    EXPECT_EQ(FnwPivoraRequestTrack(p.pRequest, s32Command, 0.0, Options(0.0)), nullptr) << s32Command;
  }
  EXPECT_EQ(FnwPivoraRequestTrack(nullptr, 1, 0.0, Options(0.0)), nullptr);
  FtcRequest sForeign{};
  EXPECT_EQ(FnwPivoraRequestTrack(&sForeign, 1, 0.0, Options(0.0)), nullptr);
  S32 n = 7;
  EXPECT_EQ(GetFTCTrack(nullptr, &n), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(GetFTCTrack(p.pRequest, &n), nullptr) << "a pick has no track";
  FnwPivoraClear(&sForeign);
  EXPECT_EQ(FnwPivoraLiveRequests(), 1);
  FnwPivoraClear(p.pRequest);
  FnwPivoraClear(p.pRequest);
  EXPECT_EQ(FnwPivoraLiveRequests(), 0);
  // Point limits outside 2 to 352.
  for (const S32 s32Max : {0, 1, FTC_MAX_TRACK_POINTS + 1}) EXPECT_EQ(Pick(180, s32Max).pRequest, nullptr) << s32Max;
}

// The depths handed out carry the depth offset of the moment, never below 0.
TEST_F(Pivora, TrackDepthsTakeTheDepthOffset) {
  Open(192, 192);
  const PICKED p = Pick(180, 10);
  ASSERT_NE(p.pRequest, nullptr);
  FtcRequest* r = FnwPivoraRequestTrack(p.pRequest, 1, 0.0, Options(p.as32Deeper[0] * OFFSET));
  ASSERT_NE(r, nullptr);
  struct CASE {
    S32 s32Offset, s32Want;
  };
  for (const CASE& c : {CASE{0, 225}, CASE{2, 245}, CASE{-20, 25}, CASE{-30, 0}}) {
    DepthOffset = c.s32Offset;
    S32 n = 0;
    const S32* as32 = GetFTCTrackDepths(r, &n);
    ASSERT_EQ(n, 10);
    for (S32 i = 0; i < n; ++i) EXPECT_EQ(as32[i], c.s32Want) << c.s32Offset;
  }
  DepthOffset = 0;
  // Without depths wanted there are none.
  FTC_TRACK_OPTIONS o = Options(0.0);
  o.bDepths = FALSE;
  FtcRequest* q = FnwPivoraRequestTrack(p.pRequest, 2, 0.0, o);
  ASSERT_NE(q, nullptr);
  S32 n = 5;
  EXPECT_EQ(GetFTCTrackDepths(q, &n), nullptr);
  EXPECT_EQ(n, 0);
}

// The selection and the highlight that the render draws.
TEST_F(Pivora, SelectionAndHighlightFollowTheRequest) {
  Open(192, 192);
  const PICKED p = Pick(180);
  ASSERT_NE(p.pRequest, nullptr);
  const U8 c1[4] = {0x52, 0x7C, 0xFF, 0}, c2[4] = {0xFF, 0xFF, 0, 0}, black[4] = {0, 0, 0, 0};
  EXPECT_TRUE(FnwPivoraEnableSelectionImage(p.pRequest, c1, c2, TRUE, FALSE));
  EXPECT_EQ(PivoraCreateSelectionImage, p.pRequest);
  EXPECT_EQ(std::memcmp(p.pRequest->color2, c2, 4), 0);
  FtcRequest* r = FnwPivoraRequestTrack(p.pRequest, 1, 0.0, Options(0.0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(PivoraCreateSelectionImage, nullptr) << "a command takes the selection away";
  FnwPivoraEnableSelectedContourHighlight(r, black, TRUE);
  EXPECT_EQ(PivoraCreateSelectionImage, r);
  EXPECT_EQ(r->state, FTC_STATE_HIGHLIGHT);
  EXPECT_TRUE(r->highlightOn);
  FnwPivoraClear(r);
  EXPECT_EQ(PivoraCreateSelectionImage, nullptr);
  FtcRequest sForeign{};
  EXPECT_FALSE(FnwPivoraEnableSelectionImage(&sForeign, c1, c2, FALSE, FALSE));
  FnwPivoraEnableSelectedContourHighlight(nullptr, black, FALSE);
  EXPECT_EQ(PivoraCreateSelectionImage, nullptr);
}

// Memory running out anywhere in a command: null, reported, the given
// request as it was, and nothing left behind; never a request without a
// track for a line that exists.
TEST_F(Pivora, MemoryRunningOutLeavesTheGivenRequest) {
  Open(192, 192);
  const PICKED p = Pick(180, 40);
  ASSERT_NE(p.pRequest, nullptr);
  FtcRequest* pFirst = FnwPivoraRequestTrack(p.pRequest, 1, 0.0, Options(p.as32Deeper[0] * OFFSET));
  ASSERT_NE(pFirst, nullptr);
  const std::vector<CL_DPOINT> before = Track(pFirst);
  const std::vector<CL_DPOINT> line(pFirst->linePoints, pFirst->linePoints + pFirst->lineCount);
  S32 s32Failed = 0, s32Made = 0;
  for (S32 s32Room = 0; s32Room < 640 * 1024; s32Room += 8 * 1024) {
    for (const S32 s32Command : {5, 3}) {
      // Every block taken but one hole of s32Room bytes.
      std::vector<void*> taken;
      void* pHole = s32Room > 0 ? cl_malloc(s32Room) : nullptr;
      for (S32 s32Size = 1 << 20; s32Size >= 16; s32Size /= 2) {
        while (void* pv = cl_malloc(s32Size)) taken.push_back(pv);
      }
      if (pHole != nullptr) cl_free(pHole);
      const U32 u32Before = FnwPivoraAllocFailures();
      const S32 s32Live = FnwPivoraLiveRequests();
      FtcRequest* r = FnwPivoraRequestTrack(pFirst, s32Command, 0.0, Options(3 * OFFSET));
      if (r == nullptr) {
        ++s32Failed;
        EXPECT_GT(FnwPivoraAllocFailures(), u32Before) << s32Room;
        EXPECT_EQ(FnwPivoraLiveRequests(), s32Live) << s32Room;
      } else {
        ++s32Made;
        EXPECT_EQ(Track(r).size(), 40u) << "room " << s32Room << " command " << s32Command;
        FnwPivoraClear(r);
      }
      for (void* pv : taken) cl_free(pv);
      ASSERT_EQ(pFirst->lineCount, static_cast<S32>(line.size()));
      for (size_t i = 0; i < line.size(); ++i) ASSERT_EQ(pFirst->linePoints[i].x, line[i].x);
      const std::vector<CL_DPOINT> after = Track(pFirst);
      ASSERT_EQ(after.size(), before.size());
      for (size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i].y, before[i].y);
    }
  }
  EXPECT_GT(s32Failed, 0);
  EXPECT_GT(s32Made, 0);
}

// The tracing scale of a card's grids.
TEST(PivoraScale, TracingScaleOfTheGrids) {
  struct CASE {
    std::vector<double> grids;
    std::vector<bool> present;
    double dWant;
  };
  const CASE aCases[] = {
      {{2.0, 0.8, 0.4}, {true, true, true}, 0.4},
      {{2.0, 0.6, 0.4}, {true, true, true}, 0.4},
      {{2.0, 0.55, 0.4}, {true, true, true}, 0.55},
      {{0.3}, {true}, 0.5},
      {{2.0, 0.8, 0.4}, {true, true, false}, 0.8},
      {{2.0, 0.8, 0.4}, {true, false, true}, 0.4},
      {{4.0, 2.0}, {true, true}, 2.0},
      {{}, {}, 0.0},
  };
  for (const CASE& c : aCases) {
    NumGrids = static_cast<S32>(c.grids.size());
    for (size_t i = 0; i < c.grids.size(); ++i) {
      GridDefs[i].dResolution = c.grids[i];
      GridDefsValid[i] = c.present[i] ? TRUE : FALSE;
    }
    EXPECT_DOUBLE_EQ(FnwTracingScale(), c.dWant) << c.grids.size() << " grids";
  }
  NumGrids = 0;
}

}  // namespace
