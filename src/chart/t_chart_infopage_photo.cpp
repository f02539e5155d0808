// Panoramic photos and pilot-book pages of the cursor info page. Runs in the
// chart info task (and the navigation task for the search), with the task's
// chart read-error buffer armed around every chart read; the photo's pixels
// go into the page's one shared pixel store, decoded under mutex 44.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "chart/t_chart_infopage.h"
#include "chart/t_chart_infopage_int.h"
#include "chart/t_chart_pinfo.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_cache.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_search.h"
#include "chartlib/ch2_text.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "imagery/iit_toolkit_standin.h"
#include "pilotbook/t_html_standin.h"
#include "platform/u_file.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_mutex.h"

namespace {

constexpr SINT PHOTO_LAYER = 184;
constexpr UCHAR PHOTO_OBJECT_TYPE = 215;
constexpr UINT16 PHOTO_VALFLAG = 2;
constexpr FLOAT SEARCH_RANGE_FACTOR = 0.0390625f;
constexpr UINT16 ATTR_PHOTO_NUMBER = 213;
constexpr UINT16 ATTR_PHOTO_FOLDER = 214;
constexpr const char* PILOT_BOOK_FOLDER = "vuvedadi/charts/pb";
constexpr U32 CARD_SLOTS = 2;
constexpr U32 PRIORITY_VIEW = 2;
constexpr S32 SPLIT_RIGHT = 2;

// Set when a pilot-book page was put beside the chart.
BOOLEAN s_bOpenPilotBook = FALSE;

BOOLEAN bIsError(ERRORCODE e) { return e < 0x10000000u ? TRUE : FALSE; }

void vSlashes(char* pc) {
  for (; *pc != '\0'; ++pc) {
    if (*pc == '\\') *pc = '/';
  }
}

// TRUE when pcName begins with pcPrefix, letters compared without case.
BOOLEAN bStartsWith(const char* pcName, const char* pcPrefix) {
  for (; *pcPrefix != '\0'; ++pcName, ++pcPrefix) {
    if (*pcName == '\0' ||
        std::tolower(static_cast<unsigned char>(*pcName)) != std::tolower(static_cast<unsigned char>(*pcPrefix))) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOLEAN bWantsPhoto() {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  const NAV_INFO_PAGE& info = T_NAV_INFO_sPage();
  return info.bActive && info.bPhotoActive && !info.bPhotoPresent ? TRUE : FALSE;
}

// ---- the photo request (runs with the read-error buffer armed) ----

struct PHOTO_CALL {
  POINT ptMM;
  BOOLEAN bIsPortPos;
  char acNumber[24];
  char acFolder[NAV_INFO_PILOT_BUFFER + 1];
  BOOLEAN bFound;
};

// The photo number (attribute 213) in decimal; FALSE when it has none.
BOOLEAN bPhotoNumber(const ATTRIBUTEINFO2& a, char* pc, size_t n) {
  switch (a.ucAttributeType) {
    case CH2_ATTR_UNSIGNED:
      std::snprintf(pc, n, "%u", static_cast<unsigned>(a.uAttributeValue.ulUnsignedInteger));
      return TRUE;
    case CH2_ATTR_SIGNED:
      std::snprintf(pc, n, "%ld", static_cast<long>(a.uAttributeValue.slSignedInteger));
      return TRUE;
    case CH2_ATTR_STRING: {
      const SINT len = a.uAttributeValue.sString.iNoOfCharsInString;
      const size_t k = len > 0 ? std::min(static_cast<size_t>(len), n - 1) : 0;
      std::memcpy(pc, a.uAttributeValue.sString.cString, k);
      pc[k] = '\0';
      return k > 0 ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}

void vPhotoBody(void* pv) {
  auto* pCall = static_cast<PHOTO_CALL*>(pv);
  MAPCONTEXT2 map{};
  FEATURECONTEXT2 feature{};
  RESOURCECONTEXT2* pResources = nullptr;
  if (!T_NAV_INFO_bSearchForPhoto(&pCall->ptMM, &map, &feature, &pResources, pCall->bIsPortPos)) return;
  ATTRIBUTEINFO2 attr{};
  if (bIsError(ch2_GetSpecificAttribute(&map, &feature, &attr, ATTR_PHOTO_NUMBER)) ||
      !bPhotoNumber(attr, pCall->acNumber, sizeof(pCall->acNumber))) {
    return;
  }
  ATTRIBUTEINFO2 folder{};
  const ERRORCODE e = ch2_GetSpecificAttribute(&map, &feature, &folder, ATTR_PHOTO_FOLDER);
  if (bIsError(e)) return;
  if (e == NV_OK && pResources != nullptr) {
    UINT16 u16Length = NAV_INFO_PILOT_BUFFER;
    UCHAR acText[NAV_INFO_PILOT_BUFFER] = {};
    if (bIsError(ch2_GetResourceText(folder.uAttributeValue.ulResourceId, pResources, acText, &u16Length))) return;
    const size_t k = std::min<size_t>(u16Length, NAV_INFO_PILOT_BUFFER);
    std::memcpy(pCall->acFolder, acText, k);
    pCall->acFolder[k] = '\0';
    vSlashes(pCall->acFolder);
  }
  pCall->bFound = TRUE;
}

// ---- the pilot-book request ----

struct PILOT_CALL {
  POINT ptMM;
};

void vPilotBody(void* pv) {
  auto* pCall = static_cast<PILOT_CALL*>(pv);
  char acFile[NAV_INFO_PILOT_BUFFER] = {};
  char acPath[NAV_INFO_PILOT_BUFFER] = {};
  char acMarina[NAV_INFO_PILOT_BUFFER] = {};
  int nChartId = -1;
  if (!T_NAV_INFO_bPortHasPilotBookEntry(&pCall->ptMM, acFile, NAV_INFO_PILOT_BUFFER - 1, acMarina,
                                         NAV_INFO_PILOT_BUFFER - 1, &nChartId)) {
    return;
  }
  // A path that does not fit its buffer is left out rather than cut.
  if (!T_NAV_INFO_bPilotBookPath(acFile, acPath, sizeof(acPath))) return;
  const HTML_DEVICE eDevice = U_CHART_CACHE_s32GetChartDevice(nChartId) != 0 ? HTML_DEVICE_MMC1 : HTML_DEVICE_MMC0;
  char* pcAddress = T_HTML_psMakeURL("file", nullptr, eDevice, acPath);
  if (pcAddress == nullptr) return;
  T_HTML_vLoadURL(0, pcAddress, eDevice, acMarina, 0);
  BOOLEAN bBeside = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_IPPB, &bBeside) && bBeside &&
      U_VIEW_eCurrentView() != CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY) {
    s_bOpenPilotBook = TRUE;
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SVCH, TRUE, PRIORITY_VIEW);
    (void)H_DATABASE_bUpdateValueS32(KEY_CVAS, SPLIT_RIGHT, PRIORITY_VIEW);
    (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, PRIORITY_VIEW);
  }
  H_MEMORY_vFree(pcAddress);
}

}  // namespace

BOOLEAN T_NAV_INFO_bPilotBookPath(const char* pcFilename, char* pcPath, U32 u32Size) {
  if (pcPath == nullptr || u32Size == 0) return FALSE;
  const int n = std::snprintf(pcPath, u32Size, "%s%s", PILOT_BOOK_FOLDER, pcFilename != nullptr ? pcFilename : "");
  if (n < 0 || static_cast<U32>(n) >= u32Size) {
    pcPath[0] = '\0';
    return FALSE;
  }
  vSlashes(pcPath);
  return TRUE;
}

BOOLEAN T_NAV_INFO_bSearchForPhoto(POINT* pptMM, MAPCONTEXT2* pMapContext, FEATURECONTEXT2* pFeatureContext,
                                   RESOURCECONTEXT2** ppResourceContext, BOOLEAN bIsPortPos) {
  if (pptMM == nullptr || pMapContext == nullptr || pFeatureContext == nullptr || ppResourceContext == nullptr) {
    return FALSE;
  }
  if (bIsPortPos) {
    RESOURCECONTEXT2* pNv2Resources = nullptr;
    POINT ptPort{};
    int nCode = 0;
    U32 u32Id = 0;
    int nPhotoChart = -1;
    if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, pptMM, pMapContext, &pNv2Resources)) return FALSE;
    if (U_CHART_CACHE_s32GetPPChartId(pMapContext->sRecordContext.sChartContext.ChartId) == -1) return FALSE;
    BPTABLE* pTable = nullptr;
    S32 s32PortChart = -1;
    if (!T_NAV_INFO_bGetPortTableAtCursor(pptMM, &ptPort, &nCode, &pTable, &s32PortChart) ||
        ptPort.x != pptMM->x || ptPort.y != pptMM->y) {
      return FALSE;
    }
    S32 s32PhotoChart = -1;
    if (bp_GetXF2ServiceData(pTable, nCode, &u32Id, &s32PhotoChart) != NV_OK) return FALSE;
    nPhotoChart = s32PhotoChart;
    MAPDIRECTORY2* pDirectory = nullptr;
    if (!T_CHART_bGetMapDirectory(&pDirectory, nPhotoChart)) return FALSE;
    if (ch2_FindPointByID(nPhotoChart, pDirectory, u32Id, pMapContext, pFeatureContext) != NV_OK) return FALSE;
    return T_CHART_bGetResourceContext(ppResourceContext, nPhotoChart);
  }
  if (!T_CHART_bGetCurrentMapContext(CHART_FILETYPE_PP, pptMM, pMapContext, ppResourceContext)) return FALSE;
  SEARCHCONTEXT2 search{};
  search.sCriteria.ucS57Type = PHOTO_OBJECT_TYPE;
  search.sCriteria.usVALFLAG = PHOTO_VALFLAG;
  search.sCriteria.lLatitudeCoordinates = pptMM->y;
  search.sCriteria.lLongitudeCoordinates = pptMM->x;
  search.sCriteria.fMaxDistance = SEARCH_RANGE_FACTOR * pMapContext->sMapView.fRange;
  // The context comes with every layer switched off (they are for drawing):
  // the photo layer is searched whatever its switch.
  return ch2_FindPoint(pMapContext, PHOTO_LAYER, pFeatureContext, &search, 1, 0, TRUE) == NV_OK ? TRUE : FALSE;
}

