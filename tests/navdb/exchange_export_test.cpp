// The export stream and the exports to the card, read back by the
// independent Python reader: record sizes and order, the form without
// groups, the selection copied into a space of its own, the folder's old
// files replaced only by a whole new set, and a card that fills up.
#include <signal.h>
#include <sys/resource.h>

#include "exchange_fixture.h"
#include "navdb/t_nav_twr_find.h"
#include "navscreens/t_nav_group_export.h"
#include "navscreens/t_nav_group_state.h"
#include "generated/g_mutexes.h"
#include "runtime/l_mutex.h"

namespace {

// A line of the reader for a unit waypoint slot.
std::string SlotLine(U16 s) {
  const WAYPOINT& w = *T_NAV_pGetWaypoint(s);
  std::ostringstream o;
  o << "SLOT " << s << ' ' << int(w.u8Status) << ' ' << int(w.bHide) << ' ' << int(w.bWpNotShared) << ' '
    << int(w.u8Icon) << ' ' << w.u16Depth << ' ' << w.u32DateTime << ' ' << w.pt.x << ' ' << w.pt.y << ' '
    << ExchangeTest::sHex(w.sName, sizeof w.sName);
  return o.str();
}

}  // namespace

// Five waypoints and tracks 0 and 3: the stream is 262,340 bytes (256 whole
// segments, then 196, then 0); the card gets DATA.CWR of 180 bytes, 000.CT
// and 003.CT of 131,080 and an empty DATA.CIT. The reader finds the unit's
// records in both.
TEST_F(ExchangeTest, StreamAndCardFilesOfFiveWaypointsAndTwoTracks) {
  for (int i = 0; i < 5; ++i) (void)AddWaypoint(("W" + std::to_string(i)).c_str(), 100 * i, -50 * i);
  for (const char* pc : {"T0", "T1", "T2", "T3"}) (void)AddTrack(pc, 300);
  T_NAV_vDeleteTrack(1, TRUE);
  T_NAV_vDeleteTrack(2, TRUE);

  std::vector<U32> sizes;
  const std::vector<U8> v = Stream(T_NAV_DATA_u32FillBufferSegment, &sizes);
  ASSERT_EQ(v.size(), 262340u);
  ASSERT_EQ(sizes.size(), 258u);
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), NAV_DATA_SEGMENT_BYTES), 256);
  EXPECT_EQ(sizes[256], 196u);
  EXPECT_EQ(sizes[257], 0u);
  EXPECT_EQ(T_NAV_DATA_u32FillBufferSegment(std::vector<U8>(1024).data(), nullptr), 0u);  // over for good

  const std::string sStream = m_sRoot + "/stream.bin";
  WriteFile(sStream, v);
  const auto lines = Python("stream " + sStream);
  const auto tracks = Lines(lines, "TRACK");
  ASSERT_EQ(tracks.size(), 2u);
  for (U16 n : {0, 3}) {
    const TRACK* t = T_NAV_NVRAM_pLoadTrack(n);
    const TRACK_HEADER& h = t->sHeader;
    std::ostringstream o;
    o << "TRACK " << n << ' ' << h.u16Count << ' ' << h.u16FirstDelta << ' ' << h.u32DateTime << ' ' << h.ptFirst.x
      << ' ' << h.ptFirst.y << ' ' << h.ptLast.x << ' ' << h.ptLast.y << ' ' << h.ptLowerLeft.x << ' '
      << h.ptLowerLeft.y << ' ' << h.ptUpperRight.x << ' ' << h.ptUpperRight.y << ' '
      << sHex(h.sName, sizeof h.sName) << ' ' << u32DeltaSum(*t);
    T_NAV_NVRAM_vReleaseTrack();
    EXPECT_EQ(tracks[n == 0 ? 0 : 1], o.str());
  }
  const auto slots = Lines(lines, "SLOT");
  ASSERT_EQ(slots.size(), 5u);
  for (U16 s = 0; s < 5; ++s) EXPECT_EQ(slots[s], SlotLine(s));

  const std::string sFolder = InsertCard();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  EXPECT_EQ(sLastNote(), "Nav data successfully exported to MMC/SD card.");
  EXPECT_EQ(Names(sFolder), (std::vector<std::string>{"000.CT", "003.CT", "DATA.CIT", "DATA.CWR"}));
  EXPECT_EQ(FileSize(sFolder + "/DATA.CWR"), 180u);
  EXPECT_EQ(FileSize(sFolder + "/000.CT"), 131080u);
  EXPECT_EQ(FileSize(sFolder + "/003.CT"), 131080u);
  EXPECT_EQ(FileSize(sFolder + "/DATA.CIT"), 0u);
  const auto card = Python("read " + sFolder);
  EXPECT_EQ(Lines(card, "TRACK"), tracks);
  EXPECT_EQ(Lines(card, "SLOT"), slots);
  EXPECT_FALSE(T_NAV_DATA_bFillBufferActive());
}

