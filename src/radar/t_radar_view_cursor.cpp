// The radar cursor, the EBL/VRM pairs and the heading-line and sector-blanking
// adjustments. The cursor keeps its screen position in the view state and its
// Mercator position, degrees, bearing and distance in the shared cursor
// settings (ICAC, ICLN/ICLT, ICTD/ICND, ICHD, ICPX/ICPY), as the chart cursor
// does. Each adjustment is a mode of the radar view task: it hides the menus,
// takes the exit, info and cursor keys, shows the overlay layer and ends on
// the info key (keep) or exit (restore).
//
// Runs in the radar view task, except T_RADAR_vUpdateCursorPosition, which
// the navigation task calls when the boat moves; a cursor move holds the
// cursor's own lock, so the two never interleave.
#include "radar/t_radar_view_cursor.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "chartlib/gr_rotcontext.h"
#include "chartlib/nv_conv.h"
#include "chartlib/nv_types.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_radar_overlay.h"
#include "nav/u_datum.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_sort.h"
#include "radar/t_radar_view.h"
#include "radar/t_radar_view_draw.h"
#include "runtime/h_key.h"
#include "runtime/l_log.h"
#include "ui/g_icon.h"
#include "ui/u_convert.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"

namespace {

constexpr U32 KEYS_EXIT_INFO = KEYMASK_EXIT | KEYMASK_INFO;                       // 520
constexpr U32 KEYS_EXIT_CURSOR_INFO = KEYMASK_EXIT | KEYMASK_CURSOR | KEYMASK_INFO;  // 536
constexpr U32 NO_WAYPOINT = 0xFFFF;
constexpr float SNAP_PIXELS = 10.0f;

// One cursor move at a time: the radar view task's keys and the navigation
// task's boat updates both move it, and each reads and writes its screen
// position and last snap as a whole.
std::mutex s_mtxCursor;

// The boat (ILON, ILAT) and its heading (IHDG, or IHDC when there is one).
bool bBoat(POINT* pptBoat, float* pfHeading) {
  S32 x = 0, y = 0;
  float h = 0.0f;
  if (!H_KEY_bRead(KEY_ILAT, &y) || !H_KEY_bRead(KEY_ILON, &x) || !H_KEY_bRead(KEY_IHDG, &h) || !std::isfinite(h)) {
    return false;
  }
  float hc = 0.0f;
  if (H_KEY_bRead(KEY_IHDC, &hc) && std::isfinite(hc)) h = hc;
  *pptBoat = POINT{x, y};
  *pfHeading = h;
  return true;
}

float fHeadingNow() {
  POINT pt{};
  float h = 0.0f;
  return bBoat(&pt, &h) ? h : 0.0f;
}

S32 s32Wrap(S64 x) {
  for (int i = 0; i < 2; ++i) {
    if (x > NV_MAX_X) x -= NV_WORLD_X;
    if (x < -NV_MAX_X) x += NV_WORLD_X;
  }
  return static_cast<S32>(std::clamp<S64>(x, -NV_MAX_X, NV_MAX_X));
}

bool bScaleUsable(float f) { return std::isfinite(f) && f > 0.0f; }

// Takes the exit and info keys, or with the pad too (an adjustment).
void vTakeKeys(bool bWithPad, KEY_USAGE eUsage) {
  (void)U_KEYBOARD_bRegisterKeys(T_RADAR_mboxView(), KEYS_EXIT_INFO, KEY_DOWN, TRUE, TRUE, NOT_CURSOR_KEY, eUsage);
  if (bWithPad) {
    (void)U_KEYBOARD_bRegisterKeys(T_RADAR_mboxView(), KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_8, eUsage);
  }
}

// Writes a pair's two keys (pair 1 or 2) from the view state.
void vPublishPair(U32 u32Pair) {
  const U32 i = u32Pair == 2 ? 1 : 0;
  H_KEY_vSetAt(i == 0 ? KEY_CRE1 : KEY_CRE2, g_sRadarView.afEbl[i].load(), P_NORMAL);
  H_KEY_vSetAt(i == 0 ? KEY_CRV1 : KEY_CRV2, g_sRadarView.afVrm[i].load(), P_NORMAL);
}

// Starts an adjustment mode's screen part: menus hidden, overlay shown, keys
// taken. FALSE (bad click, nothing taken) outside a radar view.
bool bStartAdjustment() {
  U_MENU_vHideMenus();
  if (!T_RADAR_bRegisterOverlayLayer()) {
    T_RADAR_vClickBad();
    return false;
  }
  vTakeKeys(true, REGISTER_DIALOG_BOX);
  T_RADAR_vClickGood();
  return true;
}

void vEndAdjustment() {
  U_MENU_vRestoreMenus();
  (void)U_KEYBOARD_bUnregisterKeys(T_RADAR_mboxView(), KEYS_EXIT_CURSOR_INFO);
  T_RADAR_vUnregisterOverlayLayer();
}

void vFinishSector() {
  RADAR_SECTOR_EDIT s{g_sRadarView.u32SectorBlankingStart.load(), g_sRadarView.u32SectorBlankingEnd.load(),
                      g_sRadarView.s32Delta.load(), g_sRadarView.s8SectorFillDirection.load(),
                      g_sRadarView.eSectorBlankingState.load()};
  g_sRadarView.bSectorBlankingInProgress = FALSE;
  vEndAdjustment();
  const RADAR_SECTOR r = T_RADAR_sStoredSector(s);
  H_KEY_vSetAt(KEY_SRSB, r.u32Start, P_NORMAL);
  H_KEY_vSetAt(KEY_SRSE, r.u32End, P_NORMAL);
}

}  // namespace

