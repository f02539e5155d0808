// The NMEA task's port table and task-wide state: the nine ports by source,
// their creation and reset, the system state the task last saw, and the
// counters of its input. The shell, the framing and the dispatcher share
// them; only the NMEA task writes them, and the getters for the unit network
// read single words atomically.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "generated/g_queues.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_net.h"
#include "instruments/t_nmea_out.h"
#include "instruments/t_nmea_sat.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/t_nmea_supervise.h"
#include "instruments/u_nmea_adaptor.h"
#include "instruments/u_uart.h"
#include "runtime/h_memory.h"

namespace {


// ---- the ports ----

struct NMEA_PORT_INITIALIZATION_DATA {
  GPS_SOURCE_ID eSourceID;
  PORT_INDEX ePort;
  NMEA_PORT_TYPE ePortType;
  U8 u8Channel;
  int nBaudRate;
  QUEUE RxQueue;
  QUEUE TxQueue;
  ITEM_PRIORITY Priority;
  FOURCHARID fcidStatus;
};

constexpr std::array<NMEA_PORT_INITIALIZATION_DATA, 8> s_aInitializationData = {{
    {ID_NMEA2K_GPS, PORT_NMEA2K_GPS, NMEA_PORT_TYPE_NMEA2K, 0, 0, 0, 0, P_NMEA2K_GPS, 0},
    {ID_EXTERNAL_GPS, PORT_EXTERNAL_GPS, NMEA_PORT_TYPE_SERIAL, 0, 38400, Q_RECEIVE_UART0, Q_TRANSMIT_UART0,
     P_EXTERNAL_GPS, KEY_GPSE},
    {ID_NETWORK_GPS, PORT_NETWORK_GPS, NMEA_PORT_TYPE_NETWORK, 0, 0, 0, 0, P_NETWORK_GPS, 0},
    {ID_GATEWAY_ATTACHED_GPS, PORT_GATEWAY_ATTACHED_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_GATEWAY_ATTACHED_GPS,
     KEY_GPSG},
    {ID_REMOTE_EXTERNAL_GPS, PORT_REMOTE_EXTERNAL_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_REMOTE_EXTERNAL_GPS,
     KEY_GPSX},
    {ID_REMOTE_INTERNAL_GPS, PORT_REMOTE_INTERNAL_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_REMOTE_INTERNAL_GPS,
     KEY_GPSR},
    {ID_EXTERNAL_AIS, PORT_EXTERNAL_AIS, NMEA_PORT_TYPE_SERIAL, 2, 4800, Q_RECEIVE_UART2, 0, P_HIGHEST, 0},
    {ID_EXTERNAL_AIS2, PORT_EXTERNAL_AIS2, NMEA_PORT_TYPE_SERIAL, 3, 4800, Q_RECEIVE_UART3, 0, P_HIGHEST, 0},
}};

struct PORT_SCAN_STATUS {
  BOOLEAN bLocked;
  BOOLEAN bTimedOutLock;
};

std::array<std::atomic<NMEA_PORT_INFO*>, NMEA_PORT_COUNT> s_NMEAPortInfo{};
std::array<PORT_SCAN_STATUS, UART_CHANNEL_COUNT> s_aPortStatusArray{};

std::atomic<U32> s_u32SystemState{1};
std::atomic<BOOLEAN> s_bIgnoreInput{TRUE};

const NMEA_PORT_INITIALIZATION_DATA* pRowOf(GPS_SOURCE_ID e) {
  for (const auto& r : s_aInitializationData) {
    if (r.eSourceID == e) return &r;
  }
  return nullptr;
}

// Copies a fresh record over a port that other threads may be reading: the
// three words they read (receiver type, data time-out, fix indicator) go by
// atomic stores, the rest byte for byte around them.
void vAssignPort(NMEA_PORT_INFO* p, const NMEA_PORT_INFO& fresh) {
  static_assert(std::is_trivially_copyable_v<NMEA_PORT_INFO>);
  struct FIELD {
    size_t nAt, nSize;
  };
  static constexpr FIELD s_aShared[] = {{offsetof(NMEA_PORT_INFO, eGPSType), sizeof(GPS_TYPE)},
                                        {offsetof(NMEA_PORT_INFO, nDataTimeout), sizeof(int)},
                                        {offsetof(NMEA_PORT_INFO, u32PFI), sizeof(U32)}};
  static_assert(s_aShared[0].nAt < s_aShared[1].nAt && s_aShared[1].nAt < s_aShared[2].nAt);
  auto* pu8To = reinterpret_cast<U8*>(p);
  const auto* pu8From = reinterpret_cast<const U8*>(&fresh);
  size_t nFrom = 0;
  for (const FIELD& f : s_aShared) {
    std::memcpy(pu8To + nFrom, pu8From + nFrom, f.nAt - nFrom);
    nFrom = f.nAt + f.nSize;
  }
  std::memcpy(pu8To + nFrom, pu8From + nFrom, sizeof(NMEA_PORT_INFO) - nFrom);
  std::atomic_ref<GPS_TYPE>(p->eGPSType).store(fresh.eGPSType, std::memory_order_relaxed);
  std::atomic_ref<int>(p->nDataTimeout).store(fresh.nDataTimeout, std::memory_order_relaxed);
  std::atomic_ref<U32>(p->u32PFI).store(fresh.u32PFI, std::memory_order_relaxed);
}

template <typename T>
T* pNewZeroed() {
  auto* p = static_cast<T*>(H_MEMORY_pvMalloc(sizeof(T)));
  std::memset(static_cast<void*>(p), 0, sizeof(T));
  return p;
}

}  // namespace

