// Whole-store actions and notices: the busy notice, delete-all (refused
// while navigating, asked otherwise; the name counters restart only with the
// deletion), export (asked; sent to the card task, or the bad click without
// one), the format of the store that ends the program, the track-memory
// warning's box, and the snapshot view without a snapshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "nav/t_nav.h"
#include "nav/t_nav_notice.h"
#include "nav/t_nav_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_track.h"
#include "nav_action_fixture.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_init.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

using namespace nav_test;

constexpr MBOX MB_CARD = M_MMC;

class NavNotice : public NavActionFixture {
 protected:
  void SetUp() override {
    NavActionFixture::SetUp();
    T_NAV_NOTICE_vSetPauseMs(0);
    T_NAV_TWR_vSetDeleteAllWaits(0, 0);
    test_settings::SetS(KEY_SGID, 7);
    test_settings::SetS(KEY_SWID, 9);
  }
  static std::vector<std::string> aQueued() {
    const char* ap[8] = {};
    const U32 n = T_NAV_CONF_u32Queued(ap, 8);
    return std::vector<std::string>(ap, ap + n);
  }
  static std::vector<CMD_ID> aCardCommands() {
    std::vector<CMD_ID> v;
    while (void* pv = L_MBOX_Receive(MB_CARD)) {
      v.push_back(static_cast<GENERIC_MESSAGE*>(pv)->Cmd);
      H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    }
    return v;
  }
};

TEST_F(NavNotice, BusyNoticeComesAndGoes) {
  m_capture.vForget();
  T_NAV_vStartBusy();
  EXPECT_TRUE(T_NAV_bIsBusyNotice());
  auto v = m_capture.aDrain();
  ASSERT_EQ(nLayers(v, CMD_ID_REGISTER_LAYER, NOTE_LAYER), 1u);
  const auto it = std::find_if(v.begin(), v.end(), [](const REQUEST& r) { return r.eLayer == NOTE_LAYER; });
  EXPECT_EQ(it->eWhere, USED_BY_ALL);
  EXPECT_EQ(it->pfDraw, T_NAV_vBusyNoticeDisplay);
  T_NAV_vStopBusy();
  EXPECT_FALSE(T_NAV_bIsBusyNotice());
  EXPECT_EQ(nLayers(m_capture.aDrain(), CMD_ID_UNREGISTER_LAYER, NOTE_LAYER), 1u);
}

// Delete all: who refuses, what is asked, and when the counters restart.
TEST_F(NavNotice, DeleteAllRefusedAskedAndDone) {
  struct CASE {
    const char* pcName;
    U32 u32Inip;
    BOOLEAN bWakeline;
    BOOLEAN bParticipating;
    BOOLEAN bLinkBox;
    const char* pcAsked;  // null: refused
  };
  const CASE aCases[] = {
      {"navigating", 1, FALSE, FALSE, FALSE, nullptr},
      {"following a Wakeline", 0, TRUE, FALSE, FALSE, nullptr},
      {"plain", 0, FALSE, FALSE, FALSE, "Delete All Saved Tracks, Waypoints and Routes"},
      {"link box present but not taking part", 0, FALSE, FALSE, TRUE, "Delete All Saved Tracks, Waypoints and Routes"},
      {"sharing through the link box", 0, FALSE, TRUE, TRUE,
       "Delete All Saved Tracks, Waypoints and Routes from this unit, the Vellicor, and any participating units?"},
  };
  for (const CASE& c : aCases) {
    T_NAV_CONF_vReset(P_NORMAL);
    test_settings::Set(KEY_INIP, c.u32Inip);
    T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{FALSE, c.bWakeline, FALSE});
    T_GATEWAY_NAV_vStandInSetParticipating(c.bParticipating);
    test_settings::Set(KEY_NLUF, c.bLinkBox);
    (void)aTexts();
    T_NAV_vDeleteAllNavData();
    if (c.pcAsked == nullptr) {
      EXPECT_EQ(cClick(), 'b') << c.pcName;
      EXPECT_EQ(aTexts().back(),
                "Some navigation data is being used for navigation and cannot be deleted.  Delete all has been "
                "canceled.")
          << c.pcName;
      EXPECT_TRUE(aQueued().empty()) << c.pcName;
    } else {
      EXPECT_EQ(cClick(), 'g') << c.pcName;
      EXPECT_EQ(aQueued(), std::vector<std::string>{c.pcAsked}) << c.pcName;
    }
    EXPECT_EQ(test_settings::GetS(KEY_SGID), 7) << c.pcName << ": nothing deleted, the counters stay";
    EXPECT_EQ(test_settings::GetS(KEY_SWID), 9) << c.pcName;
  }
  // The yes-answer deletes under the busy notice and restarts the counters.
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.pt = POINT{100, 200};
  ASSERT_NE(T_NAV_nAddWaypoint(&w, FALSE), NAV_NO_ID);
  m_capture.vForget();
  T_NAV_vDoDeleteAllNavData();
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0);
  EXPECT_EQ(test_settings::GetS(KEY_SGID), 1);
  EXPECT_EQ(test_settings::GetS(KEY_SWID), 0);
  EXPECT_EQ(cClick(), 'g');
  const auto v = m_capture.aDrain();
  EXPECT_EQ(nLayers(v, CMD_ID_REGISTER_LAYER, NOTE_LAYER), 1u);
  EXPECT_EQ(nLayers(v, CMD_ID_UNREGISTER_LAYER, NOTE_LAYER), 1u);
  EXPECT_FALSE(T_NAV_bIsBusyNotice());
}

