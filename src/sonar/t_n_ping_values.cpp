// Checks of the sonar control values another unit sends: each row of the
// control translate table takes what its menu offers, in the unit's internal
// units (depths in metres): the listed choices, a whole-number range, a
// depth range, or the keys of the side-looking frequencies. The rotating
// sonar's controls have no menu on this unit and nothing here reads them:
// any value is kept as it came. A pure function of constant tables.
#include <cmath>
#include <cstring>
#include <span>

#include "generated/keys/g_keys_sonar.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_ping_net.h"
#include "ui/u_convert.h"

namespace {

enum class RULE : U8 { CHOICE, RANGE, DEPTH };

struct CONTROL_RULE {
  FOURCHARID fcidUI;
  RULE eRule;
  std::span<const U32> choices;  // CHOICE
  U32 u32Low, u32High;           // RANGE
  float fLow, fHigh;             // DEPTH, metres
};

constexpr U32 BEAM_CHOICES[] = {BEAM_LF, BEAM_200, BEAM_IMAGING_LEFT, BEAM_COMPOSITE_DOWN};
constexpr U32 NOISE_FILTER_CHOICES[] = {0, 25, 50, 75, 100, 125};
constexpr U32 DEPTH_UNIT_CHOICES[] = {U_METRES, U_FEET, U_FATHOMS};
constexpr U32 SIDE_FREQUENCY_CHOICES[] = {KEY_SSF3, KEY_SSF4, KEY_SSF5};

// The largest value of the menus' limits in feet, metres and fathoms.
constexpr float SIDE_RANGE_MAX_METRES = 120.0f;    // 360 ft, 120 m, 60 fa
constexpr float LOWER_RANGE_MAX_METRES = 1000.0f;  // 3280 ft, 1000 m, 545 fa
constexpr float DEPTH_ALARM_MAX_METRES = 91.44f;   // 100 ft, 30 m, 50 fa
constexpr float DEPTH_OFFSET_MAX_METRES = 7.3152f; // 10 ft, 3 m, 4 fa
// A depth converted back from a menu's unit may land a hair beyond its limit.
constexpr float DEPTH_SLACK_METRES = 0.001f;

constexpr CONTROL_RULE Choice(const char (&ui)[5], std::span<const U32> c) {
  return {MAKE_FCID(ui), RULE::CHOICE, c, 0, 0, 0.0f, 0.0f};
}
constexpr CONTROL_RULE Range(const char (&ui)[5], U32 lo, U32 hi) {
  return {MAKE_FCID(ui), RULE::RANGE, {}, lo, hi, 0.0f, 0.0f};
}
constexpr CONTROL_RULE Depth(const char (&ui)[5], float lo, float hi) {
  return {MAKE_FCID(ui), RULE::DEPTH, {}, 0, 0, lo, hi};
}

// Rows of the translate table with a menu here; the others take any value.
constexpr CONTROL_RULE s_aRules[] = {
    Depth("YSSR", 0.0f, SIDE_RANGE_MAX_METRES),
    Depth("YSLD", 0.0f, LOWER_RANGE_MAX_METRES),
    Choice("YSSV", BEAM_CHOICES),
    Choice("YSNF", NOISE_FILTER_CHOICES),
    Choice("YSNU", NOISE_FILTER_CHOICES),
    Depth("YSMD", 0.0f, LOWER_RANGE_MAX_METRES),
    Range("YSWA", 0, 2),  // fresh, salt deep, salt shallow
    Range("YTVG", 0, 1),
    Depth("YSDA", 0.0f, DEPTH_ALARM_MAX_METRES),
    Range("YSFA", 0, 3),  // off and three fish sizes
    Range("YSFI", 0, 1),
    Range("YSFS", 0, 10),
    Choice("YUDP", DEPTH_UNIT_CHOICES),
    Depth("YDPO", -DEPTH_OFFSET_MAX_METRES, DEPTH_OFFSET_MAX_METRES),
    Choice("YSSF", SIDE_FREQUENCY_CHOICES),
    Range("YJIG", 0, 1),
};

bool bAcceptable(const CONTROL_RULE& r, U32 u32Value) {
  switch (r.eRule) {
    case RULE::CHOICE:
      for (U32 c : r.choices)
        if (c == u32Value) return true;
      return false;
    case RULE::RANGE:
      return u32Value >= r.u32Low && u32Value <= r.u32High;
    case RULE::DEPTH: {
      float f;
      memcpy(&f, &u32Value, sizeof f);
      return std::isfinite(f) && f >= r.fLow - DEPTH_SLACK_METRES && f <= r.fHigh + DEPTH_SLACK_METRES;
    }
  }
  return false;
}

}  // namespace

BOOLEAN T_N_PING_bControlValueAcceptable(FOURCHARID fcid, U32 u32Value) {
  const FCID_TRANSLATE_TYPE* pRow = T_N_PING_pFindControl(fcid);
  if (pRow == nullptr) return FALSE;
  for (const CONTROL_RULE& r : s_aRules)
    if (r.fcidUI == pRow->fcidUIControl) return bAcceptable(r, u32Value) ? TRUE : FALSE;
  return TRUE;
}
