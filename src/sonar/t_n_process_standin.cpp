// STAND-IN processing task. Thread: task 11, waiting on its mailbox semaphore
// 50. A ping or triple-ping message gives its descriptors back to Q_PING at
// once; every message is released; CMD_ID_SHUTDOWN ends the task. The
// accumulators are taken under their own mutexes (RES_ACC_*), one at a time.
#include "sonar/t_n_process_standin.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "sonar/s_fresamp.h"
#include "sonar/t_n_ping.h"

namespace {

struct RETURN_ACCUMULATOR {
  U8 pu8Data[2][MAX_SAMPLES_PER_PING];
  U32 u32NumberOfSamples[2];
  BOOLEAN bNoiseTooHigh[2];
  SONAR_PING_LOCATION Location;
  float fDepthMetres;
  U32 u32SmoothedDepthInSamples;
  U8 u8Use;
  FISH_TARGET_LIST FishTargetList;
  U32 u32TimeStamp;
  U32 u32PingIndex;
};
RETURN_ACCUMULATOR Accumulator[SONAR_BEAMS];
constexpr MUTEX s_aResource[SONAR_BEAMS] = {RES_ACC_83, RES_ACC_200, RES_ACC_455_L, RES_ACC_455_R};
std::atomic<U32> s_u32Clearings{0};

void vGiveBack(PING_DESCRIPTOR* pPing) {
  if (pPing != nullptr) (void)L_QUEUE_PutWait(Q_PING, &pPing);
}

void vEmpty(RETURN_ACCUMULATOR& a) {
  a.u32NumberOfSamples[0] = a.u32NumberOfSamples[1] = 0;
  a.bNoiseTooHigh[0] = a.bNoiseTooHigh[1] = FALSE;
  a.FishTargetList.u8NumberOfTargets = 0;
  a.FishTargetList.bSimulatedFishList = FALSE;
  a.u32TimeStamp = 0;
  a.u32PingIndex = 0;
}

void vResample(const U8* pu8, U32 u32Samples, U32 u32Offset, U32 u32ToUse, U8* pu8Out, U32 u32OutSize) {
  if (pu8Out == nullptr || u32OutSize == 0) return;
  const U32 u32Extent = u32Offset >= u32Samples ? 0 : u32Samples - u32Offset;
  S_FRESAMPLE_vFastResample(u32Extent == 0 ? pu8 : pu8 + u32Offset, u32ToUse, u32Extent, pu8Out, u32OutSize);
}

}  // namespace

void T_N_PROCESS_vMain() {
  if (L_MBOX_GetSema(M_PROCESS) == 0) (void)L_MBOX_DefineSema(M_PROCESS, SEMA_MBOX_PROCESS);
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TSNR"), static_cast<U32>(M_PROCESS), P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NEVER_TIMES_OUT);
  const SEMA aWait[] = {SEMA_MBOX_PROCESS, 0};
  for (;;) {
    (void)L_SEMA_WaitMultiple(aWait);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
      const CMD_ID eCmd = pMsg->Cmd;
      if (eCmd == CMD_ID_SONAR_PROCESS_PING) {
        vGiveBack(reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor);
      } else if (eCmd == CMD_ID_SONAR_PROCESS_TRIPLE_PING) {
        for (PING_DESCRIPTOR* p : reinterpret_cast<TRIPLE_PING_MESSAGE*>(pMsg)->apReturnDescriptor) vGiveBack(p);
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
      if (eCmd == CMD_ID_SHUTDOWN) {
        log_me("%s shut down", "T_N_PROCESS");
        (void)L_TASK_Terminate(0);
      }
    }
  }
}

ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(BEAM Beam, TSU_STORE_COLUMN* pTsuStore, U8* pu8DisplayDestination,
                                                  U32 u32InputOffset, U32 u32InputSamplesToUse, U8* pu8ZoomDestination,
                                                  U32 u32ZoomInputOffset, U32 u32ZoomInputSamplesToUse,
                                                  U8* pu8PlumbscopeDestination, U32 u32PlumbscopeInputOffset,
                                                  U32 u32PlumbscopeInputSamplesToUse, FISH_TARGET_LIST* pFishTargetList,
                                                  U32 u32SizeOfDisplayDestination, U32 u32SizeOfZoomDestination,
                                                  U32 u32SizeOfPlumbscopeDestination, BOOLEAN bForceResample,
                                                  BOOLEAN* pbNoiseTooHigh) {
  if (Beam >= SONAR_BEAMS) return ACCUMULATOR_HAD_NO_DATA;
  RETURN_ACCUMULATOR& a = Accumulator[Beam];
  L_MUTEX_GUARD guard(s_aResource[Beam]);
  const U32 u = a.u8Use & 1u;
  const U32 o = 1 - u;
  const bool bNew = a.u32NumberOfSamples[u] != 0;
  U32 x = u;
  *pbNoiseTooHigh = bNew ? a.bNoiseTooHigh[u] : a.bNoiseTooHigh[o];
  if (!bNew) {
    if (!bForceResample) {
      a.FishTargetList.u8NumberOfTargets = 0;
      a.u32TimeStamp = 0;
      a.u32PingIndex = 0;
      return a.u32NumberOfSamples[o] == 0 ? ACCUMULATOR_HAD_NO_DATA : ACCUMULATOR_HAD_NO_NEW_DATA;
    }
    x = o;
  }
  const U32 u32Samples = a.u32NumberOfSamples[x];
  if (pTsuStore != nullptr && pTsuStore->au8Data != nullptr) {
    const U32 u32Factor = std::max<U32>(1, (u32Samples + TSU_COLUMN_BYTES - 1) / TSU_COLUMN_BYTES);
    pTsuStore->u8SampleFactor = static_cast<U8>(u32Factor);
    pTsuStore->u32SamplesInStore = u32Samples / u32Factor;
    S_FRESAMPLE_vFastResample(a.pu8Data[x], u32Samples, u32Samples, pTsuStore->au8Data, pTsuStore->u32SamplesInStore);
    pTsuStore->Location = a.Location;
    pTsuStore->fDepthMetres = a.fDepthMetres;
    pTsuStore->u32SmoothedDepthInSamples = a.u32SmoothedDepthInSamples;
    pTsuStore->bNoiseTooHighForBlend = a.bNoiseTooHigh[x];
    pTsuStore->u32TimeStamp = a.u32TimeStamp;
    pTsuStore->u32PingIndex = a.u32PingIndex;
    vResample(pTsuStore->au8Data, pTsuStore->u32SamplesInStore, u32InputOffset / u32Factor,
              u32InputSamplesToUse / u32Factor, pu8DisplayDestination, u32SizeOfDisplayDestination);
  }
  vResample(a.pu8Data[x], u32Samples, u32ZoomInputOffset, u32ZoomInputSamplesToUse, pu8ZoomDestination,
            u32SizeOfZoomDestination);
  vResample(a.pu8Data[x], u32Samples, u32PlumbscopeInputOffset, u32PlumbscopeInputSamplesToUse,
            pu8PlumbscopeDestination, u32SizeOfPlumbscopeDestination);
  if (pFishTargetList != nullptr) *pFishTargetList = a.FishTargetList;
  if (bNew) {
    a.u8Use = static_cast<U8>(o);
    a.u32NumberOfSamples[o] = 0;
    a.bNoiseTooHigh[o] = FALSE;
  }
  a.FishTargetList.u8NumberOfTargets = 0;
  a.u32TimeStamp = 0;
  a.u32PingIndex = 0;
  return ACCUMULATOR_HAD_NEW_DATA;
}

