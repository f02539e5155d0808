// Model table: which model the unit is (settings key SMDL, 339 when unset) and
// what it can do, as feature bits of a table row found by model number.
#pragma once

#include "l_types.h"

typedef U32 MODEL_TYPE;

constexpr MODEL_TYPE MODEL_DEFAULT = 339;
constexpr int MODEL_TABLE_ROWS = 427;

struct MODEL_FEATURES {
  MODEL_TYPE eModel;
  U32 u32Features;
  const char* pcCode;  // short model code, five characters
};

// Feature bits of a row.
constexpr U32 MODEL_FEATURE_INTERNATIONAL_1 = 1u << 0;
constexpr U32 MODEL_FEATURE_INTERNATIONAL_2 = 1u << 1;
constexpr U32 MODEL_FEATURE_INTERNATIONAL_3 = 1u << 2;
constexpr U32 MODEL_FEATURE_INTERNATIONAL_4 = 1u << 3;
constexpr U32 MODEL_FEATURE_DISPLAY_160X240 = 1u << 8;
constexpr U32 MODEL_FEATURE_DISPLAY_240X240 = 1u << 9;
constexpr U32 MODEL_FEATURE_DISPLAY_240X320 = 1u << 10;
constexpr U32 MODEL_FEATURE_COLOR = 1u << 19;
constexpr U32 MODEL_FEATURE_CARTOGRAPHY = 1u << 22;
constexpr U32 MODEL_FEATURE_FISH_FINDER_SERIES = 1u << 24;
constexpr U32 MODEL_FEATURE_PLUMBSCOPE = 1u << 25;

// TRUE for the two models this software serves, 338 and 339.
[[nodiscard]] BOOLEAN MODEL_bRegisterModel(MODEL_TYPE eModel);
// The row's model code; five spaces for model 0 or a model not in the table.
[[nodiscard]] const char* MODEL_pcFetchModelText(MODEL_TYPE eModel);
// The row of a model, or null (the first row with that number).
[[nodiscard]] const MODEL_FEATURES* MODEL_psFindModel(MODEL_TYPE eModel);

// Predicates of the current model (SMDL). A model not in the table has no
// features. International variant 1 and 2 also depend on SIMT (1 when unset).
[[nodiscard]] BOOLEAN MODEL_bInternationalModel1();
[[nodiscard]] BOOLEAN MODEL_bInternationalModel2();
[[nodiscard]] BOOLEAN MODEL_bInternationalModel3();
[[nodiscard]] BOOLEAN MODEL_bInternationalModel4();
[[nodiscard]] BOOLEAN MODEL_bDomesticModel();
[[nodiscard]] BOOLEAN MODEL_bDisplay160x240();
[[nodiscard]] BOOLEAN MODEL_bDisplay240x240();
[[nodiscard]] BOOLEAN MODEL_bDisplay240x320();
[[nodiscard]] BOOLEAN MODEL_bIsColor();
[[nodiscard]] BOOLEAN MODEL_bSupportsCartography();
[[nodiscard]] BOOLEAN MODEL_bFishFinderSeries();
[[nodiscard]] BOOLEAN MODEL_bIsPlumbscope();
