// Inside the radar view (t_radar_view*.cpp, t_radar_menu.cpp): the state the
// radar view task keeps and its draw, cursor and adjustment code reads, and
// the entry points of that code. Only the radar view modules, their tests and
// their benchmark include this header.
//
// Threads: the radar view task writes the state; the view task's draw
// functions read it while drawing, and the callers of the predicates, toggles
// and message loaders (navigation, menu, info, radar server and client tasks)
// touch single flags. So every field read across threads is an atomic, the
// view's image copy is written and drawn under its own lock, and the cursor's
// pane window is copied under another.
#pragma once

#include <array>
#include <cmath>
#include <atomic>
#include <mutex>

#include "platform/h_keyboard.h"
#include "radar/t_radar_server.h"
#include "radar/u_radar_data.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// Colour palette of the radar image (SRRC); 0 is no user choice.
enum RADAR_COLOR_PALETTE : U32 {
  RADAR_COLOR_PALETTE_0 = 0,
  RADAR_COLOR_PALETTE_1 = 1,
  RADAR_COLOR_PALETTE_2 = 2,
  RADAR_COLOR_PALETTE_3 = 3,
};

// Orientation of the radar picture (SRRO).
enum RADAR_ORIENTATION : U32 {
  RADAR_COURSEUP = 0,
  RADAR_HEADUP = 1,
  RADAR_NORTHUP = 2,
};

// Where the readout boxes go in the next frame.
enum READOUT_DRAW_STATE : U32 {
  READOUTBOX_NOT_DRAWING = 0,
  READOUTBOX_DRAW_IN_WAYPOINTBOX = 1,
};

// The blanked sector: none, choosing its start, choosing its end, stored.
enum SECTOR_BLANKING_STATE : U32 {
  SECTOR_BLANKING_STATE_NONE = 0,
  SECTOR_BLANKING_STATE_BEGIN = 1,
  SECTOR_BLANKING_STATE_END = 2,
  SECTOR_BLANKING_STATE_EXIST = 3,
};

// The radar's pop-up messages; one is on show at a time.
enum RADAR_DISPLAY_MSG : U32 {
  RADAR_MANUAL_TUNE_MSG = 0,
  RADAR_AUTO_TUNE_MSG = 1,
  RADAR_IS_TUNING_MSG = 2,
  RADAR_READY_MSG = 3,
  RADAR_NOT_ALLOWED_MSG = 4,
  RADAR_TUNE_FAIL = 5,
  RADAR_TRIGGER_DELAY = 6,
  RADAR_RESTART_TRANSMISSION = 7,
};
constexpr U32 RADAR_DISPLAY_MSG_COUNT = 8;

// An EBL or VRM value that means "not set".
constexpr float RADAR_EBL_VRM_UNSET = 999.0f;
// TRUE for an EBL or VRM value that is set: neither 999 nor a value that is not finite.
[[nodiscard]] inline BOOLEAN T_RADAR_bEblVrmSet(float f) {
  return (std::isfinite(f) && f != RADAR_EBL_VRM_UNSET) ? TRUE : FALSE;
}
// Radar bearing positions of one revolution (360/1024 degrees each).
constexpr U32 RADAR_BEARING_POSITIONS = 1024;

struct RADAR_VIEW_STATE {
  // Radar and system.
  std::atomic<RADAR_STATE> eRadarState{RADAR_STATE_NOT_PRESENT};
  std::atomic<U32> u32SystemState{0};
  std::atomic<BOOLEAN> bRunSystemFlag{FALSE};
  std::atomic<BOOLEAN> bPOS_mode{FALSE};
  std::atomic<LAYER_ID> eCurrentView{NO_VIEW_PRIORITY};
  std::atomic<U32> u32ModelCode{0};

  // Picture settings.
  std::atomic<RADAR_COLOR_PALETTE> eRadarColorPalette{RADAR_COLOR_PALETTE_1};
  std::atomic<RADAR_ORIENTATION> eRadarOrientation{RADAR_HEADUP};
  std::atomic<BOOLEAN> bRangeRingOverlayOn{TRUE};
  std::atomic<BOOLEAN> bBearingScaleOn{TRUE};
  std::atomic<BOOLEAN> bAisOverlayOn{TRUE};
  std::atomic<BOOLEAN> bNavigationOverlayOn{FALSE};
  std::atomic<BOOLEAN> bAisConnected{FALSE};

