// The structured ping: a ping descriptor serialised field by field as the
// body of GMSG_ID_SONAR_RECEIVE_DATA. This unit sends its pings only as the
// raw stream; a peer may send this form, so it is taken apart here, bounded
// by the body it came in. The data type's routines decode a body into a
// descriptor from the block pools (its samples left in the body, which
// lives as long as the message) and encode one for tests and tools.
//
// A body of a 200 kHz ping with N = 3 samples (66 bytes, little-endian):
//   01 00 00 00  01 00 0C 01  03 00 00 00  5A 80 FF  00  1A 00 00 00
//   64 00 00 00  01 00 00 00  01  10 27 00 00  20 4E 00 00  00 00 A0 41
//   00 00 00 00  04 09 01  40 0D 03 00  E8 03 00 00  03  00 00 00 00  00
//   00 00 00 00
// Fields: version 1; beam, ADC channel, cycles, power (U8 each); N (U32);
// the N samples; simulated (U8); sample period us (U32); ms between pings,
// ms before the next (U16 each); location version 1 (U32), position valid
// (U8), longitude mm, latitude mm (S32 each); depth m, depth offset ft (float
// each); noise, peak noise, transducer (U8 each); frequency Hz, time stamp ms
// (U32 each); bandwidth code (U8); ping index (U32); reverse (U8); PPI
// position (U32). Nothing follows: a longer or shorter body is refused.
#include <cstring>

#include "runtime/h_memory.h"
#include "sonar/t_n_ping_net.h"

namespace {

constexpr U32 STRUCT_VERSION = 1;

class READER {
 public:
  READER(const U8* pu8, U32 u32Length) : m_pu8(pu8), m_u32Length(u32Length) {}
  U8 u8() { return bTake(1) ? m_pu8[m_u32At - 1] : 0; }
  U16 u16() {
    if (!bTake(2)) return 0;
    return static_cast<U16>(m_pu8[m_u32At - 2] | m_pu8[m_u32At - 1] << 8);
  }
  U32 u32() {
    if (!bTake(4)) return 0;
    const U8* p = m_pu8 + m_u32At - 4;
    return static_cast<U32>(p[0]) | static_cast<U32>(p[1]) << 8 | static_cast<U32>(p[2]) << 16 |
           static_cast<U32>(p[3]) << 24;
  }
  float f() {
    const U32 u32Bits = u32();
    float fValue;
    memcpy(&fValue, &u32Bits, sizeof fValue);
    return fValue;
  }
  const U8* pu8Bytes(U32 u32Count) { return bTake(u32Count) ? m_pu8 + m_u32At - u32Count : nullptr; }
  bool bOk() const { return m_bOk; }
  U32 u32Left() const { return m_u32Length - m_u32At; }

 private:
  bool bTake(U32 u32Count) {
    if (!m_bOk || u32Count > m_u32Length - m_u32At) {
      m_bOk = false;
      return false;
    }
    m_u32At += u32Count;
    return true;
  }
  const U8* m_pu8;
  U32 m_u32Length;
  U32 m_u32At = 0;
  bool m_bOk = true;
};

class WRITER {
 public:
  explicit WRITER(U8* pu8) : m_pu8(pu8) {}
  void u8(U8 u) { m_pu8[m_u32At++] = u; }
  void u16(U16 u) {
    u8(static_cast<U8>(u));
    u8(static_cast<U8>(u >> 8));
  }
  void u32(U32 u) {
    for (U32 i = 0; i < 4; ++i) u8(static_cast<U8>(u >> (8 * i)));
  }
  void f(float fValue) {
    U32 u;
    memcpy(&u, &fValue, sizeof u);
    u32(u);
  }
  void bytes(const U8* pu8, U32 u32Count) {
    if (u32Count != 0) memcpy(m_pu8 + m_u32At, pu8, u32Count);
    m_u32At += u32Count;
  }
  U32 u32Written() const { return m_u32At; }

 private:
  U8* m_pu8;
  U32 m_u32At = 0;
};

int nSerialize(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize, const G_DATA_TYPE*) {
  const auto* pPing = static_cast<const PING_DESCRIPTOR*>(pvStruct);
  if (pPing == nullptr || *pnRemaining < 0) return DATATYPE_ERR_FORMAT;
  const U32 n = T_N_PING_u32EncodeStructuredPing(pPing, static_cast<U8*>(*ppvSerialized),
                                                 static_cast<U32>(*pnRemaining));
  if (n == 0) return DATATYPE_ERR_NO_ROOM;
  *pnRemaining -= static_cast<int>(n);
  *pnSize += static_cast<int>(n);
  *ppvSerialized = static_cast<U8*>(*ppvSerialized) + n;
  return static_cast<int>(n);
}

int nDeserialize(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize, const G_DATA_TYPE*) {
  if (*pnRemaining < 0) return DATATYPE_ERR_TRUNCATED;
  const U32 u32Length = static_cast<U32>(*pnRemaining);
  PING_DESCRIPTOR decoded{};
  if (!T_N_PING_bDecodeStructuredPing(static_cast<const U8*>(pvSerialized), u32Length, &decoded)) {
    return DATATYPE_ERR_LENGTH;
  }
  // Into the caller's descriptor when one is given, else into one of our own.
  auto* pPing = static_cast<PING_DESCRIPTOR*>(*ppvStruct);
  if (pPing == nullptr) {
    pPing = static_cast<PING_DESCRIPTOR*>(H_MEMORY_pvMallocNoWait(sizeof(PING_DESCRIPTOR)));
    if (pPing == nullptr) return DATATYPE_ERR_NO_MEMORY;
    *ppvStruct = pPing;
  }
  *pPing = decoded;
  *pnRemaining = 0;
  *pnSize += static_cast<int>(u32Length);
  return static_cast<int>(u32Length);
}

int nLength(void* pvStruct, const G_DATA_TYPE*) {
  const auto* pPing = static_cast<const PING_DESCRIPTOR*>(pvStruct);
  if (pPing == nullptr) return DATATYPE_ERR_FORMAT;
  const U32 n = pPing->u32NumberOfSamples < MAX_SAMPLES_PER_PING ? pPing->u32NumberOfSamples : MAX_SAMPLES_PER_PING;
  return static_cast<int>(STRUCTURED_PING_FIXED_BYTES + n);
}

int nDeallocate(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE*) {
  if (bTypeAllocated) H_MEMORY_vFree(pvStruct);
  return 0;
}

int nAlignment(ALIGN_TYPE, const G_DATA_TYPE*) { return static_cast<int>(alignof(PING_DESCRIPTOR)); }

}  // namespace

