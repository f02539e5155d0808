// Sonar cursor. The placing functions run in the history task: they find the
// store column under the cursor, copy it under RES_TSU (the processing task
// rewrites the oldest columns meanwhile), read the windows' ranges and the
// cursor's pane under RES_S_INFO, and publish the IC settings; the view task
// draws the strip from those settings after the redraw request. A missing
// column store or a side-beam view outside its three choices leaves the
// readouts as they were. The view queries read only settings.
#include "sonar_view/t_n_history_cursor.h"

#include <cmath>

#include "chartlib/nv_conv.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "nav/t_nav_cursor.h"
#include "nav/u_datum.h"
#include "nav/u_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_render.h"
#include "ui/u_keyboard.h"

namespace {

constexpr U32 ZOOM_KEYS = KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT;
// The side view of this side-looking transducer has no cursor of its own.
constexpr U32 SIDEVIEW_WITHOUT_CURSOR = 3;
// An echo this close to the boat is the bottom under it.
constexpr float BOTTOM_RANGE_METRES = 2.0f;

// What the placing functions use of the store column under the cursor.
struct CURSOR_COLUMN {
  SONAR_PING_LOCATION Location;
  float fDepthMetres;
  HEADING_SOURCE HeadingSource;
  float fHeadingTrueDegrees;
};

// The ranges and pane the depth under the cursor needs, read together.
struct CURSOR_GEOMETRY {
  WINDOW_LOCATION sWindow;
  BEAM Beam0;
  float fUpper0, fLower0, fUpper1, fLower1;
  BOOLEAN bBottomLockZoom;
};

CURSOR_GEOMETRY sGeometry() {
  L_MUTEX_GUARD guard(RES_S_INFO);
  const SONAR_WINDOW& w0 = SonarViewInfo.Window[0];
  const SONAR_WINDOW& w1 = SonarViewInfo.Window[1];
  return {CursorWindow,
          w0.Beam,
          w0.fUpperDisplayedMetres,
          w0.fLowerDisplayedMetres,
          w1.fUpperDisplayedMetres,
          w1.fLowerDisplayedMetres,
          SonarViewInfo.bBottomLockZoom};
}

void vWriteFloat(FOURCHARID id, float f, DATA_TYPE eType) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, f, P_NORMAL, eType, nullptr, DB_NEVER_TIMES_OUT);
}

// The store of a sideways picture's window 0, or null.
const FULL_SCREEN_TSU* pHorizontalStore(BEAM b) {
  if (b < SONAR_BEAMS) return s_sBeamInfo[b].pTSUStore;
  if (b == BEAM_COMPOSITE_IMAGING) {
    const bool bRight = g_sHistory.s_db_TransducerSelectArray[1].load() == 15;
    return s_sBeamInfo[bRight ? BEAM_IMAGING_RIGHT : BEAM_IMAGING_LEFT].pTSUStore;
  }
  for (U32 i = 0; i < SONAR_BEAMS; ++i) {
    if (s_sBeamInfo[i].beamBlend == b && s_sBeamInfo[i].pTSUStore != nullptr) return s_sBeamInfo[i].pTSUStore;
  }
  return nullptr;
}

// Stores the cursor pixel and copies the column under it; FALSE without a
// store (nothing else is written then).
template <typename INDEX>
bool bColumnUnderCursor(const POINT& pt, const FULL_SCREEN_TSU* pStore, INDEX fnIndex, CURSOR_COLUMN* pColumn) {
  (void)H_DATABASE_bUpdateValueS32(KEY_ICPX, pt.x, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_ICPY, pt.y, P_NORMAL);
  if (pStore == nullptr) {
    log_me("[%d]%s: No TSUStore for Window 0, cursor readouts kept\n", __LINE__, __func__);
    return false;
  }
  L_MUTEX_GUARD guard(RES_TSU);
  const TSU_STORE_COLUMN& c = pStore->aTsuStore[fnIndex(pStore->u32NextFreeColumn) % TSU_COLUMNS];
  *pColumn = CURSOR_COLUMN{c.Location, c.fDepthMetres, c.HeadingSource, c.fHeadingTrueDegrees};
  return true;
}

