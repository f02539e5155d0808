// Fixed-point trigonometry: m_sinTable holds sin(k x 2 pi / 512) x 256
// truncated toward zero; an angle's table index is angle x 256 / 804, and
// cosine reads a quarter turn (128 steps) further.
#include "lakechart/cl_fixedpoint.h"

#include <array>
#include <cmath>

namespace {

constexpr S32 STEPS = 512;

const std::array<S16, STEPS>& m_sinTable() {
  static const std::array<S16, STEPS> s_aTable = [] {
    std::array<S16, STEPS> a{};
    for (S32 k = 0; k < STEPS; ++k) a[k] = static_cast<S16>(std::trunc(std::sin(k * 2.0 * M_PI / STEPS) * 256.0));
    return a;
  }();
  return s_aTable;
}

S32 s32Wrap(S64 s64Index) { return static_cast<S32>(((s64Index % STEPS) + STEPS) % STEPS); }

}  // namespace

S32 FxSin(S32 s32Angle) { return m_sinTable()[s32Wrap(static_cast<S64>(s32Angle) * 256 / FX_PI)]; }

S32 FxCos(S32 s32Angle) { return m_sinTable()[s32Wrap(static_cast<S64>(s32Angle) * 256 / FX_PI + STEPS / 4)]; }

// sqrt(v / 256) x 256 = sqrt(v x 256): the bitwise integer root of v << 8.
U32 FxSqrt(U32 u32Value) {
  U64 u64Rest = static_cast<U64>(u32Value) << 8;
  U64 u64Root = 0;
  U64 u64Bit = U64{1} << 62;
  while (u64Bit > u64Rest) u64Bit >>= 2;
  while (u64Bit != 0) {
    if (u64Rest >= u64Root + u64Bit) {
      u64Rest -= u64Root + u64Bit;
      u64Root = (u64Root >> 1) + u64Bit;
    } else {
      u64Root >>= 1;
    }
    u64Bit >>= 2;
  }
  return static_cast<U32>(u64Root);
}
