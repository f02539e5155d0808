// libFuzzer target for the bodies of the waypoint-sharing messages another
// unit sends: the first byte picks the request or the slice, the rest is the
// encoded body. Every body decodes without fault or is refused leaving
// nothing behind; a slice that passes the check names slots inside the table
// and, for an add or an edit, carries every record it counts, each of which
// is read here so a short array would be caught.
#include <cstdlib>
#include <cstring>

#include "nav/t_nav_share_msg.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"

namespace {

void vCheckSlice(const NAV_WAYPOINT_ARRAY_SLICE* p) {
  if (!T_NAV_SHARE_bSliceFits(p)) return;
  if (p->s32FirstIndex < 0 || p->s32Count < 0 ||
      static_cast<S64>(p->s32FirstIndex) + p->s32Count > static_cast<S64>(NAV_WAYPOINT_SLOTS)) {
    abort();
  }
  if (p->s32Operation == NAV_NETWORK_OP_DELETE && p->records.nMembers == 0) return;
  if (p->records.nMembers != p->s32Count) abort();
  const auto* pRecords = static_cast<const WAYPOINT*>(p->records.pData);
  volatile U32 u32Sum = 0;
  for (S32 i = 0; i < p->s32Count; ++i) u32Sum = u32Sum + pRecords[i].u8Status + pRecords[i].sName[11];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size) {
  if (size < 1) return 0;
  const G_DATA_TYPE* p = (data[0] & 1) != 0 ? &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE : &DT_NAV_REQUEST_DATA;
  // An exactly sized copy: any read past the end is caught.
  const size_t n = size - 1;
  U8* pu8 = new U8[n ? n : 1];
  memcpy(pu8, data + 1, n);
  void* pv = nullptr;
  int nRemaining = static_cast<int>(n), nSize = 0;
  const int r = p->pfDeserialize(&pv, pu8, &nRemaining, &nSize, p);
  if (r >= 0) {
    if (p == &DT_DYNAMIC_WAYPOINT_ARRAY_SLICE) vCheckSlice(static_cast<const NAV_WAYPOINT_ARRAY_SLICE*>(pv));
    (void)p->pfDeallocate(pv, TRUE, p);
  } else if (pv != nullptr) {
    abort();  // a failed decode leaves nothing behind
  }
  delete[] pu8;
  return 0;
}