// ---- pure steps ----

POINT T_RADAR_ptCursorStep(CURSOR_POSITION eCursor, S32 nCount) {
  const S32 s = nCount <= 1 ? 1 : 6;
  switch (eCursor) {
    case CURSOR_NORTH: return POINT{0, s};
    case CURSOR_NORTH_EAST: return POINT{s, s};
    case CURSOR_EAST: return POINT{s, 0};
    case CURSOR_SOUTH_EAST: return POINT{s, -s};
    case CURSOR_SOUTH: return POINT{0, -s};
    case CURSOR_SOUTH_WEST: return POINT{-s, -s};
    case CURSOR_WEST: return POINT{-s, 0};
    case CURSOR_NORTH_WEST: return POINT{-s, s};
    default: return POINT{0, 0};
  }
}

U16 T_RADAR_u16PadDegrees(CURSOR_POSITION eCursor) {
  if (eCursor < CURSOR_NORTH || eCursor > CURSOR_NORTH_WEST) return 0;
  return static_cast<U16>((eCursor - CURSOR_NORTH) * 45);
}

POINT T_RADAR_ptClampCursor(POINT pt, const WINDOW_LOCATION& w) {
  const S32 hw = static_cast<S32>(G_ICON_u32GetWidth(&RadarCursor_icon)) / 2;
  const S32 hh = static_cast<S32>(G_ICON_u32GetHeight(&RadarCursor_icon)) / 2;
  // A pane narrower than the icon keeps the cursor on its middle.
  const S32 x0 = w.s32ClipLeft + hw, x1 = std::max(x0, w.s32ClipRight - hw);
  const S32 y0 = w.s32ClipBottom + hh, y1 = std::max(y0, w.s32ClipTop - hh);
  return POINT{std::clamp(pt.x, x0, x1), std::clamp(pt.y, y0, y1)};
}

BOOLEAN T_RADAR_bCursorPosition(POINT ptBoatMM, POINT ptOffset, float fPixelsPerMM, float fHeading, BOOLEAN bRotate,
                                POINT* pptOut) {
  if (!bScaleUsable(fPixelsPerMM)) return FALSE;
  SINT x = static_cast<SINT>(static_cast<float>(ptOffset.x) / fPixelsPerMM);
  SINT y = static_cast<SINT>(static_cast<float>(ptOffset.y) / fPixelsPerMM);
  if (bRotate) {
    GP_ROTCONTEXT rc{};
    (void)gr_SetRotationAngle(&rc, fHeading);
    (void)gr_PutStraightPoint(&rc, x, y, &x, &y);
  }
  *pptOut = POINT{s32Wrap(S64{ptBoatMM.x} + x),
                  static_cast<S32>(std::clamp<S64>(S64{ptBoatMM.y} + y, -NV_MAX_Y, NV_MAX_Y))};
  return TRUE;
}

