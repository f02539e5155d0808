// Unit conversion: every unit against its factor and offset, the documented
// values, exact pass-through of internal units, and round trips for every kind
// of value and every unit it may be shown in.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "ui/u_convert.h"

namespace {
class Convert : public ::testing::Test {
 protected:
  void SetUp() override { U_CONVERT_vInitialiseConversionUtility(); }
};
}  // namespace

TEST_F(Convert, DocumentedValues) {
  EXPECT_NEAR(dConvertFromInternal(100.0, D_TEMPERATURE, U_FAHRENHEIT), 212.0, 1e-4);
  EXPECT_NEAR(dConvertToInternal(212.0, D_TEMPERATURE, U_FAHRENHEIT), 100.0, 1e-4);
  EXPECT_NEAR(dConvertFromInternal(10.0, D_DEPTH, U_FEET), 32.808, 1e-3);
  EXPECT_NEAR(dConvertFromInternal(10.0, D_DEPTH, U_FATHOMS), 5.468, 1e-3);
  // The stored knot factor, not 1852 / 3600.
  EXPECT_DOUBLE_EQ(dConvertFromInternal(1.0, D_SPEED, U_KNOTS), 1.0 / static_cast<double>(0.5144456f));
  EXPECT_NEAR(dConvertFromInternal(1.0, D_SPEED, U_KNOTS), 1.94385, 1e-5);
  EXPECT_NEAR(dConvertFromInternal(1013.25, D_PRESSURE, U_KPA), 101.325, 1e-9);
  EXPECT_NEAR(dConvertFromInternal(1852.0, D_DISTANCE, U_NAUT_MILES), 1.0, 1e-12);
  EXPECT_NEAR(dConvertFromInternal(1609.3472, D_DISTANCE, U_STAT_MILES), 1.0, 1e-7);
  EXPECT_NEAR(dConvertToInternal(1.0, D_VOLUME, U_LITRES), 0.001, 1e-9);
  EXPECT_NEAR(dConvertToInternal(1.0, D_PRESSURE, U_PSI), 68.94757, 1e-4);
}

// Every unit of the table, both ways, against its factor and offset: a value
// v shown in unit u is the internal amount v * multiplier + offset, and an
// internal amount a is shown as (a - offset) / multiplier. Internal units pass
// values through; units without an entry leave them alone.
TEST_F(Convert, EveryUnitBothWaysByItsFactorAndOffset) {
  struct Row {
    UNIT_TYPE unit;
    float fMultiplier;  // 0: no entry
    float fOffset;
    DATA_TYPE kind;  // a kind shown in this unit (any kind for a unit without entry)
  };
  const Row rows[] = {
      {U_NONE, 1.0f, 0.0f, D_PERCENT},
      {U_MPS, 1.0f, 0.0f, D_SPEED},
      {U_STAT_MILES, 1609.3472f, 0.0f, D_DISTANCE},
      {U_NAUT_MILES, 1852.0f, 0.0f, D_DISTANCE},
      {U_KM, 1000.0f, 0.0f, D_DISTANCE},
      {U_KNOTS, 0.5144456f, 0.0f, D_SPEED},
      {U_MPH, 0.44704f, 0.0f, D_SPEED},
      {U_KPH, 0.2777778f, 0.0f, D_SPEED},
      {U_LATLON, 0.0f, 0.0f, D_DISTANCE},
      {U_INCH, 0.0f, 0.0f, D_DEPTH},
      {U_METRES, 1.0f, 0.0f, D_DEPTH},
      {U_FEET, 0.3048f, 0.0f, D_DEPTH},
      {U_FATHOMS, 1.8288037f, 0.0f, D_DEPTH},
      {U_SECONDS, 0.0f, 0.0f, D_SPEED},
      {U_MINUTES, 0.0f, 0.0f, D_SPEED},
      {U_INCHESHG, 33.8639f, 0.0f, D_PRESSURE},
      {U_MMHG, 1.33322f, 0.0f, D_PRESSURE},
      {U_MILLIBAR, 1.0f, 0.0f, D_PRESSURE},
      {U_HECTOPASCALS, 1.0f, 0.0f, D_PRESSURE},
      {U_USGALLONS, 0.0037854118f, 0.0f, D_VOLUME},
      {U_UKGALLONS, 0.004546092f, 0.0f, D_VOLUME},
      {U_LITRES, 0.001f, 0.0f, D_VOLUME},
      {U_M3, 1.0f, 0.0f, D_VOLUME},
      {U_PPMO2, 0.0f, 0.0f, D_VOLUME},
      {U_MOLPERM3, 0.0f, 0.0f, D_VOLUME},
      {U_VOLTS, 1.0f, 0.0f, D_VOLTAGE},
      {U_AMPERES, 1.0f, 0.0f, D_CURRENT},
      {U_MILLIAMPERES, 0.001f, 0.0f, D_CURRENT},
      {U_CELSIUS, 1.0f, 0.0f, D_TEMPERATURE},
      {U_FAHRENHEIT, 0.5555556f, -17.777779f, D_TEMPERATURE},
      {U_DEG_TRUE, 1.0f, 0.0f, D_HEADING},
      {U_DEG_MAGNETIC, 0.0f, 0.0f, D_HEADING},
      {U_NAUT_MILES_FT, 1852.0f, 0.0f, D_DISTANCE},
      {U_NAUT_MILES_M, 1852.0f, 0.0f, D_DISTANCE},
      {U_DEG_GEOMETRIC, 1.0f, 0.0f, D_ELEVATION_ANGLE},
      {U_PSI, 68.94757f, 0.0f, D_PRESSURE},
      {U_KPA, 10.0f, 0.0f, D_PRESSURE},
  };
  static_assert(std::size(rows) == NUMBER_OF_UNIT_TYPES);
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    ASSERT_EQ(static_cast<size_t>(r.unit), i) << "one row per unit, in order";
    for (double v : {-40.0, 0.0, 1.0, 12.25, 1013.25, 98765.4}) {
      SCOPED_TRACE(testing::Message() << "unit " << r.unit << " value " << v);
      const double dShown = dConvertFromInternal(v, r.kind, r.unit);
      const double dInternal = dConvertToInternal(v, r.kind, r.unit);
      if (r.fMultiplier == 0.0f) {
        EXPECT_EQ(dShown, v);
        EXPECT_EQ(dInternal, v);
        continue;
      }
      const double m = r.fMultiplier, o = r.fOffset;
      EXPECT_DOUBLE_EQ(dShown, (v - o) / m);
      EXPECT_DOUBLE_EQ(dInternal, v * m + o);
    }
  }
  // A few readings a user would check by hand.
  EXPECT_NEAR(dConvertToInternal(760.0, D_PRESSURE, U_MMHG), 1013.25, 0.01);
  EXPECT_NEAR(dConvertToInternal(29.92, D_PRESSURE, U_INCHESHG), 1013.2, 0.1);
  EXPECT_NEAR(dConvertFromInternal(26.8224, D_SPEED, U_MPH), 60.0, 1e-4);
  EXPECT_NEAR(dConvertFromInternal(27.777778, D_SPEED, U_KPH), 100.0, 1e-4);
  EXPECT_NEAR(dConvertToInternal(10.0, D_VOLUME, U_USGALLONS), 0.037854118, 1e-8);
  EXPECT_NEAR(dConvertToInternal(10.0, D_VOLUME, U_UKGALLONS), 0.04546092, 1e-8);
  EXPECT_NEAR(dConvertFromInternal(0.25, D_CURRENT, U_MILLIAMPERES), 250.0, 1e-4);
}

