// The PC link's navigation data over a pseudo-terminal, with lrzsz playing
// the PC: rx (CRC, 1 KiB blocks) receives what g and e send, sx -k sends the
// stream back through E, which restores the same waypoints, routes and
// tracks; an upload broken off or cancelled midway leaves the store as it
// was, and a download the PC stops early still gives the store's lock back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "generated/g_mutexes.h"
#include "instruments/t_pcc_int.h"
#include "instruments/u_xmodem.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "pcc_fixture.h"
#include "runtime/l_mutex.h"

extern char** environ;

namespace pcc {
namespace {

using Bytes = std::vector<U8>;

constexpr const char* ACK = "#ACK\n\r";
constexpr U32 TRACK_POINTS = 300;

Bytes ReadFile(const std::string& s) {
  std::ifstream f(s, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
void WriteFile(const std::string& s, const Bytes& v) {
  std::ofstream f(s, std::ios::binary);
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

// One of the lrzsz programs as the PC, in the folder of its file (it refuses
// paths that leave its working folder), on a terminal of its own that a
// relay joins to the unit's line. The relay plays the serial line's turn
// round: what the unit sends reaches the program only 10 ms after the
// program last wrote. rx empties its input right after each ACK it writes
// (and sx after what it writes), which on a real line costs nothing, but
// through a pseudo-terminal pair alone would drop the start of the unit's
// next block. rx runs with a time-out of 15 s (-t 150): by default it gives
// a block up when the line pauses for a fraction of a second within it,
// which a loaded test machine can cause.
class Lrzsz {
 public:
  Lrzsz(int fdLine, const std::string& sDir, const std::vector<std::string>& args) : m_fdLine(fdLine) {
    EXPECT_EQ(openpty(&m_fdPc, &m_fdProgram, nullptr, nullptr, nullptr), 0);
    termios t{};
    cfmakeraw(&t);
    (void)tcsetattr(m_fdProgram, TCSANOW, &t);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, sDir.c_str());
    posix_spawn_file_actions_adddup2(&fa, m_fdProgram, 0);
    posix_spawn_file_actions_adddup2(&fa, m_fdProgram, 1);
    m_sLog = sDir + "/" + args[0] + ".log";
    posix_spawn_file_actions_addopen(&fa, 2, m_sLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The unit's threads block the signals its own threads take; the program
    // starts with none blocked and every one at its default.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (const std::string& s : args) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawnp(&m_pid, argv[0], &fa, &attr, argv.data(), environ), 0) << args[0];
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    m_relay = std::thread([this] { Relay(); });
  }
  ~Lrzsz() {
    if (m_pid > 0) {
      (void)kill(m_pid, SIGKILL);
      (void)Wait(5000);
    }
    m_bStop = true;
    m_relay.join();
    close(m_fdPc);
    close(m_fdProgram);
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
  static constexpr auto TURN_ROUND = std::chrono::milliseconds(10);

  static void WriteAll(int fd, const U8* p, size_t n) {
    while (n > 0) {
      const ssize_t w = write(fd, p, n);
      if (w <= 0) return;
      p += w;
      n -= static_cast<size_t>(w);
    }
  }

  void Relay() {
    Bytes toPc;
    auto tLastPcWrite = std::chrono::steady_clock::now();
    while (!m_bStop) {
      pollfd p[2] = {{m_fdPc, POLLIN, 0}, {m_fdLine, POLLIN, 0}};
      (void)poll(p, 2, 1);
      U8 a[4096];
      if ((p[0].revents & POLLIN) != 0) {
        const ssize_t n = read(m_fdPc, a, sizeof a);
        if (n > 0) {
          WriteAll(m_fdLine, a, static_cast<size_t>(n));
          tLastPcWrite = std::chrono::steady_clock::now();
        }
      }
      if ((p[1].revents & POLLIN) != 0) {
        const ssize_t n = read(m_fdLine, a, sizeof a);
        if (n > 0) toPc.insert(toPc.end(), a, a + n);
      }
      if (!toPc.empty() && std::chrono::steady_clock::now() - tLastPcWrite >= TURN_ROUND) {
        WriteAll(m_fdPc, toPc.data(), toPc.size());
        toPc.clear();
      }
    }
  }

  int m_fdLine;
  int m_fdPc = -1;       // the relay's end of the program's terminal
  int m_fdProgram = -1;  // the program's terminal
  std::string m_sLog;
  pid_t m_pid = 0;
  std::atomic<bool> m_bStop{false};
  std::thread m_relay;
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
    // Three times the transfer's time limits: on a loaded machine (a
    // sanitizer build beside other tests) the channel task can be held up for
    // seconds, and a block given up halfway is one lrzsz does not recover from.
    U_XMODEM_vTestScaleTimes(3000);
    // A unit's store: the group tree with a group "Lake", three waypoints
    // (one with an icon above the man-overboard icon and hidden, one a
    // man-overboard mark), two routes and a saved track, all in the tree.
    T_NAV_GROUP_DATA_vInitGroups();
    const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
    const GROUP_HEADER g = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Root, "Lake");
    const U16 u16Lake = T_NAV_GROUP_DATA_nNewGroup(&g);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Root, u16Lake));
    const auto waypoint = [&](const char* pcName, S32 x, S32 y, U8 u8Status, U8 u8Icon, bool bHide) {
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
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(bHide ? u16Lake : u16Root, u16));
      return u16;
    };
    m_au16Waypoints = {waypoint("HARBOUR", 1000, 2000, WAYPOINT_STATUS_SAVED, 3, false),
                       waypoint("REEF", -3000, 7000000, WAYPOINT_STATUS_SAVED, 40, true),
                       waypoint("MOB", 5, -6, WAYPOINT_STATUS_MOB, MOB_ICON, false)};
    for (U32 k = 0; k < 2; ++k) {
      ROUTE r{};
      r.nCount = 3 - k;
      r.u32DateTime = 1600000100u + k;
      T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, k == 0 ? "Out" : "Back");
      for (U32 i = 0; i < r.nCount; ++i) r.anWaypoint[i] = m_au16Waypoints[i];
      const U16 n = T_NAV_nAddRoute(&r);
      ASSERT_NE(n, NAV_NO_ID);
      m_au16Routes[k] = n;
      ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(k == 0 ? u16Root : u16Lake, T_NAV_TWR_u16MakeRouteId(n)));
    }
    auto pTrack = std::make_unique<TRACK>();
    TRACK_HEADER& th = pTrack->sHeader;
    th.u16Count = TRACK_POINTS;
    th.ptFirst = POINT{100, 200};
    th.ptLast = POINT{400, 500};
    th.ptLowerLeft = POINT{-50, -60};
    th.ptUpperRight = POINT{700, 800};
    for (U32 i = 0; i < TRACK_POINTS; ++i) {
      pTrack->aDelta[i] = TRACK_DELTA_DEPTH_TRIPLE{static_cast<S16>(i - 150), static_cast<S16>(3 * i),
                                                  static_cast<U16>(1000 + i)};
    }
    m_u16Track = T_NAV_nAddTrack(pTrack.get(), 1600000200u, "Morning", TRUE);
    ASSERT_NE(m_u16Track, NAV_NO_ID);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Root, T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), m_u16Track)));
    m_sStored = Snapshot();
  }

  std::string TrackFile() const {
    char ac[512];
    T_NAV_NVRAM_vDirectory(NAV_DIR_TRACKS, ac, sizeof ac);
    return std::string(ac) + "/" + std::to_string(m_u16Track);
  }

  STORE Snapshot() const {
    STORE s;
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    for (U16 n = 0; n < NAV_WAYPOINT_SLOTS; ++n) s.aSlots.push_back(*T_NAV_pGetWaypoint(n));
    for (U16 n = 0; n < NAV_ROUTES; ++n) s.aRoutes.push_back(*T_NAV_pGetRoute(n));
    for (U16 n = 0; n < NAV_TRACKS; ++n) s.aTrackHeaders.push_back(*T_NAV_pGetTrackHeader(n));
    s.track = ReadFile(TrackFile());
    return s;
  }

  void ExpectStore(const STORE& s) const {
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
      Lrzsz rx(m_lines.Master(0), m_sBase, {"rx", "-c", "-b", "-v", "-t", "150", "received.bin"});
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
  std::array<U16, 2> m_au16Routes{};
  U16 m_u16Track = NAV_NO_ID;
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
  // The track, then slots by number, then the routes; g leaves out the
  // group slots.
  const auto recordsWith = Records(withGroups), recordsWithout = Records(withoutGroups);
  ASSERT_GT(recordsWith.size(), 6u) << "the group tree's slots come too";
  EXPECT_EQ(recordsWith.front(), std::make_pair(U8{1}, m_u16Track));
  EXPECT_EQ(recordsWith[recordsWith.size() - 2], std::make_pair(U8{3}, std::min(m_au16Routes[0], m_au16Routes[1])));
  EXPECT_EQ(recordsWith.back(), std::make_pair(U8{3}, std::max(m_au16Routes[0], m_au16Routes[1])));
  for (size_t i = 2; i + 2 < recordsWith.size(); ++i) EXPECT_LT(recordsWith[i - 1].second, recordsWith[i].second);
  ASSERT_EQ(recordsWithout.size(), 6u);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(recordsWithout[i], std::make_pair(U8{2}, m_au16Waypoints[i - 1]));

  EXPECT_EQ(Download("#e\r"), withGroups);
  // g ignores what follows its letter. The waypoint with icon 40 goes as the
  // first icon, and not hidden.
  const Bytes received = Download("#gignored\r");
  EXPECT_EQ(received, withoutGroups);
  const size_t nReef = NAV_DATA_TRACK_RECORD_BYTES + NAV_DATA_SLOT_RECORD_BYTES + NAV_DATA_HEADER_BYTES;
  ASSERT_GT(received.size(), nReef + 1);
  EXPECT_EQ(received[nReef] & 0x3F, WAYPOINT_STATUS_SAVED);
  EXPECT_EQ(received[nReef] & 0x40, 0) << "not hidden";
  EXPECT_EQ(received[nReef + 1], WAYPOINT1_ICON);
  // The store was free again after each download.
  EXPECT_EQ(L_MUTEX_LockTime(RES_NAV_DATA, 1000), lsSUCCESS);
  (void)L_MUTEX_Unlock(RES_NAV_DATA);
}

