// Contour-following requests and commands; see the header. A command runs
// inside a render of the engine (without an image), which lets the request
// see the tiles of a window: the render calls ProcessPivoraCommand, whose
// pass picks the contour near the start, walks it (fnw_contour) and leaves
// the request one state further. The track is made afterwards from the
// traced line (fnw_trackgeom). No request shares an array with another, so
// clearing one never touches the next.
#include "lakechart/fnw_pivora.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lakechart/cl_instance.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_contour.h"
#include "lakechart/fnw_depth.h"
#include "lakechart/fnw_objtext.h"
#include "lakechart/fnw_render.h"
#include "lakechart/fnw_testreset.h"
#include "lakechart/fnw_trackgeom.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"

namespace {

constexpr S32 FTC_STATE_RETRACE_FIRST = 5;
constexpr S32 FTC_STATE_RETRACE_LAST = 8;
constexpr double TRACE_MARGIN = 200000.0;  // metres a trace may leave its picture
constexpr double AHEAD_PIXELS = 4.0;       // an extension's way ahead, in pixels of the layer

FtcRequest* s_apLive[FTC_MAX_LIVE_REQUESTS];
S32 s_s32Live = 0;
S32 lastOpt = 0;  // the state of the previous command pass
U32 s_u32AllocFailures = 0;
bool s_bPassOutOfMemory = false;  // the last pass could not set its line up

bool bRetrace(S32 s) { return s >= FTC_STATE_RETRACE_FIRST && s <= FTC_STATE_RETRACE_LAST; }

S32 s32Index(const FtcRequest* p) {
  for (S32 i = 0; i < s_s32Live; ++i) {
    if (s_apLive[i] == p) return i;
  }
  return -1;
}

bool bHeld(const FtcRequest* p) { return p != nullptr && s32Index(p) >= 0; }

template <typename T>
T* pArray(S32 n) {
  if (n <= 0) return nullptr;
  return static_cast<T*>(cl_malloc(n * static_cast<S32>(sizeof(T))));
}

void vFree(void* p) {
  if (p != nullptr) cl_free(p);
}

void vFreeArrays(FtcRequest* r) {
  vFree(r->crossingPoints);
  vFree(r->linePoints);
  vFree(r->offsetPoints);
  vFree(r->track);
  vFree(r->rawDepths);
  vFree(r->depths);
  r->crossingPoints = nullptr;
  r->linePoints = nullptr;
  r->offsetPoints = nullptr;
  r->track = nullptr;
  r->rawDepths = nullptr;
  r->depths = nullptr;
}

void vOutOfMemory(const char* pcWhat) {
  ++s_u32AllocFailures;
  log_me("contour following: no memory for %s", pcWhat);
}

// A zero-filled request, held as live; null when memory or the live list
// runs out.
FtcRequest* pNewRequest() {
  if (s_s32Live >= FTC_MAX_LIVE_REQUESTS) return nullptr;
  auto* r = static_cast<FtcRequest*>(cl_malloc(static_cast<S32>(sizeof(FtcRequest))));
  if (r == nullptr) return nullptr;
  std::memset(static_cast<void*>(r), 0, sizeof *r);
  s_apLive[s_s32Live++] = r;
  return r;
}

// The render that lets a request see the tiles of a square window, with the
// depth offset 0 for its duration.
void vRenderFor(FtcRequest* r, S32 s32Side, CL_DPOINT sCentre, double dScale) {
  FNW_RENDER s{};
  s.s32Width = s32Side;
  s.s32Height = s32Side;
  s.s32CentreEasting = ININT(sCentre.x);
  s.s32CentreNorthing = ININT(sCentre.y);
  s.dScale = dScale;
  const S32 s32Saved = DepthOffset;
  CL_BOOL bDataError = FALSE;
  (void)FenwaterToCorvaneImage_internal(nullptr, &s, r, &bDataError);
  DepthOffset = s32Saved;
}

FNW_BOUNDS sGrown(FNW_BOUNDS b, S64 dx, S64 dy) {
  const auto clamp = [](S64 v) { return static_cast<S32>(std::clamp<S64>(v, -FNW_MAX_COORDINATE, FNW_MAX_COORDINATE)); };
  return FNW_BOUNDS{clamp(b.s32MinX - dx), clamp(b.s32MinY - dy), clamp(b.s32MaxX + dx), clamp(b.s32MaxY + dy)};
}

FNW_BOUNDS sGrownByCell(FNW_BOUNDS b, S32 s32Layer) {
  return sGrown(b, GridDefs[s32Layer].s32CellWidth, GridDefs[s32Layer].s32CellHeight);
}

// The render's window, captured as the pass starts.
struct WINDOW {
  FNW_BOUNDS sBounds;
  S32 s32Width;
  S32 s32Height;
};

// The pick of a pass (states 1 and 5 to 8): the exact depth nearest the
// start, its tile pixel and palette entry. FALSE without an exact depth.
bool bPick(FtcRequest* r, double s, const WINDOW& w) {
  r->busy = 1;
  const double dScale = FnwTracingScale();
  const double dRadius = 1.0 + s * r->pickRadius;
  const FNW_POINT sStart = DPOINTtoCL_POINT(r->startPoint);
  ObjectTextEnumerator* h = nullptr;
  if (!FnwBeginEnumObjectsText(sStart.x, sStart.y, dRadius, dScale, &h)) {
    vOutOfMemory("the pick");
    return false;
  }
  char acText[FTC_PICK_TEXT_SIZE] = "";
  const bool bText = FnwEnumNextObjectText(h, acText, FTC_PICK_TEXT_SIZE - 1) != FALSE;
  const bool bExact = bText && h->pickState == FNW_PICK_EXACT && h->pickLayer >= 0 && h->pickLayer < NumGrids;
  if (bText) std::memcpy(r->pickText, acText, sizeof acText);
  if (bExact) {
    r->pickCell = h->pickCell;
    r->pickColumn = h->pickColumn;
    r->pickRow = h->pickRow;
    std::memcpy(r->pickCode, h->pickCode, sizeof r->pickCode);
    r->layer = h->pickLayer;
  }
  FnwEndEnumObjectsText(h);
  if (!bExact) return false;
  if (r->state == FTC_STATE_PICK) {
    CorvaneImageBounds = sGrownByCell(w.sBounds, r->layer);
  } else {
    const S64 dx = static_cast<S64>(s * (w.s32Width / 2)) + 1, dy = static_cast<S64>(s * (w.s32Height / 2)) + 1;
    CorvaneImageBounds = sGrownByCell(sGrown(FNW_BOUNDS{sStart.x, sStart.y, sStart.x, sStart.y}, dx, dy), r->layer);
  }
  // Ways that the walks do not reach eight pixels along point at the start.
  r->stepCount1 = 0;
  r->stepCount2 = 0;
  return true;
}

bool bTraceSetUp(FtcRequest* r, const WINDOW& w) {
  if (r->layer < 0 || r->layer >= NumGrids) return false;
  SetGridVals(r->layer);
  if (!FnwTraceSetUp(r)) {
    s_bPassOutOfMemory = true;
    vOutOfMemory("the traced line");
    return false;
  }
  CorvaneImageBounds = sGrown(w.sBounds, static_cast<S64>(TRACE_MARGIN), static_cast<S64>(TRACE_MARGIN));
  return true;
}

// The pick's ways: azimuths, the deeper side and the side of the user's point.
void vWays(FtcRequest* r) {
  const S32 s32Depth = std::atoi(r->pickText);
  const double dAside = 2.0 * g_sFnwTuning.s32MaxContourTextScale;
  const double dUser = getazmd(r->startPoint, r->startCopy);
  for (S32 d = 0; d < 2; ++d) {
    const CL_DPOINT sWay = d == 0 ? r->dirPoint1 : r->dirPoint2;
    const double t = getazmd(r->startPoint, sWay);
    r->azimuthFromStart[d] = GetAZMInDegrees(r->startPoint, sWay) % 360;
    r->userPickedSide[d] = DeltaAZ(t, dUser) >= 0.0 ? -1 : 1;
    CL_DPOINT sRight{}, sLeft{};
    dnewpt(&sRight, sWay, t - FNW_HALF_PI, dAside);
    dnewpt(&sLeft, sWay, t + FNW_HALF_PI, dAside);
    const FNW_POINT a = DPOINTtoCL_POINT(sRight), b = DPOINTtoCL_POINT(sLeft);
    r->deeperSide[d] = GetDepthAtPoint(a.x, a.y) < GetDepthAtPoint(b.x, b.y) ? -1 : 1;
    if (s32Depth <= HazardDepth) r->userPickedSide[d] = r->deeperSide[d];
  }
}

// A re-trace goes on in the way that its command asks: toward the point
// ahead (commands 4 and 6) or away from it (3 and 7).
S32 s32WayOf(const FtcRequest* r) {
  const double a1 = distpd(r->dirPoint1, r->aheadPoint), a2 = distpd(r->dirPoint2, r->aheadPoint);
  const bool bToward = r->state == 6 || r->state == 7;
  if (bToward) return a1 > a2 ? 2 : 1;
  return a1 < a2 ? 2 : 1;
}

// A line point rounded to whole metres and the depth under it in tenths.
S32 s32DepthTenths(CL_DPOINT p) {
  const FNW_POINT q = DPOINTtoCL_POINT(p);
  return FnwClampS32(10.0 * GetDepthAtPoint(q.x, q.y));
}

// The track of a request from its line: offset, resampled, with depths, in
// micro-degrees. FALSE when memory runs out.
bool bMakeTrack(FtcRequest* r, CL_BOOL bDepths) {
  r->trackCount = 0;
  if (!OffsetTrackPoints(r)) return false;
  S32 n = 0;
  if (r->offsetCount > 0 && r->offsetPoints != nullptr) {
    n = ReSampleToOriginalSpacing(r->offsetCount, &r->offsetPoints, r->maxPoints);
    if (n < 0) return false;
    r->offsetCount = n;
  }
  n = std::min(n, r->maxPoints);
  if (n > 0) {
    r->track = pArray<FNW_POINT>(r->maxPoints);
    if (r->track == nullptr) return false;
    if (bDepths) {
      r->rawDepths = pArray<S32>(r->maxPoints);
      r->depths = pArray<S32>(r->maxPoints);
      if (r->rawDepths == nullptr || r->depths == nullptr) return false;
      const S32 s32Saved = DepthOffset;
      DepthOffset = 0;
      for (S32 i = 0; i < n; ++i) r->rawDepths[i] = s32DepthTenths(r->offsetPoints[i]);
      DepthOffset = s32Saved;
    }
    for (S32 i = 0; i < n; ++i) {
      CL_DPOINT p = r->offsetPoints[i];
      if (!ConvertUTMtoLatLon(&p, UTMZone, UTMHemisphere)) p = CL_DPOINT{0.0, 0.0};
      r->track[i] = FNW_POINT{FnwClampS32(1e6 * p.x), FnwClampS32(1e6 * p.y)};
    }
  }
  r->trackCount = n;
  vFree(r->offsetPoints);
  r->offsetPoints = nullptr;
  r->offsetCount = 0;
  return true;
}

// A fresh line array of the request's size, the old one given back.
bool bNewLine(FtcRequest* r) {
  vFree(r->linePoints);
  r->lineCount = 0;
  r->linePoints = pArray<CL_DPOINT>(r->maxPoints);
  return r->linePoints != nullptr;
}

bool bHasLine(const FtcRequest* r) { return r->linePoints != nullptr && r->lineCount >= 2; }

}  // namespace

