// The service discovery task. Thread: task 54; it waits on its mailbox
// semaphore 207, the one-second timer's 208 and the network-down timer's
// 264. Announcing, the refresh and the connections belong to this thread;
// the queries below run on their callers' threads and read only the global
// directory, under its lock.
#include "network/t_slp_client.h"

#include <arpa/inet.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "accessories/t_temp_standin.h"
#include "instruments/t_nmea.h"
#include "network/service.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netsrc.h"
#include "network/u_server_monitor.h"
#include "network/u_sudp.h"
#include "platform/host/h_netif.h"
#include "platform/t_startup_edit.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "sonar/t_n_ping.h"
#include "sonar_view/s_transducer.h"

const char* const serviceNames[SLP_CLIENT_SERVICES] = {
    "sonar2DStream", "sonarPKStream", "sonarFKStream", "sonarOrbStream", "gpsStream",
    "temperatureStream", "navigation", "client", "radarMaster"};
const char* const serviceNamesFull[SLP_CLIENT_SERVICES] = {
    "service:sonar2DStream", "service:sonarPKStream", "service:sonarFKStream",
    "service:sonarOrbStream", "service:gpsStream", "service:temperatureStream",
    "service:navigation", "service:client", "service:radarMaster"};
const U32 servicePorts[SLP_CLIENT_SERVICES] = {50688, 50688, 50688, 50688, 50560, 50624, 50816, 49152, 50112};

namespace {

constexpr U32 TICK_MS = 1000;
constexpr U32 RENEW_MS = 15000;
constexpr U32 NETWORK_DOWN_MS = 40000;
constexpr U32 PEERS_WARNING_MS = 75000;
constexpr TICKS END_POLL_MS = 100;  // how soon an end request is seen while idle
constexpr PRIORITY MAIL_PRIORITY = 3;
constexpr U32 NO_CHOICE = 0xFFFFFFFF;
constexpr U32 ID_MASK = 0xFFFFFF;
constexpr U32 RADAR_MULTICAST_SOURCE = 7;
// An attribute list of the unit's own: the longest is a sonar stream's with
// a name of 12 escaped characters.
constexpr U32 ATTR_CHARS = 320;
constexpr U32 NAME_ESCAPED = ETH_NAME_LENGTH * 3 + 1;
constexpr U32 INSTANCE_BASE = 0, INSTANCE_AUX = 1;
constexpr const char* INSTANCE_NAME[2] = {"base", "aux"};

constexpr SEMA s_aWaitList[] = {SEMA_MBOX_SLPCLIENT, SEMA_SLPCLIENT_POLL, SEMA_TIMER_NETWORK_DOWN, 0};

// The nine selector keys, in row order.
constexpr FOURCHARID SELECTOR_KEYS[9] = {KEY_SN2D, KEY_SNPK, KEY_SNFK, KEY_SORB, KEY_SNGP,
                                         KEY_SNT1, KEY_SNT2, KEY_SNT3, KEY_SNT4};
constexpr const char* SELECTOR_SERVICE[9] = {
    "(service=sonar2DStream)", "(service=sonarPKStream)", "(service=sonarFKStream)",
    "(service=sonarOrbStream)", "(service=gpsStream)", "(service=temperatureStream)",
    "(service=temperatureStream)", "(service=temperatureStream)", "(service=temperatureStream)"};

std::atomic<U32> s_u32TickMs{TICK_MS}, s_u32RenewMs{RENEW_MS};

// Task state (the task's thread only).
BOOLEAN networkIsUp = FALSE;
SERVICE_HANDLE s_hServiceHandle = nullptr;
BOOLEAN servicesRegistered = FALSE;
BOOLEAN bReregister = FALSE;
U32 u32LastRegistrationTime = 0;
BOOLEAN s_bRadarMasterRegistered = FALSE;
std::atomic<BOOLEAN> s_bNavigationSharingEnabled{FALSE};
BOOLEAN s_bAddressReadySent = FALSE;
BOOLEAN s_bPeersWarned = FALSE;
BOOLEAN s_abRegistered[SLP_CLIENT_SERVICES][2] = {};

std::mutex s_StatusLock;
SLP_CLIENT_STATUS s_Status{};

template <typename F>
void vStatus(F f) {
  std::lock_guard<std::mutex> g(s_StatusLock);
  f(s_Status);
}

U32 u32Now() { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

BOOLEAN bFetchValid(FOURCHARID id, U32* pu32) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu32, &bValid) && bValid ? TRUE : FALSE;
}

BOOLEAN bOwnAddress(U32* pu32) {
  char ac[ETH_ADDRESS_TEXT];
  in_addr a{};
  if (!T_ETHERNET_vGetIPAddress(ac) || inet_pton(AF_INET, ac, &a) != 1) return FALSE;
  *pu32 = a.s_addr;
  return TRUE;
}

