// Sonar recording formats: the ping record, the index record, file names.
//
// A ping record of beam 1 as the recorder writes it (second ping of a
// simulated recording, 4 samples), 71 bytes:
//   C0 DE AB 20                start code (C0 DE AB 21 for a live ping)
//   80 00 00 00 01             field 0, 4 bytes: record index 1
//   81 00 00 00 64             field 1: time stamp 100 ms
//   82 FF 0D 1A 40             field 2: longitude -15,918,528 m
//   83 00 5B 8D 80             field 3: latitude 6,000,000 m
//   84 00 01 04 D2             field 4: heading 123.4 degrees, valid
//   85 00 01 00 2A             field 5: speed 4.2, valid
//   87 00 00 00 7B             field 7: depth 12.3
//   50 01                      field 16, 1 byte: beam 1
//   51 02                      field 17: transducer 2
//   92 00 03 0D 40             field 18: 200,000 Hz
//   53 10                      field 19: 16 transmit cycles
//   54 03                      field 20: power 3
//   95 00 00 00 1A             field 21: 26 us between samples
//   56 05                      field 22: noise 5
//   57 09                      field 23: peak noise 9
//   A0 00 00 00 04             field 32: 4 samples
//   21                         field 33, no payload: the samples follow
//   11 22 33 44                the samples
// Tag byte: size in bits 7-6 (00 none, 01 one byte, 10 four, 11 eight),
// field number in bits 5-0. Field 6 is never written; readers skip any
// field they do not know. Index record: time stamp, offset (U32 each).
#include "platform/t_mmc_sonar_record.h"

#include <cstdio>

namespace {

constexpr U8 TAG_SIZE_SHIFT = 6;
constexpr U8 TAG_FIELD_MASK = 0x3F;
constexpr U8 s_au8PayloadBytes[4] = {0, 1, 4, 8};

U8 u8Tag(SON_FIELD e, U8 u8Bytes) {
  const U8 u8Size = u8Bytes == 0 ? 0 : u8Bytes == 1 ? 1 : u8Bytes == 4 ? 2 : 3;
  return static_cast<U8>((u8Size << TAG_SIZE_SHIFT) | e);
}

U8* pu8Put32(U8* p, SON_FIELD e, U32 u) {
  *p++ = u8Tag(e, 4);
  T_MMC_vPutBigEndian32(p, u);
  return p + 4;
}

U8* pu8Put8(U8* p, SON_FIELD e, U8 u) {
  *p++ = u8Tag(e, 1);
  *p++ = u;
  return p;
}

bool bKnownStart(U32 u) {
  return u == SON_START_CODE || u == SON_START_CODE_SIMULATED || u == SON_START_CODE_OLD ||
         u == SON_START_CODE_OLD_SIMULATED;
}

void vStoreField(SON_PING_HEADER* p, U8 u8Field, U64 u64) {
  const U32 u32 = static_cast<U32>(u64);
  const U8 u8 = static_cast<U8>(u64);
  switch (u8Field) {
    case SON_FIELD_RECORD_INDEX: p->u32RecordIndex = u32; break;
    case SON_FIELD_TIME_STAMP: p->u32TimeStamp = u32; break;
    case SON_FIELD_LONGITUDE: p->s32Longitude = static_cast<S32>(u32); break;
    case SON_FIELD_LATITUDE: p->s32Latitude = static_cast<S32>(u32); break;
    case SON_FIELD_HEADING: p->u32Heading = u32; break;
    case SON_FIELD_SPEED: p->u32Speed = u32; break;
    case SON_FIELD_DEPTH: p->u32Depth = u32; break;
    case SON_FIELD_BEAM: p->u8Beam = u8; break;
    case SON_FIELD_TRANSDUCER: p->u8Transducer = u8; break;
    case SON_FIELD_FREQUENCY: p->u32TransmitFrequencyHertz = u32; break;
    case SON_FIELD_CYCLES: p->u8TransmitCycles = u8; break;
    case SON_FIELD_POWER: p->u8TransmitPower = u8; break;
    case SON_FIELD_SAMPLE_PERIOD: p->u32SamplePeriodMicroSeconds = u32; break;
    case SON_FIELD_NOISE: p->u8NoiseLevel = u8; break;
    case SON_FIELD_PEAK_NOISE: p->u8PeakNoiseLevel = u8; break;
    case SON_FIELD_SAMPLE_COUNT: p->u32NumberOfSamples = u32; break;
    default: return;  // skipped: not a field of this format
  }
  p->u64FieldsRead |= U64{1} << u8Field;
}

}  // namespace

void T_MMC_vPutBigEndian32(U8* pu8, U32 u32) {
  pu8[0] = static_cast<U8>(u32 >> 24);
  pu8[1] = static_cast<U8>(u32 >> 16);
  pu8[2] = static_cast<U8>(u32 >> 8);
  pu8[3] = static_cast<U8>(u32);
}

U32 T_MMC_u32GetBigEndian32(const U8* pu8) {
  return (static_cast<U32>(pu8[0]) << 24) | (static_cast<U32>(pu8[1]) << 16) | (static_cast<U32>(pu8[2]) << 8) |
         pu8[3];
}