// Which slots and routes each form of the stream carries.
TEST_F(ExchangeTest, StreamFormsChooseTheirRecords) {
  T_NAV_GROUP_DATA_vInitGroups();
  const U16 a = AddWaypoint("Plain", 10, 10);
  WAYPOINT hidden = NAVDB_sWaypoint("Hidden", 20, 20);
  hidden.u8Icon = PIVORA_HOLDFAST_ICON;
  hidden.bHide = 1;
  const U16 b = T_NAV_u16WaypointAdd(&hidden, FALSE, FALSE);
  (void)AddWaypoint("Temp", 30, 30, WAYPOINT_STATUS_TEMPORARY);
  ROUTE flagsOnly{};
  flagsOnly.bHide = 1;
  flagsOnly.bRtNotShared = 1;
  ROUTE timeOnly{};
  timeOnly.u32DateTime = 1234;
  T_NAV_vRouteStore(0, &flagsOnly, TRUE, FALSE);
  T_NAV_vRouteStore(1, &timeOnly, TRUE, FALSE);

  struct Case {
    const char* pcForm;
    U32 (*pfFill)(U8*, void*);
    U32 nGroupSlots;  // the root's header and its two bodies
    U32 u32HiddenIcon;
    U32 u32HiddenHide;
  };
  const Case aCases[] = {
      {"with groups", T_NAV_DATA_u32FillBufferSegment, 3, PIVORA_HOLDFAST_ICON, 1},
      {"without groups", T_NAV_DATA_u32FillNoGroupBufferSegment, 0, WAYPOINT1_ICON, 0},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcForm);
    std::vector<U32> sizes;
    const std::string s = m_sRoot + "/form.bin";
    WriteFile(s, Stream(c.pfFill, &sizes));
    const auto lines = Python("stream " + s);
    EXPECT_EQ(Lines(lines, "GHDR").size() + Lines(lines, "GBODY").size(), c.nGroupSlots);
    const auto slots = Lines(lines, "SLOT");
    ASSERT_EQ(slots.size(), 2u);  // never the temporary waypoint
    EXPECT_EQ(slots[0], SlotLine(a));
    std::istringstream in(slots[1]);
    std::string sWord;
    U32 u32Slot = 0, u32Status = 0, u32Hide = 0, u32Locked = 0, u32Icon = 0;
    in >> sWord >> u32Slot >> u32Status >> u32Hide >> u32Locked >> u32Icon;
    EXPECT_EQ(u32Slot, b);
    EXPECT_EQ(u32Icon, c.u32HiddenIcon);
    EXPECT_EQ(u32Hide, c.u32HiddenHide);
    const auto routes = Lines(lines, "ROUTE");
    ASSERT_EQ(routes.size(), 1u);  // count 0 and time 0: not sent, whatever its flags
    EXPECT_EQ(routes[0].substr(0, 16), "ROUTE 1 0 0 0 12");
  }
  EXPECT_EQ(T_NAV_pGetWaypoint(b)->u8Icon, PIVORA_HOLDFAST_ICON);  // the table itself unchanged
}

