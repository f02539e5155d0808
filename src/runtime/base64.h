// Conversion between bytes and Base64 text (the RFC 4648 alphabet, "="
// padding). Results are allocated with the C library's malloc and freed by the
// caller with free.
#pragma once

#include "l_types.h"

// A new NUL-terminated Base64 text of the bytes; null for a null or empty buffer.
[[nodiscard]] char* BASE64_pcEncode(const U8* pu8Buffer, int nBufferLen);
// A new byte block decoded from the text, its length in *pnBufferLen; null
// (length 0) for a null text. Characters are not validated: check with
// BASE64_bIsBase64 first when the text comes from outside.
[[nodiscard]] U8* BASE64_pu8Decode(const char* pcInput, int* pnBufferLen);
// TRUE when the length is a multiple of 4 and every character is in the
// alphabet or "=", "=" only in the last three positions; TRUE for "".
[[nodiscard]] BOOLEAN BASE64_bIsBase64(const char* pcInput);
