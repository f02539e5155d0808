// TrueType text over FreeType (library, one memory face, the cache manager with
// its small-bitmap and character-map caches). The start-up task initialises
// the module before views are shown; text is drawn and measured from layer
// draw functions in the view task; the info task empties the glyph list when
// the language changes and the gauge views when they stop. All of these take
// s_mutex (recursive: the fixed-digit and measuring helpers call each other),
// so the list is never emptied while a draw or a measurement walks it.
//
// The FreeType cache holds 1,024 bytes only, so rendered glyphs are kept per
// (character, height) in s_listCacheBuffer, newest first, until emptied.
// Glyphs too large for the small-bitmap cache, and the outlined text, are
// rendered straight from the face through a size object of this module's own,
// so the cache's sizes are never disturbed.
#include "g_truetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_SIZES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "g_image32.h"
#include "g_pixel.h"
#include "g_ttf_font.h"
#include "runtime/h_memory.h"
#include "runtime/l_testreset.h"

namespace {

// A kept glyph's coverage bitmap (8 bits per pixel, rows top first).
struct grBitmap_ {
  int rows;
  int width;
  int pitch;
  U8* buffer;
};

struct tag_ST;
struct LIST_LINK {
  tag_ST* pNext;
  tag_ST* pPrev;
};

// One kept glyph; its bitmap follows the node in the same block.
struct tag_ST {
  U8 ch;
  U32 height;
  int top;  // rows from the baseline up to the glyph's top
  LIST_LINK i_list;
  grBitmap_ bit3;
};

// The face identity handed to the cache.
struct TFont_ {
  const char* filepathname;
  int face_index;
  int cmap_index;
  int num_indices;
};

// A glyph ready to draw or measure: kept, cached or just rendered.
struct GLYPH {
  int top;
  int rows;
  int width;
  int pitch;
  const U8* buffer;  // null: nothing to draw, width 0
};

constexpr U32 FONT_SIZE_MULTIPLY = 60;
constexpr U32 FONT_SIZE_DIVIDE = 44;
constexpr U8 COVERAGE_SOLID = 208;  // above: the text colour
constexpr U8 COVERAGE_FAINT = 48;   // below: the surface stays
constexpr PIXEL SCREEN_TOP_LIMIT = 480;
constexpr int ROTATE_BASELINE_ROW = 32;
constexpr S32 CANVAS_WIDTH = 800;
constexpr S32 CANVAS_HEIGHT = 480;
constexpr U32 CANVAS_BYTES = 384000;
constexpr int OUTLINE_REACH = 2;
constexpr int FTC_BAD_SBIT_WIDTH = 255;  // the cache's mark of a glyph too large for it
// Kept glyphs at most: beyond it the oldest goes, so that text in ever new
// heights cannot drain the block pools that every task shares.
constexpr U32 MAX_KEPT_GLYPHS = 1024;

FT_Library s_FontLibrary = nullptr;
FT_Face s_FontFace = nullptr;
FTC_Manager s_ftc_Manager = nullptr;
FTC_SBitCache s_sbits_cache = nullptr;
FTC_CMapCache s_cmap_cache = nullptr;
FT_Error s_fterror = 0;
TFont_ s_tfont = {nullptr, 0, 0, 0};
FTC_ImageTypeRec s_current_font = {};
FT_Size s_directSize = nullptr;
tag_ST* s_listCacheBuffer = nullptr;
tag_ST* s_pListTail = nullptr;
U32 s_u32ListLength = 0;
int s_nRequestedSet = -1;  // a font set chosen before the start, applied by it
bool s_bReady = false;
std::recursive_mutex s_mutex;

U32 PixelSize(U32 u32Height) { return u32Height * FONT_SIZE_MULTIPLY / FONT_SIZE_DIVIDE; }

FT_Error face_requester(FTC_FaceID, FT_Library, FT_Pointer, FT_Face* aface) {
  *aface = s_FontFace;
  return 0;
}

void SetPixelSize(U32 u32Height) {
  const U32 u32Pixels = PixelSize(u32Height);
  s_current_font.width = u32Pixels;
  s_current_font.height = u32Pixels;
}

// Renders a glyph index straight from the face at the current pixel size.
bool RenderDirect(FT_UInt uGlyph, GLYPH* pGlyph) {
  if (FT_Activate_Size(s_directSize) != 0) return false;
  s_fterror = FT_Set_Pixel_Sizes(s_FontFace, s_current_font.width, s_current_font.height);
  if (s_fterror == 0) s_fterror = FT_Load_Glyph(s_FontFace, uGlyph, FT_LOAD_RENDER);
  if (s_fterror != 0) return false;
  const FT_Bitmap& bm = s_FontFace->glyph->bitmap;
  *pGlyph = GLYPH{s_FontFace->glyph->bitmap_top, static_cast<int>(bm.rows), static_cast<int>(bm.width), bm.pitch,
                  (bm.rows > 0 && bm.width > 0) ? bm.buffer : nullptr};
  return true;
}

void KeepGlyph(U8 ch, U32 u32Height, const GLYPH& g) {
  const int nPitch = g.width;
  // A glyph larger than any pool block (text hundreds of pixels high) is
  // drawn without being kept: asking the pools for it would be fatal.
  const U64 u64Bytes = sizeof(tag_ST) + static_cast<U64>(nPitch) * static_cast<U64>(g.rows);
  if (u64Bytes > H_MEMORY_MAX_REQUEST) return;
  void* pv = H_MEMORY_pvMallocNoWait(static_cast<U32>(u64Bytes));
  if (pv == nullptr) return;  // drawn without being kept
  tag_ST* pNode = static_cast<tag_ST*>(pv);
  U8* pBuffer = reinterpret_cast<U8*>(pNode + 1);
  for (int r = 0; r < g.rows; ++r) std::memcpy(pBuffer + r * nPitch, g.buffer + r * g.pitch, static_cast<size_t>(g.width));
  *pNode = tag_ST{ch, u32Height, g.top, {s_listCacheBuffer, nullptr}, {g.rows, g.width, nPitch, pBuffer}};
  if (s_listCacheBuffer != nullptr) s_listCacheBuffer->i_list.pPrev = pNode;
  s_listCacheBuffer = pNode;
  if (s_pListTail == nullptr) s_pListTail = pNode;
  if (++s_u32ListLength > MAX_KEPT_GLYPHS) {
    tag_ST* pOld = s_pListTail;
    s_pListTail = pOld->i_list.pPrev;
    s_pListTail->i_list.pNext = nullptr;
    H_MEMORY_vFree(pOld);
    --s_u32ListLength;
  }
}

// The glyph of (ch, height): from the list, else from the caches (kept when
// bKeep). FALSE when the character is to be skipped (no ink, no advance).
bool GetGlyph(U8 ch, U32 u32Height, bool bKeep, GLYPH* pGlyph) {
  for (const tag_ST* p = s_listCacheBuffer; p != nullptr; p = p->i_list.pNext) {
    if (p->ch == ch && p->height == u32Height && p->bit3.buffer != nullptr) {
      *pGlyph = GLYPH{p->top, p->bit3.rows, p->bit3.width, p->bit3.pitch, p->bit3.buffer};
      return true;
    }
  }
  const FT_UInt uGlyph = FTC_CMapCache_Lookup(s_cmap_cache, &s_tfont, s_tfont.cmap_index, ch);
  FTC_SBit sbit = nullptr;
  s_fterror = FTC_SBitCache_Lookup(s_sbits_cache, &s_current_font, uGlyph, &sbit, nullptr);
  if (s_fterror != 0 || sbit == nullptr) return false;
  if (sbit->buffer != nullptr) {
    *pGlyph = GLYPH{sbit->top, sbit->height, sbit->width, sbit->pitch, sbit->buffer};
  } else if (sbit->width == FTC_BAD_SBIT_WIDTH) {
    if (!RenderDirect(uGlyph, pGlyph)) return false;
  } else {
    *pGlyph = GLYPH{sbit->top, 0, 0, 0, nullptr};
  }
  if (pGlyph->buffer == nullptr) return true;
  if (bKeep) KeepGlyph(ch, u32Height, *pGlyph);
  return true;
}

// (v * a + (255 - v) * b) / 255 per RGB565 channel.
COLOR Mix(COLOR a, COLOR b, U32 v) {
  const U32 nv = 255 - v;
  const U32 r = (((a >> 11) & 0x1F) * v + ((b >> 11) & 0x1F) * nv) / 255;
  const U32 g = (((a >> 5) & 0x3F) * v + ((b >> 5) & 0x3F) * nv) / 255;
  const U32 bl = ((a & 0x1F) * v + (b & 0x1F) * nv) / 255;
  return static_cast<COLOR>((r << 11) | (g << 5) | bl);
}

// Draws one coverage bitmap with its bottom row at y0, clipped to the surface.
void DrawCoverage(BITMAP* pBmp, const GLYPH& g, PIXEL x0, PIXEL y0, COLOR colorText) {
  for (int i = 0; i < g.rows; ++i) {
    const PIXEL y = y0 + (g.rows - 1 - i);
    if (y < pBmp->s32ClipBottom || y > pBmp->s32ClipTop) continue;
    const U8* pRow = g.buffer + i * g.pitch;
    G_PIXEL16* pLine = G_PIXEL_pLogical(pBmp, 0, y);
    for (int j = 0; j < g.width; ++j) {
      const U8 v = pRow[j];
      if (v < COVERAGE_FAINT) continue;
      const PIXEL x = x0 + j;
      if (x < pBmp->s32ClipLeft || x > pBmp->s32ClipRight) continue;
      pLine[x] = v > COVERAGE_SOLID ? colorText : Mix(colorText, pLine[x], v);
    }
  }
}

U32 Advance(const GLYPH& g, U32 u32Height) { return static_cast<U32>(g.width) + u32Height / 64 + 1; }

U32 WidthLocked(const char* pText, U32 u32Height) {
  if (!s_bReady || pText == nullptr) return 0;
  SetPixelSize(u32Height);
  U32 u32Width = 0;
  for (const char* p = pText; *p != '\0'; ++p) {
    const U8 ch = static_cast<U8>(*p);
    if (ch == ' ') {
      u32Width += u32Height / 2;
      continue;
    }
    GLYPH g;
    if (!GetGlyph(ch, u32Height, false, &g) || g.buffer == nullptr) continue;
    u32Width += Advance(g, u32Height);
  }
  return u32Width;
}

}  // namespace

