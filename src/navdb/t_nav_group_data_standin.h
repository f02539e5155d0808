// STAND-IN for the group tree of the navigation database, until it is built:
// the root and default group ids (settable, 0xFFFF until set), linking an
// item into a group (recorded), and the report of an inconsistency found in
// the tables (recorded; the tree itself does nothing with it).
#pragma once

#include "runtime/l_types.h"

[[nodiscard]] U16 T_NAV_GROUP_DATA_nGetRootGroup();
[[nodiscard]] U16 T_NAV_GROUP_DATA_nGetDefaultGroup();
BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 indexGroup, U16 indexLinkToAdd);
void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char* pFileName, U32 nLine);

// Stand-in only: what was asked, and the ids the tree would hold.
struct T_NAV_GROUP_DATA_CALLS {
  U32 u32Links;
  U16 u16LastGroup;
  U16 u16LastItem;
  U32 u32Errors;
};
[[nodiscard]] T_NAV_GROUP_DATA_CALLS T_NAV_GROUP_DATA_sStandInCalls();
void T_NAV_GROUP_DATA_vStandInReset();
void T_NAV_GROUP_DATA_vStandInSetGroups(U16 u16Root, U16 u16Default);
