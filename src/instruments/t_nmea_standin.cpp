// STAND-IN: the least of the NMEA task's unbuilt neighbours; see the header.
#include "instruments/t_nmea_standin.h"

#include <atomic>

#include "generated/g_semaphores.h"
#include "instruments/t_nmea_int.h"
#include "instruments/u_uart.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"

namespace {

std::atomic<U32> s_u32AisSentences{0};
GMSG_ADDRESS s_sServerAddress{};

}  // namespace

BOOLEAN T_NMEA_bDestinationWantsDiag(GPS_SOURCE_ID) { return FALSE; }
BOOLEAN T_NMEA_bSendToNetworkDestinations(const char*, GPS_SOURCE_ID) { return FALSE; }
BOOLEAN T_NMEA_bHandleNewDataRequest(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }
BOOLEAN T_NMEA_bHandleDiagGPSData(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }
BOOLEAN T_NMEA_bHandleChartGPSData(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }
BOOLEAN T_NMEA_bHandleServerConnection(NETWORK_REGISTER_4DATA_MESSAGE*) { return TRUE; }
BOOLEAN T_NMEA_bHandlePeerDisconnect(MSG_GMSG_DISCONNECT*, BOOLEAN) { return TRUE; }
void T_NMEA_vRequestGPSMessageDetail(BOOLEAN) {}
void T_NMEA_vRegenerateGPSSourcePriorityMenu() {}
BOOLEAN T_NMEA_bUsingNetworkServer() { return FALSE; }
const GMSG_ADDRESS* T_NMEA_pServerAddress() { return &s_sServerAddress; }
void T_NMEA_vServerReleased() { s_sServerAddress = {}; }

void T_NMEA_vDrawDiagnosticView(BITMAP*, WINDOW_SPECIFICATION*) {}


void T_NMEA_vInitAisPool() {}
U32 ais_DecodeVDM(const char*, U32) {
  ++s_u32AisSentences;
  return 0x10000001u;
}
void T_NMEA_vAisCalculateCollisionValue() {}
U32 T_NMEA_u32StandInAisSentences() { return s_u32AisSentences.load(); }
