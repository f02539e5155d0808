// Descriptors of the waypoint-sharing bodies and the slice check.
#include "nav/t_nav_share_msg.h"

namespace {

const G_DATA_TYPE* const s_apRequestMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};

}  // namespace

const G_DATA_TYPE DT_NAV_REQUEST_DATA =
    DATATYPE_Struct("DT_NAV_REQUEST_DATA", sizeof(NAV_REQUEST_DATA_TYPE), s_apRequestMembers);
const G_DATA_TYPE DT_WAYPOINT_TYPE = DATATYPE_Opaque("DT_WAYPOINT_TYPE", sizeof(WAYPOINT));

namespace {

const G_DATA_TYPE* const s_apWaypointElement[] = {&DT_WAYPOINT_TYPE, nullptr};

}  // namespace

const G_DATA_TYPE DT_DYNAMIC_WAYPOINT_ARRAY_TYPE = DATATYPE_Descriptor(
    "DT_DYNAMIC_WAYPOINT_ARRAY_TYPE", G_DF_DYNAMIC_ARRAY, sizeof(DYNAMIC_ARRAY), s_apWaypointElement);

namespace {

const G_DATA_TYPE* const s_apSliceMembers[] = {&DT_SIGNED32, &DT_SIGNED32, &DT_SIGNED32,
                                               &DT_DYNAMIC_WAYPOINT_ARRAY_TYPE, nullptr};

}  // namespace

const G_DATA_TYPE DT_DYNAMIC_WAYPOINT_ARRAY_SLICE =
    DATATYPE_Struct("DT_DYNAMIC_WAYPOINT_ARRAY_SLICE", sizeof(NAV_WAYPOINT_ARRAY_SLICE), s_apSliceMembers);

BOOLEAN T_NAV_SHARE_bSliceFits(const NAV_WAYPOINT_ARRAY_SLICE* pSlice) {
  if (pSlice == nullptr) return FALSE;
  const S64 s64First = pSlice->s32FirstIndex, s64Count = pSlice->s32Count;
  if (s64First < 0 || s64Count < 0 || s64First + s64Count > static_cast<S64>(NAV_WAYPOINT_SLOTS)) return FALSE;
  const S64 s64Records = pSlice->records.pData != nullptr ? pSlice->records.nMembers : 0;
  switch (pSlice->s32Operation) {
    case NAV_NETWORK_OP_ADD:
    case NAV_NETWORK_OP_EDIT:
      return s64Records == s64Count ? TRUE : FALSE;
    case NAV_NETWORK_OP_DELETE:
      return (s64Records == 0 || s64Records == s64Count) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}
