// libFuzzer target: objlst.txt, the symbol names of a lake-chart card. The
// input is the file; names are asked for symbols of every sign and size
// into buffers from one byte up. Whatever the file holds, a name is always
// terminated within its buffer and nothing is written past it.
#include <climits>
#include <cstring>
#include <iterator>

#include "lake_fuzz_support.h"
#include "lakechart/fnw_objects.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  FUZZ_vClearDir(lakefuzz::sFolder());
  lakefuzz::vWriteCard(lakefuzz::sFolder(), 'A', 1, {lakefuzz::GRID{1, 450000, 4980000, 1024, 2, 2, 4.0}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::string& sFolder = lakefuzz::sFolder();
  (void)FUZZ_bWriteFile(sFolder + "mnobjlst.txt", std::string_view(reinterpret_cast<const char*>(pu8Data), nSize));
  if (FnwToCorvaneInit(sFolder.c_str(), nullptr) != 15) abort();
  // Each symbol with two of the buffer sizes, so that every size meets
  // short and long keys.
  constexpr S32 SIZES[] = {1, 2, 16, 1100};
  constexpr S32 SYMBOLS[] = {INT_MIN, -1, 0, 1, 7, 12, 99, INT_MAX};
  for (size_t i = 0; i < std::size(SYMBOLS); ++i) {
    const S32 s32Symbol = SYMBOLS[i];
    for (const S32 s32Size : {SIZES[i % 4], SIZES[(i + 1) % 4]}) {
      char ac[1101];
      memset(ac, 'x', sizeof ac);
      const CL_BOOL bFound = FnwGetObjectNameFromID(s32Symbol, ac, s32Size);
      if (strnlen(ac, static_cast<size_t>(s32Size)) == static_cast<size_t>(s32Size) ||
          (s32Size < 1101 && ac[s32Size] != 'x') || (!bFound && ac[0] != '\0')) {
        abort();
      }
    }
  }
  lakefuzz::vCloseAndCheck();
  return 0;
}
