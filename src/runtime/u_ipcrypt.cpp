// Link cipher. Module state serves the one trolling-motor link and is used
// from its task only, so it is not locked.
//
// Encrypted body for an n-byte payload, before encryption:
//   0..15  the session block after its advance for this body
//   16..17 n, little-endian
//   18..   the payload, then filler up to a multiple of 16 taken from the
//          session block as it was before the advance
// The whole buffer is then AES-128 CBC encrypted from an all-zero vector.
#include "u_ipcrypt.h"

#include <cstdlib>
#include <cstring>

#include "h_memory.h"
#include "l_log.h"
#include "u_aes.h"

namespace {

U32 s_au32AuthEncryptRkey[U_AES_MAX_RKEY_WORDS];
U32 s_au32AuthDecryptRkey[U_AES_MAX_RKEY_WORDS];
int s_nAuthRounds = 0;
U32 s_au32DataEncryptRkey[U_AES_MAX_RKEY_WORDS];
U32 s_au32DataDecryptRkey[U_AES_MAX_RKEY_WORDS];
int s_nDataRounds = 0;
U8 s_au8IVector[16];

// Session blocks advance by this much per encrypted body.
constexpr U32 IVECTOR_STEP = 11;
// Encrypted body header: session block and payload length.
constexpr int BODY_HEADER = 18;

void U_IPCRYPT_vChainEncrypt(void* pvData, U32 u32DataLen, const U32* rk, int nRounds) {
  U8* pu8 = static_cast<U8*>(pvData);
  U8 au8Prev[16] = {0};
  for (U32 i = 0; i < (u32DataLen + 15) / 16; ++i, pu8 += 16) {
    for (int k = 0; k < 16; ++k) pu8[k] ^= au8Prev[k];
    U_AES_vEncrypt(rk, nRounds, pu8, pu8);
    memcpy(au8Prev, pu8, 16);
  }
}

void U_IPCRYPT_vChainDecrypt(void* pvData, U32 u32DataLen, const U32* rk, int nRounds) {
  U8* pu8 = static_cast<U8*>(pvData);
  U8 au8Prev[16] = {0};
  U8 au8Cipher[16];
  for (U32 i = 0; i < (u32DataLen + 15) / 16; ++i, pu8 += 16) {
    memcpy(au8Cipher, pu8, 16);
    U_AES_vDecrypt(rk, nRounds, pu8, pu8);
    for (int k = 0; k < 16; ++k) pu8[k] ^= au8Prev[k];
    memcpy(au8Prev, au8Cipher, 16);
  }
}

U32 u32GetLE(const U8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<U32>(p[3]) << 24); }
void vPutLE(U8* p, U32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<U8>(v >> (8 * i));
}

}  // namespace

void U_IPCRYPT_vInitKey(const U8 au8AuthKey[32]) {
  s_nAuthRounds = U_AES_nSetupEncrypt(s_au32AuthEncryptRkey, au8AuthKey, 256);
  (void)U_AES_nSetupDecrypt(s_au32AuthDecryptRkey, au8AuthKey, 256);
}

void U_IPCRYPT_vInit() {
  U8 au8Key[32] = {0};
  const char* pc = getenv("TOLVEX_LINK_AUTH_KEY");
  bool bValid = pc && strlen(pc) == 64;
  for (int i = 0; bValid && i < 32; ++i) {
    char acByte[3] = {pc[2 * i], pc[2 * i + 1], 0};
    char* pcEnd = nullptr;
    au8Key[i] = static_cast<U8>(strtoul(acByte, &pcEnd, 16));
    bValid = (pcEnd == acByte + 2);
  }
  if (!bValid) {
    log_me("U_IPCRYPT_vInit: no link authentication key configured");
    memset(au8Key, 0, sizeof au8Key);
  }
  U_IPCRYPT_vInitKey(au8Key);
}

void U_IPCRYPT_vEncryptAuth(IPCRYPT_AUTH* pChal) {
  U8 au8[48];
  memcpy(au8, pChal->au8Random, 16);
  memcpy(au8 + 16, pChal->au8Key, 16);
  memcpy(au8 + 32, pChal->au8Chal, 16);
  U_IPCRYPT_vChainEncrypt(au8, 48, s_au32AuthEncryptRkey, s_nAuthRounds);
  memcpy(pChal->au8Random, au8, 16);
  memcpy(pChal->au8Key, au8 + 16, 16);
  memcpy(pChal->au8Chal, au8 + 32, 16);
}

