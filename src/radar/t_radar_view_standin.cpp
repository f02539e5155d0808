// STAND-IN for the radar pane's drawing, cursor, EBL/VRM and installation
// adjustments, which the radar view's own modules replace: weak definitions
// that draw nothing, refuse the keys of a mode none starts, and leave the
// cursor and the pairs alone. Removed once those modules are in.
#include "radar/t_radar_view_int.h"

#define TOLVEX_STANDIN __attribute__((weak))

TOLVEX_STANDIN void T_RADAR_vDrawView(BITMAP*, WINDOW_SPECIFICATION*) {}
TOLVEX_STANDIN void T_RADAR_vDrawRadarInfoLayer(BITMAP*, WINDOW_SPECIFICATION*) {}
TOLVEX_STANDIN void T_RADAR_vDrawRadarOverlayLayer(BITMAP*, WINDOW_SPECIFICATION*) {}
TOLVEX_STANDIN void T_RADAR_vDrawMessage(BITMAP*, WINDOW_SPECIFICATION*) {}
TOLVEX_STANDIN void T_RADAR_vDrawStandbyMessage(BITMAP*, WINDOW_SPECIFICATION*) {}
TOLVEX_STANDIN void T_RADAR_vDrawSimMessage(BITMAP*, WINDOW_SPECIFICATION*) {}
TOLVEX_STANDIN U32 T_RADAR_vDrawReadoutInfoBox(BITMAP*, S32, S32) { return 0; }
TOLVEX_STANDIN void T_RADAR_vPreDrawView() {}
TOLVEX_STANDIN void T_RADAR_vHandleCursor(CURSOR_POSITION, S32, BOOLEAN) {}
TOLVEX_STANDIN void T_RADAR_vUpdateCursorPosition() {}
TOLVEX_STANDIN void T_RADAR_vMakeCursorInactive() {}
TOLVEX_STANDIN void T_RADAR_vPlaceEblVrmAtCursor() { T_RADAR_vClickBad(); }
TOLVEX_STANDIN void T_RADAR_vHandleEblVrm1() {}
TOLVEX_STANDIN void T_RADAR_vHandleEblVrm2() {}
TOLVEX_STANDIN void T_RADAR_vHandleEditEblVrm1() {}
TOLVEX_STANDIN void T_RADAR_vHandleEditEblVrm2() {}
TOLVEX_STANDIN void T_RADAR_vHandleEditEblVrm() {}
TOLVEX_STANDIN void T_RADAR_vEditEblVrm(U8) {}
TOLVEX_STANDIN void T_RADAR_vHandleDeleteEblVrm1() {}
TOLVEX_STANDIN void T_RADAR_vHandleDeleteEblVrm2() {}
TOLVEX_STANDIN void T_RADAR_vHandleDeleteEblVrm() {}
TOLVEX_STANDIN void T_RADAR_vHandleAdjustHeadingLine() {}
TOLVEX_STANDIN void T_RADAR_vHandleSectorBlanking() {}
TOLVEX_STANDIN void T_RADAR_vHandleClearSectorBlanking() {}
TOLVEX_STANDIN void T_RADAR_vHandleHeadingLineAdjustmentKeys(const MSG_KEY_CHANGE*) { T_RADAR_vClickBad(); }
TOLVEX_STANDIN void T_RADAR_vHandleSectorBlankingKeys(const MSG_KEY_CHANGE*) { T_RADAR_vClickBad(); }
TOLVEX_STANDIN void T_RADAR_vHandleEblVrmKeys(const MSG_KEY_CHANGE*) { T_RADAR_vClickBad(); }
