// The waypoint edit screen; see the header. The latitude and longitude are
// edited as text in the user's position format: the cursor rests only on the
// hemisphere letter or on a digit, and each digit steps within the range its
// place allows once it wraps (tens of degrees of latitude 0-7, hundreds of
// longitude 0-1, tens of minutes and seconds 0-5).
#include "navscreens/t_nav_edit_wpt.h"

#include <cstdio>
#include <cstring>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_icons.h"
#include "nav/u_datum.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_alphabet.h"
#include "navscreens/t_nav_edit_draw.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/u_menu_arrow.h"

namespace {

using namespace T_NAV_EDIT_PHRASES;

typedef BOOLEAN (*WPT_ACTION)();
constexpr char DEGREE_MARK = LANGUAGE_DEGREE_SIGN[0];
constexpr S32 NAME_LAST = 10;  // index of the 11th and last character
constexpr U8 ICON_LAST = NAV_ICON_COUNT - 1;

NAV_WPT_EDIT s_WptEdit{};

#define A(f) T_NAV_bEW##f
constexpr WPT_ACTION s_apAction[WPT_EDIT_STATE_COUNT][WPT_KEY_COUNT] = {
    {nullptr, nullptr, nullptr, nullptr},                     // W_NONE
    {nullptr, nullptr, nullptr, nullptr},                     // W_NAME
    {A(NameUp), A(NameRight), A(NameDown), A(NameLeft)},      // NAME_VALUE
    {nullptr, nullptr, nullptr, nullptr},                     // W_LAT
    {A(LatUp), A(LatRight), A(LatDown), A(LatLeft)},          // LAT_VALUE
    {nullptr, nullptr, nullptr, nullptr},                     // W_LON
    {A(LonUp), A(LonRight), A(LonDown), A(LonLeft)},          // LON_VALUE
    {nullptr, nullptr, nullptr, nullptr},                     // W_ICON
    {A(IconUp), nullptr, A(IconDown), nullptr},               // ICON_VALUE
    {nullptr, nullptr, nullptr, nullptr},                     // W_SHARE
    {A(ToggleShare), nullptr, A(ToggleShare), nullptr},       // SHARE_VALUE
    {nullptr, A(Save), nullptr, nullptr},                     // W_SAVE
};
#undef A

constexpr WPT_EDIT_STATE W_NONE = WPT_EDIT_NONE, W_NAME = WPT_EDIT_NAME, W_NAME_V = WPT_EDIT_NAME_VALUE,
                         W_LAT = WPT_EDIT_LAT, W_LAT_V = WPT_EDIT_LAT_VALUE, W_LON = WPT_EDIT_LON,
                         W_LON_V = WPT_EDIT_LON_VALUE, W_ICON = WPT_EDIT_ICON, W_ICON_V = WPT_EDIT_ICON_VALUE,
                         W_SHARE = WPT_EDIT_SHARE, W_SHARE_V = WPT_EDIT_SHARE_VALUE, W_SAVE = WPT_EDIT_SAVE;

// The field moves without the Shared field; the three link-box rows are
// rewritten as a link box comes and goes.
constexpr WPT_EDIT_STATE s_aeNextStateInitial[WPT_EDIT_STATE_COUNT][WPT_KEY_COUNT] = {
    {W_NONE, W_NONE, W_NONE, W_NONE},      {W_NAME, W_NAME_V, W_LAT, W_NAME},      {W_NONE, W_NONE, W_NONE, W_NONE},
    {W_NAME, W_LAT_V, W_LON, W_NAME},      {W_NONE, W_NONE, W_NONE, W_NONE},        {W_LAT, W_LON_V, W_ICON, W_LAT},
    {W_NONE, W_NONE, W_NONE, W_NONE},      {W_LON, W_ICON_V, W_SAVE, W_LON},        {W_NONE, W_SAVE, W_NONE, W_ICON},
    {W_ICON, W_SHARE_V, W_SAVE, W_ICON},   {W_NONE, W_SAVE, W_NONE, W_SHARE},       {W_ICON, W_NONE, W_SAVE, W_ICON},
};
WPT_EDIT_STATE s_aeNextState[WPT_EDIT_STATE_COUNT][WPT_KEY_COUNT] = {
    {W_NONE, W_NONE, W_NONE, W_NONE},      {W_NAME, W_NAME_V, W_LAT, W_NAME},      {W_NONE, W_NONE, W_NONE, W_NONE},
    {W_NAME, W_LAT_V, W_LON, W_NAME},      {W_NONE, W_NONE, W_NONE, W_NONE},        {W_LAT, W_LON_V, W_ICON, W_LAT},
    {W_NONE, W_NONE, W_NONE, W_NONE},      {W_LON, W_ICON_V, W_SAVE, W_LON},        {W_NONE, W_SAVE, W_NONE, W_ICON},
    {W_ICON, W_SHARE_V, W_SAVE, W_ICON},   {W_NONE, W_SAVE, W_NONE, W_SHARE},       {W_ICON, W_NONE, W_SAVE, W_ICON},
};

U32 u32Lang() { return LANGUAGE_u32Index(s_WptEdit.nLang); }
char cFirst(const PHRASE& phrase) { return phrase[u32Lang()][0]; }
bool bIsMob() { return s_WptEdit.Waypoint.u8Status == WAYPOINT_STATUS_MOB; }
bool bDigit(char c) { return c >= '0' && c <= '9'; }
COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

void vSetRow(WPT_EDIT_STATE eRow, WPT_EDIT_STATE eUp, WPT_EDIT_STATE eRight, WPT_EDIT_STATE eDown,
             WPT_EDIT_STATE eLeft) {
  s_aeNextState[eRow][WPT_KEY_UP] = eUp;
  s_aeNextState[eRow][WPT_KEY_RIGHT] = eRight;
  s_aeNextState[eRow][WPT_KEY_DOWN] = eDown;
  s_aeNextState[eRow][WPT_KEY_LEFT] = eLeft;
}

// The cells that depend on the waypoint on screen and on the link box.
void vAdjustForWaypoint() {
  const bool bLink = nav_db::bTrue(KEY_SNLF);
  auto& t = s_aeNextState;
  if (!bIsMob()) {
    t[W_NAME][WPT_KEY_DOWN] = W_LAT;
    if (bLink) {
      t[W_SAVE][WPT_KEY_UP] = t[W_SAVE][WPT_KEY_LEFT] = W_SHARE;
      t[W_SHARE][WPT_KEY_UP] = t[W_SHARE][WPT_KEY_LEFT] = W_ICON;
    } else {
      t[W_SAVE][WPT_KEY_UP] = t[W_SAVE][WPT_KEY_LEFT] = W_ICON;
    }
    return;
  }
  // Man overboard: only the name, the Shared flag and Save are offered.
  if (bLink) {
    t[W_NAME][WPT_KEY_DOWN] = W_SHARE;
    t[W_SHARE][WPT_KEY_UP] = t[W_SHARE][WPT_KEY_LEFT] = W_NAME;
  } else {
    t[W_NAME][WPT_KEY_DOWN] = W_SAVE;
    t[W_SAVE][WPT_KEY_UP] = t[W_SAVE][WPT_KEY_LEFT] = W_NAME;
  }
}

void vGo(WPT_EDIT_STATE e) {
  s_WptEdit.eState = e;
  s_WptEdit.nPosition = 0;
}

// Ends the name after its last non-blank character before index nEnd.
void vTrimName(S32 nEnd) {
  char* s = s_WptEdit.Waypoint.sName;
  S32 n = nEnd;
  while (n > 0 && s[n - 1] == ' ') --n;
  s[n] = '\0';
}

S32 s32NameLength() {
  return static_cast<S32>(strnlen(s_WptEdit.Waypoint.sName, sizeof s_WptEdit.Waypoint.sName - 1));
}

// The longitude text reads and lies within +-180 degrees (nothing to check
// when it was not changed). Shows "Invalid Longitude" when not.
bool bLongitudeValid() {
  if (!s_WptEdit.bLonDirty) return true;
  double d = 0.0;
  if (U_NAV_bParsePosition(D_POSITION_LON, s_WptEdit.sLon, &d, s_WptEdit.ePosFormat, u32Lang()) && d >= -180.0 &&
      d <= 180.0) {
    return true;
  }
  T_NAV_vSetNavUIError(&Invalid_Longitude);
  return false;
}

// Steps the character under the cursor of a position text. The limits of a
// wrapping digit come from the character before it.
struct DIGIT_RULE {
  const PHRASE* pFirst;   // hemisphere letters, the first tested first
  const PHRASE* pSecond;
  char cAfterBlank;       // the highest digit after the blank (tens or hundreds of degrees)
};
BOOLEAN bStep(char* s, bool* pbDirty, const DIGIT_RULE& r, bool bUp) {
  const S32 n = s_WptEdit.nPosition;
  char& c = s[n];
  const char p = n > 0 ? s[n - 1] : '\0';
  if (n == 0) {
    if (c == cFirst(*r.pFirst)) {
      c = cFirst(*r.pSecond);
    } else if (c == cFirst(*r.pSecond)) {
      c = cFirst(*r.pFirst);
    } else {
      return TRUE;
    }
  } else if (bDigit(c)) {
    const bool bMinutes = p == DEGREE_MARK || p == '\'';
    const char cTop = p == ' ' ? r.cAfterBlank : (bMinutes ? '5' : '9');
    if (bUp) {
      c = c >= cTop ? '0' : static_cast<char>(c + 1);
    } else {
      c = c == '0' ? cTop : static_cast<char>(c - 1);
    }
  } else {
    return TRUE;
  }
  *pbDirty = true;
  s_WptEdit.bDirty = TRUE;
  return TRUE;
}

// The next digit to the right, or -1 at the end of the text.
S32 s32NextDigit(const char* s) {
  for (S32 n = s_WptEdit.nPosition + 1; s[n] != '\0'; ++n) {
    if (bDigit(s[n])) return n;
  }
  return -1;
}
// The nearest digit to the left, or the hemisphere letter.
S32 s32PrevDigit(const char* s) {
  for (S32 n = s_WptEdit.nPosition - 1; n > 0; --n) {
    if (bDigit(s[n])) return n;
  }
  return 0;
}

void vClose() {
  if (T_NAV_EDIT_eState() == NAV_EDIT_WAYPOINT) T_NAV_EDIT_vResetState();
}

// ---- drawing ----

constexpr U32 WHITE = 128, LIGHT_GREY = 129, DARK_GREY = 130, BLACK = 131, ICON_EDIT_FILL = 100;
constexpr S32 LABEL_X = 300, VALUE_X = 440, FRAME_X = 432;

void vText(BITMAP* p, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(p, col(BLACK), &a, std_16x17_font_def_ptr.load(), pc);
}

// A name or position value: plain, or character by character with the
// cursor's character framed while it is edited.
void vValueText(BITMAP* p, S32 y, const char* pc, bool bEditing) {
  if (bEditing) {
    T_NAV_EDIT_vDrawEditedText(p, VALUE_X, y, pc, s_WptEdit.nPosition);
  } else {
    vText(p, VALUE_X, y, pc);
  }
}

}  // namespace

