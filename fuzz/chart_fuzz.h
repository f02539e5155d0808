// Shared part of the chart library's fuzz targets: the input as a chart file
// with the vector chart signature in place, opened through the readers'
// stand-in, and one library run with the read-error buffer armed (a long
// jump out of the run is a normal end).
#pragma once

#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/u_chart_cache.h"
#include "chartlib/ch2_types.h"

// The bytes as a chart file: at least 8 of them, the signature at offset 4
// (a vector chart's, or the one given with its file type).
// The file is a temporary one, rewritten for every input and opened by its
// path as a card file would be (the cache opens no file through a link).
inline S32 FUZZ_s32OpenChart(const uint8_t* pu8, size_t n, U32 u32Signature = CH2_CHART_SIGNATURE,
                             CHART_FILETYPE eType = CHART_FILETYPE_NV2) {
  static char s_acPath[] = "/tmp/tolvex-chart-fuzz-XXXXXX";
  static const int s_nFd = [] {
    const int fd = mkstemp(s_acPath);
    std::atexit([] { (void)unlink(s_acPath); });
    return fd;
  }();
  std::string bytes(reinterpret_cast<const char*>(pu8), n);
  if (bytes.size() < 8) bytes.resize(8, '\0');
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(u32Signature >> (8 * i));
  if (s_nFd < 0 || ftruncate(s_nFd, 0) != 0 ||
      pwrite(s_nFd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
    abort();
  const U32 u32Slot = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, s_acPath, eType);
  if (u32Slot == U_CHART_CACHE_NO_SLOT) abort();
  return static_cast<S32>(u32Slot);
}

// Runs the body armed; the file is closed afterwards either way.
template <class F>
void FUZZ_vRunArmed(S32 s32Chart, F body) {
  U_CHART_CACHE_vArm();
  if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0) body();
  U_CHART_CACHE_vDisarm();
  U_CHART_CACHE_vCloseChartFile(static_cast<U32>(s32Chart));
}
