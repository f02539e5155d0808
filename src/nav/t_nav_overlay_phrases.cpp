// The chart overlay's texts; English in every language slot until
// translations exist.
#include "nav/t_nav_overlay_phrases.h"

#define NAV_OVERLAY_PHRASE(t) \
  { t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t }

namespace NAV_OVERLAY_TEXT {
PHRASE m = NAV_OVERLAY_PHRASE("m");
PHRASE km = NAV_OVERLAY_PHRASE("km");
PHRASE ft = NAV_OVERLAY_PHRASE("ft");
PHRASE nm = NAV_OVERLAY_PHRASE("nm");
PHRASE sm = NAV_OVERLAY_PHRASE("sm");
PHRASE Unknown = NAV_OVERLAY_PHRASE("Unknown");
PHRASE min = NAV_OVERLAY_PHRASE("min");
PHRASE N_up = NAV_OVERLAY_PHRASE("N-up");
PHRASE H_up = NAV_OVERLAY_PHRASE("H-up");
PHRASE COG = NAV_OVERLAY_PHRASE("COG");
PHRASE C_up = NAV_OVERLAY_PHRASE("C-up");
}  // namespace NAV_OVERLAY_TEXT
