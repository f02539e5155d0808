// The log of the track being recorded: what each append writes, rotation,
// read-back against the ring in memory, and damaged logs.
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "nav/u_nav_track.h"
#include "navdb_fixture.h"

namespace {

class NavTrackLog : public NavDbTest {
 protected:
  static std::string sLog(const char* pc) { return sDir(NAV_DIR_CURRENT_TRACK) + "/" + pc; }
  static std::vector<U8> aRead(const std::string& s) {
    std::ifstream f(s, std::ios::binary);
    return std::vector<U8>(std::istreambuf_iterator<char>(f), {});
  }
  static void vWrite(const std::string& s, const std::vector<U8>& v) {
    std::ofstream f(s, std::ios::binary);
    f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  }
  static void vPutAbs(std::vector<U8>* p, S32 x, S32 y, U16 d) {
    p->resize(p->size() + 10);
    U8* q = p->data() + p->size() - 10;
    T_NAV_TWR_vPutLe32(q, static_cast<U32>(x));
    T_NAV_TWR_vPutLe32(q + 4, static_cast<U32>(y));
    T_NAV_TWR_vPutLe16(q + 8, d);
  }
  static void vPutDelta(std::vector<U8>* p, S32 dx, S32 dy, U16 d) {
    p->resize(p->size() + 6);
    U8* q = p->data() + p->size() - 6;
    T_NAV_TWR_vPutLe16(q, static_cast<U16>(dx));
    T_NAV_TWR_vPutLe16(q + 2, static_cast<U16>(dy));
    T_NAV_TWR_vPutLe16(q + 4, d);
  }

  // Adds a point to the track as the navigation task does and logs every
  // ring entry it gained, in ring order.
  static void vRecord(TRACK* t, POINT pt, U16 u16Depth, BOOLEAN bGap) {
    const U16 u16Before = U_NAV_u16LastDeltaIndex(&t->sHeader);
    const bool bFirst = t->sHeader.u16Count == 0;
    U_NAV_vAddTrackPoint(t, pt, u16Depth, bGap);
    const U16 u16Last = U_NAV_u16LastDeltaIndex(&t->sHeader);
    if (bFirst) {
      T_NAV_NVRAM_vAddCurrentTrackPoint(t, 0, NAV_NO_ID, FALSE);
      return;
    }
    U32 u32Pos = u16Before == NAV_NO_ID ? t->sHeader.u16FirstDelta : (u16Before + 1u) % NAV_TRACK_DELTAS;
    for (;;) {
      const BOOLEAN bGapHere = U_NAV_bTrackDeltaIsGapPoint(t, static_cast<U16>(u32Pos));
      T_NAV_NVRAM_vAddCurrentTrackPoint(t, static_cast<U16>(u32Pos), u16Last, bGapHere);
      const U32 u32End = (u32Pos + (bGapHere ? 2u : 0u)) % NAV_TRACK_DELTAS;
      if (u32End == u16Last) break;
      u32Pos = (u32End + 1) % NAV_TRACK_DELTAS;
    }
  }

  struct TP {
    POINT pt;
    U16 u16Depth;
    TRACKPOINT_TYPE e;
    bool operator==(const TP& o) const { return pt.x == o.pt.x && pt.y == o.pt.y && u16Depth == o.u16Depth && e == o.e; }
  };
  static std::vector<TP> aPoints(const TRACK* t) {
    std::vector<TP> v;
    U16 u16Pos = 0;
    TP tp{};
    while ((tp.e = U_NAV_eScanTrack(t, &u16Pos, &tp.pt, &tp.u16Depth)) != TRACKPOINT_INVALID) v.push_back(tp);
    return v;
  }
  static std::vector<TP> aReadBack() {
    static TRACK back;
    std::memset(static_cast<void*>(&back), 0, sizeof back);
    T_NAV_NVRAM_vScanCurrentTrack(&back);
    return aPoints(&back);
  }

