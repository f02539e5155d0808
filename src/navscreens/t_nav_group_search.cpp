// The "Search By" windows, the walk over the group tree and the result list.
#include "navscreens/t_nav_group_search.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_icons.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_sort.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace NT = NAV_TEXT;

constexpr char NAME_MASK[] = "CCCCCCCCCCC";  // 11 positions
constexpr char DATE_MASK[] = "99 99 99";
constexpr U16 DISTANCE_CHARS = 8;
constexpr char DISTANCE_MASK[] = "00000000";
constexpr char DISTANCE_START[] = "0       ";
static_assert(sizeof DISTANCE_MASK == DISTANCE_CHARS + 1 && sizeof DISTANCE_START == DISTANCE_CHARS + 1);
constexpr S16 DISTANCE_LEFT_PART = 55;

// One window: its rows, the texts they edit and its criterion.
struct SEARCH_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[4];
  SEARCHBYMODE criterion;
  char acText[2][NAV_GROUP_SHORT_NAME];
  U8 u8Value;
};
SEARCH_WINDOW s_aWindows[SEARCHBY_COUNT];

SEARCHBY_MENU_MODE s_SearchbyFlag = SEARCHBY_NAME;
U8 s_SearchbyIconCategoryFlag = ICONCATEGORY_DEFAULT;
// The label of the date row: kept when the date format setting is unknown.
const PHRASE* s_pDateLabel = &P::Date;
// The criterion of the running search.
SEARCHBYMODE s_pSearchByMode{};
U16 s_u16SearchResultListCount = 0;

// The walk: one frame per group being read, and the groups and bodies met.
struct WALK_FRAME {
  const GROUP_BODY* pBody;
  U16 u16Group;
  U16 u16Parent;
  U16 u16Entry;
};
WALK_FRAME s_aStack[NAV_WAYPOINT_SLOTS];
std::bitset<NAV_WAYPOINT_SLOTS> s_GroupsMet;
std::bitset<NAV_WAYPOINT_SLOTS> s_BodiesMet;

EDIT_FIELD sRow(const char* const* pName, GROUP_MGR_EDIT_TYPE eType, U16 u16Len, char* pValue, const char* pcMask) {
  return EDIT_FIELD{pName, -1, eType, u16Len, pValue, pcMask, 0, FALSE, nullptr, nullptr, 0, FALSE};
}
constexpr EDIT_FIELD END_ROW{nullptr, -1, EDIT_TYPE_INVALID, 0, nullptr, nullptr, 0, FALSE, nullptr, nullptr, 0, FALSE};

void vOpen(SEARCHBY_MENU_MODE eKind, const char* const* pTitle, U32 u32Rows) {
  SEARCH_WINDOW& x = s_aWindows[eKind];
  x.aRows[0].highlight = 0;
  s_SearchbyFlag = eKind;
  T_NAV_GROUP_vOpenEditWindow(&x.w, pTitle, static_cast<S32>(u32Rows) * (T_NAV_GROUP_s32CharHeight() + 15), x.aRows,
                              &x.criterion, nullptr, eKind, T_NAV_GROUP_bUpdateSearchDate, T_NAV_GROUP_vSearchData);
}

// The default waypoint icon when it is set and valid.
BOOLEAN bDefaultIcon(U8* pu8Icon) {
  U32 u32 = 0;
  if (!H_KEY_bRead(KEY_SWDI, &u32) || u32 >= NAV_ICON_COUNT) return FALSE;
  *pu8Icon = static_cast<U8>(u32);
  return TRUE;
}

BOOLEAN bInCategory(U32 u32Category, U32 u32Icon) {
  U16 n = 0;
  const U16* pu16 = T_NAV_GROUP_pu16IconCategoryList(u32Category, &n);
  return (pu16 != nullptr && std::find(pu16, pu16 + n, u32Icon) != pu16 + n) ? TRUE : FALSE;
}

