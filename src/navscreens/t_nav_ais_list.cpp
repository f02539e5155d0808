// The AIS target list; see the header. The highlight is kept within the
// eight row frames and the pool's count whenever it is looked at, so a pool
// that shrank between frames never leaves it on a row that is not there.
#include "navscreens/t_nav_ais_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_t_nav_info_phrases.h"
#include "instruments/ais/ais_manager.h"
#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_cursor.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_draw.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/t_menu.h"
#include "ui/u_menu_arrow.h"

namespace {

namespace P = T_NAV_INFO_PHRASES;

NAV_AIS_TARGET_LIST s_AisList{};

constexpr U32 WHITE = 128, LIGHT_GREY = 129, DARK_GREY = 130, BLACK = 131;
constexpr S32 ROW_PITCH = 51;
// Names of this many characters or more take two lines.
constexpr U32 LONG_NAME = 10, NAME_LINE = 8;
// The TCPA column shows at most 99 hours 59 minutes.
constexpr double TCPA_MAX_MINUTES = 99.0 * 60.0 + 59.0;

struct COLUMN {
  const PHRASE* pHeader;
  S32 s32HeaderX;
  S32 s32CellX;
  S32 s32Width;
};
constexpr COLUMN COLUMNS[] = {
    {&P::Name, 8, 1, 112},      {&P::MMSI, 115, 113, 127},  {&P::IMO, 242, 240, 127},
    {&P::Last_Message, 369, 367, 127}, {&P::Speed, 506, 494, 92}, {&P::TCPA, 588, 586, 72},
    {&P::Registration, 660, 658, 142},
};
constexpr U32 LAST_MESSAGE_COLUMN = 3;
static_assert(std::size(COLUMNS) == 7);

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

void vText(BITMAP* p, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(p, col(BLACK), &a, std_11x14_font_def_ptr.load(), pc);
}

U32 u32Lang() { return LANGUAGE_u32Index(s_AisList.nLang); }

// The pool's target at an index, or null (the caller holds RES_AIS_DATA).
const ais_DeviceInfo* pTarget(S32 nIndex) {
  ais_DeviceInfo* p = nullptr;
  return T_NMEA_bScanAisPoints(nIndex, &p) ? p : nullptr;
}

S32 s32Count() { return static_cast<S32>(T_NMEA_u32GetAisNumOfTargets()); }

// Follows the highlighted ship to its index now and keeps the highlight
// within the pool and the eight rows (the caller holds both mutexes).
void vFollowHighlight() {
  NAV_AIS_TARGET_LIST& s = s_AisList;
  if (s.nMMSI != 0) {
    const int nNew = T_NMEA_s32GetAisIndex(s.nMMSI);
    if (nNew >= 0 && nNew != s.nSelIndex) {
      s.nStartIndex = std::max(nNew - (s.nSelIndex - s.nStartIndex), 0);
      s.nSelIndex = nNew;
    }
  }
  const S32 nCount = s32Count();
  s.nSelIndex = std::clamp(s.nSelIndex, 0, std::max(nCount - 1, 0));
  s.nStartIndex = std::clamp(s.nStartIndex, std::max(s.nSelIndex - (NAV_AIS_LIST_ROWS - 1), 0), s.nSelIndex);
}

void vTakeMMSI(S32 nIndex) {
  if (const ais_DeviceInfo* p = pTarget(nIndex); p != nullptr) s_AisList.nMMSI = p->aisInfo.MMSI;
}

// After the screen and its locks are given back: menus away, the cursor
// onto the ship, wherever the pool holds it now.
void vCursorToShip(U32 u32MMSI) {
  T_MENU_vRemoveMenus();
  const L_MUTEX_GUARD ais(RES_AIS_DATA);
  const ais_DeviceInfo* p = pTarget(T_NMEA_s32GetAisIndex(u32MMSI));
  if (p != nullptr) T_NAV_vCursorToAisPoint(p);
}

// RIGHT: the list closes (outside the pool's mutex: closing takes the
// older screens' lock) and the cursor goes to the ship once every lock is
// given back.
void vSelectTarget() {
  ULONG ulMMSI = 0;
  {
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    vFollowHighlight();
    if (const ais_DeviceInfo* p = pTarget(s_AisList.nSelIndex); p != nullptr) ulMMSI = p->aisInfo.MMSI;
  }
  T_NAV_EDIT_vResetState();
  if (ulMMSI != 0) T_NAV_EDIT_vAfterUnlock(vCursorToShip, static_cast<U32>(ulMMSI));
  else T_NAV_EDIT_vAfterUnlock([](U32) { T_MENU_vRemoveMenus(); }, 0);
  T_NAV_EDIT_vGoodClick();
}

void vListKeyCursor(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg->cursor == CURSOR_EAST) {
    vSelectTarget();
    return;
  }
  NAV_AIS_TARGET_LIST& s = s_AisList;
  const L_MUTEX_GUARD ais(RES_AIS_DATA);
  vFollowHighlight();
  switch (pMsg->cursor) {
    case CURSOR_NORTH:
      if (s.nSelIndex - 1 < 0) {
        s.nSelIndex = 0;
        T_NAV_EDIT_vBadClick();
        return;
      }
      --s.nSelIndex;
      if (s.nSelIndex < s.nStartIndex) s.nStartIndex = s.nSelIndex;
      vTakeMMSI(s.nSelIndex);
      T_NAV_EDIT_vMoveClick(pMsg);
      return;
    case CURSOR_SOUTH:
      if (s.nSelIndex + 1 >= s32Count()) {
        T_NAV_EDIT_vBadClick();
        return;
      }
      ++s.nSelIndex;
      if (s.nSelIndex > s.nStartIndex + (NAV_AIS_LIST_ROWS - 1)) ++s.nStartIndex;
      vTakeMMSI(s.nSelIndex);
      T_NAV_EDIT_vMoveClick(pMsg);
      return;
    case CURSOR_WEST: T_NAV_EDIT_vBadClick(); return;
    default: return;  // a diagonal: taken, nothing done
  }
}

