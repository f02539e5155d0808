// Typed settings keys: every key of the system is declared once, in the key
// table (tools/data/keys.txt, generated into src/generated/keys/, a header per
// owner folder), with its value type, data type, default, write priority,
// time-out and text. Modules
// read and write keys through the accessors below, each one call of the
// settings database, so a key's type and default have one home and a value of
// the wrong type does not compile. A key converts to its FOURCHARID for the
// database's untyped calls (menu tables, walks, messages).
#pragma once

#include <bit>
#include <type_traits>

#include "h_database.h"

// What the table says of a key; g_asKeyRows holds one per key, by owner.
struct DB_KEY_ROW {
  FOURCHARID id;
  DATA_FORMAT eFormat;    // how the value is held (DF_ERROR: its users decide)
  DATA_TYPE eType;        // what the value is, for units and texts
  U32 u32Default;         // the default as the 32 bits the database stores
  U32 u32Priority;        // the priority of its owner's writes
  U32 u32TimeOut;         // seconds, or DB_NEVER_TIMES_OUT
  BOOLEAN bPersisted;     // kept in the settings files
  const char* const* ppcText;  // the 22-language text naming it, or null
  U32 u32Owner;           // the folder whose code owns it (KEY_OWNER_...)
  BOOLEAN bHasDefault;    // its owner writes the default at start
};
// Each owner's first row in the table (KEY_OWNER order).
extern const DB_KEY_ROW* const g_apKeyOwnerRows[];

// A key whose value is a T (U32, S32, float, BOOLEAN or void*).
template <typename T>
struct DB_KEY {
  FOURCHARID id;
  U32 u32Owner;    // the owner folder (KEY_OWNER)
  U32 u32Index;    // its row among the owner's rows
  U32 u32Default;  // the default's 32 bits, kept here so a read needs no table
  constexpr operator FOURCHARID() const { return id; }
  [[nodiscard]] const DB_KEY_ROW& row() const { return g_apKeyOwnerRows[u32Owner][u32Index]; }
};

namespace h_key_detail {
template <typename T>
[[nodiscard]] inline DB_DATA_TYPE dbOf(T v) {
  DB_DATA_TYPE d;
  if constexpr (std::is_same_v<T, float>) {
    d.u32Val = std::bit_cast<U32>(v);
  } else if constexpr (std::is_same_v<T, void*>) {
    d.vpPointer = v;
  } else if constexpr (std::is_same_v<T, BOOLEAN>) {
    d.u32Val = v ? 1u : 0u;
  } else {
    d.u32Val = static_cast<U32>(v);
  }
  return d;
}
template <typename T>
[[nodiscard]] constexpr T tFromBits(U32 u32) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<float>(u32);
  } else if constexpr (std::is_same_v<T, void*>) {
    return nullptr;
  } else {
    return static_cast<T>(u32);
  }
}
}  // namespace h_key_detail

// The stored value, with its validity; FALSE for a key nobody has set (the
// destination is then kept). As H_DATABASE_bFetch.
template <typename T>
[[nodiscard]] inline BOOLEAN H_KEY_bFetch(DB_KEY<T> k, T* pDest, BOOLEAN* pbValid = nullptr) {
  if constexpr (std::is_same_v<T, U32>) return H_DATABASE_bFetchU32(k.id, pDest, pbValid);
  if constexpr (std::is_same_v<T, S32>) return H_DATABASE_bFetchS32(k.id, pDest, pbValid);
  if constexpr (std::is_same_v<T, float>) return H_DATABASE_bFetchFloat(k.id, pDest, pbValid);
  if constexpr (std::is_same_v<T, BOOLEAN>) return H_DATABASE_bFetchBoolean(k.id, pDest, pbValid);
  if constexpr (std::is_same_v<T, void*>) return H_DATABASE_bFetchVoidPointer(k.id, pDest, pbValid);
}

// TRUE with the value when the key is set and has not timed out.
template <typename T>
[[nodiscard]] inline BOOLEAN H_KEY_bRead(DB_KEY<T> k, T* pDest) {
  BOOLEAN bValid = FALSE;
  T t{};
  if (!H_KEY_bFetch(k, &t, &bValid) || !bValid) return FALSE;
  *pDest = t;
  return TRUE;
}