NAV_WPT_EDIT& T_NAV_EDIT_rWptEdit() { return s_WptEdit; }

WPT_EDIT_STATE T_NAV_EDIT_eNextWptState(WPT_EDIT_STATE eState, WPT_EDIT_KEY eKey) {
  if (eState >= WPT_EDIT_STATE_COUNT || eKey >= WPT_KEY_COUNT) return WPT_EDIT_NONE;
  return s_aeNextState[eState][eKey];
}

void T_NAV_EDIT_vUpdateWyptStateTable() {
  const NAV_EDIT_LOCK lock;
  vSetRow(W_ICON, W_LON, W_ICON_V, W_SHARE, W_LON);
  vSetRow(W_ICON_V, W_NONE, W_SHARE, W_NONE, W_ICON);
  vSetRow(W_SAVE, W_SHARE, W_NONE, W_SAVE, W_SHARE);
}

void T_NAV_EDIT_vResetWyptStateTable() {
  const NAV_EDIT_LOCK lock;
  for (WPT_EDIT_STATE e : {W_ICON, W_ICON_V, W_SAVE}) {
    const auto& r = s_aeNextStateInitial[e];
    vSetRow(e, r[0], r[1], r[2], r[3]);
  }
}

void T_NAV_EDIT_vEditWaypointSetup(U32 nIndex, NAV_SELECT_INDEX pSave, NAV_SELECT_INDEX pCancel,
                                   const PHRASE* pTitle) {
  const NAV_EDIT_LOCK lock;
  NAV_WPT_EDIT& w = s_WptEdit;
  w.eState = WPT_EDIT_NAME;
  w.nPosition = 0;
  U32 u32Format = F_DD_MM_MMM;
  if (!H_DATABASE_bFetchU32(KEY_SIPF, &u32Format) || u32Format < F_DD_DDDDD || u32Format > F_DD_MM_SS) {
    u32Format = F_DD_MM_MMM;
  }
  w.ePosFormat = static_cast<NAV_FORMAT_ENUM>(u32Format);
  w.nIndex = nIndex;
  w.nLang = nCurrentLanguage();
  w.Waypoint = WAYPOINT{};
  T_NAV_vCopyWaypoint(static_cast<U16>(nIndex), &w.Waypoint);
  w.Waypoint.sName[sizeof w.Waypoint.sName - 1] = '\0';  // a peer's name may fill all 12 bytes
  POSITION deg{};
  (void)nv_MeterToDegr(&w.Waypoint.pt, &deg);
  U32 u32Datum = 0;
  if (H_DATABASE_bFetchU32(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(u32Datum));
  }
  static_assert(NAV_POSITION_TEXT_SIZE <= WPT_EDIT_POSITION_TEXT);
  U_NAV_vFormatPosition(D_POSITION_LAT, deg.lat, w.sLat, w.ePosFormat, u32Lang(), IPS_SPACE);
  U_NAV_vFormatPosition(D_POSITION_LON, deg.lon, w.sLon, w.ePosFormat, u32Lang(), IPS_SPACE);
  w.pSave = pSave;
  w.pCancel = pCancel;
  w.bLatDirty = w.bLonDirty = w.bDirty = FALSE;
  T_NAV_EDIT_vOpen(NAV_EDIT_WAYPOINT, pTitle);
}