void U_IPCRYPT_vDecryptAuth(IPCRYPT_AUTH* pChal) {
  U8 au8[48];
  memcpy(au8, pChal->au8Random, 16);
  memcpy(au8 + 16, pChal->au8Key, 16);
  memcpy(au8 + 32, pChal->au8Chal, 16);
  U_IPCRYPT_vChainDecrypt(au8, 48, s_au32AuthDecryptRkey, s_nAuthRounds);
  memcpy(pChal->au8Random, au8, 16);
  memcpy(pChal->au8Key, au8 + 16, 16);
  memcpy(pChal->au8Chal, au8 + 32, 16);
}

void U_IPCRYPT_vSetDataKey(const U8 au8DataKey[16]) {
  s_nDataRounds = U_AES_nSetupEncrypt(s_au32DataEncryptRkey, au8DataKey, 128);
  (void)U_AES_nSetupDecrypt(s_au32DataDecryptRkey, au8DataKey, 128);
}

void U_IPCRYPT_vSetIVector(const U8 pIVector[16]) { memcpy(s_au8IVector, pIVector, 16); }

void U_IPCRYPT_vCalculateResponse(U8* pu8Resp, const U8* pu8Chal) {
  U8 au8[16];
  memcpy(au8, pu8Chal, 16);
  U_AES_vEncrypt(s_au32DataEncryptRkey, s_nDataRounds, au8, au8);
  memcpy(pu8Resp, au8, 16);
}

int U_IPCRYPT_nGmsgSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                              const G_DATA_TYPE* pDataType) {
  const G_DATA_TYPE* pPayload = pDataType->DataTypes[0];
  const int n = pPayload->pfLength(pvStruct, pPayload);
  if (n < 0) return n;
  if (n > 0xFFFF) return DATATYPE_ERR_FORMAT;  // the length field is 16 bits
  const int nTotal = (n + 33) & ~15;
  bool bOwn = false;
  if (*ppvSerialized == nullptr) {
    *ppvSerialized = H_MEMORY_pvMallocNoWait(static_cast<U32>(nTotal));
    if (*ppvSerialized == nullptr) return DATATYPE_ERR_NO_MEMORY;
    bOwn = true;
    *pnRemaining = nTotal;
    *pnSize = 0;
  } else if (*pnRemaining < nTotal) {
    return DATATYPE_ERR_NO_ROOM;
  }
  U8* pu8 = static_cast<U8*>(*ppvSerialized);
  memcpy(pu8 + nTotal - 16, s_au8IVector, 16);
  void* pvPayload = pu8 + BODY_HEADER;
  int nRoom = nTotal - BODY_HEADER, nSize = 0;
  const int r = pPayload->pfSerialize(pvStruct, &pvPayload, &nRoom, &nSize, pPayload);
  if (r < 0) {
    if (bOwn) {
      H_MEMORY_vFree(*ppvSerialized);
      *ppvSerialized = nullptr;
    }
    return r;
  }
  vPutLE(s_au8IVector, u32GetLE(s_au8IVector) + IVECTOR_STEP);
  memcpy(pu8, s_au8IVector, 16);
  pu8[16] = static_cast<U8>(r);
  pu8[17] = static_cast<U8>(r >> 8);
  U_IPCRYPT_vChainEncrypt(pu8, static_cast<U32>(nTotal), s_au32DataEncryptRkey, s_nDataRounds);
  *pnSize += nTotal;
  *pnRemaining -= nTotal;
  return nTotal;
}

int U_IPCRYPT_nGmsgDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                const G_DATA_TYPE* pDataType) {
  const int nLen = *pnRemaining;
  if (nLen < 32 || (nLen % 16) != 0) return DATATYPE_ERR_LENGTH;
  U8* pu8 = static_cast<U8*>(pvSerialized);
  U_IPCRYPT_vChainDecrypt(pu8, static_cast<U32>(nLen), s_au32DataDecryptRkey, s_nDataRounds);
  const int nPayload = pu8[16] | (pu8[17] << 8);
  if (nPayload > nLen - BODY_HEADER) return DATATYPE_ERR_LENGTH;
  const G_DATA_TYPE* pPayload = pDataType->DataTypes[0];
  int nRemaining = nPayload, nSize = 0;
  const int r = pPayload->pfDeserialize(ppvStruct, pu8 + BODY_HEADER, &nRemaining, &nSize, pPayload);
  if (r < 0) return r;
  *pnRemaining -= nLen;
  *pnSize += nLen;
  return nLen;
}

