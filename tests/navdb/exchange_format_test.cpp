// The exchange byte layouts: which numbers travel big-endian and which as
// they lie in memory, the sizes in the record headers, records of unknown
// kinds, round trips, and the record bodies the card reader accepts.
#include <cstdio>

#include "navdb/t_nav_data.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb_fixture.h"
#include "runtime/h_memory.h"

namespace {

class ExchangeFormat : public NavDbTest {};

// A record in the unit's order: header, then the body image.
std::vector<U8> HostRecord(U8 u8Type, U8 u8Version, U16 u16Size, U16 u16Index, const U8* pu8Body, size_t nBody) {
  std::vector<U8> v(NAV_DATA_HEADER_BYTES + nBody);
  const NAV_DATA_STRUCTURE_HEADER h{u8Type, u8Version, u16Size, u16Index, 0};
  T_NAV_DATA_vHeaderToHostBytes(&h, v.data());
  std::copy(pu8Body, pu8Body + nBody, v.begin() + NAV_DATA_HEADER_BYTES);
  return v;
}

U32 Be32(const U8* p) { return static_cast<U32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
U16 Be16(const U8* p) { return static_cast<U16>(p[0] << 8 | p[1]); }

}  // namespace

// A route of three points: its first word, time and points 0 to 2 travel
// big-endian, points 3 to 49 as they lie in memory; the flag bits go in the
// first byte.
TEST_F(ExchangeFormat, RouteLayout) {
  struct Case {
    U8 bHide;
    U8 bLocked;
    U8 u8FirstByte;
  };
  for (const Case& c : {Case{0, 0, 0x00}, Case{1, 0, 0x40}, Case{0, 1, 0x80}, Case{1, 1, 0xC0}}) {
    SCOPED_TRACE(int(c.u8FirstByte));
    ROUTE r{};
    r.nCount = 3;
    r.bHide = c.bHide;
    r.bRtNotShared = c.bLocked;
    r.u32DateTime = 0x01020304;
    for (U16 j = 0; j < NAV_ROUTE_POINTS; ++j) r.anWaypoint[j] = static_cast<U16>(0x0A00 + j);
    U8 au8[NAV_ROUTE_BYTES];
    T_NAV_TWR_vEncodeRoute(&r, au8);
    std::vector<U8> v = HostRecord(NAV_DATA_TYPE_ROUTE, 3, NAV_DATA_ROUTE_RECORD_BYTES, 7, au8, sizeof au8);
    T_NAV_DATA_vHostToBigEndian(v.data());
    const U8* b = v.data() + NAV_DATA_HEADER_BYTES;
    EXPECT_EQ(Be16(v.data() + 2), 0x0088u);
    EXPECT_EQ(Be16(v.data() + 4), 7u);
    EXPECT_EQ(b[0], c.u8FirstByte);
    EXPECT_EQ(Be32(b) & 0x3FFFFFFFu, 3u);
    EXPECT_EQ(Be32(b + 4), 0x01020304u);
    for (U32 j = 0; j < 3; ++j) EXPECT_EQ(Be16(b + 28 + 2 * j), 0x0A00 + j) << j;
    for (U32 j = 3; j < NAV_ROUTE_POINTS; ++j) EXPECT_EQ(T_NAV_TWR_u16GetLe16(b + 28 + 2 * j), 0x0A00 + j) << j;
  }
}

// The sizes a record header carries, big-endian; a track's is 0.
TEST_F(ExchangeFormat, HeaderSizes) {
  struct Case {
    U8 u8Type;
    U8 u8Version;
    U32 u32Size;
    U8 au8Size[2];
  };
  const Case aCases[] = {
      {NAV_DATA_TYPE_WAYPOINT, 3, NAV_DATA_SLOT_RECORD_BYTES, {0x00, 0x24}},
      {NAV_DATA_TYPE_ROUTE, 3, NAV_DATA_ROUTE_RECORD_BYTES, {0x00, 0x88}},
      {NAV_DATA_TYPE_WAKELINE, 1, NAV_DATA_WAKELINE_RECORD_BYTES, {0x0C, 0x08}},
      {NAV_DATA_TYPE_TRACK, 3, 0, {0x00, 0x00}},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(int(c.u8Type));
    const NAV_DATA_STRUCTURE_HEADER h{c.u8Type, c.u8Version, static_cast<U16>(c.u32Size), 0x0102, 0xBEEF};
    U8 au8[NAV_DATA_HEADER_BYTES];
    T_NAV_DATA_vHeaderToBytes(&h, au8);
    EXPECT_EQ(au8[2], c.au8Size[0]);
    EXPECT_EQ(au8[3], c.au8Size[1]);
    EXPECT_EQ(au8[4], 0x01);
    EXPECT_EQ(au8[5], 0x02);
    NAV_DATA_STRUCTURE_HEADER back{};
    T_NAV_DATA_vHeaderFromBytes(au8, &back);
    EXPECT_EQ(back.u16Size, h.u16Size);
    EXPECT_EQ(back.u16Reserved, h.u16Reserved);  // copied as it lies, both ways
  }
}

// A Wakeline: its flags as in memory, its UID high word first, the closest
// point fields cleared; back again it is the same but for those three.
TEST_F(ExchangeFormat, WakelineLayoutAndRoundTrip) {
  auto* pW = new WAKELINE{};
  pW->tHeader.nCount = 2;
  pW->tHeader.u32DateTime = 1600000000u;
  T_NAV_TWR_vCopyName(pW->tHeader.sName, sizeof pW->tHeader.sName, "Wk");
  pW->tHeader.u32Flags = 1;
  pW->tHeader.u64UID = (static_cast<U64>(1) << 32) | 2;
  pW->tHeader.u32ClosestTP = 5;
  pW->tHeader.u32ClosestDTG = 6;
  pW->tHeader.u32ClosestBRG = 7;
  pW->aTrackPoints[0] = POINT{-1, 2};
  pW->aTrackPoints[1] = POINT{3, -4};
  std::vector<U8> image(NAV_WAKELINE_BYTES);
  T_NAV_TWR_vEncodeWakeline(pW, image.data());
  std::vector<U8> v = HostRecord(NAV_DATA_TYPE_WAKELINE, 1, NAV_DATA_WAKELINE_RECORD_BYTES, 0, image.data(), image.size());
  T_NAV_DATA_vHostToBigEndian(v.data());
  const U8* b = v.data() + NAV_DATA_HEADER_BYTES;
  EXPECT_EQ(std::vector<U8>(b + 24, b + 28), (std::vector<U8>{1, 0, 0, 0}));
  EXPECT_EQ(std::vector<U8>(b + 64, b + 72), (std::vector<U8>{0, 0, 0, 1, 0, 0, 0, 2}));
  EXPECT_EQ(Be32(b + 80) | Be32(b + 84) | Be32(b + 88), 0u);
  EXPECT_EQ(static_cast<S32>(Be32(b + 256)), -1);
  NAV_DATA_STRUCTURE_HEADER h{};
  T_NAV_DATA_vHeaderFromBytes(v.data(), &h);
  T_NAV_DATA_vBigEndianToHost(&h, v.data() + NAV_DATA_HEADER_BYTES);
  EXPECT_EQ(h.u8Type, NAV_DATA_TYPE_WAKELINE);
  pW->tHeader.u32ClosestTP = pW->tHeader.u32ClosestDTG = pW->tHeader.u32ClosestBRG = 0;
  T_NAV_TWR_vEncodeWakeline(pW, image.data());
  EXPECT_EQ(std::vector<U8>(v.begin() + NAV_DATA_HEADER_BYTES, v.end()), image);
  delete pW;
}

// Slots of each kind travel and come back byte for byte.
TEST_F(ExchangeFormat, SlotsRoundTrip) {
  WAYPOINT w = NAVDB_sWaypoint("Slot", -123456, 654321, WAYPOINT_STATUS_MOB, TRUE);
  GROUP_HEADER gh{};
  gh.u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  gh.u16ParentIndex = 0xC005;
  gh.u16FirstBodyIndex = 0xC006;
  gh.u32DateTime = 77;
  GROUP_BODY gb{};
  gb.u8Status = WAYPOINT_STATUS_GROUP_BODY;
  gb.u16NextIndex = 0xCFFF;
  for (U16 i = 0; i < GROUP_BODY_ITEMS; ++i) gb.u16Item[i] = static_cast<U16>(0x8800 + i);
  for (const void* p : {static_cast<const void*>(&w), static_cast<const void*>(&gh), static_cast<const void*>(&gb)}) {
    U8 au8[NAV_SLOT_BYTES];
    T_NAV_TWR_vEncodeSlot(static_cast<const WAYPOINT*>(p), au8);
    std::vector<U8> v = HostRecord(NAV_DATA_TYPE_WAYPOINT, 3, NAV_DATA_SLOT_RECORD_BYTES, 1, au8, sizeof au8);
    T_NAV_DATA_vHostToBigEndian(v.data());
    EXPECT_NE(std::vector<U8>(v.begin() + 8, v.end()), std::vector<U8>(au8, au8 + sizeof au8));
    NAV_DATA_STRUCTURE_HEADER h{};
    T_NAV_DATA_vHeaderFromBytes(v.data(), &h);
    T_NAV_DATA_vBigEndianToHost(&h, v.data() + 8);
    EXPECT_EQ(std::vector<U8>(v.begin() + 8, v.end()), std::vector<U8>(au8, au8 + sizeof au8));
  }
}

// Records of no known kind or version come back as type 0, the body as it was.
TEST_F(ExchangeFormat, UnknownRecordsBecomeTypeZero) {
  struct Case {
    U8 u8Type;
    U8 u8Version;
    U8 u8Status;
    U8 u8TypeAfter;
  };
  const Case aCases[] = {
      {5, 3, WAYPOINT_STATUS_SAVED, 0},
      {NAV_DATA_TYPE_WAYPOINT, 4, WAYPOINT_STATUS_SAVED, 0},
      {NAV_DATA_TYPE_WAYPOINT, 4, WAYPOINT_STATUS_GROUP_BODY, NAV_DATA_TYPE_WAYPOINT},
      {NAV_DATA_TYPE_ROUTE, 4, 0, 0},
      {NAV_DATA_TYPE_TRACK, 4, 0, 0},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(std::to_string(c.u8Type) + "/" + std::to_string(c.u8Version));
    std::vector<U8> body(NAV_TRACK_BYTES, 0x5A);
    body[0] = c.u8Status;
    const std::vector<U8> before = body;
    NAV_DATA_STRUCTURE_HEADER h{c.u8Type, c.u8Version, 36, 0, 0};
    T_NAV_DATA_vBigEndianToHost(&h, body.data());
    EXPECT_EQ(h.u8Type, c.u8TypeAfter);
    if (c.u8TypeAfter == 0) {
      EXPECT_EQ(body, before);
    }
  }
}

// An old route keeps the flag bits the destination held, its points in the
// first 20 entries and zero in the rest.
TEST_F(ExchangeFormat, OldRouteConversionKeepsTheDestinationsFlags) {
  U8 au8Old[NAV_ROUTE_V1_BYTES] = {};
  T_NAV_TWR_vPutLe32(au8Old, 0xC0000002u);  // flag bits set in the old word: not taken
  T_NAV_TWR_vPutLe32(au8Old + 4, 99);
  T_NAV_TWR_vPutLe16(au8Old + 8, 4);
  T_NAV_TWR_vPutLe16(au8Old + 10, 9);
  std::memcpy(au8Old + 48, "Old", 4);
  const std::vector<U8> rec = HostRecord(NAV_DATA_TYPE_ROUTE, 1, 76, 3, au8Old, sizeof au8Old);
  ROUTE dest{};
  dest.bRtNotShared = 1;
  dest.anWaypoint[30] = 0x7777;
  U8 au8Dest[NAV_ROUTE_BYTES];
  T_NAV_TWR_vEncodeRoute(&dest, au8Dest);
  NAV_DATA_STRUCTURE_HEADER out{};
  EXPECT_EQ(T_NAV_DATA_nConvertRecord(&out, au8Dest, rec.data()), 136);
  EXPECT_EQ(out.u8Version, 3u);
  EXPECT_EQ(out.u16Index, 3u);
  ROUTE r{};
  T_NAV_TWR_vDecodeRoute(au8Dest, &r);
  EXPECT_EQ(r.nCount, 2u);
  EXPECT_EQ(r.bRtNotShared, 1u);
  EXPECT_EQ(r.bHide, 0u);
  EXPECT_EQ(r.u32DateTime, 99u);
  EXPECT_STREQ(r.sName, "Old");
  EXPECT_EQ(r.anWaypoint[1], 9u);
  EXPECT_EQ(r.anWaypoint[30], 0u);
}

// The card reader takes exactly the listed kinds, versions and sizes; a
// body cut short gives nothing.
TEST_F(ExchangeFormat, CardReaderTakesTheListedRecordsOnly) {
  struct Case {
    const char* pcWhat;
    U8 u8Type;
    U8 u8Version;
    U16 u16Size;   // in the header
    size_t nBody;  // bytes that follow
    bool bTaken;
  };
  const Case aCases[] = {
      {"slot v3", NAV_DATA_TYPE_WAYPOINT, 3, 36, 28, true},
      {"slot v2", NAV_DATA_TYPE_WAYPOINT, 2, 36, 28, true},
      {"slot v1", NAV_DATA_TYPE_WAYPOINT, 1, 36, 28, false},
      {"slot of 40", NAV_DATA_TYPE_WAYPOINT, 3, 40, 32, false},
      {"slot cut short", NAV_DATA_TYPE_WAYPOINT, 3, 36, 20, false},
      {"route v3", NAV_DATA_TYPE_ROUTE, 3, 136, 128, true},
      {"route v1", NAV_DATA_TYPE_ROUTE, 1, 76, 68, false},
      {"Wakeline v1", NAV_DATA_TYPE_WAKELINE, 1, 3080, 3072, true},
      {"track v2", NAV_DATA_TYPE_TRACK, 2, 8048, 8040, true},
      {"track v1", NAV_DATA_TYPE_TRACK, 1, 2848, 2840, false},
      {"track v3 by the file's size", NAV_DATA_TYPE_TRACK, 3, 0, NAV_TRACK_BYTES, true},
      {"track v3 with a size", NAV_DATA_TYPE_TRACK, 3, 8, NAV_TRACK_BYTES, false},
      {"kind 9", 9, 1, 36, 28, false},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    std::vector<U8> file(NAV_DATA_HEADER_BYTES + c.nBody, 0);
    const NAV_DATA_STRUCTURE_HEADER h{c.u8Type, c.u8Version, c.u16Size, 1, 0};
    T_NAV_DATA_vHeaderToBytes(&h, file.data());
    FILE* pFile = fmemopen(file.data(), file.size(), "rb");
    ASSERT_NE(pFile, nullptr);
    U8 au8[NAV_DATA_HEADER_BYTES];
    ASSERT_EQ(fread(au8, 1, sizeof au8, pFile), sizeof au8);
    NAV_DATA_STRUCTURE_HEADER read{};
    T_NAV_DATA_vHeaderFromBytes(au8, &read);
    void* pv = T_NAV_DATA_pvReadItem(pFile, &read);
    EXPECT_EQ(pv != nullptr, c.bTaken);
    if (pv != nullptr) {
      EXPECT_EQ(read.u8Version, c.u8Type == NAV_DATA_TYPE_WAKELINE ? 1 : 3);
      H_MEMORY_vFree(pv);
    }
    fclose(pFile);
  }
}
