// The GMSG tasks end to end over loopback TCP: two registrations in one
// process, and two processes (this binary started again as the peer).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "gmsg_net_util.h"
#include "runtime/database_msg.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_task.h"
#include "runtime/t_gmsg.h"
#include <arpa/inet.h>
#include <sys/socket.h>
#include "generated/keys/g_keys_runtime.h"
#include "test_support.h"

namespace {

constexpr U16 SERVER_PORT = 50816;
constexpr U16 CLIENT_PORT = 50560;

class GmsgTasks : public NetTest {
 protected:
  // Starts this unit's GMSG tasks on a loopback address and the test server
  // (NAV), and returns the server's address.
  GMSG_ADDRESS StartGmsgAndServer() {
    const std::string sAddr = NET_sLoopbackAddress(0);
    NET_vStartGmsg(sAddr);
    EXPECT_TRUE(server.Start(NAVTASK, M_NAV, RES_NAV, SEMA_GMSG_NAV, SERVER_PORT));
    GMSG_ADDRESS a;
    GMSG_vMakeSocketAddress(&a, NET_u32Ip(sAddr), SERVER_PORT);
    return a;
  }
};

// The serial the next request will carry.
U64 u64NextSerial() {
  GMSG_INFO info;
  GMSG_ADDRESS dst{};
  EXPECT_TRUE(GMSG_bCompose(&info, nullptr, &dst, GMSG_ID_STATUS, nullptr, nullptr, 0, 0, GMSG_FLAG_REQUEST, FALSE, 0));
  const U64 u64 = info.Header.__u64ReplyToken + 1;
  (void)GMSG_bFree(&info);
  return u64;
}

}  // namespace

TEST_F(GmsgTasks, RequestReplyStatusAndTimeoutInOneProcess) {
  const GMSG_ADDRESS serverAddress = StartGmsgAndServer();
  U64 u64Serial = 0;

  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, CLIENT_PORT));
    NAV_BODY ask{1, 2};
    u64Serial = u64NextSerial();
    ASSERT_TRUE(U_GMSG_bRequest(M_NMEA, &serverAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &ask, 0xABCD));
    NET_vServe(M_NMEA, 5000, [] {
      return NET_Log().Count([](const NET_EVENT& e) { return e.u32Flags == GMSG_FLAG_REPLY; }) > 0;
    });
    // A body the service cannot decode (one byte where it wants two words):
    // not dispatched there, answered with status 2.
    U8 u8Odd = 0x44;
    ASSERT_TRUE(U_GMSG_bRequest(M_NMEA, &serverAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_UNSIGNED8, &u8Odd, 0x44));
    // Refused by the handler: a status-2 reply.
    NAV_BODY refuse{3, 0};
    ASSERT_TRUE(U_GMSG_bRequest(M_NMEA, &serverAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &refuse, 0x33));
    // Answered by nobody: one status-3 reply after about 3 s.
    NAV_BODY ignore{2, 0};
    ASSERT_TRUE(U_GMSG_bRequest(M_NMEA, &serverAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &ignore, 0x22));
    NET_vServe(M_NMEA, 6000, [] {
      return NET_Log().Count([](const NET_EVENT& e) { return e.u32Id == GMSG_ID_STATUS; }) >= 3;
    });
    // No second time-out for the same request.
    NET_vServe(M_NMEA, 1000);
  });

  const auto reply = [](const NET_EVENT& e) { return e.u32Id == GMSG_ID_NAV_REQUEST_DATA && e.u32Flags == GMSG_FLAG_REPLY; };
  ASSERT_EQ(NET_Log().Count(reply), 1u);
  std::vector<NET_EVENT> ev;
  {
    std::lock_guard<std::mutex> g(NET_Log().m);
    ev = NET_Log().events;
  }
  for (const NET_EVENT& e : ev) {
    if (reply(e)) {
      EXPECT_EQ(e.u64Token, 0xABCDu);
      EXPECT_EQ(e.u64Serial, u64Serial);
      EXPECT_EQ(e.body.a, 11u);
      EXPECT_EQ(e.body.b, 12u);
      EXPECT_TRUE(e.bReply);
      EXPECT_EQ(e.u32RequestA, 1u);
    }
  }
  EXPECT_EQ(NET_Log().Count([](const NET_EVENT& e) {
              return e.u32Id == GMSG_ID_STATUS && e.status.u32MsgStatus == GMSG_STATUS_UNHANDLED &&
                     e.u64Token == 0x33 && e.status.u32MsgId == GMSG_ID_NAV_REQUEST_DATA && e.bReply &&
                     e.u32RequestA == 3;
            }),
            1u);
  EXPECT_EQ(NET_Log().Count([](const NET_EVENT& e) {
              return e.u32Id == GMSG_ID_STATUS && e.status.u32MsgStatus == GMSG_STATUS_TIMEOUT && e.u64Token == 0x22 &&
                     e.status.u64Token == 0x22 && e.bReply && e.u32RequestA == 2;
            }),
            1u);
  EXPECT_EQ(NET_Log().Count([](const NET_EVENT& e) {
              return e.u32Id == GMSG_ID_STATUS && e.status.u32MsgStatus == GMSG_STATUS_UNHANDLED && e.u64Token == 0x44;
            }),
            1u);
  EXPECT_EQ(NET_Log().Count([](const NET_EVENT& e) { return e.u32Id == GMSG_ID_STATUS; }), 3u);
  // The undecodable body never reached the service's handler.
  EXPECT_EQ(NET_Log().Count([](const NET_EVENT& e) {
              return e.u32Id == GMSG_ID_NAV_REQUEST_DATA && e.u32Flags == GMSG_FLAG_REQUEST && e.u64Token == 0x44;
            }),
            0u);
}