  // Range and scale.
  std::atomic<U32> u32RangeIdx{0};
  std::atomic<U8> u8NumberOfRangeRings{2};
  std::atomic<float> fRadarRangeInNM{0.125f};
  std::atomic<float> fRadarRangeInterval{0.0f};  // NM between rings
  std::atomic<float> fPixelsPerMM{0.0f};         // screen pixels per Mercator metre

  // EBL (degrees relative to the heading) and VRM (NM) of pairs 1 and 2.
  std::array<std::atomic<float>, 2> afEbl{RADAR_EBL_VRM_UNSET, RADAR_EBL_VRM_UNSET};
  std::array<std::atomic<float>, 2> afVrm{RADAR_EBL_VRM_UNSET, RADAR_EBL_VRM_UNSET};

  // Messages: the text on show (current language) or null, and which one.
  std::atomic<const char*> psRadarMsgShowing{nullptr};
  std::atomic<RADAR_DISPLAY_MSG> eMsgShowing{RADAR_MANUAL_TUNE_MSG};
  std::atomic<BOOLEAN> bRadarTriggerDelayMsg{FALSE};
  std::atomic<BOOLEAN> bRadarRestartTransmissionMsg{FALSE};
  std::atomic<BOOLEAN> bAutoTuneFailMsg{FALSE};

  // Tuning.
  std::atomic<U32> u32AutoTune{0};
  std::atomic<U32> u32ManualTune{0};
  std::atomic<BOOLEAN> bRemoteStartedAutoTune{FALSE};

  // Blinking standby and simulation messages: shown or hidden, and their counters.
  std::atomic<BOOLEAN> bDisplayStandbyMessage{FALSE};
  std::atomic<BOOLEAN> bDisplaySimMessage{FALSE};
  std::atomic<U32> u32StandbyBlinkCount{0};
  std::atomic<U32> u32SimBlinkCount{0};

  // Set-up.
  std::atomic<BOOLEAN> bUnitFound{FALSE};
  std::atomic<BOOLEAN> bViewSetup{FALSE};
  std::atomic<BOOLEAN> bInstallationMenuSetup{FALSE};
  std::atomic<BOOLEAN> bIsAisMenuSetup{FALSE};
  std::atomic<BOOLEAN> bKeysRegistered{FALSE};

  // Readout boxes.
  std::atomic<BOOLEAN> bShowTopGrayBorder{FALSE};
  std::atomic<READOUT_DRAW_STATE> eReadoutBoxDraw{READOUTBOX_NOT_DRAWING};

  // Cursor: its screen position, the waypoint it snapped to (0xFFFF none) and
  // the Mercator position of that snap.
  std::atomic<S32> s32CursorX{0};
  std::atomic<S32> s32CursorY{0};
  std::atomic<U32> u32CursorWaypoint{0xFFFF};
  POINT ptLastSnap{0, 0};  // radar view task only
  // The last radar draw window, written by the drawing and read by the cursor.
  std::mutex mtxCursorWindow;
  WINDOW_LOCATION CursorWindow{0, 479, 799, 0};

  // EBL/VRM edit: the pair (1 or 2, 0 none) and its values before the edit.
  std::atomic<U8> u8EblVrm{0};
  std::atomic<BOOLEAN> bEblVrmInProgress{FALSE};
  std::atomic<float> fSavedEbl{RADAR_EBL_VRM_UNSET};
  std::atomic<float> fSavedVrm{RADAR_EBL_VRM_UNSET};

  // Heading-line adjustment, bearing positions 0..1024.
  std::atomic<BOOLEAN> bHeadingLineAdjustmentInProgress{FALSE};
  std::atomic<U32> u32HeadingLineAdjustment{0};
  std::atomic<U32> u32SavedHeadingLineAdjustment{0};

  // Sector blanking, bearing positions 0..1024.
  std::atomic<BOOLEAN> bSectorBlankingInProgress{FALSE};
  std::atomic<U32> u32SectorBlankingStart{0};
  std::atomic<U32> u32SectorBlankingEnd{0};
  std::atomic<U32> u32SavedSectorBlankingStart{0};
  std::atomic<U32> u32SavedSectorBlankingEnd{0};
  std::atomic<SECTOR_BLANKING_STATE> eSectorBlankingState{SECTOR_BLANKING_STATE_NONE};
  std::atomic<S8> s8SectorFillDirection{0};  // +1 clockwise, -1 anticlockwise, 0 none yet
  std::atomic<S32> s32Delta{0};              // signed travel of the end from the start

