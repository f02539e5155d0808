// Information panel and chart preview of the manager.
#include "navscreens/t_nav_group_info.h"
#include "navscreens/t_nav_group_colours.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "chart/t_chart_popup_standin.h"
#include "chartlib/nv_conv.h"
#include "g_font_defs.h"
#include "g_icons.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_icons.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_edit.h"
#include "runtime/color.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/t_info.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr U32 CORNER = 3;
constexpr U32 TEXT_SIZE = 64;
constexpr U32 ENTITY_BOUND = 0x1000;  // own slots a group id can name

// ---- preview state ----
// The list carries one entry more than it can fill: its terminator.
std::array<U16, NAV_GROUP_LIST_MAX + 1> s_u16ShowGroupListIDs = [] {
  std::array<U16, NAV_GROUP_LIST_MAX + 1> a{};
  a.fill(NAV_NO_ID);
  return a;
}();
U16 s_u16ShowGroupListCount = 0;
// Groups met while listing one group tree, and the tree's pending groups.
BOOLEAN s_abGroupMet[ENTITY_BOUND];
U16 s_au16GroupQueue[NAV_WAYPOINT_SLOTS];

const FONT_DEF* pFont() { return &tolvex_11x14_font_def; }
S32 s32H() { return static_cast<S32>(G_FONTS_u32GetHeight(pFont())); }

void vClearPreview() {
  s_u16ShowGroupListIDs.fill(NAV_NO_ID);
  s_u16ShowGroupListCount = 0;
}
void vResetPreview() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vClearPreview();
}
TEST_RESET(TEST_RESET_UI + 6, vResetPreview);

// ---- drawing helpers ----

void vDoubleOutline(BITMAP* pBitmap, S32 x, S32 y, U32 u32Width, U32 u32Height) {
  const COLOR c = COLOR_colEntry(NAV_GROUP_COLOR_FRAME);
  const POINT outer{x, y}, inner{x + 1, y + 1};
  G_BOX_vDrawRounded(pBitmap, c, &outer, u32Width, u32Height, CORNER);
  if (u32Width > 2 && u32Height > 2) G_BOX_vDrawRounded(pBitmap, c, &inner, u32Width - 2, u32Height - 2, CORNER);
}

void vText(BITMAP* pBitmap, S32 x, S32 y, const char* pc) {
  POINT pt{x, y};
  G_STRING_vPut(pBitmap, COLOR_colEntry(NAV_GROUP_COLOR_TEXT), &pt, pFont(), pc);
}

// A name field's text, read within the field.
void vName(char* pcOut, const char* pcField, size_t nField) {
  snprintf(pcOut, TEXT_SIZE, "%.*s", static_cast<int>(strnlen(pcField, nField)), pcField);
}

// "time date" of a creation time.
void vCreated(char* pcOut, U32 u32DateTime) {
  char acTime[TEXT_SIZE] = "", acDate[TEXT_SIZE] = "";
  T_INFO_vFormatTime(static_cast<time_t>(u32DateTime), TRUE, TRUE, acTime, acDate, nullptr);
  snprintf(pcOut, TEXT_SIZE, "%s %s", acTime, acDate);
}

// The row grid of a panel of W x H at X (rows from the panel's lower edge).
struct GRID {
  S32 x;
  S32 w;
  S32 c;   // left of the value boxes
  S32 g;   // gap between rows
  S32 s;   // icon box side
  S32 p;   // row pitch
  S32 y0;  // lowest value box
  S32 n;   // distance between icon boxes in a row
};

GRID sGrid(const POINT& at, U32 u32Width, U32 u32Height) {
  const S32 h = s32H();
  const S32 w = static_cast<S32>(u32Width);
  const S32 e = static_cast<S32>(u32Height) - 6 * h - 40;
  GRID r{};
  r.x = at.x;
  r.w = w;
  r.c = 32 * w / 100;
  r.g = e / 7;
  r.s = h + 6 + e % 7;
  r.p = h + 6 + r.g;
  r.y0 = at.y + 2 + r.g;
  r.n = (68 * w / 100 - 5) / 2 - r.s / 2;
  return r;
}

