// Target and grid set-up. A setting of one kind clears the other; its good
// click is left out when it removed the other, whose removal the user sees.
#include "nav/t_nav_target.h"

#include "generated/keys/g_keys_nav.h"
#include "ui/g_icon.h"
#include "nav/t_nav_db.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "navdb/t_nav_twr.h"
#include "ui/u_menu.h"

namespace {

constexpr U32 NONE = NAV_NO_ID;

// One of the two kinds.
struct KIND {
  FOURCHARID key;
  MENU_NAME pRemoveTitle;
  const ICON* pRemoveIcon;
  MENU_PRIORITY eRemovePriority;
  MENU_FUNCTION pfRemove;
  U16 (*pfSend)(U16);
  U16 (*pfSendCancel)();
};

const KIND s_Target = {KEY_ITWP, &NAV_TEXT::Remove_Target, &RemoveTarg_icon, MENU_REMOVE_TARGET,
                       T_NAV_vRemoveTarget, U_VELLICOR_u16SendTargetWaypoint, U_VELLICOR_u16SendTargetCancel};
const KIND s_Grid = {KEY_IGWP, &NAV_TEXT::Remove_Grid, &RemoveGrid_icon, MENU_REMOVE_GRID,
                     T_NAV_vRemoveGrid, U_VELLICOR_u16SendGridWaypoint, U_VELLICOR_u16SendGridCancel};

void vClear(const KIND& k) {
  nav_db::vTypedU32(k.key, NONE, D_WAYPOINT);
  for (const VIEW_AND_SPLIT& v : s_aNavViews) (void)U_MENU_bUnregisterHotMenuItem(k.pRemoveTitle, v.eView, v.eSplit);
}

void vSet(const KIND& k, const KIND& other, U32 u32Waypoint, bool bTellLinkBox) {
  nav_db::vTypedU32(k.key, u32Waypoint, D_WAYPOINT);
  for (const VIEW_AND_SPLIT& v : s_aNavViews) {
    (void)U_MENU_bRegisterHotActionMenu(k.pRemoveTitle, v.eView, v.eSplit, k.pRemoveIcon, k.eRemovePriority,
                                        k.pfRemove, FALSE, M_BASIC);
  }
  if (nav_db::u32Stored(other.key, NONE) != NONE) {
    vClear(other);
  } else {
    nav_db::vGoodClick();
  }
  if (bTellLinkBox) (void)k.pfSend(static_cast<U16>(u32Waypoint & 0xFFFFu));
}

void vRemove(const KIND& k) {
  vClear(k);
  (void)k.pfSendCancel();
  nav_db::vGoodClick();
}

}  // namespace

void T_NAV_vTargetCursorWaypoint() { vSet(s_Target, s_Grid, nav_db::u32Stored(KEY_ICWP, NONE), true); }
void T_NAV_vTargetLastWaypoint() { vSet(s_Target, s_Grid, nav_db::u32Stored(KEY_CLWC, NONE), true); }
void T_NAV_vTargetWaypoint(U32 nIndex) { vSet(s_Target, s_Grid, nIndex, true); }
void T_NAV_vAddWaypointTarget(U32 nIndex) { vSet(s_Target, s_Grid, nIndex, false); }
void T_NAV_vGridCursorWaypoint() { vSet(s_Grid, s_Target, nav_db::u32Stored(KEY_ICWP, NONE), true); }
void T_NAV_vGridLastWaypoint() { vSet(s_Grid, s_Target, nav_db::u32Stored(KEY_CLWC, NONE), true); }
void T_NAV_vGridWaypoint(U32 nIndex) { vSet(s_Grid, s_Target, nIndex, true); }
void T_NAV_vAddWaypointGrid(U32 nIndex) { vSet(s_Grid, s_Target, nIndex, false); }

void T_NAV_vRemoveTarget() { vRemove(s_Target); }
void T_NAV_vRemoveGrid() { vRemove(s_Grid); }
void T_NAV_vRemoveTargetNow() { vClear(s_Target); }
void T_NAV_vRemoveGridNow() { vClear(s_Grid); }
