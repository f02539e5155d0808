// Byte formats of a sonar recording on a card: the ping record of a beam's
// .SON file (a start code, tagged fields, the samples), the 8-byte record of
// its .IDX file, and the names of a recording's files. Every number is
// big-endian. The recorder encodes, the playback reader parses; the parser
// takes any bytes a card may hold and reads a whole record or refuses it.
// Pure functions over the caller's buffers and streams.
#pragma once

#include <cstddef>
#include <span>

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

// Start codes: a live ping, a simulated one, and two older variants that
// players accept.
constexpr U32 SON_START_CODE = 0xC0DEAB21u;
constexpr U32 SON_START_CODE_SIMULATED = 0xC0DEAB20u;
constexpr U32 SON_START_CODE_OLD = 0xC0DEABC0u;
constexpr U32 SON_START_CODE_OLD_SIMULATED = 0xC0DEABC1u;

// Field numbers of the tagged fields (the low six bits of a tag byte; its
// top two bits give the payload size: none, 1, 4 or 8 bytes).
enum SON_FIELD : U8 {
  SON_FIELD_RECORD_INDEX = 0,
  SON_FIELD_TIME_STAMP = 1,
  SON_FIELD_LONGITUDE = 2,
  SON_FIELD_LATITUDE = 3,
  SON_FIELD_HEADING = 4,
  SON_FIELD_SPEED = 5,
  SON_FIELD_DEPTH = 7,
  SON_FIELD_BEAM = 16,
  SON_FIELD_TRANSDUCER = 17,
  SON_FIELD_FREQUENCY = 18,
  SON_FIELD_CYCLES = 19,
  SON_FIELD_POWER = 20,
  SON_FIELD_SAMPLE_PERIOD = 21,
  SON_FIELD_NOISE = 22,
  SON_FIELD_PEAK_NOISE = 23,
  SON_FIELD_SAMPLE_COUNT = 32,
  SON_FIELD_SAMPLES = 33,
};

// The header the recorder writes: start code and 16 fields, 67 bytes.
constexpr size_t SON_HEADER_SIZE = 67;
// One index record: time stamp, then the record's offset in the .SON file.
constexpr size_t SON_INDEX_RECORD_SIZE = 8;
// Beams a recording can hold (files B000 to B004).
constexpr U32 SON_BEAMS = 5;
// A heading or speed word with this bit set carries a value in tenths.
constexpr U32 SON_VALUE_VALID = 0x10000u;
// The parser gives up on a record whose samples do not start within this
// many tagged fields (the recorder writes 17)...
constexpr U32 SON_MAX_FIELDS = 64;
// ...so the samples of any record it takes start within this many bytes.
constexpr size_t SON_MAX_HEADER_SIZE = 4 + SON_MAX_FIELDS * 9;

// The tagged fields of one ping record.
struct SON_PING_HEADER {
  U32 u32StartCode;
  U32 u32RecordIndex;
  U32 u32TimeStamp;  // ms since the recording's first ping
  S32 s32Longitude;  // Mercator metres
  S32 s32Latitude;
  U32 u32Heading;  // tenths of a degree | SON_VALUE_VALID, or 0
  U32 u32Speed;    // tenths of the speed unit | SON_VALUE_VALID, or 0
  U32 u32Depth;    // tenths of the depth unit
  U8 u8Beam;
  U8 u8Transducer;
  U32 u32TransmitFrequencyHertz;
  U8 u8TransmitCycles;
  U8 u8TransmitPower;
  U32 u32SamplePeriodMicroSeconds;
  U8 u8NoiseLevel;
  U8 u8PeakNoiseLevel;
  U32 u32NumberOfSamples;
  U64 u64FieldsRead;  // parser: bit n set when field n was present
};

[[nodiscard]] constexpr bool SON_bHasField(const SON_PING_HEADER& h, SON_FIELD e) {
  return ((h.u64FieldsRead >> e) & 1u) != 0;
}

// Writes the fixed 67-byte header (the fields the recorder writes, in its
// order) to pu8Out.
void T_MMC_vEncodePingHeader(const SON_PING_HEADER* pHeader, U8* pu8Out);

enum class SON_RECORD_STATUS : U8 {
  OK,            // fields read; the samples follow the header
  BAD_START,     // not a start code the player knows
  STREAM_ERROR,  // the record ended, or ran on too long, before its samples
};

// Parses a record's start code and fields up to the samples marker from the
// bytes at its start (at most SON_MAX_HEADER_SIZE are looked at; fewer when
// the file ends sooner). Field numbers it does not know are skipped by their
// size bits; a known field given with another size takes the low bits of
// what was given. *pnHeader: the bytes before the first sample.
[[nodiscard]] SON_RECORD_STATUS T_MMC_eParsePingHeader(std::span<const U8> bytes, SON_PING_HEADER* pHeader,
                                                       size_t* pnHeader);

// The samples a record's header promises that a ping holds:
// u32NumberOfSamples when field 32 was read, at most MAX_SAMPLES_PER_PING.
[[nodiscard]] U32 T_MMC_u32SamplesToRead(const SON_PING_HEADER& h);

void T_MMC_vEncodeIndexRecord(U32 u32TimeStamp, U32 u32Offset, U8* pu8Out);
[[nodiscard]] U32 T_MMC_u32GetBigEndian32(const U8* pu8);
void T_MMC_vPutBigEndian32(U8* pu8, U32 u32);

// File names: "R%05d" for recording n (1..99,999), and "%s/B%03d.%s" for a
// beam's file in a recording folder. FALSE when it does not fit nOut.
[[nodiscard]] BOOLEAN T_MMC_bRecordingName(U32 u32Number, char* pcOut, size_t nOut);
[[nodiscard]] BOOLEAN T_MMC_bBeamFileName(const char* pcFolder, U32 u32Beam, const char* pcExtension, char* pcOut,
                                          size_t nOut);
