// Radar data task. Thread: task 58 (RADARDATATASK), on every unit, master or
// client. It waits on its mailbox semaphore 222 (mailbox 60: sweep packets
// from the radar server or client task, sector-blank limits, settings
// changes of CVEW, CRSE, CRRD and CRXT) and its display-timer semaphore 247.
// Mail is handled in order of priority and arrival and released as it is
// handled; nobody waits for an answer. Sweeps are copied into pending lines
// at arrival; every 500 ms while a radar view is shown the pending lines are
// unpacked and the whole store is scan-converted into the image, all under
// mutex 90, and CRDR is toggled so the view task copies the new image. The
// display timer runs only while a radar view is up and sweeps arrive. While
// CRRD is on, every well-formed sweep message that reaches a radar view is
// appended to a numbered "RadarRecording" file in the base folder; a new
// recording never replaces a file already there.
#include "radar/t_radar_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/u_reset.h"
#include "radar/t_radar_server.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/l_utils.h"
#include "runtime/runtime_error.h"
#include "ui/u_view.h"

namespace {

constexpr U32 DISPLAY_TICK_MS = 500;
// Names tried past ones in use before a message gives up opening a recording.
constexpr U32 RECORDING_NAME_TRIES = 1000;

RADAR_RAW_DATA_STRUCT s_RadarRawData;
RADAR_IMAGE_DATA_STRUCT s_RadarImage;

// Owned by the task's thread (or a test that drives the steps directly).
BOOLEAN s_bCurrentlyInRadarView = FALSE;
TIMER_INFO* s_pRadarDataTimer = nullptr;
U32 s_u32SectorBlankStart = 0;
U32 s_u32SectorBlankEnd = 0;
BOOLEAN s_bRadarDataReadyToggle = FALSE;
BOOLEAN s_bRadarRecordingOn = FALSE;
int s_nRecordingFile = -1;
BOOLEAN s_bTimedTransmissionOn = FALSE;
RADAR_STATE s_eRadarState = RADAR_STATE_NOT_PRESENT;
std::atomic<U32> s_u32NextRadarRecordingNumber{1};
std::atomic<BOOLEAN> s_bTimerRunning{FALSE};
std::atomic<BOOLEAN> s_bRunning{FALSE};

std::atomic<U32> s_u32Refused{0}, s_u32Dropped{0}, s_u32Clipped{0}, s_u32Recorded{0}, s_u32WriteErrors{0};

U8 s_au8Record[RADAR_RECORD_BODY_BYTES];

// ---- timer ----

void vStartTimer() {
  if (s_pRadarDataTimer != nullptr) return;
  s_pRadarDataTimer = L_TIMER_Allocate();
  if (s_pRadarDataTimer == nullptr) {
    ERROR_error(__FILE__, __LINE__, "T_RADAR_DATA_vStart_Timer Data Display Timer- Out of timers");
    U_RESET_vReset();
    return;
  }
  (void)L_TIMER_Start(s_pRadarDataTimer, DISPLAY_TICK_MS, DISPLAY_TICK_MS, SEMA_TIMER_RADAR_DATA);
  s_bTimerRunning = TRUE;
}

void vStopTimer() {
  if (s_pRadarDataTimer == nullptr) return;
  (void)L_TIMER_Stop(s_pRadarDataTimer);
  (void)L_TIMER_Release(s_pRadarDataTimer);
  s_pRadarDataTimer = nullptr;
  s_bTimerRunning = FALSE;
}

void vToggleReady() {
  s_bRadarDataReadyToggle = s_bRadarDataReadyToggle ? FALSE : TRUE;
  H_KEY_vSetAt(KEY_CRDR, s_bRadarDataReadyToggle, P_NORMAL);
}

// Empties store and image (pending lines dropped), blanks the sector again,
// tells the view and stops the timer.
void vClearStore() {
  {
    const L_MUTEX_GUARD g(RES_RADAR_DATA);
    memset(&s_RadarImage, 0, sizeof s_RadarImage);
    memset(&s_RadarRawData, 0, sizeof s_RadarRawData);
    U_RADAR_DATA_vBlankFill(&s_RadarRawData, s_u32SectorBlankStart, s_u32SectorBlankEnd);
  }
  vToggleReady();
  vStopTimer();
}

// ---- recording ----

void vCloseRecording() {
  if (s_nRecordingFile < 0) return;
  (void)close(s_nRecordingFile);
  s_nRecordingFile = -1;
}

// Opens the next free "RadarRecording%d" in the base folder; a name in use is
// skipped, never replaced. Each name tried costs its number.
bool bOpenRecording() {
  char acPath[512];
  for (U32 i = 0; i < RECORDING_NAME_TRIES; ++i) {
    const U32 u32Number = s_u32NextRadarRecordingNumber.fetch_add(1);
    (void)snprintf(acPath, sizeof acPath, "%s/RadarRecording%u", L_UTILS_cpGetPathnamePtr(), u32Number);
    int fd;
    do {
      fd = open(acPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      s_nRecordingFile = fd;
      log_me("T_RADAR_DATA: Recording File opened %s", acPath);
      return true;
    }
    if (errno != EEXIST) {
      log_me("T_RADAR_DATA: recording file %s not opened: %s", acPath, strerror(errno));
      return false;
    }
  }
  log_me("T_RADAR_DATA: no free recording file name");
  return false;
}

bool bWriteAll(const U8* pu8, size_t nBytes) {
  while (nBytes > 0) {
    const ssize_t n = write(s_nRecordingFile, pu8, nBytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    pu8 += n;
    nBytes -= static_cast<size_t>(n);
  }
  return true;
}

void vRadarRecord(const MSG_RADAR_DATA& m) {
  if (!s_bRadarRecordingOn) return;
  if (s_nRecordingFile < 0 && !bOpenRecording()) return;
  if (!bWriteAll(reinterpret_cast<const U8*>(RADAR_RECORD_MARK), RADAR_RECORD_MARK_BYTES)) {
    log_me("T_RADAR_DATA_vRadarRecord CRDR write error");
    ++s_u32WriteErrors;
    return;
  }
  U_RADAR_DATA_vEncodeBody(m, s_au8Record);
  if (!bWriteAll(s_au8Record, sizeof s_au8Record)) {
    log_me("T_RADAR_DATA_vRadarRecord MSG_RADAR_DATA write error");
    ++s_u32WriteErrors;
    return;
  }
  ++s_u32Recorded;
}

// ---- mail ----

void vOnRadarData(const MSG_RADAR_DATA& m) {
  if (!s_bCurrentlyInRadarView) return;
  vStartTimer();
  if (U_RADAR_DATA_eCheck(m) != RADAR_DATA_CHECK::OK) {
    ++s_u32Refused;
    return;
  }
  RADAR_STORE_RESULT r{};
  {
    const L_MUTEX_GUARD g(RES_RADAR_DATA);
    r = U_RADAR_DATA_sStoreSweeps(&s_RadarRawData, m);
  }
  if (r.bClipped) {
    ++s_u32Clipped;
    log_me("WARNING: received radar data larger than buffer, data will be clipped");
  }
  if (r.u32Dropped > 0) {
    s_u32Dropped += r.u32Dropped;
    log_me("WARNING: Control buffer full, discarding data");
  }
  vRadarRecord(m);
}

void vOnSectorBlank(const MSG_SECTOR_BLANK_DATA& m) {
  if (m.u32SectorBlankStart >= RADAR_POSITIONS || m.u32SectorBlankEnd >= RADAR_POSITIONS) {
    ++s_u32Refused;
    return;
  }
  s_u32SectorBlankStart = m.u32SectorBlankStart;
  s_u32SectorBlankEnd = m.u32SectorBlankEnd;
  if (s_u32SectorBlankStart == s_u32SectorBlankEnd) return;
  const L_MUTEX_GUARD g(RES_RADAR_DATA);
  U_RADAR_DATA_vBlankFill(&s_RadarRawData, s_u32SectorBlankStart, s_u32SectorBlankEnd);
}

bool bClearsStore(RADAR_STATE e) {
  switch (e) {
    case RADAR_STATE_NOT_PRESENT:
    case RADAR_STATE_WARMING_UP:
    case RADAR_STATE_STANDBY:
    case RADAR_STATE_MANUAL_TUNE: return true;
    case RADAR_STATE_READY: return !s_bTimedTransmissionOn;
    default: return false;
  }
}

struct RUNNING_MARK {
  RUNNING_MARK() { s_bRunning = TRUE; }
  ~RUNNING_MARK() { s_bRunning = FALSE; }
};

}  // namespace

BOOLEAN T_RADAR_DATA_bCopyRadarData(RADAR_IMAGE_DATA_STRUCT* pDataDestination) {
  const L_MUTEX_GUARD g(RES_RADAR_DATA);
  memcpy(pDataDestination, &s_RadarImage, sizeof s_RadarImage);
  return TRUE;
}

void T_RADAR_DATA_vGenerateRadarImageData() {
  const L_MUTEX_GUARD g(RES_RADAR_DATA);
  U_RADAR_DATA_vUnpack(&s_RadarRawData);
}

void T_RADAR_DATA_vDisplayTick() {
  {
    const L_MUTEX_GUARD g(RES_RADAR_DATA);
    T_RADAR_DATA_vGenerateRadarImageData();
    // New sweeps inside a blanked sector must not show.
    if (s_eRadarState == RADAR_STATE_ACTIVE)
      U_RADAR_DATA_vBlankFill(&s_RadarRawData, s_u32SectorBlankStart, s_u32SectorBlankEnd);
    U_RADAR_DATA_vScanConvert(s_RadarRawData, &s_RadarImage);
  }
  vToggleReady();
}

void T_RADAR_DATA_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  const FOURCHARID id = pMsg->FourCharId;
  if (id == KEY_CVEW) {
    const S32 s32View = pMsg->dbValue.s32Val;
    s_bCurrentlyInRadarView =
        s32View == RADAR_VIEW_PRIORITY || s32View == RADAR_PLUS_CHART_VIEW_PRIORITY ? TRUE : FALSE;
    if (!s_bCurrentlyInRadarView) vStopTimer();
  } else if (id == KEY_CRSE) {
    s_eRadarState = static_cast<RADAR_STATE>(pMsg->dbValue.u32Val);
    if (bClearsStore(s_eRadarState)) vClearStore();
  } else if (id == KEY_CRXT) {
    s_bTimedTransmissionOn = pMsg->dbValue.u32Val == 1 ? TRUE : FALSE;
  } else if (id == KEY_CRRD) {
    s_bRadarRecordingOn = pMsg->dbValue.u32Val == 1 ? TRUE : FALSE;
    // Off ends the file: the next recording goes to a new one.
    if (!s_bRadarRecordingOn) vCloseRecording();
  }
}

void T_RADAR_DATA_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      vCloseRecording();
      vStopTimer();
      break;
    case CMD_ID_NEW_DATA: T_RADAR_DATA_vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg)); break;
    case CMD_ID_RADAR_DATA: vOnRadarData(*reinterpret_cast<const MSG_RADAR_DATA*>(pMsg)); break;
    case CMD_ID_SECTOR_BLANK_DATA: vOnSectorBlank(*reinterpret_cast<const MSG_SECTOR_BLANK_DATA*>(pMsg)); break;
    default: break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void T_RADAR_DATA_vStart() {
  if (L_MBOX_GetSema(M_RADAR_DATA) == 0) (void)L_MBOX_DefineSema(M_RADAR_DATA, SEMA_MBOX_RADAR_DATA);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TRDD, static_cast<U32>(M_RADAR_DATA), P_NORMAL, D_MAILBOX, nullptr,
                                      DB_NEVER_TIMES_OUT)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Radar Task Maibox");
    U_RESET_vReset();
  }
  for (FOURCHARID id : {FOURCHARID(KEY_CVEW), FOURCHARID(KEY_CRSE), FOURCHARID(KEY_CRRD), FOURCHARID(KEY_CRXT)})
    (void)H_DATABASE_bRegisterForDataWithConditions(id, M_RADAR_DATA, TRUE, FALSE, FALSE);
  {
    const L_MUTEX_GUARD g(RES_RADAR_DATA);
    memset(&s_RadarRawData, 0, sizeof s_RadarRawData);
    U_RADAR_DATA_vBlankFill(&s_RadarRawData, s_u32SectorBlankStart, s_u32SectorBlankEnd);
    memset(&s_RadarImage, 0, sizeof s_RadarImage);
  }
  s_bRadarDataReadyToggle = FALSE;
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CRDR, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CRRD, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

