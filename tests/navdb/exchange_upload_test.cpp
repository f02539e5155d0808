// The PC upload: records reassembled over blocks split anywhere, filler,
// records of the wrong size, a transfer that breaks off, the old versions
// the independent Python writer makes, and the start-up rewrite of old
// waypoint files.
#include "exchange_fixture.h"
#include "navdb/t_nav_nvram.h"

namespace {

// Where each record of a stream starts.
std::vector<size_t> RecordStarts(const std::vector<U8>& v) {
  std::vector<size_t> starts;
  for (size_t p = 0; p + NAV_DATA_HEADER_BYTES <= v.size();) {
    starts.push_back(p);
    const U32 u32Size = static_cast<U32>(v[p + 2] << 8 | v[p + 3]);
    p += u32Size != 0 ? u32Size : NAV_DATA_TRACK_RECORD_BYTES;
  }
  return starts;
}

// Feeds the bytes in blocks of at most 1,024 that also end at each given
// cut; the last block is filled with 0x1A to 1,024 bytes, as the transport
// sends it.
void Feed(const std::vector<U8>& v, std::vector<size_t> cuts) {
  cuts.push_back(v.size());
  std::sort(cuts.begin(), cuts.end());
  size_t p = 0;
  for (size_t c : cuts) {
    while (p < c) {
      const size_t n = std::min<size_t>(NAV_DATA_SEGMENT_BYTES, c - p);
      std::vector<U8> block(v.begin() + static_cast<long>(p), v.begin() + static_cast<long>(p + n));
      U32 u32Count = static_cast<U32>(n);
      if (p + n == v.size()) {
        block.resize(NAV_DATA_SEGMENT_BYTES, NAV_DATA_PAD_BYTE);
        u32Count = NAV_DATA_SEGMENT_BYTES;
      }
      T_NAV_DATA_vSaveBufferSegment(u32Count, block.data(), nullptr);
      p += n;
    }
  }
}

U32 UsedSlots() {
  U32 n = 0;
  for (U16 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) n += T_NAV_TWR_bIsWaypointStatus(T_NAV_pGetWaypoint(s)->u8Status) ? 1 : 0;
  return n;
}

// A slot record as the stream carries it.
std::vector<U8> SlotRecord(U16 u16Index, const char* pcName, U16 u16Size = NAV_DATA_SLOT_RECORD_BYTES) {
  std::vector<U8> v(u16Size >= 8 ? u16Size : NAV_DATA_SLOT_RECORD_BYTES, 0);
  WAYPOINT w = NAVDB_sWaypoint(pcName, 5, 6);
  const NAV_DATA_STRUCTURE_HEADER h{NAV_DATA_TYPE_WAYPOINT, NAV_DATA_VERSION_CURRENT, u16Size, u16Index, 0};
  T_NAV_DATA_vHeaderToHostBytes(&h, v.data());
  T_NAV_TWR_vEncodeSlot(&w, v.data() + NAV_DATA_HEADER_BYTES);
  T_NAV_DATA_vHostToBigEndian(v.data());
  return v;
}

}  // namespace

// The stream of a unit, sent back in blocks that cut every record's header
// at the same offset (0 to 7) and end in filler, gives a fresh unit the
// same data after the completion. (The stream carries no Wakelines.)
TEST_F(ExchangeTest, UploadWithHeadersSplitAtEveryOffsetStoresEveryRecord) {
  BuildUnit();
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    if (T_NAV_pGetWakelineHeader(n)->nCount == 0) continue;
    T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), T_NAV_TWR_u16MakeWakelineId(n));
    ASSERT_TRUE(T_NAV_bDeleteWakeline(n, TRUE));
  }
  const std::string sBefore = sTree();
  const std::vector<U8> v = Stream(T_NAV_DATA_u32FillBufferSegment);
  const std::vector<size_t> starts = RecordStarts(v);
  ASSERT_GT(starts.size(), 10u);
  for (size_t k = 0; k < NAV_DATA_HEADER_BYTES; ++k) {
    SCOPED_TRACE(k);
    NAVDB_vReset();
    T_NAV_GROUP_DATA_vInitGroups();
    std::vector<size_t> cuts;
    for (size_t s : starts) cuts.push_back(s + k);
    T_NAV_DATA_vSaveBufferInit();
    Feed(v, cuts);
    EXPECT_EQ(T_NAV_DATA_u32SaveBufferRecords(), starts.size());
    ASSERT_TRUE(T_NAV_DATA_bSaveBufferComplete());
    T_NAV_DATA_vSaveBufferFree();
    EXPECT_EQ(sTree(), sBefore);
    T_NAV_vInitTracksWaypointsRoutes();  // and so after a restart
    EXPECT_EQ(sTree(), sBefore);
  }
}