BOOLEAN T_RADAR_bScreenOffset(POINT ptBoatMM, POINT ptMM, float fPixelsPerMM, float fHeading, BOOLEAN bRotate,
                              POINT* pptOffset) {
  if (!bScaleUsable(fPixelsPerMM)) return FALSE;
  SINT x = s32Wrap(S64{ptMM.x} - ptBoatMM.x), y = ptMM.y - ptBoatMM.y;
  if (bRotate) {
    GP_ROTCONTEXT rc{};
    (void)gr_SetRotationAngle(&rc, fHeading);
    (void)gr_RotatePoint(&rc, x, y, &x, &y);
  }
  *pptOffset = POINT{static_cast<S32>(std::lround(x * fPixelsPerMM)), static_cast<S32>(std::lround(y * fPixelsPerMM))};
  return TRUE;
}

float T_RADAR_fEblFromBearing(float fBearing, float fHeading) {
  float f = fBearing - fHeading;
  if (f < 0.0f) f += 360.0f;
  if (f > 360.0f) f -= 360.0f;
  return f;
}

S32 T_RADAR_s32PadStep(CURSOR_POSITION eCursor, S32 nCount) {
  switch (eCursor) {
    case CURSOR_NORTH_EAST:
    case CURSOR_EAST:
    case CURSOR_SOUTH_EAST: return nCount;
    case CURSOR_SOUTH_WEST:
    case CURSOR_WEST:
    case CURSOR_NORTH_WEST: return -nCount;
    default: return 0;
  }
}

U32 T_RADAR_u32StepPosition(U32 u32Position, S32 s32Step) {
  S64 v = static_cast<S64>(u32Position % (RADAR_BEARING_POSITIONS + 1)) + s32Step % static_cast<S32>(RADAR_BEARING_POSITIONS);
  if (v < 0) v += RADAR_BEARING_POSITIONS;
  if (v > static_cast<S64>(RADAR_BEARING_POSITIONS)) v -= RADAR_BEARING_POSITIONS;
  return static_cast<U32>(v);
}

RADAR_EBL_VRM_EDIT T_RADAR_sStepEblVrm(float fEbl, float fVrm, CURSOR_POSITION eCursor, S32 nCount,
                                       float fRangeInNM) {
  RADAR_EBL_VRM_EDIT s{fEbl, fVrm, FALSE};
  const float n = static_cast<float>(nCount);
  if (eCursor == CURSOR_EAST) s.fEbl += n * RADAR_DEGREES_PER_POSITION;
  if (eCursor == CURSOR_WEST) s.fEbl -= n * RADAR_DEGREES_PER_POSITION;
  if (eCursor == CURSOR_NORTH) s.fVrm += n * fRangeInNM / RADAR_PICTURE_RADIUS;
  if (eCursor == CURSOR_SOUTH) s.fVrm -= n * fRangeInNM / RADAR_PICTURE_RADIUS;
  if (s.fEbl < 0.0f || s.fEbl > 360.0f) s.fEbl = std::fmod(std::fmod(s.fEbl, 360.0f) + 360.0f, 360.0f);
  if (s.fVrm < 0.0f) {
    s.fVrm = 0.0f;
    s.bClamped = TRUE;
  } else if (s.fVrm > fRangeInNM) {
    s.fVrm = fRangeInNM;
    s.bClamped = TRUE;
  }
  return s;
}

RADAR_EBL_VRM_EDIT T_RADAR_sEditStart(float fEbl, float fVrm, float fRangeInNM) {
  return RADAR_EBL_VRM_EDIT{T_RADAR_bEblVrmSet(fEbl) ? fEbl : RADAR_EBL_START,
                            T_RADAR_bEblVrmSet(fVrm) ? fVrm : RADAR_VRM_START_SHARE * fRangeInNM, FALSE};
}

