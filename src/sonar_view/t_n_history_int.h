// Inside the history module (t_n_history*.cpp): its state, the window and
// range operations, and the steps of the task, which tests call one by one.
// Only the history module, its tests and its benchmark include this header.
#pragma once

#include <atomic>
#include <mutex>

#include "generated/keys/g_keys_sonar.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_timer.h"
#include "sonar/s_grayscale.h"
#include "sonar_view/t_n_history.h"
#include "sonar_view/t_n_history_upkeep.h"

constexpr U32 TRANSDUCER_SELECTION_DELAY_MS = 2000;
constexpr U32 DEEPEST_DEPTH_HOLD_MS = 5000;
constexpr U32 TEMPERATURE_READINGS = 800;
constexpr float NO_TEMPERATURE_READING = -300.0f;

// The module's state; one record, so that tests can put it back to its start.
// Everything the column pipeline (processing task) or the ping task reads
// while the history task writes is an atomic or is read under RES_S_INFO.
struct HISTORY_MODULE_STATE {
  // Colouring.
  GRAYSCALE_TABLE StandardBeamGrayScaleTable{};
  GRAYSCALE_TABLE SidescanGrayScaleTable{};
  GRAYSCALE_TABLE PlumbscopeGrayScaleTable{};
  U8 s_u8FullScreenSensitivity200kHz = 10;
  U8 s_u8WhiteLineLevel = 140;
  U32 s_u32SideScanSensitivity = 10, s_u32SideScanContrast = 10, s_u32SideScanGamma = 10;
  std::atomic<BOOLEAN> s_bSideScanAutoSensitivity{FALSE};
  U32 s_u32PlumbscopeSensitivity = 10, s_u32PlumbscopeContrast = 10, s_u32PlumbscopeGamma = 10;
  std::atomic<BOOLEAN> s_bPlumbscopeAutoSensitivity{FALSE};
  U32 s_u32PlumbscopeFilter = 0;
  U32 s_u32PKColor = 6;
  FOURCHARID s_fcidSideViewFreq = KEY_SSF4;
  BOOLEAN s_bSelectTvgView = TRUE;
  S8 s_s8RelativeGainSetting83kHz = 0;
  S8 s_s8RelativeGainSetting50kHz = 0;
  S32 db_s32SidebeamSensitivity = 0;

  // Transducers and sources.
  std::atomic<U32> s_db_TransducerSelectArray[3] = {0, 0, 0};
  U32 s_db_SonarElementSelect = 0;
  U32 s_u32LocalPingMask = 0;
  std::atomic<U32> s_u32NetworkPingMask{0};
  std::atomic<U32> db_SonarEnabled{TRUE};
  U32 s_u32SystemState = 0;
  U32 s_u32SupportedBeams = 0;
  U32 s_u32SupportedBeamsLast2D = 0;
  BOOLEAN s_bTransducerChanged = FALSE, s_bQuadBeamChange = FALSE, s_b2DBeamChange = FALSE;
  BOOLEAN bSonarEnableSeen = FALSE;  // an SSEN value was seen
  U32 u32LastSonarEnable = 0;
  BOOLEAN bTransducerViewsEnabled = FALSE;  // the views were enabled once
  // The selection the event tables were walked for last; none after a withdrawal.
  bool bWalked = false;
  TRANSDUCER_ROWS sLastRows{};
  U8 au8LastWalked[2] = {0, 0};  // the 2D and the last imaging transducer recorded
  TIMER_INFO* s_pTransducerSelectionDelay = nullptr;
  TICKS tTransducerSelectionDelay = TRANSDUCER_SELECTION_DELAY_MS;
  TICKS tRegistrationPause = 2000;  // the pause before SSTS is registered

  // Other settings.
  std::atomic<FISH_SIZE_ALARM> s_FishAlarmSize{FISH_SIZE_ALARM_OFF};
  S32 s_s32ZoomBias = 25;
  std::atomic<float> s_fCurrentDepth{0.0f};
  float fCurrentPingDepthMetres = 30.0f;
  U32 s_u32ReadBeamPingMask = 0;
  std::atomic<BOOLEAN> s_bTerrainMode{FALSE};
  BOOLEAN bTemperatureOverlay = TRUE;
  U32 db_u32ComboViewSonarWindowHeight = 480;
  U32 db_u32ComboViewSonarWindowWidth = 400;
  std::atomic<U32> db_u32SideBeamView{SIDE_BEAM_BOTH};
  U32 s_u32UnZoomedWidth = 320;
  BEAM s_beamSelect = BEAM_NONE;

