// Ethernet task. Thread: task 43, on mailbox 45. It owns the address
// settings and the interfaces file, derives the hardware address, names the
// unit and raises the network alarms. It follows the interface itself: once
// a second it asks the host interface layer for link and address and turns
// each change into the interface and address events. Its queries (address,
// multicast group, unit name, DHCP flag) are called from many tasks and use
// only an interface query or the settings database. The interfaces file is
// written to a temporary file and renamed over the old one, so that a
// failure never leaves a half-written file; on a PC it is written only under
// the host root.
#include "network/t_ethernet.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_accessories.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_ethernet_phrases.h"
#include "network/t_ethbcast.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netmenu.h"
#include "platform/host/h_hostpath.h"
#include "platform/host/h_netif.h"
#include "platform/host/h_shell.h"
#include "platform/t_startup_edit.h"
#include "platform/u_reset.h"
#include "runtime/gsocket.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "runtime/runtime_error.h"
#include "runtime/system_state.h"
#include "ui/t_alarm.h"
#include "ui/t_tone.h"

namespace {

constexpr const char* INTERFACES_FILE = "/etc/network/interfaces";
constexpr const char* INTERFACES_TEMP = "/etc/network/interfaces.tmp";
constexpr U32 FIRST_BOOT_SOURCES = 19;
constexpr PRIORITY MAIL_PRIORITY = 3;
constexpr TICKS WATCH_PERIOD_MS = 1000;

std::atomic<BOOLEAN> s_bAddressReady{FALSE};
std::atomic<BOOLEAN> s_bEthernetLinkFound{FALSE};
std::atomic<BOOLEAN> s_bInterfaceUp{FALSE};
// What the interface watch saw last: 0 no, 1 yes, 2 not looked yet.
U8 s_u8SeenLink = 2;
U8 s_u8SeenReady = 2;

// The interface's state: "eth0", or its link-local alias when "eth0"
// cannot be queried; the address of "eth0", else of the alias.
void vQueryInterface(BOOLEAN* pbLink, BOOLEAN* pbAddress) {
  H_NETIF_STATE s{};
  if (!H_NETIF_bQuery("eth0", &s)) (void)H_NETIF_bQuery("eth0:avahi", &s);
  *pbLink = s.bUp && s.bRunning ? TRUE : FALSE;
  char ac[ETH_ADDRESS_TEXT];
  *pbAddress = T_ETHERNET_vGetIPAddress(ac);
}

// The readiness check: running with an address.
BOOLEAN bCheckReadiness() {
  BOOLEAN bLink = FALSE, bAddress = FALSE;
  vQueryInterface(&bLink, &bAddress);
  return bLink && bAddress ? TRUE : FALSE;
}

BOOLEAN bFetchU32Valid(FOURCHARID id, U32* pu32) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu32, &bValid) && bValid ? TRUE : FALSE;
}

// The keys of a 12-character name: the prefix and the digits 0 to 2.
void vNameKeys(ETH_SAVED_NAME_PREFIX eWhich, FOURCHARID aKeys[3]) {
  static constexpr FOURCHARID aaKeys[THIS_UNIT_NAME + 1][3] = {
      {KEY_SEN0, KEY_SEN1, KEY_SEN2}, {KEY_SPK0, KEY_SPK1, KEY_SPK2}, {KEY_SSD0, KEY_SSD1, KEY_SSD2},
      {KEY_SMS0, KEY_SMS1, KEY_SMS2}, {KEY_ST10, KEY_ST11, KEY_ST12}, {KEY_ST20, KEY_ST21, KEY_ST22},
      {KEY_ST30, KEY_ST31, KEY_ST32}, {KEY_ST40, KEY_ST41, KEY_ST42}, {KEY_SGN0, KEY_SGN1, KEY_SGN2},
      {KEY_SUN0, KEY_SUN1, KEY_SUN2}};
  const U32 u32 = eWhich <= THIS_UNIT_NAME ? static_cast<U32>(eWhich) : static_cast<U32>(THIS_UNIT_NAME);
  for (U32 i = 0; i < 3; ++i) aKeys[i] = aaKeys[u32][i];
}

