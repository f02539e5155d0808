// Fish scan, sizing tables and the merge of target lists. The scan walks the
// ping once between the zero gap below the surface ring-down and the zero gap
// above the bottom echo, opening an echo at every rise steeper than the
// minimum slope of its depth; a symmetric echo of a fish's peak and length
// becomes a candidate. The candidate list is static and rebuilt per ping
// under RES_FISHID.
#include "s_fishid.h"

#include <algorithm>

#include "generated/g_mutexes.h"
#include "platform/u_reset.h"
#include "runtime/l_mutex.h"
#include "runtime/runtime_error.h"
#include "sonar_view/s_transducer.h"

// Max peak; then Small/Medium/Large for sensitivities 0 to 10.
// clang-format off
constinit const FISH_SIZING_TABLE FishThresholdTable50kHzFresh = {
    175,
    {{72, 80, 88}, {66, 74, 82}, {61, 69, 77}, {55, 63, 71}, {50, 58, 66}, {45, 53, 61}, {39, 47, 55}, {34, 42, 50},
     {28, 36, 44}, {23, 31, 39}, {18, 26, 34}}};
constinit const FISH_SIZING_TABLE FishThresholdTable50kHzSalt = {
    208,
    {{120, 128, 136}, {109, 117, 125}, {99, 107, 115}, {89, 97, 105}, {79, 87, 95}, {69, 77, 85}, {58, 66, 74},
     {48, 56, 64}, {38, 46, 54}, {28, 36, 44}, {18, 26, 34}}};
constinit const FISH_SIZING_TABLE FishThresholdTable83kHzFreshQVII = {
    157,
    {{72, 79, 88}, {66, 74, 82}, {61, 69, 77}, {55, 63, 71}, {50, 58, 66}, {45, 53, 61}, {39, 47, 55}, {34, 42, 50},
     {28, 36, 44}, {23, 31, 39}, {18, 26, 34}}};
constinit const FISH_SIZING_TABLE FishThresholdTable83kHzSaltQVII = {
    178,
    {{109, 117, 125}, {99, 107, 115}, {89, 97, 105}, {79, 87, 95}, {69, 77, 85}, {58, 66, 74}, {48, 56, 64},
     {38, 46, 54}, {28, 36, 44}, {17, 25, 33}, {7, 15, 23}}};
constinit const FISH_SIZING_TABLE FishThresholdTable83kHzFresh = {
    175,
    {{82, 89, 98}, {77, 84, 93}, {72, 79, 88}, {66, 74, 82}, {61, 69, 77}, {55, 63, 71}, {50, 58, 66}, {45, 53, 61},
     {39, 47, 55}, {34, 42, 50}, {28, 36, 44}}};
constinit const FISH_SIZING_TABLE FishThresholdTable83kHzSalt = {
    208,
    {{130, 138, 146}, {120, 128, 136}, {109, 117, 125}, {99, 107, 115}, {89, 97, 105}, {79, 87, 95}, {69, 77, 85},
     {58, 66, 74}, {48, 56, 64}, {38, 46, 54}, {28, 36, 44}}};
constinit const FISH_SIZING_TABLE FishThresholdTable200kHzFreshQVII = {
    166,
    {{106, 122, 138}, {102, 118, 134}, {98, 114, 130}, {90, 106, 122}, {82, 98, 114}, {74, 90, 106}, {66, 82, 98},
     {60, 76, 92}, {56, 72, 88}, {50, 66, 82}, {44, 60, 76}}};
constinit const FISH_SIZING_TABLE FishThresholdTable200kHzSaltQVII = {
    198,
    {{164, 178, 194}, {152, 170, 188}, {140, 158, 178}, {124, 146, 168}, {108, 132, 156}, {92, 118, 144},
     {78, 102, 128}, {66, 88, 110}, {56, 76, 94}, {41, 68, 94}, {28, 55, 83}}};
constinit const FISH_SIZING_TABLE FishThresholdTable200kHzFresh = {
    175,
    {{114, 130, 146}, {110, 126, 142}, {106, 122, 138}, {102, 118, 134}, {98, 114, 130}, {90, 106, 122},
     {82, 98, 114}, {74, 90, 106}, {66, 82, 98}, {60, 76, 92}, {56, 72, 88}}};