// A name as at most 20 characters, without trailing blanks.
void vName(const ais_DeviceInfo* p, char* pcOut) {
  const char* pc = reinterpret_cast<const char*>(p->aisInfo.Name);
  size_t n = strnlen(pc, NAV_AIS_NAME_CHARS);
  while (n > 0 && pc[n - 1] == ' ') --n;
  std::memcpy(pcOut, pc, n);
  pcOut[n] = '\0';
}

}  // namespace

NAV_AIS_TARGET_LIST& T_NAV_EDIT_rAisList() { return s_AisList; }

BOOLEAN T_NAV_vAisTargetListSetup() {
  BOOLEAN bOn = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_SAIS, &bOn) || bOn != TRUE) return FALSE;
  const NAV_EDIT_LOCK lock;
  {
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    s_AisList.nSelIndex = s_AisList.nStartIndex = 0;
    s_AisList.nMMSI = 0;
    const ais_DeviceInfo* p = pTarget(0);
    if (p == nullptr) return FALSE;
    s_AisList.nMMSI = p->aisInfo.MMSI;
    s_AisList.nLang = nCurrentLanguage();
  }
  T_NAV_EDIT_vOpen(NAV_AIS_LIST, nullptr, T_NAV_vAisRenderTargetList);
  return TRUE;
}

BOOLEAN T_NAV_EDIT_bEditAisListHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg->key == KEYMASK_EXIT) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGoodClick();
  } else if (pMsg->key != KEYMASK_CURSOR) {
    T_NAV_EDIT_vBadClick();
  } else {
    vListKeyCursor(pMsg);
  }
  return TRUE;
}

void T_NAV_vAisRowTexts(const ais_DeviceInfo* p, NAV_AIS_ROW_TEXTS* t) {
  *t = NAV_AIS_ROW_TEXTS{};
  const aisTargetINFO& a = p->aisInfo;
  if (a.validityFlag[NAME_FLAG_INDEX]) {
    char acName[NAV_AIS_NAME_CHARS + 1];
    vName(p, acName);
    if (std::strlen(acName) < LONG_NAME) {
      std::snprintf(t->acName1, sizeof t->acName1, "%s", acName);
    } else {
      std::snprintf(t->acName1, sizeof t->acName1, "%.*s-", static_cast<int>(NAME_LINE), acName);
      std::snprintf(t->acName2, sizeof t->acName2, "%.*s", static_cast<int>(NAME_LINE), acName + NAME_LINE);
    }
  }
  std::snprintf(t->acMMSI, sizeof t->acMMSI, "%lu", a.MMSI);
  if (a.validityFlag[IMO_FLAG_INDEX]) std::snprintf(t->acIMO, sizeof t->acIMO, "%lu", a.IMO);
  static_assert(sizeof t->acLast > T_INFO_MAX_TEXT);
  T_INFO_vFormatTime(static_cast<time_t>(p->ReceiveLastTime), TRUE, TRUE, t->acLast, nullptr, nullptr);
  if (a.validityFlag[SOG_FLAG_INDEX]) std::snprintf(t->acSpeed, sizeof t->acSpeed, "%.2f", a.Sog);
  // The time to the closest approach as hours and minutes; none when it lies
  // behind or is not known.
  if (std::isfinite(a.TCPA) && a.TCPA >= 1.0) {
    const int nMinutes = static_cast<int>(std::min(a.TCPA, TCPA_MAX_MINUTES));
    std::snprintf(t->acTCPA, sizeof t->acTCPA, "%d:%02d", nMinutes / 60, nMinutes % 60);
  }
  t->pcRegistration = GetRegInfoFromMMSI(a.MMSI);
}

