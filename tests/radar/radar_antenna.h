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

namespace frames_detail {
constexpr U8 D = RADAR_LEAD_DOLLAR, A = RADAR_LEAD_AMP;

// The ten default commands after warm-up.
inline const std::vector<FRAME> DEFAULTS = {{A, 0xA0, 512}, {A, 0xA1, 1024}, {A, 0xA2, 4}, {A, 0xA3, 4},  {A, 0x69, 0x22},
                                     {A, 0x78, 480}, {A, 0x79, 480},  {A, 0x62, 0}, {A, 0xA5, 0},  {A, 0xAC, 0},
                                     {A, 0xFF, 0},   {A, 0x9B, 0},    {A, 0xFB, 0}, {A, 0xFC, 1}};
inline const std::vector<FRAME> PRESETS = {{A, 0xA9, 0x11}, {A, 0xFD, 0x11}, {A, 0xA7, 0x11}, {A, 0x72, 0xFF}, {D, 0x4E, 0x11}};
// The set-up before transmission with the default settings (range 0.125 NM,
// 231 m; tables not yet loaded: gain and STC 0).
inline const std::vector<FRAME> SETUP = {
    {A, 0x81, 11},  {A, 0x82, 11},   {A, 0x83, 0},    {A, 0x84, 0},   {A, 0x87, 0},    {A, 0x88, 4},
    {A, 0x86, 221}, {A, 0xB8, 6},    {A, 0xA0, 512},  {A, 0xA1, 1024}, {A, 0xA2, 4},   {A, 0xA3, 4},
    {A, 0x69, 0x22}, {A, 0x78, 480}, {A, 0x79, 480},  {A, 0xA4, 0},   {A, 0x20, 231},  {D, 0x41, 0x22},
    {A, 0x49, 0},   {A, 0x45, 0},    {A, 0x52, 0x48}, {A, 0x10, 0},   {A, 0x73, 0},    {A, 0xFF, 0},
    {D, 0x67, 0},   {D, 0x80, 0},    {D, 0x47, 0},    {D, 0x53, 0},   {A, 0x46, 0},    {A, 0x44, 166},
    {A, 0x30, 0},   {A, 0x9C, 0}};
}  // namespace frames_detail
using frames_detail::DEFAULTS;
using frames_detail::PRESETS;
using frames_detail::SETUP;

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