int U_IPCRYPT_nGmsgLength(void*, const G_DATA_TYPE*) { return -1; }

int U_IPCRYPT_nGmsgDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType) {
  const G_DATA_TYPE* pPayload = pDataType->DataTypes[0];
  return pPayload->pfDeallocate(pvStruct, bTypeAllocated, pPayload);
}

int U_IPCRYPT_nGmsgAlignment(ALIGN_TYPE, const G_DATA_TYPE*) { return -1; }

namespace {

const G_DATA_TYPE* const uDT_PIVORA_COMMAND_MEMBER_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};

const G_DATA_TYPE* const S32_LIST[] = {&DT_SIGNED32, nullptr};
const G_DATA_TYPE DT_PVRA_POINTS =
    DATATYPE_Descriptor("DT_PVRA_POINTS", G_DF_DYNAMIC_ARRAY, sizeof(DYNAMIC_ARRAY), S32_LIST);
const G_DATA_TYPE* const U16_LIST[] = {&DT_UNSIGNED16, nullptr};
const G_DATA_TYPE DT_PVRA_NAME = DATATYPE_Descriptor("DT_PVRA_NAME", G_DF_FIXED_ARRAY, 24, U16_LIST);
const G_DATA_TYPE* const uDT_PVRA_U_WAKELINE_MEMBER_LIST[] = {
    &DT_UNSIGNED32, &DT_PVRA_NAME,  &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED16,
    &DT_UNSIGNED8,  &DT_UNSIGNED8,  &DT_UNSIGNED16, &DT_UNSIGNED16, &DT_UNSIGNED32, &DT_UNSIGNED32,
    &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_SIGNED32,   &DT_SIGNED32,   &DT_PVRA_POINTS,
    nullptr};

constexpr G_DATA_TYPE CipherDescriptor(const char* pcId, const G_DATA_TYPE* const* pPayload) {
  return G_DATA_TYPE{pcId,
                     G_DF_CUSTOM,
                     G_DU_NONE,
                     0,
                     nullptr,
                     nullptr,
                     -1,
                     4,
                     U_IPCRYPT_nGmsgSerializer,
                     U_IPCRYPT_nGmsgDeserializer,
                     U_IPCRYPT_nGmsgLength,
                     U_IPCRYPT_nGmsgDeallocator,
                     U_IPCRYPT_nGmsgAlignment,
                     nullptr,
                     nullptr,
                     nullptr,
                     pPayload};
}

const G_DATA_TYPE* const DT_PIVORA_COMMAND_MEMBER_LIST[] = {&uDT_PIVORA_COMMAND, nullptr};
const G_DATA_TYPE* const DT_PVRA_U_WAKELINE_MEMBER_LIST[] = {&uDT_PVRA_U_WAKELINE, nullptr};

}  // namespace

const G_DATA_TYPE uDT_PIVORA_COMMAND =
    DATATYPE_Struct("uDT_PIVORA_COMMAND", sizeof(PIVORA_COMMAND), uDT_PIVORA_COMMAND_MEMBER_LIST);
const G_DATA_TYPE uDT_PVRA_U_WAKELINE =
    DATATYPE_Struct("uDT_PVRA_U_WAKELINE", sizeof(PVRA_U_WAKELINE), uDT_PVRA_U_WAKELINE_MEMBER_LIST);
const G_DATA_TYPE DT_PIVORA_COMMAND = CipherDescriptor("DT_PIVORA_COMMAND", DT_PIVORA_COMMAND_MEMBER_LIST);
const G_DATA_TYPE DT_PVRA_U_WAKELINE = CipherDescriptor("DT_PVRA_U_WAKELINE", DT_PVRA_U_WAKELINE_MEMBER_LIST);
const G_DATA_TYPE DT_PIVORA_AUTH = DATATYPE_Opaque("DT_PIVORA_AUTH", sizeof(IPCRYPT_AUTH));
