// Fixture of the sonar network tests: the ping fixture with the sonar
// service registered on a loopback address of this process, the descriptor
// pool, a stand-in GMSG task that records every message the ping task sends
// (answering each send with the outcome the test chose), and builders of the
// messages a peer sends, handed to the handlers as the GMSG task would.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "network/t_slp_client_standin.h"
#include "network/u_sudp.h"
#include "ping_fixture.h"
#include "runtime/l_task.h"
#include "runtime/u_gmsg.h"
#include "sonar/t_n_ping_net.h"
#include "sonar/t_net_ping_receive.h"
#include "test_support.h"
#include "sonar_view/s_transducer.h"
#include "ui/u_alarm.h"

namespace ping_test {

constexpr U32 SERVICE_PORT = SONAR_SERVICE_PORT;

// An IPv4 address a.b.c.d in network byte order.
constexpr U32 Ip(U8 a, U8 b, U8 c, U8 d) {
  return static_cast<U32>(a) | static_cast<U32>(b) << 8 | static_cast<U32>(c) << 16 | static_cast<U32>(d) << 24;
}

inline GMSG_ADDRESS Peer(U32 u32Ip, U32 u32Port = SERVICE_PORT) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Ip, u32Port);
  return a;
}

// One message the ping task handed to the GMSG task.
struct SENT {
  U32 u32Id;
  U32 u32Ip;
  U32 u32Port;
  std::vector<U8> body;
  bool bWaited;  // the sender waited for the outcome
};

// The body as a structure of the descriptor's type.
template <typename T>
T Decoded(const SENT& s, const G_DATA_TYPE& type) {
  T value{};
  void* pv = &value;
  int nRemaining = static_cast<int>(s.body.size()), nSize = 0;
  std::vector<U8> copy = s.body;
  EXPECT_GE(type.pfDeserialize(&pv, copy.data(), &nRemaining, &nSize, &type), 0);
  return value;
}

class FakeGmsg {
 public:
  void Start() {
    m_bStop = false;
    TEST_vRunAsTask(GMSGTASK, [this] { Run(); });
  }
  void Stop() {
    m_bStop = true;
    EXPECT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(GMSGTASK); }));
    DrainAndFree(M_GMSG);
  }
  std::vector<SENT> Take() {
    std::lock_guard<std::mutex> g(m_Lock);
    std::vector<SENT> v;
    v.swap(m_v);
    return v;
  }
  std::vector<SENT> TakeId(U32 u32Id) {
    std::vector<SENT> v;
    for (SENT& s : Take())
      if (s.u32Id == u32Id) v.push_back(std::move(s));
    return v;
  }
  std::atomic<bool> bSendsSucceed{true};

 private:
  void Run() {
    while (!m_bStop.load()) {
      auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_GMSG, 5));
      if (pMsg == nullptr) continue;
      if (pMsg->Cmd == CMD_ID_GMSG_SEND) {
        auto* pSend = reinterpret_cast<MSG_GMSG_SEND*>(pMsg);
        const GMSG_HEADER& h = pSend->MsgInfo.Header;
        const U8* pu8Body = pSend->MsgInfo.pMsgHeader + GMSG_HEADER_SIZE;
        {
          std::lock_guard<std::mutex> g(m_Lock);
          m_v.push_back({h.u32MsgId, h.DstAddress.u.Socket.u32Address, h.DstAddress.u.Socket.u32Port,
                         std::vector<U8>(pu8Body, pu8Body + h.u32MsgSize), pMsg->msghdr.sema != 0});
        }
        pSend->bSuccess = bSendsSucceed.load() ? TRUE : FALSE;
        (void)GMSG_bFree(&pSend->MsgInfo);
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
  }
  std::atomic<bool> m_bStop{false};
  std::mutex m_Lock;
  std::vector<SENT> m_v;
};

class NetFixture : public PingFixture {
 protected:
  void SetUp() override {
    PingFixture::SetUp();
    vInitialisePingDescriptorQueue();
    T_N_PING_vResetNet();
    T_NET_PING_RECEIVE_vReset();
    T_SLP_CLIENT_vStandInResetReports();
    const unsigned u = static_cast<unsigned>(getpid());
    const std::string s = "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + ".50";
    setenv("TOLVEX_NET_ADDR", s.c_str(), 1);
    ASSERT_NE(U_GMSG_pAddNewMailboxNode(s_aNoHandlers, SERVICE_PORT, M_PING, RES_PING, SEMA_GMSG_PING, FALSE),
              nullptr);
    g_sPing.networkDestinations = U_NETWORKDEST_pvNew();
    m_Gmsg.Start();
  }
  void TearDown() override {
    m_Gmsg.Stop();
    (void)U_GMSG_bDeleteMailboxNodeById(M_PING);
    for (MBOX m : {M_SLPCLIENT, M_SUDPIN, M_ALARM, M_NETPING}) DrainAndFree(m);
    T_N_PING_vResetNet();
    T_NET_PING_RECEIVE_vReset();
    PingFixture::TearDown();
  }