// A label and its value in the value box at y; a value too long for the
// box is cut at its inner outline.
void vRow(BITMAP* pBitmap, const GRID& r, S32 y, const PHRASE& label, const char* pcValue) {
  const S32 h = s32H();
  const S32 xBox = r.x + r.c, wBox = r.w - r.c - 3;
  vDoubleOutline(pBitmap, xBox, y, static_cast<U32>(wBox), static_cast<U32>(h + 6));
  vText(pBitmap, r.x + 8, y + 8, LANGUAGE_pcText(label));
  const PIXEL aClip[4] = {pBitmap->s32ClipLeft, pBitmap->s32ClipTop, pBitmap->s32ClipRight, pBitmap->s32ClipBottom};
  pBitmap->s32ClipLeft = std::max(aClip[0], xBox + 2);
  pBitmap->s32ClipRight = std::min(aClip[2], xBox + wBox - 3);
  pBitmap->s32ClipBottom = std::max(aClip[3], y + 2);
  pBitmap->s32ClipTop = std::min(aClip[1], y + h + 3);
  vText(pBitmap, xBox + 6, y + 8, pcValue);
  pBitmap->s32ClipLeft = aClip[0];
  pBitmap->s32ClipTop = aClip[1];
  pBitmap->s32ClipRight = aClip[2];
  pBitmap->s32ClipBottom = aClip[3];
}

// The i-th icon box of a row at y, with its picture centred.
void vIconBox(BITMAP* pBitmap, const GRID& r, S32 y, U32 i, const ICON* pIcon) {
  const S32 x = r.x + r.c + static_cast<S32>(i) * r.n;
  vDoubleOutline(pBitmap, x, y, static_cast<U32>(r.s), static_cast<U32>(r.s));
  if (pIcon == nullptr) return;
  const POINT at{x + (r.s - static_cast<S32>(G_ICON_u32GetWidth(pIcon))) / 2,
                 y + (r.s - static_cast<S32>(G_ICON_u32GetHeight(pIcon))) / 2};
  G_ICON_vPut(pBitmap, pIcon, &at);
}

const ICON* pShareIcon(BOOLEAN bNotShared) { return bNotShared ? &wpt_mngmnt_lock_icon : &wpt_mngmnt_check; }
const ICON* pShowIcon(BOOLEAN bHidden) { return bHidden ? &wpt_mngmnt_not_visible_icon : &wpt_mngmnt_visible_icon; }

// The first category (from Environment on) that holds the icon, else "All".
const char* pcCategory(U8 u8Icon) {
  for (U32 c = ICONCATEGORY_ENVIRONMENT; c < ICONCATEGORY_COUNT; ++c) {
    U16 n = 0;
    const U16* pu16 = T_NAV_GROUP_pu16IconCategoryList(c, &n);
    if (pu16 != nullptr && std::find(pu16, pu16 + n, u8Icon) != pu16 + n) {
      return LANGUAGE_pcText(*s_StringListIconCategory[c]);
    }
  }
  return LANGUAGE_pcText(P::All);
}

// Group and route panels: creation time, their icon row and name.
void vDrawDirectory(BITMAP* pBitmap, const GRID& r, const ICON* pKind, BOOLEAN bNotShared, BOOLEAN bHidden,
                    U32 u32DateTime, const char* pcName) {
  char ac[TEXT_SIZE];
  vCreated(ac, u32DateTime);
  vRow(pBitmap, r, r.y0 + 3 * r.p, P::Created, ac);
  const S32 y = r.y0 + 4 * r.p;
  vIconBox(pBitmap, r, y, 0, pKind);
  vIconBox(pBitmap, r, y, 1, pShareIcon(bNotShared));
  vIconBox(pBitmap, r, y, 2, pShowIcon(bHidden));
  vRow(pBitmap, r, y + r.s + r.g, P::Name, pcName);
}

// Track and Wakeline panels: creation time, name and the visibility box.
void vDrawLine(BITMAP* pBitmap, const GRID& r, BOOLEAN bVisible, U32 u32DateTime, const char* pcName) {
  char ac[TEXT_SIZE];
  vCreated(ac, u32DateTime);
  vRow(pBitmap, r, r.y0 + 3 * r.p + r.s + r.g, P::Created, ac);
  vRow(pBitmap, r, r.y0 + 4 * r.p + r.s + r.g, P::Name, pcName);
  vIconBox(pBitmap, r, r.y0 + 2 * r.p + r.s, 0, pShowIcon(bVisible ? FALSE : TRUE));
}

// ---- preview list ----

BOOLEAN bPreviewFull() { return s_u16ShowGroupListCount >= NAV_GROUP_LIST_MAX ? TRUE : FALSE; }

void vAppend(U16 id) {
  if (!bPreviewFull()) s_u16ShowGroupListIDs[s_u16ShowGroupListCount++] = id;
}

struct LISTING {
  U32 u32Queued;
};