double FnwTracingScale() {
  double dBefore = -1.0;
  bool bFirstSeen = false;
  double dLast = 0.0;
  for (S32 i = 0; i < NumGrids; ++i) {
    if (!GridDefsValid[i]) continue;
    const double d = GridDefs[i].dResolution;
    if (d <= FTC_TRACING_SCALE) {
      if (i == 0) return FTC_TRACING_SCALE;
      const double dOther = bFirstSeen ? dBefore : GridDefs[0].dResolution;
      return FTC_TRACING_SCALE - d <= dOther - FTC_TRACING_SCALE ? d : dOther;
    }
    bFirstSeen = true;
    dBefore = d;
    dLast = d;
  }
  return dLast;
}

FtcRequest* FnwPivoraInit(S32 s32Easting, S32 s32Northing, double dRadius, S32 s32MaxPoints, double dSpacing,
                          char* pcPickText, S32* ps32Depth, S32 as32Azimuth[2], S32 as32Deeper[2],
                          S32 as32UserPicked[2]) {
  if (s32MaxPoints < 2 || s32MaxPoints > FTC_MAX_TRACK_POINTS || !(dSpacing > 0.0) || !std::isfinite(dSpacing) ||
      !(dRadius >= 0.0) || !std::isfinite(dRadius) || NumGrids <= 0) {
    return nullptr;
  }
  const double dScale = FnwTracingScale();
  if (!(dScale > 0.0)) return nullptr;
  FtcRequest* r = pNewRequest();
  if (r == nullptr) {
    vOutOfMemory("a request");
    return nullptr;
  }
  r->startPoint = CL_DPOINT{static_cast<double>(s32Easting), static_cast<double>(s32Northing)};
  r->state = FTC_STATE_PICK;
  r->crossingCapacity = FTC_CROSSING_CAPACITY;
  r->pickRadius = FnwClampS32(2.0 * dRadius);
  r->maxPoints = s32MaxPoints;
  r->spacing = dSpacing;
  r->layer = -1;
  r->crossingPoints = pArray<FNW_POINT>(FTC_CROSSING_CAPACITY);
  if (r->crossingPoints == nullptr) {
    vOutOfMemory("a request");
    FnwPivoraClear(r);
    return nullptr;
  }
  const U32 u32Refusals = ClHeapRefusals();
  vRenderFor(r, FTC_PICK_IMAGE_SIDE, r->startPoint, dScale);
  if (ClHeapRefusals() != u32Refusals) vOutOfMemory("the pick");
  r->pickText[FTC_PICK_TEXT_SIZE - 1] = '\0';
  const S64 s64Depth = std::atoi(r->pickText);
  // A pick whose pass never completed has not found its contour.
  if (r->busy > 0 || r->state != FTC_STATE_SELECTION || s64Depth + DepthOffset < 0) {
    FnwPivoraClear(r);
    return nullptr;
  }
  if (ps32Depth != nullptr) *ps32Depth = static_cast<S32>(s64Depth);
  if (pcPickText != nullptr) {
    std::snprintf(pcPickText, FTC_PICK_TEXT_SIZE, "%lld feet", static_cast<long long>(s64Depth + DepthOffset));
  }
  for (S32 d = 0; d < 2; ++d) {
    if (as32Azimuth != nullptr) as32Azimuth[d] = r->azimuthFromStart[d];
    if (as32Deeper != nullptr) as32Deeper[d] = r->deeperSide[d];
    if (as32UserPicked != nullptr) as32UserPicked[d] = r->userPickedSide[d];
  }
  return r;
}

