// Link cipher of the trolling-motor autopilot link: the authentication block
// and its AES-256 key, the per-session AES-128 data key, the session block
// that chains encrypted bodies, and the descriptor routines that let the
// message layer send a body encrypted without its callers knowing.
#pragma once

#include "datatype.h"
#include "l_types.h"

typedef struct _IPCRYPT_AUTH {
  U8 au8Random[16];
  U8 au8Key[16];
  U8 au8Chal[16];
} IPCRYPT_AUTH;
static_assert(sizeof(IPCRYPT_AUTH) == 48);

// Payload records of the two encrypted bodies.
struct PIVORA_COMMAND {
  U32 u32Command;
  U32 u32Param1;
  U32 u32Param2;
};
struct PVRA_U_WAKELINE {
  U32 u32commFlags;
  U16 uName[12];
  U32 u32UID_L;
  U32 u32UID_H;
  U32 u32DateTime;
  U16 u16Segment;
  U8 u8Type;
  U8 u8Status;
  U16 u16distance;
  U16 u16bearing;
  U32 u32TotalLength;
  U32 u32LastUsed;
  U32 u32Style;
  U32 u32Color;
  U32 u32ClosestPt;
  S32 s32OriginPtX;
  S32 s32OriginPtY;
  DYNAMIC_ARRAY daPoints;
};

// Sets up the authentication key schedules from the configured key: the
// environment variable TOLVEX_LINK_AUTH_KEY, 64 hexadecimal digits.
void U_IPCRYPT_vInit();
// The same from a given 32-byte key.
void U_IPCRYPT_vInitKey(const U8 au8AuthKey[32]);
void U_IPCRYPT_vEncryptAuth(IPCRYPT_AUTH* pChal);
void U_IPCRYPT_vDecryptAuth(IPCRYPT_AUTH* pChal);
void U_IPCRYPT_vSetDataKey(const U8 au8DataKey[16]);
void U_IPCRYPT_vSetIVector(const U8 pIVector[16]);
void U_IPCRYPT_vCalculateResponse(U8* pu8Resp, const U8* pu8Chal);

int U_IPCRYPT_nGmsgSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                              const G_DATA_TYPE* pDataType);
int U_IPCRYPT_nGmsgDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                const G_DATA_TYPE* pDataType);
int U_IPCRYPT_nGmsgLength(void* pvStruct, const G_DATA_TYPE* pDataType);
int U_IPCRYPT_nGmsgDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType);
int U_IPCRYPT_nGmsgAlignment(ALIGN_TYPE eAlignType, const G_DATA_TYPE* pDataType);

extern const G_DATA_TYPE uDT_PIVORA_COMMAND, uDT_PVRA_U_WAKELINE;
extern const G_DATA_TYPE DT_PIVORA_COMMAND, DT_PVRA_U_WAKELINE, DT_PIVORA_AUTH;