// Export: asked first; the yes-answer and the selection's export go to the
// card task, and without one the click says it failed.
TEST_F(NavNotice, ExportToTheCardTask) {
  T_NAV_vExportAllNavData();
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(aQueued(), (std::vector<std::string>{"Save tracks, waypoints and routes to MMC/SD, overwriting ALL tracks, "
                                                 "waypoints and routes on the MMC/SD card."}));
  test_settings::Set(KEY_TMMC, MB_CARD);
  T_NAV_vExportSelectNavData();
  EXPECT_TRUE(aQueued().empty()) << "a pending export question is withdrawn";
  EXPECT_EQ(aCardCommands(), std::vector<CMD_ID>{CMD_ID_EXPORT_SELECTED_NAV_DATA});
  EXPECT_EQ(cClick(), 'g');
  T_NAV_vDoExportAllNavData();
  EXPECT_EQ(aCardCommands(), std::vector<CMD_ID>{CMD_ID_EXPORT_NAV_DATA});
  EXPECT_EQ(cClick(), 'g');

  H_DATABASE_vDeleteEntry(MAKE_FCID("TMMC"));
  T_NAV_vDoExportAllNavData();
  EXPECT_EQ(cClick(), 'b') << "nothing could be sent";
  EXPECT_TRUE(aCardCommands().empty());
}

// Formatting: asked, then the notice, the store erased, the tasks shut and
// the program ended with status 5.
TEST_F(NavNotice, FormatEndsTheProgram) {
  static int s_nStatus = -1;
  T_NAV_NOTICE_vSetExit([](const char*, int, int nStatus) { s_nStatus = nStatus; });
  T_NAV_vWipeNav();
  EXPECT_EQ(aQueued(), std::vector<std::string>{"Continue Format Nav Directories"});
  EXPECT_EQ(cClick(), 'g');
  (void)u16Waypoint("A", m_ptBoat);
  ASSERT_TRUE(std::filesystem::exists(sBaseDir() + "/wpts"));
  // Only the captured view task stays registered: nothing else to wait for.
  for (const char* pc : {"TMNU", "TALR", "TKBD"}) H_DATABASE_vDeleteEntry(H_DATABASE_fcidFromText(pc));
  m_capture.vForget();
  EXPECT_FALSE(T_NAV_bWipeFlash());
  EXPECT_EQ(s_nStatus, 5);
  EXPECT_EQ(cClick(), 'g');
  const auto v = m_capture.aDrain();
  ASSERT_EQ(nLayers(v, CMD_ID_REGISTER_LAYER, CONFIRM_MENU_LAYER), 1u);
  std::error_code ec;
  U32 u32Files = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(sBaseDir() + "/wpts", ec);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    u32Files += it->is_regular_file();
  }
  EXPECT_EQ(u32Files, 0u) << "the store is empty";
}

TEST_F(NavNotice, TrackMemoryWarningBox) {
  const U32 u32Text = G_STRING_u32GetWidth(std_11x14_font_def_ptr.load(), NAV_TEXT::TrackMemoryWarning[0]);
  for (U32 u32Width : {800u, 400u, u32Text + 14, u32Text + 15}) {
    BITMAP* p = G_BUFFERS_pCreateBitmap(u32Width, 100, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(T_NAV_u16TrackMemoryWarningWidth(p), u32Text + 14 >= u32Width ? u32Width - 2 : u32Text + 14)
        << u32Width;
    G_BUFFERS_vFreeBitmap(p);
  }
}

TEST_F(NavNotice, SnapshotViewWithoutASnapshot) {
  m_capture.vForget();
  T_NAV_vViewSnapshot();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_FALSE(T_NAV_bSnapshotPreviewShown());
  T_NAV_vUnRegisterSnapshotPreviewLayer();
  EXPECT_EQ(nLayers(m_capture.aDrain(), CMD_ID_REGISTER_LAYER, SNAPSHOT_PREVIEW_LAYER) +
                nLayers(m_capture.aAll(), CMD_ID_UNREGISTER_LAYER, SNAPSHOT_PREVIEW_LAYER),
            0u)
      << "closing a snapshot that is not shown does nothing";
}

}  // namespace