void T_RADAR_vStepSector(RADAR_SECTOR_EDIT* p, S32 s32Step) {
  if (p->eState == SECTOR_BLANKING_STATE_BEGIN) {
    p->u32Start = T_RADAR_u32StepPosition(p->u32Start, s32Step);
    p->s32Delta = 0;
    return;
  }
  if (p->eState != SECTOR_BLANKING_STATE_END) return;
  p->u32End = T_RADAR_u32StepPosition(p->u32End, s32Step);
  p->s32Delta += s32Step;
  if (p->u32End == p->u32Start) {
    p->s8Direction = 0;
  } else if (p->s32Delta > 0) {
    p->s8Direction = 1;
    p->s32Delta %= static_cast<S32>(RADAR_BEARING_POSITIONS);
  } else if (p->s32Delta < 0) {
    p->s8Direction = -1;
    p->s32Delta = -((-p->s32Delta) % static_cast<S32>(RADAR_BEARING_POSITIONS));
  }
}

RADAR_SECTOR T_RADAR_sStoredSector(const RADAR_SECTOR_EDIT& s) {
  return s.s8Direction == -1 ? RADAR_SECTOR{s.u32End, s.u32Start} : RADAR_SECTOR{s.u32Start, s.u32End};
}


// ---- the cursor ----

