// STAND-IN: see u_dialog_keys_standin.h.
#include "u_dialog_keys_standin.h"

#include "ui/g_box.h"
#include "ui/g_string.h"

namespace {
constexpr S32 PAD = 6;

void vTextCentred(BITMAP* pBitmap, const char* pcText, const FONT_DEF* pFont, S32 s32Left, U32 u32Width,
                  S32 s32Bottom, COLOR colorText) {
  const U32 u32Text = G_STRING_u32GetWidth(pFont, pcText);
  POINT pt{s32Left + static_cast<S32>((u32Width > u32Text ? u32Width - u32Text : 0) / 2), s32Bottom + PAD};
  G_STRING_vPut(pBitmap, colorText, &pt, pFont, pcText);
}
}  // namespace

void U_DIALOG_STANDIN_vDrawBox(BITMAP* pBitmap, const char* pcText, const FONT_DEF* pFont, U32 u32BoxWidth,
                               COLOR colorBackground, COLOR colorText) {
  if (pBitmap == nullptr || pcText == nullptr || pFont == nullptr) return;
  const U32 u32Height = G_STRING_u32GetHeight(pFont) + 2 * static_cast<U32>(PAD);
  POINT pt{(pBitmap->pixels_wide - static_cast<S32>(u32BoxWidth)) / 2,
           (pBitmap->pixels_high - static_cast<S32>(u32Height)) / 2};
  G_BOX_vDrawFilled(pBitmap, colorBackground, &pt, u32BoxWidth, u32Height);
  G_BOX_vDraw(pBitmap, colorText, &pt, u32BoxWidth, u32Height);
  vTextCentred(pBitmap, pcText, pFont, pt.x, u32BoxWidth, pt.y, colorText);
}

void U_DIALOG_STANDIN_vDrawBottomBlock(BITMAP* pBitmap, const char* pcText, const FONT_DEF* pFont,
                                       COLOR colorBackground, COLOR colorText) {
  if (pBitmap == nullptr || pcText == nullptr || pFont == nullptr) return;
  const U32 u32Height = G_STRING_u32GetHeight(pFont) + 2 * static_cast<U32>(PAD);
  POINT pt{0, 0};
  G_BOX_vDrawFilled(pBitmap, colorBackground, &pt, static_cast<U32>(pBitmap->pixels_wide), u32Height);
  vTextCentred(pBitmap, pcText, pFont, 0, static_cast<U32>(pBitmap->pixels_wide), 0, colorText);
}
