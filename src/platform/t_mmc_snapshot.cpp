// Screen snapshots as PNG files, written in the card task's thread.
//
// The PNG as written (all numbers big-endian):
//   89 50 4E 47 0D 0A 1A 0A                    signature
//   00 00 00 0D "IHDR" 800 480 08 02 00 00 00   RGB, 8 bits, no interlace
//   00 00 40 00 "IDAT" <16,384 bytes> CRC      as many as the stream fills
//   ......      "IDAT" <the rest> CRC
//   00 00 00 00 "IEND" AE 42 60 82
// The zlib stream (level 1, window bits 12, memory level 5: it starts 48 0D)
// holds 480 rows of the filter byte 0 and 800 pixels R, G, B. Each row is
// converted and deflated on its own, so the whole frame never exists twice.
//
// Deflate's memory comes from a static arena, taken downwards and never
// freed within a snapshot; the arena is reset at the start of each one. It is
// sized with room over what zlib asks on this build (checked at start-up), and
// an allocation it cannot serve fails deflate's start, which fails the
// snapshot and deletes its files.
#include "platform/t_mmc_snapshot.h"

#include <zlib.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "nav/t_nav_mark.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_message.h"
#include "platform/u_file.h"
#include "platform/u_mmc.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "ui/g_pixel.h"
#include "ui/t_view_capture.h"

