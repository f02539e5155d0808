// Record files on internal flash: layout, the point-of-sale rule, the start
// scan and its refusals, atomic saves (also under SIGKILL), the shared track
// buffer, and wiping.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "navdb_fixture.h"
#include "runtime/l_fs.h"

namespace {

using NavFlash = NavDbTest;

std::vector<U8> aRead(const std::string& s) {
  std::ifstream f(s, std::ios::binary);
  return std::vector<U8>(std::istreambuf_iterator<char>(f), {});
}
void vWrite(const std::string& s, const std::vector<U8>& v) {
  std::ofstream f(s, std::ios::binary);
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}
bool bExists(const std::string& s) { return std::filesystem::exists(s); }

std::vector<U8> aHeader(U8 u8Type, U16 u16Index, U32 u32Magic = NAV_FLASH_MAGIC) {
  std::vector<U8> v(NAV_FLASH_HEADER_BYTES);
  T_NAV_TWR_vPutLe32(v.data(), u32Magic);
  v[4] = u8Type;
  v[5] = 3;
  T_NAV_TWR_vPutLe16(&v[6], u16Index);
  return v;
}

TEST_F(NavFlash, WaypointFileLayoutAndIndexBounds) {
  const WAYPOINT w = NAVDB_sWaypoint("TOP", 100, -200);
  T_NAV_NVRAM_vSaveWaypoint(&w, 2999, FALSE);
  const std::vector<U8> v = aRead(sFile(NAV_DIR_WAYPOINTS, 2999));
  ASSERT_EQ(v.size(), 36u);
  const std::vector<U8> aExpected = {0x10, 0x42, 0x02, 0x00, 0x02, 0x03, 0xB7, 0x0B};
  EXPECT_TRUE(std::equal(aExpected.begin(), aExpected.end(), v.begin()));
  U8 au8[NAV_SLOT_BYTES];
  T_NAV_TWR_vEncodeSlot(&w, au8);
  EXPECT_TRUE(std::equal(std::begin(au8), std::end(au8), v.begin() + 8));

  T_NAV_NVRAM_vSaveWaypoint(&w, 3000, TRUE);
  EXPECT_FALSE(bExists(sFile(NAV_DIR_WAYPOINTS, 3000)));
  static TRACK t{};
  static WAKELINE k{};
  ROUTE r{};
  T_NAV_NVRAM_vSaveRoute(&r, 50, TRUE);
  T_NAV_NVRAM_vSaveTrack(&t, 50, TRUE);
  T_NAV_NVRAM_vSaveWakeline(&k, 50, TRUE);
  EXPECT_FALSE(bExists(sFile(NAV_DIR_ROUTES, 50)));
  EXPECT_FALSE(bExists(sFile(NAV_DIR_TRACKS, 50)));
  EXPECT_FALSE(bExists(sFile(NAV_DIR_WAKELINES, 50)));

  T_NAV_NVRAM_vSaveRoute(&r, 49, TRUE);
  T_NAV_NVRAM_vSaveTrack(&t, 49, TRUE);
  T_NAV_NVRAM_vSaveWakeline(&k, 49, TRUE);
  EXPECT_EQ(aRead(sFile(NAV_DIR_ROUTES, 49)).size(), 8u + 128u);
  EXPECT_EQ(aRead(sFile(NAV_DIR_TRACKS, 49)).size(), 8u + 131072u);
  const std::vector<U8> vk = aRead(sFile(NAV_DIR_WAKELINES, 49));
  ASSERT_EQ(vk.size(), 8u + 3072u);
  EXPECT_EQ(vk[4], 4);
  EXPECT_EQ(vk[5], 1);  // Wakelines are version 1
}

TEST_F(NavFlash, PointOfSaleStateBlocksWritesUnlessOverridden) {
  const WAYPOINT a = NAVDB_sWaypoint("OLD", 1, 1), b = NAVDB_sWaypoint("NEW", 2, 2);
  T_NAV_NVRAM_vSaveWaypoint(&a, 7, FALSE);
  const std::vector<U8> vOld = aRead(sFile(NAV_DIR_WAYPOINTS, 7));
  test_settings::Publish(KEY_CCST, STATE_POINT_OF_SALE, D_UNSIGNED32);
  T_NAV_NVRAM_vSaveWaypoint(&b, 7, FALSE);
  EXPECT_EQ(aRead(sFile(NAV_DIR_WAYPOINTS, 7)), vOld);
  T_NAV_NVRAM_vDeleteWaypoint(7, FALSE);
  EXPECT_TRUE(bExists(sFile(NAV_DIR_WAYPOINTS, 7)));
  T_NAV_NVRAM_vSaveWaypoint(&b, 7, TRUE);
  EXPECT_NE(aRead(sFile(NAV_DIR_WAYPOINTS, 7)), vOld);
  T_NAV_NVRAM_vDeleteWaypoint(7, TRUE);
  EXPECT_FALSE(bExists(sFile(NAV_DIR_WAYPOINTS, 7)));

  H_DATABASE_vDeleteEntry(KEY_CCST);  // a state that cannot be read blocks too
  T_NAV_NVRAM_vSaveWaypoint(&b, 8, FALSE);
  EXPECT_FALSE(bExists(sFile(NAV_DIR_WAYPOINTS, 8)));
}

size_t nFailingWrite(const void*, size_t n, FILE*) { return n / 2; }

TEST_F(NavFlash, FailedSaveKeepsTheOldFile) {
  const WAYPOINT a = NAVDB_sWaypoint("OLD", 1, 1), b = NAVDB_sWaypoint("NEW", 2, 2);
  T_NAV_NVRAM_vSaveWaypoint(&a, 4, FALSE);
  const std::vector<U8> vOld = aRead(sFile(NAV_DIR_WAYPOINTS, 4));
  T_NAV_NVRAM_vSetWriteFunction(nFailingWrite);
  T_NAV_NVRAM_vSaveWaypoint(&b, 4, FALSE);
  T_NAV_NVRAM_vSetWriteFunction(nullptr);
  EXPECT_EQ(aRead(sFile(NAV_DIR_WAYPOINTS, 4)), vOld);
  size_t nFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(sDir(NAV_DIR_WAYPOINTS))) (void)e, ++nFiles;
  EXPECT_EQ(nFiles, 1u);  // no temporary file is left behind
}

