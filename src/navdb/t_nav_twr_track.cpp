// Saved tracks: adding a finished track with its default appearance,
// renaming and deleting it, and the iterator the chart overlay draws from.
// Only the 50 headers live in memory; renaming reads the whole track into the
// shared buffer (RES_STATIC_TRACK, taken after RES_NAV_DATA) and writes it back.
#include <cstdio>

#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_track.h"

namespace {

constexpr U32 COLOR_RANDOM = 16;
constexpr U32 RANDOM_COLORS = 15;

// The random colour of a new track (a small LCG, so tests can restart it).
U32 s_u32ColorSeed = 1;
U32 u32RandomColor() {
  s_u32ColorSeed = s_u32ColorSeed * 1103515245u + 12345u;
  return (s_u32ColorSeed >> 16) % RANDOM_COLORS;
}

// The default appearance of a track new in slot n.
void vApplyDefaults(U16 n) {
  (void)T_NAV_bSetTrackStyle(n, H_KEY_tGet(KEY_SNDS, TRACK_STYLE_COLOR_BY_DEPTH));
  U32 u32Color = H_KEY_tGet(KEY_SNRC, COLOR_RANDOM);
  if (u32Color == COLOR_RANDOM) u32Color = u32RandomColor();
  (void)T_NAV_bSetTrackColor(n, u32Color);
  T_NAV_vSetTrackVisibility(n, (H_KEY_tGet(KEY_SNDV, 1) & 0xFFu) != 0 ? TRUE : FALSE);
}

}  // namespace

U16 T_NAV_nAddTrack(TRACK* pTrack, U32 u32Date, const char* pcName, BOOLEAN bOverridePointOfSale) {
  // A track without points, or with more than its ring holds, is no track.
  if (pTrack == nullptr || pTrack->sHeader.u16Count == 0 || !T_NAV_TWR_bTrackHeaderSound(&pTrack->sHeader)) {
    return NAV_NO_ID;
  }
  const NAV_DATA_LOCK lock;
  U16 n = 0;
  while (n < NAV_TRACKS && s_TrackHeader[n].u16Count != 0) ++n;
  if (n == NAV_TRACKS) return NAV_NO_ID;
  TRACK_HEADER& h = pTrack->sHeader;
  h.u32DateTime = u32Date;
  if (pcName != nullptr) {
    T_NAV_TWR_vCopyName(h.sName, sizeof h.sName, pcName);
  } else {
    char ac[sizeof h.sName];
    snprintf(ac, sizeof ac, "%02d", n + 1);
    T_NAV_TWR_vCopyName(h.sName, sizeof h.sName, ac);
  }
  s_TrackHeader[n] = h;
  T_NAV_NVRAM_vSaveTrack(pTrack, n, bOverridePointOfSale);
  vApplyDefaults(n);
  return n;
}

void T_NAV_vRenameTrack(U32 n, const char* pcName) {
  if (n >= NAV_TRACKS || pcName == nullptr) return;
  const NAV_DATA_LOCK lock;
  if (s_TrackHeader[n].u16Count == 0) return;
  TRACK* pTrack = T_NAV_NVRAM_pLoadTrack(static_cast<S32>(n));
  if (pTrack->sHeader.u16Count == 0) {
    // The file is gone or damaged: the name changes in memory only, and no
    // empty track is written over what may be left.
    T_NAV_TWR_vCopyName(s_TrackHeader[n].sName, sizeof s_TrackHeader[n].sName, pcName);
  } else {
    T_NAV_TWR_vCopyName(pTrack->sHeader.sName, sizeof pTrack->sHeader.sName, pcName);
    s_TrackHeader[n] = pTrack->sHeader;
    T_NAV_NVRAM_vSaveTrack(pTrack, static_cast<U16>(n), FALSE);
  }
  T_NAV_NVRAM_vReleaseTrack();
}

void T_NAV_vDeleteTrack(U32 n, BOOLEAN bOverridePointOfSale) {
  if (n >= NAV_TRACKS) return;
  const NAV_DATA_LOCK lock;
  if (s_TrackHeader[n].u16Count != 0) T_NAV_NVRAM_vDeleteTrack(static_cast<U16>(n), bOverridePointOfSale);
  s_TrackHeader[n] = TRACK_HEADER{};
  T_NAV_vSetTrackVisibility(static_cast<U16>(n), TRUE);
}

BOOLEAN T_NAV_bScanVisibleTracks(const POINT* pCentre, S32 nClip, S32* pnIndex, TRACK_HEADER** ppHeader) {
  if (pCentre == nullptr || pnIndex == nullptr || ppHeader == nullptr) return FALSE;
  const S64 c = nClip;
  for (S32 n = *pnIndex + 1; n < static_cast<S32>(NAV_TRACKS); ++n) {
    *pnIndex = n;
    const TRACK_HEADER& h = s_TrackHeader[n];
    // A free slot has no box to draw, whatever its visibility bit says.
    if (h.u16Count == 0 || !T_NAV_bGetTrackVisibility(static_cast<U16>(n))) continue;
    if (T_NAV_TWR_s64WrapDx(pCentre->x, h.ptLowerLeft.x) <= c &&
        static_cast<S64>(h.ptLowerLeft.y) - pCentre->y <= c &&
        T_NAV_TWR_s64WrapDx(pCentre->x, h.ptUpperRight.x) >= -c &&
        static_cast<S64>(h.ptUpperRight.y) - pCentre->y >= -c) {
      *ppHeader = &s_TrackHeader[n];
      return TRUE;
    }
  }
  *pnIndex = static_cast<S32>(NAV_TRACKS);
  return FALSE;
}

void T_NAV_TWR_vTrackTestReset() { s_u32ColorSeed = 1; }
