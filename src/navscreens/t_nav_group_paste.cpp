// Paste of duplicated and moved items; see the header.
//
// A move pauses after each item it placed in a group only while this unit
// takes part in the link-box sharing: the pause paces the single sends the
// link box gets for each add and delete. Without the link box nothing waits,
// so moving thousands of items costs only their links and the navigation
// task is not stalled. Every pause and the busy notice let RES_NAV_DATA go
// (the view task draws the notice under it), so each marked entry is read
// again from the store before it is used.
#include "navscreens/t_nav_group_paste.h"

#include <cstdio>
#include <optional>

#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_find.h"
#include "navscreens/t_nav_group_copy.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_multi_pause.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_share.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_mutex.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr S32 NOTE_SECONDS = 2;

// The directory pasted into and the shared state items take there.
struct DESTINATION {
  U16 id;
  NAV_GROUP_ITEM_KIND eKind;
  U8 u8NotShared;
  BOOLEAN bRoot;  // the root holds both states: nothing is copied for it
};

BOOLEAN bDestination(U16 d, DESTINATION* pOut) {
  const NAV_GROUP_ITEM_KIND e = T_NAV_GROUP_eItemKind(d);
  U8 u8NotShared = 0;
  if (e == NAV_ITEM_GROUP) {
    if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(d)) u8NotShared = p->bWpNotShared ? 1 : 0;
  } else if (e == NAV_ITEM_ROUTE) {
    if (const ROUTE* p = T_NAV_GROUP_pRoute(d)) u8NotShared = p->bRtNotShared ? 1 : 0;
  } else {
    return FALSE;
  }
  const BOOLEAN bRoot = d == T_NAV_GROUP_DATA_nGetRootGroup() ? TRUE : FALSE;
  *pOut = DESTINATION{d, e, u8NotShared, bRoot};
  return TRUE;
}

// A note of a count, formatted within its buffer.
void vCountNote(const PHRASE& phrase, U32 u32Count) {
  char acCount[12];
  snprintf(acCount, sizeof acCount, "%u", u32Count);
  T_NAV_vSetNavUINoteWithTimeout(&phrase, acCount, NOTE_SECONDS, FALSE);
}

void vDuplicate(const DESTINATION& d) {
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const NAV_NVRAM_BATCH batch;  // the files put in place together at the end
  BOOLEAN bGroupsNoted = FALSE;
  U32 u32Copied = 0;
  for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX; ++i) {
    const U16 id = s.s_u16SelectedIDs[i];
    if (!T_NAV_GROUP_bMarkStillStored(id, s.s_u16SelectedIDParents[i])) continue;
    const NAV_GROUP_ITEM_KIND e = T_NAV_GROUP_eItemKind(id);
    if (e == NAV_ITEM_GROUP) {
      if (!bGroupsNoted) T_NAV_vSetNavUINoteWithTimeout(&P::Paste_Groups_Not_Copied, nullptr, NOTE_SECONDS, FALSE);
      bGroupsNoted = TRUE;
      continue;
    }
    if (d.eKind == NAV_ITEM_ROUTE && e != NAV_ITEM_WAYPOINT) continue;
    if (T_NAV_GROUP_DATA_bAddLink(d.id, id)) ++u32Copied;
  }
  if (!bGroupsNoted) vCountNote(P::Paste_Items_Copied, u32Copied);
}

// The item a move links into the destination: a waypoint or route of the
// other state is replaced by an equal one of the destination's state, or a
// new copy (*pbCopied). 0xFFFF when no copy could be stored.
U16 u16InDestinationState(const DESTINATION& d, U16 id, BOOLEAN* pbCopied) {
  if (d.bRoot) return id;
  if (const WAYPOINT* p = T_NAV_GROUP_eItemKind(id) == NAV_ITEM_WAYPOINT ? T_NAV_GROUP_pWaypoint(id) : nullptr) {
    if ((p->bWpNotShared ? 1 : 0) == d.u8NotShared) return id;
    BOOLEAN bAdded = FALSE;
    *pbCopied = TRUE;
    return T_NAV_GROUP_u16FindOrAddRebuilt(p, d.u8NotShared, &bAdded);
  }
  if (const ROUTE* p = T_NAV_GROUP_pRoute(id)) {
    if ((p->bRtNotShared ? 1 : 0) == d.u8NotShared) return id;
    ROUTE rec = *p;
    rec.bRtNotShared = d.u8NotShared;
    const U16 n = T_NAV_u16FindRoute(&rec);
    T_NAV_vActivateUpdateHideStatus();
    *pbCopied = TRUE;
    if (n < NAV_ROUTES) return T_NAV_TWR_u16MakeRouteId(n);
    return T_NAV_GROUP_u16CopyRouteContent(&rec);
  }
  return id;
}