FtcRequest* ClFnwPilotInit(ClInstanceHandle hInstance, double dLatitude, double dLongitude, double dRadius,
                           S32 s32MaxPoints, double dSpacing, char* pcPickText, S32* ps32Depth, S32 as32Azimuth[2],
                           S32 as32Deeper[2], S32 as32UserPicked[2]) {
  S32 e = 0, n = 0;
  if (hInstance == nullptr || !GeoToBitmapCoord(dLatitude, dLongitude, hInstance->s32Zone, &e, &n)) return nullptr;
  return FnwPivoraInit(e, n, dRadius, s32MaxPoints, dSpacing, pcPickText, ps32Depth, as32Azimuth, as32Deeper,
                       as32UserPicked);
}

FtcRequest* ClonePivora(const FtcRequest* p) {
  if (p == nullptr) return nullptr;
  FtcRequest* r = pNewRequest();
  if (r == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(r), p, sizeof *r);
  r->crossingPoints = nullptr;
  r->linePoints = nullptr;
  r->offsetPoints = nullptr;
  r->track = nullptr;
  r->rawDepths = nullptr;
  r->depths = nullptr;
  r->crossingCount = 0;
  r->offsetCount = 0;
  r->trackCount = 0;
  r->lineCount = 0;
  r->crossingCapacity = std::max(p->crossingCapacity, 2);
  r->crossingPoints = pArray<FNW_POINT>(r->crossingCapacity);
  bool bOk = r->crossingPoints != nullptr;
  if (bOk && p->linePoints != nullptr && p->lineCount > 0) {
    r->lineCount = std::min(p->lineCount, r->maxPoints);
    r->linePoints = pArray<CL_DPOINT>(r->maxPoints);
    bOk = r->linePoints != nullptr;
    if (bOk) std::memcpy(r->linePoints, p->linePoints, static_cast<size_t>(r->lineCount) * sizeof(CL_DPOINT));
  }
  if (!bOk) {
    FnwPivoraClear(r);
    return nullptr;
  }
  return r;
}

