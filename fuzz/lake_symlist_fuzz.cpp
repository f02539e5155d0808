// libFuzzer target: the symbol depth list of a lake-chart card and the depth
// colours and texts made from it. The input holds four sections separated
// by lines "@@": symls2.bin, symlst.bin, a tile palette of up to 256
// entries, and display options. The card start loads the list; a palette
// is converted under the options and the depth text of every entry asked
// for. Whatever the files hold, the list never holds more than its table,
// nothing is read or written past a palette or text, and the close gives
// back every block of the engine heap.
#include <algorithm>
#include <cstring>

#include "lake_fuzz_support.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_depth.h"
#include "lakechart/fnw_objects.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  FUZZ_vClearDir(lakefuzz::sFolder());
  lakefuzz::vWriteCard(lakefuzz::sFolder(), 'A', 0, {lakefuzz::GRID{1, 450000, 4980000, 1024, 2, 2, 4.0}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::vector<std::string_view> parts = FUZZ_vSplit(pu8Data, nSize, "\n@@\n", 4);
  const std::string& sFolder = lakefuzz::sFolder();
  FUZZ_vRemoveTree(sFolder + "mnsymls2.bin");
  FUZZ_vRemoveTree(sFolder + "mnsymlst.bin");
  if (!parts[0].empty()) (void)FUZZ_bWriteFile(sFolder + "mnsymls2.bin", parts[0]);
  if (!parts[1].empty()) (void)FUZZ_bWriteFile(sFolder + "mnsymlst.bin", parts[1]);
  if (FnwToCorvaneInit(sFolder.c_str(), nullptr) != 15) abort();
  if (SymDepMaxSym >= SymDepMinSym && SymDepMaxSym - SymDepMinSym >= FNW_SYMDEP_SIZE) abort();

  // Options from the fourth section, a byte each.
  S8 as8[9] = {};
  std::copy_n(parts[3].begin(), std::min(parts[3].size(), sizeof as8), as8);
  SetShowDepthColors(as8[0]);
  SetShowContourLines(as8[1]);
  SetHighlightDepth(as8[2]);
  HighlightDepthRange = as8[3];
  ShowHazardAreas = as8[4] & 1;
  HazardDepth = as8[5];
  DepthOffset = as8[6] * 1000;
  ClSetLayerType(as8[7] & 3);
  SetOverlayInProgressFenwater(as8[8] & 1);

  FNW_TILE sTile{};
  std::copy_n(parts[2].begin(), std::min(parts[2].size(), sizeof sTile.au8Palette), &sTile.au8Palette[0][0]);
  U8 au8Pixels[256];
  for (S32 i = 0; i < 256; ++i) au8Pixels[i] = static_cast<U8>(i);
  sTile.s32TileWidth = sTile.s32TileHeight = 16;
  sTile.pu8Pixels = au8Pixels;
  sTile.s32PaletteInUse = 256;
  for (S32 i = 0; i < 256; ++i) {
    char ac[FNW_DEPTH_TEXT_SIZE + 1];
    ac[FNW_DEPTH_TEXT_SIZE] = 'x';
    U8 au8Entry[4];
    const S32 r = GetTileElevAtPoint(i % 16, i / 16, &sTile, au8Entry, ac);
    if (r < 0 || r > 2 || ac[FNW_DEPTH_TEXT_SIZE] != 'x' || strnlen(ac, FNW_DEPTH_TEXT_SIZE) == FNW_DEPTH_TEXT_SIZE) {
      abort();
    }
  }
  (void)ConvertCorvaneColors(as8[0] & 0x7F, sTile.au8Palette);
  (void)ConvertCorvaneColors(256, sTile.au8Palette);
  (void)DepthColor(as8[1] * 100000, as8[2] * 100000, as8[3], as8[4], as8[5]);
  (void)ColorOfDepth(as8[6] * 1000000);
  lakefuzz::vCloseAndCheck();
  return 0;
}