BOOLEAN G_TRUETYPE_bInit() {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  if (s_bReady) return TRUE;
  H_MEMORY_vInit();
  s_listCacheBuffer = nullptr;
  if (FT_Init_FreeType(&s_FontLibrary) != 0) return FALSE;
  if (FT_New_Memory_Face(s_FontLibrary, fnt, static_cast<FT_Long>(fnt_u32Size), 0, &s_FontFace) != 0) return FALSE;
  if (FTC_Manager_New(s_FontLibrary, 1, 0, 1024, face_requester, nullptr, &s_ftc_Manager) != 0) return FALSE;
  if (FTC_SBitCache_New(s_ftc_Manager, &s_sbits_cache) != 0) return FALSE;
  if (FTC_CMapCache_New(s_ftc_Manager, &s_cmap_cache) != 0) return FALSE;
  if (FT_New_Size(s_FontFace, &s_directSize) != 0) return FALSE;
  const int nMap = s_FontFace->charmap != nullptr ? FT_Get_Charmap_Index(s_FontFace->charmap) : 0;
  s_tfont = TFont_{nullptr, 0, nMap < 0 ? 0 : nMap, static_cast<int>(s_FontFace->num_glyphs)};
  s_current_font.face_id = &s_tfont;
  s_current_font.width = 15;
  s_current_font.height = 15;
  s_current_font.flags = FT_LOAD_RENDER;
  s_bReady = true;
  if (s_nRequestedSet >= 0) G_TRUETYPE_vSelectFontSet(s_nRequestedSet);
  return TRUE;
}