// Days of a month of 2000 + yy (Gregorian leap rule).
S32 s32DaysIn(S32 s32Month, S32 s32Year) {
  static constexpr S32 DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const S32 y = 2000 + s32Year;
  const BOOLEAN bLeap = ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? TRUE : FALSE;
  return s32Month == 2 && bLeap ? 29 : DAYS[s32Month - 1];
}

// A date text in the user's format: three numbers with their separators, a
// real month and a day within it.
BOOLEAN bDateValid(const char* pcText, U32 u32Format) {
  int a = 0, b = 0, c = 0;
  char cEnd = '\0';
  const char* pcFormat = u32Format == 0 ? "%d/%d/%d%c" : "%d.%d.%d%c";
  if (std::sscanf(pcText, pcFormat, &a, &b, &c, &cEnd) != 3) return FALSE;
  S32 s32Month = a, s32Day = b, s32Year = c;  // mm/dd/yy
  if (u32Format == 1) {
    s32Day = a;
    s32Month = b;
  } else if (u32Format == 2) {
    s32Year = a;
    s32Day = c;
  }
  if (s32Year < 0 || s32Year > 99 || s32Month < 1 || s32Month > 12) return FALSE;
  return (s32Day >= 1 && s32Day <= s32DaysIn(s32Month, s32Year)) ? TRUE : FALSE;
}

// An 8-character distance: leading zeros skipped, the digits up to the
// first blank read as a whole number (none: 0).
double dReadDistance(const char* pcText) {
  const size_t n = strnlen(pcText, DISTANCE_CHARS);
  size_t i = 0;
  while (i < n && pcText[i] == '0') ++i;
  double d = 0;
  for (; i < n && pcText[i] >= '0' && pcText[i] <= '9'; ++i) d = d * 10 + (pcText[i] - '0');
  return d;
}

// A text field read within its bounds into a terminated buffer.
void vCopyText(char* pcTo, size_t nTo, const char* pcField, size_t nField) {
  const size_t nMax = std::min(nField, nTo - 1);
  size_t n = 0;
  for (; n < nMax && pcField[n] != '\0'; ++n) pcTo[n] = pcField[n];
  pcTo[n] = '\0';
}
void vName(SEARCHBYMODE* p, const char* pcField, size_t nField) { vCopyText(p->sName, sizeof p->sName, pcField, nField); }

void vDate(SEARCHBYMODE* p, U32 u32DateTime) {
  char acTime[T_INFO_MAX_TEXT + 1] = "";
  char acDate[T_INFO_MAX_TEXT + 1] = "";
  T_INFO_vFormatTime(static_cast<time_t>(u32DateTime), TRUE, TRUE, acTime, acDate, nullptr);
  snprintf(p->sDateTime, sizeof p->sDateTime, "%s", acDate);
}

