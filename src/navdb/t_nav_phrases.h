// Phrase tables of the navigation database: 22 language slots, English
// first; where only the English text is known, every slot holds it.
#pragma once

#include "generated/g_language.h"

// One text in all 22 slots.
#define T_NAV_DB_SAME22(s) \
  { s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s }

namespace T_NAV_DB_PHRASES {

static_assert(NUMBER_OF_LANGUAGES == 22);

// The root group's name; every translation fits the 11 characters of a name.
inline constexpr PHRASE PHRASE_Home = T_NAV_DB_SAME22("Home");
// The two ends of a route or Wakeline in a point list.
inline constexpr PHRASE PHRASE_to_start = T_NAV_DB_SAME22("to start");
inline constexpr PHRASE PHRASE_to_end = T_NAV_DB_SAME22("to end");
inline constexpr PHRASE PHRASE_Shared_Deleted =
    T_NAV_DB_SAME22("All shared waypoints and routes have been deleted.  All locked data remain.");

}  // namespace T_NAV_DB_PHRASES
