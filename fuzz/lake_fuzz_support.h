// Shared set-up of the lake-chart engine targets: the engine heap (a static
// block given once), a private card folder, and the check that a card's
// start and close give every block of the heap back.
#pragma once

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <initializer_list>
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

// One grid of a card: square cells from a south-west corner.
struct GRID {
  S32 s32Id;
  S32 s32MinX;
  S32 s32MinY;
  S32 s32Cell;  // metres
  S32 s32Cols;
  S32 s32Rows;
  double dResolution;
};

inline void vPut32(std::string* p, S32 s32) {
  for (int i = 0; i < 4; ++i) p->push_back(static_cast<char>(static_cast<U32>(s32) >> (8 * i)));
}

// A card's set-up file (zone 15, prefix mn, the highest sub-file letter and
// the first depth layer given) and its grid definitions.
inline void vWriteCard(const std::string& sFolder, U8 u8LastLetter, S32 s32MaxDepthLayer,
                       std::initializer_list<GRID> grids) {
  std::string setup;
  vPut32(&setup, 15);
  vPut32(&setup, s32MaxDepthLayer);
  setup += "mn";
  setup.push_back(static_cast<char>(u8LastLetter));
  setup.push_back('\0');
  setup += std::string("FUZZ", 4) + std::string(8, '\0');
  std::string grid;
  vPut32(&grid, static_cast<S32>(grids.size()));
  for (const GRID& g : grids) {
    for (S32 s32 : {g.s32Id, g.s32MinX, g.s32MinY, g.s32MinX + g.s32Cols * g.s32Cell,
                    g.s32MinY + g.s32Rows * g.s32Cell, g.s32Cell, g.s32Cell, g.s32Cols, g.s32Rows}) {
      vPut32(&grid, s32);
    }
    U64 u;
    memcpy(&u, &g.dResolution, sizeof u);
    for (int i = 0; i < 8; ++i) grid.push_back(static_cast<char>(u >> (8 * i)));
  }
  vPut32(&grid, 0);
  vPut32(&grid, 0);
  (void)FUZZ_bWriteFile(sFolder + "setup.bin", setup);
  (void)FUZZ_bWriteFile(sFolder + "mngrddef.bin", grid);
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
