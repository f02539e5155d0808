// STAND-IN support: a table of 128 functions, each with its count and last
// arguments; names are compared as text, so every stand-in passes a literal.
#include "nav/t_nav_standin_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

struct ENTRY {
  const char* pcFunction;
  U32 u32Calls;
  char acArgs[64];
};

constexpr U32 ENTRIES = 128;
std::mutex s_Lock;
ENTRY s_aEntries[ENTRIES];
U32 s_u32Used = 0;

// The function's entry, made when new; null when the table is full.
ENTRY* pFind(const char* pcFunction, bool bMake) {
  for (U32 i = 0; i < s_u32Used; ++i) {
    if (std::strcmp(s_aEntries[i].pcFunction, pcFunction) == 0) return &s_aEntries[i];
  }
  if (!bMake || s_u32Used == ENTRIES) return nullptr;
  ENTRY* p = &s_aEntries[s_u32Used++];
  *p = ENTRY{pcFunction, 0, {}};
  return p;
}

}  // namespace

void T_NAV_STANDIN_vNote(const char* pcFunction, const char* pcArgs) {
  std::lock_guard<std::mutex> guard(s_Lock);
  ENTRY* p = pFind(pcFunction, true);
  if (p == nullptr) return;
  ++p->u32Calls;
  std::snprintf(p->acArgs, sizeof p->acArgs, "%s", pcArgs != nullptr ? pcArgs : "");
}

void T_NAV_STANDIN_vNotef(const char* pcFunction, const char* pcFormat, ...) {
  char ac[64];
  va_list ap;
  va_start(ap, pcFormat);
  std::vsnprintf(ac, sizeof ac, pcFormat, ap);
  va_end(ap);
  T_NAV_STANDIN_vNote(pcFunction, ac);
}

U32 T_NAV_STANDIN_u32Calls(const char* pcFunction) {
  std::lock_guard<std::mutex> guard(s_Lock);
  const ENTRY* p = pFind(pcFunction, false);
  return p != nullptr ? p->u32Calls : 0;
}

const char* T_NAV_STANDIN_pcLastArgs(const char* pcFunction) {
  std::lock_guard<std::mutex> guard(s_Lock);
  const ENTRY* p = pFind(pcFunction, false);
  return p != nullptr ? p->acArgs : "";
}

void T_NAV_STANDIN_vReset() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_u32Used = 0;
}
