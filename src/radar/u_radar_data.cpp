// The radar image's data: checks and stores sweep messages, unpacks them into
// rows, blanks sectors, scan-converts the rows into the image and codes the
// records of recording files. Called by the radar data task under mutex 90,
// by the playback of recordings and by tests; no state of its own beyond the
// constant sector table.
//
// A sweep message as the master hands it over (4 sweeps of 256 bytes):
//   u32Step 4, u32SweepPosition 12, u32DataLen 1068, u32SweepsPerPacket 4,
//   u32Data: 7B .. (44-byte antenna head) | sweep 12 | sweep 13 | sweep 14 | sweep 15
#include "radar/u_radar_data.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

U32 u32Le(const U8* p) {
  return static_cast<U32>(p[0]) | static_cast<U32>(p[1]) << 8 | static_cast<U32>(p[2]) << 16 |
         static_cast<U32>(p[3]) << 24;
}
void vPutLe(U8* p, U32 u32) {
  p[0] = static_cast<U8>(u32);
  p[1] = static_cast<U8>(u32 >> 8);
  p[2] = static_cast<U8>(u32 >> 16);
  p[3] = static_cast<U8>(u32 >> 24);
}

std::array<float, 512> aMakeTangentTable() {
  std::array<float, 512> a{};
  a[0] = 2147483648.0f;
  for (U32 k = 1; k < a.size(); ++k) {
    const double dAngle = 2.0 * std::numbers::pi * k / 4096.0;
    a[k] = static_cast<float>(std::llround(65536.0 / std::tan(dAngle)));
  }
  return a;
}

// The record body's field offsets after the 16-byte head.
constexpr U32 BODY_CMD = 16;
constexpr U32 BODY_FIELDS = 20;
constexpr U32 BODY_DATA = 48;

}  // namespace

const std::array<float, 512>& U_RADAR_DATA_afTangentTable() {
  static const std::array<float, 512> s_afTable = aMakeTangentTable();
  return s_afTable;
}

RADAR_DATA_CHECK U_RADAR_DATA_eCheck(const MSG_RADAR_DATA& m) {
  if (m.u32DataLen < RADAR_PACKET_HEAD || m.u32DataLen > RADAR_DATA_BYTES) return RADAR_DATA_CHECK::BAD_LENGTH;
  if (m.u32SweepsPerPacket > RADAR_POSITIONS) return RADAR_DATA_CHECK::BAD_SWEEPS;
  if (m.u32SweepsPerPacket != 0 && (m.u32DataLen - RADAR_PACKET_HEAD) / m.u32SweepsPerPacket == 0)
    return RADAR_DATA_CHECK::BAD_SWEEPS;
  if (m.u32SweepPosition >= RADAR_POSITIONS) return RADAR_DATA_CHECK::BAD_POSITION;
  if (m.u32RangeIdx > RADAR_MAX_RANGE_IDX) return RADAR_DATA_CHECK::BAD_RANGE;
  return RADAR_DATA_CHECK::OK;
}

RADAR_STORE_RESULT U_RADAR_DATA_sStoreSweeps(RADAR_RAW_DATA_STRUCT* pRaw, const MSG_RADAR_DATA& m) {
  RADAR_STORE_RESULT r{0, 0, FALSE};
  if (m.u32SweepsPerPacket == 0) return r;
  const U32 u32Bytes = (m.u32DataLen - RADAR_PACKET_HEAD) / m.u32SweepsPerPacket;
  const U32 u32Keep = u32Bytes < RADAR_ROW_BYTES ? u32Bytes : RADAR_ROW_BYTES;
  // The antenna pads each sweep to whole words; a sweep starts on one.
  const U32 u32Stride = u32Bytes & ~3u;
  r.bClipped = u32Bytes > RADAR_ROW_BYTES ? TRUE : FALSE;
  const U8* pu8Sweep = U_RADAR_DATA_pu8Packet(&m) + RADAR_PACKET_HEAD;
  for (U32 i = 0; i < m.u32SweepsPerPacket; ++i, pu8Sweep += u32Stride) {
    const U32 u32Position = m.u32SweepPosition + i;
    if (pRaw->s32Line >= static_cast<S32>(RADAR_POSITIONS) || u32Position >= RADAR_POSITIONS) {
      ++r.u32Dropped;
      continue;
    }
    CONTROL_BUF_LINE& line = pRaw->BufLine[pRaw->s32Line++];
    line.s32BytesInLine = static_cast<S32>(u32Keep);
    line.u32StepSize = m.u32Step;
    line.u32SweepPosition = u32Position;
    line.u32RangeIdx = m.u32RangeIdx;
    memcpy(line.u8Data, pu8Sweep, u32Keep);
    ++r.u32Stored;
  }
  return r;
}

