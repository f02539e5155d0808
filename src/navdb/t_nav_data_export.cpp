// The export stream and the exports to the card.
//
// The stream makes one record at a time in its 131,080-byte buffer (header
// and body, already big-endian) and hands its bytes out in 1,024-byte
// segments without regard to record boundaries: tracks with points by
// number, then the slots of status 1, 3, 16 and 17, then the used routes.
// Five waypoints and tracks 0 and 3 give 2 x 131,080 + 5 x 36 = 262,340
// bytes: 256 whole segments and one of 196.
//
// A card export writes DATA.CWR (the stream from its slots on), one NNN.CT
// per track with points and DATA.CIT, each under a temporary name (".NAME"
// followed by ".nvx"); only when every file is complete are the folder's
// other files removed and the new ones renamed to their names. Any failure,
// also a file that cannot be created, removes the new files, keeps the old
// ones and ends with the failure note.
#include <sched.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "generated/g_semaphores.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_data_xint.h"
#include "navdb/t_nav_group_int.h"
#include "navdb/t_nav_group_space.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_phrases.h"
#include "navdb/t_nav_twr_find.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_export.h"
#include "platform/t_mmc.h"
#include "platform/u_file.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "ui/g_fonts.h"
#include "ui/u_dialog.h"

namespace {

constexpr const char* TEMP_SUFFIX = ".nvx";
constexpr U16 SAVING_BOX_WIDTH = 533;

// ---- the stream ----
FILL_BUFFER_STATE s_eFillBufferState = FBS_DONE;
S32 s_nFillIndex = 0;
U8* s_pu8FillBuffer = nullptr;
S32 s_nFillBufferPosition = 0;
S32 s_nFillBufferLength = 0;
BOOLEAN s_bFillLockHeld = FALSE;

enum class FORM { ALL, NO_GROUP };

void vEndStream() {
  if (s_pu8FillBuffer != nullptr) H_MEMORY_vFree(s_pu8FillBuffer);
  s_pu8FillBuffer = nullptr;
  s_eFillBufferState = FBS_DONE;
  s_nFillIndex = s_nFillBufferPosition = s_nFillBufferLength = 0;
  if (s_bFillLockHeld) {
    s_bFillLockHeld = FALSE;
    (void)L_MUTEX_Unlock(RES_NAV_DATA);
  }
}

void vRecordDone(U32 u32Bytes) {
  T_NAV_DATA_vHostToBigEndian(s_pu8FillBuffer);
  s_nFillBufferPosition = 0;
  s_nFillBufferLength = static_cast<S32>(u32Bytes);
}

const WAYPOINT* pSlot(const NAV_DATA_SPACE* pData, U32 s) {
  return pData == nullptr ? &s_Waypoint[0][s] : T_NAV_pGetWaypointEX(pData, static_cast<U16>(s));
}
const ROUTE* pRouteAt(const NAV_DATA_SPACE* pData, U32 n) {
  return pData == nullptr ? &s_Route[n] : T_NAV_pGetRouteEX(pData, static_cast<U16>(n));
}

BOOLEAN bSlotSent(const WAYPOINT* p, FORM eForm) {
  if (p == nullptr) return FALSE;
  const U32 u = p->u8Status;
  if (u == WAYPOINT_STATUS_SAVED || u == WAYPOINT_STATUS_MOB) return TRUE;
  return (eForm == FORM::ALL && (u == WAYPOINT_STATUS_GROUP_HEADER || u == WAYPOINT_STATUS_GROUP_BODY)) ? TRUE : FALSE;
}

// Makes the next record of the stream; FALSE when the stream is over.
BOOLEAN bNextRecord(const NAV_DATA_SPACE* pData, FORM eForm) {
  U8* pu8 = s_pu8FillBuffer;
  for (;;) {
    switch (s_eFillBufferState) {
      case FBS_TRACKS:
        if (s_nFillIndex >= static_cast<S32>(NAV_TRACKS)) {
          s_eFillBufferState = FBS_WAYPOINTS;
          s_nFillIndex = 0;
          break;
        }
        if (s_TrackHeader[s_nFillIndex].u16Count != 0) {
          const U16 n = static_cast<U16>(s_nFillIndex++);
          T_NAV_DATA_vPutHostHeader(pu8, NAV_DATA_TYPE_TRACK, NAV_DATA_VERSION_CURRENT, 0, n);
          (void)T_NAV_NVRAM_bReadTrackImage(n, pu8 + NAV_DATA_HEADER_BYTES);  // the stored image is the unit's order
          vRecordDone(NAV_DATA_TRACK_RECORD_BYTES);
          return TRUE;
        }
        ++s_nFillIndex;
        break;
      case FBS_WAYPOINTS:
        if (s_nFillIndex >= static_cast<S32>(NAV_WAYPOINT_SLOTS)) {
          s_eFillBufferState = FBS_ROUTES;
          s_nFillIndex = 0;
          break;
        }
        if (const WAYPOINT* p = pSlot(pData, static_cast<U32>(s_nFillIndex)); bSlotSent(p, eForm)) {
          const U16 s = static_cast<U16>(s_nFillIndex++);
          WAYPOINT w = *p;
          if (eForm == FORM::NO_GROUP) {
            if (w.u8Icon > MOB_ICON) w.u8Icon = WAYPOINT1_ICON;
            w.bHide = 0;
          }
          T_NAV_DATA_vPutHostHeader(pu8, NAV_DATA_TYPE_WAYPOINT, NAV_DATA_VERSION_CURRENT,
                                    NAV_DATA_SLOT_RECORD_BYTES, s);
          T_NAV_TWR_vEncodeSlot(&w, pu8 + NAV_DATA_HEADER_BYTES);
          vRecordDone(NAV_DATA_SLOT_RECORD_BYTES);
          return TRUE;
        }
        ++s_nFillIndex;
        break;
      case FBS_ROUTES:
        if (s_nFillIndex >= static_cast<S32>(NAV_ROUTES)) {
          s_eFillBufferState = FBS_DONE;
          break;
        }
        if (const ROUTE* p = pRouteAt(pData, static_cast<U32>(s_nFillIndex));
            p != nullptr && (p->nCount != 0 || p->u32DateTime != 0)) {
          const U16 n = static_cast<U16>(s_nFillIndex++);
          T_NAV_DATA_vPutHostHeader(pu8, NAV_DATA_TYPE_ROUTE, NAV_DATA_VERSION_CURRENT,
                                    NAV_DATA_ROUTE_RECORD_BYTES, n);
          T_NAV_TWR_vEncodeRoute(p, pu8 + NAV_DATA_HEADER_BYTES);
          vRecordDone(NAV_DATA_ROUTE_RECORD_BYTES);
          return TRUE;
        }
        ++s_nFillIndex;
        break;
      default:
        return FALSE;
    }
  }
}

U32 u32Fill(const NAV_DATA_SPACE* pData, FORM eForm, U8* pu8Buffer) {
  if (s_pu8FillBuffer == nullptr || pu8Buffer == nullptr) return 0;
  U32 n = 0;
  while (n < NAV_DATA_SEGMENT_BYTES) {
    if (s_nFillBufferPosition < s_nFillBufferLength) {
      const U32 nTake = std::min<U32>(NAV_DATA_SEGMENT_BYTES - n,
                                      static_cast<U32>(s_nFillBufferLength - s_nFillBufferPosition));
      std::memcpy(pu8Buffer + n, s_pu8FillBuffer + s_nFillBufferPosition, nTake);
      n += nTake;
      s_nFillBufferPosition += static_cast<S32>(nTake);
      continue;
    }
    if (!bNextRecord(pData, eForm)) break;
  }
  if (n == 0) vEndStream();
  return n;
}

// ---- card files ----

// A file written under its temporary name; renamed when the export is whole.
struct CARD_FILE {
  std::string sTemp;
  std::string sFinal;
};

struct EXPORT_FILES {
  std::string sFolder;
  std::vector<CARD_FILE> files;

