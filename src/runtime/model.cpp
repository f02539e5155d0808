// Model table and the feature predicates of the current model. The table is
// constant data of the build: the two models this software serves and
// placeholder rows (model numbers 1000 up) that keep the table's size and
// cover each combination of the feature bits the system reads.
#include "model.h"

#include <array>

#include "generated/keys/g_keys_runtime.h"
#include "h_database.h"

namespace {

constexpr U32 SERVED_FEATURES = MODEL_FEATURE_COLOR | MODEL_FEATURE_CARTOGRAPHY | MODEL_FEATURE_FISH_FINDER_SERIES;

// Feature words the placeholder rows cycle through.
constexpr std::array<U32, 12> s_au32PlaceholderFeatures = {
    0,
    MODEL_FEATURE_INTERNATIONAL_1 | SERVED_FEATURES,
    MODEL_FEATURE_INTERNATIONAL_2 | SERVED_FEATURES,
    MODEL_FEATURE_INTERNATIONAL_3 | SERVED_FEATURES,
    MODEL_FEATURE_INTERNATIONAL_4 | SERVED_FEATURES,
    MODEL_FEATURE_DISPLAY_160X240 | MODEL_FEATURE_FISH_FINDER_SERIES,
    MODEL_FEATURE_DISPLAY_240X240 | MODEL_FEATURE_FISH_FINDER_SERIES,
    MODEL_FEATURE_DISPLAY_240X320 | MODEL_FEATURE_COLOR | MODEL_FEATURE_FISH_FINDER_SERIES,
    MODEL_FEATURE_COLOR | MODEL_FEATURE_CARTOGRAPHY,
    MODEL_FEATURE_COLOR | MODEL_FEATURE_FISH_FINDER_SERIES | MODEL_FEATURE_PLUMBSCOPE,
    SERVED_FEATURES,
    SERVED_FEATURES | MODEL_FEATURE_PLUMBSCOPE,
};

struct CODES {
  std::array<std::array<char, 6>, MODEL_TABLE_ROWS> a;
};

constexpr CODES MakeCodes() {
  CODES c{};
  for (int i = 0; i < MODEL_TABLE_ROWS; ++i) {
    const int n = i < 2 ? 338 + i : 1000 + i - 2;
    c.a[i] = {static_cast<char>(i < 2 ? 'T' : 'P'), static_cast<char>(i < 2 ? 'V' : '0' + n / 1000 % 10),
              static_cast<char>('0' + n / 100 % 10), static_cast<char>('0' + n / 10 % 10),
              static_cast<char>('0' + n % 10), '\0'};
  }
  return c;
}
constexpr CODES s_Codes = MakeCodes();

constexpr std::array<MODEL_FEATURES, MODEL_TABLE_ROWS> MakeTable() {
  std::array<MODEL_FEATURES, MODEL_TABLE_ROWS> a{};
  a[0] = {338, SERVED_FEATURES, s_Codes.a[0].data()};
  a[1] = {339, SERVED_FEATURES | MODEL_FEATURE_PLUMBSCOPE, s_Codes.a[1].data()};
  for (int i = 2; i < MODEL_TABLE_ROWS; ++i) {
    a[i] = {static_cast<MODEL_TYPE>(1000 + i - 2),
            s_au32PlaceholderFeatures[static_cast<size_t>(i - 2) % s_au32PlaceholderFeatures.size()],
            s_Codes.a[i].data()};
  }
  return a;
}
constexpr std::array<MODEL_FEATURES, MODEL_TABLE_ROWS> s_modelFeatures = MakeTable();
static_assert(s_modelFeatures.size() == 427);


U32 u32CurrentFeatures() {
  U32 u32Model = MODEL_DEFAULT;
  (void)H_DATABASE_bFetchU32(KEY_SMDL, &u32Model);
  const MODEL_FEATURES* p = MODEL_psFindModel(u32Model);
  return p != nullptr ? p->u32Features : 0;
}

U32 u32InternationalChoice() {
  U32 u32Choice = 1;
  (void)H_DATABASE_bFetchU32(KEY_SIMT, &u32Choice);
  return u32Choice;
}

BOOLEAN bHas(U32 u32Bit) { return (u32CurrentFeatures() & u32Bit) != 0 ? TRUE : FALSE; }

}  // namespace

const MODEL_FEATURES* MODEL_psFindModel(MODEL_TYPE eModel) {
  for (const MODEL_FEATURES& r : s_modelFeatures) {
    if (r.eModel == eModel) return &r;
  }
  return nullptr;
}

BOOLEAN MODEL_bRegisterModel(MODEL_TYPE eModel) { return eModel == 338 || eModel == 339 ? TRUE : FALSE; }

const char* MODEL_pcFetchModelText(MODEL_TYPE eModel) {
  const MODEL_FEATURES* p = eModel == 0 ? nullptr : MODEL_psFindModel(eModel);
  return p != nullptr ? p->pcCode : "     ";
}

BOOLEAN MODEL_bInternationalModel1() {
  return (u32CurrentFeatures() & MODEL_FEATURE_INTERNATIONAL_1) && u32InternationalChoice() == 1 ? TRUE : FALSE;
}

BOOLEAN MODEL_bInternationalModel2() {
  const U32 u = u32CurrentFeatures();
  if (u & MODEL_FEATURE_INTERNATIONAL_2) return TRUE;
  return (u & MODEL_FEATURE_INTERNATIONAL_1) && u32InternationalChoice() == 2 ? TRUE : FALSE;
}

BOOLEAN MODEL_bInternationalModel3() { return bHas(MODEL_FEATURE_INTERNATIONAL_3); }
BOOLEAN MODEL_bInternationalModel4() { return bHas(MODEL_FEATURE_INTERNATIONAL_4); }

BOOLEAN MODEL_bDomesticModel() {
  constexpr U32 ANY_INTERNATIONAL = MODEL_FEATURE_INTERNATIONAL_1 | MODEL_FEATURE_INTERNATIONAL_2 |
                                    MODEL_FEATURE_INTERNATIONAL_3 | MODEL_FEATURE_INTERNATIONAL_4;
  return (u32CurrentFeatures() & ANY_INTERNATIONAL) == 0 ? TRUE : FALSE;
}

BOOLEAN MODEL_bDisplay160x240() { return bHas(MODEL_FEATURE_DISPLAY_160X240); }
BOOLEAN MODEL_bDisplay240x240() { return bHas(MODEL_FEATURE_DISPLAY_240X240); }
BOOLEAN MODEL_bDisplay240x320() { return bHas(MODEL_FEATURE_DISPLAY_240X320); }
BOOLEAN MODEL_bIsColor() { return bHas(MODEL_FEATURE_COLOR); }
BOOLEAN MODEL_bSupportsCartography() { return bHas(MODEL_FEATURE_CARTOGRAPHY); }
BOOLEAN MODEL_bFishFinderSeries() { return bHas(MODEL_FEATURE_FISH_FINDER_SERIES); }
BOOLEAN MODEL_bIsPlumbscope() { return bHas(MODEL_FEATURE_PLUMBSCOPE); }