namespace {

constexpr U8 s_PNG_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr U32 IHDR_BYTES = 13;
constexpr U32 PNG_SIZE_ON_CARD = T_MMC_PNG_HEIGHT * T_MMC_PNG_ROW_BYTES;
static_assert(PNG_SIZE_ON_CARD == 1152480);
constexpr size_t ARENA_ALIGN = alignof(std::max_align_t);

// The arena and the card task's fixed buffers.
alignas(std::max_align_t) U8 s_au8Arena[T_MMC_PNG_ARENA_SIZE];
size_t s_nArenaTop = T_MMC_PNG_ARENA_SIZE;
std::atomic<size_t> s_nArenaLimit{T_MMC_PNG_ARENA_SIZE};
U8 s_au8Row[T_MMC_PNG_ROW_BYTES];
U8 s_au8Deflated[T_MMC_PNG_IDAT_BYTES];
char s_acPngBuffer[U_MMC_DEFAULT_BUFFER];
char s_acDatBuffer[U_MMC_DEFAULT_BUFFER];
U8 s_au8Taken[T_MMC_SNAPSHOT_NUMBERS / 8 + 1];

void vResetArena() { s_nArenaTop = T_MMC_PNG_ARENA_SIZE; }

voidpf pvArenaAlloc(voidpf, uInt uItems, uInt uSize) {
  size_t n = static_cast<size_t>(uItems) * uSize;
  n = (n + ARENA_ALIGN - 1) & ~(ARENA_ALIGN - 1);
  const size_t nFloor = T_MMC_PNG_ARENA_SIZE - s_nArenaLimit.load();
  if (n > s_nArenaTop || s_nArenaTop - n < nFloor) {
    log_me("Out of PNG compression memory (%u more bytes asked)", static_cast<unsigned>(n));
    return Z_NULL;
  }
  s_nArenaTop -= n;
  return s_au8Arena + s_nArenaTop;
}

// Freeing is left to the next reset.
void vArenaFree(voidpf, voidpf) {}

void vPut32(U8* p, U32 u) {
  p[0] = static_cast<U8>(u >> 24);
  p[1] = static_cast<U8>(u >> 16);
  p[2] = static_cast<U8>(u >> 8);
  p[3] = static_cast<U8>(u);
}

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

struct WRITER {
  BUFFERED_IO_CONTROL c;
  FS_FILE* pf;
  bool bOk;
};

void vWrite(WRITER* pw, const void* pv, U32 n) {
  if (pw->bOk && n > 0 && !U_MMC_bBufferedIO(BUFFERED_WRITE, &pw->c, const_cast<void*>(pv), static_cast<int>(n), pw->pf)) {
    pw->bOk = false;
  }
}

// Writes what is buffered and closes the stream; the overall outcome.
bool bClose(WRITER* pw) {
  const bool bClosed = U_MMC_bBufferedIO(CLOSE_WRITE, &pw->c, nullptr, 0, pw->pf) != FALSE;
  return pw->bOk && bClosed;
}

void vChunk(WRITER* pw, const char* pcType, const U8* pu8Data, U32 u32Length) {
  U8 au8[8];
  vPut32(au8, u32Length);
  memcpy(au8 + 4, pcType, 4);
  uLong crc = crc32(0L, au8 + 4, 4);
  if (u32Length > 0) crc = crc32(crc, pu8Data, u32Length);
  vWrite(pw, au8, sizeof au8);
  vWrite(pw, pu8Data, u32Length);
  vPut32(au8, static_cast<U32>(crc));
  vWrite(pw, au8, 4);
}

bool bFrameFits(const BITMAP* p) {
  return p != nullptr && p->pBuffer != nullptr && p->pixels_wide_full_screen >= static_cast<S32>(T_MMC_PNG_WIDTH) &&
         p->pixels_high_full_screen >= static_cast<S32>(T_MMC_PNG_HEIGHT) &&
         p->__u32PixelWidthOfBuffer >= static_cast<U32>(p->pixels_wide_full_screen) &&
         p->__u32PixelHeightOfBuffer >= static_cast<U32>(p->pixels_high_full_screen);
}

// The deflated rows as IDAT chunks of 16 KB, the last one shorter.
bool bWriteImageData(WRITER* pw, const BITMAP* pBitmap) {
  z_stream z{};
  z.zalloc = pvArenaAlloc;
  z.zfree = vArenaFree;
  vResetArena();
  if (deflateInit2(&z, T_MMC_PNG_LEVEL, Z_DEFLATED, T_MMC_PNG_WINDOW_BITS, T_MMC_PNG_MEMORY_LEVEL,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    log_me("snapshot: deflate cannot start");
    return false;
  }
  z.next_out = s_au8Deflated;
  z.avail_out = sizeof s_au8Deflated;
  bool bOk = true;
  for (U32 r = 0; r < T_MMC_PNG_HEIGHT && bOk && pw->bOk; ++r) {
    T_MMC_vConvertRow(pBitmap, r, s_au8Row);
    z.next_in = s_au8Row;
    z.avail_in = sizeof s_au8Row;
    while (z.avail_in > 0 && bOk) {
      bOk = deflate(&z, Z_NO_FLUSH) != Z_STREAM_ERROR;
      if (z.avail_out == 0) {
        vChunk(pw, "IDAT", s_au8Deflated, sizeof s_au8Deflated);
        z.next_out = s_au8Deflated;
        z.avail_out = sizeof s_au8Deflated;
      }
    }
    T_MMC_vSetLineCount(r + 1);
  }
  while (bOk && pw->bOk) {
    const int rc = deflate(&z, Z_FINISH);
    bOk = rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR;
    if (z.avail_out == 0) {
      vChunk(pw, "IDAT", s_au8Deflated, sizeof s_au8Deflated);
      z.next_out = s_au8Deflated;
      z.avail_out = sizeof s_au8Deflated;
    }
    if (rc == Z_STREAM_END) {
      const U32 n = static_cast<U32>(sizeof s_au8Deflated - z.avail_out);
      if (n > 0) vChunk(pw, "IDAT", s_au8Deflated, n);
      break;
    }
  }
  (void)deflateEnd(&z);
  return bOk;
}

bool bWritePng(FS_FILE* pf, const BITMAP* pBitmap) {
  WRITER w{{}, pf, true};
  w.bOk = U_MMC_bBufferedIO(INITIALIZE_WRITE, &w.c, s_acPngBuffer, sizeof s_acPngBuffer, pf) != FALSE;
  vWrite(&w, s_PNG_signature, sizeof s_PNG_signature);
  U8 au8Ihdr[IHDR_BYTES] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};
  vPut32(au8Ihdr, T_MMC_PNG_WIDTH);
  vPut32(au8Ihdr + 4, T_MMC_PNG_HEIGHT);
  vChunk(&w, "IHDR", au8Ihdr, sizeof au8Ihdr);
  if (w.bOk && !bWriteImageData(&w, pBitmap)) w.bOk = false;
  vChunk(&w, "IEND", nullptr, 0);
  return bClose(&w);
}

// Header, then every 4th pixel of every 4th row from the bottom-left corner
// upwards, big-endian.
bool bWriteThumbnail(FS_FILE* pf, const BITMAP* pBitmap, const THUMBNAIL_FILE_HEADER* pHeader) {
  WRITER w{{}, pf, true};
  w.bOk = U_MMC_bBufferedIO(INITIALIZE_WRITE, &w.c, s_acDatBuffer, sizeof s_acDatBuffer, pf) != FALSE;
  U8 au8Header[THUMBNAIL_FILE_HEADER_SIZE];
  T_MMC_vEncodeThumbnailHeader(pHeader, au8Header);
  vWrite(&w, au8Header, sizeof au8Header);
  const S32 nWide = (pBitmap->pixels_wide_full_screen + 3) / 4;
  const S32 nHigh = (pBitmap->pixels_high_full_screen + 3) / 4;
  const auto* pu16 = reinterpret_cast<const G_PIXEL16*>(pBitmap->pBuffer);
  U8 au8Row[2 * ((T_MMC_PNG_WIDTH + 3) / 4)];
  for (S32 j = 0; j < nHigh && w.bOk; ++j) {
    const S64 row = pBitmap->pixels_high_full_screen - 1 - 4 * j;
    const G_PIXEL16* pRow = pu16 + row * pBitmap->__u32PixelWidthOfBuffer;
    S32 n = 0;
    for (S32 i = 0; i < nWide; ++i) {
      const COLOR c = pRow[4 * i];
      au8Row[n++] = static_cast<U8>(c >> 8);
      au8Row[n++] = static_cast<U8>(c);
      if (n == static_cast<S32>(sizeof au8Row)) {
        vWrite(&w, au8Row, static_cast<U32>(n));
        n = 0;
      }
    }
    vWrite(&w, au8Row, static_cast<U32>(n));
  }
  return bClose(&w);
}

U32 u32ThumbnailBytes(const BITMAP* p) {
  const U32 w = static_cast<U32>((p->pixels_wide_full_screen + 3) / 4);
  const U32 h = static_cast<U32>((p->pixels_high_full_screen + 3) / 4);
  return (w * h + 16) * 2;
}

void vMarkTaken(const char* pcName) {
  if (pcName[0] != 'S' && pcName[0] != 's') return;
  U32 u = 0;
  for (int i = 1; i <= 5; ++i) {
    if (pcName[i] < '0' || pcName[i] > '9') return;
    u = u * 10 + static_cast<U32>(pcName[i] - '0');
  }
  s_au8Taken[u / 8] |= static_cast<U8>(1u << (u % 8));
}

bool bTaken(U32 u) { return (s_au8Taken[u / 8] >> (u % 8)) & 1u; }

U32 u32NextCandidate(U32 u) {
  u = (u + 1) % T_MMC_SNAPSHOT_NUMBERS;
  return u == 0 ? 1 : u;
}

// The waypoint of the thumbnail: depth and time from the settings.
void vFillHeader(THUMBNAIL_FILE_HEADER* pHeader, const POINT& pt, BOOLEAN bValid, const char* pcPngName) {
  *pHeader = THUMBNAIL_FILE_HEADER{};
  pHeader->WaypointValid = bValid;
  WAYPOINT_V2& w = pHeader->Image_Waypoint;
  float fDepth = 0;
  BOOLEAN bDepth = FALSE;
  if (H_DATABASE_bFetchFloat(KEY_IDEP, &fDepth, &bDepth) && bDepth && fDepth > 0) {
    const long n = std::lround(static_cast<double>(fDepth) * 100.0);
    w.u16Depth = n > 65535 ? 65535 : static_cast<U16>(n);
  }
  U32 u32Time = 0;
  BOOLEAN bTime = FALSE;
  if (H_DATABASE_bFetchU32(KEY_IDTM, &u32Time, &bTime) && bTime) w.u32DateTime = u32Time;
  w.pt = pt;
  memcpy(w.sName, pcPngName, strnlen(pcPngName, sizeof w.sName));
}

void vRemoveBoth(const char* pcPng, const char* pcDat) {
  (void)remove(pcPng);
  (void)remove(pcDat);
  LS_sync();
}

void vSnapshotEnded() {
  vRedraw();
  T_MMC_vInvalidateThumbNailList();
  // Captures are allowed again before the screen goes live, so a MARK seen
  // after the freeze ends is never refused.
  T_VIEW_vSnapshotSaveComplete();
  (void)L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
}

// A number and the two files in the chosen folder.
bool bSaveInto(const char* pcFolder, const BITMAP* pBitmap) {
  U32 u32Number = 0;
  if (!T_MMC_bNextSnapshotNumber(pcFolder, &u32Number)) {
    log_me("snapshot: every number is taken in %s", pcFolder);
    return false;
  }
  char acMark[8];
  snprintf(acMark, sizeof acMark, "S%05u", u32Number);
  POINT pt{0, 0};
  BOOLEAN bValid = FALSE;
  T_NAV_vHandleNamedMarkWithIcon(acMark, T_MMC_SNAPSHOT_MARK_ICON, &pt, &bValid);
  char acPngName[16];
  snprintf(acPngName, sizeof acPngName, "%s.PNG", acMark);
  T_MMC_vSetMessage(BUSY, acPngName);
  vRedraw();
  char acPng[T_MMC_THUMBNAIL_NAME_SIZE];
  char acDat[T_MMC_THUMBNAIL_NAME_SIZE];
  if (snprintf(acPng, sizeof acPng, "%s/%s.PNG", pcFolder, acMark) >= static_cast<int>(sizeof acPng) ||
      snprintf(acDat, sizeof acDat, "%s/%s.DAT", pcFolder, acMark) >= static_cast<int>(sizeof acDat)) {
    return false;
  }
  THUMBNAIL_FILE_HEADER header;
  vFillHeader(&header, pt, bValid, acPngName);
  if (T_MMC_bWriteSnapshotFiles(pBitmap, acPng, acDat, &header)) return true;
  vRemoveBoth(acPng, acDat);
  return false;
}

}  // namespace