U32 T_NMEA_u32State() { return s_u32SystemState.load(std::memory_order_relaxed); }
BOOLEAN T_NMEA_bIgnoreInput() { return s_bIgnoreInput.load(std::memory_order_relaxed); }

void T_NMEA_vBuildSirfSwitchToNMEA(U8 au8Message[SIRF_SWITCH_TO_NMEA_SIZE]) {
  static constexpr U8 s_au8Payload[24] = {0x81, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                          0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x96, 0x00};
  static_assert(sizeof s_au8Payload + 8 == SIRF_SWITCH_TO_NMEA_SIZE);
  U16 u16Sum = 0;
  au8Message[0] = 0xA0;
  au8Message[1] = 0xA2;
  au8Message[2] = 0x00;
  au8Message[3] = sizeof s_au8Payload;
  for (size_t i = 0; i < sizeof s_au8Payload; ++i) {
    au8Message[4 + i] = s_au8Payload[i];
    u16Sum = static_cast<U16>(u16Sum + s_au8Payload[i]);
  }
  u16Sum &= 0x7FFF;
  au8Message[28] = static_cast<U8>(u16Sum >> 8);
  au8Message[29] = static_cast<U8>(u16Sum & 0xFF);
  au8Message[30] = 0xB0;
  au8Message[31] = 0xB3;
}

// ---- the interface ----

PORT_INDEX T_NMEA_ePortIndex(GPS_SOURCE_ID eSourceID) {
  const NMEA_PORT_INITIALIZATION_DATA* pRow = pRowOf(eSourceID);
  return pRow != nullptr ? pRow->ePort : PORT_INVALID;
}

NMEA_PORT_INFO* T_NMEA_pGetPortInfo(PORT_INDEX ePort) {
  return ePort >= 0 && ePort < NMEA_PORT_COUNT ? s_NMEAPortInfo[static_cast<size_t>(ePort)].load() : nullptr;
}

NMEA_PORT_INFO* T_NMEA_pInitPortInfo(GPS_SOURCE_ID eSourceID) {
  const NMEA_PORT_INITIALIZATION_DATA* pRow = pRowOf(eSourceID);
  if (pRow == nullptr) return nullptr;
  std::atomic<NMEA_PORT_INFO*>& slot = s_NMEAPortInfo[static_cast<size_t>(pRow->ePort)];
  NMEA_PORT_INFO* p = slot.load();
  if (p == nullptr) p = pNewZeroed<NMEA_PORT_INFO>();
  const bool bSerial = pRow->ePortType == NMEA_PORT_TYPE_SERIAL;
  if (bSerial && p->pSerialInfo == nullptr) p->pSerialInfo = pNewZeroed<NMEA_SERIAL_INFO>();
  if (bSerial && p->pRxParseInfo == nullptr) p->pRxParseInfo = pNewZeroed<RX_PARSE_INFO>();
  if (p->pGatewayGPSData == nullptr) p->pGatewayGPSData = pNewZeroed<GATEWAY_GPS_DATA>();
  // The records it has stay; everything else starts afresh.
  NMEA_PORT_INFO fresh{};
  fresh.pnSatsInUse = p->pnSatsInUse;
  fresh.pSerialInfo = p->pSerialInfo;
  fresh.pRxParseInfo = p->pRxParseInfo;
  fresh.pGatewayGPSData = p->pGatewayGPSData;
  fresh.eSourceID = eSourceID;
  fresh.ePortType = pRow->ePortType;
  fresh.GPSWritePriority = pRow->Priority;
  fresh.fcidGPSStatus = pRow->fcidStatus;
  fresh.eState = NMEA_STATE_OFFLINE;
  fresh.eGPSType = GPS_TYPE_DISCONNECTED;
  fresh.eSentenceRate = NMEA_SENTENCE_RATE_UNKNOWN;
  BOOLEAN bCog = FALSE;
  fresh.bCalculateCOG = H_DATABASE_bFetchBoolean(KEY_SCCG, &bCog) && bCog ? TRUE : FALSE;
  vAssignPort(p, fresh);
  if (bSerial) {
    *p->pSerialInfo = {pRow->u8Channel, 0, 0, pRow->nBaudRate, pRow->nBaudRate, pRow->RxQueue, pRow->TxQueue};
    p->pRxParseInfo->eReceiveState = WAITING_DOLLAR;
    s_aPortStatusArray[pRow->u8Channel] = {};
  }
  slot.store(p);
  return p;
}

