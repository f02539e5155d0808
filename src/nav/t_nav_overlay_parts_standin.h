// STAND-IN for two parts of the navigation core that the chart overlay calls
// and that are not built yet: the AIS target symbols (each call is counted
// and draws nothing) and the snapshot thumbnail preview (its layer's draw
// function draws nothing; the preview and its pending layer registration are
// what a test sets). Replaced by those parts.
#pragma once

#include "instruments/ais/t_nmea_ais.h"
#include "nav/t_nav_overlay.h"
#include "ui/u_view.h"

void T_NAV_vRenderAIS(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);
void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The snapshot thumbnail being previewed (null none).
[[nodiscard]] const void* T_NAV_pSnapshotThumbnailPreview();
// TRUE once after a preview started: its layer is still to be registered.
[[nodiscard]] BOOLEAN T_NAV_bTakeRegisterThumbnailLayer();

// Stand-in only.
struct T_NAV_OVERLAY_PARTS_CALLS {
  U32 u32AisTargets;
  ais_DeviceInfo* pLastAisTarget;
};
[[nodiscard]] T_NAV_OVERLAY_PARTS_CALLS T_NAV_OVERLAY_PARTS_sStandInCalls();
void T_NAV_OVERLAY_PARTS_vStandInSetPreview(const void* pPreview, BOOLEAN bRegisterLayer);
void T_NAV_OVERLAY_PARTS_vStandInReset();
