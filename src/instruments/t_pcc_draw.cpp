// The "PC Connect" page (layer PC_CONNECT_VIEW). It runs in the view task: it fills the screen, names the mode at the top
// and, after the older upload request G, tells the user to upgrade the PC
// program while the backlight steps through 3 to 9, one step per frame.
#include <atomic>

#include "generated/g_language.h"
#include "generated/g_semaphores.h"
#include "instruments/t_pcc_int.h"
#include "platform/h_backlight.h"
#include "runtime/color.h"
#include "runtime/language.h"
#include "runtime/l_sema.h"
#include "ui/g_bmp.h"
#include "ui/g_fonts.h"
#include "ui/u_dialog.h"
#include "generated/phrases/g_phrases_t_pcc_draw_phrases.h"

namespace {

constexpr U32 COLOR_PAGE = 35;   // background and text
constexpr U32 COLOR_BLOCK = 32;  // the blocks behind the texts
constexpr S32 WARNING_FIRST_LIGHT = DISPLAY_BACKLIGHT_LOW;
constexpr S32 WARNING_LAST_LIGHT = DISPLAY_BACKLIGHT_HIGH;

static_assert(NUMBER_OF_LANGUAGES == 22);
using namespace T_PCC_DRAW_PHRASES;

std::atomic<BOOLEAN> s_bShowWarningWindow{FALSE};
std::atomic<S32> s_nLightIndex{0};

void vBlock(BITMAP* p, const char* pcText, S32 s32Top) {
  POINT anchor{0, s32Top};
  (void)U_DIALOG_u32DrawMessageBlock(p, pcText, std_11x14_font_def_ptr.load(), 0, JUSTIFICATION_CENTER,
                                     JUSTIFICATION_TOP, &anchor, static_cast<U32>(p->pixels_wide),
                                     COLOR_colEntry(COLOR_BLOCK), COLOR_colEntry(COLOR_PAGE));
}

}  // namespace

void T_PCC_vDrawScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const U32 u32Language = nCurrentLanguage();
  G_BMP_vSet(pBitmap, COLOR_colEntry(COLOR_PAGE));
  vBlock(pBitmap, PHRASE_PC_Connect[u32Language], pBitmap->pixels_high - 1);
  if (!s_bShowWarningWindow) return;
  S32 n = s_nLightIndex.load();
  if (n > WARNING_LAST_LIGHT) n = WARNING_FIRST_LIGHT;
  H_BACKLIGHT_vChangeIntensity(static_cast<DISPLAY_BACKLIGHT>(n));
  s_nLightIndex = n + 1;
  vBlock(pBitmap, PHRASE_PC_Connect_Warning[u32Language], pBitmap->pixels_high / 2);
}

void T_PCC_vShowWarning() {
  s_bShowWarningWindow = TRUE;
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
void T_PCC_vHideWarning() { s_bShowWarningWindow = FALSE; }
BOOLEAN T_PCC_bWarningShown() { return s_bShowWarningWindow.load(); }
const char* const* T_PCC_ppcConnectPhrase() { return PHRASE_PC_Connect; }