  // Creates the temporary file of sName; null when it cannot be made.
  FILE* pCreate(const char* pcName) {
    CARD_FILE f{sFolder + "/." + pcName + TEMP_SUFFIX, sFolder + "/" + pcName};
    FILE* p = U_FILE_pOpen(f.sTemp.c_str(), "wb");
    if (p == nullptr) {
      log_me("navigation export: %s cannot be created", f.sTemp.c_str());
      return nullptr;
    }
    files.push_back(f);
    return p;
  }
  void vDiscard() {
    for (const CARD_FILE& f : files) (void)remove(f.sTemp.c_str());
    files.clear();
    LS_sync();
  }
  // The old files go, the new ones take their names.
  BOOLEAN bCommit() {
    T_NAV_DATA_vExportCleanup(sFolder.c_str());
    BOOLEAN bOk = TRUE;
    for (const CARD_FILE& f : files) {
      if (bOk && rename(f.sTemp.c_str(), f.sFinal.c_str()) != 0) {
        log_me("navigation export: %s not renamed", f.sTemp.c_str());
        bOk = FALSE;
      }
      if (!bOk) (void)remove(f.sTemp.c_str());
    }
    LS_sync();
    files.clear();
    return bOk;
  }
};

// Writes all bytes and closes; FALSE when any byte did not reach the file.
BOOLEAN bWrite(FILE* pFile, const U8* pu8, size_t n) { return fwrite(pu8, 1, n, pFile) == n ? TRUE : FALSE; }
BOOLEAN bClose(FILE* pFile, BOOLEAN bOk) {
  if (fflush(pFile) != 0 || ferror(pFile) != 0) bOk = FALSE;
  if (fclose(pFile) != 0) bOk = FALSE;
  return bOk;
}

// DATA.CWR: the stream from its slots on, over the unit or the space.
BOOLEAN bWriteDataFile(EXPORT_FILES* pFiles, NAV_DATA_SPACE* pSpace) {
  FILE* pFile = pFiles->pCreate("DATA.CWR");
  if (pFile == nullptr) return FALSE;
  T_NAV_DATA_vFillBufferInit();
  s_eFillBufferState = FBS_WAYPOINTS;
  s_nFillIndex = 0;
  if (pSpace != nullptr) {
    T_NAV_DATA_vCopySelectedBufferSegment(pSpace);
    T_NAV_GROUP_vReturnToBrowseState();
  }
  BOOLEAN bOk = T_NAV_DATA_bFillBufferActive();
  U8 au8Segment[NAV_DATA_SEGMENT_BYTES];
  while (bOk) {
    const U32 n = pSpace != nullptr ? T_NAV_DATA_u32FillSelectedBufferSegment(pSpace, au8Segment)
                                    : T_NAV_DATA_u32FillBufferSegment(au8Segment, nullptr);
    if (n == 0) break;
    bOk = bWrite(pFile, au8Segment, n);
  }
  T_NAV_DATA_vFillBufferAbandon();  // nothing left to do after a whole stream
  return bClose(pFile, bOk);
}

BOOLEAN bWriteRecordFile(EXPORT_FILES* pFiles, const char* pcName, const U8* pu8, size_t n) {
  FILE* pFile = pFiles->pCreate(pcName);
  if (pFile == nullptr) return FALSE;
  return bClose(pFile, bWrite(pFile, pu8, n));
}

// One NNN.CT per track with points (the space's numbers are the unit's).
BOOLEAN bWriteTrackFiles(EXPORT_FILES* pFiles, const NAV_DATA_SPACE* pSpace) {
  U8* pu8 = static_cast<U8*>(H_MEMORY_pvMallocNoWait(NAV_DATA_TRACK_RECORD_BYTES));
  if (pu8 == nullptr) return FALSE;
  BOOLEAN bOk = TRUE;
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    const TRACK_HEADER* pHeader = pSpace != nullptr ? T_NAV_pGetTrackHeaderEX(pSpace, n) : &s_TrackHeader[n];
    if (pHeader == nullptr || pHeader->u16Count == 0) continue;
    sched_yield();
    T_NAV_DATA_vPutHostHeader(pu8, NAV_DATA_TYPE_TRACK, NAV_DATA_VERSION_CURRENT, 0, n);
    (void)T_NAV_NVRAM_bReadTrackImage(n, pu8 + NAV_DATA_HEADER_BYTES);
    T_NAV_DATA_vHostToBigEndian(pu8);
    char acName[16];
    snprintf(acName, sizeof acName, "%03d.%s", n, "CT");
    if (!bWriteRecordFile(pFiles, acName, pu8, NAV_DATA_TRACK_RECORD_BYTES)) bOk = FALSE;  // the others still go
    sched_yield();
  }
  H_MEMORY_vFree(pu8);
  return bOk;
}

