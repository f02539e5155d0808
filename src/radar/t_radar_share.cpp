// The radar master's sharing with its client units, in the radar server task.
// A client registers over TCP 50112 and gets the 54 current settings (radar
// state first, SG16 last), then every change; its own changes come back the
// same way and become changes of the master's settings, which the server's
// reactions command and mirror to all clients. The antenna unit's datagrams
// go unchanged to the radar group 239.1.c.d:50881 while a client is
// registered. Only the radar settings travel between units, each within its
// range: anything else a client sends is refused and counted.
#include "radar/t_radar_share.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_radar.h"
#include "network/u_networkdest.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"
#include "runtime/u_gmsg.h"

namespace {

// ---- the radar settings that travel between units ----

struct SHARED_KEY {
  FOURCHARID id;
  U32 u32Max;        // largest value (floats: largest whole value)
  bool bFloat;
  bool bFromClient;  // a client's user may change it through the master
};
// The user's settings of the radar menus and view, both ways; the master's
// own facts (state, model, range index, the remembered tables) only to clients.
constexpr SHARED_KEY SHARED_KEYS[] = {
    {KEY_CRXM, 1, false, true},    {KEY_CRXT, 1, false, true},
    {KEY_SRTR, 60, false, true},   {KEY_SRTP, 60, false, true},
    {KEY_SRTD, 255, false, true},  {KEY_SRMB, 255, false, true},
    {KEY_CRGN, 255, false, true},  {KEY_SRHA, 1024, false, true},
    {KEY_CRAT, 1, false, true},    {KEY_CRMT, 1, false, true},
    {KEY_SRCT, 255, false, true},  {KEY_SRFT, 255, false, true},
    {KEY_SRSB, 1023, false, true}, {KEY_SRSE, 1023, false, true},
    {KEY_SRPP, 360, true, true},   {KEY_SRIR, 3, false, true},
    {KEY_CRSC, 255, false, true},  {KEY_SRFC, 8, false, true},
    {KEY_CRRG, 48, true, true},    {KEY_SRRI, RADAR_NUM_RANGES - 1, false, false},
    {KEY_SRMC, 255, false, false}, {KEY_CRSE, RADAR_STATE_TUNE_FAIL, false, false},
};
constexpr U32 TABLE_MAX = 255;  // gain and STC remembered per range

bool bTableKey(FOURCHARID id) {
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) {
    if (id == T_RADAR_SERVER_idGainKey(i) || id == T_RADAR_SERVER_idSTCKey(i)) return true;
  }
  return false;
}

const SHARED_KEY* pSharedKey(FOURCHARID id) {
  for (const SHARED_KEY& k : SHARED_KEYS)
    if (k.id == id) return &k;
  return nullptr;
}

float fFromBits(U32 u32) {
  float f = 0.0f;
  memcpy(&f, &u32, sizeof f);
  return f;
}
U32 u32Bits(const void* pv) {
  U32 u32 = 0;
  memcpy(&u32, pv, sizeof u32);
  return u32;
}

// ---- the client list ----

void* s_pNetworkDestinations = nullptr;
std::atomic<U32> s_u32Clients{0};
std::atomic<U32> s_u32Multicasts{0}, s_u32MulticastNoMem{0}, s_u32Settings{0}, s_u32Refused{0};
std::atomic<RADAR_SHARE_SETTING_HOOK> s_pfSettingHook{nullptr};
std::atomic<RADAR_SHARE_MULTICAST_HOOK> s_pfMulticastHook{nullptr};

void* pList() {
  if (s_pNetworkDestinations == nullptr) s_pNetworkDestinations = U_NETWORKDEST_pvNew();
  return s_pNetworkDestinations;
}

U32 u32CountClients(void* pThis) {
  U32 u32Index = 0, u32Data = 0, n = 0;
  while (U_NETWORKDEST_gapNext(pThis, &u32Index, &u32Data) != nullptr) ++n;
  return n;
}