// Digits of a value, at most nDigits of them (the lowest), zero-padded.
void vDigits(U32 u32, int nDigits, char* pc) {
  for (int i = nDigits - 1; i >= 0; --i) {
    pc[i] = static_cast<char>('0' + u32 % 10);
    u32 /= 10;
  }
}

void vSetInterfaceUp(BOOLEAN bUp) {
  if (s_bInterfaceUp.exchange(bUp) == bUp) return;
  (void)H_DATABASE_bUpdateValueBoolean(KEY_IEIF, bUp, P_NORMAL);
}

void vApplyFirstEnableRule() {
  BOOLEAN bTp = FALSE;
  U32 u32State = 0;
  const bool bInline = H_KEY_bRead(KEY_CCST, &u32State) && u32State == STATE_INLINE_TEST;
  if (H_KEY_bRead(KEY_SITP, &bTp) && bTp && !bInline) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SFEF, TRUE, P_NORMAL);
  }
}

// The events that raise an alarm, its slot and its phrase.
struct EVENT_ALARM {
  U32 u32Event;
  ALARM_PRIORITY ePriority;
  const PHRASE* pPhrase;
};
constexpr EVENT_ALARM EVENT_ALARMS[] = {
    {ETHERNET_EVENT_DHCP_ERROR, DHCP_ERROR_ALARM, &T_ETHERNET_PHRASES::PHRASE_DHCP_ERROR},
    {ETHERNET_EVENT_IP_CONFLICT, IP_ADDRESS_CONFLICT_ALARM, &T_ETHERNET_PHRASES::PHRASE_IP_ADDRESS_CONFLICT},
    {ETHERNET_EVENT_MAC_CONFLICT, MAC_ADDRESS_CONFLICT_ALARM, &T_ETHERNET_PHRASES::PHRASE_MAC_ADDRESS_CONFLICT},
    {ETHERNET_EVENT_SETUP_ERROR, IP_SETUP_ERROR_ALARM, &T_ETHERNET_PHRASES::PHRASE_IP_SETUP_ERROR},
    {ETHERNET_EVENT_CONNECTION_FAULT, ETHERNET_CONNECTION_FAULT_ALARM,
     &T_ETHERNET_PHRASES::PHRASE_ETHERNET_CONNECTION_FAULT},
    {ETHERNET_EVENT_FATAL_ERROR, FATAL_ETHERNET_ERROR_ALARM, &T_ETHERNET_PHRASES::PHRASE_FATAL_ETHERNET_ERROR},
};

const EVENT_ALARM* pAlarmOf(U32 u32Event) {
  for (const EVENT_ALARM& a : EVENT_ALARMS) {
    if (a.u32Event == u32Event) return &a;
  }
  return nullptr;
}