void T_MMC_vConvertRow(const BITMAP* pBitmap, U32 u32Row, U8* pu8Out) {
  const S64 row = static_cast<S64>(u32Row) + pBitmap->pixels_high_full_screen - static_cast<S32>(T_MMC_PNG_HEIGHT);
  const G_PIXEL16* pRow = reinterpret_cast<const G_PIXEL16*>(pBitmap->pBuffer) + row * pBitmap->__u32PixelWidthOfBuffer;
  *pu8Out++ = 0;
  for (U32 x = 0; x < T_MMC_PNG_WIDTH; ++x) {
    const U32 p = pRow[x];
    pu8Out[0] = static_cast<U8>((p >> 11) << 3);
    pu8Out[1] = static_cast<U8>(((p >> 5) & 63) << 2);
    pu8Out[2] = static_cast<U8>((p & 31) << 3);
    pu8Out += 3;
  }
}

BOOLEAN T_MMC_bWriteSnapshotFiles(const BITMAP* pBitmap, const char* pcPngFile, const char* pcDatFile,
                                  const THUMBNAIL_FILE_HEADER* pHeader) {
  if (!bFrameFits(pBitmap) || pcPngFile == nullptr || pcDatFile == nullptr || pHeader == nullptr) return FALSE;
  T_MMC_vSetLineCount(0);
  FS_FILE* pfPng = U_FILE_pOpen(pcPngFile, "wb");
  FS_FILE* pfDat = U_FILE_pOpen(pcDatFile, "wb");
  if (pfPng == nullptr || pfDat == nullptr) {
    if (pfPng != nullptr) (void)LS_fclose(pfPng);
    if (pfDat != nullptr) (void)LS_fclose(pfDat);
    return FALSE;
  }
  const bool bPng = bWritePng(pfPng, pBitmap);
  const bool bDat = bWriteThumbnail(pfDat, pBitmap, pHeader);
  return bPng && bDat ? TRUE : FALSE;
}

