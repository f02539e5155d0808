// Client side of a settings service reached over GMSG: fetch a named value
// from a remote settings database, subscribe to its changes, unsubscribe,
// write a new value, and decode or release the new-data notifications.
#pragma once

#include "datatype.h"
#include "gmsg.h"

struct DATABASE_CLIENT {
  GMSG_ADDRESS DatabaseAddress;
  MBOX Mailbox;
};

struct GMSG_DATABASE_FETCH {
  char* pDataId;
};
struct GMSG_DATABASE_REGISTER {
  char* pDataId;
  U32 u32ConditionFlags;
};
struct GMSG_DATABASE_UNREGISTER {
  char* pDataId;
};
struct GMSG_DATABASE_UPDATE {
  char* pDataId;
  C_BUFFER Buffer;
};
struct GMSG_DATABASE_NEW_DATA {
  char* pDataId;
  U32 bValid;
  C_BUFFER Buffer;
};

// Condition flags of a subscription.
constexpr U32 DATABASE_NOTIFY_CHANGED = 1;
constexpr U32 DATABASE_NOTIFY_INVALID = 2;
constexpr U32 DATABASE_NOTIFY_UPDATED = 4;

extern const G_DATA_TYPE D_GMSG_DATABASE_FETCH, D_GMSG_DATABASE_REGISTER, D_GMSG_DATABASE_UNREGISTER,
    D_GMSG_DATABASE_UPDATE, D_GMSG_DATABASE_NEW_DATA;

BOOLEAN DATABASE_bClientInitDatabase(DATABASE_CLIENT* pDatabaseClient, const GMSG_ADDRESS* pDatabaseAddress,
                                     MBOX Mailbox);
BOOLEAN DATABASE_bClientFetchData(DATABASE_CLIENT* pDatabaseClient, const char* pcDataId, U64 u64Token);
BOOLEAN DATABASE_bClientRegisterData(DATABASE_CLIENT* pDatabaseClient, const char* pcDataId, BOOLEAN bChanged,
                                     BOOLEAN bInvalid, BOOLEAN bUpdated, U64 u64Token);
BOOLEAN DATABASE_bClientUnregisterData(DATABASE_CLIENT* pDatabaseClient, const char* pcDataId, U64 u64Token);
BOOLEAN DATABASE_bClientUpdateData(DATABASE_CLIENT* pDatabaseClient, const char* pcDataId,
                                   const G_DATA_TYPE* pDataType, void* pData, U64 u64Token);
BOOLEAN DATABASE_bGetNewData(const GMSG_DATABASE_NEW_DATA* pNewDataMsg, void** ppStruct, const G_DATA_TYPE* pDataType);
BOOLEAN DATABASE_bFreeNewData(const GMSG_DATABASE_NEW_DATA* pNewDataMsg, void* pStruct, const G_DATA_TYPE* pDataType);
