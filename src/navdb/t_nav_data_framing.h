// Reassembly of exchange records from the blocks the PC link receives: the
// records come back to back, a record may straddle blocks anywhere (also
// inside its 8-byte header), and the last block ends in 0x1A filler. Each
// whole record is handed to a callback with its size; nothing else is kept.
//
// A record is taken by the size its header gives (0: a current track,
// 131,080 bytes). A header whose kind is none of tracks, slots, routes and
// Wakelines, or whose size is under 8 (or 0 for anything but a current
// track), ends the work on its block: the rest is filler. No state but the
// one record being gathered; the caller owns the buffer and serialises the
// calls.
#pragma once

#include "navdb/t_nav_data.h"

typedef void (*NAV_DATA_RECORD_FN)(const U8* pu8Record, U32 u32Size, void* pvContext);

struct NAV_DATA_FRAMING {
  U8* pu8Record;  // room for 131,080 bytes
  U32 u32Have;    // bytes of the record gathered
  U32 u32Need;    // its whole size; 0 while its header is incomplete
};

// Works through the first min(u32Count, 1,024) bytes of a block.
void T_NAV_DATA_vFramingFeed(NAV_DATA_FRAMING* pFraming, const U8* pu8Block, U32 u32Count, NAV_DATA_RECORD_FN pfRecord,
                             void* pvContext);
// TRUE when no record is cut off: nothing gathered, or only filler.
[[nodiscard]] BOOLEAN T_NAV_DATA_bFramingIdle(const NAV_DATA_FRAMING* pFraming);
// The whole size of a record from its complete 8 header bytes (0: filler).
[[nodiscard]] U32 T_NAV_DATA_u32FramedSize(const U8* pu8Header);
// The size a PC record of that kind and version must have (0: a kind and
// version the unit does not take from the PC).
[[nodiscard]] U32 T_NAV_DATA_u32AcceptedSize(U8 u8Type, U8 u8Version);
