// Fixed-point helpers of the lake-chart engine: sine and cosine from a
// 512-step table (results x 256), angles in radians x 256 with pi taken as
// 804 / 256, and the square root of an 8.8 value. Rotation and stretching use
// only these and integer arithmetic.
#pragma once

#include "lakechart/cl_types.h"

constexpr S32 FX_PI = 804;  // pi x 256, the engine's angle unit for half a turn

// sin and cos x 256 of an angle in the engine's unit; any angle, wrapped.
[[nodiscard]] S32 FxSin(S32 s32Angle);
[[nodiscard]] S32 FxCos(S32 s32Angle);
// Whole degrees in the engine's angle unit: ((degrees x 256) / 180) x 804 / 256.
[[nodiscard]] constexpr S32 FxDegrees(S32 s32Degrees) {
  return static_cast<S32>((static_cast<S64>(s32Degrees) * 256 / 180) * FX_PI / 256);
}
// Square root of an 8.8 value as an 8.8 value, truncated.
[[nodiscard]] U32 FxSqrt(U32 u32Value);
