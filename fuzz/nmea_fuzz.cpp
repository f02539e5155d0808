// libFuzzer target: random bytes through the NMEA receive state machine of a
// serial port (text, UBX and SiRF framing, and the dispatch of every
// sentence found), and the same bytes as a forwarded sentence (checked, then
// dispatched on the network port) and as a sentence handed straight to the
// dispatcher on the NMEA 2000 port. The first byte picks the system state.
// Nothing may read or write outside its buffers or end the process.
#include <cstring>
#include <vector>

#include "instruments/t_nmea.h"
#include "instruments/t_nmea_supervise.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 s_au32States[] = {STATE_NORMAL_RUN, STATE_SIMULATION, STATE_POINT_OF_SALE, STATE_PLAYBACK};

// Commands to a receiver pause between sentences; here nobody listens.
void vNoPause(TICKS) {}

bool bInit() {
  T_NMEA_vSetPauseHook(vNoPause);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_NMEA_vResetState();
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("SDTM"), 22, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID("SAIS"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingBoolean(MAKE_FCID("SCCG"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  for (GPS_SOURCE_ID e : {ID_EXTERNAL_GPS, ID_NETWORK_GPS, ID_NMEA2K_GPS, ID_EXTERNAL_AIS}) (void)T_NMEA_pInitPortInfo(e);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  if (size == 0) return 0;
  T_NMEA_vSetSystemState(s_au32States[data[0] % 4]);
  NMEA_PORT_INFO* pSerial = T_NMEA_pGetPortInfo(data[0] & 0x10 ? PORT_EXTERNAL_AIS : PORT_EXTERNAL_GPS);
  for (size_t i = 1; i < size; ++i) {
    // Now and then a receive-status flag, as a device reports an error.
    const U16 u16Status = (data[0] & 0x20) != 0 && data[i] == 0x7E ? 0x0100 : 0;
    T_NMEA_vReceiveElement(pSerial, static_cast<U16>(data[i] | u16Status));
  }
  std::vector<char> text(data + 1, data + size);
  text.push_back('\0');
  char acChecked[NMEA_FRAME_SIZE];
  if (T_NMEA_bCheckForwardedSentence(text.data(), acChecked, sizeof acChecked)) {
    T_NMEA_vParseSentence(acChecked, T_NMEA_pGetPortInfo(PORT_NETWORK_GPS));
  }
  T_NMEA_vParseSentence(text.data(), T_NMEA_pGetPortInfo(PORT_NMEA2K_GPS));
  return 0;
}
