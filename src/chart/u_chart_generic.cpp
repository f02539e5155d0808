// The lake-chart doorway: the one engine instance, its folders and queries.
#include "chart/u_chart_generic.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/t_chart_image.h"
#include "chart/t_chart_render.h"
#include "chartlib/nv_conv.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "lakechart/cl_chart.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_lakelist.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_objtext.h"
#include "lakechart/fnw_pivora.h"
#include "lakechart/fnw_render.h"
#include "nav/t_nav_view.h"
#include "nav/u_nav.h"
#include "platform/t_mmc.h"
#include "platform/u_file.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "ui/g_pixel.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 TEXT_BUFFER = 513;
constexpr U32 TEXT_LENGTH = 512;
constexpr U32 DIRECTORY_SIZE = 128;
constexpr char SETUP_FILE[] = "Fenwater/setup.bin";
constexpr double NO_ICPM_RADIUS = 20.0;
constexpr double PICK_PIXELS = 25.0;

struct PLOTSMITH_SPECIFICS {
  const char* Path_ID;
  const char* Plotsmith_Dir;
};

// Folder kinds: path identifier and directory on the card.
constexpr PLOTSMITH_SPECIFICS Plotsmith_Folders[MAX_PLOTSMITH_DIR] = {
    {"", ""},           {"T0", "AER/"},     {"A0", "ZP/"},       {"A1", "ZP1/"},      {"A2", "ZP2/"},
    {"A3", "ZP3/"},     {"S0", "FK/"},      {"S1", "FK1/"},      {"S2", "FK2/"},      {"S3", "FK3/"},
    {"I0", "IMG/"},     {"I1", "IMG1/"},    {"I2", "IMG2/"},     {"I3", "IMG3/"},     {"B0", "BT/"},
    {"B1", "BT1/"},     {"B2", "BT2/"},     {"B3", "BT3/"},      {"U0", "AUX/"},      {"U1", "AUX1/"},
    {"U2", "AUX2/"},    {"U3", "AUX3/"},    {"C0", "Custom/"},   {"C1", "Custom1/"},  {"C2", "Custom2/"},
    {"C3", "Custom3/"}, {"T3", "TOPO/"},    {"N0", "NOAA/"},     {"S4", "SHADED/"},   {"H0", "HIST/"},
    {"W0", "WTHR/"},    {"T4", "TIDE/"},    {"S5", "SMSL/"},     {"U4", "UPDT/"},     {"N1", "NOTMAR/"},
    {"F0", "FRPT/"},    {"R0", "REGS/"},    {"T1", "AER/"},      {"T2", "AER/"},      {"91", "AER1991/"},
    {"92", "AER1992/"}, {"99", "AER1999/"}, {"00", "AER2000/"},  {"01", "AER2001/"},  {"02", "AER2002/"},
    {"03", "AER2003/"}, {"04", "AER2004/"}, {"05", "AER2005/"},  {"06", "AER2006/"},  {"07", "AER2007/"},
    {"08", "AER2008/"}, {"09", "AER2009/"}, {"10", "AER2010/"},  {"11", "AER2011/"},  {"12", "AER2012/"},
    {"13", "AER2013/"}, {"14", "AER2014/"}, {"15", "AER2015/"},  {"16", "AER2016/"},  {"17", "AER2017/"},
    {"18", "AER2018/"}, {"19", "AER2019/"}, {"20", "AER2020/"},
};

struct CHART_INSTANCE {
  ClInstanceHandle pFenwaterInstance;
  ClBitmap clBitmap;
  ClPalette* pFenwaterPalette;
  U8* pucFenwaterHeap;
  U32 nFenwaterHeapSize;
  ObjectTextEnumerator* hChartInfoEnum;
  char* pcChartInfoBuf;
  char* pcChartInfoBufPtr;  // where the next field starts; null: fetch a new text
  U32 nChartInfoBufLen;
};

// Read by the view task's image search (the scale factor) without the lock.
std::atomic<U32> s_ChartInstanceType{CSM_NORMAL};
CHART_INSTANCE s_ChartInstance_Fenwater{};
// Engine heap and image, kept across closes while the chart-task memory
// they came from is not reset (a reopen takes no new memory).
U8* s_pucHeap = nullptr;
U32 s_u32HeapBytes = 0;
U8* s_pucBitmap = nullptr;
U32 s_u32BitmapBytes = 0;
U32 s_u32MemoryGeneration = 0;
U32 s_u32MapX = 0;
U32 s_u32MapY = 0;
char s_ChartPath[U_CHART_GENERIC_PATH_SIZE] = {};
PLOTSMITH_FOLDER_INFO s_PlotsmithFolders[U_CHART_GENERIC_SLOTS] = {};
char s_aacCardName[U_CHART_GENERIC_SLOTS][U_CHART_GENERIC_CARD_NAME_SIZE] = {};
std::atomic<double> s_dScaleAdjustment{1.0};
// The lake-list answers are read after the mutex is released: each task has
// its own copies, so another task's call cannot change a text being read.
thread_local char s_acHiDef[3] = {};
thread_local char s_acLakeName[128] = {};
thread_local char s_acInfo1[80] = {};
thread_local char s_acInfo2[80] = {};

