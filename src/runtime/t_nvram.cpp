// Settings-file task. Owns the settings files through the file layer and keeps
// them in step with the settings database: it loads every stored setting at
// start, writes the unit header keys as soon as they change, and writes the
// other persisted keys (S and F) in a save pass every 10 minutes, when asked
// and at shutdown.
//
// Design: task 14 waits on semaphore 45 (mail in mailbox 14) and 104 (save
// now: the cyclic save timer, or any task that wants the settings on file).
// The header keys reach it as MESSAGE_NEW_DATA from its own subscriptions, so
// a header change is on file one loop turn after the database write. Every
// message is released after it is handled; a sender that waits for the
// acknowledgement (the data-block requests, and CMD_ID_SHUTDOWN from the
// shutdown) therefore learns that the work is done, and for CMD_ID_SHUTDOWN
// that every setting is on file. After CMD_ID_SHUTDOWN the timer is gone but
// the task keeps serving requests until the process ends. The process ended
// by SIGINT or SIGTERM sends the same CMD_ID_SHUTDOWN from its signal thread
// and waits a bounded time for the acknowledgement before it exits.
#include "t_nvram.h"

#include <array>

#include "g_mailboxes.h"
#include "g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "h_memory.h"
#include "l_log.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "platform/u_reset.h"
#include "runtime_error.h"
#include "l_testreset.h"

namespace {


struct UNIT_HEADER_CONTROL {
  FOURCHARID id;
  BOOLEAN bRegistered;  // the task subscribed to the key
};
UNIT_HEADER_CONTROL s_4chHeader[NVR_HEADER_ENTRIES];

// Saved even in the burn-in and point-of-sale states.
constexpr FOURCHARID s_4chSaveAlways[26] = {
    KEY_SCUO, KEY_CREV, KEY_SCFO, KEY_SFVR, KEY_SMDL,
    KEY_SENB, KEY_SENU, KEY_SEDB, KEY_SEDU, KEY_SEIB,
    KEY_SEIU, KEY_SETB, KEY_SLNG, KEY_SIMT, KEY_SCOM,
    KEY_SCOP, KEY_SNNS, KEY_SFID, KEY_SFSR, KEY_STMD,
    KEY_SDBV, KEY_SDEN, KEY_SNNT, KEY_SMAC, KEY_SNMV,
    KEY_SNNI,
};

// More settings on file than the unit has persisted keys (a few hundred) mark
// a damaged store: loading them all would fill the settings database, whose
// overflow is a fatal error, and the unit would reset at every start.
constexpr U32 NVR_MAX_STORED = 4096;

TIMER_INFO* s_pSaveSettings = nullptr;
TICKS s_tSavePeriod = NVR_SAVE_PERIOD_MS;

void vFatal(U32 u32Line, const char* pcText) {
  ERROR_error(__FILE__, u32Line, pcText);
  U_RESET_vReset();
}

bool bSaveAlways(FOURCHARID id) {
  for (const FOURCHARID k : s_4chSaveAlways) {
    if (k == id) return true;
  }
  return false;
}

// A stored value goes into the database at priority 2; a key the database
// does not hold yet gets never-timing-out attributes with it.
void vLoadSetting(const NVR_ENTRY& e) {
  if (H_DATABASE_bFetch(e.id, nullptr, nullptr, nullptr)) {
    (void)H_DATABASE_bUpdateValue(e.id, e.data, P_NORMAL);
  } else {
    (void)H_DATABASE_bUpdateEverything(e.id, e.data, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  }
}

void vSubscribe(FOURCHARID id) {
  if (!H_DATABASE_bRegisterForDataWithConditions(id, M_NVRAM, TRUE, FALSE, FALSE)) {
    vFatal(__LINE__, "Database: problem registering");
  }
}

// Writes a setting to the files at once. A failure is logged and the change
// stays pending, so the next flush writes it again.
void vWriteNow(FOURCHARID id, DB_DATA_TYPE dbValue) {
  const NVR_ENTRY e{id, dbValue};
  if (!H_NVRAM_bWriteFCID(&e)) log_me("NVRAM - error writing %08x", static_cast<unsigned>(id));
}

// Subscribes to a header key and puts its valid database value on file.
void vRegisterHeaderKey(UNIT_HEADER_CONTROL* pH) {
  vSubscribe(pH->id);
  DB_DATA_TYPE d;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetch(pH->id, &d, &bValid, nullptr) && bValid) vWriteNow(pH->id, d);
  pH->bRegistered = TRUE;
}

UNIT_HEADER_CONTROL* pHeader(FOURCHARID id) {
  if (id == NVR_EMPTY_HEADER) return nullptr;
  for (auto& h : s_4chHeader) {
    if (h.id == id) return &h;
  }
  return nullptr;
}

void vStartNewFiles() {
  const NVR_ENTRY e{KEY_NVER, []() {
                      DB_DATA_TYPE d;
                      d.u32Val = NVR_VERSION;
                      return d;
                    }()};
  if (!H_NVRAM_bWriteFCID(&e)) log_me("NVRAM - error writing the version number");
}

// Damaged files are set aside and the unit starts from its defaults rather
// than stopping at every start.
void vSetAsideAndStartAgain() {
  H_NVRAM_vSetAsideFiles();
  (void)H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
  (void)H_NVRAM_eInit();
  vStartNewFiles();
}

// Stored S settings, counted up to one past the bound.
U32 u32StoredSettings() {
  U32 n = 0;
  NVR_ENTRY e{};
  while (n <= NVR_MAX_STORED && H_NVRAM_bReadSEntry(n, &e)) ++n;
  return n;
}

}  // namespace

