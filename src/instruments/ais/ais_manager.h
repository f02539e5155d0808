// The AIS decoder: VDM sentences become decoded messages and then targets of
// a pool. AISManager splits a sentence into fields, checks them, joins the
// payloads of multi-sentence messages (per port, sequence identifier and
// channel, parts strictly in order), and builds the message object; the
// plain functions decode it into a target record and merge it into the pool,
// and check raw sentences. Runs in the NMEA task, which holds RES_AIS_DATA
// for each call; the join state is the decoder's only memory between calls.
#pragma once

#include "instruments/ais/ais_reader.h"
#include "instruments/ais/ais_types.h"

enum enCode_ais : U32 { AIS_CODE_NONE = 0, AIS_CODE_ABM = 1, AIS_CODE_BBM = 2, AIS_CODE_VDM = 3, AIS_CODE_VDO = 4 };

namespace ais_manager {

struct aisStringRow {
  enCode_ais code;
  const char* pcFormatter;
};
inline constexpr aisStringRow aisString[] = {
    {AIS_CODE_ABM, "ABM"}, {AIS_CODE_BBM, "BBM"}, {AIS_CODE_VDM, "VDM"}, {AIS_CODE_VDO, "VDO"}};
static_assert(sizeof aisString / sizeof aisString[0] == 4);

// The result of one VDM sentence.
struct aisDataVDM {
  U32 partCount;
  U32 partNumber;
  U32 sequenceId;       // 0 when empty
  AISMessage* message;  // set when this sentence completed a message of a read type
  U32 fillBits;
  U32 result;
  char channel;  // 'A', 'B', '1', '2', or 0 when empty
};
struct aisDataABM {
  U32 result;
};
struct aisDataBBM {
  U32 result;
};

constexpr U32 AIS_FIELDS = 8;
constexpr U32 AIS_FIELD_SIZE = 64;

class AISManager {
 public:
  static constexpr U32 JOIN_SIZE = 128;  // payload characters of one joined message
  static constexpr U32 JOIN_SLOTS = 8;   // messages being joined at once

  // Steps up to the message object; u32Port keeps the ports' parts apart.
  U32 ais_DecodeSentence(char* pSentence, U32& partCount, U32& partNumber, aisDataVDM& data, U32 u32Port = 0);
  U32 ais_DecodeSentence(char* pSentence, U32& partCount, U32& partNumber, aisDataABM& data);
  U32 ais_DecodeSentence(char* pSentence, U32& partCount, U32& partNumber, aisDataBBM& data);

  // Decodes a message into a zeroed record; merges a record into a stored one.
  U32 DecodeData(const AISMessage* pMessage, aisTargetINFO& info);
  U32 UpdateData(int nMessageType, int nPartNumber, aisTargetINFO newInfo, aisTargetINFO& stored);

  // Field routines.
  static BOOLEAN ut_NMEAValidNum(const char* p);
  static int ut_atoi(const char* p);
  static BOOLEAN ut_NMEAValidChannel(const char* p);
  static int ut_strcmp(const char* a, const char* b);
  static U32 ais_CopyPartialSentence(const char* src, char* dst);

  // Checks of a raw sentence that still has its "!".
  static U32 ais_ApprovedSentence(const char* pSentence);
  static U32 ais_MsgCheck(const char* pSentence, enCode_ais& code);
  static U32 findStringCode(const char* pFormatter, enCode_ais& code);
  static U32 ais_GetEncaplsulatedString(char* pSentence, char*& pPayload);

  // Forgets every partial message (tests and start-up).
  void vResetJoin();

 private:
  struct JOIN {
    BOOLEAN bUsed;
    U32 u32Port;
    U32 u32Sequence;
    char cChannel;
    U32 u32Count;
    U32 u32NextPart;
    U32 u32Age;  // the oldest slot is taken when all are busy
    U32 u32Length;
    char acPayload[JOIN_SIZE + 1];
  };
  JOIN* pFindJoin(U32 u32Port, U32 u32Sequence, char cChannel);
  JOIN* pNewJoin(U32 u32Port, U32 u32Sequence, char cChannel);
  U32 u32Join(const aisDataVDM& d, const char* pPayload, U32 u32Port, AISMessage** ppMessage);

  JOIN m_aJoin[JOIN_SLOTS] = {};
  U32 m_u32Clock = 0;
};

// The decoder of the process, created empty on first use.
AISManager& ais_Manager();

}  // namespace ais_manager

// Splits at most 8 fields of up to 63 characters from the seventh character.
void ais_MsgBreak(const char* pSentence, char fields[][ais_manager::AIS_FIELD_SIZE]);

// Decodes one VDM sentence (talker and formatter first, no "!") into the
// pool; pReceiveTime: IDTM seconds of now. Part count and number are stored
// once they pass their checks. *pnTarget: the pool index of the target the
// sentence completed a message for, AIS_POOL_SIZE when it changed none.
U32 ais_DecodeVDM(AISPOOL* pPool, U32* pPartCount, U32* pPartNumber, char* pSentence, U32* pReceiveTime,
                  U32 u32Port = 0, UINT* pnTarget = nullptr);
U32 ais_DecodeABM(AISPOOL* pPool, U32* pPartCount, U32* pPartNumber, char* pSentence);
U32 ais_DecodeBBM(AISPOOL* pPool, U32* pPartCount, U32* pPartNumber, char* pSentence);
// Framing, checksum and formatter of a raw sentence; a checksum mismatch is
// retried with each "?" of the payload read as "<".
U32 ais_MsgCheck(char* pSentence, enCode_ais* pCode);

// Pool operations; the caller holds RES_AIS_DATA.
U32 ais_InitStruct(AISPOOL* pPool);
U32 ais_ResetABM(AISPOOL* pPool, U32* pPartCount, U32* pPartNumber, char* pSentence);
U32 ais_InsertTarget(AISPOOL* pPool, const aisTargetINFO* pInfo, unsigned long ulReceiveTime);
void ais_RemoveTarget(AISPOOL* pPool, unsigned nIndex);
U32 ais_CopyTarget(aisTargetINFO* pDst, const aisTargetINFO* pSrc);
U32 ais_CopyData(const AISPOOL* pSrc, AISPOOL* pDst);

// Country of an MMSI by its first three digits; "UnKnown" when not listed.
const char* GetRegInfoFromMMSI(ULONG ulMMSI);
unsigned char* ut_ltoa(long lValue, unsigned char* pBuffer, int nRadix);
int ut_atoi(const unsigned char* p);
