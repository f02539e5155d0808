// libFuzzer target: the settings files as the settings-file task loads them
// at start. The input describes the files of a private base folder
// (TOLVEX_CWD) as chunks, each appended to one file:
//   file index (1 byte, modulo the number of files), repeat count (2 bytes,
//   little-endian, 0 counts as 1), length n (2 bytes), then n bytes
// so that a short input can describe the full-size entries file (the seeds
// of sound stores come from build/fuzz/settings_seed). The task's
// start then loads the store into a fresh settings database and the two data
// blocks are read as other tasks ask for them; the input must neither end the
// unit (a fatal error resets it) nor leak a pool block.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mem.h"
#include "runtime/l_options.h"
#include "runtime/t_nvram.h"

namespace {

constexpr size_t MAX_FILE = 256 * 1024;

std::string s_sBase;

// Free blocks of every pool, weighted so that a leak in any pool shows.
S64 s64FreeBlocks() {
  S64 n = 0;
  for (U32 i = 1; i <= H_MEMORY_NUM_POOLS; ++i) n += L_MEM_s32Available(H_MEMORY_sPoolMap(i)) * static_cast<S64>(i * 1000003);
  return n;
}

void vWriteFiles(const U8* data, size_t size) {
  std::string asFiles[nfCOUNT];
  size_t i = 0;
  while (size - i >= 5) {
    const U32 u32File = data[i] % nfCOUNT;
    U32 u32Repeat = data[i + 1] | (data[i + 2] << 8);
    const size_t n = data[i + 3] | (data[i + 4] << 8);
    i += 5;
    const std::string_view chunk(reinterpret_cast<const char*>(data + i), n < size - i ? n : size - i);
    i += chunk.size();
    if (u32Repeat == 0) u32Repeat = 1;
    std::string& s = asFiles[u32File];
    for (U32 r = 0; r < u32Repeat && s.size() + chunk.size() <= MAX_FILE && !chunk.empty(); ++r) s.append(chunk);
  }
  for (U32 f = 0; f < nfCOUNT; ++f) {
    if (!asFiles[f].empty()) (void)FUZZ_bWriteFile(H_NVRAM_pcFilePath(f), asFiles[f]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  s_sBase = FUZZ_sTempDir() + "/base";
  setenv("TOLVEX_CWD", s_sBase.c_str(), 1);
  H_MEMORY_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size) {
  FUZZ_vClearDir(s_sBase);
  vWriteFiles(data, size);
  H_DATABASE_vInit();
  const S64 s64Before = s64FreeBlocks();

  T_NVRAM_vStart();
  // The two data blocks as other tasks ask for them.
  SONAR_DATA_BLOCK sonar;
  MSG_READ_SONAR_DATA readSonar{};
  readSonar.Header.Cmd = CMD_ID_READ_SONAR_DATA;
  readSonar.pSonarData = &sonar;
  T_NVRAM_vHandleMessage(&readSonar.Header);
  PERSONALIZATION_DATA_BLOCK personal;
  MSG_READ_PERSONALIZED readPersonal{};
  readPersonal.Header.Cmd = CMD_ID_READ_PERSONALIZED;
  readPersonal.pPersonData = &personal;
  T_NVRAM_vHandleMessage(&readPersonal.Header);

  GENERIC_MESSAGE shutdown{};
  shutdown.Cmd = CMD_ID_SHUTDOWN;
  T_NVRAM_vHandleMessage(&shutdown);

  // What the database sent the task, and its subscriptions, go before the
  // next input's fresh database.
  while (void* pv = L_MBOX_Receive(M_NVRAM)) H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
  for (const FOURCHARID id : g_afcidUnitHeader) {
    if (id != NVR_EMPTY_HEADER) H_DATABASE_vUnregisterMailbox(id, M_NVRAM);
  }
  if (s64FreeBlocks() != s64Before) __builtin_trap();  // a pool block leaked
  return 0;
}
