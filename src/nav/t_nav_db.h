// Small readers and writers of settings the navigation modules share: a value
// counts only when it exists and has not timed out; live values are written
// at priority 2 and a refused write is of no interest to the writer.
#pragma once

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "ui/g_types.h"

namespace nav_db {

[[nodiscard]] inline bool bU32(FOURCHARID key, U32* pu32) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(key, pu32, &bValid) && bValid;
}
[[nodiscard]] inline bool bS32(FOURCHARID key, S32* ps32) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchS32(key, ps32, &bValid) && bValid;
}
[[nodiscard]] inline bool bFloat(FOURCHARID key, float* pf) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(key, pf, &bValid) && bValid;
}
[[nodiscard]] inline bool bBool(FOURCHARID key, BOOLEAN* pb) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchBoolean(key, pb, &bValid) && bValid;
}
// A boolean that is missing or invalid reads FALSE.
[[nodiscard]] inline bool bTrue(FOURCHARID key) {
  BOOLEAN b = FALSE;
  return bBool(key, &b) && b != FALSE;
}
// The stored value whether valid or not; the fallback for a key never set.
[[nodiscard]] inline U32 u32Stored(FOURCHARID key, U32 u32Missing) {
  U32 u32 = u32Missing;
  return H_DATABASE_bFetchU32(key, &u32) ? u32 : u32Missing;
}
[[nodiscard]] inline S32 s32Stored(FOURCHARID key, S32 s32Missing) {
  S32 s32 = s32Missing;
  return H_DATABASE_bFetchS32(key, &s32) ? s32 : s32Missing;
}
// The fix (ILON, ILAT), both valid.
[[nodiscard]] inline bool bFix(POINT* pPt) {
  S32 s32Lat = 0, s32Lon = 0;
  if (!bS32(KEY_ILAT, &s32Lat) || !bS32(KEY_ILON, &s32Lon)) return false;
  *pPt = POINT{s32Lon, s32Lat};
  return true;
}

inline void vU32(FOURCHARID key, U32 u32) { (void)H_DATABASE_bUpdateValueU32(key, u32, P_NORMAL); }
inline void vS32(FOURCHARID key, S32 s32) { (void)H_DATABASE_bUpdateValueS32(key, s32, P_NORMAL); }
inline void vFloat(FOURCHARID key, float f) { (void)H_DATABASE_bUpdateValueFloat(key, f, P_NORMAL); }
inline void vBool(FOURCHARID key, BOOLEAN b) { (void)H_DATABASE_bUpdateValueBoolean(key, b, P_NORMAL); }
// Typed writes: the data type set, no text, no time-out.
inline void vTypedU32(FOURCHARID key, U32 u32, DATA_TYPE e) {
  (void)H_DATABASE_bUpdateEverythingU32(key, u32, P_NORMAL, e, nullptr, DB_NEVER_TIMES_OUT);
}
inline void vTypedS32(FOURCHARID key, S32 s32, DATA_TYPE e) {
  (void)H_DATABASE_bUpdateEverythingS32(key, s32, P_NORMAL, e, nullptr, DB_NEVER_TIMES_OUT);
}
inline void vTypedFloat(FOURCHARID key, float f, DATA_TYPE e) {
  (void)H_DATABASE_bUpdateEverythingFloat(key, f, P_NORMAL, e, nullptr, DB_NEVER_TIMES_OUT);
}
inline void vTypedBool(FOURCHARID key, BOOLEAN b) {
  (void)H_DATABASE_bUpdateEverythingBoolean(key, b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

inline void vGoodClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
inline void vBadClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

}  // namespace nav_db