void T_MMC_vEncodePingHeader(const SON_PING_HEADER* pHeader, U8* pu8Out) {
  const SON_PING_HEADER& h = *pHeader;
  U8* p = pu8Out;
  T_MMC_vPutBigEndian32(p, h.u32StartCode);
  p += 4;
  p = pu8Put32(p, SON_FIELD_RECORD_INDEX, h.u32RecordIndex);
  p = pu8Put32(p, SON_FIELD_TIME_STAMP, h.u32TimeStamp);
  p = pu8Put32(p, SON_FIELD_LONGITUDE, static_cast<U32>(h.s32Longitude));
  p = pu8Put32(p, SON_FIELD_LATITUDE, static_cast<U32>(h.s32Latitude));
  p = pu8Put32(p, SON_FIELD_HEADING, h.u32Heading);
  p = pu8Put32(p, SON_FIELD_SPEED, h.u32Speed);
  p = pu8Put32(p, SON_FIELD_DEPTH, h.u32Depth);
  p = pu8Put8(p, SON_FIELD_BEAM, h.u8Beam);
  p = pu8Put8(p, SON_FIELD_TRANSDUCER, h.u8Transducer);
  p = pu8Put32(p, SON_FIELD_FREQUENCY, h.u32TransmitFrequencyHertz);
  p = pu8Put8(p, SON_FIELD_CYCLES, h.u8TransmitCycles);
  p = pu8Put8(p, SON_FIELD_POWER, h.u8TransmitPower);
  p = pu8Put32(p, SON_FIELD_SAMPLE_PERIOD, h.u32SamplePeriodMicroSeconds);
  p = pu8Put8(p, SON_FIELD_NOISE, h.u8NoiseLevel);
  p = pu8Put8(p, SON_FIELD_PEAK_NOISE, h.u8PeakNoiseLevel);
  p = pu8Put32(p, SON_FIELD_SAMPLE_COUNT, h.u32NumberOfSamples);
  *p = u8Tag(SON_FIELD_SAMPLES, 0);
}

SON_RECORD_STATUS T_MMC_eParsePingHeader(std::span<const U8> bytes, SON_PING_HEADER* pHeader, size_t* pnHeader) {
  *pHeader = SON_PING_HEADER{};
  *pnHeader = 0;
  if (bytes.size() > SON_MAX_HEADER_SIZE) bytes = bytes.first(SON_MAX_HEADER_SIZE);
  if (bytes.size() < 4) return SON_RECORD_STATUS::STREAM_ERROR;
  pHeader->u32StartCode = T_MMC_u32GetBigEndian32(bytes.data());
  if (!bKnownStart(pHeader->u32StartCode)) return SON_RECORD_STATUS::BAD_START;
  size_t n = 4;
  for (U32 u = 0; u < SON_MAX_FIELDS && n < bytes.size(); ++u) {
    const U8 u8Tag = bytes[n++];
    const U8 u8Bytes = s_au8PayloadBytes[u8Tag >> TAG_SIZE_SHIFT];
    if (bytes.size() - n < u8Bytes) return SON_RECORD_STATUS::STREAM_ERROR;
    U64 u64 = 0;
    for (U8 i = 0; i < u8Bytes; ++i) u64 = (u64 << 8) | bytes[n++];
    const U8 u8Field = u8Tag & TAG_FIELD_MASK;
    if (u8Field == SON_FIELD_SAMPLES) {
      *pnHeader = n;
      return SON_RECORD_STATUS::OK;
    }
    vStoreField(pHeader, u8Field, u64);
  }
  return SON_RECORD_STATUS::STREAM_ERROR;
}

U32 T_MMC_u32SamplesToRead(const SON_PING_HEADER& h) {
  if (!SON_bHasField(h, SON_FIELD_SAMPLE_COUNT)) return 0;
  return h.u32NumberOfSamples < MAX_SAMPLES_PER_PING ? h.u32NumberOfSamples : MAX_SAMPLES_PER_PING;
}

void T_MMC_vEncodeIndexRecord(U32 u32TimeStamp, U32 u32Offset, U8* pu8Out) {
  T_MMC_vPutBigEndian32(pu8Out, u32TimeStamp);
  T_MMC_vPutBigEndian32(pu8Out + 4, u32Offset);
}

BOOLEAN T_MMC_bRecordingName(U32 u32Number, char* pcOut, size_t nOut) {
  const int n = snprintf(pcOut, nOut, "R%05u", u32Number);
  return n > 0 && static_cast<size_t>(n) < nOut ? TRUE : FALSE;
}

BOOLEAN T_MMC_bBeamFileName(const char* pcFolder, U32 u32Beam, const char* pcExtension, char* pcOut, size_t nOut) {
  const int n = snprintf(pcOut, nOut, "%s/B%03u.%s", pcFolder, u32Beam, pcExtension);
  return n > 0 && static_cast<size_t>(n) < nOut ? TRUE : FALSE;
}
