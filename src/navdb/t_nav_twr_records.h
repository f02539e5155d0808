// The navigation records (waypoints and group slots, routes, saved tracks,
// Wakelines), the 16-bit item ids by which the rest of the system names them,
// and their stored byte forms. In memory the records are plain structures;
// in flash files they are little-endian byte images of the board's layout,
// written and read field by field by the encoders here, so the files are the
// same on any host. Everything here is a pure function: no table, no lock.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"
#include "ui/g_types.h"

// ---- limits ----
constexpr U32 NAV_WAYPOINT_TABLES = 4;     // own table 0, peer units 1 to 3
constexpr U32 NAV_WAYPOINT_SLOTS = 3000;   // per table
constexpr U32 NAV_WAYPOINT_IDS = 16384;    // table << 12 | slot
constexpr U32 NAV_ROUTES = 50;
constexpr U32 NAV_ROUTE_POINTS = 50;
constexpr U32 NAV_TRACKS = 50;
constexpr U32 NAV_TRACK_DELTAS = 21835;    // ring positions of a saved track
constexpr U32 NAV_TRACK_POINTS = NAV_TRACK_DELTAS + 1;  // its first point and a full ring
constexpr U32 NAV_WAKELINES = 50;
constexpr U32 NAV_WAKELINE_POINTS = 352;
constexpr U16 NAV_NO_ID = 0xFFFF;
constexpr S32 NAV_MERCATOR_HALF = 20038300;        // x wraps at plus or minus this
constexpr S32 NAV_MERCATOR_CIRCUMFERENCE = 40076600;

// ---- slot kinds of the waypoint tables (u8Status) ----
constexpr U8 WAYPOINT_STATUS_FREE = 0;
constexpr U8 WAYPOINT_STATUS_SAVED = 1;
constexpr U8 WAYPOINT_STATUS_TEMPORARY = 2;  // never written to flash
constexpr U8 WAYPOINT_STATUS_MOB = 3;
constexpr U8 WAYPOINT_STATUS_GROUP_HEADER = 16;
constexpr U8 WAYPOINT_STATUS_GROUP_BODY = 17;
constexpr U8 WAYPOINT_STATUS_GROUP_ALLOCATED = 63;

enum tag_NAV_ICON_TYPE : U8 {
  WAYPOINT1_ICON = 0,
  MOB_ICON = 30,
  PIVORA_HOLDFAST_ICON = 71,
};

enum tag_TRACK_STYLE : U32 {
  TRACK_STYLE_BREADCRUMBS = 0,
  TRACK_STYLE_SHORT_DASHED_LINE = 1,
  TRACK_STYLE_THIN_LINE = 2,
  TRACK_STYLE_WIDE_LINE = 3,
  TRACK_STYLE_COLOR_BY_DEPTH = 4,
};

enum tag_WAKELINE_STYLE : U32 {
  WAKELINE_STYLE_THIN_LINE = 0,
  WAKELINE_STYLE_WIDE_LINE = 1,
};

enum WAKELINE_TYPE : U32 {
  WAKELINE_TYPE_REGULAR = 1,
  WAKELINE_TYPE_BACKTRACK = 2,
  WAKELINE_TYPE_FTC = 3,
  WAKELINE_TYPE_RECORDING = 4,
};

enum __tag_UNIFIED_TWR_TYPE : U32 {
  TWR_TYPE_INVALID = 0,
  TWR_TYPE_GROUP = 1,
  TWR_TYPE_WAYPOINT = 2,
  TWR_TYPE_ROUTE = 3,
  TWR_TYPE_ROUTE_PT = 4,
  TWR_TYPE_TRACK = 5,
  TWR_TYPE_WAKELINE = 6,
};

enum COMPARE_STYLE : U32 {
  FIND_GROUPHEADER_IN_GROUP = 0,
  FIND_WAYPOINT_IN_GROUP = 1,
  FIND_ROUTE_IN_GROUP = 2,
  FIND_TRACK_IN_GROUP = 3,
  FIND_WAKELINE_IN_GROUP = 4,
};

// ---- records (28-byte slots of the waypoint tables) ----