constinit const FISH_SIZING_TABLE FishThresholdTable200kHzSalt = {
    208,
    {{180, 192, 204}, {176, 188, 200}, {164, 178, 194}, {152, 170, 188}, {140, 158, 178}, {124, 146, 168},
     {108, 132, 156}, {92, 118, 144}, {78, 102, 128}, {66, 88, 110}, {56, 76, 94}}};
constinit const FISH_SIZING_TABLE FishThresholdTableSplaybeam455kHzFresh = {
    175,
    {{106, 122, 138}, {102, 118, 134}, {98, 114, 130}, {90, 106, 122}, {82, 98, 114}, {74, 90, 106}, {66, 82, 98},
     {60, 76, 92}, {56, 72, 88}, {52, 68, 84}, {48, 64, 80}}};
constinit const FISH_SIZING_TABLE FishThresholdTableSplaybeam455kHzSalt = {
    208,
    {{176, 188, 200}, {164, 178, 194}, {152, 170, 188}, {140, 158, 178}, {124, 146, 168}, {108, 132, 156},
     {92, 118, 144}, {78, 102, 128}, {66, 88, 110}, {56, 76, 94}, {48, 64, 80}}};
constinit const FISH_SIZING_TABLE FishThresholdTableQuadBeam455kHzFresh = {
    175,
    {{106, 122, 138}, {102, 118, 134}, {98, 114, 130}, {90, 106, 122}, {82, 98, 114}, {74, 90, 106}, {66, 82, 98},
     {60, 76, 92}, {56, 72, 88}, {52, 68, 84}, {48, 64, 80}}};
constinit const FISH_SIZING_TABLE FishThresholdTableQuadBeam455kHzSalt = {
    208,
    {{176, 188, 200}, {164, 178, 194}, {152, 170, 188}, {140, 158, 178}, {124, 146, 168}, {108, 132, 156},
     {92, 118, 144}, {78, 102, 128}, {66, 88, 110}, {56, 76, 94}, {48, 64, 80}}};

// clang-format on

constinit const SLOPETESTVALUE FishSlopeTestValues[4] = {{5, 240}, {4, 800}, {3, 2240}, {2, SLOPE_TABLE_END}};

constinit const ICON* const FishIconsHorizontal[SONAR_BEAMS][3] = {
    {&SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon},
    {&Smfish_icon, &Medfish_icon, &Lrgfish_icon},
    {&fish_scl_icon, &fish_mcl_icon, &fish_lcl_icon},
    {&fish_scr_icon, &fish_mcr_icon, &fish_lcr_icon},
};
constinit const ICON* const FishIconsVertical[SONAR_BEAMS][3] = {
    {&SmfishClr_icon, &MedfishClr_icon, &LrgfishClr_icon},
    {&Smfish_icon, &Medfish_icon, &Lrgfish_icon},
    {&VertFishS_icon, &VertFishM_icon, &VertFishL_icon},
    {&VertFishS_icon, &VertFishM_icon, &VertFishL_icon},
};