BOOLEAN T_NAV_INFO_bLoadPhoto(const char* pcDirectory, const char* pcName) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  NAV_INFO_PAGE& info = T_NAV_INFO_sPage();
  if (!info.bActive || !info.bPhotoActive || info.bPhotoPresent) return FALSE;
  if (info.pPhotoBitmap == nullptr) {
    info.pPhotoBitmap = T_NAV_INFO_pCreateSharedBitmap(NAV_INFO_PHOTO_WIDTH, NAV_INFO_PHOTO_HEIGHT);
    if (info.pPhotoBitmap == nullptr) return FALSE;
  }
  if (info.pPhotoName != nullptr) H_MEMORY_vFree(info.pPhotoName);
  info.pPhotoName = U_FILE_psComposeFileName(pcDirectory, pcName);
  if (info.pPhotoName == nullptr) return FALSE;
  const L_MUTEX_GUARD toolkit(RES_IIT);
  ImageInfo image{};
  if (iitGetImageInfo(info.pPhotoName, &image) != IIT_OK) return FALSE;
  ItlImage dest{reinterpret_cast<U8*>(info.pPhotoBitmap->pBuffer), static_cast<S32>(NAV_INFO_PHOTO_WIDTH),
                static_cast<S32>(NAV_INFO_PHOTO_HEIGHT), 2, NAV_INFO_SHARED_WORDS * 4};
  const ItlRect src{0, 0, image.width, image.height};
  const ItlRect to{0, 0, static_cast<S32>(NAV_INFO_PHOTO_WIDTH), static_cast<S32>(NAV_INFO_PHOTO_HEIGHT)};
  // A photo that does not decode is not shown half-drawn.
  if (iitReadImage(info.pPhotoName, &dest, &src, &to) != IIT_OK) return FALSE;
  info.bPhotoPresent = TRUE;
  return TRUE;
}

