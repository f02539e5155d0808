// What the navigation core asked of the menu, view and keyboard tasks: the
// test publishes their mailbox keys (TMNU, TVUE, TKBD) with mailboxes of its
// own and reads the requests back as plain records.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"

namespace nav_test {

struct REQUEST {
  CMD_ID eCmd = CMD_ID_INVALID_ID;
  std::string sName;  // menu title, tab, or empty
  std::string sTab;   // the tab (main items) or sub menu
  LAYER_ID eView = NO_VIEW_PRIORITY;
  SPLIT_WINDOW_TYPE eSplit = NO_SPLIT_WINDOW;
  S32 nPriority = -1;
  MENU_CONTROL eControl = M_ACTION;
  MENU_USER_LEVEL eLevel = M_BASIC;
  FOURCHARID key = 0;
  BOOLEAN bConfirm = FALSE;
  std::vector<std::string> aChoices;
  std::vector<U32> aValues;
  std::vector<BOOLEAN> aConfirm;
  const MENU_LIMITS* pLimits = nullptr;
  std::string sLeftText;
  // Layers.
  LAYER_ID eLayer = NO_VIEW_PRIORITY;
  LAYER_ID eWhere = NO_VIEW_PRIORITY;
  FOURCHARID fcidControl = 0;
  FOURCHARID fcidSplit = 0;
  U32 u32User = 0;
  DRAW_FUNCTION* pfDraw = nullptr;
  // Keys.
  U32 u32Keys = 0;
  KEY_USAGE eUsage = REGISTER_BASIC;
};

inline std::string sText(MENU_NAME p) { return p != nullptr ? (*p)[0] : ""; }

class CAPTURE {
 public:
  static constexpr MBOX MB_MENU = M_MENU;
  static constexpr MBOX MB_VIEW = M_VIEW;
  static constexpr MBOX MB_KEYS = M_KEYB;