// DATA.CIT: the unit's Wakelines with points by number, or the space's
// places with the unit's Wakeline each names.
BOOLEAN bWriteWakelineFile(EXPORT_FILES* pFiles, const NAV_DATA_SPACE* pSpace) {
  FILE* pFile = pFiles->pCreate("DATA.CIT");
  if (pFile == nullptr) return FALSE;
  BOOLEAN bOk = TRUE;
  U8 au8[NAV_DATA_WAKELINE_RECORD_BYTES];
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    U32 u32Source = n;
    if (pSpace != nullptr) {
      const WAKELINE_HEADER* p = T_NAV_pGetWakelineHeaderEX(pSpace, n);
      if (p == nullptr || p->nCount == 0 || p->u32MMCToWakelineId >= NAV_WAKELINES) continue;
      u32Source = p->u32MMCToWakelineId;
    }
    const WAKELINE& w = s_Wakeline[u32Source];
    if (w.tHeader.nCount == 0) continue;
    T_NAV_DATA_vPutHostHeader(au8, NAV_DATA_TYPE_WAKELINE, NAV_DATA_VERSION_WAKELINE,
                              NAV_DATA_WAKELINE_RECORD_BYTES, n);
    T_NAV_TWR_vEncodeWakeline(&w, au8 + NAV_DATA_HEADER_BYTES);
    T_NAV_DATA_vHostToBigEndian(au8);
    if (bOk && !bWrite(pFile, au8, sizeof au8)) {
      log_me("FS_FWrite Error -1 ");
      bOk = FALSE;
    }
    sched_yield();
  }
  return bClose(pFile, bOk);
}

