// Bottom detection. One pass over the ping with a sliding window sum; energies
// come from the antilog table; the candidate list is a fixed array of ten; the
// threshold buffer is static.
#include "s_depth.h"

#include <algorithm>
#include <cstring>

#include "generated/keys/g_keys_sonar.h"
#include "runtime/h_database.h"
#include "sonar_view/s_transducer.h"

BOTTOMTRACKER BottomTrackerInfo[SONAR_BEAMS];

constinit const std::array<U32, 256> g_pu32AntiLogTable = {
    4u,          5u,          5u,          5u,          6u,          6u,          7u,          8u,          8u,
    9u,          10u,         11u,         11u,         12u,         13u,         15u,         16u,         17u,
    19u,         20u,         22u,         24u,         26u,         28u,         30u,         33u,         36u,
    39u,         42u,         45u,         49u,         53u,         58u,         63u,         68u,         74u,
    80u,         87u,         94u,         102u,        111u,        120u,        130u,        141u,        153u,
    166u,        181u,        196u,        212u,        230u,        250u,        271u,        294u,        319u,
    346u,        375u,        407u,        441u,        479u,        519u,        563u,        611u,        663u,
    719u,        779u,        845u,        917u,        995u,        1079u,       1170u,       1269u,       1377u,
    1493u,       1620u,       1757u,       1906u,       2067u,       2242u,       2432u,       2638u,       2861u,
    3103u,       3366u,       3651u,       3960u,       4295u,       4659u,       5053u,       5481u,       5945u,
    6448u,       6994u,       7586u,       8228u,       8925u,       9681u,       10500u,      11389u,      12353u,
    13399u,      14534u,      15764u,      17099u,      18546u,      20116u,      21819u,      23667u,      25670u,
    27844u,      30201u,      32758u,      35531u,      38539u,      41802u,      45341u,      49179u,      53343u,
    57859u,      62758u,      68071u,      73834u,      80084u,      86864u,      94219u,      102195u,     110847u,
    120232u,     130411u,     141451u,     153427u,     166416u,     180505u,     195787u,     212362u,     230341u,
    249842u,     270994u,     293937u,     318822u,     345814u,     375091u,     406846u,     441290u,     478651u,
    519174u,     563128u,     610803u,     662514u,     718603u,     779441u,     845430u,     917005u,     994640u,
    1078847u,    1170184u,    1269253u,    1376709u,    1493263u,    1619685u,    1756809u,    1905543u,    2066868u,
    2241852u,    2431650u,    2637516u,    2860812u,    3103012u,    3365716u,    3650662u,    3959732u,    4294967u,
    4658585u,    5052986u,    5480778u,    5944787u,    6448080u,    6993983u,    7586102u,    8228351u,    8924973u,
    9680572u,    10500142u,   11389097u,   12353311u,   13399158u,   14533547u,   15763975u,   17098573u,   18546159u,
    20116300u,   21819370u,   23666625u,   25670271u,   27843547u,   30200817u,   32757655u,   35530958u,   38539053u,
    41801817u,   45340810u,   49179419u,   53343009u,   57859094u,   62757516u,   68070644u,   73833589u,   80084431u,
    86864478u,   94218532u,   102195189u,  110847159u,  120231616u,  130410573u,  141451292u,  153426733u,  166416029u,
    180505015u,  195786792u,  212362343u,  230341200u,  249842170u,  270994116u,  293936811u,  318821864u,  345813716u,
    375090731u,  406846374u,  441290489u,  478650685u,  519173841u,  563127738u,  610802826u,  662514145u,  718603409u,
    779441258u,  845429715u,  917004836u,  994639594u,  1078847007u, 1170183523u, 1269252702u, 1376709198u, 1493263094u,
    1619684587u, 1756809078u, 1905542698u, 2066868290u, 2241851905u, 2431649848u, 2637516318u, 2860811698u, 3103011539u,
    3365716317u, 3650662005u, 3959731546u, 4294967295u,
};