  // A message from a peer as the GMSG task hands it to a handler.
  template <typename T>
  static GMSG_INFO Inbound(U32 u32FromIp, U32 u32Id, T* pBody) {
    GMSG_INFO info{};
    info.Header.u32MsgId = u32Id;
    info.Header.SrcAddress = Peer(u32FromIp);
    info.pStructMsg = pBody;
    return info;
  }
  static void Request(U32 u32FromIp, U32 u32Register, U32 u32Source, U32 u32Limit = MAX_SAMPLES_PER_PING) {
    sonarRequestDataType body{u32Register, u32Limit, u32Source};
    GMSG_INFO info = Inbound(u32FromIp, GMSG_ID_SONAR_REQUEST_DATA, &body);
    EXPECT_TRUE(T_N_PING_bHandleNewDataRequest(M_PING, &info, nullptr, nullptr));
  }
  static void Control(U32 u32FromIp, FOURCHARID fcid, U32 u32Value, U32 u32Advise) {
    controlChangeType body{fcid, u32Value, u32Advise};
    GMSG_INFO info = Inbound(u32FromIp, GMSG_ID_SONAR_CONTROL_CHANGE, &body);
    EXPECT_TRUE(T_N_PING_bHandleControlChangeRecieve(M_PING, &info, nullptr, nullptr));
  }
  // This unit as a client of a server for a source, in the state given.
  static void UseServer(U16 u16Source, U32 u32ServerIp, NETWORK_CLIENT_STATE eState) {
    U_PING_vSetServerAddress(Peer(u32ServerIp), u16Source);
    U_PING_vSetNetworkClientState(eState, u16Source);
    if (eState == NETWORK_CLIENT_STATE_CONNECTED) {
      g_sPing.u32NetworkPingMask.store(g_sPing.u32NetworkPingMask.load() | (1u << u16Source));
    }
  }
  // The sends handed to the GMSG task without waiting, read from its mailbox
  // while the stand-in is stopped.
  static std::vector<SENT> Queued(U32 u32Id) {
    std::vector<SENT> v;
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_GMSG))) {
      if (pMsg->Cmd == CMD_ID_GMSG_SEND) {
        auto* pSend = reinterpret_cast<MSG_GMSG_SEND*>(pMsg);
        const GMSG_HEADER& h = pSend->MsgInfo.Header;
        const U8* pu8Body = pSend->MsgInfo.pMsgHeader + GMSG_HEADER_SIZE;
        if (h.u32MsgId == u32Id) {
          v.push_back({h.u32MsgId, h.DstAddress.u.Socket.u32Address, h.DstAddress.u.Socket.u32Port,
                       std::vector<U8>(pu8Body, pu8Body + h.u32MsgSize), pMsg->msghdr.sema != 0});
        }
        (void)GMSG_bFree(&pSend->MsgInfo);
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
    return v;
  }
  static bool InList(U32 u32Source, U32 u32Ip) {
    for (const sonarRegisteredClientNode* p = g_sPing.sonarSourcesArray[u32Source]; p != nullptr; p = p->next)
      if (p->u32ClientAddress == u32Ip) return true;
    return false;
  }
  // The alarm manager's requests, as (add, address) pairs.
  static std::vector<std::pair<bool, U32>> AlarmPeers() {
    std::vector<std::pair<bool, U32>> v;
    while (auto* p = static_cast<ALARM_NETWORK_PEER_ADD_MSG*>(L_MBOX_Receive(M_ALARM))) {
      v.emplace_back(p->bAdd != FALSE, p->gmsgAddress.u.Socket.u32Address);
      H_MEMORY_vDumpMail(&p->header.msghdr);
    }
    return v;
  }

  FakeGmsg m_Gmsg;

 private:
  static constexpr GMSG_MAP_INFO s_aNoHandlers[] = {{0, nullptr, nullptr, nullptr, nullptr}};
};

}  // namespace ping_test