void vPublishMode(U32 u32Mode) {
  s_ChartInstanceType = u32Mode;
  const U32 u32Ipcs = u32Mode == CSM_FENWATER ? 1u : 0u;
  U32 u32Was = 0;
  const bool bChanged = H_KEY_bFetch(KEY_IPCS, &u32Was) == FALSE || u32Was != u32Ipcs;
  H_KEY_vSetAt(KEY_IPCS, u32Ipcs, P_NORMAL);
  // The log tells which charts the chart pane draws, once per change.
  if (bChanged) log_me("chart source IPCS %u: %s", u32Ipcs, u32Ipcs == 1 ? "lake-chart card" : "vendor charts");
}

// "/mnt/mmc<slot>/" + the kind's directory under the host root; FALSE for a
// slot above 1, a kind outside the table or a path that does not fit.
bool bDirectory(U32 nDevice, U32 u32Kind, char (&acOut)[DIRECTORY_SIZE]) {
  if (nDevice >= U_CHART_GENERIC_SLOTS || u32Kind >= MAX_PLOTSMITH_DIR) return false;
  char* pcRoot = U_FILE_psCreateDeviceName("mmc", nDevice);
  if (pcRoot == nullptr) return false;
  const int n = std::snprintf(acOut, sizeof acOut, "%s%s", pcRoot, Plotsmith_Folders[u32Kind].Plotsmith_Dir);
  H_MEMORY_vFree(pcRoot);
  return n > 0 && static_cast<size_t>(n) < sizeof acOut;
}

bool bValidFolder(U32 nDevice, U32 u32Kind) {
  char acDir[DIRECTORY_SIZE];
  char acSetup[DIRECTORY_SIZE + sizeof SETUP_FILE];
  if (!bDirectory(nDevice, u32Kind, acDir)) return false;
  std::snprintf(acSetup, sizeof acSetup, "%s%s", acDir, SETUP_FILE);
  FILE* pFile = db_fopen(acSetup, "rb");
  if (pFile == nullptr) return false;
  db_fclose(pFile);
  return true;
}

void vSetPath(U32 nDevice, U32 u32Kind) {
  std::memset(s_ChartPath, 0, sizeof s_ChartPath);
  std::snprintf(s_ChartPath, sizeof s_ChartPath, "%u%s", nDevice, Plotsmith_Folders[u32Kind].Path_ID);
}

// A contour colour value as the engine's bytes, the most significant first.
void vColourBytes(U32 u32Colour, U8 au8[4]) {
  for (int i = 0; i < 4; ++i) au8[i] = static_cast<U8>(u32Colour >> (24 - 8 * i));
}

bool bOpen() { return s_ChartInstanceType == CSM_FENWATER && s_ChartInstance_Fenwater.pFenwaterInstance != nullptr; }

// Gives the engine its heap back and forgets the instance; lock held.
void vDropInstance() {
  CHART_INSTANCE& c = s_ChartInstance_Fenwater;
  if (c.hChartInfoEnum != nullptr) ClEndEnumObjectsText(c.hChartInfoEnum);
  if (c.pFenwaterInstance != nullptr) ClDestroyInstance(c.pFenwaterInstance);
  void* pv = nullptr;
  (void)ClReleaseHeap(&pv);
  if (c.pcChartInfoBuf != nullptr) H_MEMORY_vFree(c.pcChartInfoBuf);
  c = CHART_INSTANCE{};
  s_u32MapX = 0;
  s_u32MapY = 0;
}

// The engine heap and image for a size, from the chart-task memory unless
// those held since its last reset are large enough.
bool bTakeBuffers(U32 u32Heap, U32 u32Pixels) {
  if (s_u32MemoryGeneration != T_CHART_u32ChartMemoryGeneration()) {
    s_pucHeap = nullptr;
    s_pucBitmap = nullptr;
    s_u32HeapBytes = 0;
    s_u32BitmapBytes = 0;
    s_u32MemoryGeneration = T_CHART_u32ChartMemoryGeneration();
  }
  if (s_u32HeapBytes < u32Heap) {
    s_pucHeap = static_cast<U8*>(T_CHART_pvMalloc(u32Heap));
    s_u32HeapBytes = s_pucHeap != nullptr ? u32Heap : 0;
  }
  if (s_u32BitmapBytes < u32Pixels) {
    s_pucBitmap = static_cast<U8*>(T_CHART_pvMalloc(u32Pixels));
    s_u32BitmapBytes = s_pucBitmap != nullptr ? u32Pixels : 0;
  }
  return s_pucHeap != nullptr && s_pucBitmap != nullptr;
}

