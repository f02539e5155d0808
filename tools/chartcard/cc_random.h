// Random chart descriptions for round-trip tests and fuzzing seeds: maps
// anywhere on the plane (some across 180 degrees, some beyond it or without a
// resolution), layer chains with spatial-index groups, opaque and deleted
// records and every length width, features of every record type, texts in
// several languages and port-services tables. The same seed always gives
// the same description.
#pragma once

#include "cc_writer.h"

struct CC_RANDOM_LIMITS {
  U32 u32MaxMaps = 4;
  U32 u32MaxLayers = 8;    // records of a layer chain, groups' insides included
  U32 u32MaxFeatures = 4;  // records of a feature chain
  U32 u32MaxPoints = 12;   // points of a coordinate block
  U32 u32MaxLanguages = 3;
  U32 u32MaxTexts = 12;
};

// Limits that keep a chart within a few kilobytes (fuzzing seeds).
constexpr CC_RANDOM_LIMITS CC_SMALL_LIMITS = {2, 4, 2, 4, 2, 4};

[[nodiscard]] CC_CHART CC_sRandomChart(U32 u32Seed, const CC_RANDOM_LIMITS& limits = CC_RANDOM_LIMITS{});
