// The waypoint windows; see the header.
#include "navscreens/t_nav_group_wpt.h"

#include <cstdio>
#include <cstring>

#include "chartlib/nv_conv.h"
#include "g_icons.h"
#include "generated/g_language.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_route.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_save.h"
#include "navscreens/t_nav_group_share.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "ui/g_fonts.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr U32 TEXT = 32;  // a position text's buffer
constexpr U16 MOB_ICON_LIST[1] = {MOB_ICON};

enum : U32 { ROW_NAME = 0, ROW_CATEGORY, ROW_ICON, ROW_SHARED, ROW_VISIBLE, ROW_LAT, ROW_LON, ROW_SAVE, ROWS };

// The New and the Edit window: the same rows over buffers of their own.
struct WPT_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[ROWS + 1];
  WAYPOINT rec;
  char acName[sizeof(WAYPOINT::sName)];
  U8 u8Category;
  U8 u8Icon;
  U8 u8Shared;
  U8 u8Visible;
  char acLat[TEXT];
  char acLon[TEXT];
  char acFooter[NAV_GROUP_CREATE_TIME_TEXT];
  const char* apcFooter[2];
};
WPT_WINDOW s_New{};
WPT_WINDOW s_Edit{};

struct SAVEAS_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[3];
  WAYPOINT rec;
  char acName[sizeof(WAYPOINT::sName)];
};
SAVEAS_WINDOW s_SaveAs{};

// The texts of the waypoint last opened for editing: an untouched text keeps
// the stored value.
char s_strOriginWpLat[TEXT];
char s_strOriginWpLon[TEXT];

constexpr const char* NAME_MASK = "CCCCCCCCCCC";

S32 s32FontHeight() { return static_cast<S32>(G_FONTS_u32GetHeight(&tolvex_11x14_font_def)); }

// Index of an icon number in a list, 0 when it is not there.
U8 u8IndexOf(const U16* pu16List, U16 u16Count, U32 u32Icon) {
  for (U16 i = 0; i < u16Count; ++i) {
    if (pu16List[i] == u32Icon) return static_cast<U8>(i);
  }
  return 0;
}

EDIT_FIELD sRow(const char* const* name, GROUP_MGR_EDIT_TYPE e, U16 len, void* pv, const char* mask,
                EDIT_HOOK_FUNC hook = nullptr, const void* pList = nullptr, U16 nList = 0) {
  EDIT_FIELD f{};
  f.name = name;
  f.highlight = -1;
  f.type = e;
  f.string_len = len;
  f.value_string = static_cast<char*>(pv);
  f.candidate_mask = mask;
  f.pHookDataFunc = hook;
  f.pDisplayList = pList;
  f.nDisplayList = nList;
  return f;
}

