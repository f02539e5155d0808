// Sonar sources and the ping rules that depend on them: where each source's
// pings come from (this unit's transducer or another unit), the switches
// between the two, whether the unit transmits, how deep it pings and
// listens, which receiver bandwidth it uses, the null ping that keeps the
// coprocessor cycling, the beams present in a replayed recording, and the
// ping task's settings. The switches run in their caller's thread (the unit
// network's tasks, or the ping task itself) and take RES_SONAR_SHARE, so that
// their changes of ELPM, ENPM and the source states never interleave with the
// ping task's or the reception task's. The masks are read from the module's
// copies, which follow the settings through the ping task's notifications.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_n_ping_source_phrases.h"
#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "network/u_server_monitor.h"
#include "platform/h_coproc.h"
#include "platform/t_startup.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "sonar/t_n_ping_controls.h"
#include "sonar/t_n_ping_int.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_enable.h"
#include "ui/u_alarm.h"

namespace {

constexpr float MIN_DEPTH_METRES = 2.1336f;  // 7 feet
constexpr float NO_BOTTOM_METRES = 0.05f;
constexpr float DEFAULT_LOWER_RANGE_METRES = 10.0f;
constexpr float SEARCH_START_METRES = 60.0f;
constexpr float SEARCH_STEP_METRES = 5.0f;
constexpr float PING_DEPTH_MARGIN = 1.25f;
constexpr U32 INVALID_DEPTHS_BEFORE_UNKNOWN = 3;
constexpr U32 KNOWN_DEPTHS_FOR_SHALLOW = 4;
constexpr U32 PING_DEPTH_FACTORS = 16;
constexpr float s_afPingDepthFactor[PING_DEPTH_FACTORS] = {1.294f, 1.345f, 1.385f, 1.228f, 1.263f, 1.338f,
                                                          1.322f, 1.279f, 1.326f, 1.307f, 1.221f, 1.245f,
                                                          1.398f, 1.251f, 1.273f, 1.306f};
constexpr U8 BEAM_COUNTDOWN_READS = 12;
constexpr U32 NO_IDENTITY = 0xFFFFFFFFu;
constexpr U32 IDENTITY_MASK = 0x00FFFFFFu;
constexpr PRIORITY SLP_MSG_PRIORITY = 3;
constexpr U32 DEFAULT_PINGS_PER_SECOND = 11;

using namespace T_N_PING_SOURCE_PHRASES;

U32 u32Bit(U16 u16Source) { return 1u << u16Source; }

// YST1 to YST4: the transducer in use for a source.
void vWriteSourceTransducer(U16 u16Source, U32 u32Transducer) {
  (void)H_DATABASE_bUpdateEverythingU32(SOURCE_TRANSDUCER_KEY[u16Source], u32Transducer, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NEVER_TIMES_OUT);
}

struct LOCAL_TRANSDUCER {
  U32 u32Transducer;
  U32 u32Sources;
};

// This unit's transducer and its sources: none unless one was detected.
LOCAL_TRANSDUCER sLocalTransducer() {
  U32 u32Detected = 0;
  if (!H_DATABASE_bFetchU32(KEY_ITXD, &u32Detected) || u32Detected == 0xFFFFFFFFu || u32Detected == 0) return {0, 0};
  return {H_KEY_tStored(KEY_SSTS, 0), H_KEY_tStored(KEY_SSES, 0)};
}

// A ping mask as the rules see it: the module's copy, or the setting itself
// for the reception task's rules.
struct MASK {
  DB_KEY<U32> key;
  std::atomic<U32>& copy;
};

U32 u32ReadMask(const MASK& m, bool bFromSettings) { return bFromSettings ? H_KEY_tStored(m.key, 0) : m.copy.load(); }

// Writes the mask with the source's bit set or cleared, only when that
// changes it.
void vSetMaskBit(const MASK& m, U16 u16Source, bool bSet, bool bFromSettings) {
  const U32 u32Old = u32ReadMask(m, bFromSettings);
  const U32 u32New = bSet ? (u32Old | u32Bit(u16Source)) : (u32Old & ~u32Bit(u16Source));
  if (u32New != u32Old) H_KEY_vSetAt(m.key, u32New, P_NORMAL);
}

// The same, updating the module's copy at once (the switches).
void vSetMaskBitNow(const MASK& m, U16 u16Source, bool bSet) {
  const U32 u32Old = m.copy.load();
  const U32 u32New = bSet ? (u32Old | u32Bit(u16Source)) : (u32Old & ~u32Bit(u16Source));
  if (u32New == u32Old) return;
  H_KEY_vSetAt(m.key, u32New, P_NORMAL);
  m.copy.store(u32New);
}

MASK sLocalMask() { return {KEY_ELPM, g_sPing.u32LocalPingMask}; }
MASK sNetworkMask() { return {KEY_ENPM, g_sPing.u32NetworkPingMask}; }

// The transducer keys of a source made local; the imaging sources also bring
// their frequency menu up to date.
void vWriteLocalTransducerKeys(U16 u16Source, const LOCAL_TRANSDUCER& lt, bool bRefreshMenu) {
  if (u16Source == SONAR_SOURCE_ORB) {
    vWriteSourceTransducer(u16Source, TRANSDUCER_ID_ROTATING);
    return;
  }
  vWriteSourceTransducer(u16Source, lt.u32Transducer);
  if (bRefreshMenu && (u16Source == SONAR_SOURCE_PK || u16Source == SONAR_SOURCE_FK)) {
    vMenuSideScanFrequency(lt.u32Transducer);
  }
}

void vUpdateSonarSource(U32 u32SonarSource, U16 i, bool bReceiverRules) {
  if (i >= SONAR_SOURCE_COUNT) return;
  const U32 u32Identity = u32SonarSource & IDENTITY_MASK;
  if (!bReceiverRules) g_sPing.au32SonarSourceMAC[i].store(u32Identity);
  U32 u32Mac = 0;
  BOOLEAN bMacValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_SMAC, &u32Mac, &bMacValid) || !bMacValid) return;
  const bool bOwn = u32Identity == (u32Mac & IDENTITY_MASK);
  const bool bDetected = T_STARTUP_bIsSonarTransducerDetected() != FALSE;
  const bool bRefreshMenu = !bReceiverRules;
  switch (U_PING_eGetNetworkClientState(i)) {
    case NETWORK_CLIENT_STATE_INIT:
      T_N_PING_vUpdateLocalDatabaseItems(i);
      if (bOwn && bDetected) {
        if (i != SONAR_SOURCE_ORB || bReceiverRules) vWriteLocalTransducerKeys(i, sLocalTransducer(), bRefreshMenu);
        U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
      } else {
        U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, i);
      }
      return;
    case NETWORK_CLIENT_STATE_LOCAL:
      if (u32SonarSource != NO_IDENTITY && bDetected) {
        if (!bOwn) U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, i);
        vSetMaskBit(sLocalMask(), i, bOwn, bReceiverRules);
        vSetMaskBit(sNetworkMask(), i, false, bReceiverRules);
      } else if (bReceiverRules) {
        U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, i);
      }
      return;
    case NETWORK_CLIENT_STATE_REGISTER:
      return;
    case NETWORK_CLIENT_STATE_CONNECTED:
    case NETWORK_CLIENT_STATE_DISCONNECTED: {
      if (!bOwn) return;
      const LOCAL_TRANSDUCER lt = sLocalTransducer();
      vWriteLocalTransducerKeys(i, lt, bRefreshMenu);
      vSetMaskBit(sLocalMask(), i, (lt.u32Sources & u32Bit(i)) != 0, bReceiverRules);
      vSetMaskBit(sNetworkMask(), i, false, bReceiverRules);
      T_N_PING_vUpdateLocalDatabaseItems(i);
      U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, i);
      return;
    }
  }
}

}  // namespace

