// STAND-IN large waypoint icons: the placeholder of the first waypoint icon
// in every entry.
#include "ui/g_nav_icons_standin.h"

constinit const std::array<const ICON*, NAV_ICON_TABLE_SIZE> g_NAV_Icons_Large = [] {
  std::array<const ICON*, NAV_ICON_TABLE_SIZE> a{};
  a.fill(&Waypoint1_icon);
  return a;
}();
