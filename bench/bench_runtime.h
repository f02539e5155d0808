// What the benchmarks share: the runtime's pools and settings, started once
// per binary, and a host root of their own with slot 0's chart folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/l_types.h"

// The pools and the settings database, once per binary, with the log quiet.
inline void BENCH_vStartRuntime() {
  static const bool s_bStarted = [] {
    opt_nolog = TRUE;
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    return true;
  }();
  (void)s_bStarted;
}

// A new host root under /tmp, made the unit's (TOLVEX_HOST_ROOT), with card
// slot 0's chart folder in it; the folder, ending in '/'. Aborts on failure:
// a benchmark without its scene measures nothing.
inline std::string BENCH_sNewChartFolder(std::string* psRoot) {
  char ac[] = "/tmp/tolvex-bench-XXXXXX";
  if (mkdtemp(ac) == nullptr) std::abort();
  *psRoot = ac;
  if (setenv("TOLVEX_HOST_ROOT", ac, 1) != 0) std::abort();
  const std::string sFolder = *psRoot + "/mnt/mmc0/VUVEDADI/CHARTS/";
  std::filesystem::create_directories(sFolder);
  return sFolder;
}

// Writes the bytes as a whole file; aborts on failure.
inline void BENCH_vWriteFile(const std::string& sPath, const std::vector<U8>& bytes) {
  FILE* pf = std::fopen(sPath.c_str(), "wb");
  if (pf == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), pf) != bytes.size()) std::abort();
  std::fclose(pf);
}
