// The radar shared between units over a real network: network namespaces on
// one bridge, the project's stand-in antenna in one, and units that are this
// test binary started again (RadarUnit.DISABLED_Unit) under "ip netns exec",
// driven by one-line commands (netns_fixture.h).
//
// RadarClientNet.ATestClientRegistersChangesAndReceives: master A beside the
// antenna and a test client C that speaks the GMSG layer itself (mailbox 64
// on TCP 50113; the radar group read by a thread of its own from a socket
// with a deep receive buffer, so that a loaded machine delays datagrams but
// loses none).
// RadarClientNet.ClientUnitFindsJoinsFollowsAndFindsTheMasterAgain: master A
// and a whole client unit B that finds A through discovery.
// RadarClientNet.ARefusedRegistrationIsSentAgainAtTheNextCheck: B finds A
// while A's radar server has not opened its ports yet.
// Skipped where the namespaces cannot be made.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "netns_fixture.h"
#include "network/t_ethernet.h"
#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "network/u_sudp.h"
#include "platform/t_main.h"
#include "radar/t_radar_client.h"
#include "radar/t_radar_data.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_share.h"
#include "radar/t_radar_view_draw.h"
#include "radar/u_radar.h"
#include "radar/u_radar_server.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_sema.h"
#include "test_wait.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/t_gmsg.h"
#include "runtime/u_gmsg.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/t_view.h"
#include "ui/u_view.h"

namespace {

using namespace netns_fixture;
using test_settings::Get;
using test_settings::GetF;

constexpr int SUBNET = 74;
constexpr const char* UNIT_FILTER = "RadarUnit.DISABLED_Unit";

U32 u32Ip(const std::string& s) {
  in_addr a{};
  (void)inet_pton(AF_INET, s.c_str(), &a);
  return a.s_addr;
}

FOURCHARID Key(const std::string& s) { return s.size() == 4 ? H_DATABASE_fcidFromText(s.c_str()) : 0; }

// ---- the test client: the GMSG layer spoken by the test ----

struct PEER_STATE {
  std::mutex lock;
  std::vector<FOURCHARID> keys;  // settings received, in order
  std::vector<U32> values;
  U32 u32Datagrams = 0;         // multicast messages received
  U32 u32Sweeps = 0;            // of them, whole sweep packets
  U32 u32Sectors = 0;           // of them, sector reports
  U32 u32Others = 0;            // neither sweeps nor sector reports
  U32 u32Broken = 0;            // parts that made no whole message
};
PEER_STATE s_Peer;

BOOLEAN bPeerSetting(MBOX, GMSG_INFO* pInfo, void*, void*) {
  const auto* p = static_cast<const RADAR_SETTING_CHANGE*>(pInfo->pStructMsg);
  if (p == nullptr) return TRUE;
  std::lock_guard<std::mutex> g(s_Peer.lock);
  s_Peer.keys.push_back(p->FourCharId);
  s_Peer.values.push_back(p->dbValue.u32Val);
  return TRUE;
}
const GMSG_MAP_INFO s_PeerMap[2] = {
    {GMSG_ID_RADAR_SETTING_CHANGE, bPeerSetting, &DT_RADAR_SETTING_CHANGE, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

void vPeerDatagram(const U8* pu8, U32 u32Length) {
  RADAR_REPLY_FIELDS f{};
  const RADAR_REPLY e = U_RADAR_SERVER_eReadReply({pu8, u32Length}, &f);
  std::lock_guard<std::mutex> g(s_Peer.lock);
  ++s_Peer.u32Datagrams;
  if (e == RADAR_REPLY::SWEEP && U_RADAR_SERVER_u32SweepPacketLength(f.Sweep) == u32Length) {
    ++s_Peer.u32Sweeps;
  } else if (e == RADAR_REPLY::SECTOR) {
    ++s_Peer.u32Sectors;
  } else {
    ++s_Peer.u32Others;
  }
}

void vPeerBroken() {
  std::lock_guard<std::mutex> g(s_Peer.lock);
  ++s_Peer.u32Broken;
}

// Mailbox 64 of the test client: the master's settings.
void vPeerTask() {
  for (;;) {
    L_TASK_vExitIfTerminated();
    auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_RADAR_CLIENT, 5));
    if (p == nullptr) continue;
    if (p->Cmd == CMD_ID_GMSG_RECEIVE) (void)U_GMSG_bHandleReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(p));
    H_MEMORY_vDumpMail(&p->msghdr);
  }
}

// The test client's own reader of the radar group. The unit's UDP receive
// task hands a slot's mailbox at most 8 datagrams and drops the rest, which
// costs this client datagrams whenever a loaded machine holds its reader
// back for a tenth of a second; a 4 MiB socket buffer holds many seconds of
// the group instead.
constexpr int PEER_RECEIVE_BUFFER = 4 << 20;
std::atomic<bool> s_bPeerReading{false};
std::thread s_PeerReader;

