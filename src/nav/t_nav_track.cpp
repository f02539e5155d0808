// The current track and its recording. The ring (131,072 bytes, no
// allocation) changes under RES_NAV_DATA; the recording state is the
// navigation task's, except the enable flag, which the menu task's start and
// stop also write. The per-second step waits at most TRACK_LOCK_MS for the
// lock: a point that still finds it busy is kept for the next second and
// counted, so that the update never stalls behind the link-box or autopilot
// tasks for long.
#include "nav/t_nav_track.h"

#include <atomic>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "nav/t_nav_alarm.h"
#include "chart/t_nav_chart_standin.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_panes.h"
#include "nav/t_nav_phrases.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_edit_track.h"
#include "nav/u_nav.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "instruments/t_nmea_setup.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "runtime/system_state.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"
#include "ui/u_dialog.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"

namespace {

constexpr TICKS TRACK_LOCK_MS = 200;
constexpr U32 WARNING_SECONDS = 600;  // ten minutes of room
constexpr U8 WARNING_SHOWN_INTERVALS = 10;
constexpr float DEFAULT_MIN_DISTANCE_M = 5.0f;
constexpr U32 CONTOUR_MODE = 9;

TRACK s_CurrentTrack;
std::atomic<BOOLEAN> s_bTrackEnable{TRUE};
std::atomic<BOOLEAN> s_bTrackMenusRegistered{FALSE};
BOOLEAN s_bAddPowerOnGapPoint = TRUE;
U32 s_nTrackTickCounter = 0;
std::atomic<BOOLEAN> s_bTrackingMemoryWarning{FALSE};
std::atomic<BOOLEAN> s_bTrackingMemoryWarningDisplayed{FALSE};
U8 s_u8TrackingMemoryWarningTime = 0;
std::atomic<U32> s_u32Dropped{0};

// The current-track list in its two forms.
const MENU_NAME s_apOn[] = {&NAV_TEXT::Save, &NAV_TEXT::Clear, &NAV_TEXT::Appearance, &NAV_TEXT::Stop_Tracking};
const MENU_FUNCTION s_apfOn[] = {T_NAV_vSaveCurrentTrack, T_NAV_vClearCurrentTrack, T_NAV_vCurrentTrackAppearance,
                                 T_NAV_vStopTrack};
const BOOLEAN s_abOnConfirm[] = {TRUE, TRUE, FALSE, FALSE};
const MENU_NAME s_apOff[] = {&NAV_TEXT::Appearance, &NAV_TEXT::Start_Tracking};
const MENU_FUNCTION s_apfOff[] = {T_NAV_vCurrentTrackAppearance, T_NAV_vStartTrack};
const BOOLEAN s_abOffConfirm[] = {FALSE, FALSE};
static_assert(std::size(s_apOn) == std::size(s_apfOn) && std::size(s_apOn) == std::size(s_abOnConfirm));
static_assert(std::size(s_apOff) == std::size(s_apfOff) && std::size(s_apOff) == std::size(s_abOffConfirm));

void vRegisterList(bool bTracking) {
  (void)U_MENU_bRegisterMainActionListMenu(&NAV_TEXT::Current_Track, T_NMEA_pNavTabName(), MENU_CURRENT_TRACK,
                                           bTracking ? s_apOn : s_apOff, bTracking ? s_apfOn : s_apfOff,
                                           bTracking ? 4 : 2, 0, bTracking ? s_abOnConfirm : s_abOffConfirm, M_BASIC);
}

void vRemoveExpressItems() {
  for (const VIEW_AND_SPLIT& v : s_aNavViews) {
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Clear_Current_Track, v.eView, v.eSplit);
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Save_Current_Track, v.eView, v.eSplit);
  }
}

// Clears the ring and the flash log; the caller holds RES_NAV_DATA.
void vClearAndErase() {
  U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
  T_NAV_NVRAM_vEraseCurrentTrack();
}

