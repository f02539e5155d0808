// STAND-IN sharing of the master (see t_radar_share_standin.h): records only.
// The server task writes, tests read: one lock over the record.
#include "radar/t_radar_share_standin.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "runtime/l_testreset.h"

namespace {

constexpr U32 MIRROR_SLOTS = 64;
struct MIRROR {
  FOURCHARID id;
  U32 u32Bits;
};

std::mutex s_Lock;
RADAR_SHARE_RECORD s_Record{};
MIRROR s_aMirror[MIRROR_SLOTS]{};
U32 s_u32MirrorSlots = 0;
std::atomic<BOOLEAN> s_bAnyClient{FALSE};

}  // namespace

void T_RADAR_SERVER_vSendRadarMessageMulticast(const U8*, U32 u32Length) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Record.u32Multicasts;
  s_Record.u32LastMulticastLength = u32Length;
}

void T_RADAR_SERVER_vSendSettingsAll(FOURCHARID id, const void* pvValue) {
  U32 u32Bits = 0;
  memcpy(&u32Bits, pvValue, sizeof u32Bits);
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Record.u32Mirrors;
  s_Record.LastMirrorId = id;
  s_Record.u32LastMirrorBits = u32Bits;
  for (U32 i = 0; i < s_u32MirrorSlots; ++i) {
    if (s_aMirror[i].id == id) {
      s_aMirror[i].u32Bits = u32Bits;
      return;
    }
  }
  if (s_u32MirrorSlots < MIRROR_SLOTS) s_aMirror[s_u32MirrorSlots++] = {id, u32Bits};
}

BOOLEAN T_RADAR_SERVER_bHandleSettingChange(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }
BOOLEAN T_RADAR_SERVER_bHandleNewRegisterRequest(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }

BOOLEAN T_RADAR_SERVER_bAnyNetworkDestination() { return s_bAnyClient.load(); }

RADAR_SHARE_RECORD T_RADAR_SERVER_sStandInShareRecord() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_Record;
}

BOOLEAN T_RADAR_SERVER_bStandInMirrored(FOURCHARID id, U32* pu32Bits) {
  std::lock_guard<std::mutex> g(s_Lock);
  for (U32 i = 0; i < s_u32MirrorSlots; ++i) {
    if (s_aMirror[i].id != id) continue;
    *pu32Bits = s_aMirror[i].u32Bits;
    return TRUE;
  }
  return FALSE;
}

void T_RADAR_SERVER_vStandInSetClients(BOOLEAN bAny) { s_bAnyClient = bAny; }

void T_RADAR_SERVER_vStandInResetShare() {
  std::lock_guard<std::mutex> g(s_Lock);
  s_Record = {};
  s_u32MirrorSlots = 0;
  s_bAnyClient = FALSE;
}

TEST_RESET(TEST_RESET_UI, T_RADAR_SERVER_vStandInResetShare);