// The rows of New and Edit over the window's buffers, row 0 current.
void vInitRows(WPT_WINDOW& x, NAV_GROUP_POSITION_MASKS m) {
  U16 n = 0;
  const U16* pu16All = T_NAV_GROUP_pu16IconCategoryList(ICONCATEGORY_DEFAULT, &n);
  EDIT_FIELD* r = x.aRows;
  r[ROW_NAME] = sRow(P::Name, EDIT_TYPE_CHAR, sizeof x.acName - 1, x.acName, NAME_MASK);
  r[ROW_CATEGORY] = sRow(P::Icon_Category, EDIT_TYPE_STRING_LIST, 1, &x.u8Category, "L",
                         T_NAV_GROUP_vEditIconCategoryChange, s_StringListIconCategory, ICONCATEGORY_COUNT);
  r[ROW_ICON] = sRow(P::Icon, EDIT_TYPE_ICON_ARRAY, 1, &x.u8Icon, "A", nullptr, pu16All, n);
  r[ROW_SHARED] = sRow(P::Shared, EDIT_TYPE_ICON_VAR, 1, &x.u8Shared, "V", nullptr, s_IconListShareLock, 2);
  r[ROW_VISIBLE] = sRow(NAV_TEXT::Visible, EDIT_TYPE_ICON_VAR, 1, &x.u8Visible, "V", nullptr, s_IconListShowHide, 2);
  r[ROW_LAT] = sRow(P::Latitude, EDIT_TYPE_CHAR, static_cast<U16>(strlen(x.acLat)), x.acLat, m.pcLatitude);
  r[ROW_LON] = sRow(P::Longitude, EDIT_TYPE_CHAR, static_cast<U16>(strlen(x.acLon)), x.acLon, m.pcLongitude);
  r[ROW_SAVE] = sRow(NAV_TEXT::Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  r[ROWS] = EDIT_FIELD{};
  r[ROW_NAME].highlight = 0;
}

void vOpen(POPUP_EDIT_WINDOW& w, EDIT_FIELD* pRows, const PHRASE* pTitle, S32 nHeight, U16 u16Index,
           EDIT_UPDATE_FUNC pUpdate, EDIT_SAVE_FUNC pSave, void* pData, const char* const* ppFooter) {
  T_NAV_GROUP_vOpenEditWindow(&w, *pTitle, nHeight, pRows, pData, ppFooter, u16Index, pUpdate, pSave);
}

// The highlighted item when it is an existing waypoint of this unit's table.
U16 u16HighlightedOwnWaypoint() {
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAYPOINT || T_NAV_TWR_u32IdTable(id) != 0) return NAV_NO_ID;
  return T_NAV_GROUP_pWaypoint(id) != nullptr ? id : NAV_NO_ID;
}

// An edited position text into degrees; FALSE when it does not read or lies
// beyond the limit.
BOOLEAN bParse(DATA_TYPE e, const char* pc, double dLimit, double* pd) {
  double d = 0.0;
  if (!U_NAV_bParsePosition(e, pc, &d, F_DD_MM_MMM, LANGUAGE_ENGLISH)) return FALSE;
  if (d < -dLimit || d > dLimit) return FALSE;
  *pd = d;
  return TRUE;
}

}  // namespace

NAV_GROUP_POSITION_MASKS T_NAV_GROUP_sPositionMasks(U32 u32Format) {
  switch (u32Format) {
    case F_DD_DDDDD: return {"S 79 99999 ", "W 199 99999 "};
    case F_DD_MM_SS: return {"S 79 59 99 ", "W 199 59 99 "};
    default: return {"S 79 59 999 ", "W 199 59 999 "};
  }
}

void T_NAV_GROUP_vFormatPoint(const POINT* pPoint, U32 u32Format, char* pcLat, char* pcLon) {
  POSITION deg{};
  (void)nv_MeterToDegr(pPoint, &deg);
  const auto eFormat = static_cast<NAV_FORMAT_ENUM>(u32Format);
  char ac[NAV_POSITION_TEXT_SIZE];
  U_NAV_vFormatPosition(D_POSITION_LAT, deg.lat, ac, eFormat, LANGUAGE_ENGLISH, IPS_SPACE);
  snprintf(pcLat, TEXT, "%s", ac);
  U_NAV_vFormatPosition(D_POSITION_LON, deg.lon, ac, eFormat, LANGUAGE_ENGLISH, IPS_SPACE);
  snprintf(pcLon, TEXT, "%s", ac);
}

// ---- opening ----