bool bStartPeerReader(const char* pcGroup) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int nOn = 1;
  (void)setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
  // Beyond the system's limit only with the administrator's right, which
  // the namespaced units have; else the largest the limit allows.
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &PEER_RECEIVE_BUFFER, sizeof PEER_RECEIVE_BUFFER) != 0)
    (void)setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &PEER_RECEIVE_BUFFER, sizeof PEER_RECEIVE_BUFFER);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(RADAR_MULTICAST_PORT);
  sa.sin_addr.s_addr = htonl(INADDR_ANY);
  ip_mreq m{};
  m.imr_multiaddr.s_addr = u32Ip(pcGroup);
  m.imr_interface.s_addr = htonl(INADDR_ANY);
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0) {
    close(fd);
    return false;
  }
  s_bPeerReading = true;
  s_PeerReader = std::thread([fd] {
    U8 au8Part[SUDP_PACKET_SIZE + 1];
    std::vector<U8> message;
    U32 u32Sequence = 0, u32Parts = 0, u32Seen = 0;
    while (s_bPeerReading.load()) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = recv(fd, au8Part, sizeof au8Part, 0);
      if (n < 0) continue;
      // The group carries each message in 1,040-byte parts: put them together.
      const SUDP_PART_HEADER h = U_SUDP_sDecodePartHeader(au8Part);
      if (static_cast<U32>(n) != SUDP_PACKET_SIZE || h.u32Count == 0 || h.u32Index >= h.u32Count ||
          h.u32TotalSize > h.u32Count * SUDP_PAYLOAD_SIZE) {
        vPeerBroken();
        continue;
      }
      if (h.u32Index == 0) {
        if (u32Seen != u32Parts) vPeerBroken();
        u32Sequence = h.u32Sequence;
        u32Parts = h.u32Count;
        u32Seen = 0;
        message.assign(h.u32TotalSize, 0);
      } else if (h.u32Sequence != u32Sequence || h.u32Index != u32Seen) {
        vPeerBroken();
        u32Parts = u32Seen = 0;
        continue;
      }
      const U32 u32Offset = h.u32Index * SUDP_PAYLOAD_SIZE;
      std::memcpy(message.data() + u32Offset, au8Part + SUDP_HEADER_SIZE,
                  std::min(SUDP_PAYLOAD_SIZE, h.u32TotalSize - u32Offset));
      if (++u32Seen == u32Parts) vPeerDatagram(message.data(), static_cast<U32>(message.size()));
    }
    close(fd);
  });
  return true;
}

void vStopPeerReader() {
  s_bPeerReading = false;
  if (s_PeerReader.joinable()) s_PeerReader.join();
}

// The kernel's UDP counters of this unit's namespace, by name ("RcvbufErrors").
U32 u32UdpCounter(const std::string& sName) {
  FILE* pf = fopen("/proc/net/snmp", "r");
  if (pf == nullptr) return 0;
  char acNames[512] = {}, acValues[512] = {};
  U32 u32 = 0;
  while (fgets(acNames, sizeof acNames, pf) != nullptr) {
    if (strncmp(acNames, "Udp:", 4) != 0 || fgets(acValues, sizeof acValues, pf) == nullptr) continue;
    std::istringstream n(acNames), v(acValues);
    std::string sN, sV;
    while (n >> sN && v >> sV)
      if (sN == sName) u32 = static_cast<U32>(std::stoul(sV));
    break;
  }
  fclose(pf);
  return u32;
}

std::string PeerStatus() {
  const U32 u32Rcvbuf = u32UdpCounter("RcvbufErrors");
  std::lock_guard<std::mutex> g(s_Peer.lock);
  char ac[384];
  const auto name = [](FOURCHARID id) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>(id >> (8 * i));
    return s;
  };
  snprintf(ac, sizeof ac,
           " settings=%zu first=%s last=%s datagrams=%u sweeps=%u sectors=%u others=%u broken=%u rcvbuf=%u",
           s_Peer.keys.size(), s_Peer.keys.empty() ? "none" : name(s_Peer.keys.front()).c_str(),
           s_Peer.keys.empty() ? "none" : name(s_Peer.keys.back()).c_str(), s_Peer.u32Datagrams, s_Peer.u32Sweeps,
           s_Peer.u32Sectors, s_Peer.u32Others, s_Peer.u32Broken, u32Rcvbuf);
  return ac;
}

// The last value of a key the test client received; 0xFFFFFFFF none.
U32 u32PeerLast(FOURCHARID id) {
  std::lock_guard<std::mutex> g(s_Peer.lock);
  for (size_t i = s_Peer.keys.size(); i-- > 0;)
    if (s_Peer.keys[i] == id) return s_Peer.values[i];
  return 0xFFFFFFFF;
}

BOOLEAN bPeerSend(const std::string& sMaster, GMSG_ID_TYPE eId, const G_DATA_TYPE* pType, void* pData) {
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, u32Ip(sMaster), RADAR_SERVER_TCP_PORT);
  return U_GMSG_bSendMsgNoReply(M_RADAR_CLIENT, &to, eId, pType, pData, 0);
}

// A connection from the namespace to the unit's TCP 50113 carrying one
// setting change, its header naming sFrom as the sender; the open
// connection's descriptor (the caller closes it), -1 when it was not sent.
int nSendSettingFrom(const std::string& sNamespace, const std::string& sFrom, const std::string& sTo, FOURCHARID id,
                     U32 u32Value) {
  int fdOut = -1;
  std::thread t([&] {
    const int fdNs = open(("/var/run/netns/" + sNamespace).c_str(), O_RDONLY | O_CLOEXEC);
    const bool bIn = fdNs >= 0 && setns(fdNs, CLONE_NEWNET) == 0;
    if (fdNs >= 0) close(fdNs);
    const int fd = bIn ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(RADAR_CLIENT_TCP_PORT);
    sa.sin_addr.s_addr = u32Ip(sTo);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
      if (fd >= 0) close(fd);
      return;
    }
    GMSG_ADDRESS src, dst;
    GMSG_vMakeSocketAddress(&src, u32Ip(sFrom), RADAR_SERVER_TCP_PORT);
    GMSG_vMakeSocketAddress(&dst, u32Ip(sTo), RADAR_CLIENT_TCP_PORT);
    RADAR_SETTING_CHANGE c{};
    c.Cmd = CMD_ID_RADAR_SETTING_CHANGE;
    c.FourCharId = id;
    c.dbValue.u32Val = u32Value;
    c.bValid = TRUE;
    GMSG_INFO info{};
    if (!GMSG_bCompose(&info, &src, &dst, GMSG_ID_RADAR_SETTING_CHANGE, &DT_RADAR_SETTING_CHANGE, &c, 0, GMSG_NO_TOKEN,
                       0, FALSE, 0)) {
      close(fd);
      return;
    }
    const size_t n = GMSG_HEADER_SIZE + info.Header.u32MsgSize;
    const bool bSent = send(fd, info.pMsgHeader, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
    (void)GMSG_bFree(&info);
    if (bSent) {
      fdOut = fd;
    } else {
      close(fd);
    }
  });
  t.join();
  return fdOut;
}