TEST_F(NavFlash, ScanLoadsDeletesAndKeepsFilesByTheirHeader) {
  for (U16 n : {0, 5, 17}) {
    const WAYPOINT w = NAVDB_sWaypoint(("W" + std::to_string(n)).c_str(), n, n);
    T_NAV_NVRAM_vSaveWaypoint(&w, n, FALSE);
  }
  std::vector<U8> vBadMagic = aHeader(2, 9, 0x00024211);
  vBadMagic.resize(36);
  vWrite(sFile(NAV_DIR_WAYPOINTS, 9), vBadMagic);
  std::vector<U8> vType7 = aHeader(7, 10);
  vType7.resize(36);
  vWrite(sFile(NAV_DIR_WAYPOINTS, 10), vType7);
  std::vector<U8> vRoute50 = aHeader(3, 50);
  vRoute50.resize(136);
  vWrite(sFile(NAV_DIR_ROUTES, 50), vRoute50);
  std::vector<U8> vWrongDir = aHeader(3, 2);  // a route in the waypoint folder
  vWrongDir.resize(136);
  vWrite(sDir(NAV_DIR_WAYPOINTS) + "/x", vWrongDir);

  static WAYPOINT aWp[NAV_WAYPOINT_SLOTS];
  static ROUTE aRoute[NAV_ROUTES];
  static TRACK_HEADER aTrack[NAV_TRACKS];
  std::memset(static_cast<void*>(aWp), 0, sizeof aWp);
  S32 nUsed = 0;
  T_NAV_NVRAM_vScan(aTrack, aWp, &nUsed, aRoute);
  EXPECT_EQ(nUsed, 18);
  EXPECT_STREQ(aWp[17].sName, "W17");
  EXPECT_EQ(aWp[5].pt.x, 5);
  EXPECT_EQ(aWp[9].u8Status, 0);
  EXPECT_FALSE(bExists(sFile(NAV_DIR_WAYPOINTS, 9)));
  EXPECT_TRUE(bExists(sFile(NAV_DIR_WAYPOINTS, 10)));
  EXPECT_EQ(aWp[10].u8Status, 0);
  EXPECT_FALSE(bExists(sFile(NAV_DIR_ROUTES, 50)));
  EXPECT_TRUE(bExists(sDir(NAV_DIR_WAYPOINTS) + "/x"));
}