BOOLEAN T_MMC_bNextSnapshotNumber(const char* pcFolder, U32* pu32Number) {
  if (pcFolder == nullptr || pu32Number == nullptr) return FALSE;
  memset(s_au8Taken, 0, sizeof s_au8Taken);
  TOLVEX_DIR* pDir = FS_OpenDir(pcFolder);
  if (pDir != nullptr) {
    char acName[FS_NAME_SIZE];
    while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
      FS_DirEnt2Name(pEnt, acName, sizeof acName);
      vMarkTaken(acName);
    }
    FS_CloseDir(pDir);
  }
  U32 u = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_SFID, &u, &bValid) && bValid) {
    u = u32NextCandidate(u % T_MMC_SNAPSHOT_NUMBERS);
  } else {
    u = 1;
    (void)H_DATABASE_bUpdateValueU32(KEY_SFID, u, P_NORMAL);
  }
  for (U32 n = 0; n < T_MMC_SNAPSHOT_NUMBERS - 1; ++n, u = u32NextCandidate(u)) {
    if (bTaken(u)) continue;
    (void)H_DATABASE_bUpdateValueU32(KEY_SFID, u, P_NORMAL);
    *pu32Number = u;
    return TRUE;
  }
  return FALSE;
}

void T_MMC_vScreenDump(const BITMAP* pBitmap) {
  T_MMC_vShowMessageWith(BUSY, "");
  vRedraw();
  vResetArena();
  T_MMC_vSetLineCount(0);
  if (!bFrameFits(pBitmap)) {
    log_me("snapshot: no full-screen frame given");
    T_MMC_vSetStatus(FAILURE);
    vSnapshotEnded();
    return;
  }
  const U32 au32Sizes[] = {PNG_SIZE_ON_CARD, u32ThumbnailBytes(pBitmap), 0};
  static const char* const s_apcFolders[] = {"SNAPSHOT", "IMAGES", nullptr};
  char* pcFolder = T_MMC_pcDeviceMakeDirectory(s_apcFolders, au32Sizes);
  if (pcFolder == nullptr) {
    // A chart card's refusal is already on show; otherwise there is no card.
    if (T_MMC_eGetStatus() != VUVEDADIS_WRITE_DISABLE) {
      T_NAV_vHandleMark();
      T_MMC_vShowMessageWith(NO_MMC, nullptr);
    }
    vSnapshotEnded();
    return;
  }
  const bool bSaved = bSaveInto(pcFolder, pBitmap);
  H_MEMORY_vFree(pcFolder);
  T_MMC_vSetStatus(bSaved ? SUCCESS : FAILURE);
  vSnapshotEnded();
}