TEST_F(GmsgTasks, PeerClosingIsReportedAsDisconnect) {
  const GMSG_ADDRESS serverAddress = StartGmsgAndServer();
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, CLIENT_PORT));
    NAV_BODY note{7, 7};
    ASSERT_TRUE(U_GMSG_bSendMsgNoReply(M_NMEA, &serverAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &note, 1));
    NET_vServe(M_NMEA, 3000, [] { return NET_Log().Count([](const NET_EVENT& e) { return e.body.a == 7; }) > 0; });
    server.Unregister();  // closing its connections
    NET_vServe(M_NMEA, 5000, [&] {
      return NET_Log().Count([&](const NET_EVENT& e) { return e.bDisconnect && GMSG_bAddressEqual(&e.peer, &serverAddress); }) > 0;
    });
  });
  EXPECT_GE(NET_Log().Count([&](const NET_EVENT& e) { return e.bDisconnect && GMSG_bAddressEqual(&e.peer, &serverAddress); }), 1u);
}

// A synchronous send writes in its caller's thread once the destination is
// connected, but never overtakes the task's own sends still queued at the
// GMSG task: the peer gets them in the order they were made.
TEST_F(GmsgTasks, SendsOfOneTaskArriveInTheirOrder) {
  const GMSG_ADDRESS serverAddress = StartGmsgAndServer();
  std::vector<U32> sent;
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, CLIENT_PORT));
    for (U32 round = 0; round < 20; ++round) {
      for (U32 i = 0; i < 3; ++i) {
        NAV_BODY note{100 + 4 * round + i, 0};
        ASSERT_TRUE(U_GMSG_bSendMsgNoWait(M_NMEA, &serverAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &note, 0, 0));
        sent.push_back(note.a);
      }
      NAV_BODY note{100 + 4 * round + 3, 0};
      ASSERT_TRUE(U_GMSG_bSendMsgNoReply(M_NMEA, &serverAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &note, 0));
      sent.push_back(note.a);
    }
  });
  const auto received = [](const std::vector<NET_EVENT>& events) {
    std::vector<U32> v;
    for (const NET_EVENT& e : events) {
      if (e.u32Id == GMSG_ID_NAV_REQUEST_DATA && e.body.a >= 100) v.push_back(e.body.a);
    }
    return v;
  };
  EXPECT_TRUE(NET_Log().WaitFor([&](const std::vector<NET_EVENT>& ev) { return received(ev).size() >= sent.size(); }, 5000));
  std::lock_guard<std::mutex> g(NET_Log().m);
  EXPECT_EQ(received(NET_Log().events), sent);
}

TEST_F(GmsgTasks, SendToNobodyFailsWithoutNotice) {
  const std::string sAddr = NET_sLoopbackAddress(0);
  NET_vStartGmsg(sAddr);
  GMSG_ADDRESS nobody;
  GMSG_vMakeSocketAddress(&nobody, NET_u32Ip(NET_sLoopbackAddress(5)), 50999);
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, CLIENT_PORT));
    NAV_BODY note{7, 7};
    // Refused at connect: the send fails and no connection was ever made.
    EXPECT_FALSE(U_GMSG_bSendMsgNoReply(M_NMEA, &nobody, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &note, 1));
    NET_vServe(M_NMEA, 300);
  });
  EXPECT_EQ(NET_Log().Count([](const NET_EVENT& e) { return e.bDisconnect; }), 0u);
}