// A stream holds the tables from its start; its natural end and its
// abandonment both let them go.
TEST_F(ExchangeTest, EveryEndOfAStreamReleasesTheTables) {
  (void)AddWaypoint("A", 1, 1);
  const auto Held = [] { return L_MUTEX_GetOwnerTaskID(RES_NAV_DATA) != 0; };
  U8 au8[NAV_DATA_SEGMENT_BYTES];
  ASSERT_FALSE(Held());
  T_NAV_DATA_vFillBufferInit();
  EXPECT_TRUE(T_NAV_DATA_bFillBufferActive());
  EXPECT_TRUE(Held());
  EXPECT_EQ(T_NAV_DATA_u32FillBufferSegment(au8, nullptr), 36u);
  EXPECT_TRUE(Held());
  EXPECT_EQ(T_NAV_DATA_u32FillBufferSegment(au8, nullptr), 0u);
  EXPECT_FALSE(T_NAV_DATA_bFillBufferActive());
  EXPECT_FALSE(Held());

  T_NAV_DATA_vFillBufferInit();
  EXPECT_EQ(T_NAV_DATA_u32FillBufferSegment(au8, nullptr), 36u);
  T_NAV_DATA_vFillBufferAbandon();
  EXPECT_FALSE(T_NAV_DATA_bFillBufferActive());
  EXPECT_FALSE(Held());
  EXPECT_EQ(T_NAV_DATA_u32FillBufferSegment(au8, nullptr), 0u);
  EXPECT_FALSE(Held());
}

namespace {

// The reader's lines of one kind, split into their words.
std::vector<std::vector<std::string>> Words(const std::vector<std::string>& v, const std::string& sWord) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& s : ExchangeTest::Lines(v, sWord)) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    out.push_back(w);
  }
  return out;
}

std::string Hex(const char* pc) { return ExchangeTest::sHex(pc, strlen(pc)); }

// The items marked in the manager and the export confirmed there: the ids
// wait for the card task's export.
void vConfirmExport(std::initializer_list<U16> ids) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_GroupMgrMode = MODE_MULTI_SELECT;
    s.s_GroupMultiSelectMode = GROUP_MULTI_SELECT_EXPORT;
    s.s_u16SelectedCount = 0;
    for (U16 id : ids) s.s_u16SelectedIDs[s.s_u16SelectedCount++] = id;
  }
  T_NAV_GROUP_vDoExportSelectedItems();
}

}  // namespace

// The selection of one route: the space gets a root with its two bodies,
// copies of the route's waypoints and the route naming those copies.
TEST_F(ExchangeTest, SelectionOfOneRouteCopiesItsWaypoints) {
  T_NAV_GROUP_DATA_vInitGroups();
  const U16 a = AddWaypoint("RA", 10, 10), b = AddWaypoint("RB", 20, 20), c = AddWaypoint("RC", 30, 30);
  (void)AddWaypoint("NotSelected", 40, 40);
  ROUTE r{};
  r.nCount = 3;
  r.u32DateTime = 1600000100u;
  T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, "Picked");
  r.anWaypoint[0] = a;
  r.anWaypoint[1] = b;
  r.anWaypoint[2] = c;
  const U16 n = T_NAV_nAddRoute(&r);
  ASSERT_NE(n, NAV_NO_ID);
  const U16 u16Route = T_NAV_TWR_u16MakeRouteId(n);
  vConfirmExport({u16Route});
  const std::string sFolder = InsertCard();

  T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
  EXPECT_EQ(sLastNote(), "Nav data successfully exported to MMC/SD card.");
  {
    // The manager browses again with the selection emptied.
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
    EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, 0u);
  }
  EXPECT_EQ(T_NAV_nGetSelectNavDataSpace(), nullptr);  // freed after the export
  EXPECT_EQ(Names(sFolder), (std::vector<std::string>{"DATA.CIT", "DATA.CWR"}));
  const auto lines = Python("read " + sFolder);
  const auto headers = Words(lines, "GHDR");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0][9], Hex("Home"));
  EXPECT_EQ(Words(lines, "GBODY").size(), 2u);
  const auto slots = Words(lines, "SLOT");
  const auto routes = Words(lines, "ROUTE");
  ASSERT_EQ(slots.size(), 3u);
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_EQ(routes[0][2], "3");
  EXPECT_EQ(routes[0][6], Hex("Picked"));
  const char* apcNames[] = {"RA", "RB", "RC"};
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(routes[0][7 + j], slots[j][1]);  // the route names the copies' slots
    EXPECT_EQ(slots[j][10], Hex(apcNames[j]));
    EXPECT_EQ(slots[j][4], "0");  // copies are shared
  }
}

