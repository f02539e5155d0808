// Run-length coding of 4-bit units (nibbles, the high one of a byte first),
// the pixel code of run-length icons. The first nibble is the marker; then:
// a nibble other than the marker stands for itself; the marker is followed by
// a count nibble c (c >= 8: a second nibble d, count (c - 8) * 16 + d); a
// count below 3 means the marker itself count + 1 times, a larger count is
// followed by the symbol that stands count + 1 times.
#pragma once

#include "runtime/l_types.h"

// The streaming decoder's position. pu8End, when not null, is one past the
// last coded byte: reading beyond it yields 0 and sets bOverrun.
typedef struct tag_NIBBLE_RLE_STATE {
  const U8* pu8Data;   // the byte holding the next nibble
  BOOLEAN bHighNibble;  // the next nibble is the high one of that byte
  U8 u8Marker;
  U8 u8Nibble;  // the nibble being repeated
  int nRepeat;  // how many more times it is returned
  const U8* pu8End;
  BOOLEAN bOverrun;
} NIBBLE_RLE_STATE;

// Codes the 2 * nLength nibbles of pu8Long into pu8Short; returns the bytes
// used, -1 when the code would not be shorter than the input (pu8Short must
// hold nLength bytes), 1 for nLength <= 0.
[[nodiscard]] int U_RLE_NIBBLE_nCompress(const U8* pu8Long, U8* pu8Short, int nLength);

// Decodes nLength bytes (2 * nLength nibbles) of the system's own coded data.
void U_RLE_NIBBLE_vDecompress(U8* pu8Long, const U8* pu8Short, int nLength);

// TRUE when pu8Short decodes to the first 2 * nLength nibbles of pu8Long.
[[nodiscard]] BOOLEAN U_RLE_NIBBLE_bVerify(const U8* pu8Long, const U8* pu8Short, int nLength);

// The checked decoder for data of unknown origin: FALSE when the u32ShortSize
// coded bytes end before u32LongSize bytes are decoded.
[[nodiscard]] BOOLEAN U_RLE_NIBBLE_bDecompressChecked(U8* pu8Long, U32 u32LongSize, const U8* pu8Short,
                                                      U32 u32ShortSize);

// Starts reading a stream (unbounded: the caller takes as many values as the
// data holds).
void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE* pState, const U8* pu8Data);
// The same, bounded by u32Size coded bytes.
void U_RLE_NIBBLE_vInitBounded(NIBBLE_RLE_STATE* pState, const U8* pu8Data, U32 u32Size);

// The next decoded nibble (0 to 15).
[[nodiscard]] U8 U_RLE_NIBBLE_u8GetNext(NIBBLE_RLE_STATE* pState);
