// Speed of the network source screen: the 2D tab as full as it gets on
// screen (six entries, long names and column texts split in two, one row
// highlighted) and the Status tab, beside a plain fill of the screen's
// 642 x 480 panel in the same binary. Goal: a frame of the screen under 10 ms.
#include <benchmark/benchmark.h>

#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_runtime.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netmenu.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/u_fonts.h"
#include "ui/u_keyboard.h"

namespace {

constexpr U32 OWN = 0x000111;

void vCursor(CURSOR_POSITION e) {
  MSG_KEY_CHANGE m{};
  m.header.Cmd = CMD_ID_KEY_CHANGE;
  m.key = KEYMASK_CURSOR;
  m.state = KEY_DOWN;
  m.count = 1;
  m.cursor = e;
  T_ETHERNET_vHandleMenuKey(&m);
}

// Six 2D sources of other units with two-line names, one chosen; the source
// screen open on the 2D tab (or on Status) with the last row highlighted.
struct SCENE {
  BITMAP* p = nullptr;
  WINDOW_SPECIFICATION spec{};
  explicit SCENE(bool bStatus) {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    (void)H_DATABASE_bUpdateValueU32(KEY_SMAC, OWN, P_NORMAL);
    (void)H_DATABASE_bUpdateValueU32(KEY_ITMC, 0, P_NORMAL);
    T_ETHERNET_vSourcesTestReset();
    T_ETHERNET_vMenusTestReset();
    T_ETHERNET_vSetLocalUniqueId(OWN);
    static const char* const s_apcNames[] = {"AFT CABIN", "BOW LOCKER", "FLY BRIDGE", "HELM PORT", "MAST HEAD",
                                             "STERN RAIL"};
    for (U32 i = 0; i < 6; ++i) T_ETHERNET_vAddNetSource(s_apcNames[i], 3, 5, 5, 0xA0 + i, SONAR_SOURCE_2D, FALSE);
    (void)T_ETHERNET_bMarkChosen(ETH_TAB_2D, 0xA2, 5);
    T_ETHERNET_vNetworkSourceSetup();
    if (!bStatus) {
      vCursor(CURSOR_EAST);
      for (int i = 0; i < 6; ++i) vCursor(CURSOR_SOUTH);
    }
    p = G_BUFFERS_pCreateFullScreenBitmap();
  }
  ~SCENE() {
    G_BUFFERS_vFreeFullScreenBitmap(p);
    T_ETHERNET_vMenusTestReset();
    T_ETHERNET_vSourcesTestReset();
  }
};

void BM_SourceScreen2DTab(benchmark::State& state) {
  SCENE s(false);
  const ETH_MENU_VIEW v = T_ETHERNET_sMenuView();
  if (v.activeTab != ETH_TAB_2D || v.s32Highlighted != 5 || T_ETHERNET_u32SourceCount(ETH_TAB_2D) != 6) {
    state.SkipWithError("the 2D tab is not open on six sources");
    return;
  }
  for (auto _ : state) {
    T_ETHERNET_vDrawNetSourceMenu(s.p, &s.spec);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SourceScreen2DTab)->Unit(benchmark::kMicrosecond);

void BM_SourceScreenStatusTab(benchmark::State& state) {
  SCENE s(true);
  for (auto _ : state) {
    T_ETHERNET_vDrawNetSourceMenu(s.p, &s.spec);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SourceScreenStatusTab)->Unit(benchmark::kMicrosecond);

// The anchor: a plain fill of the screen's panel.
void BM_FillPanelArea(benchmark::State& state) {
  SCENE s(true);
  const POINT at{159, 0};
  for (auto _ : state) {
    G_BOX_vDrawFilled(s.p, COLOR_colEntry(0x47), &at, 642, 480);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillPanelArea)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