void T_NVRAM_vInitHardware() {
  NVR_STATE eState = H_NVRAM_eInit();
  if (eState == STATE_HARDWARE_FAILURE) {
    vFatal(__LINE__, "NVR Hardware Failure");
    return;
  }
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CNVR, TRUE, P_NORMAL);
  if (eState == STATE_VIRGIN) vStartNewFiles();
  NVR_ENTRY e{KEY_NVER, {}};
  if (!H_NVRAM_bGetItemByID(&e)) {
    log_me("NVRAM - no NVR version number: settings files set aside, defaults used");
    vSetAsideAndStartAgain();
    return;
  }
  if (e.data.u32Val == NVR_VERSION) {
    if (u32StoredSettings() > NVR_MAX_STORED) {
      log_me("NVRAM - more than %u settings on file: settings files set aside, defaults used",
             static_cast<unsigned>(NVR_MAX_STORED));
      vSetAsideAndStartAgain();
    }
    return;
  }
  // Files of another format: only the model and SCFO are carried over.
  log_me("NVRAM - settings files of format %d: model kept, other settings reset",
         static_cast<int>(e.data.s32Val));
  H_NVRAM_vVersionChangeFindAndSave(KEY_SMDL);
  H_NVRAM_vVersionChangeFindAndSave(KEY_SCFO);
  (void)H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
  (void)H_NVRAM_eInit();
  vStartNewFiles();
}

namespace {

void vLoadHeader() {
  for (U32 i = 0; i < NVR_HEADER_ENTRIES; ++i) {
    UNIT_HEADER_CONTROL& h = s_4chHeader[i];
    h.id = g_afcidUnitHeader[i];
    NVR_ENTRY e{};
    const BOOLEAN bStored = H_NVRAM_bReadUnitHeaderEntry(i, &e);
    if (bStored) {
      if (e.id == KEY_NVER) continue;
      vLoadSetting(e);
      if (!h.bRegistered) {
        vSubscribe(h.id);
        h.bRegistered = TRUE;
      }
    } else if (e.id != 0xFFFFFFFFu && !h.bRegistered) {
      vRegisterHeaderKey(&h);
    }
  }
}

U32 u32LoadStored() {
  U32 n = 0;
  NVR_ENTRY e{};
  for (U32 i = 0; H_NVRAM_bReadFEntry(i, &e); ++i, ++n) vLoadSetting(e);
  for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e); ++i, ++n) vLoadSetting(e);
  return n;
}

void vStopTimer() {
  if (s_pSaveSettings == nullptr) return;
  (void)L_TIMER_Stop(s_pSaveSettings);
  (void)L_TIMER_Release(s_pSaveSettings);
  s_pSaveSettings = nullptr;
}

// Puts a database key on file at once when the database holds it.
void vWriteKeyFromDatabase(FOURCHARID id) {
  DB_DATA_TYPE d;
  if (!H_DATABASE_bFetch(id, &d, nullptr, nullptr)) return;
  vWriteNow(id, d);
}

}  // namespace

