// Transmit cycles by beam and depth. The cycle tables are built at compile
// time from the runs that define them; each row holds its own depth.
#include "s_txcycles.h"

#include "generated/keys/g_keys_sonar.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/runtime_error.h"
#include "sonar_view/s_transducer.h"

namespace {

// Depths beyond any range a unit pings; keeps the whole-metre conversion defined.
constexpr float MAX_DEPTH = 100000.0f;

template <size_t N, typename F>
constexpr std::array<DEPTHCYCLES, N> aBuild(F fCycles) {
  std::array<DEPTHCYCLES, N> a{};
  for (U32 d = 0; d < N; ++d) a[d] = DEPTHCYCLES{d, fCycles(d)};
  return a;
}

// 200 kHz: short pulses near the surface, then one cycle more every 3 m from
// 34 m (with a four-metre step at 70 m) and every 2 m from 92 m.
constexpr U32 u32Cycles200kHz(U32 d) {
  constexpr U32 au32Shallow[34] = {2, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8,
                                   8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10, 10};
  if (d < 34) return au32Shallow[d];
  if (d < 70) return 11 + (d - 34) / 3;
  if (d < 74) return 23;
  if (d < 92) return 24 + (d - 74) / 3;
  if (d < 152) return 30 + (d - 92) / 2;
  return 60;
}

constexpr U32 u32Cycles455kHzDownBeam(U32 d) {
  if (d <= 5) return 5;
  if (d <= 17) return d;
  if (d <= 23) return 18;
  if (d <= 29) return d - 5;
  if (d <= 31) return 25;
  return d - 6;
}

constexpr U32 u32Cycles455kHzDI(U32 d) { return d <= 3 ? 5 : d + 2; }

U8 u8Limit(U32 u32Cycles, U32 u32Max) { return static_cast<U8>(u32Cycles < u32Max ? u32Cycles : u32Max); }

// 83 kHz: 8 cycles to 60 m, then 3 more every 35 m, at most 20.
U8 u8Calculate83kHzTxCycles(float d) {
  if (!(d > 60.0f)) return 8;
  const float f = 8.0f + (d - 60.0f) * 3.0f / 35.0f;
  return f >= 20.0f ? 20 : static_cast<U8>(f);
}

// 50 kHz: 2 cycles to 15 m, one more every 10 m to 55 m, 7 to 60 m, then 43
// more every 440 m, at most 50.
U8 u8Calculate50kHzTxCycles(float d) {
  struct STEP {
    float fUpTo;
    U8 u8Cycles;
  };
  constexpr STEP asSteps[] = {{15, 2}, {25, 3}, {35, 4}, {45, 5}, {55, 6}, {60, 7}};
  for (const STEP& s : asSteps)
    if (!(d > s.fUpTo)) return s.u8Cycles;
  const float f = 7.0f + (d - 60.0f) * 43.0f / 440.0f;
  return f >= 50.0f ? 50 : static_cast<U8>(f);
}

U8 u8Calculate200kHzTxCycles(U32 D, U32 u32Transducer) {
  const U32 u32Max = S_TRANSDUCER_bIsDownLooking(u32Transducer) ? 30 : 50;
  U32 u32Cycles = D < gDepthCycles200kHzMapping.size() ? u8Limit(gDepthCycles200kHzMapping[D].u32TxCycles, u32Max)
                                                       : u32Max;
  if (u32Transducer == 11) u32Cycles += 5;
  return static_cast<U8>(u32Cycles);
}

U8 u8Calculate455TxCycles(BEAM Beam, U32 D, U32 u32Transducer) {
  if (u32Transducer == 2 || u32Transducer == 3) return 40;
  if (u32Transducer == 10 || u32Transducer == 16) {
    U32 u32Key = 0;
    BOOLEAN bValid = FALSE;
    const BOOLEAN bSet = H_DATABASE_bFetchU32(KEY_SSSF, &u32Key, &bValid);
    return bSet && bValid && u32Key == KEY_SSF5 ? 17 : 7;
  }
  if (!S_TRANSDUCER_bIsDownLooking(u32Transducer)) return 7;
  if (Beam == BEAM_IMAGING_RIGHT) {
    return D < gDepthCycles455kHzDIMapping.size() ? u8Limit(gDepthCycles455kHzDIMapping[D].u32TxCycles, 18) : 18;
  }
  return D < gDepthCycles455kHzDownBeamMapping.size()
             ? u8Limit(gDepthCycles455kHzDownBeamMapping[D].u32TxCycles, 40)
             : 40;
}

}  // namespace

constexpr std::array<DEPTHCYCLES, 153> gDepthCycles200kHzMapping = aBuild<153>(u32Cycles200kHz);
constexpr std::array<DEPTHCYCLES, 47> gDepthCycles455kHzDownBeamMapping = aBuild<47>(u32Cycles455kHzDownBeam);
constexpr std::array<DEPTHCYCLES, 17> gDepthCycles455kHzDIMapping = aBuild<17>(u32Cycles455kHzDI);

U8 S_TXCYCLES_u8CalculateTxCycles(BEAM Beam, float fDepthInMetres, float, U32 u32Transducer) {
  if (Beam > BEAM_IMAGING_RIGHT) {
    ERROR_error("s_txcycles", __LINE__, "Invalid beam");
    U_RESET_vReset();
  }
  // A depth below the surface or not a number counts as the surface.
  float d = fDepthInMetres > 0.0f ? fDepthInMetres : 0.0f;
  if (d > MAX_DEPTH) d = MAX_DEPTH;
  const U32 D = static_cast<U32>(d);
  if (Beam == BEAM_LF) {
    return S_TRANSDUCER_u32LFBeamFrequencyHertz() >= 83000 ? u8Calculate83kHzTxCycles(d) : u8Calculate50kHzTxCycles(d);
  }
  if (Beam == BEAM_200) return u8Calculate200kHzTxCycles(D, u32Transducer);
  return u8Calculate455TxCycles(Beam, D, u32Transducer);
}
