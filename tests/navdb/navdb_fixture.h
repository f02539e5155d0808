// Shared set-up of the navigation database tests: a private base directory
// for the flash files (set before anything reads TOLVEX_CWD), the settings the
// tables read, empty tables and fresh stand-in records for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "linkbox/t_gateway_standin.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_export.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_state.h"
#include "nav/t_nav_route.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_network.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_init.h"
#include "generated/g_mutexes.h"
#include "generated/g_keys.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_fs.h"
#include "ui/u_convert.h"
#include "runtime/system_state.h"
#include "test_support.h"
#include "test_settings.h"

// The process's base directory, made once and removed at exit. The reset
// after each test puts the environment back, so it names the folder again.
inline const std::string& NAVDB_sBaseDir() {
  static const struct BASE {
    std::string s;
    BASE() : s(TEST_sMemoryTempDir()) {
      setenv("TOLVEX_CWD", s.c_str(), 1);
      TEST_vAtReset([] { setenv("TOLVEX_CWD", NAVDB_sBaseDir().c_str(), 1); });
    }
    ~BASE() {
      std::error_code ec;
      std::filesystem::remove_all(s, ec);
    }
  } s_base;
  return s_base.s;
}

// What the peer units were told, through the callback the fixture registers.
struct NAVDB_PEER_CALLS {
  U32 u32Adds;
  U32 u32Edits;
  U32 u32Deletes;
  U32 u32Transfers;  // whole-table edits
  U16 u16LastSlot;
  U16 u16LastCount;
  U32 u32LastAddress;
};
inline NAVDB_PEER_CALLS& NAVDB_rPeerCalls() {
  static NAVDB_PEER_CALLS s_calls{};
  return s_calls;
}
inline NAVDB_PEER_CALLS NAVDB_sPeerCalls() { return NAVDB_rPeerCalls(); }
inline void NAVDB_vPeerCallback(U32 u32Address, U16 u16Start, U16 u16Count, const WAYPOINT*, NAV_NETWORK_OP eOp) {
  NAVDB_PEER_CALLS& c = NAVDB_rPeerCalls();
  if (eOp == NAV_NETWORK_OP_ADD) ++c.u32Adds;
  if (eOp == NAV_NETWORK_OP_EDIT && u16Count == NAV_WAYPOINT_SLOTS) ++c.u32Transfers;
  else if (eOp == NAV_NETWORK_OP_EDIT) ++c.u32Edits;
  if (eOp == NAV_NETWORK_OP_DELETE) ++c.u32Deletes;
  c.u16LastSlot = u16Start;
  c.u16LastCount = u16Count;
  c.u32LastAddress = u32Address;
}

// Empties the tables, the settings and the flash folders.
inline void NAVDB_vReset() {
  (void)NAVDB_sBaseDir();
  // The tests never cut the power: a removal need not flush the whole machine's disks.
  LS_sync_vSetFlush([] {});
  U_CONVERT_vInitialiseConversionUtility();  // Main builds the unit tables before any task
  H_DATABASE_vInit();
  test_settings::Publish(KEY_CCST, STATE_NORMAL_RUN, D_UNSIGNED32);
  test_settings::PublishS(KEY_SNCS, 12, D_SIGNED32);
  test_settings::PublishS(KEY_SNCL, 14, D_SIGNED32);
  test_settings::Publish(KEY_IDTM, 1700000000u, D_UNSIGNED32);
  T_NAV_TWR_vTestReset();
  T_NAV_TWR_vSetDeleteAllWaits(0, 0);
  // Removed directly: the wipe flushes the file system once per file.
  for (const char* pc : {"wpts", "routes", "tracks", "cr_track", "wakelines"}) {
    std::error_code ec;
    std::filesystem::remove_all(NAVDB_sBaseDir() + "/" + pc, ec);
  }
  T_NAV_NVRAM_vErase();  // forgets the log offset; the folders are gone already
  T_NAV_NVRAM_vInit();
  T_GATEWAY_NAV_vStandInReset();
  NAVDB_rPeerCalls() = NAVDB_PEER_CALLS{};
  T_NAV_NETWORK_vTestSetCallback(NAVDB_vPeerCallback);
  U_PIVORA_vStandInResetNavCalls();
}

// The navigation core's route being navigated and track being recorded, set
// to a copy of the record given (null: none, all zero).
inline void NAVDB_vSetCurrentRoute(const ROUTE* pRoute) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  *T_NAV_pGetCurrentRoute() = pRoute != nullptr ? *pRoute : ROUTE{};
}
inline void NAVDB_vSetCurrentTrack(const TRACK* pTrack) {
  L_MUTEX_GUARD guard(RES_NAV_DATA);
  TRACK* p = T_NAV_pGetCurrentTrackPtr();
  if (pTrack != nullptr) {
    *p = *pTrack;
  } else {
    std::memset(static_cast<void*>(p), 0, sizeof *p);
  }
}

class NavDbTest : public ::testing::Test {
 protected:
  void SetUp() override { NAVDB_vReset(); }
  void TearDown() override { NAVDB_vReset(); }

 public:

  static std::string sDir(NAV_FLASH_DIR e) {
    char ac[512];
    T_NAV_NVRAM_vDirectory(e, ac, sizeof ac);
    return ac;
  }
  static std::string sFile(NAV_FLASH_DIR e, U32 n) { return sDir(e) + "/" + std::to_string(n); }
};

// A saved waypoint record.
inline WAYPOINT NAVDB_sWaypoint(const char* pcName, S32 x, S32 y, U8 u8Status = WAYPOINT_STATUS_SAVED,
                                BOOLEAN bNotShared = FALSE) {
  WAYPOINT w{};
  w.u8Status = u8Status;
  w.bWpNotShared = bNotShared;
  w.u8Icon = 3;
  w.u16Depth = 1234;
  w.u32DateTime = 1600000000u;
  w.pt = POINT{x, y};
  T_NAV_TWR_vCopyName(w.sName, sizeof w.sName, pcName);
  return w;
}
