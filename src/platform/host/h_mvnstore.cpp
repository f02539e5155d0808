// Host stand-in of the internal map storage: one image file under the host
// root. Used only by provisioning, from the card task's thread.
#include "h_mvnstore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "h_hostpath.h"
#include "runtime/l_fs.h"
#include "runtime/l_testreset.h"

namespace {

FILE* s_pStore = nullptr;
U64 s_u64Capacity = 0;  // 0: no limit
U64 s_u64Written = 0;   // since the storage was opened for writing

bool bPath(const char* pcBoard, char* pcOut, size_t nOut) {
  return H_HOSTPATH_pcRoot()[0] != '\0' && H_HOSTPATH_pcResolve(pcBoard, pcOut, nOut) != nullptr;
}

}  // namespace

BOOLEAN H_MVNSTORE_bOpen(BOOLEAN bWrite) {
  char ac[512];
  if (s_pStore != nullptr || !bPath("/dev/mmcblk0", ac, sizeof ac)) return FALSE;
  s_pStore = fopen(ac, bWrite ? "wb" : "rb");
  s_u64Written = 0;
  return s_pStore != nullptr ? TRUE : FALSE;
}

int H_MVNSTORE_nRead(void* pvDest, int numBytes) {
  if (s_pStore == nullptr || pvDest == nullptr || numBytes <= 0) return 0;
  return static_cast<int>(fread(pvDest, 1, static_cast<size_t>(numBytes), s_pStore));
}

int H_MVNSTORE_nWrite(const void* pvSource, int numBytes) {
  if (s_pStore == nullptr || pvSource == nullptr || numBytes <= 0) return 0;
  U64 u64Want = static_cast<U64>(numBytes);
  if (s_u64Capacity != 0) u64Want = std::min(u64Want, s_u64Capacity - std::min(s_u64Capacity, s_u64Written));
  const size_t n = fwrite(pvSource, 1, static_cast<size_t>(u64Want), s_pStore);
  s_u64Written += n;
  return static_cast<int>(n);
}

BOOLEAN H_MVNSTORE_bClose() {
  if (s_pStore == nullptr) return FALSE;
  const int n = LS_fclose(s_pStore);
  s_pStore = nullptr;
  return n == 0 ? TRUE : FALSE;
}

BOOLEAN H_MVNSTORE_bPublishSignature(const char* pcSignature) {
  char ac[512];
  if (pcSignature == nullptr || !bPath("/usr/tolvex/movinand.sig", ac, sizeof ac)) return FALSE;
  FILE* pf = fopen(ac, "wb");
  if (pf == nullptr) return FALSE;
  const size_t n = strlen(pcSignature);
  const bool bOk = fwrite(pcSignature, 1, n, pf) == n;
  return LS_fclose(pf) == 0 && bOk ? TRUE : FALSE;
}

void H_MVNSTORE_vSetCapacity(U64 u64Bytes) { s_u64Capacity = u64Bytes; }

// Test support: the storage closed, its real size reported again.
void H_MVNSTORE_vTestReset() {
  if (s_pStore != nullptr) (void)fclose(s_pStore);
  s_pStore = nullptr;
  s_u64Capacity = 0;
}
TEST_RESET(TEST_RESET_PLATFORM + 15, H_MVNSTORE_vTestReset);