BOOLEAN T_NVRAM_bSaveBeforeExit() {
  // One message for the one exit. Should the wait run out, the task's late
  // release of it finds no pool block and is only logged.
  static GENERIC_MESSAGE s_Msg;
  s_Msg.Cmd = CMD_ID_SHUTDOWN;
  // Semaphore 74 belongs to the settings-file task and nothing else waits on it.
  const ERC erc = L_MBOX_SendWaitTicks(M_NVRAM, &s_Msg, 3, SEMA_TIMER_NVRAM, NVR_SIGNAL_SAVE_MS);
  if (erc == lsSUCCESS) return TRUE;
  if (erc == -lsTIMEOUT && L_MBOX_bReclaimAfterTimeout(&s_Msg, SEMA_TIMER_NVRAM)) return TRUE;
  log_me("NVRAM - settings not on file before the exit (%d)", static_cast<int>(erc));
  return FALSE;
}

void T_NVRAM_vTestSetSavePeriod(TICKS tMillis) { s_tSavePeriod = tMillis != 0 ? tMillis : NVR_SAVE_PERIOD_MS; }

// Test support: the save period a test shortened back to the unit's own.
void T_NVRAM_vTestReset() { T_NVRAM_vTestSetSavePeriod(0); }
TEST_RESET(TEST_RESET_RUNTIME + 1, T_NVRAM_vTestReset);

void T_NVRAM_vStart() {
  // Nothing is subscribed before the start (a task started again in the same
  // process begins afresh too).
  for (auto& h : s_4chHeader) h.bRegistered = FALSE;
  s_pSaveSettings = nullptr;
  if (H_DATABASE_bUpdateEverythingBoolean(KEY_CNVR, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT)) {
    vFatal(__LINE__, "Somebody else registered the NVR status");
  }
  T_NVRAM_vInitHardware();
  vLoadHeader();
  const U32 u32Loaded = u32LoadStored();
  log_me("settings files: %u settings loaded", static_cast<unsigned>(u32Loaded));
  if (H_DATABASE_bUpdateEverythingU32(KEY_TNVR, M_NVRAM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    vFatal(__LINE__, "Somebody else registered the NVR Task Maibox");
  }
  // From now on an interrupted process puts the settings on file first.
  L_LOG_vAddSignalHook([] { (void)T_NVRAM_bSaveBeforeExit(); });
  s_pSaveSettings = L_TIMER_Allocate();
  if (s_pSaveSettings == nullptr) {
    log_me("no timer for the settings save: saving only when asked");
  } else {
    (void)L_TIMER_Start(s_pSaveSettings, s_tSavePeriod, s_tSavePeriod, SEMA_NVRAM_UPDATE);
  }
}

void T_NVRAM_vHandleDataSave() {
  U32 u32State = 0;
  if (!H_DATABASE_bFetchU32(KEY_CCST, &u32State)) return;
  const bool bRestricted =
      u32State == static_cast<U32>(STATE_BURN_IN) || u32State == static_cast<U32>(STATE_POINT_OF_SALE);
  for (const BYTE cLetter : std::array<BYTE, 2>{'F', 'S'}) {
    MULTI_FETCH_CONTROL_STRUCTURE ctl{};
    ctl.cMatch = cLetter;
    ctl.__bNotFirst = FALSE;
    while (H_DATABASE_bFetchNextBeginningWith(&ctl)) {
      if (bRestricted && !bSaveAlways(ctl.id)) continue;
      // Pointers live only as long as the process: never on file.
      if (ctl.extras.DataType == D_POINTER || ctl.data.RawData > 0xFFFFFFFFu) continue;
      const NVR_ENTRY e{ctl.id, ctl.data};
      if (!H_NVRAM_bIsHeaderKey(ctl.id)) {
        NVR_ENTRY stored{ctl.id, {}};
        if (H_NVRAM_bGetItemByID(&stored) && stored.data.u32Val == ctl.data.u32Val) continue;
      }
      (void)H_NVRAM_bStageFCID(&e);
    }
  }
  if (!H_NVRAM_bCommit()) log_me("NVRAM - settings not saved; the next save tries again");
}

void T_NVRAM_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      vStopTimer();
      T_NVRAM_vHandleDataSave();
      break;
    case CMD_ID_NEW_DATA: {
      const auto* p = reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg);
      if (H_NVRAM_bIsHeaderKey(p->FourCharId)) vWriteNow(p->FourCharId, p->dbValue);
      break;
    }
    case CMD_ID_RESET_POS: {
      NVR_ENTRY e{KEY_SLNG, {}};
      if (H_NVRAM_bGetItemByID(&e)) (void)H_DATABASE_bUpdateValue(KEY_SLNG, e.data, P_NORMAL);
      break;
    }
    case CMD_ID_WRITE_TO_HEADER: {
      UNIT_HEADER_CONTROL* pH = pHeader(reinterpret_cast<const MSG_NVRAM_WRITE_TO_HEADER*>(pMsg)->id);
      if (pH != nullptr && !pH->bRegistered) vRegisterHeaderKey(pH);
      break;
    }
    case CMD_ID_WRITE_TO_NVR: {
      const FOURCHARID id = reinterpret_cast<const MSG_NVRAM_WRITE_TO_NVR*>(pMsg)->id;
      const char c = H_DATABASE_cFirstChar(id);
      if (c == 'F' || c == 'S') vWriteKeyFromDatabase(id);
      break;
    }
    case CMD_ID_SCRATCH_NVR:
      (void)H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
      break;
    case CMD_ID_READ_SONAR_DATA: {
      auto* p = reinterpret_cast<MSG_READ_SONAR_DATA*>(pMsg);
      p->bSuccess = p->pSonarData != nullptr ? H_NVRAM_bReadSonarData(p->pSonarData) : FALSE;
      break;
    }
    case CMD_ID_WRITE_SONAR_DATA: {
      auto* p = reinterpret_cast<MSG_WRITE_SONAR_DATA*>(pMsg);
      p->bSuccess = p->pSonarData != nullptr ? H_NVRAM_bWriteSonarData(p->pSonarData) : FALSE;
      break;
    }
    case CMD_ID_READ_PERSONALIZED: {
      auto* p = reinterpret_cast<MSG_READ_PERSONALIZED*>(pMsg);
      p->bSuccess = p->pPersonData != nullptr ? H_NVRAM_bReadPersonalizationData(p->pPersonData) : FALSE;
      break;
    }
    case CMD_ID_WRITE_PERSONALIZED: {
      auto* p = reinterpret_cast<MSG_WRITE_PERSONALIZED*>(pMsg);
      p->bSuccess = p->pPersonData != nullptr ? H_NVRAM_bWritePersonalizationData(p->pPersonData) : FALSE;
      break;
    }
    default:
      break;
  }
}