// What each flush of a save saw: the path of the descriptor flushed and, at
// that moment, the size it had and the record file's size.
struct FLUSH_SEEN {
  std::string sPath;
  bool bFolder;
  off_t nSize;
  off_t nRecordSize;  // -1 while the record file is missing
};
std::vector<FLUSH_SEEN> s_vFlushes;
std::string s_sRecordPath;

int nRecordingSync(int fd) {
  char acLink[64], acPath[512] = {};
  snprintf(acLink, sizeof acLink, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(acLink, acPath, sizeof acPath - 1);
  struct stat st {}, stRecord {};
  (void)fstat(fd, &st);
  const off_t nRecord = stat(s_sRecordPath.c_str(), &stRecord) == 0 ? stRecord.st_size : -1;
  s_vFlushes.push_back({n > 0 ? std::string(acPath, static_cast<size_t>(n)) : "", S_ISDIR(st.st_mode), st.st_size,
                        nRecord});
  return fsync(fd);
}

// A save reaches the disk before it counts as made: the new file's data are
// flushed while it still has its temporary name, and the folder once the
// rename has put it in the record's place, so a power cut after the save
// cannot leave an empty or missing record.
TEST_F(NavFlash, SaveFlushesTheNewFileBeforeTheRenameAndTheFolderAfter) {
  struct CASE {
    const char* pcWhat;
    NAV_FLASH_DIR eDir;
    off_t nBytes;  // header and record
    void (*pfSave)(U16 u16Index);
  };
  static TRACK t{};
  static WAKELINE k{};
  const CASE aCases[] = {
      {"waypoint", NAV_DIR_WAYPOINTS, 36,
       [](U16 n) {
         const WAYPOINT w = NAVDB_sWaypoint("MARK", 5, 6);
         T_NAV_NVRAM_vSaveWaypoint(&w, n, FALSE);
       }},
      {"route", NAV_DIR_ROUTES, 136,
       [](U16 n) {
         const ROUTE r{};
         T_NAV_NVRAM_vSaveRoute(&r, n, FALSE);
       }},
      {"track", NAV_DIR_TRACKS, 8 + 131072, [](U16 n) { T_NAV_NVRAM_vSaveTrack(&t, n, FALSE); }},
      {"Wakeline", NAV_DIR_WAKELINES, 8 + 3072, [](U16 n) { T_NAV_NVRAM_vSaveWakeline(&k, n, FALSE); }},
  };
  FS_vSetSyncFd(nRecordingSync);
  for (const CASE& c : aCases) {
    s_vFlushes.clear();
    s_sRecordPath = sFile(c.eDir, 4);
    c.pfSave(4);
    const std::string sFolder = std::filesystem::canonical(sDir(c.eDir)).string();
    ASSERT_EQ(s_vFlushes.size(), 2u) << c.pcWhat;
    const FLUSH_SEEN& file = s_vFlushes[0];
    EXPECT_FALSE(file.bFolder) << c.pcWhat;
    EXPECT_EQ(file.sPath, sFolder + "/.4.new") << c.pcWhat;
    EXPECT_EQ(file.nSize, c.nBytes) << c.pcWhat << ": the whole record is flushed";
    EXPECT_EQ(file.nRecordSize, -1) << c.pcWhat << ": before the rename";
    const FLUSH_SEEN& folder = s_vFlushes[1];
    EXPECT_TRUE(folder.bFolder) << c.pcWhat;
    EXPECT_EQ(folder.sPath, sFolder) << c.pcWhat;
    EXPECT_EQ(folder.nRecordSize, c.nBytes) << c.pcWhat << ": after the rename";
  }
  FS_vSetSyncFd(nullptr);
}

// A bulk change's saves of waypoint slots and routes wait beside their
// records and take their places together at its end, with one flush of the
// folders and none per record; until then a power cut leaves the records as
// they were. A record deleted meanwhile stays deleted; a record that was on
// the disk and is deleted during the change leaves at its end, and one
// deleted and then saved again holds the new save.
TEST_F(NavFlash, BatchPutsItsSavesInPlaceTogetherAtItsEnd) {
  const WAYPOINT a = NAVDB_sWaypoint("OLD", 1, 1), b = NAVDB_sWaypoint("NEW", 2, 2);
  for (U16 n : {4, 7, 8}) T_NAV_NVRAM_vSaveWaypoint(&a, n, FALSE);
  const std::vector<U8> vOld = aRead(sFile(NAV_DIR_WAYPOINTS, 4));
  const std::vector<U8> vOld7 = aRead(sFile(NAV_DIR_WAYPOINTS, 7)), vOld8 = aRead(sFile(NAV_DIR_WAYPOINTS, 8));
  FS_vSetSyncFd(nRecordingSync);
  s_vFlushes.clear();
  s_sRecordPath = sFile(NAV_DIR_WAYPOINTS, 4);
  {
    const NAV_NVRAM_BATCH batch;
    T_NAV_NVRAM_vBeginBatch();  // batches nest
    for (U16 n : {4, 5, 6}) T_NAV_NVRAM_vSaveWaypoint(&b, n, FALSE);
    const ROUTE r{};
    T_NAV_NVRAM_vSaveRoute(&r, 3, FALSE);
    T_NAV_NVRAM_vDeleteWaypoint(6, FALSE);
    T_NAV_NVRAM_vDeleteWaypoint(7, FALSE);
    T_NAV_NVRAM_vDeleteWaypoint(8, FALSE);
    T_NAV_NVRAM_vSaveWaypoint(&b, 8, FALSE);
    T_NAV_NVRAM_vEndBatch();
    EXPECT_EQ(aRead(sFile(NAV_DIR_WAYPOINTS, 4)), vOld) << "not in place before the end";
    EXPECT_EQ(aRead(sFile(NAV_DIR_WAYPOINTS, 7)), vOld7) << "not removed before the end";
    EXPECT_EQ(aRead(sFile(NAV_DIR_WAYPOINTS, 8)), vOld8);
    EXPECT_FALSE(bExists(sFile(NAV_DIR_WAYPOINTS, 5)));
    EXPECT_FALSE(bExists(sFile(NAV_DIR_ROUTES, 3)));
    EXPECT_TRUE(s_vFlushes.empty()) << "no flush per record";
  }
  EXPECT_NE(aRead(sFile(NAV_DIR_WAYPOINTS, 4)), vOld);
  const std::vector<U8> v4 = aRead(sFile(NAV_DIR_WAYPOINTS, 4)), v5 = aRead(sFile(NAV_DIR_WAYPOINTS, 5));
  ASSERT_EQ(v5.size(), 36u);
  EXPECT_TRUE(std::equal(v4.begin() + 8, v4.end(), v5.begin() + 8)) << "the same record in slot 5";
  EXPECT_EQ(aRead(sFile(NAV_DIR_ROUTES, 3)).size(), 136u);
  EXPECT_FALSE(bExists(sFile(NAV_DIR_WAYPOINTS, 6))) << "deleted during the change";
  EXPECT_FALSE(bExists(sFile(NAV_DIR_WAYPOINTS, 7))) << "removed at the end";
  const std::vector<U8> v8 = aRead(sFile(NAV_DIR_WAYPOINTS, 8));
  ASSERT_EQ(v8.size(), 36u) << "saved again after its delete";
  EXPECT_TRUE(std::equal(v4.begin() + 8, v4.end(), v8.begin() + 8)) << "the new record in slot 8";
  ASSERT_EQ(s_vFlushes.size(), 2u) << "one flush per folder";
  for (const FLUSH_SEEN& f : s_vFlushes) EXPECT_TRUE(f.bFolder);
  for (NAV_FLASH_DIR e : {NAV_DIR_WAYPOINTS, NAV_DIR_ROUTES}) {
    for (const auto& f : std::filesystem::directory_iterator(sDir(e))) {
      EXPECT_NE(f.path().filename().string()[0], '.') << "leftover " << f.path();
    }
  }
  FS_vSetSyncFd(nullptr);
}

// Files that would load records out of their limits are refused and kept.
TEST_F(NavFlash, ScanRefusesShortAndOutOfLimitRecords) {
  struct CASE {
    const char* pcWhat;
    NAV_FLASH_DIR eDir;
    U8 u8Type;
    size_t nRecord;
    size_t nOffset;  // a U32 or U16 field written into the record
    U32 u32Value;
    bool bU16;
  };
  const CASE aCases[] = {
      {"short waypoint", NAV_DIR_WAYPOINTS, 2, 27, 0, 0, false},
      {"header only", NAV_DIR_WAYPOINTS, 2, 0, 0, 0, false},
      {"route count 51", NAV_DIR_ROUTES, 3, 128, 0, 51, false},
      {"route count 51 with flags", NAV_DIR_ROUTES, 3, 128, 0, 0xC0000033u, false},
      {"track count 21837", NAV_DIR_TRACKS, 1, 131072, 0, 21837, true},
      {"track first delta 21835", NAV_DIR_TRACKS, 1, 131072, 2, 21835, true},
      {"short track", NAV_DIR_TRACKS, 1, 60, 0, 5, true},
      {"Wakeline count 353", NAV_DIR_WAKELINES, 4, 3072, 0, 353, false},
  };
  for (const CASE& c : aCases) {
    NAVDB_vReset();
    std::vector<U8> v = aHeader(c.u8Type, 3);
    v.resize(8 + c.nRecord, 0xAB);
    if (c.nRecord >= c.nOffset + 4) {
      if (c.bU16) T_NAV_TWR_vPutLe16(&v[8 + c.nOffset], c.u32Value);
      else T_NAV_TWR_vPutLe32(&v[8 + c.nOffset], c.u32Value);
    }
    vWrite(sFile(c.eDir, 3), v);
    static WAYPOINT aWp[NAV_WAYPOINT_SLOTS];
    static ROUTE aRoute[NAV_ROUTES];
    static TRACK_HEADER aTrack[NAV_TRACKS];
    static WAKELINE aWk[NAV_WAKELINES];
    std::memset(static_cast<void*>(aWp), 0, sizeof aWp);
    std::memset(static_cast<void*>(aRoute), 0, sizeof aRoute);
    std::memset(static_cast<void*>(aTrack), 0, sizeof aTrack);
    std::memset(static_cast<void*>(aWk), 0, sizeof aWk);
    S32 nWp = 0, nWk = 0;
    T_NAV_NVRAM_vScan(aTrack, aWp, &nWp, aRoute);
    T_NAV_NVRAM_vScanWakeline(aWk, &nWk);
    EXPECT_EQ(aWp[3].u8Status, 0) << c.pcWhat;
    EXPECT_EQ(aRoute[3].nCount, 0u) << c.pcWhat;
    EXPECT_EQ(aTrack[3].u16Count, 0) << c.pcWhat;
    EXPECT_EQ(aWk[3].tHeader.nCount, 0u) << c.pcWhat;
    EXPECT_EQ(nWp, 0) << c.pcWhat;
    EXPECT_EQ(nWk, 0) << c.pcWhat;
    EXPECT_EQ(aRead(sFile(c.eDir, 3)), v) << c.pcWhat;  // kept as it was
  }
}

// A waypoint whose bytes all follow from its slot and a generation number,
// so that a record cut or mixed from two saves is seen.
WAYPOINT sCheckedWaypoint(U32 u32Slot, U32 u32Gen) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.u8Icon = static_cast<U8>(u32Gen % 72);
  w.u16Depth = static_cast<U16>(u32Gen * 7 + u32Slot);
  w.u32DateTime = u32Gen;
  w.pt = POINT{static_cast<S32>(u32Gen * 31 + u32Slot), static_cast<S32>(u32Gen ^ 0x5A5A5A)};
  snprintf(w.sName, sizeof w.sName, "G%u", u32Gen % 1000000);
  return w;
}
bool bCheckedWaypointWhole(const WAYPOINT& w, U32 u32Slot) {
  const WAYPOINT e = sCheckedWaypoint(u32Slot, w.u32DateTime);
  return std::memcmp(&w, &e, sizeof w) == 0;
}

