// Range tables of the radar: the 17 ranges and their range rings, the ranges
// each antenna model offers, the radar view's scale at a range, the zoom keys'
// stepping through the model's ranges, and the bodies of the radar messages
// between master and clients. Pure functions and constants; any task.
#include "radar/u_radar.h"

#include <cmath>
#include <cstring>

#include "chartlib/nv_conv.h"
#include "runtime/h_memory.h"
#include "ui/u_keyboard.h"

namespace {

constexpr float s_RadarRangeInNMTable[RADAR_NUM_RANGES] = {0.125f, 0.25f, 0.5f, 0.75f, 1.0f,  1.5f,  2.0f,  3.0f, 4.0f,
                                                           6.0f,   8.0f,  12.0f, 16.0f, 24.0f, 32.0f, 36.0f, 48.0f};
constexpr U8 s_au8NumberOfRangeRings[RADAR_NUM_RANGES] = {2, 2, 2, 3, 4, 6, 8, 6, 8, 6, 8, 6, 8, 6, 8, 6, 8};

constexpr U32 MODEL_ALL_RANGES = 10;
constexpr U32 MODEL_TO_36NM = 14;

// The setting-change record on the wire: command, key, value, validity, 16 bytes.
constexpr U32 SETTING_WIRE_SIZE = 16;

const G_DATA_TYPE DT_CMD_ID_ENUM = DATATYPE_Descriptor("DT_CMD_ID", G_DF_ENUM, 4, nullptr, 0, G_DU_NONE, 4);
// The value travels as its 32 bits; the rest of the host's wider slot stays home.
const G_DATA_TYPE DT_VALUE_PAD = DATATYPE_Excluded("DT_RADAR_VALUE_PAD", sizeof(DB_DATA_TYPE) - sizeof(U32));
const G_DATA_TYPE* const DT_RADAR_SETTING_CHANGE_MEMBERS[] = {&DT_CMD_ID_ENUM, &DT_UNSIGNED32, &DT_UNSIGNED32,
                                                              &DT_VALUE_PAD,   &DT_BOOLEAN,    nullptr};
const G_DATA_TYPE* const DT_RADAR_REQUEST_DATA_MEMBERS[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};

static_assert(offsetof(RADAR_SETTING_CHANGE, dbValue) == 8 && offsetof(RADAR_SETTING_CHANGE, bValid) == 16,
              "the descriptor walks the value's low word, then skips the rest of the slot");
static_assert(sizeof(RADAR_REQUEST_DATA) == 8);

void vPut32(U8* p, U32 u32) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<U8>(u32 >> (8 * i));
}
U32 u32Get(const U8* p) { return static_cast<U32>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<U32>(p[3]) << 24); }

// Index 1..N-1 of the model's list whose range is exactly fRange, or 0.
U32 u32FindAbove0(float fRange, U32 u32Offered) {
  for (U32 k = 1; k < u32Offered; ++k)
    if (s_RadarRangeInNMTable[k] == fRange) return k;
  return 0;
}

}  // namespace

const G_DATA_TYPE DT_RADAR_SETTING_CHANGE =
    DATATYPE_Struct("DT_RADAR_SETTING_CHANGE", sizeof(RADAR_SETTING_CHANGE), DT_RADAR_SETTING_CHANGE_MEMBERS);
const G_DATA_TYPE DT_RADAR_REQUEST_DATA =
    DATATYPE_Struct("DT_RADAR_REQUEST_DATA", sizeof(RADAR_REQUEST_DATA), DT_RADAR_REQUEST_DATA_MEMBERS);

float U_RADAR_fConvertIdxToRange(U32 u32Idx) { return s_RadarRangeInNMTable[u32Idx]; }

U32 U_RADAR_u32NumberOfRangeRings(U32 u32Idx) {
  return u32Idx < RADAR_NUM_RANGES ? s_au8NumberOfRangeRings[u32Idx] : 0u;
}

float U_RADAR_fRingInterval(U32 u32Idx) {
  return u32Idx < RADAR_NUM_RANGES ? s_RadarRangeInNMTable[u32Idx] / s_au8NumberOfRangeRings[u32Idx] : 0.0f;
}