BOOLEAN T_NAV_vEditWaypointHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_WPT_EDIT& w = s_WptEdit;
  if (pMsg->key == KEYMASK_EXIT) {
    switch (w.eState) {
      case W_NAME: case W_LAT: case W_LON: case W_ICON: case W_SHARE: case W_SAVE:
        if (w.bDirty) {
          T_NAV_CONF_vSetup(Save_Changes[u32Lang()], T_NAV_vEWSave, T_NAV_vEWCancel);
          T_NAV_EDIT_vGoodClick();
        } else {
          T_NAV_vEWCancel();
        }
        break;
      case W_NAME_V: {
        S32 n = w.nPosition;
        while (n < NAME_LAST + 1 && w.Waypoint.sName[n] != '\0') ++n;
        vTrimName(n);
        vGo(W_NAME);
        T_NAV_EDIT_vGoodClick();
        break;
      }
      case W_LAT_V:
        vGo(W_LAT);
        T_NAV_EDIT_vGoodClick();
        break;
      case W_LON_V:
        if (!bLongitudeValid()) {
          T_NAV_EDIT_vBadClick();
        } else {
          vGo(W_LON);
          T_NAV_EDIT_vGoodClick();
        }
        break;
      case W_ICON_V:
        vGo(W_ICON);
        T_NAV_EDIT_vGoodClick();
        break;
      case W_SHARE_V:
        vGo(W_SHARE);
        T_NAV_EDIT_vGoodClick();
        break;
      default: T_NAV_EDIT_vResetState(); break;
    }
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  vAdjustForWaypoint();
  WPT_EDIT_KEY eKey = WPT_KEY_COUNT;
  switch (pMsg->cursor) {
    case CURSOR_NORTH: eKey = WPT_KEY_UP; break;
    case CURSOR_EAST: eKey = WPT_KEY_RIGHT; break;
    case CURSOR_SOUTH: eKey = WPT_KEY_DOWN; break;
    case CURSOR_WEST: eKey = WPT_KEY_LEFT; break;
    default: return TRUE;  // a diagonal: taken, nothing done
  }
  if (w.eState >= WPT_EDIT_STATE_COUNT) return TRUE;
  if (const WPT_ACTION pf = s_apAction[w.eState][eKey]; pf != nullptr) {
    if (pf()) {
      T_NAV_EDIT_vMoveClick(pMsg);
    } else {
      T_NAV_EDIT_vBadClick();
    }
    return TRUE;
  }
  const WPT_EDIT_STATE eNext = s_aeNextState[w.eState][eKey];
  if (eNext != WPT_EDIT_NONE) {
    vGo(eNext);
    T_NAV_EDIT_vGoodClick();
  }
  return TRUE;
}

