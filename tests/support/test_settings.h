// Settings in tests: a value written at P_NORMAL as the unit's own modules
// write it, and read back with a default that tells an unset key apart.
// Typed keys (KEY_...) convert to their FOURCHARID, so both are taken.
#pragma once

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/t_nvram.h"

namespace test_settings {

inline void Set(FOURCHARID id, U32 u32) { (void)H_DATABASE_bUpdateValueU32(id, u32, P_NORMAL); }
inline void SetS(FOURCHARID id, S32 s32) { (void)H_DATABASE_bUpdateValueS32(id, s32, P_NORMAL); }
inline void SetF(FOURCHARID id, float f) { (void)H_DATABASE_bUpdateValueFloat(id, f, P_NORMAL); }
// A value with its data type and time-out, as a receiver publishes it.
inline void Publish(FOURCHARID id, U32 u32, DATA_TYPE eType = D_UNKNOWN, U32 u32TimeOut = DB_NEVER_TIMES_OUT) {
  (void)H_DATABASE_bUpdateEverythingU32(id, u32, P_NORMAL, eType, nullptr, u32TimeOut);
}
inline void PublishS(FOURCHARID id, S32 s32, DATA_TYPE eType = D_SIGNED32, U32 u32TimeOut = DB_NEVER_TIMES_OUT) {
  (void)H_DATABASE_bUpdateEverythingS32(id, s32, P_NORMAL, eType, nullptr, u32TimeOut);
}
inline void PublishF(FOURCHARID id, float f, DATA_TYPE eType = D_UNKNOWN, U32 u32TimeOut = DB_NEVER_TIMES_OUT) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, f, P_NORMAL, eType, nullptr, u32TimeOut);
}

// The stored value whether valid or not; the default when the key is unset.
inline U32 Get(FOURCHARID id, U32 u32Default = 0xDEADBEEF) {
  U32 u32 = u32Default;
  return H_DATABASE_bFetchU32(id, &u32) ? u32 : u32Default;
}
inline S32 GetS(FOURCHARID id, S32 s32Default = -1) {
  S32 s32 = s32Default;
  return H_DATABASE_bFetchS32(id, &s32) ? s32 : s32Default;
}
inline float GetF(FOURCHARID id, float fDefault = -1.0f) {
  float f = fDefault;
  return H_DATABASE_bFetchFloat(id, &f) ? f : fDefault;
}

// The value only while it is valid; the default when unset or timed out.
inline U32 GetValid(FOURCHARID id, U32 u32Default = 0xDEADBEEF) {
  U32 u32 = u32Default;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, &u32, &bValid) && bValid ? u32 : u32Default;
}
inline float GetValidF(FOURCHARID id, float fDefault = -1.0f) {
  float f = fDefault;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(id, &f, &bValid) && bValid ? f : fDefault;
}

// The settings-file task started on the test thread (T_NVRAM_vStart) stopped
// as the unit stops it: its save at shutdown, then the messages the database
// sent it dropped and its subscriptions ended.
inline void StopSettingsTask() {
  GENERIC_MESSAGE shutdown{};
  shutdown.Cmd = CMD_ID_SHUTDOWN;
  T_NVRAM_vHandleMessage(&shutdown);
  while (void* pv = L_MBOX_Receive(M_NVRAM)) H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
  for (const FOURCHARID id : g_afcidUnitHeader) {
    if (id != NVR_EMPTY_HEADER) H_DATABASE_vUnregisterMailbox(id, M_NVRAM);
  }
}

// The data type, text and time-out the key was last written with; the plain
// attributes (D_UNKNOWN, no text, never times out) when it is unset.
inline DB_ATTRIBUTES Attributes(FOURCHARID id) {
  DB_DATA_TYPE d;
  DB_ATTRIBUTES a;
  return H_DATABASE_bFetch(id, &d, nullptr, &a) ? a : DB_ATTRIBUTES{};
}

// TRUE when the key holds a value, valid or not.
inline bool Has(FOURCHARID id) {
  DB_DATA_TYPE d;
  return H_DATABASE_bFetch(id, &d, nullptr, nullptr) != FALSE;
}
// TRUE when the key holds a value that has not timed out.
inline bool IsValid(FOURCHARID id) {
  DB_DATA_TYPE d;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetch(id, &d, &bValid, nullptr) && bValid;
}
// TRUE when a write at u32Priority is refused: the key is held at a more
// urgent priority and keeps its value. (When the write is taken, the value
// changes.)
inline bool Refuses(FOURCHARID id, U32 u32Priority) {
  DB_DATA_TYPE d;
  if (!H_DATABASE_bFetch(id, &d, nullptr, nullptr)) return false;
  d.u32Val ^= 0x5A5A5A5A;
  return H_DATABASE_bUpdateValue(id, d, u32Priority) != FALSE;
}

}  // namespace test_settings