void vFillCheckedTrack(TRACK* t, U32 u32Gen) {
  t->sHeader = TRACK_HEADER{};
  t->sHeader.u16Count = static_cast<U16>(1 + u32Gen % 21000);
  t->sHeader.u32DateTime = u32Gen;
  for (U32 i = 0; i < NAV_TRACK_DELTAS; ++i) {
    t->aDelta[i] = TRACK_DELTA_DEPTH_TRIPLE{static_cast<S16>(u32Gen + i), static_cast<S16>(i), static_cast<U16>(u32Gen)};
  }
  t->u16Reserved = static_cast<U16>(u32Gen);
}

// The moments of a save at which the child below stops to be killed: the
// file just opened (nothing written), a write just done, the new file
// flushed under its temporary name, and the rename done.
enum class CUT : char { OPENED = 'o', WRITTEN = 'w', BEFORE_RENAME = 'f', RENAMED = 'd' };
constexpr CUT CUTS[] = {CUT::OPENED, CUT::WRITTEN, CUT::BEFORE_RENAME, CUT::RENAMED};

// The child's state: the moment it is to stop at, how many of those to pass
// first, and the pipe it reports on before it waits to be killed.
CUT s_eCut = CUT::OPENED;
U32 s_u32CutsLeft = 0;
int s_fdReport = -1;
bool s_bSaveBegins = true;

