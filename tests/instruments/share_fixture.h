// Fixture of the GPS sharing tests, in one process: the NMEA service
// registered on a loopback address of this process, the network state made,
// the external and network ports, and a stand-in GMSG task that records every
// message the NMEA task hands it and answers each with the outcome the test
// chose for its destination. Peers' messages are handed to the handlers as
// the GMSG task would; the reports to the service directory and the alarm
// manager are read from their mailboxes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fake_gmsg.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_net.h"
#include "network/t_slp_client.h"
#include "network/u_networkdest.h"
#include "network/u_server_monitor.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/u_gmsg.h"
#include "test_support.h"
#include "ui/u_alarm.h"
#include "ui/u_convert.h"
#include "test_mail.h"

namespace share_fixture {

using test_mail::Drain;

using fake_gmsg::FakeGmsg;
using fake_gmsg::Ip;
using fake_gmsg::SENT;

inline GMSG_ADDRESS Peer(U32 u32Ip, U32 u32Port = NMEA_SERVICE_PORT) { return fake_gmsg::Peer(u32Ip, u32Port); }

using fake_gmsg::Eventually;

class ShareFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    U_SERVER_MONITOR_vReset();
    T_NMEA_vResetState();
    T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
    const unsigned u = static_cast<unsigned>(getpid());
    const std::string s = "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + ".60";
    setenv("TOLVEX_NET_ADDR", s.c_str(), 1);
    ASSERT_NE(U_GMSG_pAddNewMailboxNode(s_aNoHandlers, NMEA_SERVICE_PORT, M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, FALSE),
              nullptr);
    T_NMEA_vCreateNetworkState();
    external = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    network = T_NMEA_pInitPortInfo(ID_NETWORK_GPS);
    ais = T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS);
    m_Gmsg.Start();
  }
  void TearDown() override {
    m_Gmsg.Stop();
    (void)U_GMSG_bDeleteMailboxNodeById(M_NMEA);
    for (MBOX m : {M_GMSG, M_SLPCLIENT, M_ALARM, M_NMEA}) Drain(m);
    U_SERVER_MONITOR_vSetClock(nullptr);
    U_SERVER_MONITOR_vReset();
    T_NMEA_vResetState();
  }


  // A message from a peer, as the GMSG task hands it to a handler.
  static GMSG_INFO Inbound(U32 u32FromIp, void* pBody, U32 u32Port = NMEA_SERVICE_PORT) {
    GMSG_INFO info{};
    info.Header.SrcAddress = Peer(u32FromIp, u32Port);
    info.pStructMsg = pBody;
    return info;
  }
  static void Subscribe(U32 u32FromIp, U32 u32Flag, U32 u32Source) {
    NMEA_REQUEST_DATA_TYPE body{u32Flag, u32Source};
    GMSG_INFO info = Inbound(u32FromIp, &body);
    EXPECT_TRUE(T_NMEA_bHandleNewDataRequest(M_NMEA, &info, nullptr, nullptr));
  }
  static void Detail(U32 u32FromIp, bool bDiag) {
    char acEmpty[1] = "";
    GMSG_INFO info = Inbound(u32FromIp, acEmpty);
    EXPECT_TRUE(bDiag ? T_NMEA_bHandleDiagGPSData(M_NMEA, &info, nullptr, nullptr)
                      : T_NMEA_bHandleChartGPSData(M_NMEA, &info, nullptr, nullptr));
  }
  // The destinations, as (address, source) pairs in slot order.
  static std::vector<std::pair<U32, U32>> Destinations() {
    std::vector<std::pair<U32, U32>> v;
    U32 u32Index = 0, u32UserData = 0;
    while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(T_NMEA_pvNetworkDestinations(), &u32Index, &u32UserData)) {
      v.emplace_back(p->u.Socket.u32Address, u32UserData);
    }
    return v;
  }
  static std::vector<U32> DestinationIps() {
    std::vector<U32> v;
    for (const auto& [u32Ip, u32] : Destinations()) v.push_back(u32Ip);
    return v;
  }
  // The reports to the service directory, in order.
  struct REPORT {
    U32 u32Cmd;
    U32 u32Ip;
    U32 u32SourceOrService;
    U32 u32Reason;
  };
  static std::vector<REPORT> Reports() {
    std::vector<REPORT> v;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT))) {
      if (p->Cmd == CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE) {
        const auto* m = reinterpret_cast<NETWORK_SERVER_CONNECT_MESSAGE*>(p);
        v.push_back({static_cast<U32>(p->Cmd), m->sServerAddress.u.Socket.u32Address, m->eService, 0});
      } else if (p->Cmd == CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE) {
        const auto* m = reinterpret_cast<NETWORK_SERVER_CONNECTION_LOST_MESSAGE*>(p);
        v.push_back({static_cast<U32>(p->Cmd), m->sServerAddress.u.Socket.u32Address, m->u32SourceEnum,
                     m->eConnectionLostReason});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return v;
  }
  // The alarm manager's peer requests, as (add, address) pairs.
  static std::vector<std::pair<bool, U32>> AlarmPeers() {
    std::vector<std::pair<bool, U32>> v;
    while (auto* p = static_cast<ALARM_NETWORK_PEER_ADD_MSG*>(L_MBOX_Receive(M_ALARM))) {
      v.emplace_back(p->bAdd != FALSE, p->gmsgAddress.u.Socket.u32Address);
      H_MEMORY_vDumpMail(&p->header.msghdr);
    }
    return v;
  }

  FakeGmsg m_Gmsg;
  NMEA_PORT_INFO* external = nullptr;
  NMEA_PORT_INFO* network = nullptr;
  NMEA_PORT_INFO* ais = nullptr;

 private:
  static constexpr GMSG_MAP_INFO s_aNoHandlers[] = {{0, nullptr, nullptr, nullptr, nullptr}};
};

}  // namespace share_fixture
