// The history task's keys: the cursor switched on at the pane's centre and
// moved by the key's count (at most 200 pixels a step) inside its pane and
// over the pane dividers, EXIT, the zoom keys on the zoom view's level and on
// the Plumbscope zoom factor, the enhance dialog's rows and limits, and the
// clicks that answer each key.
#include <gtest/gtest.h>

#include <string>

#include "generated/g_cmd_id.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/keys/g_keys_ui.h"
#include "history_fixture.h"
#include "sonar_view/t_n_history_cursor.h"
#include "sonar_view/t_n_history_enhance.h"
#include "ui/u_keyboard.h"

namespace {

using namespace history_test;

// Writes of the zoom settings reach this mailbox, changed or not.
constexpr MBOX WATCH = M_MENU;

class HistoryKeys : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    StartUnit();
    test_settings::Publish(KEY_TKBD, static_cast<U32>(M_KEYB), D_MAILBOX);
    test_settings::Publish(KEY_TVUE, static_cast<U32>(M_VIEW), D_MAILBOX);
    for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSZL, KEY_IPKZ})
      (void)H_DATABASE_bRegisterForDataWithConditions(id, WATCH, TRUE, FALSE, TRUE);
    (void)Requests();
    (void)Clicks();
  }
  void TearDown() override {
    for (FOURCHARID id : std::initializer_list<FOURCHARID>{KEY_SSZL, KEY_IPKZ})
      H_DATABASE_vUnregisterMailbox(id, WATCH);
    (void)Requests();
    (void)Writes();
    while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(M_VIEW))) H_MEMORY_vDumpMail(p);
    HistoryFixture::TearDown();
  }
  // One key event handled by the history task, and the task's mail after it.
  static void Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_UP, U32 u32Count = 1, KEY_STATE eState = KEY_DOWN) {
    auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    p->header.Cmd = CMD_ID_KEY_CHANGE;
    p->key = u32Key;
    p->state = eState;
    p->count = u32Count;
    p->cursor = eCursor;
    T_N_HISTORY_vHandleMessage(&p->header);
    Drain();
  }
  // The clicks since the last call: "g" good, "b" bad.
  static std::string Clicks() {
    std::string s;
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS) s += "g";
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) s += "b";
    return s;
  }
  // The history task's key requests since the last call: "+8" takes EXIT,
  // "-60" gives the zoom keys back.
  static std::string Requests() {
    std::string s;
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_KEYB))) {
      const auto* pTake = reinterpret_cast<const MSG_REGISTER_FOR_KEYS*>(p);
      const auto* pGive = reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(p);
      if (p->Cmd == CMD_ID_REGISTER_FOR_KEYS && pTake->mailbox == M_HISTORY) {
        s += "+" + Hex(pTake->keys) + " ";
      } else if (p->Cmd == CMD_ID_UNREGISTER_FOR_KEYS && pGive->mailbox == M_HISTORY) {
        s += "-" + Hex(pGive->keys) + " ";
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return s;
  }
  // Writes of SSZL and IPKZ since the last call: "Z3" SSZL written 3, "P1" IPKZ 1.
  static std::string Writes() {
    std::string s;
    while (auto* p = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_Receive(WATCH))) {
      if (p->Header.Cmd == CMD_ID_NEW_DATA) {
        s += (p->FourCharId == KEY_SSZL ? "Z" : "P") + std::to_string(p->dbValue.u32Val) + " ";
      }
      H_MEMORY_vDumpMail(&p->Header.msghdr);
    }
    return s;
  }
  static std::string Hex(U32 u32) {
    char ac[16];
    (void)snprintf(ac, sizeof ac, "%X", u32);
    return ac;
  }
  static POINT At() { return POINT{GetS(KEY_ICPX), GetS(KEY_ICPY)}; }
  // The view shown and the pane the cursor moves in.
  // The key requests of the view change are read and dropped.
  static void Pane(LAYER_ID eView, WINDOW_LOCATION w) {
    SetS(KEY_CVAS, SPLIT_FULL_WINDOW);
    ShowView(eView);
    T_N_HISTORY_vSetCursorWindow(w);
    (void)Requests();
  }
};

