// The radar image's data: the sweep message every unit's data task takes, the
// raw sweep store (one row of samples per bearing position), the unpacking of
// pending sweeps, sector blanking, the scan conversion into the 1,024 x 1,024
// image, and the record of a radar recording file. Pure functions over the
// caller's structures; the data task holds mutex 90 around them.
#pragma once

#include <array>
#include <cmath>
#include <span>

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

constexpr U32 RADAR_POSITIONS = 1024;     // bearing positions of a revolution
constexpr U32 RADAR_ROW_SAMPLES = 512;    // samples of a stored row
constexpr U32 RADAR_ROW_BYTES = 256;      // packed bytes that fill a row
constexpr U32 RADAR_PACKET_HEAD = 44;     // the antenna's head before the sweeps
constexpr U32 RADAR_DATA_BYTES = 4272;    // u32Data of MSG_RADAR_DATA
constexpr U32 RADAR_MAX_RANGE_IDX = 16;
constexpr U32 RADAR_IMAGE_SIZE = 1024;
constexpr U32 RADAR_IMAGE_CENTRE = 511;
constexpr U8 RADAR_BLANK_SAMPLE = 8;      // every sample of a blanked row

// A packet of sweeps for the data task (mailbox 60, command 131).
struct MSG_RADAR_DATA {
  GENERIC_MESSAGE header;
  U32 u32Step;                 // 4096 / sweeps per revolution
  U32 u32SweepPosition;        // position of the packet's first sweep
  U32 u32DataLen;              // bytes of u32Data in use
  U32 u32SweepsPerRevolution;
  U32 u32SweepsPerPacket;
  U32 u32RangeIdx;             // the sender's range index
  U32 u32Gain;                 // the sender's gain
  U32 u32Data[RADAR_DATA_BYTES / 4];  // the antenna packet, 44-byte head first
};

// Sector-blanking limits for the data task (command 132), display-relative.
struct MSG_SECTOR_BLANK_DATA {
  GENERIC_MESSAGE header;
  U32 u32SectorBlankStart;
  U32 u32SectorBlankEnd;
};

// One received sweep not yet unpacked.
struct CONTROL_BUF_LINE {
  S32 s32BytesInLine;  // packed bytes kept, at most 256
  U32 u32StepSize;
  U32 u32SweepPosition;
  U32 u32RangeIdx;
  U8 u8Data[RADAR_ROW_BYTES];  // two samples a byte, the first in the high nibble
};

struct RADAR_RAW_DATA_STRUCT {
  S32 s32Line;  // pending lines in BufLine
  U8 u8Data[RADAR_POSITIONS][RADAR_ROW_SAMPLES];
  CONTROL_BUF_LINE BufLine[RADAR_POSITIONS];
};

// [a][b]: the antenna at [511][511], a to the right, b upwards; 0 is no echo.
struct RADAR_IMAGE_DATA_STRUCT {
  U8 u8ImageLayout[RADAR_IMAGE_SIZE][RADAR_IMAGE_SIZE];
};
static_assert(sizeof(RADAR_IMAGE_DATA_STRUCT) == 1024u * 1024u);

// The bytes of a message's packet.
[[nodiscard]] inline U8* U_RADAR_DATA_pu8Packet(MSG_RADAR_DATA* p) { return reinterpret_cast<U8*>(p->u32Data); }
[[nodiscard]] inline const U8* U_RADAR_DATA_pu8Packet(const MSG_RADAR_DATA* p) {
  return reinterpret_cast<const U8*>(p->u32Data);
}

// Whether a sweep message may be stored and recorded.
enum class RADAR_DATA_CHECK : U8 {
  OK,
  BAD_LENGTH,    // u32DataLen outside 44..4272
  BAD_SWEEPS,    // more sweeps than positions, or sweeps of no byte
  BAD_POSITION,  // first sweep at 1024 or beyond
  BAD_RANGE,     // range index above 16
};
[[nodiscard]] RADAR_DATA_CHECK U_RADAR_DATA_eCheck(const MSG_RADAR_DATA& m);

