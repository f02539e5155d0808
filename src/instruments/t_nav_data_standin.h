// Stand-in for the navigation data stream that the PC link moves by XMODEM,
// until the navigation database's exchange export and import are built. It
// produces and consumes the exchange records of the current versions: each
// record an 8-byte header (type, version, big-endian size and index, a
// reserved word) and a big-endian body; saved tracks (type 1, 131,072
// bytes), then waypoint and group slots (type 2, 28 bytes), then routes
// (type 3, 128 bytes), back to back and cut into 1,024-byte segments.
//
// A stream holds RES_NAV_DATA from its start until the call that returns 0
// (sending) or until the free (receiving). One stream at a time.
#pragma once

#include "runtime/l_types.h"

// Sending: starts a stream over the unit's tables.
void T_NAV_DATA_vFillBufferInit();
// The next at most 1,024 bytes of the stream into pu8Buffer and their number;
// 0 once the stream has ended, which releases the lock. pParam is not used.
U32 T_NAV_DATA_u32FillBufferSegment(U8* pu8Buffer, void* pParam);
// The same stream without group slots and temporary waypoints, for PC
// programs that do not know groups: man-overboard icons go as the first icon
// and no waypoint is hidden.
U32 T_NAV_DATA_u32FillNoGroupBufferSegment(U8* pu8Buffer, void* pParam);

// Receiving: deletes every stored waypoint, route and track and takes the
// lock; each segment (taken as 1,024 bytes, records may span segments) stores
// the records it completes; the free releases the lock. A count of 0 does
// nothing; a record header whose size is 0 (other than a track's) ends the
// work on its segment, and 0x1A padding after the last record never completes
// a record, so it stores nothing.
void T_NAV_DATA_vSaveBufferInit();
void T_NAV_DATA_vSaveBufferSegment(U32 u32Count, U8* pu8Buffer, void* pParam);
void T_NAV_DATA_vSaveBufferFree();

// Tests: no stream open (the lock goes with the kernel's reset).
void T_NAV_DATA_vStandInTestReset();