TEST_F(HistoryKeys, CursorOnAtTheCentreThenMovedByTheCount) {
  Pane(SONAR_VIEW_PRIORITY, WINDOW_LOCATION{0, 479, 765, 0});
  Key(KEYMASK_CURSOR, CURSOR_WEST);
  EXPECT_EQ(Get(KEY_ICAC), TRUE);
  // The pane reaches under the readout column: centred right of it.
  EXPECT_EQ(At().x, (765 + 160) / 2);
  EXPECT_EQ(At().y, 239);
  EXPECT_EQ(Requests(), "+8 ");
  EXPECT_EQ(Clicks(), "g");
  EXPECT_EQ(Writes(), "P0 ");
  struct MOVE {
    CURSOR_POSITION eCursor;
    U32 u32Count;
    S32 x, y;
    const char* pcClicks;
  };
  const MOVE aMoves[] = {
      {CURSOR_EAST, 500, 662, 239, ""},                                             // a count of 500 moves 200 pixels
      {CURSOR_NORTH_WEST, 3, 659, 242, ""}, {CURSOR_SOUTH_EAST, 1, 660, 241, "g"},  // the first event of a press clicks
      {CURSOR_EAST, 200, 765, 241, ""},                                             // held to the pane's right edge
      {CURSOR_SOUTH, 300, 765, 41, ""},     {CURSOR_SOUTH_WEST, 200, 565, 0, ""},   // and its bottom
      {CURSOR_NORTH, 0, 565, 0, ""},        {CURSOR_WEST, 800, 365, 0, ""},
  };
  for (const MOVE& m : aMoves) {
    Key(KEYMASK_CURSOR, m.eCursor, m.u32Count);
    EXPECT_EQ(At().x, m.x) << m.eCursor << " by " << m.u32Count;
    EXPECT_EQ(At().y, m.y) << m.eCursor << " by " << m.u32Count;
    EXPECT_EQ(Clicks(), m.pcClicks);
  }
  // A release moves nothing.
  Key(KEYMASK_CURSOR, CURSOR_EAST, 5, KEY_UP);
  EXPECT_EQ(At().x, 365);
  // EXIT switches it off, gives EXIT back and asks for a fresh column.
  g_sHistory.bForceResample = FALSE;
  Key(KEYMASK_EXIT);
  EXPECT_EQ(Get(KEY_ICAC), FALSE);
  EXPECT_EQ(Requests(), "-8 ");
  EXPECT_EQ(Clicks(), "g");
  EXPECT_TRUE(g_sHistory.bForceResample.load());
}

TEST_F(HistoryKeys, CursorJumpsOverThePaneDividers) {
  struct CASE {
    LAYER_ID eView;
    S32 x;
    CURSOR_POSITION eCursor;
    U32 u32Count;
    S32 s32Expected;
  };
  // The zoom view with SSZW 320: panes 0 to 476 and 480 to 799; the dual
  // beam view: 160 to 477 and 481 to 799.
  const CASE aCases[] = {
      {SONAR_ZOOM_VIEW_PRIORITY, 470, CURSOR_EAST, 8, 480},
      {SONAR_ZOOM_VIEW_PRIORITY, 470, CURSOR_EAST, 6, 476},
      {SONAR_ZOOM_VIEW_PRIORITY, 482, CURSOR_WEST, 4, 476},
      {SONAR_ZOOM_VIEW_PRIORITY, 482, CURSOR_NORTH_WEST, 2, 480},
      {SONAR_DUAL_BEAM_VIEW_PRIORITY, 470, CURSOR_EAST, 9, 481},
      {SONAR_DUAL_BEAM_VIEW_PRIORITY, 483, CURSOR_WEST, 4, 477},
      {SONAR_DUAL_BEAM_VIEW_PRIORITY, 483, CURSOR_WEST, 2, 481},
      {SONAR_VIEW_PRIORITY, 470, CURSOR_EAST, 8, 478},
  };
  for (const CASE& c : aCases) {
    Pane(c.eView, WINDOW_LOCATION{0, 479, 799, 0});
    g_sHistory.s_bCursorActive = TRUE;
    g_sHistory.s_CurrentCursorPosition = POINT{c.x, 200};
    Key(KEYMASK_CURSOR, c.eCursor, c.u32Count);
    EXPECT_EQ(At().x, c.s32Expected) << c.eView << ": " << c.x << " by " << c.u32Count;
  }
}

