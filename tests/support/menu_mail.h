// Menu requests in tests: the menu task's mailbox key (TMNU) published with
// the menu task's own mailbox while that task is not running; the item
// registrations, info menus and info-menu openings that arrive are kept as
// plain records. Only the test's thread reads the mailbox.
#pragma once

#include <algorithm>
#include <vector>

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "ui/u_menu.h"

namespace test_menu {

struct ITEM {
  MENU_NAME pName;
  MENU_NAME pInfoMenu;  // the info menu it belongs to, null for others
  MENU_PRIORITY ePriority;
  MENU_USER_LEVEL eLevel;
  MENU_FUNCTION pfAction;  // action items
  BOOLEAN bConfirm;
};
struct OPENING {
  MENU_NAME pInfoMenu;
  std::vector<MENU_NAME> apItems;
};

class REGISTRATIONS {
 public:
  // Publishes TMNU and forgets what came before; FALSE when the key was refused.
  bool Install() {
    vDrain();
    Forget();
    return H_DATABASE_bUpdateValueU32(MAKE_FCID("TMNU"), M_MENU, P_NORMAL) == FALSE;
  }
  void Forget() {
    m_aItems.clear();
    m_apInfoMenus.clear();
    m_aOpenings.clear();
  }
  // Items named pName registered since Install.
  size_t Count(MENU_NAME pName) {
    vDrain();
    return static_cast<size_t>(
        std::count_if(m_aItems.begin(), m_aItems.end(), [&](const ITEM& i) { return i.pName == pName; }));
  }
  const std::vector<ITEM>& Items() {
    vDrain();
    return m_aItems;
  }
  const std::vector<MENU_NAME>& InfoMenus() {
    vDrain();
    return m_apInfoMenus;
  }
  const std::vector<OPENING>& Openings() {
    vDrain();
    return m_aOpenings;
  }

 private:
  void vDrain() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
      if (p->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const auto* m = reinterpret_cast<const MSG_ADD_MENU_ITEM*>(p);
        const MENU_DESCRIPTOR& d = m->descriptor;
        const bool bAction = d.control == M_ACTION;
        m_aItems.push_back(ITEM{d.pMenuName, m->pInfoMenuName, d.menuPriority, d.menuUserLevel,
                                bAction ? d.parameters.action.pt2Function : nullptr,
                                bAction ? d.parameters.action.confirm : BOOLEAN{FALSE}});
      } else if (p->Cmd == CMD_ID_REGISTER_INFO_MENU) {
        m_apInfoMenus.push_back(reinterpret_cast<const MSG_ADD_INFO_MENU*>(p)->pInfoMenuName);
      } else if (p->Cmd == CMD_ID_ACTIVATE_INFO_MENU) {
        const auto* m = reinterpret_cast<const MSG_ACTIVATE_INFO_MENU*>(p);
        m_aOpenings.push_back(OPENING{m->pInfoMenuName, {m->pActiveMenus, m->pActiveMenus + m->u8numActiveMenus}});
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }
  std::vector<ITEM> m_aItems;
  std::vector<MENU_NAME> m_apInfoMenus;
  std::vector<OPENING> m_aOpenings;
};

}  // namespace test_menu
