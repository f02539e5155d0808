// libFuzzer target: tile files of a lake-chart card. The input holds two
// sections separated by a line "@@": a tile file (trailer, index levels,
// records) and the grid's sub-file index; they become sub-file A of a card
// whose one grid has 4 x 4 cells of 16-pixel tiles. Every cell (and a few
// outside the grid) is fetched, with and without the tile cache, and the
// index is searched for each through the read buffer; the input is also
// decoded as a run-length code on its own. Whatever the files hold, nothing
// is read or written past a buffer, a decoded tile is a whole image, and
// the close gives every block of the engine heap back.
#include <cstring>

#include "lake_fuzz_support.h"
#include "lakechart/cl_fs.h"
#include "lakechart/fnw_tile.h"

namespace {

void vCheck(const FNW_TILE* p) {
  if (p == nullptr) return;
  if (p->s32ImageSize != FNW_PIXEL_OFFSET + p->s32TileWidth * p->s32TileHeight || p->s32PaletteInUse < 3 ||
      p->s32PaletteInUse > 256 || p->pu8Pixels != p->pu8Image + FNW_PIXEL_OFFSET) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  FUZZ_vClearDir(lakefuzz::sFolder());
  // Sub-files A and B of one grid of 4 x 4 cells.
  lakefuzz::vWriteCard(lakefuzz::sFolder(), 'B', 7, {lakefuzz::GRID{7, 450000, 4980000, 2048, 4, 4, 128.0}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::vector<std::string_view> parts = FUZZ_vSplit(pu8Data, nSize, "\n@@\n", 2);
  const std::string& sFolder = lakefuzz::sFolder();
  (void)FUZZ_bWriteFile(sFolder + "mn7A.bin", parts[0]);
  (void)FUZZ_bWriteFile(sFolder + "mn7X.bin", parts[1]);
  if (FnwToCorvaneInit(sFolder.c_str(), nullptr) != 15) abort();
  CorvaneImageBounds = FNW_BOUNDS{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF};
  for (S32 s32Cell = -1; s32Cell <= 17; ++s32Cell) {
    S32 s32Error = -1;
    FNW_TILE* p = GetFnwImageTileFromScaleAndID(0, s32Cell, nullptr, &s32Error, FALSE);
    vCheck(p);
    if ((p == nullptr) == (s32Error == 0)) abort();
    if (p != nullptr) cl_free(p);
    vCheck(GetFnwImageTileFromScaleAndID(0, s32Cell, nullptr, &s32Error, TRUE));
  }
  // The index search alone, through the read buffer.
  FILE* pf = db_fopen2((sFolder + "mn7A.bin").c_str(), "rb");
  FNW_TRAILER t;
  if (pf != nullptr && FnwReadTrailer(pf, &t)) {
    for (S32 s32Cell = 0; s32Cell < 16; ++s32Cell) {
      FNW_CELL_RECORD r;
      if (FnwFindCell(pf, t, s32Cell, &r) == FNW_FIND::FOUND && r.s32Length < 0) abort();
    }
  }
  if (pf != nullptr) db_fclose(pf);
  static U8 s_au8Out[300];
  (void)DeCompressByteArray(pu8Data, static_cast<S32>(nSize), s_au8Out, 256);
  if (s_au8Out[256] != 0) abort();
  lakefuzz::vCloseAndCheck();
  return 0;
}