FtcRequest* FnwPivoraRequestTrack(FtcRequest* p, S32 s32Command, double dLongitude, const FTC_TRACK_OPTIONS& o) {
  if (!bHeld(p)) return nullptr;
  PivoraCreateSelectionImage = nullptr;
  if (s32Command < FTC_CMD_TRACE_1 || s32Command > FTC_CMD_FROM_BEHIND) return nullptr;
  if (s32Command >= FTC_CMD_OFFSET && !bHasLine(p)) return nullptr;
  if (p->layer < 0 || p->layer >= NumGrids) return nullptr;
  const double dLayerScale = GridDefs[p->layer].dResolution;
  CL_DPOINT sNearest{}, sAhead{};
  if (s32Command >= FTC_CMD_FROM_AHEAD) {
    S32 e = 0, n = 0;
    if (!GeoToBitmapCoord(o.dLatitude, dLongitude, UTMZone, &e, &n)) return nullptr;
    const CL_DPOINT sAt{static_cast<double>(e), static_cast<double>(n)};
    S32 k = 0;
    for (S32 i = 1; i < p->lineCount; ++i) {
      if (distpd(p->linePoints[i], sAt) < distpd(p->linePoints[k], sAt)) k = i;
    }
    const S32 a = k < p->lineCount - 1 ? k : k - 1;
    sNearest = p->linePoints[k];
    dnewpt(&sAhead, sNearest, getazmd(p->linePoints[a], p->linePoints[a + 1]), AHEAD_PIXELS * dLayerScale);
  }
  // Tiles that cannot be decoded for want of room look like no data: any
  // refusal of the heap during the command makes it a failure.
  const U32 u32Refusals = ClHeapRefusals();
  FtcRequest* r = ClonePivora(p);
  bool bOk = r != nullptr;
  s_bPassOutOfMemory = false;
  if (bOk && s32Command == FTC_CMD_OFFSET) {
    r->crossingCount = std::clamp(p->crossingCount, 0, r->crossingCapacity);
    if (p->crossingPoints != nullptr) {
      std::memcpy(r->crossingPoints, p->crossingPoints, static_cast<size_t>(r->crossingCount) * sizeof(FNW_POINT));
    }
  } else if (bOk) {
    CL_DPOINT sCentre = r->startPoint;
    if (s32Command <= FTC_CMD_TRACE_2) {
      r->state = FTC_STATE_TRACE;
      r->direction = s32Command;
    } else if (s32Command <= FTC_CMD_REVERSE) {
      r->state = s32Command + 2;
      sCentre = r->resumePoint;
    } else {
      r->state = s32Command + 1;
      r->startPoint = sNearest;
      r->aheadPoint = sAhead;
      sCentre = sNearest;
    }
    SetGridVals(r->layer);
    bOk = bNewLine(r);
    if (bOk) {
      vRenderFor(r, FTC_TRACE_IMAGE_SIDE, sCentre, dLayerScale);
      bOk = !s_bPassOutOfMemory;
      // A pass that did not end as a trace found no line.
      if (r->state != FTC_STATE_HIGHLIGHT || r->lineCount < 2) r->lineCount = 0;
    }
  }
  if (bOk) {
    if (s32Command != FTC_CMD_RESUME && s32Command != FTC_CMD_REVERSE) {
      r->offset = o.dOffset;
      r->knotWindow = o.s32KnotWindow;
      r->smoothing = o.s32Smoothing;
    }
    bOk = bMakeTrack(r, o.bDepths) && ClHeapRefusals() == u32Refusals;
  }
  if (!bOk) {
    vOutOfMemory("the track");
    FnwPivoraClear(r);
    return nullptr;
  }
  return r;
}

