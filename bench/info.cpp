// Speed of the readout column: the chart view's layer with five boxes
// (depth, heading, water temperature, timer, speed) and the cursor strip, beside an
// alpha blend of the column's 160 x 480 area, the frame's cheapest honest
// anchor for a semi-transparent column. Goal: within 3 x the blend.
#include <benchmark/benchmark.h>

#include "generated/g_language.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"

namespace {

#define BENCH_PHRASE(t) \
  { t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t }
PHRASE PHRASE_Readout = BENCH_PHRASE("Readout");

constexpr U32 ALPHA_VECTOR = 0x3C3C3C;

void vValue(const char (&key)[5], float f, DATA_TYPE e) {
  (void)H_DATABASE_bUpdateEverythingFloat(MAKE_FCID(key), f, P_NORMAL, e, nullptr, DB_NEVER_TIMES_OUT);
}
void vWord(const char (&key)[5], U32 u, DATA_TYPE e) {
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID(key), u, P_NORMAL, e, nullptr, DB_NEVER_TIMES_OUT);
}
void vDescriptor(const char (&b)[5], const char (&v)[5]) {
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID(b), MAKE_FCID(v), P_NORMAL, D_FCID, PHRASE_Readout,
                                        DB_NEVER_TIMES_OUT);
}

// A chart view with a cursor over it and five readouts of live values.
struct SCENE {
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  WINDOW_SPECIFICATION spec{CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW, {0, 479, 799, 0}, FALSE,
                            ALPHA_VECTOR};
  SCENE() {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    COLOR_vResetColorTable();
    T_INFO_vSetReadoutPalette(1);
    T_INFO_vSetDefaultSettings(P_DEFAULT_SETTING);
    vWord("YUDP", U_FEET, D_UNITS);
    vWord("SUSP", U_MPH, D_UNITS);
    vWord("SUHD", U_DEG_TRUE, D_UNITS);
    vWord("SUDS", U_NAUT_MILES_FT, D_UNITS);
    vWord("SUTE", U_FAHRENHEIT, D_UNITS);
    vWord("SIPF", F_DD_MM_MMM, D_UNKNOWN);
    vWord("CVEW", CHART_VIEW_PRIORITY, D_UNKNOWN);
    vDescriptor("BDEP", "IDEP");
    vDescriptor("BHDG", "IHDG");
    vDescriptor("BPOS", "ITMP");
    vDescriptor("BTMO", "ITAW");
    vDescriptor("BSPD", "ISPD");
    vValue("IDEP", 7.62f, D_DEPTH);
    vValue("IHDG", 212.0f, D_HEADING);
    vValue("ITMP", 21.5f, D_TEMPERATURE);
    (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ITAW"), 754, P_NORMAL, D_TIME, nullptr, DB_NEVER_TIMES_OUT);
    vValue("ISPD", 2.5f, D_SPEED);
    vWord("ICAC", TRUE, D_UNKNOWN);
    (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ICPX"), 520, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("ICPY"), 240, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT);
    vValue("ICBH", 45.0f, D_HEADING);
    vValue("ICBD", 777.84f, D_DISTANCE);
    vValue("ICTD", 45.1234f, D_POSITION_LAT);
    vValue("ICND", -93.1234f, D_POSITION_LON);
    G_BMP_vSet(p, 0x3A6B);
  }
  ~SCENE() {
    G_BUFFERS_vFreeFullScreenBitmap(p);
    T_INFO_vSetReadoutPalette(0);
    COLOR_vResetColorTable();
  }
};

void BM_ColumnWithCursorStrip(benchmark::State& state) {
  SCENE s;
  for (auto _ : state) {
    T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(s.p, &s.spec);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ColumnWithCursorStrip);

// The anchor: one alpha blend over the column's area.
void BM_BlendColumnArea(benchmark::State& state) {
  SCENE s;
  const POINT origin{0, 0};
  T_INFO_vSetAlpha(ALPHA_VECTOR);
  for (auto _ : state) {
    G_BOX_vDrawFilledAlpha(s.p, 0xFFFF, &origin, 160, 480, T_INFO_u8Alpha());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlendColumnArea);

}  // namespace

BENCHMARK_MAIN();
