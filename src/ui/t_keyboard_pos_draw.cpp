// The store demonstration's layer (327, over every view): the script error,
// the photo, the balloon with its markup and the exit box. The draw function
// runs in the view task and reads the tour under mutex 40; the fixed cycle
// draws nothing and takes no lock. Anchors are lower-left corners, y upwards.
#include <cstdlib>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_circle.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_keyboard_pos.h"
#include "ui/u_dialog.h"
#include "generated/phrases/g_phrases_t_keyboard_pos_draw_phrases.h"

const char* const errorMessages[MAX_ERROR_CODES] = {
    "",
    "No View name in POS script",
    "Bad view name in POS script",
    "No Chapter name in POS script",
    "No Key name in POS script",
    "Bad Key name in POS script",
    "No wait time in POS script",
    "No Balloon info in POS script",
    "Error: Not enough balloon parameters",
    "No FCID following SET cmd",
    "No FCID data to set",
    "Pointer end inside balloon",
    "Error in text annotation",
    "Error no photo name",
    "Error photo not found",
    "No command in POS script",
    "No ENDBALLOON in POS script",
    "No ENDMOREINFO in POS script",
    "Chapter not found in POS script",
    "Too many chapters in POS script",
};

namespace {

using namespace T_KEYBOARD_POS_DRAW_PHRASES;

constexpr const char* MORE_INFORMATION = "Press > for more information";

constexpr U32 DARK = 32;
constexpr U32 LIGHT = 35;
constexpr PIXEL LINE_PITCH = 23;
constexpr PIXEL TEXT_INSET = 12;
constexpr PIXEL EXIT_BOX_RIGHT = 776;
constexpr PIXEL EXIT_BOX_BOTTOM = 20;
constexpr PIXEL MARKUP_NUMBER_AT = 7;  // "[HSPACE 13]": the number's column in the tag

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

const char* pcExitText() { return LANGUAGE_pcText(Press_exit_to_leave_demo); }

// The number of a spacing tag; 0 when the tag is too short to hold one.
PIXEL pixTagNumber(const char* pcTag) {
  if (strnlen(pcTag, POS_TAG_SIZE) <= static_cast<size_t>(MARKUP_NUMBER_AT)) return 0;
  const long l = strtol(pcTag + MARKUP_NUMBER_AT, nullptr, 10);
  return static_cast<PIXEL>(l < -G_SCREEN_WIDTH ? -G_SCREEN_WIDTH : (l > G_SCREEN_WIDTH ? G_SCREEN_WIDTH : l));
}

// One tag from "[" to "]"; the text after it and its trailing blanks, or
// null for a tag the balloon does not know or one whose "]" is missing.
const char* pcMarkup(BITMAP* pBitmap, const char* pc, POINT* pAt, PIXEL pixLineStart) {
  char acTag[POS_TAG_SIZE];
  size_t n = 0;
  for (++pc; *pc != ']'; ++pc) {
    if (*pc == '\0' || *pc == '\n' || *pc == '\r') return nullptr;
    if (n < sizeof acTag - 1) acTag[n++] = *pc >= 'a' && *pc <= 'z' ? static_cast<char>(*pc - 'a' + 'A') : *pc;
  }
  acTag[n] = '\0';
  for (++pc; *pc == ' ' || *pc == '\t'; ++pc) {
  }
  if (strncmp(acTag, "IC", 2) == 0 || strncmp(acTag, "BI", 2) == 0) return pc;
  if (strncmp(acTag, "BU", 2) == 0) {
    POINT centre{pAt->x + 5, pAt->y + 7};
    G_CIRCLE_vDrawFilled(pBitmap, colour(DARK), &centre, 5);
    pAt->x += 13;
    return pc;
  }
  if (strncmp(acTag, "HS", 2) == 0) {
    pAt->x += pixTagNumber(acTag);
    return pc;
  }
  if (strncmp(acTag, "VS", 2) == 0) {
    if (pAt->x != pixLineStart) {
      pAt->x = pixLineStart;
      pAt->y -= LINE_PITCH;
    }
    pAt->y -= pixTagNumber(acTag);
    return pc;
  }
  return nullptr;
}

// The balloon's text, character by character; FALSE at a bad tag.
bool bDrawText(BITMAP* pBitmap, const D_BALLOON& b) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  if (pFont == nullptr) return true;
  const PIXEL pixLineStart = b.llAnchor.x + TEXT_INSET;
  POINT at{pixLineStart, b.llAnchor.y + 20 * static_cast<PIXEL>(b.heightLines) + 9};
  const char* pc = b.text;
  const char* pcEnd = b.text + strnlen(b.text, sizeof b.text);
  while (pc < pcEnd && *pc != '\r') {
    if (*pc == '\n') {
      at = POINT{pixLineStart, at.y - LINE_PITCH};
      ++pc;
    } else if (*pc == '[') {
      pc = pcMarkup(pBitmap, pc, &at, pixLineStart);
      if (pc == nullptr) return false;
    } else {
      const BYTE c = static_cast<BYTE>(*pc++);
      G_FONTS_vPut(pBitmap, colour(DARK), &at, pFont, c);
      at.x += static_cast<PIXEL>(G_FONTS_u32GetWidth(pFont, c));
    }
  }
  return true;
}