// Links one marked item into the destination; TRUE when it now stands there.
BOOLEAN bPlace(const DESTINATION& d, U16 id, BOOLEAN* pbCopied) {
  if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) {
    // A group of the other state lands as a copy of itself with its
    // contents; linking the old one as well would copy it a second time.
    if (!d.bRoot && (p->bWpNotShared ? 1 : 0) != d.u8NotShared) {
      return T_NAV_GROUP_u16CopySelectedGroupContent(id, d.id, d.u8NotShared) != NAV_NO_ID ? TRUE : FALSE;
    }
    return T_NAV_GROUP_DATA_bAddLink(d.id, id);
  }
  const U16 u16Use = u16InDestinationState(d, id, pbCopied);
  return u16Use != NAV_NO_ID && T_NAV_GROUP_DATA_bAddLink(d.id, u16Use) ? TRUE : FALSE;
}

void vUnlink(U16 u16Parent, U16 id) {
  if (T_NAV_GROUP_eItemKind(u16Parent) == NAV_ITEM_ROUTE) {
    (void)T_NAV_GROUP_DATA_bRouteRemoveLink(u16Parent, id);
  } else {
    (void)T_NAV_GROUP_DATA_bRemoveLink(u16Parent, id);
  }
}

void vMove(const DESTINATION& d) {
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  // Into itself, or into a group directly inside a marked group.
  if (T_NAV_GROUP_bItemSelected(d.id, s.s_u16ParentGroupID, NAV_NO_ID)) {
    T_NAV_vSetNavUINoteWithTimeout(&P::Paste_Cannot_Move_Here, nullptr, NOTE_SECONDS, FALSE);
    return;
  }
  const BOOLEAN bPace = (d.eKind == NAV_ITEM_GROUP && T_GATEWAY_NAV_bIsParticipating()) ? TRUE : FALSE;
  // Without waits the files of the changed records are put in place
  // together at the end; a batch keeps the lock throughout, which the waits
  // would break.
  std::optional<NAV_NVRAM_BATCH> batch;
  if (!bPace) batch.emplace();
  BOOLEAN bCopied = FALSE;
  U32 u32Moved = 0;
  for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX; ++i) {
    const U16 id = s.s_u16SelectedIDs[i];
    const U16 u16Parent = s.s_u16SelectedIDParents[i];
    if (!T_NAV_GROUP_bMarkStillStored(id, u16Parent)) continue;
    const NAV_GROUP_ITEM_KIND e = T_NAV_GROUP_eItemKind(id);
    if (d.eKind == NAV_ITEM_ROUTE && e != NAV_ITEM_WAYPOINT) continue;
    // A group never goes below itself, however deep: the tree would loop.
    if (e == NAV_ITEM_GROUP && T_NAV_GROUP_bIsGroupOrAncestor(id, d.id)) continue;
    if (!bPlace(d, id, &bCopied)) continue;
    if (bPace) T_NAV_GROUP_vPause(NAV_GROUP_PAUSE::AFTER_MOVED_ITEM);
    if (T_NAV_GROUP_bItemExists(u16Parent)) vUnlink(u16Parent, id);
    ++u32Moved;
  }
  vCountNote(P::Paste_Items_Moved, u32Moved);
  if (bCopied) T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
}

}  // namespace

void T_NAV_GROUP_vPasteSelectedItems() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  DESTINATION d{};
  if (!bDestination(s.s_u16CurrentGroupID, &d)) return;
  T_NAV_GROUP_vBusyNotice(TRUE);
  // The destination, read again after the notice.
  if (T_NAV_GROUP_bItemExists(d.id) && bDestination(d.id, &d)) {
    if (s.s_bCutSelectedItems) {
      vMove(d);
    } else {
      vDuplicate(d);
    }
  }
  T_NAV_GROUP_vSwitchToBrowseMode();
  T_NAV_GROUP_vClearSelection();
  s.s_InputState = STATE_ITEM_LIST;
  (void)T_NAV_GROUP_bEnterDirectory(s.s_u16CurrentGroupID, NAV_NO_ID);
  s.s_u16HighlightIndex = s.s_u16ShowItemsCount > 0 ? 0 : NAV_NO_ID;
  T_NAV_GROUP_vBusyNotice(FALSE);
}