// The slot's word holds its MAC block (a pool block of 4 bytes) or 0: a
// word is 32 bits, so the block is found through a small table by the word.
// The word is the block's index + 1 in that table.
U32* s_apMacBlock[NETWORK_DESTINATIONS_MAX + 1] = {};

U32 u32StoreMac(U32* pBlock) {
  for (U32 i = 0; i < NETWORK_DESTINATIONS_MAX + 1; ++i) {
    if (s_apMacBlock[i] == nullptr) {
      s_apMacBlock[i] = pBlock;
      return i + 1;
    }
  }
  return 0;
}
U32* pMacBlock(U32 u32Word) {
  return u32Word >= 1 && u32Word <= NETWORK_DESTINATIONS_MAX + 1 ? s_apMacBlock[u32Word - 1] : nullptr;
}
void vFreeMac(U32 u32Word) {
  U32* p = pMacBlock(u32Word);
  if (p == nullptr) return;
  s_apMacBlock[u32Word - 1] = nullptr;
  H_MEMORY_vFree(p);
}

// Where a received message came from: the connection's far end when it came
// by one, else the address its header names.
GMSG_ADDRESS sSource(const GMSG_INFO& info) {
  GMSG_ADDRESS a = info.Header.SrcAddress;
  if (info.Connection.u32Address != 0) {
    GMSG_vMakeSocketAddress(&a, info.Connection.u32Address, info.Header.SrcAddress.u.Socket.u32Port);
  }
  return a;
}

void vSendChange(const GMSG_ADDRESS& to, const RADAR_SETTING_CHANGE& change) {
  ++s_u32Settings;
  if (RADAR_SHARE_SETTING_HOOK pf = s_pfSettingHook.load()) {
    pf(to, change);
    return;
  }
  RADAR_SETTING_CHANGE copy = change;
  (void)U_GMSG_bSendMsgNoReply(M_RADAR_SERVER_TCP, &to, GMSG_ID_RADAR_SETTING_CHANGE, &DT_RADAR_SETTING_CHANGE, &copy,
                               0);
}

// The 54 settings at registration, in the order clients expect them.
void vSendCurrentSettings(const GMSG_ADDRESS* pTo) {
  const RADAR_SERVER_STATE& s = g_sRadarServer;
  auto send = [pTo](FOURCHARID id, U32 u32) { T_RADAR_SERVER_vSendSettingsToNetworkDestination(pTo, id, &u32); };
  auto sendF = [pTo](FOURCHARID id, float f) { T_RADAR_SERVER_vSendSettingsToNetworkDestination(pTo, id, &f); };
  send(KEY_CRSE, s.eRadarState.load());
  send(KEY_SRMC, s.u32ModelCode);
  send(KEY_CRXM, s.bTransmissionOn ? 1u : 0u);
  send(KEY_CRXT, s.bTimedTransmissionOn ? 1u : 0u);
  send(KEY_SRIR, s.u32IR);
  send(KEY_SRHA, s.u32HeadingLineAdjustment);
  sendF(KEY_SRPP, s.fParkDegree);
  send(KEY_CRSC, s.u32STC);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) send(T_RADAR_SERVER_idSTCKey(i), s.STCTable.Data[i]);
  send(KEY_SRFC, s.u32FTC);
  sendF(KEY_CRRG, s.fRangeInNM);
  send(KEY_SRRI, s.u32RangeIdx);
  send(KEY_SRCT, s.u32CoarseTune);
  send(KEY_SRFT, s.u32FineTune);
  send(KEY_SRSB, s.u32SectorTransmissionOffStart);
  send(KEY_SRSE, s.u32SectorTransmissionOffEnd);
  send(KEY_SRTR, s.u32TimedTransmissionOn);
  send(KEY_SRTP, s.u32TimedTransmissionPause);
  send(KEY_SRTD, s.u32TriggerDelay);
  send(KEY_SRMB, s.u32MainBangSuppression);
  send(KEY_CRGN, s.u32Gain);
  for (U32 i = 0; i < RADAR_TABLE_SIZE; ++i) send(T_RADAR_SERVER_idGainKey(i), s.GainTable.Data[i]);
}

}  // namespace