void vRaiseWarning() {
  (void)U_VIEW_bRegisterLayer(T_NAV_vTrackMemoryWarning, INFO_TRACKING_MEMORY_WARNING_LAYER, USED_BY_ALL, 0, 0, TRUE,
                              nullptr, nullptr, nullptr);
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYMASK_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
  s_bTrackingMemoryWarning = TRUE;
  s_bTrackingMemoryWarningDisplayed = TRUE;
  s_u8TrackingMemoryWarningTime = 0;
}

void vCloseWarning() {
  (void)U_VIEW_bUnRegisterLayer(INFO_TRACKING_MEMORY_WARNING_LAYER);
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, KEYMASK_EXIT);
  s_bTrackingMemoryWarningDisplayed = FALSE;
}

// The warning follows the room left for this filling; one that is still on
// screen when ten minutes of room come back goes at once.
void vMemoryWarning(U32 u32Interval) {
  const U32 u32Free = TRACK_MAX_POINTS - s_CurrentTrack.sHeader.u16Count;
  if (u32Interval * u32Free < WARNING_SECONDS) {
    if (!s_bTrackingMemoryWarning) vRaiseWarning();
  } else {
    s_bTrackingMemoryWarning = FALSE;
    if (s_bTrackingMemoryWarningDisplayed) vCloseWarning();
  }
  if (s_bTrackingMemoryWarningDisplayed && ++s_u8TrackingMemoryWarningTime > WARNING_SHOWN_INTERVALS) {
    vCloseWarning();
  }
}

// The boat is still within the minimum distance of the last point.
bool bTooClose(POINT ptBoat) {
  const TRACK_HEADER& h = s_CurrentTrack.sHeader;
  const POINT ptLast = h.u16Count != 0 ? h.ptLast : POINT{0, 0};
  S64 dx = S64{ptLast.x} - ptBoat.x;
  if (dx > NAV_MERCATOR_HALF) dx -= NAV_MERCATOR_CIRCUMFERENCE;
  if (dx < -NAV_MERCATOR_HALF) dx += NAV_MERCATOR_CIRCUMFERENCE;
  const S64 dy = S64{ptLast.y} - ptBoat.y;
  float fMin = DEFAULT_MIN_DISTANCE_M;
  if (H_DATABASE_bFetchFloat(KEY_SNTD, &fMin)) fMin = static_cast<float>(dConvertFromInternal(fMin, D_DISTANCE, U_METRES));
  const S32 s32Threshold = static_cast<S32>(std::lrint(U_NAV_u16ScalingMMPerKm(ptBoat.y) * static_cast<double>(fMin)) / 1024);
  return U_NAV_bDistanceLessThanOrEqual(POINT{static_cast<S32>(dx), static_cast<S32>(dy)}, s32Threshold) != FALSE;
}

// Appends to the flash log what the ring gained since u16Noted (where the
// next entry was to go; 0xFFFF for an empty track).
void vLogNewEntries(U16 u16Noted) {
  TRACK& t = s_CurrentTrack;
  if (t.sHeader.u16Count == 1) {
    // The first point alone: no newest delta; the log takes the ring's start
    // as the position it will fill.
    T_NAV_NVRAM_vAddCurrentTrackPoint(&t, t.sHeader.u16FirstDelta, NAV_NO_ID, FALSE);
    return;
  }
  const U16 u16Last = U_NAV_u16LastDeltaIndex(&t.sHeader);
  if (u16Noted == NAV_NO_ID || u16Last == NAV_NO_ID) return;
  U32 u32Pos = u16Noted;
  for (U32 n = 0; n < NAV_TRACK_DELTAS; ++n) {
    const BOOLEAN bGap = U_NAV_bTrackDeltaIsGapPoint(&t, static_cast<U16>(u32Pos));
    T_NAV_NVRAM_vAddCurrentTrackPoint(&t, static_cast<U16>(u32Pos), u16Last, bGap);
    const U32 u32End = (u32Pos + (bGap ? 2u : 0u)) % NAV_TRACK_DELTAS;
    if (u32End == u16Last) return;
    u32Pos = (u32End + 1) % NAV_TRACK_DELTAS;
  }
}

