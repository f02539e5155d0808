// Shared fixture of the menu tests: a fresh database and pools, the menu task's
// state started in the test's thread, the requests that the menu task sends to
// the keyboard and view tasks collected from their mailboxes, and helpers that
// pump the menu mailbox the way the task loop does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "generated/g_keys.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/t_menu.h"
#include "ui/t_menu_state.h"
#include "ui/u_convert.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"

#define TEST_PHRASE(text) \
  { text, text, text, text, text, text, text, text, text, text, text, text, text, text, text, text, text, text, text, text, text, text }

struct KEY_REQUEST {
  bool bRegister;
  U32 u32Keys;
  U32 u32State;
  U32 u32Usage;
};

struct LAYER_REQUEST {
  bool bRegister;
  S32 s32Layer;
};

class MenuFixture : public ::testing::Test {
 protected:
  static constexpr MBOX MB_KEYS = M_KEYB;
  static constexpr MBOX MB_VIEW = M_VIEW;

  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TKBD"), MB_KEYS, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TVUE"), MB_VIEW, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    T_MENU_vTestReset();
    T_MENU_vInit();
  }

  void TearDown() override {
    Pump();
    (void)Keys();
    (void)Layers();
  }

  // Handles every message waiting for the menu task, as its loop does.
  void Pump() {
    for (;;) {
      auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU));
      if (p == nullptr) return;
      T_MENU_vHandleMessage(p);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }

  // Runs a body in the menu task's own thread (closing menus there starts the
  // EXIT hold-over) and waits until it is done.
  static void AsMenuTask(std::function<void()> fn) {
    TEST_vRunAsTask(MENUTASK, [fn] {
      fn();
      (void)L_SEMA_Signal(CBUGSEMA2);
    });
    // fn may use the caller's locals: waited for to its end.
    test_wait::vAwaitSignal(CBUGSEMA2, 10000, "the menu task's work");
  }

  // The key registrations and releases sent since the last call.
  std::vector<KEY_REQUEST> Keys() {
    std::vector<KEY_REQUEST> v;
    for (;;) {
      auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(MB_KEYS));
      if (p == nullptr) return v;
      if (p->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
        const auto* r = reinterpret_cast<const MSG_REGISTER_FOR_KEYS*>(p);
        v.push_back({true, r->keys, static_cast<U32>(r->state), static_cast<U32>(r->usage)});
      } else if (p->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
        v.push_back({false, reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(p)->keys, 0, 0});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }

  std::vector<LAYER_REQUEST> Layers() {
    std::vector<LAYER_REQUEST> v;
    for (;;) {
      auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(MB_VIEW));
      if (p == nullptr) return v;
      if (p->Cmd == CMD_ID_REGISTER_LAYER) {
        v.push_back({true, reinterpret_cast<const MSG_REGISTER_LAYER*>(p)->layer});
      } else if (p->Cmd == CMD_ID_UNREGISTER_LAYER) {
        v.push_back({false, reinterpret_cast<const MSG_UNREGISTER_LAYER*>(p)->layer});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }

  static S32 Cmnu() {
    S32 s32 = -1;
    EXPECT_TRUE(H_DATABASE_bFetchS32(MAKE_FCID("CMNU"), &s32));
    return s32;
  }

  // Titles of a list, as indexes into a table of phrases (-1 for an unknown title).
  static std::vector<int> Order(const MENU_ITEM* pFirst, const std::vector<MENU_NAME>& names) {
    std::vector<int> v;
    for (const MENU_ITEM* p = pFirst; p != nullptr; p = p->pNextMenu) {
      int n = -1;
      for (size_t i = 0; i < names.size(); ++i) n = (names[i] == p->pMenuTitle) ? static_cast<int>(i) : n;
      v.push_back(n);
    }
    return v;
  }

  static int Length(const MENU_ITEM* pFirst) {
    int n = 0;
    for (const MENU_ITEM* p = pFirst; p != nullptr; p = p->pNextMenu) ++n;
    return n;
  }

  static bool HasKeyRegistration(const std::vector<KEY_REQUEST>& v, U32 u32Keys, U32 u32Usage) {
    for (const KEY_REQUEST& k : v) {
      if (k.bRegister && k.u32Keys == u32Keys && k.u32Usage == u32Usage) return true;
    }
    return false;
  }

  static bool HasKeyRelease(const std::vector<KEY_REQUEST>& v, U32 u32Keys) {
    for (const KEY_REQUEST& k : v) {
      if (!k.bRegister && k.u32Keys == u32Keys) return true;
    }
    return false;
  }

  static bool HasLayer(const std::vector<LAYER_REQUEST>& v, bool bRegister, S32 s32Layer) {
    for (const LAYER_REQUEST& l : v) {
      if (l.bRegister == bRegister && l.s32Layer == s32Layer) return true;
    }
    return false;
  }
};