TEST_F(Convert, InternalUnitPassesValuesThroughExactly) {
  const double v = 0.1 + 1e-17;  // not representable as a float
  EXPECT_EQ(dConvertFromInternal(v, D_DEPTH, U_METRES), v);
  EXPECT_EQ(dConvertToInternal(v, D_SPEED, U_MPS), v);
  EXPECT_EQ(dConvertFromInternal(v, D_PERCENT, U_NONE), v);
  EXPECT_EQ(dConvertFromInternal(v, D_HEADING, U_DEG_TRUE), v);
  EXPECT_EQ(U_CONVERT_eInternalUnit(D_ALTITUDE), U_METRES);
  EXPECT_EQ(U_CONVERT_eInternalUnit(D_ELEVATION_ANGLE), U_DEG_GEOMETRIC);
  EXPECT_EQ(U_CONVERT_eInternalUnit(D_WAYPOINT), U_NONE);
}

TEST_F(Convert, RoundTripsForEveryKind) {
  struct Kind {
    DATA_TYPE type;
    std::vector<UNIT_TYPE> units;
  };
  const Kind kinds[] = {
      {D_TEMPERATURE, {U_CELSIUS, U_FAHRENHEIT}},
      {D_SPEED, {U_MPS, U_KNOTS, U_MPH, U_KPH}},
      {D_DISTANCE, {U_METRES, U_FEET, U_FATHOMS, U_KM, U_NAUT_MILES, U_STAT_MILES, U_NAUT_MILES_FT, U_NAUT_MILES_M}},
      {D_DEPTH, {U_METRES, U_FEET, U_FATHOMS}},
      {D_ALTITUDE, {U_METRES, U_FEET}},
      {D_PRESSURE, {U_HECTOPASCALS, U_MILLIBAR, U_INCHESHG, U_MMHG, U_PSI, U_KPA}},
      {D_VOLUME, {U_M3, U_LITRES, U_USGALLONS, U_UKGALLONS}},
      {D_VOLTAGE, {U_VOLTS}},
      {D_CURRENT, {U_AMPERES, U_MILLIAMPERES}},
      {D_HEADING, {U_DEG_TRUE}},
      {D_ELEVATION_ANGLE, {U_DEG_GEOMETRIC}},
  };
  for (const Kind& k : kinds) {
    for (UNIT_TYPE u : k.units) {
      for (double v : {-40.0, 0.0, 0.5, 12.25, 1013.25, 98765.4}) {
        const double shown = dConvertFromInternal(v, k.type, u);
        EXPECT_NEAR(dConvertToInternal(shown, k.type, u), v, 1e-9 * std::max(1.0, std::fabs(v)))
            << k.type << " " << u << " " << v;
      }
    }
  }
}

TEST_F(Convert, UnitsWithoutEntryLeaveTheValueAlone) {
  EXPECT_EQ(dConvertFromInternal(12.5, D_HEADING, U_DEG_MAGNETIC), 12.5);
  EXPECT_EQ(dConvertToInternal(12.5, D_TIME, U_MINUTES), 12.5);
  EXPECT_EQ(dConvertFromInternal(12.5, D_DISTANCE, U_LATLON), 12.5);
}
