// Bodies of the waypoint-sharing messages between units (GMSG port 50816)
// and the check a received waypoint slice must pass before it touches a
// peer's table. No state: the decoder and the fuzz target use it alone.
//
// A request {bRegister, user data} asks a unit for its waypoints and their
// changes (1) or stops them (0); a slice {operation, first index, count,
// records} carries a run of 28-byte waypoint records of the sender's table.
#pragma once

#include "navdb/t_nav_network.h"
#include "runtime/datatype.h"
#include "runtime/gmsg.h"

constexpr U16 NAV_SHARE_PORT = 50816;
// Statuses of the reply to a request.
constexpr U32 NAV_SHARE_ACCEPTED = 0x001A0000;
constexpr U32 NAV_SHARE_REFUSED = 0x001A0001;

struct NAV_REQUEST_DATA_TYPE {
  U32 bRegister;
  U32 u32UserData;
};

struct NAV_WAYPOINT_ARRAY_SLICE {
  S32 s32Operation;  // NAV_NETWORK_OP
  S32 s32FirstIndex;
  S32 s32Count;
  DYNAMIC_ARRAY records;  // WAYPOINT records; no members for a slice without them
};

extern const G_DATA_TYPE DT_NAV_REQUEST_DATA;
extern const G_DATA_TYPE DT_WAYPOINT_TYPE;
extern const G_DATA_TYPE DT_DYNAMIC_WAYPOINT_ARRAY_TYPE;
extern const G_DATA_TYPE DT_DYNAMIC_WAYPOINT_ARRAY_SLICE;

// TRUE when the slice may be applied to a peer's table: a known operation,
// its first index and count inside the table's slots, and, for an add or an
// edit, exactly its count of records present (a delete may carry none).
[[nodiscard]] BOOLEAN T_NAV_SHARE_bSliceFits(const NAV_WAYPOINT_ARRAY_SLICE* pSlice);