void vDotted(U32 u32Address, char* pcOut) {
  if (inet_ntop(AF_INET, &u32Address, pcOut, ETH_ADDRESS_TEXT) == nullptr) snprintf(pcOut, ETH_ADDRESS_TEXT, "0.0.0.0");
}

// A value as an attribute list carries it: the reserved characters escaped.
void vEscape(const char* pc, char* pcOut, size_t nOut) {
  size_t n = 0;
  for (; *pc != '\0' && n + 4 <= nOut; ++pc) {
    const unsigned char c = static_cast<unsigned char>(*pc);
    if (strchr("(),\\!<=>~;*+", c) != nullptr || c < 0x20) {
      n += static_cast<size_t>(snprintf(pcOut + n, nOut - n, "\\%02X", c));
    } else {
      pcOut[n++] = static_cast<char>(c);
    }
  }
  pcOut[n] = '\0';
}

struct IDENTITY {
  char acMac[STARTUP_EDIT_MAC_TEXT];
  char acName[NAME_ESCAPED];
  char aacGroup[4][ETH_ADDRESS_TEXT];  // the four sonar streams' groups
};

void vIdentity(IDENTITY* p) {
  T_STARTUP_EDIT_vFormatMACAddress(p->acMac);
  char acName[ETH_NAME_LENGTH + 1];
  T_ETHERNET_vGetUnitName(acName, THIS_UNIT_NAME);
  vEscape(acName, p->acName, sizeof p->acName);
  for (U32 k = 0; k < 4; ++k) {
    U32 u32 = 0;
    T_ETHERNET_vGetMulticastIpAddress(k, &u32);
    vDotted(u32, p->aacGroup[k]);
  }
}

void vMark(U32 u32Row, U32 u32Instance, BOOLEAN bOn) {
  s_abRegistered[u32Row][u32Instance] = bOn;
  vStatus([&](SLP_CLIENT_STATUS& s) {
    const U32 u32Bit = 1u << u32Instance;
    s.au32Registered[u32Row] = bOn ? s.au32Registered[u32Row] | u32Bit : s.au32Registered[u32Row] & ~u32Bit;
  });
}

BOOLEAN T_SLP_CLIENT_register(U32 u32Row, U32 u32Instance, const char* pcAttributes) {
  U32 u32Own = 0;
  if (!networkIsUp || !bOwnAddress(&u32Own)) return FALSE;
  GMSG_ADDRESS a{};
  GMSG_vMakeSocketAddress(&a, u32Own, servicePorts[u32Row]);
  if (!SERVICE_bRegister(s_hServiceHandle, serviceNames[u32Row], INSTANCE_NAME[u32Instance], &a, pcAttributes)) {
    log_me("T_SLP_CLIENT_register: SERVICE_bRegister failed. attributeString = %s\n", pcAttributes);
    return FALSE;
  }
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_deregister(U32 u32Row, U32 u32Instance) {
  U32 u32Own = 0;
  GMSG_ADDRESS a{};
  const BOOLEAN bAddress = bOwnAddress(&u32Own);
  GMSG_vMakeSocketAddress(&a, u32Own, servicePorts[u32Row]);
  vStatus([&](SLP_CLIENT_STATUS& s) { ++s.au32Withdrawn[u32Row]; });
  if (!bAddress || !SERVICE_bUnregister(s_hServiceHandle, serviceNames[u32Row], INSTANCE_NAME[u32Instance], &a)) {
    log_me("T_SLP_CLIENT_deregister: SERVICE_bUnregister failed.\n");
    return FALSE;
  }
  return TRUE;
}

// A service instance no longer offered is removed once.
void vWithdrawOnce(U32 u32Row, U32 u32Instance) {
  if (!s_abRegistered[u32Row][u32Instance]) return;
  (void)T_SLP_CLIENT_deregister(u32Row, u32Instance);
  vMark(u32Row, u32Instance, FALSE);
}

constexpr const char* SONAR_FUNCTION[4] = {"T_SLP_CLIENT_registerSonar2DService", "T_SLP_CLIENT_registerSonarPKService",
                                           "T_SLP_CLIENT_registerSonarFKService",
                                           "T_SLP_CLIENT_registerSonarOrbService"};

// Sonar stream k (0 2D, 1 down-looking, 2 side-looking, 3 rotating).
BOOLEAN bRegisterSonar(U32 k, const IDENTITY& id) {
  U32 u32Ssen = 0, u32Itxd = 0, u32Ssts = 0;
  const bool bSonar = bFetchValid(KEY_SSEN, &u32Ssen) && u32Ssen != 0;
  const bool bTransducer = bFetchValid(KEY_ITXD, &u32Itxd) && u32Itxd != 0 && u32Itxd != NO_CHOICE;
  if (!H_DATABASE_bFetchU32(KEY_SSTS, &u32Ssts)) {
    log_me("%s: H_DATABASE_bFetchU32 for SSTS failed!\n", SONAR_FUNCTION[k]);
    u32Ssts = 0;
  }
  const U8 u8Transducer = static_cast<U8>(u32Ssts & 0xFF);
  if (!bSonar || !bTransducer || (S_TRANSDUCER_u32GetSonarSources(u8Transducer) & (1u << k)) == 0) {
    vWithdrawOnce(k, INSTANCE_BASE);
    return TRUE;
  }
  char acAttributes[ATTR_CHARS];
  (void)snprintf(acAttributes, sizeof acAttributes,
                 "(unitname=%s),(unitmodel=%d),(transducer=%d),(transducer-beams=%u),(macaddress=%s),"
                 "(supported-beams=%u),(multicastaddress=%s)",
                 id.acName, static_cast<int>(eModelNetworkName), static_cast<int>(u8Transducer),
                 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8Transducer, static_cast<U16>(k)), id.acMac,
                 S_TRANSDUCER_u32GetBeamsSupportedByModel(), id.aacGroup[k]);
  const BOOLEAN bDone = T_SLP_CLIENT_register(k, INSTANCE_BASE, acAttributes);
  if (bDone) vMark(k, INSTANCE_BASE, TRUE);
  return bDone;
}

