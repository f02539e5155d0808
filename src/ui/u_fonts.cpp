// Font-set switch. The two standard font pointers are written here only, by
// the start-up initialisation and the info task on a language change; drawing
// code reads them.
#include "u_fonts.h"

#include "g_fonts.h"
#include "g_truetype.h"
#include "runtime/language.h"

std::atomic<const FONT_DEF*> std_11x14_font_def_ptr{&tolvex_11x14_font_def};
std::atomic<const FONT_DEF*> std_16x17_font_def_ptr{&tolvex_16x17_font_def};

void U_FONTS_vSelectFontSet(LANGUAGE lang) {
  const FONT_SET eSet = g_eFontSet[LANGUAGE_u32Index(static_cast<U32>(lang))];
  if (eSet != FONT_SET_1) {
    std_11x14_font_def_ptr = &tolvex_11x14_Cro_Rus_font_def;
    std_16x17_font_def_ptr = &tolvex_16x17_Cro_Rus_font_def;
  } else {
    std_11x14_font_def_ptr = &tolvex_11x14_font_def;
    std_16x17_font_def_ptr = &tolvex_16x17_font_def;
  }
  G_TRUETYPE_vSelectFontSet(static_cast<int>(eSet));
}