namespace {

constexpr U32 TRANSDUCER_QVII = 11;
constexpr U32 TRANSDUCER_SPLAYBEAM = 3;
constexpr U32 FREQUENCY_50KHZ = 50000;
constexpr double CARRIER_200KHZ_US = 5.0;
constexpr double CARRIER_455KHZ_US = 2.2026432;  // 454 kHz
constexpr float SALT_LF_FULL_DEPTH_M = 30.0f;
constexpr float SALT_LF_DEPTH_SHARE = 0.8f;
constexpr U32 ZERO_GAP_SAMPLES = 8;

POTENTIAL_FISH_TARGET_LIST ListOfPotentialTargets;

// Newest first: each new candidate goes to the front, a full list drops its
// oldest.
void vAddPotentialTarget(POTENTIAL_FISH_TARGET_LIST* pList, const FISH_TARGET& target) {
  const U32 u32Keep = std::min<U32>(pList->u8NumberOfTargets, MAX_POTENTIAL_FISH_TARGETS - 1);
  for (U32 k = u32Keep; k > 0; --k) pList->target[k] = pList->target[k - 1];
  pList->target[0] = target;
  pList->u8NumberOfTargets = static_cast<U8>(u32Keep + 1);
}

U8 u8SizeOf(U8 u8Peak, const FISH_SIZE_THRESHOLD& row) {
  if (u8Peak > row.u8Large) return FISH_SIZE_LARGE;
  if (u8Peak > row.u8Medium) return FISH_SIZE_MEDIUM;
  return FISH_SIZE_SMALL;
}

// The first sample that begins eight zero samples, searched up to u32Last;
// u32Last when there is none.
U32 u32FirstZeroGap(const U8* pu8Data, U32 u32Last) {
  U32 u32Run = 0;
  for (U32 j = 0; j < u32Last + ZERO_GAP_SAMPLES; ++j) {
    u32Run = pu8Data[j] == 0 ? u32Run + 1 : 0;
    if (u32Run == ZERO_GAP_SAMPLES) return j + 1 - ZERO_GAP_SAMPLES;
  }
  return u32Last;
}

// The deepest sample at or above u32Stop that ends eight zero samples; 7 when
// there is none.
U32 u32LastZeroGapEnd(const U8* pu8Data, U32 u32Stop) {
  U32 u32Run = 0;
  for (U32 j = u32Stop + 1; j-- > 0;) {
    u32Run = pu8Data[j] == 0 ? u32Run + 1 : 0;
    if (u32Run == ZERO_GAP_SAMPLES) return j + ZERO_GAP_SAMPLES - 1;
  }
  return ZERO_GAP_SAMPLES - 1;
}

}  // namespace

const FISH_SIZING_TABLE* S_FISHID_pGetSizingTable(const PING_DESCRIPTOR* pReturn, WATER_TYPE eWaterType) {
  const bool bFresh = eWaterType == WATER_FRESH;
  const bool bQvii = pReturn->u8Transducer == TRANSDUCER_QVII;
  switch (pReturn->Beam) {
    case BEAM_LF:
      if (pReturn->u32TransmitFrequencyHertz == FREQUENCY_50KHZ) {
        return bFresh ? &FishThresholdTable50kHzFresh : &FishThresholdTable50kHzSalt;
      }
      if (bQvii) return bFresh ? &FishThresholdTable83kHzFreshQVII : &FishThresholdTable83kHzSaltQVII;
      return bFresh ? &FishThresholdTable83kHzFresh : &FishThresholdTable83kHzSalt;
    case BEAM_200:
      if (bQvii) return bFresh ? &FishThresholdTable200kHzFreshQVII : &FishThresholdTable200kHzSaltQVII;
      return bFresh ? &FishThresholdTable200kHzFresh : &FishThresholdTable200kHzSalt;
    case BEAM_IMAGING_LEFT:
    case BEAM_IMAGING_RIGHT:
      if (pReturn->u8Transducer == TRANSDUCER_SPLAYBEAM) {
        return bFresh ? &FishThresholdTableSplaybeam455kHzFresh : &FishThresholdTableSplaybeam455kHzSalt;
      }
      return bFresh ? &FishThresholdTableQuadBeam455kHzFresh : &FishThresholdTableQuadBeam455kHzSalt;
    default:
      return nullptr;
  }
}