void T_NAV_GROUP_vNewWaypoint(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  WPT_WINDOW& x = s_New;
  memset(x.acName, 0, sizeof x.acName);
  x.rec = WAYPOINT{};
  memset(s_strOriginWpLat, 0, sizeof s_strOriginWpLat);
  memset(s_strOriginWpLon, 0, sizeof s_strOriginWpLon);
  S32 s32Lat = 0, s32Lon = 0;
  if (!H_KEY_bRead(KEY_ILAT, &s32Lat) || !H_KEY_bRead(KEY_ILON, &s32Lon)) {
    T_NAV_vSetNavUIError(&Fix_Required);
    T_NAV_GROUP_vBadClick();
    return;
  }
  if (!T_NAV_vRoomForWptOrGroup(FALSE)) {
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
    T_NAV_GROUP_vBadClick();
    return;
  }
  const U32 u32Format = H_KEY_tGet(KEY_SIPF);
  const POINT pt{s32Lon, s32Lat};
  T_NAV_GROUP_vFormatPoint(&pt, u32Format, x.acLat, x.acLon);
  snprintf(x.acName, sizeof x.acName, "%s", T_NAV_GROUP_pGetDefaultWaypointName());
  x.rec.u32DateTime = H_KEY_tGet(KEY_IDTM, 0u);
  snprintf(x.acFooter, sizeof x.acFooter, "%s", T_NAV_GROUP_sGetCreateTimeText(x.rec.u32DateTime));
  x.apcFooter[0] = x.acFooter;
  x.apcFooter[1] = nullptr;

  vInitRows(x, T_NAV_GROUP_sPositionMasks(u32Format));
  U16 n = 0;
  const U16* pu16All = T_NAV_GROUP_pu16IconCategoryList(ICONCATEGORY_DEFAULT, &n);
  x.u8Category = ICONCATEGORY_DEFAULT;
  x.u8Icon = u8IndexOf(pu16All, n, H_KEY_tGet(KEY_SWDI, 0u));
  x.u8Shared = 1;
  BOOLEAN bDisabled = FALSE;
  T_NAV_GROUP_vOperateShareProperty(&bDisabled, &x.u8Shared);
  x.aRows[ROW_SHARED].bDisabled = bDisabled;
  x.u8Visible = 1;

  vOpen(x.w, x.aRows, &P::Create_New_Waypoint, 10 * s32FontHeight() + 141, NAV_NO_ID,
        T_NAV_GROUP_vUpdateEditDataWaypoint, T_NAV_GROUP_vSaveWaypoint, &x.rec, x.apcFooter);
  T_NAV_GROUP_rState().s_bNewWaypointCreated = TRUE;
}

void T_NAV_GROUP_vEditWaypoint(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16HighlightedOwnWaypoint();
  // Only an existing waypoint opens: rows left from another waypoint would
  // otherwise be saved as a new one.
  if (id == NAV_NO_ID) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  if (T_NAV_GROUP_bRefuseWaypointInUse(id)) return;
  (void)T_NAV_GROUP_pOpenEditWaypointWindow(id, FALSE);
}

BOOLEAN T_NAV_GROUP_bRefuseWaypointInUse(U16 u16Id) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const ROUTE* pCurrent = T_NAV_pGetCurrentRoute();
  if (pCurrent == nullptr || pCurrent->nCount == 0 || !T_NAV_bWaypointUsedInRoute(u16Id, pCurrent)) return FALSE;
  T_NAV_vSetNavUINote(&NAV_TEXT::Data_In_Use_Cannot_Edit, nullptr, FALSE);
  T_NAV_GROUP_vBadClick();
  return TRUE;
}

