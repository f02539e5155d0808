// View upkeep of the history module: the zoom and cursor keys the history
// task owns in each view, the first-frame set-up of a view, the transducer
// views turned on, playback preparation and scroll direction, the blend
// functions of the composite pictures, the relative beam gains and the
// short-transmit switch. The history task calls most of them, the renderers
// the first-frame set-up, the processing task the playback operations.
#pragma once

#include "runtime/l_types.h"
#include "sonar_view/s_transducer_enable.h"
#include "sonar_view/t_n_history.h"
#include "sonar_view/t_n_history_cursor.h"
#include "sonar_view/t_n_history_pkzoom.h"
#include "ui/u_view.h"

// Registers or releases the zoom and cursor keys for the view and side
// (UNKNOWN_VIEW / UNKNOWN_SPLIT: the current ones); the owner is M_HISTORY.
void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The windows, ranges and ping modes of a view the first time it is drawn;
// nothing when it is the view they are set up for. RES_S_INFO held.
void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId);
// Enables the views of the connected transducers, the first time at once,
// later through the 2 s transducer-selection delay; repaints.
void T_N_HISTORY_vUpdateAllViews();

// One walk of the transducer event tables: the rows withdrawn, then the 2D
// rows of u8TwoD (0 none), the imaging rows of the one or two imaging
// transducers (0 none) and the composite rows of (u8Composite, u32Sources).
struct TRANSDUCER_WALK {
  U8 u8TwoD;
  U8 au8Imaging[2];
  U8 u8Composite;
  U32 u32Sources;
};
// Walks the tables for a selection; a selection that enables the rows and
// records the transducers of the last walk is not walked again, since a walk
// removes every sonar view (the one on screen with them) before it
// registers them anew.
void T_N_HISTORY_vWalkTransducers(const TRANSDUCER_WALK& sWalk);
// Every transducer view and menu withdrawn (S_TRANSDUCER_vEnable(FALSE)).
void T_N_HISTORY_vWithdrawTransducers();
// Empties stores, bitmaps, fish histories and accumulators before playback.
void T_N_HISTORY_vPrepareForPlayback();
// Switches the scroll direction and the end fill of playback.
void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill);
// TRUE for the reverse modes (2 to 5) and end fill (12), FALSE for the
// forward modes (7 to 10) and stop (13), otherwise the flag given.
[[nodiscard]] BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll);

// Blend functions of beams 1, 0, 2 and 3 into their composites.
[[nodiscard]] COLOR colorBlend200(COLOR OriginalColor, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);
[[nodiscard]] COLOR colorBlend83(COLOR OriginalColor, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);
[[nodiscard]] COLOR colorBlendPKLeft(COLOR OriginalColor, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);
[[nodiscard]] COLOR colorBlendPKRight(COLOR OriginalColor, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);

// Beam 0's gain from the relative sensitivity of its frequency (50 or 83
// kHz; others change nothing): 5 x setting + 30, held to -128..127.
void vSetLFBeamRelativeGain(U32 u32LFBeamFrequencyHz);
// Beams 2 and 3's gains from SSS4 by the cached imaging transducer; TRUE
// when u8Transducer is that transducer.
[[nodiscard]] BOOLEAN bUpdate455kHzGain(U8 u8Transducer);
// Short-transmit pings allowed (not with a down-looking imaging transducer).
void T_N_HISTORY_vEnableShortTransmit(BOOLEAN bEnable);
[[nodiscard]] BOOLEAN T_N_HISTORY_bShortTransmitEnabled();

// Playback preparations since the last reset, for tests.
[[nodiscard]] U32 T_N_HISTORY_u32PlaybackPreparations();
void T_N_HISTORY_vResetPlaybackPreparations();

// Views whose pane scrolls from the top down: the side view, the right pane
// of the side-scan split and the left pane of the chart with side scan.
[[nodiscard]] BOOLEAN bVerticalScrollingWindow(LAYER_ID eLayer, SPLIT_WINDOW_TYPE eSplit);
// Views that show a side-looking or down-looking imaging picture.
[[nodiscard]] BOOLEAN T_N_HISTORY_bIsSideOrDownView(LAYER_ID eView);
[[nodiscard]] BOOLEAN T_N_HISTORY_bGetNonOrbFKOrQuadViewLastVisited();
// The cached imaging transducer.
[[nodiscard]] U8 T_N_HISTORY_u8CurrentFKTransducer();