  // Publishes the three mailboxes (the tasks are not running).
  static void vInstall() {
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("TMNU"), MB_MENU, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("TVUE"), MB_VIEW, P_NORMAL));
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("TKBD"), MB_KEYS, P_NORMAL));
  }

  // Every request queued since the last call, in order.
  std::vector<REQUEST> aDrain() {
    std::vector<REQUEST> v;
    for (MBOX mb : {MB_MENU, MB_VIEW, MB_KEYS}) {
      while (void* pv = L_MBOX_Receive(mb)) {
        v.push_back(sDecode(static_cast<GENERIC_MESSAGE*>(pv)));
        H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
      }
    }
    m_aAll.insert(m_aAll.end(), v.begin(), v.end());
    return v;
  }
  // All requests drained so far.
  const std::vector<REQUEST>& aAll() { return m_aAll; }
  void vForget() {
    (void)aDrain();
    m_aAll.clear();
  }

 private:
  static REQUEST sDecode(GENERIC_MESSAGE* p) {
    REQUEST r;
    r.eCmd = p->Cmd;
    switch (p->Cmd) {
      case CMD_ID_REGISTER_MENU_ITEM:
      case CMD_ID_REGISTER_FLOATING_MENU_ITEM: {
        const auto* m = reinterpret_cast<MSG_ADD_MENU_ITEM*>(p);
        const MENU_DESCRIPTOR& d = m->descriptor;
        r.sName = sText(d.pMenuName);
        r.sTab = sText(m->pTabName != nullptr ? m->pTabName : m->pSubMenuName);
        r.eView = m->view;
        r.eSplit = m->splitType;
        r.nPriority = d.menuPriority;
        r.eControl = d.control;
        r.eLevel = d.menuUserLevel;
        vControl(d, &r);
        break;
      }
      case CMD_ID_UNREGISTER_MENU_ITEM: {
        const auto* m = reinterpret_cast<MSG_REMOVE_MENU*>(p);
        r.sName = sText(m->pMenuName);
        r.sTab = sText(m->pTabName != nullptr ? m->pTabName : m->pSubMenuName);
        r.eView = m->view;
        r.eSplit = m->splitType;
        break;
      }
      case CMD_ID_REGISTER_MENU_TAB: {
        const auto* m = reinterpret_cast<MSG_ADD_MENU_TAB*>(p);
        r.sName = sText(m->pTabName);
        r.nPriority = m->priority;
        break;
      }
      case CMD_ID_REGISTER_FLOATING_MENU: {
        const auto* m = reinterpret_cast<MSG_ADD_FLOATING_MENU*>(p);
        r.sName = sText(m->pFloatingMenuName);
        if (m->bDisplayAltName) r.sTab = std::string(m->aStrAltName, strnlen(m->aStrAltName, sizeof m->aStrAltName));
        break;
      }
      case CMD_ID_ACTIVATE_FLOATING_MENU:
        r.sName = sText(reinterpret_cast<MSG_ACTIVATE_FLOATING_MENU*>(p)->pFloatingMenuName);
        break;
      case CMD_ID_UNREGISTER_MENU_TAB:
        r.sName = sText(reinterpret_cast<MSG_REMOVE_TAB*>(p)->pTabName);
        break;
      case CMD_ID_REGISTER_HOT_MENU: {
        const auto* m = reinterpret_cast<MSG_ADD_HOT_MENU*>(p);
        r.eView = m->view;
        r.eSplit = m->type;
        break;
      }
      case CMD_ID_ACTIVATE_INFO_MENU: {
        const auto* m = reinterpret_cast<MSG_ACTIVATE_INFO_MENU*>(p);
        r.sName = sText(m->pInfoMenuName);
        for (U8 i = 0; i < m->u8numActiveMenus; ++i) r.aChoices.push_back(sText(m->pActiveMenus[i]));
        break;
      }
      case CMD_ID_REGISTER_LAYER: {
        const auto* m = reinterpret_cast<MSG_REGISTER_LAYER*>(p);
        r.eLayer = m->layer;
        r.eWhere = m->where_used;
        r.eSplit = m->eLocation;
        r.fcidControl = m->fcidDisplayFlag;
        r.fcidSplit = m->fcidSplitControl;
        r.u32User = m->user;
        r.pfDraw = m->pDrawFunction;
        break;
      }
      case CMD_ID_UNREGISTER_LAYER: {
        const auto* m = reinterpret_cast<MSG_UNREGISTER_LAYER*>(p);
        r.eLayer = m->layer;
        r.eSplit = m->eLocation;
        break;
      }
      case CMD_ID_REGISTER_FOR_KEYS: {
        const auto* m = reinterpret_cast<MSG_REGISTER_FOR_KEYS*>(p);
        r.u32Keys = m->keys;
        r.eUsage = m->usage;
        break;
      }
      case CMD_ID_UNREGISTER_FOR_KEYS:
        r.u32Keys = reinterpret_cast<MSG_UNREGISTER_FOR_KEYS*>(p)->keys;
        break;
      default:
        break;
    }
    return r;
  }

  static void vControl(const MENU_DESCRIPTOR& d, REQUEST* r) {
    const CONTROL_PARAMETERS& c = d.parameters;
    switch (d.control) {
      case M_SELECTION_BOX:
        r->key = c.selectionBox.FourCharId;
        for (U32 i = 0; i < c.selectionBox.numberSelections; ++i) {
          if (c.selectionBox.pSelectionList != nullptr) r->aChoices.push_back(sText(c.selectionBox.pSelectionList[i]));
          r->aValues.push_back(c.selectionBox.pSelectionValueArray[i]);
        }
        break;
      case M_SLIDER:
      case M_SLIDER_VARIABLE_STEP:
      case M_SLIDER_IMMEDIATE:
        r->key = c.slider.FourCharId;
        r->pLimits = c.slider.pLimits;
        r->sLeftText = sText(c.slider.pCtrlTextLeft);
        break;
      case M_ACTION:
      case M_ACTION_HOT:
        r->bConfirm = c.action.confirm;
        break;
      case M_ACTION_EXT:
        r->bConfirm = c.actionExt.confirm;
        break;
      case M_ACTION_LIST:
      case M_ACTION_LIST_SHRUNKEN:
        r->key = c.actionList.FourCharId;
        for (U32 i = 0; i < c.actionList.numberChoices; ++i) {
          r->aChoices.push_back(sText(c.actionList.pActionListChoices[i]));
          r->aConfirm.push_back(c.actionList.bConfirm != nullptr ? c.actionList.bConfirm[i] : FALSE);
        }
        break;
      default:
        break;
    }
  }

  std::vector<REQUEST> m_aAll;
};

// The requests of a command naming the item, optionally in one pane.
inline std::vector<REQUEST> aFind(const std::vector<REQUEST>& v, CMD_ID eCmd, const std::string& sName) {
  std::vector<REQUEST> r;
  std::copy_if(v.begin(), v.end(), std::back_inserter(r),
               [&](const REQUEST& q) { return q.eCmd == eCmd && q.sName == sName; });
  return r;
}
inline size_t nCount(const std::vector<REQUEST>& v, CMD_ID eCmd, const std::string& sName) {
  return aFind(v, eCmd, sName).size();
}
inline size_t nLayers(const std::vector<REQUEST>& v, CMD_ID eCmd, LAYER_ID eLayer) {
  return static_cast<size_t>(
      std::count_if(v.begin(), v.end(), [&](const REQUEST& q) { return q.eCmd == eCmd && q.eLayer == eLayer; }));
}

}  // namespace nav_test