// Saved, temporary or man-overboard waypoint.
struct WAYPOINT {
  U8 u8Status : 6;
  U8 bHide : 1;
  U8 bWpNotShared : 1;  // not shared with the link box ("locked")
  U8 u8Icon;
  U16 u16Depth;  // hundredths of the internal depth unit, 0 for none
  U32 u32DateTime;
  POINT pt;  // Mercator metres: x east, y north
  char sName[12];
};
static_assert(sizeof(WAYPOINT) == 28 && offsetof(WAYPOINT, pt) == 8 && offsetof(WAYPOINT, sName) == 16);

// A group header and a group body share the own table's slots with the
// waypoints; they are read through these views of a slot, which the compiler
// must assume may alias a WAYPOINT.
struct __attribute__((may_alias)) GROUP_HEADER {
  U8 u8Status : 6;
  U8 bHide : 1;
  U8 bWpNotShared : 1;
  U8 u8Icon;
  U16 u16Depth;
  U32 u32DateTime;
  U16 u16ParentIndex;  // group id of the parent, 0xFFFF for the root
  U16 u16Reserved1;
  U16 u16FirstBodyIndex;  // group id of the first body, 0xFFFF none
  U16 u16Reserved2;
  char sName[12];
};
static_assert(sizeof(GROUP_HEADER) == 28 && offsetof(GROUP_HEADER, u16ParentIndex) == 8 &&
              offsetof(GROUP_HEADER, sName) == 16);

constexpr U32 GROUP_BODY_ITEMS = 12;
struct __attribute__((may_alias)) GROUP_BODY {
  U8 u8Status : 6;
  U8 bHide : 1;
  U8 bWpNotShared : 1;
  U8 u8Icon;
  U16 u16NextIndex;                 // group id of the next body, 0xFFFF last
  U16 u16Item[GROUP_BODY_ITEMS];    // member ids, 0xFFFF empty
};
static_assert(sizeof(GROUP_BODY) == 28 && offsetof(GROUP_BODY, u16Item) == 4);

// Route; used while nCount or u32DateTime is non-zero.
struct ROUTE {
  U32 nCount : 30;  // route points, at most 50
  U32 bHide : 1;
  U32 bRtNotShared : 1;
  U32 u32DateTime;
  char sName[20];
  U16 anWaypoint[NAV_ROUTE_POINTS];  // waypoint ids in order
};
static_assert(sizeof(ROUTE) == 128 && offsetof(ROUTE, anWaypoint) == 28);

// Saved track: the header lives in memory, the ring on flash.
struct TRACK_HEADER {
  U16 u16Count;       // points held, 0 for a free slot
  U16 u16FirstDelta;  // ring index of the oldest delta
  U32 u32DateTime;
  POINT ptFirst;
  POINT ptLast;
  POINT ptLowerLeft;
  POINT ptUpperRight;
  char sName[20];
};
static_assert(sizeof(TRACK_HEADER) == 60 && offsetof(TRACK_HEADER, sName) == 40);

struct TRACK_DELTA_DEPTH_TRIPLE {
  S16 x;  // metres from the previous point
  S16 y;
  U16 u16Depth;
};
static_assert(sizeof(TRACK_DELTA_DEPTH_TRIPLE) == 6);

struct TRACK {
  TRACK_HEADER sHeader;
  TRACK_DELTA_DEPTH_TRIPLE aDelta[NAV_TRACK_DELTAS];
  U16 u16Reserved;
};
static_assert(sizeof(TRACK) == 131072);

// Track recorded by or sent to the trolling-motor autopilot.
struct WAKELINE_HEADER {
  U32 nCount;  // points, at most 352; 0 for a free slot
  U32 u32DateTime;
  char sName[12];
  U32 pad1;
  U32 u32Flags;
  U32 u32TotalLengthFt;
  U32 u32DateTimeLastUsed;
  U32 u32Visible;
  U32 u32Style;
  U32 u32Color;
  POINT ptLowerLeft;
  POINT ptUpperRight;
  U64 u64UID;  // valid when non-zero and bits 12-15 of its high word are 6
  U32 u32LastModifiedTimeNDate;
  U32 u32DisplayedOnChart;
  U32 u32ClosestTP;
  U32 u32ClosestDTG;
  U32 u32ClosestBRG;
  U32 u32MMCToWakelineId;
  POINT ptOriginPt;
  U32 u32PointsHash;
  U8 pad[148];
};
static_assert(sizeof(WAKELINE_HEADER) == 256 && offsetof(WAKELINE_HEADER, u64UID) == 64 &&
              offsetof(WAKELINE_HEADER, ptOriginPt) == 96 && offsetof(WAKELINE_HEADER, pad) == 108);