// A simple alarm pop-up with the general alert tone, to the alarm task.
void vAlarm(U32 u32Event) {
  const EVENT_ALARM* pAlarm = pAlarmOf(u32Event);
  if (pAlarm == nullptr) return;
  auto* pMsg = static_cast<ALARM_SET_MESSAGE*>(H_MEMORY_pvMallocNoWait(sizeof(ALARM_SET_MESSAGE)));
  if (pMsg == nullptr) return;
  *pMsg = {};
  pMsg->header.Cmd = CMD_ID_SET_ALARM;
  pMsg->Priority = pAlarm->ePriority;
  pMsg->pMessageString = LANGUAGE_pcText(*pAlarm->pPhrase);
  pMsg->InitialToneID = TONE_GENERAL_ALERT;
  if (L_MBOX_Send(M_ALARM, pMsg, MAIL_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

void vWriteFromSettings(const MSG_SAVE_IP_SETUP* pSave) {
  const BOOLEAN bDynamic = T_ETHERNET_bIsDynamic();
  char acAddress[STARTUP_EDIT_ADDRESS_TEXT], acMask[STARTUP_EDIT_ADDRESS_TEXT], acGateway[STARTUP_EDIT_ADDRESS_TEXT];
  if (pSave != nullptr) {
    (void)snprintf(acAddress, sizeof acAddress, "%.*s", static_cast<int>(sizeof pSave->sIPAddress), pSave->sIPAddress);
    (void)snprintf(acMask, sizeof acMask, "%.*s", static_cast<int>(sizeof pSave->sSubnetMask), pSave->sSubnetMask);
    (void)snprintf(acGateway, sizeof acGateway, "%.*s", static_cast<int>(sizeof pSave->sDefaultGateway),
                   pSave->sDefaultGateway);
  } else {
    T_STARTUP_EDIT_vFormatAddressLinux(KEY_SIPA, acAddress);
    T_STARTUP_EDIT_vFormatAddressLinux(KEY_SIPM, acMask);
    T_STARTUP_EDIT_vFormatAddressLinux(KEY_SIPG, acGateway);
  }
  if (!T_ETHERNET_bWriteInterfaces(bDynamic, acAddress, acMask, acGateway)) {
    log_me("ETHERNET: interfaces file not written\r\n");
  }
}

// The defaults pass: the unit name, the first-enable rule, the source lists
// emptied and the broadcast receiver's defaults.
void vSetDefaults(BOOLEAN bFactoryReset) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  U32 u32Sedu = 0, u32Seiu = 0, u32Senu = 0;
  (void)H_DATABASE_bFetchU32(KEY_SEDU, &u32Sedu);
  (void)H_DATABASE_bFetchU32(KEY_SEIU, &u32Seiu);
  (void)H_DATABASE_bFetchU32(KEY_SENU, &u32Senu);
  char acName[ETH_NAME_LENGTH + 1];
  T_ETHERNET_vDefaultUnitName(u32Sedu, u32Seiu, u32Senu, acName);
  BOOLEAN bSet = FALSE;
  if (!(H_DATABASE_bFetchBoolean(KEY_SSET, &bSet) && bSet)) T_ETHERNET_vSetUnitName(acName, THIS_UNIT_NAME, P_NORMAL);
  T_ETHERNET_vSetUnitName(acName, THIS_UNIT_NAME, P_DEFAULT_SETTING);
  const U32 u32Priority = bFactoryReset ? P_NORMAL : P_DEFAULT_SETTING;
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SFEF, FALSE, u32Priority);
  BOOLEAN bFef = FALSE;
  s_bEthernetLinkFound = H_KEY_bRead(KEY_SFEF, &bFef) && bFef ? TRUE : FALSE;
  (void)H_DATABASE_bUpdateValueU32(KEY_ITMC, 0, P_NORMAL);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SEND, TRUE, u32Priority);
  // No screen or dialog survives the pass; the lists are emptied after it.
  T_ETHERNET_vResetNetworkMenus();
  T_ETHERNET_vRemoveAllNetSources();
  if (bFactoryReset) T_ETHERNET_vForgetSavedChoices();
  if (s_bEthernetLinkFound || bCheckReadiness()) {
    s_bEthernetLinkFound = TRUE;
    vApplyFirstEnableRule();
    T_ETHERNET_vSetupNetworkMenus();
  } else {
    // Without an address yet there is no network to offer in the menus.
    T_ETHERNET_vRegisterNetworkMenus(FALSE);
  }
  T_ETHBCAST_vRestoreDefault();
  if (bFactoryReset) (void)H_DATABASE_bUpdateValueBoolean(KEY_SGPD, FALSE, P_NORMAL);
}

// GPSE or GPSI changed: this unit's GPS listed again, and chosen when the
// GPS tab has no saved choice and an external receiver is there.
void vLocalGpsChanged() {
  T_ETHERNET_vSetupLocalGPSSources();
  U32 u32Saved = 0xFFFFFFFF, u32Mac = 0, u32Gpse = 0;
  BOOLEAN bSaved = FALSE;
  if (H_DATABASE_bFetchU32(KEY_SNGP, &u32Saved, &bSaved) && bSaved && u32Saved != 0xFFFFFFFF) return;
  if (!bFetchU32Valid(KEY_SMAC, &u32Mac) || !bFetchU32Valid(KEY_GPSE, &u32Gpse) || u32Gpse == 0) return;
  (void)T_ETHERNET_bSetNetSource(GPS_SOURCE, 0, u32Mac & 0xFFFFFF, 0);
}

void vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  const FOURCHARID id = pMsg->FourCharId;
  if (id == KEY_SMAC) {
    T_ETHERNET_vSetLocalUniqueId(pMsg->dbValue.u32Val);
    vWriteFromSettings(nullptr);
  } else if (id == KEY_SLNG) {
    T_ETHERNET_vRefreshSourceTexts();
  } else if (s_bEthernetLinkFound) {
    // The sensors' sources are built from the first readiness on.
    if (id == KEY_IFTA || id == KEY_IFTS) {
      T_ETHERNET_vSetupLocalTempSources();
      T_ETHERNET_vSetDefaultTemps();
    } else if (id == KEY_ITXD || id == KEY_SSEN) {
      T_ETHERNET_vSetupLocalSonarSources();
    } else if (id == KEY_GPSE || id == KEY_GPSI) {
      vLocalGpsChanged();
    }
  }
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_NEW_DATA:
      vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
      break;
    case CMD_ID_RESET_POS:
      (void)H_DATABASE_bUpdateValueU32(KEY_SNID, 0, P_NORMAL);
      (void)H_DATABASE_bUpdateValueU32(KEY_SSFB, FIRST_BOOT_SOURCES, P_NORMAL);
      vSetDefaults(TRUE);
      break;
    case CMD_ID_KEY_CHANGE:
      T_ETHERNET_vHandleMenuKey(reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
      break;
    case CMD_ID_ETHERNET_EVENT:
      T_ETHERNET_vHandleEvent(reinterpret_cast<MSG_ETHERNET_EVENT*>(pMsg)->eEvent);
      break;
    case CMD_ID_SAVE_IP_SETUP:
      vWriteFromSettings(reinterpret_cast<MSG_SAVE_IP_SETUP*>(pMsg));
      break;
    default:
      break;
  }
}

}  // namespace

void T_ETHERNET_vMain() {
  if (L_MBOX_GetSema(M_ETHERNET) == 0) (void)L_MBOX_DefineSema(M_ETHERNET, SEMA_MBOX_ETHERNET);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TETH, M_ETHERNET, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Ethernet Task Maibox");
    U_RESET_vReset();
  }
  for (const FOURCHARID id : {static_cast<FOURCHARID>(KEY_IELK), static_cast<FOURCHARID>(KEY_IEIF),
                              static_cast<FOURCHARID>(KEY_IERD), static_cast<FOURCHARID>(KEY_SSET)}) {
    (void)H_DATABASE_bUpdateValueBoolean(id, FALSE, P_DEFAULT_SETTING);
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SMAC, M_ETHERNET, TRUE, FALSE, FALSE);
  T_ETHERNET_vDeriveMac();
  U32 u32Mac = 0;
  BOOLEAN bMacValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_SMAC, &u32Mac, &bMacValid) && bMacValid) T_ETHERNET_vSetLocalUniqueId(u32Mac);
  H_KEY_vSetAt(KEY_SIPD, 1u, P_DEFAULT_SETTING);
  for (const FOURCHARID id : {static_cast<FOURCHARID>(KEY_SIPA), static_cast<FOURCHARID>(KEY_SIPM),
                              static_cast<FOURCHARID>(KEY_SIPG)}) {
    (void)H_DATABASE_bUpdateValueU32(id, 0, P_DEFAULT_SETTING);
  }
  (void)L_SEMA_Wait(SEMA_TEMP_INIT);
  L_TASK_vExitIfTerminated();
  for (const FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_GPSE, KEY_GPSI, KEY_ITXD, KEY_SSEN, KEY_IFTS, KEY_IFTA, KEY_SLNG}) {
    (void)H_DATABASE_bRegisterForDataWithConditions(id, M_ETHERNET, TRUE, FALSE, FALSE);
  }
  vSetDefaults(FALSE);
  static constexpr SEMA WAKE[] = {SEMA_MBOX_ETHERNET, SEMA_XDUCER_DETECT_FIRSTBOOT, 0};
  BOOLEAN bStopped = FALSE;
  U32 u32LastWatch = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  T_ETHERNET_vWatchInterface();
  for (;;) {
    const SEMA s = L_SEMA_WaitMultipleTicks(WAKE, WATCH_PERIOD_MS);
    L_TASK_vExitIfTerminated();
    if (s == SEMA_XDUCER_DETECT_FIRSTBOOT && !bStopped) T_ETHERNET_vSourceDetection();
    // The mailbox is emptied at every wake: mail sent before its semaphore
    // was bound signalled nothing.
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_ETHERNET))) {
      // After a shutdown the task only drains its mailbox.
      if (pMsg->Cmd == CMD_ID_SHUTDOWN) bStopped = TRUE;
      if (!bStopped) vHandleMessage(pMsg);
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
    const U32 u32Now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (!bStopped && H_TICK_u32ElapsedTime(u32LastWatch, u32Now) >= WATCH_PERIOD_MS) {
      u32LastWatch = u32Now;
      T_ETHERNET_vWatchInterface();
    }
  }
}