U32 T_NMEA_u32GetExternalIPFI() {
  const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS);
  return p != nullptr ? std::atomic_ref<const U32>(p->u32PFI).load(std::memory_order_relaxed) : 0;
}

U32 T_NMEA_u32GetInternalIPFI() {
  const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_INTERNAL_GPS);
  return p != nullptr ? std::atomic_ref<const U32>(p->u32PFI).load(std::memory_order_relaxed) : 0;
}

U32 T_NMEA_u32GetGPSType(BOOLEAN ext_flag) {
  const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(ext_flag ? PORT_EXTERNAL_GPS : PORT_INTERNAL_GPS);
  return p != nullptr ? static_cast<U32>(std::atomic_ref<const GPS_TYPE>(p->eGPSType).load(std::memory_order_relaxed))
                      : 0;
}

U32 T_NMEA_u32GetExternalDataTimeout() {
  const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS);
  return p != nullptr ? static_cast<U32>(std::atomic_ref<const int>(p->nDataTimeout).load(std::memory_order_relaxed))
                      : 0;
}

NMEA_RX_STATS T_NMEA_GetStats() {
  return {g_NMEARxCounters.u32Sentences.load(),      g_NMEARxCounters.u32UbxMessages.load(),
          g_NMEARxCounters.u32SirfMessages.load(),   g_NMEARxCounters.u32ChecksumErrors.load(),
          g_NMEARxCounters.u32Overflows.load(),
          g_NMEARxCounters.u32BadBytes.load(), g_NMEARxCounters.u32ForwardedRefused.load()};
}

void T_NMEA_vSetSystemState(U32 u32State) { s_u32SystemState = u32State; }
U32 T_NMEA_u32SystemState() { return s_u32SystemState.load(); }
void T_NMEA_vSetIgnoreInput(BOOLEAN bIgnore) { s_bIgnoreInput = bIgnore; }
BOOLEAN T_NMEA_bChannelLocked(U8 u8Channel) {
  return u8Channel < UART_CHANNEL_COUNT ? s_aPortStatusArray[u8Channel].bLocked : TRUE;
}
void T_NMEA_vLockChannel(U8 u8Channel) {
  if (u8Channel < UART_CHANNEL_COUNT) s_aPortStatusArray[u8Channel].bLocked = TRUE;
}
NMEA_PORT_INFO* T_NMEA_pPortOfSource(GPS_SOURCE_ID eSourceID) {
  const PORT_INDEX ePort = T_NMEA_ePortIndex(eSourceID);
  return ePort == PORT_INVALID ? nullptr : s_NMEAPortInfo[static_cast<size_t>(ePort)].load();
}

void T_NMEA_vResetState() {
  for (auto& slot : s_NMEAPortInfo) slot.store(nullptr);
  s_aPortStatusArray = {};
  s_u32SystemState = 1;
  s_bIgnoreInput = TRUE;
  for (std::atomic<U32>* p : {&g_NMEARxCounters.u32Sentences, &g_NMEARxCounters.u32UbxMessages,
                              &g_NMEARxCounters.u32SirfMessages, &g_NMEARxCounters.u32ChecksumErrors,
                              &g_NMEARxCounters.u32Overflows, &g_NMEARxCounters.u32BadBytes,
                              &g_NMEARxCounters.u32ForwardedRefused}) {
    p->store(0);
  }
  T_NMEA_vResetParseState();
  T_NMEA_vResetSatState();
  T_NMEA_vResetSetupState();
  T_NMEA_vResetSupervision();
  T_NMEA_vResetOutput();
  T_NMEA_vResetNetworkState();
  U_NMEA_Adaptor_vReset();
}
