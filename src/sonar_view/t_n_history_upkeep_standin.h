// STAND-IN for the view upkeep of the history module: the first-frame set-up
// of a view, the enabling of the transducer views, playback preparation and
// scroll direction, the blend functions of the composite pictures, the
// relative beam gains and the short-transmit switch, with the behaviour the
// history task and the column pipeline rely on; the key registration of the
// sonar views and the cursor are not built yet and do nothing. The view
// upkeep replaces this file with its own.
#pragma once

#include "runtime/l_types.h"
#include "sonar_view/t_n_history.h"
#include "ui/u_view.h"

// Zoom and cursor keys of the view; nothing yet.
void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// The windows, ranges and ping modes of a view the first time it is drawn;
// nothing when it is the view they are set up for. RES_S_INFO held.
void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId);
// Enables the views of the connected transducers, the first time at once,
// later through the 2 s transducer-selection delay; repaints.
void T_N_HISTORY_vUpdateAllViews();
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

// The sonar cursor switched off (ICAC FALSE); the cursor is not built yet.
void vMakeCursorInactive();
// The cursor's depth readout after a range change; nothing yet.
void vUpdateCursorDepthHorizScroll();

// Stand-in only: the playback preparations so far, and their reset (tests).
[[nodiscard]] U32 T_N_HISTORY_u32StandInPreparations();
void T_N_HISTORY_vStandInResetPreparations();