  // Keys and playback.
  std::atomic<BOOLEAN> s_bCursorActive{FALSE};
  POINT s_CurrentCursorPosition{0, 0};
  BOOLEAN s_bZoomKeysRegistered = FALSE, s_bPKZoomKeysRegistered = FALSE, s_bCursorKeysRegistered = FALSE;
  // The enhance dialog; opened by the menu task, drawn by the view task.
  std::atomic<BOOLEAN> s_bPkEnhanceDialogActive{FALSE};
  std::atomic<S32> s_s32PkActiveDialogItem{1};
  U32 s_u32OldPlaybackMode = PLAYBACK_MODE_FORWARD;
  std::atomic<BOOLEAN> s_bReverseScroll{FALSE};
  std::atomic<BOOLEAN> s_bEndFill{FALSE};
  std::atomic<BOOLEAN> s_bWaitEndFillDone{FALSE};
  std::atomic<BOOLEAN> bForceResample{FALSE};
  std::atomic<BOOLEAN> bNowscanWindowUpdateable{FALSE};
  BOOLEAN bShutDown = FALSE;

  // What the processing task asked of the history since the state was reset:
  // columns per beam, and scroll direction settings. Tests read them; they
  // count whether or not the windows exist yet.
  std::atomic<U32> au32ColumnsAsked[SONAR_VIEW_BEAMS] = {};
  std::atomic<U32> u32ScrollDirectionSets{0};

  // Windows and ranges; under RES_S_INFO but for the automatic lower range,
  // which the ping task reads.
  std::atomic<LAYER_ID> CurrentView{NO_VIEW_PRIORITY};
  std::atomic<float> s_fCurrentDisplayedLowerRange{0.0f};
  float fLastUpperMetres = 0.0f;
  float fLastLowerMetres = 0.0f;
  U32 u32LastBottomLockDigits = 0;
  U32 u32LastZoomUpperDigits = 0;
  U32 u32LastZoomLowerDigits = 0;
  float fZoomUpperMetres = 0.0f;
  float fLastSideLower = 0.0f;
  float fLastSideDepth = 0.0f;
  float fDeepestDepth = 0.0f;
  U32 u32DeepestTimeMs = 0;

  // Temperature chart history, newest first.
  float fTemperatureReading[TEMPERATURE_READINGS] = {};
  float fMinTemperatureReading = 0.0f;
  float fMaxTemperatureReading = 0.0f;
  U32 u32TemperatureRange = 10;
  std::atomic<BOOLEAN> bInitialTemperatureCycle{TRUE};

  // Column pipeline (processing task's thread only).
  U32 au32DampedPeak[2] = {0, 0};  // side-looking, down-looking
  U8 su8Filter[3 * HISTORY_SHORT_SIDE] = {};
  S32 s32Line = 0;
  BOOLEAN sbPkFilterNeedsInit = TRUE;
};
extern HISTORY_MODULE_STATE g_sHistory;