void T_N_PING_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType) {
  vUpdateSonarSource(u32SonarSource, u16SourceType, false);
}

void T_N_PING_vUpdateSonarSourceForReceiver(U32 u32SonarSource, U16 u16SourceType) {
  vUpdateSonarSource(u32SonarSource, u16SourceType, true);
}

BOOLEAN T_N_PING_vSwitchToLocalSonar(U16 u16LocalIndex) {
  if (u16LocalIndex >= SONAR_SOURCE_COUNT) return FALSE;
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  U32 u32Mac = 0;
  (void)H_DATABASE_bFetchU32(KEY_SMAC, &u32Mac);
  const U32 u32Transducer = H_KEY_tStored(KEY_SSTS, 0);
  const U32 u32Sources = S_TRANSDUCER_u32GetSonarSources(static_cast<U8>(u32Transducer & 0xFF));
  if ((u32Sources & u32Bit(u16LocalIndex)) == 0) {
    log_me("[%d]%s: source %d unavailable on transducer %d", __LINE__, __func__, u16LocalIndex, u32Transducer);
    return FALSE;
  }
  vSetMaskBitNow(sNetworkMask(), u16LocalIndex, false);
  vSetMaskBitNow(sLocalMask(), u16LocalIndex, true);
  T_N_PING_vUpdateSonarSource(u32Mac & IDENTITY_MASK, u16LocalIndex);
  T_N_PING_vUpdateSonarSourceForReceiver(u32Mac & IDENTITY_MASK, u16LocalIndex);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_LOCAL, u16LocalIndex);
  vWriteSourceTransducer(u16LocalIndex, u16LocalIndex == SONAR_SOURCE_ORB ? TRANSDUCER_ID_ROTATING : u32Transducer);
  return TRUE;
}