U32 U_RADAR_u32MaxOperationalRange(U32 u32Model) {
  if (u32Model == MODEL_ALL_RANGES) return 16;
  if (u32Model == MODEL_TO_36NM) return 15;
  return 13;
}

std::span<const float> U_RADAR_aModelRanges(U32 u32Model) {
  return {s_RadarRangeInNMTable, U_RADAR_u32MaxOperationalRange(u32Model) + 1};
}

float U_RADAR_fPixelsPerMetre(double dLatitude, double dLongitude, float fRangeInNM) {
  // One nautical mile is one minute of latitude.
  const POSITION here{dLatitude, dLongitude};
  const POSITION north{dLatitude + static_cast<double>(fRangeInNM) / 60.0, dLongitude};
  POINT a{}, b{};
  // A point off the chart's grid (beyond 80 degrees) has no northing to measure.
  if (nv_DegrToMeter(&here, &a) != NV_OK || nv_DegrToMeter(&north, &b) != NV_OK) return 0.0f;
  const S64 s64Span = static_cast<S64>(a.y) - static_cast<S64>(b.y);
  if (s64Span == 0) return 0.0f;
  return RADAR_RANGE_PIXELS / static_cast<float>(s64Span < 0 ? -s64Span : s64Span);
}

RADAR_ZOOM U_RADAR_eZoomRange(U32 u32Key, float fRangeInNM, U32 u32Model, float* pfNew) {
  const U32 u32Longest = U_RADAR_u32MaxOperationalRange(u32Model);
  const U32 u32Offered = u32Longest + 1;
  const float fShortest = s_RadarRangeInNMTable[0];
  if (u32Key == KEYMASK_ZOOM_IN) {
    if (!(fRangeInNM > fShortest)) return RADAR_ZOOM::REFUSED;
    const U32 k = u32FindAbove0(fRangeInNM, u32Offered);
    if (k == 0) return RADAR_ZOOM::UNCHANGED;
    *pfNew = s_RadarRangeInNMTable[k - 1];
    return RADAR_ZOOM::CHANGED;
  }
  if (u32Key == KEYMASK_ZOOM_OUT) {
    if (!(fRangeInNM < s_RadarRangeInNMTable[u32Longest])) return RADAR_ZOOM::REFUSED;
    if (fRangeInNM == fShortest) {
      *pfNew = s_RadarRangeInNMTable[1];
      return RADAR_ZOOM::CHANGED;
    }
    const U32 k = u32FindAbove0(fRangeInNM, u32Offered);
    if (k == 0 || k >= u32Longest) return RADAR_ZOOM::UNCHANGED;
    *pfNew = s_RadarRangeInNMTable[k + 1];
    return RADAR_ZOOM::CHANGED;
  }
  return RADAR_ZOOM::REFUSED;
}

void U_RADAR_vSerializeSettingMessage(const RADAR_SETTING_CHANGE* pMsg, void** ppvSerialized, U32* pu32Len) {
  auto* pu8 = static_cast<U8*>(H_MEMORY_pvMalloc(SETTING_WIRE_SIZE));
  memset(pu8, 0, SETTING_WIRE_SIZE);
  vPut32(pu8, static_cast<U32>(pMsg->Cmd));
  vPut32(pu8 + 4, pMsg->FourCharId);
  vPut32(pu8 + 8, pMsg->dbValue.u32Val);
  pu8[12] = pMsg->bValid;
  *ppvSerialized = pu8;
  *pu32Len = SETTING_WIRE_SIZE;
}

void U_RADAR_vDeSerializeSettingMessage(RADAR_SETTING_CHANGE* pMsg, const void* pvSerialized) {
  const auto* pu8 = static_cast<const U8*>(pvSerialized);
  *pMsg = {};
  pMsg->Cmd = static_cast<CMD_ID>(u32Get(pu8));
  pMsg->FourCharId = u32Get(pu8 + 4);
  pMsg->dbValue.u32Val = u32Get(pu8 + 8);
  pMsg->bValid = pu8[12];
}