constinit const std::array<U16, 29> g_au16DepthRangesFeet = {10,   20,   30,   40,   60,   80,   100,  120,  160,  200,
                                                             240,  320,  400,  480,  600,  800,  1000, 1200, 1400, 1600,
                                                             1800, 2000, 2200, 2400, 2600, 2800, 3000, 3200, 3280};
constinit const std::array<U16, 24> g_au16DepthRangesMetres = {
    5, 10, 15, 20, 25, 30, 40, 50, 60, 80, 100, 120, 160, 200, 240, 280, 300, 400, 500, 600, 700, 800, 900, 1000};
constinit const std::array<U16, 25> g_au16DepthRangesFathoms = {
    2, 3, 5, 8, 10, 15, 20, 25, 30, 35, 40, 60, 70, 90, 100, 120, 160, 200, 250, 300, 350, 400, 450, 500, 545};

namespace {

struct DEPTH_HISTORY_ENTRY {
  U32 u32Index;  // depth in samples of the ping, 0 for none
  U32 u32TimeStampMs;
};
struct DEPTH_HISTORY {
  DEPTH_HISTORY_ENTRY aEntries[DEPTH_HISTORY_ENTRIES];
  U32 u32Next;
};
DEPTH_HISTORY s_aHistory[SONAR_BEAMS];

U8 s_au8Threshold[MAX_SAMPLES_PER_PING];

constexpr U32 MEDIAN_WINDOW = 25;
constexpr U32 MEDIAN_RANK = 12;          // the 13th smallest
constexpr U32 MEDIAN_MIN_SAMPLES = 300;  // up to this a ping takes one threshold
constexpr U8 MEDIAN_FLOOR = 10;
constexpr float MEDIAN_FACTOR_TRANSDUCER_8 = 0.58823526f;
constexpr U8 SURFACE_RAW_KEEP = 230;  // a near-surface echo stronger than this is real
constexpr U8 SECOND_RETURN_RAW = 230;
constexpr U32 SECOND_RETURN_START_US = 10399;
constexpr U32 PEAK_TO_EDGE = 7;  // samples from a peak back to the echo's edge
constexpr U32 SCAN_END_MARGIN = 5;

// The sample an echo from offset + feet comes back at, rounded.
U32 u32SurfaceLimit(float fOffsetFeet, double dFeet, U32 u32Period) {
  return (u32Period / 2 + S_DEPTHALGORITHMS_u32FeetToMicroseconds(static_cast<double>(fOffsetFeet) + dFeet)) /
         u32Period;
}

double dMetresOfSample(U64 u64Index, U32 u32Period) {
  return static_cast<double>(u64Index) * u32Period * g_u32SpeedOfSoundInWater * 5e-7;
}

// The shortest echo (us) that counts as bottom, by transmit frequency and the
// depth zone of its peak (0: within offset + 10 ft, 1: within 20 ft, 2 deeper).
U32 u32MinimumElongation(U32 u32Frequency, U32 u32Zone) {
  static constexpr U32 au32Low[3] = {299, 599, 799};
  static constexpr U32 au32High[3] = {199, 399, 599};
  if (u32Frequency <= 99999) return au32Low[u32Zone];
  if ((u32Frequency >= 100001 && u32Frequency <= 249999) || (u32Frequency >= 250001 && u32Frequency <= 499999)) {
    return au32High[u32Zone];
  }
  return 0;
}

// The 13th smallest of 25 bytes, found bit by bit: the largest value with at
// most 12 bytes below it. The window is padded to 32 with 255, which never
// lies below it, so the count vectorises and nothing branches on the data.
U8 u8Median(const U8* pData, U32 n, U32 u32Start, U32 u32Stride, U32 u32Transducer) {
  std::array<U8, 32> au8Window;
  au8Window.fill(255);
  for (U32 k = 0; k < MEDIAN_WINDOW; ++k) {
    const U64 u64At = static_cast<U64>(u32Start) + static_cast<U64>(k) * u32Stride;
    au8Window[k] = u64At < n ? pData[u64At] : 0;
  }
  U32 u32Median = 0;
  for (U32 u32Bit = 0x80; u32Bit != 0; u32Bit >>= 1) {
    const U32 u32Try = u32Median | u32Bit;
    U32 u32Below = 0;
    for (const U8 v : au8Window) u32Below += v < u32Try ? 1 : 0;
    if (u32Below <= MEDIAN_RANK) u32Median = u32Try;
  }
  U8 u8Median = static_cast<U8>(u32Median);
  if (u32Transducer == 8) u8Median = static_cast<U8>(static_cast<float>(u8Median) * MEDIAN_FACTOR_TRANSDUCER_8);
  return std::max(u8Median, MEDIAN_FLOOR);
}

// The history's weighted mean: recent non-zero depths weighted by how much of
// the 500 ms they have left, rounded; the new index when none qualifies.
U32 u32Smoothed(DEPTH_HISTORY* pH, U32 u32Index, U32 u32Now) {
  pH->aEntries[pH->u32Next] = {u32Index, u32Now};
  pH->u32Next = (pH->u32Next + 1) % DEPTH_HISTORY_ENTRIES;
  U64 u64Sum = 0;
  U64 u64Weights = 0;
  for (const DEPTH_HISTORY_ENTRY& e : pH->aEntries) {
    const U32 u32Age = u32Now - e.u32TimeStampMs;
    if (e.u32Index == 0 || u32Age >= DEPTH_HISTORY_MS) continue;
    u64Sum += static_cast<U64>(e.u32Index) * (DEPTH_HISTORY_MS - u32Age);
    u64Weights += DEPTH_HISTORY_MS - u32Age;
  }
  return u64Weights == 0 ? u32Index : static_cast<U32>((u64Sum + u64Weights / 2) / u64Weights);
}

}  // namespace