POPUP_EDIT_WINDOW* T_NAV_GROUP_pOpenEditWaypointWindow(U16 id, BOOLEAN bShareFixed) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (T_NAV_GROUP_pWaypoint(id) == nullptr) return nullptr;
  WPT_WINDOW& x = s_Edit;
  const WAYPOINT& src = *T_NAV_GROUP_pWaypoint(id);
  const U32 u32Format = H_KEY_tGet(KEY_SIPF);
  memset(x.acName, 0, sizeof x.acName);
  memcpy(x.acName, src.sName, sizeof src.sName);
  x.acName[sizeof x.acName - 1] = '\0';
  x.rec = WAYPOINT{};
  x.rec.pt = src.pt;
  x.rec.u8Status = src.u8Status;
  T_NAV_GROUP_vFormatPoint(&src.pt, u32Format, x.acLat, x.acLon);
  static_assert(sizeof s_strOriginWpLat == sizeof x.acLat && sizeof s_strOriginWpLon == sizeof x.acLon);
  memcpy(s_strOriginWpLat, x.acLat, sizeof s_strOriginWpLat);
  memcpy(s_strOriginWpLon, x.acLon, sizeof s_strOriginWpLon);
  vInitRows(x, T_NAV_GROUP_sPositionMasks(u32Format));

  x.u8Category = ICONCATEGORY_DEFAULT;
  if (src.u8Icon == MOB_ICON) {
    x.aRows[ROW_ICON].pDisplayList = MOB_ICON_LIST;
    x.aRows[ROW_ICON].nDisplayList = 1;
    x.aRows[ROW_CATEGORY].bDisabled = TRUE;
    x.aRows[ROW_ICON].bDisabled = TRUE;
    x.u8Icon = 0;
  } else {
    U16 n = 0;
    const U16* pu16All = T_NAV_GROUP_pu16IconCategoryList(ICONCATEGORY_DEFAULT, &n);
    x.u8Icon = u8IndexOf(pu16All, n, src.u8Icon);
  }
  BOOLEAN bDisabled = bShareFixed;
  if (!bShareFixed) T_NAV_GROUP_vOperateShareProperty(&bDisabled, &x.u8Shared);
  x.aRows[ROW_SHARED].bDisabled = bDisabled;
  x.u8Shared = src.bWpNotShared ? 0 : 1;
  x.u8Visible = src.bHide ? 0 : 1;
  // A man-overboard waypoint keeps its icon, visibility and position.
  if (src.u8Status == WAYPOINT_STATUS_MOB) {
    for (U32 r : {ROW_CATEGORY, ROW_ICON, ROW_VISIBLE, ROW_LAT, ROW_LON}) x.aRows[r].bDisabled = TRUE;
  }

  snprintf(x.acFooter, sizeof x.acFooter, "%s", T_NAV_GROUP_sGetCreateTimeText(src.u32DateTime));
  x.apcFooter[0] = x.acFooter;
  x.apcFooter[1] = nullptr;
  vOpen(x.w, x.aRows, &P::Edit_Waypoint, 10 * s32FontHeight() + 141, id, T_NAV_GROUP_vUpdateEditDataWaypoint,
        T_NAV_GROUP_vSaveWaypoint, &x.rec, x.apcFooter);
  return &x.w;
}