void vAt(CUT e) {
  if (e != s_eCut || s_u32CutsLeft-- != 0) return;
  const char c = static_cast<char>(e);
  (void)!write(s_fdReport, &c, 1);
  for (;;) pause();
}
size_t nCutWrite(const void* pv, size_t n, FILE* pFile) {
  if (s_bSaveBegins) vAt(CUT::OPENED);
  s_bSaveBegins = false;
  const size_t nDone = fwrite(pv, 1, n, pFile);
  vAt(CUT::WRITTEN);
  return nDone;
}
int nCutSync(int fd) {
  struct stat st {};
  const bool bFolder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  vAt(bFolder ? CUT::RENAMED : CUT::BEFORE_RENAME);
  if (bFolder) s_bSaveBegins = true;
  return fsync(fd);
}

// Saves cut at every moment a save passes through (the child reports each
// moment before it is killed there, so no timing decides what is cut, even
// under a slow sanitizer) leave each record file whole: the old record or
// the new one.
TEST_F(NavFlash, SavesKilledAtRandomMomentsLeaveWholeRecords) {
  constexpr int RUNS = 200;
  constexpr U32 SLOTS = 8;
  constexpr int REPORT_MS = 30000;
  std::mt19937 rng(1234);
  static TRACK t;
  for (int nRun = 0; nRun < RUNS; ++nRun) {
    int afd[2];
    ASSERT_EQ(pipe(afd), 0);
    s_eCut = CUTS[static_cast<size_t>(nRun) % std::size(CUTS)];
    s_u32CutsLeft = std::uniform_int_distribution<U32>(0, 12)(rng);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(afd[0]);
      s_fdReport = afd[1];
      s_bSaveBegins = true;
      T_NAV_NVRAM_vSetWriteFunction(nCutWrite);
      FS_vSetSyncFd(nCutSync);
      for (U32 u32Gen = static_cast<U32>(nRun) * 1000000u + 1;; ++u32Gen) {
        const U32 u32Slot = u32Gen % SLOTS;
        const WAYPOINT w = sCheckedWaypoint(u32Slot, u32Gen);
        T_NAV_NVRAM_vSaveWaypoint(&w, static_cast<U16>(u32Slot), FALSE);
        if (u32Gen % 4 == 0) {
          vFillCheckedTrack(&t, u32Gen);
          T_NAV_NVRAM_vSaveTrack(&t, static_cast<U16>(u32Slot), FALSE);
        }
      }
    }
    close(afd[1]);
    pollfd p{afd[0], POLLIN, 0};
    char c = 0;
    const bool bReported = poll(&p, 1, REPORT_MS) == 1 && read(afd[0], &c, 1) == 1;
    kill(pid, SIGKILL);
    int nStatus = 0;
    ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
    close(afd[0]);
    ASSERT_TRUE(bReported) << "run " << nRun << ": the child reached no moment to cut";
    ASSERT_EQ(c, static_cast<char>(s_eCut)) << "run " << nRun;
  }
  static WAYPOINT aWp[NAV_WAYPOINT_SLOTS];
  static ROUTE aRoute[NAV_ROUTES];
  static TRACK_HEADER aTrack[NAV_TRACKS];
  S32 nUsed = 0;
  T_NAV_NVRAM_vScan(aTrack, aWp, &nUsed, aRoute);
  U32 nFound = 0;
  for (U32 s = 0; s < SLOTS; ++s) {
    if (aWp[s].u8Status == 0) continue;
    ++nFound;
    EXPECT_TRUE(bCheckedWaypointWhole(aWp[s], s)) << "slot " << s;
    if (aTrack[s].u16Count == 0) continue;
    const U32 u32Gen = aTrack[s].u32DateTime;
    TRACK* p = T_NAV_NVRAM_pLoadTrack(static_cast<S32>(s));
    vFillCheckedTrack(&t, u32Gen);
    EXPECT_EQ(std::memcmp(p, &t, sizeof t), 0) << "track " << s;
    T_NAV_NVRAM_vReleaseTrack();
  }
  EXPECT_GT(nFound, 0u);
  for (const auto& e : std::filesystem::directory_iterator(sDir(NAV_DIR_WAYPOINTS))) {
    EXPECT_NE(e.path().filename().string()[0], '.') << "leftover " << e.path();  // the scan removed them
  }
}

