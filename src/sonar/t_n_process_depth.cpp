// Best-depth selection. The settings it depends on (selected beam YSSV,
// current view CVEW, water type YSWA, lower range YSLD, transducer SSTS) are
// read from the database at each call. A small lock of this module keeps the
// counters consistent for the copy a redraw takes.
#include "t_n_process_depth.h"

#include <cmath>
#include <mutex>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "sonar/s_tvg.h"
#include "sonar_view/s_transducer.h"
#include "ui/u_view.h"

namespace {

constexpr U32 SELECT_BOTH_BEAMS = 4;
constexpr U32 TRANSDUCER_455_DOWN = 15;
constexpr float SHORT_TX_MAX_M = 6.0f;
constexpr float HF_MAX_M = 150.0f;  // beyond this the 200 kHz depth is doubtful
constexpr float LF_MIN_M = 150.0f;  // the low-frequency beam counts from here
constexpr float DEEP_RANGE_M = 350.0f;
constexpr float FRESH_HF_LIMIT_M = 175.0f;
constexpr float PK_455_MAX_M = 30.0f;
constexpr float PK_SHALLOW_M = 5.0f;
constexpr U32 VALID_RUN = 5;    // more valid pings than this: only that beam
constexpr U32 INVALID_RUN = 7;  // more invalid pings than this: not that beam
constexpr U8 INVALID_455_RUN = 5;

std::mutex s_Lock;
BEAM_DEPTH_HISTORY s_History = {BEAM_200, 0, 0, 0, 0, 0, 0, 0};
U8 u8Invalid455kHzCnt = 0;

struct SELECT_SETTINGS {
  U32 u32SelectedBeam;
  S32 s32View;
  U32 u32Water;
  float fLowerRange;
};

// YSSV as the processing task takes it: 3 and anything above 4 select both
// down beams.
U32 u32SelectedBeam() {
  const U32 u32 = H_KEY_tStored(KEY_YSSV, BEAM_200);
  return (u32 == 3 || u32 > SELECT_BOTH_BEAMS) ? SELECT_BOTH_BEAMS : u32;
}

SELECT_SETTINGS ReadSettings() {
  SELECT_SETTINGS s{BEAM_200, 0, WATER_FRESH, 0.0f};
  s.u32SelectedBeam = u32SelectedBeam();
  if (!H_DATABASE_bFetchS32(KEY_CVEW, &s.s32View)) s.s32View = 0;
  if (!H_DATABASE_bFetchU32(KEY_YSWA, &s.u32Water)) s.u32Water = WATER_FRESH;
  if (!H_DATABASE_bFetchFloat(KEY_YSLD, &s.fLowerRange)) s.fLowerRange = 0.0f;
  return s;
}

void vCount(bool bValid, U32* pu32Valid, U32* pu32Invalid) {
  if (bValid) {
    if (*pu32Valid < 0xFFFFFFFFu) ++*pu32Valid;
    *pu32Invalid = 0;
  } else {
    if (*pu32Invalid < 0xFFFFFFFFu) ++*pu32Invalid;
    *pu32Valid = 0;
  }
}

float fSelect(BEAM_DEPTH_HISTORY* pH, float f200, float fLF, float fST, const SELECT_SETTINGS& s) {
  vCount(fST > 0.0f && fST <= SHORT_TX_MAX_M, &pH->u32ShortTxBeamValidCnt, &pH->u32ShortTxBeamInValidCnt);
  if (f200 > HF_MAX_M) {
    if (s.u32SelectedBeam == BEAM_200 && s.s32View != SONAR_DUAL_BEAM_VIEW_PRIORITY) {
      vCount(true, &pH->u32HFBeamValidCnt, &pH->u32HFBeamInValidCnt);
    }
  } else {
    vCount(f200 > 0.0f, &pH->u32HFBeamValidCnt, &pH->u32HFBeamInValidCnt);
  }
  vCount(fLF > LF_MIN_M, &pH->u32LFBeamValidCnt, &pH->u32LFBeamInValidCnt);

  // Usable beams: a run of valid pings makes a beam the only one, a run of
  // invalid ones rules it out; the first rule that applies decides.
  enum class ONLY { NONE, SHORT_TX, HF, LF };
  bool bHF = f200 > 0.0f;
  bool bLF = fLF > 0.0f;
  bool bST = fST > 0.0f;
  ONLY eOnly = ONLY::NONE;
  if (pH->u32ShortTxBeamInValidCnt > INVALID_RUN) {
    bST = false;
  } else if (pH->u32ShortTxBeamValidCnt > VALID_RUN) {
    eOnly = ONLY::SHORT_TX;
  } else if (pH->u32HFBeamInValidCnt > INVALID_RUN) {
    bHF = false;
  } else if (pH->u32HFBeamValidCnt > VALID_RUN) {
    eOnly = ONLY::HF;
  } else if (pH->u32LFBeamInValidCnt > INVALID_RUN) {
    bLF = false;
  } else if (pH->u32LFBeamValidCnt > VALID_RUN) {
    eOnly = ONLY::LF;
  }
  if (eOnly != ONLY::NONE) {
    bST = eOnly == ONLY::SHORT_TX;
    bHF = eOnly == ONLY::HF;
    bLF = eOnly == ONLY::LF;
  }

  if (bST && fST <= SHORT_TX_MAX_M) return fST;
  float fDepth = 0.0f;
  if (s.u32Water == WATER_SALT_DEEP) {
    if (bHF && bLF) {
      if (s.fLowerRange > DEEP_RANGE_M || f200 > HF_MAX_M) {
        fDepth = fLF;
      } else if (std::fabs(f200 - fLF) <= 0.1f * f200) {
        fDepth = f200;
      } else {
        fDepth = fLF >= LF_MIN_M ? fLF : f200;
      }
    } else if (bHF) {
      fDepth = f200;
    } else if (bLF) {
      fDepth = fLF;
    }
  } else {
    if (bHF && bLF) {
      fDepth = (s.fLowerRange > DEEP_RANGE_M || f200 > FRESH_HF_LIMIT_M) ? fLF : f200;
    } else if (bHF) {
      fDepth = f200;
    } else if (bLF && fLF > LF_MIN_M) {
      fDepth = fLF;
    }
  }
  if (fDepth > 0.0f) pH->LastChosenBeam = fDepth == f200 ? BEAM_200 : BEAM_LF;
  return fDepth;
}

// A depth key's value (0 when unset) and whether it is a valid, positive depth.
float fReadDepth(DB_KEY<float> k, bool* pbValid) {
  float f = 0.0f;
  BOOLEAN bValid = FALSE;
  if (!H_KEY_bFetch(k, &f, &bValid)) f = 0.0f;
  *pbValid = bValid && f > 0.0f;
  return f;
}

}  // namespace

