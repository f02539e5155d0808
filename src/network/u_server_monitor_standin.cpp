// STAND-IN: a table of monitor records that only keeps what it is told.
#include "network/u_server_monitor_standin.h"

#include <atomic>

namespace {

constexpr S32 MONITORS = 20;

struct MONITOR {
  MBOX mbox = 0;
  U32 u32Interval = 60000;
  const char* pcName = nullptr;
  BOOLEAN bActive = FALSE;
  std::atomic<U32> u32Messages{0};
};
MONITOR s_aMonitors[MONITORS];
std::atomic<S32> s_s32Next{0};

MONITOR* pOf(SERVER_MOINITOR_HANDLE_TYPE h) { return h >= 0 && h < s_s32Next.load() ? &s_aMonitors[h] : nullptr; }

}  // namespace

SERVER_MOINITOR_HANDLE_TYPE U_SERVER_MONITOR_u32Allocate() {
  const S32 h = s_s32Next.fetch_add(1);
  if (h >= MONITORS) {
    s_s32Next = MONITORS;
    return SERVER_MONITOR_NONE;
  }
  return h;
}

void U_SERVER_MONITOR_vSetMailbox(SERVER_MOINITOR_HANDLE_TYPE h, MBOX mboxId) {
  if (MONITOR* p = pOf(h)) p->mbox = mboxId;
}
void U_SERVER_MONITOR_vSetTimeoutInterval(SERVER_MOINITOR_HANDLE_TYPE h, U32 u32TimeoutInterval) {
  if (MONITOR* p = pOf(h)) p->u32Interval = u32TimeoutInterval;
}
void U_SERVER_MONITOR_vSetUserName(SERVER_MOINITOR_HANDLE_TYPE h, const char* pUserName) {
  if (MONITOR* p = pOf(h)) p->pcName = pUserName;
}
void U_SERVER_MONITOR_vSetActive(SERVER_MOINITOR_HANDLE_TYPE h, BOOLEAN bActive) {
  if (MONITOR* p = pOf(h)) p->bActive = bActive;
}
void U_SERVER_MONITOR_vReceivedMessage(SERVER_MOINITOR_HANDLE_TYPE h) {
  if (MONITOR* p = pOf(h)) ++p->u32Messages;
}
U32 U_SERVER_MONITOR_u32StandInMessages(SERVER_MOINITOR_HANDLE_TYPE h) {
  const MONITOR* p = pOf(h);
  return p != nullptr ? p->u32Messages.load() : 0;
}
