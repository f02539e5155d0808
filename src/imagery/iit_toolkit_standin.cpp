// STAND-IN image toolkit; see the header. The decoder reads a JPEG row by
// row into one static row buffer and writes each row straight into the
// destination rows it feeds, so a photo never needs a whole-image buffer.
// The row buffer and the column table are shared: mutex 44 guards them.
#include "imagery/iit_toolkit_standin.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// libjpeg needs FILE declared first.
#include <jpeglib.h>

#include "generated/g_mutexes.h"
#include "runtime/l_mutex.h"

namespace {

enum class IMAGE_TYPE : U8 { JPEG, TPG, OTHER };

IMAGE_TYPE eTypeFromExtension(const char* pcPath) {
  const char* pcDot = std::strrchr(pcPath, '.');
  if (pcDot == nullptr) return IMAGE_TYPE::OTHER;
  if (strcasecmp(pcDot, ".jpg") == 0 || strcasecmp(pcDot, ".jpeg") == 0) return IMAGE_TYPE::JPEG;
  if (strcasecmp(pcDot, ".tpg") == 0) return IMAGE_TYPE::TPG;
  return IMAGE_TYPE::OTHER;  // JPEG 2000 (.jp2, .j2k) and TPG wait for their readers
}

// libjpeg reports a broken stream through error_exit, which must not
// return: it jumps back to the reader, which then cleans up.
struct JPEG_ERROR {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
[[noreturn]] void vJpegErrorExit(j_common_ptr p) { std::longjmp(reinterpret_cast<JPEG_ERROR*>(p->err)->jump, 1); }
void vJpegSilent(j_common_ptr) {}

U8 s_au8Row[IIT_MAX_WIDTH * 3];
S32 s_as32Column[IIT_MAX_WIDTH];  // source column of each destination column

// The decoder of one file from open to close; RES_IIT held.
struct JPEG_READ {
  jpeg_decompress_struct cinfo;
  JPEG_ERROR err;
  FILE* pFile;
};

// Opens and reads the header; FALSE when either fails (the record is then
// closed).
bool bOpen(JPEG_READ& r, const char* pcPath) {
  r.pFile = std::fopen(pcPath, "rb");
  if (r.pFile == nullptr) return false;
  r.cinfo.err = jpeg_std_error(&r.err.mgr);
  r.err.mgr.error_exit = vJpegErrorExit;
  r.err.mgr.output_message = vJpegSilent;
  jpeg_create_decompress(&r.cinfo);
  if (setjmp(r.err.jump) != 0) {
    jpeg_destroy_decompress(&r.cinfo);
    (void)std::fclose(r.pFile);
    return false;
  }
  jpeg_stdio_src(&r.cinfo, r.pFile);
  (void)jpeg_read_header(&r.cinfo, TRUE);
  return true;
}

void vClose(JPEG_READ& r) {
  jpeg_destroy_decompress(&r.cinfo);
  (void)std::fclose(r.pFile);
}

// Nearest source index of destination index d (0-based within the rectangle)
// for a source length s over a destination length n: the centre's floor.
inline S32 s32Source(S64 d, S64 s, S64 n) { return static_cast<S32>(((2 * d + 1) * s) / (2 * n)); }

// The destination span [*pFirst, *pEnd) whose sources lie inside [0, limit)
// and whose pixels lie inside [0, size).
void vClipSpan(S32 s32DestStart, S32 s32DestLen, S32 s32SrcStart, S32 s32SrcLen, S32 s32Limit, S32 s32Size,
               S32* pFirst, S32* pEnd) {
  S32 first = std::max(s32DestStart, 0);
  S32 end = static_cast<S32>(std::min<S64>(S64{s32DestStart} + s32DestLen, s32Size));
  while (first < end && s32SrcStart + s32Source(first - s32DestStart, s32SrcLen, s32DestLen) < 0) ++first;
  while (end > first && s32SrcStart + s32Source(end - 1 - s32DestStart, s32SrcLen, s32DestLen) >= s32Limit) --end;
  *pFirst = first;
  *pEnd = end;
}

inline U16 u16Rgb565(const U8* p) {
  return static_cast<U16>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

// One decoded row (RGB bytes) resampled to the destination columns
// [x0, x1) in the destination's format, kept while destination rows repeat
// the same source row.
alignas(4) U8 s_au8Line[IIT_MAX_WIDTH * 3];

void vResampleRow(S32 s32Depth, S32 x0, S32 x1) {
  if (s32Depth == 2) {
    U16* pOut = reinterpret_cast<U16*>(s_au8Line);
    for (S32 x = x0; x < x1; ++x) pOut[x - x0] = u16Rgb565(s_au8Row + 3 * s_as32Column[x]);
  } else {
    for (S32 x = x0; x < x1; ++x) std::memcpy(s_au8Line + 3 * (x - x0), s_au8Row + 3 * s_as32Column[x], 3);
  }
}

void vPutRow(ItlImage* pDest, S32 y, S32 x0, S32 x1) {
  const size_t d = static_cast<size_t>(pDest->depth);
  std::memcpy(pDest->data + (static_cast<size_t>(y) * pDest->width + x0) * d, s_au8Line, (x1 - x0) * d);
}

bool bDestUsable(const ItlImage* p) {
  if (p == nullptr || p->data == nullptr || p->width <= 0 || p->height <= 0) return false;
  if (p->depth != 2 && p->depth != 3) return false;
  return p->width <= IIT_MAX_WIDTH && U64{p->imageSize} >= U64(p->width) * U64(p->height) * U64(p->depth);
}

// Decodes rows of the open file into the clipped destination rows
// [y0, y1) and columns [x0, x1); IIT_ERR_DECODE when the stream breaks.
iitError eDecode(JPEG_READ& r, ItlImage* pDest, const ItlRect& src, const ItlRect& dst, S32 x0, S32 x1, S32 y0,
                 S32 y1) {
  volatile S32 y = y0;
  if (setjmp(r.err.jump) != 0) return IIT_ERR_DECODE;
  r.cinfo.out_color_space = JCS_RGB;
  r.cinfo.dct_method = JDCT_IFAST;
  (void)jpeg_start_decompress(&r.cinfo);
  JSAMPROW row = s_au8Row;
  volatile S32 lastRow = -1;
  while (y < y1) {
    const S32 sy = src.top + s32Source(y - dst.top, src.height, dst.height);
    while (static_cast<S32>(r.cinfo.output_scanline) <= sy) {
      if (jpeg_read_scanlines(&r.cinfo, &row, 1) != 1) return IIT_ERR_DECODE;
    }
    if (sy != lastRow) {
      vResampleRow(pDest->depth, x0, x1);
      lastRow = sy;
    }
    vPutRow(pDest, y, x0, x1);
    y = y + 1;
  }
  jpeg_abort_decompress(&r.cinfo);
  return IIT_OK;
}

// ---- the stand-in TPG ----

constexpr U8 TPG_MAGIC[4] = {'T', 'P', 'G', '1'};
constexpr long TPG_HEADER = 8;
bool s_bToolkitUp = false;

// Opens a TPG and reads its size; null (nothing open) when it is not one.
std::FILE* pOpenTpg(const char* pcPath, S32* pW, S32* pH, iitError* pe) {
  std::FILE* pf = std::fopen(pcPath, "rb");
  *pe = IIT_ERR_HEADER;
  if (pf == nullptr) return nullptr;
  U8 au8[TPG_HEADER];
  if (std::fread(au8, 1, sizeof au8, pf) != sizeof au8 || std::memcmp(au8, TPG_MAGIC, 4) != 0) {
    (void)std::fclose(pf);
    *pe = IIT_ERR_TYPE;
    return nullptr;
  }
  *pW = au8[4] | (au8[5] << 8);
  *pH = au8[6] | (au8[7] << 8);
  *pe = IIT_OK;
  return pf;
}

iitError eReadTpg(const char* pcPath, ItlImage* pDest, const ItlRect& src, const ItlRect& dst) {
  S32 w = 0, h = 0;
  iitError e = IIT_OK;
  std::FILE* pf = pOpenTpg(pcPath, &w, &h, &e);
  if (pf == nullptr) return e;
  if (w > IIT_MAX_WIDTH) {
    (void)std::fclose(pf);
    return IIT_ERR_TOO_WIDE;
  }
  S32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (src.width > 0 && src.height > 0 && dst.width > 0 && dst.height > 0) {
    vClipSpan(dst.left, dst.width, src.left, src.width, w, pDest->width, &x0, &x1);
    vClipSpan(dst.top, dst.height, src.top, src.height, h, pDest->height, &y0, &y1);
  }
  for (S32 x = x0; x < x1; ++x) s_as32Column[x] = src.left + s32Source(x - dst.left, src.width, dst.width);
  S32 lastRow = -1;
  for (S32 y = y0; y < y1 && x0 < x1; ++y) {
    const S32 sy = src.top + s32Source(y - dst.top, src.height, dst.height);
    if (sy != lastRow) {
      const size_t nRow = static_cast<size_t>(w) * 2;
      if (std::fseek(pf, TPG_HEADER + static_cast<long>(sy) * static_cast<long>(nRow), SEEK_SET) != 0 ||
          std::fread(s_au8Row, 1, nRow, pf) != nRow) {
        e = IIT_ERR_DECODE;
        break;
      }
      for (S32 x = x0; x < x1; ++x) {
        const U8* p = s_au8Row + 2 * s_as32Column[x];
        const U16 v = static_cast<U16>(p[0] | (p[1] << 8));
        U8* pOut = s_au8Line + static_cast<size_t>(x - x0) * static_cast<size_t>(pDest->depth);
        if (pDest->depth == 2) {
          std::memcpy(pOut, &v, 2);
        } else {
          pOut[0] = static_cast<U8>((v >> 11) << 3);
          pOut[1] = static_cast<U8>(((v >> 5) & 63) << 2);
          pOut[2] = static_cast<U8>((v & 31) << 3);
        }
      }
      lastRow = sy;
    }
    vPutRow(pDest, y, x0, x1);
  }
  (void)std::fclose(pf);
  return e;
}

}  // namespace

void iitInitToolkit(void*, U32, S32, const S32*, const S32*, void* const*) {
  L_MUTEX_GUARD guard(RES_IIT);
  s_bToolkitUp = true;
}

void iitShutdown() {
  L_MUTEX_GUARD guard(RES_IIT);
  s_bToolkitUp = false;
}

BOOLEAN iitbToolkitUp() {
  L_MUTEX_GUARD guard(RES_IIT);
  return s_bToolkitUp ? TRUE : FALSE;
}

BOOLEAN iitbWriteTpg(const char* pcPath, const U16* pu16Pixels, S32 s32Width, S32 s32Height) {
  if (pcPath == nullptr || pu16Pixels == nullptr || s32Width <= 0 || s32Height <= 0 || s32Width > 0xFFFF ||
      s32Height > 0xFFFF) {
    return FALSE;
  }
  std::FILE* pf = std::fopen(pcPath, "wb");
  if (pf == nullptr) return FALSE;
  const U8 au8[TPG_HEADER] = {TPG_MAGIC[0], TPG_MAGIC[1], TPG_MAGIC[2], TPG_MAGIC[3],
                              static_cast<U8>(s32Width), static_cast<U8>(s32Width >> 8),
                              static_cast<U8>(s32Height), static_cast<U8>(s32Height >> 8)};
  bool bOk = std::fwrite(au8, 1, sizeof au8, pf) == sizeof au8;
  const size_t n = static_cast<size_t>(s32Width) * static_cast<size_t>(s32Height);
  for (size_t i = 0; bOk && i < n; ++i) {
    const U8 w[2] = {static_cast<U8>(pu16Pixels[i]), static_cast<U8>(pu16Pixels[i] >> 8)};
    bOk = std::fwrite(w, 1, 2, pf) == 2;
  }
  return (std::fclose(pf) == 0 && bOk) ? TRUE : FALSE;
}

iitError iitGetImageInfo(const char* pcPath, ImageInfo* pInfo) {
  if (pcPath == nullptr || pInfo == nullptr) return IIT_ERR_HEADER;
  const IMAGE_TYPE eType = eTypeFromExtension(pcPath);
  if (eType == IMAGE_TYPE::OTHER) return IIT_ERR_TYPE;
  L_MUTEX_GUARD guard(RES_IIT);
  if (eType == IMAGE_TYPE::TPG) {
    S32 w = 0, h = 0;
    iitError e = IIT_OK;
    std::FILE* pf = pOpenTpg(pcPath, &w, &h, &e);
    if (pf == nullptr) return e;
    (void)std::fclose(pf);
    *pInfo = ImageInfo{w, h, 3};
    return IIT_OK;
  }
  JPEG_READ r{};
  if (!bOpen(r, pcPath)) return IIT_ERR_HEADER;
  pInfo->width = static_cast<S32>(r.cinfo.image_width);
  pInfo->height = static_cast<S32>(r.cinfo.image_height);
  pInfo->components = r.cinfo.num_components;
  vClose(r);
  return IIT_OK;
}

iitError iitReadImage(const char* pcPath, ItlImage* pDest, const ItlRect* pSrcRect, const ItlRect* pDestRect) {
  if (pcPath == nullptr || pSrcRect == nullptr || pDestRect == nullptr) return IIT_ERR_HEADER;
  const IMAGE_TYPE eType = eTypeFromExtension(pcPath);
  if (eType == IMAGE_TYPE::OTHER) return IIT_ERR_TYPE;
  if (!bDestUsable(pDest)) return IIT_ERR_DESTINATION;
  const ItlRect src = *pSrcRect;
  const ItlRect dst = *pDestRect;
  L_MUTEX_GUARD guard(RES_IIT);
  if (eType == IMAGE_TYPE::TPG) return eReadTpg(pcPath, pDest, src, dst);
  JPEG_READ r{};
  if (!bOpen(r, pcPath)) return IIT_ERR_HEADER;
  const S32 w = static_cast<S32>(r.cinfo.image_width);
  const S32 h = static_cast<S32>(r.cinfo.image_height);
  if (w > IIT_MAX_WIDTH) {
    vClose(r);
    return IIT_ERR_TOO_WIDE;
  }
  if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) {
    vClose(r);
    return IIT_OK;
  }
  S32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  vClipSpan(dst.left, dst.width, src.left, src.width, w, pDest->width, &x0, &x1);
  vClipSpan(dst.top, dst.height, src.top, src.height, h, pDest->height, &y0, &y1);
  if (x0 >= x1 || y0 >= y1) {
    vClose(r);
    return IIT_OK;
  }
  for (S32 x = x0; x < x1; ++x) s_as32Column[x] = src.left + s32Source(x - dst.left, src.width, dst.width);
  const iitError e = eDecode(r, pDest, src, dst, x0, x1, y0, y1);
  vClose(r);
  return e;
}

void itlRotateImage(const ItlImage* pSrc, ItlImage* pDest, S32 s32SrcCX, S32 s32SrcCY, S32 s32DestCX, S32 s32DestCY,
                    float fAngle) {
  if (pSrc == nullptr || pDest == nullptr || pSrc->data == nullptr || pDest->data == nullptr) return;
  if (pSrc->depth != 2 || pDest->depth != 2) return;
  L_MUTEX_GUARD guard(RES_IIT);
  // Sine and cosine in 12-bit fixed point, rounded; positions kept
  // incrementally, so a pixel costs two additions and a bounds test.
  const double a = static_cast<double>(fAngle * 3.14159265f / 180.0f);
  const S32 c = (static_cast<S32>(std::cos(a) * 8192.0) + 1) >> 1;
  const S32 s = (static_cast<S32>(std::sin(a) * 8192.0) + 1) >> 1;
  const U16* pIn = reinterpret_cast<const U16*>(pSrc->data);
  U16* pOut = reinterpret_cast<U16*>(pDest->data);
  const S32 w = pSrc->width, h = pSrc->height;
  for (S32 row = 0; row < pDest->height; ++row) {
    const S32 y = row - s32DestCY;
    // Source position of column 0 of this row, 12-bit fixed point.
    const S32 px0 = -s32DestCX * c - y * s;
    const S32 py0 = -s32DestCX * s + y * c;
    // The columns whose source lies inside the image, from the two linear
    // conditions; the ends are then checked pixel by pixel for rounding.
    double lo = 0.0, hi = pDest->width - 1.0;
    const auto bound = [&lo, &hi](S32 p0, S32 step, S32 centre, S32 size) {
      // centre + round(p / 4096) in [0, size): p in [(-centre - 0.5) x 4096, (size - centre - 0.5) x 4096)
      const double a = (-centre - 0.5) * 4096.0 - p0, b = (size - centre - 0.5) * 4096.0 - p0;
      if (step == 0) {
        if (a > 0 || b <= 0) hi = -1;
        return;
      }
      const double t0 = a / step, t1 = b / step;
      lo = std::max(lo, std::floor(std::min(t0, t1)) - 1);
      hi = std::min(hi, std::ceil(std::max(t0, t1)) + 1);
    };
    bound(px0, c, s32SrcCX, w);
    bound(py0, s, s32SrcCY, h);
    if (hi < lo) continue;
    S32 col0 = static_cast<S32>(lo), col1 = static_cast<S32>(hi) + 1;
    const auto inside = [&](S32 col) {
      const S32 sx = s32SrcCX + ((((px0 + col * c) >> 11) + 1) >> 1);
      const S32 sy = s32SrcCY + ((((py0 + col * s) >> 11) + 1) >> 1);
      return sx >= 0 && sx < w && sy >= 0 && sy < h;
    };
    while (col0 < col1 && !inside(col0)) ++col0;
    while (col1 > col0 && !inside(col1 - 1)) --col1;
    U16* pRow = pOut + static_cast<size_t>(row) * pDest->width;
    S32 px = px0 + col0 * c, py = py0 + col0 * s;
    for (S32 col = col0; col < col1; ++col, px += c, py += s) {
      const S32 sx = s32SrcCX + (((px >> 11) + 1) >> 1);
      const S32 sy = s32SrcCY + (((py >> 11) + 1) >> 1);
      pRow[col] = pIn[sy * w + sx];
    }
  }
}