// The peer unit of the two-process tests: started by them as a separate
// process with its own address; it serves until killed.
TEST(GmsgPeer, DISABLED_Server) {
  const char* pc = getenv("TOLVEX_PEER_ADDR");
  ASSERT_NE(pc, nullptr);
  H_DATABASE_vInit();
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SFVR, 42, P_NORMAL));
  NET_vStartGmsg(pc);
  NET_SERVER server;
  ASSERT_TRUE(server.Start(NAVTASK, M_NAV, RES_NAV, SEMA_GMSG_NAV, SERVER_PORT));
  printf("PEER READY\n");
  fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(60));
}

namespace {

// Starts this binary again as the peer unit at sPeer; waits until it serves.
struct PEER {
  pid_t pid = -1;
  int fdOut = -1;
  explicit PEER(const std::string& sPeer) {
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      setenv("TOLVEX_PEER_ADDR", sPeer.c_str(), 1);
      execl("/proc/self/exe", "peer", "--gtest_also_run_disabled_tests", "--gtest_filter=GmsgPeer.DISABLED_Server",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    fdOut = out[0];
  }
  bool bReady() {
    std::string sSeen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (sSeen.find("PEER READY") == std::string::npos && std::chrono::steady_clock::now() < end) {
      char buf[256];
      const ssize_t n = read(fdOut, buf, sizeof buf);
      if (n <= 0) break;
      sSeen.append(buf, static_cast<size_t>(n));
    }
    return sSeen.find("PEER READY") != std::string::npos;
  }
  ~PEER() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (fdOut >= 0) close(fdOut);
  }
};

}  // namespace

TEST_F(GmsgTasks, TwoProcessesExchangeRequestAndReply) {
  const std::string sPeer = NET_sLoopbackAddress(1);
  PEER peerProcess(sPeer);
  ASSERT_TRUE(peerProcess.bReady());
  NET_vStartGmsg(NET_sLoopbackAddress(0));
  GMSG_ADDRESS peer;
  GMSG_vMakeSocketAddress(&peer, NET_u32Ip(sPeer), SERVER_PORT);
  U64 u64Serial = 0;
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, CLIENT_PORT));
    NAV_BODY ask{1, 40};
    u64Serial = u64NextSerial();
    ASSERT_TRUE(U_GMSG_bRequest(M_NMEA, &peer, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &ask, 0x5151));
    NET_vServe(M_NMEA, 5000, [] {
      return NET_Log().Count([](const NET_EVENT& e) { return e.u32Flags == GMSG_FLAG_REPLY; }) > 0;
    });
  });
  EXPECT_EQ(NET_Log().Count([&](const NET_EVENT& e) {
              return e.u32Id == GMSG_ID_NAV_REQUEST_DATA && e.u32Flags == GMSG_FLAG_REPLY && e.u64Token == 0x5151 &&
                     e.u64Serial == u64Serial && e.body.b == 50 && e.bReply && e.u32RequestA == 1;
            }),
            1u);
}

TEST_F(GmsgTasks, SettingsOfTheOtherUnitFetchedUpdatedAndWatched) {
  const std::string sPeer = NET_sLoopbackAddress(1);
  PEER peerProcess(sPeer);
  ASSERT_TRUE(peerProcess.bReady());
  H_DATABASE_vInit();
  NET_vStartGmsg(NET_sLoopbackAddress(0));
  GMSG_ADDRESS peer;
  GMSG_vMakeSocketAddress(&peer, NET_u32Ip(sPeer), SERVER_PORT);
  const auto newData = [](U32 u32Flags, U32 u32Value, U64 u64Token) {
    return [=](const NET_EVENT& e) {
      return e.u32Id == GMSG_ID_DATABASE_NEW_DATA && e.u32Flags == u32Flags && e.u32Value == u32Value &&
             e.u64Token == u64Token && e.u32Valid == 1 && std::string(e.acKey) == "SFVR";
    };
  };
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, CLIENT_PORT));
    DATABASE_CLIENT client;
    ASSERT_TRUE(DATABASE_bClientInitDatabase(&client, &peer, M_NMEA));
    ASSERT_TRUE(DATABASE_bClientFetchData(&client, "SFVR", 1));
    NET_vServe(M_NMEA, 5000, [&] { return NET_Log().Count(newData(GMSG_FLAG_REPLY, 42, 1)) > 0; });
    ASSERT_TRUE(DATABASE_bClientRegisterData(&client, "SFVR", TRUE, FALSE, FALSE, 2));
    NET_vServe(M_NMEA, 5000, [&] { return NET_Log().Count(newData(GMSG_FLAG_REPLY, 42, 2)) > 0; });
    U32 u32New = 77;
    ASSERT_TRUE(DATABASE_bClientUpdateData(&client, "SFVR", &DT_UNSIGNED32, &u32New, 3));
    // The update's answer, and the change reported to the subscription.
    NET_vServe(M_NMEA, 5000, [&] {
      return NET_Log().Count(newData(GMSG_FLAG_REPLY, 77, 3)) > 0 && NET_Log().Count(newData(0, 77, 0)) > 0;
    });
    ASSERT_TRUE(DATABASE_bClientUnregisterData(&client, "SFVR", 4));
    NET_vServe(M_NMEA, 5000, [&] { return NET_Log().Count(newData(GMSG_FLAG_REPLY, 77, 4)) > 0; });
  });
  EXPECT_EQ(NET_Log().Count(newData(GMSG_FLAG_REPLY, 42, 1)), 1u);
  EXPECT_EQ(NET_Log().Count(newData(GMSG_FLAG_REPLY, 42, 2)), 1u);
  EXPECT_EQ(NET_Log().Count(newData(GMSG_FLAG_REPLY, 77, 3)), 1u);
  EXPECT_EQ(NET_Log().Count(newData(0, 77, 0)), 1u);
  EXPECT_EQ(NET_Log().Count(newData(GMSG_FLAG_REPLY, 77, 4)), 1u);
}