const FNW_POINT* GetFTCTrack(const FtcRequest* r, S32* ps32Count) {
  const bool b = bHeld(r) && r->track != nullptr && r->trackCount > 0;
  if (ps32Count != nullptr) *ps32Count = b ? r->trackCount : 0;
  return b ? r->track : nullptr;
}

const S32* GetFTCTrackDepths(FtcRequest* r, S32* ps32Count) {
  const bool b = bHeld(r) && r->rawDepths != nullptr && r->depths != nullptr && r->trackCount > 0;
  if (ps32Count != nullptr) *ps32Count = b ? r->trackCount : 0;
  if (!b) return nullptr;
  for (S32 i = 0; i < r->trackCount; ++i) {
    const S64 d = S64{r->rawDepths[i]} + 10 * S64{DepthOffset};
    r->depths[i] = static_cast<S32>(std::clamp<S64>(d, 0, 0x7FFFFFFF));
  }
  return r->depths;
}

CL_BOOL IsFTCTrackContinuous(const FtcRequest* r) { return bHeld(r) ? r->continuous : FALSE; }

CL_BOOL FnwPivoraEnableSelectionImage(FtcRequest* r, const U8 au8Colour1[4], const U8 au8Colour2[4], CL_BOOL bWide,
                                      CL_BOOL bDashed) {
  if (!bHeld(r)) return FALSE;
  std::memcpy(r->color1, au8Colour1, sizeof r->color1);
  std::memcpy(r->color2, au8Colour2, sizeof r->color2);
  r->wideLines = bWide ? TRUE : FALSE;
  r->dashed = bDashed ? TRUE : FALSE;
  r->state = FTC_STATE_SELECTION;
  PivoraCreateSelectionImage = r;
  return TRUE;
}