const G_DATA_TYPE DT_PING_DESCRIPTOR = {"DT_PING_DESCRIPTOR",
                                        G_DF_CUSTOM,
                                        G_DU_NONE,
                                        STRUCT_VERSION,
                                        nullptr,
                                        nullptr,
                                        static_cast<int>(sizeof(PING_DESCRIPTOR)),
                                        static_cast<int>(alignof(PING_DESCRIPTOR)),
                                        nSerialize,
                                        nDeserialize,
                                        nLength,
                                        nDeallocate,
                                        nAlignment,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};

BOOLEAN T_N_PING_bDecodeStructuredPing(const U8* pu8Body, U32 u32Length, PING_DESCRIPTOR* pPing) {
  if (pu8Body == nullptr || pPing == nullptr) return FALSE;
  READER r(pu8Body, u32Length);
  PING_DESCRIPTOR d{};
  if (r.u32() != STRUCT_VERSION) return FALSE;
  d.Beam = r.u8();
  d.u8AdcChannel = r.u8();
  d.u8TransmitCycles = r.u8();
  d.u8TransmitPower = r.u8();
  d.u32NumberOfSamples = r.u32();
  if (!r.bOk() || d.u32NumberOfSamples > MAX_SAMPLES_PER_PING ||
      r.u32Left() != d.u32NumberOfSamples + STRUCTURED_PING_FIXED_BYTES - 12) {
    return FALSE;
  }
  d.pu8RawSonarData = const_cast<U8*>(r.pu8Bytes(d.u32NumberOfSamples));
  d.bSimulated = r.u8() != 0 ? TRUE : FALSE;
  d.u32SamplePeriodMicroSeconds = r.u32();
  d.u16MilliSecondsBetweenPings = r.u16();
  d.u16MilliSecondsBeforeNextPing = r.u16();
  if (r.u32() != STRUCT_VERSION) return FALSE;
  d.Location.bPositionValid = r.u8() != 0 ? TRUE : FALSE;
  d.Location.s32LongitudeMM = static_cast<S32>(r.u32());
  d.Location.s32LatitudeMM = static_cast<S32>(r.u32());
  d.fDepthMetres = r.f();
  d.fDepthOffsetFeet = r.f();
  d.u8NoiseLevel = r.u8();
  d.u8PeakNoiseLevel = r.u8();
  d.u8Transducer = r.u8();
  d.u32TransmitFrequencyHertz = r.u32();
  d.u32TimeStampMilliSeconds = r.u32();
  d.u8BandwidthControl = r.u8();
  d.u32PingIndex = r.u32();
  d.bReversePing = r.u8() != 0 ? TRUE : FALSE;
  d.u32PPIPositionInfo = r.u32();
  if (!r.bOk() || r.u32Left() != 0) return FALSE;
  *pPing = d;
  return TRUE;
}

U32 T_N_PING_u32EncodeStructuredPing(const PING_DESCRIPTOR* pPing, U8* pu8Out, U32 u32Room) {
  if (pPing == nullptr || pu8Out == nullptr) return 0;
  const U32 n = pPing->u32NumberOfSamples < MAX_SAMPLES_PER_PING ? pPing->u32NumberOfSamples : MAX_SAMPLES_PER_PING;
  if (u32Room < STRUCTURED_PING_FIXED_BYTES + n || (n != 0 && pPing->pu8RawSonarData == nullptr)) return 0;
  WRITER w(pu8Out);
  w.u32(STRUCT_VERSION);
  w.u8(pPing->Beam);
  w.u8(pPing->u8AdcChannel);
  w.u8(pPing->u8TransmitCycles);
  w.u8(pPing->u8TransmitPower);
  w.u32(n);
  w.bytes(pPing->pu8RawSonarData, n);
  w.u8(pPing->bSimulated);
  w.u32(pPing->u32SamplePeriodMicroSeconds);
  w.u16(pPing->u16MilliSecondsBetweenPings);
  w.u16(pPing->u16MilliSecondsBeforeNextPing);
  w.u32(STRUCT_VERSION);
  w.u8(pPing->Location.bPositionValid);
  w.u32(static_cast<U32>(pPing->Location.s32LongitudeMM));
  w.u32(static_cast<U32>(pPing->Location.s32LatitudeMM));
  w.f(pPing->fDepthMetres);
  w.f(pPing->fDepthOffsetFeet);
  w.u8(pPing->u8NoiseLevel);
  w.u8(pPing->u8PeakNoiseLevel);
  w.u8(pPing->u8Transducer);
  w.u32(pPing->u32TransmitFrequencyHertz);
  w.u32(pPing->u32TimeStampMilliSeconds);
  w.u8(pPing->u8BandwidthControl);
  w.u32(pPing->u32PingIndex);
  w.u8(pPing->bReversePing);
  w.u32(pPing->u32PPIPositionInfo);
  return w.u32Written();
}