// ---- radar settings between units ----

BOOLEAN T_RADAR_SHARE_bIsFloatKey(FOURCHARID id) {
  const SHARED_KEY* p = pSharedKey(id);
  return p != nullptr && p->bFloat ? TRUE : FALSE;
}

BOOLEAN T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY eWay, FOURCHARID id, U32 u32Bits) {
  if (bTableKey(id)) return eWay == RADAR_SHARE_WAY::TO_CLIENT && u32Bits <= TABLE_MAX ? TRUE : FALSE;
  const SHARED_KEY* p = pSharedKey(id);
  if (p == nullptr || (eWay == RADAR_SHARE_WAY::TO_MASTER && !p->bFromClient)) return FALSE;
  if (!p->bFloat) return u32Bits <= p->u32Max ? TRUE : FALSE;
  const float f = fFromBits(u32Bits);
  // A range of 0 shows nothing and divides the screen scale by zero.
  const bool bRange = id == KEY_CRRG.id;
  return std::isfinite(f) && (bRange ? f > 0.0f : f >= 0.0f) && f <= static_cast<float>(p->u32Max) ? TRUE : FALSE;
}

// ---- the client list ----

void T_RADAR_SERVER_vCreateClientList() { (void)pList(); }
void* T_RADAR_SERVER_pvClientList() { return pList(); }

BOOLEAN T_RADAR_SERVER_bRegisterNetworkDestination(void* pThis, const GMSG_ADDRESS* pAddress, BOOLEAN bRegister,
                                                   U32 u32MacAddress) {
  if (pThis == nullptr || pAddress == nullptr) return FALSE;
  U32 u32Index = 0, u32Word = 0;
  while (GMSG_ADDRESS* pSlot = U_NETWORKDEST_gapNext(pThis, &u32Index, &u32Word)) {
    const U32* pMac = pMacBlock(u32Word);
    const bool bSameAddress = GMSG_bAddressEqual(pSlot, pAddress) != FALSE;
    if (!bSameAddress && (pMac == nullptr || *pMac != u32MacAddress)) continue;
    const GMSG_ADDRESS old = *pSlot;
    (void)U_NETWORKDEST_bRegisterNetworkDestination(pThis, &old, FALSE, u32Word);
    vFreeMac(u32Word);
    if (!bRegister) {
      s_u32Clients = u32CountClients(pThis);
      return TRUE;
    }
    break;
  }
  if (!bRegister) return FALSE;
  auto* pMac = static_cast<U32*>(H_MEMORY_pvMalloc(sizeof(U32)));
  U32 u32NewWord = 0;
  if (pMac == nullptr) {
    log_me(" T_RADAR_SERVER_bRegisterNetworkDestination: H_MEMORY_pvMalloc failed!\n");
  } else {
    *pMac = u32MacAddress;
    u32NewWord = u32StoreMac(pMac);
    if (u32NewWord == 0) H_MEMORY_vFree(pMac);
  }
  if (!U_NETWORKDEST_bRegisterNetworkDestination(pThis, pAddress, TRUE, u32NewWord)) vFreeMac(u32NewWord);
  s_u32Clients = u32CountClients(pThis);
  return TRUE;
}

BOOLEAN T_RADAR_SERVER_bHandleNewRegisterRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  if (pMsgInfo == nullptr || pMsgInfo->pStructMsg == nullptr) return TRUE;
  const auto& r = *static_cast<const RADAR_REQUEST_DATA*>(pMsgInfo->pStructMsg);
  GMSG_ADDRESS from = sSource(*pMsgInfo);
  log_me("T_RADAR_SERVER_bHandleNewRegisterRequest: flag %u from %08x port %u mac %06x", r.registerFlag,
         from.u.Socket.u32Address, from.u.Socket.u32Port, r.u32MacAddress);
  if (r.registerFlag != 0) {
    (void)T_RADAR_SERVER_bRegisterNetworkDestination(pList(), &from, TRUE, r.u32MacAddress);
    vSendCurrentSettings(&from);
  } else {
    (void)T_RADAR_SERVER_bRegisterNetworkDestination(pList(), &from, FALSE, U_NETWORKDEST_ANY_USER_DATA);
  }
  return TRUE;
}

