// Platform set-up of the boot: icon palette, card slots, the chart file cache,
// the chart library's palette, fonts and patterns, and the 3D image toolkit.
// Main runs it once, before any task starts.
#pragma once

void H_PLATFORM_vSetup();
// The chart library's part of the set-up.
void H_PLATFORM_vVuvedadisSetup();
