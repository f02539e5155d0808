// The antenna unit's side for the radar server tests: a recorder of the
// frames the master sends (installed as the command sender) and the
// datagrams an antenna unit answers with.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "radar/u_radar_server.h"

namespace radar_antenna {

struct FRAME {
  U8 u8Lead;
  U8 u8Code;
  U32 u32Value;
  bool operator==(const FRAME&) const = default;
};

// Frames the master sent, in order; the sender hook feeds it from any thread.
struct RECORDER {
  static std::mutex& Lock() {
    static std::mutex m;
    return m;
  }
  static std::vector<FRAME>& Frames() {
    static std::vector<FRAME> v;
    return v;
  }
  static BOOLEAN bRecord(const U8* pu8, U32 u32Length) {
    RADAR_COMMAND c{};
    if (!U_RADAR_SERVER_bReadCommand({pu8, u32Length}, &c)) return FALSE;
    std::lock_guard<std::mutex> g(Lock());
    Frames().push_back({c.u8Lead, c.u8Code, c.u32Value});
    return TRUE;
  }
  static void Install() {
    Clear();
    U_RADAR_SERVER_vSetSendHook(bRecord);
  }
  static void Clear() {
    std::lock_guard<std::mutex> g(Lock());
    Frames().clear();
  }
  static std::vector<FRAME> Take() {
    std::lock_guard<std::mutex> g(Lock());
    std::vector<FRAME> v;
    v.swap(Frames());
    return v;
  }
};

inline std::vector<U8> Bytes(std::initializer_list<U8> l) { return std::vector<U8>(l); }

// A sweep packet of the header's sweeps and samples, its data zero, nExtra
// bytes longer (negative: shorter) than its useful length.
inline std::vector<U8> Sweep(U16 u16First, U8 u8Sweeps = 4, U16 u16Samples = 512, U16 u16PerRotation = 1024,
                             int nExtra = 0) {
  RADAR_SWEEP_HEADER h{0, u8Sweeps, u16Samples, u16PerRotation, u16First};
  const int nLength = static_cast<int>(U_RADAR_SERVER_u32SweepPacketLength(h)) + nExtra;
  std::vector<U8> v(static_cast<size_t>(nLength < 44 ? 44 : nLength), 0);
  (void)U_RADAR_SERVER_u32WriteSweepHeader(h, v);
  if (nLength < 44) v.resize(static_cast<size_t>(nLength));
  return v;
}

inline std::vector<U8> Status(U8 u8Flags, U8 u8SystemErrors = 0, U8 u8ImageErrors = 0) {
  std::vector<U8> v(RADAR_STATUS_REPLY_SIZE);
  RADAR_STATUS_REPLY r{};
  r.u8Flags = u8Flags;
  r.u8SystemErrors = u8SystemErrors;
  r.u8ImageErrors = u8ImageErrors;
  (void)U_RADAR_SERVER_u32WriteStatusReply(r, v);
  return v;
}

}  // namespace radar_antenna
