// Group windows, the default group name and Set As Default.
#include "navscreens/t_nav_group_group.h"

#include <cstdio>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_share.h"
#include "navscreens/t_nav_group_save.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace NT = NAV_TEXT;

constexpr char GROUP_NAME_MASK[] = "CCCCCCCCCCC";  // 11 positions
static_assert(sizeof GROUP_NAME_MASK == NAV_GROUP_SHORT_NAME);
// "GP" and the number within the 11 characters of a group name.
constexpr S32 GROUP_NAME_NUMBER_MAX = 999999999;

struct GROUP_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[5];
  GROUP_HEADER record;
  char acName[NAV_GROUP_SHORT_NAME];
  U8 u8Shared;
  U8 u8Visible;
  char acFooter[NAV_GROUP_CREATE_TIME_TEXT];
  const char* apFooter[2];
};
GROUP_WINDOW s_NewGroup;
GROUP_WINDOW s_EditGroup;

EDIT_FIELD sRow(const char* const* pName, GROUP_MGR_EDIT_TYPE eType, U16 u16Len, char* pValue, const char* pcMask,
                const void* pList, U16 nList) {
  return EDIT_FIELD{pName, -1, eType, u16Len, pValue, pcMask, 0, FALSE, nullptr, pList, nList, FALSE};
}
constexpr EDIT_FIELD END_ROW{nullptr, -1, EDIT_TYPE_INVALID, 0, nullptr, nullptr, 0, FALSE, nullptr, nullptr, 0, FALSE};

void vStoreCounter(S32 s32Value) {
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SGID.id, s32Value, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

// Name, shared, visible and the save row; the Shared row by the share rule.
void vRows(GROUP_WINDOW& g, const char* const* pSaveRow) {
  g.aRows[0] = sRow(P::Name, EDIT_TYPE_CHAR, 11, g.acName, GROUP_NAME_MASK, nullptr, 0);
  g.aRows[1] = sRow(P::Shared, EDIT_TYPE_ICON_VAR, 1, reinterpret_cast<char*>(&g.u8Shared), "V", s_IconListShareLock, 2);
  g.aRows[2] = sRow(NT::Visible, EDIT_TYPE_ICON_VAR, 1, reinterpret_cast<char*>(&g.u8Visible), "V", s_IconListShowHide, 2);
  g.aRows[3] = sRow(pSaveRow, EDIT_TYPE_SAVE, 0, nullptr, nullptr, nullptr, 0);
  g.aRows[4] = END_ROW;
  g.aRows[0].highlight = 0;
  BOOLEAN bDisabled = FALSE;
  T_NAV_GROUP_vOperateShareProperty(&bDisabled, &g.u8Shared);
  g.aRows[1].bDisabled = bDisabled;
}

void vFooter(GROUP_WINDOW& g, U32 u32DateTime) {
  snprintf(g.acFooter, sizeof g.acFooter, "%s", T_NAV_GROUP_sGetCreateTimeText(u32DateTime));
  g.apFooter[0] = g.acFooter;
  g.apFooter[1] = nullptr;
}

void vOpen(GROUP_WINDOW& g, const char* const* pTitle, U16 u16Index) {
  T_NAV_GROUP_vOpenEditWindow(&g.w, pTitle, 6 * T_NAV_GROUP_s32CharHeight() + 81, g.aRows, &g.record, g.apFooter,
                              u16Index, T_NAV_GROUP_bUpdateEditDataGroup, T_NAV_GROUP_vSaveGroupHeader);
}

}  // namespace

S32 T_NAV_GROUP_s32GroupNameNumber() {
  const S32 v = H_KEY_tStored(KEY_SGID, 1);
  return (v < 1 || v > GROUP_NAME_NUMBER_MAX) ? 1 : v;
}

void T_NAV_GROUP_vUpdateGroupNameCounter() { vStoreCounter(T_NAV_GROUP_s32GroupNameNumber() + 1); }

void T_NAV_GROUP_vNewGroup(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  GROUP_WINDOW& g = s_NewGroup;
  memset(g.acName, 0, sizeof g.acName);
  g.record = GROUP_HEADER{};
  // The number is taken before the checks below; EXIT from the window gives
  // it back.
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const S32 v = T_NAV_GROUP_s32GroupNameNumber();
  s.s_s32OldGroupCount2Name = v;
  snprintf(g.acName, sizeof g.acName, "GP%03d", v);
  vStoreCounter(v + 1);
  if (T_NAV_GROUP_pGroupHeader(s.s_u16CurrentGroupID) == nullptr) return;
  if (!T_NAV_vRoomForWptOrGroup(FALSE)) {
    T_NAV_vSetNavUIError(&P::No_Groups);
    T_NAV_GROUP_vBadClick();
    return;
  }
  vRows(g, P::Add_Items);
  g.u8Visible = 1;
  g.record.u32DateTime = H_KEY_tStored(KEY_IDTM, 0u);
  vFooter(g, g.record.u32DateTime);
  s.s_bNewGroupCreated = TRUE;
  vOpen(g, P::Create_New_Group, NAV_NO_ID);
}

void T_NAV_GROUP_vEditGroup(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  // Only an existing group: stale rows would be saved as a new one.
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id);
  if (p == nullptr) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  GROUP_WINDOW& g = s_EditGroup;
  memset(g.acName, 0, sizeof g.acName);
  T_NAV_TWR_vCopyName(g.acName, sizeof g.acName, p->sName);
  g.record = GROUP_HEADER{};
  vRows(g, NT::Save);
  g.u8Shared = p->bWpNotShared ? 0 : 1;
  g.u8Visible = p->bHide ? 0 : 1;
  vFooter(g, p->u32DateTime);
  vOpen(g, P::Edit_group, id);
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataGroup(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr) return TRUE;
  GROUP_WINDOW& g = pWindow == &s_NewGroup.w ? s_NewGroup : s_EditGroup;
  auto* p = static_cast<GROUP_HEADER*>(pWindow->pData);
  T_NAV_GROUP_vTrimName(p->sName, sizeof p->sName, g.acName);
  p->bWpNotShared = g.u8Shared != 0 ? 0 : 1;
  p->bHide = g.u8Visible != 0 ? 0 : 1;
  return TRUE;
}

void T_NAV_GROUP_vSetAsDefaultGroup(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 u16Dir = T_NAV_GROUP_rState().s_u16CurrentGroupID;
  switch (T_NAV_GROUP_eItemKind(u16Dir)) {
    case NAV_ITEM_GROUP:
      (void)T_NAV_GROUP_DATA_bSetDefaultGroup(u16Dir);
      T_NAV_GROUP_vSwitchToBrowseMode();
      break;
    case NAV_ITEM_ROUTE:
      // No pause here: the lock is held, and the note stays its two ticks.
      T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(LANGUAGE_pcText(P::Only_Group_Set_As_Default), 2);
      T_NAV_GROUP_vBadClick();
      break;
    default: break;
  }
}

void T_NAV_GROUP_vGroupTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_NewGroup = GROUP_WINDOW{};
  s_EditGroup = GROUP_WINDOW{};
}
TEST_RESET(TEST_RESET_UI + 6, T_NAV_GROUP_vGroupTestReset);