void T_N_PROCESS_vInitDepthHistory() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_History = {BEAM_200, 0, 0, 0, 0, 0, 0, 0};
  u8Invalid455kHzCnt = 0;
}

void T_N_PROCESS_vBiasDepthHistoryToLowFrequency() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_History.u32HFBeamValidCnt = 0;
  s_History.u32LFBeamValidCnt = VALID_RUN + 1;
}

void T_N_PROCESS_vGetDepthHistory(BEAM_DEPTH_HISTORY* pHistory) {
  std::lock_guard<std::mutex> guard(s_Lock);
  *pHistory = s_History;
}

float T_N_PROCESS_fSelectBestDepthInMeters(float f200depth, float fLFdepth, float fShortTxDepth) {
  const SELECT_SETTINGS s = ReadSettings();
  std::lock_guard<std::mutex> guard(s_Lock);
  return fSelect(&s_History, f200depth, fLFdepth, fShortTxDepth, s);
}

float T_N_PROCESS_fSelectBestDepthInMetersPKModels(float f200depth, float f455depth) {
  if (f200depth > 0.0f && f455depth > 0.0f) {
    const SELECT_SETTINGS s = ReadSettings();
    if (s.u32Water == WATER_SALT_DEEP) {
      return (std::fabs(f200depth - f455depth) < 0.1f * f200depth || s.fLowerRange <= DEEP_RANGE_M) ? f200depth
                                                                                                    : f455depth;
    }
    return f455depth < PK_455_MAX_M ? f455depth : f200depth;
  }
  if (f200depth > 0.0f) return f200depth;
  if (f455depth > 0.0f) return f455depth;
  return 0.0f;
}