TEST_F(PcLinkNavigation, SxThroughUploadRestoresTheSameItems) {
  Connect();
  const std::string sSpace = Ask("#I\r");
  const Bytes stream = Download("#e\r");
  // The store changes before the upload: a waypoint gone, a new one, a
  // route and the track deleted.
  ASSERT_TRUE(T_NAV_bDeleteRoute(m_au16Routes[1], TRUE));
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(m_au16Waypoints[1], TRUE));
  T_NAV_vDeleteTrack(m_u16Track, TRUE);
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, "EXTRA");
  ASSERT_NE(T_NAV_u16WaypointAdd(&w, FALSE, FALSE), NAV_NO_ID);
  ASSERT_NE(Ask("#I\r"), sSpace);

  EXPECT_EQ(Upload(stream), 0) << "sx";
  ExpectStore(m_sStored);
  EXPECT_EQ(Ask("#I\r"), sSpace);
  EXPECT_EQ(sSpace.substr(0, 10), "#W:3/3000,");
  EXPECT_NE(sSpace.find(",R:2/50,T:1/50\r\n"), std::string::npos) << sSpace;
  EXPECT_FALSE(fs::exists(UploadFile())) << "the received copy is removed";
}

// An upload that ends early changes nothing: the sender killed midway (the
// line goes quiet) or cancelling (sx sends CAN when it is told to stop).
TEST_F(PcLinkNavigation, BrokenOffUploadKeepsTheStore) {
  Connect();
  const Bytes stream = Download("#e\r");
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    ROUTE* p = T_NAV_pGetRoute(m_au16Routes[0]);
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
      EXPECT_NE(sx.Wait(), 0) << sx.Log();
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
    Lrzsz rx(m_lines.Master(0), m_sBase, {"rx", "-c", "-b", "-q", "-t", "150", "-B", "1024", "received.bin"});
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
