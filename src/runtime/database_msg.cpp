// Remote settings messages (family 3). Requests go from the client's
// registered mailbox to the service address; replies and notifications come
// back through the client task's dispatch table. A value travels inside a
// buffer, encoded by its own descriptor.
//
// A fetch of "SFVR": 01 00 00 00 | 21 43 65 87 | 53 46 56 52 00 (13 bytes).
#include "database_msg.h"

#include "h_memory.h"
#include "l_log.h"
#include "u_gmsg.h"

namespace {
const G_DATA_TYPE* const D_GMSG_DATABASE_FETCH_MEMBER_LIST[] = {&DT_PTR_TO_STRING, nullptr};
const G_DATA_TYPE* const D_GMSG_DATABASE_REGISTER_MEMBER_LIST[] = {&DT_PTR_TO_STRING, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE* const D_GMSG_DATABASE_UNREGISTER_MEMBER_LIST[] = {&DT_PTR_TO_STRING, nullptr};
const G_DATA_TYPE* const D_GMSG_DATABASE_UPDATE_MEMBER_LIST[] = {&DT_PTR_TO_STRING, &DT_BUFFER, nullptr};
const G_DATA_TYPE* const D_GMSG_DATABASE_NEW_DATA_MEMBER_LIST[] = {&DT_PTR_TO_STRING, &DT_UNSIGNED32, &DT_BUFFER,
                                                                   nullptr};
}  // namespace

const G_DATA_TYPE D_GMSG_DATABASE_FETCH =
    DATATYPE_Struct("D_GMSG_DATABASE_FETCH", sizeof(GMSG_DATABASE_FETCH), D_GMSG_DATABASE_FETCH_MEMBER_LIST);
const G_DATA_TYPE D_GMSG_DATABASE_REGISTER =
    DATATYPE_Struct("D_GMSG_DATABASE_REGISTER", sizeof(GMSG_DATABASE_REGISTER), D_GMSG_DATABASE_REGISTER_MEMBER_LIST);
const G_DATA_TYPE D_GMSG_DATABASE_UNREGISTER = DATATYPE_Struct(
    "D_GMSG_DATABASE_UNREGISTER", sizeof(GMSG_DATABASE_UNREGISTER), D_GMSG_DATABASE_UNREGISTER_MEMBER_LIST);
const G_DATA_TYPE D_GMSG_DATABASE_UPDATE =
    DATATYPE_Struct("D_GMSG_DATABASE_UPDATE", sizeof(GMSG_DATABASE_UPDATE), D_GMSG_DATABASE_UPDATE_MEMBER_LIST);
const G_DATA_TYPE D_GMSG_DATABASE_NEW_DATA =
    DATATYPE_Struct("D_GMSG_DATABASE_NEW_DATA", sizeof(GMSG_DATABASE_NEW_DATA), D_GMSG_DATABASE_NEW_DATA_MEMBER_LIST);

BOOLEAN DATABASE_bClientInitDatabase(DATABASE_CLIENT* pDatabaseClient, const GMSG_ADDRESS* pDatabaseAddress,
                                     MBOX Mailbox) {
  pDatabaseClient->DatabaseAddress = *pDatabaseAddress;
  pDatabaseClient->Mailbox = Mailbox;
  return TRUE;
}

BOOLEAN DATABASE_bClientFetchData(DATABASE_CLIENT* pDatabaseClient, const char* pcDataId, U64 u64Token) {
  GMSG_DATABASE_FETCH body{const_cast<char*>(pcDataId)};
  return U_GMSG_bRequest(pDatabaseClient->Mailbox, &pDatabaseClient->DatabaseAddress, GMSG_ID_DATABASE_FETCH,
                         &D_GMSG_DATABASE_FETCH, &body, u64Token);
}

BOOLEAN DATABASE_bClientRegisterData(DATABASE_CLIENT* pDatabaseClient, const char* pcDataId, BOOLEAN bChanged,
                                     BOOLEAN bInvalid, BOOLEAN bUpdated, U64 u64Token) {
  GMSG_DATABASE_REGISTER body{const_cast<char*>(pcDataId),
                              (bChanged ? DATABASE_NOTIFY_CHANGED : 0u) | (bInvalid ? DATABASE_NOTIFY_INVALID : 0u) |
                                  (bUpdated ? DATABASE_NOTIFY_UPDATED : 0u)};
  return U_GMSG_bRequest(pDatabaseClient->Mailbox, &pDatabaseClient->DatabaseAddress, GMSG_ID_DATABASE_REGISTER,
                         &D_GMSG_DATABASE_REGISTER, &body, u64Token);
}

BOOLEAN DATABASE_bClientUnregisterData(DATABASE_CLIENT* pDatabaseClient, const char* pcDataId, U64 u64Token) {
  GMSG_DATABASE_UNREGISTER body{const_cast<char*>(pcDataId)};
  return U_GMSG_bRequest(pDatabaseClient->Mailbox, &pDatabaseClient->DatabaseAddress, GMSG_ID_DATABASE_UNREGISTER,
                         &D_GMSG_DATABASE_UNREGISTER, &body, u64Token);
}

BOOLEAN DATABASE_bClientUpdateData(DATABASE_CLIENT* pDatabaseClient, const char* pcDataId,
                                   const G_DATA_TYPE* pDataType, void* pData, U64 u64Token) {
  void* pvBuffer = nullptr;
  int nRemaining = 0, nSize = 0;
  const int n = pDataType->pfSerialize(pData, &pvBuffer, &nRemaining, &nSize, pDataType);
  if (n < 0) {
    log_me("DATABASE_bClientUpdateData: Error Serializing Data for %s", pcDataId);
    return FALSE;
  }
  GMSG_DATABASE_UPDATE body{const_cast<char*>(pcDataId), {n, pvBuffer}};
  const BOOLEAN b = U_GMSG_bRequest(pDatabaseClient->Mailbox, &pDatabaseClient->DatabaseAddress,
                                    GMSG_ID_DATABASE_UPDATE, &D_GMSG_DATABASE_UPDATE, &body, u64Token);
  if (!b) log_me("DATABASE_bClientUpdateData: Error Processing Request for %s", pcDataId);
  H_MEMORY_vFree(pvBuffer);
  return b;
}

BOOLEAN DATABASE_bGetNewData(const GMSG_DATABASE_NEW_DATA* pNewDataMsg, void** ppStruct, const G_DATA_TYPE* pDataType) {
  *ppStruct = nullptr;
  if (!pNewDataMsg || pNewDataMsg->Buffer.nSize <= 0 || !pNewDataMsg->Buffer.pData) return FALSE;
  int nRemaining = pNewDataMsg->Buffer.nSize, nSize = 0;
  if (pDataType->pfDeserialize(ppStruct, pNewDataMsg->Buffer.pData, &nRemaining, &nSize, pDataType) < 0) {
    log_me("DATABASE_bGetNewData: Deserialization failed");
    *ppStruct = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOLEAN DATABASE_bFreeNewData(const GMSG_DATABASE_NEW_DATA* pNewDataMsg, void* pStruct, const G_DATA_TYPE* pDataType) {
  if (!pNewDataMsg || pNewDataMsg->Buffer.nSize <= 0 || !pNewDataMsg->Buffer.pData || !pStruct) return FALSE;
  if (pDataType->pfDeallocate(pStruct, TRUE, pDataType) < 0) {
    log_me("DATABASE_bFreeNewData: Deallocation failed");
    return FALSE;
  }
  return TRUE;
}