// Records the point; FALSE when the lock stayed busy.
bool bRecord(POINT ptBoat, U32 u32StateBeforeSimulator) {
  const ERC erc = L_MUTEX_LockTime(RES_NAV_DATA, TRACK_LOCK_MS);
  if (!L_MUTEX_bHeld(erc)) return false;
  TRACK_HEADER& h = s_CurrentTrack.sHeader;
  const U16 u16Noted =
      h.u16Count == 0 ? NAV_NO_ID : static_cast<U16>((h.u16FirstDelta + h.u16Count - 1u) % NAV_TRACK_DELTAS);
  const BOOLEAN bGap = s_bAddPowerOnGapPoint;
  s_bAddPowerOnGapPoint = FALSE;
  if (s_bTrackEnable) {
    U_NAV_vAddTrackPoint(&s_CurrentTrack, ptBoat, T_NAV_u16GetDepth(), bGap);
    U32 u32State = 0;
    if (u32StateBeforeSimulator != STATE_PLAYBACK && nav_db::bU32(KEY_CCST, &u32State) &&
        u32State == STATE_NORMAL_RUN) {
      vLogNewEntries(u16Noted);
    }
  }
  (void)L_MUTEX_Unlock(RES_NAV_DATA);
  return true;
}

}  // namespace

TRACK* T_NAV_pGetCurrentTrackPtr() { return &s_CurrentTrack; }
BOOLEAN T_NAV_bTrackEnabled() { return s_bTrackEnable; }
BOOLEAN T_NAV_bTrackMenusRegistered() { return s_bTrackMenusRegistered; }

void T_NAV_TRACK_vRecordingStep(POINT ptBoat, U32 u32StateBeforeSimulator) {
  U32 u32Mode = 0;
  if (u32StateBeforeSimulator == STATE_PLAYBACK && nav_db::bU32(KEY_CPSP, &u32Mode) &&
      ((u32Mode >= 2 && u32Mode <= 5) || u32Mode == 12)) {
    // The view task draws the ring under the lock: the cut takes it too.
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    (void)U_NAV_bRemoveTrackPoint(&s_CurrentTrack, ptBoat);
    return;
  }
  U32 u32Autopilot = 0;
  const bool bContour = H_DATABASE_bFetchU32(KEY_KVMD, &u32Autopilot) && u32Autopilot == CONTOUR_MODE;
  if (bContour) s_bAddPowerOnGapPoint = TRUE;
  ++s_nTrackTickCounter;
  U32 u32Interval = 0, u32Fix = 0;
  if (!H_DATABASE_bFetchU32(KEY_SNTI, &u32Interval) || bContour || s_nTrackTickCounter < u32Interval ||
      !nav_db::bU32(KEY_IPFI, &u32Fix) || u32Fix == 0) {
    return;
  }
  vMemoryWarning(u32Interval);
  if (bTooClose(ptBoat)) return;
  if (!bRecord(ptBoat, u32StateBeforeSimulator)) {
    // Kept for the next second; the gap it should start stays asked for.
    const U32 u32Dropped = ++s_u32Dropped;
    if (u32Dropped == 1 || u32Dropped % 100 == 0) log_me("track point waited for the navigation data: %u so far", u32Dropped);
    return;
  }
  s_nTrackTickCounter = 0;
}

// ---- user operations ----

void T_NAV_vStartTrack() {
  vRegisterList(true);
  for (const VIEW_AND_SPLIT& v : s_aNavViews) T_NAV_vRegisterTrackExpressItems(v.eView, v.eSplit);
  s_bTrackEnable = TRUE;
  nav_db::vBool(KEY_CTRE, TRUE);
  nav_db::vGoodClick();
}

void T_NAV_vStopTrack() {
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    vClearAndErase();
  }
  nav_db::vGoodClick();
  vRegisterList(false);
  vRemoveExpressItems();
  s_bTrackMenusRegistered = FALSE;
  T_NAV_vSetNavUINote(&NAV_TEXT::Track_Cleared, nullptr, FALSE);
  s_bTrackEnable = FALSE;
  nav_db::vBool(KEY_CTRE, FALSE);
  nav_db::vGoodClick();
}

void T_NAV_vClearCurrentTrack() {
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    vClearAndErase();
  }
  nav_db::vGoodClick();
}