struct WAKELINE {
  WAKELINE_HEADER tHeader;
  POINT aTrackPoints[NAV_WAKELINE_POINTS];  // absolute positions in order
};
static_assert(sizeof(WAKELINE) == 3072);

// A second set of navigation records in buffers (selection for export, card
// import, synchronisation). It holds one waypoint table: waypoint ids in it
// are plain slot numbers, group ids 0xC000 | slot, route ids 0x8800 | n.
// Operations whose names end in EX take one and work on the unit's own
// tables when it is null.
struct NAV_DATA_SPACE {
  WAYPOINT* pWaypoint;
  ROUTE* pRoute;
  TRACK_HEADER* pTrackHeader;
  WAKELINE_HEADER* pWakelineHeader;
  U16 u16WakelineCount;
  U16 u16WaypointCount;
  U16 u16RouteCount;
  U16 u16TrackCount;
};

// ---- stored sizes ----
constexpr U32 NAV_SLOT_BYTES = 28;
constexpr U32 NAV_ROUTE_BYTES = 128;
constexpr U32 NAV_TRACK_HEADER_BYTES = 60;
constexpr U32 NAV_TRACK_BYTES = 131072;
constexpr U32 NAV_WAKELINE_HEADER_BYTES = 256;
constexpr U32 NAV_WAKELINE_BYTES = 3072;

// ---- slot tests ----
[[nodiscard]] constexpr BOOLEAN T_NAV_TWR_bIsWaypointStatus(U32 u32Status) {
  return (u32Status >= WAYPOINT_STATUS_SAVED && u32Status <= WAYPOINT_STATUS_MOB) ? TRUE : FALSE;
}
[[nodiscard]] constexpr BOOLEAN T_NAV_TWR_bIsGroupStatus(U32 u32Status) {
  return (u32Status == WAYPOINT_STATUS_GROUP_HEADER || u32Status == WAYPOINT_STATUS_GROUP_BODY ||
          u32Status == WAYPOINT_STATUS_GROUP_ALLOCATED)
             ? TRUE
             : FALSE;
}
[[nodiscard]] inline BOOLEAN T_NAV_TWR_bIsRouteUsed(const ROUTE* p) {
  return (p->nCount != 0 || p->u32DateTime != 0) ? TRUE : FALSE;
}
// Points of a route that loops may visit: never more than the record holds.
[[nodiscard]] inline U32 T_NAV_TWR_u32RoutePoints(const ROUTE* p) {
  return p->nCount < NAV_ROUTE_POINTS ? p->nCount : NAV_ROUTE_POINTS;
}
// A track header whose count and ring start fit the ring: a full ring holds
// the first point and one point per delta.
[[nodiscard]] inline BOOLEAN T_NAV_TWR_bTrackHeaderSound(const TRACK_HEADER* p) {
  return (p->u16Count <= NAV_TRACK_POINTS && p->u16FirstDelta < NAV_TRACK_DELTAS) ? TRUE : FALSE;
}
[[nodiscard]] inline U32 T_NAV_TWR_u32WakelinePoints(const WAKELINE_HEADER* p) {
  return p->nCount < NAV_WAKELINE_POINTS ? p->nCount : NAV_WAKELINE_POINTS;
}

// ---- item ids ----
constexpr U16 NAV_GROUP_ID_BASE = 0xC000;
constexpr U16 NAV_GROUP_ID_SLOT_2999 = 0xCFFF;  // the special id of slot 2999
constexpr U16 NAV_ROUTE_ID_BASE = 0x8800;
constexpr U16 NAV_TRACK_ID_BASE = 0x8000;
constexpr U16 NAV_WAKELINE_ID_BASE = 0x4C00;

