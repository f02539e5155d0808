// libFuzzer target for the autopilot's messages: the input is everything an
// autopilot part sends, queued on a local socket; the unit reads messages
// from it and serves a 1,500-byte file. UPDMSG_WAIT is skipped, a cut or
// foreign message is invalid, and the send ends with a result in any case.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "network/u_netupdate_link.h"

namespace {

U8 s_au8File[1500];
U8 s_au8Buffer[NETUPDATE_AUTOPILOT_PIECE];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize > 4096) return 0;
  for (int nPass = 0; nPass < 2; ++nPass) {
    int an[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, an) != 0) return 0;
    if (nSize > 0 && send(an[1], pu8Data, nSize, MSG_NOSIGNAL) != static_cast<ssize_t>(nSize)) abort();
    if (nPass == 0) {
      for (;;) {
        PIVORA_UPDMSG s{};
        const PIVORA_UPDMSG_ID e = U_NETUPDATE_eGetUpdMsg(an[0], &s, 0);
        if (e == UPDMSG_WAIT) abort();
        if (e == UPDMSG_TIMEOUT || e == UPDMSG_INVALID || e == UPDMSG_DONE) break;
      }
    } else {
      FILE* pf = fmemopen(s_au8File, sizeof s_au8File, "rb");
      (void)U_NETUPDATE_eSendAutopilotSoftware(an[0], pf, sizeof s_au8File, PIVORA_FILE_CONTROLLER, s_au8Buffer, 0);
      fclose(pf);
    }
    close(an[0]);
    close(an[1]);
  }
  return 0;
}
