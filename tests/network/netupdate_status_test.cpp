// The update decision, the question and its keys, and the status layer:
// older accessories are updated at once, newer ones asked about, equal ones
// and the unit updating its own code left alone; No (Left or EXIT) declines
// until the card is read again, Yes (Right) starts the update; the question,
// progress, success and failure drawn against golden frames, and the box
// growing 24 pixels a line up to eight lines.
//
// To make or remake the goldens after a deliberate change of the layer:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_network --gtest_filter='NetUpdateStatus.Golden*'
// then look at tests/network/golden/netupdate_*.png and commit them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "network/t_netupdate.h"
#include "network/u_slp_agent.h"
#include "slp_registrations.h"
#include "runtime/color.h"
#include "runtime/language.h"
#include "runtime/system_state.h"
#include "test_png.h"
#include "test_settings.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_pixel.h"
#include "ui/u_dialog.h"
#include "ui/u_fonts.h"
#include "ui/u_keyboard.h"

using test_settings::Set;

namespace {

constexpr const char* QUESTION_CONTROLLER =
    "Are you sure you want to replace Pivora Controller accessory software version 2.010 with version 2.005 from "
    "MMC/SD card?";
constexpr const char* QUESTION_GATEWAY =
    "Are you sure you want to replace NMEA2K Gateway accessory software version 2.010 with version 2.005 from "
    "MMC/SD card?";

class NetUpdateStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    T_ETH_UPDATER_vTestReset();
    T_ETH_UPDATER_vSetPorts(0, 0);
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    Set(KEY_CCST, STATE_NORMAL_RUN);
  }
  void TearDown() override {
    T_ETH_UPDATER_vTestReset();
    if (m_p != nullptr) G_BUFFERS_vFreeFullScreenBitmap(m_p);
  }

  // A row with an open file of the version and an accessory of its own.
  static void Row(S8 s8Row, U32 u32File, U32 u32Accessory, BOOLEAN bReady = TRUE, BOOLEAN bDeclined = FALSE) {
    ETH_UPDATE_INFO r = T_ETH_UPDATER_sRow(s8Row);
    if (r.pFile == nullptr) r.pFile = tmpfile();
    r.updateVersion = u32File;
    r.fileSize = 1500;
    r.clientVersion = u32Accessory;
    r.bClientReady = bReady;
    r.bQueried = bDeclined;
    T_ETH_UPDATER_vSetRow(s8Row, r);
  }
  static std::string Message() {
    char ac[NETUPDATE_MESSAGE_SIZE];
    T_ETH_UPDATER_vMessage(ac, sizeof ac);
    return ac;
  }
  static void Key(U32 u32Key, CURSOR_POSITION eCursor) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = KEY_DOWN;
    m.count = 1;
    m.cursor = eCursor;
    T_ETH_UPDATER_vHandleMessage(&m.header);
  }
  std::vector<U16> Frame() {
    if (m_p == nullptr) m_p = G_BUFFERS_pCreateFullScreenBitmap();
    const POINT origin{0, 0};
    G_BOX_vDrawFilled(m_p, gCOLOR_pcolColorTable[34], &origin, 800, 480);
    WINDOW_SPECIFICATION w{};
    T_ETH_UPDATER_vDrawStatus(m_p, &w);
    std::vector<U16> v(static_cast<size_t>(800) * 480);
    for (int row = 0; row < 480; ++row) {
      for (int x = 0; x < 800; ++x) v[static_cast<size_t>(row) * 800 + x] = G_PIXEL_colorGetPhysicalPixel(m_p, x, row);
    }
    return v;
  }
  BITMAP* m_p = nullptr;
};

}  // namespace

