// Unit conversion between the internal unit of each kind of value (metres,
// metres per second, degrees Celsius, hectopascals...) and the display units
// the user chooses. One linear rule, one table of factors and offsets built
// once before the tasks start and only read afterwards.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"

enum UNIT_TYPE : S32 {
  U_NONE = 0,
  U_MPS = 1,
  U_STAT_MILES = 2,
  U_NAUT_MILES = 3,
  U_KM = 4,
  U_KNOTS = 5,
  U_MPH = 6,
  U_KPH = 7,
  U_LATLON = 8,
  U_INCH = 9,
  U_METRES = 10,
  U_FEET = 11,
  U_FATHOMS = 12,
  U_SECONDS = 13,
  U_MINUTES = 14,
  U_INCHESHG = 15,
  U_MMHG = 16,
  U_MILLIBAR = 17,
  U_HECTOPASCALS = 18,
  U_USGALLONS = 19,
  U_UKGALLONS = 20,
  U_LITRES = 21,
  U_M3 = 22,
  U_PPMO2 = 23,
  U_MOLPERM3 = 24,
  U_VOLTS = 25,
  U_AMPERES = 26,
  U_MILLIAMPERES = 27,
  U_CELSIUS = 28,
  U_FAHRENHEIT = 29,
  U_DEG_TRUE = 30,
  U_DEG_MAGNETIC = 31,
  U_NAUT_MILES_FT = 32,
  U_NAUT_MILES_M = 33,
  U_DEG_GEOMETRIC = 34,
  U_PSI = 35,
  U_KPA = 36,
  NUMBER_OF_UNIT_TYPES = 37
};

// A value v in a unit is v * fMultiplier + fOffset internal units.
typedef struct tag_CONVERT_FACTOR {
  float fMultiplier;
  float fOffset;
} CONVERT_FACTOR;

// Builds the tables; Main calls it once before any task runs.
void U_CONVERT_vInitialiseConversionUtility();

// The internal value of DataType expressed in ToUnits (unchanged, bit for bit,
// when ToUnits is the internal unit).
[[nodiscard]] double dConvertFromInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE ToUnits);
// A value in FromUnits expressed in the internal unit of DataType.
[[nodiscard]] double dConvertToInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE FromUnits);
// The internal unit of a kind of value (U_NONE for an unknown kind).
[[nodiscard]] UNIT_TYPE U_CONVERT_eInternalUnit(DATA_TYPE DataType);
