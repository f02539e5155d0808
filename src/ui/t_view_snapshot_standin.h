// STAND-IN for the view task's loading of a stored snapshot into a
// full-screen bitmap and its preview frame, which the chart's snapshot view
// uses; the capture review is not built yet. Replaced by the review's own
// module.
#pragma once

#include "runtime/l_sema.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// With *ppBitmap null, makes a full-screen bitmap over an idle display
// buffer and asks the card task (TMMC) to draw the picture sName (its .PNG)
// into it, signalling sema (0: none) when drawn. FALSE, with a bitmap made
// here given back and *ppBitmap null, when nothing was sent. The caller owns
// the bitmap and returns its buffer and header.
[[nodiscard]] BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** ppBitmap, const char* sName, SEMA sema);
// A two-pixel frame round the bitmap's edge.
void T_VIEW_vDrawSnapshotPreviewBorder(BITMAP* pBitmap);