// The engine scale B of a position for the cursor's scale ICPM; FALSE
// without ICPM.
bool bPickScale(double dLat, double dLon, double* pdScale) {
  U32 u32Icpm = 0;
  if (!H_DATABASE_bFetchU32(KEY_ICPM, &u32Icpm) || u32Icpm == 0) return false;
  const POSITION pos{dLat, dLon};
  POINT pt{};
  (void)nv_DegrToMeter(&pos, &pt);
  const U16 u16Scaling = U_NAV_u16ScalingMMPerKm(pt.y);
  if (u16Scaling == 0) return false;
  *pdScale = 1024.0 / u16Scaling * 1048576.0 / u32Icpm;
  return true;
}

S32 s32DepthSetting(FOURCHARID id, bool bMetric) {
  float f = 0.0f;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchFloat(id, &f, &bValid) || !bValid) return 0;
  if (bMetric) return static_cast<S32>(f * 4.0f);
  return static_cast<S32>(std::lround(dConvertFromInternal(f, D_DEPTH, U_FEET)));
}

U32 u32Stored(FOURCHARID id, U32 u32IfUnset) {
  U32 u = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, &u, &bValid) && bValid ? u : u32IfUnset;
}

bool bRetail() {
  U32 u32State = 0;
  BOOLEAN bValid = FALSE, bPos = FALSE, bPosValid = FALSE;
  return H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bValid) && bValid &&
         u32State == static_cast<U32>(STATE_POINT_OF_SALE) && H_DATABASE_bFetchBoolean(KEY_IPCG, &bPos, &bPosValid) &&
         bPosValid && bPos != FALSE;
}

ERRORCODE eSendRetailPicture(BITMAP* pBitmap) {
  U32 u32Mailbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TMMC, &u32Mailbox, &bValid) || !bValid) return U_CHART_GENERIC_NOT_RENDERED;
  auto* pMsg = static_cast<MSG_LOAD_FENWATER_IMAGE*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_LOAD_FENWATER_IMAGE)));
  if (pMsg == nullptr) return U_CHART_GENERIC_NOT_RENDERED;
  *pMsg = MSG_LOAD_FENWATER_IMAGE{};
  pMsg->header.Cmd = CMD_ID_LOAD_FENWATER_IMAGE;
  pMsg->pBitmap = pBitmap;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, 3, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
  return NV_OK;
}

// The request of a view, as far as it depends on the view alone.
void vFillRequest(const NAV_VIEW_INFO* pNVI, ClRenderChartParams* pReq) {
  POSITION pos{};
  (void)nv_MeterToDegr(&pNVI->ptOffsetCenterMM, &pos);
  pReq->dblLatitude = pos.lat;
  pReq->dblLongitude = pos.lon;
  pReq->dblScale = U_CHART_GENERIC_dEngineScale(pNVI->ptOffsetCenterMM.y, pNVI->nPixelsPerMMM);
}

// One field of the text from *ppc, cut at tabs, line feeds and a carriage
// return; *ppc moves past it (null at the end of the text). Null when the
// text holds no further field.
char* pcNextField(char** ppc) {
  char* pc = *ppc;
  while (pc != nullptr && (*pc == '\t' || *pc == '\n')) ++pc;
  if (pc == nullptr || *pc == '\0') {
    *ppc = nullptr;
    return nullptr;
  }
  char* pcEnd = pc + std::strcspn(pc, "\t\n");
  *ppc = *pcEnd != '\0' ? pcEnd + 1 : nullptr;
  *pcEnd = '\0';
  pc[std::strcspn(pc, "\r")] = '\0';
  return pc;
}

void vTestReset() {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  if (s_ChartInstanceType == CSM_FENWATER) vDropInstance();
  s_ChartInstanceType = CSM_NORMAL;
  std::memset(s_ChartPath, 0, sizeof s_ChartPath);
  std::memset(s_PlotsmithFolders, 0, sizeof s_PlotsmithFolders);
  std::memset(s_aacCardName, 0, sizeof s_aacCardName);
  s_dScaleAdjustment = 1.0;
}
// Before the engine forgets its own state.
TEST_RESET(TEST_RESET_LAKECHART - 50, vTestReset);

}  // namespace

// ---- card and folders ----

BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 nDevice, U32 PlotsmithIndex) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  return bValidFolder(nDevice, PlotsmithIndex) ? TRUE : FALSE;
}

U32 U_CHART_GENERIC_vScanPlotsmithFolders(U32 nDevice) {
  if (nDevice >= U_CHART_GENERIC_SLOTS) return 0;
  PLOTSMITH_FOLDER_INFO sFound{};
  U32 u32Count = 0;
  for (U32 u32Row = 0; u32Row < MAX_PLOTSMITH_DIR; ++u32Row) {
    if (u32Row == PLOTSMITH_SAT_LAND || u32Row == PLOTSMITH_SAT_CONTOUR) continue;
    if (bValidFolder(nDevice, u32Row)) sFound.u32FolderArray[u32Count++] = u32Row;
  }
  sFound.u32TotalFolders = u32Count == 1 ? 0 : u32Count;
  s_PlotsmithFolders[nDevice] = sFound;
  return sFound.u32TotalFolders;
}