// ---- name ----

BOOLEAN T_NAV_bEWNameUp() {
  NAV_WPT_EDIT& w = s_WptEdit;
  char& c = w.Waypoint.sName[w.nPosition];
  if (c == '\0') w.Waypoint.sName[w.nPosition + 1] = '\0';
  c = T_NAV_cNextCharInAlphabet(u32Lang(), c);
  w.bDirty = TRUE;
  return TRUE;
}

BOOLEAN T_NAV_bEWNameDown() {
  NAV_WPT_EDIT& w = s_WptEdit;
  char& c = w.Waypoint.sName[w.nPosition];
  if (c == '\0') w.Waypoint.sName[w.nPosition + 1] = '\0';
  c = T_NAV_cPrevCharInAlphabet(u32Lang(), c);
  w.bDirty = TRUE;
  return TRUE;
}

BOOLEAN T_NAV_bEWNameRight() {
  NAV_WPT_EDIT& w = s_WptEdit;
  char* s = w.Waypoint.sName;
  if (w.nPosition < NAME_LAST) {
    ++w.nPosition;
    // The name grows by a blank when the cursor passes its end.
    S32 n = s32NameLength();
    if (n <= w.nPosition) {
      while (n <= w.nPosition) s[n++] = ' ';
      s[n] = '\0';
      w.bDirty = TRUE;
    }
    return TRUE;
  }
  vTrimName(w.nPosition + 1);
  vGo(bIsMob() ? W_SAVE : W_LAT);
  return TRUE;
}