  // A random walk with gaps, long steps and crossings of the 180° meridian.
  static POINT ptNext(std::mt19937& rng, POINT pt) {
    const U32 u32Kind = rng() % 100;
    S64 dx = static_cast<S32>(rng() % 2001) - 1000, dy = static_cast<S32>(rng() % 2001) - 1000;
    if (u32Kind < 3) dx *= 90, dy *= 70;  // steps longer than one delta
    S64 x = pt.x + dx;
    if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
    if (x < -NAV_MERCATOR_HALF) x += NAV_MERCATOR_CIRCUMFERENCE;
    const S64 y = std::clamp<S64>(pt.y + dy, -TRACK_MAX_Y, TRACK_MAX_Y);
    return POINT{static_cast<S32>(x), static_cast<S32>(y)};
  }
};

TEST_F(NavTrackLog, RandomTracksReadBackEqualToTheRing) {
  static TRACK t;
  for (const U32 u32Points : {1u, 2u, 500u, 21835u, 60000u}) {
    NAVDB_vReset();
    std::memset(static_cast<void*>(&t), 0, sizeof t);
    std::mt19937 rng(u32Points);
    POINT pt{NAV_MERCATOR_HALF - 30000, 4000000};
    S32 s32MaxOffset = 0;
    for (U32 i = 0; i < u32Points; ++i) {
      vRecord(&t, pt, static_cast<U16>(rng() % 5000), rng() % 50 == 0 ? TRUE : FALSE);
      s32MaxOffset = std::max(s32MaxOffset, T_NAV_NVRAM_s32CurrentTrackOffset());
      pt = ptNext(rng, pt);
    }
    EXPECT_LE(s32MaxOffset, NAV_TRACK_LOG_ROTATE_BYTES + 18) << u32Points;
    const S32 s32Offset = T_NAV_NVRAM_s32CurrentTrackOffset();
    EXPECT_EQ(static_cast<S32>(aRead(sLog("track.2")).size()), s32Offset);
    const std::vector<TP> aMemory = aPoints(&t);
    const std::vector<TP> aBack = aReadBack();
    EXPECT_EQ(T_NAV_NVRAM_s32CurrentTrackOffset(), s32Offset);
    ASSERT_EQ(aBack.size(), aMemory.size()) << u32Points;
    EXPECT_TRUE(aBack == aMemory) << u32Points;
  }
}

TEST_F(NavTrackLog, RotatesOnTheAppendThatFindsTheFullSize) {
  // track.2 at 131,014 bytes (the last size below 131,020 that whole records
  // reach): the next point is appended; at 131,020 the point after rotates.
  std::vector<U8> v;
  vPutAbs(&v, 1000, 2000, 5);
  for (U32 i = 0; i < 21834; ++i) vPutDelta(&v, 1, 1, 5);
  ASSERT_EQ(v.size(), 131014u);
  vWrite(sLog("track.2"), v);
  vWrite(sLog("track.1"), {9, 9, 9});
  static TRACK t;
  T_NAV_NVRAM_vScanCurrentTrack(&t);
  ASSERT_EQ(T_NAV_NVRAM_s32CurrentTrackOffset(), 131014);
  vRecord(&t, POINT{t.sHeader.ptLast.x + 3, t.sHeader.ptLast.y}, 7, FALSE);
  EXPECT_EQ(T_NAV_NVRAM_s32CurrentTrackOffset(), 131020);
  EXPECT_EQ(aRead(sLog("track.2")).size(), 131020u);
  EXPECT_EQ(aRead(sLog("track.1")).size(), 3u);
  vRecord(&t, POINT{t.sHeader.ptLast.x + 4, t.sHeader.ptLast.y}, 8, FALSE);
  EXPECT_EQ(aRead(sLog("track.1")).size(), 131020u);
  const std::vector<U8> v2 = aRead(sLog("track.2"));
  ASSERT_EQ(v2.size(), 10u);  // a new file with the absolute point
  EXPECT_EQ(static_cast<S32>(T_NAV_TWR_u32GetLe32(v2.data())), t.sHeader.ptLast.x);
  EXPECT_EQ(T_NAV_TWR_u16GetLe16(&v2[8]), 8);
  EXPECT_TRUE(aReadBack() == aPoints(&t));
}

TEST_F(NavTrackLog, EdgeFiles) {
  struct CASE {
    const char* pcWhat;
    std::vector<U8> v;
    std::vector<TP> aExpected;
    S32 s32Bytes;
  };
  std::vector<CASE> aCases;
  {
    CASE c{"absolute only", {}, {{{10, 20}, 0, TRACKPOINT_NORMAL}}, 10};
    vPutAbs(&c.v, 10, 20, 3);
    aCases.push_back(c);
  }
  {
    CASE c{"gap at the start", {}, {{{10, 20}, 0, TRACKPOINT_NORMAL}}, 28};
    vPutAbs(&c.v, 10, 20, 3);
    vPutDelta(&c.v, 0x7FFF, 0x7FFF, 3);
    vPutDelta(&c.v, -32768, -32768, 3);
    vPutDelta(&c.v, 1, 1, 3);
    aCases.push_back(c);
  }
  {
    CASE c{"wrap past 180 degrees", {}, {{{20038000, 5}, 0, TRACKPOINT_NORMAL}, {{20039000 - 40076600, 5}, 4, TRACKPOINT_NORMAL}}, 16};
    vPutAbs(&c.v, 20038000, 5, 3);
    vPutDelta(&c.v, 1000, 0, 4);
    aCases.push_back(c);
  }
  {
    CASE c{"gap inside", {}, {{{0, 0}, 0, TRACKPOINT_NORMAL}, {{5, 0}, 1, TRACKPOINT_NORMAL}, {{12, 3}, 2, TRACKPOINT_GAP}}, 34};
    vPutAbs(&c.v, 0, 0, 9);
    vPutDelta(&c.v, 5, 0, 1);
    vPutDelta(&c.v, 0x7FFF, 0x7FFF, 0);
    vPutDelta(&c.v, -32768, -32768, 0);
    vPutDelta(&c.v, 7, 3, 2);
    aCases.push_back(c);
  }
  {
    // A full step that looks like a marker keeps its own depth, as in the ring.
    CASE c{"marker that is an ordinary delta", {}, {{{0, 0}, 0, TRACKPOINT_NORMAL}, {{32767, 32767}, 1, TRACKPOINT_NORMAL}, {{32769, 32767}, 2, TRACKPOINT_NORMAL}}, 22};
    vPutAbs(&c.v, 0, 0, 9);
    vPutDelta(&c.v, 0x7FFF, 0x7FFF, 1);
    vPutDelta(&c.v, 2, 0, 2);
    aCases.push_back(c);
  }
  {
    CASE c{"partial tail ignored", {}, {{{0, 0}, 0, TRACKPOINT_NORMAL}, {{5, 0}, 1, TRACKPOINT_NORMAL}}, 16};
    vPutAbs(&c.v, 0, 0, 9);
    vPutDelta(&c.v, 5, 0, 1);
    c.v.push_back(7);
    c.v.push_back(7);
    aCases.push_back(c);
  }
  {
    CASE c{"gap cut short at the end", {}, {{{0, 0}, 0, TRACKPOINT_NORMAL}, {{5, 0}, 1, TRACKPOINT_NORMAL}}, 16};
    vPutAbs(&c.v, 0, 0, 9);
    vPutDelta(&c.v, 5, 0, 1);
    vPutDelta(&c.v, 0x7FFF, 0x7FFF, 0);
    vPutDelta(&c.v, -32768, -32768, 0);
    aCases.push_back(c);
  }
  {
    CASE c{"shorter than its absolute record", {1, 2, 3}, {}, 0};
    aCases.push_back(c);
  }
  for (const CASE& c : aCases) {
    NAVDB_vReset();
    vWrite(sLog("track.2"), c.v);
    EXPECT_TRUE(aReadBack() == c.aExpected) << c.pcWhat;
    EXPECT_EQ(T_NAV_NVRAM_s32CurrentTrackOffset(), c.s32Bytes) << c.pcWhat;
  }
}

TEST_F(NavTrackLog, AppendsWhatTheRingGained) {
  static TRACK t;
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  vRecord(&t, POINT{100, 100}, 0, FALSE);
  vRecord(&t, POINT{90, 100}, 0, TRUE);
  // The file began with the first point; the gap follows as three deltas.
  std::vector<U8> v = aRead(sLog("track.2"));
  ASSERT_EQ(v.size(), 28u);
  EXPECT_EQ(T_NAV_TWR_u16GetLe16(&v[10]), 0x7FFF);
  EXPECT_EQ(T_NAV_TWR_u16GetLe16(&v[16]), 0x8000);
  EXPECT_EQ(static_cast<S16>(T_NAV_TWR_u16GetLe16(&v[22])), -10);

  // A log begun at a gap holds the gap's point as its absolute record and the
  // (1, 1) record: 28 bytes that read back as one point.
  NAVDB_vReset();
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  U_NAV_vAddTrackPoint(&t, POINT{100, 100}, 0, FALSE);
  U_NAV_vAddTrackPoint(&t, POINT{90, 120}, 6, TRUE);
  T_NAV_NVRAM_vAddCurrentTrackPoint(&t, 0, 2, TRUE);
  v = aRead(sLog("track.2"));
  ASSERT_EQ(v.size(), 28u);
  EXPECT_EQ(static_cast<S32>(T_NAV_TWR_u32GetLe32(&v[0])), 90);
  EXPECT_EQ(static_cast<S32>(T_NAV_TWR_u32GetLe32(&v[4])), 120);
  EXPECT_EQ(T_NAV_TWR_u16GetLe16(&v[8]), 6);
  EXPECT_EQ(T_NAV_TWR_u16GetLe16(&v[22]), 1);
  EXPECT_EQ(T_NAV_TWR_u16GetLe16(&v[24]), 1);
  EXPECT_EQ(T_NAV_TWR_u16GetLe16(&v[26]), 6);
  EXPECT_EQ(aReadBack().size(), 1u);

  // A gap triple whose first marker sits at ring position 21,834.
  NAVDB_vReset();
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  t.sHeader.u16FirstDelta = 21830;
  t.sHeader.u16Count = 8;  // entries 21830 .. 21834, 0, 1
  for (U32 p : {21830u, 21831u, 21832u, 21833u}) t.aDelta[p] = TRACK_DELTA_DEPTH_TRIPLE{1, 2, 3};
  t.aDelta[21834] = TRACK_DELTA_DEPTH_TRIPLE{0x7FFF, 0x7FFF, 0};
  t.aDelta[0] = TRACK_DELTA_DEPTH_TRIPLE{-32768, -32768, 0};
  t.aDelta[1] = TRACK_DELTA_DEPTH_TRIPLE{-7, 8, 9};
  t.sHeader.ptLast = POINT{1000, 1000};
  for (U32 p : {21830u, 21831u, 21832u, 21833u}) T_NAV_NVRAM_vAddCurrentTrackPoint(&t, static_cast<U16>(p), 1, FALSE);
  T_NAV_NVRAM_vAddCurrentTrackPoint(&t, 21834, 1, TRUE);
  v = aRead(sLog("track.2"));
  ASSERT_EQ(v.size(), 10u + 3 * 6 + 18);
  // The absolute record is the point of entry 21830: ptLast taken back over
  // the entries after it (markers move nothing).
  EXPECT_EQ(static_cast<S32>(T_NAV_TWR_u32GetLe32(&v[0])), 1000 - 3 + 7);
  EXPECT_EQ(static_cast<S32>(T_NAV_TWR_u32GetLe32(&v[4])), 1000 - 6 - 8);
  const std::vector<U8> aTail(v.end() - 18, v.end());
  const std::vector<U8> aExpected = {0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0x00, 0x80, 0x00, 0x80, 0, 0, 0xF9, 0xFF, 8, 0, 9, 0};
  EXPECT_EQ(aTail, aExpected);
}

size_t s_nWrites = 0;
size_t s_nFailAt = 0;
size_t nShortOnce(const void* pv, size_t n, FILE* f) {
  if (++s_nWrites == s_nFailAt) return fwrite(pv, 1, n > 1 ? n - 1 : 0, f);
  return fwrite(pv, 1, n, f);
}

TEST_F(NavTrackLog, ShortWriteIsCutBackAndLaterPointsNeverShift) {
  static TRACK t;
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  std::mt19937 rng(5);
  POINT pt{0, 0};
  std::vector<POINT> aLost;
  for (U32 i = 0; i < 400; ++i) {
    s_nWrites = 0;
    s_nFailAt = i == 150 ? 1 : 0;
    T_NAV_NVRAM_vSetWriteFunction(nShortOnce);
    vRecord(&t, pt, 1, FALSE);
    T_NAV_NVRAM_vSetWriteFunction(nullptr);
    if (s_nFailAt != 0) aLost.push_back(pt);
    EXPECT_EQ(static_cast<S32>(aRead(sLog("track.2")).size()), T_NAV_NVRAM_s32CurrentTrackOffset()) << i;
    pt = POINT{pt.x + static_cast<S32>(rng() % 100), pt.y + static_cast<S32>(rng() % 100)};
  }
  // Every point but the one that was not written comes back where it was.
  std::vector<TP> aMemory = aPoints(&t);
  std::vector<TP> aExpected;
  for (const TP& tp : aMemory) {
    const bool bLost = std::any_of(aLost.begin(), aLost.end(), [&](POINT p) { return p.x == tp.pt.x && p.y == tp.pt.y; });
    if (!bLost) aExpected.push_back(tp);
  }
  const std::vector<TP> aBack = aReadBack();
  ASSERT_EQ(aBack.size(), aExpected.size());
  for (size_t i = 0; i < aBack.size(); ++i) {
    EXPECT_EQ(aBack[i].pt.x, aExpected[i].pt.x) << i;
    EXPECT_EQ(aBack[i].pt.y, aExpected[i].pt.y) << i;
  }
}

TEST_F(NavTrackLog, NothingHappensOutsideNormalRun) {
  static TRACK t;
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  vRecord(&t, POINT{1, 1}, 0, FALSE);
  vRecord(&t, POINT{2, 1}, 0, FALSE);
  test_settings::Publish(KEY_CCST, STATE_PLAYBACK, D_UNSIGNED32);
  T_NAV_NVRAM_vEraseCurrentTrack();
  EXPECT_EQ(aRead(sLog("track.2")).size(), 16u);
  static TRACK back;
  back.sHeader.u16Count = 77;
  T_NAV_NVRAM_vScanCurrentTrack(&back);
  EXPECT_EQ(back.sHeader.u16Count, 77);
  test_settings::Publish(KEY_CCST, STATE_NORMAL_RUN, D_UNSIGNED32);
  T_NAV_NVRAM_vEraseCurrentTrack();
  EXPECT_FALSE(std::filesystem::exists(sLog("track.2")));
  EXPECT_EQ(T_NAV_NVRAM_s32CurrentTrackOffset(), 0);
}

}  // namespace