TEST_F(GmsgTasks, TaskRegistersItsMailboxKey) {
  H_DATABASE_vInit();
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_TMSG, M_NMEA, TRUE, FALSE, TRUE);
  NET_vStartGmsgTask(T_GMSG_vMain);
  auto* pNew = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_ReceiveWaitTicks(M_NMEA, 5000));
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->FourCharId, KEY_TMSG);
  H_MEMORY_vDumpMail(&pNew->Header.msghdr);
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  (void)H_DATABASE_bFetchU32(KEY_TMSG, &u32, &bValid);
  EXPECT_TRUE(bValid);
  EXPECT_EQ(u32, static_cast<U32>(M_GMSG));
  H_DATABASE_vInit();  // no subscription left for the next test
}

TEST(GmsgTasksDeathTest, SecondOwnerOfTheMailboxKeyResets) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string sDir = TEST_sTempDir();
  setenv("TOLVEX_CWD", sDir.c_str(), 1);
  EXPECT_EXIT(
      {
        H_DATABASE_vInit();
        (void)H_DATABASE_bUpdateValueU32(KEY_TMSG, 99, 0);
        (void)L_MBOX_DefineSema(M_GMSG, SEMA_MBOX_GMSG);
        (void)L_TASK_Start(GMSGTASK);
        sleep(10);
        exit(0);
      },
      ::testing::ExitedWithCode(10), "");
}

namespace {
std::atomic<int> s_nDatagrams{0};
std::atomic<U32> s_u32DatagramSize{0};
U8 s_au8LastFirst = 0;
BOOLEAN bOnDatagram(MBOX, GMSG_INFO* pInfo, void*, void*) {
  s_u32DatagramSize = pInfo->Header.u32MsgSize;
  s_au8LastFirst = pInfo->pRawMsg ? pInfo->pRawMsg[0] : 0;
  ++s_nDatagrams;
  return TRUE;
}
const GMSG_MAP_INFO s_UdpTable[] = {{GMSG_ID_RADAR_RECEIVE_DATA, bOnDatagram, nullptr, nullptr, nullptr},
                                    {0, nullptr, nullptr, nullptr, nullptr}};
}  // namespace

TEST_F(GmsgTasks, DatagramRegistrationReceivesAndSendsBareBodies) {
  const std::string sAddr = NET_sLoopbackAddress(0);
  NET_vStartGmsg(sAddr);
  // Datagram registrations bind every address: a port of this process's own.
  const U16 u16Port = static_cast<U16>(20000 + getpid() % 20000);
  const int fdPeer = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = NET_u32Ip(NET_sLoopbackAddress(2));
  ASSERT_EQ(bind(fdPeer, reinterpret_cast<sockaddr*>(&peer), sizeof peer), 0);
  socklen_t n = sizeof peer;
  getsockname(fdPeer, reinterpret_cast<sockaddr*>(&peer), &n);
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailboxAll(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, s_UdpTable, u16Port, TRUE));
    // In: a 4024-byte datagram arrives whole as raw receive data.
    std::vector<U8> d(4024, 0x61);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(u16Port);
    to.sin_addr.s_addr = NET_u32Ip(sAddr);
    ASSERT_EQ(sendto(fdPeer, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 4024);
    NET_vServe(M_NMEA, 5000, [] { return s_nDatagrams.load() > 0; });
    // Out: exactly the given bytes, no header.
    GMSG_ADDRESS dst;
    GMSG_vMakeSocketAddress(&dst, peer.sin_addr.s_addr, ntohs(peer.sin_port));
    U8 au8[37];
    for (int i = 0; i < 37; ++i) au8[i] = static_cast<U8>(i);
    EXPECT_TRUE(U_GMSG_bSendUdpMsgNoReply(M_NMEA, &dst, au8, 37));
  });
  EXPECT_EQ(s_nDatagrams.load(), 1);
  EXPECT_EQ(s_u32DatagramSize.load(), 4024u);
  EXPECT_EQ(s_au8LastFirst, 0x61);
  timeval tv{5, 0};
  setsockopt(fdPeer, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  U8 buf[128];
  EXPECT_EQ(recv(fdPeer, buf, sizeof buf, 0), 37);
  EXPECT_EQ(buf[36], 36);
  close(fdPeer);
}

