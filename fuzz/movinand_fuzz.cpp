// libFuzzer target: the map-storage script movinand.inf of an inserted card,
// read through the card task's entry into provisioning. The input holds three
// sections separated by a line "--": the script, the storage's signature file
// movinand.sig (absent when empty) and a card file image.bin. They are laid
// out in a private card folder (slot 0 under TOLVEX_HOST_ROOT) and base folder
// (TOLVEX_CWD); the unit's take-over, pauses and restart are replaced by
// nothing, so a script that acts runs its method to the outcome and returns.
// The parser's result must be well formed, and no pool block may leak.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/u_movinand.h"
#include "runtime/h_memory.h"
#include "runtime/l_mem.h"
#include "runtime/l_options.h"

namespace {

std::string s_sRoot;
std::string s_sBase;

S64 s64FreeBlocks() {
  S64 n = 0;
  for (U32 i = 1; i <= H_MEMORY_NUM_POOLS; ++i) n += L_MEM_s32Available(H_MEMORY_sPoolMap(i)) * static_cast<S64>(i * 1000003);
  return n;
}

bool bTrimmed(const char* pc) {
  const size_t n = strlen(pc);
  return n > 0 && pc[0] != ' ' && pc[0] != '\t' && pc[n - 1] != ' ' && pc[n - 1] != '\t';
}

void vNothing() {}
void vNoClick(BOOLEAN) {}
void vNoSleep(U32) {}
void vNoFinish(MOVINAND_METHOD) {}
const U_MOVINAND_UNIT s_Unit = {vNothing, vNothing, vNoClick, vNoSleep, vNoFinish};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  s_sRoot = FUZZ_sTempDir() + "/root";
  s_sBase = FUZZ_sTempDir() + "/base";
  setenv("TOLVEX_HOST_ROOT", s_sRoot.c_str(), 1);
  setenv("TOLVEX_CWD", s_sBase.c_str(), 1);
  H_MEMORY_vInit();
  U_MOVINAND_vSetUnit(&s_Unit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = FUZZ_vSplit(data, size, "\n--\n", 3);
  const S64 s64Before = s64FreeBlocks();

  // The parser on its own: a valid script has three non-empty trimmed values.
  MOVINAND_INF_DATA d;
  if (U_MOVINAND_bParseMovinandText(parts[0].data(), parts[0].size(), &d)) {
    if (!bTrimmed(d.pFileName) || !bTrimmed(d.pSignature)) __builtin_trap();
    if (d.eMethod < MOVINAND_METHOD_COPY || d.eMethod > MOVINAND_METHOD_IMAGE) __builtin_trap();
    H_MEMORY_vFree(d.pFileName);
    H_MEMORY_vFree(d.pSignature);
  } else if (d.pFileName != nullptr || d.pSignature != nullptr) {
    __builtin_trap();  // a refused script holds nothing
  }

  // The card as the card task hands it over.
  FUZZ_vClearDir(s_sRoot);
  FUZZ_vClearDir(s_sBase);
  const std::string sCard = s_sRoot + "/mnt/mmc0";
  (void)FUZZ_bWriteFile(sCard + "/movinand.inf", parts[0]);
  if (!parts[1].empty()) (void)FUZZ_bWriteFile(s_sBase + "/movinand.sig", parts[1]);
  (void)FUZZ_bWriteFile(sCard + "/image.bin", parts[2]);
  (void)FUZZ_bWriteFile(sCard + "/maps/chart.dat", "chart");
  (void)FUZZ_bWriteFile(s_sBase + "/chart.dat", "chart");
  (void)U_MOVINAND_bUpdateMoviNAND(0);

  if (s64FreeBlocks() != s64Before) __builtin_trap();  // a pool block leaked
  return 0;
}