PLOTSMITH_FOLDER_INFO U_CHART_GENERIC_sFolderInfo(U32 nDevice) {
  return nDevice < U_CHART_GENERIC_SLOTS ? s_PlotsmithFolders[nDevice] : PLOTSMITH_FOLDER_INFO{};
}

BOOLEAN U_CHART_GENERIC_bIsFolderOnCard(U32 u32NumFolders, U32 u32DeviceNumber, U32 Index) {
  if (Index == PLOTSMITH_SAT_LAND || Index == PLOTSMITH_SAT_CONTOUR || u32NumFolders == 0 ||
      u32DeviceNumber >= U_CHART_GENERIC_SLOTS) {
    return FALSE;
  }
  const PLOTSMITH_FOLDER_INFO& f = s_PlotsmithFolders[u32DeviceNumber];
  for (U32 i = 0; i < u32NumFolders && i < MAX_PLOTSMITH_DIR; ++i) {
    if (f.u32FolderArray[i] == Index) return TRUE;
  }
  return FALSE;
}

void U_CHART_GENERIC_vGetFolderPathID(U32 idx, char* PlotsmithFolderName) {
  std::strcpy(PlotsmithFolderName, idx < MAX_PLOTSMITH_DIR ? Plotsmith_Folders[idx].Path_ID : "");
}

const char* U_CHART_GENERIC_pcFolderDirectory(U32 idx) {
  return idx < MAX_PLOTSMITH_DIR ? Plotsmith_Folders[idx].Plotsmith_Dir : nullptr;
}

void U_CHART_GENERIC_vGetDeviceAndFolderPath(const char* PathString, U32* Device, U32* index) {
  if (PathString[0] == '\0') {
    *Device = static_cast<U32>(s_ChartPath[0] - '0');
    *index = PLOTSMITH_BASE;
    return;
  }
  *Device = static_cast<U32>(PathString[0] - '0');
  if (PathString[1] == '\0') {
    *index = PLOTSMITH_BASE;
    return;
  }
  for (U32 u32Row = 0; u32Row < MAX_PLOTSMITH_DIR; ++u32Row) {
    if (std::strcmp(PathString + 1, Plotsmith_Folders[u32Row].Path_ID) == 0) {
      *index = u32Row;
      return;
    }
  }
}

void U_CHART_GENERIC_vGetCurrentPathName(char* ChartPathString) {
  std::memcpy(ChartPathString, s_ChartPath, sizeof s_ChartPath);
}

// ---- instance ----

void U_CHART_GENERIC_vChartCardOpen(U32 nDevice, U32 PlotsmithIndex, U32 nMapX, U32 nMapY) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  U_CHART_GENERIC_vChartCardClose();
  char acDir[DIRECTORY_SIZE];
  const U64 u64Pixels = U64{nMapX} * nMapY;
  if (!bDirectory(nDevice, PlotsmithIndex, acDir) || !bValidFolder(nDevice, PlotsmithIndex) || u64Pixels == 0 ||
      u64Pixels > U64{T_CHART_IMAGE_WIDTH} * T_CHART_IMAGE_HEIGHT) {
    vPublishMode(CSM_NORMAL);
    return;
  }
  CHART_INSTANCE& c = s_ChartInstance_Fenwater;
  const U32 u32Pixels = static_cast<U32>(u64Pixels);
  const U32 u32Heap = u32Pixels * 4 + static_cast<U32>(3.0 * u32Pixels + 0.5);
  // Chart-task memory used up: no lake chart, the vendor's charts serve.
  if (!bTakeBuffers(u32Heap, u32Pixels) || !ClSetHeap(s_pucHeap, static_cast<S32>(u32Heap))) {
    log_me("lake chart: no room for the engine's memory");
    vDropInstance();
    vPublishMode(CSM_NORMAL);
    return;
  }
  c.pucFenwaterHeap = s_pucHeap;
  c.nFenwaterHeapSize = u32Heap;
  vSetPath(nDevice, PlotsmithIndex);
  c.pFenwaterInstance = ClCreateInstance(acDir, nullptr);
  if (c.pFenwaterInstance == nullptr) {
    vDropInstance();
    vPublishMode(CSM_NORMAL);
    return;
  }
  (void)ClGetChartPalette(c.pFenwaterInstance, &c.pFenwaterPalette);
  s_u32MapX = nMapX;
  s_u32MapY = nMapY;
  c.clBitmap = ClBitmap{static_cast<S32>(nMapX), static_cast<S32>(nMapY), s_pucBitmap};
  c.hChartInfoEnum = nullptr;
  c.pcChartInfoBufPtr = nullptr;
  c.nChartInfoBufLen = TEXT_LENGTH;
  if (c.pcChartInfoBuf == nullptr) c.pcChartInfoBuf = static_cast<char*>(H_MEMORY_pvMallocNoWait(TEXT_BUFFER));
  if (c.pcChartInfoBuf != nullptr) c.pcChartInfoBuf[0] = '\0';
  s_ChartInstanceType = CSM_FENWATER;
  // Lake charts are finer than the vendor's coarsest levels: one level in.
  const bool bLeft = T_NAV_bIsMyChartPlusChartLeftView(UNKNOWN_VIEW, UNKNOWN_SPLIT) != FALSE;
  const FOURCHARID fcidScale = bLeft ? KEY_SNCL.id : KEY_SNCS.id;
  S32 s32Scale = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchS32(fcidScale, &s32Scale, &bValid) && bValid && s32Scale <= 8) {
    (void)H_DATABASE_bUpdateValueS32(fcidScale, s32Scale + 1, P_NORMAL);
  }
  vPublishMode(CSM_FENWATER);
}

