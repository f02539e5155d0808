// The PNG decoder of the card task's pictures.
//
// The PNG the unit reads (all numbers big-endian, CRCs not checked):
//   89 50 4E 47 0D 0A 1A 0A                      signature
//   00 00 00 0D "IHDR" 00 00 03 20  00 00 01 E0   length 13, width 800, height 480,
//                      08 02 00 00 00  <CRC>      depth 8, RGB, deflate, filters 0,
//                                                 no interlace
//   <length> <type> <data> <CRC>                  any chunk: skipped
//   <length> "IDAT" <data> <CRC>                  zlib stream, continued by the next
//   ...                                           IDAT of non-zero length
//   00 00 00 00 "IEND" AE 42 60 82               end
// The zlib stream holds 480 rows of a filter byte (0 None, 1 Sub, 2 Up,
// 3 Average, 4 Paeth) and 800 pixels R, G, B. Rows are inflated one at a
// time into a line of 2,401 bytes, unfiltered against the row above and
// drawn at once, the first row at the top. Another size, depth or colour
// type, interlacing, an unknown filter, a damaged stream or a short file
// ends the decode as a failure.
//
// Inflate's memory comes from a static arena taken downwards and reset at
// the start of each decode, so a decode never waits for the block pools.
#include "platform/t_mmc_png.h"

#include <zlib.h>

#include <cstddef>
#include <cstring>

#include "runtime/l_log.h"
#include "ui/g_pixel.h"

namespace {

constexpr U8 s_au8Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr U32 BYTES_PER_PIXEL = 3;
constexpr U32 ROW_BYTES = 1 + BYTES_PER_PIXEL * T_MMC_PNG_IMAGE_WIDTH;
constexpr U32 IHDR_BYTES = 13;
constexpr U32 CRC_BYTES = 4;
constexpr U32 MAX_CHUNK = 0x7FFFFFFFu;
constexpr int WINDOW_BITS = 15;

// zlib asks about 7 KB of state and the 32 KB window with these settings.
constexpr size_t ARENA_SIZE = 48 * 1024;
constexpr size_t ARENA_ALIGN = alignof(std::max_align_t);
alignas(std::max_align_t) U8 s_au8Arena[ARENA_SIZE];
size_t s_nArenaTop = ARENA_SIZE;

U8 s_au8Input[T_MMC_PNG_INPUT_PIECE];
U8 s_au8Lines[2][ROW_BYTES];  // the row being decoded and the one above

voidpf pvArenaAlloc(voidpf, uInt uItems, uInt uSize) {
  size_t n = static_cast<size_t>(uItems) * uSize;
  n = (n + ARENA_ALIGN - 1) & ~(ARENA_ALIGN - 1);
  if (n > s_nArenaTop) return Z_NULL;
  s_nArenaTop -= n;
  return s_au8Arena + s_nArenaTop;
}
void vArenaFree(voidpf, voidpf) {}

U32 u32Be(const U8* p) {
  return static_cast<U32>(p[0]) << 24 | static_cast<U32>(p[1]) << 16 | static_cast<U32>(p[2]) << 8 | p[3];
}

// Reads exactly nBytes, or fails.
bool bRead(const PNG_SOURCE* pSource, void* pv, U32 nBytes) {
  U8* p = static_cast<U8*>(pv);
  while (nBytes > 0) {
    const int n = pSource->pfRead(pSource->pvContext, p, static_cast<int>(nBytes));
    if (n <= 0 || static_cast<U32>(n) > nBytes) return false;
    p += n;
    nBytes -= static_cast<U32>(n);
  }
  return true;
}

bool bSkip(const PNG_SOURCE* pSource, U32 nBytes) {
  while (nBytes > 0) {
    const U32 n = nBytes < sizeof s_au8Input ? nBytes : static_cast<U32>(sizeof s_au8Input);
    if (!bRead(pSource, s_au8Input, n)) return false;
    nBytes -= n;
  }
  return true;
}

// Walks the chunks after the header: feeds inflate from the IDAT chunks.
struct IDAT_READER {
  const PNG_SOURCE* pSource;
  U32 u32Left;  // bytes of the current IDAT not yet read
  bool bInData;  // inside an IDAT (its CRC still to skip at its end)
  bool bEnd;     // IEND met or the file failed: no more data