// Leftovers of an export cut short.
void vRemoveTemporaries(const char* pcFolder) {
  TOLVEX_DIR* pDir = FS_OpenDir(pcFolder);
  if (pDir == nullptr) return;
  std::vector<std::string> asGone;
  while (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir)) {
    char acName[FS_NAME_SIZE];
    FS_DirEnt2Name(pEntry, acName, sizeof acName);
    const size_t n = strlen(acName), m = strlen(TEMP_SUFFIX);
    if (acName[0] == '.' && n > m && strcmp(acName + n - m, TEMP_SUFFIX) == 0) {
      asGone.push_back(std::string(pcFolder) + "/" + acName);
    }
  }
  FS_CloseDir(pDir);
  for (const std::string& s : asGone) (void)remove(s.c_str());
}

void vExport(BOOLEAN bSelected) {
  static const char* const s_apcFolders[] = {NAV_DATA_CARD_FOLDER, nullptr};
  char* pcFolder = T_MMC_pcDeviceMakeDirectory(s_apcFolders, nullptr);
  if (pcFolder == nullptr) {
    T_NAV_vSetNavUINote(&T_NAV_DB_PHRASES::PHRASE_Export_Failed, nullptr, FALSE);
    return;
  }
  EXPORT_FILES files{pcFolder, {}};
  H_MEMORY_vFree(pcFolder);
  (void)U_VIEW_bRegisterLayer(T_NAV_DATA_vDrawSavingMessage, NAV_DATA_LOAD_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE,
                              nullptr, nullptr, nullptr);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  BOOLEAN bOk = TRUE;
  {
    const NAV_DATA_LOCK lock;
    vRemoveTemporaries(files.sFolder.c_str());
    NAV_DATA_SPACE* pSpace = nullptr;
    if (bSelected) {
      T_NAV_vInitializeNavDataBuffer();
      pSpace = T_NAV_nGetSelectNavDataSpace();
      bOk = pSpace != nullptr ? TRUE : FALSE;
    }
    bOk = bOk && bWriteDataFile(&files, pSpace);
    bOk = bOk && bWriteTrackFiles(&files, pSpace);
    bOk = bOk && bWriteWakelineFile(&files, pSpace);
    if (bOk) {
      bOk = files.bCommit();
    } else {
      files.vDiscard();
    }
    if (bSelected) T_NAV_vFreeNavDataBuffer();
  }
  (void)U_VIEW_bUnRegisterLayer(NAV_DATA_LOAD_MESSAGE_LAYER);
  T_NAV_vSetNavUINote(bOk ? &T_NAV_DB_PHRASES::PHRASE_Export_Done : &T_NAV_DB_PHRASES::PHRASE_Export_Failed, nullptr,
                      FALSE);
}

// ---- the selection ----