void G_TRUETYPE_vSelectFontSet(int nSelectSet) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  s_nRequestedSet = nSelectSet;
  if (!s_bReady || s_FontFace->num_charmaps != 3) return;
  const int nMap = nSelectSet == 0 ? 0 : (nSelectSet == 1 ? 1 : 2);
  if (FT_Set_Charmap(s_FontFace, s_FontFace->charmaps[nMap]) != 0) return;
  // Kept glyphs are keyed by code only: a new map makes them stale.
  if (nMap != s_tfont.cmap_index) G_TRUETYPE_vRemoveList();
  s_tfont.cmap_index = nMap;
}

void G_TRUETYPE_vRemoveList() {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  tag_ST* p = s_listCacheBuffer;
  s_listCacheBuffer = nullptr;
  s_pListTail = nullptr;
  s_u32ListLength = 0;
  while (p != nullptr) {
    tag_ST* pNext = p->i_list.pNext;
    H_MEMORY_vFree(p);
    p = pNext;
  }
}

U32 G_TRUETYPE_u32ListLength() {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  return s_u32ListLength;
}

int G_TRUETYPE_nCurrentMap() {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  return s_bReady ? s_tfont.cmap_index : -1;
}

void G_TRUETYPE_vPut(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText, U32 u32Height,
                     U32 /*u32FontStyle*/) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  if (!s_bReady || pText == nullptr || pAnchor == nullptr || pBmp == nullptr) return;
  SetPixelSize(u32Height);
  PIXEL x = pAnchor->x;
  for (const char* p = pText; *p != '\0'; ++p) {
    const U8 ch = static_cast<U8>(*p);
    if (ch == ' ') {
      x += static_cast<PIXEL>(u32Height / 2);
      continue;
    }
    GLYPH g;
    if (!GetGlyph(ch, u32Height, true, &g) || g.buffer == nullptr) continue;
    if (pAnchor->y + g.top >= SCREEN_TOP_LIMIT) break;
    DrawCoverage(pBmp, g, x, pAnchor->y + g.top - g.rows, colorText);
    x += static_cast<PIXEL>(Advance(g, u32Height));
  }
}