float fSelectBestDepth() {
  bool b200Valid = false;
  bool bLFValid = false;
  bool bSTValid = false;
  const float f200 = fReadDepth(KEY_IDE2, &b200Valid);
  const float fLF = fReadDepth(KEY_IDE8, &bLFValid);
  const float fST = fReadDepth(KEY_IDES, &bSTValid);
  const U32 u32Selected = u32SelectedBeam();
  S32 s32View = 0;
  if (!H_DATABASE_bFetchS32(KEY_CVEW, &s32View)) s32View = 0;

  float fPass200 = b200Valid ? f200 : 0.0f;
  float fPassLF = bLFValid ? fLF : 0.0f;
  if (u32Selected == SELECT_BOTH_BEAMS || s32View == SONAR_DUAL_BEAM_VIEW_PRIORITY) {
    fPass200 = f200;
    fPassLF = fLF;
  } else if (u32Selected == BEAM_LF) {
    fPassLF = fLF;
  } else if (u32Selected == BEAM_200) {
    fPass200 = f200;
  }
  const float fPassST = bSTValid ? fST : 0.0f;

  if (H_KEY_tStored(KEY_SSTS, 0) != TRANSDUCER_455_DOWN) {
    return T_N_PROCESS_fSelectBestDepthInMeters(fPass200, fPassLF, fPassST);
  }
  bool b455Valid = false;
  const float f455 = fReadDepth(KEY_IDE4, &b455Valid);
  const U32 u32State = H_KEY_tStored(KEY_CCST, 0);
  const bool bDemo = u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE;
  {
    // Very shallow the 455 kHz beam leads; a few missing 455 kHz depths are
    // bridged before the 200 kHz beam takes over.
    std::lock_guard<std::mutex> guard(s_Lock);
    if (f455 < PK_SHALLOW_M && !(fPass200 >= PK_SHALLOW_M)) {
      if (u8Invalid455kHzCnt <= INVALID_455_RUN) {
        u8Invalid455kHzCnt = b455Valid ? 0 : static_cast<U8>(u8Invalid455kHzCnt + 1);
        if (!bDemo) fPass200 = 0.0f;
      } else {
        u8Invalid455kHzCnt = 0;
      }
    } else {
      u8Invalid455kHzCnt = 0;
    }
  }
  const float fPass455 = (H_KEY_tStored(KEY_SDDS, 0) == 1 || !b455Valid) ? 0.0f : f455;
  return T_N_PROCESS_fSelectBestDepthInMetersPKModels(fPass200, fPass455);
}

U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 u32DepthSamples200, U32 u32DepthSamplesLF) {
  const double c = g_u32SpeedOfSoundInWater;
  const float f200 = static_cast<float>(u32DepthSamples200 * static_cast<double>(SAMPLE_PERIOD_US) * c * 5e-7);
  const float fLF = static_cast<float>(u32DepthSamplesLF * static_cast<double>(SAMPLE_PERIOD_US) * c * 5e-7);
  float fDepth;
  if (S_TRANSDUCER_bIsDownLooking(H_KEY_tStored(KEY_SSTS, 0))) {
    fDepth = T_N_PROCESS_fSelectBestDepthInMetersPKModels(f200, fLF);
  } else {
    // A redraw must not move the live selection's counters: work on a copy.
    const SELECT_SETTINGS s = ReadSettings();
    BEAM_DEPTH_HISTORY copy;
    T_N_PROCESS_vGetDepthHistory(&copy);
    fDepth = fSelect(&copy, f200, fLF, 0.0f, s);
  }
  return S_SONAR_u32DepthToSample(fDepth, g_u32SpeedOfSoundInWater);
}
