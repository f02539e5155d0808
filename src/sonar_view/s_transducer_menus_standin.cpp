// STAND-IN: no sonar menu is registered yet.
#include "sonar_view/s_transducer_menus_standin.h"

void vMenuSideScanFrequency(U32) {}

void vMenuJigging(U32, U32) {}
