// Software version and the version-change check. The two results of the check
// are written once by the start-up task and read afterwards by any task.
#include "version.h"

#include <atomic>
#include <cstdio>

#include "generated/keys/g_keys_runtime.h"
#include "h_database.h"

namespace {

constexpr const char* BUILD_DATE = "May 27 2015";
constexpr U32 PROCESSOR_MHZ = 550;

std::atomic<BOOLEAN> s_bVersionChanged{FALSE};
std::atomic<BOOLEAN> s_bUpgradingToGroupedWaypoints{FALSE};
VERSION_INFO s_VersionInfo;


// The value of a key that is set and valid.
bool bFetchValid(FOURCHARID id, U32* pu32) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu32, &bValid) && bValid;
}

}  // namespace

BOOLEAN VERSION_bDetectVersionChange() {
  U32 u32Stored = 0;
  const bool bChanged = !(bFetchValid(KEY_SFVR, &u32Stored) && u32Stored == VERSION_NUMBER);
  U32 u32Start = 0;
  U32 u32End = 0;
  const bool bGrouped = bFetchValid(KEY_SFVR, &u32Stored) && bFetchValid(KEY_SAGS, &u32Start) &&
                        bFetchValid(KEY_SAGE, &u32End) && u32Start == u32End;
  s_bVersionChanged.store(bChanged ? TRUE : FALSE);
  s_bUpgradingToGroupedWaypoints.store(bGrouped ? FALSE : TRUE);
  if (!bChanged) return FALSE;
  (void)H_DATABASE_bUpdateValueU32(KEY_SFVR, VERSION_NUMBER, P_NORMAL);
  return TRUE;
}

BOOLEAN VERSION_bIsVersionChanged() { return s_bVersionChanged.load(); }

BOOLEAN VERSION_bIsUpgradingToGroupedWaypointManagement() { return s_bUpgradingToGroupedWaypoints.load(); }

VERSION_INFO* VERSION_pversion_infoGetCurrentVersion() {
  VERSION_INFO& v = s_VersionInfo;
  snprintf(v.version, sizeof v.version, "%1d.%03d", static_cast<int>(VERSION_NUMBER / 1000),
           static_cast<int>(VERSION_NUMBER % 1000));
  snprintf(v.date, sizeof v.date, "%s", BUILD_DATE);
  snprintf(v.speed, sizeof v.speed, "%uMhz", static_cast<unsigned>(PROCESSOR_MHZ));
  U32 u32Rev = 0;
  if (H_DATABASE_bFetchU32(KEY_CREV, &u32Rev)) snprintf(v.rev, sizeof v.rev, "%u", static_cast<unsigned>(u32Rev));
  else snprintf(v.rev, sizeof v.rev, "---");
  return &v;
}