TEST_F(NetUpdateStatus, DecisionByVersions) {
  struct CASE {
    const char* pcName;
    U32 u32File, u32Accessory;
    BOOLEAN bReady, bDeclined;
    SYSTEM_STATE eSystem;
    ETH_UPDATE_STATE eState;
    S8 s8Registered;
    U32 u32Requests;  // the part asked to connect
    const char* pcMessage;
  };
  const CASE aCases[] = {
      {"older accessory", 2010, 2005, TRUE, FALSE, STATE_NORMAL_RUN, UPDATING, KV2C, 1,
       "Updating Accessory:  Pivora Controller"},
      {"newer accessory", 2005, 2010, TRUE, FALSE, STATE_NORMAL_RUN, QUERYING, KV2C, 0, QUESTION_CONTROLLER},
      {"equal versions", 2010, 2010, TRUE, FALSE, STATE_NORMAL_RUN, SEARCHING, 0, 0, ""},
      {"unit updating its code", 2010, 2005, TRUE, FALSE, STATE_UPDATING_CODE, SEARCHING, 0, 0, ""},
      {"accessory not ready", 2010, 2005, FALSE, FALSE, STATE_NORMAL_RUN, SEARCHING, 0, 0, ""},
      {"declined", 2005, 2010, TRUE, TRUE, STATE_NORMAL_RUN, SEARCHING, 0, 0, ""},
      {"file without a version", 0, 2005, TRUE, FALSE, STATE_NORMAL_RUN, SEARCHING, 0, 0, ""},
  };
  for (const CASE& c : aCases) {
    SetUp();
    Set(KEY_CCST, static_cast<U32>(c.eSystem));
    Row(KV2C, c.u32File, c.u32Accessory, c.bReady, c.bDeclined);
    const U32 u32Before = U_PIVORA_sStandInUpdateCalls().u32Requests;
    T_ETH_UPDATER_vCheckClientFileReady(KV2C);
    EXPECT_EQ(T_ETH_UPDATER_eState(), c.eState) << c.pcName;
    EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), c.s8Registered) << c.pcName;
    EXPECT_EQ(U_PIVORA_sStandInUpdateCalls().u32Requests - u32Before, c.u32Requests) << c.pcName;
    EXPECT_EQ(Message(), c.pcMessage) << c.pcName;
  }
  // Another row waits while one is registered.
  SetUp();
  T_ETH_UPDATER_vSetRegisteredIndex(KV2C);
  Row(KV2R, 2010, 2005);
  T_ETH_UPDATER_vCheckClientFileReady(KV2R);
  EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), KV2C);
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING);
}

TEST_F(NetUpdateStatus, AnswersToTheQuestion) {
  struct CASE {
    const char* pcName;
    U32 u32Key;
    CURSOR_POSITION eCursor;
    ETH_UPDATE_STATE eState;
    BOOLEAN bDeclined;
    S8 s8Registered;
  };
  const CASE aCases[] = {
      {"Left", KEYMASK_CURSOR, CURSOR_WEST, SEARCHING, TRUE, 0},
      {"EXIT", KEYMASK_EXIT, CURSOR_ILLEGAL, SEARCHING, TRUE, 0},
      {"Right", KEYMASK_CURSOR, CURSOR_EAST, UPDATING, FALSE, KV2R},
      {"Up", KEYMASK_CURSOR, CURSOR_NORTH, QUERYING, FALSE, KV2R},
      {"another key", 0x0001, CURSOR_ILLEGAL, QUERYING, FALSE, KV2R},
  };
  for (const CASE& c : aCases) {
    SetUp();
    Row(KV2R, 2005, 2010);
    T_ETH_UPDATER_vCheckClientFileReady(KV2R);
    ASSERT_EQ(T_ETH_UPDATER_eState(), QUERYING) << c.pcName;
    const U32 u32Before = U_PIVORA_sStandInUpdateCalls().u32Requests;
    Key(c.u32Key, c.eCursor);
    EXPECT_EQ(T_ETH_UPDATER_eState(), c.eState) << c.pcName;
    EXPECT_EQ(T_ETH_UPDATER_sRow(KV2R).bQueried, c.bDeclined) << c.pcName;
    EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), c.s8Registered) << c.pcName;
    if (c.eState == UPDATING) {
      // The remote is asked to connect and gets three timer expiries for it.
      EXPECT_EQ(U_PIVORA_sStandInUpdateCalls().u32Requests, u32Before + 1);
      EXPECT_EQ(U_PIVORA_sStandInUpdateCalls().u32LastAccessoryCode, NETUPDATE_MAGIC_KV2R);
      EXPECT_EQ(T_ETH_UPDATER_nPivoraTimeout(), 3);
      EXPECT_EQ(Message(), "Updating Accessory:  Pivora Remote");
    }
  }
  // Keys outside a question change nothing.
  T_ETH_UPDATER_vTestReset();
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING);
}

