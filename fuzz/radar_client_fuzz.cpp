// libFuzzer target: the radar master's multicast messages as a client unit's
// radar client task handles them (the antenna unit's datagrams as the master
// received them), in whatever state earlier messages left it.
//
// Input: a first byte whose low bit says whether a radar view is shown and
// whose next bits pick the range index the client holds (0..16 and beyond
// the tables: the index comes from the settings), then messages separated by
// the two bytes FF FE.
//
// After each message: every sweep message handed to the data task passes
// the data store's check and carries no more bytes than the message holds;
// every blank sector lies within the turn.
#include <cstdint>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "network/t_ethernet.h"
#include "network/t_slp_client.h"
#include "radar/t_radar_client.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view.h"
#include "radar/u_radar_data.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "ui/u_view.h"

// The network below the task is not linked here: no master is ever found.
BOOLEAN T_SLP_CLIENT_bIsRadarMaster(U32*) { return FALSE; }
BOOLEAN T_SLP_CLIENT_bFindRadarMasterService(char* pcServer, char* pcGroup, U32* pu32State) {
  pcServer[0] = pcGroup[0] = '\0';
  *pu32State = 0;
  return FALSE;
}
BOOLEAN T_SLP_CLIENT_bRegisterForRadarMulticast(const char*, U32, BOOLEAN) { return TRUE; }
BOOLEAN T_ETHERNET_bIsAddressReady() { return TRUE; }
BOOLEAN T_ETHERNET_vGetIPAddress(char* pc) {
  pc[0] = '\0';
  return FALSE;
}
void T_ETHERNET_vGetMulticastIpAddress(U32, U32* pu32) { *pu32 = 0; }
// The radar menus' transmission toggles and the radar view's message
// loaders are not linked here: the toggles write what the menus write.
void T_RADAR_vToggleStartTransmission() { H_KEY_vSetAt(KEY_CRXM, TRUE, P_NORMAL); }
void T_RADAR_vToggleStopTransmission() {
  H_KEY_vSetAt(KEY_CRXM, FALSE, P_NORMAL);
  H_KEY_vSetAt(KEY_CRXT, FALSE, P_NORMAL);
}
void T_RADAR_vToggleTimedTransmission() { H_KEY_vSetAt(KEY_CRXT, TRUE, P_NORMAL); }
void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN) {}
void T_RADAR_vLoadSimMessageLayer(BOOLEAN) {}

namespace {

bool bInit() {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  return true;
}

// A change of the current view, as the database reports it.
void vView(S32 s32View) {
  auto* p = static_cast<MESSAGE_NEW_DATA*>(H_MEMORY_pvMalloc(sizeof(MESSAGE_NEW_DATA)));
  *p = MESSAGE_NEW_DATA{};
  p->Header.Cmd = CMD_ID_NEW_DATA;
  p->FourCharId = KEY_CVEW;
  p->dbValue.s32Val = s32View;
  p->bValid = TRUE;
  T_RADAR_CLIENT_vHandleMessage(&p->Header);
}

void vCheck() {
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR_DATA))) {
    if (p->Cmd == CMD_ID_RADAR_DATA) {
      if (U_RADAR_DATA_eCheck(*reinterpret_cast<MSG_RADAR_DATA*>(p)) != RADAR_DATA_CHECK::OK) __builtin_trap();
    } else if (p->Cmd == CMD_ID_SECTOR_BLANK_DATA) {
      const auto* m = reinterpret_cast<const MSG_SECTOR_BLANK_DATA*>(p);
      if (m->u32SectorBlankStart >= RADAR_POSITIONS || m->u32SectorBlankEnd >= RADAR_POSITIONS) __builtin_trap();
    } else {
      __builtin_trap();
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  if (nSize == 0) return 0;
  T_RADAR_CLIENT_vResetState();
  (void)H_DATABASE_bUpdateValueU32(KEY_SRRI, static_cast<U32>(pData[0] >> 1) % 20, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_SRHA, static_cast<U32>(pData[0]) * 5, P_NORMAL);
  T_RADAR_CLIENT_vSetDefaults(FALSE);
  vView((pData[0] & 1) != 0 ? RADAR_VIEW_PRIORITY : 1);
  size_t nAt = 1;
  while (nAt <= nSize) {
    const uint8_t* pEnd = static_cast<const uint8_t*>(memmem(pData + nAt, nSize - nAt, "\xFF\xFE", 2));
    const size_t nLen = pEnd != nullptr ? static_cast<size_t>(pEnd - (pData + nAt)) : nSize - nAt;
    // The receive task hands each message over in a block of its own.
    U8* pu8 = nLen > 0 ? static_cast<U8*>(H_MEMORY_pvMalloc(static_cast<U32>(nLen))) : nullptr;
    if (pu8 != nullptr) memcpy(pu8, pData + nAt, nLen);
    (void)T_RADAR_CLIENT_bHandleReceiveSUDP(pu8, static_cast<U32>(nLen));
    if (pu8 != nullptr) H_MEMORY_vFree(pu8);
    vCheck();
    nAt += nLen + 2;
  }
  return 0;
}
