// Records of the built-in fonts. Every font covers codes 0 to 255 (missing
// glyphs name the blank default block), advances every glyph by its cell
// width, and stores BlockSize = 1 + PixHeight x RowSize bytes per glyph.
#include "chartlib/gf_font.h"

#include <cstring>

namespace {

struct FONT_ROW {
  const char* pcName;
  const UCHAR* pTable;
  SINT nWidth, nHeight, nRowSize, nDescender;
};

SINT nInitFont(FONT* pFont, const FONT_ROW& r) {
  if (pFont == nullptr) return 1;
  *pFont = FONT{};
  std::strncpy(reinterpret_cast<char*>(pFont->FontDescr), r.pcName, sizeof(pFont->FontDescr) - 1);
  pFont->TablePtr = r.pTable;
  pFont->PixWidth = r.nWidth;
  pFont->PixHeight = r.nHeight;
  pFont->RowSize = r.nRowSize;
  pFont->BlockSize = 1 + r.nHeight * r.nRowSize;
  pFont->FirstChar = 0;
  pFont->LastChar = 255;
  pFont->Descender = r.nDescender;
  return 0;
}

}  // namespace

SINT fnt_INIT_Vuvedadis06x09(FONT* pFont) {
  return nInitFont(pFont, {"Vuvedadis06x09", gf_aucGlyphs06x09, 6, 9, 1, 2});
}
SINT fnt_INIT_Vuvedadis06x11(FONT* pFont) {
  return nInitFont(pFont, {"Vuvedadis06x11", gf_aucGlyphs06x11, 6, 11, 1, 2});
}
SINT fnt_INIT_Vuvedadis09x15(FONT* pFont) {
  return nInitFont(pFont, {"Vuvedadis09x15", gf_aucGlyphs09x15, 9, 15, 2, 3});
}
