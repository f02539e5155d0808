// Direct calls into the NMEA task's framing and dispatcher without its
// thread: a fresh database and pools, the task-wide state forgotten, the
// ports of the sources a test uses, and readers of the published items.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/g_queues.h"
#include "instruments/t_nmea.h"
#include "nmea_frames.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_queue.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace nmea_fixture {

constexpr FOURCHARID SDTM = MAKE_FCID("SDTM"), SCCG = MAKE_FCID("SCCG");

class NmeaDirect : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NMEA_vResetState();
    T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
    for (QUEUE q = Q_TRANSMIT_UART0; q <= Q_RECEIVE_UART3; ++q) (void)L_QUEUE_Purge(q);
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(SDTM, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(SCCG, TRUE, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                                     DB_NEVER_TIMES_OUT));
    external = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    network = T_NMEA_pInitPortInfo(ID_NETWORK_GPS);
    ASSERT_NE(external, nullptr);
    ASSERT_NE(network, nullptr);
  }
  void TearDown() override {
    T_NMEA_vResetState();
    for (QUEUE q = Q_TRANSMIT_UART0; q <= Q_RECEIVE_UART3; ++q) (void)L_QUEUE_Purge(q);
  }

  void Feed(NMEA_PORT_INFO* p, const std::vector<uint8_t>& v) {
    for (uint8_t u : v) T_NMEA_vReceiveElement(p, u);
  }
  void Feed(NMEA_PORT_INFO* p, const std::string& s) { Feed(p, nmea_frames::Bytes(s)); }
  // One sentence, as framed, straight to the dispatcher.
  static void Parse(NMEA_PORT_INFO* p, const std::string& s) {
    std::string sCopy = s;
    T_NMEA_vParseSentence(sCopy.data(), p);
  }

  NMEA_PORT_INFO* external = nullptr;
  NMEA_PORT_INFO* network = nullptr;
};

}  // namespace nmea_fixture
