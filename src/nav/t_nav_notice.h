// The navigation task's whole-store actions and their notices: the busy
// notice around long work of the management screens, delete-all and export
// of every saved track, waypoint and route, the formatting of the navigation
// store (which ends the program for a restart), the full-screen view of the
// snapshot taken at the cursor waypoint, and the notices' draw functions.
// The actions run in the menu and navigation tasks, the drawing in the view
// task; every action ends with a key click.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// The busy notice on, a second for the view task to show it; and off.
void T_NAV_vStartBusy();
void T_NAV_vStopBusy();
void T_NAV_vBusyNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_NAV_vBusyFormatNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The track-memory warning's draw function is declared with the track; its
// box fits the text, or the bitmap less two pixels when the text is wider.
[[nodiscard]] U16 T_NAV_u16TrackMemoryWarningWidth(const BITMAP* pBitmap);

// Delete all: refused while something is navigated, else asked; the name
// counters restart only when everything was deleted.
void T_NAV_vDeleteAllNavData();
void T_NAV_vDoDeleteAllNavData();
// Export of everything (asked first) or of the manager's selection.
void T_NAV_vExportAllNavData();
void T_NAV_vDoExportAllNavData();
void T_NAV_vExportSelectNavData();
// Format the navigation store: asked first; the yes-answer erases it and
// ends the program with status 5.
void T_NAV_vWipeNav();
BOOLEAN T_NAV_bWipeFlash();

// The snapshot at the cursor waypoint full-screen, its draw function, and
// its close. The image is given back only once no frame can draw it.
void T_NAV_vViewSnapshot();
void T_NAV_vRenderViewSnapshot(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_NAV_vUnRegisterSnapshotPreviewLayer();
[[nodiscard]] BOOLEAN T_NAV_bSnapshotPreviewShown();

// ---- tests ----
// The pause after a notice is raised (default 1,000 ms) and the end of the
// program after formatting (default lm_exit: the hook returns instead).
void T_NAV_NOTICE_vSetPauseMs(U32 u32Ms);
void T_NAV_NOTICE_vSetExit(void (*pfExit)(const char* pcFile, int nLine, int nStatus));
// Releases a shown snapshot and puts the hooks back.
void T_NAV_NOTICE_vTestReset();