void T_NAV_vSaveCurrentTrack() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  U32 u32Time = 0;
  char acName[48] = {};
  const char* pcName = nullptr;
  U32 u32Date = 0;
  if (nav_db::bU32(KEY_IDTM, &u32Time)) {
    char acTime[24] = {}, acDate[24] = {};
    T_INFO_vFormatTimeAscii(static_cast<time_t>(u32Time), FALSE, TRUE, acTime, acDate, nullptr, FALSE);
    std::snprintf(acName, sizeof acName, "%s %s", acDate, acTime);
    pcName = acName;
    u32Date = u32Time;
  }
  const U16 u16Index = T_NAV_nAddTrack(&s_CurrentTrack, u32Date, pcName, FALSE);
  if (u16Index == NAV_NO_ID) {
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Tracks);
    nav_db::vBadClick();
    return;
  }
  (void)T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetDefaultGroup(),
                                  static_cast<U16>(0x8000u | T_NAV_GROUP_DATA_u16Getu7UnitID() | u16Index));
  T_CHART_vReRenderAll();
  vClearAndErase();
  char acStored[sizeof(TRACK_HEADER::sName) + 1] = {};
  const TRACK_HEADER* p = T_NAV_pGetTrackHeader(u16Index);
  if (p != nullptr) std::memcpy(acStored, p->sName, sizeof p->sName);
  T_NAV_vSetNavUINote(&NAV_TEXT::Track_Saved, acStored, FALSE);
  nav_db::vGoodClick();
}

void T_NAV_vCurrentTrackAppearance() {
  T_NAV_EDIT_vCurrentTrackAppearanceSetup();
  nav_db::vGoodClick();
}

void T_NAV_vTrackDefaults() {
  T_NAV_EDIT_vTrackDefaultsSetup();
  nav_db::vGoodClick();
}

void T_NAV_vRegisterTrackMenus() {
  (void)U_MENU_bUnregisterSubMenuItem(T_NMEA_pNavTabName(), &NAV_TEXT::Current_Track);
  vRegisterList(true);
  for (const VIEW_AND_SPLIT& v : s_aNavViews) T_NAV_vRegisterTrackExpressItems(v.eView, v.eSplit);
  s_bTrackEnable = TRUE;
  s_bTrackMenusRegistered = TRUE;
}

void T_NAV_vRegisterCurrentTrackList() { vRegisterList(s_bTrackEnable != FALSE); }

void T_NAV_vRegisterTrackExpressItems(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  (void)U_MENU_bRegisterHotActionMenu(&NAV_TEXT::Clear_Current_Track, eView, eSplit, &clear_icon, MENU_CLEAR_CTRACK,
                                      T_NAV_vClearCurrentTrack, TRUE, M_BASIC);
  (void)U_MENU_bRegisterHotActionMenu(&NAV_TEXT::Save_Current_Track, eView, eSplit, &Save_icon, MENU_SAVE_CTRACK,
                                      T_NAV_vSaveCurrentTrack, TRUE, M_BASIC);
}

// ---- the memory warning ----

BOOLEAN T_NAV_TRACK_bKeyClosesWarning() {
  if (!s_bTrackingMemoryWarningDisplayed) return FALSE;
  vCloseWarning();
  return TRUE;
}

// ---- tests ----

T_NAV_TRACK_STATE T_NAV_TRACK_sState() {
  return T_NAV_TRACK_STATE{s_bTrackEnable,        s_bAddPowerOnGapPoint,           s_nTrackTickCounter,
                           s_bTrackingMemoryWarning, s_bTrackingMemoryWarningDisplayed, s_u8TrackingMemoryWarningTime,
                           s_u32Dropped};
}

void T_NAV_TRACK_vReset() {
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
  }
  s_bTrackEnable = TRUE;
  s_bTrackMenusRegistered = FALSE;
  s_bAddPowerOnGapPoint = TRUE;
  s_nTrackTickCounter = 0;
  s_bTrackingMemoryWarning = FALSE;
  s_bTrackingMemoryWarningDisplayed = FALSE;
  s_u8TrackingMemoryWarningTime = 0;
  s_u32Dropped = 0;
}