// The text searched for, with the two letter cases of its first character
// (the C locale's: only those place the comparison).
struct PATTERN {
  const char* pc;
  char cUpper;
  char cLower;
};
PATTERN sPattern(const char* pcFind) {
  const char c = pcFind[0];
  return PATTERN{pcFind, (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c,
                 (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c};
}
PATTERN s_Pattern{"", '\0', '\0'};

// The substring rule within a field of nText bytes (or up to its end):
// bytes equal but for bit 0x20, never compared past the text's end.
const char* pcFindWithin(const char* pcText, size_t nText, const PATTERN& f) {
  const char* pcFind = f.pc;
  size_t n = 0;
  if (pcFind[0] == '\0') {
    while (n < nText && pcText[n] != '\0') ++n;
    return pcText + n;
  }
  for (; n < nText && pcText[n] != '\0'; ++n) {
    if (pcText[n] != f.cUpper && pcText[n] != f.cLower) continue;
    const char* pc = pcText + n;
    size_t i = 1;
    while (pcFind[i] != '\0' && n + i < nText && pc[i] != '\0' && ((pc[i] ^ pcFind[i]) & ~0x20) == 0) ++i;
    if (pcFind[i] == '\0') return pc;
  }
  return nullptr;
}

// A candidate of the running search: its name read within its field, or
// the field the search compares filled in.
BOOLEAN bMeets(SEARCHBY_MENU_MODE e, const char* pcName, size_t nName, U8 u8Icon, U32 u32DateTime) {
  if (e == SEARCHBY_NAME) return pcFindWithin(pcName, nName, s_Pattern) != nullptr ? TRUE : FALSE;
  SEARCHBYMODE c;  // only the field compared is filled
  if (e == SEARCHBY_DATE) {
    vDate(&c, u32DateTime);
  } else {
    c.u8Icon = u8Icon;
  }
  return T_NAV_GROUP_vComparionData(&c, e);
}

// ---- the walk ----

struct WALK {
  NAV_GROUP_STATE& s;
  SEARCHBY_MENU_MODE eMode;
  U16 u16Depth;
  BOOLEAN bFull;
};

// Stores a result; FALSE (and the walk ends) once the list is full.
BOOLEAN bStore(WALK& k, U16 id, U16 u16Parent, U16 u16GrandParent) {
  NAV_GROUP_STATE& s = k.s;
  if (s.s_u16ListCount >= NAV_GROUP_LIST_MAX) {
    k.bFull = TRUE;
    return FALSE;
  }
  s.s_u16ListIDs[s.s_u16ListCount] = id;
  s.s_u16CurrentParentID[s.s_u16ListCount] = u16Parent;
  s.s_u16CurrentGrandParentID[s.s_u16ListCount] = u16GrandParent;
  ++s.s_u16ListCount;
  if (s_u16SearchResultListCount < NAV_GROUP_LIST_MAX) ++s_u16SearchResultListCount;
  return TRUE;
}

// Tests a waypoint found at (parent, grandparent); FALSE when the list is full.
BOOLEAN bWaypoint(WALK& k, U16 id, U16 u16Parent, U16 u16GrandParent) {
  // The manager's waypoint test, inline: the walk meets thousands.
  if (!T_NAV_TWR_bIsWaypointId(id)) return TRUE;
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  if (p == nullptr || !T_NAV_TWR_bIsWaypointStatus(p->u8Status)) return TRUE;
  BOOLEAN bMatch = FALSE;
  if (k.eMode == SEARCHBY_DISTANCE) {
    SEARCHBYMODE c;
    T_NAV_GROUP_vCalDistance(p->pt, &c.uDsitance);
    bMatch = T_NAV_GROUP_vComparionData(&c, k.eMode);
  } else {
    bMatch = bMeets(k.eMode, p->sName, sizeof p->sName, p->u8Icon, p->u32DateTime);
  }
  return bMatch ? bStore(k, id, u16Parent, u16GrandParent) : TRUE;
}

// A group's first or next body, noted as met; null when the chain ends
// (missing, not a body, or met before).
const GROUP_BODY* pBody(U16 u16Body) {
  if (u16Body == NAV_NO_ID) return nullptr;
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(u16Body);
  const GROUP_HEADER* p = T_NAV_pGetGroupSlot(u16Body);
  if (u32Slot >= NAV_WAYPOINT_SLOTS || p == nullptr || p->u8Status != WAYPOINT_STATUS_GROUP_BODY ||
      s_BodiesMet.test(u32Slot)) {
    return nullptr;
  }
  s_BodiesMet.set(u32Slot);
  return reinterpret_cast<const GROUP_BODY*>(p);
}

// Starts reading a group not met before that has a body.
void vPush(WALK& k, U16 u16Group, U16 u16Parent) {
  const GROUP_HEADER* pHeader = T_NAV_GROUP_pGroupHeader(u16Group);
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(u16Group);
  if (pHeader == nullptr || u32Slot >= NAV_WAYPOINT_SLOTS || s_GroupsMet.test(u32Slot)) return;
  s_GroupsMet.set(u32Slot);
  if (k.u16Depth >= std::size(s_aStack)) return;
  const GROUP_BODY* pFirst = pBody(pHeader->u16FirstBodyIndex);
  if (pFirst != nullptr) s_aStack[k.u16Depth++] = WALK_FRAME{pFirst, u16Group, u16Parent, 0};
}

// One entry of the group on top; FALSE when the list is full.
BOOLEAN bEntry(WALK& k, U16 id) {
  const WALK_FRAME f = s_aStack[k.u16Depth - 1];
  const SEARCHBY_MENU_MODE e = k.eMode;
  if (T_NAV_TWR_bIsWaypointId(id)) return bWaypoint(k, id, f.u16Group, f.u16Parent);
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_WAYPOINT: return bWaypoint(k, id, f.u16Group, f.u16Parent);
    case NAV_ITEM_GROUP: {
      const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id);
      if (p == nullptr) return TRUE;
      if (e != SEARCHBY_DISTANCE) {
        const BOOLEAN bMatch = bMeets(e, p->sName, sizeof p->sName, SEARCH_ICON_GROUP, p->u32DateTime);
        if (bMatch && !bStore(k, id, f.u16Group, f.u16Parent)) return FALSE;
      }
      vPush(k, id, f.u16Group);
      return TRUE;
    }
    case NAV_ITEM_ROUTE: {
      const ROUTE* p = T_NAV_GROUP_pRoute(id);
      if (p == nullptr || !T_NAV_GROUP_bItemExists(id)) return TRUE;
      if (e != SEARCHBY_DISTANCE && e != SEARCHBY_ICON) {
        const BOOLEAN bMatch = bMeets(e, p->sName, sizeof p->sName, SEARCH_ICON_ROUTE, p->u32DateTime);
        if (bMatch && !bStore(k, id, f.u16Group, f.u16Parent)) return FALSE;
      }
      const U32 n = std::min<U32>(p->nCount, NAV_ROUTE_POINTS);
      for (U32 i = 0; i < n; ++i) {
        if (!bWaypoint(k, p->anWaypoint[i], id, f.u16Group)) return FALSE;
      }
      return TRUE;
    }
    case NAV_ITEM_TRACK: {
      // Tracks and Wakelines have no distance of their own: left out.
      const TRACK_HEADER* p = T_NAV_GROUP_pTrackHeader(id);
      if (p == nullptr || p->u16Count == 0 || e == SEARCHBY_ICON || e == SEARCHBY_DISTANCE) return TRUE;
      return bMeets(e, p->sName, sizeof p->sName, SEARCH_ICON_TRACK, p->u32DateTime) ? bStore(k, id, f.u16Group, f.u16Parent) : TRUE;
    }
    case NAV_ITEM_WAKELINE: {
      const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(id);
      if (p == nullptr || p->nCount == 0 || e == SEARCHBY_ICON || e == SEARCHBY_DISTANCE) return TRUE;
      return bMeets(e, p->sName, sizeof p->sName, SEARCH_ICON_WAKELINE, p->u32DateTime) ? bStore(k, id, f.u16Group, f.u16Parent) : TRUE;
    }
    default: return TRUE;
  }
}

