// Chart card set-up: engine choice and the per-chart set-up.
#include "chart/t_chart_setup.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/t_chart_image.h"
#include "chart/t_nav_chart_standin.h"
#include "chart/u_chart_cache.h"
#include "chartlib/ch2_text.h"
#include "generated/g_language.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_cursor_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 MAP_X = 1024;
constexpr U32 MAP_Y = 768;
constexpr U32 LEFT_OUT_MAX = T_CHART_SETUP_MAX_PASSES - 1;
constexpr U32 PORT_LANGUAGE_DEFAULT = 1;
constexpr U32 STATUS_OWN_TABLE = 2;
constexpr U32 STATUS_LINKED_FILE = 3;

struct LANGUAGE_ROW {
  U32 eLanguage;
  const char* pcCode;
  U32 u32Port;
};
constexpr LANGUAGE_ROW s_aLanguages[] = {
    {LANGUAGE_DANISH, "DA", 1},    {LANGUAGE_DUTCH, "NL", 1},     {LANGUAGE_FINNISH, "FI", 1},
    {LANGUAGE_FRENCH, "FR", 3},    {LANGUAGE_GERMAN, "DE", 4},    {LANGUAGE_GREEK, "EL", 1},
    {LANGUAGE_HUNGARIAN, "HU", 1}, {LANGUAGE_ITALIAN, "IT", 2},   {LANGUAGE_NORWEGIAN, "NO", 1},
    {LANGUAGE_POLISH, "PL", 1},    {LANGUAGE_PORTUGUESE, "PT", 1}, {LANGUAGE_SPANISH, "ES", 5},
    {LANGUAGE_SWEDISH, "SV", 1},   {LANGUAGE_CZECH, "CS", 1},
};

// A chart left out after read errors: its card slot (-1 internal storage) and file name.
struct LEFT_OUT {
  S32 s32Device;
  char acName[256];
};

T_CHART_SETUP_TABLES s_Tables{};
std::atomic<bool> s_bChartsAvailable{false};
S32 s_nActiveFenwaterDevice = -1;
char sBase_PlotsmithPath[U_CHART_GENERIC_PATH_SIZE] = {};
char sBase_PlotsmithPathR[U_CHART_GENERIC_PATH_SIZE] = {};
LEFT_OUT s_aLeftOut[LEFT_OUT_MAX] = {};
U32 s_u32LeftOut = 0;
void (*s_pfRestartHook)() = nullptr;

void vSetU32(FOURCHARID id, U32 u32) { (void)H_DATABASE_bUpdateValueU32(id, u32, P_NORMAL); }

U32 u32Read(FOURCHARID id, U32 u32IfUnset) {
  U32 u = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, &u, &bValid) && bValid ? u : u32IfUnset;
}

bool bInserted(U32 u32Slot) {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(u32Slot == 0 ? KEY_CSD0 : KEY_CSD1, &b) && b != FALSE;
}

void vOpenBase(U32 u32Slot) { U_CHART_GENERIC_vChartCardOpen(u32Slot, PLOTSMITH_BASE, MAP_X, MAP_Y); }

void vCloseLake() {
  U_CHART_GENERIC_vChartCardClose();
  vSetU32(KEY_CCAO, 0);
  vSetU32(KEY_CARO, 0);
}

// Opens the slot named by the base path text, on its base folder.
void vOpenBasePath() {
  U32 u32Device = 0, u32Kind = PLOTSMITH_BASE;
  U_CHART_GENERIC_vGetDeviceAndFolderPath(sBase_PlotsmithPath, &u32Device, &u32Kind);
  vOpenBase(u32Device < U_CHART_GENERIC_SLOTS ? u32Device : 0);
}

struct CARDS {
  bool V[2];  // the base folder holds lake charts
  bool F[2];  // custom-map folders
  bool I[2];  // the slot is filled
};

void vSecondChoice(const CARDS& c) {
  if (c.F[0] && c.V[1]) {
    vOpenBasePath();
  } else if (c.V[0]) {
    vOpenBase(0);
    T_CHART_vResetPlotsmithDB(0, FALSE);
  } else if (c.V[1]) {
    vOpenBase(1);
    T_CHART_vResetPlotsmithDB(1, FALSE);
  } else {
    vCloseLake();
  }
}

