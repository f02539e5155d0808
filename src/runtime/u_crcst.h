// 32-bit CRC over 32-bit words (polynomial 0x04C11DB7, no reflection, no final
// XOR); each word is taken most significant byte first.
#pragma once

#include "l_types.h"

[[nodiscard]] U32 U_CRCST_u32Calc(U32 u32Crc, const U32* pu32Data, int nLen);
