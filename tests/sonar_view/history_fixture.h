// Fixture of the history tests: the settings, pools, history module,
// accumulators and stand-ins back to their start for each test; a unit with a
// dual-beam transducer in normal run whose history task has started (run from
// the test's thread: its notifications are handled as its loop would), and
// helpers that feed the accumulators as the processing task does and read the
// history bitmaps.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "network/t_ethernet_sources.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/system_state.h"
#include "sonar/t_n_ping_int.h"
#include "sonar/t_n_process_int.h"
#include "sonar/u_ping.h"
#include "sonar_view/s_transducer_enable.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/u_convert.h"

namespace history_test {

using namespace test_settings;

// Every message waiting in the history mailbox, handled as the task would.
inline void Drain() {
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_HISTORY))) T_N_HISTORY_vHandleMessage(p);
}
// A settings change and the history task's handling of it.
inline void Notify(FOURCHARID id, U32 u32) {
  Set(id, u32);
  Drain();
}
inline void NotifyS(FOURCHARID id, S32 s32) {
  SetS(id, s32);
  Drain();
}
inline void NotifyF(FOURCHARID id, float f) {
  SetF(id, f);
  Drain();
}

// Takes every pending signal of a semaphore.
inline void Clear(SEMA s) {
  while (L_SEMA_WaitTicks(s, 0) == lsSUCCESS) {
  }
}

using test_wait::WaitFor;

// The stepped clock of the deepest-depth decay.
inline std::atomic<U32> g_u32Now{1000};
inline U32 u32SteppedNow() { return g_u32Now.load(); }

// Every key the history task subscribes to.
constexpr FOURCHARID s_aSubscribed[] = {
    KEY_SSVL, KEY_SSIN, KEY_FKRO, KEY_CFKR, KEY_YSSF, KEY_SDSL, KEY_SPAL, KEY_SSPL, KEY_SSCI, KEY_SSTO,
    KEY_SSBV, KEY_ISEN, KEY_SSEN, KEY_YSLD, KEY_SSUD, KEY_SSS2, KEY_SSS8, KEY_SSS5, KEY_SSS4, KEY_SDSC,
    KEY_SSSC, KEY_SSSS, KEY_SDSS, KEY_SDSN, KEY_SSWV, KEY_SSZL, KEY_SSBL, KEY_SSBR, KEY_SSZB, KEY_SSWF,
    KEY_YUDP, KEY_SSSP, KEY_SSRW, KEY_SSQL, KEY_IDEP, KEY_CSCH, KEY_CSCW, KEY_YSWA, KEY_SDBW, KEY_YTVG,
    KEY_ISPD, KEY_YSSV, KEY_SSTS, KEY_YST1, KEY_YST2, KEY_YST3, KEY_YST4, KEY_ENPM, KEY_ELPM, KEY_SSSR,
    KEY_YSSR, KEY_SSDL, KEY_YSFI, KEY_YSFA, KEY_CSPD, KEY_SSZW, KEY_CVEW, KEY_CVAS, KEY_SZS2, KEY_SZD2,
    KEY_CSBP, KEY_CCST, KEY_CPTS, KEY_CPFL, KEY_CPF2, KEY_CPFS, KEY_FKTM};

class HistoryFixture : public ::testing::Test {
 public:
  // Everything the history tests change, back to its start.
  static void ResetAll();

 protected:
  void SetUp() override {
    if (getenv("TOLVEX_CWD") == nullptr) setenv("TOLVEX_CWD", TEST_sTempDir().c_str(), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    H_DATABASE_vInit();
  }
};

inline void HistoryFixture::ResetAll() {
  for (FOURCHARID id : s_aSubscribed) H_DATABASE_vUnregisterMailbox(id, M_HISTORY);
  while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(M_HISTORY))) H_MEMORY_vDumpMail(p);
  T_N_HISTORY_vResetState();
  T_N_PROCESS_vInitAccumulators();
  S_TRANSDUCER_vEnableTestReset();
  U_PING_vReset();
  S_FISHID_vSetReverseScroll(FALSE);
  g_sPing.u32LocalPingMask.store(0);
  g_sPing.u32NetworkPingMask.store(0);
  g_u32Now = 1000;
  if (L_MBOX_GetSema(M_HISTORY) == 0) (void)L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
  Clear(SEMA_TNHIST_WAIT);
}

// A unit with transducer 1 (200 and 83 kHz) detected, in that state and
// depth unit, the history task started and its notifications handled; the
// 2D source pinged by this unit.
inline void StartUnit(U32 u32Transducer = 1, SYSTEM_STATE eState = STATE_NORMAL_RUN, UNIT_TYPE eUnits = U_METRES) {
  g_sHistory.tRegistrationPause = 0;
  T_N_HISTORY_vSetClock(u32SteppedNow);
  Set(KEY_CCST, eState);
  Set(KEY_ITXD, 1);
  Set(KEY_SSTS, u32Transducer);
  Set(KEY_SUDP, eUnits);
  Set(KEY_YUDP, eUnits);
  Set(KEY_ELPM, 1);
  g_sPing.u32LocalPingMask.store(1);
  T_N_HISTORY_vInit();
  Drain();
  // A domestic model's registration makes metres feet; the user then chooses.
  Notify(KEY_YUDP, eUnits);
}

// The view shown, and the windows set up for it as its first frame would.
inline void ShowView(LAYER_ID eView) { Notify(KEY_CVEW, static_cast<U32>(eView)); }

// One ping of a beam into its accumulator: samples of level u8Level from
// the start, u8Echo at the bottom's sample and the next two.
inline void Ping(BEAM b, float fBottomMetres, U32 u32Samples = 4000, U8 u8Level = 0, U8 u8Echo = 255) {
  static std::vector<U8> s_au8;
  s_au8.assign(u32Samples, u8Level);
  const U32 u32Bottom = S_SONAR_u32DepthToSample(fBottomMetres, g_u32SpeedOfSoundInWater);
  for (U32 i = u32Bottom; i < std::min(u32Bottom + 3, u32Samples); ++i) s_au8[i] = u8Echo;
  PING_DESCRIPTOR d{};
  d.Beam = b;
  d.u32NumberOfSamples = u32Samples;
  d.fDepthMetres = fBottomMetres;
  d.u32TimeStampMilliSeconds = 1;
  const FISH_TARGET_LIST noFish{};
  T_N_PROCESS_vAccumulate(&d, &noFish, s_au8.data(), FALSE);
}

inline SONAR_WINDOW Window(U32 i) {
  L_MUTEX_GUARD guard(RES_S_INFO);
  return SonarViewInfo.Window[i];
}
// The pixel of a window's bitmap at buffer row and column.
inline COLOR Pixel(U32 i, U32 u32Row, U32 u32Column) {
  const BITMAP* p = SonarViewInfo.Window[i].ScreenHistory.pBmp;
  return reinterpret_cast<const U16*>(p->pBuffer)[u32Row * p->__u32PixelWidthOfBuffer + u32Column];
}

}  // namespace history_test