void FnwPivoraEnableSelectedContourHighlight(FtcRequest* r, const U8 au8Colour[4], CL_BOOL bWide) {
  if (!bHeld(r)) {
    PivoraCreateSelectionImage = nullptr;
    return;
  }
  PivoraCreateSelectionImage = r;
  std::memcpy(r->color1, au8Colour, sizeof r->color1);
  r->wideLines = bWide ? TRUE : FALSE;
  r->state = FTC_STATE_HIGHLIGHT;
  r->highlightOn = TRUE;
}

void FnwPivoraClear(FtcRequest* r) {
  const S32 i = r != nullptr ? s32Index(r) : -1;
  if (i < 0) return;
  if (PivoraCreateSelectionImage == r) PivoraCreateSelectionImage = nullptr;
  vFreeArrays(r);
  std::move(s_apLive + i + 1, s_apLive + s_s32Live, s_apLive + i);
  s_apLive[--s_s32Live] = nullptr;
  cl_free(r);
}

void FnwPivoraClearAll() {
  while (s_s32Live > 0) FnwPivoraClear(s_apLive[s_s32Live - 1]);
  PivoraCreateSelectionImage = nullptr;
  lastOpt = 0;
}

S32 FnwPivoraLiveRequests() { return s_s32Live; }

U32 FnwPivoraAllocFailures() { return s_u32AllocFailures; }

CL_BOOL ProcessPivoraCommand(FtcRequest* r, double s) {
  if (r == nullptr) return FALSE;
  const WINDOW w{CorvaneImageBounds, ImageWidth, ImageHeight};
  // A re-trace picks and walks its first steps, then repeats as a trace.
  for (S32 s32Pass = 0; s32Pass < 2; ++s32Pass) {
    if (r->state != lastOpt) {
      ClearImageTileBuffer();
      lastOpt = r->state;
    }
    if (r->state == 5 || r->state == 6) {
      r->crossingCount = 0;
      r->startPoint = r->resumePoint;
      if (r->state == 6) r->offset = -r->offset;
    }
    r->startCopy = CL_POINTtoDPOINT(DPOINTtoCL_POINT(r->startPoint));
    if (r->state == FTC_STATE_PICK || bRetrace(r->state)) {
      if (!bPick(r, s, w)) return FALSE;
    } else if (r->state == FTC_STATE_TRACE) {
      if (!bTraceSetUp(r, w)) return FALSE;
    } else {
      return FALSE;
    }
    if (!FnwWalkContour(r)) return FALSE;
    if (r->state != FTC_STATE_TRACE) {
      if (r->stepCount1 < FTC_FIRST_STEPS) r->dirPoint1 = r->startPoint;
      if (r->stepCount2 < FTC_FIRST_STEPS) r->dirPoint2 = r->startPoint;
    }
    if (bRetrace(r->state)) {
      r->direction = s32WayOf(r);
      r->state = FTC_STATE_TRACE;
      continue;
    }
    if (r->state == FTC_STATE_PICK) vWays(r);
    ++r->state;
    ClearPivoraTileBuffer();
    return TRUE;
  }
  return FALSE;
}

void FNW_PIVORA_vTestReset() {
  std::fill(std::begin(s_apLive), std::end(s_apLive), nullptr);
  s_s32Live = 0;
  lastOpt = 0;
  s_u32AllocFailures = 0;
  s_bPassOutOfMemory = false;
  PivoraCreateSelectionImage = nullptr;
}
TEST_RESET(TEST_RESET_LAKECHART - 8, FNW_PIVORA_vTestReset);