void S_DEPTH_vInit() {
  memset(BottomTrackerInfo, 0, sizeof(BottomTrackerInfo));
  memset(s_aHistory, 0, sizeof(s_aHistory));
}

void S_DEPTH_vMedianThreshold(const PING_DESCRIPTOR* pPing, U8* pu8Threshold, const U8* pData) {
  const U32 n = std::min(pPing->u32NumberOfSamples, MAX_SAMPLES_PER_PING);
  if (n == 0) return;
  const U32 u32Transducer = pPing->u8Transducer;
  const U32 u32Stride = n > 850 ? 30 : 10;
  const U32 u32Step = n > 850 ? 50 : 20;
  const U32 u32Lead = 12 * u32Stride;  // a window's centre lies this far after its start
  const U32 u32Tail = 25 * u32Stride;

  U8 u8Last = u8Median(pData, n, 0, u32Stride, u32Transducer);
  memset(pu8Threshold, u8Last, std::min(u32Lead + 1, n));
  U32 u32PrevPoint = u32Lead;
  bool bFirstPoint = true;
  for (U32 t = 1; static_cast<S64>(t) < static_cast<S64>(n) - u32Tail; t += u32Step) {
    const U8 u8Value = u8Median(pData, n, t, u32Stride, u32Transducer);
    const U32 u32Point = u32Lead + t;
    pu8Threshold[u32Point] = u8Value;
    if (!bFirstPoint && u32Point > u32PrevPoint + 1) {
      // A straight line between the two points in 16.16 fixed point.
      const S32 s32Slope =
          ((static_cast<S32>(u8Value) - static_cast<S32>(u8Last)) * 65536) / static_cast<S32>(u32Point - u32PrevPoint);
      S32 s32Acc = static_cast<S32>(u8Last) * 65536;
      for (U32 q = u32PrevPoint + 1; q < u32Point; ++q) {
        s32Acc += s32Slope;
        pu8Threshold[q] = static_cast<U8>(std::clamp(s32Acc >> 16, 0, 255));
      }
    }
    bFirstPoint = false;
    u32PrevPoint = u32Point;
    u8Last = u8Value;
  }
  if (u32PrevPoint + 1 < n) memset(pu8Threshold + u32PrevPoint + 1, u8Last, n - u32PrevPoint - 1);

  // Raise the thresholds by the data's mean deviation from them, so that a
  // noisy ping needs stronger echoes; the sum saturates instead of wrapping.
  const S64 s64Divisor = static_cast<S64>(n) - u32Tail;
  if (s64Divisor < 1) return;
  U64 u64Deviation = 0;
  for (U32 i = u32Lead; i + u32Lead < n; ++i) {
    u64Deviation += static_cast<U32>(std::abs(static_cast<S32>(pu8Threshold[i]) - static_cast<S32>(pData[i])));
  }
  const U32 u32Deviation = static_cast<U32>(std::min<U64>(u64Deviation / static_cast<U64>(s64Divisor), 255));
  for (U32 i = 0; i < n; ++i) pu8Threshold[i] = static_cast<U8>(std::min<U32>(pu8Threshold[i] + u32Deviation, 255));
}