void U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(U32 nDevice, U32 PathIdx, U32 nMapX, U32 nMapY) {
  (void)nMapX;
  (void)nMapY;
  char acDir[DIRECTORY_SIZE];
  if (!bDirectory(nDevice, PathIdx, acDir)) return;  // only slots 0 and 1
  // The image lock first, as the renderer and contour following take them;
  // the instance lock too, so no query meets the instance half-repointed.
  L_MUTEX_GUARD guardImage(RES_FNW_CORVANEIMAGE);
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  CHART_INSTANCE& c = s_ChartInstance_Fenwater;
  if (c.pFenwaterInstance == nullptr) return;
  if (c.hChartInfoEnum != nullptr) {
    ClEndEnumObjectsText(c.hChartInfoEnum);
    c.hChartInfoEnum = nullptr;
    c.pcChartInfoBufPtr = nullptr;
  }
  c.pFenwaterInstance = ClCreatePath(c.pFenwaterInstance, acDir, nullptr, 0);
  if (c.pFenwaterInstance == nullptr) {
    // The engine gave the record back: close cleanly rather than keep a
    // handle that no longer exists.
    U_CHART_GENERIC_vChartCardClose();
    return;
  }
  (void)ClGetChartPalette(c.pFenwaterInstance, &c.pFenwaterPalette);
  vSetPath(nDevice, PathIdx);
}

void U_CHART_GENERIC_vChartCardClose() {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  if (s_ChartInstanceType == CSM_NORMAL) return;
  if (s_ChartInstanceType == CSM_FENWATER) vDropInstance();
  vPublishMode(CSM_NORMAL);
}

BOOLEAN U_CHART_GENERIC_bIsChartCardOpen() { return s_ChartInstanceType != CSM_NORMAL ? TRUE : FALSE; }

const char* U_CHART_GENERIC_pcChartCardName(U32 nDevice) {
  if (nDevice >= U_CHART_GENERIC_SLOTS) return nullptr;
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  char* pcName = s_aacCardName[nDevice];
  pcName[0] = '\0';
  char acRoot[DIRECTORY_SIZE];
  if (bValidFolder(nDevice, PLOTSMITH_BASE) && bDirectory(nDevice, PLOTSMITH_BASE, acRoot) &&
      !ClChartCardName(acRoot, pcName, 11)) {
    pcName[0] = '\0';
  }
  return pcName;
}

// ---- rendering and scale ----

double U_CHART_GENERIC_dEngineScale(S32 s32CentreY, S32 nPixelsPerMMM) {
  const U16 u16Scaling = U_NAV_u16ScalingMMPerKm(s32CentreY);
  if (u16Scaling == 0 || nPixelsPerMMM <= 0) return 0.0;
  return 1024.0 / u16Scaling * 1048576.0 / nPixelsPerMMM;
}