U32 u32FixCode(U32 u32Indicator) {
  if (u32Indicator == 0) return 1;  // GPS_FIXTYPE_NONE
  return u32Indicator == 1 ? 5 : 4;  // GPS_FIXTYPE_FIX, GPS_FIXTYPE_ENHANCED
}

BOOLEAN bRegisterGps(const IDENTITY& id) {
  U32 u32Gpse = 0, u32Gpsi = 0;
  const bool bExternal = bFetchValid(KEY_GPSE, &u32Gpse) && u32Gpse != 0 &&
                         T_SLP_CLIENT_bLocalSourceAvailable(SERVICE_SEL_GPS);
  const bool bInternal = bFetchValid(KEY_GPSI, &u32Gpsi) && u32Gpsi != 0;
  const bool abOffered[2] = {bExternal, bInternal};
  for (U32 i = 0; i < 2; ++i) {
    if (!abOffered[i]) {
      vWithdrawOnce(SERVICE_GPS, i);
      continue;
    }
    if (networkIsUp) {
      char acAttributes[ATTR_CHARS];
      const U32 u32Fix = u32FixCode(i == 0 ? T_NMEA_u32GetExternalIPFI() : T_NMEA_u32GetInternalIPFI());
      (void)snprintf(acAttributes, sizeof acAttributes, "(unitname=%s),(unitmodel=%d),(macaddress=%s),(type=%d),(fix=%d)",
                     id.acName, static_cast<int>(eModelNetworkName), id.acMac, static_cast<int>(i),
                     static_cast<int>(u32Fix));
      (void)T_SLP_CLIENT_register(SERVICE_GPS, i, acAttributes);
    }
    vMark(SERVICE_GPS, i, TRUE);
  }
  // The external receiver chosen but gone while the internal one is there.
  U32 u32Sngp = NO_CHOICE, u32Smac = 0;
  if (bFetchValid(KEY_SNGP, &u32Sngp) && bFetchValid(KEY_SMAC, &u32Smac) && u32Sngp != NO_CHOICE &&
      (u32Sngp & ID_MASK) == (u32Smac & ID_MASK) && (u32Sngp >> 24) == 0 && u32Gpse == 0 && bInternal) {
    if (T_ETHERNET_bSetNetSource(GPS_SOURCE, 0, u32Smac & ID_MASK, 1)) {
      log_me("T_SLP_CLIENT_registerGPSService: Switching to INTERNAL GPS\n");
    }
  }
  return TRUE;
}

BOOLEAN bRegisterTemperature(const IDENTITY& id) {
  for (U32 i = 0; i < 2; ++i) {
    if (!T_TEMP_bIsSensorPresent(static_cast<U8>(i))) {
      vWithdrawOnce(SERVICE_TEMPERATURE, i);
      continue;
    }
    if (networkIsUp) {
      char acAttributes[ATTR_CHARS];
      (void)snprintf(acAttributes, sizeof acAttributes, "(unitname=%s), (unitmodel=%d), (macaddress=%s), (source=%d)",
                     id.acName, static_cast<int>(eModelNetworkName), id.acMac, static_cast<int>(i));
      (void)T_SLP_CLIENT_register(SERVICE_TEMPERATURE, i, acAttributes);
    }
    vMark(SERVICE_TEMPERATURE, i, TRUE);
  }
  return TRUE;
}

