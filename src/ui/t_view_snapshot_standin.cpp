// STAND-IN snapshot loading; see the header.
#include "ui/t_view_snapshot_standin.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "generated/g_cmd_id.h"
#include "platform/h_display.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_thumbnail.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"

namespace {

constexpr PRIORITY REQUEST_PRIORITY = 3;
constexpr U32 FRAME_COLOUR = 131;
U32 s_u32LatestRequestID = 0;

// The name with its extension (after the last dot) made ".PNG".
void vPngName(const char* pcName, char* pcOut, size_t nOut) {
  const char* pDot = std::strrchr(pcName, '.');
  const size_t nStem = pDot != nullptr ? static_cast<size_t>(pDot - pcName) : std::strlen(pcName);
  std::snprintf(pcOut, nOut, "%.*s.PNG", static_cast<int>(nStem), pcName);
}

}  // namespace

BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** ppBitmap, const char* sName, SEMA sema) {
  if (ppBitmap == nullptr || sName == nullptr) return FALSE;
  const bool bMadeHere = *ppBitmap == nullptr;
  if (bMadeHere) {
    U32* pu32Buffer = H_DISPLAY_pu32GetDisplayBuffer();
    if (pu32Buffer == nullptr) return FALSE;
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmapHeader();
    if (p == nullptr) {
      H_DISPLAY_vFreeDisplayBuffer(pu32Buffer);
      return FALSE;
    }
    p->pBuffer = pu32Buffer;
    *ppBitmap = p;
  }
  BITMAP* pBitmap = *ppBitmap;
  G_BMP_vSet(pBitmap, 0);
  U32 u32Mailbox = 0;
  BOOLEAN bValid = FALSE;
  auto* pMsg = static_cast<MSG_LOAD_BITMAP*>(H_MEMORY_pvMalloc(sizeof(MSG_LOAD_BITMAP)));
  auto* pcName = static_cast<char*>(H_MEMORY_pvMalloc(T_MMC_THUMBNAIL_NAME_SIZE));
  bool bSent = false;
  if (pMsg != nullptr && pcName != nullptr && H_DATABASE_bFetchU32(MAKE_FCID("TMMC"), &u32Mailbox, &bValid) && bValid) {
    vPngName(sName, pcName, T_MMC_THUMBNAIL_NAME_SIZE);
    *pMsg = MSG_LOAD_BITMAP{};
    pMsg->header.Cmd = CMD_ID_LOAD_BMP;
    pMsg->pBitmap = pBitmap;
    pMsg->pFileName = pcName;
    pMsg->u32RequestID = __atomic_add_fetch(&s_u32LatestRequestID, 1, __ATOMIC_ACQ_REL);
    pMsg->pu32LatestRequestID = &s_u32LatestRequestID;
    bSent = L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, REQUEST_PRIORITY, sema) == lsSUCCESS;
  }
  if (bSent) return TRUE;
  if (pMsg != nullptr) H_MEMORY_vFree(pMsg);
  if (pcName != nullptr) H_MEMORY_vFree(pcName);
  if (bMadeHere) {
    H_DISPLAY_vFreeDisplayBuffer(pBitmap->pBuffer);
    G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);
    *ppBitmap = nullptr;
  }
  return FALSE;
}

void T_VIEW_vDrawSnapshotPreviewBorder(BITMAP* pBitmap) {
  if (pBitmap == nullptr) return;
  const COLOR c = COLOR_colEntry(FRAME_COLOUR);
  const U32 w = static_cast<U32>(pBitmap->pixels_wide), h = static_cast<U32>(pBitmap->pixels_high);
  if (w < 4 || h < 4) return;
  const POINT aAnchors[] = {{0, 0}, {0, static_cast<S32>(h) - 2}, {0, 0}, {static_cast<S32>(w) - 2, 0}};
  G_BOX_vDrawFilled(pBitmap, c, &aAnchors[0], w, 2);
  G_BOX_vDrawFilled(pBitmap, c, &aAnchors[1], w, 2);
  G_BOX_vDrawFilled(pBitmap, c, &aAnchors[2], 2, h);
  G_BOX_vDrawFilled(pBitmap, c, &aAnchors[3], 2, h);
}
