// The PC link's navigation data over a pseudo-terminal, with lrzsz playing
// the PC: rx (CRC, 1 KiB blocks) receives what g and e send, sx -k sends the
// stream back through E, which restores the same waypoints, routes and
// tracks; an upload broken off or cancelled midway leaves the store as it
// was, and a download the PC stops early still gives the store's lock back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <termios.h>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>

#include "generated/g_mutexes.h"
#include "instruments/t_nav_data_standin.h"
#include "instruments/t_pcc_int.h"
#include "instruments/u_xmodem.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "pcc_fixture.h"
#include "runtime/l_mutex.h"

extern char** environ;

namespace pcc {
namespace {

using Bytes = std::vector<U8>;

constexpr const char* ACK = "#ACK\n\r";
constexpr U16 TRACK_SLOT = 4;
constexpr U32 TRACK_POINTS = 300;

Bytes ReadFile(const std::string& s) {
  std::ifstream f(s, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
void WriteFile(const std::string& s, const Bytes& v) {
  std::ofstream f(s, std::ios::binary);
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

// One of the lrzsz programs on the PC's end of the line, in the folder of
// its file (it refuses paths that leave its working folder). rx runs with
// a time-out of 5 s (-t 50): by default it gives a block up when the line
// pauses for a fraction of a second within it, which a loaded test machine
// can cause.
class Lrzsz {
 public:
  Lrzsz(int fdLine, const std::string& sDir, const std::vector<std::string>& args) : m_fdLine(fdLine) {
    // The programs set the line's modes and do not put them back when killed.
    EXPECT_EQ(tcgetattr(fdLine, &m_sModes), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, sDir.c_str());
    posix_spawn_file_actions_adddup2(&fa, fdLine, 0);
    posix_spawn_file_actions_adddup2(&fa, fdLine, 1);
    m_sLog = sDir + "/" + args[0] + ".log";
    posix_spawn_file_actions_addopen(&fa, 2, m_sLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawnp(&m_pid, argv[0], &fa, nullptr, argv.data(), environ), 0) << args[0];
    posix_spawn_file_actions_destroy(&fa);
  }
  ~Lrzsz() {
    if (m_pid > 0) {
      (void)kill(m_pid, SIGKILL);
      (void)Wait(5000);
    }
    (void)tcsetattr(m_fdLine, TCSANOW, &m_sModes);
  }
  // The exit status, or -1 when it did not end in time.
  int Wait(int nMs = 60000) {
    for (int i = 0; i < nMs / 5 && m_pid > 0; ++i) {
      int nStatus = 0;
      if (waitpid(m_pid, &nStatus, WNOHANG) == m_pid) {
        m_pid = 0;
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
      }
      usleep(5000);
    }
    return -1;
  }
  void Signal(int nSignal) const { (void)kill(m_pid, nSignal); }
  // What the program reported on its error stream.
  std::string Log() const {
    const Bytes v = ReadFile(m_sLog);
    return std::string(v.begin(), v.end());
  }

 private:
  std::string m_sLog;
  int m_fdLine;
  termios m_sModes{};
  pid_t m_pid = 0;
};

// The store's content, as far as the stream carries it.
struct STORE {
  std::vector<WAYPOINT> aSlots;
  std::vector<ROUTE> aRoutes;
  std::vector<TRACK_HEADER> aTrackHeaders;
  Bytes track;  // the saved track's file
};
bool operator==(const WAYPOINT& a, const WAYPOINT& b) { return memcmp(&a, &b, sizeof a) == 0; }
bool operator==(const ROUTE& a, const ROUTE& b) { return memcmp(&a, &b, sizeof a) == 0; }
bool operator==(const TRACK_HEADER& a, const TRACK_HEADER& b) { return memcmp(&a, &b, sizeof a) == 0; }

class PcLinkNavigation : public PcLinkTest {
 protected:
  void BeforeTasks() override {
    // Twice the transfer's time limits: on a loaded machine the channel task
    // can be held up for a second, and a block given up halfway is one lrzsz
    // does not recover from.
    U_XMODEM_vTestScaleTimes(2000);
    const auto waypoint = [](const char* pcName, S32 x, S32 y, U8 u8Status, U8 u8Icon, bool bHide) {
      WAYPOINT w{};
      w.u8Status = u8Status;
      w.u8Icon = u8Icon;
      w.bHide = bHide ? 1 : 0;
      w.u16Depth = 250;
      w.u32DateTime = 1600000000u;
      w.pt = POINT{x, y};
      T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, pcName);
      const U16 u16 = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
      EXPECT_NE(u16, NAV_NO_ID) << pcName;
      return u16;
    };
    m_au16Waypoints = {waypoint("HARBOUR", 1000, 2000, WAYPOINT_STATUS_SAVED, 3, false),
                       waypoint("REEF", -3000, 7000000, WAYPOINT_STATUS_SAVED, 40, true),
                       waypoint("MOB", 5, -6, WAYPOINT_STATUS_MOB, MOB_ICON, false)};
    // A group header and a body naming the first waypoint.
    const U16 u16Header = T_NAV_nAllocGroupSlot(FALSE), u16Body = T_NAV_nAllocGroupSlot(FALSE);
    GROUP_HEADER h{};
    h.u8Status = WAYPOINT_STATUS_GROUP_HEADER;
    h.u16ParentIndex = 0xFFFF;
    h.u16FirstBodyIndex = u16Body;
    T_NAV_TWR_vCopyName(h.sName, sizeof h.sName, "Lake");
    ASSERT_TRUE(T_NAV_bSetGroupSlot(u16Header, &h));
    GROUP_BODY b{};
    b.u8Status = WAYPOINT_STATUS_GROUP_BODY;
    b.u16NextIndex = 0xFFFF;
    for (U16& u : b.u16Item) u = 0xFFFF;
    b.u16Item[0] = m_au16Waypoints[0];
    ASSERT_TRUE(T_NAV_bSetGroupSlot(u16Body, reinterpret_cast<const GROUP_HEADER*>(&b)));
    // Two routes, the second flagged hidden and not shared.
    for (U16 n : {1, 7}) {
      ROUTE* p = T_NAV_pGetRoute(n);
      *p = ROUTE{};
      p->nCount = n == 1 ? 3 : 2;
      p->bHide = n == 7;
      p->bRtNotShared = n == 7;
      p->u32DateTime = 1600000100u + n;
      T_NAV_TWR_vCopyName(p->sName, sizeof p->sName, n == 1 ? "Out" : "Back");
      for (U32 i = 0; i < p->nCount; ++i) p->anWaypoint[i] = m_au16Waypoints[i];
      for (U32 i = p->nCount; i < NAV_ROUTE_POINTS; ++i) p->anWaypoint[i] = 0xFFFF;
      T_NAV_NVRAM_vSaveRoute(p, n, TRUE);
    }
    // A saved track of 300 points.
    auto pTrack = std::make_unique<TRACK>();
    TRACK_HEADER& th = pTrack->sHeader;
    th.u16Count = TRACK_POINTS;
    th.u32DateTime = 1600000200u;
    th.ptFirst = POINT{100, 200};
    th.ptLast = POINT{400, 500};
    th.ptLowerLeft = POINT{-50, -60};
    th.ptUpperRight = POINT{700, 800};
    T_NAV_TWR_vCopyName(th.sName, sizeof th.sName, "Morning");
    for (U32 i = 0; i < TRACK_POINTS; ++i) {
      pTrack->aDelta[i] = TRACK_DELTA_DEPTH_TRIPLE{static_cast<S16>(i - 150), static_cast<S16>(3 * i),
                                                  static_cast<U16>(1000 + i)};
    }
    T_NAV_NVRAM_vSaveTrack(pTrack.get(), TRACK_SLOT, TRUE);
    *T_NAV_pGetTrackHeader(TRACK_SLOT) = th;
    m_sStored = Snapshot();
  }

  static std::string TrackFile() {
    char ac[512];
    T_NAV_NVRAM_vDirectory(NAV_DIR_TRACKS, ac, sizeof ac);
    return std::string(ac) + "/" + std::to_string(TRACK_SLOT);
  }

  static STORE Snapshot() {
    STORE s;
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    for (U16 n = 0; n < NAV_WAYPOINT_SLOTS; ++n) s.aSlots.push_back(*T_NAV_pGetWaypoint(n));
    for (U16 n = 0; n < NAV_ROUTES; ++n) s.aRoutes.push_back(*T_NAV_pGetRoute(n));
    for (U16 n = 0; n < NAV_TRACKS; ++n) s.aTrackHeaders.push_back(*T_NAV_pGetTrackHeader(n));
    s.track = ReadFile(TrackFile());
    return s;
  }

  static void ExpectStore(const STORE& s) {
    const STORE now = Snapshot();
    for (size_t n = 0; n < s.aSlots.size(); ++n) EXPECT_TRUE(now.aSlots[n] == s.aSlots[n]) << "slot " << n;
    for (size_t n = 0; n < s.aRoutes.size(); ++n) EXPECT_TRUE(now.aRoutes[n] == s.aRoutes[n]) << "route " << n;
    for (size_t n = 0; n < s.aTrackHeaders.size(); ++n) {
      EXPECT_TRUE(now.aTrackHeaders[n] == s.aTrackHeaders[n]) << "track " << n;
    }
    EXPECT_EQ(now.track, s.track);
  }

  // The stream the unit sends for g (without groups) or e, padded as the
  // transfer pads it.
  static Bytes Stream(BOOLEAN bWithGroups) {
    Bytes v;
    std::array<U8, 1024> a{};
    T_NAV_DATA_vFillBufferInit();
    for (;;) {
      const U32 n = bWithGroups ? T_NAV_DATA_u32FillBufferSegment(a.data(), nullptr)
                                : T_NAV_DATA_u32FillNoGroupBufferSegment(a.data(), nullptr);
      if (n == 0) break;
      v.insert(v.end(), a.begin(), a.begin() + n);
    }
    v.resize((v.size() + 1023) / 1024 * 1024, XMODEM_BYTE_PAD);
    return v;
  }

  // Waits until the command sent after nCommands commands has ended; what
  // the line holds meanwhile is dropped. (rx empties the line's queues as it
  // ends, which can take its last ACK from a pseudo-terminal: the unit then
  // waits out its second for it before it takes the next command.)
  void AwaitCommand(U32 nCommands) {
    EXPECT_TRUE(WaitFor([&] {
      Drain(1);
      return T_PCC_sStatus().u32Commands > nCommands;
    }, 30000));
    Drain();
  }

  // Asks for a download and runs rx on it; the file rx wrote.
  Bytes Download(const char* pcRequest) {
    const U32 nCommands = T_PCC_sStatus().u32Commands;
    m_lines.Write(0, pcRequest);
    EXPECT_EQ(Read(strlen(ACK)), ACK);
    {
      Lrzsz rx(m_lines.Master(0), m_sBase, {"rx", "-c", "-b", "-v", "-t", "50", "received.bin"});
      EXPECT_EQ(rx.Wait(), 0) << rx.Log();
    }
    AwaitCommand(nCommands);
    EXPECT_EQ(Ask(""), "") << "the link is back to commands";
    return ReadFile(m_sBase + "/received.bin");
  }

  // Sends a file through E with sx using 1 KiB blocks; sx's exit status.
  int Upload(const Bytes& v) {
    WriteFile(m_sBase + "/upload.bin", v);
    const U32 nCommands = T_PCC_sStatus().u32Commands;
    m_lines.Write(0, "#E\r");
    EXPECT_EQ(Read(strlen(ACK)), ACK);
    int n = -1;
    {
      Lrzsz sx(m_lines.Master(0), m_sBase, {"sx", "-k", "-b", "-v", "upload.bin"});
      n = sx.Wait();
      EXPECT_EQ(n, 0) << sx.Log();
    }
    AwaitCommand(nCommands);
    EXPECT_EQ(Ask(""), "") << "the upload is over";
    return n;
  }

  std::string UploadFile() const { return m_sBase + "/pcupload.tmp"; }

  std::array<U16, 3> m_au16Waypoints{};
  STORE m_sStored;
};

// The records of a stream: type and index of each, in order.
std::vector<std::pair<U8, U16>> Records(const Bytes& v) {
  std::vector<std::pair<U8, U16>> a;
  size_t i = 0;
  while (i + 8 <= v.size() && v[i] != XMODEM_BYTE_PAD) {
    const U32 u32Size = (v[i + 2] << 8) | v[i + 3];
    a.emplace_back(v[i], static_cast<U16>((v[i + 4] << 8) | v[i + 5]));
    i += u32Size != 0 ? u32Size : 131080;
  }
  return a;
}

TEST_F(PcLinkNavigation, RxReceivesTheStreamOfDownloadsWithAndWithoutGroups) {
  Connect();
  const Bytes withGroups = Stream(TRUE), withoutGroups = Stream(FALSE);
  // Tracks, then slots by number, then routes; g leaves out the group slots.
  const auto recordsWith = Records(withGroups), recordsWithout = Records(withoutGroups);
  ASSERT_EQ(recordsWith.size(), 8u);
  EXPECT_EQ(recordsWith.front(), std::make_pair(U8{1}, TRACK_SLOT));
  EXPECT_EQ(recordsWith[6], std::make_pair(U8{3}, U16{1}));
  EXPECT_EQ(recordsWith[7], std::make_pair(U8{3}, U16{7}));
  ASSERT_EQ(recordsWithout.size(), 6u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(recordsWithout[i], std::make_pair(U8{2}, m_au16Waypoints[i - 1]));

  EXPECT_EQ(Download("#e\r"), withGroups);
  EXPECT_EQ(Download("#gignored\r"), withoutGroups);
  // The waypoint with icon 40 goes as the first icon, and not hidden.
  const Bytes received = Download("#g\r");
  const size_t nReef = 131080 + 36 + 8;  // the second slot record's body
  EXPECT_EQ(received[nReef] & 0x3F, WAYPOINT_STATUS_SAVED);
  EXPECT_EQ(received[nReef] & 0x40, 0) << "not hidden";
  EXPECT_EQ(received[nReef + 1], WAYPOINT1_ICON);
  // The store was free again after each download.
  EXPECT_EQ(L_MUTEX_LockTime(RES_NAV_DATA, 1000), lsSUCCESS);
  (void)L_MUTEX_Unlock(RES_NAV_DATA);
}

TEST_F(PcLinkNavigation, SxThroughUploadRestoresTheSameItems) {
  Connect();
  const Bytes stream = Download("#e\r");
  // The store changes before the upload: a waypoint gone, a new one, a
  // route and the track deleted.
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    T_NAV_vDeleteGpWpSlot(m_au16Waypoints[1]);
    *T_NAV_pGetRoute(7) = ROUTE{};
    *T_NAV_pGetTrackHeader(TRACK_SLOT) = TRACK_HEADER{};
  }
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, "EXTRA");
  ASSERT_NE(T_NAV_u16WaypointAdd(&w, FALSE, FALSE), NAV_NO_ID);
  T_NAV_NVRAM_vDeleteTrack(TRACK_SLOT, TRUE);

  EXPECT_EQ(Upload(stream), 0) << "sx";
  ExpectStore(m_sStored);
  EXPECT_EQ(Ask("#I\r"), "#W:3/3000,G:1/2,R:2/50,T:1/50\r\n");
  EXPECT_FALSE(fs::exists(UploadFile())) << "the received copy is removed";
}

// An upload that ends early changes nothing: the sender killed midway (the
// line goes quiet) or cancelling (sx sends CAN when it is told to stop).
TEST_F(PcLinkNavigation, BrokenOffUploadKeepsTheStore) {
  Connect();
  const Bytes stream = Download("#e\r");
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    ROUTE* p = T_NAV_pGetRoute(1);
    T_NAV_TWR_vCopyName(p->sName, sizeof p->sName, "Changed");
  }
  const STORE before = Snapshot();
  for (int nSignal : {SIGKILL, SIGTERM}) {
    U_XMODEM_vTestScaleTimes(200);  // the receiver gives up after 1 s of silence
    WriteFile(m_sBase + "/upload.bin", stream);
    const U32 nCommands = T_PCC_sStatus().u32Commands;
    m_lines.Write(0, "#E\r");
    ASSERT_EQ(Read(strlen(ACK)), ACK);
    {
      Lrzsz sx(m_lines.Master(0), m_sBase, {"sx", "-k", "-b", "-q", "upload.bin"});
      ASSERT_TRUE(WaitFor([this] { return fs::exists(UploadFile()) && fs::file_size(UploadFile()) >= 4096; }, 20000))
          << sx.Log();
      sx.Signal(nSignal);
      EXPECT_NE(sx.Wait(), 0);
    }
    AwaitCommand(nCommands);
    EXPECT_EQ(Ask(""), "") << "signal " << nSignal;
    ExpectStore(before);
    EXPECT_FALSE(fs::exists(UploadFile()));
  }
}

// The PC stops answering in the middle of a download: the transfer fails
// and the stream is run to its end, which gives the store's lock back.
TEST_F(PcLinkNavigation, DownloadEndedEarlyReleasesTheStore) {
  Connect();
  const U32 nCommands = T_PCC_sStatus().u32Commands;
  m_lines.Write(0, "#e\r");
  ASSERT_EQ(Read(strlen(ACK)), ACK);
  {
    const std::string sFile = m_sBase + "/received.bin";
    Lrzsz rx(m_lines.Master(0), m_sBase, {"rx", "-c", "-b", "-q", "-t", "50", "-B", "1024", "received.bin"});
    ASSERT_TRUE(WaitFor([&] { return fs::exists(sFile) && fs::file_size(sFile) >= 4096; }, 20000)) << rx.Log();
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), PCCTASK) << "held while the stream is open";
    U_XMODEM_vTestScaleTimes(10);  // ten tries of ten attempts, 10 ms each
    rx.Signal(SIGKILL);
    EXPECT_NE(rx.Wait(), 0);
  }
  // The unit tries on, its blocks read and dropped here, until it gives up.
  AwaitCommand(nCommands);
  EXPECT_EQ(Ask(""), "");
  EXPECT_EQ(L_MUTEX_LockTime(RES_NAV_DATA, 1000), lsSUCCESS);
  (void)L_MUTEX_Unlock(RES_NAV_DATA);
  ExpectStore(m_sStored);
}

}  // namespace
}  // namespace pcc
