// STAND-IN for the pilot-book viewer: the address maker, the page load
// request (recorded for tests) and the viewer's pane (draws nothing).
// Replaced by the pilot-book viewer.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

enum HTML_DEVICE : S32 { HTML_DEVICE_MMC0 = 2, HTML_DEVICE_MMC1 = 3 };

// "scheme://host/mmcN/path" (no host: "scheme:///mmcN/path") in a pool block
// the caller frees with H_MEMORY_vFree; null when a part is missing or no
// block is free.
[[nodiscard]] char* T_HTML_psMakeURL(const char* pcScheme, const char* pcHost, HTML_DEVICE eDevice,
                                     const char* pcPath);
// Has the viewer load and show the page (recorded).
void T_HTML_vLoadURL(S32 s32Frame, const char* pcAddress, HTML_DEVICE eDevice, const char* pcTitle,
                     S32 s32Flags);
// The pilot-book pane.
void T_HTML_vDrawHtmlView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// ---- what was asked (tests) ----
struct T_HTML_STANDIN_LOAD {
  U32 u32Loads;
  U32 u32Urls;  // addresses made
  char acAddress[256];
  HTML_DEVICE eDevice;
  char acTitle[128];
};
[[nodiscard]] T_HTML_STANDIN_LOAD T_HTML_sStandInLastLoad();
void T_HTML_vStandInReset();
