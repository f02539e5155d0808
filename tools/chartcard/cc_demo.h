// The demonstration chart: a stretch of shore around a position, with land,
// coastline, depth areas and contours, soundings, a wreck, and a harbour
// with piers, lateral buoys and lights, in an overview, a coastal and a
// harbour map, titled in English, German and French. Made around the boat
// simulator's start so that a new user sees a chart in the simulator.
#pragma once

#include "cc_writer.h"
#include "chartlib/nv_types.h"

constexpr const char* CC_DEMO_NAME = "DEMO";

// FALSE when the centre lies too near the poles or the 180th meridian for
// the maps around it.
[[nodiscard]] bool CC_bDemoChart(const POSITION& centre, CC_CHART* pChart);

// An aerial-photo index for a chart: per map a group around the map holding
// a 2 x 2 grid of photos that cover it, named M<map>P<n>.JPG, for every zoom
// level.
[[nodiscard]] CC_AERIAL_INDEX CC_sDemoAerialIndex(const CC_CHART& chart);
