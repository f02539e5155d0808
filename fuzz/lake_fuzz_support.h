// Shared set-up of the lake-chart engine targets: the engine heap (a static
// block given once), a private card folder, and the check that a card's
// start and close give every block of the heap back.
#pragma once

#include <cstdlib>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_card.h"
#include "runtime/l_options.h"

namespace lakefuzz {

// The engine heap of the target, set once; a second call does nothing.
inline void vInit() {
  static U8* s_pu8Heap = nullptr;
  if (s_pu8Heap != nullptr) return;
  opt_nolog = TRUE;
  constexpr S32 BYTES = 8 * 1024 * 1024;
  s_pu8Heap = static_cast<U8*>(aligned_alloc(8, BYTES));
  if (s_pu8Heap == nullptr || !ClSetHeap(s_pu8Heap, BYTES)) abort();
  ClHeapSetDumpPause(0);
}

// The card folder of the process, ending with '/'.
inline const std::string& sFolder() {
  static const std::string s_sFolder = FUZZ_sTempDir() + "/card/";
  return s_sFolder;
}

// Closes the card; every block must be back.
inline void vCloseAndCheck() {
  FnwToCorvaneClose();
  if (ClHeapUnitsInUse() != 0) {
    fprintf(stderr, "engine heap: %d units still in use after the card closed\n", ClHeapUnitsInUse());
    abort();
  }
}

}  // namespace lakefuzz
