// STAND-IN contour following of the lake-chart engine; see the header.
#include "lakechart/fnw_pilot_standin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "nav/t_nav_standin_log.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 REQUESTS = 8;

struct REQUEST {
  bool bUsed;
  U32 u32Count;
  bool bDepths;
  POINT apt[FNW_STANDIN_MAX_POINTS];
  S32 as32Depth[FNW_STANDIN_MAX_POINTS];
};

std::mutex s_Lock;
REQUEST s_aRequest[REQUESTS];
char s_acOpen[8];
FNW_STANDIN_PICK s_sPick;
FNW_TRACE s_eTrace = FNW_TRACE::NONE;
U32 s_u32Count = 0;
bool s_bDepths = false;
double s_dRadius = 0.0;
POINT s_apt[FNW_STANDIN_MAX_POINTS];
S32 s_as32Depth[FNW_STANDIN_MAX_POINTS];

// A free request carrying the track set; lock held.
REQUEST* pNew() {
  for (REQUEST& r : s_aRequest) {
    if (r.bUsed) continue;
    r.bUsed = true;
    r.u32Count = s_u32Count;
    r.bDepths = s_bDepths;
    std::copy_n(s_apt, s_u32Count, r.apt);
    std::copy_n(s_as32Depth, s_u32Count, r.as32Depth);
    return &r;
  }
  return nullptr;
}

REQUEST* pOf(void* pv) {
  for (REQUEST& r : s_aRequest) {
    if (&r == pv && r.bUsed) return &r;
  }
  return nullptr;
}

}  // namespace

void* ClFnwPilotInit(ClInstanceHandle hInstance, double dLat, double dLon, double dRadius, S32 nMaxPoints,
                     float fSpacing, char* pcPickText, S32* pnDepth, S32* panAzimuth, S32* panDeeper,
                     S32* panUserPicked) {
  T_NAV_STANDIN_vNotef("ClFnwPilotInit", "%.6f %.6f %d %.1f", dLat, dLon, nMaxPoints, fSpacing);
  if (hInstance == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(s_Lock);
  s_dRadius = dRadius;
  if (s_sPick.acFolder[0] == '\0' || std::strncmp(s_sPick.acFolder, s_acOpen, sizeof s_acOpen) != 0) return nullptr;
  REQUEST* r = pNew();
  if (r == nullptr) return nullptr;
  std::memcpy(pcPickText, s_sPick.acText, sizeof s_sPick.acText);
  *pnDepth = s_sPick.nDepth;
  for (int i = 0; i < 2; ++i) {
    panAzimuth[i] = s_sPick.anAzimuth[i];
    panDeeper[i] = s_sPick.anDeeper[i];
    panUserPicked[i] = s_sPick.anUserPicked[i];
  }
  return r;
}

void* FnwPivoraRequestTrack(void* pRequest, S32 nOption, double dStartLon, double dStartLat, double, double,
                            double dOffsetMetres, S32 nSearchWidth, S32 nFurther, BOOLEAN bFlag) {
  T_NAV_STANDIN_vNotef("FnwPivoraRequestTrack", "%d %.6f %.6f %.3f %d %d %d", nOption, dStartLon, dStartLat,
                       dOffsetMetres, nSearchWidth, nFurther, bFlag);
  std::lock_guard<std::mutex> guard(s_Lock);
  if (pOf(pRequest) == nullptr) return nullptr;
  switch (s_eTrace) {
    case FNW_TRACE::NEW: return pNew();
    case FNW_TRACE::SAME: return pRequest;
    case FNW_TRACE::NONE: break;
  }
  return nullptr;
}

const POINT* GetFTCTrack(void* pRequest, S32* pnCount) {
  std::lock_guard<std::mutex> guard(s_Lock);
  REQUEST* r = pOf(pRequest);
  *pnCount = r != nullptr ? static_cast<S32>(r->u32Count) : 0;
  return r != nullptr && r->u32Count > 0 ? r->apt : nullptr;
}

const S32* GetFTCTrackDepths(void* pRequest, S32* pnCount) {
  std::lock_guard<std::mutex> guard(s_Lock);
  REQUEST* r = pOf(pRequest);
  const bool bAny = r != nullptr && r->bDepths && r->u32Count > 0;
  *pnCount = bAny ? static_cast<S32>(r->u32Count) : 0;
  return bAny ? r->as32Depth : nullptr;
}

void FnwPivoraClear(void* pRequest) {
  T_NAV_STANDIN_vNote("FnwPivoraClear");
  std::lock_guard<std::mutex> guard(s_Lock);
  if (REQUEST* r = pOf(pRequest)) r->bUsed = false;
}

void FnwPivoraEnableSelectionImage(void*, U32 u32Colour1, U32 u32Colour2, S32, S32) {
  T_NAV_STANDIN_vNotef("FnwPivoraEnableSelectionImage", "%08X %08X", u32Colour1, u32Colour2);
}

void FnwPivoraEnableSelectedContourHighlight(void*, U32 u32Colour, S32) {
  T_NAV_STANDIN_vNotef("FnwPivoraEnableSelectedContourHighlight", "%08X", u32Colour);
}

void T_FNW_vStandInSetPick(const FNW_STANDIN_PICK& sPick) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_sPick = sPick;
}

void T_FNW_vStandInSetInstanceFolder(const char* pcFolder) {
  std::lock_guard<std::mutex> guard(s_Lock);
  std::snprintf(s_acOpen, sizeof s_acOpen, "%s", pcFolder != nullptr ? pcFolder : "");
}

void T_FNW_vStandInSetTrack(const POINT* aptMicroDeg, const S32* as32Depths, U32 u32Count, FNW_TRACE eResult) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_u32Count = std::min(u32Count, FNW_STANDIN_MAX_POINTS);
  s_bDepths = as32Depths != nullptr;
  for (U32 i = 0; i < s_u32Count; ++i) {
    s_apt[i] = aptMicroDeg[i];
    s_as32Depth[i] = as32Depths != nullptr ? as32Depths[i] : 0;
  }
  s_eTrace = eResult;
}

U32 T_FNW_u32StandInLiveRequests() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return static_cast<U32>(std::count_if(std::begin(s_aRequest), std::end(s_aRequest),
                                        [](const REQUEST& r) { return r.bUsed; }));
}

double T_FNW_dStandInPickRadius() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_dRadius;
}

void T_FNW_vStandInResetEngine() {
  std::lock_guard<std::mutex> guard(s_Lock);
  for (REQUEST& r : s_aRequest) r.bUsed = false;
  std::memset(s_acOpen, 0, sizeof s_acOpen);
  s_sPick = FNW_STANDIN_PICK{};
  s_eTrace = FNW_TRACE::NONE;
  s_u32Count = 0;
  s_bDepths = false;
  s_dRadius = 0.0;
}

TEST_RESET(TEST_RESET_UI, T_FNW_vStandInResetEngine);