void vPlainAttributes(const IDENTITY& id, char* pcOut) {
  (void)snprintf(pcOut, ATTR_CHARS, "(unitname=%s), (unitmodel=%d), (macaddress=%s)", id.acName,
                 static_cast<int>(eModelNetworkName), id.acMac);
}

BOOLEAN bRegisterNavigation(const IDENTITY& id) {
  if (!s_bNavigationSharingEnabled) {
    vWithdrawOnce(SERVICE_NAVIGATION, INSTANCE_BASE);
    vWithdrawOnce(SERVICE_NAVIGATION, INSTANCE_AUX);
    return TRUE;
  }
  if (networkIsUp) {
    char acAttributes[ATTR_CHARS];
    vPlainAttributes(id, acAttributes);
    if (T_SLP_CLIENT_register(SERVICE_NAVIGATION, INSTANCE_BASE, acAttributes)) {
      vMark(SERVICE_NAVIGATION, INSTANCE_BASE, TRUE);
    }
  }
  return TRUE;
}

BOOLEAN bRegisterClient(const IDENTITY& id) {
  if (networkIsUp) {
    char acAttributes[ATTR_CHARS];
    vPlainAttributes(id, acAttributes);
    if (T_SLP_CLIENT_register(SERVICE_CLIENT, INSTANCE_BASE, acAttributes)) vMark(SERVICE_CLIENT, INSTANCE_BASE, TRUE);
  }
  return TRUE;
}

BOOLEAN bRadarAlias(U32* pu32) {
  H_NETIF_STATE s{};
  if (!H_NETIF_bQuery("eth0:serv", &s) || !s.bAddress) return FALSE;
  if (pu32 != nullptr) *pu32 = s.u32Address;
  return TRUE;
}

BOOLEAN bRegisterRadar(const IDENTITY& id) {
  U32 u32State = 0;
  const char* pcState = nullptr;
  if (!H_DATABASE_bFetchU32(KEY_CCST, &u32State)) {
    pcState = "Unknown";
  } else if (u32State == STATE_NORMAL_RUN) {
    pcState = "Normal";
  } else if (u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE) {
    pcState = "Simulation";
  } else {
    return FALSE;
  }
  U32 u32Group = 0;
  T_ETHERNET_vGetMulticastIpAddress(RADAR_MULTICAST_SOURCE, &u32Group);
  char acGroup[ETH_ADDRESS_TEXT];
  vDotted(u32Group, acGroup);
  char acAttributes[ATTR_CHARS];
  (void)snprintf(acAttributes, sizeof acAttributes,
                 "(unitname=%s),(unitmodel=%d),(macaddress=%s),(multicastaddress=%s),(unitState=%s)", id.acName,
                 static_cast<int>(eModelNetworkName), id.acMac, acGroup, pcState);
  const BOOLEAN bDone = T_SLP_CLIENT_register(SERVICE_RADAR_MASTER, INSTANCE_BASE, acAttributes);
  if (bDone) {
    s_bRadarMasterRegistered = TRUE;
    vMark(SERVICE_RADAR_MASTER, INSTANCE_BASE, TRUE);
    vStatus([](SLP_CLIENT_STATUS& s) { s.bRadarMasterRegistered = TRUE; });
  }
  return bDone;
}

void vRegisterAll() {
  IDENTITY id{};
  vIdentity(&id);
  for (U32 k = 0; k < 3; ++k) (void)bRegisterSonar(k, id);  // their results do not count
  bool bAll = bRegisterSonar(3, id);
  bAll = bRegisterGps(id) && bAll;
  bAll = bRegisterTemperature(id) && bAll;
  bAll = bRegisterNavigation(id) && bAll;
  bAll = bRegisterClient(id) && bAll;
  if (bRadarAlias(nullptr) && !s_bRadarMasterRegistered) bAll = bRegisterRadar(id) && bAll;
  if (bAll) {
    servicesRegistered = TRUE;
    u32LastRegistrationTime = u32Now();
    vStatus([](SLP_CLIENT_STATUS& s) {
      s.bServicesRegistered = TRUE;
      ++s.u32Registrations;
      s.u32LastRegistered = u32LastRegistrationTime;
    });
  }
  bReregister = FALSE;
}

