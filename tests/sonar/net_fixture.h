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
#include <vector>

#include "fake_gmsg.h"
#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "network/t_slp_client.h"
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

using fake_gmsg::FakeGmsg;
using fake_gmsg::Ip;
using fake_gmsg::SENT;

inline GMSG_ADDRESS Peer(U32 u32Ip, U32 u32Port = SERVICE_PORT) { return fake_gmsg::Peer(u32Ip, u32Port); }

// The body as a structure of the descriptor's type.
template <typename T>
T Decoded(const SENT& s, const G_DATA_TYPE& type) {
  return s.Decoded<T>(type);
}

// Every pool block there is, held by the test until released, so that any
// allocation fails or waits.
struct ALL_BLOCKS_HELD {
  std::vector<void*> held;
  ALL_BLOCKS_HELD() {
    for (U32 u32Size : {44u, 168u, 1024u, 4096u, 8796u, 16384u, 65536u, H_MEMORY_MAX_REQUEST})
      while (void* p = H_MEMORY_pvMallocNoWait(u32Size)) held.push_back(p);
  }
  ALL_BLOCKS_HELD(const ALL_BLOCKS_HELD&) = delete;
  ALL_BLOCKS_HELD& operator=(const ALL_BLOCKS_HELD&) = delete;
  void Release() {
    for (void* p : held) H_MEMORY_vFree(p);
    held.clear();
  }
  ~ALL_BLOCKS_HELD() { Release(); }
};

class NetFixture : public PingFixture {
 protected:
  void SetUp() override {
    PingFixture::SetUp();
    vInitialisePingDescriptorQueue();
    T_N_PING_vResetNet();
    T_NET_PING_RECEIVE_vReset();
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