[[nodiscard]] constexpr U16 T_NAV_TWR_u16MakeWaypointId(U32 u32Table, U32 u32Slot) {
  return static_cast<U16>(((u32Table & 3u) << 12) | (u32Slot & 0xFFFu));
}
[[nodiscard]] constexpr U32 T_NAV_TWR_u32IdTable(U16 id) { return (id >> 12) & 3u; }
[[nodiscard]] constexpr U32 T_NAV_TWR_u32IdSlot(U16 id) { return id & 0xFFFu; }
// A waypoint id: bits 14-15 clear and a slot below 3000.
[[nodiscard]] constexpr BOOLEAN T_NAV_TWR_bIsWaypointId(U16 id) {
  return ((id & 0xC000u) == 0 && (id & 0xFFFu) < NAV_WAYPOINT_SLOTS) ? TRUE : FALSE;
}
// A group id names an own slot: 0xCFFF (slot 2999) or 0xC000 | slot below 3000.
[[nodiscard]] constexpr BOOLEAN T_NAV_TWR_bIsGroupId(U16 id) {
  return (id == NAV_GROUP_ID_SLOT_2999 ||
          ((id & 0xC000u) == 0xC000u && (id & 0xFFFu) < NAV_WAYPOINT_SLOTS && (id & 0x3FFFu) <= NAV_WAYPOINT_SLOTS))
             ? TRUE
             : FALSE;
}
// The own slot of a group id, or NAV_WAYPOINT_SLOTS when the id names none.
[[nodiscard]] constexpr U32 T_NAV_TWR_u32GroupSlot(U16 id) {
  return id == NAV_GROUP_ID_SLOT_2999 ? NAV_WAYPOINT_SLOTS - 1
                                      : (T_NAV_TWR_bIsGroupId(id) ? (id & 0xFFFu) : NAV_WAYPOINT_SLOTS);
}
[[nodiscard]] constexpr U16 T_NAV_TWR_u16MakeGroupId(U32 u32Slot) {
  return static_cast<U16>(NAV_GROUP_ID_BASE | (u32Slot & 0xFFFu));
}
// A route id: bits 15 and 11 set, bit 14 clear, index at most 49.
[[nodiscard]] constexpr BOOLEAN T_NAV_TWR_bIsRouteId(U16 id) {
  return ((id & 0xC800u) == 0x8800u && (id & 0x7FFu) < NAV_ROUTES) ? TRUE : FALSE;
}
[[nodiscard]] constexpr U32 T_NAV_TWR_u32RouteIndex(U16 id) { return id & 0x37FFu; }
[[nodiscard]] constexpr U16 T_NAV_TWR_u16MakeRouteId(U32 n) { return static_cast<U16>(NAV_ROUTE_ID_BASE | n); }
// A saved-track id of the unit whose id (bits 6-10 and 12) is u16UnitId.
[[nodiscard]] constexpr BOOLEAN T_NAV_TWR_bIsTrackId(U16 id) {
  return ((id & 0xC800u) == 0x8000u && (id & 0x3Fu) < NAV_TRACKS) ? TRUE : FALSE;
}
[[nodiscard]] constexpr U32 T_NAV_TWR_u32TrackIndex(U16 id) { return id & 0x3Fu; }
[[nodiscard]] constexpr U16 T_NAV_TWR_u16TrackUnitId(U16 id) { return static_cast<U16>(id & 0x17C0u); }
[[nodiscard]] constexpr U16 T_NAV_TWR_u16MakeTrackId(U16 u16UnitId, U32 n) {
  return static_cast<U16>(NAV_TRACK_ID_BASE | (u16UnitId & 0x17C0u) | (n & 0x3Fu));
}
[[nodiscard]] constexpr BOOLEAN T_NAV_TWR_bIsWakelineId(U16 id) {
  return ((id & 0xCE00u) == NAV_WAKELINE_ID_BASE && (id & 0x3Fu) < NAV_WAKELINES) ? TRUE : FALSE;
}
[[nodiscard]] constexpr U32 T_NAV_TWR_u32WakelineIndex(U16 id) { return id & 0x3Fu; }
[[nodiscard]] constexpr U16 T_NAV_TWR_u16MakeWakelineId(U32 n) {
  return static_cast<U16>((n & 0x31FFu) | NAV_WAKELINE_ID_BASE);
}
// The kind of item an id names (TWR_TYPE_INVALID for none).
[[nodiscard]] __tag_UNIFIED_TWR_TYPE T_NAV_TWR_eIdType(U16 id);