U32 T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM Beam) {
  if (Beam >= SONAR_BEAMS) return 0;
  L_MUTEX_GUARD guard(s_aResource[Beam]);
  return Accumulator[Beam].u32SmoothedDepthInSamples;
}

void T_N_PROCESS_vClearAllAccumulators() {
  ++s_u32Clearings;
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    L_MUTEX_GUARD guard(s_aResource[b]);
    RETURN_ACCUMULATOR& a = Accumulator[b];
    vEmpty(a);
    a.Location = SONAR_PING_LOCATION{};
    a.fDepthMetres = 0.0f;
    a.u32SmoothedDepthInSamples = 0;
  }
}

void T_N_PROCESS_vUpdateDepthInDatabase(float fDepthInMetres) {
  if (!(fDepthInMetres > 0.0f)) return;
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID("IDEP"), fDepthInMetres, P_NORMAL, D_DEPTH, nullptr, 6);
}

void T_N_PROCESS_vInitAccumulators() {
  for (U32 b = 0; b < SONAR_BEAMS; ++b) {
    L_MUTEX_GUARD guard(s_aResource[b]);
    vEmpty(Accumulator[b]);
    Accumulator[b].u8Use = 0;
    Accumulator[b].u32SmoothedDepthInSamples = 0;
  }
  s_u32Clearings = 0;
}

void T_N_PROCESS_vAccumulate(const PING_DESCRIPTOR* pPing, const FISH_TARGET_LIST* pFish, const U8* pu8Source,
                             BOOLEAN bCopyMode) {
  const BEAM b = pPing->Beam;
  if (b >= SONAR_BEAMS) return;
  RETURN_ACCUMULATOR& a = Accumulator[b];
  const U32 n = std::min(pPing->u32NumberOfSamples, MAX_SAMPLES_PER_PING);
  L_MUTEX_GUARD guard(s_aResource[b]);
  const U32 u = a.u8Use & 1u;
  U8* pu8Data = a.pu8Data[u];
  const U32 u32Overlap = bCopyMode ? 0 : std::min(n, a.u32NumberOfSamples[u]);
  for (U32 i = 0; i < u32Overlap; ++i) pu8Data[i] = std::max(pu8Data[i], pu8Source[i]);
  memcpy(pu8Data + u32Overlap, pu8Source + u32Overlap, n - u32Overlap);
  a.u32NumberOfSamples[u] = bCopyMode ? n : std::max(n, a.u32NumberOfSamples[u]);
  a.Location = pPing->Location;
  a.fDepthMetres = pPing->fDepthMetres;
  a.u32SmoothedDepthInSamples = S_SONAR_u32DepthToSample(pPing->fDepthMetres, g_u32SpeedOfSoundInWater);
  if (pFish != nullptr) {
    FISH_TARGET_LIST& l = a.FishTargetList;
    for (U32 i = 0; i < pFish->u8NumberOfTargets && l.u8NumberOfTargets < MAX_FISH_TARGETS; ++i) {
      l.target[l.u8NumberOfTargets++] = pFish->target[i];
    }
  }
  if (a.u32TimeStamp == 0) a.u32TimeStamp = pPing->u32TimeStampMilliSeconds;
  if (a.u32PingIndex == 0) a.u32PingIndex = pPing->u32PingIndex;
}

U32 T_N_PROCESS_u32StandInClearings() { return s_u32Clearings.load(); }
