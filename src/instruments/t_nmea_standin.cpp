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

constexpr FOURCHARID IPFI = MAKE_FCID("IPFI"), CGPS = MAKE_FCID("CGPS");

std::atomic<BOOLEAN> s_bGPSDetected{FALSE};
std::atomic<U32> s_u32RemoteSentences{0};
GMSG_ADDRESS s_sServerAddress{};

}  // namespace

void T_NMEA_vHandleTimer(SEMA*) {}

void T_NMEA_vChangeBaudRate(int nBaudRate, NMEA_PORT_INFO* p) {
  if (p == nullptr || p->pSerialInfo == nullptr) return;
  const U32 u32State = T_NMEA_u32State();
  if (u32State == STATE_POINT_OF_SALE || u32State == STATE_BURN_IN) nBaudRate = 4800;
  p->pSerialInfo->nBaudRate = nBaudRate;
  p->pSerialInfo->nNewBaudRate = nBaudRate;
  (void)U_UART_bChangeBaudRate(p->pSerialInfo->u8Port, static_cast<U32>(nBaudRate));
}

void T_NMEA_vGPSDetected(NMEA_PORT_INFO* p) {
  if (!s_bGPSDetected.exchange(TRUE)) (void)L_SEMA_Signal(SEMA_GPS_DETECTED);
  U32 u32Fix = 0;
  (void)H_DATABASE_bFetchU32(IPFI, &u32Fix);
  T_NMEA_vWriteU32(IPFI, u32Fix, p->GPSWritePriority, D_UNKNOWN);
  T_NMEA_vWriteU32(CGPS, p->eSourceID, p->GPSWritePriority, D_UNKNOWN);
  p->nWarmStarts = 0;
  std::atomic_ref<int>(p->nDataTimeout).store(0, std::memory_order_relaxed);
  if (p->eGPSType == GPS_TYPE_DISCONNECTED) {
    std::atomic_ref<GPS_TYPE>(p->eGPSType).store(GPS_TYPE_LEGACY, std::memory_order_relaxed);
  }
  if (p->fcidGPSStatus != 0) {
    (void)H_DATABASE_bUpdateEverythingU32(p->fcidGPSStatus, p->eGPSType, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
  }
}

void T_NMEA_vInitializeGPS(NMEA_RESET, NMEA_PORT_INFO*) {}
void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET, NMEA_PORT_INFO*) {}
void T_NMEA_vTransmitSirfInitialization(NMEA_RESET, NMEA_PORT_INFO*) {}
void T_NMEA_vSetupSentences(NMEA_PORT_INFO*, LAYER_ID) {}
void T_NMEA_vConfigureGPS(LAYER_ID) {}

void T_NMEA_vSirfSwitchToNMEA(NMEA_SERIAL_INFO* pSerialInfo) {
  U8 au8[SIRF_SWITCH_TO_NMEA_SIZE];
  T_NMEA_vBuildSirfSwitchToNMEA(au8);
  (void)U_UART_bTransmitData(pSerialInfo->u8Port, reinterpret_cast<const char*>(au8), sizeof au8);
}

void T_NMEA_vParseHDG(char*, NMEA_PORT_INFO*) {}
void T_NMEA_vParseGSA(char*, NMEA_PORT_INFO*) {}
void T_NMEA_vParseGSV(char*, NMEA_PORT_INFO*) {}

void T_NMEA_vHandleRemoteSentence(const char*, NMEA_PORT_INFO*) { ++s_u32RemoteSentences; }
void T_NMEA_vHandleHeadingSensorReport(char*, U32, NMEA_PORT_INFO*) {}
void T_NMEA_vHandleCompassCommand(const COMPASS_MSG*) {}
void T_NMEA_vHandleRemoteTransmit(const GENERIC_MESSAGE*) {}
void T_NMEA_vCompassHeadingRate(DB_DATA_TYPE) {}
U32 T_NMEA_u32StandInRemoteSentences() { return s_u32RemoteSentences.load(); }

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

BOOLEAN U_NMEA_Adaptor_bNMEA2kGPSSelected() { return FALSE; }
void U_NMEA_Adaptor_vDataAdapt(BOOLEAN, DATA_ID, FOURCHARID, U32*, DATA_TYPE, char*) {}
BOOLEAN U_NMEA_Adaptor_bFetchSatellites(char*, char*, char*, char*, char*, char*) { return FALSE; }
