// What the radar server handed to the radar data task: the mail waiting in
// mailbox 60 taken and added up, each message given back to its pool.
#pragma once

#include "generated/g_mailboxes.h"
#include "radar/u_radar_data.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace radar_data_mail {

struct TAKEN {
  U32 u32Packets = 0;  // MSG_RADAR_DATA
  U32 u32LastStep = 0, u32LastPosition = 0, u32LastLength = 0;
  U32 u32LastRangeIdx = 0, u32LastGain = 0;
  U32 u32Blanks = 0;   // MSG_SECTOR_BLANK_DATA
  U32 u32LastBlankStart = 0, u32LastBlankEnd = 0;
};

inline void Take(TAKEN* pTaken) {
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_RADAR_DATA))) {
    if (p->Cmd == CMD_ID_RADAR_DATA) {
      const auto* m = reinterpret_cast<const MSG_RADAR_DATA*>(p);
      ++pTaken->u32Packets;
      pTaken->u32LastStep = m->u32Step;
      pTaken->u32LastPosition = m->u32SweepPosition;
      pTaken->u32LastLength = m->u32DataLen;
      pTaken->u32LastRangeIdx = m->u32RangeIdx;
      pTaken->u32LastGain = m->u32Gain;
    } else if (p->Cmd == CMD_ID_SECTOR_BLANK_DATA) {
      const auto* m = reinterpret_cast<const MSG_SECTOR_BLANK_DATA*>(p);
      ++pTaken->u32Blanks;
      pTaken->u32LastBlankStart = m->u32SectorBlankStart;
      pTaken->u32LastBlankEnd = m->u32SectorBlankEnd;
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
}

inline TAKEN Take() {
  TAKEN t;
  Take(&t);
  return t;
}

}  // namespace radar_data_mail
