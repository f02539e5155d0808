// The built-in store tour: the script the unit plays when no card holds
// POSDemo.txt. Only English has one; the other languages get the fixed cycle.
// Views are stepped with VIEW presses, so the tour runs whatever views this
// unit offers.
#include <cstring>

#include "ui/t_keyboard_pos.h"

namespace {

constexpr char english_script[] = R"(// Store tour of the unit, in English.
CHAPTER TOUR
EXITMESSAGEBOX
SET SVOM 1
SET STVG 0
SET SSS2 6
SET SSSP 4
BALLOON 40 230 540 4 "Welcome aboard"
A fish finder and a chart plotter in one unit.
[BULLET]Sonar that shows fish, structure and bottom
[BULLET]Charts of lakes and coasts
[BULLET]Radar, engine data and more on one screen
ENDBALLOON
WAIT 8
MOREINFO SONAR
BALLOON 40 230 540 3 "Sonar"
The history scrolls from right to left: the
newest echoes are at the right edge.
ENDBALLOON
WAIT 8
ENDMOREINFO
NOBALLOON
KEY VIEW
WAIT 3
BALLOON 40 230 540 3 "Imaging"
Side and down imaging draw the bottom almost
like a photograph, out to both sides of the boat.
[VSPACE 4][HSPACE 20]Stumps, rocks and fish stand out.
ENDBALLOON
WAIT 8
NOBALLOON
KEY VIEW
WAIT 3
FENWATERON
BALLOON 40 230 540 3 "Charts"
Built-in and card charts with depth contours.
[BULLET]Waypoints, routes and tracks
[BULLET]Lake charts shaded by depth
ENDBALLOON
WAIT 8
FENWATEROFF
NOBALLOON
KEY VIEW
WAIT 3
BALLOON 40 230 540 2 "Radar"
Radar sweeps over the chart, so targets and
shore line are seen in one picture.
ENDBALLOON
WAIT 8
NOBALLOON
KEY VIEW
WAIT 3
BALLOON 40 230 540 2 "Engine"
Engine, fuel and tank gauges from the boat's
network, in the views you choose.
ENDBALLOON
WAIT 8
NOBALLOON
KEY VIEW
WAIT 3
ENDCHAPTER

// More on the sonar, offered while its balloon is up.
CHAPTER SONAR
BALLOON 40 230 540 3 "Sonar in depth"
[BULLET]Fish show as arches as the boat passes
[BULLET]A hard bottom paints a bright band
[BULLET]Depth and water temperature at a glance
ENDBALLOON
WAIT 10
NOBALLOON
ENDCHAPTER
)";

const TUTORIAL_DATA s_internalScripts[POS_INTERNAL_SCRIPTS] = {
    {reinterpret_cast<const U8*>(english_script), sizeof english_script - 1},
};

}  // namespace

const TUTORIAL_DATA* T_KEYBOARD_pInternalScript(U32 u32Language) {
  if (u32Language >= POS_INTERNAL_SCRIPTS || s_internalScripts[u32Language].data == nullptr) return nullptr;
  return &s_internalScripts[u32Language];
}