bool bInZoomedPane(S32 x) {
  return g_sHistory.CurrentView == SONAR_ZOOM_VIEW_PRIORITY &&
         x <= 796 - static_cast<S32>(g_sHistory.s_u32UnZoomedWidth);
}

// ICCD from ICPY: the depth of the row in the window the cursor is over.
void vDepthUnderCursor(const CURSOR_GEOMETRY& g) {
  S32 y = 0, x = 0;
  if (!H_DATABASE_bFetchS32(KEY_ICPY, &y)) return;
  (void)H_DATABASE_bFetchS32(KEY_ICPX, &x);
  const float b = static_cast<float>(g.sWindow.s32ClipBottom), t = static_cast<float>(g.sWindow.s32ClipTop);
  if (t <= b) return;
  const float fRise = static_cast<float>(y) - b;
  float fDepth = 0.0f;
  if (bInZoomedPane(x) && g.bBottomLockZoom) {
    // Bottom lock: the height above the bottom.
    fDepth = fRise * (g.fLower1 + g.fUpper1) / (t - b) - g.fLower1;
  } else if (bInZoomedPane(x)) {
    fDepth = g.fLower1 + fRise * (g.fUpper1 - g.fLower1) / (t - b);
  } else {
    fDepth = g.fLower0 + fRise * (g.fUpper0 - g.fLower0) / (t - b);
  }
  vWriteFloat(KEY_ICCD, fDepth, D_DEPTH);
}

void vRequestFrame() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

// The column s64Offset (zero or negative) before the newest, on the ring.
U32 u32ColumnBefore(U32 u32NextFree, S64 s64Offset) {
  const S64 k = static_cast<S64>(u32NextFree) + s64Offset - 1;
  return static_cast<U32>(((k % TSU_COLUMNS) + TSU_COLUMNS) % TSU_COLUMNS);
}

}  // namespace

U32 T_N_HISTORY_u32CursorColumnHoriz(U32 u32NextFree, S32 x, S32 s32RightPixel) {
  return u32ColumnBefore(u32NextFree, static_cast<S64>(x) - s32RightPixel);
}

U32 T_N_HISTORY_u32CursorColumnVertical(U32 u32NextFree, S32 y, S32 s32TopRow) {
  return u32ColumnBefore(u32NextFree, static_cast<S64>(y) - s32TopRow);
}

WINDOW_LOCATION T_N_HISTORY_sCursorWindow() {
  L_MUTEX_GUARD guard(RES_S_INFO);
  return CursorWindow;
}

void T_N_HISTORY_vSetCursorWindow(const WINDOW_LOCATION& sWindow) {
  L_MUTEX_GUARD guard(RES_S_INFO);
  CursorWindow = sWindow;
}

void vUpdateSonarCursorPositionHorizScroll(const POINT* pCurrentCursorPosition, S32 s32RightPixel) {
  const POINT pt = *pCurrentCursorPosition;
  const CURSOR_GEOMETRY g = sGeometry();
  // In the split pictures the newest column of the pane under the cursor.
  const S32 s32ZoomEdge = 796 - static_cast<S32>(g_sHistory.s_u32UnZoomedWidth);
  if (g_sHistory.CurrentView == SONAR_ZOOM_VIEW_PRIORITY && pt.x <= s32ZoomEdge) s32RightPixel = s32ZoomEdge;
  if (g_sHistory.CurrentView == SONAR_DUAL_BEAM_VIEW_PRIORITY && pt.x < 478) s32RightPixel = 477;
  CURSOR_COLUMN c{};
  if (bColumnUnderCursor(
          pt, pHorizontalStore(g.Beam0),
          [&](U32 n) { return T_N_HISTORY_u32CursorColumnHoriz(n, pt.x, s32RightPixel); }, &c)) {
    vDepthUnderCursor(g);
    vUpdateCursorNavData(&c.Location);
    vWriteFloat(KEY_ICDP, c.fDepthMetres, D_DEPTH);
  }
  vRequestFrame();
}

