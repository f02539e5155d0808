// The vendor scan: card slots, their chart files and internal storage.
#include "chart/t_chart_readb.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "chart/t_chart_image.h"
#include "chart/u_chart_cache.h"
#include "chart/u_chart_generic.h"
#include "chartlib/ch2_mpdir.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/u_file.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 SLOTS = 2;
constexpr char CHART_FOLDER[] = "VUVEDADI/CHARTS/";

// Chart files looked for on internal storage, in this order.
constexpr const char* s_NandChartConfig[] = {
    "TST55F12.nv2", "TST56F12.nv2", "TST54F12.nv2", "TST52F64.nv2", "TST71F12.nv2", "PL022G64.nv2", "world.nv2",
    "AR-AL.nv2",    "CENTRAL.nv2",  "DE-TN.nv2",    "IL-IN-OH.nv2", "ME-PA.nv2",    "MI.nv2",       "ND-SD.nv2",
    "NMN.nv2",      "NM-TX.nv2",    "NWEST.nv2",    "SC-GA-FL.nv2", "SMN-IA.nv2",   "WEST.nv2",     "WI.nv2",
};

CHART_DEVICE_TYPE s_aChartDeviceType[SLOTS] = {};
char cFirstChartName[SLOTS][T_CHART_READB_NAME_SIZE] = {};

// What a card file is, by its extension.
struct KIND {
  const char* pcExtension;
  CHART_FILETYPE eType;
  bool bDirectory;  // needs a map directory
};
constexpr KIND s_aKinds[] = {
    {"NV2", CHART_FILETYPE_NV2, true}, {"NV3", CHART_FILETYPE_NV2, true}, {"BP2", CHART_FILETYPE_BP2, false},
    {"PSG", CHART_FILETYPE_PSG, true}, {"PP", CHART_FILETYPE_PP, true},   {"AP", CHART_FILETYPE_AP, false},
};

// The name before the first ".", at most 8 characters, upper case.
void vChartName(const char* pcName, char (&acOut)[T_CHART_READB_NAME_SIZE]) {
  size_t n = 0;
  for (; n + 1 < sizeof acOut && pcName[n] != '\0' && pcName[n] != '.'; ++n) {
    acOut[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(pcName[n])));
  }
  acOut[n] = '\0';
}

void vPublishName(U32 u32Slot, const char* pcName) {
  const FOURCHARID id = u32Slot == 0 ? KEY_CCHA : KEY_CCH1;
  (void)H_DATABASE_bUpdateEverythingVoidPointer(id, const_cast<char*>(pcName), P_NORMAL, D_POINTER, nullptr,
                                                DB_NEVER_TIMES_OUT);
}

struct DIRECTORY_READ {
  CHARTCONFIG2 cfg;
  MAPDIRECTORY2* pDirectory;
};

// The map directory of an open chart file, read with the jump buffer armed;
// null when it cannot be read, has no maps or does not fit the memory.
void vReadDirectory(void* pv) {
  auto* p = static_cast<DIRECTORY_READ*>(pv);
  p->pDirectory = nullptr;
  SINT nMaps = 0;
  if (ch2_GetMapDirectoryCount(&p->cfg, &nMaps) != NV_OK || nMaps < 0) return;
  auto* pDir = static_cast<MAPDIRECTORY2*>(T_CHART_pvMalloc(sizeof(MAPDIRECTORY2)));
  auto* pHeaders = static_cast<MAPHEADER2*>(
      T_CHART_pvMalloc(static_cast<U32>(sizeof(MAPHEADER2)) * static_cast<U32>(nMaps > 0 ? nMaps : 1)));
  if (pDir == nullptr || pHeaders == nullptr) return;  // chart-task memory used up: left out
  *pDir = MAPDIRECTORY2{0, nMaps, pHeaders};
  std::memset(pHeaders, 0, sizeof(MAPHEADER2) * static_cast<size_t>(nMaps > 0 ? nMaps : 1));
  (void)ch2_ClearMapDirectory(pDir);
  SINT nLoaded = 0;
  if (NV_bIsError(ch2_LoadMapDirectory(&p->cfg, pDir, &nLoaded))) return;
  p->pDirectory = pDir;
}