BOOLEAN T_ETHERNET_vGetIPAddress(char* pcIPAddress) {
  if (pcIPAddress == nullptr) return FALSE;
  pcIPAddress[0] = '\0';
  H_NETIF_STATE s{};
  if (!(H_NETIF_bQuery("eth0", &s) && s.bAddress) && !(H_NETIF_bQuery("eth0:avahi", &s) && s.bAddress)) return FALSE;
  return inet_ntop(AF_INET, &s.u32Address, pcIPAddress, ETH_ADDRESS_TEXT) != nullptr ? TRUE : FALSE;
}

void T_ETHERNET_vWatchInterface() {
  BOOLEAN bLink = FALSE, bAddress = FALSE;
  vQueryInterface(&bLink, &bAddress);
  const U8 u8Link = bLink ? 1 : 0;
  if (u8Link != s_u8SeenLink) {
    s_u8SeenLink = u8Link;
    T_ETHERNET_vHandleEvent(bLink ? ETHERNET_EVENT_DHCP_UP : ETHERNET_EVENT_DHCP_DOWN);
  }
  const U8 u8Ready = bLink && bAddress ? 1 : 0;
  if (u8Ready != s_u8SeenReady) {
    s_u8SeenReady = u8Ready;
    T_ETHERNET_vHandleEvent(u8Ready != 0 ? ETHERNET_EVENT_ADDRESS_READY
                                         : (bLink ? ETHERNET_EVENT_ADDRESS_DOWN : ETHERNET_EVENT_NETLINK_DOWN));
  }
}

U32 T_ETHERNET_u32MulticastGroup(U32 u32NetSourceType, U32 u32OwnAddress) {
  U8 u8X = 9;
  switch (u32NetSourceType) {
    case SONAR_SOURCE_2D:
      u8X = 0;
      break;
    case SONAR_SOURCE_PK:
    case SONAR_SOURCE_FK:
      u8X = 2;
      break;
    case SONAR_SOURCE_ORB:
      u8X = 4;
      break;
    case RADAR_SOURCE:
      u8X = 1;
      break;
    default:
      break;
  }
  U8 au8Own[4];
  memcpy(au8Own, &u32OwnAddress, sizeof au8Own);
  const U8 au8Group[4] = {239, u8X, au8Own[2], au8Own[3]};
  U32 u32;
  memcpy(&u32, au8Group, sizeof u32);
  return u32;
}

void T_ETHERNET_vGetMulticastIpAddress(U32 u32NetSourceType, U32* pu32MulticastIPAddress) {
  if (pu32MulticastIPAddress == nullptr) return;
  U32 u32Own = 0;
  *pu32MulticastIPAddress =
      GSOCKET_bGetUnitAddress(&u32Own) ? T_ETHERNET_u32MulticastGroup(u32NetSourceType, u32Own) : 0;
}

BOOLEAN T_ETHERNET_bIsDynamic() {
  U32 u32Dhcp = 0;
  return H_KEY_bRead(KEY_SIPD, &u32Dhcp) && u32Dhcp != 0 ? TRUE : FALSE;
}

void T_ETHERNET_vGetUnitName(char* pcUnitName, ETH_SAVED_NAME_PREFIX eWhich) {
  FOURCHARID aKeys[3];
  vNameKeys(eWhich, aKeys);
  for (U32 k = 0; k < 3; ++k) {
    U32 u32 = 0;
    (void)H_DATABASE_bFetchU32(aKeys[k], &u32);
    for (U32 i = 0; i < 4; ++i) pcUnitName[k * 4 + i] = static_cast<char>(u32 >> (24 - 8 * i));
  }
  pcUnitName[ETH_NAME_LENGTH] = '\0';
}

