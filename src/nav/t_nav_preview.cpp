// The snapshot thumbnail. The picture lives in the card task's preview
// buffer, which the cursor menus replace under RES_NAV_DATA; the frame and
// the picture are drawn under that lock, the joining line after it. A
// waypoint too far off the pane to be converted safely draws nothing.
#include "nav/t_nav_preview.h"

#include <algorithm>
#include <cstdlib>

#include "generated/g_mutexes.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/u_nav.h"
#include "navdb/t_nav_twr_records.h"
#include "platform/t_mmc_thumbnail.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "ui/g_box.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_pixel.h"

namespace {

constexpr U32 FRAME_COLOUR = 128;
constexpr U32 LINE_COLOUR = 131;
constexpr S32 HALF_FRAME_W = 107;
constexpr S32 SIDE_VIEW_DROP = 67;
constexpr S64 PIXEL_RANGE = 1 << 15;  // a waypoint beyond this is off any pane

NAV_SNAPSHOT_VIEW s_SnapshotNVI{};

void vFilled(BITMAP* p, U32 u32Colour, POINT at, S32 w, S32 h) {
  G_BOX_vDrawFilled(p, COLOR_colEntry(u32Colour), &at, static_cast<U32>(w), static_cast<U32>(h));
}

// The picture, row 0 at the bottom, pixel by pixel inside the clip.
void vPicture(BITMAP* p, const THUMBNAIL_DATA_FILE* pData, POINT at) {
  for (U32 row = 0; row < THUMBNAIL_HEIGHT; ++row) {
    const S32 y = at.y + static_cast<S32>(row);
    for (U32 col = 0; col < THUMBNAIL_WIDTH; ++col) {
      const S32 x = at.x + static_cast<S32>(col);
      if (G_PIXEL_bInClip(p, x, y)) G_PIXEL_vPut(p, x, y, pData->ImageData[row * THUMBNAIL_WIDTH + col]);
    }
  }
}

}  // namespace

void T_NAV_vSaveSnapshotView(const NAV_SNAPSHOT_VIEW* pView) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_SnapshotNVI = *pView;
}

void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  POINT ptWaypoint{}, ptLineStart{};
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    const THUMBNAIL_HEADER_TYPE* pPreview = T_NAV_pSnapshotThumbnailPreview();
    if (pPreview == nullptr || pPreview->snapshot == nullptr) return;
    const S32 h = static_cast<S32>(G_ICON_u32GetWidth(&Waypointcursor_icon) / 2);
    const NAV_SNAPSHOT_VIEW& v = s_SnapshotNVI;
    S64 dx = S64{pPreview->snapshot->Header.Image_Waypoint.pt.x} - v.ptCenterMM.x;
    if (dx > NAV_MERCATOR_HALF) dx -= NAV_MERCATOR_CIRCUMFERENCE;
    if (dx < -NAV_MERCATOR_HALF) dx += NAV_MERCATOR_CIRCUMFERENCE;
    const S64 dy = S64{pPreview->snapshot->Header.Image_Waypoint.pt.y} - v.ptCenterMM.y;
    if (std::max(std::llabs(dx), std::llabs(dy)) * v.nPixelsPerMMM > (PIXEL_RANGE << 20)) return;
    ptWaypoint = POINT{static_cast<S32>(dx), static_cast<S32>(dy)};
    U_NAV_vConvertMMToPixel(&ptWaypoint, &v.RotContext, &v.CenterOffset, v.nPixelsPerMMM);
    const S32 px = ptWaypoint.x, py = ptWaypoint.y;
    POINT ptFrame{};
    if (U_VIEW_eCurrentView() == CHART_PLUS_FK_VIEW_PRIORITY) {
      ptFrame = POINT{px + h, py - SIDE_VIEW_DROP};
      ptLineStart = POINT{px + 1 + h, py};
    } else {
      ptFrame = POINT{std::min(px, pBitmap->s32ClipRight - HALF_FRAME_W) - HALF_FRAME_W, py - NAV_THUMB_FRAME_H - h};
      ptLineStart = POINT{px, py + 1 - h};
    }
    vFilled(pBitmap, FRAME_COLOUR, ptFrame, NAV_THUMB_FRAME_W, NAV_THUMB_FRAME_H);
    vFilled(pBitmap, LINE_COLOUR, POINT{ptFrame.x + 1, ptFrame.y + 1}, NAV_THUMB_FRAME_W - 2, NAV_THUMB_FRAME_H - 2);
    vFilled(pBitmap, FRAME_COLOUR, POINT{ptFrame.x + 6, ptFrame.y + 6}, NAV_THUMB_FRAME_W - 12, NAV_THUMB_FRAME_H - 12);
    vPicture(pBitmap, pPreview->snapshot,
             POINT{ptFrame.x + NAV_THUMB_PICTURE_INSET, ptFrame.y + NAV_THUMB_PICTURE_INSET});
  }
  // Two pixels thick.
  const COLOR c = COLOR_colEntry(LINE_COLOUR);
  for (S32 k = 0; k < 2; ++k) {
    POINT a{ptLineStart.x + k, ptLineStart.y}, b{ptWaypoint.x + k, ptWaypoint.y};
    G_LINE_vDraw(pBitmap, c, &a, &b);
  }
}

void T_NAV_PREVIEW_vTestReset() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  s_SnapshotNVI = NAV_SNAPSHOT_VIEW{};
}
