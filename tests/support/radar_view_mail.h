// The requests other tasks post to the radar view task's mailbox (59) while
// that task is not running: the radar server and client tests read what the
// radar view was asked to show. Only the test's thread reads the mailbox.
#pragma once

#include <vector>

#include "generated/g_mailboxes.h"
#include "radar/t_radar_view_task.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace radar_view_mail {

struct REQUEST {
  RADAR_VIEW_REQUEST e;
  U32 u32Arg;
};

// The requests waiting, oldest first; the mailbox is emptied.
inline std::vector<REQUEST> Take() {
  std::vector<REQUEST> v;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR))) {
    if (p->Cmd == CMD_ID_RADAR_VIEW_REQUEST) {
      const auto* m = reinterpret_cast<const MSG_RADAR_VIEW_REQUEST*>(p);
      v.push_back({m->eRequest, m->u32Arg});
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  return v;
}

// Whether the standby message is to show after the requests waiting: the
// last standby request decides; bBefore when there is none.
inline bool bStandbyWanted(bool bBefore) {
  bool b = bBefore;
  for (const REQUEST& r : Take())
    if (r.e == RADAR_VIEW_REQUEST::STANDBY_MESSAGE) b = r.u32Arg != 0;
  return b;
}

}  // namespace radar_view_mail
