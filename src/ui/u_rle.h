// Run-length coding of bytes with a per-buffer marker byte (the rarest value
// of the input). A general utility: the encoder, the trusting decoder of the
// system's own data, and a checked decoder for data from outside.
#pragma once

#include "runtime/l_types.h"

// The longest run one item codes.
constexpr U32 U_RLE_MAX_RUN = 32768;

// Codes insize bytes into out and returns the bytes written (0 for an empty
// input). out must hold insize + insize / 256 + 1 bytes.
[[nodiscard]] int U_RLE_Compress(const U8* in, U8* out, unsigned int insize);

// Decodes insize bytes of coded data into out, which must hold the decoded
// size. An item cut short by the end of the data is dropped, never read past.
void U_RLE_Uncompress(const U8* in, U8* out, unsigned int insize);

// The checked decoder: FALSE when an item is cut short or the decoded data
// would not fit in u32OutSize bytes (out may then hold a part). On TRUE
// *pu32Written (when not null) is the decoded size.
[[nodiscard]] BOOLEAN U_RLE_bUncompressChecked(const U8* in, U32 u32InSize, U8* out, U32 u32OutSize,
                                               U32* pu32Written);
