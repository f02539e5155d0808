// STAND-IN: an empty readout layer.
#include "ui/t_info_layer_standin.h"

void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP*, WINDOW_SPECIFICATION*) {}
