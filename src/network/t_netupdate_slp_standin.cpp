// STAND-IN for the service-location calls of the software-update task: the
// unit's announcements are kept in a fixed table and answered with the
// URLs a test sets for other units. Thread-safe: the update task registers
// while a test's gateway thread searches.
#include <cstring>
#include <mutex>

#include "network/t_netupdate_slp.h"
#include "runtime/l_testreset.h"

namespace {

struct TABLE {
  char aac[NETUPDATE_SLP_STANDIN_URLS][NETUPDATE_SLP_URL_SIZE];
  U32 u32Count;
};

std::mutex s_lock;
TABLE s_Own{}, s_Peers{};
BOOLEAN s_bRefuse = FALSE;
NETUPDATE_SLP_STANDIN_CALLS s_Calls{};

BOOLEAN bAdd(TABLE& t, const char* pcUrl) {
  if (t.u32Count == NETUPDATE_SLP_STANDIN_URLS || strlen(pcUrl) >= NETUPDATE_SLP_URL_SIZE) return FALSE;
  for (U32 i = 0; i < t.u32Count; ++i) {
    if (strcmp(t.aac[i], pcUrl) == 0) return TRUE;  // a renewal
  }
  strcpy(t.aac[t.u32Count++], pcUrl);
  return TRUE;
}

// "service:a.b" matches "service:a.b" followed by the end, ":" or "://".
bool bTypeMatches(const char* pcType, const char* pcUrl) {
  const size_t n = strlen(pcType);
  return strncmp(pcType, pcUrl, n) == 0 && (pcUrl[n] == '\0' || pcUrl[n] == ':');
}

void vReset() { T_NETUPDATE_SLP_vStandInReset(); }
TEST_RESET(TEST_RESET_LINKS, vReset);

}  // namespace

BOOLEAN T_NETUPDATE_SLP_bRegister(const char* pcUrl, U16) {
  std::lock_guard<std::mutex> g(s_lock);
  if (s_bRefuse || !bAdd(s_Own, pcUrl)) return FALSE;
  ++s_Calls.u32Registered;
  return TRUE;
}

BOOLEAN T_NETUPDATE_SLP_bDeregister(const char* pcUrl) {
  std::lock_guard<std::mutex> g(s_lock);
  for (U32 i = 0; i < s_Own.u32Count; ++i) {
    if (strcmp(s_Own.aac[i], pcUrl) != 0) continue;
    memmove(s_Own.aac[i], s_Own.aac[i + 1], (s_Own.u32Count - i - 1) * sizeof s_Own.aac[0]);
    --s_Own.u32Count;
    ++s_Calls.u32Deregistered;
    return TRUE;
  }
  return FALSE;
}

BOOLEAN T_NETUPDATE_SLP_bFind(const char* pcType, NETUPDATE_SLP_FOUND pfnFound, void* pvCookie) {
  // The answers are copied first: the callback may register or withdraw.
  TABLE found{};
  {
    std::lock_guard<std::mutex> g(s_lock);
    ++s_Calls.u32Searches;
    for (const TABLE* pt : {&s_Own, &s_Peers}) {
      for (U32 i = 0; i < pt->u32Count; ++i) {
        if (bTypeMatches(pcType, pt->aac[i])) (void)bAdd(found, pt->aac[i]);
      }
    }
  }
  for (U32 i = 0; i < found.u32Count; ++i) {
    if (!pfnFound(found.aac[i], pvCookie)) break;
  }
  return TRUE;
}

void T_NETUPDATE_SLP_vStandInAddPeerUrl(const char* pcUrl) {
  std::lock_guard<std::mutex> g(s_lock);
  (void)bAdd(s_Peers, pcUrl);
}

void T_NETUPDATE_SLP_vStandInRefuseRegistrations(BOOLEAN bRefuse) {
  std::lock_guard<std::mutex> g(s_lock);
  s_bRefuse = bRefuse;
}

NETUPDATE_SLP_STANDIN_CALLS T_NETUPDATE_SLP_sStandInCalls() {
  std::lock_guard<std::mutex> g(s_lock);
  NETUPDATE_SLP_STANDIN_CALLS s = s_Calls;
  s.u32Announced = s_Own.u32Count;
  return s;
}

BOOLEAN T_NETUPDATE_SLP_bStandInAnnounced(U32 u32Index, char* pcUrl, size_t nUrl) {
  std::lock_guard<std::mutex> g(s_lock);
  if (u32Index >= s_Own.u32Count || nUrl == 0) return FALSE;
  strncpy(pcUrl, s_Own.aac[u32Index], nUrl - 1);
  pcUrl[nUrl - 1] = '\0';
  return TRUE;
}

void T_NETUPDATE_SLP_vStandInReset() {
  std::lock_guard<std::mutex> g(s_lock);
  s_Own = TABLE{};
  s_Peers = TABLE{};
  s_bRefuse = FALSE;
  s_Calls = NETUPDATE_SLP_STANDIN_CALLS{};
}