// Pre-order from the root: a group before its contents, a route before its
// points, bodies in chain order, entries 0-11 within a body.
void vWalk(SEARCHBY_MENU_MODE eMode) {
  WALK k{T_NAV_GROUP_rState(), eMode, 0, FALSE};
  s_GroupsMet.reset();
  s_BodiesMet.reset();
  vPush(k, T_NAV_GROUP_DATA_nGetRootGroup(), NAV_NO_ID);
  while (k.u16Depth > 0 && !k.bFull) {
    WALK_FRAME& f = s_aStack[k.u16Depth - 1];
    if (f.u16Entry >= GROUP_BODY_ITEMS) {
      f.pBody = pBody(f.pBody->u16NextIndex);
      f.u16Entry = 0;
      if (f.pBody == nullptr) --k.u16Depth;
      continue;
    }
    const U16 id = f.pBody->u16Item[f.u16Entry++];
    if (id != NAV_NO_ID && !bEntry(k, id)) break;
  }
}

// ---- the path ----

// A group's or route's name into a path entry.
void vPathName(char* pcEntry, U16 id) {
  if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) {
    snprintf(pcEntry, NAV_GROUP_PATH_NAME, "%.*s", static_cast<int>(strnlen(p->sName, sizeof p->sName)), p->sName);
  } else if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) {
    snprintf(pcEntry, NAV_GROUP_PATH_NAME, "%.*s", static_cast<int>(strnlen(r->sName, sizeof r->sName)), r->sName);
  } else {
    pcEntry[0] = '\0';
  }
}

