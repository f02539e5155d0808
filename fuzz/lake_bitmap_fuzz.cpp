// libFuzzer target: BmLoad of a bitmap file from a card (map symbols). The
// input is the file. Whatever it holds, the load succeeds with an 8-bit
// image of at most 256 colours whose pixels all lie in the engine heap, or
// fails with error 11 or 12 holding no pixels; the heap is whole afterwards.
#include "lake_fuzz_support.h"
#include "lakechart/cl_bitmap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::string sPath = FUZZ_sTempDir() + "/symbol.bmp";
  (void)FUZZ_bWriteFile(sPath, std::string_view(reinterpret_cast<const char*>(pu8Data), nSize));
  BM_IMAGE bm;
  BmInit(&bm);
  const S32 s32Result = BmLoad(&bm, sPath.c_str());
  if (s32Result == 0) {
    if (!BmIsValid(&bm) || bm.s32Width <= 0 || bm.s32Height <= 0 || bm.palette.nColorCount > 256) abort();
    // Every pixel is readable.
    U32 u32Sum = 0;
    for (S32 i = 0; i < bm.s32Width * bm.s32Height; ++i) u32Sum += bm.pu8Pixels[i];
    if (u32Sum == 0xFFFFFFFF) abort();
  } else if ((s32Result != clError_FileIo && s32Result != clError_MemAlloc) || BmIsValid(&bm)) {
    abort();
  }
  BmDestroy(&bm);
  if (ClHeapUnitsInUse() != 0) abort();
  return 0;
}