// Until its completion an upload changes nothing; one that breaks off, or
// ends inside a record, deletes nothing.
TEST_F(ExchangeTest, BrokenUploadDeletesNothing) {
  BuildUnit();
  const std::vector<U8> v = Stream(T_NAV_DATA_u32FillBufferSegment);
  NAVDB_vReset();
  T_NAV_GROUP_DATA_vInitGroups();
  (void)AddWaypoint("Kept", 7, 8);
  const std::string sBefore = sTree();
  struct Case {
    const char* pcWhat;
    size_t nBytes;
    bool bComplete;
  };
  const Case aCases[] = {
      {"half a stream, never completed", v.size() / 2, false},
      {"cut inside a record", RecordStarts(v)[3] + 20, true},
      {"nothing at all, never completed", 0, false},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_NAV_DATA_vSaveBufferInit();
    const std::vector<U8> part(v.begin(), v.begin() + static_cast<long>(c.nBytes));
    for (size_t p = 0; p < part.size(); p += NAV_DATA_SEGMENT_BYTES) {
      const U32 n = static_cast<U32>(std::min<size_t>(NAV_DATA_SEGMENT_BYTES, part.size() - p));
      std::vector<U8> block(part.begin() + static_cast<long>(p), part.begin() + static_cast<long>(p + n));
      T_NAV_DATA_vSaveBufferSegment(n, block.data(), nullptr);
    }
    if (c.bComplete) {
      EXPECT_FALSE(T_NAV_DATA_bSaveBufferComplete());
    }
    T_NAV_DATA_vSaveBufferFree();
    EXPECT_EQ(sTree(), sBefore);
    EXPECT_EQ(Names(sDir(NAV_DIR_TRACKS)), std::vector<std::string>{});  // no track file left behind
    T_NAV_vInitTracksWaypointsRoutes();
    EXPECT_EQ(sTree(), sBefore);
  }
  EXPECT_FALSE(T_NAV_DATA_bSaveBufferComplete());  // no upload open
}

// Records whose size does not fit their kind are dropped whole; a header of
// no known kind or with a size under 8 ends the block; only the block's
// received count is read.
TEST_F(ExchangeTest, UploadDropsRecordsOfTheWrongSize) {
  struct Case {
    const char* pcWhat;
    std::vector<std::vector<U8>> records;  // one block, back to back
    U32 u32Count;                          // bytes of the block that count (0: all)
    std::vector<const char*> stored;
  };
  std::vector<U8> unknown = SlotRecord(2, "Unknown");
  unknown[0] = 9;
  std::vector<U8> tiny = SlotRecord(2, "Tiny");
  tiny[3] = 5;
  std::vector<U8> routeOfSlotSize = SlotRecord(2, "Route");
  routeOfSlotSize[0] = NAV_DATA_TYPE_ROUTE;
  const Case aCases[] = {
      {"a slot record of 40 bytes", {SlotRecord(1, "A"), SlotRecord(2, "Long", 40), SlotRecord(3, "C")}, 0,
       {"A", "C"}},
      {"a route record of 36 bytes", {SlotRecord(1, "A"), routeOfSlotSize, SlotRecord(3, "C")}, 0, {"A", "C"}},
      {"a kind that does not exist", {SlotRecord(1, "A"), unknown, SlotRecord(3, "C")}, 0, {"A"}},
      {"a size under 8", {SlotRecord(1, "A"), tiny, SlotRecord(3, "C")}, 0, {"A"}},
      {"bytes past the received count", {SlotRecord(1, "A"), SlotRecord(3, "C")}, 36, {"A"}},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    NAVDB_vReset();
    std::vector<U8> block;
    for (const auto& r : c.records) block.insert(block.end(), r.begin(), r.end());
    const U32 u32Count = c.u32Count != 0 ? c.u32Count : static_cast<U32>(block.size());
    block.resize(NAV_DATA_SEGMENT_BYTES, NAV_DATA_PAD_BYTE);
    T_NAV_DATA_vSaveBufferInit();
    T_NAV_DATA_vSaveBufferSegment(u32Count, block.data(), nullptr);
    EXPECT_TRUE(T_NAV_DATA_bSaveBufferComplete());
    T_NAV_DATA_vSaveBufferFree();
    std::vector<std::string> names;
    for (U16 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
      const WAYPOINT* p = T_NAV_pGetWaypoint(s);
      if (T_NAV_TWR_bIsWaypointStatus(p->u8Status)) names.emplace_back(p->sName);
    }
    EXPECT_EQ(names, std::vector<std::string>(c.stored.begin(), c.stored.end()));
  }
}

