// Radar sweep messages made for tests, and a reader of radar recording files
// written from the file's layout alone: each record "CRDR", a 16-byte head,
// then command, step, position, length, sweeps per revolution and per
// packet, range index, gain (32-bit little-endian) and 4272 data bytes.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "radar/u_radar_data.h"

namespace radar_data_records {

// A message of the given sweeps (all of one length) from sPosition on, after
// a 44-byte head of 0x7B bytes.
inline std::unique_ptr<MSG_RADAR_DATA> Message(U32 u32Position, const std::vector<std::vector<U8>>& sweeps,
                                               U32 u32RangeIdx) {
  auto m = std::make_unique<MSG_RADAR_DATA>();
  *m = {};
  m->header.Cmd = CMD_ID_RADAR_DATA;
  m->u32Step = 4;
  m->u32SweepPosition = u32Position;
  m->u32SweepsPerRevolution = 1024;
  m->u32SweepsPerPacket = static_cast<U32>(sweeps.size());
  m->u32RangeIdx = u32RangeIdx;
  U8* p = U_RADAR_DATA_pu8Packet(m.get());
  memset(p, 0x7B, 44);
  U32 u32At = 44;
  for (const auto& s : sweeps) {
    memcpy(p + u32At, s.data(), s.size());
    u32At += static_cast<U32>(s.size());
  }
  m->u32DataLen = u32At;
  return m;
}

struct RECORD {
  bool bHeadZero;
  U32 u32Cmd, u32Step, u32Position, u32DataLen, u32PerRevolution, u32PerPacket, u32RangeIdx, u32Gain;
  std::vector<U8> data;
};

inline U32 Le(const U8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<U32>(p[3]) << 24; }

// One record's body: the 4320 bytes after its mark.
inline RECORD Decode(const U8* pBody) {
  RECORD r{};
  r.bHeadZero = true;
  for (int i = 0; i < 16; ++i) r.bHeadZero = r.bHeadZero && pBody[i] == 0;
  U32* apField[] = {&r.u32Cmd, &r.u32Step, &r.u32Position, &r.u32DataLen, &r.u32PerRevolution,
                    &r.u32PerPacket, &r.u32RangeIdx, &r.u32Gain};
  for (int i = 0; i < 8; ++i) *apField[i] = Le(pBody + 16 + 4 * i);
  r.data.assign(pBody + 48, pBody + 48 + 4272);
  return r;
}

// The records of a whole file; *pbWhole FALSE when the file is not a run of
// whole records each starting with its mark.
inline std::vector<RECORD> ReadFile(const std::string& sPath, bool* pbWhole) {
  std::vector<RECORD> v;
  *pbWhole = false;
  FILE* f = fopen(sPath.c_str(), "rb");
  if (f == nullptr) return v;
  std::vector<U8> bytes;
  U8 au8[4096];
  size_t n;
  while ((n = fread(au8, 1, sizeof au8, f)) > 0) bytes.insert(bytes.end(), au8, au8 + n);
  fclose(f);
  if (bytes.size() % 4324 != 0) return v;
  for (size_t at = 0; at < bytes.size(); at += 4324) {
    if (memcmp(&bytes[at], "CRDR", 4) != 0) return v;
    v.push_back(Decode(&bytes[at + 4]));
  }
  *pbWhole = true;
  return v;
}

}  // namespace radar_data_records