void T_RADAR_DATA_vMain() {
  T_RADAR_DATA_vStart();
  const RUNNING_MARK mark;
  static constexpr SEMA s_aWait[] = {SEMA_MBOX_RADAR_DATA, SEMA_TIMER_RADAR_DATA, 0};
  for (;;) {
    L_TASK_vExitIfTerminated();
    if (L_SEMA_WaitMultiple(s_aWait) == SEMA_TIMER_RADAR_DATA && s_pRadarDataTimer != nullptr)
      T_RADAR_DATA_vDisplayTick();
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR_DATA))) T_RADAR_DATA_vHandleMessage(p);
  }
}

// ---- observation ----

RADAR_DATA_STATS T_RADAR_DATA_sStats() {
  return {s_u32Refused, s_u32Dropped, s_u32Clipped, s_u32Recorded, s_u32WriteErrors};
}
BOOLEAN T_RADAR_DATA_bIsRunning() { return s_bRunning.load(); }
BOOLEAN T_RADAR_DATA_bDisplayTimerRunning() { return s_bTimerRunning.load(); }
U32 T_RADAR_DATA_u32NextRecordingNumber() { return s_u32NextRadarRecordingNumber.load(); }

void T_RADAR_DATA_vResetState() {
  vCloseRecording();
  vStopTimer();
  {
    const L_MUTEX_GUARD g(RES_RADAR_DATA);
    memset(&s_RadarRawData, 0, sizeof s_RadarRawData);
    memset(&s_RadarImage, 0, sizeof s_RadarImage);
  }
  s_bCurrentlyInRadarView = FALSE;
  s_u32SectorBlankStart = s_u32SectorBlankEnd = 0;
  s_bRadarDataReadyToggle = FALSE;
  s_bRadarRecordingOn = FALSE;
  s_bTimedTransmissionOn = FALSE;
  s_eRadarState = RADAR_STATE_NOT_PRESENT;
  s_u32NextRadarRecordingNumber = 1;
  s_u32Refused = s_u32Dropped = s_u32Clipped = s_u32Recorded = s_u32WriteErrors = 0;
}

TEST_RESET(TEST_RESET_UI, T_RADAR_DATA_vResetState);