// ---- a unit ----

// A 32-bit digest of every radar setting the master shares.
U32 u32SettingsDigest() {
  U32 u32 = 2166136261u;
  auto add = [&u32](FOURCHARID id) {
    U32 v = 0;
    (void)H_DATABASE_bFetchU32(id, &v);
    u32 = (u32 ^ v) * 16777619u;
  };
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_CRSE, KEY_SRMC, KEY_CRXM, KEY_CRXT, KEY_SRIR, KEY_SRHA,
                                                         KEY_SRPP, KEY_CRSC, KEY_SRFC, KEY_CRRG, KEY_SRRI, KEY_SRCT,
                                                         KEY_SRFT, KEY_SRSB, KEY_SRSE, KEY_SRTR, KEY_SRTP, KEY_SRTD,
                                                         KEY_SRMB, KEY_CRGN})
    add(id);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) {
    add(T_RADAR_SERVER_idGainKey(i));
    add(T_RADAR_SERVER_idSTCKey(i));
  }
  return u32;
}

RADAR_IMAGE_DATA_STRUCT s_Image;

std::string UnitStatus() {
  (void)T_RADAR_DATA_bCopyRadarData(&s_Image);
  U64 u64Digest = 1469598103934665603ull;
  U32 u32Lit = 0;
  for (const auto& row : s_Image.u8ImageLayout) {
    for (U8 u8 : row) {
      u64Digest = (u64Digest ^ u8) * 1099511628211ull;
      u32Lit += u8 != 0 ? 1 : 0;
    }
  }
  const RADAR_CLIENT_STATUS c = T_RADAR_CLIENT_sStatus();
  char ac[512];
  snprintf(ac, sizeof ac,
           " master=%d state=%u clients=%u multicasts=%u refusedchanges=%u joined=%d sync=%d joins=%u drops=%u "
           "registrations=%u forwarded=%u badsweeps=%u taken=%u refused=%u sent=%u serverip=%08x crgn=%u crxm=%u "
           "settings=%08x image=%016llx lit=%u",
           T_RADAR_SERVER_bIsMaster(), static_cast<U32>(Get(KEY_CRSE, 0)), T_RADAR_SERVER_u32ClientCount(),
           T_RADAR_SERVER_sShareStats().u32Multicasts, T_RADAR_SERVER_sShareStats().u32RefusedChanges, c.bJoined,
           c.bSync, c.u32Joins, c.u32Drops, c.u32Registrations, c.u32Forwarded, c.u32BadSweeps, c.u32Settings,
           c.u32Refused, c.u32Sent, c.u32ServerIp, Get(KEY_CRGN, 0), Get(KEY_CRXM, 0), u32SettingsDigest(),
           static_cast<unsigned long long>(u64Digest), u32Lit);
  return ac;
}

// The radar pane drawn from the unit's own image as the radar view shows it:
// the full view (65) or the split view's right pane (66) at 40 %.
BITMAP* s_pFrame = nullptr;
WINDOW_LOCATION s_wPane{};

void vDrawPane(LAYER_ID eView) {
  if (s_pFrame == nullptr) s_pFrame = G_BUFFERS_pCreateFullScreenBitmap();
  {
    const std::lock_guard<std::mutex> lock(g_sRadarView.mtxRadarImage);
    (void)T_RADAR_DATA_bCopyRadarData(&g_sRadarView.RadarImageData);
  }
  const float fRange = GetF(KEY_CRRG, 0.0f);
  g_sRadarView.eRadarState = static_cast<RADAR_STATE>(Get(KEY_CRSE, 0));
  g_sRadarView.eCurrentView = eView;
  g_sRadarView.fRadarRangeInNM = fRange;
  g_sRadarView.fPixelsPerMM = U_RADAR_fPixelsPerMetre(0.0, 0.0, fRange);
  g_sRadarView.bRangeRingOverlayOn = FALSE;
  g_sRadarView.bBearingScaleOn = FALSE;
  WINDOW_SPECIFICATION w{};
  w.currentLayer = eView;
  w.activeWindow = SPLIT_RIGHT_WINDOW;
  w.drawWindowType = eView == RADAR_VIEW_PRIORITY ? SPLIT_FULL_WINDOW : SPLIT_RIGHT_WINDOW;
  w.drawWindow = WINDOW_LOCATION{0, G_SCREEN_HEIGHT - 1, G_SCREEN_WIDTH - 1, 0};
  if (eView != RADAR_VIEW_PRIORITY) {
    w.drawWindow.s32ClipLeft = T_VIEW_s32SplitViewClipLeft(G_SCREEN_WIDTH, 40, SPLIT_RIGHT_WINDOW);
  }
  s_wPane = w.drawWindow;
  std::memset(s_pFrame->pBuffer, 0, G_SCREEN_WIDTH * G_SCREEN_HEIGHT * sizeof(U16));
  T_RADAR_vDrawView(s_pFrame, &w);
}

// The pane's centre, and the distance from (x, y) to the nearest pixel of the
// strongest echo colour within 6 pixels (99: none).
std::string PaneStatus(S32 x, S32 y) {
  const POINT c = T_RADAR_sPane(s_wPane).ptCentre;
  const COLOR colStrongest = T_RADAR_colSample(1, RADAR_STRONGEST_SAMPLE);
  double dNearest = 99.0;
  for (S32 dy = -6; dy <= 6; ++dy) {
    for (S32 dx = -6; dx <= 6; ++dx) {
      const S32 px = x + dx, py = y + dy;
      if (s_pFrame == nullptr || px < s_wPane.s32ClipLeft || px > s_wPane.s32ClipRight || py < 0 ||
          py >= G_SCREEN_HEIGHT) {
        continue;
      }
      if (*G_PIXEL_pLogical(s_pFrame, px, py) == colStrongest) dNearest = std::min(dNearest, std::hypot(dx, dy));
    }
  }
  char ac[96];
  snprintf(ac, sizeof ac, " cx=%d cy=%d left=%d near=%.2f", c.x, c.y, s_wPane.s32ClipLeft, dNearest);
  return ac;
}