ERRORCODE U_CHART_GENERIC_vRenderChart(NAV_VIEW_INFO* pNVI) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  if (bRetail()) return eSendRetailPicture(pNVI->pBitmap);
  if (s_ChartInstanceType != CSM_FENWATER) return U_CHART_GENERIC_NOT_RENDERED;
  CHART_INSTANCE& c = s_ChartInstance_Fenwater;
  if (c.pFenwaterInstance == nullptr) return NV_OK;
  const BITMAP* pBitmap = pNVI->pBitmap;
  if (pBitmap == nullptr || c.pFenwaterPalette == nullptr) return U_CHART_GENERIC_NOT_RENDERED;
  // The engine writes width x height bytes: never more than the image held.
  c.clBitmap.iWidth = std::min<S32>(pBitmap->pixels_wide, static_cast<S32>(s_u32MapX));
  c.clBitmap.iHeight = std::min<S32>(pBitmap->pixels_high, static_cast<S32>(s_u32MapY));
  if (c.clBitmap.iWidth <= 0 || c.clBitmap.iHeight <= 0) return U_CHART_GENERIC_NOT_RENDERED;
  ClRenderChartParams req{};
  vFillRequest(pNVI, &req);
  const U32 u32Orientation = u32Stored(KEY_SCOR.id, 0);
  if (pNVI->nChartRotation != 0 || u32Orientation == 2) {
    req.bIsNorthUp = FALSE;
    req.iHeadingRotation = pNVI->nChartRotation;
  } else {
    req.bIsNorthUp = u32Orientation == 0 ? TRUE : FALSE;
    req.iHeadingRotation = 0;
  }
  const bool bMetric = MODEL_bDomesticModel() == FALSE && IsPlotsmithMetric() != FALSE;
  req.iLakeLevelOffset = s32DepthSetting(KEY_SCLO, bMetric);
  req.iHighlightDepth = s32DepthSetting(KEY_SCHD, bMetric);
  req.iHighlightDepthRange = s32DepthSetting(KEY_SCHR, bMetric);
  req.iSafetyDepth = s32DepthSetting(KEY_SCHZ, bMetric);
  req.bShowSafetyDepths = req.iSafetyDepth != 0 ? TRUE : FALSE;
  req.iHighLightFenwaterLakes = 0;
  req.iSeamless = 0;
  req.iWantDepthColors = static_cast<S32>(u32Stored(KEY_SCDC, 4));
  BOOLEAN bContours = TRUE, bValid = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_SCCL.id, &bContours, &bValid) || !bValid) bContours = TRUE;
  req.iWantContourLines = bContours != FALSE ? 1 : 0;
  const S32 s32Result =
      ClRenderChart(c.pFenwaterInstance, &req, &c.clBitmap, U_CHART_GENERIC_bAbortCallBack_Fenwater, nullptr);
  if (s32Result != clError_Success) {
    if (s32Result == clError_ChartRenderAbort) (void)T_CHART_bCheckpointDetailed();
    return U_CHART_GENERIC_NOT_RENDERED;
  }
  const ClPalette& pal = *c.pFenwaterPalette;
  for (S32 y = 0; y < c.clBitmap.iHeight; ++y) {
    const U8* pRow = c.clBitmap.pData + static_cast<size_t>(y) * static_cast<size_t>(c.clBitmap.iWidth);
    for (S32 x = 0; x < c.clBitmap.iWidth; ++x) {
      const ClColor& rgb = pal.colors[pRow[x]];
      const COLOR col = static_cast<COLOR>(((rgb.ucRed >> 3) << 11) | ((rgb.ucGreen >> 2) << 5) | (rgb.ucBlue >> 3));
      G_PIXEL_vPut(pBitmap, x, y, col);
    }
  }
  return NV_OK;
}

S32 U_CHART_GENERIC_bAbortCallBack_Fenwater(ClInstance*, void*) {
  return T_CHART_bAbortDetailedRender() != FALSE ? TRUE : FALSE;
}

double U_CHART_GENERIC_fScaleAdjustment(const NAV_VIEW_INFO* pNVI) {
  if (s_ChartInstanceType == CSM_NORMAL) {
    s_dScaleAdjustment = 1.0;
    return s_dScaleAdjustment;
  }
  if (pNVI == nullptr) return s_dScaleAdjustment;
  const double dScale = U_CHART_GENERIC_dEngineScale(pNVI->ptOffsetCenterMM.y, pNVI->nPixelsPerMMM);
  const double dClosest = ClAdjustToClosestScale(dScale);
  if (dScale > 0.0 && dClosest > 0.0) s_dScaleAdjustment = dScale / dClosest;
  return s_dScaleAdjustment;
}

// ---- lake list ----

S32 U_CHART_GENERIC_nLakeListGetNumberOfRecords() {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  return bOpen() ? ClLakeListGetNumberOfRecords(s_ChartInstance_Fenwater.pFenwaterInstance) : 0;
}

BOOLEAN U_CHART_GENERIC_bLakeListIsRecordValid(U32 nIndex) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  return bOpen() && ClLakeListIsRecordValid(s_ChartInstance_Fenwater.pFenwaterInstance, static_cast<S32>(nIndex))
             ? TRUE
             : FALSE;
}

const char* U_CHART_GENERIC_pcLakeListGetName(U32 nIndex) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  const char* pc =
      bOpen() ? ClLakeListGetLakeName(s_ChartInstance_Fenwater.pFenwaterInstance, static_cast<S32>(nIndex)) : nullptr;
  if (pc == nullptr) return nullptr;
  // A copy: the engine's list goes when another task repoints the instance.
  std::snprintf(s_acLakeName, sizeof s_acLakeName, "%s", pc);
  return s_acLakeName;
}

double U_CHART_GENERIC_fLakeListGetLatitude(U32 nIndex) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  return bOpen() ? ClLakeListGetLatitude(s_ChartInstance_Fenwater.pFenwaterInstance, static_cast<S32>(nIndex)) : 0.0;
}

double U_CHART_GENERIC_fLakeListGetLongitude(U32 nIndex) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  return bOpen() ? ClLakeListGetLongitude(s_ChartInstance_Fenwater.pFenwaterInstance, static_cast<S32>(nIndex)) : 0.0;
}