TEST_F(HistoryKeys, ZoomKeysStepTheZoomLevelOrThePlumbscopeFactor) {
  struct CASE {
    const char* pcWhat;
    LAYER_ID eView;
    bool bCursor;
    BOOLEAN bBottomLock;
    FOURCHARID fcid;
    U32 u32From;
    U32 u32Key;
    const char* pcClicks;
    const char* pcWrites;
  };
  const CASE aCases[] = {
      {"zoom in at the last level", SONAR_ZOOM_VIEW_PRIORITY, false, FALSE, KEY_SSZL, 3, KEYMASK_ZOOM_IN, "b", "Z3 "},
      {"zoom in", SONAR_ZOOM_VIEW_PRIORITY, false, FALSE, KEY_SSZL, 1, KEYMASK_ZOOM_IN, "g", "Z2 "},
      {"zoom out at the first level", SONAR_ZOOM_VIEW_PRIORITY, false, FALSE, KEY_SSZL, 0, KEYMASK_ZOOM_OUT, "b",
       "Z0 "},
      {"zoom out", SONAR_ZOOM_VIEW_PRIORITY, false, FALSE, KEY_SSZL, 3, KEYMASK_ZOOM_OUT, "g", "Z2 "},
      {"locked to the bottom", SONAR_ZOOM_VIEW_PRIORITY, false, TRUE, KEY_SSZL, 1, KEYMASK_ZOOM_IN, "b", ""},
      {"Plumbscope with the cursor", PLUMBSCOPE_VIEW_PRIORITY, true, FALSE, KEY_IPKZ, 0, KEYMASK_ZOOM_IN, "g", "P1 "},
      {"Plumbscope at factor 6", PLUMBSCOPE_VIEW_PRIORITY, true, FALSE, KEY_IPKZ, 3, KEYMASK_ZOOM_IN, "b", "P3 "},
      {"Plumbscope without the cursor", PLUMBSCOPE_VIEW_PRIORITY, false, FALSE, KEY_SSZL, 2, KEYMASK_ZOOM_OUT, "g",
       "Z1 "},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    Pane(c.eView, WINDOW_LOCATION{0, 479, 799, 0});
    g_sHistory.s_bCursorActive = c.bCursor ? TRUE : FALSE;
    Notify(KEY_SSBL, c.bBottomLock);
    Notify(c.fcid, c.u32From);
    (void)Writes();
    (void)Clicks();
    Key(c.u32Key);
    EXPECT_EQ(Clicks(), c.pcClicks);
    EXPECT_EQ(Writes(), c.pcWrites);
  }
  // Without a level to step, nothing happens.
  Notify(KEY_SSBL, FALSE);
  H_DATABASE_vDeleteEntry(KEY_SSZL);
  (void)Clicks();
  Key(KEYMASK_ZOOM_IN);
  EXPECT_EQ(Clicks(), "");
}