void T_SLP_CLIENT_vNetworkUpFunctions() {
  if (s_hServiceHandle == nullptr) {
    s_hServiceHandle = SERVICE_hOpenServiceHandle();
    if (s_hServiceHandle == nullptr) return;
    T_SLP_CLIENT_vSetRefreshHandle(s_hServiceHandle);
  }
  if (bReregister || !servicesRegistered) vRegisterAll();
  if (servicesRegistered) {
    T_SLP_CLIENT_updateServicesFSM(FALSE);
    for (int r = 0; r < 9; ++r) (void)T_SLP_CLIENT_bManageNetworkConnection(r);
    if (T_NMEA_u32GetExternalDataTimeout() <= 12) T_SLP_CLIENT_vSetLocalSourceAvailable(SERVICE_SEL_GPS, TRUE);
  }
  if (!bReregister && servicesRegistered && H_TICK_u32ElapsedTime(u32LastRegistrationTime, u32Now()) > s_u32RenewMs) {
    for (U32 r = SERVICE_SEL_SONAR_2D; r <= SERVICE_SEL_SONAR_ORB; ++r) T_SLP_CLIENT_vSetLocalSourceAvailable(r, TRUE);
    const BOOLEAN bTemp = T_TEMP_bIsSensorPresent(TEMP_SENSOR_TRANSDUCER) || T_TEMP_bIsSensorPresent(TEMP_SENSOR_AUX);
    for (U32 r = SERVICE_SEL_TEMP1; r <= SERVICE_SEL_TEMP4; ++r) T_SLP_CLIENT_vSetLocalSourceAvailable(r, bTemp);
    bReregister = TRUE;
  }
}

void vSendEthernetReadyMessage() {
  if (s_bAddressReadySent) return;
  auto* p = static_cast<MSG_ETHERNET_EVENT*>(H_MEMORY_pvMalloc(sizeof(MSG_ETHERNET_EVENT)));
  memset(p, 0, sizeof *p);
  p->header.Cmd = CMD_ID_ETHERNET_EVENT;
  p->eEvent = ETHERNET_EVENT_ADDRESS_READY;
  (void)L_MBOX_Send(M_ETHERNET, p, MAIL_PRIORITY, 0);
  s_bAddressReadySent = TRUE;
  vStatus([](SLP_CLIENT_STATUS& s) { ++s.u32AddressReadySent; });
}

void vSendCommand(MBOX mbox, CMD_ID eCmd) {
  auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  memset(p, 0, sizeof *p);
  p->Cmd = eCmd;
  (void)L_MBOX_Send(mbox, p, MAIL_PRIORITY, 0);
}

void vFollowNetwork(TIMER_INFO* pDownTimer) {
  const BOOLEAN bUp = T_ETHERNET_bIsAddressReady();
  if (bUp == networkIsUp) return;
  if (bUp) {
    log_me("T_SLP_CLIENT_vMain: Network back up\n");
    (void)L_TIMER_Stop(pDownTimer);
    networkIsUp = TRUE;
    (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
    vSendEthernetReadyMessage();
    T_N_PING_vSetClientLost(FALSE);
  } else {
    log_me("T_SLP_CLIENT_vMain: Network went down\n");
    (void)L_TIMER_Start(pDownTimer, NETWORK_DOWN_MS, 0, SEMA_TIMER_NETWORK_DOWN);
    networkIsUp = FALSE;
    T_SLP_CLIENT_updateServicesFSM(TRUE);
    s_bAddressReadySent = FALSE;
    vSendCommand(M_SUDPIN, CMD_ID_SUDP_IN_MULTICAST_RESET);
  }
  vStatus([](SLP_CLIENT_STATUS& s) { s.bNetworkUp = networkIsUp; });
}

void vTick(TIMER_INFO* pDownTimer) {
  if (!s_bPeersWarned && u32Now() >= PEERS_WARNING_MS) {
    s_bPeersWarned = TRUE;
    T_SLP_CLIENT_vCheckForPeersAndWarn();
  }
  vFollowNetwork(pDownTimer);
  if (networkIsUp) T_SLP_CLIENT_vNetworkUpFunctions();
  U_SERVER_MONITOR_vCheckForTimeouts();
  T_SLP_CLIENT_vCheckForClientTimeouts();
  const BOOLEAN bAlias = bRadarAlias(nullptr);
  if (!bAlias && s_bRadarMasterRegistered) {
    log_me("T_SLP_CLIENT_vMain: RadarMaster SLP registration removed\n");
    (void)T_SLP_CLIENT_deregister(SERVICE_RADAR_MASTER, INSTANCE_BASE);
    s_bRadarMasterRegistered = FALSE;
    vMark(SERVICE_RADAR_MASTER, INSTANCE_BASE, FALSE);
    vStatus([](SLP_CLIENT_STATUS& s) { s.bRadarMasterRegistered = FALSE; });
  } else if (bAlias && !s_bRadarMasterRegistered && s_hServiceHandle != nullptr) {
    IDENTITY id{};
    vIdentity(&id);
    (void)bRegisterRadar(id);
  }
}

void vSendNavigationRelease() {
  auto* p = static_cast<NETWORK_REGISTER_4DATA_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NETWORK_REGISTER_4DATA_MESSAGE)));
  memset(p, 0, sizeof *p);
  p->header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  p->bRegister = FALSE;
  (void)L_MBOX_Send(M_NAV, p, MAIL_PRIORITY, 0);
}