  // The view's copy of the radar image: copied in and drawn under mtxRadarImage,
  // so that no frame shows half of one image and half of the next.
  std::mutex mtxRadarImage;
  RADAR_IMAGE_DATA_STRUCT RadarImageData{};
};

extern RADAR_VIEW_STATE g_sRadarView;

// TRUE while a heading-line, sector-blanking or EBL/VRM adjustment runs.
[[nodiscard]] inline BOOLEAN T_RADAR_bAdjustmentInProgress() {
  return (g_sRadarView.bHeadingLineAdjustmentInProgress || g_sRadarView.bSectorBlankingInProgress ||
          g_sRadarView.bEblVrmInProgress)
             ? TRUE
             : FALSE;
}

// ---- drawing (layers of the radar view; view task thread) ----

// Layer 65 and the right pane of view 66: the radar pane.
void T_RADAR_vDrawView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Layers 260 and 261: the info layer of the radar views.
void T_RADAR_vDrawRadarInfoLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Layer 321: the overlay of the adjustment in progress.
void T_RADAR_vDrawRadarOverlayLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Layer 320: the message on show as a centred dialog box.
void T_RADAR_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Layers 322/323 and 324/325: the blinking "Radar Standby" and "Simulation".
void T_RADAR_vDrawStandbyMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_RADAR_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The readout boxes; s32YPos -1 is the bottom of the pane. Returns the left
// column's height (0, 49 or 94).
U32 T_RADAR_vDrawReadoutInfoBox(BITMAP* pBitmap, S32 s32XPos, S32 s32YPos);
// Redraws the static background (rings, bearing scale) after a range, ring or
// bearing-scale change.
void T_RADAR_vPreDrawView();

// ---- cursor, EBL/VRM and adjustments (radar view task thread) ----

// Moves the cursor (bCursorMove TRUE) or follows the boat (FALSE).
void T_RADAR_vHandleCursor(CURSOR_POSITION eCursor, S32 nCount, BOOLEAN bCursorMove);
// Follows the boat while the radar cursor is active; called by the navigation task.
void T_RADAR_vUpdateCursorPosition();
// Ends the cursor: gives back the exit and info keys, ICAC off.
void T_RADAR_vMakeCursorInactive();
// Key 512 in normal mode: an EBL/VRM pair at the cursor.
void T_RADAR_vPlaceEblVrmAtCursor();

// Menu actions of the EBL/VRM entries.
void T_RADAR_vHandleEblVrm1();
void T_RADAR_vHandleEblVrm2();
void T_RADAR_vHandleEditEblVrm1();
void T_RADAR_vHandleEditEblVrm2();
void T_RADAR_vHandleEditEblVrm();
void T_RADAR_vEditEblVrm(U8 u8Pair);
void T_RADAR_vHandleDeleteEblVrm1();
void T_RADAR_vHandleDeleteEblVrm2();
void T_RADAR_vHandleDeleteEblVrm();

// Menu actions of the "Installation" menu.
void T_RADAR_vHandleAdjustHeadingLine();
void T_RADAR_vHandleSectorBlanking();
void T_RADAR_vHandleClearSectorBlanking();

// Keys of the adjustment modes, offered by the key dispatcher in this order
// while the mode runs; each consumes the key.
void T_RADAR_vHandleHeadingLineAdjustmentKeys(const MSG_KEY_CHANGE* pKey);
void T_RADAR_vHandleSectorBlankingKeys(const MSG_KEY_CHANGE* pKey);
void T_RADAR_vHandleEblVrmKeys(const MSG_KEY_CHANGE* pKey);

// ---- view task services the drawing and cursor use (t_radar_view.cpp) ----

// Gives key clicks: good (102) or bad (103); and asks for a frame (106).
void T_RADAR_vClickGood();
void T_RADAR_vClickBad();
void T_RADAR_vViewUpdate();
// Registers layer 321 for the radar view in which the user is (view 65, or
// view 66's right pane with SZRC); FALSE, registering nothing, in another view.
[[nodiscard]] BOOLEAN T_RADAR_bRegisterOverlayLayer();
// Unregisters layer 321 in both forms.
void T_RADAR_vUnregisterOverlayLayer();
// The mailbox of the radar view task (59): keys are registered to it.
[[nodiscard]] MBOX T_RADAR_mboxView();

// ---- menus (t_radar_menu.cpp) ----

// Rebuilds the EBL/VRM entries of both radar express menus.
void T_RADAR_vSetupEblVrmMenus();