void vRunSystem(MBOX mbox) {
  auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  memset(p, 0, sizeof *p);
  p->Cmd = CMD_ID_RUN_SYSTEM;
  (void)L_MBOX_Send(mbox, p, 3, 0);
}

// One command line of the test; FALSE at the end of the input.
bool bCommand(bool bPeer) {
  char acLine[256];
  if (fgets(acLine, sizeof acLine, stdin) == nullptr) return false;
  std::istringstream in(acLine);
  std::string sCmd, s1, s2;
  in >> sCmd >> s1 >> s2;
  std::string sOut;
  if (sCmd == "SET") {
    (void)H_DATABASE_bUpdateEverythingU32(Key(s1), static_cast<U32>(std::stoul(s2)), P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
  } else if (sCmd == "VIEW") {
    (void)H_DATABASE_bUpdateEverythingS32(KEY_CVEW, std::stoi(s1), P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  } else if (sCmd == "RUN") {
    // A master started with TOLVEX_UNIT_HOLD: its radar server starts now.
    vRunSystem(M_RADAR_SERVER);
  } else if (sCmd == "CHECK") {
    // The 10 s checks of master and client, now.
    (void)L_SEMA_Signal(SEMA_TIMER_RADAR_CLIENT_HB);
    (void)L_SEMA_Signal(SEMA_TIMER_RADAR_SERVER_HB);
  } else if (sCmd == "REGISTER" && bPeer) {
    // MASTER FLAG: the test client's registration or withdrawal.
    RADAR_REQUEST_DATA r{static_cast<U32>(std::stoul(s2)), 0xC00003};
    sOut = " ok=" + std::to_string(bPeerSend(s1, GMSG_ID_RADAR_REQUEST_DATA, &DT_RADAR_REQUEST_DATA, &r));
  } else if (sCmd == "CHANGE" && bPeer) {
    // KEY VALUE MASTER: the test client's change of a setting.
    RADAR_SETTING_CHANGE c{};
    c.Cmd = CMD_ID_RADAR_SETTING_CHANGE;
    c.FourCharId = Key(s1);
    c.dbValue.u32Val = static_cast<U32>(std::stoul(s2));
    c.bValid = TRUE;
    std::string sMaster;
    in >> sMaster;
    sOut = " ok=" + std::to_string(bPeerSend(sMaster, GMSG_ID_RADAR_SETTING_CHANGE, &DT_RADAR_SETTING_CHANGE, &c));
  } else if (sCmd == "LAST" && bPeer) {
    sOut = " value=" + std::to_string(u32PeerLast(Key(s1)));
  } else if (sCmd == "GET") {
    sOut = " value=" + std::to_string(Get(Key(s1), 0));
  } else if (sCmd == "PANE" && !bPeer) {
    // VIEW: the radar pane of that view drawn from the unit's image.
    vDrawPane(static_cast<LAYER_ID>(std::stoi(s1)));
    sOut = PaneStatus(0, 0);
  } else if (sCmd == "NEAR" && !bPeer) {
    // X Y: the strongest echo nearest to that point of the pane last drawn.
    sOut = PaneStatus(std::stoi(s1), std::stoi(s2));
  } else if (sCmd == "STATUS") {
    sOut = bPeer ? PeerStatus() : UnitStatus();
  }
  printf("UNIT %s%s\n", sCmd.c_str(), sOut.c_str());
  fflush(stdout);
  return true;
}

}  // namespace

TEST(RadarUnit, DISABLED_Unit) {
  const char* pcRole = getenv("TOLVEX_UNIT_ROLE");
  ASSERT_NE(pcRole, nullptr);
  const std::string sRole = pcRole;
  setenv("TOLVEX_CWD", TEST_sTempDir().c_str(), 1);
  opt_nolog = getenv("TOLVEX_UNIT_LOG") == nullptr ? TRUE : FALSE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  T_MAIN_vSetupMailboxes();
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_CCST, STATE_NORMAL_RUN, P_NORMAL, D_UNKNOWN, nullptr,
                                               DB_NEVER_TIMES_OUT));
  const U32 u32Mac = static_cast<U32>(std::stoul(getenv("TOLVEX_UNIT_MAC"), nullptr, 16));
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_SMAC, u32Mac, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  T_ETHERNET_vSetUnitName(sRole.c_str(), THIS_UNIT_NAME, P_NORMAL);
  T_ETHERNET_vSetLocalUniqueId(u32Mac);
  T_ETHERNET_vSetAddressReady(TRUE);
  T_SLP_CLIENT_vSetPeriods(250, 3000);
  TEST_vRunAsTask(GMSGTASK, [] { T_GMSG_vRun(); });
  for (TASK t : {GMSGSOCKETTASK, SUDPIN, SUDPOUT}) ASSERT_EQ(L_TASK_Start(t), lsSUCCESS) << t;
  const bool bPeer = sRole == "peer";
  if (bPeer) {
    TEST_vRunAsTask(RADARCLIENTTASK, vPeerTask);
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_RADAR_CLIENT, RES_RADAR_CLIENT, SEMA_GMSG_RADAR_CLIENT, s_PeerMap,
                                        RADAR_CLIENT_TCP_PORT));
    ASSERT_TRUE(bStartPeerReader(getenv("TOLVEX_UNIT_GROUP")));
  } else {
    for (TASK t : {SLPCLIENTTASK, RADARDATATASK, RADARSERVERTASK, RADARCLIENTTASK}) {
      ASSERT_EQ(L_TASK_Start(t), lsSUCCESS) << t;
    }
    ASSERT_TRUE(test_wait::WaitFor([] { return T_RADAR_SERVER_bIsRunning() && T_RADAR_CLIENT_sStatus().bRunning; }));
    if (getenv("TOLVEX_UNIT_HOLD") == nullptr) vRunSystem(M_RADAR_SERVER);
    vRunSystem(M_RADAR_CLIENT);
  }
  printf("UNIT READY\n");
  fflush(stdout);
  while (bCommand(bPeer)) {
  }
  vStopPeerReader();
  fflush(stdout);
  _exit(0);
}