void vPreferBasePath(const CARDS& c) {
  if (c.V[0]) {
    vOpenBasePath();
  } else {
    vSecondChoice(c);
  }
}

void vByFilledSlots(const CARDS& c) {
  if (c.I[0] && (c.F[1] || c.V[1])) {
    vOpenBase(1);
  } else if (c.I[1] && (c.F[0] || c.V[0])) {
    vOpenBase(0);
  } else if (c.F[0] || c.F[1]) {
    const U32 u32Slot = c.F[0] ? 0 : 1;
    vOpenBase(u32Slot);
    T_CHART_vResetPlotsmithDB(u32Slot, FALSE);
    T_CHART_vResetPlotsmithDB(u32Slot, TRUE);
  } else if (c.V[0] || c.V[1]) {
    const U32 u32Slot = c.V[0] ? 0 : 1;
    vOpenBase(u32Slot);
    T_CHART_vResetPlotsmithDB(u32Slot, FALSE);
  } else {
    vCloseLake();
  }
}

void vChooseEngine(BOOLEAN bExpress) {
  s_nActiveFenwaterDevice = -1;
  if (bExpress) {
    const U32 u32Right = u32Read(KEY_CACR, 0xFFFFFFFFu);
    if (u32Right <= 1) {
      T_CHART_vLoadLeftOrRightCard(u32Right, PLOTSMITH_BASE, TRUE);
    } else {
      U_CHART_GENERIC_vChartCardClose();
    }
    return;
  }
  const U32 u32Select = u32Read(KEY_SCSL, CHART_SELECT_AUTO);
  if (u32Select == CHART_SELECT_BOTTOMCHART || u32Select == CHART_SELECT_TOPCHART) {
    T_CHART_vLoadLeftOrRightCard(u32Select == CHART_SELECT_BOTTOMCHART ? 0 : 1, PLOTSMITH_BASE, FALSE);
    return;
  }
  if (u32Select != CHART_SELECT_AUTO) {
    U_CHART_GENERIC_vChartCardClose();  // the vendor's charts serve
    return;
  }
  CARDS c{};
  for (U32 u32Slot = 0; u32Slot < 2; ++u32Slot) {
    c.V[u32Slot] = U_CHART_GENERIC_bIsChartCardValid(u32Slot, PLOTSMITH_BASE) != FALSE;
    c.F[u32Slot] = U_CHART_GENERIC_sFolderInfo(u32Slot).u32TotalFolders > 0;
    c.I[u32Slot] = bInserted(u32Slot);
  }
  if ((c.V[0] && c.V[1]) || (c.F[0] && c.V[1])) {
    if (c.F[1]) {
      vPreferBasePath(c);
    } else {
      vSecondChoice(c);
    }
  } else if (c.V[0] && c.F[1]) {
    vPreferBasePath(c);
  } else {
    vByFilledSlots(c);
  }
}

void vClearTables() {
  s_Tables.nNumCharts = 0;
  for (S32 k = 0; k < T_CHART_READB_LIST_SIZE; ++k) {
    s_Tables.aChartList[k] = CHARTCONFIG2{-1, FALSE, CHART_SELECT_AUTO};
    s_Tables.apMapDirectory[k] = nullptr;
    s_Tables.apResourceContext[k] = nullptr;
    s_Tables.apnBestChartScale[k] = nullptr;
    s_Tables.apBluePagesTable[k] = nullptr;
    s_Tables.apBluePagesTable2[k] = nullptr;
    s_Tables.abChartDeviceIsRemovable[k] = FALSE;
    s_Tables.aeChartSelectFileType[k] = CHART_SELECT_AUTO;
    s_Tables.anEntryOfSlot[k] = -1;
  }
}

bool bLeftOut(S32 s32ChartId) {
  char acName[256];
  if (!U_CHART_CACHE_bGetChartFilename(s32ChartId, acName)) return false;
  const S32 s32Device = U_CHART_CACHE_s32GetChartDevice(s32ChartId);
  for (U32 i = 0; i < s_u32LeftOut; ++i) {
    if (s_aLeftOut[i].s32Device == s32Device && std::strcmp(s_aLeftOut[i].acName, acName) == 0) return true;
  }
  return false;
}

