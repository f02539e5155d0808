// Services of the trolling-motor autopilot link shared with the navigation
// database: the unique id of a Wakeline.
#pragma once

#include "navdb/t_nav_twr_records.h"

// Sets u64UID from a SHA-1 over the unit's MAC address (6 bytes), the name
// (12 bytes), nCount and u32DateTime (each 4 bytes, little-endian): the
// digest's first word is the high word and its second the low word, and bits
// 12-15 of the high word become 6. A unit without a network interface hashes
// a MAC address of zeros.
void U_PIVORA_COMMON_vGenerateWakelineUID(WAKELINE* pWakeline);
// The bytes hashed for the UID (tests): 26 bytes into au8Out.
constexpr U32 PIVORA_UID_INPUT_BYTES = 26;
void U_PIVORA_COMMON_vWakelineUidInput(const WAKELINE* pWakeline, U8 au8Out[PIVORA_UID_INPUT_BYTES]);
