// 16-bit CRC over bytes (polynomial 0x1021, most significant bit first, the
// byte shifted into the register before the table look-up). The register lives
// in the caller's variable so that a check can run over several pieces.
#pragma once

#include "l_types.h"

void U_CRC16_vCrc16(U16* u16_Crc, const U8* u8_DataPtr, U16 u16_NumberBytes, BOOLEAN bInitCrcFlag);
void U_CRC16_vCrcU16HighLow(U16* u16_Crc, const U16* u16_DataPtr, BOOLEAN bInitCrcFlag);
[[nodiscard]] U16 U_CRC16_u16CrcByte(U8 u8_DataByte, U16 u16_Crc);
