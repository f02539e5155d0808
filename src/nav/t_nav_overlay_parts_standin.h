// STAND-IN for the snapshot thumbnail preview, a part of the navigation core
// that the chart overlay calls and that is not built yet: its layer's draw
// function draws nothing; the preview and its pending layer registration are
// what a test sets. Replaced by that part.
#pragma once

#include "nav/t_nav_overlay.h"
#include "ui/u_view.h"

void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The snapshot thumbnail being previewed (null none).
[[nodiscard]] const void* T_NAV_pSnapshotThumbnailPreview();
// TRUE once after a preview started: its layer is still to be registered.
[[nodiscard]] BOOLEAN T_NAV_bTakeRegisterThumbnailLayer();

// Stand-in only.
void T_NAV_OVERLAY_PARTS_vStandInSetPreview(const void* pPreview, BOOLEAN bRegisterLayer);
void T_NAV_OVERLAY_PARTS_vStandInReset();