void vLeaveOut(S32 s32ChartId) {
  if (s_u32LeftOut >= LEFT_OUT_MAX || s32ChartId < 0) return;
  LEFT_OUT& l = s_aLeftOut[s_u32LeftOut];
  if (!U_CHART_CACHE_bGetChartFilename(s32ChartId, l.acName)) return;
  l.s32Device = U_CHART_CACHE_s32GetChartDevice(s32ChartId);
  ++s_u32LeftOut;
  log_me("chart set-up: %s left out after a read error", l.acName);
}

BPTABLE* pPortTable(U32 u32Status, U32 u32Address, S32 s32ChartId, U32 u32Language) {
  auto* p = static_cast<BPTABLE*>(T_CHART_pvMalloc(sizeof(BPTABLE)));
  if (p == nullptr) return nullptr;
  bp_ResetBPTable(p);
  bp_SetBluePagesStatus(p, u32Status, u32Address);
  (void)bp_ReadBPTableAddr(p, s32ChartId);
  if (bp_SetLanguage(p, u32Language) != NV_OK) (void)bp_SetLanguage(p, PORT_LANGUAGE_DEFAULT);
  return p;
}

RESOURCECONTEXT2* pResources(S32 s32ChartId, U32 u32Language) {
  auto* rc = static_cast<RESOURCECONTEXT2*>(T_CHART_pvMalloc(sizeof(RESOURCECONTEXT2)));
  if (rc == nullptr) return nullptr;
  std::memset(rc, 0, sizeof *rc);
  rc->iChartDeviceId = s32ChartId;
  rc->usCurrentlySelectedLanguage = 0;
  SINT nLanguages = 0;
  if (ch2_LoadLanguageDirectory(s32ChartId, rc, &nLanguages) == NV_OK) {
    const char* apcWanted[] = {"LL", T_CHART_pcChartTextCode(u32Language), "EN"};
    for (const char* pc : apcWanted) {
      if (ch2_SetLanguage(reinterpret_cast<const UCHAR*>(pc), rc) == NV_OK) break;
    }
    (void)ch2_LoadTextResourceTable(rc);
  }
  return rc;
}

struct SETUP_PASS {
  U32 u32Language;
  S32 k;  // the entry being set up
};

// Every entry's texts, port tables and best scales; a read error unwinds out
// of it with pass->k naming the entry.
void vSetupEach(void* pv) {
  auto* pPass = static_cast<SETUP_PASS*>(pv);
  const U32 u32Port = T_CHART_u32PortLanguage(pPass->u32Language);
  for (S32 k = 0; k < s_Tables.nNumCharts; ++k) {
    pPass->k = k;
    s_Tables.apResourceContext[k] = nullptr;
    s_Tables.apnBestChartScale[k] = nullptr;
    s_Tables.apBluePagesTable[k] = nullptr;
    s_Tables.apBluePagesTable2[k] = nullptr;
    CHARTCONFIG2& e = s_Tables.aChartList[k];
    if (e.iChartId < 0) continue;
    const S32 id = e.iChartId;
    if (bLeftOut(id)) {
      e.iChartId = -1;
      s_Tables.apMapDirectory[k] = nullptr;
      continue;
    }
    s_Tables.anEntryOfSlot[id] = static_cast<S16>(k);
    // Chart-task memory used up: what does not fit is left out, nothing resets.
    s_Tables.apResourceContext[k] = pResources(id, pPass->u32Language);
    if (U_CHART_CACHE_eGetChartFileType(id) == CHART_FILETYPE_NV2) {
      const S32 s32Linked = U_CHART_CACHE_s32GetBP2ChartId(id);
      if (s32Linked >= 0) s_Tables.apBluePagesTable2[k] = pPortTable(STATUS_LINKED_FILE, 0, s32Linked, u32Port);
      BLUEPAGESCONTEXT2 bp{};
      UINT32 u32Address = 0;
      if (ch2_LoadBluePagesDirectory(id, &bp) == NV_OK && ch2_GetBluePagesAddress(&bp, &u32Address, 1) == NV_OK) {
        s_Tables.apBluePagesTable[k] = pPortTable(STATUS_OWN_TABLE, u32Address, id, u32Port);
      }
    }
    if (const MAPDIRECTORY2* pDir = s_Tables.apMapDirectory[k]) {
      const S32 nMaps = pDir->iNumOfMaps > 0 ? pDir->iNumOfMaps : 0;
      auto* pn = static_cast<S32*>(T_CHART_pvMalloc(static_cast<U32>(sizeof(S32)) * static_cast<U32>(nMaps + 1)));
      if (pn != nullptr) {
        for (S32 j = 0; j < nMaps; ++j) {
          const MAPHEADER2& h = pDir->sMapHeader[j];
          pn[j] = T_CHART_nBestChartScale(h.fMinField, h.sEnvLim.iMaxOvz);
        }
        s_Tables.apnBestChartScale[k] = pn;
      }
    }
    s_Tables.abChartDeviceIsRemovable[id] = e.bDeviceIsRemovable;
    s_Tables.aeChartSelectFileType[id] = e.ucChartSelectFileType;
  }
}