NAV_WALK_LIST s_CopyBodies;
NAV_WALK_LIST s_CopyHeaders;
U32 s_u32CopyDepth = 0;

// An exported waypoint carries no not-shared flag.
WAYPOINT sExportWaypoint(const WAYPOINT& w) {
  WAYPOINT c = T_NAV_DATA_sWaypointCopy(w);
  c.bWpNotShared = FALSE;
  return c;
}

BOOLEAN bCopyGroup(NAV_DATA_SPACE* pData, U16 u16From, U16 u16To);

// Copies one item of the unit under the space group u16Parent; the answer
// of its link (FALSE for an item not copied).
BOOLEAN bCopyItem(NAV_DATA_SPACE* pData, U16 id, U16 u16Parent) {
  if (T_NAV_GROUP_bIsPlainGroupId(id)) return bCopyGroup(pData, id, u16Parent);
  if (T_NAV_TWR_bIsWaypointId(id)) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(id);
    if (p == nullptr || !T_NAV_TWR_bIsWaypointStatus(p->u8Status)) return FALSE;
    WAYPOINT w = sExportWaypoint(*p);
    return T_NAV_GROUP_DATA_bAddLinkEX(pData, u16Parent, T_NAV_nAddWaypointEX(pData, &w, FALSE));
  }
  if (T_NAV_TWR_bIsRouteId(id)) {
    const ROUTE* pSource = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(id)));
    if (pSource == nullptr) return FALSE;
    ROUTE r{};
    r.bHide = pSource->bHide;
    r.u32DateTime = pSource->u32DateTime;
    std::memcpy(r.sName, pSource->sName, sizeof r.sName);
    const U16 n = T_NAV_nAddRouteEX(pData, &r);
    const U16 u16RouteId = n == NAV_NO_ID ? NAV_NO_ID : T_NAV_TWR_u16MakeRouteId(n);
    const BOOLEAN bLinked = T_NAV_GROUP_DATA_bAddLinkEX(pData, u16Parent, u16RouteId);
    if (n == NAV_NO_ID) return bLinked;
    const U32 nPoints = std::min<U32>(pSource->nCount, NAV_ROUTE_POINTS);
    for (U32 j = 0; j < nPoints; ++j) {
      const U16 u16Point = pSource->anWaypoint[j];
      const WAYPOINT* pW = T_NAV_TWR_bIsWaypointId(u16Point) ? T_NAV_pGetWaypoint(u16Point) : nullptr;
      if (pW == nullptr || (pW->u8Status != WAYPOINT_STATUS_SAVED && pW->u8Status != WAYPOINT_STATUS_MOB)) continue;
      WAYPOINT w = sExportWaypoint(*pW);
      U16 s = T_NAV_TWR_u16FindWaypointEX(pData, &w);
      if (s == NAV_NO_ID) s = T_NAV_nAddWaypointEX(pData, &w, FALSE);
      (void)T_NAV_GROUP_DATA_bAddLinkEX(pData, u16RouteId, s);
      if (ROUTE* pNow = T_NAV_pGetRouteEX(pData, n)) {
        ROUTE copy = *pNow;
        T_NAV_vSaveRouteEX(pData, n, &copy, FALSE);
      }
    }
    return bLinked;
  }
  if (T_NAV_TWR_bIsTrackId(id)) {
    if (T_NAV_TWR_u16TrackUnitId(id) != T_NAV_GROUP_DATA_u16Getu7UnitID()) return FALSE;  // a peer's track
    const U16 n = static_cast<U16>(T_NAV_TWR_u32TrackIndex(id));
    TRACK_HEADER* pHeader = T_NAV_pGetTrackHeader(n);
    if (pHeader == nullptr || pHeader->u16Count == 0) return FALSE;
    const TRACK_HEADER h = *pHeader;
    char acName[sizeof h.sName + 1] = {};
    std::memcpy(acName, h.sName, sizeof h.sName);
    // Only the header of the track is read by a data-space add.
    (void)T_NAV_nAddTrackEX(pData, reinterpret_cast<TRACK*>(pHeader), h.u32DateTime, acName, FALSE, n);
    return T_NAV_GROUP_DATA_bAddLinkEX(pData, u16Parent, T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), n));
  }
  if ((id & 0xCE00u) == NAV_WAKELINE_ID_BASE && (id & 0x1FFu) < NAV_WAKELINES) {
    const U16 n = static_cast<U16>(id & 0x3Fu);
    WAKELINE_HEADER* pHeader = T_NAV_pGetWakelineHeader(n);
    if (pHeader == nullptr) return FALSE;
    pHeader->u32MMCToWakelineId = n;
    log_me("Adding Wakeline %d to NavDataStore", n);
    const U16 u16Place = T_NAV_nAddWakelineHeaderEX(pData, pHeader, FALSE);
    if (u16Place == NAV_NO_ID) return FALSE;
    return T_NAV_GROUP_DATA_bAddLinkEX(pData, u16Parent, T_NAV_TWR_u16MakeWakelineId(u16Place));
  }
  return FALSE;
}

