// STAND-IN for the link-box task (task 41, mailbox 42 under TX03) until the
// unit link box is built: it takes the gateway data messages that other tasks
// send it, records the depth-alarm cancels among them and frees them; every
// other message is released unread.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

// Data points of the link box that this unit's tasks send.
enum GW_DATAPOINT : U32 {
  GW_DP_Cancel_Depth_Alarm = 31,
  GW_DP_Cancel_Remote_Depth_Alarm = 32,
};

// CMD_ID_GATEWAY_DATA to mailbox 42, priority 3, no acknowledgement. The
// receiver frees gwdata (a pool block) and the message.
struct GATEWAY_DATA_MESSAGE {
  GENERIC_MESSAGE header;
  U32 datatype;  // GW_DATAPOINT
  U32 datasrc;
  U32 completioncode;
  U8* gwdata;
};

// Task entry; never returns.
void T_GATEWAY_vMain();

// Releases one message, recording a cancel.
void T_GATEWAY_vHandleMessage(GENERIC_MESSAGE* pMsg);

// For tests: cancels received since the last reset, and the data byte of the
// last one (0 before any).
struct T_GATEWAY_CANCELS {
  U32 u32DepthAlarm;
  U32 u32RemoteDepthAlarm;
  U8 u8LastData;
};
[[nodiscard]] T_GATEWAY_CANCELS T_GATEWAY_sCancels();
void T_GATEWAY_vResetCancels();
