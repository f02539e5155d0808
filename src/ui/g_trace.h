// The half-step corner and circle tracings shared by rounded boxes, circles and
// arcs. s counts the radius in half pixels, j the other coordinate, e is the
// decision value; each plot hands a = j / 2 and b = s / 2 to the visitor.
#pragma once

#include "g_types.h"

enum class G_TRACE_KIND {
  OUTLINE,  // rounded outline corners and arcs: s = 2R, plots every j
  FILLED,   // rounded filled corners: s = 2R, plots even j
  CIRCLE,   // circles: s = the diameter, plots even j
};

// Runs a tracing from s64Size (2R or the diameter), calling fnPlot(a, b) at
// each plot; stops as soon as s < j.
template <typename FN>
void G_TRACE_vRun(G_TRACE_KIND eKind, S64 s64Size, FN&& fnPlot) {
  S64 s = s64Size, e = -s64Size, j = 0;
  do {
    if (eKind == G_TRACE_KIND::OUTLINE || (j & 1) == 0) fnPlot(j / 2, s / 2);
    switch (eKind) {
      case G_TRACE_KIND::OUTLINE:
        e += 2 * j + 1;
        ++j;
        if (e > 0) {
          e -= 2 * s - 1;
          --s;
        }
        break;
      case G_TRACE_KIND::FILLED:
        e += j;
        ++j;
        if (e >= 0) {
          e -= s;
          --s;
        }
        break;
      case G_TRACE_KIND::CIRCLE:
        e += 2 * j + 1;
        ++j;
        if (e >= 0) {
          e -= 2 * s - 1;
          --s;
        }
        break;
    }
  } while (s >= j);
}