TEST_F(NavFlash, RandomStoreReadBackByAFreshProcessGivesIdenticalTables) {
  std::mt19937 rng(99);
  static WAYPOINT aWp[NAV_WAYPOINT_SLOTS];
  static ROUTE aRoute[NAV_ROUTES];
  static TRACK_HEADER aTrack[NAV_TRACKS];
  static WAKELINE aWk[NAV_WAKELINES];
  static TRACK t;
  S32 nMaxWp = 0, nMaxWk = 0;
  auto fill = [&rng](void* pv, size_t n) {
    U8* p = static_cast<U8*>(pv);
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<U8>(rng());
  };
  for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    if (rng() % 3 != 0) continue;
    fill(&aWp[s], sizeof aWp[s]);
    aWp[s].u8Status = rng() % 2 ? WAYPOINT_STATUS_SAVED : WAYPOINT_STATUS_GROUP_BODY;
    T_NAV_NVRAM_vSaveWaypoint(&aWp[s], static_cast<U16>(s), FALSE);
    nMaxWp = static_cast<S32>(s) + 1;
  }
  for (U32 n = 0; n < NAV_ROUTES; ++n) {
    if (rng() % 2) continue;
    fill(&aRoute[n], sizeof aRoute[n]);
    aRoute[n].nCount = rng() % 51;
    T_NAV_NVRAM_vSaveRoute(&aRoute[n], static_cast<U16>(n), FALSE);
    fill(&aWk[n], sizeof aWk[n]);
    aWk[n].tHeader.nCount = 1 + rng() % 352;
    T_NAV_NVRAM_vSaveWakeline(&aWk[n], static_cast<U16>(n), FALSE);
    nMaxWk = static_cast<S32>(n) + 1;
    vFillCheckedTrack(&t, rng());
    aTrack[n] = t.sHeader;
    T_NAV_NVRAM_vSaveTrack(&t, static_cast<U16>(n), FALSE);
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The child's tables start empty and come from the files alone.
    static WAYPOINT bWp[NAV_WAYPOINT_SLOTS];
    static ROUTE bRoute[NAV_ROUTES];
    static TRACK_HEADER bTrack[NAV_TRACKS];
    static WAKELINE bWk[NAV_WAKELINES];
    std::memset(static_cast<void*>(bWp), 0, sizeof bWp);
    std::memset(static_cast<void*>(bRoute), 0, sizeof bRoute);
    std::memset(static_cast<void*>(bTrack), 0, sizeof bTrack);
    std::memset(static_cast<void*>(bWk), 0, sizeof bWk);
    S32 nWp = 0, nWk = 0;
    T_NAV_NVRAM_vScan(bTrack, bWp, &nWp, bRoute);
    T_NAV_NVRAM_vScanWakeline(bWk, &nWk);
    const bool bSame = std::memcmp(aWp, bWp, sizeof aWp) == 0 && std::memcmp(aRoute, bRoute, sizeof aRoute) == 0 &&
                       std::memcmp(aTrack, bTrack, sizeof aTrack) == 0 && std::memcmp(aWk, bWk, sizeof aWk) == 0 &&
                       nWp == nMaxWp && nWk == nMaxWk;
    _exit(bSame ? 0 : 1);
  }
  int nStatus = -1;
  ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
  EXPECT_TRUE(WIFEXITED(nStatus));
  EXPECT_EQ(WEXITSTATUS(nStatus), 0);
}

