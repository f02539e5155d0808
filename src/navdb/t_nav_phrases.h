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

// The exchange with cards and the PC.
inline constexpr PHRASE PHRASE_Export_Failed = T_NAV_DB_SAME22("Export to MMC/SD card failed.");
inline constexpr PHRASE PHRASE_Export_Done = T_NAV_DB_SAME22("Nav data successfully exported to MMC/SD card.");
inline constexpr PHRASE PHRASE_Saving =
    T_NAV_DB_SAME22("Saving tracks, waypoints and routes to MMC/SD card. Please wait.");
inline constexpr PHRASE PHRASE_Loading =
    T_NAV_DB_SAME22("Loading tracks, waypoints and routes from MMC/SD card.  Please wait...");
inline constexpr PHRASE PHRASE_Upload_Question = T_NAV_DB_SAME22("Upload Nav Data from SD card?");
inline constexpr PHRASE PHRASE_Too_Big_For_Link_Box =
    T_NAV_DB_SAME22("MMC/SD card data is too big for Vellicor.  Excess waypoints and routes have been locked.");
inline constexpr PHRASE PHRASE_No_New_Data = T_NAV_DB_SAME22("No new nav data found.");
inline constexpr PHRASE PHRASE_Loaded_Tracks = T_NAV_DB_SAME22("Loaded # tracks.");
inline constexpr PHRASE PHRASE_Loaded_All =
    T_NAV_DB_SAME22("Loaded # tracks, # waypoints, # routes, # groups and # wakelines");
inline constexpr PHRASE PHRASE_Loaded_With_Wakelines =
    T_NAV_DB_SAME22("Loaded # tracks, # waypoints, # routes and # wakelines.");
inline constexpr PHRASE PHRASE_Loaded_With_Groups =
    T_NAV_DB_SAME22("Loaded # tracks, # waypoints # routes and # groups.");
inline constexpr PHRASE PHRASE_Loaded = T_NAV_DB_SAME22("Loaded # tracks, # waypoints and # routes.");
inline constexpr PHRASE PHRASE_Not_Enough_Memory = T_NAV_DB_SAME22("Not enough memory to load all nav data.");

}  // namespace T_NAV_DB_PHRASES
