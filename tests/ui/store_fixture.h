// The store demonstration under test: the real keyboard task in the
// point-of-sale state with its tour clock held, so the test runs one tour
// step at a time by signalling the demonstration timer's semaphore. Cards are
// folders under the test's host root; peers that the tour talks to are
// mailboxes the test reads: the view task's (layers), a task published under
// a T key (the reset broadcast), the card task's (photo loads) and a key
// owner below the tour's registration.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generated/g_keys.h"
#include "generated/g_mutexes.h"
#include "key_fixture.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/t_keyboard_pos.h"
#include "ui/u_view.h"

namespace storetest {

using keytest::WaitFor;

constexpr MBOX VIEW_PEER = M_VIEW;   // published as TVUE
constexpr MBOX TASK_PEER = M_INFO;   // published as TINF: one of "every task"
constexpr MBOX CARD_PEER = M_MMC;    // published as TMMC
constexpr MBOX KEY_OWNER = M_BUTTON;  // owns keys below the tour's usage

constexpr FOURCHARID CCST = MAKE_FCID("CCST");
constexpr FOURCHARID CVEW = MAKE_FCID("CVEW");
constexpr FOURCHARID CKCK = MAKE_FCID("CKCK");
constexpr FOURCHARID CDSM = MAKE_FCID("CDSM");
constexpr FOURCHARID SDBV = MAKE_FCID("SDBV");

// What the tour holds after a step, copied under its lock.
struct TOUR {
  ERROR_CODE eError;
  D_BALLOON balloon;
  S8 s8StackTop;
  S8 s8Active;
  U32 u32Offset;
  BOOLEAN bStarted;
  BOOLEAN bInTutorial;
  BOOLEAN bFixedCycle;
  BOOLEAN bShowImage;
  BOOLEAN bPhotoHeld;
  BOOLEAN bHasTimer;
  POINT exitBox;
  U32 u32Preamble;
  std::string sLine;
};

// Counts of what a peer mailbox received, drained.
struct PEER_MAIL {
  int nResets = 0;
  int nRegistered = 0;    // registrations of the tour's layer
  int nUnregistered = 0;  // removals of the tour's layer
  std::vector<MSG_KEY_CHANGE> keys;
};

class StoreFixture : public keytest::KeyFixture {
 protected:
  void SetUp() override {
    KeyFixture::SetUp();
    m_sRoot = TEST_sTempDir();
    setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1);
    setenv("TOLVEX_CWD", m_sRoot.c_str(), 1);
    test_settings::Publish(KEY_TVUE, VIEW_PEER, D_MAILBOX);
    test_settings::Publish(KEY_TINF, TASK_PEER, D_MAILBOX);
    test_settings::Publish(KEY_TMMC, CARD_PEER, D_MAILBOX);
    (void)H_DATABASE_bUpdateValueU32(CCST, STATE_POINT_OF_SALE, P_NORMAL);
    T_KEYBOARD_vSetTourClockScale(0);
  }
  void TearDown() override {
    KeyFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(m_sRoot, ec);
  }

  // A file on the card in a slot (its folder under the host root).
  void CardFile(U32 u32Slot, const std::string& sName, const std::string& sText) const {
    const std::string sDir = m_sRoot + "/mnt/mmc" + std::to_string(u32Slot);
    std::filesystem::create_directories(sDir);
    std::ofstream(sDir + "/" + sName, std::ios::binary) << sText;
  }
  void Script(const std::string& sText, U32 u32Slot = 0) const { CardFile(u32Slot, "POSDemo.txt", sText); }

  // The keyboard task up, then the run-system broadcast of the start-up task.
  void Start() {
    StartKeyboard();
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    pMsg->Cmd = CMD_ID_RUN_SYSTEM;
    ASSERT_EQ(L_MBOX_Send(M_KEYB, pMsg, 3, 0), lsSUCCESS);
    SyncKeyboard();
  }
  // One demonstration step, waited for.
  static void Step(U32 n = 1) {
    for (U32 i = 0; i < n; ++i) {
      const U32 u32Before = T_KEYBOARD_u32TourSteps();
      ASSERT_EQ(L_SEMA_Signal(SEMA_TIMER_POS), lsSUCCESS);
      ASSERT_TRUE(WaitFor([&] { return T_KEYBOARD_u32TourSteps() > u32Before; }));
    }
  }
  // The tour started and through the VIEW presses of power-up: the next
  // step reads the script's first line.
  void StartTour() {
    Start();
    Step(6);
  }
  // Steps until n valid lines have run.
  void Lines(U32 n) { Step(n); }

  static TOUR Tour() {
    L_MUTEX_GUARD guard(RES_POS_TUTORIAL);
    const T_KEYBOARD_POS& s = g_sPOS;
    return TOUR{s.scriptError,      s.curBalloon,  s.stackTop,    s.activeChapter, s.u32CurOffset,
                s.bTutorialStarted, s.bInTutorial, s.bUseDefaultPOS.load(), s.bShowImage,
                s.pPhotoImage != nullptr, s.pPOSTimer != nullptr, s.exitBoxAnchor, s.u32PreambleCount,
                s.aTextLine};
  }

  static PEER_MAIL Mail(MBOX mbox) {
    PEER_MAIL m;
    while (void* pv = L_MBOX_Receive(mbox)) {
      auto* p = static_cast<GENERIC_MESSAGE*>(pv);
      if (p->Cmd == CMD_ID_RESET_POS) ++m.nResets;
      if (p->Cmd == CMD_ID_REGISTER_LAYER && reinterpret_cast<MSG_REGISTER_LAYER*>(p)->layer == POS_MESSAGE_LAYER)
        ++m.nRegistered;
      if (p->Cmd == CMD_ID_UNREGISTER_LAYER &&
          reinterpret_cast<MSG_UNREGISTER_LAYER*>(p)->layer == POS_MESSAGE_LAYER)
        ++m.nUnregistered;
      if (p->Cmd == CMD_ID_KEY_CHANGE) m.keys.push_back(*reinterpret_cast<MSG_KEY_CHANGE*>(p));
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return m;
  }

  // A key event delivered to the keyboard task's own mailbox, as the key
  // dispatch delivers the keys a tour registered for.
  static void TourKey(U32 u32Key, KEY_STATE eState, CURSOR_POSITION eCursor = CURSOR_ILLEGAL) {
    auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
    *p = MSG_KEY_CHANGE{};
    p->header.Cmd = CMD_ID_KEY_CHANGE;
    p->key = u32Key;
    p->state = eState;
    p->count = 1;
    p->cursor = eCursor;
    ASSERT_EQ(L_MBOX_Send(M_KEYB, p, 1, 0), lsSUCCESS);
    SyncKeyboard();
  }

  std::string m_sRoot;
};

}  // namespace storetest
