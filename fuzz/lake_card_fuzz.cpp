// libFuzzer target: the lake-chart engine start on a card folder whose
// set-up file, grid definitions and tuning file come from the input, three
// sections separated by a line "@@". Whatever they hold, the start either
// refuses the card or opens it with at most 18 sound grids and a zone of 1
// to 60; the card name is always terminated, and the close gives back every
// block of the engine heap.
#include <cstring>

#include "lake_fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::vector<std::string_view> parts = FUZZ_vSplit(pu8Data, nSize, "\n@@\n", 3);
  const std::string& sFolder = lakefuzz::sFolder();
  FUZZ_vClearDir(sFolder);
  (void)FUZZ_bWriteFile(sFolder + "setup.bin", parts[0]);
  // The grid file goes under the prefix the set-up file names.
  std::string sPrefix = "mn";
  if (parts[0].size() >= 10) sPrefix.assign(parts[0].substr(8, 2));
  for (char& c : sPrefix) {
    if (c == '/' || c == '\0') c = '_';
  }
  (void)FUZZ_bWriteFile(sFolder + sPrefix + "grddef.bin", parts[1]);
  if (!parts[2].empty()) (void)FUZZ_bWriteFile(sFolder + "CorvaneParm.txt", parts[2]);

  char acName[FNW_CARD_NAME_SIZE];
  memset(acName, 'x', sizeof acName);
  const S32 s32Zone = FnwToCorvaneInit(sFolder.c_str(), acName);
  if (strnlen(acName, sizeof acName) == sizeof acName) abort();
  if (s32Zone != 0) {
    if (s32Zone < 1 || s32Zone > 60 || NumGrids < 1 || NumGrids > FNW_MAX_GRIDS) abort();
    for (S32 i = 0; i < NumGrids; ++i) {
      SetGridVals(i);
      if (nGridCol < 0 || nGridRow < 0) abort();
    }
  } else if (NumGrids != 0) {
    abort();
  }
  char acText[5];
  (void)FnwGetCardName(sFolder.c_str(), acText, sizeof acText);
  if (strnlen(acText, sizeof acText) == sizeof acText) abort();
  lakefuzz::vCloseAndCheck();
  return 0;
}