// A completed upload of nothing leaves an empty unit with a new root.
TEST_F(ExchangeTest, CompletedEmptyUploadEmptiesTheUnit) {
  BuildUnit();
  T_NAV_DATA_vSaveBufferInit();
  EXPECT_TRUE(T_NAV_DATA_bSaveBufferComplete());
  T_NAV_DATA_vSaveBufferFree();
  EXPECT_EQ(UsedSlots(), 0u);
  for (U16 n = 0; n < NAV_ROUTES; ++n) EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(n))) << n;
  for (U16 n = 0; n < NAV_TRACKS; ++n) EXPECT_EQ(T_NAV_pGetTrackHeader(n)->u16Count, 0u) << n;
  EXPECT_EQ(sTree(), "G(Home 0 0 1 0 { })");
}

// Old versions from the independent writer: a version-1 track crossing the
// date line, a version-2 track whose ring starts at its last entry, routes
// of versions 0 and 2; stored as current records, also after a restart.
TEST_F(ExchangeTest, OldVersionsOverThePcLinkConvert) {
  const std::string sStream = m_sRoot + "/old.bin";
  (void)Python("pcstream " + sStream + " old");
  const std::vector<U8> v = Slurp(sStream);
  ASSERT_EQ(v.size() % NAV_DATA_SEGMENT_BYTES, 0u);
  T_NAV_DATA_vSaveBufferInit();
  for (size_t p = 0; p < v.size(); p += NAV_DATA_SEGMENT_BYTES) {
    std::vector<U8> block(v.begin() + static_cast<long>(p), v.begin() + static_cast<long>(p + NAV_DATA_SEGMENT_BYTES));
    T_NAV_DATA_vSaveBufferSegment(NAV_DATA_SEGMENT_BYTES, block.data(), nullptr);
  }
  EXPECT_EQ(T_NAV_DATA_u32SaveBufferRecords(), 6u);
  ASSERT_TRUE(T_NAV_DATA_bSaveBufferComplete());
  T_NAV_DATA_vSaveBufferFree();

  for (int nPass = 0; nPass < 2; ++nPass) {
    SCOPED_TRACE(nPass == 0 ? "after the upload" : "after a restart");
    EXPECT_STREQ(T_NAV_pGetWaypoint(4)->sName, "P4");
    EXPECT_STREQ(T_NAV_pGetWaypoint(9)->sName, "P9");
    const TRACK* t = T_NAV_NVRAM_pLoadTrack(2);
    const TRACK_HEADER h = t->sHeader;
    const TRACK_DELTA_DEPTH_TRIPLE d0 = t->aDelta[0];
    T_NAV_NVRAM_vReleaseTrack();
    EXPECT_STREQ(h.sName, "Wrap");
    EXPECT_EQ(h.u16Count, 3u);
    EXPECT_EQ(h.u16FirstDelta, 0u);
    EXPECT_EQ(d0.x, 200);
    EXPECT_EQ(d0.y, 10);
    EXPECT_EQ(d0.u16Depth, 0u);
    EXPECT_EQ(h.ptFirst.x, 20038000);
    EXPECT_EQ(h.ptLast.x, -20038000);
    // Running x: 20,038,200, then 20,038,400 taken back to -20,038,200, then -20,038,000.
    EXPECT_EQ(h.ptLowerLeft.x, -20038200);
    EXPECT_EQ(h.ptUpperRight.x, 20038200);
    EXPECT_EQ(h.ptLowerLeft.y, 50);
    EXPECT_EQ(h.ptUpperRight.y, 80);

    const TRACK* r = T_NAV_NVRAM_pLoadTrack(6);
    const TRACK_HEADER h6 = r->sHeader;
    const TRACK_DELTA_DEPTH_TRIPLE a0 = r->aDelta[0], a1 = r->aDelta[1];
    T_NAV_NVRAM_vReleaseTrack();
    EXPECT_EQ(h6.u16Count, 1999u);
    EXPECT_EQ(a0.x, 1998 % 5 - 2);
    EXPECT_EQ(a0.y, 1998 % 3 - 1);
    EXPECT_EQ(a1.x, -2);
    EXPECT_EQ(a1.y, -1);

    const ROUTE* r1 = T_NAV_pGetRoute(1);
    const ROUTE* r3 = T_NAV_pGetRoute(3);
    EXPECT_STREQ(r1->sName, "OldZero");
    ASSERT_EQ(r1->nCount, 2u);
    EXPECT_EQ(r1->anWaypoint[0], 4u);
    EXPECT_EQ(r1->anWaypoint[1], 9u);
    EXPECT_EQ(r1->anWaypoint[2], 0u);
    EXPECT_EQ(r1->u32DateTime, 1500000300u);
    EXPECT_STREQ(r3->sName, "OldTwo");
    ASSERT_EQ(r3->nCount, 3u);
    EXPECT_EQ(r3->anWaypoint[2], 9u);
    T_NAV_vInitTracksWaypointsRoutes();
  }
}

