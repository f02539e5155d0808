// The NMEA task's side of the network: the message bodies and handler table
// of the NMEA service (TCP port 50560), its registration once the Ethernet
// address is ready, sentences forwarded by the unit that serves GPS to this
// one, and the unregistering from that server at shutdown.
#pragma once

#include "instruments/t_nmea_types.h"
#include "runtime/datatype.h"

// A body of one zero-terminated string.
extern const G_DATA_TYPE DT_DATASTR;
// A client's request to a GPS server: subscribe (1) or unsubscribe (0) to a source.
struct NMEA_REQUEST_DATA_TYPE {
  U32 registerFlag;
  U32 source;
};
extern const G_DATA_TYPE DT_NMEA_REQUEST_DATA;

constexpr U16 NMEA_SERVICE_PORT = 50560;

// Registers the task for the NMEA service, once, when the Ethernet address
// is ready; creates the destination list and the server monitor.
void T_NMEA_SetupNetworkInterface();
// CMD_ID_NETWORK_NMEA_MESSAGE: parses the forwarded text on the network port
// and frees it.
void T_NMEA_vOnNetworkSentence(NMEA_NETWORK_MESSAGE* pMsg);
// Tells the GPS server this unit uses that it stops; the monitor goes quiet.
void T_NMEA_vUnregisterFromServer();
[[nodiscard]] void* T_NMEA_pvNetworkDestinations();
void T_NMEA_vResetNetworkState();