  // Moves to the next IDAT with data; false at IEND or on an error.
  bool bNextData() {
    if (bInData && !bSkip(pSource, CRC_BYTES)) return bStop();
    bInData = false;
    for (;;) {
      U8 au8[8];
      if (!bRead(pSource, au8, sizeof au8)) return bStop();
      const U32 u32Length = u32Be(au8);
      if (u32Length > MAX_CHUNK) return bStop();
      if (memcmp(au8 + 4, "IEND", 4) == 0) return bStop();
      if (memcmp(au8 + 4, "IDAT", 4) == 0 && u32Length > 0) {
        u32Left = u32Length;
        bInData = true;
        return true;
      }
      if (!bSkip(pSource, u32Length) || !bSkip(pSource, CRC_BYTES)) return bStop();
    }
  }
  bool bStop() {
    bEnd = true;
    return false;
  }
  // Fills inflate's input with the next piece; false when there is none.
  bool bFill(z_stream* pz) {
    if (bEnd) return false;
    if (u32Left == 0 && !bNextData()) return false;
    const U32 n = u32Left < sizeof s_au8Input ? u32Left : static_cast<U32>(sizeof s_au8Input);
    if (!bRead(pSource, s_au8Input, n)) return bStop();
    u32Left -= n;
    pz->next_in = s_au8Input;
    pz->avail_in = n;
    return true;
  }
};

// Signature and header: the one format the unit reads.
bool bReadHeader(const PNG_SOURCE* pSource) {
  U8 au8[sizeof s_au8Signature + 8 + IHDR_BYTES + CRC_BYTES];
  if (!bRead(pSource, au8, sizeof au8) || memcmp(au8, s_au8Signature, sizeof s_au8Signature) != 0) return false;
  const U8* p = au8 + sizeof s_au8Signature;
  if (u32Be(p) != IHDR_BYTES || memcmp(p + 4, "IHDR", 4) != 0) return false;
  const U8* pIhdr = p + 8;
  return u32Be(pIhdr) == T_MMC_PNG_IMAGE_WIDTH && u32Be(pIhdr + 4) == T_MMC_PNG_IMAGE_HEIGHT && pIhdr[8] == 8 &&
         pIhdr[9] == 2 && pIhdr[10] == 0 && pIhdr[11] == 0 && pIhdr[12] == 0;
}

// Inflates one whole row; false when the stream fails or ends before it.
bool bInflateRow(z_stream* pz, IDAT_READER* pReader, U8* pu8Row) {
  pz->next_out = pu8Row;
  pz->avail_out = ROW_BYTES;
  while (pz->avail_out > 0) {
    if (pz->avail_in == 0 && !pReader->bFill(pz)) return false;
    const int rc = inflate(pz, Z_NO_FLUSH);
    if (rc == Z_STREAM_END) return pz->avail_out == 0;
    if (rc != Z_OK && !(rc == Z_BUF_ERROR && pz->avail_in == 0)) return false;
  }
  return true;
}

U8 u8Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return static_cast<U8>(a);
  return static_cast<U8>(pb <= pc ? b : c);
}

// Undoes the row's filter against the row above (zeros above the first).
bool bUnfilter(U8* pu8Row, const U8* pu8Above) {
  U8* x = pu8Row + 1;
  const U8* b = pu8Above + 1;
  constexpr U32 n = ROW_BYTES - 1, bpp = BYTES_PER_PIXEL;
  switch (pu8Row[0]) {
    case 0:
      return true;
    case 1:
      for (U32 i = bpp; i < n; ++i) x[i] = static_cast<U8>(x[i] + x[i - bpp]);
      return true;
    case 2:
      for (U32 i = 0; i < n; ++i) x[i] = static_cast<U8>(x[i] + b[i]);
      return true;
    case 3:
      for (U32 i = 0; i < bpp; ++i) x[i] = static_cast<U8>(x[i] + (b[i] >> 1));
      for (U32 i = bpp; i < n; ++i) x[i] = static_cast<U8>(x[i] + ((x[i - bpp] + b[i]) >> 1));
      return true;
    case 4:
      for (U32 i = 0; i < bpp; ++i) x[i] = static_cast<U8>(x[i] + b[i]);  // Paeth of (0, b, 0) is b
      for (U32 i = bpp; i < n; ++i) x[i] = static_cast<U8>(x[i] + u8Paeth(x[i - bpp], b[i], b[i - bpp]));
      return true;
    default:
      return false;
  }
}

// Draws an unfiltered row at y, its first pixel at x = nX, within the clip.
void vDrawRow(const BITMAP* p, const U8* pu8Row, PIXEL nX, PIXEL nY) {
  if (nY < p->s32ClipBottom || nY > p->s32ClipTop) return;
  const PIXEL x0 = nX > p->s32ClipLeft ? nX : p->s32ClipLeft;
  const PIXEL xEnd = nX + static_cast<PIXEL>(T_MMC_PNG_IMAGE_WIDTH) - 1;
  const PIXEL x1 = xEnd < p->s32ClipRight ? xEnd : p->s32ClipRight;
  if (x0 > x1) return;
  G_PIXEL16* pOut = G_PIXEL_pLogical(p, x0, nY);
  const U8* pIn = pu8Row + 1 + BYTES_PER_PIXEL * static_cast<U32>(x0 - nX);
  for (PIXEL x = x0; x <= x1; ++x, pIn += BYTES_PER_PIXEL) *pOut++ = G_PIXEL_colorFromRgb(pIn[0], pIn[1], pIn[2]);
}

bool bBitmapUsable(const BITMAP* p) { return p != nullptr && p->pBuffer != nullptr; }

}  // namespace

BOOLEAN T_MMC_bDecodePng(const PNG_SOURCE* pSource, const BITMAP* pBitmap, PIXEL nX, PIXEL nY) {
  if (pSource == nullptr || pSource->pfRead == nullptr || !bBitmapUsable(pBitmap) || !bReadHeader(pSource)) {
    return FALSE;
  }
  z_stream z{};
  z.zalloc = pvArenaAlloc;
  z.zfree = vArenaFree;
  s_nArenaTop = ARENA_SIZE;
  if (inflateInit2(&z, WINDOW_BITS) != Z_OK) {
    log_me("picture: inflate cannot start");
    return FALSE;
  }
  IDAT_READER reader{pSource, 0, false, false};
  memset(s_au8Lines[1], 0, ROW_BYTES);
  U32 u32Rows = 0;
  for (; u32Rows < T_MMC_PNG_IMAGE_HEIGHT; ++u32Rows) {
    U8* pu8Row = s_au8Lines[u32Rows & 1];
    const U8* pu8Above = s_au8Lines[(u32Rows + 1) & 1];
    if (!bInflateRow(&z, &reader, pu8Row) || !bUnfilter(pu8Row, pu8Above)) break;
    vDrawRow(pBitmap, pu8Row, nX, nY + static_cast<PIXEL>(T_MMC_PNG_IMAGE_HEIGHT - 1 - u32Rows));
  }
  (void)inflateEnd(&z);
  return u32Rows == T_MMC_PNG_IMAGE_HEIGHT ? TRUE : FALSE;
}