// The stored value whether valid or not; tIfUnset when nobody has set the key
// (a value that timed out is still the last one known).
template <typename T>
[[nodiscard]] inline T H_KEY_tStored(DB_KEY<T> k, std::type_identity_t<T> tIfUnset) {
  T t = tIfUnset;
  return H_KEY_bFetch(k, &t) ? t : tIfUnset;
}

// The value when it is set and valid, otherwise the key's default.
template <typename T>
[[nodiscard]] inline T H_KEY_tGet(DB_KEY<T> k) {
  T t = h_key_detail::tFromBits<T>(k.u32Default);
  (void)H_KEY_bRead(k, &t);
  return t;
}
// The value when it is set and valid, otherwise the caller's fallback.
template <typename T>
[[nodiscard]] inline T H_KEY_tGet(DB_KEY<T> k, std::type_identity_t<T> tFallback) {
  T t = tFallback;
  return H_KEY_bRead(k, &t) ? t : tFallback;
}
[[nodiscard]] inline U32 H_KEY_u32Get(DB_KEY<U32> k) { return H_KEY_tGet(k); }
[[nodiscard]] inline S32 H_KEY_s32Get(DB_KEY<S32> k) { return H_KEY_tGet(k); }
[[nodiscard]] inline float H_KEY_fGet(DB_KEY<float> k) { return H_KEY_tGet(k); }
[[nodiscard]] inline BOOLEAN H_KEY_bGet(DB_KEY<BOOLEAN> k) { return H_KEY_tGet(k) != FALSE ? TRUE : FALSE; }
[[nodiscard]] inline void* H_KEY_pvGet(DB_KEY<void*> k) { return H_KEY_tGet(k); }

// Writes at the given priority, keeping the element's attributes. TRUE when
// the write was refused and the stored value differs (as the database).
template <typename T>
[[nodiscard]] inline BOOLEAN H_KEY_bSetAt(DB_KEY<T> k, std::type_identity_t<T> v, U32 u32Priority) {
  return H_DATABASE_bUpdateValue(k.id, h_key_detail::dbOf(v), u32Priority);
}
// The same where a refused write is of no interest to the writer.
template <typename T>
inline void H_KEY_vSetAt(DB_KEY<T> k, std::type_identity_t<T> v, U32 u32Priority) {
  (void)H_KEY_bSetAt(k, v, u32Priority);
}
// Writes at the priority of the key's owner.
template <typename T>
inline void H_KEY_vSet(DB_KEY<T> k, std::type_identity_t<T> v) {
  H_KEY_vSetAt(k, v, k.row().u32Priority);
}
// Writes with the table's data type, text and time-out.
template <typename T>
[[nodiscard]] inline BOOLEAN H_KEY_bPublish(DB_KEY<T> k, std::type_identity_t<T> v, U32 u32Priority) {
  const DB_KEY_ROW& r = k.row();
  return H_DATABASE_bUpdateEverything(k.id, h_key_detail::dbOf(v), u32Priority, r.eType, r.ppcText, r.u32TimeOut);
}
template <typename T>
inline void H_KEY_vPublish(DB_KEY<T> k, std::type_identity_t<T> v, U32 u32Priority) {
  (void)H_KEY_bPublish(k, v, u32Priority);
}
// Writes the table's default with its attributes: at P_DEFAULT_SETTING a
// stored value wins; at P_NORMAL the factory default replaces it.
template <typename T>
inline void H_KEY_vDefault(DB_KEY<T> k, U32 u32Priority) {
  H_KEY_vPublish(k, h_key_detail::tFromBits<T>(k.u32Default), u32Priority);
}

// Subscribes a mailbox to the key's events.
template <typename T>
inline BOOLEAN H_KEY_bSubscribe(DB_KEY<T> k, MBOX mbox, BOOLEAN bChanged = TRUE, BOOLEAN bInvalid = FALSE,
                                BOOLEAN bUpdated = FALSE) {
  return H_DATABASE_bRegisterForDataWithConditions(k.id, mbox, bChanged, bInvalid, bUpdated);
}