BOOLEAN U_CHART_GENERIC_bLakeListIsHiDef(U32 nIndex) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  return bOpen() && ClLakeListIsHiDef(s_ChartInstance_Fenwater.pFenwaterInstance, static_cast<S32>(nIndex)) ? TRUE
                                                                                                            : FALSE;
}

const char* U_CHART_GENERIC_pcLakeListGetHiDefCode() {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  if (!bOpen()) return nullptr;
  const char* pc = ClLakeListGetHiDefCode();
  std::snprintf(s_acHiDef, sizeof s_acHiDef, "%s", pc != nullptr ? pc : "");
  return s_acHiDef;
}

const char* U_CHART_GENERIC_pcLakeListGetInfo1(U32 nIndex) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  s_acInfo1[0] = '\0';
  if (!bOpen()) return s_acInfo1;
  ClInstanceHandle h = s_ChartInstance_Fenwater.pFenwaterInstance;
  const S32 n = static_cast<S32>(nIndex);
  const char* pcCounty = ClLakeListGetCountyName(h, n);
  if (pcCounty == nullptr || pcCounty[0] == '\0') return s_acInfo1;
  if (ClLakeListGetAcres(h, n) > 0.0) {
    std::snprintf(s_acInfo1, sizeof s_acInfo1, "%s County", pcCounty);
  } else {
    std::snprintf(s_acInfo1, sizeof s_acInfo1, "%s", pcCounty);
  }
  return s_acInfo1;
}

const char* U_CHART_GENERIC_pcLakeListGetInfo2(U32 nIndex) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  s_acInfo2[0] = '\0';
  if (!bOpen()) return s_acInfo2;
  ClInstanceHandle h = s_ChartInstance_Fenwater.pFenwaterInstance;
  const S32 n = static_cast<S32>(nIndex);
  const double dAcres = ClLakeListGetAcres(h, n);
  if (!(dAcres > 0.0)) return s_acInfo2;
  const char* pcType = ClLakeListGetType(h, n);
  if (ClLakeListIsHiDef(h, n) && pcType != nullptr && pcType[0] != '\0') {
    std::snprintf(s_acInfo2, sizeof s_acInfo2, "%s, %.0f Acres", pcType, dAcres);
  } else {
    std::snprintf(s_acInfo2, sizeof s_acInfo2, "%.0f Acres", dAcres);
  }
  return s_acInfo2;
}

S32 U_CHART_GENERIC_s32LakeChartScale(double dWidthMetres, double dHeightMetres) {
  const double m = std::max(dWidthMetres * 0.00125, dHeightMetres * 0.0020833333333333333);
  const double dV = m * 565.6;
  const U32 v = dV > 0.0 && dV < 4294967295.0 ? static_cast<U32>(dV) : (dV >= 4294967295.0 ? 0xFFFFFFFFu : 0u);
  S32 s32Log = 0;
  for (U32 u = v; u > 1; u >>= 1) ++s32Log;
  return std::clamp(s32Log + 4, 8, 31);
}

S32 U_CHART_GENERIC_fLakeListGetChartScale(U32 nIndex) {
  double dWidth = 0.0, dHeight = 0.0;
  {
    L_MUTEX_GUARD guard(RES_CHART_GENERIC);
    if (bOpen()) {
      dWidth = ClLakeListGetWidthInMeters(s_ChartInstance_Fenwater.pFenwaterInstance, static_cast<S32>(nIndex));
      dHeight = ClLakeListGetHeightInMeters(s_ChartInstance_Fenwater.pFenwaterInstance, static_cast<S32>(nIndex));
    }
  }
  return U_CHART_GENERIC_s32LakeChartScale(dWidth, dHeight);
}

// ---- object texts ----

BOOLEAN U_CHART_GENERIC_bEnumChartInfoBegin(double fLatitude, double fLongitude) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  if (!bOpen()) return FALSE;
  CHART_INSTANCE& c = s_ChartInstance_Fenwater;
  if (c.hChartInfoEnum != nullptr) ClEndEnumObjectsText(c.hChartInfoEnum);
  c.hChartInfoEnum = nullptr;
  c.pcChartInfoBufPtr = nullptr;
  double dScale = NO_ICPM_RADIUS / PICK_PIXELS;
  const double dRadius = bPickScale(fLatitude, fLongitude, &dScale) ? PICK_PIXELS * dScale : NO_ICPM_RADIUS;
  return ClBeginEnumObjectsText(c.pFenwaterInstance, fLatitude, fLongitude, dRadius, dScale, &c.hChartInfoEnum)
             ? TRUE
             : FALSE;
}

const char* U_CHART_GENERIC_pcEnumChartInfoNext() {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  CHART_INSTANCE& c = s_ChartInstance_Fenwater;
  if (!bOpen() || c.hChartInfoEnum == nullptr || c.pcChartInfoBuf == nullptr) return nullptr;
  if (c.pcChartInfoBufPtr != nullptr) {
    if (char* pc = pcNextField(&c.pcChartInfoBufPtr)) return pc;
  }
  // The current text is used up: the next one, and its first field.
  if (!ClEnumNextObjectText(c.hChartInfoEnum, c.pcChartInfoBuf, static_cast<S32>(c.nChartInfoBufLen))) {
    return nullptr;
  }
  c.pcChartInfoBuf[TEXT_LENGTH - 1] = '\0';
  c.pcChartInfoBufPtr = c.pcChartInfoBuf;
  return pcNextField(&c.pcChartInfoBufPtr);
}