void S_DEPTH_vAddCandidateToList(TARGETCANDIDATE* pSortedCandidates, U32* pu32CandidatesInList,
                                 const TARGETCANDIDATE* pCandidate, U32 u32SizeOfList) {
  const U32 u32Count = std::min(*pu32CandidatesInList, u32SizeOfList);
  U32 u32At = 0;
  while (u32At < u32Count && pSortedCandidates[u32At].u64Energy > pCandidate->u64Energy) ++u32At;
  if (u32At >= u32SizeOfList) return;  // smaller than every member of a full list
  const U32 u32Last = std::min(u32Count, u32SizeOfList - 1);
  for (U32 k = u32Last; k > u32At; --k) pSortedCandidates[k] = pSortedCandidates[k - 1];
  pSortedCandidates[u32At] = *pCandidate;
  *pu32CandidatesInList = std::min(u32Count + 1, u32SizeOfList);
}

U8 S_DEPTH_u8GetMinimumSlopeValue(U32* pu32NextSlopeChangeIndex, U32 u32SamplesSinceTransmit,
                                  const SLOPETESTVALUE* pSlopeTable, U32 u32SamplePeriodMicroseconds) {
  const U32 p = u32SamplePeriodMicroseconds;
  const U64 u64Samples26 = p == SAMPLE_PERIOD_US || p == 0
                               ? u32SamplesSinceTransmit
                               : static_cast<U64>(u32SamplesSinceTransmit) * p / SAMPLE_PERIOD_US;
  const SLOPETESTVALUE* pEntry = pSlopeTable;
  while (pEntry->u32ValidUntilSample != SLOPE_TABLE_END && pEntry->u32ValidUntilSample < u64Samples26) ++pEntry;
  // The last entry never changes: its next index stays at the end.
  const U64 u64Until = pEntry->u32ValidUntilSample;
  U64 u64Next = SLOPE_TABLE_END;
  if (u64Until != SLOPE_TABLE_END && p != 0) {
    u64Next = p == SAMPLE_PERIOD_US ? u64Until + 1 : (u64Until * SAMPLE_PERIOD_US + p - 1) / p + 1;
  }
  *pu32NextSlopeChangeIndex = static_cast<U32>(std::min<U64>(u64Next, SLOPE_TABLE_END));
  return pEntry->u8MinimumSlope;
}

U16 S_DEPTH_u16SelectDepthRange(U16 u16DepthInAnyUnits, UNIT_TYPE uUnits) {
  const U32 u32Scaled = static_cast<U32>(u16DepthInAnyUnits) * 100 / 85;
  const auto Pick = [u32Scaled](const auto& table) {
    for (const U16 u16Range : table) {
      if (u16Range > u32Scaled) return u16Range;
    }
    return table.back();
  };
  switch (uUnits) {
    case U_FEET:
      return Pick(g_au16DepthRangesFeet);
    case U_METRES:
      return Pick(g_au16DepthRangesMetres);
    case U_FATHOMS:
      return Pick(g_au16DepthRangesFathoms);
    default:
      return 11;
  }
}