void T_NAV_INFO_vLoadPhotoFromCards(const char* pcNumber, const char* pcFolder) {
  if (pcNumber == nullptr || *pcNumber == '\0') return;
  static constexpr FOURCHARID s_aCards[CARD_SLOTS] = {KEY_CSD0, KEY_CSD1};
  // The folder ends in "/" so that a file name can follow it.
  char acFolder[NAV_INFO_PILOT_BUFFER + 2] = {};
  const int nFolder = std::snprintf(acFolder, sizeof(acFolder), "%s", pcFolder != nullptr ? pcFolder : "");
  if (nFolder < 0 || static_cast<size_t>(nFolder) + 1 >= sizeof(acFolder)) return;
  if (nFolder > 0 && acFolder[nFolder - 1] != '/') acFolder[nFolder] = '/';
  for (U32 u32Slot = 0; u32Slot < CARD_SLOTS; ++u32Slot) {
    BOOLEAN bCard = FALSE;
    if (!H_DATABASE_bFetchBoolean(s_aCards[u32Slot], &bCard) || !bCard) continue;
    char* pcDevice = U_FILE_psCreateDeviceName("mmc", u32Slot);
    char* pcDirectory = U_FILE_psComposeFileName(pcDevice, acFolder);
    TOLVEX_DIR* pDir = pcDirectory != nullptr ? FS_OpenDir(pcDirectory) : nullptr;
    if (pDir != nullptr) {
      char acName[FS_NAME_SIZE];
      for (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir); pEntry != nullptr; pEntry = FS_ReadDir(pDir)) {
        FS_DirEnt2Name(pEntry, acName, sizeof(acName));
        if (!bStartsWith(acName, pcNumber)) continue;
        if (bWantsPhoto()) (void)T_NAV_INFO_bLoadPhoto(pcDirectory, acName);
        break;
      }
      FS_CloseDir(pDir);
    }
    if (pcDirectory != nullptr) H_MEMORY_vFree(pcDirectory);
    if (pcDevice != nullptr) H_MEMORY_vFree(pcDevice);
  }
}

