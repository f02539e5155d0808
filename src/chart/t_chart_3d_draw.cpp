// 3-D chart task: what other tasks call -- the bird's-eye layer's draw
// function and its loading text (view task), the copies of the frame on
// screen (mutex 42), the freeze request, the screen dump of the 3-D plane and
// the image toolkit's set-up (platform set-up at boot, mutex 44). The view
// task reads the task's flags without a lock (atomics) and the frame and its
// view only under mutex 42.
#include <algorithm>
#include <cstring>

#include "chart/t_chart_3d.h"
#include "chart/t_chart_3d_int.h"
#include "chart/t_chart_highway.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_t_chart_view_phrases.h"
#include "imagery/iit_toolkit_standin.h"
#include "platform/host/h_fbdev.h"
#include "runtime/color.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/language.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/g_types.h"

namespace chart3d {

U32 g_au32FrontBuffer[G_SCREEN_WIDTH * G_SCREEN_HEIGHT];
U32 g_au32BackBuffer[G_SCREEN_WIDTH * G_SCREEN_HEIGHT];
NAV_VIEW_INFO g_ActiveNVI{};
DISPLAY_3D g_ActiveDisplay{};

}  // namespace chart3d

using namespace chart3d;

namespace {

constexpr U32 CUSTOM_ENTRY = 179;
constexpr PRIORITY FREEZE_PRIORITY = 3;
// A task stuck before its mailbox (waiting for the chart cards) must not
// hold the view task for good.
constexpr TICKS FREEZE_WAIT_MS = 5000;
// The 3-D plane holds RGB565 pixels.
constexpr U32 SCREEN_BYTES = static_cast<U32>(G_SCREEN_WIDTH * G_SCREEN_HEIGHT) * 2u;
constexpr U32 IBP3_PRIORITY = 2;

// The image toolkit's load buffer and tile caches (64 tiles of 256 x 256,
// 128 of 128 x 128, 256 of 64 x 64; a 300-byte header and 2 bytes a pixel each).
alignas(16) U8 iitLoadBuffer[3145728];
alignas(16) U8 s_u8TileCache_0[8407808];
alignas(16) U8 s_u8TileCache_1[4232704];
alignas(16) U8 s_u8TileCache_2[2173952];

void vFillWindow(BITMAP* pb, const WINDOW_LOCATION& w) {
  if (w.s32ClipRight < w.s32ClipLeft || w.s32ClipTop < w.s32ClipBottom) return;
  const POINT at{w.s32ClipLeft, w.s32ClipBottom};
  G_BOX_vDrawFilled(pb, COLOR_colEntry(CUSTOM_ENTRY), &at, static_cast<U32>(w.s32ClipRight - w.s32ClipLeft + 1),
                    static_cast<U32>(w.s32ClipTop - w.s32ClipBottom + 1));
}

}  // namespace

void T_CHART_3D_vChartLoading(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  T_CHART_vSetRoduvadeHighwayViewCustomColor(6);
  vFillWindow(pBitmap, w);
  NAV_VIEW_INFO nvi{};
  if (!H_KEY_bRead(KEY_SNBS, &nvi.nChartScale)) return;
  T_CHART_vCalculateHighwayParameters(&nvi, w.s32ClipLeft, w.s32ClipRight, psWindowSpec->currentLayer);
  T_CHART_vSetRoduvadeHighwayViewCustomColor(7);
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  const char* pcText = LANGUAGE_pcText(T_CHART_VIEW_PHRASES::Loading_Charts);
  const S32 nWidth = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText));
  const S32 nHeight = static_cast<S32>(G_FONTS_u32GetHeight(pFont));
  POINT at{nvi.CenterOffset.x - (nWidth + 1) / 2, (w.s32ClipTop - w.s32ClipBottom - nHeight + 2) / 2};
  G_STRING_vPut(pBitmap, COLOR_colEntry(CUSTOM_ENTRY), &at, pFont, pcText);
}