void U_RADAR_DATA_vUnpack(RADAR_RAW_DATA_STRUCT* pRaw) {
  for (S32 n = 0; n < pRaw->s32Line; ++n) {
    const CONTROL_BUF_LINE& line = pRaw->BufLine[n];
    U8* pu8Row = pRaw->u8Data[line.u32SweepPosition % RADAR_POSITIONS];
    for (S32 i = 0; i < line.s32BytesInLine; ++i) {
      pu8Row[2 * i] = static_cast<U8>(line.u8Data[i] >> 4);
      pu8Row[2 * i + 1] = static_cast<U8>(line.u8Data[i] & 0x0F);
    }
  }
  pRaw->s32Line = 0;
}

void U_RADAR_DATA_vBlankFill(RADAR_RAW_DATA_STRUCT* pRaw, U32 u32Start, U32 u32End) {
  u32Start %= RADAR_POSITIONS;
  u32End %= RADAR_POSITIONS;
  if (u32Start == u32End) return;
  const U32 u32Count = u32Start < u32End ? u32End - u32Start - 1 : u32End + RADAR_POSITIONS - 1 - u32Start;
  for (U32 i = 0; i < u32Count; ++i)
    memset(pRaw->u8Data[(u32Start + i) % RADAR_POSITIONS], RADAR_BLANK_SAMPLE, RADAR_ROW_SAMPLES);
}

// Rows past 511 samples read their last sample.
void U_RADAR_DATA_vScanConvert(const RADAR_RAW_DATA_STRUCT& raw, RADAR_IMAGE_DATA_STRUCT* pImage) {
  auto& img = pImage->u8ImageLayout;
  const auto& rows = raw.u8Data;
  constexpr S32 C = RADAR_IMAGE_CENTRE;
  U_RADAR_DATA_vWalkDisc(512, [&](S32 a, S32 b, U32 p, S32 R) {
    img[C + a][C + b] = rows[p][R > 511 ? 511 : R];
  });
}

void U_RADAR_DATA_vEncodeBody(const MSG_RADAR_DATA& m, std::span<U8, RADAR_RECORD_BODY_BYTES> out) {
  // The head is the sender's memory on the board, meaningless in a file.
  memset(out.data(), 0, BODY_CMD);
  vPutLe(&out[BODY_CMD], static_cast<U32>(CMD_ID_RADAR_DATA));
  const U32 au32[7] = {m.u32Step,           m.u32SweepPosition, m.u32DataLen, m.u32SweepsPerRevolution,
                       m.u32SweepsPerPacket, m.u32RangeIdx,      m.u32Gain};
  for (U32 i = 0; i < 7; ++i) vPutLe(&out[BODY_FIELDS + 4 * i], au32[i]);
  // Bytes past u32DataLen were never written by the sender: zeros in the file.
  const U32 u32Used = m.u32DataLen < RADAR_DATA_BYTES ? m.u32DataLen : RADAR_DATA_BYTES;
  memcpy(&out[BODY_DATA], U_RADAR_DATA_pu8Packet(&m), u32Used);
  memset(&out[BODY_DATA + u32Used], 0, RADAR_DATA_BYTES - u32Used);
}

BOOLEAN U_RADAR_DATA_bDecodeBody(std::span<const U8, RADAR_RECORD_BODY_BYTES> in, MSG_RADAR_DATA* pMsg) {
  if (u32Le(&in[BODY_CMD]) != static_cast<U32>(CMD_ID_RADAR_DATA)) return FALSE;
  U32* apu32[7] = {&pMsg->u32Step,           &pMsg->u32SweepPosition, &pMsg->u32DataLen, &pMsg->u32SweepsPerRevolution,
                   &pMsg->u32SweepsPerPacket, &pMsg->u32RangeIdx,      &pMsg->u32Gain};
  for (U32 i = 0; i < 7; ++i) *apu32[i] = u32Le(&in[BODY_FIELDS + 4 * i]);
  memcpy(U_RADAR_DATA_pu8Packet(pMsg), &in[BODY_DATA], RADAR_DATA_BYTES);
  pMsg->header.Cmd = CMD_ID_RADAR_DATA;
  return U_RADAR_DATA_eCheck(*pMsg) == RADAR_DATA_CHECK::OK ? TRUE : FALSE;
}
