// The view task's state in the test's thread with nothing else running: a
// fresh database, pools and screen, the task's start-up done, its mailbox
// pumped as its loop does. For the playback controls and the banners.
#pragma once

#include <gtest/gtest.h>

#include "generated/g_keys.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "platform/h_display.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "ui/t_view.h"
#include "ui/t_view_review_int.h"
#include "ui/u_fonts.h"

namespace view_state_fixture {

class ViewState : public ::testing::Test {
 public:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    H_DISPLAY_vInitScreen(0);
    T_VIEW_vInitialize();
    Pump();
    (void)L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0);
    (void)L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0);
  }

  static void Pump() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW))) {
      T_VIEW_vHandleMessage(p);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }
  static void Command(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    T_VIEW_vHandleMessage(&m);
    Pump();
  }
  // A setting written, and the view task's mail it brings handled.
  static void Set(FOURCHARID id, U32 u) {
    test_settings::Set(id, u);
    Pump();
  }
  static bool bGoodClick() { return L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS; }
  static bool bBadClick() { return L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS; }
};

}  // namespace view_state_fixture
