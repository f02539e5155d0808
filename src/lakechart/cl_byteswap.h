// Little-endian values of lake-chart card files. Every card file is stored
// little-endian; records are read as bytes and decoded field by field, so the
// engine reads the same on any host. swap16 and swap32 turn a value read
// whole from a file into host order (nothing to do on little-endian hosts).
#pragma once

#include <bit>
#include <cstring>

#include "lakechart/cl_types.h"

[[nodiscard]] constexpr CL_BOOL IsByteSwapNeeded() { return std::endian::native == std::endian::little ? FALSE : TRUE; }

[[nodiscard]] constexpr U16 swap16(U16 u16) {
  return IsByteSwapNeeded() ? static_cast<U16>(u16 << 8 | u16 >> 8) : u16;
}
[[nodiscard]] constexpr U32 swap32(U32 u32) {
  return IsByteSwapNeeded() ? (u32 << 24 | (u32 & 0xFF00) << 8 | (u32 >> 8 & 0xFF00) | u32 >> 24) : u32;
}

[[nodiscard]] inline U16 CL_u16Le(const U8* p) { return static_cast<U16>(p[0] | p[1] << 8); }
[[nodiscard]] inline S16 CL_s16Le(const U8* p) { return static_cast<S16>(CL_u16Le(p)); }
[[nodiscard]] inline U32 CL_u32Le(const U8* p) {
  return static_cast<U32>(p[0]) | static_cast<U32>(p[1]) << 8 | static_cast<U32>(p[2]) << 16 |
         static_cast<U32>(p[3]) << 24;
}
[[nodiscard]] inline S32 CL_s32Le(const U8* p) { return static_cast<S32>(CL_u32Le(p)); }
[[nodiscard]] inline double CL_f64Le(const U8* p) {
  const U64 u64 = static_cast<U64>(CL_u32Le(p)) | static_cast<U64>(CL_u32Le(p + 4)) << 32;
  double d;
  memcpy(&d, &u64, sizeof d);
  return d;
}