void T_N_PING_vSwitchToNetworkSonar(U16 u16LocalIndex, U32 u32Transducer, U32 u32Mac) {
  if (u16LocalIndex >= SONAR_SOURCE_COUNT) return;
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  vSetMaskBitNow(sLocalMask(), u16LocalIndex, false);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_DISCONNECTED, u16LocalIndex);
  // Choosing this unit's own identity makes the source local again at once.
  T_N_PING_vUpdateSonarSource(u32Mac & IDENTITY_MASK, u16LocalIndex);
  T_N_PING_vUpdateSonarSourceForReceiver(u32Mac & IDENTITY_MASK, u16LocalIndex);
  vWriteSourceTransducer(u16LocalIndex, u32Transducer);
}

void T_N_PING_vSetConnected(NET_SOURCE_TYPE eSource) {
  if (eSource >= SONAR_SOURCE_COUNT) return;
  const U16 i = static_cast<U16>(eSource);
  GMSG_ADDRESS server;
  U_PING_vGetServerAddress(&server, i);
  if (server.u.Socket.u32Address == 0) return;
  vWriteSourceTransducer(
      i, T_SLP_CLIENT_u32GetTransducerFromServerIP(server.u.Socket.u32Address, server.u.Socket.u32Port, i));
  const S32 s32Monitor = U_PING_s32GetServerMonitorHandle(i);
  U_SERVER_MONITOR_vSetServerAddress(s32Monitor, &server);
  U_SERVER_MONITOR_vSetActive(s32Monitor, TRUE);
  auto* pMsg = static_cast<NETWORK_SERVER_CONNECT_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NETWORK_SERVER_CONNECT_MESSAGE)));
  pMsg->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE;
  pMsg->sServerAddress = server;
  pMsg->eService = static_cast<SERVICE_SEL>(i);
  (void)L_MBOX_Send(M_SLPCLIENT, pMsg, SLP_MSG_PRIORITY, 0);
  (void)U_ALARM_bAddPeer(&server);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, i);
  vSetMaskBit(sNetworkMask(), i, true, false);
  vSetMaskBit(sLocalMask(), i, false, false);
}

void T_N_PING_vUpdateLocalDatabaseItems(U16 u16Index) {
  if (u16Index >= SONAR_SOURCE_COUNT) return;
  for (const FCID_TRANSLATE_TYPE& row : s_fcidTranslateTable) {
    if ((row.u32SonarSources & u32Bit(u16Index)) == 0) continue;
    DB_DATA_TYPE value;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetch(row.fcidSavedSetting, &value, &bValid, nullptr) || !bValid) {
      value = DB_DATA_TYPE{};
      value.u32Val = row.fcidUIControl == KEY_YBMT ? 255 : 0;
    }
    (void)H_DATABASE_bUpdateValue(row.fcidUIControl, value, P_NORMAL);
  }
}

void T_N_PING_vSetPingBitMask(U32 u32Element2D, U32 u32ElementPK, U32 u32ElementFK, U32 u32ElementOrb) {
  const U32 au32Element[SONAR_SOURCE_COUNT] = {u32Element2D, u32ElementPK, u32ElementFK, u32ElementOrb};
  U32 u32Mask = g_sPing.u32LocalPingMask.load();
  for (U16 i = 0; i < SONAR_SOURCE_COUNT; ++i) u32Mask = au32Element[i] ? (u32Mask | u32Bit(i)) : (u32Mask & ~u32Bit(i));
  H_KEY_vSetAt(KEY_ELPM, u32Mask, P_NORMAL);
}