U32 G_TRUETYPE_u32GetWidth(const char* pText, U32 u32Height, U32 /*u32FontStyle*/) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  return WidthLocked(pText, u32Height);
}

void G_TRUETYPE_vPutNumWidthFixed(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText,
                                  U32 u32Height, U32 u32FontStyle) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  if (pText == nullptr || pAnchor == nullptr) return;
  const U32 u32Digit = WidthLocked("0", u32Height);
  POINT pt = *pAnchor;
  for (const char* p = pText; *p != '\0'; ++p) {
    const char acOne[2] = {*p, '\0'};
    G_TRUETYPE_vPut(pBmp, acOne, &pt, colorText, u32Height, u32FontStyle);
    pt.x += static_cast<PIXEL>((*p >= '0' && *p <= '9') ? u32Digit : WidthLocked(acOne, u32Height));
  }
}

U32 G_TRUETYPE_u32GetWidthNumWidthFixed(const char* pText, U32 u32Height, U32 /*u32FontStyle*/) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  if (pText == nullptr) return 0;
  const U32 u32Digit = WidthLocked("0", u32Height);
  U32 u32Width = 0;
  for (const char* p = pText; *p != '\0'; ++p) {
    const char acOne[2] = {*p, '\0'};
    u32Width += (*p >= '0' && *p <= '9') ? u32Digit : WidthLocked(acOne, u32Height);
  }
  return u32Width;
}