void T_NAV_INFO_vOpenPanoramicPhoto(POINT* pptMM, POSITION*, BOOLEAN bIsPortPos) {
  if (pptMM != nullptr) {
    PHOTO_CALL call{*pptMM, bIsPortPos, {}, {}, FALSE};
    if (T_NAV_INFO_bGuardedRead(vPhotoBody, &call) && call.bFound) {
      T_NAV_INFO_vLoadPhotoFromCards(call.acNumber, call.acFolder);
    }
  }
  T_NAV_INFO_vSetRetrievingData(FALSE);
}

BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(POINT* pptMM, char* pFilename, int nFilenameLength, char* pMarina,
                                          int nMarinaLength, int* pChartId) {
  POINT ptPort{};
  int nCode = 0;
  BPTABLE* pTable = nullptr;
  S32 s32Chart = -1;
  if (pptMM == nullptr || !T_NAV_INFO_bGetPortTableAtCursor(pptMM, &ptPort, &nCode, &pTable, &s32Chart)) {
    return FALSE;
  }
  char acFile[NAV_INFO_PILOT_BUFFER * 2] = {};
  char acName[NAV_INFO_PILOT_BUFFER * 2] = {};
  if (bp_GetExternFileName(pTable, nCode, BP_EXTERN_PILOT_BOOK, acFile, sizeof(acFile)) != NV_OK) return FALSE;
  if (bp_GetPortName(pTable, nCode, acName, sizeof(acName)) != NV_OK) acName[0] = '\0';
  const int nChart = s32Chart;
  // At most the given number of characters, and the terminator.
  if (pFilename != nullptr && nFilenameLength >= 0) {
    std::snprintf(pFilename, static_cast<size_t>(nFilenameLength) + 1, "%s", acFile);
  }
  if (pMarina != nullptr && nMarinaLength >= 0) {
    std::snprintf(pMarina, static_cast<size_t>(nMarinaLength) + 1, "%s", acName);
  }
  if (pChartId != nullptr) *pChartId = nChart;
  return TRUE;
}

void T_NAV_INFO_vOpenPilotBook(POINT* pptMM, POSITION*) {
  if (pptMM != nullptr) {
    PILOT_CALL call{*pptMM};
    (void)T_NAV_INFO_bGuardedRead(vPilotBody, &call);
  }
  T_NAV_INFO_vSetRetrievingData(FALSE);
}