// What storing one message did.
struct RADAR_STORE_RESULT {
  U32 u32Stored;   // sweeps added to the pending lines
  U32 u32Dropped;  // sweeps dropped: the pending lines full, or a position past 1023
  BOOLEAN bClipped;  // sweeps longer than a row, cut to 256 bytes
};
// Adds the message's sweeps to the pending lines; the caller checked it and
// holds the store's lock.
[[nodiscard]] RADAR_STORE_RESULT U_RADAR_DATA_sStoreSweeps(RADAR_RAW_DATA_STRUCT* pRaw, const MSG_RADAR_DATA& m);
// Unpacks the pending lines into their rows in arrival order; none pending after.
void U_RADAR_DATA_vUnpack(RADAR_RAW_DATA_STRUCT* pRaw);
// Sets every sample of rows start .. end - 2 (around the turn) to the blank
// sample, the sector the antenna unit reports; nothing when the two are equal.
void U_RADAR_DATA_vBlankFill(RADAR_RAW_DATA_STRUCT* pRaw, U32 u32Start, U32 u32End);
// Scan-converts the rows into the image; pixels outside the disc and the
// centre's neighbours are left as they are.
void U_RADAR_DATA_vScanConvert(const RADAR_RAW_DATA_STRUCT& raw, RADAR_IMAGE_DATA_STRUCT* pImage);
// 65536 cot(2 pi k / 4096) for k 1..511, entry 0 2^31: sector boundaries.
[[nodiscard]] const std::array<float, 512>& U_RADAR_DATA_afTangentTable();

// Walks the disc of radius s32Radius about a centre by octants, as the scan
// conversion does: one octant is computed, from the +b axis clockwise to the
// diagonal, and each of its points given in up to eight places by symmetry.
// fn(a, b, p, R) gets the offset (a to the right, b upwards), the bearing
// position p (0..1023, clockwise from the +b axis, 1024 per revolution) and
// the whole distance R. The centre's neighbours (R^2 <= 3) are skipped. The
// sector search restarts only at each row's start and only moves forward, as
// the angle from the axis grows with x along a row.
template <typename FN>
inline void U_RADAR_DATA_vWalkDisc(S32 s32Radius, FN&& fn) {
  const std::array<float, 512>& afTan = U_RADAR_DATA_afTangentTable();
  const S32 s32Limit = s32Radius * s32Radius;
  for (S32 y = s32Radius - 1; y >= 1; --y) {
    U32 s = 0;
    S32 r2 = y * y;
    for (S32 x = 0; x <= y; ++x) {
      if (x > 0) r2 += 2 * x - 1;
      if (r2 > s32Limit) break;
      if (r2 <= 3) continue;
      const S32 R = static_cast<S32>(std::sqrt(static_cast<double>(r2)));
      if (x == 0) {
        fn(0, y, 0u, R);
        fn(0, -y, 512u, R);
        fn(y, 0, 256u, R);
        fn(-y, 0, 768u, R);
        continue;
      }
      const float q = static_cast<float>((65536 * y) / x);
      while (s <= 126 && q <= afTan[4 * (s + 1)]) ++s;
      fn(x, y, s, R);
      fn(-x, y, 1023 - s, R);
      fn(-x, -y, 511 + s, R);
      fn(x, -y, 511 - s, R);
      if (x != y) {
        fn(y, x, 255 - s, R);
        fn(-y, x, 767 + s, R);
        fn(-y, -x, 767 - s, R);
        fn(y, -x, 255 + s, R);
      }
    }
  }
}

// ---- recording file ----

// A record: "CRDR", the message head as 16 zero bytes, command 131, the seven
// numbers and the 4272 data bytes, numbers 32-bit little-endian.
constexpr U32 RADAR_RECORD_MARK_BYTES = 4;
constexpr U32 RADAR_RECORD_BODY_BYTES = 4320;
constexpr U32 RADAR_RECORD_BYTES = RADAR_RECORD_MARK_BYTES + RADAR_RECORD_BODY_BYTES;
static_assert(RADAR_RECORD_BODY_BYTES == 16 + 4 + 7 * 4 + RADAR_DATA_BYTES);
inline constexpr char RADAR_RECORD_MARK[] = "CRDR";

void U_RADAR_DATA_vEncodeBody(const MSG_RADAR_DATA& m, std::span<U8, RADAR_RECORD_BODY_BYTES> out);
// The fields of a record's body into *pMsg (its head left alone); FALSE when
// the command is not 131 or the message fails U_RADAR_DATA_eCheck.
[[nodiscard]] BOOLEAN U_RADAR_DATA_bDecodeBody(std::span<const U8, RADAR_RECORD_BODY_BYTES> in, MSG_RADAR_DATA* pMsg);