BOOLEAN bCopyGroup(NAV_DATA_SPACE* pData, U16 u16From, U16 u16To) {
  const GROUP_HEADER* pSource = T_NAV_pGetGroupSlotEX(nullptr, u16From);
  if (pSource == nullptr || pSource->u8Status != WAYPOINT_STATUS_GROUP_HEADER) return FALSE;
  if (s_u32CopyDepth == 0) {
    T_NAV_GROUP_vWalkReset(&s_CopyBodies, NAV_NO_ID);
    T_NAV_GROUP_vWalkReset(&s_CopyHeaders, NAV_NO_ID);
  }
  if (!T_NAV_GROUP_bWalkAdd(&s_CopyHeaders, u16From)) return FALSE;  // a group inside itself is copied once
  GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16To, "");
  h.bHide = pSource->bHide;
  h.u8Icon = pSource->u8Icon;
  h.u32DateTime = pSource->u32DateTime;
  std::memcpy(h.sName, pSource->sName, sizeof h.sName);
  const U16 u16New = T_NAV_GROUP_DATA_nNewGroupEX(pData, &h);
  BOOLEAN bLast = T_NAV_GROUP_DATA_bAddLinkEX(pData, u16To, u16New);
  if (u16New == NAV_NO_ID) return bLast;
  ++s_u32CopyDepth;
  for (U16 b = pSource->u16FirstBodyIndex; b != NAV_NO_ID;) {
    const GROUP_HEADER* pSlot = T_NAV_pGetGroupSlotEX(nullptr, b);
    if (pSlot == nullptr || pSlot->u8Status != WAYPOINT_STATUS_GROUP_BODY || !T_NAV_GROUP_bWalkAdd(&s_CopyBodies, b)) break;
    const GROUP_BODY body = *reinterpret_cast<const GROUP_BODY*>(pSlot);
    for (U16 m : body.u16Item) {
      if (m != NAV_NO_ID) bLast = bCopyItem(pData, m, u16New);
    }
    b = body.u16NextIndex;
  }
  --s_u32CopyDepth;
  T_NAV_vActivateUpdateHideStatus();
  return bLast;
}

}  // namespace

// ---- the stream ----

void T_NAV_DATA_vFillBufferInit() {
  const BOOLEAN bHeld = L_MUTEX_bHeld(L_MUTEX_LockWait(RES_NAV_DATA));
  vEndStream();  // a stream still running ends here
  s_bFillLockHeld = bHeld;
  s_pu8FillBuffer = static_cast<U8*>(H_MEMORY_pvMallocNoWait(NAV_DATA_TRACK_RECORD_BYTES));
  if (s_pu8FillBuffer == nullptr) {
    log_me("navigation stream: no record buffer");
    vEndStream();
    return;
  }
  s_eFillBufferState = FBS_TRACKS;
}

U32 T_NAV_DATA_u32FillBufferSegment(U8* pu8Buffer, void*) { return u32Fill(nullptr, FORM::ALL, pu8Buffer); }

U32 T_NAV_DATA_u32FillNoGroupBufferSegment(U8* pu8Buffer, void*) { return u32Fill(nullptr, FORM::NO_GROUP, pu8Buffer); }

U32 T_NAV_DATA_u32FillSelectedBufferSegment(NAV_DATA_SPACE* pData, U8* pu8Buffer) {
  if (pData == nullptr) {
    vEndStream();
    return 0;
  }
  return u32Fill(pData, FORM::ALL, pu8Buffer);
}

void T_NAV_DATA_vFillBufferAbandon() { vEndStream(); }