// ---- settings ----

BOOLEAN T_RADAR_SERVER_bHandleSettingChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*) {
  if (pMsgInfo == nullptr || pMsgInfo->pStructMsg == nullptr) return TRUE;
  const auto& c = *static_cast<const RADAR_SETTING_CHANGE*>(pMsgInfo->pStructMsg);
  const U32 u32 = c.dbValue.u32Val;
  if (!T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY::TO_MASTER, c.FourCharId, u32)) {
    ++s_u32Refused;
    log_me("T_RADAR_SERVER_bHandleSettingChange: %08x = %08x refused", c.FourCharId, u32);
    return TRUE;
  }
  if (c.FourCharId == KEY_CRXM.id) {
    if (u32 == 1) {
      T_RADAR_vToggleStartTransmission();
    } else {
      T_RADAR_vToggleStopTransmission();
    }
  } else if (c.FourCharId == KEY_CRXT.id) {
    // Only the radar view's stop (through CRXM) ends timed transmission.
    if (u32 == 1) T_RADAR_vToggleTimedTransmission();
  } else if (T_RADAR_SHARE_bIsFloatKey(c.FourCharId)) {
    T_RADAR_SERVER_vWriteFloat(c.FourCharId, fFromBits(u32));
  } else {
    T_RADAR_SERVER_vWriteU32(c.FourCharId, u32);
  }
  return TRUE;
}

void T_RADAR_SERVER_vSendSettingsToNetworkDestination(const GMSG_ADDRESS* pAddress, FOURCHARID id,
                                                      const void* pvValue) {
  if (pAddress == nullptr || pvValue == nullptr) return;
  RADAR_SETTING_CHANGE c{};
  c.Cmd = CMD_ID_RADAR_SETTING_CHANGE;
  c.FourCharId = id;
  const U32 u32 = u32Bits(pvValue);
  c.dbValue.u32Val = id == KEY_CRXM.id || id == KEY_CRXT.id ? (u32 != 0 ? 1u : 0u) : u32;
  c.bValid = TRUE;
  GMSG_ADDRESS to = *pAddress;
  to.u.Socket.u32Port = RADAR_CLIENT_TCP_PORT;
  vSendChange(to, c);
}

void T_RADAR_SERVER_vSendSettingsAll(FOURCHARID id, const void* pvValue) {
  if (s_pNetworkDestinations == nullptr) return;
  U32 u32Index = 0, u32Word = 0;
  while (const GMSG_ADDRESS* p = U_NETWORKDEST_gapNext(s_pNetworkDestinations, &u32Index, &u32Word)) {
    T_RADAR_SERVER_vSendSettingsToNetworkDestination(p, id, pvValue);
  }
}

// ---- multicast ----

BOOLEAN T_RADAR_SERVER_bAnyNetworkDestination() { return s_u32Clients.load() > 0 ? TRUE : FALSE; }