void vScan() {
  s_Tables.nNumCharts = T_CHART_READB_nInitCharts(s_Tables.aChartList, s_Tables.apMapDirectory);
  T_CHART_vCallRegisterChartSelectMenuItem();
  H_KEY_vSetAt(KEY_IPEN, U_CHART_CACHE_bSetupRoduvadeCharts(), P_NORMAL);
}

// Everything a set-up built is dropped: files, tables, the lake chart and
// the chart-task memory.
void vDropEverything() {
  U_CHART_CACHE_vCloseAllChartFiles();
  vClearTables();
  U_CHART_GENERIC_vChartCardClose();
  T_CHART_vResetChartMemory();
}

void vTestReset() {
  s_bChartsAvailable = false;
  s_nActiveFenwaterDevice = -1;
  std::memset(sBase_PlotsmithPath, 0, sizeof sBase_PlotsmithPath);
  std::memset(sBase_PlotsmithPathR, 0, sizeof sBase_PlotsmithPathR);
  s_u32LeftOut = 0;
  s_pfRestartHook = nullptr;
  vClearTables();
}
TEST_RESET(TEST_RESET_UI, vTestReset);

}  // namespace

const T_CHART_SETUP_TABLES& T_CHART_SETUP_sTables() { return s_Tables; }
BOOLEAN T_CHART_bChartsAvailable() { return s_bChartsAvailable ? TRUE : FALSE; }
S32 T_CHART_nActiveFenwaterDevice() { return s_nActiveFenwaterDevice; }
const char* T_CHART_pcBasePlotsmithPath(BOOLEAN bRight) { return bRight ? sBase_PlotsmithPathR : sBase_PlotsmithPath; }
void T_CHART_SETUP_vSetRestartHook(void (*pfHook)()) { s_pfRestartHook = pfHook; }

const char* T_CHART_pcChartTextCode(U32 nLanguage) {
  for (const LANGUAGE_ROW& r : s_aLanguages) {
    if (r.eLanguage == nLanguage) return r.pcCode;
  }
  return "EN";
}

U32 T_CHART_u32PortLanguage(U32 nLanguage) {
  for (const LANGUAGE_ROW& r : s_aLanguages) {
    if (r.eLanguage == nLanguage) return r.u32Port;
  }
  return PORT_LANGUAGE_DEFAULT;
}

S32 T_CHART_nBestChartScale(double dMinField, S32 s32MaxOvz) {
  if (!(dMinField > 0.0)) return s32MaxOvz + 15;
  return static_cast<S32>(std::lrint(std::log(dMinField / 3704.54) / 0.69314718)) + s32MaxOvz + 15;
}

