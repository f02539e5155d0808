// The cursor Wakeline's item and its move and copy. The choice lists are
// constant tables, one per combination of the autopilot's permission and the
// Wakeline being navigated, so the menu task never reads a list being
// rebuilt.
#include "nav/t_nav_wakeline_menu.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "autopilot/u_pivora_common.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_pivora.h"
#include "nav/t_nav_pivora_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_popup.h"
#include "runtime/l_mutex.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"

namespace {

constexpr U32 NONE = NAV_NO_ID;
constexpr float START_DISTANCE = 3.0f;  // metres, about 10 feet
constexpr S32 TOO_FAR_SECONDS = 3;
constexpr U32 MAX_NAME_NUMBER = 9999;

// By permission to navigate (rows 1 and 3) and movability (rows 2 and 3).
const MENU_NAME s_aChoices[4][6] = {
    {&NAV_TEXT::Edit, &NAV_TEXT::Delete},
    {&NAV_TEXT::Edit, &NAV_TEXT::Delete, &NAV_TEXT::Navigate_to_Start, &NAV_TEXT::Navigate_to_End},
    {&NAV_TEXT::Edit, &NAV_TEXT::Delete, &NAV_TEXT::Move, &NAV_TEXT::Copy},
    {&NAV_TEXT::Edit, &NAV_TEXT::Delete, &NAV_TEXT::Navigate_to_Start, &NAV_TEXT::Navigate_to_End, &NAV_TEXT::Move,
     &NAV_TEXT::Copy},
};
const MENU_FUNCTION s_aFunctions[4][6] = {
    {T_NAV_vEditCursorWakeline, T_NAV_vDeleteCursorWakeline},
    {T_NAV_vEditCursorWakeline, T_NAV_vDeleteCursorWakeline, T_NAV_vNavigateToStartCursorWakeline,
     T_NAV_vNavigateToEndCursorWakeline},
    {T_NAV_vEditCursorWakeline, T_NAV_vDeleteCursorWakeline, T_NAV_vShowMoveCursorWakelineMenu,
     T_NAV_vShowCopyCursorWakelineMenu},
    {T_NAV_vEditCursorWakeline, T_NAV_vDeleteCursorWakeline, T_NAV_vNavigateToStartCursorWakeline,
     T_NAV_vNavigateToEndCursorWakeline, T_NAV_vShowMoveCursorWakelineMenu, T_NAV_vShowCopyCursorWakelineMenu},
};
const BOOLEAN s_abConfirm[6] = {FALSE, TRUE, FALSE, FALSE, FALSE, FALSE};
constexpr U32 s_au32Count[4] = {2, 4, 4, 6};

constexpr MENU_LIMITS s_aDirection[] = {{U_NONE, -180, 180, 5}};
constexpr MENU_LIMITS s_aDistance[] = {{U_METRES, 0, 91, 1}, {U_FEET, 0, 300, 1}, {U_NONE, 0, 91, 1}};

WAKELINE s_tMoveCopyWkln;  // RES_NAV_DATA
std::atomic<U32> s_u32MoveCopyWklnId{NONE};

U32 u32Cursor() {
  U32 u = NONE;
  return nav_db::bU32(KEY_ICIT, &u) ? u : NONE;
}

bool bHolds(const WAKELINE* p) { return p != nullptr && p->tHeader.nCount > 0; }

void vPane(LAYER_ID* peView, SPLIT_WINDOW_TYPE* peSplit) {
  S32 s32View = NO_VIEW_PRIORITY, s32Split = SPLIT_FULL_WINDOW;
  (void)nav_db::bS32(KEY_CVEW, &s32View);
  *peView = static_cast<LAYER_ID>(s32View);
  if (*peView == CHART_VIEW_PRIORITY) {
    *peSplit = SPLIT_FULL_WINDOW;
    return;
  }
  (void)nav_db::bS32(KEY_CVAS, &s32Split);
  *peSplit = static_cast<SPLIT_WINDOW_TYPE>(s32Split);
}

// Back to idle: no slider notifications, the sliders at their start, the
// copy gone from the chart.
void vFinish() {
  H_DATABASE_vUnregisterMailbox(KEY_KVID, M_NAV);
  H_DATABASE_vUnregisterMailbox(KEY_KVIO, M_NAV);
  nav_db::vTypedFloat(KEY_KVID, 0.0f, D_FLOAT);
  nav_db::vTypedFloat(KEY_KVIO, START_DISTANCE, D_DISTANCE);
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_tMoveCopyWkln.tHeader.u32Visible = 0;
  s_tMoveCopyWkln.tHeader.nCount = 0;
  s_u32MoveCopyWklnId = NONE;
}

bool bNameTaken(const char* pcName) {
  char acField[sizeof(WAKELINE_HEADER::sName)];
  T_NAV_TWR_vCopyName(acField, sizeof acField, pcName);
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    const WAKELINE* p = T_NAV_pGetWakeline(n);
    if (bHolds(p) && std::memcmp(p->tHeader.sName, acField, sizeof acField) == 0) return true;
  }
  return false;
}