void T_NAV_GROUP_vSaveAsWaypoint(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = u16HighlightedOwnWaypoint();
  // Without a source the copy would read a missing waypoint.
  if (id == NAV_NO_ID) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  SAVEAS_WINDOW& x = s_SaveAs;
  memset(x.acName, 0, sizeof x.acName);
  memcpy(x.acName, T_NAV_GROUP_pWaypoint(id)->sName, sizeof(WAYPOINT::sName));
  x.acName[sizeof x.acName - 1] = '\0';
  x.rec = WAYPOINT{};
  x.aRows[0] = sRow(P::Name, EDIT_TYPE_CHAR, sizeof x.acName - 1, x.acName, NAME_MASK);
  x.aRows[1] = sRow(NAV_TEXT::Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  x.aRows[2] = EDIT_FIELD{};
  x.aRows[0].highlight = 0;
  vOpen(x.w, x.aRows, &P::Save_As_Waypoint, 3 * s32FontHeight() + 45, id, T_NAV_GROUP_vUpdateSaveAsDataWaypoint,
        T_NAV_GROUP_vWaypointSaveAs, &x.rec, nullptr);
}

// ---- updates ----

BOOLEAN T_NAV_GROUP_vUpdateEditDataWaypoint(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr || pWindow->pEditFields == nullptr) return FALSE;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  auto* pRec = static_cast<WAYPOINT*>(pWindow->pData);
  const EDIT_FIELD* r = pWindow->pEditFields;
  T_NAV_GROUP_vTrimName(pRec->sName, sizeof pRec->sName, r[ROW_NAME].value_string);
  pRec->u8Icon = T_NAV_GROUP_u8IconOfRow(&r[ROW_ICON]);
  pRec->bWpNotShared = T_NAV_GROUP_u16ListEntry(&r[ROW_SHARED]) == 1 ? 0 : 1;
  pRec->bHide = T_NAV_GROUP_u16ListEntry(&r[ROW_VISIBLE]) == 1 ? 0 : 1;
  if (pRec->sName[0] == '\0' || strcmp(pRec->sName, " ") == 0) return FALSE;

  // Each text left as opened keeps its stored value exactly; Mercator x
  // depends on the longitude alone and y on the latitude alone.
  const char* pcLat = r[ROW_LAT].value_string;
  const char* pcLon = r[ROW_LON].value_string;
  const BOOLEAN bLatKept = s_strOriginWpLat[0] != '\0' && strcmp(pcLat, s_strOriginWpLat) == 0 ? TRUE : FALSE;
  const BOOLEAN bLonKept = s_strOriginWpLon[0] != '\0' && strcmp(pcLon, s_strOriginWpLon) == 0 ? TRUE : FALSE;
  if (bLatKept && bLonKept) return TRUE;
  POSITION deg{};
  if (!bParse(D_POSITION_LAT, pcLat, 80.0, &deg.lat)) return FALSE;
  if (!bParse(D_POSITION_LON, pcLon, 180.0, &deg.lon)) {
    T_NAV_vSetNavUIError(&P::Invalid_Longitude);
    return FALSE;
  }
  POINT pt{};
  (void)nv_DegrToMeter(&deg, &pt);
  if (!bLatKept) pRec->pt.y = pt.y;
  if (!bLonKept) pRec->pt.x = pt.x;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_vUpdateSaveAsDataWaypoint(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr || pWindow->pEditFields == nullptr) return FALSE;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  auto* pRec = static_cast<WAYPOINT*>(pWindow->pData);
  const WAYPOINT* pSrc = T_NAV_GROUP_pWaypoint(pWindow->u32Index);
  if (pSrc == nullptr) return FALSE;  // the source went away meanwhile
  T_NAV_GROUP_vTrimName(pRec->sName, sizeof pRec->sName, pWindow->pEditFields[0].value_string);
  if (strncmp(pRec->sName, pSrc->sName, sizeof pRec->sName) == 0) {
    T_NAV_vSetNavUIError(&P::Must_specify_new_name);
    return FALSE;
  }
  pRec->u8Status = pSrc->u8Status == WAYPOINT_STATUS_MOB ? WAYPOINT_STATUS_MOB : WAYPOINT_STATUS_SAVED;
  pRec->bWpNotShared = pSrc->bWpNotShared;
  pRec->bHide = pSrc->bHide;
  pRec->u8Icon = pSrc->u8Icon;
  pRec->u16Depth = pSrc->u16Depth;
  pRec->u32DateTime = pSrc->u32DateTime;
  pRec->pt = pSrc->pt;
  return TRUE;
}

void T_NAV_GROUP_vClearOriginPosition() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  memset(s_strOriginWpLat, 0, sizeof s_strOriginWpLat);
  memset(s_strOriginWpLon, 0, sizeof s_strOriginWpLon);
}

void T_NAV_GROUP_WPT_vTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_New = WPT_WINDOW{};
  s_Edit = WPT_WINDOW{};
  s_SaveAs = SAVEAS_WINDOW{};
  memset(s_strOriginWpLat, 0, sizeof s_strOriginWpLat);
  memset(s_strOriginWpLon, 0, sizeof s_strOriginWpLon);
}
TEST_RESET(TEST_RESET_UI + 6, T_NAV_GROUP_WPT_vTestReset);
