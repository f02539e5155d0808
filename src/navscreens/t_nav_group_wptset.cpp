// The waypoint settings dialog and the icon of a new mark; see the header.
#include "navscreens/t_nav_group_wptset.h"

#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "navscreens/t_nav_group_popup.h"
#include "nav/t_nav.h"
#include "nav/t_nav_goto.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_mark.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "ui/g_fonts.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

const PHRASE* const s_StringListDefaultSelect[2] = {&P::Default, &P::Select};

// The last known settings.
U8 s_u8DefaultWaypointIcon = 0;
BOOLEAN s_bTurnOnSelectionForMark = FALSE;
U8 s_u8WaypointIconUsed = 0;
// Where the mark goes: taken when the icon popup opens.
POINT posSavedBeforeMark{0, 0};

struct SETTINGS_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[5];
  WAYPOINT_SETTINGS rec;
  U8 u8Category;
  U8 u8Icon;
  U8 u8Select;
};
SETTINGS_WINDOW s_Settings{};

struct ICON_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[4];
  WAYPOINT_ICON rec;
  U8 u8Category;
  U8 u8Icon;
};
ICON_WINDOW s_IconWindow{};

S32 s32FontHeight() { return static_cast<S32>(G_FONTS_u32GetHeight(&tolvex_11x14_font_def)); }

EDIT_FIELD sRow(const char* const* name, GROUP_MGR_EDIT_TYPE e, void* pv, const char* mask, S16 nLeft,
                EDIT_HOOK_FUNC hook = nullptr, const void* pList = nullptr, U16 nList = 0) {
  EDIT_FIELD f{};
  f.name = name;
  f.highlight = -1;
  f.type = e;
  f.string_len = e == EDIT_TYPE_SAVE ? 0 : 1;
  f.value_string = static_cast<char*>(pv);
  f.candidate_mask = mask;
  f.left_part_percent = nLeft;
  f.pHookDataFunc = hook;
  f.pDisplayList = pList;
  f.nDisplayList = nList;
  return f;
}

// SWDI as stored, repaired to 0 when missing, invalid or not an icon.
U8 u8DefaultIcon() {
  U32 u32 = 0;
  if (!H_KEY_bRead(KEY_SWDI, &u32) || u32 >= NAV_ICON_COUNT) {
    u32 = 0;
    (void)H_DATABASE_bUpdateValueU32(KEY_SWDI, 0, P_NORMAL);
  }
  return static_cast<U8>(u32);
}

// Category "All" with the icon's index in it (0 when not there).
void vIconRows(EDIT_FIELD* pCategory, U8* pu8Category, U8* pu8Icon, U8 u8IconNumber) {
  U16 n = 0;
  const U16* pu16All = T_NAV_GROUP_pu16IconCategoryList(ICONCATEGORY_DEFAULT, &n);
  *pu8Category = ICONCATEGORY_DEFAULT;
  *pu8Icon = 0;
  for (U16 i = 0; i < n; ++i) {
    if (pu16All[i] == u8IconNumber) *pu8Icon = static_cast<U8>(i);
  }
  pCategory[1].pDisplayList = pu16All;
  pCategory[1].nDisplayList = n;
}

void vOpen(POPUP_EDIT_WINDOW& w, EDIT_FIELD* pRows, const PHRASE* pTitle, S32 nHeight, POPUP_KEY_FUNC pKeys,
           EDIT_UPDATE_FUNC pUpdate, EDIT_SAVE_FUNC pSave, void* pData) {
  w = POPUP_EDIT_WINDOW{};
  w.parent.strTitle = *pTitle;
  w.parent.nWidth = 384;
  w.parent.nHeight = nHeight;
  w.parent.ptAnchor = POINT{288, (480 - nHeight) / 2};
  w.parent.pDrawFunc = T_NAV_GROUP_vEditWindowDraw;
  w.parent.pKeyHandleFunc = pKeys;
  w.parent.pDestoryFunc = T_NAV_GROUP_vExitDialog;
  w.parent.pData = pData;
  w.pEditFields = pRows;
  w.pUpdateDataFunc = pUpdate;
  w.pSaveFunc = pSave;
  w.pData = pData;
  w.u32Index = NAV_NO_ID;
  w.bOutside = TRUE;
}

}  // namespace

// ---- waypoint settings ----

void T_NAV_GROUP_vWaypointSettings_Setup() {
  T_NAV_GROUP_vEditWaypointSettingsDiag(0);
  T_NAV_GROUP_vShowPopupOnItsOwn(&s_Settings.w, MODE_WAYPOINTSETTINGS, T_NAV_GROUP_vWaypointSettingsRender);
}