TEST_F(NetUpdateStatus, DeclinedGatewayAskedAgainOnlyAfterTheCardIsRead) {
  T_ETH_UPDATER_vSetAddress("127.0.0.1");
  ASSERT_TRUE(slp_registrations::bAnnounce("service:ethacc.varnel:2010:00000000://127.0.0.2"));
  Row(NMEA2K, 2005, 0, FALSE);
  T_ETH_UPDATER_vLookForClients();
  ASSERT_EQ(T_ETH_UPDATER_eState(), QUERYING);
  EXPECT_EQ(T_ETH_UPDATER_s8RegisteredIndex(), NMEA2K);
  EXPECT_EQ(Message(), QUESTION_GATEWAY);
  EXPECT_EQ(T_ETH_UPDATER_u32GetClientVersion("NMEA2K Gateway"), 2010u);
  EXPECT_EQ(T_ETH_UPDATER_u32GetClientVersion("Unknown"), 0u);
  Key(KEYMASK_CURSOR, CURSOR_WEST);
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING);
  // Declined: the gateway is not even searched for any more (a search would
  // have been answered from the peer's registration).
  const U32 u32Answered = U_SLP_AGENT_sCounts().u32Answered;
  T_ETH_UPDATER_vTimerExpired();
  EXPECT_EQ(T_ETH_UPDATER_eState(), SEARCHING);
  EXPECT_EQ(U_SLP_AGENT_sCounts().u32Answered, u32Answered);
  // A card read again offers it again (its file is gone from this card:
  // the row keeps no file, but the refusal is forgotten).
  T_ETH_UPDATER_vReadCard(0);
  EXPECT_FALSE(T_ETH_UPDATER_sRow(NMEA2K).bQueried);
}

TEST_F(NetUpdateStatus, NothingDrawnWhileSearching) {
  T_ETH_UPDATER_vSetMessage("left over");
  const std::vector<U16> v = Frame();
  for (const U16 u16 : v) ASSERT_EQ(u16, v[0]);
}

TEST_F(NetUpdateStatus, GoldenQuestion) {
  T_ETH_UPDATER_vSetAddress("127.0.0.1");
  ASSERT_TRUE(slp_registrations::bAnnounce("service:ethacc.varnel:2010:00000000://127.0.0.2"));
  Row(NMEA2K, 2005, 0, FALSE);
  T_ETH_UPDATER_vLookForClients();
  ASSERT_EQ(T_ETH_UPDATER_eState(), QUERYING);
  testpng::vCheckGolden("network", "netupdate_question", Frame());
}

TEST_F(NetUpdateStatus, GoldenStatusTexts) {
  struct CASE {
    const char* pcGolden;
    ETH_UPDATE_STATE eState;
    const char* pcText;
  };
  const CASE aCases[] = {
      {"netupdate_updating", UPDATING, "Updating Accessory:  Pivora Controller"},
      {"netupdate_finished", FINISHED_UPDATING, "Update Successful!"},
      {"netupdate_failed", ERROR_UPDATING, "Software Download Failed"},
  };
  for (const CASE& c : aCases) {
    T_ETH_UPDATER_vSetRegisteredIndex(KV2C);
    T_ETH_UPDATER_vSetState(c.eState);
    EXPECT_EQ(Message(), c.pcText);
    testpng::vCheckGolden("network", c.pcGolden, Frame());
  }
}

// The box is 24 pixels a line and 78 more high, for at most eight lines.
TEST_F(NetUpdateStatus, QuestionBoxGrowsByLinesUpToEight) {
  const COLOR outline = COLOR_colEntry(0x43);
  auto boxHeight = [&](const std::string& sText) {
    T_ETH_UPDATER_vSetMessage(sText.c_str());
    T_ETH_UPDATER_vSetState(QUERYING);
    const std::vector<U16> v = Frame();
    int nTop = -1, nBottom = -1;
    for (int row = 0; row < 480; ++row) {
      if (v[static_cast<size_t>(row) * 800 + 400] != outline) continue;
      if (nTop < 0) nTop = row;
      nBottom = row;
    }
    return nTop < 0 ? 0 : nBottom - nTop + 1;
  };
  std::string sWords;
  for (int i = 0; i < 60; ++i) sWords += "accessory ";
  struct CASE {
    std::string sText;
    int nLines;
  };
  const CASE aCases[] = {{"Short question?", 1}, {sWords.substr(0, 160), 0}, {sWords, 8}};
  for (const CASE& c : aCases) {
    LINEOFTEXT as[U_DIALOG_MAX_LINES];
    const int nSplit = U_DIALOG_u16ExtractTextIntoLines(c.sText.c_str(), as, std_16x17_font_def_ptr.load(), 800 - 348);
    const int nLines = c.nLines != 0 ? c.nLines : nSplit;
    if (c.nLines == 0) {
      ASSERT_GT(nSplit, 1);
    }
    EXPECT_EQ(boxHeight(c.sText), 24 * nLines + 78) << c.sText.size();
  }
}