void vDrawError(BITMAP* pBitmap, ERROR_CODE e) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  if (pFont == nullptr || e <= NO_ERROR || e >= MAX_ERROR_CODES) return;
  U32 u32Width = G_STRING_u32GetWidth(pFont, errorMessages[e]) + 9;
  const U32 u32Most = static_cast<U32>(pBitmap->pixels_wide) - 10;
  if (u32Width > u32Most) u32Width = u32Most;
  U_DIALOG_vDrawDialog(pBitmap, errorMessages[e], pFont, 0, static_cast<U16>(u32Width), nullptr, nullptr,
                       JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
}

}  // namespace

POINT T_KEYBOARD_sDefaultExitBoxAnchor() {
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const PIXEL pixWidth = pFont != nullptr ? static_cast<PIXEL>(G_STRING_u32GetWidth(pFont, pcExitText())) : 0;
  return POINT{EXIT_BOX_RIGHT - pixWidth, EXIT_BOX_BOTTOM};
}

void T_KEYBOARD_vDrawExitBox(BITMAP* pBitmap, POINT anchor) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  if (pFont == nullptr) return;
  const char* pcText = pcExitText();
  const U32 u32Text = G_STRING_u32GetWidth(pFont, pcText);
  G_BOX_vDrawRoundedFilled(pBitmap, colour(LIGHT), &anchor, u32Text + 14, 28, 11);
  POINT inner{anchor.x + 1, anchor.y + 1};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(DARK), &inner, u32Text + 12, 26, 11);
  POINT at{anchor.x + 7, anchor.y + 7};
  G_STRING_vPut(pBitmap, colour(LIGHT), &at, pFont, pcText);
}

void T_KEYBOARD_vDrawBalloon(BITMAP* pBitmap, const D_BALLOON& b) {
  const POINT a = b.llAnchor;
  const U32 u32W = b.widthPixels;
  const U32 u32Lines = 20u * b.heightLines;
  POINT p = a;
  G_BOX_vDrawRoundedFilled(pBitmap, colour(LIGHT), &p, u32W + 18, u32Lines + 64, 11);
  p = POINT{a.x + 1, a.y + 1};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(DARK), &p, u32W + 16, u32Lines + 62, 11);
  p = POINT{a.x + 9, a.y + 9};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(LIGHT), &p, u32W, u32Lines + 46, 7);
  p = POINT{a.x + 9, a.y + static_cast<PIXEL>(u32Lines) + 26};
  G_BOX_vDrawFilled(pBitmap, colour(DARK), &p, u32W, 3);
  if (const FONT_DEF* pTitle = std_16x17_font_def_ptr.load()) {
    p = POINT{a.x + TEXT_INSET, a.y + static_cast<PIXEL>(u32Lines) + 35};
    G_STRING_vPut(pBitmap, colour(DARK), &p, pTitle, b.title);
  }
  if (!bDrawText(pBitmap, b)) {
    // The tour halts at its next step and shows why.
    if (g_sPOS.scriptError == NO_ERROR) g_sPOS.scriptError = ERR_BAD_ANNOTATION;
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
  if (b.bMoreInfo) {
    p = POINT{a.x + 9, a.y + 9};
    G_BOX_vDrawFilled(pBitmap, colour(DARK), &p, u32W, 20);
    if (const FONT_DEF* pFont = std_11x14_font_def_ptr.load()) {
      p = POINT{a.x + TEXT_INSET, a.y + 9};
      G_STRING_vPut(pBitmap, colour(LIGHT), &p, pFont, MORE_INFORMATION);
    }
  }
}

void T_KEYBOARD_vDrawPOSMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr || g_sPOS.bUseDefaultPOS.load()) return;
  L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
  const T_KEYBOARD_POS& s = g_sPOS;
  if (s.bUseDefaultPOS.load()) return;
  if (s.scriptError != NO_ERROR) {
    vDrawError(pBitmap, s.scriptError);
  } else {
    if (s.bShowImage && s.pPhotoImage != nullptr) {
      G_BMP_vCopyRegion(s.pPhotoImage, pBitmap, 0, 0, static_cast<U32>(G_SCREEN_WIDTH));
    }
    if (s.curBalloon.bActive) T_KEYBOARD_vDrawBalloon(pBitmap, s.curBalloon);
  }
  if (s.exitBoxAnchor.x >= 0 && s.exitBoxAnchor.y >= 0) T_KEYBOARD_vDrawExitBox(pBitmap, s.exitBoxAnchor);
}