void vNavigationSharing() {
  BOOLEAN bSend = FALSE, bValid = FALSE;
  const BOOLEAN bOn = H_DATABASE_bFetchBoolean(KEY_SEND, &bSend, &bValid) && bValid && bSend ? TRUE : FALSE;
  if (!bOn && s_bNavigationSharingEnabled) {
    s_bNavigationSharingEnabled = FALSE;
    vWithdrawOnce(SERVICE_NAVIGATION, INSTANCE_BASE);
    vWithdrawOnce(SERVICE_NAVIGATION, INSTANCE_AUX);
    vSendNavigationRelease();
  } else if (bOn && !s_bNavigationSharingEnabled) {
    s_bNavigationSharingEnabled = TRUE;
    U32 u32Own = 0;
    if (s_hServiceHandle != nullptr && bOwnAddress(&u32Own)) {
      IDENTITY id{};
      vIdentity(&id);
      (void)bRegisterNavigation(id);
    }
    ServiceDirectoryType* pGlobal = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
    if (pGlobal != nullptr) {
      static SLP_CLIENT_ITEMS s_Items;  // the task's thread only
      T_SLP_CLIENT_vItemsOf(pGlobal, &s_Items);
      T_SLP_CLIENT_vUpdateNavigationSharing(&s_Items, TRUE);
      U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(pGlobal);
    }
  }
}

void vNewData(const MESSAGE_NEW_DATA* p) {
  if (p->FourCharId == KEY_SMAC) {
    T_SLP_CLIENT_vDeriveSelectorTable();
  } else if (p->FourCharId == KEY_SEND) {
    if (p->bValid) vNavigationSharing();
  } else {
    for (int r = 0; r < 9; ++r) {
      if (SELECTOR_KEYS[r] == p->FourCharId) (void)T_SLP_CLIENT_bManageNetworkConnection(r);
    }
  }
}

// TRUE when the mailbox held CMD_ID_SHUTDOWN.
BOOLEAN bServeMailbox() {
  BOOLEAN bShutdown = FALSE;
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT))) {
    switch (pMsg->Cmd) {
      case CMD_ID_SHUTDOWN:
        bShutdown = TRUE;
        break;
      case CMD_ID_NEW_DATA:
        if (!bShutdown) vNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg));
        break;
      case CMD_ID_RESET_POS:
        T_SLP_CLIENT_vDeriveSelectorTable();
        (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
        break;
      case CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE:
      case CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE:
      case CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE:
        T_SLP_CLIENT_vConsumerReport(pMsg);
        break;
      default:
        break;
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
  return bShutdown;
}

void T_SLP_CLIENT_unregisterAllServices() {
  U32 u32Own = 0;
  if (!servicesRegistered || !bOwnAddress(&u32Own)) return;
  for (U32 r = 0; r < SLP_CLIENT_SERVICES; ++r) {
    for (U32 i = 0; i < 2; ++i) {
      GMSG_ADDRESS a{};
      GMSG_vMakeSocketAddress(&a, u32Own, servicePorts[r]);
      (void)SERVICE_bUnregister(s_hServiceHandle, serviceNames[r], INSTANCE_NAME[i], &a);
      vMark(r, i, FALSE);
    }
  }
  servicesRegistered = FALSE;
  s_bRadarMasterRegistered = FALSE;
}

void vReset() {
  networkIsUp = FALSE;
  if (s_hServiceHandle != nullptr) SERVICE_vCloseServiceHandle(s_hServiceHandle);
  s_hServiceHandle = nullptr;
  servicesRegistered = FALSE;
  bReregister = FALSE;
  u32LastRegistrationTime = 0;
  s_bRadarMasterRegistered = FALSE;
  s_bNavigationSharingEnabled = FALSE;
  s_bAddressReadySent = FALSE;
  s_bPeersWarned = FALSE;
  memset(s_abRegistered, 0, sizeof s_abRegistered);
  s_u32TickMs = TICK_MS;
  s_u32RenewMs = RENEW_MS;
  std::lock_guard<std::mutex> g(s_StatusLock);
  s_Status = SLP_CLIENT_STATUS{};
}
TEST_RESET(TEST_RESET_LINKS, vReset);

// ---- reading the global directory ----

