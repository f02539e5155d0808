// Range tables every radar module shares: the 17 ranges by index, the range
// rings drawn at each, the ranges each antenna model offers, the radar view's
// screen scale at a range, the stepping of the range by the zoom keys, and
// the body descriptors of the radar setting-change and data-request messages.
// Pure functions and constant tables, callable from any task.
#pragma once

#include <span>

#include "generated/g_cmd_id.h"
#include "runtime/datatype.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

constexpr U32 RADAR_NUM_RANGES = 17;
// Pixels the radar's range spans from the centre of the radar picture.
constexpr float RADAR_RANGE_PIXELS = 240.0f;

// Range in nautical miles of index 0..16; the caller keeps the index in range.
[[nodiscard]] float U_RADAR_fConvertIdxToRange(U32 u32Idx);
// Range rings drawn at index 0..16 (0 beyond), and their interval in NM.
[[nodiscard]] U32 U_RADAR_u32NumberOfRangeRings(U32 u32Idx);
[[nodiscard]] float U_RADAR_fRingInterval(U32 u32Idx);
// Index of the longest range the antenna model offers: 16 for model 10, 15
// for model 14, 13 for any other.
[[nodiscard]] U32 U_RADAR_u32MaxOperationalRange(U32 u32Model);
// The ranges (NM) the model offers, shortest first.
[[nodiscard]] std::span<const float> U_RADAR_aModelRanges(U32 u32Model);

// Screen scale in pixels per Mercator metre: 240 pixels over the northing of
// the range (NM, minutes of latitude) at the position; 0 where that span is 0
// or reaches beyond the chart's grid (80 degrees of latitude).
[[nodiscard]] float U_RADAR_fPixelsPerMetre(double dLatitude, double dLongitude, float fRangeInNM);

// Result of a zoom key on the radar view.
enum class RADAR_ZOOM : U8 {
  REFUSED,    // bad click, nothing written
  UNCHANGED,  // good click; the range is none of the model's list
  CHANGED,    // good click; *pfNew is the range to write
};
// Steps the range (NM) with key 32 (shorter) or 64 (longer) on a radar of the model.
[[nodiscard]] RADAR_ZOOM U_RADAR_eZoomRange(U32 u32Key, float fRangeInNM, U32 u32Model, float* pfNew);

// ---- messages between master and clients ----

// A radar setting changed on one unit, for the others.
struct RADAR_SETTING_CHANGE {
  CMD_ID Cmd;
  FOURCHARID FourCharId;
  DB_DATA_TYPE dbValue;  // its 32-bit value travels
  BOOLEAN bValid;
};
// A client's registration (registerFlag 1) or withdrawal for the radar data.
struct RADAR_REQUEST_DATA {
  U32 registerFlag;
  U32 u32MacAddress;
};
extern const G_DATA_TYPE DT_RADAR_SETTING_CHANGE;
extern const G_DATA_TYPE DT_RADAR_REQUEST_DATA;

// Copies of the record's 16 wire bytes: into a new pool block (the caller frees
// it, *pu32Len = 16), and back from 16 received bytes.
void U_RADAR_vSerializeSettingMessage(const RADAR_SETTING_CHANGE* pMsg, void** ppvSerialized, U32* pu32Len);
void U_RADAR_vDeSerializeSettingMessage(RADAR_SETTING_CHANGE* pMsg, const void* pvSerialized);
