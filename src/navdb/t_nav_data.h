// The navigation exchange format: records behind an 8-byte record header,
// every multi-byte number big-endian, as the card files and the PC link carry
// them; the same bodies without a header fill the link box's buffers. Here
// are the header, the record kinds and versions, the byte-order converters
// between the unit's stored images (little-endian, t_nav_twr_records.h) and
// the exchange images, the conversion of older record versions, the version
// fix of old flash waypoints, and the equality of tracks and Wakelines that
// the group searches use. Converters work in place on byte buffers and hold
// no state; the version-fix table lives from the start-up scan to its rewrite.
#pragma once

#include "navdb/t_nav_twr_records.h"

// ---- record header ----
enum NAV_DATA_TYPE : U8 {
  NAV_DATA_TYPE_NONE = 0,  // a record to ignore
  NAV_DATA_TYPE_TRACK = 1,
  NAV_DATA_TYPE_WAYPOINT = 2,  // waypoint or group slot
  NAV_DATA_TYPE_ROUTE = 3,
  NAV_DATA_TYPE_WAKELINE = 4,
  // Only for the bare bodies of the link box: a slot named by its kind.
  NAV_DATA_TYPE_GROUP_HEADER = 16,
  NAV_DATA_TYPE_GROUP_BODY = 17,
};

struct NAV_DATA_STRUCTURE_HEADER {
  U8 u8Type;
  U8 u8Version;
  U16 u16Size;  // header and body; 0 in track records
  U16 u16Index;  // the item's number in the writer's tables
  U16 u16Reserved;
};
constexpr U32 NAV_DATA_HEADER_BYTES = 8;

// Current versions and the whole records written.
constexpr U8 NAV_DATA_VERSION_CURRENT = 3;
constexpr U8 NAV_DATA_VERSION_WAKELINE = 1;
constexpr U32 NAV_DATA_SLOT_RECORD_BYTES = NAV_DATA_HEADER_BYTES + NAV_SLOT_BYTES;          // 36
constexpr U32 NAV_DATA_ROUTE_RECORD_BYTES = NAV_DATA_HEADER_BYTES + NAV_ROUTE_BYTES;        // 136
constexpr U32 NAV_DATA_TRACK_RECORD_BYTES = NAV_DATA_HEADER_BYTES + NAV_TRACK_BYTES;        // 131,080
constexpr U32 NAV_DATA_WAKELINE_RECORD_BYTES = NAV_DATA_HEADER_BYTES + NAV_WAKELINE_BYTES;  // 3,080

// Older versions still read: tracks of version 0 or 1 and of version 2
// (delta pairs without depth), routes of versions 0 to 2.
constexpr U32 NAV_TRACK_V1_DELTAS = 699;
constexpr U32 NAV_TRACK_V2_DELTAS = 1999;
constexpr U32 NAV_TRACK_V1_BYTES = 24 + 4 * NAV_TRACK_V1_DELTAS + 20;  // 2,840
constexpr U32 NAV_TRACK_V2_BYTES = 24 + 4 * NAV_TRACK_V2_DELTAS + 20;  // 8,040
constexpr U32 NAV_ROUTE_V1_POINTS = 20;
constexpr U32 NAV_ROUTE_V1_BYTES = 68;

// The 8 header bytes as the exchange carries them (big-endian numbers,
// reserved copied as it lies) and back.
void T_NAV_DATA_vHeaderFromBytes(const U8 au8In[NAV_DATA_HEADER_BYTES], NAV_DATA_STRUCTURE_HEADER* pHeader);
void T_NAV_DATA_vHeaderToBytes(const NAV_DATA_STRUCTURE_HEADER* pHeader, U8 au8Out[NAV_DATA_HEADER_BYTES]);
// The same header in the unit's own order (little-endian numbers), the form
// a record has before T_NAV_DATA_vHostToBigEndian.
void T_NAV_DATA_vHeaderToHostBytes(const NAV_DATA_STRUCTURE_HEADER* pHeader, U8 au8Out[NAV_DATA_HEADER_BYTES]);
void T_NAV_DATA_vHeaderFromHostBytes(const U8 au8In[NAV_DATA_HEADER_BYTES], NAV_DATA_STRUCTURE_HEADER* pHeader);