namespace {

struct RadarClientNet : ::testing::Test {
  static bool bAlias(const NETWORK& net, int nUnit, bool bAdd) {
    const std::string sAlias = "10.9." + std::to_string(SUBNET) + ".100/24";
    return bRun("ip -n " + net.asUnit[nUnit] + " addr " + (bAdd ? "add " : "del ") + sAlias + " dev eth0" +
                (bAdd ? " label eth0:serv" : ""));
  }
  // The group of a master at the address: 239.1.c.d.
  static std::string Group(const std::string& sAddress) {
    const size_t at = sAddress.find('.', sAddress.find('.') + 1);
    return "239.1" + sAddress.substr(at);
  }
  // The antenna's log up to a frame it received (at most the bound); FALSE when it did not come.
  static bool bAntennaGot(UNIT* pSim, U8 u8Lead, U8 u8Code, U32 u32Value) {
    for (;;) {
      const std::string sLine = pSim->Line("RX ");
      if (sLine.empty()) return false;
      std::istringstream in(sLine.substr(3));
      std::vector<U8> bytes;
      unsigned u = 0;
      while (in >> std::hex >> u) bytes.push_back(static_cast<U8>(u));
      RADAR_COMMAND c{};
      if (U_RADAR_SERVER_bReadCommand(bytes, &c) && c.u8Lead == u8Lead && c.u8Code == u8Code && c.u32Value == u32Value)
        return true;
    }
  }
};

TEST_F(RadarClientNet, ATestClientRegistersChangesAndReceives) {
  NETWORK net(3, SUBNET);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  ASSERT_TRUE(bAlias(net, 0, true));
  const std::string sMaster = net.asAddress[0];
  UNIT sim(net.asUnit[2], {TOLVEX_RADAR_SIM, "--warmup", "1", "--model", "10", "--still"});
  ASSERT_NE(sim.Line("UNIT READY"), "") << "the stand-in antenna did not start";
  UNIT a(net.asUnit[0], "master", UNIT_FILTER, {"TOLVEX_UNIT_MAC=A00001"});
  UNIT c(net.asUnit[1], "peer", UNIT_FILTER, {"TOLVEX_UNIT_MAC=C00003", "TOLVEX_UNIT_GROUP=" + Group(sMaster)});
  for (UNIT* u : {&a, &c}) ASSERT_NE(u->Line("UNIT READY"), "") << u->sSeen;
  FIELDS fa = a.WaitStatus([](const FIELDS& f) { return U(f, "master") == 1 && U(f, "state") == RADAR_STATE_READY; });
  ASSERT_EQ(U(fa, "state"), static_cast<unsigned long>(RADAR_STATE_READY)) << a.sSeen;

  // Transmitting with no client: nothing is multicast.
  (void)a.Command("SET CRXM 1");
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "state") == RADAR_STATE_ACTIVE; });
  ASSERT_EQ(U(fa, "state"), static_cast<unsigned long>(RADAR_STATE_ACTIVE));
  ASSERT_TRUE(sim.WaitStatus([](const FIELDS& f) { return U(f, "packets") > 20; }).size() > 0);
  EXPECT_EQ(U(a.Command("STATUS"), "multicasts"), 0u);

  // Registration: 54 settings, the state first and SG16 last; twice, one slot.
  ASSERT_EQ(U(c.Command("REGISTER " + sMaster + " 1"), "ok"), 1u);
  FIELDS fc = c.WaitStatus([](const FIELDS& f) { return U(f, "settings") >= RADAR_REGISTRATION_SETTINGS; });
  EXPECT_EQ(U(fc, "settings"), RADAR_REGISTRATION_SETTINGS);
  EXPECT_EQ(fc["first"], "CRSE");
  EXPECT_EQ(fc["last"], "SG16");
  ASSERT_EQ(U(c.Command("REGISTER " + sMaster + " 1"), "ok"), 1u);
  fc = c.WaitStatus([](const FIELDS& f) { return U(f, "settings") >= 2 * RADAR_REGISTRATION_SETTINGS; });
  EXPECT_EQ(U(fc, "settings"), 2 * RADAR_REGISTRATION_SETTINGS);
  EXPECT_EQ(U(a.Command("STATUS"), "clients"), 1u);

  // The antenna's datagrams reach the client as they came: whole sweep
  // packets (counted against the master's multicasts at the end).
  fc = c.WaitStatus([](const FIELDS& f) { return U(f, "sweeps") > 50; });
  EXPECT_GT(U(fc, "sweeps"), 50u);
  EXPECT_EQ(U(fc, "others"), 0u);

  // The client's change of each radar key reaches the master; those the
  // antenna hears appear in its log.
  struct CHANGE {
    const char* pcKey;
    U32 u32Value;
    U8 u8Lead, u8Code;  // the antenna's command; lead 0: none
    U32 u32Sent;
  };
  constexpr U8 D = RADAR_LEAD_DOLLAR, M = RADAR_LEAD_AMP;
  const CHANGE CHANGES[] = {
      {"CRGN", 150, D, RADAR_CMD_GAIN, 150},  {"CRSC", 90, D, RADAR_CMD_STC, 90},
      {"SRTD", 120, M, RADAR_CMD_TRIGGER_DELAY, 120}, {"SRMB", 200, M, RADAR_CMD_MAIN_BANG, 200},
      {"SRIR", 2, M, RADAR_CMD_IR, 2},        {"SRFC", 3, M, RADAR_CMD_FTC, 0x33},
      {"SRHA", 12, M, RADAR_CMD_HEADING_LINE, 12}, {"SRTR", 20, 0, 0, 0},
      {"SRTP", 40, 0, 0, 0},
  };
  for (const CHANGE& ch : CHANGES) {
    SCOPED_TRACE(ch.pcKey);
    ASSERT_EQ(U(c.Command(std::string("CHANGE ") + ch.pcKey + " " + std::to_string(ch.u32Value) + " " + sMaster), "ok"),
              1u);
    (void)a.WaitStatus([&](const FIELDS&) {
      return U(a.Command(std::string("GET ") + ch.pcKey), "value") == ch.u32Value;
    });
    EXPECT_EQ(U(a.Command(std::string("GET ") + ch.pcKey), "value"), ch.u32Value);
    if (ch.u8Lead != 0) {
      EXPECT_TRUE(bAntennaGot(&sim, ch.u8Lead, ch.u8Code, ch.u32Sent));
    }
    // Mirrored back to the client.
    (void)c.WaitStatus(
        [&](const FIELDS&) { return U(c.Command(std::string("LAST ") + ch.pcKey), "value") == ch.u32Value; });
    EXPECT_EQ(U(c.Command(std::string("LAST ") + ch.pcKey), "value"), ch.u32Value);
  }
  // A range: the float's bits; the antenna hears the operating range.
  const float fRange = 3.0f;
  U32 u32Bits = 0;
  memcpy(&u32Bits, &fRange, sizeof u32Bits);
  ASSERT_EQ(U(c.Command("CHANGE CRRG " + std::to_string(u32Bits) + " " + sMaster), "ok"), 1u);
  (void)a.WaitStatus([&](const FIELDS&) { return U(a.Command("GET SRRI"), "value") == 7; });
  EXPECT_EQ(U(a.Command("GET SRRI"), "value"), 7u);

  // Timed transmission on; the client's CRXT 0 leaves it on.
  ASSERT_EQ(U(c.Command("CHANGE CRXT 1 " + sMaster), "ok"), 1u);
  (void)a.WaitStatus([&](const FIELDS&) { return U(a.Command("GET CRXT"), "value") == 1; });
  ASSERT_EQ(U(a.Command("GET CRXT"), "value"), 1u);
  ASSERT_EQ(U(c.Command("CHANGE CRXT 0 " + sMaster), "ok"), 1u);
  // A key that is no radar setting is refused, and refusals are counted in order.
  ASSERT_EQ(U(c.Command("CHANGE SMAC 7 " + sMaster), "ok"), 1u);
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "refusedchanges") == 1; });
  EXPECT_EQ(U(fa, "refusedchanges"), 1u);
  EXPECT_EQ(U(a.Command("GET CRXT"), "value"), 1u) << "CRXT 0 from a client does not stop timed transmission";
  EXPECT_EQ(U(a.Command("GET SMAC"), "value"), 0xA00001u);

  // Withdrawn: no more multicast.
  ASSERT_EQ(U(c.Command("REGISTER " + sMaster + " 0"), "ok"), 1u);
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "clients") == 0; });
  EXPECT_EQ(U(fa, "clients"), 0u);
  const unsigned long ulMulticasts = U(a.Command("STATUS"), "multicasts");
  // Every datagram the master multicast came, each a whole sweep packet or a
  // sector report (the heading line's change sends the sector again).
  fc = c.WaitStatus([&](const FIELDS& f) { return U(f, "datagrams") >= ulMulticasts; });
  EXPECT_EQ(U(fc, "datagrams"), ulMulticasts) << "the kernel dropped " << U(fc, "rcvbuf") << " for a full buffer";
  EXPECT_EQ(U(fc, "sweeps") + U(fc, "sectors"), U(fc, "datagrams"));
  EXPECT_EQ(U(fc, "others"), 0u);
  EXPECT_EQ(U(fc, "broken"), 0u);
  const unsigned long ulPackets = U(sim.Command("STATUS"), "packets");
  (void)sim.WaitStatus([&](const FIELDS& f) { return U(f, "packets") > ulPackets + 20; });
  EXPECT_EQ(U(a.Command("STATUS"), "multicasts"), ulMulticasts);
  (void)sim.Command("QUIT");
}

