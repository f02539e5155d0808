// Picture files and the built-in pictures, drawn in the card task. PNG
// files go to the decoder of t_mmc_png; the BMP fallback is read here: a
// 14-byte file header and a 40-byte information header, not examined, then
// rows bottom-up of B, G, R pixels padded to 4 bytes, the file exactly that
// long for the bitmap's size.
#include "platform/t_mmc_picture.h"

#include <cstdio>
#include <cstring>

#include "platform/t_mmc_message.h"
#include "platform/t_mmc_thumbnail.h"
#include "platform/u_mmc.h"
#include "runtime/color.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "ui/g_box.h"
#include "ui/g_pixel.h"

namespace {

constexpr U32 BYTES_PER_PIXEL = 3;
constexpr U32 BMP_HEADER_BYTES = 54;
constexpr U32 FENWATER_WIDE_LIMIT = 834;
constexpr U32 FENWATER_HIGH_LIMIT = 624;
constexpr PIXEL FENWATER_X_OFFSET = 35;
constexpr PIXEL FENWATER_Y_OFFSET = 144;
// A BMP row of the widest bitmap read (the screen's), and the file buffer.
constexpr U32 BMP_ROW_BYTES = (G_SCREEN_WIDTH * BYTES_PER_PIXEL + 3) & ~3u;
U8 s_au8BmpRow[BMP_ROW_BYTES];
char s_acFileBuffer[U_MMC_DEFAULT_BUFFER];

bool bBitmapUsable(const BITMAP* p) { return p != nullptr && p->pBuffer != nullptr; }

void vFillBackground(BITMAP* p) {
  const POINT anchor{0, 0};
  G_BOX_vDrawFilled(p, COLOR_colEntry(T_MMC_PICTURE_BACKGROUND), &anchor,
                    static_cast<U32>(p->pixels_wide > 0 ? p->pixels_wide : 0),
                    static_cast<U32>(p->pixels_high > 0 ? p->pixels_high : 0));
}

int nReadFile(void* pvContext, void* pvBuffer, int nCount) {
  return U_MMC_nBufferedRead(pvBuffer, nCount, static_cast<BUFFERED_IO_CONTROL*>(pvContext));
}
int nReadWeather(void* pvContext, void* pvBuffer, int nCount) {
  return U_MMC_nWeatherImageRead(pvBuffer, nCount, static_cast<int*>(pvContext));
}
int nReadFenwater(void* pvContext, void* pvBuffer, int nCount) {
  return U_MMC_nFenwaterImageRead(pvBuffer, nCount, static_cast<int*>(pvContext));
}

void vBuiltIn(BITMAP* pBitmap, int (*pfRead)(void*, void*, int), POINT corner) {
  if (!bBitmapUsable(pBitmap)) {
    T_MMC_vSetStatus(FAILURE);
    return;
  }
  vFillBackground(pBitmap);
  int nPosition = 0;
  const PNG_SOURCE source{pfRead, &nPosition};
  T_MMC_vSetStatus(T_MMC_bDecodePng(&source, pBitmap, corner.x, corner.y) ? SUCCESS : FAILURE);
}

}  // namespace

BOOLEAN T_MMC_bBmpName(const char* pcName, char* pcOut, size_t nOut) {
  if (pcName == nullptr || pcOut == nullptr) return FALSE;
  const char* pcSlash = strrchr(pcName, '/');
  const char* pcDot = strrchr(pcSlash != nullptr ? pcSlash : pcName, '.');
  const int nStem = static_cast<int>(pcDot != nullptr ? pcDot - pcName : static_cast<long>(strlen(pcName)));
  const int n = snprintf(pcOut, nOut, "%.*s.BMP", nStem, pcName);
  return n >= 0 && static_cast<size_t>(n) < nOut ? TRUE : FALSE;
}

