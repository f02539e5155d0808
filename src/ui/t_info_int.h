// Inside the readouts: what the info task's modules (task, column, boxes,
// value texts, cursor strip) share. Everything here runs either in the info
// task or in the view task; the only state both touch is the blink phase,
// the propeller frame, the palette and the alpha, each one atomic word.
#pragma once

#include "generated/g_language.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "ui/t_info.h"
#include "generated/phrases/g_phrases_t_info_phrase.h"

// A phrase's text in a language (English for a language out of range).
[[nodiscard]] const char* T_INFO_pcText(const char* const* ppcPhrase, U32 nLang);

// ---- small helpers shared by the modules ----
[[nodiscard]] inline COLOR T_INFO_colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
// A text's width in a font (0 without a font).
[[nodiscard]] S32 T_INFO_s32Width(const FONT_DEF* pFont, const char* pc);
// A filled rectangle; nothing when either side is not positive.
void T_INFO_vFill(BITMAP* pBitmap, COLOR color, S32 x, S32 y, S32 w, S32 h);
// TRUE when the key exists, is valid and is not 0.
[[nodiscard]] inline BOOLEAN T_INFO_bOn(FOURCHARID id) { return T_INFO_bFCIDNonZero(id); }
// TRUE in the radar's own info view (the current view).
[[nodiscard]] BOOLEAN T_INFO_bRadarInfoView();
// The digits format a box uses: the one forced, or SFMT.
[[nodiscard]] DIGITS_FORMAT T_INFO_eDigitsFormat(DIGITS_FORMAT eForce);
// Negative coordinates count from the right and top edges of the bitmap.
[[nodiscard]] POINT T_INFO_ptResolve(const BITMAP* pBitmap, S32 x, S32 y);
// Navigating to a destination (INIP valid and not 0).
[[nodiscard]] BOOLEAN T_INFO_bNavigating();
// The autopilot drives the boat: position hold, or its navigation (KVNO) on.
[[nodiscard]] BOOLEAN T_INFO_bAutopilotEngaged();

// The man-overboard panel along the bottom edge, its lower-left corner at *ppt.
void T_INFO_vDrawMOBPanel(BITMAP* pBitmap, const POINT* ppt, U32 nLang);