U32 T_N_PING_u32GetSourcesSelectedByLocal() {
  return g_sPing.u32NetworkPingMask.load() | g_sPing.u32LocalPingMask.load();
}

U32 T_N_PING_u32GetSourcesToPingOnLocalTx() {
  return g_sPing.u32ClientPingMask.load() | g_sPing.u32LocalPingMask.load();
}

void T_N_PING_vSetSonarViewEnable() {
  const BOOLEAN bPlayback = U_PING_bGetPlayback();
  g_sPing.bPlayback.store(bPlayback);
  BOOLEAN bSonarOn = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SSEN, &bSonarOn)) g_sPing.bSonarEnabled.store(bSonarOn ? TRUE : FALSE);
  auto bEither = [](NETWORK_CLIENT_STATE e) {
    return U_PING_eGetNetworkClientState(SONAR_SOURCE_2D) == e || U_PING_eGetNetworkClientState(SONAR_SOURCE_PK) == e;
  };
  BOOLEAN bNetwork = FALSE;
  U32 u32Detected = 0;
  const bool bTransducer = H_KEY_bRead(KEY_ITXD, &u32Detected) && u32Detected != 0 && u32Detected != 0xFFFFFFFFu;
  BOOLEAN bEnable = FALSE;
  if (bPlayback) {
    bEnable = TRUE;
  } else if (H_DATABASE_bFetchBoolean(KEY_SFEF, &bNetwork) && bNetwork && bEither(NETWORK_CLIENT_STATE_CONNECTED)) {
    bEnable = TRUE;
  } else if (bTransducer && g_sPing.bSonarEnabled.load() && bEither(NETWORK_CLIENT_STATE_LOCAL)) {
    bEnable = TRUE;
  }
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ISEN, bEnable, P_NORMAL);
}

BOOLEAN bShouldSystemPing() {
  const SYSTEM_STATE eState = U_PING_eGetSystemState();
  if (eState == STATE_PLAYBACK) {
    const U32 u32Mode = g_sPing.u32PlaybackMode.load();
    return (u32Mode == PLAYBACK_MODE_BEGIN || u32Mode == PLAYBACK_MODE_END || u32Mode == PLAYBACK_MODE_END_FILL ||
            u32Mode < PLAYBACK_MODE_BEGIN || u32Mode > PLAYBACK_MODE_PAUSED_END)
               ? TRUE
               : FALSE;
  }
  if (eState == STATE_SIMULATION || eState == STATE_POINT_OF_SALE) return TRUE;
  BOOLEAN bNetwork = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SFEF, &bNetwork) && bNetwork && !T_STARTUP_bIsSonarTransducerDetected())
    return FALSE;
  if (eState == 0) return FALSE;
  return eState != STATE_PC_CONNECT ? TRUE : FALSE;
}

