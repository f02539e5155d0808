// Saved tracks kept decoded for drawing (see the header). One slot per saved
// track: the points, the boxes of their runs, and what the copy was read
// from (the file's generation and the header in the table), both of which
// must still hold for the copy to be used.
#include "nav/t_nav_track_cache.h"

#include <cstring>

#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"

namespace {

struct SLOT {
  bool bKept;
  U32 u32Generation;
  TRACK_HEADER header;
  U32 u32Points;
  NAV_TRACK_BOX aBoxes[NAV_TRACK_RUNS];
  NAV_TRACK_POINT aPoints[NAV_TRACK_POINTS];
};
SLOT s_aSlots[NAV_TRACKS];

bool bSameHeader(const TRACK_HEADER& a, const TRACK_HEADER& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void vWiden(NAV_TRACK_BOX* pBox, POINT pt) {
  pBox->ptLowerLeft.x = std::min(pBox->ptLowerLeft.x, pt.x);
  pBox->ptLowerLeft.y = std::min(pBox->ptLowerLeft.y, pt.y);
  pBox->ptUpperRight.x = std::max(pBox->ptUpperRight.x, pt.x);
  pBox->ptUpperRight.y = std::max(pBox->ptUpperRight.y, pt.y);
}

// Reads the track from its file into the slot, with the box of each run.
void vRead(U16 n, SLOT* pSlot) {
  const TRACK* pTrack = T_NAV_NVRAM_pLoadTrack(n);
  U32 u32Points = 0;
  U16 u16It = 0, u16Depth = 0;
  POINT pt{};
  for (;;) {
    const TRACKPOINT_TYPE e = U_NAV_eScanTrack(pTrack, &u16It, &pt, &u16Depth);
    if (e == TRACKPOINT_INVALID || u32Points == NAV_TRACK_POINTS) break;
    pSlot->aPoints[u32Points++] = NAV_TRACK_POINT{pt, u16Depth, static_cast<U8>(e)};
  }
  T_NAV_NVRAM_vReleaseTrack();
  pSlot->u32Points = u32Points;
  for (U32 r = 0; r * NAV_TRACK_RUN < u32Points; ++r) {
    const U32 u32First = r * NAV_TRACK_RUN;
    const U32 u32End = std::min(u32First + NAV_TRACK_RUN, u32Points);
    NAV_TRACK_BOX& box = pSlot->aBoxes[r];
    box = NAV_TRACK_BOX{pSlot->aPoints[u32First].pt, pSlot->aPoints[u32First].pt};
    for (U32 i = u32First; i < u32End; ++i) vWiden(&box, pSlot->aPoints[i].pt);
  }
}

}  // namespace

NAV_CACHED_TRACK T_NAV_TRACK_CACHE_sGet(U16 n) {
  const TRACK_HEADER* pHeader = T_NAV_pGetTrackHeader(n);
  if (n >= NAV_TRACKS || pHeader == nullptr) return NAV_CACHED_TRACK{nullptr, 0, nullptr};
  SLOT& s = s_aSlots[n];
  const U32 u32Generation = T_NAV_NVRAM_u32TrackGeneration(n);
  if (!s.bKept || s.u32Generation != u32Generation || !bSameHeader(s.header, *pHeader)) {
    s.header = *pHeader;
    s.u32Generation = u32Generation;
    vRead(n, &s);
    s.bKept = true;
  }
  return NAV_CACHED_TRACK{s.aPoints, s.u32Points, s.aBoxes};
}

void T_NAV_TRACK_CACHE_vTestReset() {
  for (SLOT& s : s_aSlots) s.bKept = false;
}
