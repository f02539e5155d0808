// Bytes as hexadecimal text and back: the PC link's model, settings and serial
// number records, the accessory bus's Modbus ASCII frames and the card's
// identification register read as text.
#pragma once

#include "runtime/l_types.h"

// Writes 2 * u32Count characters, high nibble first, "0"-"9" and "A"-"F"; no
// terminator.
void U_HEX_v2ASCII(const U8* u8Input, char* u8Output, U32 u32Count);

// Reads 2 * u32Count characters (either case) into u32Count bytes. For the
// system's own text only: a character that is not a hex digit, or a NUL before
// the end, stops the conversion and the remaining bytes are written as 0.
void U_HEX_v2Hex(const char* pInput, U8* pOutput, U32 u32Count);

// The checked form for outside data (accessory frames, PC-link records):
// FALSE, and nothing written, when any of the 2 * u32Count characters is not a
// hex digit (a NUL included).
[[nodiscard]] BOOLEAN U_HEX_bToBytes(const char* pInput, U8* pOutput, U32 u32Count);

// The value of one hex digit, or -1 for any other character.
[[nodiscard]] int U_HEX_nDigitValue(char c);