TEST_F(RadarClientNet, ClientUnitFindsJoinsFollowsAndFindsTheMasterAgain) {
  NETWORK net(3, SUBNET + 1);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  const std::string sAlias = "10.9." + std::to_string(SUBNET + 1) + ".100/24";
  auto alias = [&](bool bAdd) {
    return bRun("ip -n " + net.asUnit[0] + " addr " + (bAdd ? "add " : "del ") + sAlias + " dev eth0" +
                (bAdd ? " label eth0:serv" : ""));
  };
  ASSERT_TRUE(alias(true));
  UNIT sim(net.asUnit[2], {TOLVEX_RADAR_SIM, "--warmup", "1", "--model", "10", "--still"});
  ASSERT_NE(sim.Line("UNIT READY"), "") << "the stand-in antenna did not start";
  UNIT a(net.asUnit[0], "master", UNIT_FILTER, {"TOLVEX_UNIT_MAC=A00001"});
  UNIT b(net.asUnit[1], "client", UNIT_FILTER, {"TOLVEX_UNIT_MAC=B00002"});
  for (UNIT* u : {&a, &b}) ASSERT_NE(u->Line("UNIT READY"), "") << u->sSeen;
  FIELDS fa = a.WaitStatus([](const FIELDS& f) { return U(f, "master") == 1 && U(f, "state") == RADAR_STATE_READY; });
  ASSERT_EQ(U(fa, "state"), static_cast<unsigned long>(RADAR_STATE_READY)) << a.sSeen;

  // B finds A through discovery (its check stepped), joins and registers.
  FIELDS fb = b.WaitStatus(
      [&](const FIELDS& f) {
        if (U(f, "sync") != 1) (void)b.Command("CHECK");
        return U(f, "joined") == 1 && U(f, "sync") == 1;
      },
      30);
  ASSERT_EQ(U(fb, "sync"), 1u) << b.sSeen;
  EXPECT_EQ(U(fb, "master"), 0u);
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "clients") == 1; });
  EXPECT_EQ(U(fa, "clients"), 1u);
  // B's settings equal A's.
  fb = b.WaitStatus([&](const FIELDS& f) { return f.at("settings") == a.Command("STATUS")["settings"]; });
  EXPECT_EQ(fb["settings"], a.Command("STATUS")["settings"]);

  // Both show the radar; A transmits a still scene: after two turns B's image is A's.
  (void)a.Command("VIEW " + std::to_string(RADAR_VIEW_PRIORITY));
  (void)b.Command("VIEW " + std::to_string(RADAR_VIEW_PRIORITY));
  (void)a.Command("SET CRXM 1");
  fb = b.WaitStatus([](const FIELDS& f) { return U(f, "state") == RADAR_STATE_ACTIVE && U(f, "crxm") == 1; });
  ASSERT_EQ(U(fb, "state"), static_cast<unsigned long>(RADAR_STATE_ACTIVE));
  // A turn is 256 packets; after two turns every row is drawn on both, and
  // a still scene draws them the same each turn.
  fb = b.WaitStatus([](const FIELDS& f) { return U(f, "forwarded") > 2 * 256 + 16; }, 60);
  ASSERT_GT(U(fb, "forwarded"), 2u * 256u + 16u);
  fb = b.WaitStatus([&](const FIELDS& f) { return f.at("image") == a.Command("STATUS")["image"]; }, 30);
  fa = a.Command("STATUS");
  EXPECT_EQ(fb["image"], fa["image"]);
  EXPECT_GT(U(fb, "lit"), 1000u) << "an image with echoes";
  EXPECT_EQ(U(fb, "badsweeps"), 0u);

  // A gain change on B reaches the antenna; B's CRGN changes only when A sends it back.
  const unsigned long ulGainBefore = U(b.Command("STATUS"), "crgn");
  (void)b.Command("SET CRGN 170");
  EXPECT_TRUE(bAntennaGot(&sim, RADAR_LEAD_DOLLAR, RADAR_CMD_GAIN, 170));
  fb = b.WaitStatus([](const FIELDS& f) { return U(f, "crgn") == 170 && U(f, "taken") > 0; });
  EXPECT_EQ(U(fb, "crgn"), 170u);
  EXPECT_EQ(U(a.Command("GET CRGN"), "value"), 170u);
  EXPECT_GE(U(fb, "sent"), 1u);
  EXPECT_NE(ulGainBefore, 170u);

  // A setting from a unit that is not the master is refused.
  const unsigned long ulRefused = U(b.Command("STATUS"), "refused");
  const int fd = nSendSettingFrom(net.asUnit[2], net.asAddress[2], net.asAddress[1], KEY_CRGN, 33);
  ASSERT_GE(fd, 0);
  fb = b.WaitStatus([&](const FIELDS& f) { return U(f, "refused") > ulRefused; });
  close(fd);
  EXPECT_EQ(U(fb, "refused"), ulRefused + 1);
  EXPECT_EQ(U(fb, "crgn"), 170u);

  // A loses its alias: at its next check B leaves; with the alias back B finds A again.
  ASSERT_TRUE(alias(false));
  (void)a.Command("CHECK");
  fb = b.WaitStatus(
      [&](const FIELDS& f) {
        (void)b.Command("CHECK");
        return U(f, "drops") == 1 && U(f, "joined") == 0;
      },
      30);
  ASSERT_EQ(U(fb, "drops"), 1u) << "B did not leave";
  EXPECT_EQ(U(fb, "joined"), 0u);
  ASSERT_TRUE(alias(true));
  (void)a.Command("CHECK");
  fb = b.WaitStatus(
      [&](const FIELDS& f) {
        if (U(f, "sync") != 1) (void)b.Command("CHECK");
        return U(f, "joins") == 2 && U(f, "sync") == 1;
      },
      40);
  EXPECT_EQ(U(fb, "joins"), 2u) << "B did not find A again";
  EXPECT_EQ(U(fb, "sync"), 1u);
  (void)sim.Command("QUIT");
}

