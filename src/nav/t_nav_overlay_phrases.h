// Texts the chart overlay draws: the unit phrases of the scale-bar rows, the
// ring labels and the course projection, and the orientation indicator.
#pragma once

#include "generated/g_language.h"
#include "generated/phrases/g_phrases_nav_overlay_text.h"