void vUpdateSonarCursorPositionVerticalScroll(const POINT* pCurrentCursorPosition, const WINDOW_LOCATION* pWindow) {
  const POINT pt = *pCurrentCursorPosition;
  const CURSOR_GEOMETRY g = sGeometry();
  const FULL_SCREEN_TSU* pStore = s_sBeamInfo[g.Beam0 == BEAM_LF ? BEAM_LF : BEAM_200].pTSUStore;
  CURSOR_COLUMN c{};
  const bool bColumn = bColumnUnderCursor(
      pt, pStore, [&](U32 n) { return T_N_HISTORY_u32CursorColumnVertical(n, pt.y, pWindow->s32ClipTop); }, &c);
  if (!bColumn || c.HeadingSource == HEADING_SOURCE_NO_DATA) return vRequestFrame();
  SONAR_PING_LOCATION loc = c.Location;
  const float w = static_cast<float>(pWindow->s32ClipRight - pWindow->s32ClipLeft);
  if (loc.bPositionValid && w > 0.0f) {
    const float fSpan = g.fLower1 - g.fUpper1;
    const float dx = static_cast<float>(pt.x - pWindow->s32ClipLeft);
    U32 u32Sides = 0;
    (void)H_DATABASE_bFetchU32(KEY_SSWV, &u32Sides);
    float r = 0.0f;
    switch (u32Sides) {
      case SIDE_BEAM_RIGHT:
        r = g.fUpper1 + dx * fSpan / w;
        break;
      case SIDE_BEAM_BOTH: {
        const S32 s32Half = (pWindow->s32ClipRight - pWindow->s32ClipLeft) / 2;
        r = g.fUpper1 + 2.0f * fSpan * (dx - static_cast<float>(s32Half)) / w;
        break;
      }
      case SIDE_BEAM_LEFT:
        r = -(g.fUpper1 + static_cast<float>(pWindow->s32ClipRight - pt.x) * fSpan / w);
        break;
      default:
        log_me("[%d]%s: Invalid SSWV %u, cursor readouts kept\n", __LINE__, __func__, u32Sides);
        return vRequestFrame();
    }
    const float d = c.fDepthMetres;
    vWriteFloat(KEY_ICCD, std::fabs(r), D_DEPTH);
    vWriteFloat(KEY_ICDP, std::fabs(r) <= BOTTOM_RANGE_METRES ? d : 0.0f, D_DEPTH);
    // The echo lies on the ground beside the track: starboard for r > 0.
    const double g2 =
        std::fabs(r) > d ? std::copysign(std::sqrt(static_cast<double>(r) * r - static_cast<double>(d) * d), r) : 0.0;
    const S32 s = U_NAV_u16ScalingMMPerKm(loc.s32LatitudeMM);
    const S64 e = static_cast<S64>(std::floor(g2 * s / 1024.0 + 0.5));
    const S32 h = static_cast<S32>(std::floor(c.fHeadingTrueDegrees + 0.5f));
    loc.s32LatitudeMM -= static_cast<S32>(e * U_NAV_nIntSin(h) / 65536);
    loc.s32LongitudeMM += static_cast<S32>(e * U_NAV_nIntCos(h) / 65536);
  }
  vUpdateCursorNavData(&loc);
  vRequestFrame();
}

void vUpdateCursorDepthHorizScroll() { vDepthUnderCursor(sGeometry()); }

