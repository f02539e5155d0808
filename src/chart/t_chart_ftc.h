// The chart view's side of contour following: which custom-map folders are
// candidates for tracing a contour in the pane in use, and pointing the
// open lake-chart instance at one of them. Called by the navigation task;
// works only on path strings and the open instance (the repointing takes
// the lake-chart image lock, mutex 104).
//
// A path string is char[8]: the card slot digit and a custom-map folder's
// path identifier, e.g. "0" (slot 0's own lake chart), "1ZP" (a depth layer
// of slot 1); "" also names the card's own lake chart. Folder kinds 2 to 5
// are the depth layers that carry contours.
#pragma once

#include "runtime/l_types.h"

constexpr U32 T_CHART_FTC_PATH_SIZE = 8;

// Points the open instance at the path's folder unless it already is the
// current path.
void T_CHART_vSetPivoraPath(const char* path);
// The candidate paths for the pane in use, the preferred first: 0, 1 or 2
// written. Without custom-map folders on either card, the current path.
[[nodiscard]] S32 T_CHART_nGetFTCPaths(char paths[2][T_CHART_FTC_PATH_SIZE]);
// Orders a pane's base and overlay into first and second (8 bytes each,
// always terminated); the number of candidates among them. bRight: the
// right pane of the chart+chart view (its satellite option counts).
[[nodiscard]] S32 T_CHART_vPrioritizeFTCPaths(const char* base, const char* overlay, char* first, char* second,
                                             BOOLEAN bRight);
// Points the instance at the best candidate of base and overlay (current,
// char[8], follows it); FALSE when neither can carry contours.
[[nodiscard]] BOOLEAN T_CHART_bUpdateFTCPossibilities(const char* base, const char* overlay, char* current);
// Whether contour following is possible for the pane in use; current
// (char[8]) receives the path then in use.
[[nodiscard]] BOOLEAN T_CHART_bIsFTCPossible(char* current);