TEST_F(NavFlash, LoadTrackChecksTheFileAndNeverShowsThePreviousTrack) {
  static TRACK t;
  vFillCheckedTrack(&t, 42);
  t.sHeader.u16Count = NAV_TRACK_POINTS;  // a full ring: its first point and one per delta
  T_NAV_NVRAM_vSaveTrack(&t, 6, FALSE);
  TRACK* p = T_NAV_NVRAM_pLoadTrack(6);
  EXPECT_EQ(std::memcmp(p, &t, sizeof t), 0);
  T_NAV_NVRAM_vReleaseTrack();

  static TRACK_HEADER aTrack[NAV_TRACKS];
  static WAYPOINT aWp[NAV_WAYPOINT_SLOTS];
  static ROUTE aRoute[NAV_ROUTES];
  S32 n = 0;
  T_NAV_NVRAM_vScan(aTrack, aWp, &n, aRoute);
  EXPECT_EQ(std::memcmp(&aTrack[6], &t.sHeader, sizeof t.sHeader), 0);  // only the header at start

  // Track 7's file names index 6 in its header; track 8's is cut short;
  // track 9's has a wrong magic; track 10 is missing.
  std::vector<U8> v = aRead(sFile(NAV_DIR_TRACKS, 6));
  vWrite(sFile(NAV_DIR_TRACKS, 7), v);
  std::vector<U8> vShort(v.begin(), v.end() - 1);
  T_NAV_TWR_vPutLe16(&vShort[6], 8);
  vWrite(sFile(NAV_DIR_TRACKS, 8), vShort);
  std::vector<U8> vMagic = v;
  T_NAV_TWR_vPutLe16(&vMagic[6], 9);
  vMagic[0] = 0;
  vWrite(sFile(NAV_DIR_TRACKS, 9), vMagic);
  static const TRACK empty{};
  for (S32 nIndex : {7, 8, 9, 10, -1, 50}) {
    (void)T_NAV_NVRAM_pLoadTrack(6);  // the buffer holds a track first
    T_NAV_NVRAM_vReleaseTrack();
    p = T_NAV_NVRAM_pLoadTrack(nIndex);
    EXPECT_EQ(std::memcmp(p, &empty, sizeof empty), 0) << "track " << nIndex;
    T_NAV_NVRAM_vReleaseTrack();
  }
}

TEST_F(NavFlash, EraseRemovesEveryFolderAndInitMakesThemAgain) {
  const WAYPOINT w = NAVDB_sWaypoint("A", 1, 1);
  T_NAV_NVRAM_vSaveWaypoint(&w, 1, FALSE);
  vWrite(sDir(NAV_DIR_CURRENT_TRACK) + "/track.1", {1, 2, 3});
  vWrite(sDir(NAV_DIR_WAYPOINTS) + "/.hidden", {1});
  T_NAV_NVRAM_vErase();
  for (U32 d = 0; d < NAV_DIR_COUNT; ++d) EXPECT_FALSE(bExists(sDir(static_cast<NAV_FLASH_DIR>(d))));
  T_NAV_NVRAM_vInit();
  for (U32 d = 0; d < NAV_DIR_COUNT; ++d) {
    EXPECT_TRUE(std::filesystem::is_directory(sDir(static_cast<NAV_FLASH_DIR>(d))));
    EXPECT_TRUE(std::filesystem::is_empty(sDir(static_cast<NAV_FLASH_DIR>(d))));
  }
}

}  // namespace