void T_RADAR_vHandleCursor(CURSOR_POSITION eCursor, S32 nCount, BOOLEAN bCursorMove) {
  const std::lock_guard<std::mutex> cursor(s_mtxCursor);
  WINDOW_LOCATION w{};
  {
    const std::lock_guard<std::mutex> lock(g_sRadarView.mtxCursorWindow);
    w = g_sRadarView.CursorWindow;
  }
  const POINT ptCentre = T_RADAR_sPane(w).ptCentre;
  POINT ptBoat{};
  float fHeading = 0.0f;
  const float fScale = g_sRadarView.fPixelsPerMM.load();
  // Without a scale no offset can be turned into metres: nothing moves.
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT) || !bBoat(&ptBoat, &fHeading) || !bScaleUsable(fScale)) {
    if (bCursorMove) T_RADAR_vClickBad();
    return;
  }
  BOOLEAN bActive = FALSE;
  if (!H_KEY_bRead(KEY_ICAC, &bActive) && !bCursorMove) return;
  if (eCursor == CURSOR_ILLEGAL) return;

  S32 s32Lat = 0, s32Lon = 0;
  float fFrozen = 0.0f;
  if (!bActive || !H_KEY_bRead(KEY_ICLT, &s32Lat) || !H_KEY_bRead(KEY_ICLN, &s32Lon) ||
      !H_KEY_bRead(KEY_ICHD, &fFrozen)) {
    nav_db::vTypedFloat(KEY_ICHD, fHeading, D_HEADING);
    fFrozen = fHeading;
    g_sRadarView.s32CursorX = ptCentre.x;
    g_sRadarView.s32CursorY = ptCentre.y;
    vTakeKeys(false, REGISTER_VIEW);
    nav_db::vTypedBool(KEY_ICAC, TRUE);
    g_sRadarView.u32CursorWaypoint = NO_WAYPOINT;
  }
  const BOOLEAN bRotate = g_sRadarView.eRadarOrientation.load() != RADAR_NORTHUP ? TRUE : FALSE;

  POINT ptScreen{g_sRadarView.s32CursorX.load(), g_sRadarView.s32CursorY.load()};
  if (bCursorMove) {
    const POINT d = T_RADAR_ptCursorStep(eCursor, nCount);
    ptScreen = T_RADAR_ptClampCursor(POINT{ptScreen.x + d.x, ptScreen.y + d.y}, w);
  } else {
    fHeading = fFrozen;
  }
  POINT ptCursor{};
  (void)T_RADAR_bCursorPosition(ptBoat, POINT{ptScreen.x - ptCentre.x, ptScreen.y - ptCentre.y}, fScale, fHeading,
                                bRotate, &ptCursor);

  // Snapping: the cursor rests on a waypoint it met until the moves have
  // carried it more than 10 pixels away; the screen point keeps counting the
  // moves meanwhile, while the cursor shows on the waypoint.
  U32 u32Snapped = NO_WAYPOINT;
  POINT ptShown = ptScreen;
  if (g_sRadarView.bNavigationOverlayOn) {
    S32 s32Direction = bCursorMove ? T_RADAR_u16PadDegrees(eCursor) : 0;
    if (bRotate) {
      s32Direction = U_NAV_nHeadingSum(static_cast<U16>(s32Direction), static_cast<S16>(std::lround(fHeading)));
    }
    const U32 u32Last = g_sRadarView.u32CursorWaypoint.load();
    const POINT ptSnap = g_sRadarView.ptLastSnap;
    POINT off{};
    if (u32Last != NO_WAYPOINT && T_NAV_fRadarDistanceBetweenPoints(&ptSnap, &ptCursor) * fScale <= SNAP_PIXELS) {
      u32Snapped = u32Last;
      ptCursor = ptSnap;
      if (T_RADAR_bScreenOffset(ptBoat, ptCursor, fScale, fHeading, bRotate, &off)) {
        ptShown = POINT{ptCentre.x + off.x, ptCentre.y + off.y};
      }
    } else {
      const S32 s32Box = static_cast<S32>(SNAP_PIXELS / fScale);
      const U16 u16Found =
          T_NAV_nFindNearbyWaypoint(ptCursor.x, ptCursor.y, s32Box, s32Box, static_cast<U16>(s32Direction));
      if (u16Found != NO_WAYPOINT) {
        T_NAV_vCopyWaypointPoint(u16Found, &ptCursor);
        if (T_RADAR_bScreenOffset(ptBoat, ptCursor, fScale, fHeading, bRotate, &off)) {
          ptScreen = ptShown = POINT{ptCentre.x + off.x, ptCentre.y + off.y};
        }
        g_sRadarView.ptLastSnap = ptCursor;
        u32Snapped = u16Found;
      }
    }
  }
  g_sRadarView.u32CursorWaypoint = u32Snapped;
  g_sRadarView.s32CursorX = ptScreen.x;
  g_sRadarView.s32CursorY = ptScreen.y;
  ptScreen = ptShown;

  nav_db::vTypedS32(KEY_ICLN, ptCursor.x, D_POSITION_LON_MM);
  nav_db::vTypedS32(KEY_ICLT, ptCursor.y, D_POSITION_LAT_MM);
  POSITION deg{};
  (void)nv_MeterToDegr(&ptCursor, &deg);
  U32 u32Datum = 0;
  if (H_KEY_bRead(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(u32Datum));
  }
  nav_db::vTypedFloat(KEY_ICTD, static_cast<float>(deg.lat), D_POSITION_LAT);
  nav_db::vTypedFloat(KEY_ICND, static_cast<float>(deg.lon), D_POSITION_LON);
  nav_db::vTypedBool(KEY_ICLV, TRUE);
  T_NAV_vUpdateCursorDistAndBearing(&ptBoat, &ptCursor);
  T_NAV_vUpdateCursorWaypoint(u32Snapped);
  nav_db::vS32(KEY_ICPX, ptScreen.x);
  nav_db::vS32(KEY_ICPY, ptScreen.y);
  T_RADAR_vViewUpdate();
  if (bCursorMove && nCount == 1) T_RADAR_vClickGood();
}

void T_RADAR_vUpdateCursorPosition() {
  if (H_KEY_tGet(KEY_ICAC, FALSE) && T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    T_RADAR_vHandleCursor(static_cast<CURSOR_POSITION>(0), 0, FALSE);
  }
}

