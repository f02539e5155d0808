// libFuzzer target: datagrams from the radar antenna unit as the master's
// server task handles them, in whatever state earlier datagrams left it.
//
// Input: datagrams separated by the two bytes FF FE; before each the clock
// steps by 10 s so that silence and tuning checks run (a heartbeat tick
// after every fourth datagram). Settings changes are not part of the input.
//
// After each datagram: every frame the master sent is a command frame, the
// state is one of the radar's states, the range index lies within the
// tables, and a sweep handed on fits the data message.
#include <cstdint>
#include <cstring>

#include "network/t_ethernet.h"
#include "network/t_slp_client.h"
#include "radar/t_radar_server.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_share.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view.h"
#include "radar/u_radar_data.h"
#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_radar.h"
#include "runtime/l_mbox.h"
#include "radar/u_radar_server.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"

// The network below the task is not linked here: the unit is master.
BOOLEAN T_SLP_CLIENT_bIsRadarMaster(U32*) { return TRUE; }
BOOLEAN T_ETHERNET_bIsAddressReady() { return TRUE; }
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

U64 s_u64Now = 1'000'000;
U64 u64Now() { return s_u64Now; }

BOOLEAN bFrame(const U8* pu8, U32 u32Length) {
  RADAR_COMMAND c{};
  if (!U_RADAR_SERVER_bReadCommand({pu8, u32Length}, &c)) __builtin_trap();
  return TRUE;
}

bool bInit() {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_RADAR_SERVER_vSetSendHook(bFrame);
  T_RADAR_SERVER_vSetClock(u64Now);
  return true;
}

void vCheck() {
  if (T_RADAR_SERVER_eState() > RADAR_STATE_TUNE_FAIL) __builtin_trap();
  if (g_sRadarServer.u32RangeIdx > 16) __builtin_trap();
  // What went to the data task fits its message; the mail is given back.
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR_DATA))) {
    if (p->Cmd == CMD_ID_RADAR_DATA && reinterpret_cast<MSG_RADAR_DATA*>(p)->u32DataLen > RADAR_DATA_MSG_MAX)
      __builtin_trap();
    H_MEMORY_vDumpMail(&p->msghdr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  T_RADAR_SERVER_vResetState();
  g_sRadarServer.u32SystemState = STATE_NORMAL_RUN;
  g_sRadarServer.s32CurrentView = 65;
  size_t nAt = 0;
  for (U32 n = 0; nAt <= nSize; ++n) {
    const uint8_t* pEnd = static_cast<const uint8_t*>(memmem(pData + nAt, nSize - nAt, "\xFF\xFE", 2));
    const size_t nLen = pEnd != nullptr ? static_cast<size_t>(pEnd - (pData + nAt)) : nSize - nAt;
    s_u64Now += 10'000;
    T_RADAR_SERVER_vHandleDatagram({pData + nAt, nLen});
    vCheck();
    if (n % 4 == 3) {
      T_RADAR_SERVER_vOnHeartbeatTimer();
      vCheck();
    }
    nAt += nLen + 2;
  }
  return 0;
}