namespace {

// The multicast counters have one writer, the server task, so a plain add
// serves where a locked increment would cost every packet.
void vCountByServer(std::atomic<U32>* pu32) {
  pu32->store(pu32->load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Where the multicast goes; TRUE when a test's hook took the datagram.
bool bMulticastHooked(const U8* pu8Bytes, U32 u32Length, GMSG_ADDRESS* pTo) {
  GMSG_vMakeSocketAddress(pTo, g_sRadarServer.u32RadarMulticastIpAddress, RADAR_MULTICAST_PORT);
  RADAR_SHARE_MULTICAST_HOOK pf = s_pfMulticastHook.load();
  if (pf == nullptr) return false;
  vCountByServer(&s_u32Multicasts);
  pf(*pTo, pu8Bytes, u32Length);
  return true;
}

// Hands the bytes, owned by the caller's pool block, to the UDP transport,
// which frees them after sending; a refused hand-over frees them here.
void vHandOver(const GMSG_ADDRESS& to, U8* pu8Owned, U32 u32Length) {
  const GMSG_ALT_TRANSPORT alt{TRUE, u32Length, 1};
  if (U_GMSG_bSendMsgNoReplyAlt(M_RADAR_SERVER, &to, GMSG_ID_RADAR_RECEIVE_DATA, nullptr, pu8Owned, 0, &alt)) {
    vCountByServer(&s_u32Multicasts);
  } else {
    H_MEMORY_vFree(pu8Owned);
  }
}

}  // namespace

void T_RADAR_SERVER_vSendRadarMessageMulticast(const U8* pu8Bytes, U32 u32Length) {
  if (!T_RADAR_SERVER_bAnyNetworkDestination() || pu8Bytes == nullptr || u32Length == 0) return;
  GMSG_ADDRESS to;
  if (bMulticastHooked(pu8Bytes, u32Length, &to)) return;
  auto* pCopy = static_cast<U8*>(H_MEMORY_pvMallocNoWait(u32Length));
  if (pCopy == nullptr) {
    vCountByServer(&s_u32MulticastNoMem);
    log_me("T_RADAR_SERVER_vSendRadarMessageMulticast no mem");
    return;
  }
  memcpy(pCopy, pu8Bytes, u32Length);
  vHandOver(to, pCopy, u32Length);
}

void T_RADAR_SERVER_vSendRadarMessageMulticastShared(void* pvBlock, const U8* pu8Bytes, U32 u32Length) {
  if (!T_RADAR_SERVER_bAnyNetworkDestination() || pu8Bytes == nullptr || u32Length == 0) return;
  GMSG_ADDRESS to;
  if (bMulticastHooked(pu8Bytes, u32Length, &to)) return;
  if (!H_MEMORY_bShare(pvBlock)) {
    T_RADAR_SERVER_vSendRadarMessageMulticast(pu8Bytes, u32Length);
    return;
  }
  vHandOver(to, const_cast<U8*>(pu8Bytes), u32Length);
}

// ---- observation ----

U32 T_RADAR_SERVER_u32ClientCount() { return s_u32Clients.load(); }

RADAR_SHARE_STATS T_RADAR_SERVER_sShareStats() {
  return {s_u32Multicasts.load(), s_u32MulticastNoMem.load(), s_u32Settings.load(), s_u32Refused.load()};
}

void T_RADAR_SERVER_vSetShareHooks(RADAR_SHARE_SETTING_HOOK pfSetting, RADAR_SHARE_MULTICAST_HOOK pfMulticast) {
  s_pfSettingHook = pfSetting;
  s_pfMulticastHook = pfMulticast;
}

namespace {
void vTestReset() {
  if (s_pNetworkDestinations != nullptr) {
    U32 u32Index = 0, u32Word = 0;
    while (U_NETWORKDEST_gapNext(s_pNetworkDestinations, &u32Index, &u32Word) != nullptr) vFreeMac(u32Word);
    U_NETWORKDEST_pvFree(s_pNetworkDestinations);
    s_pNetworkDestinations = nullptr;
  }
  for (U32*& p : s_apMacBlock) {
    if (p != nullptr) H_MEMORY_vFree(p);
    p = nullptr;
  }
  s_u32Clients = 0;
  s_u32Multicasts = 0;
  s_u32MulticastNoMem = 0;
  s_u32Settings = 0;
  s_u32Refused = 0;
  s_pfSettingHook = nullptr;
  s_pfMulticastHook = nullptr;
}
}  // namespace
TEST_RESET(TEST_RESET_UI, vTestReset);
