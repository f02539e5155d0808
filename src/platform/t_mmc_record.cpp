// Sonar recorder, run in the processing task's thread.
//
// A recording on the card:
//   RECORD/R00001.DAT        summary, 64 bytes, written when it ends
//   RECORD/R00001/B000.SON   ping records of beam 0 (see t_mmc_sonar_record)
//   RECORD/R00001/B000.IDX   8 bytes per ping of beam 0: time stamp, offset
// and the same for every other beam that was recorded (B001 to B004).
//
// Each ping goes to its data file in one gathering write of header and
// samples straight from the ping's buffer, so that a write error shows at
// the ping that met it; index records gather in a 4 KB buffer per beam. The space left is reckoned from
// the free space at the start less the bytes written, after every ping, and
// the recording ends with what it holds before the card runs out. Every
// state below belongs to the processing task's thread; only the counter of
// refused pings and the file-size hook are read from other threads.
#include "platform/t_mmc_record.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_mark.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_message.h"
#include "platform/t_mmc_thumbnail.h"
#include "platform/u_file.h"
#include "platform/u_mmc.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "ui/t_view_capture.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

namespace {


constexpr const char* RECORD_FOLDER = "RECORD";
constexpr mode_t FOLDER_MODE = 0777;
constexpr PRIORITY VIEW_MESSAGE_PRIORITY = 3;
// Steps the writer's priority is raised by while it writes a ping.
constexpr S32 WRITE_PRIORITY_RAISE = 10;
// A beam counts for the reference beam while it pinged within this many
// pings of beams 0..3.
constexpr U8 REFERENCE_COUNTDOWN = 8;
constexpr U8 NO_BEAM = 255;
constexpr size_t PATH_SIZE = FS_NAME_SIZE;
constexpr size_t NAME_SIZE = 8;  // "R00001"

struct RECORDER {
  char acPath[PATH_SIZE];     // recording folder; "" while not recording
  char acSummary[PATH_SIZE];  // its summary file
  char acName[NAME_SIZE];     // folder name
  int aiData[SON_BEAMS] = {-1, -1, -1, -1, -1};  // data files, written with writev
  FS_FILE* apIndex[SON_BEAMS];
  BUFFERED_IO_CONTROL asIndex[SON_BEAMS];
  U64 au64Position[SON_BEAMS];  // bytes in each data file
  FS_FILE* pSummary;
  SONAR_RECORD_THUMB_HEADER sHeader;
  U32 u32Pings;
  BOOLEAN bFirstPending;
  U32 u32FirstTime;
  U32 u32LastTime;
  U32 u32LastSize;
  U64 u64BytesWritten;
  VOL_INFO sVolume;
  U8 au8Countdown[SONAR_BEAMS];
  U8 u8ReferenceBeam;
  BOOLEAN bStatsPending;
  T_MMC_RECORD_STATS sStats;
  BOOLEAN bRaisePriority;  // the writer runs under a real-time policy
};

RECORDER s_rec;
U8 s_au8Header[SON_HEADER_SIZE];
char s_aacIndexBuffer[SON_BEAMS][U_MMC_DEFAULT_BUFFER];
std::atomic<U32> s_u32Refused{0};
std::atomic<U64> s_u64FileLimit{T_MMC_RECORD_FILE_LIMIT};

bool bRecording() { return s_rec.acPath[0] != '\0'; }

template <typename T>
bool bFetchValid(FOURCHARID id, BOOLEAN (*pf)(FOURCHARID, T*, BOOLEAN*), T* pValue) {
  BOOLEAN bValid = FALSE;
  return pf(id, pValue, &bValid) && bValid;
}

bool bFloat(FOURCHARID id, float* pf) { return bFetchValid(id, H_DATABASE_bFetchFloat, pf); }
bool bU32(FOURCHARID id, U32* pu) { return bFetchValid(id, H_DATABASE_bFetchU32, pu); }
bool bS32(FOURCHARID id, S32* ps) { return bFetchValid(id, H_DATABASE_bFetchS32, ps); }

// A value of a setting in tenths, truncated; negative values give 0. The
// product is a float, so that 4.2 gives 42.
U32 u32Tenths(float f) {
  const double d = static_cast<double>(f * 10.0f);
  if (!(d > 0.0)) return 0;
  return d >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<U32>(d);
}
// A rounded value of a setting: value + 0.5, truncated, never below 0.
U32 u32Rounded(float f) {
  const double d = static_cast<double>(f) + 0.5;
  if (!(d > 0.0)) return 0;
  return d >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<U32>(d);
}
// Tenths in the low 16 bits with the validity bit; the value is kept
// within 16 bits so that it never reaches the bit.
U32 u32ValidWord(float f) {
  const U32 u = u32Tenths(f);
  return SON_VALUE_VALID | (u > 0xFFFFu ? 0xFFFFu : u);
}

U32 u32HeadingWord() {
  float f = 0.0f;
  if (bFloat(KEY_IHDC, &f)) return u32ValidWord(f);
  if (bFloat(KEY_IHDG, &f)) return u32ValidWord(f);
  return 0;
}
U32 u32SpeedWord() {
  float f = 0.0f;
  return bFloat(KEY_ISPD, &f) ? u32ValidWord(f) : 0;
}
U32 u32DepthTenths() {
  float f = 0.0f;
  return bFloat(KEY_IDEP, &f) ? u32Tenths(f) : 0;
}

void vWriteCsreOff() { (void)H_DATABASE_bUpdateValueBoolean(KEY_CSRE, FALSE, P_NORMAL); }

void vPut(FOURCHARID id, U32 u) { (void)H_DATABASE_bUpdateValueU32(id, u, P_NORMAL); }

// The writer runs 10 steps above its task's priority while it writes.
class WRITE_PRIORITY {
 public:
  explicit WRITE_PRIORITY(BOOLEAN bRaise) : m_s32Old(bRaise ? L_TASK_GetPriority(0) : 0) {
    if (m_s32Old <= 0) return;
    const S32 s32Raised = m_s32Old > WRITE_PRIORITY_RAISE ? m_s32Old - WRITE_PRIORITY_RAISE : 1;
    (void)L_TASK_SetPriority(0, static_cast<PRIORITY>(s32Raised));
  }
  ~WRITE_PRIORITY() {
    if (m_s32Old > 0) (void)L_TASK_SetPriority(0, static_cast<PRIORITY>(m_s32Old));
  }
  WRITE_PRIORITY(const WRITE_PRIORITY&) = delete;
  WRITE_PRIORITY& operator=(const WRITE_PRIORITY&) = delete;

