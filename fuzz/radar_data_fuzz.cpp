// libFuzzer target: sweep messages into the radar data store, and radar
// recording files read as the playback reads them.
//
// Input: a first byte picks the reading. Even: a run of messages, each 28
// bytes of fields (step, position, length, sweeps per revolution, sweeps per
// packet, range index, gain; 32-bit little-endian) and up to 4272 data bytes
// (the next message's fields follow the bytes the length names). Odd: the
// rest is a recording file, walked 4 bytes at a time until a "CRDR" mark
// with a whole record behind it. Accepted messages are stored; then the
// store is unpacked, a sector blanked and the image converted.
//
// After each step: the pending lines stay within the buffer, each line names
// a row of the store and holds at most a row's bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "radar/u_radar_data.h"

namespace {

RADAR_RAW_DATA_STRUCT s_Raw;
RADAR_IMAGE_DATA_STRUCT s_Image;
MSG_RADAR_DATA s_Msg;

U32 u32Le(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<U32>(p[3]) << 24; }

void vCheck() {
  if (s_Raw.s32Line < 0 || s_Raw.s32Line > static_cast<S32>(RADAR_POSITIONS)) __builtin_trap();
  for (S32 i = 0; i < s_Raw.s32Line; ++i) {
    const CONTROL_BUF_LINE& l = s_Raw.BufLine[i];
    if (l.u32SweepPosition >= RADAR_POSITIONS || l.s32BytesInLine < 0 ||
        l.s32BytesInLine > static_cast<S32>(RADAR_ROW_BYTES))
      __builtin_trap();
  }
}

void vStore() {
  if (U_RADAR_DATA_eCheck(s_Msg) != RADAR_DATA_CHECK::OK) return;
  (void)U_RADAR_DATA_sStoreSweeps(&s_Raw, s_Msg);
  vCheck();
}

void vMessages(const uint8_t* p, size_t n) {
  while (n >= 28) {
    U32* apu32[7] = {&s_Msg.u32Step,           &s_Msg.u32SweepPosition, &s_Msg.u32DataLen, &s_Msg.u32SweepsPerRevolution,
                     &s_Msg.u32SweepsPerPacket, &s_Msg.u32RangeIdx,      &s_Msg.u32Gain};
    for (int i = 0; i < 7; ++i) *apu32[i] = u32Le(p + 4 * i);
    p += 28;
    n -= 28;
    const size_t nData = std::min<size_t>({n, size_t{s_Msg.u32DataLen}, size_t{RADAR_DATA_BYTES}});
    memset(s_Msg.u32Data, 0, sizeof s_Msg.u32Data);
    memcpy(s_Msg.u32Data, p, nData);
    p += nData;
    n -= nData;
    vStore();
  }
}

void vRecording(const uint8_t* p, size_t n) {
  size_t at = 0;
  while (at + RADAR_RECORD_MARK_BYTES <= n) {
    const bool bMark = memcmp(p + at, RADAR_RECORD_MARK, RADAR_RECORD_MARK_BYTES) == 0;
    at += RADAR_RECORD_MARK_BYTES;
    if (!bMark) continue;
    if (at + RADAR_RECORD_BODY_BYTES > n) break;
    if (U_RADAR_DATA_bDecodeBody(std::span<const U8, RADAR_RECORD_BODY_BYTES>(p + at, RADAR_RECORD_BODY_BYTES), &s_Msg))
      vStore();
    at += RADAR_RECORD_BODY_BYTES;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 3) return 0;
  memset(&s_Raw, 0, sizeof s_Raw);
  if ((pData[0] & 1) == 0) {
    vMessages(pData + 3, nSize - 3);
  } else {
    vRecording(pData + 3, nSize - 3);
  }
  U_RADAR_DATA_vUnpack(&s_Raw);
  // Blank limits from the input, as the sector message gives them.
  U_RADAR_DATA_vBlankFill(&s_Raw, pData[1] * 4u, pData[2] * 4u);
  U_RADAR_DATA_vScanConvert(s_Raw, &s_Image);
  vCheck();
  return 0;
}