void T_CHART_vReloadCharts(U32 nLanguage, BOOLEAN bExpress) {
  H_KEY_vSetAt(KEY_IPEN, FALSE, P_NORMAL);
  s_bChartsAvailable = false;
  U_CHART_CACHE_vCloseAllChartFiles();
  vClearTables();
  T_NAV_PIVORA_vOnFenwaterCardOpen();
  U_CHART_GENERIC_vChartCardClose();
  T_CHART_vResetChartMemory();
  T_CHART_vSetupCharts(nLanguage, bExpress);
  s_bChartsAvailable = true;
}

void T_CHART_vSetupCharts(U32 nLanguage, BOOLEAN bExpress) {
  s_u32LeftOut = 0;
  for (U32 u32Pass = 0; u32Pass < T_CHART_SETUP_MAX_PASSES; ++u32Pass) {
    vChooseEngine(bExpress);
    vScan();
    if (s_Tables.nNumCharts < 1) break;
    SETUP_PASS pass{nLanguage, -1};
    if (U_CHART_CACHE_bGuarded(vSetupEach, &pass)) break;
    // A read error (a card taken out, a damaged chart): start over from a
    // clean state; a chart whose read fails again is left out next time.
    const S32 s32Failed = pass.k >= 0 ? s_Tables.aChartList[pass.k].iChartId : -1;
    if (s32Failed >= 0 && s_u32LeftOut < LEFT_OUT_MAX) {
      vLeaveOut(s32Failed);
    }
    vDropEverything();
    if (s_pfRestartHook != nullptr) s_pfRestartHook();
  }
  (void)L_SEMA_Signal(SEMA_CHART3D_SETUP);
}

void T_CHART_vLoadLeftOrRightCard(U32 nDevice, U32 PlotsmithIndex, BOOLEAN bExpress) {
  U32 u32Kind = PLOTSMITH_BASE;
  bool bOpened = false;
  if (U_CHART_GENERIC_bIsChartCardValid(nDevice, PLOTSMITH_BASE)) {
    bOpened = true;
  } else if (U_CHART_GENERIC_bIsChartCardValid(nDevice, PlotsmithIndex)) {
    u32Kind = PlotsmithIndex;
    bOpened = true;
  }
  if (bOpened) {
    U_CHART_GENERIC_vChartCardOpen(nDevice, u32Kind, MAP_X, MAP_Y);
    T_CHART_vResetPlotsmithDB(nDevice, bExpress);
  }
  vSetU32(KEY_CCAO, 0);
}

void T_CHART_vResetPlotsmithDB(U32 nDevice, BOOLEAN bExpress) {
  char* pcPath = bExpress ? sBase_PlotsmithPathR : sBase_PlotsmithPath;
  std::memset(pcPath, 0, U_CHART_GENERIC_PATH_SIZE);
  std::snprintf(pcPath, U_CHART_GENERIC_PATH_SIZE, "%u", nDevice);
  if (bExpress) {
    vSetU32(KEY_CACR, nDevice);
    vSetU32(KEY_CARB, nDevice);
  } else {
    vSetU32(KEY_CCAB, nDevice);
  }
  s_nActiveFenwaterDevice = static_cast<S32>(nDevice);
}

void T_CHART_vSwitchDualMMC(SPLIT_WINDOW_TYPE CurrentSide) {
  S32 s32Slot = -1;
  if (CurrentSide == SPLIT_FULL_WINDOW || CurrentSide == SPLIT_RIGHT_WINDOW) {
    const U32 u32Right = u32Read(KEY_CACR, 0xFFFFFFFFu);
    if (u32Right <= 1) s32Slot = static_cast<S32>(u32Right);
  } else if (CurrentSide == SPLIT_LEFT_WINDOW) {
    const U32 u32Select = u32Read(KEY_SCSL, CHART_SELECT_AUTO);
    if (u32Select == CHART_SELECT_AUTO || u32Select == CHART_SELECT_BOTTOMCHART) s32Slot = 0;
    if (u32Select == CHART_SELECT_TOPCHART) s32Slot = 1;
  }
  if (s32Slot >= 0) {
    U_CHART_GENERIC_vChartCardOpen_FenwaterDualMMCPath(static_cast<U32>(s32Slot), PLOTSMITH_BASE, MAP_X, MAP_Y);
  }
  T_NAV_vRegisterLakeList();
}
