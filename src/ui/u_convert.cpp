// Unit conversion tables. Written once by U_CONVERT_vInitialiseConversionUtility
// before the tasks start, read without a lock from any task afterwards (per
// frame and per ping). Factors are single-precision values widened to double;
// the arithmetic is double.
#include "u_convert.h"

#include <array>

namespace {

std::array<CONVERT_FACTOR, NUMBER_OF_UNIT_TYPES> s_ConvertFactors{};
std::array<UNIT_TYPE, NUMBER_OF_DATA_TYPES> s_InternalUnits{};

// Units marked "no entry" keep multiplier 0: nothing converts into or out of
// them here (magnetic headings, times and positions are formatted elsewhere).
constexpr std::array<CONVERT_FACTOR, NUMBER_OF_UNIT_TYPES> s_FactorTable = {{
    {1.0f, 0.0f},           // U_NONE
    {1.0f, 0.0f},           // U_MPS
    {1609.3472f, 0.0f},     // U_STAT_MILES
    {1852.0f, 0.0f},        // U_NAUT_MILES
    {1000.0f, 0.0f},        // U_KM
    {0.5144456f, 0.0f},     // U_KNOTS
    {0.44704f, 0.0f},       // U_MPH
    {0.2777778f, 0.0f},     // U_KPH
    {0.0f, 0.0f},           // U_LATLON
    {0.0f, 0.0f},           // U_INCH
    {1.0f, 0.0f},           // U_METRES
    {0.3048f, 0.0f},        // U_FEET
    {1.8288037f, 0.0f},     // U_FATHOMS
    {0.0f, 0.0f},           // U_SECONDS
    {0.0f, 0.0f},           // U_MINUTES
    {33.8639f, 0.0f},       // U_INCHESHG
    {1.33322f, 0.0f},       // U_MMHG
    {1.0f, 0.0f},           // U_MILLIBAR
    {1.0f, 0.0f},           // U_HECTOPASCALS
    {0.0037854118f, 0.0f},  // U_USGALLONS
    {0.004546092f, 0.0f},   // U_UKGALLONS
    {0.001f, 0.0f},         // U_LITRES
    {1.0f, 0.0f},           // U_M3
    {0.0f, 0.0f},           // U_PPMO2
    {0.0f, 0.0f},           // U_MOLPERM3
    {1.0f, 0.0f},           // U_VOLTS
    {1.0f, 0.0f},           // U_AMPERES
    {0.001f, 0.0f},         // U_MILLIAMPERES
    {1.0f, 0.0f},           // U_CELSIUS
    {0.5555556f, -17.777779f},  // U_FAHRENHEIT
    {1.0f, 0.0f},           // U_DEG_TRUE
    {0.0f, 0.0f},           // U_DEG_MAGNETIC
    {1852.0f, 0.0f},        // U_NAUT_MILES_FT
    {1852.0f, 0.0f},        // U_NAUT_MILES_M
    {1.0f, 0.0f},           // U_DEG_GEOMETRIC
    {68.94757f, 0.0f},      // U_PSI
    {10.0f, 0.0f},          // U_KPA
}};
static_assert(s_FactorTable.size() == 37);

struct INTERNAL_UNIT {
  DATA_TYPE eType;
  UNIT_TYPE eUnit;
};
// Every data type not listed has no unit (U_NONE).
constexpr INTERNAL_UNIT s_InternalTable[] = {
    {D_TEMPERATURE, U_CELSIUS},   {D_SPEED, U_MPS},           {D_DISTANCE, U_METRES},
    {D_DEPTH, U_METRES},          {D_ALTITUDE, U_METRES},     {D_HEADING, U_DEG_TRUE},
    {D_PRESSURE, U_HECTOPASCALS}, {D_VOLUME, U_M3},           {D_VOLTAGE, U_VOLTS},
    {D_CURRENT, U_AMPERES},       {D_ELEVATION_ANGLE, U_DEG_GEOMETRIC},
};

bool ValidUnit(UNIT_TYPE u) { return u >= 0 && u < NUMBER_OF_UNIT_TYPES; }

// (offset(a) - offset(b) + v * mult(a)) / mult(b); a unit without an entry
// leaves the value unchanged rather than dividing by its zero multiplier.
double dGenericConvert(double dValue, UNIT_TYPE From, UNIT_TYPE To) {
  if (!ValidUnit(From) || !ValidUnit(To)) return dValue;
  const CONVERT_FACTOR& a = s_ConvertFactors[static_cast<size_t>(From)];
  const CONVERT_FACTOR& b = s_ConvertFactors[static_cast<size_t>(To)];
  if (a.fMultiplier == 0.0f || b.fMultiplier == 0.0f) return dValue;
  return (static_cast<double>(a.fOffset) - static_cast<double>(b.fOffset) +
          dValue * static_cast<double>(a.fMultiplier)) /
         static_cast<double>(b.fMultiplier);
}

}  // namespace

void U_CONVERT_vInitialiseConversionUtility() {
  s_ConvertFactors = s_FactorTable;
  s_InternalUnits.fill(U_NONE);
  for (const INTERNAL_UNIT& e : s_InternalTable) s_InternalUnits[static_cast<size_t>(e.eType)] = e.eUnit;
}

UNIT_TYPE U_CONVERT_eInternalUnit(DATA_TYPE DataType) {
  if (DataType < 0 || DataType >= NUMBER_OF_DATA_TYPES) return U_NONE;
  return s_InternalUnits[static_cast<size_t>(DataType)];
}

double dConvertFromInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE ToUnits) {
  const UNIT_TYPE i = U_CONVERT_eInternalUnit(DataType);
  if (ToUnits == i) return dValue;
  return dGenericConvert(dValue, i, ToUnits);
}

double dConvertToInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE FromUnits) {
  const UNIT_TYPE i = U_CONVERT_eInternalUnit(DataType);
  if (FromUnits == i) return dValue;
  return dGenericConvert(dValue, FromUnits, i);
}
