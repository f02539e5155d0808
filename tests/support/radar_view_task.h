// The radar view task running in its own thread for tests: the view,
// keyboard and menu tasks' mailbox keys published with those tasks' own
// mailboxes while the tasks are not running, and what arrives there kept as
// plain models: the layers registered, the keys held, and the menus as the
// menu task would hold them (an item per container and name). Only the
// test's thread reads those mailboxes; every wait is bounded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_radar_phrases.h"
#include "radar/t_radar_view.h"
#include "radar/t_radar_view_int.h"
#include "radar/t_radar_view_task.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"

namespace radar_view_test {

// Where a menu item lives: a main-menu tab, an express menu (view and
// pane), or a sub-menu.
struct CONTAINER {
  MENU_NAME pTab;
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
  MENU_NAME pSub;
  bool operator<(const CONTAINER& o) const {
    return std::tie(pTab, eView, eSplit, pSub) < std::tie(o.pTab, o.eView, o.eSplit, o.pSub);
  }
};
inline CONTAINER Express(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) { return {nullptr, eView, eSplit, nullptr}; }
inline CONTAINER Tab(MENU_NAME pTab) { return {pTab, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr}; }
inline CONTAINER Sub(MENU_NAME pSub) { return {nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, pSub}; }

struct ITEM {
  MENU_PRIORITY ePriority;
  MENU_CONTROL eControl;
  FOURCHARID fcid;               // sliders and selectors
  MENU_FUNCTION pfAction;        // actions
  std::vector<U32> au32Values;   // selectors
  std::vector<MENU_FUNCTION> apfList;  // action lists
  const MENU_LIMITS* pLimits;    // sliders
};

struct LAYER {
  LAYER_ID eLayer;
  LAYER_ID eWhere;
  SPLIT_WINDOW_TYPE eLocation;
  DRAW_FUNCTION* pfDraw;
};

class RadarViewTask : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
  }
  void TearDown() override {
    (void)TEST_bEndTasks();
    Pump();
  }

  // Starts the task in normal run (or the system state given) and waits
  // until it serves its mailbox.
  void Start(U32 u32SystemState = 3) {
    test_settings::Set(KEY_CCST, u32SystemState);
    TEST_vRunAsTask(RADARTASK, [] { T_RADAR_vMain(); });
    ASSERT_TRUE(test_wait::WaitFor([] { return T_RADAR_VIEW_bIsRunning() != FALSE; }));
    auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    *p = GENERIC_MESSAGE{};
    p->Cmd = CMD_ID_RUN_SYSTEM;
    (void)L_MBOX_Send(M_RADAR, p, 3, 0);
    ASSERT_TRUE(test_wait::WaitFor([] { return g_sRadarView.bRunSystemFlag.load() != FALSE; }));
  }

  // A radar state as the radar server reports it, once the task has handled it whole.
  void State(RADAR_STATE e) {
    test_settings::Set(KEY_CRSE, e);
    ASSERT_TRUE(test_wait::WaitFor([e] { return g_sRadarView.eRadarState.load() == e; })) << e;
    Fence();
  }

  // The current view and pane as the view task publishes them.
  static void View(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    test_settings::Set(KEY_CVAS, static_cast<U32>(eSplit));
    test_settings::SetS(KEY_CVEW, eView);
  }

  static void Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_ILLEGAL, U32 u32Count = 1) {
    auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
    *p = MSG_KEY_CHANGE{};
    p->header.Cmd = CMD_ID_KEY_CHANGE;
    p->key = u32Key;
    p->state = KEY_DOWN;
    p->count = u32Count;
    p->cursor = eCursor;
    (void)L_MBOX_Send(M_RADAR, p, 1, 0);
  }

  // Forgets the key clicks given so far.
  static void ForgetClicks() {
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS) {
    }
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) {
    }
  }
  // TRUE once the click is given (within the bound); nMillis 0 only looks.
  static bool Clicked(SEMA s, int nMillis = 10000) { return L_SEMA_WaitTicks(s, nMillis) == lsSUCCESS; }

  // Waits until the task has handled everything sent before: a palette
  // change goes through the same mailbox, in order.
  void Fence() {
    const U32 u32 = g_sRadarView.eRadarColorPalette.load() == 2 ? 3u : 2u;
    test_settings::Set(KEY_SRRC, u32);
    ASSERT_TRUE(test_wait::WaitFor([u32] { return g_sRadarView.eRadarColorPalette.load() == u32; }));
    Pump();
  }

  // The radar found: it warms up and stands by; the express menus are there.
  void Found() {
    State(RADAR_STATE_WARMING_UP);
    State(RADAR_STATE_STANDBY);
    ASSERT_TRUE(Until(
        [this] { return Has(Express(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW), &T_RADAR_PHRASES::PHRASE_Range); }));
  }

  // Reads what reached the view, keyboard and menu tasks into the models.
  void Pump() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW))) {
      if (p->Cmd == CMD_ID_REGISTER_LAYER) {
        const auto* m = reinterpret_cast<const MSG_REGISTER_LAYER*>(p);
        m_aLayers.push_back({m->layer, m->where_used, m->eLocation, m->pDrawFunction});
        ++m_nLayerRegistrations[m->layer];
      } else if (p->Cmd == CMD_ID_UNREGISTER_LAYER) {
        const auto* m = reinterpret_cast<const MSG_UNREGISTER_LAYER*>(p);
        std::erase_if(m_aLayers,
                      [m](const LAYER& l) { return l.eLayer == m->layer && l.eLocation == m->eLocation; });
        ++m_nLayerRemovals[m->layer];
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_KEYB))) {
      if (p->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
        const auto* m = reinterpret_cast<const MSG_REGISTER_FOR_KEYS*>(p);
        m_u32Keys |= m->keys;
        m_aKeyRequests.push_back({true, m->keys});
      } else if (p->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
        const auto* m = reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(p);
        m_u32Keys &= ~m->keys;
        m_aKeyRequests.push_back({false, m->keys});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
      vMenuMail(p);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }

  // Pumps until f() holds; FALSE when the bound passed first.
  template <typename F>
  bool Until(F f, int nMillis = 10000) {
    return test_wait::WaitFor(
        [&] {
          Pump();
          return f();
        },
        nMillis);
  }

  const ITEM* Find(const CONTAINER& c, MENU_NAME pName) {
    const auto it = m_Menus.find(c);
    if (it == m_Menus.end()) return nullptr;
    const auto jt = it->second.find(pName);
    return jt == it->second.end() ? nullptr : &jt->second;
  }
  bool Has(const CONTAINER& c, MENU_NAME pName) { return Find(c, pName) != nullptr; }
  // The transmission entries of an express menu: start, timed start, stop.
  std::vector<bool> Transmission(const CONTAINER& c) {
    using namespace T_RADAR_PHRASES;
    return {Has(c, &PHRASE_Start_Transmission), Has(c, &PHRASE_Start_Timed_Transmission),
            Has(c, &PHRASE_Stop_Radar_Transmission)};
  }
  size_t LayersOf(LAYER_ID e) {
    return static_cast<size_t>(std::count_if(m_aLayers.begin(), m_aLayers.end(),
                                              [e](const LAYER& l) { return l.eLayer == e; }));
  }

  std::vector<LAYER> m_aLayers;                 // registered now
  std::map<LAYER_ID, int> m_nLayerRegistrations;  // ever
  std::map<LAYER_ID, int> m_nLayerRemovals;       // ever
  U32 m_u32Keys = 0;                            // held now
  struct KEY_REQUEST {
    bool bRegister;
    U32 u32Keys;
  };
  std::vector<KEY_REQUEST> m_aKeyRequests;
  std::map<CONTAINER, std::map<MENU_NAME, ITEM>> m_Menus;
  std::set<CONTAINER> m_ExpressMenus;  // express menus created
  int m_nHides = 0, m_nRestores = 0;

 private:
  void vMenuMail(GENERIC_MESSAGE* p) {
    if (p->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
      const auto* m = reinterpret_cast<const MSG_ADD_MENU_ITEM*>(p);
      const MENU_DESCRIPTOR& d = m->descriptor;
      ITEM i{d.menuPriority, d.control, 0, nullptr, {}, {}, nullptr};
      const CONTROL_PARAMETERS& cp = d.parameters;
      switch (d.control) {
        case M_SLIDER:
          i.fcid = cp.slider.FourCharId;
          i.pLimits = cp.slider.pLimits;
          break;
        case M_SELECTION_BOX:
          i.fcid = cp.selectionBox.FourCharId;
          i.au32Values.assign(cp.selectionBox.pSelectionValueArray,
                              cp.selectionBox.pSelectionValueArray + cp.selectionBox.numberSelections);
          break;
        case M_ACTION: i.pfAction = cp.action.pt2Function; break;
        case M_ACTION_LIST:
          i.apfList.assign(cp.actionList.pt2Function, cp.actionList.pt2Function + cp.actionList.numberChoices);
          break;
        default: break;
      }
      m_Menus[{m->pTabName, m->view, m->splitType, m->pSubMenuName}][d.pMenuName] = i;
    } else if (p->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
      const auto* m = reinterpret_cast<const MSG_REMOVE_MENU*>(p);
      m_Menus[{m->pTabName, m->view, m->splitType, m->pSubMenuName}].erase(m->pMenuName);
    } else if (p->Cmd == CMD_ID_REGISTER_HOT_MENU) {
      const auto* m = reinterpret_cast<const MSG_ADD_HOT_MENU*>(p);
      m_ExpressMenus.insert(Express(m->view, m->type));
    } else if (p->Cmd == CMD_ID_HIDE_MENU) {
      ++m_nHides;
    } else if (p->Cmd == CMD_ID_RESTORE_MENU) {
      ++m_nRestores;
    }
  }
};

}  // namespace radar_view_test
