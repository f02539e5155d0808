// Between the two halves of the settings module: the reactions that keep the
// express menus and split views in step with the settings.
#pragma once

#include "runtime/h_database.h"

void T_NAV_SETTINGS_vOnTravelledRoute(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnLastSavedRoute(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnLastWaypoint(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnAutopilotNavigates(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnRoduvadeFeatures(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnAerialOverlay(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnPilotBook(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnSonarEnabled(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnSonar2D(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnSonarAdvanced(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnContourOffset(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnContourOffsetPending(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnWaterLevelOffset(const MESSAGE_NEW_DATA* p);
void T_NAV_SETTINGS_vOnWakelineMove(const MESSAGE_NEW_DATA* p);
// The menu half's state as at power-on.
void T_NAV_SETTINGS_vMenusTestReset();