// Stores the working copy under the name; a copy without points stores
// nothing. RES_NAV_DATA held.
void vStoreCopy(const char* pcName, size_t nName) {
  // All 12 characters: a name may fill the field without a terminator.
  char* pcField = s_tMoveCopyWkln.tHeader.sName;
  std::memset(pcField, 0, sizeof s_tMoveCopyWkln.tHeader.sName);
  std::memcpy(pcField, pcName, strnlen(pcName, std::min(nName, sizeof s_tMoveCopyWkln.tHeader.sName)));
  T_NAV_PIVORA_vCalculateLLURPoints(&s_tMoveCopyWkln);
  (void)T_NAV_u16SaveWakelineFromPivora(&s_tMoveCopyWkln);
}

void vShowMenu(MENU_NAME pMenu, MENU_PRIORITY ePriority, MENU_FUNCTION pfAction) {
  U_MENU_vClearMenus();
  T_NAV_vInitMoveCopyWakeline();
  (void)U_MENU_bRegisterFloatingMenu(pMenu, nullptr, T_NAV_vResetMoveCopyWakeline, FALSE, nullptr);
  (void)U_MENU_bRegisterFloatingMenuSliderItem(pMenu, &NAV_TEXT::Direction, nullptr, MENU_MOVECOPY_WAKELINE_DIRECTION,
                                               KEY_KVID, s_aDirection, nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterFloatingMenuSliderItem(pMenu, &NAV_TEXT::Distance, nullptr, MENU_MOVECOPY_WAKELINE_DISTANCE,
                                               KEY_KVIO, s_aDistance, nullptr, nullptr, nullptr, M_BASIC);
  (void)U_MENU_bRegisterFloatingMenuActionExtItem(pMenu, pMenu, nullptr, FALSE, FALSE, ePriority, pfAction, FALSE,
                                                  M_BASIC);
  U_MENU_ActivateFloatingMenu(pMenu);
}

}  // namespace

void T_NAV_vUpdateCursorWakeline(U32 nCursorWakeline) {
  nav_db::vU32(KEY_ICIT, nCursorWakeline);
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
  vPane(&eView, &eSplit);
  if (nCursorWakeline == NONE) {
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Wakeline_, eView, eSplit);
    return;
  }
  const U32 nRow = (nav_db::bTrue(KEY_KVNE) ? 1u : 0u) +
                   (T_NAV_PIVORA_bIsWakelineUnderNavigation(nCursorWakeline) ? 0u : 2u);
  (void)U_MENU_bRegisterHotActionListMenu(&NAV_TEXT::Wakeline_, nullptr, MENU_MARK, s_aChoices[nRow],
                                          s_aFunctions[nRow], s_au32Count[nRow], eView, eSplit, KEY_ICIT, s_abConfirm,
                                          M_BASIC);
}

