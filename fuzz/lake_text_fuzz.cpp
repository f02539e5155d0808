// libFuzzer target: the fonts and pictures that label drawing reads from a
// lake-chart card. The input holds four sections separated by lines "@@":
// fonts.txt, the font file f.bin, a picture file p.bmp, and the drawing
// options (font size, picture percent, label angle, image rotation, then
// the text). The text images are initialised, the text drawn as a label
// and as a depth number, the picture drawn scaled; whatever the files hold,
// nothing is written outside the destination image, errors are the font
// and picture codes, and destroying everything gives back every block of
// the engine heap.
#include <algorithm>
#include <cstring>

#include "lake_fuzz_support.h"
#include "lakechart/cl_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  FUZZ_vClearDir(lakefuzz::sFolder());
  snprintf(FnwPath, sizeof FnwPath, "%s", lakefuzz::sFolder().c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::vector<std::string_view> parts = FUZZ_vSplit(pu8Data, nSize, "\n@@\n", 4);
  const std::string& sFolder = lakefuzz::sFolder();
  (void)FUZZ_bWriteFile(sFolder + "fonts.txt", parts[0]);
  (void)FUZZ_bWriteFile(sFolder + "f.bin", parts[1]);
  (void)FUZZ_bWriteFile(sFolder + "p.bmp", parts[2]);
  S8 as8[4] = {};
  std::copy_n(parts[3].begin(), std::min(parts[3].size(), sizeof as8), as8);
  const std::string sLabel(parts[3].size() > sizeof as8 ? parts[3].substr(sizeof as8) : std::string_view());

  TEXT_IMAGES sImages{};
  const S32 s32Init = TextImagesInit(&sImages, sFolder.c_str(), as8[0]);
  if (s32Init < 0 || s32Init > clError_MemAlloc || (s32Init == 0) != (TextImagesAreValid(&sImages) != 0)) abort();

  // The destination with guard bytes on both sides.
  constexpr S32 W = 64, H = 48, GUARD = 256;
  static U8 s_au8[GUARD + W * H + GUARD];
  memset(s_au8, 0xA5, sizeof s_au8);
  CL_LABEL_CONTEXT ctx{};
  ctx.pText = &sImages;
  ctx.dest.s32Width = W;
  ctx.dest.s32Height = H;
  ctx.dest.pu8Pixels = s_au8 + GUARD;
  ctx.dest.palette.nColorCount = 250;
  ctx.s32Rotation = as8[3] * 3;
  ctx.dScale = 1.0;
  CorvaneDisplayTextChar(&ctx, sLabel.c_str(), static_cast<S32>(sLabel.size()), 5, -3, as8[2] * 30, as8[0], 0x0000FF,
                         0xFFFFFF);
  DisplayTextChar(&ctx, sLabel.c_str(), static_cast<S32>(sLabel.size()), -7, 4, as8[2] * 30, as8[0], TRUE);
  CorvaneDisplayBitmap(&ctx, (sFolder + "p.bmp").c_str(), static_cast<U8>(as8[1]) * 2, 3, 2);
  CorvaneDisplayBitmap(&ctx, (sFolder + "p.bmp").c_str(), 100, -30, 20);
  for (S32 i = 0; i < GUARD; ++i) {
    if (s_au8[i] != 0xA5 || s_au8[GUARD + W * H + i] != 0xA5) abort();
  }
  if (ctx.dest.palette.nColorCount > 256) abort();
  if (ctx.s32BitmapError != 0 && ctx.s32BitmapError != clError_FileIo && ctx.s32BitmapError != clError_MemAlloc) {
    abort();
  }
  LabelContextFree(&ctx);
  TextImagesDestroy(&sImages);
  if (ClHeapUnitsInUse() != 0) abort();
  return 0;
}
