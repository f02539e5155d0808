// One frame of the GPS diagnostics page on an 800 x 480 surface with a fix,
// every readout and twenty satellites (the most the plot holds, so every
// label is placed and drawn), beside a plain fill of the same surface in the
// same binary. Goal: the frame under 10 ms.
#include <benchmark/benchmark.h>

#include <utility>

#include "instruments/t_nmea.h"
#include "instruments/t_nmea_diag.h"
#include "instruments/t_nmea_sat.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/u_convert.h"
#include "ui/u_fonts.h"

namespace {

void vU32(FOURCHARID id, U32 u) {
  (void)H_DATABASE_bUpdateEverythingU32(id, u, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}
void vFloat(const char* pc, float f, DATA_TYPE e) {
  (void)H_DATABASE_bUpdateEverythingFloat(H_DATABASE_fcidFromText(pc), f, P_NORMAL, e, nullptr, DB_NEVER_TIMES_OUT);
}

BITMAP* pPage() {
  static BITMAP* s_p = [] {
    opt_nolog = TRUE;
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    T_NMEA_vResetState();
    for (const auto& [pc, u] : {std::pair{"SITF", 3u}, {"SIDF", 1u}, {"SIPF", 6u}, {"IDTM", 1721046919u},
                                {"CGPS", 6u}, {"IGSM", 3u}, {"IPFI", 1u}, {"SUSP", 5u}, {"SUDS", 4u},
                                {"YUDP", 11u}}) {
      vU32(H_DATABASE_fcidFromText(pc), u);
    }
    vFloat("ILTD", 48.1173f, D_POSITION_LAT);
    vFloat("ILND", 11.5167f, D_POSITION_LON);
    vFloat("IHDP", 0.9f, D_FLOAT);
    vFloat("IEPE", 4.2f, D_DISTANCE);
    vFloat("IALT", 545.4f, D_DEPTH);
    vFloat("ISPD", 11.5f, D_SPEED);
    vFloat("IHDG", 84.4f, D_HEADING);
    for (int i = 1; i <= SAT_SLOT_COUNT; ++i) {
      const U32 u32Word = T_NMEA_u32PackSatellite(static_cast<U32>(i * 3 + 1), static_cast<U32>(i * 4 % 90),
                                                  static_cast<U32>(i * 37 % 360), static_cast<U32>(i * 5 % 60),
                                                  i % 3 != 0);
      vU32(T_NMEA_fcidSatSlot(i), u32Word);
    }
    return G_BUFFERS_pCreateFullScreenBitmap();
  }();
  return s_p;
}

void BM_FillScreen(benchmark::State& state) {
  BITMAP* p = pPage();
  for (auto _ : state) {
    G_BMP_vSet(p, COLOR_colEntry(128));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillScreen)->Unit(benchmark::kMicrosecond);

void BM_DiagnosticsFrame(benchmark::State& state) {
  BITMAP* p = pPage();
  for (auto _ : state) {
    T_NMEA_vDrawDiagnosticView(p, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DiagnosticsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
