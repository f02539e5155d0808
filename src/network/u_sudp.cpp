// Codec of the multi-packet header and the stream requests to the UDP
// receive task. Plain functions; the stream request runs in its caller's
// thread and only sends a mailbox message.
#include "network/u_sudp.h"

#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "runtime/l_log.h"

namespace {

constexpr PRIORITY SUDP_REQUEST_PRIORITY = 3;

void vPut32(U8* pu8, U32 u32) {
  for (U32 i = 0; i < 4; ++i) pu8[i] = static_cast<U8>(u32 >> (8 * i));
}

}  // namespace

void U_SUDP_vEncodePartHeader(const SUDP_PART_HEADER& header, U8 au8Out[SUDP_HEADER_SIZE]) {
  vPut32(au8Out, header.u32Sequence);
  vPut32(au8Out + 4, header.u32Index);
  vPut32(au8Out + 8, header.u32Count);
  vPut32(au8Out + 12, header.u32TotalSize);
}

void U_SUDP_vGroupText(U32 u32Group, char acOut[SUDP_GROUP_TEXT]) {
  U8 au8[4];
  memcpy(au8, &u32Group, sizeof au8);
  snprintf(acOut, SUDP_GROUP_TEXT, "%d.%d.%d.%d", au8[0], au8[1], au8[2], au8[3]);
}

BOOLEAN U_SUDP_bRequestStream(BOOLEAN bRegister, U32 u32Port, U32 u32Group, U32 u32Source, MBOX Mailbox) {
  auto* pMsg = static_cast<MSG_SUDP_IN_REGISTER*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_SUDP_IN_REGISTER)));
  if (pMsg == nullptr) {
    log_me("U_SUDP_bRequestStream: no memory for port %u", u32Port);
    return FALSE;
  }
  memset(pMsg, 0, sizeof *pMsg);
  pMsg->header.Cmd = CMD_ID_SUDP_IN_REGISTER;
  pMsg->doRegister = bRegister ? 1 : 0;
  pMsg->port = u32Port;
  pMsg->mailBox = static_cast<U32>(Mailbox);
  pMsg->isRaw = 1;
  pMsg->isMultiPacket = 1;
  U_SUDP_vGroupText(u32Group, pMsg->mcastAddress);
  pMsg->u32Source = u32Source;
  (void)L_MBOX_Send(M_SUDPIN, pMsg, SUDP_REQUEST_PRIORITY, 0);
  return TRUE;
}
