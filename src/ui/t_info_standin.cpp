// STAND-IN for T_INFO_u8ConvertAlphaVector (see t_info_standin.h).
#include "t_info_standin.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32Palette{0};
}

void T_INFO_vSetPaletteStandin(U32 u32Palette) { s_u32Palette = u32Palette; }

U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector) {
  switch (s_u32Palette.load()) {
    case 2:
      return static_cast<U8>(u32AlphaVector >> 8);
    case 3:
      return static_cast<U8>(u32AlphaVector >> 16);
    default:
      return static_cast<U8>(u32AlphaVector);
  }
}

// Test support: the first palette.
void T_INFO_vTestResetStandin() { s_u32Palette = 0; }
