// STAND-IN management-screen services; see the header.
#include "nav/t_nav_screens_standin.h"

#include <cstdio>
#include <mutex>

#include "generated/g_mutexes.h"
#include "nav/t_nav_standin_log.h"
#include "navdb/t_nav_twr.h"
#include "runtime/l_mutex.h"

namespace {
struct LAKE {
  bool bSet;
  POINT pt;
  S32 s32Scale;
};
constexpr U32 LAKES = 8;
std::mutex s_Lock;
LAKE s_aLakes[LAKES];
char s_acRouteName[8];
}  // namespace

const char* T_NAV_GROUP_pGetDefaultRouteName() {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    const ROUTE* p = T_NAV_pGetRoute(n);
    if (p->nCount != 0 || p->u32DateTime != 0) continue;
    std::snprintf(s_acRouteName, sizeof s_acRouteName, "RT%03d", n + 1);
    return s_acRouteName;
  }
  return nullptr;
}

void T_NAV_EDIT_vCurrentTrackAppearanceSetup() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vCurrentTrackAppearanceSetup"); }
void T_NAV_EDIT_vTrackDefaultsSetup() { T_NAV_STANDIN_vNote("T_NAV_EDIT_vTrackDefaultsSetup"); }
void T_NAV_GROUP_vSetup() { T_NAV_STANDIN_vNote("T_NAV_GROUP_vSetup"); }
void T_NAV_GROUP_vWaypointSettings_Setup() { T_NAV_STANDIN_vNote("T_NAV_GROUP_vWaypointSettings_Setup"); }
void T_NAV_GROUP_vSelectedWakelineInfo(U32 u32Wakeline, U32 u32Flag) {
  T_NAV_STANDIN_vNotef("T_NAV_GROUP_vSelectedWakelineInfo", "%u %u", u32Wakeline, u32Flag);
}
void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA* pMessage) {
  T_NAV_STANDIN_vNotef("T_NAV_GROUP_vHandleNewData", "%08X %u", pMessage->FourCharId, pMessage->dbValue.u32Val);
}

void T_NAV_vCopyLakeListPoint(U32 u32Record, POINT* pPoint, S32* ps32Scale) {
  std::lock_guard<std::mutex> guard(s_Lock);
  if (u32Record >= LAKES || !s_aLakes[u32Record].bSet) return;
  *pPoint = s_aLakes[u32Record].pt;
  *ps32Scale = s_aLakes[u32Record].s32Scale;
}

void T_NAV_vStandInSetLake(U32 u32Record, POINT pt, S32 s32Scale) {
  std::lock_guard<std::mutex> guard(s_Lock);
  if (u32Record < LAKES) s_aLakes[u32Record] = LAKE{true, pt, s32Scale};
}

void T_NAV_vStandInResetLakes() {
  std::lock_guard<std::mutex> guard(s_Lock);
  for (LAKE& l : s_aLakes) l = LAKE{};
}
