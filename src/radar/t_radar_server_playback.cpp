// Playback of "RadarRecording" (records the radar data task writes: "CRDR"
// and a 4320-byte body, no file header) in the radar server task, one record
// per playback tick while transmission is on. A step that reads 4 bytes
// other than the mark stops there, so a damaged file is skipped forward 4
// bytes a tick until a mark is found. At the end of the file playback starts
// again from its beginning; any other read error stops transmission and
// closes the file. A record that does not fit the data store (the checks the
// data task makes) is skipped: its range and gain are not applied.
#include "radar/t_radar_server_playback.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_radar.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_server_share.h"
#include "radar/t_radar_share.h"
#include "radar/t_radar_menu.h"
#include "radar/t_radar_view.h"
#include "radar/u_radar.h"
#include "radar/u_radar_data.h"
#include "runtime/h_key.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"
#include "runtime/l_utils.h"

namespace {

int s_nRadarPlaybackFile = -1;
BOOLEAN s_bSimulateRadarData = FALSE;
std::atomic<U32> s_u32Played{0}, s_u32Skipped{0};
U8 s_au8Body[RADAR_RECORD_BODY_BYTES];
MSG_RADAR_DATA s_Record;

enum class READ : U8 { WHOLE, END, FAILED };

READ eRead(U8* pu8, size_t nBytes) {
  while (nBytes > 0) {
    const ssize_t n = read(s_nRadarPlaybackFile, pu8, nBytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return READ::FAILED;
    if (n == 0) return READ::END;
    pu8 += n;
    nBytes -= static_cast<size_t>(n);
  }
  return READ::WHOLE;
}

void vPlay(const MSG_RADAR_DATA& m) {
  H_KEY_vSetAt(KEY_CRRG, U_RADAR_fConvertIdxToRange(m.u32RangeIdx), P_NORMAL);
  H_KEY_vSetAt(KEY_CRGN, m.u32Gain, P_NORMAL);
  const U8* pu8 = U_RADAR_DATA_pu8Packet(&m);
  if (T_RADAR_SERVER_bAnyNetworkDestination()) T_RADAR_SERVER_vSendRadarMessageMulticast(pu8, m.u32DataLen);
  T_RADAR_SERVER_vSendToRadarData(pu8, m.u32Step, m.u32SweepPosition, m.u32DataLen, m.u32SweepsPerRevolution,
                                  m.u32SweepsPerPacket);
  ++s_u32Played;
}

}  // namespace

void T_RADAR_SERVER_vClosePlayback() {
  if (s_nRadarPlaybackFile >= 0) (void)close(s_nRadarPlaybackFile);
  s_nRadarPlaybackFile = -1;
  s_bSimulateRadarData = FALSE;
}

void T_RADAR_SERVER_vOpenPlayback() {
  T_RADAR_SERVER_vClosePlayback();
  char acPath[512];
  (void)snprintf(acPath, sizeof acPath, "%s/RadarRecording", L_UTILS_cpGetPathnamePtr());
  do {
    s_nRadarPlaybackFile = open(acPath, O_RDONLY | O_CLOEXEC);
  } while (s_nRadarPlaybackFile < 0 && errno == EINTR);
  s_bSimulateRadarData = TRUE;
}

void T_RADAR_SERVER_vSimulateRadar() {
  if (!s_bSimulateRadarData || !g_sRadarServer.bTransmissionOn || s_nRadarPlaybackFile < 0) return;
  U8 au8Mark[RADAR_RECORD_MARK_BYTES];
  READ e = eRead(au8Mark, sizeof au8Mark);
  if (e == READ::WHOLE) {
    if (memcmp(au8Mark, RADAR_RECORD_MARK, sizeof au8Mark) != 0) return;
    e = eRead(s_au8Body, sizeof s_au8Body);
    if (e == READ::WHOLE) {
      if (U_RADAR_DATA_bDecodeBody(s_au8Body, &s_Record)) {
        vPlay(s_Record);
      } else {
        ++s_u32Skipped;
      }
      return;
    }
  }
  if (e == READ::END) {
    (void)lseek(s_nRadarPlaybackFile, 0, SEEK_SET);
    return;
  }
  log_me("T_RADAR_SERVER_vSimulateRadar() read error stop transmission");
  T_RADAR_vToggleStopTransmission();
  T_RADAR_SERVER_vClosePlayback();
}

BOOLEAN T_RADAR_SERVER_bPlaybackOpen() { return s_nRadarPlaybackFile >= 0 ? TRUE : FALSE; }
U32 T_RADAR_SERVER_u32PlayedRecords() { return s_u32Played.load(); }
U32 T_RADAR_SERVER_u32SkippedRecords() { return s_u32Skipped.load(); }

namespace {
void vTestReset() {
  T_RADAR_SERVER_vClosePlayback();
  s_u32Played = 0;
  s_u32Skipped = 0;
}
}  // namespace
TEST_RESET(TEST_RESET_UI, vTestReset);