BOOLEAN T_NAV_DATA_bFillBufferActive() { return s_pu8FillBuffer != nullptr ? TRUE : FALSE; }

// ---- exports ----

void T_NAV_DATA_vExportAllTracksWaypointsRoutes() { vExport(FALSE); }

void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes() { vExport(TRUE); }

void T_NAV_DATA_vCopySelectedBufferSegment(NAV_DATA_SPACE* pData) {
  if (pData == nullptr) return;
  auto* pSelect = static_cast<SELECT_EXPORT_DATA*>(H_MEMORY_pvMallocNoWait(sizeof(SELECT_EXPORT_DATA)));
  if (pSelect == nullptr) return;
  std::memset(pSelect, 0, sizeof *pSelect);
  T_NAV_GROUP_vExportSelectedDataItems(pSelect);
  const NAV_DATA_LOCK lock;
  GROUP_HEADER root = T_NAV_GROUP_DATA_sMakeHeader(FALSE, NAV_NO_ID, T_NAV_GROUP_DATA_pcHomeName());
  root.u8Icon = NAV_HOME_ICON;
  const U16 u16Root = T_NAV_GROUP_DATA_nNewGroupEX(pData, &root);
  if (u16Root != NAV_NO_ID) {
    const U16 u16Shared = T_NAV_nAllocGroupSlotEX(pData, FALSE);
    const GROUP_BODY shared = T_NAV_GROUP_sEmptyBody(FALSE, NAV_GROUP_ID_SLOT_2999);
    const GROUP_BODY locked = T_NAV_GROUP_sEmptyBody(TRUE, NAV_NO_ID);
    if (u16Shared != NAV_NO_ID && T_NAV_bSetGroupSlotEX(pData, u16Shared, reinterpret_cast<const GROUP_HEADER*>(&shared)) &&
        T_NAV_bSetGroupSlotEX(pData, T_NAV_TWR_u16MakeGroupId(NAV_WAYPOINT_SLOTS - 1),
                              reinterpret_cast<const GROUP_HEADER*>(&locked))) {
      GROUP_HEADER* pRoot = T_NAV_pGetGroupSlotEX(pData, u16Root);
      pRoot->u16FirstBodyIndex = u16Shared;
    }
    s_u32CopyDepth = 0;
    const U32 n = std::min<U32>(pSelect->SelectedExportCount, NAV_WAYPOINT_SLOTS);
    for (U32 i = 0; i < n; ++i) (void)bCopyItem(pData, pSelect->SelectedExportIDs[i], u16Root);
  }
  T_NAV_vActivateUpdateHideStatus();
  H_MEMORY_vFree(pSelect);
}

BOOLEAN T_NAV_DATA_vCopySelectedGroupBufferSegment(NAV_DATA_SPACE* pData, U16 FromIndexGroup, U16 ToIndexGroup) {
  if (pData == nullptr) return FALSE;
  const NAV_DATA_LOCK lock;
  s_u32CopyDepth = 0;
  return bCopyGroup(pData, FromIndexGroup, ToIndexGroup);
}

void T_NAV_DATA_vExportCleanup(const char* pcPath) {
  TOLVEX_DIR* pDir = pcPath != nullptr ? FS_OpenDir(pcPath) : nullptr;
  if (pDir == nullptr) return;
  std::vector<std::string> asGone;
  while (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir)) {
    char acName[FS_NAME_SIZE];
    U8 u8Attr = 0;
    FS_DirEnt2Name(pEntry, acName, sizeof acName);
    FS_DirEnt2Attr(pEntry, &u8Attr);
    if (acName[0] == '.' || (u8Attr & FS_ATTR_DIRECTORY) != 0) continue;
    asGone.push_back(std::string(pcPath) + "/" + acName);
  }
  FS_CloseDir(pDir);
  for (const std::string& s : asGone) (void)remove(s.c_str());
  if (!asGone.empty()) LS_sync();  // one flush for all of them
}

void T_NAV_DATA_vDrawSavingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  U_DIALOG_vDrawDialog(pBitmap, LANGUAGE_pcText(T_NAV_DB_PHRASES::PHRASE_Saving),
                       std_11x14_font_def_ptr.load(), 2, SAVING_BOX_WIDTH, nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
}

void T_NAV_DATA_vExportTestReset() {
  vEndStream();
  s_u32CopyDepth = 0;
}
