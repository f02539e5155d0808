// Hand-written copy and pixel routines of the board, with vector versions for
// the processor this build runs on: the colour-keyed merge of the overlay with
// the graphics plane, a fast copy for whole frames, a byte swap and the
// base-36 character conversions. Callers: display driver, drawing, snapshots.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

// Colour key of the overlay: a pixel of this value shows the plane below.
constexpr U16 DD_LCD_COLOUR_KEY = 0x8401;

// For every pixel: destination = background where the foreground equals the
// key, else the foreground. Works in steps of 16 pixels while the count,
// decremented by 16 a step, stays above 0: a count of 383,999 covers 384,000
// pixels, and every count is rounded up to whole steps of 16.
void Neon_ChromaBlit16(U16* pu16Dest, const U16* pu16Background, const U16* pu16Foreground, S32 s32Count, U16 u16Key);

// Copies u32Length bytes; the ranges must not overlap. Returns pvDest.
void* DD_UTIL_Memcpy(void* pvDest, const void* pvSrc, size_t nLength);
void* DD_UTIL_FastMemcpyProxy(void* pvDest, const void* pvSrc, size_t nLength);
void* DD_UTIL_MemcpyProxy(void* pvDest, const void* pvSrc, size_t nLength, const char* pcFile, int nLine);
void* DD_UTIL_MemsetProxy(void* pvDest, int nValue, size_t nLength, const char* pcFile, int nLine);

// The four bytes of the value in reverse order.
[[nodiscard]] U32 DD_UTIL_EndianSwap(U32 u32Value);
// '0'..'9' give 0..9, 'A'..'Z' give 10..35 (low 7 bits of the character);
// anything else, lower case included, gives 0.
[[nodiscard]] U32 DD_UTIL_XlatCapNumeric(U32 u32Char);
// 0..9 give '0'..'9', 10..35 give 'A'..'Z'; no range check.
[[nodiscard]] char DD_UTIL_FormCapNumeric(U32 u32Value);

// The processor's vector paths, for tests: Best (chosen at start), Narrow
// (16-byte registers), Wide (32-byte registers), StringMove (the string
// instruction for large copies). FALSE when this processor lacks the path.
enum class DD_UTIL_PATH { Best, Narrow, Wide, StringMove };
BOOLEAN DD_UTIL_bSelectVectorPath(DD_UTIL_PATH ePath);
