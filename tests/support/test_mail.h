// Task mail in tests: a mailbox emptied, each message given back to its pool,
// so a test starts without what an earlier step or test left queued.
#pragma once

#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace test_mail {

inline void Drain(MBOX m) {
  while (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(m))) H_MEMORY_vDumpMail(p);
}

}  // namespace test_mail