BOOLEAN T_NAV_bEWNameLeft() {
  NAV_WPT_EDIT& w = s_WptEdit;
  char* s = w.Waypoint.sName;
  if (s[w.nPosition] == ' ' && s[w.nPosition + 1] == '\0') {
    s[w.nPosition] = '\0';
    w.bDirty = TRUE;
  }
  if (--w.nPosition < 0) vGo(W_NAME);
  return TRUE;
}

// ---- latitude and longitude ----

BOOLEAN T_NAV_bEWLatUp() {
  bool bDirty = false;
  const BOOLEAN b = bStep(s_WptEdit.sLat, &bDirty, DIGIT_RULE{&Direction_N, &Direction_S, '7'}, true);
  if (bDirty) s_WptEdit.bLatDirty = TRUE;
  return b;
}
BOOLEAN T_NAV_bEWLatDown() {
  bool bDirty = false;
  const BOOLEAN b = bStep(s_WptEdit.sLat, &bDirty, DIGIT_RULE{&Direction_N, &Direction_S, '7'}, false);
  if (bDirty) s_WptEdit.bLatDirty = TRUE;
  return b;
}
BOOLEAN T_NAV_bEWLonUp() {
  bool bDirty = false;
  const BOOLEAN b = bStep(s_WptEdit.sLon, &bDirty, DIGIT_RULE{&Direction_W, &Direction_E, '1'}, true);
  if (bDirty) s_WptEdit.bLonDirty = TRUE;
  return b;
}
BOOLEAN T_NAV_bEWLonDown() {
  bool bDirty = false;
  const BOOLEAN b = bStep(s_WptEdit.sLon, &bDirty, DIGIT_RULE{&Direction_W, &Direction_E, '1'}, false);
  if (bDirty) s_WptEdit.bLonDirty = TRUE;
  return b;
}

