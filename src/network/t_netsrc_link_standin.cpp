// STAND-IN for the connection manager's use of a sonar server; see the header.
#include "network/t_netsrc_link_standin.h"

#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/t_slp_client.h"
#include "network/u_sudp.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace {

constexpr PRIORITY CONSUMER_PRIORITY = 3;
constexpr U32 PORT_2D = 50880, PORT_IMAGING = 50882;
constexpr U8 GROUP_2D = 0, GROUP_IMAGING = 2;

// The stream of a sonar source served from that address: its port and the
// group 239.X.c.d; false for a source without a stream of its own.
bool bStream(U32 userData, U32 u32ServerIP, U32* pu32Port, U32* pu32Group) {
  U8 u8X = 0;
  if (userData == KEY_SN2D) {
    *pu32Port = PORT_2D;
    u8X = GROUP_2D;
  } else if (userData == KEY_SNPK || userData == KEY_SNFK) {
    *pu32Port = PORT_IMAGING;
    u8X = GROUP_IMAGING;
  } else {
    return false;
  }
  U8 au8[4];
  memcpy(au8, &u32ServerIP, sizeof au8);
  const U8 au8Group[4] = {239, u8X, au8[2], au8[3]};
  memcpy(pu32Group, au8Group, sizeof au8Group);
  return true;
}

}  // namespace

void T_SLP_CLIENT_vStandInUseSonarServer(BOOLEAN bRegister, U32 u32ServerIP, U32 u32ServerPort, U32 userData) {
  auto* pMsg = static_cast<NETWORK_REGISTER_4DATA_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NETWORK_REGISTER_4DATA_MESSAGE)));
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  pMsg->bRegister = bRegister ? TRUE : FALSE;
  pMsg->ip = u32ServerIP;
  pMsg->port = u32ServerPort;
  pMsg->userData = userData;
  (void)L_MBOX_Send(M_PING, pMsg, CONSUMER_PRIORITY, 0);
  U32 u32Port = 0, u32Group = 0;
  if (!bStream(userData, u32ServerIP, &u32Port, &u32Group)) return;
  // As the connection manager does: the old membership goes before a new one.
  (void)U_SUDP_bRequestStream(FALSE, u32Port, u32Group, u32ServerIP, M_NETPING);
  if (bRegister) (void)U_SUDP_bRequestStream(TRUE, u32Port, u32Group, u32ServerIP, M_NETPING);
}
