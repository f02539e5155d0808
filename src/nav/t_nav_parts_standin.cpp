// STAND-IN info box render functions; see the header.
#include "nav/t_nav_parts_standin.h"

void IBRF_vRenderPositionInfoBox(BITMAP*, POINT*, VIB_DIRECTION, U32) {}
void IBRF_vRenderTimeDateInfoBox(BITMAP*, POINT*, VIB_DIRECTION, U32) {}
void IBRF_vRenderTimeOnlyInfoBox(BITMAP*, POINT*, VIB_DIRECTION, U32) {}
void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP*, POINT*, VIB_DIRECTION, U32) {}
void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP*, POINT*, VIB_DIRECTION, U32) {}
void T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(BITMAP*, WINDOW_SPECIFICATION*) {}
