// STAND-IN unit conversion: the speed rows of the conversion table.
#include "u_convert_standin.h"

namespace {
struct SPEED_UNIT {
  S32 s32Unit;
  float fMultiplier;  // metres per second in one unit
};
constexpr SPEED_UNIT s_aSpeedUnits[] = {{1, 1.0f}, {5, 0.5144456f}, {6, 0.44704f}, {7, 0.2777778f}};
}  // namespace

double dConvertToInternal(double dValue, DATA_TYPE kind, UNIT_TYPE eFromUnits) {
  if (kind != D_SPEED) return dValue;
  for (const SPEED_UNIT& u : s_aSpeedUnits)
    if (u.s32Unit == static_cast<S32>(eFromUnits)) return dValue * u.fMultiplier;
  return dValue;
}