// Fills the potential list with the last twelve echoes of fish shape between
// the surface gap and the bottom gap.
void vExtractFishFromReturnIntoList(const PING_DESCRIPTOR* pReturn, POTENTIAL_FISH_TARGET_LIST* ListOfPotentialFish,
                                    U32 u32DepthInMicroSeconds, WATER_TYPE eWaterType, U8 u8FishSensitivity) {
  ListOfPotentialFish->u8NumberOfTargets = 0;
  const FISH_SIZING_TABLE* pTable = S_FISHID_pGetSizingTable(pReturn, eWaterType);
  if (pTable == nullptr) {
    ERROR_error("s_fishid", __LINE__, "Invalid beam");
    U_RESET_vReset();
  }
  const U32 e = pReturn->u32SamplePeriodMicroSeconds;
  const U32 n = std::min(pReturn->u32NumberOfSamples, MAX_SAMPLES_PER_PING);
  const U8* d = pReturn->pu8TvgdData;
  if (e == 0 || n < 2 || d == nullptr) return;

  double dCarrierUs = CARRIER_455KHZ_US;
  if (pReturn->Beam == BEAM_200) {
    dCarrierUs = CARRIER_200KHZ_US;
  } else if (pReturn->Beam == BEAM_LF) {
    const U32 u32Lf = S_TRANSDUCER_u32LFBeamFrequencyHertz();
    dCarrierUs = 1e6 / (u32Lf != 0 ? u32Lf : 83000u);
  }
  const U32 u32PulseUs = static_cast<U32>(dCarrierUs * pReturn->u8TransmitCycles);
  const FISH_SIZE_THRESHOLD& row = pTable->Table[std::min<U32>(u8FishSensitivity, FISH_SENSITIVITY_STEPS - 1)];
  // A fish's peak lies above 3/4 of the row's Small value and below 5/4 of
  // the table's max peak; its length between 3/4 of MinE and 5/4 of MaxE.
  const U32 u32MinPeakExclusive = 3u * row.u8Small / 4u;
  const U32 u32MaxPeakExclusive = std::min(5u * pTable->u8MaxPeak / 4u, 255u);
  const U32 u32MinElongationUs = static_cast<U32>(1.5 * u32PulseUs + e - 1);
  const U32 u32MaxElongationUs = (10u * u32PulseUs + e - 1) / e * e;
  const U32 u32ElongLow = 3u * u32MinElongationUs / 4u;
  const U32 u32ElongHigh = 5u * u32MaxElongationUs / 4u;

  // Never past the ping's own samples: the echo walk reads up to the stop.
  U32 u32Stop = static_cast<U32>((static_cast<U64>(u32DepthInMicroSeconds) + e / 2) / e);
  u32Stop = std::min(u32Stop, n - 1);
  U32 u32Start = 0;
  if (u32Stop >= ZERO_GAP_SAMPLES) {
    u32Start = u32FirstZeroGap(d, u32Stop - (ZERO_GAP_SAMPLES - 1));
    u32Stop = u32LastZeroGapEnd(d, u32Stop);
  }

  U32 u32NextSlopeChange = 0;
  U32 u32Slope = 0;
  U32 i = u32Start;
  while (i < u32Stop) {
    if (i >= u32NextSlopeChange) {
      u32Slope = S_DEPTH_u8GetMinimumSlopeValue(&u32NextSlopeChange, i, FishSlopeTestValues, e);
    }
    if (static_cast<U32>(d[i]) + u32Slope >= d[i + 1]) {
      ++i;
      continue;
    }
    // A rise at i: the echo runs while samples stay at its first value.
    const U32 u32EchoStart = i + 1;
    const U8 u8First = d[u32EchoStart];
    U8 u8Peak = u8First;
    U32 u32PeakIndex = u32EchoStart;
    U32 j = u32EchoStart + 1;
    while (j <= u32Stop && d[j] >= u8First) {
      if (d[j] > u8Peak) {
        u8Peak = d[j];
        u32PeakIndex = j;
      }
      ++j;
    }
    if (j > u32Stop) break;  // the echo reaches the bottom gap
    const U32 u32Length = j - u32EchoStart;
    const U32 u32Ratio = ((u32PeakIndex - u32EchoStart) * 10 + 5) / u32Length;
    if (u32Ratio < 4 || u32Ratio > 6) u8Peak = 0;  // a lopsided echo is no fish
    const U32 u32ElongationUs = u32Length * e;
    if (u8Peak > u32MinPeakExclusive && u8Peak < u32MaxPeakExclusive && u32ElongationUs >= u32ElongLow &&
        u32ElongationUs <= u32ElongHigh) {
      FISH_TARGET t{};
      t.u32DepthInSamples = u32PeakIndex;
      t.u8Peak = u8Peak;
      t.u8Size = u8SizeOf(u8Peak, row);
      t.beam = pReturn->Beam;
      t.bIgnoreThisFish = FALSE;
      t.bPisceonThisFish = pReturn->Beam <= BEAM_200 ? TRUE : FALSE;
      t.criteria = {row.u8Small, pTable->u8MaxPeak, FALSE, u32MinElongationUs, u32MaxElongationUs, u32ElongationUs};
      t.pPreviousInstance = nullptr;
      vAddPotentialTarget(ListOfPotentialFish, t);
    }
    i = j;
  }
}

