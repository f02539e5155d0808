// The manager's move of 1,000 marked waypoints out of one shared group into
// another, with no link box (so no wait between items), beside the anchor:
// the same 1,000 waypoints linked into the destination group through the
// navigation database alone. Goal: within 2x. Each run starts from the same
// freshly built tables (outside the timing).
#include <benchmark/benchmark.h>

#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_notice.h"
#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_group_paste.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_state.h"
#include "nav_store_scene.h"

namespace {

constexpr U32 WAYPOINTS = 1000;

U16 s_u16Source = NAV_NO_ID;
U16 s_u16Dest = NAV_NO_ID;
U16 s_au16Waypoints[WAYPOINTS];

// Fresh tables: the root holding two shared groups, S with the 1,000
// waypoints and the empty destination D; the manager shows D with the 1,000
// picked up from S for a move.
void vScene() {
  const bench_nav::GROUP_SCENE scene = bench_nav::sGroupScene("Source", "Dest", FALSE, s_au16Waypoints);
  s_u16Source = scene.u16Shared;
  s_u16Dest = scene.u16Other;

  NAV_GROUP_STATE& st = T_NAV_GROUP_rState();
  (void)T_NAV_GROUP_bFillList(s_u16Dest);
  st.s_u16ParentGroupID = scene.u16Root;
  T_NAV_GROUP_vClearSelection();
  for (U32 i = 0; i < WAYPOINTS; ++i) {
    st.s_u16SelectedIDs[i] = s_au16Waypoints[i];
    st.s_u16SelectedIDParents[i] = s_u16Source;
  }
  st.s_u16SelectedCount = WAYPOINTS;
  st.s_bCutSelectedItems = TRUE;
  st.s_GroupMgrMode = MODE_PASTE;
}

U32 u32Members(U16 u16Group) {
  U32 n = 0;
  (void)T_NAV_GROUP_bForEachMember(
      u16Group,
      [](U16, void* pv) -> BOOLEAN {
        ++*static_cast<U32*>(pv);
        return TRUE;
      },
      &n);
  return n;
}

void BM_ManagerMoveWaypointsIntoGroup(benchmark::State& state) {
  T_NAV_NOTICE_vSetPauseMs(0);  // the busy notice's own pause is not the move's
  T_GATEWAY_NAV_vStandInSetParticipating(FALSE);
  for (auto _ : state) {
    state.PauseTiming();
    vScene();
    state.ResumeTiming();
    T_NAV_GROUP_vPasteSelectedItems();
  }
  if (u32Members(s_u16Dest) != WAYPOINTS || u32Members(s_u16Source) != 0) state.SkipWithError("the move is not whole");
  state.counters["waypoints"] = WAYPOINTS;
}
BENCHMARK(BM_ManagerMoveWaypointsIntoGroup)->Unit(benchmark::kMillisecond)->Iterations(20);

// Anchor: the same waypoints linked into the destination one by one.
void BM_NavDbAddLinks(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    vScene();
    T_NAV_GROUP_rState().s_GroupMgrMode = MODE_INVALID;  // the database alone
    state.ResumeTiming();
    for (U32 i = 0; i < WAYPOINTS; ++i) (void)T_NAV_GROUP_DATA_bAddLink(s_u16Dest, s_au16Waypoints[i]);
  }
  if (u32Members(s_u16Dest) != WAYPOINTS) state.SkipWithError("the links are not whole");
}
BENCHMARK(BM_NavDbAddLinks)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