float fLocalFindDepthToPing(float* pfDepthToListen) {
  float fDepth = 0.0f;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchFloat(KEY_IDEP, &fDepth, &bValid) || !bValid) {
    fDepth = 0.0f;
    if (++g_sPing.u32InvalidDepthCount > INVALID_DEPTHS_BEFORE_UNKNOWN) U_PING_vSetDepthKnownCnt(0);
  } else {
    g_sPing.u32InvalidDepthCount = 0;
    U_PING_vIncrementDepthKnownCnt(1);
  }
  U_PING_vSetCurrentDepth(fDepth);
  const U32 u32Known = U_PING_u32GetDepthKnownCnt();
  if (u32Known > KNOWN_DEPTHS_FOR_SHALLOW) U_PING_vSetDeepWaterMode(FALSE);
  const float fFullRange = S_TRANSDUCER_fMaximumDepthRangeMetres();
  if (u32Known <= KNOWN_DEPTHS_FOR_SHALLOW && U_PING_bGetDeepWaterMode()) {
    if (pfDepthToListen != nullptr) *pfDepthToListen = fFullRange;
    return std::max(fFullRange, MIN_DEPTH_METRES);
  }
  float fD = std::max(fDepth, DEFAULT_LOWER_RANGE_METRES);
  float fLower = DEFAULT_LOWER_RANGE_METRES;
  if (H_DATABASE_bFetchFloat(KEY_CSLD, &fLower)) {
    fD = std::max(fD, fLower);
  } else {
    fLower = DEFAULT_LOWER_RANGE_METRES;
  }
  if (std::fabs(fDepth) < NO_BOTTOM_METRES) {
    // No bottom: search deeper each ping, from 60 m or the displayed range.
    const U16 t = g_sPing.u16DepthSearchThrottle++;
    fD = std::max(fD, std::max(fLower, SEARCH_START_METRES) + SEARCH_STEP_METRES * t);
  } else {
    g_sPing.u16DepthSearchThrottle = 0;
  }
  const float f = s_afPingDepthFactor[g_sPing.nPingDepthIndex];
  const BEAM eBeam = U_PING_beamGetBeamSelected();
  float fListen;
  if (fD < SEARCH_START_METRES) {
    const bool bWide = eBeam == BEAM_LF || eBeam == BEAM_COMPOSITE_DOWN ||
                       U_PING_layeridGetCurrentView() == SONAR_DUAL_BEAM_VIEW_PRIORITY;
    fListen = fD * (f + (bWide ? 1.55f : 1.0f));
  } else {
    fListen = fD * f;
  }
  g_sPing.nPingDepthIndex = (g_sPing.nPingDepthIndex.load() + 1) % static_cast<int>(PING_DEPTH_FACTORS);
  float fLimit = g_sPing.db_MaximumDepthToPing;
  const UNIT_TYPE eUnits = g_sPing.unitsDepth;
  const double dShown = dConvertFromInternal(fLimit, D_DEPTH, eUnits);
  if ((eUnits == U_FEET && dShown < 2.0) || ((eUnits == U_METRES || eUnits == U_FATHOMS) && dShown < 1.0)) {
    fLimit = fFullRange;
  }
  if (pfDepthToListen != nullptr) *pfDepthToListen = std::max(std::min(fListen, fLimit), MIN_DEPTH_METRES);
  return std::max(std::min(PING_DEPTH_MARGIN * fD, fLimit), MIN_DEPTH_METRES);
}

BOOLEAN T_N_PING_bAutoDepthRange(float fLowerDepthSetting, UNIT_TYPE DepthUnits) {
  const double d = dConvertFromInternal(fLowerDepthSetting, D_DEPTH, DepthUnits);
  if (DepthUnits == U_FEET) return d < 2.0 ? TRUE : FALSE;
  if (DepthUnits == U_METRES || DepthUnits == U_FATHOMS) return d < 1.0 ? TRUE : FALSE;
  return FALSE;
}

U8 u8FetchBandwidth(BEAM beam) {
  constexpr DB_KEY<U32> aKey[3] = {KEY_SSW1, KEY_SSW2, KEY_SSW3};
  if (beam > BEAM_IMAGING_RIGHT) return 3;
  const U32 u32Chosen = H_KEY_tStored(aKey[beam < BEAM_IMAGING_LEFT ? beam : 2], 0) & 0xFF;
  if (u32Chosen != 0) return static_cast<U8>(u32Chosen);
  switch (beam) {
    case BEAM_LF: {
      if (H_KEY_tStored(KEY_CSFL, 0) > 60) return 1;
      float fLower = 0.0f;
      if (!g_sPing.bAutoDepthRange && H_DATABASE_bFetchFloat(KEY_CSLD, &fLower) && fLower > 350.0f) return 2;
      return 3;
    }
    case BEAM_200:
      return g_sPing.bSelectTvgView ? 3 : 1;
    default: {
      const U32 t = g_sPing.db_TransducerSelect.load();
      return S_TRANSDUCER_bIsSideLooking(t) ? 2 : 3;
    }
  }
}