void T_NVRAM_vMain() {
  // Main binds the mailbox; a task started alone (tests, tools) binds it here.
  if (L_MBOX_GetSema(M_NVRAM) == 0) (void)L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM);
  T_NVRAM_vStart();
  static constexpr SEMA s_aWaitList[] = {SEMA_MBOX_NVRAM, SEMA_NVRAM_UPDATE, 0};
  for (;;) {
    const SEMA sFired = L_SEMA_WaitMultiple(s_aWaitList);
    if (sFired < 0) L_TASK_vExitIfTerminated();
    if (sFired == SEMA_NVRAM_UPDATE) T_NVRAM_vHandleDataSave();
    if (sFired != SEMA_MBOX_NVRAM) continue;
    for (;;) {
      auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NVRAM));
      if (pMsg == nullptr) break;
      T_NVRAM_vHandleMessage(pMsg);
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
  }
}

// Owner text exchange: the caller's side of CMD_ID_READ_PERSONALIZED and
// CMD_ID_WRITE_PERSONALIZED, for tasks that move personal.dat through this
// task (the card task's profile file).
BOOLEAN T_NVRAM_bExchangePersonalized(BOOLEAN bWrite, PERSONALIZATION_DATA_BLOCK* pBlock, SEMA sAck) {
  U32 u32Mbox = 0;
  BOOLEAN bValid = FALSE;
  if (pBlock == nullptr || !H_DATABASE_bFetchU32(KEY_TNVR, &u32Mbox, &bValid) || !bValid) return FALSE;
  auto* pMsg = static_cast<MSG_READ_PERSONALIZED*>(H_MEMORY_pvCalloc(1, sizeof(MSG_READ_PERSONALIZED)));
  if (pMsg == nullptr) return FALSE;
  pMsg->Header.Cmd = bWrite ? CMD_ID_WRITE_PERSONALIZED : CMD_ID_READ_PERSONALIZED;
  pMsg->pPersonData = pBlock;
  // The task answers every message; the block is written before the answer.
  const BOOLEAN bDone = L_MBOX_SendWait(static_cast<MBOX>(u32Mbox), pMsg, 3, sAck) == lsSUCCESS && pMsg->bSuccess;
  H_MEMORY_vFree(pMsg);
  return bDone ? TRUE : FALSE;
}