void T_NAV_vEditCursorWakeline() {
  const U32 n = u32Cursor();
  if (n == NONE) return;
  if (T_NAV_PIVORA_bIsWakelineUnderNavigation(n)) {
    T_NAV_vSetNavUINote(&NAV_TEXT::Data_In_Use_Cannot_Edit, nullptr, FALSE);
    nav_db::vBadClick();
    return;
  }
  T_NAV_GROUP_vEditSelectedWakeline_Setup(n, 0);
  nav_db::vGoodClick();
}

void T_NAV_vDeleteCursorWakeline() {
  const U32 n = u32Cursor();
  if (n == NONE) return;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  if (T_NAV_PIVORA_bIsWakelineUnderNavigation(n)) {
    T_NAV_vSetNavUINote(&NAV_TEXT::Wakeline_In_Use_Cannot_Delete, nullptr, FALSE);
    nav_db::vBadClick();
    return;
  }
  U_PIVORA_vDeleteWakeline(T_NAV_pGetWakeline(static_cast<U16>(n)));
  (void)T_NAV_bDeleteWakeline(n, FALSE);
  T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(),
                                           T_NAV_TWR_u16MakeWakelineId(n));
  T_NAV_vUpdateCursorWakeline(NONE);
  nav_db::vGoodClick();
}

void T_NAV_vNavigateToCursorWakeline(BOOLEAN bStart) {
  const U32 n = u32Cursor();
  if (n >= NAV_WAKELINES) {
    nav_db::vBadClick();
    return;
  }
  T_NAV_vSetWakelineClosest(n);
  if (!U_NAV_PIVORA_bIsWakelineCloseForPivoraNav(n)) {
    T_NAV_vSetNavUINoteWithTimeout(&NAV_TEXT::Too_Far_For_Pivora, nullptr, TOO_FAR_SECONDS, FALSE);
    nav_db::vBadClick();
    return;
  }
  U_PIVORA_vFollowWakeline(n, bStart);
  nav_db::vGoodClick();
}

void T_NAV_vNavigateToStartCursorWakeline() { T_NAV_vNavigateToCursorWakeline(TRUE); }
void T_NAV_vNavigateToEndCursorWakeline() { T_NAV_vNavigateToCursorWakeline(FALSE); }
void T_NAV_vGoToCursorWakeline_NavToStart() {
  U_MENU_vClearMenus();
  T_NAV_vNavigateToCursorWakeline(TRUE);
}
void T_NAV_vGoToCursorWakeline_NavToEnd() {
  U_MENU_vClearMenus();
  T_NAV_vNavigateToCursorWakeline(FALSE);
}

void T_NAV_vShowMoveCursorWakelineMenu() {
  vShowMenu(&NAV_TEXT::Move_Wakeline, MENU_MOVE_WAKELINE, T_NAV_vMoveCursorWakeline);
}
void T_NAV_vShowCopyCursorWakelineMenu() {
  vShowMenu(&NAV_TEXT::Copy_Wakeline, MENU_COPY_WAKELINE, T_NAV_vCopyCursorWakeline);
}

void T_NAV_vInitMoveCopyWakeline() {
  const U32 n = u32Cursor();
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    s_u32MoveCopyWklnId = n;
    const WAKELINE* p = n < NAV_WAKELINES ? T_NAV_pGetWakeline(static_cast<U16>(n)) : nullptr;
    if (bHolds(p)) {
      std::memcpy(static_cast<void*>(&s_tMoveCopyWkln), p, sizeof s_tMoveCopyWkln);
      std::memset(s_tMoveCopyWkln.tHeader.sName, 0, sizeof s_tMoveCopyWkln.tHeader.sName);
    }
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_KVID, M_NAV, TRUE, FALSE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_KVIO, M_NAV, TRUE, FALSE, FALSE);
  nav_db::vTypedFloat(KEY_KVID, 0.0f, D_FLOAT);
  nav_db::vTypedFloat(KEY_KVIO, START_DISTANCE, D_DISTANCE);
}