BOOLEAN bListMember(U16 id, void* pvUser) {
  auto* pListing = static_cast<LISTING*>(pvUser);
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_GROUP: {
      const U32 u32Slot = T_NAV_TWR_u32GroupSlot(id);
      if (u32Slot < ENTITY_BOUND && !s_abGroupMet[u32Slot] && pListing->u32Queued < std::size(s_au16GroupQueue)) {
        s_abGroupMet[u32Slot] = TRUE;
        s_au16GroupQueue[pListing->u32Queued++] = id;
      }
      break;
    }
    case NAV_ITEM_WAYPOINT:
    case NAV_ITEM_ROUTE:
    case NAV_ITEM_TRACK:
    case NAV_ITEM_WAKELINE:
      vAppend(id);
      break;
    default:
      break;
  }
  return bPreviewFull() ? FALSE : TRUE;
}

// Levels of one axis: 32 minus the bit length of the value.
S32 s32Level(U32 u32Value) { return 32 - static_cast<S32>(std::bit_width(u32Value)); }

S32 s32Zoom(const POINT& ll, const POINT& ur) {
  const S64 dx = std::max<S64>(static_cast<S64>(ur.x) - ll.x, 1);
  const S64 dy = std::max<S64>(static_cast<S64>(ur.y) - ll.y, 1);
  const U32 a = static_cast<U32>((311ll << 20) / dx / 2);
  const U32 b = static_cast<U32>((static_cast<S64>(222 - s32H()) << 20) / dy / 2);
  return std::clamp(std::max(s32Level(a), s32Level(b)), NAV_GROUP_PREVIEW_ZOOM_MIN, NAV_GROUP_PREVIEW_ZOOM_MAX);
}

void vWriteZoom(S32 s32Zoom) { (void)H_KEY_bSetAt(KEY_INCN, s32Zoom, 2); }

// The Wakeline's box widened on every side by half its start icon.
void vWakelineBox(const WAKELINE_HEADER& w, POINT* pLowerLeft, POINT* pUpperRight) {
  const S32 half = static_cast<S32>(G_ICON_u32GetWidth(&wakelineStart_icon)) / 2;
  *pLowerLeft = POINT{w.ptLowerLeft.x - half, w.ptLowerLeft.y - half};
  *pUpperRight = POINT{w.ptUpperRight.x + half, w.ptUpperRight.y + half};
}

}  // namespace

// ---- panel ----

void T_NAV_GROUP_vDrawItemInfo(BITMAP* pBitmap, const POINT* pAnchor, U32 u32Width, U32 u32Height) {
  if (pBitmap == nullptr || pAnchor == nullptr) return;
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_InputState != STATE_ITEM_LIST) {
    vDoubleOutline(pBitmap, pAnchor->x, pAnchor->y, u32Width, u32Height);
    const S32 w = static_cast<S32>(u32Width), yMid = pAnchor->y + static_cast<S32>(u32Height) / 2;
    const char* pcTop = LANGUAGE_pcText(P::Select_An_Item_To);
    const char* pcBottom = LANGUAGE_pcText(P::View_Information);
    vText(pBitmap, pAnchor->x + (w - static_cast<S32>(G_STRING_u32GetWidth(pFont(), pcTop))) / 2, yMid + 9, pcTop);
    vText(pBitmap, pAnchor->x + (w - static_cast<S32>(G_STRING_u32GetWidth(pFont(), pcBottom))) / 2, yMid - s32H(),
          pcBottom);
    return;
  }
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  if (id == NAV_NO_ID || !T_NAV_GROUP_bItemExists(id)) return;
  const NAV_GROUP_ITEM_KIND k = T_NAV_GROUP_eItemKind(id);
  if (k == NAV_ITEM_WAYPOINT) {
    T_NAV_GROUP_vDrawItemInfoWaypoint(pBitmap, pAnchor, u32Width, u32Height, T_NAV_GROUP_pWaypoint(id), id);
    return;
  }
  if (k != NAV_ITEM_GROUP && k != NAV_ITEM_ROUTE && k != NAV_ITEM_TRACK && k != NAV_ITEM_WAKELINE) return;
  vDoubleOutline(pBitmap, pAnchor->x, pAnchor->y, u32Width, u32Height);
  if (static_cast<S32>(u32Height) - 4 < 6 * s32H() + 36) return;
  const GRID r = sGrid(*pAnchor, u32Width, u32Height);
  char acName[TEXT_SIZE];
  if (const GROUP_HEADER* pGroup = T_NAV_GROUP_pGroupHeader(id)) {
    vName(acName, pGroup->sName, sizeof pGroup->sName);
    vDrawDirectory(pBitmap, r, &wpt_mngmnt_group_icon, pGroup->bWpNotShared, pGroup->bHide, pGroup->u32DateTime,
                   acName);
  } else if (const ROUTE* pRoute = T_NAV_GROUP_pRoute(id)) {
    vName(acName, pRoute->sName, sizeof pRoute->sName);
    vDrawDirectory(pBitmap, r, &wpt_mngmnt_route_icon, pRoute->bRtNotShared, pRoute->bHide, pRoute->u32DateTime,
                   acName);
  } else if (const TRACK_HEADER* pTrack = T_NAV_GROUP_pTrackHeader(id)) {
    vName(acName, pTrack->sName, sizeof pTrack->sName);
    vDrawLine(pBitmap, r, T_NAV_bGetTrackVisibility(static_cast<U16>(T_NAV_TWR_u32TrackIndex(id))),
              pTrack->u32DateTime, acName);
  } else if (const WAKELINE_HEADER* pWakeline = T_NAV_GROUP_pWakelineHeader(id)) {
    vName(acName, pWakeline->sName, sizeof pWakeline->sName);
    vDrawLine(pBitmap, r, pWakeline->u32Visible != 0 ? TRUE : FALSE, pWakeline->u32DateTime, acName);
  }
}