void U_CHART_GENERIC_pcEnumChartInfoEnd() {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  CHART_INSTANCE& c = s_ChartInstance_Fenwater;
  if (c.hChartInfoEnum != nullptr) ClEndEnumObjectsText(c.hChartInfoEnum);
  c.hChartInfoEnum = nullptr;
  c.pcChartInfoBufPtr = nullptr;
}

// ---- contour following ----

void* U_CHART_GENERIC_vFnwPilotInit(double fLatitude, double fLongitude, S32 maxTrackPoints, float trackPointSpacing,
                                    char* pickText, S32* pnPickDepth, S32* pnazimuthFromStart, S32* pndeeperFlag,
                                    S32* pnuserPicked) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  if (!bOpen()) return nullptr;
  double dScale = 0.0;
  const double dRadius = bPickScale(fLatitude, fLongitude, &dScale) ? PICK_PIXELS * dScale : NO_ICPM_RADIUS;
  return ClFnwPilotInit(s_ChartInstance_Fenwater.pFenwaterInstance, fLatitude, fLongitude, dRadius, maxTrackPoints,
                        trackPointSpacing, pickText, pnPickDepth, pnazimuthFromStart, pndeeperFlag, pnuserPicked);
}

void* U_CHART_GENERIC_pvFtcRequestTrack(void* pRequest, S32 nCommand, double dLongitude, double dLatitude,
                                        double dOffsetMetres, S32 nKnotWindow, S32 nSmoothing, BOOLEAN bDepths) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  FTC_TRACK_OPTIONS o{};
  o.dLatitude = dLatitude;
  o.dOffset = dOffsetMetres;
  o.s32KnotWindow = nKnotWindow;
  o.s32Smoothing = nSmoothing;
  o.bDepths = bDepths ? TRUE : FALSE;
  return FnwPivoraRequestTrack(static_cast<FtcRequest*>(pRequest), nCommand, dLongitude, o);
}

S32 U_CHART_GENERIC_nFtcTrack(void* pRequest, POINT* apt, S32 nMax) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  S32 n = 0;
  const FNW_POINT* p = GetFTCTrack(static_cast<FtcRequest*>(pRequest), &n);
  n = p != nullptr && apt != nullptr ? std::clamp(n, 0, std::max(nMax, 0)) : 0;
  for (S32 i = 0; i < n; ++i) apt[i] = POINT{p[i].x, p[i].y};
  return n;
}

S32 U_CHART_GENERIC_nFtcTrackDepths(void* pRequest, S32* anDepths, S32 nMax) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  S32 n = 0;
  const S32* p = GetFTCTrackDepths(static_cast<FtcRequest*>(pRequest), &n);
  n = p != nullptr && anDepths != nullptr ? std::clamp(n, 0, std::max(nMax, 0)) : 0;
  std::copy_n(p, n, anDepths);
  return n;
}

void U_CHART_GENERIC_vFtcClear(void* pRequest) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  FnwPivoraClear(static_cast<FtcRequest*>(pRequest));
}

void U_CHART_GENERIC_vFtcShowWays(void* pRequest, U32 u32Colour1, U32 u32Colour2, S32 nWide, S32 nDashed) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  U8 a1[4], a2[4];
  vColourBytes(u32Colour1, a1);
  vColourBytes(u32Colour2, a2);
  (void)FnwPivoraEnableSelectionImage(static_cast<FtcRequest*>(pRequest), a1, a2, nWide != 0 ? TRUE : FALSE,
                                      nDashed != 0 ? TRUE : FALSE);
}

void U_CHART_GENERIC_vFtcHighlight(void* pRequest, U32 u32Colour, S32 nWide) {
  L_MUTEX_GUARD guard(RES_CHART_GENERIC);
  U8 a[4];
  vColourBytes(u32Colour, a);
  FnwPivoraEnableSelectedContourHighlight(static_cast<FtcRequest*>(pRequest), a, nWide != 0 ? TRUE : FALSE);
}

// ---- retail display ----

void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode) {
  U32 u32State = 0;
  BOOLEAN bValid = FALSE;
  const bool bStore = H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bValid) && bValid &&
                      u32State == static_cast<U32>(STATE_POINT_OF_SALE);
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_IPCG.id, bStore && bPOSMode ? TRUE : FALSE, P_NORMAL, D_UNKNOWN,
                                            nullptr, DB_NEVER_TIMES_OUT);
}

BOOLEAN U_CHART_GENERIC_bIsPOSMode() { return bRetail() ? TRUE : FALSE; }
