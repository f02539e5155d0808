// Median filters. Past the ends of the data a window repeats the end sample
// (the window of 7 and the histogram's far end) or the current sample (the
// histogram's near end), so the output keeps the data's length.
#include "u_median.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

inline U8 u8Median3(U8 a, U8 b, U8 c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

void vFilter3(const U8* x, U8* out, U32 n) {
  out[0] = x[0];
  out[n - 1] = x[n - 1];
  for (U32 i = 1; i + 1 < n; ++i) out[i] = u8Median3(x[i - 1], x[i], x[i + 1]);
}

void vFilter5(const U8* x, U8* out, U32 n) {
  if (n < 4) {
    memcpy(out, x, n);
    return;
  }
  out[0] = x[0];
  out[1] = static_cast<U8>(u32FastMedian5(x[0], x[0], x[1], x[2], x[3]));
  for (U32 i = 2; i + 2 < n; ++i) {
    out[i] = static_cast<U8>(u32FastMedian5(x[i - 2], x[i - 1], x[i], x[i + 1], x[i + 2]));
  }
  out[n - 2] = static_cast<U8>(u32FastMedian5(x[n - 4], x[n - 3], x[n - 2], x[n - 1], x[n - 1]));
  out[n - 1] = x[n - 1];
}

void vFilter7(const U8* x, U8* out, U32 n) {
  if (n < MEDIAN_WINDOW_7) return;
  const auto At = [&](S32 p) { return x[std::clamp<S32>(p, 0, static_cast<S32>(n) - 1)]; };
  std::array<MEDIAN_MEMBER, MEDIAN_WINDOW_7> w{};
  for (S32 p = -3; p <= 3; ++p) w[static_cast<U32>(p + 3)] = {At(p), p};
  std::stable_sort(w.begin(), w.end(),
                   [](const MEDIAN_MEMBER& a, const MEDIAN_MEMBER& b) { return a.u8Value < b.u8Value; });
  for (U32 j = 0; j < n; ++j) {
    if (j > 0) {
      const S32 s32Enter = static_cast<S32>(j) + 3;
      U_MEDIAN_vReplace7(w.data(), s32Enter - 7, At(s32Enter), s32Enter);
    }
    out[j] = w[3].u8Value;
  }
}

void vFilterHistogram(const U8* x, U8* out, U32 n, U32 L) {
  const S32 s32Half = static_cast<S32>(L / 2);
  const U32 u32Rank = (L + 1) / 2;
  std::array<U32, 256> au32Histogram;
  const U8 u8Last = x[n - 1];
  for (U32 j = 0; j < n; ++j) {
    au32Histogram.fill(0);
    const U8 u8Current = x[j];
    for (S32 p = static_cast<S32>(j) - s32Half; p <= static_cast<S32>(j) + s32Half; ++p) {
      const U8 v = p < 0 ? u8Current : (p >= static_cast<S32>(n) ? u8Last : x[p]);
      ++au32Histogram[v];
    }
    U32 u32Count = 0;
    U32 v = 0;
    for (; v < 255; ++v) {
      u32Count += au32Histogram[v];
      if (u32Count >= u32Rank) break;
    }
    out[j] = static_cast<U8>(v);
  }
}

}  // namespace

U32 u32FastMedian5(U32 a, U32 b, U32 c, U32 d, U32 e) {
  if (b < a) std::swap(a, b);
  if (d < c) std::swap(c, d);
  // The smaller of the two pair minima is below three values: drop it.
  if (c < a) {
    std::swap(b, d);
    c = a;
  }
  a = e;
  if (b < a) std::swap(a, b);
  if (a < c) {
    std::swap(b, d);
    a = c;
  }
  return std::min(d, a);
}

void U_MEDIAN_vReplace7(MEDIAN_MEMBER* pWindow, S32 s32Leaving, U8 u8Value, S32 s32Entering) {
  U32 u32Out = 0;
  while (u32Out < MEDIAN_WINDOW_7 - 1 && pWindow[u32Out].s32Position != s32Leaving) ++u32Out;
  // Close the gap of the leaving member, then open one at the new value's place.
  for (U32 k = u32Out; k + 1 < MEDIAN_WINDOW_7; ++k) pWindow[k] = pWindow[k + 1];
  U32 u32In = MEDIAN_WINDOW_7 - 1;
  while (u32In > 0 && pWindow[u32In - 1].u8Value > u8Value) {
    pWindow[u32In] = pWindow[u32In - 1];
    --u32In;
  }
  pWindow[u32In] = {u8Value, s32Entering};
}

void U_MEDIAN_vFilter(const U8* pu8Data, U8* pu8Filtered, U32 u32DataLength, U32 u32FilterLength) {
  if (u32DataLength == 0) return;
  switch (u32FilterLength) {
    case 0:
    case 1:
      memcpy(pu8Filtered, pu8Data, u32DataLength);
      return;
    case 3:
      vFilter3(pu8Data, pu8Filtered, u32DataLength);
      return;
    case 5:
      vFilter5(pu8Data, pu8Filtered, u32DataLength);
      return;
    case 7:
      vFilter7(pu8Data, pu8Filtered, u32DataLength);
      return;
    default:
      vFilterHistogram(pu8Data, pu8Filtered, u32DataLength, u32FilterLength);
      return;
  }
}