void vUpdateCursorNavData(const SONAR_PING_LOCATION* pTargetLocation) {
  (void)H_DATABASE_bUpdateValueS32(KEY_ICLN, pTargetLocation->s32LongitudeMM, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_ICLT, pTargetLocation->s32LatitudeMM, P_NORMAL);
  const POINT cursor{pTargetLocation->s32LongitudeMM, pTargetLocation->s32LatitudeMM};
  POINT boat{0, 0};
  if (H_DATABASE_bFetchS32(KEY_ILAT, &boat.y) && H_DATABASE_bFetchS32(KEY_ILON, &boat.x)) {
    T_NAV_vUpdateCursorDistAndBearing(&boat, &cursor);
  }
  POSITION deg{0.0, 0.0};
  (void)nv_MeterToDegr(&cursor, &deg);
  S32 s32Datum = 0;
  if (H_DATABASE_bFetchS32(KEY_SDTM, &s32Datum)) {
    const POSITION wgs = deg;
    WGS84_2_Datum(wgs.lat, wgs.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(s32Datum));
  }
  vWriteFloat(KEY_ICTD, static_cast<float>(deg.lat), D_POSITION_LAT);
  vWriteFloat(KEY_ICND, static_cast<float>(deg.lon), D_POSITION_LON);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ICLV, TRUE, P_NORMAL);
}

void vMakeCursorInactive() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  if (!h.s_bCursorActive.load()) return;
  (void)U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYMASK_EXIT);
  if (h.s_u32SystemState == STATE_PLAYBACK)
    (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, h.s_u32OldPlaybackMode, P_NORMAL);
  if (h.s_bPKZoomKeysRegistered && !h.s_bZoomKeysRegistered) (void)U_KEYBOARD_bUnregisterKeys(M_HISTORY, ZOOM_KEYS);
  h.s_bPKZoomKeysRegistered = FALSE;
  h.s_bCursorActive.store(FALSE);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ICAC, FALSE, P_NORMAL);
}

BOOLEAN T_N_HISTORY_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const LAYER_ID v = eView == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : eView;
  const SPLIT_WINDOW_TYPE p = eSplit == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : eSplit;
  switch (v) {
    case PLUMBSCOPE_VIEW_PRIORITY:
    case SONAR_2D_PLUS_FK_VIEW_PRIORITY:
    case SONAR_VIEW_PRIORITY:
    case SONAR_ZOOM_VIEW_PRIORITY:
    case SONAR_DUAL_BEAM_VIEW_PRIORITY:
    case PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY:
      return TRUE;
    case SONAR_SIDEVIEW: {
      U32 u32 = 0;
      return H_DATABASE_bFetchU32(KEY_YST3, &u32) && u32 == SIDEVIEW_WITHOUT_CURSOR ? FALSE : TRUE;
    }
    case CHART_PLUS_2D_VIEW_PRIORITY:
    case SONAR_3D_PLUS_2D_VIEW_PRIORITY:
    case CHART_PLUS_SIDESCAN_VIEW_PRIORITY:
    case CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY:
      return p == SPLIT_LEFT_WINDOW ? TRUE : FALSE;
    case SONAR_SIDESCAN_PLUS_2D_PRIORITY:
      return p == SPLIT_LEFT_WINDOW || p == SPLIT_RIGHT_WINDOW ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

BOOLEAN T_N_HISTORY_bIsPlumbscopeView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const LAYER_ID v = eView == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : eView;
  const SPLIT_WINDOW_TYPE p = eSplit == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : eSplit;
  return v == PLUMBSCOPE_VIEW_PRIORITY || (v == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY && p == SPLIT_RIGHT_WINDOW) ||
                 (v == CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY && p == SPLIT_LEFT_WINDOW)
             ? TRUE
             : FALSE;
}

BOOLEAN T_N_HISTORY_bInFlankscopeView() {
  const LAYER_ID v = U_VIEW_eCurrentView();
  return v == SONAR_SIDEVIEW || (v == SONAR_SIDESCAN_PLUS_2D_PRIORITY && U_VIEW_eCurrentSplit() == SPLIT_RIGHT_WINDOW)
             ? TRUE
             : FALSE;
}
