// STAND-IN for the built-in fonts' records and the presentation's tables.
#include "chartlib/chartlib_standin.h"

#include <atomic>
#include <cstring>

namespace {

SINT nInitFont(FONT* pFont, const char* pcName, SINT w, SINT h, SINT nRowSize, SINT nDescender) {
  if (pFont == nullptr) return 1;
  *pFont = FONT{};
  std::strncpy(reinterpret_cast<char*>(pFont->FontDescr), pcName, sizeof(pFont->FontDescr) - 1);
  pFont->TablePtr = nullptr;
  pFont->PixWidth = w;
  pFont->PixHeight = h;
  pFont->RowSize = nRowSize;
  pFont->BlockSize = 1 + h * nRowSize;
  pFont->FirstChar = 0;
  pFont->LastChar = 255;
  pFont->Descender = nDescender;
  return 0;
}

}  // namespace

SINT fnt_INIT_Vuvedadis06x09(FONT* pFont) { return nInitFont(pFont, "Vuvedadis06x09", 6, 9, 1, 2); }
SINT fnt_INIT_Vuvedadis06x11(FONT* pFont) { return nInitFont(pFont, "Vuvedadis06x11", 6, 11, 1, 2); }
SINT fnt_INIT_Vuvedadis09x15(FONT* pFont) { return nInitFont(pFont, "Vuvedadis09x15", 9, 15, 2, 3); }

void plt_InstallPatternsAndBitmaps() {}

namespace {
std::atomic<BOOLEAN> s_bCreekBeds{TRUE};
std::atomic<BOOLEAN> s_bNatureOfSeabed{FALSE};
}  // namespace

void pl_CreekBedsOn(BOOLEAN bOn) { s_bCreekBeds = bOn ? TRUE : FALSE; }
void pl_NatureOfSeabedOn(BOOLEAN bOn) { s_bNatureOfSeabed = bOn ? TRUE : FALSE; }
BOOLEAN PL_STANDIN_bCreekBedsOn() { return s_bCreekBeds.load(); }
BOOLEAN PL_STANDIN_bNatureOfSeabedOn() { return s_bNatureOfSeabed.load(); }