 private:
  S32 m_s32Old;
};

// The summary as it stands when the recording starts.
void vFillSummary() {
  SONAR_RECORD_THUMB_HEADER& h = s_rec.sHeader;
  h = SONAR_RECORD_THUMB_HEADER{};
  h.u8Version = T_MMC_RECORDING_VERSION;
  U32 u32 = 0;
  h.u8WaterType = bU32(KEY_YSWA, &u32) ? static_cast<U8>(u32) : 255;
  float f = 0.0f;
  if (bFloat(KEY_IVLT, &f)) {
    const U32 u32Tenths = u32Rounded(f * 10.0f);
    h.u8BatteryVoltage = static_cast<U8>(u32Tenths > 255 ? 255 : u32Tenths);
  }
  S32 s32Lat = 0, s32Lon = 0;
  const bool bLat = bS32(KEY_ILAT, &s32Lat);
  const bool bLon = bS32(KEY_ILON, &s32Lon);
  h.bWaypointValid = bLat && bLon ? TRUE : FALSE;
  h.u32ModelNumber = bU32(KEY_SMDL, &u32) ? u32 : 0;
  h.u32Temperature = bFloat(KEY_ITMP, &f) ? u32Rounded(f) : 0;
  h.u32Pressure = bFloat(KEY_IBAR, &f) ? u32Rounded(f) : 0;
  WAYPOINT_V2& w = h.RecordingStartWaypoint;
  w.u32DateTime = bU32(KEY_IDTM, &u32) ? u32 : 0;
  w.pt = POINT{s32Lon, s32Lat};
  snprintf(w.sName, sizeof w.sName, "%s.SON", s_rec.acName);
}

// Tells the view task: start time, card space, slot and name.
void vSendPingStart(S32 s32Slot) {
  U32 u32Mailbox = 0;
  if (!bU32(KEY_TVUE, &u32Mailbox)) return;
  auto* pMsg = static_cast<MSG_PING_VIEW_START*>(H_MEMORY_pvMalloc(sizeof(MSG_PING_VIEW_START)));
  if (pMsg == nullptr) return;
  *pMsg = MSG_PING_VIEW_START{};
  pMsg->header.Cmd = CMD_ID_PING_START;
  pMsg->u32StartDateTime = s_rec.sHeader.RecordingStartWaypoint.u32DateTime;
  pMsg->u32CardAvailableKB = s_rec.sVolume.u32FreeKB;
  pMsg->u32CardSizeKB = s_rec.sVolume.u32TotalKB;
  pMsg->u8DeviceNumber = static_cast<U8>(s32Slot < 0 ? 0 : s32Slot);
  snprintf(pMsg->sFileName, sizeof pMsg->sFileName, "%s", s_rec.acName);
  if (L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, VIEW_MESSAGE_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

// Makes the next free folder R%05d under the parent; the number used, or 0
// after T_MMC_RECORDING_TRIES numbers in use (SFSR then holds the first).
U32 u32MakeFolder(const char* pcParent) {
  U32 u32Last = 0;
  const U32 u32First = bU32(KEY_SFSR, &u32Last) && u32Last < T_MMC_RECORDING_NUMBERS ? u32Last + 1 : 1;
  U32 u32Number = u32First;
  for (U32 u = 0; u < T_MMC_RECORDING_TRIES; ++u) {
    char acName[NAME_SIZE];
    char acFolder[PATH_SIZE];
    if (T_MMC_bRecordingName(u32Number, acName, sizeof acName) &&
        snprintf(acFolder, sizeof acFolder, "%s%s", pcParent, acName) < static_cast<int>(sizeof acFolder) &&
        mkdir(acFolder, FOLDER_MODE) == 0) {
      vPut(KEY_SFSR, u32Number);
      snprintf(s_rec.acPath, sizeof s_rec.acPath, "%s", acFolder);
      snprintf(s_rec.acName, sizeof s_rec.acName, "%s", acName);
      return u32Number;
    }
    // Numbers wrap, so every folder name keeps its five digits.
    u32Number = u32Number >= T_MMC_RECORDING_NUMBERS ? 1 : u32Number + 1;
  }
  vPut(KEY_SFSR, u32First);
  return 0;
}

// Header and samples in one write; a short write is carried on until all
// is written or the card refuses.
bool bWriteRecord(int fd, const U8* pu8Samples, U32 u32Samples) {
  iovec aIov[2] = {{s_au8Header, SON_HEADER_SIZE}, {const_cast<U8*>(pu8Samples), u32Samples}};
  iovec* pIov = aIov;
  int nIov = u32Samples > 0 ? 2 : 1;
  while (nIov > 0) {
    const ssize_t n = writev(fd, pIov, nIov);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    size_t nLeft = static_cast<size_t>(n);
    while (nIov > 0 && nLeft >= pIov->iov_len) {
      nLeft -= pIov->iov_len;
      ++pIov;
      --nIov;
    }
    if (nIov > 0) {
      pIov->iov_base = static_cast<U8*>(pIov->iov_base) + nLeft;
      pIov->iov_len -= nLeft;
    }
  }
  return true;
}

// The beam's two files, opened at its first ping.
bool bOpenBeam(U32 u32Beam) {
  if (s_rec.aiData[u32Beam] >= 0) return true;
  char acData[PATH_SIZE];
  char acIndex[PATH_SIZE];
  if (!T_MMC_bBeamFileName(s_rec.acPath, u32Beam, "SON", acData, sizeof acData) ||
      !T_MMC_bBeamFileName(s_rec.acPath, u32Beam, "IDX", acIndex, sizeof acIndex)) {
    return false;
  }
  const int fdData = U_FILE_nOpen(acData, O_WRONLY | O_CREAT | O_TRUNC);
  FS_FILE* pIndex = fdData >= 0 ? U_FILE_pOpen(acIndex, "wb") : nullptr;
  if (pIndex == nullptr) {
    if (fdData >= 0) (void)close(fdData);
    return false;
  }
  // The index has its own block buffer.
  setvbuf(pIndex, nullptr, _IONBF, 0);
  if (!U_MMC_bBufferedIO(INITIALIZE_WRITE, &s_rec.asIndex[u32Beam], s_aacIndexBuffer[u32Beam],
                         U_MMC_DEFAULT_BUFFER, pIndex)) {
    (void)close(fdData);
    (void)LS_fclose(pIndex);
    return false;
  }
  s_rec.aiData[u32Beam] = fdData;
  s_rec.apIndex[u32Beam] = pIndex;
  s_rec.au64Position[u32Beam] = 0;
  return true;
}

void vWriteError() {
  T_MMC_vShowMessageWith(MMC_WRITE_ERROR, nullptr);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  vWriteCsreOff();
}

// The beam's data file cannot take the ping: the "maximum length" dialog
// stays until EXIT, which the card task takes.
void vMaximumLength(U32 u32Beam, U32 u32Size, U64 u64Position) {
  log_me("Sonar recording at its maximum length (%s): beam %u, ping 0x%X bytes at 0x%llX", strerror(EFBIG),
         u32Beam, u32Size, static_cast<unsigned long long>(u64Position));
  (void)U_KEYBOARD_bRegisterKeys(M_MMC, KEYMASK_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
  T_MMC_vShowMessageWith(MMC_FILE_TOO_BIG, nullptr);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  vWriteCsreOff();
  (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void vCardFull() {
  T_MMC_vShowMessageWith(MMC_FULL, nullptr);
  T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  vWriteCsreOff();
}

bool bCardFull() {
  const S64 s64LeftKB =
      static_cast<S64>(s_rec.sVolume.u32FreeKB) - static_cast<S64>(s_rec.u64BytesWritten / 1024);
  return s64LeftKB <= static_cast<S64>(T_MMC_RECORD_RESERVE_KB);
}

// Beams 0..3 take turns as the reference beam: the lowest that pinged
// within the last REFERENCE_COUNTDOWN pings.
void vTrackReferenceBeam(BEAM beam) {
  if (beam >= SONAR_BEAMS) return;
  U8 u8Reference = NO_BEAM;
  for (U8 b = 0; b < SONAR_BEAMS; ++b) {
    if (s_rec.au8Countdown[b] == 0) continue;
    --s_rec.au8Countdown[b];
    if (u8Reference == NO_BEAM) u8Reference = b;
  }
  s_rec.u8ReferenceBeam = u8Reference;
  s_rec.au8Countdown[beam] = REFERENCE_COUNTDOWN;
}

void vPublishStatistics(BEAM beam, U32 u32Time, U32 u32Size) {
  const U32 u32Bytes = static_cast<U32>(s_rec.u64BytesWritten);
  if (s_rec.bStatsPending) {
    s_rec.bStatsPending = FALSE;
    T_MMC_vStatsReset(&s_rec.sStats, u32Time, u32Size, u32Bytes);
  } else if (beam == s_rec.u8ReferenceBeam) {
    T_MMC_vStatsReferencePing(&s_rec.sStats, u32Time, u32Bytes);
  } else {
    vPut(KEY_CRBS, u32Bytes);
  }
}

// Removes the recording's folder with its files, and its summary.
void vRemoveRecording(const char* pcFolder, const char* pcSummary) {
  if (pcSummary[0] != '\0') (void)remove(pcSummary);
  if (pcFolder[0] == '\0') return;
  if (TOLVEX_DIR* pDir = FS_OpenDir(pcFolder)) {
    char acName[FS_NAME_SIZE];
    while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
      FS_DirEnt2Name(pEnt, acName, sizeof acName);
      if (acName[0] != '.') (void)remove(reinterpret_cast<const char*>(pEnt->full_name));
    }
    FS_CloseDir(pDir);
  }
  (void)rmdir(pcFolder);
}

}  // namespace

BOOLEAN T_MMC_bOpenSonarMMCFiles() {
  if (bRecording() || s_rec.pSummary != nullptr) T_MMC_vCloseSonarMMCFiles(FALSE);
  s_rec = RECORDER{};
  s_rec.u8ReferenceBeam = NO_BEAM;
  s_rec.bStatsPending = TRUE;
  static const char* const s_apcFolders[] = {RECORD_FOLDER, nullptr};
  char* pcParent = T_MMC_pcDeviceMakeDirectory(s_apcFolders, nullptr);
  if (pcParent == nullptr) return FALSE;
  char acParent[PATH_SIZE];
  const int n = snprintf(acParent, sizeof acParent, "%s/", pcParent);
  H_MEMORY_vFree(pcParent);
  if (n < 0 || static_cast<size_t>(n) >= sizeof acParent) return FALSE;
  if (u32MakeFolder(acParent) == 0) return FALSE;
  const S32 s32Slot = T_MMC_s32SlotOfPath(s_rec.acPath);
  bool bOk = snprintf(s_rec.acSummary, sizeof s_rec.acSummary, "%s%s.DAT", acParent, s_rec.acName) <
             static_cast<int>(sizeof s_rec.acSummary);
  if (bOk) s_rec.pSummary = U_FILE_pOpen(s_rec.acSummary, "wb");
  bOk = bOk && s_rec.pSummary != nullptr;
  if (bOk) {
    bOk = T_MMC_bGetVolumeInfoFromDeviceIndex(s32Slot, &s_rec.sVolume) &&
          s_rec.sVolume.u32FreeKB > T_MMC_RECORD_RESERVE_KB;
  }
  if (!bOk) {
    T_MMC_vCloseSonarMMCFiles(TRUE);
    return FALSE;
  }
  vFillSummary();
  s_rec.bFirstPending = TRUE;
  // Under the ordinary policy every task runs at one priority (the unit
  // carries on so when real-time priorities are refused): a raise would
  // change nothing and cost two system calls a ping.
  const int nPolicy = sched_getscheduler(0);
  s_rec.bRaisePriority = nPolicy == SCHED_FIFO || nPolicy == SCHED_RR ? TRUE : FALSE;
  vSendPingStart(s32Slot);
  T_NAV_vHandleNamedMarkWithIcon(s_rec.acName, T_MMC_RECORDING_MARK_ICON, nullptr, nullptr);
  return TRUE;
}

void T_MMC_vSaveRawDataToMMC(const PING_DESCRIPTOR* pPing) {
  if (!bRecording() || pPing == nullptr) return;
  const U32 u32Beam = pPing->Beam;
  if (u32Beam >= SON_BEAMS) {
    vWriteError();
    return;
  }
  const U32 u32Samples = pPing->u32NumberOfSamples;
  if (u32Samples > MAX_SAMPLES_PER_PING || (u32Samples > 0 && pPing->pu8RawSonarData == nullptr)) {
    s_u32Refused.fetch_add(1);
    return;
  }
  if (!bOpenBeam(u32Beam)) {
    vWriteError();
    return;
  }
  WRITE_PRIORITY raised(s_rec.bRaisePriority);
  const U64 u64Offset = s_rec.au64Position[u32Beam];
  if (s_rec.bFirstPending) {
    s_rec.bFirstPending = FALSE;
    s_rec.u32FirstTime = pPing->u32TimeStampMilliSeconds;
  }
  const U32 u32Time = pPing->u32TimeStampMilliSeconds - s_rec.u32FirstTime;
  const U32 u32Size = static_cast<U32>(SON_HEADER_SIZE) + u32Samples;
  if (u64Offset + u32Size > s_u64FileLimit.load()) {
    vMaximumLength(u32Beam, u32Size, u64Offset);
    return;
  }
  SON_PING_HEADER h{};
  h.u32StartCode = pPing->bSimulated ? SON_START_CODE_SIMULATED : SON_START_CODE;
  h.u32RecordIndex = s_rec.u32Pings;
  h.u32TimeStamp = u32Time;
  h.s32Longitude = pPing->Location.s32LongitudeMM;
  h.s32Latitude = pPing->Location.s32LatitudeMM;
  h.u32Heading = u32HeadingWord();
  h.u32Speed = u32SpeedWord();
  h.u32Depth = u32DepthTenths();
  h.u8Beam = static_cast<U8>(u32Beam);
  h.u8Transducer = pPing->u8Transducer;
  h.u32TransmitFrequencyHertz = pPing->u32TransmitFrequencyHertz;
  h.u8TransmitCycles = pPing->u8TransmitCycles;
  h.u8TransmitPower = pPing->u8TransmitPower;
  h.u32SamplePeriodMicroSeconds = pPing->u32SamplePeriodMicroSeconds;
  h.u8NoiseLevel = pPing->u8NoiseLevel;
  h.u8PeakNoiseLevel = pPing->u8PeakNoiseLevel;
  h.u32NumberOfSamples = u32Samples;
  T_MMC_vEncodePingHeader(&h, s_au8Header);
  if (!bWriteRecord(s_rec.aiData[u32Beam], pPing->pu8RawSonarData, u32Samples)) {
    vWriteError();
    return;
  }
  s_rec.au64Position[u32Beam] += u32Size;
  s_rec.u64BytesWritten += u32Size;
  U8 au8Index[SON_INDEX_RECORD_SIZE];
  T_MMC_vEncodeIndexRecord(u32Time, static_cast<U32>(u64Offset), au8Index);
  if (!U_MMC_bBufferedIO(BUFFERED_WRITE, &s_rec.asIndex[u32Beam], au8Index, sizeof au8Index,
                         s_rec.apIndex[u32Beam])) {
    vWriteError();
    return;
  }
  s_rec.sHeader.u32BeamMask |= 1u << u32Beam;
  if (++s_rec.u32Pings == 2) s_rec.sHeader.u32FirstPingPeriodMs = u32Time;
  s_rec.u32LastTime = u32Time;
  s_rec.u32LastSize = u32Size;
  vTrackReferenceBeam(pPing->Beam);
  vPublishStatistics(pPing->Beam, u32Time, u32Size);
  if (bCardFull()) vCardFull();
}

void T_MMC_vCloseSonarMMCFiles(BOOLEAN bRemove) {
  if (!bRecording() && s_rec.pSummary == nullptr) return;
  char acFolder[PATH_SIZE];
  char acSummary[PATH_SIZE];
  memcpy(acFolder, s_rec.acPath, sizeof acFolder);
  memcpy(acSummary, s_rec.acSummary, sizeof acSummary);
  for (U32 b = 0; b < SON_BEAMS; ++b) {
    if (s_rec.aiData[b] >= 0) {
      (void)close(s_rec.aiData[b]);
      LS_sync();
    }
    if (s_rec.apIndex[b] != nullptr &&
        !U_MMC_bBufferedIO(CLOSE_WRITE, &s_rec.asIndex[b], nullptr, 0, s_rec.apIndex[b])) {
      log_me("Sonar recording %s: the index of beam %u is incomplete", s_rec.acName, b);
    }
    s_rec.aiData[b] = -1;
    s_rec.apIndex[b] = nullptr;
  }
  s_rec.acPath[0] = '\0';
  bool bComplete = false;
  if (s_rec.pSummary != nullptr) {
    SONAR_RECORD_THUMB_HEADER& h = s_rec.sHeader;
    h.u32NumberOfPings = s_rec.u32Pings;
    h.u32TotalTimeMs = s_rec.u32LastTime;
    h.u32PingSizeBytes = s_rec.u32LastSize;
    if (s_rec.u32Pings > 0) {
      U8 au8[SONAR_RECORD_THUMB_HEADER_SIZE];
      T_MMC_vEncodeRecordSummary(&h, au8);
      bComplete = fwrite(au8, 1, sizeof au8, s_rec.pSummary) == sizeof au8;
    }
    if (LS_fclose(s_rec.pSummary) != 0) bComplete = false;
    s_rec.pSummary = nullptr;
  }
  s_rec.acSummary[0] = '\0';
  if (bRemove) vRemoveRecording(acFolder, acSummary);
  if (bComplete && !bRemove) {
    T_MMC_vInvalidateThumbNailList();
    T_VIEW_vRecordingSaveComplete();
  }
  LS_vFlushNow();
}

void T_MMC_vDrawErrorMessage() {
  if (!T_MMC_bIsMessageShown()) T_MMC_vShowMessageWith(MMC_CREATE_ERROR, nullptr);
}

BOOLEAN T_MMC_bIsRecording() { return bRecording() ? TRUE : FALSE; }

U32 T_MMC_u32RefusedPings() { return s_u32Refused.load(); }

void T_MMC_vStatsReset(T_MMC_RECORD_STATS* pStats, U32 u32Time, U32 u32PingBytes, U32 u32Bytes) {
  *pStats = T_MMC_RECORD_STATS{TRUE, u32Time, u32Bytes, 0, 0};
  vPut(KEY_CRCP, 0);
  vPut(KEY_CRAV, 0);
  vPut(KEY_CRTS, u32Time);
  vPut(KEY_CRPB, u32PingBytes);
  vPut(KEY_CRBS, u32Bytes);
}

void T_MMC_vStatsReferencePing(T_MMC_RECORD_STATS* pStats, U32 u32Time, U32 u32Bytes) {
  if (pStats->bHavePrevious) {
    // Played backwards both run down: the distances count.
    const U32 u32Period =
        u32Time >= pStats->u32PreviousTime ? u32Time - pStats->u32PreviousTime : pStats->u32PreviousTime - u32Time;
    const U32 u32Between = u32Bytes >= pStats->u32PreviousBytes ? u32Bytes - pStats->u32PreviousBytes
                                                                : pStats->u32PreviousBytes - u32Bytes;
    ++pStats->u32Periods;
    pStats->u64PeriodSum += u32Period;
    vPut(KEY_CRCP, u32Period);
    vPut(KEY_CRAV, static_cast<U32>(pStats->u64PeriodSum / pStats->u32Periods));
    vPut(KEY_CRPB, u32Between);
  }
  pStats->bHavePrevious = TRUE;
  pStats->u32PreviousTime = u32Time;
  pStats->u32PreviousBytes = u32Bytes;
  vPut(KEY_CRTS, u32Time);
  vPut(KEY_CRBS, u32Bytes);
}

void T_MMC_vSetRecordFileLimit(U64 u64Bytes) {
  s_u64FileLimit.store(u64Bytes != 0 ? u64Bytes : T_MMC_RECORD_FILE_LIMIT);
}
