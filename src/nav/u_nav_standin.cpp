// STAND-IN pixel helper of the declutter tables; see the header.
#include "nav/u_nav_standin.h"

#include <algorithm>
#include <cstdint>

void U_NAV_vConvertMMToPixelNoRotation(POINT* pOffset, const POINT* pCentre, U32 u32PixelFactor) {
  const auto s32Pixels = [u32PixelFactor](S32 s32Metres, S32 s32Centre) {
    const S64 s64 = static_cast<S64>(s32Metres) * u32PixelFactor / (S64{1} << 20) + s32Centre;
    return static_cast<S32>(std::clamp<S64>(s64, INT32_MIN, INT32_MAX));
  };
  pOffset->x = s32Pixels(pOffset->x, pCentre->x);
  pOffset->y = s32Pixels(pOffset->y, pCentre->y);
}