TEST_F(GmsgTasks, ShutdownClosesEveryConnectionWithNotice) {
  const GMSG_ADDRESS serverAddress = StartGmsgAndServer();
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, CLIENT_PORT));
    NAV_BODY note{7, 7};
    ASSERT_TRUE(U_GMSG_bSendMsgNoReply(M_NMEA, &serverAddress, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &note, 1));
    NET_vServe(M_NMEA, 3000, [] { return NET_Log().Count([](const NET_EVENT& e) { return e.body.a == 7; }) > 0; });
    auto* pShutdown = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    pShutdown->Cmd = CMD_ID_SHUTDOWN;
    ASSERT_EQ(L_MBOX_SendWait(M_GMSG, pShutdown, 3, SEMA_GMSG_NMEA), 0);
    H_MEMORY_vFree(pShutdown);
    // The client's connection to the server: one notice to the client.
    NET_vServe(M_NMEA, 2000, [&] {
      return NET_Log().Count([&](const NET_EVENT& e) { return e.bDisconnect && GMSG_bAddressEqual(&e.peer, &serverAddress); }) > 0;
    });
    EXPECT_FALSE(U_GMSG_bGetMailboxAddress(nullptr, M_NMEA));
  });
  EXPECT_EQ(NET_Log().Count([&](const NET_EVENT& e) { return e.bDisconnect && GMSG_bAddressEqual(&e.peer, &serverAddress); }), 1u);
  EXPECT_TRUE(T_GMSG_bIsShutdown());
}

TEST_F(GmsgTasks, AlternativeTransportGetsTheComposedMessage) {
  const std::string sAddr = NET_sLoopbackAddress(0);
  NET_vStartGmsg(sAddr);
  GMSG_ADDRESS dst;
  GMSG_vMakeSocketAddress(&dst, NET_u32Ip(NET_sLoopbackAddress(4)), 50999);
  NET_vRunScenario(NMEATASK, [&] {
    ASSERT_TRUE(U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, g_NetTestTable, CLIENT_PORT));
    NAV_BODY body{5, 6};
    GMSG_ALT_TRANSPORT alt{FALSE, 0, 1};
    ASSERT_TRUE(U_GMSG_bSendMsgNoReplyAlt(M_NMEA, &dst, GMSG_ID_NAV_REQUEST_DATA, &DT_TEST_NAV_BODY, &body, 9, &alt));
    auto* pOut = static_cast<MSG_SUDP_OUT_SEND*>(L_MBOX_ReceiveWaitTicks(M_SUDPOUT, 2000));
    ASSERT_NE(pOut, nullptr);
    EXPECT_EQ(pOut->Generic.Cmd, CMD_ID_SUDP_OUT_SEND);
    EXPECT_EQ(pOut->u32Address, dst.u.Socket.u32Address);
    EXPECT_EQ(pOut->u32Port, 50999u);
    EXPECT_EQ(pOut->u32MultiPacket, 1u);
    ASSERT_EQ(pOut->u32MessageLength, 72u + 12u);
    GMSG_HEADER h;
    GMSG_vDecodeHeader(pOut->ucpMessage, &h);
    EXPECT_EQ(h.u32MsgSignature, GMSG_SIGNATURE);
    EXPECT_EQ(h.u32MsgId, GMSG_ID_NAV_REQUEST_DATA);
    EXPECT_EQ(h.u64Token, 9u);
    EXPECT_EQ(h.SrcAddress.u.Socket.u32Address, 0u);  // no GMSG task filled it
    EXPECT_EQ(pOut->ucpMessage[72 + 4], 5);
    H_MEMORY_vFree(pOut->ucpMessage);
    H_MEMORY_vDumpMail(&pOut->Generic.msghdr);
  });
}
