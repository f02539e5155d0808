// libFuzzer target: the waypoints, routes and tracks manager over any store.
// The input is a run of tagged records, as flash files or a peer could leave
// the tables:
//   tag 0: a slot index (2 bytes, little-endian, taken modulo 3,000) and a
//          28-byte slot record (waypoint, group header or body, any links);
//   tag 1: a route index (1 byte, modulo 50) and a 128-byte route record;
//   tag 2: a key for the manager (1 byte: the key in the low four bits, 1
//          the cursor, whose direction is in the high four);
//   tag 3: a default group id (2 bytes) for the settings.
// The slots and routes are loaded as the start-up loads the store (the root
// found, the tree collected), then the manager opens on the default group,
// each key is handled and a frame drawn after it, and every group and route
// of the list is entered in turn and drawn. Whatever the tables hold (loops,
// links to nothing, counts beyond 50), nothing reads or writes out of bounds
// and the manager's page and highlight keep their bounds.
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "g_font_defs.h"
#include "generated/g_mutexes.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_init.h"
#include "navdb/t_nav_twr_int.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_draw.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"
#include "runtime/version.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/u_convert.h"
#include "ui/u_keyboard.h"

namespace {

constexpr U32 KEYS[] = {KEYMASK_EXIT, KEYMASK_CURSOR, KEYMASK_ZOOM_IN, KEYMASK_ZOOM_OUT, KEYMASK_MARK, KEYMASK_GOTO, KEYMASK_MENU};
constexpr CURSOR_POSITION DIRECTIONS[] = {CURSOR_NORTH, CURSOR_SOUTH, CURSOR_WEST, CURSOR_EAST};
// Directories entered after the keys: enough to reach every kind below the
// root without making one input slow.
constexpr U32 ENTERED_MAX = 24;

BITMAP* s_pScreen = nullptr;

void vSet(FOURCHARID id, U32 u32) {
  (void)H_DATABASE_bUpdateEverythingU32(id, u32, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_TIMES_OUT);
}

// The page within the list, the highlight within the page.
void vCheckPage() {
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_u16ListCount > NAV_GROUP_LIST_MAX || s.s_u16ShowItemsCount > NAV_GROUP_ROWS_MAX) abort();
  if (s.s_u16HighlightIndex != NAV_NO_ID && s.s_u16HighlightIndex >= s.s_u16ShowItemsCount) abort();
  if (s.s_u16CurrentGroupPathDepth > NAV_GROUP_PATH_DEPTH) abort();
}

void vFrame() {
  T_NAV_GROUP_vRender(s_pScreen, nullptr);
  vCheckPage();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  COLOR_vResetColorTable();
  // The fonts the display task sets up on the unit.
  std_11x14_font_def_ptr.store(&tolvex_11x14_font_def);
  std_16x17_font_def_ptr.store(&tolvex_16x17_font_def);
  // No flash files; a store already grouped by this software.
  vSet(MAKE_FCID("CCST"), STATE_POINT_OF_SALE);
  vSet(MAKE_FCID("SFVR"), VERSION_NUMBER);
  vSet(MAKE_FCID("SAGS"), 1);
  vSet(MAKE_FCID("SAGE"), 1);
  (void)VERSION_bDetectVersionChange();
  s_pScreen = G_BUFFERS_pCreateFullScreenBitmap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size) {
  T_NAV_TWR_vTestReset();
  T_NAV_GROUP_vTestReset();
  U8 au8Keys[64];
  size_t nKeys = 0;
  for (size_t p = 0; p < size;) {
    const U8 u8Tag = data[p++] % 4;
    const size_t nBytes = u8Tag == 0 ? 2 + NAV_SLOT_BYTES : u8Tag == 1 ? 1 + NAV_ROUTE_BYTES : u8Tag == 2 ? 1 : 2;
    if (size - p < nBytes) break;
    const U8* pu8 = data + p;
    p += nBytes;
    if (u8Tag == 0) {
      const U32 u32Slot = (pu8[0] | (static_cast<U32>(pu8[1]) << 8)) % NAV_WAYPOINT_SLOTS;
      T_NAV_TWR_vDecodeSlot(pu8 + 2, &s_Waypoint[0][u32Slot]);
      if (static_cast<S32>(u32Slot) >= s_nMaxUsedWaypointIndex[0]) s_nMaxUsedWaypointIndex[0] = static_cast<S32>(u32Slot) + 1;
    } else if (u8Tag == 1) {
      T_NAV_TWR_vDecodeRoute(pu8 + 1, &s_Route[pu8[0] % NAV_ROUTES]);
    } else if (u8Tag == 2) {
      if (nKeys < sizeof au8Keys) au8Keys[nKeys++] = pu8[0];
    } else {
      vSet(MAKE_FCID("SNDG"), pu8[0] | (static_cast<U32>(pu8[1]) << 8));
    }
  }
  T_NAV_GROUP_DATA_vInitGroups();

  T_NAV_GROUP_vSetup();
  vFrame();
  for (size_t i = 0; i < nKeys; ++i) {
    MSG_KEY_CHANGE m{};
    m.key = KEYS[(au8Keys[i] & 0x0Fu) % std::size(KEYS)];
    m.state = KEY_DOWN;
    m.count = 1;
    m.cursor = DIRECTIONS[(au8Keys[i] >> 4) % std::size(DIRECTIONS)];
    (void)T_NAV_GROUP_bHandleKeys(&m);
    vFrame();
  }

  // Every group and route listed, entered and drawn.
  U16 au16Dirs[ENTERED_MAX];
  U32 n = 0;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    for (U32 i = 0; i < s.s_u16ListCount && n < ENTERED_MAX; ++i) {
      const U16 id = s.s_u16ListIDs[i];
      if ((id & 0xC000u) == 0xC000u || (id & 0xC800u) == 0x8800u) au16Dirs[n++] = id;
    }
  }
  for (U32 i = 0; i < n; ++i) {
    {
      const L_MUTEX_GUARD lock(RES_NAV_DATA);
      (void)T_NAV_GROUP_bEnterDirectory(au16Dirs[i], NAV_NO_ID);
      T_NAV_GROUP_vGenerateGroupPath(au16Dirs[i]);
    }
    vFrame();
  }
  T_NAV_GROUP_vRefreshDirectory();
  vFrame();
  T_NAV_GROUP_vReset(0);
  return 0;
}