void vTestReset() {
  for (SEARCH_WINDOW& x : s_aWindows) x = SEARCH_WINDOW{};
  s_SearchbyFlag = SEARCHBY_NAME;
  s_SearchbyIconCategoryFlag = ICONCATEGORY_DEFAULT;
  s_pDateLabel = &P::Date;
  s_pSearchByMode = SEARCHBYMODE{};
  s_u16SearchResultListCount = 0;
}
TEST_RESET(TEST_RESET_UI + 6, vTestReset);

}  // namespace

// ---- windows ----

void T_NAV_GROUP_vSearchByName(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  SEARCH_WINDOW& x = s_aWindows[SEARCHBY_NAME];
  memset(x.acText[0], 0, sizeof x.acText[0]);
  x.aRows[0] = sRow(P::Name, EDIT_TYPE_CHAR, sizeof NAME_MASK - 1, x.acText[0], NAME_MASK);
  x.aRows[1] = sRow(P::Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  x.aRows[2] = END_ROW;
  vOpen(SEARCHBY_NAME, P::Search_By_Name, 3);
}

void T_NAV_GROUP_vSearchByDate(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  SEARCH_WINDOW& x = s_aWindows[SEARCHBY_DATE];
  switch (H_KEY_tGet(KEY_SIDF, 0u)) {
    case 0: s_pDateLabel = &P::Date_mm_dd_yy; break;
    case 1: s_pDateLabel = &P::Date_dd_mm_yy; break;
    case 2: s_pDateLabel = &P::Date_yy_mm_dd; break;
    default: break;
  }
  char acDate[T_INFO_MAX_TEXT + 1] = "";
  T_INFO_vFormatTimeAscii(static_cast<time_t>(H_KEY_tGet(KEY_IDTM, 0u)), FALSE, FALSE, nullptr, acDate, nullptr, FALSE);
  memset(x.acText[0], 0, sizeof x.acText[0]);
  snprintf(x.acText[0], sizeof x.acText[0], "%s", acDate);
  const U16 u16Len = static_cast<U16>(std::min(strlen(x.acText[0]), sizeof DATE_MASK - 1));
  x.aRows[0] = sRow(*s_pDateLabel, EDIT_TYPE_CHAR, u16Len, x.acText[0], DATE_MASK);
  x.aRows[1] = sRow(P::Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  x.aRows[2] = END_ROW;
  vOpen(SEARCHBY_DATE, P::Search_By_Date, 3);
}

void T_NAV_GROUP_vSearchByDistance(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  SEARCH_WINDOW& x = s_aWindows[SEARCHBY_DISTANCE];
  const U32 u32Unit = H_KEY_tGet(KEY_SUDS, 0u);
  const char* const* pMin = u32Unit == U_STAT_MILES ? P::Dist_Min_sm : u32Unit == U_KM ? P::Dist_Min_km : P::Dist_Min_nm;
  const char* const* pMax = u32Unit == U_STAT_MILES ? P::Dist_Max_sm : u32Unit == U_KM ? P::Dist_Max_km : P::Dist_Max_nm;
  for (U32 i = 0; i < 2; ++i) {
    memset(x.acText[i], 0, sizeof x.acText[i]);
    memcpy(x.acText[i], DISTANCE_START, DISTANCE_CHARS);
    x.aRows[i] = sRow(i == 0 ? pMin : pMax, EDIT_TYPE_CHAR, DISTANCE_CHARS, x.acText[i], DISTANCE_MASK);
    x.aRows[i].left_part_percent = DISTANCE_LEFT_PART;
  }
  x.aRows[2] = sRow(P::Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  x.aRows[3] = END_ROW;
  vOpen(SEARCHBY_DISTANCE, P::Search_By_Distance, 4);
}

void T_NAV_GROUP_vSearchByIcon(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  SEARCH_WINDOW& x = s_aWindows[SEARCHBY_ICON];
  x.u8Value = 0;
  (void)bDefaultIcon(&x.u8Value);
  x.aRows[0] = sRow(P::Icon, EDIT_TYPE_ICON, 1, reinterpret_cast<char*>(&x.u8Value), "I");
  x.aRows[1] = sRow(P::Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  x.aRows[2] = END_ROW;
  vOpen(SEARCHBY_ICON, P::Search_By_Icon, 3);
}

void T_NAV_GROUP_vSearchByIconCategory(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  SEARCH_WINDOW& x = s_aWindows[SEARCHBY_ICON_CATEGORY];
  U8 u8Icon = 0;
  if (bDefaultIcon(&u8Icon)) {
    x.u8Value = ICONCATEGORY_DEFAULT;
    for (U8 c = ICONCATEGORY_ENVIRONMENT; c < ICONCATEGORY_COUNT; ++c) {
      if (bInCategory(c, u8Icon)) {
        x.u8Value = c;
        break;
      }
    }
  }
  x.aRows[0] = sRow(P::Category, EDIT_TYPE_STRING_LIST, 1, reinterpret_cast<char*>(&x.u8Value), "L");
  x.aRows[0].pDisplayList = s_StringListIconCategory;
  x.aRows[0].nDisplayList = ICONCATEGORY_COUNT;
  x.aRows[1] = sRow(P::Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  x.aRows[2] = END_ROW;
  vOpen(SEARCHBY_ICON_CATEGORY, P::Search_By_Icon_Category, 3);
}

BOOLEAN T_NAV_GROUP_bUpdateSearchDate(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr) return TRUE;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  auto* p = static_cast<SEARCHBYMODE*>(pWindow->pData);
  SEARCH_WINDOW& x = s_aWindows[s_SearchbyFlag];
  switch (s_SearchbyFlag) {
    case SEARCHBY_NAME: {
      // Trailing blanks are cut in the field itself.
      char* pc = x.acText[0];
      for (size_t n = strnlen(pc, sizeof x.acText[0] - 1); n > 0 && pc[n - 1] == ' '; --n) pc[n - 1] = '\0';
      vName(p, pc, sizeof x.acText[0]);
      break;
    }
    case SEARCHBY_DATE: {
      vCopyText(p->sDateTime, sizeof p->sDateTime, x.acText[0], sizeof x.acText[0]);
      p->u8Status = bDateValid(x.acText[0], H_KEY_tGet(KEY_SIDF, 0u)) ? 0 : 1;
      if (p->u8Status != 0) T_NAV_GROUP_vBadClick();
      break;
    }
    case SEARCHBY_DISTANCE:
      p->uDsitanceMin = dReadDistance(x.acText[0]);
      p->uDsitanceMax = dReadDistance(x.acText[1]);
      break;
    case SEARCHBY_ICON: p->u8Icon = x.u8Value; break;
    case SEARCHBY_ICON_CATEGORY:
      p->u8IconCategory = x.u8Value;
      s_SearchbyIconCategoryFlag = x.u8Value;
      break;
    default: break;
  }
  return TRUE;
}

void T_NAV_GROUP_vSearchData(void* pCriterion, U16 u16Index) {
  if (pCriterion == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const auto* p = static_cast<const SEARCHBYMODE*>(pCriterion);
  switch (s_SearchbyFlag) {
    case SEARCHBY_NAME: memcpy(s_pSearchByMode.sName, p->sName, sizeof p->sName); break;
    case SEARCHBY_DATE:
      memcpy(s_pSearchByMode.sDateTime, p->sDateTime, sizeof p->sDateTime);
      s_pSearchByMode.u8Status = p->u8Status;
      break;
    case SEARCHBY_DISTANCE:
      s_pSearchByMode.uDsitanceMin = p->uDsitanceMin;
      s_pSearchByMode.uDsitanceMax = p->uDsitanceMax;
      break;
    case SEARCHBY_ICON: {
      U16 n = 0;
      const U16* pu16 = T_NAV_GROUP_pu16IconCategoryList(ICONCATEGORY_DEFAULT, &n);
      s_pSearchByMode.u8Icon = (pu16 != nullptr && p->u8Icon < n) ? static_cast<U8>(pu16[p->u8Icon]) : p->u8Icon;
      break;
    }
    case SEARCHBY_ICON_CATEGORY: s_pSearchByMode.u8IconCategory = p->u8IconCategory; break;
    default: break;
  }
  s_pSearchByMode.sName[sizeof s_pSearchByMode.sName - 1] = '\0';
  s_Pattern = sPattern(s_pSearchByMode.sName);
  s_pSearchByMode.sDateTime[sizeof s_pSearchByMode.sDateTime - 1] = '\0';

  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_u16ListCount = 0;
  s_u16SearchResultListCount = 0;
  std::fill(std::begin(s.s_u16ShowItemIDs), std::end(s.s_u16ShowItemIDs), NAV_NO_ID);
  // An unreadable date finds nothing.
  if (u16Index < SEARCHBY_COUNT && !(u16Index == SEARCHBY_DATE && s_pSearchByMode.u8Status != 0)) {
    vWalk(static_cast<SEARCHBY_MENU_MODE>(u16Index));
  }
  // The entries after the results: none.
  const U16 n = s.s_u16ListCount;
  std::fill(s.s_u16ListIDs + n, std::end(s.s_u16ListIDs), NAV_NO_ID);
  std::fill(s.s_u16CurrentParentID + n, std::end(s.s_u16CurrentParentID), NAV_NO_ID);
  std::fill(s.s_u16CurrentGrandParentID + n, std::end(s.s_u16CurrentGrandParentID), NAV_NO_ID);
  snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "%s", LANGUAGE_pcText(P::Done));
  snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s", LANGUAGE_pcText(P::Search_Results));
  s.s_GroupMgrMode = MODE_SEARCH;
  s.s_InputState = STATE_ITEM_LIST;
  T_NAV_GROUP_vShowSearchResultsFromTop();
  T_NAV_GROUP_vGetRootPath();
}

// ---- matching ----

const char* stristr(const char* pcText, const char* pcFind) {
  if (pcText == nullptr || pcFind == nullptr) return nullptr;
  return pcFindWithin(pcText, SIZE_MAX, sPattern(pcFind));
}

BOOLEAN T_NAV_GROUP_vComparionData(const SEARCHBYMODE* pCandidate, SEARCHBY_MENU_MODE eMode) {
  if (pCandidate == nullptr) return FALSE;
  const SEARCHBYMODE& c = *pCandidate;
  const SEARCHBYMODE& w = s_pSearchByMode;
  switch (eMode) {
    case SEARCHBY_NAME: return pcFindWithin(c.sName, sizeof c.sName, sPattern(w.sName)) != nullptr ? TRUE : FALSE;
    case SEARCHBY_DATE:
      return (w.u8Status == 0 && strncmp(c.sDateTime, w.sDateTime, sizeof c.sDateTime) == 0) ? TRUE : FALSE;
    case SEARCHBY_DISTANCE:
      if (w.uDsitanceMax > w.uDsitanceMin) {
        return (c.uDsitance >= w.uDsitanceMin && c.uDsitance <= w.uDsitanceMax) ? TRUE : FALSE;
      }
      return c.uDsitance >= w.uDsitanceMin ? TRUE : FALSE;
    case SEARCHBY_ICON: return c.u8Icon == w.u8Icon ? TRUE : FALSE;
    case SEARCHBY_ICON_CATEGORY:
      if (w.u8IconCategory == ICONCATEGORY_DEFAULT) return TRUE;
      return bInCategory(w.u8IconCategory, c.u8Icon);
    default: return FALSE;
  }
}

// ---- the path ----

void T_NAV_GROUP_vGetRootPath() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_u16CurrentGroupPathDepth = 0;
  const U16 u16Row = s.s_u16HighlightIndex;
  const BOOLEAN bRow = (u16Row < NAV_GROUP_ROWS_MAX && u16Row < s.s_u16ShowItemsCount) ? TRUE : FALSE;
  const U16 id = bRow ? s.s_u16ShowItemIDs[u16Row] : NAV_NO_ID;
  U16 u16From = bRow ? s.s_u16ShowCurrentParentID[u16Row] : NAV_NO_ID;
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  // The names nearest first; at most the entries below the root's.
  U16 au16Names[NAV_GROUP_PATH_DEPTH - 1];
  U32 nNames = 0;
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_GROUP: u16From = T_NAV_GROUP_u16ParentOf(id); break;
    case NAV_ITEM_WAYPOINT:
      if (T_NAV_GROUP_eItemKind(u16From) == NAV_ITEM_ROUTE) {
        au16Names[nNames++] = u16From;
        const U16 i = s.s_u16HighLightSearchResultListIndex;
        u16From = i < NAV_GROUP_LIST_MAX ? s.s_u16CurrentGrandParentID[i] : NAV_NO_ID;
      }
      break;
    case NAV_ITEM_ROUTE:
    case NAV_ITEM_TRACK:
    case NAV_ITEM_WAKELINE: break;
    default:
      for (U32 i = 1; i < NAV_GROUP_PATH_DEPTH; ++i) memset(s.s_strGroupPath[i], 0, NAV_GROUP_PATH_NAME);
      return;
  }
  // Up the parent links; a chain longer than the path (or looping) is cut.
  for (U16 g = u16From; g != NAV_NO_ID && g != u16Root && nNames < std::size(au16Names);
       g = T_NAV_GROUP_u16ParentOf(g)) {
    if (T_NAV_GROUP_pGroupHeader(g) == nullptr) break;
    au16Names[nNames++] = g;
  }
  vPathName(s.s_strGroupPath[0], u16Root);
  for (U32 i = 0; i < nNames; ++i) vPathName(s.s_strGroupPath[i + 1], au16Names[nNames - 1 - i]);
  for (U32 i = nNames + 1; i < NAV_GROUP_PATH_DEPTH; ++i) memset(s.s_strGroupPath[i], 0, NAV_GROUP_PATH_NAME);
  s.s_u16CurrentGroupPathDepth = static_cast<U16>(nNames + 1);
}

void T_NAV_GROUP_vShowSearchResultsFromTop() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vRebuildShownRows(0);
  std::fill(std::begin(s.s_u16ShowCurrentParentID), std::end(s.s_u16ShowCurrentParentID), NAV_NO_ID);
  std::copy(s.s_u16CurrentParentID, s.s_u16CurrentParentID + s.s_u16ShowItemsCount, s.s_u16ShowCurrentParentID);
  s.s_u16HighlightIndex = 0;
  s.s_u16HighLightSearchResultListIndex = 0;
}

U16 T_NAV_GROUP_u16SearchResultCount() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return s_u16SearchResultListCount;
}

void T_NAV_GROUP_vSetSearchResultCount(U16 u16Count) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_u16SearchResultListCount = std::min<U16>(u16Count, static_cast<U16>(NAV_GROUP_LIST_MAX));
}

SEARCHBY_MENU_MODE T_NAV_GROUP_eSearchKind() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return s_SearchbyFlag;
}

void T_NAV_GROUP_vSetSearchKind(SEARCHBY_MENU_MODE eKind) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (eKind < SEARCHBY_COUNT) s_SearchbyFlag = eKind;
}

void T_NAV_GROUP_vSearchTestReset() { vTestReset(); }
