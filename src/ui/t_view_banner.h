// The blinking banners over every view, in layer 267: the state banner in
// simulation, point-of-sale and playback states (each view may register its
// own texts for it), and the recording banner while a sonar recording or an
// autopilot track recording is made, which takes the state banner's place
// until the last recording ends. One timer ticks every second (semaphore
// 84); the banner shows 3 s and hides 8 s, or 2 s and 3 s while recording.
// Everything here runs in the view task.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

void T_VIEW_vStartSimDisplay();
void T_VIEW_vStopSimDisplay();
void T_VIEW_vStartRecordingDisplay();
void T_VIEW_vStopRecordingDisplay();

// The two draw functions of layer 267.
void T_VIEW_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_VIEW_vDrawRecordingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// What the banners are doing, for the view task's tests.
enum class T_VIEW_BANNER_KIND : U8 { NONE, STATE, RECORDING };
struct T_VIEW_BANNER_STATE {
  T_VIEW_BANNER_KIND eLayer;  // which banner layer 267 was given last
  BOOLEAN bShown;             // the blink phase
  U32 u32Ticks;               // since the last phase change
  BOOLEAN bEnabled;
  BOOLEAN bTimerRunning;
  BOOLEAN bSonarRecording;
  BOOLEAN bAutopilotRecording;
  BOOLEAN bSonarText;
  BOOLEAN bAutopilotText;
};
[[nodiscard]] T_VIEW_BANNER_STATE T_VIEW_sBannerState();