void T_NAV_vAisRenderTargetList(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  const NAV_EDIT_LOCK lock;
  if (T_NAV_EDIT_eState() != NAV_AIS_LIST) return;
  const L_MUTEX_GUARD ais(RES_AIS_DATA);
  vFollowHighlight();
  const NAV_AIS_TARGET_LIST& s = s_AisList;
  const S32 H = pBitmap->pixels_high;
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  T_NAV_EDIT_vDrawRounded(pBitmap, LIGHT_GREY, 0, 37, 799, H - 38, 6, true);
  T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, 0, 37, 800, H - 38, 3, false);
  for (U32 c = 0; c < std::size(COLUMNS); ++c) {
    S32 x = COLUMNS[c].s32HeaderX;
    if (c == LAST_MESSAGE_COLUMN) {
      const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, (*COLUMNS[c].pHeader)[u32Lang()]));
      if (w > COLUMNS[c].s32Width) x = 496 - w;
    }
    T_INFO_vDrawText(pBitmap, x, H - 24, *COLUMNS[c].pHeader, pFont, u32Lang());
  }
  const S32 nLit = s.nSelIndex - s.nStartIndex;
  for (S32 r = 0; r < NAV_AIS_LIST_ROWS; ++r) {
    const S32 y = H - 87 - ROW_PITCH * r;
    for (const COLUMN& c : COLUMNS) {
      if (r == nLit) T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, c.s32CellX, y, c.s32Width, ROW_PITCH - 2, 3, true);
      T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, c.s32CellX, y, c.s32Width, ROW_PITCH, 3, false);
    }
    if (r == nLit) U_MENU_vDrawArrowRight(pBitmap, POINT{786, y}, 17, col(BLACK));
  }
  const S32 nCount = s32Count();
  const BOOLEAN bUp = s.nSelIndex > 0 ? TRUE : FALSE, bDown = s.nSelIndex < nCount - 1 ? TRUE : FALSE;
  if (bUp || bDown) {
    const POINT tab{741, H - 462};
    T_NAV_vDrawMoreDownTab(pBitmap, &tab, bUp, bDown);
  }
  for (S32 k = 0; k < NAV_AIS_LIST_ROWS; ++k) {
    const ais_DeviceInfo* p = pTarget(s.nStartIndex + k);
    if (p == nullptr) break;
    NAV_AIS_ROW_TEXTS t;
    T_NAV_vAisRowTexts(p, &t);
    const S32 y = H - 71 - ROW_PITCH * k;
    if (t.acName2[0] != '\0') {
      vText(pBitmap, 8, y + 14, t.acName1);
      vText(pBitmap, 8, y - 14, t.acName2);
    } else {
      vText(pBitmap, 8, y, t.acName1);
    }
    vText(pBitmap, 120, y, t.acMMSI);
    vText(pBitmap, 247, y, t.acIMO);
    vText(pBitmap, 374, y, t.acLast);
    vText(pBitmap, 501, y, t.acSpeed);
    vText(pBitmap, 593, y, t.acTCPA);
    vText(pBitmap, 665, y, t.pcRegistration);
  }
}

void T_NAV_vCursorToAisPoint(const ais_DeviceInfo* pAisInfo) {
  POSITION deg{};
  bool bPosition = false;
  {
    // Nests on the caller's hold; given back before the settings are written.
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    if (pAisInfo != nullptr && pAisInfo->aisInfo.validityFlag[SHIPPOS_FLAG_INDEX]) {
      deg = POSITION{pAisInfo->aisInfo.Latitude, pAisInfo->aisInfo.Longitude};
      bPosition = true;
    }
  }
  POINT ptBoat{}, ptTarget{};
  float fHeading = 0.0f;
  if (!T_NAV_bBoatAndHeading(&ptBoat, &fHeading) || !bPosition || nv_DegrToMeter(&deg, &ptTarget) != NV_OK) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  T_NAV_vMakeCursorActive();
  T_NAV_vPlaceCursor(&ptBoat, fHeading, ptTarget);
}

void T_NAV_vDeleteTargetListIndex(ULONG nMMSI, int nIndex) {
  const L_MUTEX_GUARD ais(RES_AIS_DATA);
  NAV_AIS_TARGET_LIST& s = s_AisList;
  if (nMMSI == 0 || s.nMMSI != nMMSI) return;
  const S32 nCount = s32Count();
  S32 nNext = nIndex;
  if (nIndex == 0 || nIndex > nCount - 1) {
    s.nMMSI = 0;
    nNext = nIndex - 1;
  }
  vTakeMMSI(nNext);
}