void S_FISHID_vScanForFish(FISH_TARGET_LIST* pFishTargetList, const PING_DESCRIPTOR* pReturn, WATER_TYPE eWaterType,
                           U8 u8FishSensitivity) {
  const U32 cNow = g_u32SpeedOfSoundInWater.load();
  const U32 c = cNow != 0 ? cNow : 1463;
  float fLimitMetres = pReturn->fDepthMetres;
  if (eWaterType != WATER_FRESH && pReturn->Beam == BEAM_LF && fLimitMetres >= SALT_LF_FULL_DEPTH_M) {
    fLimitMetres = std::max(SALT_LF_DEPTH_SHARE * fLimitMetres, SALT_LF_FULL_DEPTH_M);
  }
  const U32 u32LimitUs = fLimitMetres > 0.0f ? static_cast<U32>(fLimitMetres * 2000000.0 / c) : 0;

  L_MUTEX_GUARD guard(RES_FISHID);
  vExtractFishFromReturnIntoList(pReturn, &ListOfPotentialTargets, u32LimitUs, eWaterType, u8FishSensitivity);
  POTENTIAL_FISH_TARGET_LIST& l = ListOfPotentialTargets;
  // Larger peak first (iCompareTargets); a stable sort keeps the newest first
  // among equal peaks.
  std::stable_sort(l.target, l.target + l.u8NumberOfTargets,
                   [](const FISH_TARGET& a, const FISH_TARGET& b) { return a.u8Peak > b.u8Peak; });
  const U32 u32Count = std::min<U32>(l.u8NumberOfTargets, MAX_FISH_TARGETS);
  pFishTargetList->u8NumberOfTargets = static_cast<U8>(u32Count);
  pFishTargetList->bSimulatedFishList = FALSE;
  for (U32 k = 0; k < u32Count; ++k) pFishTargetList->target[k] = l.target[k];
}

void S_FISHID_vMergeFishTargetLists(FISH_TARGET_LIST* pExistingFish, const FISH_TARGET_LIST* pNewFish) {
  const U32 cNow = g_u32SpeedOfSoundInWater.load();
  const U32 c = cNow != 0 ? cNow : 1463;
  // Half a foot of two-way time, in 26 us samples.
  const U32 u32Tolerance = (304800u / c + 13) / SAMPLE_PERIOD_US;
  L_MUTEX_GUARD guard(RES_FISHID);
  const U32 u32New = std::min<U32>(pNewFish->u8NumberOfTargets, MAX_FISH_TARGETS);
  for (U32 k = 0; k < u32New; ++k) {
    const FISH_TARGET& t = pNewFish->target[k];
    FISH_TARGET* pSame = nullptr;
    if (!t.bIgnoreThisFish) {
      for (U32 m = 0; m < pExistingFish->u8NumberOfTargets && m < MAX_FISH_TARGETS; ++m) {
        FISH_TARGET& old = pExistingFish->target[m];
        const U32 u32Distance = old.u32DepthInSamples > t.u32DepthInSamples
                                    ? old.u32DepthInSamples - t.u32DepthInSamples
                                    : t.u32DepthInSamples - old.u32DepthInSamples;
        if (!old.bIgnoreThisFish && u32Distance < u32Tolerance) {
          pSame = &old;
          break;
        }
      }
    }
    if (pSame != nullptr) {
      pSame->u8Size = std::max(pSame->u8Size, t.u8Size);
      pSame->beam = std::max(pSame->beam, t.beam);
    } else if (pExistingFish->u8NumberOfTargets < MAX_FISH_TARGETS) {
      pExistingFish->target[pExistingFish->u8NumberOfTargets++] = t;
    }
  }
  if (pNewFish->bSimulatedFishList) pExistingFish->bSimulatedFishList = TRUE;
}

void S_FISHID_vCopyFishTargetList(FISH_TARGET_LIST* pDestination, const FISH_TARGET_LIST* pSource) {
  L_MUTEX_GUARD guard(RES_FISHID);
  const U32 u32Count = std::min<U32>(pSource->u8NumberOfTargets, MAX_FISH_TARGETS);
  pDestination->u8NumberOfTargets = static_cast<U8>(u32Count);
  pDestination->bSimulatedFishList = pSource->bSimulatedFishList;
  for (U32 k = 0; k < u32Count; ++k) pDestination->target[k] = pSource->target[k];
}
