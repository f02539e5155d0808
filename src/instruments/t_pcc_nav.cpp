// The PC link's navigation data commands: how full the store is (I), the
// download of every waypoint, route and track by XMODEM with or without
// groups (g, e) and the upload that replaces them (E). They run in the PC
// link task's thread.
//
// A download holds the navigation store's lock from the stream's start until
// its end; when the PC stops early the stream is abandoned here, which
// releases the lock and the stream's buffer. An upload is received into a
// file of its own first and handed to the store only after the sender ended
// the transfer properly: a broken or cancelled upload changes nothing, and
// the store stays free for the navigation task (its track recording and
// alarms) for the minutes a large upload takes at the line's rate.
#include <cstdio>

#include "instruments/t_pcc_int.h"
#include "instruments/u_xmodem.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_sort.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_utils.h"

namespace {

constexpr U32 BLOCK_BYTES = 1024;
constexpr const char* UPLOAD_FILE_NAME = "pcupload.tmp";

// The download under way: which form of the stream, and whether it has
// started. The stream holds the store's lock, so it starts when the PC asks
// for the first block, not while the transfer waits for the PC to begin.
BOOLEAN s_bWithGroups = TRUE;
BOOLEAN s_bStreamStarted = FALSE;

U32 u32Source(char* pu8Buffer, const void*) {
  if (!s_bStreamStarted) {
    T_NAV_DATA_vFillBufferInit();
    s_bStreamStarted = TRUE;
  }
  U8* pu8 = reinterpret_cast<U8*>(pu8Buffer);
  return s_bWithGroups ? T_NAV_DATA_u32FillBufferSegment(pu8, nullptr)
                       : T_NAV_DATA_u32FillNoGroupBufferSegment(pu8, nullptr);
}

// A block buffer from the pools for the length of one command.
class BLOCK_BUFFER {
 public:
  BLOCK_BUFFER() : m_pc(static_cast<char*>(H_MEMORY_pvMalloc(BLOCK_BYTES))) {}
  ~BLOCK_BUFFER() { H_MEMORY_vFree(m_pc); }
  BLOCK_BUFFER(const BLOCK_BUFFER&) = delete;
  BLOCK_BUFFER& operator=(const BLOCK_BUFFER&) = delete;
  char* pc() const { return m_pc; }

 private:
  char* m_pc;
};

// The stream of a download, abandoned when the transfer ended before it
// (however the command ends), so the store's lock and the stream's buffer
// are always given back.
class DOWNLOAD_STREAM {
 public:
  explicit DOWNLOAD_STREAM(BOOLEAN bWithGroups) {
    s_bWithGroups = bWithGroups;
    s_bStreamStarted = FALSE;
  }
  ~DOWNLOAD_STREAM() {
    if (T_NAV_DATA_bFillBufferActive()) T_NAV_DATA_vFillBufferAbandon();
  }
  DOWNLOAD_STREAM(const DOWNLOAD_STREAM&) = delete;
  DOWNLOAD_STREAM& operator=(const DOWNLOAD_STREAM&) = delete;
};

void vDownload(BOOLEAN bWithGroups) {
  T_PCC_vSendAck();
  const BLOCK_BUFFER buffer;
  const DOWNLOAD_STREAM stream(bWithGroups);
  const BOOLEAN bDone = U_XMODEM_bTransmit(PCC_PORT, buffer.pc(), BLOCK_BYTES, u32Source, nullptr);
  log_me("PC link: navigation data %s", bDone ? "sent" : "not sent");
}

// The upload's file, open while the PC sends; closed and removed however
// the command ends (a task ended from outside unwinds through here too).
class UPLOAD_FILE {
 public:
  UPLOAD_FILE() {
    T_PCC_vUploadPath(m_acPath, sizeof m_acPath);
    s_pFile = fopen(m_acPath, "w+b");
    s_bWriteFailed = FALSE;
    if (s_pFile == nullptr) log_me("PC link: %s cannot be made", m_acPath);
  }
  ~UPLOAD_FILE() {
    if (s_pFile != nullptr) (void)fclose(s_pFile);
    s_pFile = nullptr;
    (void)FS_Remove(m_acPath);
  }
  UPLOAD_FILE(const UPLOAD_FILE&) = delete;
  UPLOAD_FILE& operator=(const UPLOAD_FILE&) = delete;
  // The whole stream was written and is ready to be read from its start.
  [[nodiscard]] BOOLEAN bRewind() const {
    if (s_pFile == nullptr || s_bWriteFailed || fflush(s_pFile) != 0) return FALSE;
    rewind(s_pFile);
    return TRUE;
  }
  static void vSink(U32 u32Count, const char* pu8Buffer, const void*) {
    if (u32Count == 0 || s_pFile == nullptr) return;
    if (fwrite(pu8Buffer, 1, u32Count, s_pFile) != u32Count) s_bWriteFailed = TRUE;
  }
  static FS_FILE* pFile() { return s_pFile; }