MAPDIRECTORY2* pDirectoryOf(S32 s32ChartId) {
  DIRECTORY_READ r{CHARTCONFIG2{s32ChartId, FALSE, 0}, nullptr};
  if (!U_CHART_CACHE_bGuarded(vReadDirectory, &r)) return nullptr;
  return r.pDirectory;
}

// The vendor files of one card; the list index moved past the entries used.
void vScanCard(U32 u32Slot, CHARTCONFIG2* pList, MAPDIRECTORY2** ppDir, S32* pnIndex) {
  char* pcRoot = U_FILE_psCreateDeviceName("mmc", u32Slot);
  if (pcRoot == nullptr) return;
  char acFolder[FS_NAME_SIZE];
  std::snprintf(acFolder, sizeof acFolder, "%s%s", pcRoot, CHART_FOLDER);
  char* pcName = cFirstChartName[u32Slot];
  // The card's name: the first empty file at its root.
  if (TOLVEX_DIR* pDir = FS_OpenDir(pcRoot)) {
    while (TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir)) {
      if (pEnt->attr == FS_ATTR_DIRECTORY || pEnt->size != 0) continue;
      char acName[FS_NAME_SIZE];
      FS_DirEnt2Name(pEnt, acName);
      vChartName(acName, cFirstChartName[u32Slot]);
      break;
    }
    FS_CloseDir(pDir);
  }
  H_MEMORY_vFree(pcRoot);
  TOLVEX_DIR* pDir = FS_OpenDir(acFolder);
  if (pDir == nullptr) return;
  S32 nFiles = 0;
  while (nFiles < T_CHART_READB_CARD_FILES && *pnIndex < T_CHART_READB_LIST_SIZE) {
    TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir);
    if (pEnt == nullptr) break;
    if (pEnt->attr == FS_ATTR_DIRECTORY) continue;
    char acName[FS_NAME_SIZE];
    FS_DirEnt2Name(pEnt, acName);
    const KIND* pKind = nullptr;
    for (const KIND& k : s_aKinds) {
      if (U_FILE_bCheckExtension(acName, k.pcExtension)) {
        pKind = &k;
        break;
      }
    }
    if (pKind == nullptr) continue;
    const bool bNV3 = std::strcmp(pKind->pcExtension, "NV3") == 0;
    if (pKind->eType == CHART_FILETYPE_NV2) {
      if (bNV3) {
        s_aChartDeviceType[u32Slot].bFishNChip = TRUE;
      } else {
        s_aChartDeviceType[u32Slot].bChart = TRUE;
      }
      if (pcName[0] == '\0') vChartName(acName, cFirstChartName[u32Slot]);
    }
    CHARTCONFIG2& e = pList[*pnIndex];
    const U32 u32Id =
        U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, reinterpret_cast<const char*>(pEnt->full_name), pKind->eType);
    vPublishName(u32Slot, pcName[0] != '\0' ? pcName : nullptr);
    if (u32Id == U_CHART_CACHE_NO_SLOT) continue;  // the entry serves the next file
    U8 u8Select = CHART_SELECT_AUTO;
    if (pKind->eType == CHART_FILETYPE_NV2) {
      u8Select = static_cast<U8>((bNV3 ? CHART_SELECT_BOTTOMFISHNCHIP : CHART_SELECT_BOTTOMCHART) + (u32Slot == 1 ? 2 : 0));
    }
    e = CHARTCONFIG2{-1, FALSE, u8Select};
    ++*pnIndex;
    if (pKind->bDirectory) {
      ppDir[*pnIndex - 1] = pDirectoryOf(static_cast<S32>(u32Id));
      if (ppDir[*pnIndex - 1] == nullptr) continue;  // entry -1; the file stays open, unused
    }
    e.iChartId = static_cast<SINT>(u32Id);
    e.bDeviceIsRemovable = TRUE;
    ++nFiles;
  }
  FS_CloseDir(pDir);
}