void T_NAV_GROUP_vDrawItemInfoWaypoint(BITMAP* pBitmap, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                                       const WAYPOINT* pWaypoint, U16) {
  if (pBitmap == nullptr || pAnchor == nullptr || pWaypoint == nullptr) return;
  vDoubleOutline(pBitmap, pAnchor->x, pAnchor->y, u32Width, u32Height);
  if (static_cast<S32>(u32Height) - 4 < 6 * s32H() + 36) return;
  const GRID r = sGrid(*pAnchor, u32Width, u32Height);
  char ac[TEXT_SIZE];
  vCreated(ac, pWaypoint->u32DateTime);
  vRow(pBitmap, r, r.y0, P::Created, ac);
  POSITION deg{};
  (void)nv_MeterToDegr(&pWaypoint->pt, &deg);
  const auto eFormat = static_cast<NAV_FORMAT_ENUM>(H_KEY_u32Get(KEY_SIPF));
  char acPos[NAV_POSITION_TEXT_SIZE];
  U_NAV_vFormatPosition(D_POSITION_LON, deg.lon, acPos, eFormat, nCurrentLanguage(), IPS_SPACE);
  vRow(pBitmap, r, r.y0 + r.p, P::Info_Long, acPos);
  U_NAV_vFormatPosition(D_POSITION_LAT, deg.lat, acPos, eFormat, nCurrentLanguage(), IPS_SPACE);
  vRow(pBitmap, r, r.y0 + 2 * r.p, P::Info_Lat, acPos);
  const S32 yIcons = r.y0 + 3 * r.p;
  vIconBox(pBitmap, r, yIcons, 0, pWaypoint->u8Icon < NAV_ICON_COUNT ? g_NAV_Icons_Large[pWaypoint->u8Icon] : nullptr);
  vIconBox(pBitmap, r, yIcons, 1, pShareIcon(pWaypoint->bWpNotShared));
  vIconBox(pBitmap, r, yIcons, 2, pShowIcon(pWaypoint->bHide));
  vRow(pBitmap, r, yIcons + r.s + r.g, P::Info_Icon_Category, pcCategory(pWaypoint->u8Icon));
  vName(ac, pWaypoint->sName, sizeof pWaypoint->sName);
  vRow(pBitmap, r, yIcons + r.p + r.s + r.g, P::Name, ac);
}

// ---- preview ----

void T_NAV_GROUP_vShowGroupList(U16 u16Group) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(u16Group);
  if (u32Slot >= ENTITY_BOUND || T_NAV_GROUP_pGroupHeader(u16Group) == nullptr) return;
  std::fill(std::begin(s_abGroupMet), std::end(s_abGroupMet), FALSE);
  s_abGroupMet[u32Slot] = TRUE;
  LISTING listing{1};
  s_au16GroupQueue[0] = u16Group;
  for (U32 i = 0; i < listing.u32Queued && !bPreviewFull(); ++i) {
    (void)T_NAV_GROUP_bForEachMember(s_au16GroupQueue[i], bListMember, &listing);
  }
}