void T_ETHERNET_vSetUnitName(const char* pcUnitName, ETH_SAVED_NAME_PREFIX eWhich, U32 u32Priority) {
  FOURCHARID aKeys[3];
  vNameKeys(eWhich, aKeys);
  char ac[ETH_NAME_LENGTH] = {};
  memcpy(ac, pcUnitName, strnlen(pcUnitName, ETH_NAME_LENGTH));
  for (U32 k = 0; k < 3; ++k) {
    U32 u32 = 0;
    for (U32 i = 0; i < 4; ++i) u32 = (u32 << 8) | static_cast<U8>(ac[k * 4 + i]);
    (void)H_DATABASE_bUpdateValueU32(aKeys[k], u32, u32Priority);
  }
}

void T_ETHERNET_vDefaultUnitName(U32 u32Sedu, U32 u32Seiu, U32 u32Senu, char* pcOut) {
  vDigits(u32Sedu, 6, pcOut);
  vDigits(u32Seiu, 2, pcOut + 6);
  vDigits(u32Senu, 4, pcOut + 8);
  pcOut[ETH_NAME_LENGTH] = '\0';
}

void T_ETHERNET_vDeriveMac() {
  U32 u32Mac = 0, u32Senu = 0, u32Sedu = 0;
  const BOOLEAN bValid = bFetchU32Valid(KEY_SMAC, &u32Mac);
  if (bValid && u32Mac != 1) return;
  if (bValid && bFetchU32Valid(KEY_SENU, &u32Senu) && bFetchU32Valid(KEY_SEDU, &u32Sedu) && u32Senu != 0 &&
      u32Senu != 1 && u32Senu != 0xFFFFFFFF && u32Sedu != 0 && u32Sedu != 0xFFFFFFFF) {
    (void)H_DATABASE_bUpdateValueU32(KEY_SMAC, (u32Sedu & 0xFF) * 65536 + (u32Senu & 0xFFFF), P_NORMAL);
    return;
  }
  (void)H_DATABASE_bUpdateValueU32(KEY_SMAC, 0, P_DEFAULT_SETTING);
}

U32 T_ETHERNET_u32InterfacesText(BOOLEAN bDhcp, const char* pcAddress, const char* pcNetmask, const char* pcGateway,
                                 const char* pcHardware, char* pcOut, U32 u32Out) {
  // Both forms share the header with the loopback and the fixed alias on
  // which the radar is reached; only the eth0 stanza differs.
  static constexpr const char* HEAD =
      "# /etc/network/interfaces -- configuration file ofr ifup/ifdown -- written by Tolvex application.\n"
      "auto lo\niface lo inet loopback\n\n"
      "auto eth0\n";
  static constexpr const char* RADAR =
      "auto eth0:radar\niface eth0:radar inet static\n"
      "\taddress 192.168.0.2\n\tnetmask 255.255.0.0\n\tnetwork 192.168.0.0\n\tbroadcast 192.168.255.255\n";
  const int n = bDhcp ? snprintf(pcOut, u32Out, "%siface eth0 inet dhcp\n\thwaddress ether %s\n%s", HEAD,
                                 pcHardware, RADAR)
                      : snprintf(pcOut, u32Out,
                                 "%siface eth0 inet static\n\taddress %s\n\tnetmask %s\n\tgateway %s\n"
                                 "\thwaddress ether %s\n%s",
                                 HEAD, pcAddress, pcNetmask, pcGateway, pcHardware, RADAR);
  return n < 0 || static_cast<U32>(n) >= u32Out ? 0 : static_cast<U32>(n);
}