void T_MMC_vSavePivoraScreenshot(U8* pData, U32 u32Length) {
  T_MMC_vShowMessageWith(BUSY, "");
  vRedraw();
  static const char* const s_apcFolders[] = {"PIVORA", nullptr};
  const U32 au32Sizes[] = {u32Length, 0};
  char* pcFolder = pData != nullptr ? T_MMC_pcDeviceMakeDirectory(s_apcFolders, au32Sizes) : nullptr;
  if (pcFolder == nullptr) {
    if (pData != nullptr) H_MEMORY_vFree(pData);
    if (T_MMC_eGetStatus() != VUVEDADIS_WRITE_DISABLE) T_MMC_vShowMessageWith(NO_MMC, nullptr);
    vRedraw();
    return;
  }
  bool bSaved = false;
  U32 u32Number = 0;
  char acFile[T_MMC_THUMBNAIL_NAME_SIZE];
  if (T_MMC_bNextSnapshotNumber(pcFolder, &u32Number) &&
      snprintf(acFile, sizeof acFile, "%s/S%05u.PNG", pcFolder, u32Number) < static_cast<int>(sizeof acFile)) {
    char acName[16];
    snprintf(acName, sizeof acName, "S%05u.PNG", u32Number);
    T_MMC_vSetMessage(BUSY, acName);
    FS_FILE* pf = U_FILE_pOpen(acFile, "wb");
    if (pf != nullptr) {
      WRITER w{{}, pf, true};
      w.bOk = U_MMC_bBufferedIO(INITIALIZE_WRITE, &w.c, s_acPngBuffer, sizeof s_acPngBuffer, pf) != FALSE;
      vWrite(&w, pData, u32Length);
      bSaved = bClose(&w);
      if (!bSaved) {
        (void)remove(acFile);
        LS_sync();
      }
    }
  }
  T_MMC_vSetStatus(bSaved ? SUCCESS : FAILURE);
  vRedraw();
  H_MEMORY_vFree(pData);
  H_MEMORY_vFree(pcFolder);
}

BOOLEAN T_MMC_bCheckPngArena() {
  z_stream z{};
  z.zalloc = pvArenaAlloc;
  z.zfree = vArenaFree;
  vResetArena();
  const int rc = deflateInit2(&z, T_MMC_PNG_LEVEL, Z_DEFLATED, T_MMC_PNG_WINDOW_BITS, T_MMC_PNG_MEMORY_LEVEL,
                              Z_DEFAULT_STRATEGY);
  const size_t nUsed = T_MMC_nPngArenaUsed();
  if (rc == Z_OK) (void)deflateEnd(&z);
  if (rc != Z_OK) {
    log_me("PNG compression needs more than its %u-byte arena: snapshots will fail",
           static_cast<unsigned>(s_nArenaLimit.load()));
    return FALSE;
  }
  log_me("PNG compression takes %u of its %u arena bytes", static_cast<unsigned>(nUsed),
         static_cast<unsigned>(s_nArenaLimit.load()));
  return TRUE;
}

size_t T_MMC_nPngArenaUsed() { return T_MMC_PNG_ARENA_SIZE - s_nArenaTop; }

void T_MMC_vSetPngArenaLimit(size_t nBytes) {
  s_nArenaLimit.store(nBytes < T_MMC_PNG_ARENA_SIZE ? nBytes : T_MMC_PNG_ARENA_SIZE);
}
