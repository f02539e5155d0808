// STAND-IN: the address text, the saved sonar sources and the service
// directory lookup are not built yet; source-list calls are recorded for tests.
#include "t_ethernet_standin.h"

#include <atomic>
#include <mutex>

#include "platform/t_startup.h"
#include "network/t_ethernet_sources.h"
#include "sonar/t_n_ping.h"

namespace {

std::atomic<U32> s_u32NetsourceConnections{0};

constexpr U32 STATUS_CALLS_KEPT = 64;
std::mutex s_StatusLock;
struct STATUS_CALL {
  BOOLEAN bAvailable;
  U8 u8Slot;
};
STATUS_CALL s_aStatusCalls[STATUS_CALLS_KEPT];
U32 s_u32StatusCalls = 0;

}  // namespace

BOOLEAN T_ETHERNET_vGetIPAddress(char* pcIPAddress) {
  if (pcIPAddress != nullptr) pcIPAddress[0] = '\0';
  return FALSE;
}

void T_ETHERNET_vRestoreSavedSonarSource(U32* pu32LocalPingMask) {
  U32 u32Mask = 0;
  if (T_STARTUP_bIsSonarTransducerDetected()) {
    for (const U16 u16Source : {static_cast<U16>(SONAR_SOURCE_2D), static_cast<U16>(SONAR_SOURCE_PK)}) {
      if (T_N_PING_vSwitchToLocalSonar(u16Source)) u32Mask |= 1u << u16Source;
    }
  }
  if (pu32LocalPingMask != nullptr) *pu32LocalPingMask = u32Mask;
}

void T_ETHERNET_vNetsourceConnected(U32 u32fcid, U32 u32Mac) {
  ++s_u32NetsourceConnections;
  T_ETHERNET_vNetsourceConnectedInLists(u32fcid, u32Mac);
}

U32 T_ETHERNET_u32StandInNetsourceConnections() { return s_u32NetsourceConnections.load(); }

void T_ETHERNET_vStandInResetNetsourceConnections() {
  s_u32NetsourceConnections = 0;
  const std::lock_guard<std::mutex> lock(s_StatusLock);
  s_u32StatusCalls = 0;
}

void T_ETHERNET_vHandleNMEA2kNetSourceStatus(BOOLEAN bAvailable, U8 u8Slot) {
  {
    const std::lock_guard<std::mutex> lock(s_StatusLock);
    if (s_u32StatusCalls < STATUS_CALLS_KEPT) s_aStatusCalls[s_u32StatusCalls] = {bAvailable, u8Slot};
    ++s_u32StatusCalls;
  }
  T_ETHERNET_vHandleNMEA2kStatusInLists(bAvailable, u8Slot);
}

U32 T_ETHERNET_u32StandInSourceStatusCalls() {
  const std::lock_guard<std::mutex> lock(s_StatusLock);
  return s_u32StatusCalls;
}

BOOLEAN T_ETHERNET_bStandInSourceStatus(U32 u32Nth, BOOLEAN* pbAvailable, U8* pu8Slot) {
  const std::lock_guard<std::mutex> lock(s_StatusLock);
  if (u32Nth >= s_u32StatusCalls || u32Nth >= STATUS_CALLS_KEPT) return FALSE;
  *pbAvailable = s_aStatusCalls[u32Nth].bAvailable;
  *pu8Slot = s_aStatusCalls[u32Nth].u8Slot;
  return TRUE;
}

U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32, U32, U32) { return 0; }