BOOLEAN T_NAV_bEWLatRight() {
  const S32 n = s32NextDigit(s_WptEdit.sLat);
  if (n < 0) {
    vGo(W_LON);
  } else {
    s_WptEdit.nPosition = n;
  }
  return TRUE;
}

BOOLEAN T_NAV_bEWLatLeft() {
  if (s_WptEdit.nPosition == 0) {
    vGo(W_LAT);
  } else {
    s_WptEdit.nPosition = s32PrevDigit(s_WptEdit.sLat);
  }
  return TRUE;
}

BOOLEAN T_NAV_bEWLonRight() {
  const S32 n = s32NextDigit(s_WptEdit.sLon);
  if (n >= 0) {
    s_WptEdit.nPosition = n;
    return TRUE;
  }
  if (!bLongitudeValid()) return FALSE;
  vGo(W_ICON);
  return TRUE;
}

BOOLEAN T_NAV_bEWLonLeft() {
  if (s_WptEdit.nPosition != 0) {
    s_WptEdit.nPosition = s32PrevDigit(s_WptEdit.sLon);
    return TRUE;
  }
  if (!bLongitudeValid()) return FALSE;
  vGo(W_LON);
  return TRUE;
}

// ---- icon and Shared ----

BOOLEAN T_NAV_bEWIconUp() {
  U8& u8 = s_WptEdit.Waypoint.u8Icon;
  do {
    u8 = u8 == 0 || u8 > ICON_LAST ? ICON_LAST : static_cast<U8>(u8 - 1);
  } while (u8 == MOB_ICON);
  s_WptEdit.bDirty = TRUE;
  return TRUE;
}

BOOLEAN T_NAV_bEWIconDown() {
  U8& u8 = s_WptEdit.Waypoint.u8Icon;
  do {
    u8 = u8 >= ICON_LAST ? 0 : static_cast<U8>(u8 + 1);
  } while (u8 == MOB_ICON);
  s_WptEdit.bDirty = TRUE;
  return TRUE;
}

BOOLEAN T_NAV_bEWToggleShare() {
  NAV_WPT_EDIT& w = s_WptEdit;
  if (T_NAV_TWR_bIsWaypointInSharedRoute(static_cast<U16>(w.nIndex))) {
    T_GATEWAY_NAV_vSetGatewayFeedbackMsg(Waypoint_in_shared_route[u32Lang()]);
    return FALSE;
  }
  w.Waypoint.bWpNotShared = w.Waypoint.bWpNotShared ? 0 : 1;
  w.bDirty = TRUE;
  return TRUE;
}

// ---- save and cancel ----