TEST_F(RadarClientNet, ARefusedRegistrationIsSentAgainAtTheNextCheck) {
  NETWORK net(2, SUBNET + 2);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  ASSERT_TRUE(bAlias(net, 0, true));
  // A announces itself as the radar master (its alias) while its radar
  // server is held back: nothing listens on A's TCP 50112 yet.
  UNIT a(net.asUnit[0], "master", UNIT_FILTER, {"TOLVEX_UNIT_MAC=A00001", "TOLVEX_UNIT_HOLD=1"});
  UNIT b(net.asUnit[1], "client", UNIT_FILTER, {"TOLVEX_UNIT_MAC=B00002"});
  for (UNIT* u : {&a, &b}) ASSERT_NE(u->Line("UNIT READY"), "") << u->sSeen;

  // B finds A and joins its group; the registration is refused at every check.
  FIELDS fb = b.WaitStatus(
      [&](const FIELDS& f) {
        if (U(f, "joined") != 1) (void)b.Command("CHECK");
        return U(f, "joined") == 1;
      },
      30);
  ASSERT_EQ(U(fb, "joined"), 1u) << b.sSeen;
  for (int i = 0; i < 2; ++i) (void)b.Command("CHECK");
  fb = b.Command("STATUS");
  EXPECT_EQ(U(fb, "sync"), 0u) << "a refused registration is not taken for done";
  EXPECT_EQ(U(fb, "registrations"), 0u);
  EXPECT_EQ(U(fb, "joins"), 1u);
  EXPECT_EQ(U(fb, "drops"), 0u);

  // A's server opens its ports: B's next check (its own timer's or the
  // test's) registers, and A's settings follow.
  (void)a.Command("RUN");
  FIELDS fa = a.WaitStatus([](const FIELDS& f) { return U(f, "master") == 1; });
  ASSERT_EQ(U(fa, "master"), 1u) << a.sSeen;
  fb = b.WaitStatus(
      [&](const FIELDS& f) {
        if (U(f, "sync") != 1) (void)b.Command("CHECK");
        return U(f, "sync") == 1;
      },
      30);
  ASSERT_EQ(U(fb, "sync"), 1u) << b.sSeen;
  EXPECT_EQ(U(fb, "registrations"), 1u);
  EXPECT_EQ(U(fb, "joins"), 1u) << "the same join, no drop in between";
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "clients") == 1; });
  EXPECT_EQ(U(fa, "clients"), 1u);
  fb = b.WaitStatus([&](const FIELDS& f) { return f.at("settings") == a.Command("STATUS")["settings"]; });
  EXPECT_EQ(fb["settings"], a.Command("STATUS")["settings"]);
}

}  // namespace