// The items of the global directory holding every text (ended by nullptr);
// a private copy, none when nothing matches.
template <typename... T>
ServiceDirectoryType* pGlobalMatching(T... apc) {
  ServiceDirectoryType* pGlobal = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (pGlobal == nullptr) return nullptr;
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(pGlobal, apc..., nullptr);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(pGlobal);
  return p;
}

U32 u32ServerAttribute(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex, const char* pcAttribute) {
  const char* pcService = T_SLP_CLIENT_pcSelectorService(u32MapIndex);
  if (pcService == nullptr) return 0;
  char acAddress[ETH_ADDRESS_TEXT + 12], acPort[24], acDotted[ETH_ADDRESS_TEXT];
  vDotted(u32ServerIP, acDotted);
  (void)snprintf(acAddress, sizeof acAddress, "(address=%s)", acDotted);
  (void)snprintf(acPort, sizeof acPort, "(port=%u)", u32ServerPort);
  ServiceDirectoryType* p = pGlobalMatching(pcService, static_cast<const char*>(acAddress),
                                            static_cast<const char*>(acPort));
  const U32 u32Items = U_SERVICE_DIRECTORY_u32GetNumberOfItems(p);
  U32 u32 = 0;
  if (u32Items != 0) {
    const char* pcItem = U_SERVICE_DIRECTORY_u32GetItem(p, u32Items - 1);
    if (strcmp(pcAttribute, "transducer") == 0) {
      u32 = T_SLP_CLIENT_u32AttributeTransducer(pcItem);
    } else if (!T_SLP_CLIENT_bAttributeU32(pcItem, pcAttribute, &u32)) {
      u32 = 0;
    }
  }
  U_SERVICE_DIRECTORY_vFree(p);
  return u32;
}

}  // namespace

void T_SLP_CLIENT_vMain() {
  if (L_MBOX_GetSema(M_SLPCLIENT) == 0) (void)L_MBOX_DefineSema(M_SLPCLIENT, SEMA_MBOX_SLPCLIENT);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_TSLC, static_cast<U32>(M_SLPCLIENT), P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NEVER_TIMES_OUT);
  BOOLEAN bSend = FALSE, bValid = FALSE;
  s_bNavigationSharingEnabled = H_DATABASE_bFetchBoolean(KEY_SEND, &bSend, &bValid) && bValid && bSend ? TRUE : FALSE;
  for (FOURCHARID id : SELECTOR_KEYS) (void)H_DATABASE_bRegisterForDataWithConditions(id, M_SLPCLIENT, TRUE, TRUE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SMAC, M_SLPCLIENT, TRUE, TRUE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SEND, M_SLPCLIENT, TRUE, TRUE, FALSE);
  T_SLP_CLIENT_vDeriveSelectorTable();
  (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  TIMER_INFO* pTick = L_TIMER_Allocate();
  TIMER_INFO* pDown = L_TIMER_Allocate();
  if (pTick == nullptr || pDown == nullptr) {
    ERROR_error(__FILE__, __LINE__, "No timers available");
    U_RESET_vReset();
    return;
  }
  const U32 u32TickMs = s_u32TickMs;
  (void)L_TIMER_Start(pTick, u32TickMs, u32TickMs, SEMA_SLPCLIENT_POLL);
  BOOLEAN bHadAddress = FALSE;
  // The task ends between cycles when asked, not by cancellation: every wait
  // of a cycle is bounded, and the shutdown below still runs.
  int nOldCancel;
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &nOldCancel);
  while (!L_TASK_bMyEndRequested()) {
    const SEMA s = L_SEMA_WaitMultipleTicks(s_aWaitList, END_POLL_MS);
    if (s == SEMA_MBOX_SLPCLIENT && bServeMailbox()) break;
    if (s != SEMA_SLPCLIENT_POLL) continue;
    if (!bHadAddress) bHadAddress = T_ETHERNET_bIsAddressReady();
    if (bHadAddress) vTick(pDown);
  }
  T_SLP_CLIENT_unregisterAllServices();
  T_SLP_CLIENT_updateServicesFSM(TRUE);
  T_SLP_CLIENT_vSetRefreshHandle(nullptr);
  if (s_hServiceHandle != nullptr) SERVICE_vCloseServiceHandle(s_hServiceHandle);
  s_hServiceHandle = nullptr;
  (void)L_TIMER_Stop(pTick);
  (void)L_TIMER_Release(pTick);
  (void)L_TIMER_Stop(pDown);
  (void)L_TIMER_Release(pDown);
  log_me("%s shut down", "T_SLP_CLIENT");
  if (!L_TASK_bMyEndRequested()) (void)L_TASK_Terminate(0);
}

