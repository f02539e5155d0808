// libFuzzer target: contour-text files of a lake-chart card. The input holds
// three sections separated by lines "@@": sub-files A and B and their
// sub-file index; the card has the demonstration card's three grids. The
// labels of images over the whole card and a part of it are walked,
// gathered and passed through the nearby-label filter. Whatever the files
// hold, every label has one to four characters and is terminated, the walks
// end, and closing the card gives back every block of the engine heap.
#include <cstring>

#include "lake_fuzz_support.h"
#include "lakechart/fnw_objtext.h"

namespace {

constexpr S32 E0 = 455000, N0 = 4980000;
constexpr S32 MAX_BLOCKS = 100000;

void vLabel(void* pv, const char* pcDigits, S32 s32Length, S32 x, S32 y, S32, S32, CL_BOOL bNoFilter) {
  if (s32Length < 1 || s32Length > FNW_LABEL_CHARS || pcDigits[s32Length] != '\0') abort();
  if (!bNoFilter) (void)FilterNearbyText(pcDigits[0], x, y);
  ++*static_cast<S32*>(pv);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  FUZZ_vClearDir(lakefuzz::sFolder());
  lakefuzz::vWriteCard(lakefuzz::sFolder(), 'D', 1,
                       {lakefuzz::GRID{1, E0, N0, 2048, 2, 2, 128.0}, lakefuzz::GRID{2, E0, N0, 1024, 4, 3, 64.0},
                        lakefuzz::GRID{3, E0, N0, 512, 8, 6, 32.0}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::vector<std::string_view> parts = FUZZ_vSplit(pu8Data, nSize, "\n@@\n", 3);
  const std::string& sFolder = lakefuzz::sFolder();
  (void)FUZZ_bWriteFile(sFolder + "mnctextA.bin", parts[0]);
  (void)FUZZ_bWriteFile(sFolder + "mnctextB.bin", parts[1]);
  (void)FUZZ_bWriteFile(sFolder + "mnctextX.bin", parts[2]);
  if (FnwToCorvaneInit(sFolder.c_str(), nullptr) != 15) abort();
  struct IMAGE {
    S32 w, h, x, y;
    double dScale;
  };
  for (const IMAGE& im : {IMAGE{2048, 2048, E0 + 2048, N0 + 1536, 2.0}, IMAGE{300, 200, E0 + 700, N0 + 500, 1.0}}) {
    for (S32 s32Letter = 'A'; s32Letter <= MaxSubFileID; ++s32Letter) {
      U8 u8Letter = static_cast<U8>(s32Letter);
      CorvaneImageBounds = FnwImageWindow(im.w, im.h, im.x, im.y, im.dScale);
      if (!ImageBoundsInFileBounds(FNW_CONTOUR_TEXT_GRID, &u8Letter)) {
        s32Letter = u8Letter;
        continue;
      }
      FNW_CELL_WALK walk;
      (void)GetFnwCTextInit(im.w, im.h, im.x, im.y, im.dScale, &walk, u8Letter);
      S32 s32Blocks = 0, s32Labels = 0;
      while (ContourTextBlock* p = GetFnwCTextTile(&walk)) {
        if (p->s32Count < 0 || ++s32Blocks > MAX_BLOCKS) abort();
        FnwDrawContourTextBlock(p, vLabel, &s32Labels);
        cl_free(p);
      }
      if (nTextInImage > FNW_MAX_LABELS_IN_IMAGE || nTextInImage > s32Labels) abort();
      GetFnwCTextTerminate();
    }
  }
  lakefuzz::vCloseAndCheck();
  return 0;
}
