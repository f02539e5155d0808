// libFuzzer target: random bytes as a message body for each descriptor
// family, as a whole message handed over by the packet transport, and as a
// TCP stream delivered in pieces as segments arrive and reassembled message
// by message as the socket task does; every message is dispatched through a
// table. Nothing may read past the input,
// leak pool blocks or end the process.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "generated/g_mutexes.h"
#include "runtime/database_msg.h"
#include "runtime/datatype.h"
#include "runtime/gmsg.h"
#include "runtime/h_memory.h"
#include "runtime/l_mem.h"
#include "runtime/l_options.h"
#include "runtime/u_ipcrypt.h"

namespace {

struct MIXED {
  U8 u8;
  U32 u32Skip;
  C_BUFFER buf;
  DYNAMIC_ARRAY arr;
  U16* pu16;
  U32 aw[3];
};
const G_DATA_TYPE D_SKIP = DATATYPE_Excluded("D_SKIP", 4);
const G_DATA_TYPE* const U32_LIST[] = {&DT_UNSIGNED32, nullptr};
const G_DATA_TYPE D_ARR = DATATYPE_Descriptor("D_ARR", G_DF_DYNAMIC_ARRAY, sizeof(DYNAMIC_ARRAY), U32_LIST);
const G_DATA_TYPE D_FIX = DATATYPE_Descriptor("D_FIX", G_DF_FIXED_ARRAY, 12, U32_LIST);
const G_DATA_TYPE* const MIXED_LIST[] = {&DT_UNSIGNED8, &D_SKIP, &DT_BUFFER, &D_ARR, &DT_PTR_TO_UNSIGNED16, &D_FIX, nullptr};
const G_DATA_TYPE D_MIXED = DATATYPE_Struct("D_MIXED", sizeof(MIXED), MIXED_LIST);
const G_DATA_TYPE* const PTR_LIST[] = {&DT_PTR_TO_STRING, nullptr};
const G_DATA_TYPE D_TEXTS = DATATYPE_Descriptor("D_TEXTS", G_DF_NULL_TERM_PTR_ARRAY, sizeof(void*), PTR_LIST);
struct NAMED {
  U32 u32;
  char ac[4];
};
const G_DATA_TYPE* const NAMED_LIST[] = {&DT_UNSIGNED32, &DT_STRING, nullptr};
const G_DATA_TYPE D_NAMED = DATATYPE_Struct("D_NAMED", sizeof(NAMED), NAMED_LIST);
const G_DATA_TYPE* const NAMED_ARR_LIST[] = {&D_NAMED, nullptr};
const G_DATA_TYPE D_PTR_NAMED = DATATYPE_Descriptor("D_PTR_NAMED", G_DF_POINTER_TO_TYPE, sizeof(void*), NAMED_ARR_LIST);

const G_DATA_TYPE* const s_apTypes[] = {&DT_GMSG_STATUS,          &D_GMSG_DATABASE_NEW_DATA, &D_GMSG_DATABASE_UPDATE,
                                        &D_MIXED,                 &D_TEXTS,                  &D_PTR_NAMED,
                                        &uDT_PVRA_U_WAKELINE,     &DT_WSTRING,               &DT_PIVORA_COMMAND};
constexpr size_t TYPE_COUNT = sizeof s_apTypes / sizeof s_apTypes[0];

BOOLEAN bAccept(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }

const GMSG_MAP_INFO s_Table[] = {
    {GMSG_ID_STATUS, bAccept, &DT_GMSG_STATUS, nullptr, nullptr},
    {GMSG_ID_DATABASE_NEW_DATA, bAccept, &D_GMSG_DATABASE_NEW_DATA, nullptr, nullptr},
    {GMSG_ID_DATABASE_UPDATE, bAccept, &D_GMSG_DATABASE_UPDATE, nullptr, nullptr},
    {0x0D0005, bAccept, &D_MIXED, nullptr, nullptr},
    {0x0D0006, bAccept, &D_TEXTS, nullptr, nullptr},
    {0x0D0007, bAccept, &D_PTR_NAMED, nullptr, nullptr},
    {0x1C0001, bAccept, &uDT_PVRA_U_WAKELINE, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr},
};

void vDecodeBody(const G_DATA_TYPE* p, const U8* data, size_t size) {
  // An exactly sized copy: any read past the end is caught.
  U8* pu8 = new U8[size ? size : 1];
  memcpy(pu8, data, size);
  void* pv = nullptr;
  int nRemaining = static_cast<int>(size), nSize = 0;
  const int r = p->pfDeserialize(&pv, pu8, &nRemaining, &nSize, p);
  if (r >= 0) {
    if (r > static_cast<int>(size)) __builtin_trap();
    if (p->eDataFormat != G_DF_CUSTOM) {
      void* pvOut = nullptr;
      int nRoom = 0, nOut = 0;
      if (p->pfSerialize(pv, &pvOut, &nRoom, &nOut, p) >= 0) H_MEMORY_vFree(pvOut);
    }
    (void)p->pfDeallocate(pv, TRUE, p);
  } else if (pv != nullptr) {
    __builtin_trap();  // a failed decode leaves nothing behind
  }
  delete[] pu8;
}

// Piece sizes of a stream as TCP segments might cut it, cycled; the first
// byte picks the row.
constexpr size_t s_anPieces[][4] = {
    {65536, 65536, 65536, 65536}, {1, 71, 72, 4096}, {72, 1, 2, 3}, {36, 36, 50, 7}, {80, 80, 80, 80},
};

// Free blocks of every pool: the same before and after each input.
S64 s64FreeBlocks() {
  S64 n = 0;
  for (U32 i = 1; i <= H_MEMORY_NUM_POOLS; ++i) n += L_MEM_s32Available(H_MEMORY_sPoolMap(i)) * static_cast<S64>(i * 1000003);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const U8 au8Key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  U_IPCRYPT_vSetDataKey(au8Key);
  opt_nolog = TRUE;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size) {
  if (size == 0 || size > GMSG_MAX_BODY) return 0;
  const S64 s64Before = s64FreeBlocks();
  // 1. One body for a descriptor chosen by the first byte.
  vDecodeBody(s_apTypes[data[0] % TYPE_COUNT], data + 1, size - 1);

  // 2. The bytes as a whole message from the packet transport, dispatched.
  GMSG_MAILBOX mb{};
  mb.pMsgMapInfoArray = s_Table;
  U8* pu8 = static_cast<U8*>(H_MEMORY_pvMalloc(static_cast<U32>(size)));
  memcpy(pu8, data, size);
  GMSG_INFO info;
  if (GMSG_bReceiveSocketAdapter(pu8, static_cast<U32>(size), &info)) {
    info.Header.u32MsgFlags &= ~GMSG_FLAG_REQUEST;  // no task here to send a status
    (void)GMSG_bHandleMsg(&mb, &info);
    (void)GMSG_bFree(&info);
  }

  // 3. The bytes as a TCP stream arriving in pieces, read as the socket task
  // reads a connection each time it is readable (what has arrived, no
  // waiting), replies matched and every message dispatched; then the peer
  // ends the stream.
  int fd[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fd) == 0) {
    GSOCKET s{};
    s.nSocket = fd[0];
    GMSG_RX rx{};
    mb.MsgRequestInfo.RequestMutex = RES_NAV;
    const size_t* pnPiece = s_anPieces[data[0] % 5];
    size_t nDone = 0;
    for (int k = 0;; ++k) {
      const bool bEnded = nDone >= size;
      if (!bEnded) {
        const ssize_t n = send(fd[1], data + nDone, std::min(pnPiece[k % 4], size - nDone), MSG_DONTWAIT);
        if (n > 0) nDone += static_cast<size_t>(n);
      } else {
        shutdown(fd[1], SHUT_WR);
      }
      GMSG_RX_RESULT e;
      while ((e = GMSG_eReceiveStep(&s, &rx, &info)) == GMSG_RX_RESULT::COMPLETE) {
        (void)GMSG_bMatchReply(&mb, &info);
        info.Header.u32MsgFlags &= ~GMSG_FLAG_REQUEST;
        (void)GMSG_bHandleMsg(&mb, &info);
        (void)GMSG_bFree(&info);
      }
      if (e != GMSG_RX_RESULT::PARTIAL) break;
      if (bEnded) __builtin_trap();  // the end of the stream went unnoticed
    }
    GMSG_vClearRx(&rx);
    close(fd[0]);
    close(fd[1]);
  }
  if (s64FreeBlocks() != s64Before) __builtin_trap();  // a pool block leaked
  return 0;
}
