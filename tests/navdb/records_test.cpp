// Records, item ids, stored byte forms and the two record hashes.
#include <array>
#include <cstring>
#include <random>

#include "autopilot/u_pivora_common.h"
#include "navdb_fixture.h"
#include "runtime/u_crc16.h"

namespace {

TEST(NavRecords, Crc16StepGivesKnownValues) {
  U16 u16 = 0xFFFF;
  U_CRC16_vCrc16(&u16, reinterpret_cast<const U8*>("abc"), 3, TRUE);
  EXPECT_EQ(u16, 0x1EE4);
  WAYPOINT zero{};
  EXPECT_EQ(T_NAV_TWR_u16HashWaypoint(&zero), 0);
}

TEST(NavRecords, IdDecoding) {
  struct CASE {
    U16 id;
    __tag_UNIFIED_TWR_TYPE eType;
  };
  const CASE aCases[] = {
      {0x0000, TWR_TYPE_WAYPOINT}, {0x0BB7, TWR_TYPE_WAYPOINT},  // own slot 2999
      {0x0BB8, TWR_TYPE_INVALID},  {0x1005, TWR_TYPE_WAYPOINT},  // peer 1, slot 5
      {0x3BB7, TWR_TYPE_WAYPOINT}, {0xC000, TWR_TYPE_GROUP},     // group slot 0
      {0xCBB7, TWR_TYPE_GROUP},    {0xCFFF, TWR_TYPE_GROUP},     // slot 2999 by its special id
      {0xCBB8, TWR_TYPE_INVALID},  {0xD005, TWR_TYPE_INVALID},   // a group id with a table
      {0x8800, TWR_TYPE_ROUTE},    {0x8831, TWR_TYPE_ROUTE},     // routes 0 and 49
      {0x8832, TWR_TYPE_INVALID},  {0x8000, TWR_TYPE_TRACK},     // route 50; track 0
      {0x8031, TWR_TYPE_TRACK},    {0x8032, TWR_TYPE_INVALID},   // track 49, 50
      {0x4C00, TWR_TYPE_WAKELINE}, {0x4C31, TWR_TYPE_WAKELINE},  // Wakelines 0 and 49
      {0x4C32, TWR_TYPE_INVALID},  {0xFFFF, TWR_TYPE_INVALID},
  };
  for (const CASE& c : aCases) EXPECT_EQ(T_NAV_TWR_eIdType(c.id), c.eType) << std::hex << c.id;

  EXPECT_EQ(T_NAV_TWR_u32GroupSlot(0xCFFF), 2999u);
  EXPECT_EQ(T_NAV_TWR_u32GroupSlot(0xC000 | 3000), NAV_WAYPOINT_SLOTS);
  EXPECT_EQ(T_NAV_TWR_u32GroupSlot(0xC000 | 0x1000 | 5), NAV_WAYPOINT_SLOTS);
  EXPECT_EQ(T_NAV_TWR_u16MakeWaypointId(1, 5), 0x1005);
  EXPECT_EQ(T_NAV_TWR_u32RouteIndex(0x8831), 49u);
  EXPECT_EQ(T_NAV_TWR_u16MakeWakelineId(7), 0x4C07);
  EXPECT_EQ(T_NAV_TWR_u16MakeTrackId(0x0040, 3), 0x8043);
  EXPECT_EQ(T_NAV_TWR_u16TrackUnitId(0x8043), 0x0040);
}

TEST(NavRecords, RouteSlotFreeWithFlagBitsSet) {
  ROUTE r{};
  r.bHide = 1;
  r.bRtNotShared = 1;
  EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(&r));
  r.u32DateTime = 1;
  EXPECT_TRUE(T_NAV_TWR_bIsRouteUsed(&r));
}

TEST(NavRecords, HashesFollowTheirFields) {
  ROUTE r{};
  r.nCount = 3;
  r.u32DateTime = 0x12345678;
  T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, "HOME");
  r.anWaypoint[0] = 1, r.anWaypoint[1] = 2, r.anWaypoint[2] = 3, r.anWaypoint[3] = 77;
  const U16 u16Route = T_NAV_TWR_u16HashRoute(&r);
  // The same sequence pushed by hand: count halves, date halves, name pairs, points.
  U16 u16 = 0;
  const U16 au16Head[] = {0, 3, 0x1234, 0x5678};
  bool bInit = true;
  for (U16 v : au16Head) U_CRC16_vCrcU16HighLow(&u16, &v, bInit ? TRUE : FALSE), bInit = false;
  for (int i = 0; i < 20; i += 2) {
    const U16 v = static_cast<U16>((static_cast<U8>(r.sName[i]) << 8) | static_cast<U8>(r.sName[i + 1]));
    U_CRC16_vCrcU16HighLow(&u16, &v, FALSE);
  }
  for (int i = 0; i < 3; ++i) U_CRC16_vCrcU16HighLow(&u16, &r.anWaypoint[i], FALSE);
  EXPECT_EQ(u16Route, u16);

  r.bHide = 1;
  r.bRtNotShared = 1;
  EXPECT_EQ(T_NAV_TWR_u16HashRoute(&r), u16Route);  // the flags stay out
  r.anWaypoint[3] = 78;
  EXPECT_EQ(T_NAV_TWR_u16HashRoute(&r), u16Route);  // points past the count stay out
  r.nCount = 4;
  EXPECT_NE(T_NAV_TWR_u16HashRoute(&r), u16Route);

  WAYPOINT w = NAVDB_sWaypoint("A", 1, 2);
  U8 au8[NAV_SLOT_BYTES];
  T_NAV_TWR_vEncodeSlot(&w, au8);
  U16 u16Wp = 0;
  U_CRC16_vCrc16(&u16Wp, au8, sizeof au8, TRUE);
  EXPECT_EQ(T_NAV_TWR_u16HashWaypoint(&w), u16Wp);
  const U16 u16Before = u16Wp;
  w.bHide = 1;
  EXPECT_NE(T_NAV_TWR_u16HashWaypoint(&w), u16Before);  // the hide bit counts for a waypoint
}