// In a Plumbscope pane the cursor takes the zoom keys for the zoom window
// and starts without magnification; switched off it gives them back.
TEST_F(HistoryKeys, PlumbscopeCursorTakesTheZoomKeys) {
  Pane(PLUMBSCOPE_VIEW_PRIORITY, WINDOW_LOCATION{0, 479, 799, 0});
  Set(KEY_IPKZ, 2);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  EXPECT_EQ(Get(KEY_IPKZ), 0u);
  EXPECT_EQ(Requests(), "+8 +60 ");
  EXPECT_TRUE(g_sHistory.s_bPKZoomKeysRegistered);
  Key(KEYMASK_EXIT);
  EXPECT_EQ(Requests(), "-8 -60 ");
  EXPECT_FALSE(g_sHistory.s_bPKZoomKeysRegistered);
  // In playback the cursor pauses the recording and restores its mode.
  Notify(KEY_CCST, STATE_PLAYBACK);
  Set(KEY_CPSP, PLAYBACK_MODE_4XFORWARD);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  EXPECT_EQ(Get(KEY_CPSP), PLAYBACK_MODE_PAUSED);
  Key(KEYMASK_EXIT);
  EXPECT_EQ(Get(KEY_CPSP), PLAYBACK_MODE_4XFORWARD);
}

TEST_F(HistoryKeys, EnhanceDialogRowsAndLimits) {
  Set(KEY_SDSS, 20);
  Set(KEY_SDSN, 7);
  Set(KEY_SDSL, 0);
  T_N_HISTORY_vCreatePkEnhanceDialog();
  EXPECT_EQ(Clicks(), "g");
  EXPECT_EQ(Requests(), "+FFEF +10 ");
  struct STEP {
    CURSOR_POSITION eCursor;
    S32 s32Row;
    U32 u32Sdss, u32Sdsn, u32Sdsl;
    const char* pcClicks;
  };
  const STEP aSteps[] = {
      {CURSOR_NORTH, 1, 20, 7, 0, "b"},  // already the first row
      {CURSOR_EAST, 1, 20, 7, 0, "b"},   // sensitivity at its top
      {CURSOR_WEST, 1, 19, 7, 0, "g"},  {CURSOR_SOUTH, 2, 19, 7, 0, "g"},     {CURSOR_EAST, 2, 19, 8, 0, "g"},
      {CURSOR_SOUTH, 3, 19, 8, 0, "g"}, {CURSOR_WEST, 3, 19, 8, 0, "b"},  // sharpness already off
      {CURSOR_SOUTH, 3, 19, 8, 0, "b"},                                   // no fourth row
      {CURSOR_EAST, 3, 19, 8, 1, "g"},  {CURSOR_NORTH_EAST, 3, 19, 8, 1, ""},
  };
  for (const STEP& s : aSteps) {
    Key(KEYMASK_CURSOR, s.eCursor);
    EXPECT_EQ(g_sHistory.s_s32PkActiveDialogItem.load(), s.s32Row) << s.eCursor;
    EXPECT_EQ(Get(KEY_SDSS), s.u32Sdss) << s.eCursor;
    EXPECT_EQ(Get(KEY_SDSN), s.u32Sdsn) << s.eCursor;
    EXPECT_EQ(Get(KEY_SDSL), s.u32Sdsl) << s.eCursor;
    EXPECT_EQ(Clicks(), s.pcClicks) << s.eCursor;
  }
  EXPECT_FALSE(g_sHistory.s_bCursorActive.load()) << "the cursor key belongs to the dialog";
  Key(KEYMASK_EXIT);
  EXPECT_FALSE(g_sHistory.s_bPkEnhanceDialogActive.load());
  EXPECT_EQ(Requests(), "-FFEF -10 ");
  EXPECT_EQ(Clicks(), "g");
  // The selected row survives closing and opening.
  T_N_HISTORY_vCreatePkEnhanceDialog();
  EXPECT_EQ(g_sHistory.s_s32PkActiveDialogItem.load(), 3);
  // A reset to defaults closes it without a click.
  (void)Clicks();
  (void)Requests();
  auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
  p->Cmd = CMD_ID_RESET_POS;
  T_N_HISTORY_vHandleMessage(p);
  Drain();
  EXPECT_FALSE(g_sHistory.s_bPkEnhanceDialogActive.load());
  EXPECT_EQ(Requests(), "-FFEF -10 ");
  EXPECT_EQ(Clicks(), "");
}

}  // namespace