 private:
  char m_acPath[FS_NAME_SIZE];
  static inline FS_FILE* s_pFile = nullptr;
  static inline BOOLEAN s_bWriteFailed = FALSE;
};

// Hands the received stream to the store, which replaces what it holds only
// when the stream ends on a whole record; TRUE when it did.
BOOLEAN bReplace(FS_FILE* pFile, char* pcBlock) {
  T_NAV_DATA_vSaveBufferInit();
  for (;;) {
    const size_t n = fread(pcBlock, 1, BLOCK_BYTES, pFile);
    if (n == 0) break;
    T_NAV_DATA_vSaveBufferSegment(static_cast<U32>(n), reinterpret_cast<U8*>(pcBlock), nullptr);
  }
  const BOOLEAN bReplaced = T_NAV_DATA_bSaveBufferComplete();
  T_NAV_DATA_vSaveBufferFree();
  return bReplaced;
}

void vUpload() {
  const BLOCK_BUFFER buffer;
  T_PCC_vSendAck();
  const UPLOAD_FILE file;
  S32 s32Size = BLOCK_BYTES;
  const BOOLEAN bReceived = U_XMODEM_bReceive(PCC_PORT, buffer.pc(), &s32Size, UPLOAD_FILE::vSink, nullptr);
  const BOOLEAN bReplaced = (bReceived && file.bRewind() && bReplace(UPLOAD_FILE::pFile(), buffer.pc())) ? TRUE : FALSE;
  log_me("PC link: navigation data %s", bReplaced ? "replaced by the upload" : "kept, the upload did not complete");
}

}  // namespace

void T_PCC_vUploadPath(char* pcOut, size_t nOut) {
  snprintf(pcOut, nOut, "%s/%s", L_UTILS_cpGetPathnamePtr(), UPLOAD_FILE_NAME);
}

BOOLEAN T_PCC_bGetNavDataSpace(char*) {
  S32 nRoutes = 0, nTracks = 0;
  U16 au16Slots[NAV_ROUTES > NAV_TRACKS ? NAV_ROUTES : NAV_TRACKS];
  T_NAV_vGetRoutes(&nRoutes, au16Slots);
  T_NAV_vGetTracks(&nTracks, au16Slots);
  char ac[96];
  snprintf(ac, sizeof ac, "#W:%d/%d,G:%d/%d,R:%d/%d,T:%d/%d\r\n", static_cast<int>(T_NAV_TWR_nGetWaypointCount()),
           static_cast<int>(NAV_WAYPOINT_SLOTS), static_cast<int>(T_NAV_TWR_nGetGroupVisibleCount()),
           static_cast<int>(T_NAV_TWR_nGetGroupTotalCount()), static_cast<int>(nRoutes),
           static_cast<int>(NAV_ROUTES), static_cast<int>(nTracks), static_cast<int>(NAV_TRACKS));
  T_PCC_vSend(ac);
  return TRUE;
}

BOOLEAN T_PCC_bSendGPSData(char*) {
  vDownload(FALSE);
  return TRUE;
}

BOOLEAN T_PCC_bSendExGPSData(char*) {
  vDownload(TRUE);
  return TRUE;
}

BOOLEAN T_PCC_bGetExGPSData(char*) {
  vUpload();
  return TRUE;
}
