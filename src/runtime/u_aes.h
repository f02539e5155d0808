// AES block cipher (128, 192 and 256-bit keys), table driven. Round-key arrays
// hold 4 x (rounds + 1) words: 44, 52 or 60.
#pragma once

#include "l_types.h"

constexpr int U_AES_MAX_RKEY_WORDS = 60;

// Number of rounds (10, 12, 14), or 0 for an unsupported key size.
[[nodiscard]] int U_AES_nSetupEncrypt(U32* rk, const U8* key, int keybits);
[[nodiscard]] int U_AES_nSetupDecrypt(U32* rk, const U8* key, int keybits);
void U_AES_vEncrypt(const U32* rk, int nrounds, const U8 plaintext[16], U8 ciphertext[16]);
void U_AES_vDecrypt(const U32* rk, int nrounds, const U8 ciphertext[16], U8 plaintext[16]);