void G_TRUETYPE_vPutRotated(BITMAP* pBmp, const char* pText, const POINT* pptAnchor, const POINT* pptRotateCenter,
                            double dRotateAngle, COLOR colorText, U32 u32Height, U32 /*u32FontStyle*/) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  if (!s_bReady || pText == nullptr || pptAnchor == nullptr || pptRotateCenter == nullptr) return;
  const S32 s32Width = static_cast<S32>(WidthLocked(pText, u32Height)) + 32;
  const S32 s32Height = static_cast<S32>(u32Height) + 34;
  // The image is sized to the text (the work area never overflows); text too
  // long for any block is not drawn.
  const U64 u64Bytes = static_cast<U64>(s32Width) * static_cast<U64>(s32Height) * 4u;
  if (u64Bytes > H_MEMORY_MAX_REQUEST) return;
  U8* pImage = static_cast<U8*>(H_MEMORY_pvMallocNoWait(static_cast<U32>(u64Bytes)));
  if (pImage == nullptr) return;
  std::memset(pImage, 0, static_cast<size_t>(u64Bytes));
  const U8 u8R = static_cast<U8>(((colorText >> 11) & 0x1F) << 3);
  const U8 u8G = static_cast<U8>(((colorText >> 5) & 0x3F) << 2);
  const U8 u8B = static_cast<U8>((colorText & 0x1F) << 3);
  SetPixelSize(u32Height);
  S32 x = 0;
  for (const char* p = pText; *p != '\0'; ++p) {
    const U8 ch = static_cast<U8>(*p);
    if (ch == ' ') {
      x += static_cast<S32>(u32Height / 2);
      continue;
    }
    GLYPH g;
    if (!GetGlyph(ch, u32Height, true, &g) || g.buffer == nullptr) continue;
    const S32 y0 = ROTATE_BASELINE_ROW + g.top - g.rows;
    for (int i = 0; i < g.rows; ++i) {
      const S32 y = y0 + (g.rows - 1 - i);
      if (y < 0 || y >= s32Height) continue;
      for (int j = 0; j < g.width; ++j) {
        const U8 c = g.buffer[i * g.pitch + j];
        const S32 xx = x + j;
        if (c == 0 || xx < 0 || xx >= s32Width) continue;
        U8* pRec = pImage + 4 * (static_cast<size_t>(y) * static_cast<size_t>(s32Width) + static_cast<size_t>(xx));
        pRec[0] = u8R;
        pRec[1] = u8G;
        pRec[2] = u8B;
        pRec[3] = c;
      }
    }
    x += static_cast<S32>(Advance(g, u32Height));
  }
  const IMAGE32 image = {pImage, nullptr, s32Width, s32Height, 0};
  const POINT ptCenter = {pptRotateCenter->x, pptRotateCenter->y + ROTATE_BASELINE_ROW};
  G_IMAGE32_vPutRotated(pBmp, &image, pptAnchor, &ptCenter, dRotateAngle);
  H_MEMORY_vFree(pImage);
}

