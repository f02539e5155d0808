// Writes the seed corpus of the settings fuzz target from stores made by the
// settings file layer itself, so the seeds follow its format: a sound store
// with data blocks, a store of an older format and a store with every slot
// set. Each is written in the target's chunk form (see settings_fuzz.cpp),
// runs of equal 4-byte words as one repeated chunk.
//   build/fuzz/settings_seed fuzz/corpus/settings
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "runtime/h_nvram.h"
#include "runtime/l_options.h"
#include "runtime/t_nvram.h"

namespace {

void vChunk(std::string* ps, U32 u32File, U32 u32Repeat, const char* pc, size_t n) {
  const U8 head[5] = {static_cast<U8>(u32File), static_cast<U8>(u32Repeat), static_cast<U8>(u32Repeat >> 8),
                      static_cast<U8>(n), static_cast<U8>(n >> 8)};
  ps->append(reinterpret_cast<const char*>(head), sizeof head);
  ps->append(pc, n);
}

// The four files of the store as chunks.
std::string sEncodeStore() {
  std::string s;
  for (U32 f = 0; f < nfCOUNT; ++f) {
    std::ifstream in(H_NVRAM_pcFilePath(f), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t i = 0;
    while (i + 4 <= bytes.size()) {
      U32 u32Repeat = 1;
      while (u32Repeat < 65535 && i + 4 * (u32Repeat + 1) <= bytes.size() &&
             bytes.compare(i + 4 * u32Repeat, 4, bytes, i, 4) == 0) {
        ++u32Repeat;
      }
      vChunk(&s, f, u32Repeat, bytes.data() + i, 4);
      i += 4 * u32Repeat;
    }
    if (i < bytes.size()) vChunk(&s, f, 1, bytes.data() + i, bytes.size() - i);
  }
  return s;
}

void vStage(const char* pcKey, U32 u32Value) {
  NVR_ENTRY e{H_DATABASE_fcidFromText(pcKey), {}};
  e.data.u32Val = u32Value;
  if (!H_NVRAM_bStageFCID(&e)) abort();
}

void vWrite(const std::string& sDir, const char* pcName) {
  if (!H_NVRAM_bCommit() || !FUZZ_bWriteFile(sDir + "/" + pcName, sEncodeStore())) abort();
  (void)H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 1;
  }
  opt_nolog = TRUE;
  setenv("TOLVEX_CWD", (FUZZ_sTempDir() + "/base").c_str(), 1);
  (void)H_NVRAM_eInit();

  vStage("NVER", NVR_VERSION);
  vStage("SFVR", 7);
  vStage("SMDL", 3);
  SONAR_DATA_BLOCK sonar{};
  PERSONALIZATION_DATA_BLOCK personal{};
  for (U16 i = 0; i < 126; ++i) sonar.au16Data[i] = personal.au16Data[i] = static_cast<U16>(i * 257);
  if (!H_NVRAM_bWriteSonarData(&sonar) || !H_NVRAM_bWritePersonalizationData(&personal)) abort();
  vWrite(argv[1], "valid");

  vStage("NVER", NVR_VERSION - 1);
  vStage("SMDL", 3);
  vWrite(argv[1], "old_format");

  for (U32 s = 0; s < NVR_S_SLOTS; ++s) {
    NVR_ENTRY e{H_NVRAM_fcidKeyOfSlot(s), {}};
    e.data.u32Val = 1;
    if (!H_NVRAM_bStageFCID(&e)) abort();
  }
  vStage("NVER", NVR_VERSION);
  vWrite(argv[1], "every_slot");
  return 0;
}
