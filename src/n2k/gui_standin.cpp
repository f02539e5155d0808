// STAND-IN for the NMEA 2000 view hooks (see gui_standin.h): empty until the
// NMEA 2000 data views are built.
#include "gui_standin.h"

BOOLEAN NMEA2kSource_bInit() { return TRUE; }
BOOLEAN GUI_bStart() { return TRUE; }
BOOLEAN GUI_bRunStart() { return TRUE; }
void GUI_vHandleNewData(MESSAGE_NEW_DATA*) {}
void GUI_OnTick() {}
void GUI_vSetRedrawStaticPart() {}
void GUI_vRestoreSlotsDefault() {}
void GUI_vSetViewRegisteration(U32, BOOLEAN) {}
void GUI_vRegisterGatewayMenus() {}
void GUI_vUnRegisterGatewayMenus() {}
void GUI_vRegisterNMEA2KUnits() {}
void GUI_vUnRegisterNMEA2KUnits() {}
