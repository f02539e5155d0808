// Stand-in for the history's cursor services (see the header). Reads the
// current view and pane and YST3 from the settings database only.
#include "sonar_view/t_n_history_cursor_standin.h"

#include "runtime/h_database.h"
#include "sonar_view/t_n_history_int.h"

namespace {
// YST3 value with which the side view shows no cursor of its own.
constexpr U32 SIDEVIEW_WITHOUT_CURSOR = 3;
}  // namespace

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
      return (H_DATABASE_bFetchU32(MAKE_FCID("YST3"), &u32) && u32 == SIDEVIEW_WITHOUT_CURSOR) ? FALSE : TRUE;
    }
    case CHART_PLUS_2D_VIEW_PRIORITY:
    case SONAR_3D_PLUS_2D_VIEW_PRIORITY:
    case CHART_PLUS_SIDESCAN_VIEW_PRIORITY:
    case CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY:
      return p == SPLIT_LEFT_WINDOW ? TRUE : FALSE;
    case SONAR_SIDESCAN_PLUS_2D_PRIORITY:
      return (p == SPLIT_LEFT_WINDOW || p == SPLIT_RIGHT_WINDOW) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

BOOLEAN T_N_HISTORY_bDrawPkZoomWindow(BITMAP*, WINDOW_SPECIFICATION*, S32* ps32PkZoomFactor, S32* ps32TopOffset) {
  if (ps32PkZoomFactor != nullptr) *ps32PkZoomFactor = 0;
  if (ps32TopOffset != nullptr) *ps32TopOffset = 0;
  return FALSE;
}

void vMakeCursorInactive() {
  if (!g_sHistory.s_bCursorActive.exchange(FALSE)) return;
  (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("ICAC"), FALSE, P_NORMAL);
}

void vUpdateCursorDepthHorizScroll() {}