void vScanInternal(CHARTCONFIG2* pList, MAPDIRECTORY2** ppDir, S32* pnIndex) {
  char* pcRoot = U_FILE_psCreateDeviceName("mvn", 0);
  if (pcRoot == nullptr) return;
  S32 nCharts = 0;
  for (const char* pcName : s_NandChartConfig) {
    if (*pnIndex >= T_CHART_READB_LIST_SIZE || nCharts >= T_CHART_READB_INTERNAL_CHARTS) break;
    char acPath[FS_NAME_SIZE];
    std::snprintf(acPath, sizeof acPath, "%s%s%s", pcRoot, CHART_FOLDER, pcName);
    const U32 u32Id = U_CHART_CACHE_u32OpenChartFile(DEVICE_MOVINAND, acPath, CHART_FILETYPE_NV2);
    if (u32Id == U_CHART_CACHE_NO_SLOT) continue;
    CHARTCONFIG2& e = pList[*pnIndex];
    e = CHARTCONFIG2{-1, FALSE, CHART_SELECT_INTERNAL};
    ppDir[*pnIndex] = pDirectoryOf(static_cast<S32>(u32Id));
    if (ppDir[*pnIndex] != nullptr) {
      e.iChartId = static_cast<SINT>(u32Id);
      ++nCharts;
    }
    ++*pnIndex;
  }
  H_MEMORY_vFree(pcRoot);
}

void vTestReset() {
  std::memset(s_aChartDeviceType, 0, sizeof s_aChartDeviceType);
  std::memset(cFirstChartName, 0, sizeof cFirstChartName);
}
TEST_RESET(TEST_RESET_UI, vTestReset);

}  // namespace

S32 T_CHART_READB_nInitCharts(CHARTCONFIG2* pChartList, MAPDIRECTORY2** pMapDirectory) {
  for (S32 k = 0; k < T_CHART_READB_LIST_SIZE; ++k) {
    pChartList[k] = CHARTCONFIG2{-1, FALSE, CHART_SELECT_AUTO};
    pMapDirectory[k] = nullptr;
  }
  S32 nIndex = 0;
  for (U32 u32Slot = 0; u32Slot < SLOTS; ++u32Slot) {
    s_aChartDeviceType[u32Slot] = CHART_DEVICE_TYPE{FALSE, FALSE};
    cFirstChartName[u32Slot][0] = '\0';
    BOOLEAN bInserted = FALSE;
    if (!H_DATABASE_bFetchBoolean(u32Slot == 0 ? KEY_CSD0 : KEY_CSD1, &bInserted) || bInserted == FALSE) continue;
    // A lake-chart card: its charts are the engine's, no vendor files are looked for.
    if (U_CHART_GENERIC_bIsChartCardValid(u32Slot, PLOTSMITH_BASE)) {
      s_aChartDeviceType[u32Slot].bChart = TRUE;
      vPublishName(u32Slot, U_CHART_GENERIC_pcChartCardName(u32Slot));
      continue;
    }
    vScanCard(u32Slot, pChartList, pMapDirectory, &nIndex);
  }
  vScanInternal(pChartList, pMapDirectory, &nIndex);
  return nIndex;
}

BOOLEAN T_CHART_READB_bIsChartCard(U32 device) { return device < SLOTS ? s_aChartDeviceType[device].bChart : FALSE; }

BOOLEAN T_CHART_READB_bIsFishNChipCard(U32 device) {
  return device < SLOTS ? s_aChartDeviceType[device].bFishNChip : FALSE;
}

const char* T_CHART_READB_pcFirstChartName(U32 device) { return device < SLOTS ? cFirstChartName[device] : ""; }