// A Wakeline's UID is valid when non-zero with bits 12-15 of its high word 6.
[[nodiscard]] BOOLEAN T_NAV_TWR_bWakelineHasValidUid(const WAKELINE_HEADER* p);

// ---- stored forms (little-endian byte images) ----

// A slot of a waypoint table in the layout its status selects: group header
// (16), group body (17) or waypoint (any other).
void T_NAV_TWR_vEncodeSlot(const WAYPOINT* p, U8 au8Out[NAV_SLOT_BYTES]);
void T_NAV_TWR_vDecodeSlot(const U8 au8In[NAV_SLOT_BYTES], WAYPOINT* p);
void T_NAV_TWR_vEncodeRoute(const ROUTE* p, U8 au8Out[NAV_ROUTE_BYTES]);
void T_NAV_TWR_vDecodeRoute(const U8 au8In[NAV_ROUTE_BYTES], ROUTE* p);
void T_NAV_TWR_vEncodeTrackHeader(const TRACK_HEADER* p, U8 au8Out[NAV_TRACK_HEADER_BYTES]);
void T_NAV_TWR_vDecodeTrackHeader(const U8 au8In[NAV_TRACK_HEADER_BYTES], TRACK_HEADER* p);
void T_NAV_TWR_vEncodeTrackDelta(const TRACK_DELTA_DEPTH_TRIPLE* p, U8 au8Out[6]);
void T_NAV_TWR_vDecodeTrackDelta(const U8 au8In[6], TRACK_DELTA_DEPTH_TRIPLE* p);
void T_NAV_TWR_vEncodeWakelineHeader(const WAKELINE_HEADER* p, U8 au8Out[NAV_WAKELINE_HEADER_BYTES]);
void T_NAV_TWR_vDecodeWakelineHeader(const U8 au8In[NAV_WAKELINE_HEADER_BYTES], WAKELINE_HEADER* p);
void T_NAV_TWR_vEncodeWakeline(const WAKELINE* p, U8 au8Out[NAV_WAKELINE_BYTES]);
void T_NAV_TWR_vDecodeWakeline(const U8 au8In[NAV_WAKELINE_BYTES], WAKELINE* p);

// Little-endian field helpers shared by the encoders and the flash files.
[[nodiscard]] inline U16 T_NAV_TWR_u16GetLe16(const U8* p) { return static_cast<U16>(p[0] | (p[1] << 8)); }
[[nodiscard]] inline U32 T_NAV_TWR_u32GetLe32(const U8* p) {
  return static_cast<U32>(p[0]) | (static_cast<U32>(p[1]) << 8) | (static_cast<U32>(p[2]) << 16) |
         (static_cast<U32>(p[3]) << 24);
}
inline void T_NAV_TWR_vPutLe16(U8* p, U32 v) {
  p[0] = static_cast<U8>(v);
  p[1] = static_cast<U8>(v >> 8);
}
inline void T_NAV_TWR_vPutLe32(U8* p, U32 v) {
  p[0] = static_cast<U8>(v);
  p[1] = static_cast<U8>(v >> 8);
  p[2] = static_cast<U8>(v >> 16);
  p[3] = static_cast<U8>(v >> 24);
}

// ---- record hashes (CRC-16, register from 0, compared by the link box) ----

// Over the 28 stored bytes, status byte with its two flag bits included.
[[nodiscard]] U16 T_NAV_TWR_u16HashWaypoint(const WAYPOINT* pWaypoint);
// Over count (flags cleared), date, name and the route's points; the hide
// and not-shared bits do not enter it.
[[nodiscard]] U16 T_NAV_TWR_u16HashRoute(const ROUTE* pRoute);

// Copies a name into a record's field: at most nField - 1 characters, the
// rest of the field cleared.
void T_NAV_TWR_vCopyName(char* pcField, size_t nField, const char* pcName);