// ---- windows and ranges (t_n_history_windows.cpp), RES_S_INFO held ----
void vSetupSonarWindows();
void vSelectPingMode();
void vCalculateDisplayedDepthRanges(BOOLEAN bForceRecalculation);
void vAutoSelectLowerDepthRange();
void vSetupZoomRange(BOOLEAN bForceRecalculation);
// The side range: published for the side beams' pings, and the range of
// windows 1 and 2 in the views where they are the side-looking pair.
void vSetSideBeamRange(BOOLEAN bForceRecalculation);
// The views whose windows 1 and 2 are the side-looking pair.
[[nodiscard]] BOOLEAN T_N_HISTORY_bSideRangeView(LAYER_ID eView);
// Whether a beam's echoes are coloured by the side-scan table with this
// imaging transducer: both imaging beams of a side-looking one, the right
// (down-imaging) beam of a down-looking one.
[[nodiscard]] bool T_N_HISTORY_bSidescanTable(BEAM eBeam, U32 u32ImagingTransducer);
// Window 1 of the dual-beam view takes window 0's range.
void vCopyWindow0RangeToWindow1();
// The sample index of a depth edge: the metres rounded to whole display
// units, then back to metres, then to samples. Also the whole units.
[[nodiscard]] U32 T_N_HISTORY_u32DigitsOf(float fMetres, UNIT_TYPE eUnits);
[[nodiscard]] float T_N_HISTORY_fMetresOfDigits(U32 u32Digits, UNIT_TYPE eUnits);
[[nodiscard]] U32 T_N_HISTORY_u32SampleOfDigits(U32 u32Digits, UNIT_TYPE eUnits);
// The least span between the two edges in a depth unit, metres; FALSE for a
// unit other than feet, metres and fathoms.
[[nodiscard]] BOOLEAN T_N_HISTORY_bMinRangeDifference(UNIT_TYPE eUnits, float* pfMetres);
// The automatic side range, feet, for a depth in feet.
[[nodiscard]] float T_N_HISTORY_fAutoSideRangeFeet(float fDepthFeet);

// ---- the task (t_n_history.cpp, t_n_history_settings.cpp) ----
// Start-up up to the release of the processing task (semaphore 220).
void T_N_HISTORY_vInit();
// Handles one message and releases it.
void T_N_HISTORY_vHandleMessage(GENERIC_MESSAGE* pMsg);
// One settings notification, under RES_S_INFO.
void T_N_HISTORY_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
// The automatic range after a key message.
void T_N_HISTORY_vAfterKeyMessage();
// The transducer choice applied (semaphore 201).
void T_N_HISTORY_vTransducerSelection();
// The wait lists of the main loop, by the current state.
[[nodiscard]] const SEMA* T_N_HISTORY_pWaitList();
// One pass of the main loop: waits once and handles what woke it; FALSE once
// the task has shut down.
[[nodiscard]] BOOLEAN T_N_HISTORY_bRunOnce();
void T_N_HISTORY_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
// The "Bottom Range" express slider of the zoom view, registered or removed.
void T_N_HISTORY_vBottomRangeSlider(BOOLEAN bRegister);
// The colouring rebuilds and the redraw request of the settings.
void T_N_HISTORY_vRebuild2D();
void T_N_HISTORY_vRebuildSide();
void T_N_HISTORY_vRebuildDown();
void T_N_HISTORY_vRedraw();
// The three colouring tables are rebuilt by the history task (settings) and
// the column pipeline (automatic sensitivity) while the pipeline and the view
// task colour through them, so every rebuild, copy and colouring holds the
// tables' lock. It is taken last and held for one table's work only.
[[nodiscard]] std::mutex& T_N_HISTORY_rGrayScaleLock();
// A table copied whole under the lock, for a renderer that colours many
// columns through it.
void T_N_HISTORY_vCopyGrayScaleTable(const GRAYSCALE_TABLE* pTable, GRAYSCALE_TABLE* pCopy);
// S_GRAYSCALE_vCategorize through one of the three tables, under the lock.
void T_N_HISTORY_vCategorize(const U8* pu8Data, COLOR* pColors, U32 u32Length, const GRAYSCALE_TABLE* pTable,
                             U32 u32BlackStart, S8 s8Gain);

// ---- the column pipeline (t_n_history_columns.cpp) ----
void vProcessAccumulators(U8 u8Beam);
// The temperature chart history takes one reading.
void T_N_HISTORY_vUpdateTemperature();
// The colour columns back to their start (0xFFFF; the down-looking one 0).
void T_N_HISTORY_vInitColorColumns();
// The three history bitmaps over their static buffers, filled with colour.
void T_N_HISTORY_vCreateHistoryBitmaps(COLOR colFill);
// The quad side beams' gain: each sample v becomes min(255, 2v + v / 2).
void T_N_HISTORY_vQuadBeamGain(U8* pu8Samples, U32 u32Samples);

// ---- for tests ----
// The millisecond clock of the deepest-depth decay (null: the free-running
// timer).
void T_N_HISTORY_vSetClock(U32 (*pfMillis)());
[[nodiscard]] U32 T_N_HISTORY_u32Now();
// Every state, record, bitmap and colour column back to its start; the timer
// released.
void T_N_HISTORY_vResetState();