// ---- byte-order converters (in place) ----

// pSource: a header and body in the unit's order; the whole record becomes
// the exchange image. A Wakeline's three closest-point fields become 0.
// Other types leave the body alone.
void T_NAV_DATA_vHostToBigEndian(U8* pSource);
// pHeader: an already decoded header (T_NAV_DATA_vHeaderFromBytes); pSource
// its body in the exchange order, converted to the unit's order by type and
// version. An unknown type or version leaves the body and sets u8Type 0.
// The body must hold the size its type and version give.
void T_NAV_DATA_vBigEndianToHost(NAV_DATA_STRUCTURE_HEADER* pHeader, U8* pSource);
// Bare bodies of the link box: type 2 a slot by its status (16 and 17 name
// a group header and body directly), type 3 a route. A free slot is left as
// it is; dataVersion selects nothing.
void T_NAV_DATA_vGNDHostToBigEndian(U8 u8DataType, U8* pSource);
void T_NAV_DATA_vGNDBigEndianToHost(U8 u8DataVersion, U8 u8DataType, U8* pSource);

// One 28-byte slot image of each kind, reversed in place; applying one twice
// restores the slot.
void U_ACCESSORY_vReverseGroupHeader(U8* pu8Slot);
void U_ACCESSORY_vReverseGroupBody(U8* pu8Slot);
void U_ACCESSORY_vReverseGroupWaypoint(U8* pu8Slot);
[[nodiscard]] U16 U_ACCESSORY_vExtractBigendianU16(const U8* pu8Buffer);
[[nodiscard]] U32 U_ACCESSORY_vExtractBigendianU32(const U8* pu8Buffer);

// ---- older versions ----

// pSource: a header and body in the unit's order. Writes the current record
// (unit's order) to pDestData and, when pDestHeader is given, its header
// {type, new version, new size, same index, same reserved}. An old route
// keeps the two flag bits pDestData held. The new size, 0 for tracks and
// for types it does not know.
S32 T_NAV_DATA_nConvertRecord(NAV_DATA_STRUCTURE_HEADER* pDestHeader, U8* pDestData, const U8* pSource);
// An old track's body (unit's order, ring of nOldDeltas pairs) as a current
// track: points counted from its oldest delta, depth 0, box from the points.
void T_NAV_DATA_vConvertOldTrack(const U8* pu8OldBody, U32 nOldDeltas, TRACK* pNewTrack);

// The start-up scan hands over each loaded waypoint or group slot with its
// file's version: an old position-hold mark gets its icon back, and the slot
// is noted for the rewrite. T_NAV_DATA_vRewriteFlaggedWaypoints, called once
// after the load, writes the noted slots anew in the current version and
// forgets the notes.
void T_NAV_DATA_vFixBadHoldfastIcon(WAYPOINT* pWaypoint, U16 u16Index, U8 u8Version);
void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints);
// Icon 31 and a name beginning with "QH" in a version-2 record: the
// position-hold icon.
constexpr U8 NAV_BAD_ICE_HOLE_ICON = 31;
void T_NAV_DATA_vMendHoldfastIcon(WAYPOINT* pWaypoint, U8 u8Version);
// Tests: forgets the notes of a scan that never reached its rewrite.
void T_NAV_DATA_vVersionTestReset();

// ---- equality used by the group searches ----
[[nodiscard]] BOOLEAN T_NAV_DATA_bTrackHeaderCompareEX(const TRACK_HEADER* p1, const TRACK_HEADER* p2);
[[nodiscard]] BOOLEAN T_NAV_DATA_bTrackCompareEX(const TRACK* pTrack1, const TRACK* pTrack2);
// Without the time, with every delta of the first min(count, 21,835).
[[nodiscard]] BOOLEAN T_NAV_DATA_bTrackCompare(const TRACK* pTrack1, const TRACK* pTrack2);
[[nodiscard]] BOOLEAN T_NAV_DATA_bWakelineCompareEX(const WAKELINE_HEADER* p1, const WAKELINE_HEADER* p2);