// Waypoint files of version 2 on flash are written anew as version 3 at
// start-up (a QH mark getting the position-hold icon); version-3 files and
// temporary waypoints are left as they are.
TEST_F(ExchangeTest, OldFlashWaypointFilesAreRewrittenAtStart) {
  struct Case {
    U16 u16Slot;
    U8 u8Version;
    U8 u8Status;
    const char* pcName;
    U8 u8IconAfter;
    U8 u8VersionAfter;
  };
  const Case aCases[] = {
      {3, 2, WAYPOINT_STATUS_SAVED, "QH7", PIVORA_HOLDFAST_ICON, 3},
      {4, 3, WAYPOINT_STATUS_SAVED, "QH8", NAV_BAD_ICE_HOLE_ICON, 3},
      {5, 2, WAYPOINT_STATUS_TEMPORARY, "QH9", PIVORA_HOLDFAST_ICON, 2},
      {6, 2, WAYPOINT_STATUS_SAVED, "XQH", NAV_BAD_ICE_HOLE_ICON, 3},
  };
  for (const Case& c : aCases) {
    WAYPOINT w = NAVDB_sWaypoint(c.pcName, 1, 2, c.u8Status);
    w.u8Icon = NAV_BAD_ICE_HOLE_ICON;
    std::vector<U8> file(NAV_FLASH_HEADER_BYTES + NAV_SLOT_BYTES);
    T_NAV_TWR_vPutLe32(file.data(), NAV_FLASH_MAGIC);
    file[4] = NAV_FLASH_TYPE_WAYPOINT;
    file[5] = c.u8Version;
    T_NAV_TWR_vPutLe16(file.data() + 6, c.u16Slot);
    T_NAV_TWR_vEncodeSlot(&w, file.data() + NAV_FLASH_HEADER_BYTES);
    WriteFile(sFile(NAV_DIR_WAYPOINTS, c.u16Slot), file);
  }
  T_NAV_vInitTracksWaypointsRoutes();
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcName);
    EXPECT_EQ(T_NAV_pGetWaypoint(c.u16Slot)->u8Icon, c.u8IconAfter);
    const std::vector<U8> file = Slurp(sFile(NAV_DIR_WAYPOINTS, c.u16Slot));
    ASSERT_EQ(file.size(), NAV_FLASH_HEADER_BYTES + NAV_SLOT_BYTES);
    EXPECT_EQ(file[5], c.u8VersionAfter);
    if (c.u8VersionAfter == 3 && c.u8Version == 2) {
      EXPECT_EQ(file[NAV_FLASH_HEADER_BYTES + 1], c.u8IconAfter);
    }
  }
}