void T_RADAR_vMakeCursorInactive() {
  BOOLEAN bActive = FALSE;
  if (!H_KEY_bRead(KEY_ICAC, &bActive) || !bActive) return;
  (void)U_KEYBOARD_bUnregisterKeys(T_RADAR_mboxView(), KEYS_EXIT_INFO);
  nav_db::vTypedBool(KEY_ICAC, FALSE);
}

// ---- EBL/VRM ----

void T_RADAR_vPlaceEblVrmAtCursor() {
  BOOLEAN bActive = FALSE;
  float fDistance = 0.0f, fBearing = 0.0f;
  if ((H_KEY_bRead(KEY_ICAC, &bActive) && !bActive) || !H_KEY_bRead(KEY_ICBD, &fDistance) ||
      !H_KEY_bRead(KEY_ICBH, &fBearing) || !std::isfinite(fDistance) || !std::isfinite(fBearing)) {
    T_RADAR_vClickBad();
    return;
  }
  const float fVrm = static_cast<float>(dConvertFromInternal(fDistance, D_DISTANCE, U_NAUT_MILES));
  const float fEbl = T_RADAR_fEblFromBearing(fBearing, fHeadingNow());
  U32 i = 0;
  if (!T_RADAR_bEblVrmSet(g_sRadarView.afEbl[0].load())) {
    i = 0;
  } else if (!T_RADAR_bEblVrmSet(g_sRadarView.afEbl[1].load())) {
    i = 1;
  } else {
    T_RADAR_vClickBad();
    return;
  }
  g_sRadarView.afEbl[i] = fEbl;
  g_sRadarView.afVrm[i] = fVrm;
  vPublishPair(i + 1);
  T_RADAR_vSetupEblVrmMenus();
  T_RADAR_vClickGood();
}

void T_RADAR_vEditEblVrm(U8 u8Pair) {
  if (g_sRadarView.bEblVrmInProgress || (u8Pair != 1 && u8Pair != 2)) return;
  const U32 i = u8Pair - 1u;
  g_sRadarView.fSavedEbl = g_sRadarView.afEbl[i].load();
  g_sRadarView.fSavedVrm = g_sRadarView.afVrm[i].load();
  const RADAR_EBL_VRM_EDIT s =
      T_RADAR_sEditStart(g_sRadarView.afEbl[i].load(), g_sRadarView.afVrm[i].load(), g_sRadarView.fRadarRangeInNM.load());
  g_sRadarView.afEbl[i] = s.fEbl;
  g_sRadarView.afVrm[i] = s.fVrm;
  g_sRadarView.u8EblVrm = u8Pair;
  g_sRadarView.bEblVrmInProgress = TRUE;
  if (!bStartAdjustment()) {
    // Outside a radar view the edit does not start: the pair keeps its values.
    g_sRadarView.afEbl[i] = g_sRadarView.fSavedEbl.load();
    g_sRadarView.afVrm[i] = g_sRadarView.fSavedVrm.load();
    g_sRadarView.u8EblVrm = 0;
    g_sRadarView.bEblVrmInProgress = FALSE;
    U_MENU_vRestoreMenus();
  }
}

void T_RADAR_vHandleEblVrm1() { T_RADAR_vEditEblVrm(1); }
void T_RADAR_vHandleEblVrm2() { T_RADAR_vEditEblVrm(2); }
void T_RADAR_vHandleEditEblVrm1() { T_RADAR_vEditEblVrm(1); }
void T_RADAR_vHandleEditEblVrm2() { T_RADAR_vEditEblVrm(2); }

void T_RADAR_vHandleEditEblVrm() {
  T_RADAR_vEditEblVrm(T_RADAR_bEblVrmSet(g_sRadarView.afEbl[0].load()) ? 1 : 2);
}

namespace {

void vDeletePair(U8 u8Pair) {
  const U32 i = u8Pair - 1u;
  g_sRadarView.afEbl[i] = RADAR_EBL_VRM_UNSET;
  g_sRadarView.afVrm[i] = RADAR_EBL_VRM_UNSET;
  vPublishPair(u8Pair);
  g_sRadarView.u8EblVrm = 0;
  g_sRadarView.bEblVrmInProgress = FALSE;
  T_RADAR_vSetupEblVrmMenus();
  T_RADAR_vClickGood();
}

}  // namespace