void T_NAV_vEWSaveCommon() {
  const NAV_EDIT_LOCK lock;
  NAV_WPT_EDIT& w = s_WptEdit;
  if (w.bLatDirty || w.bLonDirty) {
    POSITION deg{};
    if (U_NAV_bParsePosition(D_POSITION_LAT, w.sLat, &deg.lat, w.ePosFormat, u32Lang()) &&
        U_NAV_bParsePosition(D_POSITION_LON, w.sLon, &deg.lon, w.ePosFormat, u32Lang())) {
      U32 u32Datum = 0;
      if (H_DATABASE_bFetchU32(KEY_SDTM, &u32Datum)) {
        Datum_2_WGS84(static_cast<DATUM_PLANE>(u32Datum), deg.lat, deg.lon, &deg.lat, &deg.lon);
      }
      POINT pt = w.Waypoint.pt;
      (void)nv_DegrToMeter(&deg, &pt);
      if (w.bLatDirty) w.Waypoint.pt.y = pt.y;
      if (w.bLonDirty) w.Waypoint.pt.x = pt.x;
    }
  }
  (void)U_VELLICOR_u16SendWayPointEdit(w.nIndex, &w.Waypoint);
  T_NAV_vSaveWaypoint(w.nIndex, &w.Waypoint, FALSE, FALSE);
  (void)U_VELLICOR_u16SendStorageUpdate();
  vClose();
  T_NAV_EDIT_vAfterUnlock(w.pSave, w.nIndex);
}

BOOLEAN T_NAV_bEWSave() {
  T_NAV_vEWSaveCommon();
  return TRUE;
}