BOOLEAN T_SLP_CLIENT_bIsRadarMaster(U32* pu32IPAddress) { return bRadarAlias(pu32IPAddress); }

BOOLEAN T_SLP_CLIENT_bFindRadarMasterService(char* pServerIp, char* pMulticastIp, U32* u32RadarMasterState) {
  snprintf(pServerIp, ETH_ADDRESS_TEXT, "0.0.0.0");
  snprintf(pMulticastIp, ETH_ADDRESS_TEXT, "0.0.0.0");
  ServiceDirectoryType* p = pGlobalMatching("(service=radarMaster)");
  const char* pcItem = U_SERVICE_DIRECTORY_u32GetItem(p, 0);
  if (pcItem == nullptr) {
    U_SERVICE_DIRECTORY_vFree(p);
    return FALSE;
  }
  U32 u32 = 0;
  if (T_SLP_CLIENT_bAttributeAddress(pcItem, "multicastaddress", &u32)) {
    vDotted(u32, pMulticastIp);
  } else {
    log_me("T_SLP_CLIENT_bFindRadarMasterService: SERVICE_bParseAttribute multicastaddress failed!\n");
  }
  if (T_SLP_CLIENT_bAttributeAddress(pcItem, "address", &u32)) {
    vDotted(u32, pServerIp);
  } else {
    log_me("T_SLP_CLIENT_bFindRadarMasterService: SERVICE_bParseAttribute address failed!\n");
  }
  char acState[16];
  const BOOLEAN bState = T_SLP_CLIENT_bAttributeText(pcItem, "unitState", acState, sizeof acState);
  if (!bState) log_me("T_SLP_CLIENT_bFindRadarMasterService: SERVICE_bParseAttribute unutState failed!\n");
  *u32RadarMasterState = bState && strncmp(acState, "Normal", 6) == 0 ? 3 : 4;
  U_SERVICE_DIRECTORY_vFree(p);
  return bState;
}

BOOLEAN T_SLP_CLIENT_bRegisterForRadarMulticast(const char* pMulticastAddress, U32 u32Port, BOOLEAN bRegister) {
  auto* p = static_cast<MSG_SUDP_IN_REGISTER*>(H_MEMORY_pvMalloc(sizeof(MSG_SUDP_IN_REGISTER)));
  memset(p, 0, sizeof *p);
  p->header.Cmd = CMD_ID_SUDP_IN_REGISTER;
  p->doRegister = bRegister ? 1 : 0;
  p->port = u32Port;
  p->mailBox = M_RADAR_CLIENT;
  p->isRaw = 1;
  p->isMultiPacket = 1;
  (void)snprintf(p->mcastAddress, sizeof p->mcastAddress, "%s", pMulticastAddress != nullptr ? pMulticastAddress : "");
  (void)L_MBOX_Send(M_SUDPIN, p, MAIL_PRIORITY, 0);
  return TRUE;
}

U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex) {
  return u32ServerAttribute(u32ServerIP, u32ServerPort, u32MapIndex, "transducer");
}

U32 T_SLP_CLIENT_u32GetSupportedBeams(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex) {
  return u32ServerAttribute(u32ServerIP, u32ServerPort, u32MapIndex, "transducer-beams");
}

U32 T_SLP_CLIENT_u32GetDeviceModelNameEnum() { return eModelNetworkName; }
U32 T_SLP_CLIENT_u32GetSweepingMac() { return 0xFFFFAAAA; }

const char* T_SLP_CLIENT_pcSelectorService(U32 u32MapIndex) {
  return u32MapIndex < 9 ? SELECTOR_SERVICE[u32MapIndex] : nullptr;
}

const char* T_SLP_CLIENT_pcInstanceTerm(BOOLEAN bAux) { return bAux ? "(instance=aux)" : "(instance=base)"; }

BOOLEAN T_SLP_CLIENT_bNavigationSharing() { return s_bNavigationSharingEnabled.load(); }
BOOLEAN T_SLP_CLIENT_bNetworkUp() { return networkIsUp; }  // the task's thread

void T_SLP_CLIENT_vSetPeriods(U32 u32TickMs, U32 u32RenewMs) {
  s_u32TickMs = u32TickMs;
  s_u32RenewMs = u32RenewMs;
}

SLP_CLIENT_STATUS T_SLP_CLIENT_sStatus() {
  std::lock_guard<std::mutex> g(s_StatusLock);
  SLP_CLIENT_STATUS s = s_Status;
  s.u32Refreshes = T_SLP_CLIENT_u32RefreshesDone();
  s.u32ItemsDropped = T_SLP_CLIENT_u32ItemsDropped();
  return s;
}

void T_SLP_CLIENT_vTestReset() { vReset(); }
