// What the view and menu tasks would hold after the registration messages
// the sonar code sent them: TVUE and TMNU name two mailboxes of the test, and
// Read() applies every message found there to a set of items, as the two
// tasks would file and remove them. Items read as text:
//   "layer 49" (a full-screen layer), "layer 52/2" (pane 2 of a split view),
//   "tab Sonar", "Sonar/Noise Filter" (an item of a tab),
//   "express 49.1" (a view's express menu), "49.1/Sensitivity" (an item of it).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "test_settings.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"

namespace sonar_registry {

constexpr MBOX VIEW_MAILBOX = M_VIEW;
constexpr MBOX MENU_MAILBOX = M_MENU;

inline std::string Text(MENU_NAME p) { return p == nullptr ? std::string("-") : std::string((*p)[0]); }
inline std::string Pane(LAYER_ID v, SPLIT_WINDOW_TYPE s) { return std::to_string(v) + "." + std::to_string(s); }

struct REGISTRY {
  std::set<std::string> items;
  std::map<std::string, MENU_DESCRIPTOR> descriptors;  // of the newest registration of an item
  std::map<std::string, const ICON*> icons;
  // Since Read() was last called: every filing ("+item") and removal
  // ("-item") in order, and their counts.
  std::vector<std::string> log;
  U32 u32Registrations = 0;
  U32 u32Removals = 0;

  // Points TVUE and TMNU at the test's mailboxes.
  static void Attach() {
    test_settings::Publish(KEY_TVUE, VIEW_MAILBOX, D_MAILBOX);
    test_settings::Publish(KEY_TMNU, MENU_MAILBOX, D_MAILBOX);
  }

  void Read() {
    u32Registrations = u32Removals = 0;
    log.clear();
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(VIEW_MAILBOX))) {
      vView(p);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(MENU_MAILBOX))) {
      vMenu(p);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }

  bool Has(const std::string& s) const { return items.count(s) != 0; }
  // How often the log since the last Read() holds the entry.
  int Count(const std::string& sEntry) const {
    int n = 0;
    for (const std::string& s : log) n += s == sEntry;
    return n;
  }

 private:
  static std::string Layer(LAYER_ID l, SPLIT_WINDOW_TYPE s) {
    return "layer " + std::to_string(l) + (s == SPLIT_FULL_WINDOW ? "" : "/" + std::to_string(s));
  }
  void vAdd(const std::string& s) {
    items.insert(s);
    log.push_back("+" + s);
    ++u32Registrations;
  }
  void vRemove(const std::string& s) {
    items.erase(s);
    log.push_back("-" + s);
    ++u32Removals;
  }
  void vView(const GENERIC_MESSAGE* p) {
    if (p->Cmd == CMD_ID_REGISTER_LAYER) {
      const auto* m = reinterpret_cast<const MSG_REGISTER_LAYER*>(p);
      vAdd(Layer(m->layer, m->eLocation));
    } else if (p->Cmd == CMD_ID_UNREGISTER_LAYER) {
      const auto* m = reinterpret_cast<const MSG_UNREGISTER_LAYER*>(p);
      vRemove(Layer(m->layer, m->eLocation));
    }
  }
  void vMenu(const GENERIC_MESSAGE* p) {
    switch (p->Cmd) {
      case CMD_ID_REGISTER_MENU_TAB:
        vAdd("tab " + Text(reinterpret_cast<const MSG_ADD_MENU_TAB*>(p)->pTabName));
        break;
      case CMD_ID_UNREGISTER_MENU_TAB: {
        const std::string sTab = Text(reinterpret_cast<const MSG_REMOVE_TAB*>(p)->pTabName);
        vRemove("tab " + sTab);
        for (auto it = items.begin(); it != items.end();) {
          it = it->rfind(sTab + "/", 0) == 0 ? items.erase(it) : std::next(it);
        }
        break;
      }
      case CMD_ID_REGISTER_HOT_MENU: {
        const auto* m = reinterpret_cast<const MSG_ADD_HOT_MENU*>(p);
        vAdd("express " + Pane(m->view, m->type));
        break;
      }
      case CMD_ID_REGISTER_MENU_ITEM: {
        const auto* m = reinterpret_cast<const MSG_ADD_MENU_ITEM*>(p);
        const std::string s = (m->pTabName != nullptr ? Text(m->pTabName) : Pane(m->view, m->splitType)) + "/" +
                              Text(m->descriptor.pMenuName);
        vAdd(s);
        descriptors.insert_or_assign(s, m->descriptor);
        icons[s] = m->pMenuIcon;
        break;
      }
      case CMD_ID_UNREGISTER_MENU_ITEM: {
        const auto* m = reinterpret_cast<const MSG_REMOVE_MENU*>(p);
        vRemove((m->pTabName != nullptr ? Text(m->pTabName) : Pane(m->view, m->splitType)) + "/" + Text(m->pMenuName));
        break;
      }
      default:
        break;
    }
  }
};

}  // namespace sonar_registry