TEST(NavRecords, StoredFormsAreLittleEndianAndRoundTrip) {
  WAYPOINT w = NAVDB_sWaypoint("NAME1234567", -2, 0x01020304, WAYPOINT_STATUS_MOB, TRUE);
  w.bHide = 1;
  U8 au8[NAV_SLOT_BYTES];
  T_NAV_TWR_vEncodeSlot(&w, au8);
  EXPECT_EQ(au8[0], 0xC3);  // status 3, hide, not shared
  EXPECT_EQ(au8[2], 1234 & 0xFF);
  EXPECT_EQ(au8[8], 0xFE);  // x = -2
  EXPECT_EQ(au8[12], 0x04);
  EXPECT_EQ(au8[15], 0x01);
  WAYPOINT back{};
  T_NAV_TWR_vDecodeSlot(au8, &back);
  EXPECT_EQ(std::memcmp(&back, &w, sizeof w), 0);

  GROUP_BODY b{};
  b.u8Status = WAYPOINT_STATUS_GROUP_BODY;
  b.u16NextIndex = 0xC123;
  for (U32 i = 0; i < GROUP_BODY_ITEMS; ++i) b.u16Item[i] = static_cast<U16>(0x100 + i);
  T_NAV_TWR_vEncodeSlot(reinterpret_cast<const WAYPOINT*>(&b), au8);
  EXPECT_EQ(au8[2], 0x23);
  EXPECT_EQ(au8[3], 0xC1);
  EXPECT_EQ(au8[26], 0x0B);
  GROUP_BODY bBack{};
  T_NAV_TWR_vDecodeSlot(au8, reinterpret_cast<WAYPOINT*>(&bBack));
  EXPECT_EQ(std::memcmp(&bBack, &b, sizeof b), 0);

  std::mt19937 rng(7);
  ROUTE r{};
  U8* pr = reinterpret_cast<U8*>(&r);
  for (size_t i = 0; i < sizeof r; ++i) pr[i] = static_cast<U8>(rng());
  U8 au8Route[NAV_ROUTE_BYTES];
  T_NAV_TWR_vEncodeRoute(&r, au8Route);
  ROUTE rBack{};
  T_NAV_TWR_vDecodeRoute(au8Route, &rBack);
  EXPECT_EQ(std::memcmp(&rBack, &r, sizeof r), 0);

  static WAKELINE k, kBack;
  U8* pk = reinterpret_cast<U8*>(&k);
  for (size_t i = 0; i < sizeof k; ++i) pk[i] = static_cast<U8>(rng());
  static U8 au8Wk[NAV_WAKELINE_BYTES];
  T_NAV_TWR_vEncodeWakeline(&k, au8Wk);
  T_NAV_TWR_vDecodeWakeline(au8Wk, &kBack);
  EXPECT_EQ(std::memcmp(&kBack, &k, sizeof k), 0);
  EXPECT_EQ(T_NAV_TWR_u32GetLe32(&au8Wk[64]), static_cast<U32>(k.tHeader.u64UID));
}

TEST(NavRecords, NamesStayWithinTheirField) {
  char ac[12];
  std::memset(ac, 'x', sizeof ac);
  T_NAV_TWR_vCopyName(ac, sizeof ac, "A_NAME_FAR_TOO_LONG");
  EXPECT_EQ(std::strlen(ac), 11u);
  T_NAV_TWR_vCopyName(ac, sizeof ac, "AB");
  for (size_t i = 2; i < sizeof ac; ++i) EXPECT_EQ(ac[i], '\0');
}

TEST(NavRecords, WakelineUidIsVersionSixAndDependsOnContent) {
  static WAKELINE k{};
  k.tHeader.nCount = 5;
  k.tHeader.u32DateTime = 1234;
  T_NAV_TWR_vCopyName(k.tHeader.sName, sizeof k.tHeader.sName, "LINE");
  U_PIVORA_COMMON_vGenerateWakelineUID(&k);
  const U64 u64 = k.tHeader.u64UID;
  EXPECT_NE(u64, 0u);
  EXPECT_EQ((u64 >> 44) & 0xF, 6u);
  EXPECT_TRUE(T_NAV_TWR_bWakelineHasValidUid(&k.tHeader));
  U_PIVORA_COMMON_vGenerateWakelineUID(&k);
  EXPECT_EQ(k.tHeader.u64UID, u64);
  k.tHeader.u32DateTime = 1235;
  U_PIVORA_COMMON_vGenerateWakelineUID(&k);
  EXPECT_NE(k.tHeader.u64UID, u64);

  k.tHeader.u64UID = u64 & ~(U64{0xF} << 44);
  EXPECT_FALSE(T_NAV_TWR_bWakelineHasValidUid(&k.tHeader));
  k.tHeader.u64UID = 0;
  EXPECT_FALSE(T_NAV_TWR_bWakelineHasValidUid(&k.tHeader));
}

}  // namespace
