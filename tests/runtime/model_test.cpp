// Model table predicates with SMDL unset and set, and the international choice.
#include <gtest/gtest.h>

#include <string>

#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_database.h"
#include "runtime/model.h"

namespace {


struct FLAGS {
  BOOLEAN bIntl1, bIntl2, bIntl3, bIntl4, bDomestic, b160, b240, b320, bColor, bCharts, bFishFinder, bPlumb;
  bool operator==(const FLAGS&) const = default;
};

FLAGS sNow() {
  return {MODEL_bInternationalModel1(), MODEL_bInternationalModel2(), MODEL_bInternationalModel3(),
          MODEL_bInternationalModel4(), MODEL_bDomesticModel(),       MODEL_bDisplay160x240(),
          MODEL_bDisplay240x240(),      MODEL_bDisplay240x320(),      MODEL_bIsColor(),
          MODEL_bSupportsCartography(), MODEL_bFishFinderSeries(),    MODEL_bIsPlumbscope()};
}

// The first placeholder row with exactly these feature bits.
MODEL_TYPE eModelWith(U32 u32Features) {
  for (MODEL_TYPE e = 1000; e < 1425; ++e) {
    const MODEL_FEATURES* p = MODEL_psFindModel(e);
    if (p != nullptr && p->u32Features == u32Features) return e;
  }
  return 0;
}

}  // namespace

TEST(Model, ServedModelsAndCodes) {
  EXPECT_TRUE(MODEL_bRegisterModel(338));
  EXPECT_TRUE(MODEL_bRegisterModel(339));
  EXPECT_FALSE(MODEL_bRegisterModel(337));
  EXPECT_FALSE(MODEL_bRegisterModel(0));
  EXPECT_STREQ(MODEL_pcFetchModelText(339), "TV339");
  EXPECT_STREQ(MODEL_pcFetchModelText(338), "TV338");
  EXPECT_STREQ(MODEL_pcFetchModelText(0), "     ");
  EXPECT_STREQ(MODEL_pcFetchModelText(77), "     ");
  EXPECT_EQ(std::string(MODEL_pcFetchModelText(1000)).size(), 5u);
}

TEST(Model, PredicatesFollowSmdlAndSimt) {
  const FLAGS f339 = {FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, TRUE, TRUE};
  const FLAGS f338 = {FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, TRUE, FALSE};
  const FLAGS fNone = {FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE};
  EXPECT_EQ(sNow(), f339);  // SMDL unset: model 339

  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SMDL, 338, P_NORMAL));
  EXPECT_EQ(sNow(), f338);
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SMDL, 12345, P_NORMAL));  // not in the table
  EXPECT_EQ(sNow(), fNone);

  const U32 u32Served = MODEL_FEATURE_COLOR | MODEL_FEATURE_CARTOGRAPHY | MODEL_FEATURE_FISH_FINDER_SERIES;
  const MODEL_TYPE eIntl1 = eModelWith(MODEL_FEATURE_INTERNATIONAL_1 | u32Served);
  const MODEL_TYPE eIntl2 = eModelWith(MODEL_FEATURE_INTERNATIONAL_2 | u32Served);
  const MODEL_TYPE eIntl3 = eModelWith(MODEL_FEATURE_INTERNATIONAL_3 | u32Served);
  const MODEL_TYPE eSmall = eModelWith(MODEL_FEATURE_DISPLAY_160X240 | MODEL_FEATURE_FISH_FINDER_SERIES);
  ASSERT_NE(eIntl1 * eIntl2 * eIntl3 * eSmall, 0u);

  struct Case {
    MODEL_TYPE eModel;
    int nSimt;  // -1: unset
    BOOLEAN bIntl1, bIntl2, bIntl3, bDomestic, b160;
  };
  const Case aCases[] = {
      {eIntl1, -1, TRUE, FALSE, FALSE, FALSE, FALSE}, {eIntl1, 1, TRUE, FALSE, FALSE, FALSE, FALSE},
      {eIntl1, 2, FALSE, TRUE, FALSE, FALSE, FALSE},  {eIntl1, 3, FALSE, FALSE, FALSE, FALSE, FALSE},
      {eIntl2, 1, FALSE, TRUE, FALSE, FALSE, FALSE},  {eIntl3, 1, FALSE, FALSE, TRUE, FALSE, FALSE},
      {eSmall, 2, FALSE, FALSE, FALSE, TRUE, TRUE},
  };
  for (const Case& c : aCases) {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SMDL, c.eModel, P_NORMAL));
    if (c.nSimt < 0) H_DATABASE_vDeleteEntry(KEY_SIMT);
    else ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SIMT, static_cast<U32>(c.nSimt), P_NORMAL));
    const FLAGS f = sNow();
    EXPECT_EQ(f.bIntl1, c.bIntl1) << c.eModel << "/" << c.nSimt;
    EXPECT_EQ(f.bIntl2, c.bIntl2) << c.eModel << "/" << c.nSimt;
    EXPECT_EQ(f.bIntl3, c.bIntl3) << c.eModel << "/" << c.nSimt;
    EXPECT_EQ(f.bDomestic, c.bDomestic) << c.eModel << "/" << c.nSimt;
    EXPECT_EQ(f.b160, c.b160) << c.eModel << "/" << c.nSimt;
  }
}

namespace {

// Units settings keep only the choices a domestic model offers; an
// international model keeps whatever is stored.
TEST(Model, DomesticModelsReplaceUnitsOutsideTheirChoices) {
  H_DATABASE_vInit();
  const UNIT_TYPE aValid[] = {static_cast<UNIT_TYPE>(3), static_cast<UNIT_TYPE>(5)};
  const UNIT_TYPE eDefault = aValid[0];
  struct CASE {
    bool bSet;
    U32 u32Stored;
    U32 u32Expected;
  };
  const CASE aDomestic[] = {{false, 0, 3}, {true, 5, 5}, {true, 3, 3}, {true, 9, 3}};
  for (const CASE& c : aDomestic) {
    H_DATABASE_vDeleteEntry(KEY_YUDP);
    if (c.bSet) {
      ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_YUDP, c.u32Stored, P_NORMAL));
    }
    H_DATABASE_vCheckForValidUnits(KEY_YUDP, aValid, 2, eDefault);
    U32 u32 = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_YUDP, &u32));
    EXPECT_EQ(u32, c.u32Expected) << c.u32Stored;
  }
  const MODEL_TYPE eIntl = eModelWith(MODEL_FEATURE_INTERNATIONAL_1 | MODEL_FEATURE_COLOR | MODEL_FEATURE_CARTOGRAPHY |
                                      MODEL_FEATURE_FISH_FINDER_SERIES);
  ASSERT_NE(eIntl, 0u);
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SMDL, eIntl, P_NORMAL));
  ASSERT_FALSE(MODEL_bDomesticModel());
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_YUDP, 9, P_NORMAL));
  H_DATABASE_vCheckForValidUnits(KEY_YUDP, aValid, 2, eDefault);
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_YUDP, &u32));
  EXPECT_EQ(u32, 9u);
}

}  // namespace