// A selected group carries its members: waypoints, a sub-group (copied
// once although it also holds the group itself), this unit's track with
// its file and a Wakeline; a peer's track stays behind.
TEST_F(ExchangeTest, SelectionOfAGroupCarriesItsMembers) {
  T_NAV_GROUP_DATA_vInitGroups();
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  const GROUP_HEADER g = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Root, "Lakes");
  const U16 u16G = T_NAV_GROUP_DATA_nNewGroup(&g);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Root, u16G));
  const GROUP_HEADER s = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16G, "Sub");
  const U16 u16S = T_NAV_GROUP_DATA_nNewGroup(&s);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, u16S));
  WAYPOINT w1 = NAVDB_sWaypoint("InG", 5, 5), w2 = NAVDB_sWaypoint("InSub", 6, 6);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, T_NAV_u16WaypointAdd(&w1, FALSE, FALSE)));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16S, T_NAV_u16WaypointAdd(&w2, FALSE, FALSE)));
  const U16 t = AddTrack("Trk", 50);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), t)));
  WAKELINE k{};
  k.tHeader.nCount = 2;
  k.tHeader.u32DateTime = 1600000200u;
  T_NAV_TWR_vCopyName(k.tHeader.sName, sizeof k.tHeader.sName, "Wk");
  k.aTrackPoints[0] = POINT{1, 2};
  k.aTrackPoints[1] = POINT{3, 4};
  ASSERT_TRUE(T_NAV_bSaveWakeline(4, &k, TRUE));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, T_NAV_TWR_u16MakeWakelineId(4)));
  const U16 u16PeerTrack = T_NAV_TWR_u16MakeTrackId(static_cast<U16>(T_NAV_GROUP_DATA_u16Getu7UnitID() ^ 0x0040), 9);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, u16PeerTrack));
  // The sub-group also holds the group: a loop the copy must stop at.
  GROUP_BODY loop{};
  loop.u8Status = WAYPOINT_STATUS_GROUP_BODY;
  loop.u16NextIndex = NAV_NO_ID;
  std::fill(std::begin(loop.u16Item), std::end(loop.u16Item), NAV_NO_ID);
  loop.u16Item[0] = u16G;
  const U16 u16Loop = T_NAV_nAllocGroupSlot(FALSE);
  ASSERT_TRUE(T_NAV_bSetGroupSlot(u16Loop, reinterpret_cast<const GROUP_HEADER*>(&loop)));
  GROUP_HEADER sNow = *T_NAV_pGetGroupSlotEX(nullptr, u16S);
  const GROUP_BODY* pFirst = reinterpret_cast<const GROUP_BODY*>(T_NAV_pGetGroupSlotEX(nullptr, sNow.u16FirstBodyIndex));
  GROUP_BODY first = *pFirst;
  first.u16NextIndex = u16Loop;
  ASSERT_TRUE(T_NAV_bSetGroupSlot(sNow.u16FirstBodyIndex, reinterpret_cast<const GROUP_HEADER*>(&first)));

  vConfirmExport({u16G});
  const std::string sFolder = InsertCard();
  T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
  EXPECT_EQ(sLastNote(), "Nav data successfully exported to MMC/SD card.");
  char acTrackFile[16];
  snprintf(acTrackFile, sizeof acTrackFile, "%03u.CT", t);
  EXPECT_EQ(Names(sFolder), (std::vector<std::string>{acTrackFile, "DATA.CIT", "DATA.CWR"}));
  const auto lines = Python("read " + sFolder);
  std::vector<std::string> groupNames;
  for (const auto& h : Words(lines, "GHDR")) groupNames.push_back(h[9]);
  EXPECT_EQ(groupNames, (std::vector<std::string>{Hex("Home"), Hex("Lakes"), Hex("Sub")}));
  std::vector<std::string> slotNames;
  for (const auto& s2 : Words(lines, "SLOT")) slotNames.push_back(s2[10]);
  std::sort(slotNames.begin(), slotNames.end());
  EXPECT_EQ(slotNames, (std::vector<std::string>{Hex("InG"), Hex("InSub")}));
  const auto wakes = Words(lines, "WAKE");
  ASSERT_EQ(wakes.size(), 1u);
  EXPECT_EQ(wakes[0][1], "0");  // the space's first place
  EXPECT_EQ(wakes[0][4], Hex("Wk"));
  // Every member the space's bodies carry names a record of the file.
  std::string sAllItems;
  for (const auto& b : Words(lines, "GBODY")) {
    for (size_t i = 4; i < b.size(); ++i) sAllItems += " " + b[i];
  }
  EXPECT_EQ(sAllItems.find(" " + std::to_string(u16PeerTrack) + " "), std::string::npos);
  EXPECT_NE(sAllItems.find(" " + std::to_string(T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), t))),
            std::string::npos);
}

