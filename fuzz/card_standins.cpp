// The card task's neighbours as the card file targets see them: one card in
// slot 0 at the host root's mount folder, a message layer and view task that
// take every call, a sonar history and chart that answer plainly. Weak, so a
// target that links the real module gets it instead.
#include <cstring>

#include "card_standins.h"
#include "chartlib/nv_conv.h"
#include "nav/t_nav_view.h"
#include "nav/u_datum.h"
#include "navdb/t_nav_twr.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_message.h"
#include "platform/t_mmc_record.h"
#include "platform/u_mmc.h"
#include "runtime/h_memory.h"
#include "sonar_view/t_n_history_tsu.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/g_box.h"
#include "ui/t_view_capture.h"

FUZZ_CARD_NEIGHBOURS g_sFuzzCard;

__attribute__((weak)) void T_MMC_vSetStatus(SAVE_STATUS) {}
__attribute__((weak)) BOOLEAN T_MMC_bChangeStatus(SAVE_STATUS, SAVE_STATUS) { return FALSE; }
__attribute__((weak)) void T_MMC_vShowMessageWith(SAVE_STATUS, const char*) {}
__attribute__((weak)) BOOLEAN T_MMC_bIsMessageShown() { return FALSE; }
__attribute__((weak)) void T_MMC_vLockLoads() {}
__attribute__((weak)) void T_MMC_vUnlockLoads() {}
__attribute__((weak)) BOOLEAN T_MMC_bIsCardPresent(S32 s32Slot) { return s32Slot == 0 ? TRUE : FALSE; }
__attribute__((weak)) S32 T_MMC_s32SlotOfPath(const char* pcPath) {
  char* pcMount = U_FILE_psCreateDeviceName("mmc", 0);
  const S32 s32 = pcMount != nullptr && pcPath != nullptr && strncmp(pcPath, pcMount, strlen(pcMount)) == 0 ? 0 : -1;
  if (pcMount != nullptr) H_MEMORY_vFree(pcMount);
  return s32;
}
__attribute__((weak)) BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(S32 s32Slot, VOL_INFO* pInfo) {
  if (pInfo == nullptr || s32Slot != 0) return FALSE;
  *pInfo = VOL_INFO{512, 1024 * 1024, 512 * 1024};
  return TRUE;
}
__attribute__((weak)) void T_MMC_vStatsReset(T_MMC_RECORD_STATS* pStats, U32, U32, U32) { *pStats = {}; }
__attribute__((weak)) void T_MMC_vStatsReferencePing(T_MMC_RECORD_STATS*, U32, U32) {}
__attribute__((weak)) int U_MMC_nWeatherImageRead(void*, int, int*) { return 0; }
__attribute__((weak)) int U_MMC_nFenwaterImageRead(void*, int, int*) { return 0; }
__attribute__((weak)) void G_BOX_vDrawFilled(BITMAP*, COLOR, const POINT*, U32, U32) {}
__attribute__((weak)) WAYPOINT* T_NAV_pGetWaypoint(U16 id) {
  return id == FUZZ_CARD_WAYPOINT ? &g_sFuzzCard.sWaypoint : nullptr;
}
__attribute__((weak)) void T_VIEW_vDeleteAllComplete() {}
__attribute__((weak)) void T_VIEW_vDeleteComplete() {}
__attribute__((weak)) BOOLEAN T_NAV_bIsMyChartView(LAYER_ID) { return FALSE; }
__attribute__((weak)) BOOLEAN T_NAV_bIsMyBirdsEyeView(LAYER_ID) { return FALSE; }
__attribute__((weak)) void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN, U32* pu32TimeStamps) {
  memcpy(pu32TimeStamps, g_sFuzzCard.au32Columns, sizeof g_sFuzzCard.au32Columns);
}
__attribute__((weak)) void T_N_HISTORY_vPrepareForPlayback() {}
__attribute__((weak)) void WGS84_2_Datum(double dLat, double dLon, double* pdLat, double* pdLon, DATUM_PLANE) {
  *pdLat = dLat;
  *pdLon = dLon;
}
__attribute__((weak)) ERRORCODE nv_MeterToDegr(const POINT*, POSITION* pDeg) {
  *pDeg = POSITION{};
  return NV_OK;
}
