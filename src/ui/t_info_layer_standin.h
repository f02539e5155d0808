// STAND-IN for the readout layer that the chart views and the GPS
// diagnostics view show; the info task replaces this file with its own.
#pragma once

#include "ui/u_view.h"

// Draws nothing yet.
void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