// Files of the folder whose names begin with "." and sub-folders stay;
// every other file gives way to the new set.
TEST_F(ExchangeTest, ExportReplacesTheFolderButDotFilesAndFolders) {
  (void)AddWaypoint("New", 1, 2);
  const std::string sFolder = InsertCard();
  std::filesystem::create_directories(sFolder + "/sub");
  for (const char* pc : {"/.keep", "/old.txt", "/DATA.CWR", "/012.CT", "/sub/inner"}) {
    std::ofstream(sFolder + pc) << "old";
  }
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  EXPECT_EQ(sLastNote(), "Nav data successfully exported to MMC/SD card.");
  EXPECT_EQ(Names(sFolder), (std::vector<std::string>{".keep", "DATA.CIT", "DATA.CWR", "sub"}));
  EXPECT_TRUE(std::filesystem::exists(sFolder + "/sub/inner"));
  EXPECT_EQ(Lines(Python("read " + sFolder), "SLOT").size(), 1u);
}

// Any failure keeps the folder as the last whole export left it and leaves
// no part of the new one; the user is told it failed.
TEST_F(ExchangeTest, FailedExportsKeepTheOldFiles) {
  (void)AddWaypoint("First", 1, 2);
  (void)AddTrack("T", 100);
  struct Case {
    const char* pcWhat;
    std::function<void(const std::string&)> fnBreak;
    std::function<void()> fnMend;
  };
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const Case aCases[] = {
      {"the card fills up",
       [&](const std::string&) {
         signal(SIGXFSZ, SIG_IGN);
         struct rlimit small = old;
         small.rlim_cur = 100000;  // room for the data file, not for a track file
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
       },
       [&] {
         ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
         signal(SIGXFSZ, SIG_DFL);
       }},
      {"the Wakeline file cannot be made",
       [](const std::string& s) { std::filesystem::create_directories(s + "/.DATA.CIT.nvx/x"); },
       [] {}},
      {"the data file cannot be made",
       [](const std::string& s) { std::filesystem::create_directories(s + "/.DATA.CWR.nvx/x"); },
       [] {}},
  };
  const std::string sFolder = InsertCard();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  ASSERT_EQ(sLastNote(), "Nav data successfully exported to MMC/SD card.");
  const std::vector<U8> oldData = Slurp(sFolder + "/DATA.CWR");
  (void)AddWaypoint("Second", 3, 4);
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_NAV_ALARM_vReset();
    const auto before = Names(sFolder);
    c.fnBreak(sFolder);
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    c.fnMend();
    EXPECT_EQ(sLastNote(), "Export to MMC/SD card failed.");
    EXPECT_EQ(Slurp(sFolder + "/DATA.CWR"), oldData);
    EXPECT_EQ(FileSize(sFolder + "/000.CT"), 131080u);
    for (const std::string& s : Names(sFolder)) {
      EXPECT_TRUE(s.find(".nvx") == std::string::npos || std::filesystem::is_directory(sFolder + "/" + s)) << s;
    }
    std::error_code ec;
    for (const char* pc : {"/.DATA.CIT.nvx", "/.DATA.CWR.nvx"}) std::filesystem::remove_all(sFolder + pc, ec);
    EXPECT_EQ(Names(sFolder), before);
  }
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();  // mended: the new set goes out
  EXPECT_EQ(sLastNote(), "Nav data successfully exported to MMC/SD card.");
  EXPECT_EQ(Lines(Python("read " + sFolder), "SLOT").size(), 2u);
}

// Without a usable card the export fails at once.
TEST_F(ExchangeTest, ExportWithoutACardFails) {
  (void)AddWaypoint("A", 1, 2);
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  EXPECT_EQ(sLastNote(), "Export to MMC/SD card failed.");
  T_NAV_ALARM_vReset();
  T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
  EXPECT_EQ(sLastNote(), "Export to MMC/SD card failed.");
}
