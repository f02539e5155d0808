// The registry of test-only resets: a fixed table filled by the modules'
// static initialisers before main runs (one thread), walked by the test
// support between tests (one thread). No lock: the two never overlap.
#include "l_testreset.h"

namespace {

struct RESET {
  U16 u16Order;
  void (*pfReset)();
  BOOLEAN (*pfStop)();
  const char* pcName;
};

constexpr U32 MAX_RESETS = 192;
constinit RESET s_aResets[MAX_RESETS] = {};
constinit U32 s_u32Resets = 0;
constinit BOOLEAN s_bOverflow = FALSE;

bool bBefore(const RESET& a, const RESET& b) {
  if (a.u16Order != b.u16Order) return a.u16Order < b.u16Order;
  for (const char *pa = a.pcName, *pb = b.pcName;; ++pa, ++pb) {
    if (*pa != *pb || *pa == '\0') return *pa < *pb;
  }
}

BOOLEAN bAdd(const RESET& r) {
  for (U32 i = 0; i < s_u32Resets; ++i) {
    if (s_aResets[i].pfReset == r.pfReset && s_aResets[i].pfStop == r.pfStop) return TRUE;
  }
  if (s_u32Resets == MAX_RESETS) {
    s_bOverflow = TRUE;
    return FALSE;
  }
  // Kept in order as added: the walk needs no sort.
  U32 i = s_u32Resets++;
  for (; i > 0 && bBefore(r, s_aResets[i - 1]); --i) s_aResets[i] = s_aResets[i - 1];
  s_aResets[i] = r;
  return TRUE;
}

}  // namespace

BOOLEAN L_TESTRESET_bAdd(U16 u16Order, void (*pfReset)(), const char* pcName) {
  return bAdd({u16Order, pfReset, nullptr, pcName});
}

BOOLEAN L_TESTRESET_bAddStop(U16 u16Order, BOOLEAN (*pfStop)(), const char* pcName) {
  return bAdd({u16Order, nullptr, pfStop, pcName});
}

BOOLEAN L_TESTRESET_bRunAll(const char** ppcFailed) {
  *ppcFailed = nullptr;
  if (s_bOverflow) {
    *ppcFailed = "the test reset registry (full)";
    return FALSE;
  }
  for (U32 i = 0; i < s_u32Resets; ++i) {
    const RESET& r = s_aResets[i];
    // A failed stop ends the walk where its layer ends.
    if (*ppcFailed != nullptr && r.u16Order / 100 != s_aResets[i - 1].u16Order / 100) return FALSE;
    if (r.pfStop != nullptr) {
      if (!r.pfStop() && *ppcFailed == nullptr) *ppcFailed = r.pcName;
    } else {
      r.pfReset();
    }
  }
  return *ppcFailed == nullptr ? TRUE : FALSE;
}