void T_CHART_3D_vDrawRoduvade(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  if (pBitmap == nullptr || psWindowSpec == nullptr) return;
  if (!g_S.b3DDataAvailable) {
    T_CHART_vDrawHighwayView(pBitmap, psWindowSpec);
    H_KEY_vPublish(KEY_IBP3, FALSE, IBP3_PRIORITY);
    return;
  }
  const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
  if (g_S.bActiveBufferValid) {
    BITMAP pane = *pBitmap;
    pane.s32ClipLeft = pane.s32ClipLeft_full_screen = w.s32ClipLeft;
    pane.s32ClipRight = pane.s32ClipRight_full_screen = w.s32ClipRight;
    pane.s32ClipBottom = pane.s32ClipBottom_full_screen = w.s32ClipBottom;
    pane.s32ClipTop = pane.s32ClipTop_full_screen = w.s32ClipTop;
    const S32 nWidth = w.s32ClipRight - w.s32ClipLeft + 1;
    bool bCopied = false;
    {
      L_MUTEX_GUARD lock(RES_CHART3D);
      const tsDisplay* d = T_CHART_3D_pDisplay();
      const S32 nStride = static_cast<S32>(pBitmap->__u32PixelWidthOfBuffer);
      if (g_ActiveNVI.nWindowWidth == nWidth && d->FrontBuffer != nullptr && w.s32ClipLeft >= 0 &&
          w.s32ClipLeft + nWidth <= nStride && nWidth <= TS_SURFACE_WIDTH) {
        const auto* pSrc = reinterpret_cast<const U16*>(d->FrontBuffer);
        auto* pDst = reinterpret_cast<U16*>(pBitmap->pBuffer);
        const S32 nRows = std::min<S32>(TS_SURFACE_HEIGHT, static_cast<S32>(pBitmap->__u32PixelHeightOfBuffer));
        for (S32 r = 0; r < nRows; ++r) {
          std::memcpy(pDst + static_cast<size_t>(r) * nStride + w.s32ClipLeft,
                      pSrc + static_cast<size_t>(r) * TS_SURFACE_WIDTH, static_cast<size_t>(nWidth) * 2);
        }
        bCopied = true;
      }
    }
    // A frame of the other layout is neither stretched nor cut.
    if (!bCopied) T_CHART_3D_vChartLoading(&pane, psWindowSpec);
  } else {
    T_CHART_3D_vChartLoading(pBitmap, psWindowSpec);
  }
  H_KEY_vPublish(KEY_IBP3, TRUE, IBP3_PRIORITY);
}

BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, DISPLAY_3D* pDisplay) {
  L_MUTEX_GUARD lock(RES_CHART3D);
  if (pNVI != nullptr) *pNVI = g_ActiveNVI;
  if (pDisplay != nullptr) *pDisplay = g_ActiveDisplay;
  return g_S.bActiveBufferValid;
}

void T_CHART_3D_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze) {
  // Without the task nobody renders: the flag alone is the request.
  if (!L_TASK_bIsRunning(CHART3DTASK)) {
    g_S.bFreezeLayer = bFreeze ? TRUE : FALSE;
    return;
  }
  auto* pMsg = static_cast<MSG_FREEZE_3D_LAYER*>(H_MEMORY_pvCalloc(1, sizeof(MSG_FREEZE_3D_LAYER)));
  if (pMsg == nullptr) return;
  pMsg->header.Cmd = CMD_ID_FREEZE_3D_LAYER;
  pMsg->bFreeze = bFreeze ? TRUE : FALSE;
  const ERC erc = L_MBOX_SendWaitTicks(M_CHART3D, pMsg, FREEZE_PRIORITY, SEMA_3D_FREEZE, FREEZE_WAIT_MS);
  if (erc == lsSUCCESS || erc == -lsMBOX_INVALID || L_MBOX_bReclaimAfterTimeout(pMsg, SEMA_3D_FREEZE)) {
    H_MEMORY_vFree(pMsg);
  }
  // Unanswered: the task frees it when it comes to it; the flag holds meanwhile.
  if (erc != lsSUCCESS) g_S.bFreezeLayer = bFreeze ? TRUE : FALSE;
}

void T_CHART_3D_vDumpActiveDisplayBuffer(U32* pu32Buffer) {
  if (pu32Buffer == nullptr) return;
  const int nFd = H_FBDEV_nOpen("/dev/fb0", 0);
  if (nFd < 0) return;
  if (const void* pvPlane = H_FBDEV_pvMap(nFd, SCREEN_BYTES)) {
    std::memcpy(pu32Buffer, pvPlane, SCREEN_BYTES);
    (void)H_FBDEV_nUnmap(const_cast<void*>(pvPlane), SCREEN_BYTES);
  }
  (void)H_FBDEV_nClose(nFd);
}

void T_CHART_3D_vInitImageToolkit() {
  static const S32 s_aTileSizes[3] = {256, 128, 64};
  static const S32 s_aTileNum[3] = {64, 128, 256};
  void* const apCaches[3] = {s_u8TileCache_0, s_u8TileCache_1, s_u8TileCache_2};
  L_MUTEX_GUARD lock(RES_IIT);
  iitInitToolkit(iitLoadBuffer, sizeof iitLoadBuffer, 3, s_aTileSizes, s_aTileNum, apCaches);
}

void T_CHART_3D_vShutdownImageToolkit() {
  L_MUTEX_GUARD lock(RES_IIT);
  iitShutdown();
}