namespace {

// The antenna's still point targets (metres east and north of it, as the
// stand-in draws them) that lie within 2 NM.
struct POINT_TARGET {
  double x, y;
};
constexpr POINT_TARGET s_aTargets[] = {{1500, 2500}, {-3000, 800}, {600, -1800}, {-900, -900}};

// The master transmitting at 2 NM: each point target is drawn within 2 pixels
// of the radar centre plus 240 x (range / radar range) x (sin, cos) of its
// bearing, in the full view (centre 80 pixels right of the screen's) and in
// the split view's right pane (the pane's centre).
TEST_F(RadarClientNet, PointTargetsLieAtTheirRangeAndBearingInBothViews) {
  NETWORK net(2, SUBNET + 2);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  ASSERT_TRUE(bRun("ip -n " + net.asUnit[0] + " addr add 10.9." + std::to_string(SUBNET + 2) +
                   ".100/24 dev eth0 label eth0:serv"));
  UNIT sim(net.asUnit[1], {TOLVEX_RADAR_SIM, "--warmup", "1", "--model", "10", "--still"});
  ASSERT_NE(sim.Line("UNIT READY"), "") << "the stand-in antenna did not start";
  UNIT a(net.asUnit[0], "master", UNIT_FILTER, {"TOLVEX_UNIT_MAC=A00001"});
  ASSERT_NE(a.Line("UNIT READY"), "") << a.sSeen;
  FIELDS fa = a.WaitStatus([](const FIELDS& f) { return U(f, "master") == 1 && U(f, "state") == RADAR_STATE_READY; });
  ASSERT_EQ(U(fa, "state"), static_cast<unsigned long>(RADAR_STATE_READY)) << a.sSeen;

  const float fRange = 2.0f;
  U32 u32Bits = 0;
  memcpy(&u32Bits, &fRange, sizeof u32Bits);
  (void)a.Command("VIEW " + std::to_string(RADAR_VIEW_PRIORITY));
  (void)a.Command("SET CRRG " + std::to_string(u32Bits));
  (void)a.WaitStatus([&](const FIELDS&) { return U(a.Command("GET SRRI"), "value") == 6; });
  ASSERT_EQ(U(a.Command("GET SRRI"), "value"), 6u);
  (void)a.Command("SET CRXM 1");
  fa = a.WaitStatus([](const FIELDS& f) { return U(f, "state") == RADAR_STATE_ACTIVE; });
  ASSERT_EQ(U(fa, "state"), static_cast<unsigned long>(RADAR_STATE_ACTIVE));
  // Two whole turns (2.5 s each) at the range, then the data task's ticks.
  const unsigned long ulPackets = U(sim.Command("STATUS"), "packets");
  (void)sim.WaitStatus([&](const FIELDS& f) { return U(f, "packets") > ulPackets + 2 * 1024 / 4 + 64; }, 30);
  (void)a.WaitStatus([](const FIELDS& f) { return U(f, "lit") > 1000; });

  const double dRangeMetres = 2.0 * 1852.0;
  for (LAYER_ID eView : {RADAR_VIEW_PRIORITY, RADAR_PLUS_CHART_VIEW_PRIORITY}) {
    SCOPED_TRACE(eView);
    const FIELDS p = a.Command("PANE " + std::to_string(eView));
    const long cx = S(p, "cx"), cy = S(p, "cy"), left = S(p, "left");
    EXPECT_EQ(cx, eView == RADAR_VIEW_PRIORITY ? 480 : left + (799 - left + 1) / 2);
    EXPECT_EQ(cy, 240);
    int nSeen = 0;
    for (const POINT_TARGET& t : s_aTargets) {
      const double d = std::hypot(t.x, t.y), b = std::atan2(t.x, t.y);
      const long x = cx + std::lround(240.0 * d / dRangeMetres * std::sin(b));
      const long y = cy + std::lround(240.0 * d / dRangeMetres * std::cos(b));
      if (x < left + 2 || x > 797) continue;  // outside the split pane
      ++nSeen;
      const FIELDS n = a.Command("NEAR " + std::to_string(x) + " " + std::to_string(y));
      EXPECT_LE(std::stod(n.at("near")), 2.0) << "target at " << t.x << ", " << t.y << " expected at " << x << ", " << y;
    }
    EXPECT_GE(nSeen, 3);
  }
  (void)sim.Command("QUIT");
}

}  // namespace