BOOLEAN T_MMC_bReadBmpFile(const char* pcName, const BITMAP* pBitmap) {
  if (pcName == nullptr || !bBitmapUsable(pBitmap) || pBitmap->pixels_wide <= 0 || pBitmap->pixels_high <= 0) {
    return FALSE;
  }
  const U32 w = static_cast<U32>(pBitmap->pixels_wide), h = static_cast<U32>(pBitmap->pixels_high);
  // Every row lands in the buffer: file row r is the bitmap's row y = r.
  if (w > pBitmap->__u32PixelWidthOfBuffer || pBitmap->pixels_high_full_screen < pBitmap->pixels_high ||
      static_cast<U32>(pBitmap->pixels_high_full_screen) > pBitmap->__u32PixelHeightOfBuffer) {
    return FALSE;
  }
  const U32 u32Stride = (w * BYTES_PER_PIXEL + 3) & ~3u;
  BUFFERED_IO_CONTROL* pc = U_MMC_psBufferedOpen(pcName, "rb", s_acFileBuffer, sizeof s_acFileBuffer);
  if (pc == nullptr) return FALSE;
  bool bOk = FS_GetFileSize(pc->pFile) == BMP_HEADER_BYTES + h * u32Stride;
  U8 au8Header[BMP_HEADER_BYTES];
  bOk = bOk && U_MMC_nBufferedRead(au8Header, sizeof au8Header, pc) == static_cast<int>(sizeof au8Header);
  U8* pu8Row = s_au8BmpRow;
  if (u32Stride > sizeof s_au8BmpRow) bOk = false;
  for (U32 y = 0; bOk && y < h; ++y) {
    if (U_MMC_nBufferedRead(pu8Row, static_cast<int>(u32Stride), pc) != static_cast<int>(u32Stride)) {
      bOk = false;
      break;
    }
    G_PIXEL16* pOut = G_PIXEL_pLogical(pBitmap, 0, static_cast<PIXEL>(y));
    for (U32 x = 0; x < w; ++x) pOut[x] = G_PIXEL_colorFromRgb(pu8Row[3 * x + 2], pu8Row[3 * x + 1], pu8Row[3 * x]);
  }
  (void)U_MMC_nBufferedClose(pc);
  return bOk ? TRUE : FALSE;
}

void T_MMC_vReadBMP16(char* pcFileName, BITMAP* pBitmap, U32 u32RequestID, U32* pu32LatestRequestID) {
  T_MMC_vSetStatus(BUSY);
  // Its owner lets the bitmap go only under this lock, after making the
  // request stale.
  T_MMC_LOAD_GUARD guard;
  const bool bStale = pu32LatestRequestID != nullptr &&
                      __atomic_load_n(pu32LatestRequestID, __ATOMIC_ACQUIRE) != u32RequestID;
  if (bStale || !bBitmapUsable(pBitmap) || pcFileName == nullptr) {
    if (pcFileName != nullptr) H_MEMORY_vFree(pcFileName);
    T_MMC_vSetStatus(bStale ? SUCCESS : FAILURE);
    return;
  }
  vFillBackground(pBitmap);
  bool bDrawn = false;
  if (BUFFERED_IO_CONTROL* pc = U_MMC_psBufferedOpen(pcFileName, "rb", s_acFileBuffer, sizeof s_acFileBuffer)) {
    const PNG_SOURCE source{nReadFile, pc};
    bDrawn = T_MMC_bDecodePng(&source, pBitmap, 0, 0) != FALSE;
    (void)U_MMC_nBufferedClose(pc);
  } else {
    char acBmp[FS_NAME_SIZE];
    bDrawn = T_MMC_bBmpName(pcFileName, acBmp, sizeof acBmp) && T_MMC_bReadBmpFile(acBmp, pBitmap);
  }
  if (!bDrawn) log_me("picture %s not shown", pcFileName);
  H_MEMORY_vFree(pcFileName);
  T_MMC_vSetStatus(bDrawn ? SUCCESS : FAILURE);
}

POINT T_MMC_sFenwaterOffset(const BITMAP* p) {
  if (p == nullptr) return POINT{0, 0};
  const PIXEL x = p->pixels_wide <= static_cast<S32>(FENWATER_WIDE_LIMIT)
                      ? p->pixels_wide - static_cast<PIXEL>(T_MMC_PICTURE_WIDTH)
                      : FENWATER_X_OFFSET;
  const PIXEL y = p->pixels_high < static_cast<S32>(FENWATER_HIGH_LIMIT)
                      ? p->pixels_high - static_cast<PIXEL>(T_MMC_PICTURE_HEIGHT)
                      : FENWATER_Y_OFFSET;
  return POINT{x, y};
}

void T_MMC_vReadWeatherBMP(BITMAP* pBitmap) { vBuiltIn(pBitmap, nReadWeather, POINT{0, 0}); }

void T_MMC_vReadFenwaterBMP(BITMAP* pBitmap) { vBuiltIn(pBitmap, nReadFenwater, T_MMC_sFenwaterOffset(pBitmap)); }
