// A radar view scene for drawing and cursor tests: the view state of a
// transmitting radar at a given range in the full or split view, and a radar
// image made by the project's own scan conversion from a store of echoes
// (a ring, spokes of every sample value including the out-of-table 9..15,
// and a blanked sector).
#pragma once

#include <cstring>
#include <memory>
#include <mutex>

#include "radar/t_radar_view_int.h"
#include "radar/u_radar.h"
#include "radar/u_radar_data.h"
#include "ui/u_view.h"

namespace radar_scene {

// The full radar view's pane and the right pane of the split view at 40 %.
inline WINDOW_SPECIFICATION sFullView() {
  WINDOW_SPECIFICATION w{};
  w.currentLayer = RADAR_VIEW_PRIORITY;
  w.activeWindow = SPLIT_RIGHT_WINDOW;
  w.drawWindowType = SPLIT_FULL_WINDOW;
  w.drawWindow = WINDOW_LOCATION{0, 479, 799, 0};
  return w;
}
inline WINDOW_SPECIFICATION sSplitRightPane() {
  WINDOW_SPECIFICATION w = sFullView();
  w.currentLayer = RADAR_PLUS_CHART_VIEW_PRIORITY;
  w.drawWindowType = SPLIT_RIGHT_WINDOW;
  w.drawWindow = WINDOW_LOCATION{419, 479, 799, 0};
  return w;
}

// Echoes by bearing position p and sample R.
inline U8 u8Echo(U32 p, U32 R) {
  if (p >= 600 && p < 660) return RADAR_BLANK_SAMPLE;
  if (R >= 300 && R < 306) return 3;
  if (p % 64 < 4 && R > 40) return static_cast<U8>(1 + (p / 64) % 15);  // values 1..15
  if (R >= 150 && R < 153 && p % 8 == 0) return 7;
  return 0;
}

inline void vPatternImage(RADAR_IMAGE_DATA_STRUCT* pImage) {
  auto raw = std::make_unique<RADAR_RAW_DATA_STRUCT>();
  std::memset(raw.get(), 0, sizeof *raw);
  for (U32 p = 0; p < RADAR_POSITIONS; ++p)
    for (U32 R = 0; R < RADAR_ROW_SAMPLES; ++R) raw->u8Data[p][R] = u8Echo(p, R);
  std::memset(pImage, 0, sizeof *pImage);
  U_RADAR_DATA_vScanConvert(*raw, pImage);
}

// The view state of a transmitting radar at range index u32RangeIdx (the
// scale at the equator), head-up, palette 1, rings and bearing scale on, no
// EBL/VRM, no adjustment, no message; the image as given.
inline void vTransmitting(LAYER_ID eView, U32 u32RangeIdx, const RADAR_IMAGE_DATA_STRUCT* pImage) {
  RADAR_VIEW_STATE& s = g_sRadarView;
  s.eRadarState = RADAR_STATE_ACTIVE;
  s.eCurrentView = eView;
  s.eRadarColorPalette = RADAR_COLOR_PALETTE_1;
  s.eRadarOrientation = RADAR_HEADUP;
  s.bRangeRingOverlayOn = TRUE;
  s.bBearingScaleOn = TRUE;
  s.bAisOverlayOn = TRUE;
  s.bNavigationOverlayOn = FALSE;
  s.u32RangeIdx = u32RangeIdx;
  const U32 u32Rings = U_RADAR_u32NumberOfRangeRings(u32RangeIdx);
  const float fRange = U_RADAR_fConvertIdxToRange(u32RangeIdx);
  s.u8NumberOfRangeRings = static_cast<U8>(u32Rings);
  s.fRadarRangeInNM = fRange;
  s.fRadarRangeInterval = u32Rings != 0 ? fRange / static_cast<float>(u32Rings) : 0.0f;
  s.fPixelsPerMM = U_RADAR_fPixelsPerMetre(0.0, 0.0, fRange);
  for (U32 i = 0; i < 2; ++i) {
    s.afEbl[i] = RADAR_EBL_VRM_UNSET;
    s.afVrm[i] = RADAR_EBL_VRM_UNSET;
  }
  s.psRadarMsgShowing = nullptr;
  s.bDisplayStandbyMessage = FALSE;
  s.bDisplaySimMessage = FALSE;
  s.eReadoutBoxDraw = READOUTBOX_NOT_DRAWING;
  s.u8EblVrm = 0;
  s.bEblVrmInProgress = FALSE;
  s.bHeadingLineAdjustmentInProgress = FALSE;
  s.bSectorBlankingInProgress = FALSE;
  s.u32SectorBlankingStart = 0;
  s.u32SectorBlankingEnd = 0;
  s.s8SectorFillDirection = 0;
  s.eSectorBlankingState = SECTOR_BLANKING_STATE_NONE;
  const std::lock_guard<std::mutex> lock(s.mtxRadarImage);
  if (pImage != nullptr) {
    s.RadarImageData = *pImage;
  } else {
    std::memset(&s.RadarImageData, 0, sizeof s.RadarImageData);
  }
}

}  // namespace radar_scene
