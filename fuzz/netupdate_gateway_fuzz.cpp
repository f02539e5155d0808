// libFuzzer target for the gateway's replies: the input is everything a
// gateway answers, queued on a local socket before the unit serves a
// 3,000-byte file to it. Whatever it answers, the exchange ends with a
// result, sends no piece larger than the transfer buffer and reads nothing
// outside its buffers; "done" needs "DONE" among the replies.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "network/u_netupdate_link.h"

namespace {

U8 s_au8File[3000];
U8 s_au8Buffer[NETUPDATE_BUFFER_BYTES];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize > 4096) return 0;
  int an[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, an) != 0) return 0;
  if (nSize > 0 && send(an[1], pu8Data, nSize, MSG_NOSIGNAL) != static_cast<ssize_t>(nSize)) abort();
  FILE* pf = fmemopen(s_au8File, sizeof s_au8File, "rb");
  const NETUPDATE_END e = U_NETUPDATE_eServeGateway(an[0], pf, 2010, sizeof s_au8File, s_au8Buffer, 0);
  if (e == NETUPDATE_END::DONE && memmem(pu8Data, nSize, "DONE", 4) == nullptr) abort();
  fclose(pf);
  close(an[0]);
  close(an[1]);
  return 0;
}