void T_NAV_GROUP_vEditWaypointSettingsDiag(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  SETTINGS_WINDOW& x = s_Settings;
  s_u8DefaultWaypointIcon = u8DefaultIcon();
  BOOLEAN b = FALSE;
  if (!H_KEY_bRead(KEY_STOS, &b)) {
    b = FALSE;
    (void)H_DATABASE_bUpdateValueBoolean(KEY_STOS, FALSE, P_NORMAL);
  }
  s_bTurnOnSelectionForMark = b ? TRUE : FALSE;
  x.u8Select = s_bTurnOnSelectionForMark ? 1 : 0;
  x.rec = WAYPOINT_SETTINGS{};
  x.aRows[0] = sRow(P::Icon_Category, EDIT_TYPE_STRING_LIST, &x.u8Category, "L", -1,
                    T_NAV_GROUP_vEditIconCategoryChange, s_StringListIconCategory, ICONCATEGORY_COUNT);
  x.aRows[1] = sRow(P::Default_Waypoint_Icon, EDIT_TYPE_ICON_ARRAY, &x.u8Icon, "A", -1);
  x.aRows[2] = sRow(P::New_Waypoint_Icon, EDIT_TYPE_STRING_LIST, &x.u8Select, "L", -1, nullptr,
                    s_StringListDefaultSelect, 2);
  x.aRows[3] = sRow(NAV_TEXT::Save, EDIT_TYPE_SAVE, nullptr, nullptr, -1);
  x.aRows[4] = EDIT_FIELD{};
  vIconRows(x.aRows, &x.u8Category, &x.u8Icon, s_u8DefaultWaypointIcon);
  x.aRows[0].highlight = 0;
  vOpen(x.w, x.aRows, &NAV_TEXT::Waypoint_Settings, 4 * s32FontHeight() + 114,
        T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys, T_NAV_GROUP_vUpdateEditWaypointSettings,
        T_NAV_GROUP_vSaveWaypointSettings, &x.rec);
  x.w.parent.bActive = TRUE;
  T_NAV_GROUP_rState().s_pActivePopup = &x.w.parent;
}

BOOLEAN T_NAV_GROUP_vUpdateEditWaypointSettings(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr || pWindow->pEditFields == nullptr) return FALSE;
  auto* p = static_cast<WAYPOINT_SETTINGS*>(pWindow->pData);
  p->u8DefaultWaypointIcon = T_NAV_GROUP_u8IconOfRow(&pWindow->pEditFields[1]);
  p->s_bTurnOnSelection = T_NAV_GROUP_u16ListEntry(&pWindow->pEditFields[2]) == 1 ? TRUE : FALSE;
  return TRUE;
}

void T_NAV_GROUP_vSaveWaypointSettings(void* pData, U16) {
  if (pData == nullptr) return;
  const auto* p = static_cast<const WAYPOINT_SETTINGS*>(pData);
  s_u8DefaultWaypointIcon = p->u8DefaultWaypointIcon;
  s_bTurnOnSelectionForMark = p->s_bTurnOnSelection;
  (void)H_DATABASE_bUpdateValueU32(KEY_SWDI, s_u8DefaultWaypointIcon, P_NORMAL);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_STOS, s_bTurnOnSelectionForMark, P_NORMAL);
  T_NAV_vActivateUpdateHideStatus();
  T_NAV_GROUP_vGoodClick();
}

// ---- the icon of a new mark ----

void T_NAV_GROUP_vSelectWaypointIconForMark() {
  POINT pt{0, 0};
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    posSavedBeforeMark = POINT{0, 0};
  }
  // The core shows the error of a missing fix itself.
  if (!T_NAV_vGetPosBeforeMark(&pt)) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    posSavedBeforeMark = pt;
    ICON_WINDOW& x = s_IconWindow;
    s_u8WaypointIconUsed = u8DefaultIcon();
    x.rec = WAYPOINT_ICON{s_u8WaypointIconUsed};
    x.aRows[0] = sRow(P::Icon_Category, EDIT_TYPE_STRING_LIST, &x.u8Category, "L", 60,
                      T_NAV_GROUP_vEditIconCategoryChange, s_StringListIconCategory, ICONCATEGORY_COUNT);
    x.aRows[1] = sRow(P::Icon, EDIT_TYPE_ICON_ARRAY, &x.u8Icon, "A", 60);
    x.aRows[2] = sRow(NAV_TEXT::Save, EDIT_TYPE_SAVE, nullptr, nullptr, 0);
    x.aRows[3] = EDIT_FIELD{};
    vIconRows(x.aRows, &x.u8Category, &x.u8Icon, s_u8WaypointIconUsed);
    x.aRows[0].highlight = 0;
    vOpen(x.w, x.aRows, &P::New_Waypoint_Icon, 4 * s32FontHeight() + 60, T_NAV_GROUP_bEditWindowHandleKeys,
          T_NAV_GROUP_vUpdateEditWaypointIcon, T_NAV_GROUP_vSaveWaypointIcon, &x.rec);
  }
  T_NAV_GROUP_vShowPopupOnItsOwn(&s_IconWindow.w, MODE_WAYPOINTSETTINGS, T_NAV_GROUP_vWaypointSettingsRender);
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_rState().s_bMarkFlag = TRUE;
}

BOOLEAN T_NAV_GROUP_vUpdateEditWaypointIcon(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr || pWindow->pEditFields == nullptr) return FALSE;
  static_cast<WAYPOINT_ICON*>(pWindow->pData)->u8WaypointIconUsed = T_NAV_GROUP_u8IconOfRow(&pWindow->pEditFields[1]);
  return TRUE;
}

void T_NAV_GROUP_vSaveWaypointIcon(void* pData, U16) {
  if (pData == nullptr) return;
  const U8 u8Icon = static_cast<const WAYPOINT_ICON*>(pData)->u8WaypointIconUsed;
  POINT pt = posSavedBeforeMark;
  T_NAV_vHandleNamedMarkWithoutUpdatingPos(nullptr, u8Icon, &pt, nullptr);
  posSavedBeforeMark = POINT{0, 0};
  T_NAV_GROUP_vGoodClick();
}

namespace {
void vTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_Settings = SETTINGS_WINDOW{};
  s_IconWindow = ICON_WINDOW{};
  s_u8DefaultWaypointIcon = 0;
  s_bTurnOnSelectionForMark = FALSE;
  s_u8WaypointIconUsed = 0;
  posSavedBeforeMark = POINT{0, 0};
}
}  // namespace
TEST_RESET(TEST_RESET_UI + 6, vTestReset);