void T_RADAR_vHandleDeleteEblVrm1() {
  if (!g_sRadarView.bEblVrmInProgress) vDeletePair(1);
}
void T_RADAR_vHandleDeleteEblVrm2() {
  if (!g_sRadarView.bEblVrmInProgress) vDeletePair(2);
}
void T_RADAR_vHandleDeleteEblVrm() {
  if (g_sRadarView.bEblVrmInProgress) return;
  if (T_RADAR_bEblVrmSet(g_sRadarView.afEbl[0].load())) {
    vDeletePair(1);
  } else if (T_RADAR_bEblVrmSet(g_sRadarView.afEbl[1].load())) {
    vDeletePair(2);
  }
}

void T_RADAR_vHandleEblVrmKeys(const MSG_KEY_CHANGE* pKey) {
  const U8 u8Pair = g_sRadarView.u8EblVrm.load();
  const U32 i = u8Pair == 2 ? 1 : 0;
  if (pKey->key == KEYMASK_CURSOR) {
    const RADAR_EBL_VRM_EDIT s =
        T_RADAR_sStepEblVrm(g_sRadarView.afEbl[i].load(), g_sRadarView.afVrm[i].load(), pKey->cursor,
                            static_cast<S32>(pKey->count), g_sRadarView.fRadarRangeInNM.load());
    g_sRadarView.afEbl[i] = s.fEbl;
    g_sRadarView.afVrm[i] = s.fVrm;
    if (s.bClamped) {
      T_RADAR_vClickBad();
    } else {
      T_RADAR_vClickGood();
    }
    T_RADAR_vViewUpdate();
    return;
  }
  if (pKey->key != KEYMASK_INFO && pKey->key != KEYMASK_EXIT) {
    log_me("T_RADAR_bHandleEblVrmKeys bad");
    T_RADAR_vClickBad();
    return;
  }
  if (pKey->key == KEYMASK_EXIT) {
    g_sRadarView.afEbl[i] = g_sRadarView.fSavedEbl.load();
    g_sRadarView.afVrm[i] = g_sRadarView.fSavedVrm.load();
  }
  vPublishPair(i + 1);
  g_sRadarView.u8EblVrm = 0;
  g_sRadarView.bEblVrmInProgress = FALSE;
  vEndAdjustment();
  T_RADAR_vSetupEblVrmMenus();
  U_MENU_vClearMenus();
  T_RADAR_vClickGood();
  T_RADAR_vViewUpdate();
}

// ---- heading line ----

void T_RADAR_vHandleAdjustHeadingLine() {
  if (g_sRadarView.bHeadingLineAdjustmentInProgress) return;
  const U32 u32 = H_KEY_tGet(KEY_SRHA, 0u);
  g_sRadarView.u32HeadingLineAdjustment = u32;
  g_sRadarView.u32SavedHeadingLineAdjustment = u32;
  g_sRadarView.bHeadingLineAdjustmentInProgress = TRUE;
  if (!bStartAdjustment()) {
    g_sRadarView.bHeadingLineAdjustmentInProgress = FALSE;
    U_MENU_vRestoreMenus();
  }
}

void T_RADAR_vHandleHeadingLineAdjustmentKeys(const MSG_KEY_CHANGE* pKey) {
  if (pKey->key == KEYMASK_CURSOR) {
    g_sRadarView.u32HeadingLineAdjustment = T_RADAR_u32StepPosition(
        g_sRadarView.u32HeadingLineAdjustment.load(), T_RADAR_s32PadStep(pKey->cursor, static_cast<S32>(pKey->count)));
  } else if (pKey->key == KEYMASK_INFO || pKey->key == KEYMASK_EXIT) {
    if (pKey->key == KEYMASK_EXIT) g_sRadarView.u32HeadingLineAdjustment = g_sRadarView.u32SavedHeadingLineAdjustment.load();
    g_sRadarView.bHeadingLineAdjustmentInProgress = FALSE;
    vEndAdjustment();
  } else {
    log_me("  T_RADAR_bHandleHeadingLineAdjustmentKeys bad");
    T_RADAR_vClickBad();
    return;
  }
  H_KEY_vSetAt(KEY_SRHA, g_sRadarView.u32HeadingLineAdjustment.load(), P_NORMAL);
  T_RADAR_vClickGood();
  T_RADAR_vViewUpdate();
}