void T_NAV_vResetMoveCopyWakeline() { vFinish(); }

void T_NAV_vCopyCursorWakeline() {
  U_MENU_vClearMenus();
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    if (bHolds(&s_tMoveCopyWkln)) {
      U32 u32N = 1;
      if (!nav_db::bU32(KEY_SIID, &u32N) || u32N < 1 || u32N > MAX_NAME_NUMBER) u32N = 1;
      char acName[16];
      // At most one name per slot is taken, so a free one turns up in time.
      for (U32 nTries = 0; nTries <= NAV_WAKELINES; ++nTries) {
        std::snprintf(acName, sizeof acName, "WL%04u", u32N);
        if (!bNameTaken(acName)) break;
        u32N = u32N >= MAX_NAME_NUMBER ? 1 : u32N + 1;
      }
      nav_db::vU32(KEY_SIID, u32N);
      U_PIVORA_COMMON_vGenerateWakelineUID(&s_tMoveCopyWkln);
      vStoreCopy(acName, std::strlen(acName));
    }
  }
  vFinish();
  T_NAV_vUpdateCursorWakeline(NONE);
}

void T_NAV_vMoveCursorWakeline() {
  U_MENU_vClearMenus();
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    const U32 n = s_u32MoveCopyWklnId;
    // Nothing to store: the source stays where it is.
    if (bHolds(&s_tMoveCopyWkln)) {
      char acName[sizeof(WAKELINE_HEADER::sName)] = {};
      const WAKELINE* pSource = n < NAV_WAKELINES ? T_NAV_pGetWakeline(static_cast<U16>(n)) : nullptr;
      if (bHolds(pSource)) {
        std::memcpy(acName, pSource->tHeader.sName, sizeof acName);
        U_PIVORA_vDeleteWakeline(pSource);
        (void)T_NAV_bDeleteWakeline(n, FALSE);
      }
      vStoreCopy(acName, sizeof acName);
    }
  }
  vFinish();
  T_NAV_vUpdateCursorWakeline(NONE);
}

WAKELINE* T_NAV_psMoveCopyWakeline() { return &s_tMoveCopyWkln; }
U32 T_NAV_u32MoveCopyWakelineId() { return s_u32MoveCopyWklnId; }

BOOLEAN T_NAV_PIVORA_bIsWakelineUnderNavigation(U32 u32WklnId) {
  if (u32WklnId >= NAV_WAKELINES) return FALSE;
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  const ST_NAV_WAKELINE_DATA* d = T_NAV_PIVORA_psNavWklnData();
  const WAKELINE* pNav = d->pWakeline;
  const WAKELINE* pSlot = T_NAV_pGetWakeline(static_cast<U16>(u32WklnId));
  if (pNav == nullptr || d->eWklnType != WAKELINE_TYPE_REGULAR || !bHolds(pSlot)) return FALSE;
  const U32 nCount = pSlot->tHeader.nCount;
  if (pNav->tHeader.nCount != nCount || nCount > NAV_WAKELINE_POINTS) return FALSE;
  if (std::memcmp(pNav->tHeader.sName, pSlot->tHeader.sName, sizeof pSlot->tHeader.sName) != 0) return FALSE;
  return std::memcmp(pNav->aTrackPoints, pSlot->aTrackPoints, nCount * sizeof(POINT)) == 0 ? TRUE : FALSE;
}

void T_NAV_WAKELINE_MENU_vTestReset() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  std::memset(static_cast<void*>(&s_tMoveCopyWkln), 0, sizeof s_tMoveCopyWkln);
  s_u32MoveCopyWklnId = NONE;
}