void vPerformNullPing() {
  PING_DESCRIPTOR* pHeld = nullptr;
  (void)L_QUEUE_GetWait(Q_PING, &pHeld);
  if (gpu8NonCachedDataBlock == nullptr) H_COPROC_vInitialize();
  if (!g_sPing.bNullProgramLoaded && gpu8NonCachedDataBlock != nullptr) {
    MULTI_TX tx{};
    tx.u8NumberOfSequences = 2;
    for (U32 s = 0; s < 2; ++s) {
      for (TX_PULSE& pulse : tx.MultiSonar[s].TxPulse) pulse = {0, 0, TXMODE_NONE, 0, TRUE};
      tx.MultiSonar[s].u16Samples = 0;
    }
    S_COPROC_vEncodeMultiTx(&tx, std::span<U8, MULTI_TX_SIZE>(gpu8NonCachedDataBlock, MULTI_TX_SIZE));
    if (H_COPROC_u32Transfer(gpu8NonCachedDataBlock, MULTI_TX_SIZE, SEND_TO_COPROC) == MULTI_TX_SIZE) {
      g_sPing.bNullProgramLoaded = TRUE;
    }
  }
  if (gpu8NonCachedDataBlock != nullptr) {
    (void)H_COPROC_u32Transfer(gpu8NonCachedDataBlock, H_COPROC_BLOCK_SIZE, RECEIVE_FROM_COPROC);
  }
  g_sPing.bLastPingWasNullPing = TRUE;
  T_N_PING_vReturnDescriptor(pHeld, "Couldn't return descriptor to queue");
}

void vUpdateReadBeamPinging(BEAM Beam, BOOLEAN bInitialize, BOOLEAN bClearBeam) {
  L_MUTEX_GUARD guard(RES_SONAR_SHARE);
  if (bInitialize) {
    for (U8& u8 : g_sPing.au8BeamCountdown) u8 = 0;
    g_sPing.u32LastBeamMask = 0;
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CSBP, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    return;
  }
  if (Beam >= SONAR_BEAMS) return;
  U32 u32Mask = 0;
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    if (g_sPing.au8BeamCountdown[b] == 0) continue;
    --g_sPing.au8BeamCountdown[b];
    u32Mask |= 1u << b;
  }
  if (bClearBeam) {
    g_sPing.au8BeamCountdown[Beam] = 0;
    u32Mask &= ~(1u << Beam);
  } else {
    g_sPing.au8BeamCountdown[Beam] = BEAM_COUNTDOWN_READS;
    u32Mask |= 1u << Beam;
  }
  if (u32Mask != g_sPing.u32LastBeamMask) {
    g_sPing.u32LastBeamMask = u32Mask;
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CSBP, u32Mask, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  }
}

namespace {

void vSubscribe(FOURCHARID id, BOOLEAN bUpdates = FALSE) {
  (void)H_DATABASE_bRegisterForDataWithConditions(id, M_PING, TRUE, FALSE, bUpdates);
}

void vDefaultU32(FOURCHARID id, U32 u32, U32 u32Priority, DATA_TYPE eType = D_UNKNOWN,
                 const char* const* ppcLabel = nullptr) {
  (void)H_DATABASE_bUpdateEverythingU32(id, T_N_PING_u32ControlStart(id, u32, u32Priority), u32Priority, eType,
                                        ppcLabel, DB_NEVER_TIMES_OUT);
}

void vDefaultFloat(FOURCHARID id, float f, U32 u32Priority, const char* const* ppcLabel = nullptr) {
  (void)H_DATABASE_bUpdateEverythingFloat(id, T_N_PING_fControlStart(id, f, u32Priority), u32Priority, D_DEPTH,
                                          ppcLabel, DB_NEVER_TIMES_OUT);
}

}  // namespace

