// libFuzzer target: GMSG datagrams. The input is one datagram as a datagram
// service receives it (the bare body, no header), read from the socket and
// dispatched through a service's table to a handler of the raw body. The
// message holds exactly the datagram's first 4024 bytes under the radar
// receive identifier; nothing may read past it or leak a pool block.
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "runtime/gmsg.h"
#include "runtime/h_memory.h"
#include "runtime/l_mem.h"
#include "runtime/l_options.h"

namespace {

struct SENT {
  const U8* pu8;
  size_t n;
};

// The raw body handler: every byte read, compared with what was sent.
BOOLEAN bRawBody(MBOX, GMSG_INFO* pInfo, void* pvSent, void*) {
  const SENT* pSent = static_cast<const SENT*>(pvSent);
  const size_t nExpected = pSent->n < static_cast<size_t>(GMSG_MAX_UDP_BODY) ? pSent->n : GMSG_MAX_UDP_BODY;
  if (pInfo->Header.u32MsgId != GMSG_ID_RADAR_RECEIVE_DATA || pInfo->Header.u32MsgSize != nExpected) __builtin_trap();
  if (pInfo->pRawMsg == nullptr || memcmp(pInfo->pRawMsg, pSent->pu8, nExpected) != 0) __builtin_trap();
  return TRUE;
}

S64 s64FreeBlocks() {
  S64 n = 0;
  for (U32 i = 1; i <= H_MEMORY_NUM_POOLS; ++i) n += L_MEM_s32Available(H_MEMORY_sPoolMap(i)) * static_cast<S64>(i * 1000003);
  return n;
}

SENT s_Sent;
const GMSG_MAP_INFO s_Table[] = {
    {GMSG_ID_RADAR_RECEIVE_DATA, bRawBody, nullptr, &s_Sent, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 65000) return 0;  // an empty datagram is no message; larger ones do not exist
  const S64 s64Before = s64FreeBlocks();
  int fd[2];
  if (socketpair(AF_UNIX, SOCK_DGRAM, 0, fd) != 0) return 0;
  const int nBuffer = 256 * 1024;
  (void)setsockopt(fd[1], SOL_SOCKET, SO_SNDBUF, &nBuffer, sizeof nBuffer);
  if (send(fd[1], data, size, 0) == static_cast<ssize_t>(size)) {
    GSOCKET s{};
    s.nSocket = fd[0];
    GMSG_INFO info;
    if (!GMSG_bMsgAvailableAll(&s, nullptr, TRUE)) __builtin_trap();
    if (!GMSG_bReceiveUDPSocket(&s, &info)) __builtin_trap();
    GMSG_MAILBOX mb{};
    mb.pMsgMapInfoArray = s_Table;
    s_Sent = {data, size};
    (void)GMSG_bHandleMsg(&mb, &info);
    (void)GMSG_bFree(&info);
  }
  close(fd[0]);
  close(fd[1]);
  if (s64FreeBlocks() != s64Before) __builtin_trap();  // a pool block leaked
  return 0;
}