void G_TRUETYPE_vPutOutlined(BITMAP* pBmp, const char* pText, const POINT* pAnchor, COLOR colorText,
                             U32 u32HeightFont, U32 /*u32FontStyle*/, COLOR colorOutline) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  if (!s_bReady || pText == nullptr || pAnchor == nullptr || pBmp == nullptr) return;
  const S32 h = static_cast<S32>(u32HeightFont);
  if (FT_Activate_Size(s_directSize) != 0) return;
  (void)FT_Set_Char_Size(s_FontFace, h * 64, h * 64, 800, 480);
  s_fterror = FT_Set_Pixel_Sizes(s_FontFace, PixelSize(u32HeightFont), PixelSize(u32HeightFont));
  if (s_fterror != 0) return;
  U8* pText8 = static_cast<U8*>(H_MEMORY_pvMallocNoWait(CANVAS_BYTES));
  U8* pOutline = static_cast<U8*>(H_MEMORY_pvMallocNoWait(CANVAS_BYTES));
  if (pText8 == nullptr || pOutline == nullptr) {
    if (pText8 != nullptr) H_MEMORY_vFree(pText8);
    if (pOutline != nullptr) H_MEMORY_vFree(pOutline);
    return;
  }
  std::memset(pText8, 0, CANVAS_BYTES);
  std::memset(pOutline, 0, CANVAS_BYTES);
  auto at = [](U8* pCanvas, S32 x, S32 y) -> U8& { return pCanvas[y * CANVAS_WIDTH + x]; };

  // Lay the glyphs out, canvas rows counting upwards, two columns and rows of margin.
  S32 s32Pos = 0;
  for (const char* p = pText; *p != '\0'; ++p) {
    const U8 ch = static_cast<U8>(*p);
    if (ch == ' ') {
      s32Pos += h / 2;
      continue;
    }
    const FT_UInt uGlyph = FT_Get_Char_Index(s_FontFace, ch);
    s_fterror = FT_Load_Glyph(s_FontFace, uGlyph, FT_LOAD_RENDER);
    if (s_fterror != 0) continue;
    const FT_GlyphSlot slot = s_FontFace->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const S32 s32Bottom = 2 + h - static_cast<S32>((slot->metrics.height - slot->metrics.horiBearingY) / 64);
    const S32 s32Rows = static_cast<S32>(bm.rows), s32Cols = static_cast<S32>(bm.width);
    if (s32Bottom + s32Rows - 1 > CANVAS_HEIGHT - 1) break;
    if (s32Pos + 2 + s32Cols > CANVAS_WIDTH - 2) break;  // the canvas is full
    for (S32 i = 0; i < s32Rows; ++i) {
      const S32 y = s32Bottom + (s32Rows - 1 - i);
      if (y < 0) continue;
      for (S32 j = 0; j < s32Cols; ++j) at(pText8, s32Pos + 2 + j, y) = bm.buffer[i * bm.pitch + j];
    }
    s32Pos += s32Cols + h / 64 + 2;
  }
  const S32 s32Used = std::min(s32Pos + 4, CANVAS_WIDTH);
  const S32 s32Band = std::min(2 * h + 4, CANVAS_HEIGHT);

  // The outline: distance to the nearest ink within two pixels, weighted by coverage.
  for (S32 y = 0; y < s32Band; ++y) {
    for (S32 x = 0; x < s32Used; ++x) {
      if (at(pText8, x, y) != 0) continue;
      int m = 32767;
      for (int dy = -OUTLINE_REACH; dy <= OUTLINE_REACH; ++dy) {
        for (int dx = -OUTLINE_REACH; dx <= OUTLINE_REACH; ++dx) {
          const S32 xx = x + dx, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= CANVAS_WIDTH || yy >= CANVAS_HEIGHT) continue;
          const U8 c = at(pText8, xx, yy);
          if (c == 0) continue;
          const int v = static_cast<int>(256.0 * std::sqrt(static_cast<double>(dx * dx + dy * dy))) + (255 - c);
          if (v < m) m = v;
        }
      }
      if (m < 512) at(pOutline, x, y) = static_cast<U8>(m <= 256 ? 255 : 255 - (m % 256));
    }
  }

  // Compose through the clip rectangle.
  for (S32 y = 0; y < s32Band; ++y) {
    const PIXEL ty = pAnchor->y + y - h - 2;
    if (ty < pBmp->s32ClipBottom || ty > pBmp->s32ClipTop) continue;
    G_PIXEL16* pLine = G_PIXEL_pLogical(pBmp, 0, ty);
    for (S32 x = 0; x < s32Used; ++x) {
      const PIXEL tx = pAnchor->x + x - 2;
      if (tx < pBmp->s32ClipLeft || tx > pBmp->s32ClipRight) continue;
      const U8 c = at(pText8, x, y), a = at(pOutline, x, y);
      if (c > 240) {
        pLine[tx] = colorText;
      } else if (c > 0) {
        pLine[tx] = Mix(colorText, colorOutline, c);
      } else if (a > 0) {
        pLine[tx] = Mix(colorOutline, pLine[tx], a);
      }
    }
  }
  H_MEMORY_vFree(pText8);
  H_MEMORY_vFree(pOutline);
}

// Test support: the kept glyphs freed and FreeType closed, no font set
// chosen: as before G_TRUETYPE_bInit.
void G_TRUETYPE_vTestReset() {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  G_TRUETYPE_vRemoveList();
  // The cache manager owns the caches; the library owns the face and its sizes.
  if (s_ftc_Manager != nullptr) FTC_Manager_Done(s_ftc_Manager);
  if (s_FontLibrary != nullptr) (void)FT_Done_FreeType(s_FontLibrary);
  s_FontLibrary = nullptr;
  s_FontFace = nullptr;
  s_ftc_Manager = nullptr;
  s_sbits_cache = nullptr;
  s_cmap_cache = nullptr;
  s_directSize = nullptr;
  s_fterror = 0;
  s_tfont = {nullptr, 0, 0, 0};
  s_current_font = {};
  s_nRequestedSet = -1;
  s_bReady = false;
}
TEST_RESET(TEST_RESET_UI, G_TRUETYPE_vTestReset);