void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
  const U32 P = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  vDefaultU32(KEY_CSFL, 83, P);
  vDefaultU32(KEY_CSF2, 200, P);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSCL, KEY_SSSF, KEY_CVEW}) vSubscribe(id);
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSW1, KEY_SSW2, KEY_SSW3}) vDefaultU32(id, 0, P);
  vDefaultU32(KEY_SSEN, TRUE, P);
  vDefaultU32(KEY_ISEN, TRUE, P);
  BOOLEAN bSonarOn = TRUE;
  if (H_DATABASE_bFetchBoolean(KEY_SSEN, &bSonarOn)) g_sPing.bSonarEnabled.store(bSonarOn ? TRUE : FALSE);
  vSubscribe(KEY_SSEN);
  g_sPing.db_MaximumDepthToPing = 0.0f;
  vDefaultFloat(KEY_SSMD, 0.0f, P);
  vDefaultFloat(KEY_YSMD, 0.0f, P);
  vSubscribe(KEY_SSMD);
  vSubscribe(KEY_SSSV);
  vDefaultU32(KEY_SSTC, 0, P);
  g_sPing.db_u32TransmitCycles = 0;
  vSubscribe(KEY_SSTC);
  vDefaultU32(KEY_SSTP, TXPOWER_AUTO, P);
  g_sPing.db_u32TransmitPower = TXPOWER_AUTO;
  vSubscribe(KEY_SSTP);
  vDefaultU32(KEY_SUDP, U_FEET, P_UNOWNED, D_UNITS);
  g_sPing.unitsDepth = U_FEET;
  vSubscribe(KEY_SUDP);
  vSubscribe(KEY_SSTS);
  vSubscribe(KEY_SSES);
  vDefaultFloat(KEY_SSSR, 10.0f, P_DEFAULT_SETTING, PHRASE_FK_Range);
  vSubscribe(KEY_SSSR);
  vDefaultFloat(KEY_SASR, 10.0f, P_DEFAULT_SETTING, PHRASE_Orb_Range);
  vSubscribe(KEY_SASR);
  vDefaultU32(KEY_SSF5, 800, P);
  vDefaultU32(KEY_SSF4, 455, P);
  vDefaultU32(KEY_SSF3, 262, P);
  vDefaultU32(KEY_SSSF, KEY_SSF4, P);
  vDefaultFloat(KEY_CSPD, 0.0f, P_NORMAL, PHRASE_Ping_Depth);
  vDefaultFloat(KEY_CSSD, 0.0f, P_NORMAL, PHRASE_Ping_Depth_Side);
  vDefaultFloat(KEY_CFKR, 0.0f, P_NORMAL);
  vSubscribe(KEY_SJIG);
  vSubscribe(KEY_YJIG);
  BOOLEAN bJigging = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SJIG, &bJigging)) g_sPing.bJiggingModeOn = bJigging ? TRUE : FALSE;
  DB_DATA_TYPE rate{};
  rate.u32Val = DEFAULT_PINGS_PER_SECOND;
  const DB_ATTRIBUTES none{};
  H_DATABASE_vReadOrSetDefault(KEY_SRPS, &rate, P_NORMAL, &none);
  g_sPing.u32MaxPingsPerSecond = rate.u32Val;
  vSubscribe(KEY_SRPS);

  g_sPing.bRecordingActive = FALSE;
  g_sPing.bNeedSeekPing.store(FALSE);
  g_sPing.bReverseScroll = FALSE;
  {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    U_PING_vSetPlayback(FALSE);
  }
  g_sPing.u32PlaybackMode.store(PLAYBACK_MODE_STOP);
  T_N_PING_vSetSonarViewEnable();
  BOOLEAN bTvgView = TRUE;
  g_sPing.bSelectTvgView = H_DATABASE_bFetchBoolean(KEY_STVG, &bTvgView) ? bTvgView : TRUE;
  vSubscribe(KEY_STVG);
  vSubscribe(KEY_CCST);
  {
    L_MUTEX_GUARD guard(RES_SONAR_SHARE);
    T_N_PING_vUpdateSonarSource(H_KEY_tGet(KEY_SN2D, NO_IDENTITY), SONAR_SOURCE_2D);
    T_N_PING_vUpdateSonarSource(H_KEY_tGet(KEY_SNPK, NO_IDENTITY), SONAR_SOURCE_PK);
    if (T_STARTUP_bIsSonarTransducerDetected()) {
      (void)T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_2D);
      (void)T_N_PING_vSwitchToLocalSonar(SONAR_SOURCE_PK);
    }
  }
  for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_ECPM, KEY_ENPM, KEY_ELPM}) vSubscribe(id, TRUE);
  vSubscribe(KEY_YSWA);
  vSubscribe(KEY_YSLD);
  vDefaultU32(KEY_SLFD, g_sPing.u32DelayAfterLFBeamMS, P_NORMAL);
  vSubscribe(KEY_SLFD);
  vDefaultU32(KEY_TPNG, static_cast<U32>(M_PING), P_NORMAL, D_MAILBOX);
  H_DATABASE_vSendMailboxAllRegisteredItems(M_PING);
}

void T_N_PING_vSendString(const U8* pu8String) {
  if (pu8String == nullptr) return;
  for (; *pu8String != 0; ++pu8String) (void)L_QUEUE_PutWait(Q_TRANSMIT_UART1, pu8String);
}

void T_N_PING_vClearPingList(BOOLEAN) {}

void T_N_PING_vSetSideBeamRange(float) {}