BOOLEAN T_NAV_GROUP_bComputeCenterPosition(POINT* pCenter, POINT* pLowerLeft, POINT* pUpperRight) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  BOOLEAN bAny = FALSE;
  POINT ll{}, ur{};
  for (U32 i = 0; i < s_u16ShowGroupListCount; ++i) {
    const WAYPOINT* p = T_NAV_GROUP_pWaypoint(s_u16ShowGroupListIDs[i]);
    if (p == nullptr) continue;
    POINT pt{};
    T_NAV_vCopyWaypointPoint(s_u16ShowGroupListIDs[i], &pt);
    if (!bAny) {
      ll = ur = pt;
      bAny = TRUE;
    }
    ll = POINT{std::min(ll.x, pt.x), std::min(ll.y, pt.y)};
    ur = POINT{std::max(ur.x, pt.x), std::max(ur.y, pt.y)};
  }
  if (!bAny) return FALSE;
  if (pLowerLeft != nullptr) *pLowerLeft = ll;
  if (pUpperRight != nullptr) *pUpperRight = ur;
  if (pCenter != nullptr) {
    *pCenter = POINT{static_cast<S32>((static_cast<S64>(ll.x) + ur.x) / 2),
                     static_cast<S32>((static_cast<S64>(ll.y) + ur.y) / 2)};
  }
  return TRUE;
}

void T_NAV_GROUP_vComputeCenterPosition(POINT* pCenter, POINT* pLowerLeft, POINT* pUpperRight) {
  (void)T_NAV_GROUP_bComputeCenterPosition(pCenter, pLowerLeft, pUpperRight);
}

void T_NAV_GROUP_vComputeChartScale() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vClearPreview();
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  POINT ll{}, ur{};
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_WAYPOINT:
      if (T_NAV_GROUP_pWaypoint(id) != nullptr) vWriteZoom(NAV_GROUP_PREVIEW_ZOOM_WAYPOINT);
      return;
    case NAV_ITEM_TRACK:
      if (T_NAV_GROUP_bItemExists(id)) vWriteZoom(NAV_GROUP_PREVIEW_ZOOM_TRACK);
      return;
    case NAV_ITEM_WAKELINE: {
      const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(id);
      if (p == nullptr || p->nCount == 0) return;
      vWakelineBox(*p, &ll, &ur);
      break;
    }
    case NAV_ITEM_ROUTE: {
      const ROUTE* p = T_NAV_GROUP_pRoute(id);
      if (p == nullptr || p->nCount == 0 || p->nCount > NAV_ROUTE_POINTS) return;
      for (U32 i = 0; i < p->nCount; ++i) {
        if (T_NAV_GROUP_pWaypoint(p->anWaypoint[i]) != nullptr) vAppend(p->anWaypoint[i]);
      }
      if (!T_NAV_GROUP_bComputeCenterPosition(nullptr, &ll, &ur)) return;
      break;
    }
    case NAV_ITEM_GROUP:
      T_NAV_GROUP_vShowGroupList(id);
      if (!T_NAV_GROUP_bComputeCenterPosition(nullptr, &ll, &ur)) return;
      break;
    default:
      return;
  }
  vWriteZoom(s32Zoom(ll, ur));
}

U16 T_NAV_GROUP_u16PreviewCount() { return s_u16ShowGroupListCount; }
const U16* T_NAV_GROUP_pu16PreviewList() { return s_u16ShowGroupListIDs.data(); }

void T_NAV_GROUP_vDrawChartPreview(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (T_NAV_GROUP_rState().s_InputState != STATE_ITEM_LIST) return;
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  const U16 au16Item[2] = {id, NAV_NO_ID};
  const U16* pu16Items = au16Item;
  POINT ptCenter{};
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_WAYPOINT:
      if (T_NAV_GROUP_pWaypoint(id) == nullptr) return;
      T_NAV_vCopyWaypointPoint(id, &ptCenter);
      break;
    case NAV_ITEM_GROUP:
      pu16Items = s_u16ShowGroupListIDs.data();
      [[fallthrough]];
    case NAV_ITEM_ROUTE:
      if (!T_NAV_GROUP_bComputeCenterPosition(&ptCenter, nullptr, nullptr)) return;
      break;
    case NAV_ITEM_TRACK: {
      const TRACK_HEADER* p = T_NAV_GROUP_pTrackHeader(id);
      if (p == nullptr || p->u16Count == 0) return;
      ptCenter = p->ptFirst;
      break;
    }
    case NAV_ITEM_WAKELINE: {
      const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(id);
      if (p == nullptr || p->nCount == 0) return;
      ptCenter = POINT{static_cast<S32>((static_cast<S64>(p->ptLowerLeft.x) + p->ptUpperRight.x) / 2),
                       static_cast<S32>((static_cast<S64>(p->ptLowerLeft.y) + p->ptUpperRight.y) / 2)};
      break;
    }
    default:
      return;
  }
  T_CHART_vDrawChartInPopupWindow(pBitmap, pWindow, &ptCenter, pu16Items);
}