BOOLEAN T_ETHERNET_bWriteInterfaces(BOOLEAN bDhcp, const char* pcAddress, const char* pcNetmask,
                                    const char* pcGateway) {
  char acHardware[STARTUP_EDIT_MAC_TEXT];
  T_STARTUP_EDIT_vFormatMACAddress(acHardware);
  char acText[ETH_INTERFACES_TEXT];
  const U32 u32Length =
      T_ETHERNET_u32InterfacesText(bDhcp, pcAddress, pcNetmask, pcGateway, acHardware, acText, sizeof acText);
  // On a PC the file lives under the host root; the PC's own file is never written.
  if (H_HOSTPATH_pcRoot()[0] == '\0') {
    log_me("ETHERNET: no host root, interfaces file not written\r\n");
    return FALSE;
  }
  char acFile[256], acTemp[256];
  if (u32Length == 0 || H_HOSTPATH_pcResolve(INTERFACES_FILE, acFile, sizeof acFile) == nullptr ||
      H_HOSTPATH_pcResolve(INTERFACES_TEMP, acTemp, sizeof acTemp) == nullptr) {
    return FALSE;
  }
  FILE* pf = fopen(acTemp, "w");
  if (pf == nullptr) return FALSE;
  const bool bWritten = fwrite(acText, 1, u32Length, pf) == u32Length && fflush(pf) == 0 && fsync(fileno(pf)) == 0;
  const bool bClosed = fclose(pf) == 0;
  if (!bWritten || !bClosed || rename(acTemp, acFile) != 0) {
    (void)unlink(acTemp);
    return FALSE;
  }
  (void)H_SHELL_nSystem("/sbin/ifdown eth0");
  (void)H_SHELL_nSystem("/sbin/ifup eth0");
  return TRUE;
}

U32 T_ETHERNET_u32AlarmOf(U32 u32Event) {
  const EVENT_ALARM* pAlarm = pAlarmOf(u32Event);
  return pAlarm != nullptr ? static_cast<U32>(pAlarm->ePriority) : 0;
}

void T_ETHERNET_vHandleEvent(U32 u32Event) {
  switch (u32Event) {
    case ETHERNET_EVENT_DHCP_UP:
      vSetInterfaceUp(TRUE);
      break;
    case ETHERNET_EVENT_DHCP_DOWN: {
      vSetInterfaceUp(FALSE);
      U32 u32Dhcp = 1;
      if (H_KEY_bRead(KEY_SIPD, &u32Dhcp) && u32Dhcp == 0) vSetInterfaceUp(TRUE);
      break;
    }
    case ETHERNET_EVENT_ADDRESS_READY:
      T_ETHERNET_vAddressReadyChanged(TRUE);
      break;
    case ETHERNET_EVENT_ADDRESS_DOWN:
    case ETHERNET_EVENT_NETLINK_DOWN:
      T_ETHERNET_vAddressReadyChanged(FALSE);
      break;
    case ETHERNET_EVENT_DHCP_ERROR:
    case ETHERNET_EVENT_IP_CONFLICT:
    case ETHERNET_EVENT_MAC_CONFLICT:
    case ETHERNET_EVENT_SETUP_ERROR:
    case ETHERNET_EVENT_FATAL_ERROR:
      vSetInterfaceUp(FALSE);
      vAlarm(u32Event);
      break;
    case ETHERNET_EVENT_CONNECTION_FAULT:
      vAlarm(u32Event);
      break;
    default:
      break;
  }
}

void T_ETHERNET_vAddressReadyChanged(BOOLEAN bReady) {
  if (s_bAddressReady.exchange(bReady) == bReady) return;
  (void)H_DATABASE_bUpdateValueBoolean(KEY_IERD, bReady, P_NORMAL);
  if (bReady && !s_bEthernetLinkFound.exchange(TRUE)) {
    vApplyFirstEnableRule();
    T_ETHERNET_vSetupNetworkMenus();
  }
}

BOOLEAN T_ETHERNET_bIsAddressReady() {
  const BOOLEAN b = s_bAddressReady.load();
  (void)H_DATABASE_bUpdateValueBoolean(KEY_IERD, b, P_NORMAL);
  return b;
}

void T_ETHERNET_vSetAddressReady(BOOLEAN bReady) { s_bAddressReady = bReady; }

void T_ETHERNET_vTestReset() {
  s_bAddressReady = FALSE;
  s_bEthernetLinkFound = FALSE;
  s_bInterfaceUp = FALSE;
  s_u8SeenLink = 2;
  s_u8SeenReady = 2;
}

TEST_RESET(TEST_RESET_LINKS, T_ETHERNET_vTestReset);