void T_NAV_vEWSave() {
  T_NAV_vEWSaveCommon();
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_vEWCancel() {
  const NAV_EDIT_LOCK lock;
  vClose();
  T_NAV_EDIT_vAfterUnlock(s_WptEdit.pCancel, s_WptEdit.nIndex);
  T_NAV_EDIT_vGoodClick();
}

// ---- drawing ----

void T_NAV_vEditWaypointRender(BITMAP* pBitmap) {
  const NAV_WPT_EDIT& w = s_WptEdit;
  const U32 nLang = u32Lang();
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, 289, 23, 382, 394, 6, true);
  if (const PHRASE* pTitle = T_NAV_EDIT_pTitle(); pTitle != nullptr) T_NAV_vDrawTitleBoxString(pBitmap, (*pTitle)[nLang]);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 290, 96, 380, 320, 5, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 291, 97, 378, 318, 3, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, LIGHT_GREY, 292, 98, 376, 316, 3, true);

  const bool bLink = nav_db::bTrue(KEY_SNLF);
  const bool bMob = bIsMob();
  struct ROW {
    WPT_EDIT_STATE eField;
    const PHRASE* pLabel;
    S32 y;
  };
  const ROW aRows[] = {{W_NAME, &Name, 351}, {W_LAT, &Latitude, 306}, {W_LON, &Longitude, 261},
                       {W_ICON, &Icon, 216}, {W_SHARE, &Shared, 171}};
  for (const ROW& r : aRows) {
    if (r.eField == W_SHARE && !bLink) continue;
    const char* pcLabel = (*r.pLabel)[nLang];
    if (w.eState == r.eField) {
      const S32 wLabel = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcLabel));
      T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, 296, r.y - 4, wLabel + 7, 25, 2, true);
      T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, 295, r.y - 5, wLabel + 9, 27, 3, false);
    }
    vText(pBitmap, LABEL_X, r.y, pcLabel);
    const bool bEditing = w.eState == r.eField + 1;
    const bool bFramed = !(bMob && (r.eField == W_LAT || r.eField == W_LON || r.eField == W_ICON));
    switch (r.eField) {
      case W_NAME: case W_LAT: case W_LON: {
        if (bFramed) T_NAV_EDIT_vDrawRounded(pBitmap, bEditing ? WHITE : DARK_GREY, FRAME_X, r.y - 5, 232, 27, 3, bEditing);
        if (bEditing) T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, FRAME_X, r.y - 5, 232, 27, 3, false);
        const char* pc = r.eField == W_NAME ? w.Waypoint.sName : (r.eField == W_LAT ? w.sLat : w.sLon);
        vValueText(pBitmap, r.y, pc, bEditing);
        break;
      }
      case W_ICON: {
        if (bFramed) {
          if (bEditing) T_NAV_EDIT_vDrawRounded(pBitmap, ICON_EDIT_FILL, FRAME_X, 211, 36, 36, 3, true);
          T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, FRAME_X, 211, 36, 36, 3, false);
        }
        if (w.Waypoint.u8Icon < NAV_ICON_COUNT && g_NAV_Icons_Large[w.Waypoint.u8Icon] != nullptr) {
          const ICON* pIcon = g_NAV_Icons_Large[w.Waypoint.u8Icon];
          const POINT at{FRAME_X + (36 - static_cast<S32>(G_ICON_u32GetWidth(pIcon))) / 2,
                         211 + (36 - static_cast<S32>(G_ICON_u32GetHeight(pIcon))) / 2};
          G_ICON_vPut(pBitmap, pIcon, &at);
        }
        break;
      }
      default: {
        const bool bNo = w.Waypoint.bWpNotShared && !T_NAV_TWR_bIsWaypointInSharedRoute(static_cast<U16>(w.nIndex));
        const S32 wYes = static_cast<S32>(G_STRING_u32GetWidth(pFont, T_NAV_EDIT_PHRASES::Yes[nLang]));
        const S32 wNo = static_cast<S32>(G_STRING_u32GetWidth(pFont, T_NAV_EDIT_PHRASES::No[nLang]));
        const S32 wFrame = (wYes > wNo ? wYes : wNo) + 8;
        T_NAV_EDIT_vDrawRounded(pBitmap, bEditing ? WHITE : DARK_GREY, FRAME_X, r.y - 5, wFrame, 27, 3, bEditing);
        if (bEditing) T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, FRAME_X, r.y - 5, wFrame, 27, 3, false);
        vText(pBitmap, FRAME_X + 4, r.y, bNo ? T_NAV_EDIT_PHRASES::No[nLang] : T_NAV_EDIT_PHRASES::Yes[nLang]);
        break;
      }
    }
  }
  // Save button.
  const char* pcSave = Save[nLang];
  const S32 wSave = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcSave));
  const bool bSave = w.eState == W_SAVE;
  T_NAV_EDIT_vDrawRounded(pBitmap, bSave ? WHITE : DARK_GREY, 295, 121, wSave + 20, 27, 3, bSave);
  if (bSave) T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, 295, 121, wSave + 20, 27, 3, false);
  vText(pBitmap, LABEL_X, 126, pcSave);
  if (bSave) U_MENU_vDrawArrowRight(pBitmap, POINT{LABEL_X + wSave + 4, 125}, 17, col(BLACK));

  // Footer: creation time and date, and the depth at the mark.
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 290, 24, 380, 76, 5, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 291, 25, 378, 74, 4, false);
  char acTime[T_INFO_MAX_TEXT + 1] = "", acDate[T_INFO_MAX_TEXT + 1] = "", acLeft[41];
  T_INFO_vFormatTime(static_cast<time_t>(w.Waypoint.u32DateTime), TRUE, TRUE, acTime, acDate, nullptr);
  std::snprintf(acLeft, sizeof acLeft, "%s: %s ", Created[nLang], acTime);
  if (G_STRING_u32GetWidth(pFont, acLeft) + G_STRING_u32GetWidth(pFont, acDate) > 348) {
    T_INFO_vFormatTime(static_cast<time_t>(w.Waypoint.u32DateTime), FALSE, TRUE, acTime, acDate, nullptr);
    std::snprintf(acLeft, sizeof acLeft, "%s: %s", Created[nLang], acTime);
  }
  vText(pBitmap, 306, 38, acLeft);
  vText(pBitmap, 654 - static_cast<S32>(G_STRING_u32GetWidth(pFont, acDate)), 38, acDate);
  if (w.Waypoint.u16Depth != 0) {
    char acDepth[32] = "", acLine[41];
    const UNIT_TYPE eUnits = H_DATABASE_CurrentUnits(D_DEPTH);
    T_INFO_vFormatDepth(w.Waypoint.u16Depth * 0.01, eUnits, acDepth, FALSE);
    std::snprintf(acLine, sizeof acLine, "%s: %s%s", Depth[nLang], acDepth, H_DATABASE_pcUnitsString(eUnits, nLang));
    vText(pBitmap, 306, 68, acLine);
  }
}
