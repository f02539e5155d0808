// STAND-IN: the source update's receiver rules are shared with the ping
// module; registering with a remote server waits for the reception task.
#include "sonar/t_net_ping_receive_standin.h"

#include "sonar/t_n_ping.h"

void T_NET_PING_RECEIVE_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType) {
  T_N_PING_vUpdateSonarSourceForReceiver(u32SonarSource, u16SourceType);
}

BOOLEAN T_NET_PING_RECEIVE_bHandleServerConnection(GENERIC_MESSAGE*) { return TRUE; }