U32 S_DEPTH_u32FindDepth(const PING_DESCRIPTOR* pPing, U32 u32StartSearchMicroSeconds, U32 u32StopSearchMicroSeconds) {
  (void)u32StopSearchMicroSeconds;
  const BEAM beam = pPing->Beam;
  const U32 n = std::min(pPing->u32NumberOfSamples, MAX_SAMPLES_PER_PING);
  const U32 p = pPing->u32SamplePeriodMicroSeconds;
  const U8* pu8Tvg = pPing->pu8TvgdData;
  const U8* pu8Raw = pPing->pu8RawSonarData;
  if (beam >= SONAR_BEAMS || n == 0 || p == 0 || pu8Tvg == nullptr || pu8Raw == nullptr) return 0;
  const bool bDownImaging = beam >= BEAM_IMAGING_LEFT && S_TRANSDUCER_bIsDownLooking(pPing->u8Transducer);

  // Threshold: running medians for the down beams of more than 300 samples,
  // else the mean of the non-zero samples rounded up.
  U64 u64Sum = 0;
  U32 u32NonZero = 0;
  for (U32 i = 0; i < n; ++i) {
    u64Sum += pu8Tvg[i];
    u32NonZero += pu8Tvg[i] != 0 ? 1 : 0;
  }
  if (u32NonZero == 0) return 0;
  const bool bPerSample = (beam <= BEAM_200 || bDownImaging) && n > MEDIAN_MIN_SAMPLES;
  if (bPerSample) {
    S_DEPTH_vMedianThreshold(pPing, s_au8Threshold, pu8Tvg);
  } else {
    memset(s_au8Threshold, static_cast<U8>((u64Sum + u32NonZero - 1) / u32NonZero), n);
  }
  float fLowerRange = 0.0f;
  const bool bLowerRange = bPerSample && H_DATABASE_bFetchFloat(KEY_YSLD, &fLowerRange);

  const U32 u32Surface = u32SurfaceLimit(pPing->fDepthOffsetFeet, 4.0, p);
  const U32 u32Zone10 = u32SurfaceLimit(pPing->fDepthOffsetFeet, 10.0, p);
  const U32 u32Zone20 = u32SurfaceLimit(pPing->fDepthOffsetFeet, 20.0, p);
  const auto At = [&](S64 k) -> U32 { return k < 0 ? pu8Tvg[0] : (k >= n ? 0u : pu8Tvg[k]); };

  std::array<TARGETCANDIDATE, DEPTH_MAX_CANDIDATES> aList{};
  U32 u32Listed = 0;
  const U32 u32End = n > SCAN_END_MARGIN ? n - SCAN_END_MARGIN : 0;
  U32 i = u32StartSearchMicroSeconds / p;
  while (i < u32End) {
    // A new scan start: the averaging length follows the depth here.
    const double dMetres = dMetresOfSample(i, p);
    const U32 u32Shift = dMetres <= 250.0 ? 3 : (dMetres <= 500.0 ? 4 : (dMetres <= 750.0 ? 5 : 6));
    const S64 s64Half = S64{1} << (u32Shift - 1);
    U32 u32Window = 0;
    for (S64 k = static_cast<S64>(i) - s64Half; k < static_cast<S64>(i) + s64Half; ++k) u32Window += At(k);
    const auto Slide = [&]() {
      u32Window += At(static_cast<S64>(i) + s64Half);
      u32Window -= At(static_cast<S64>(i) - s64Half);
      ++i;
    };
    while (i < u32End && (u32Window >> u32Shift) < s_au8Threshold[i]) Slide();
    if (i >= u32End) break;

    TARGETCANDIDATE cand{};
    cand.u32StartIndex = i;
    cand.u32PeakIndex = i;
    cand.u8TVGPeak = pu8Tvg[i];
    while (i < u32End && (u32Window >> u32Shift) >= s_au8Threshold[i]) {
      const U8 u8Sample = pu8Tvg[i];
      const U8 u8Threshold = s_au8Threshold[i];
      cand.u64EnergyTotal += g_pu32AntiLogTable[u8Sample];
      if (u8Sample > u8Threshold) cand.u64Energy += g_pu32AntiLogTable[u8Sample - u8Threshold];
      if (u8Sample > cand.u8TVGPeak) {
        cand.u8TVGPeak = u8Sample;
        cand.u32PeakIndex = i;
      }
      Slide();
    }
    cand.u32StopIndex = i - 1;
    cand.u32ElongationMicroSeconds = p * (i - cand.u32StartIndex);
    cand.u8RawPeak = pu8Raw[cand.u32PeakIndex];

    // Surface clutter: weak echoes within 4 ft of the transducer.
    if (cand.u32PeakIndex <= u32Surface && cand.u8RawPeak <= SURFACE_RAW_KEEP) continue;
    const U32 u32Zone = cand.u32PeakIndex < u32Zone10 ? 0 : (cand.u32PeakIndex < u32Zone20 ? 1 : 2);
    if (cand.u32ElongationMicroSeconds <= u32MinimumElongation(pPing->u32TransmitFrequencyHertz, u32Zone)) continue;
    // Deep below the displayed range only an echo well above its threshold counts.
    if (bLowerRange && s_au8Threshold[cand.u32PeakIndex] > 255.0 / (1.0 + cand.u32PeakIndex * 1e-4) &&
        dMetresOfSample(cand.u32PeakIndex, p) > fLowerRange) {
      continue;
    }
    S_DEPTH_vAddCandidateToList(aList.data(), &u32Listed, &cand, DEPTH_MAX_CANDIDATES);
  }

  U32 u32Index = 0;
  if (u32Listed > 0) {
    BOTTOMTRACKER* pTracker = &BottomTrackerInfo[beam];
    U8 u8Selected =
        S_DEPTHALGORITHMS_u8WindowTest(aList.data(), u32Listed, p, pTracker, TRUE, pPing->u32TimeStampMilliSeconds);
    if (u8Selected == DEPTH_NO_CANDIDATE && pTracker->u8LockedCounter >= DEPTH_TRACKER_LOCKED) {
      u8Selected = DEPTH_HOLD_TRACKED;
    }
    U32 u32Earliest = 0;
    for (U32 k = 1; k < u32Listed; ++k) {
      if (aList[k].u32StartIndex < aList[u32Earliest].u32StartIndex) u32Earliest = k;
    }
    if (static_cast<U64>(aList[0].u32StartIndex) * p <= SECOND_RETURN_START_US &&
        aList[u32Earliest].u8RawPeak >= SECOND_RETURN_RAW) {
      const U8 u8Second = S_DEPTHALGORITHMS_u8SecondReturnTest(aList.data(), u32Listed, p, pTracker, FALSE, TRUE);
      if (u8Second != DEPTH_NO_CANDIDATE) u8Selected = u8Second;
    }
    if (u8Selected == DEPTH_HOLD_TRACKED) {
      u32Index = pTracker->u32LastLockedDepthMicroseconds / p;
    } else if (u8Selected != DEPTH_NO_CANDIDATE) {
      const TARGETCANDIDATE& sel = aList[u8Selected];
      if (beam == BEAM_200 || bDownImaging) {
        // From the peak back to the echo's edge; a peak in the first samples is at 0.
        u32Index = sel.u32PeakIndex >= PEAK_TO_EDGE ? sel.u32PeakIndex - PEAK_TO_EDGE : 0;
      } else {
        u32Index = sel.u32StartIndex;
      }
      if (u32Index <= u32Surface && sel.u8RawPeak < SURFACE_RAW_KEEP) u32Index = 0;
    }
  }
  const U64 u64Us = static_cast<U64>(u32Smoothed(&s_aHistory[beam], u32Index, pPing->u32TimeStampMilliSeconds)) * p;
  return static_cast<U32>(std::min<U64>(u64Us, 0xFFFFFFFFu));
}