// ---- sector blanking ----

void T_RADAR_vHandleSectorBlanking() {
  if (g_sRadarView.bSectorBlankingInProgress) return;
  const U32 u32Start = H_KEY_tGet(KEY_SRSB, 0u), u32End = H_KEY_tGet(KEY_SRSE, 0u);
  g_sRadarView.u32SectorBlankingStart = u32Start;
  g_sRadarView.u32SectorBlankingEnd = u32End;
  g_sRadarView.u32SavedSectorBlankingStart = u32Start;
  g_sRadarView.u32SavedSectorBlankingEnd = u32End;
  g_sRadarView.s8SectorFillDirection = 0;
  g_sRadarView.s32Delta = 0;
  g_sRadarView.eSectorBlankingState = SECTOR_BLANKING_STATE_BEGIN;
  g_sRadarView.bSectorBlankingInProgress = TRUE;
  if (!bStartAdjustment()) {
    g_sRadarView.bSectorBlankingInProgress = FALSE;
    U_MENU_vRestoreMenus();
  }
}

void T_RADAR_vHandleSectorBlankingKeys(const MSG_KEY_CHANGE* pKey) {
  if (pKey->key == KEYMASK_CURSOR) {
    RADAR_SECTOR_EDIT s{g_sRadarView.u32SectorBlankingStart.load(), g_sRadarView.u32SectorBlankingEnd.load(),
                        g_sRadarView.s32Delta.load(), g_sRadarView.s8SectorFillDirection.load(),
                        g_sRadarView.eSectorBlankingState.load()};
    T_RADAR_vStepSector(&s, T_RADAR_s32PadStep(pKey->cursor, static_cast<S32>(pKey->count)));
    g_sRadarView.u32SectorBlankingStart = s.u32Start;
    g_sRadarView.u32SectorBlankingEnd = s.u32End;
    g_sRadarView.s32Delta = s.s32Delta;
    g_sRadarView.s8SectorFillDirection = s.s8Direction;
  } else if (pKey->key == KEYMASK_INFO) {
    if (g_sRadarView.eSectorBlankingState.load() == SECTOR_BLANKING_STATE_END) {
      vFinishSector();
    } else {
      g_sRadarView.eSectorBlankingState = SECTOR_BLANKING_STATE_END;
      g_sRadarView.u32SectorBlankingEnd = g_sRadarView.u32SectorBlankingStart.load();
    }
  } else if (pKey->key == KEYMASK_EXIT) {
    g_sRadarView.u32SectorBlankingStart = g_sRadarView.u32SavedSectorBlankingStart.load();
    g_sRadarView.u32SectorBlankingEnd = g_sRadarView.u32SavedSectorBlankingEnd.load();
    // The saved sector is stored as it was: no direction to swap it by.
    g_sRadarView.s8SectorFillDirection = 0;
    vFinishSector();
    T_RADAR_vViewUpdate();
    return;
  } else {
    log_me("T_RADAR_bHandleSectorBlankingKeys bad");
    T_RADAR_vClickBad();
    return;
  }
  T_RADAR_vClickGood();
  T_RADAR_vViewUpdate();
}

void T_RADAR_vHandleClearSectorBlanking() {
  g_sRadarView.bSectorBlankingInProgress = FALSE;
  g_sRadarView.s8SectorFillDirection = 0;
  g_sRadarView.u32SectorBlankingStart = 0;
  g_sRadarView.u32SectorBlankingEnd = 0;
  H_KEY_vSetAt(KEY_SRSB, 0u, P_NORMAL);
  H_KEY_vSetAt(KEY_SRSE, 0u, P_NORMAL);
  T_RADAR_vClickGood();
}
