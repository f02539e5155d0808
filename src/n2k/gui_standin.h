// STAND-IN for the NMEA 2000 data views' hooks that the view task calls; the
// NMEA 2000 subsystem is not built yet. Each hook does nothing and reports
// success. Replaced by the subsystem's own modules when they land.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"

BOOLEAN NMEA2kSource_bInit();
BOOLEAN GUI_bStart();
BOOLEAN GUI_bRunStart();
void GUI_vHandleNewData(MESSAGE_NEW_DATA* pMsg);
void GUI_OnTick();
void GUI_vSetRedrawStaticPart();
void GUI_vRestoreSlotsDefault();
void GUI_vSetViewRegisteration(U32 u32LayerId, BOOLEAN bRegistered);
void GUI_vRegisterGatewayMenus();
void GUI_vUnRegisterGatewayMenus();
void GUI_vRegisterNMEA2KUnits();
void GUI_vUnRegisterNMEA2KUnits();
