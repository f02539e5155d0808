// GPS receiver identification and set-up: what the NMEA task says to a
// u-blox or SiRF receiver or the heading sensor (identification queries,
// initialisation, sentence rates that follow the view), the first detection
// of a GPS source, and the fix type read from IGSM and IPFI. Everything runs
// in the NMEA task except the three mailbox senders, which any task may call.
#pragma once

#include "instruments/t_nmea_types.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"

enum GPSFixType : U32 {
  GPS_FIXTYPE_UNKNOWN = 0,
  GPS_FIXTYPE_NONE = 1,
  GPS_FIXTYPE_2D = 2,
  GPS_FIXTYPE_3D = 3,
  GPS_FIXTYPE_ENHANCED = 4,
  GPS_FIXTYPE_FIX = 5,
};

void T_NMEA_vIdentifyGPS(NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vInitializeGPS(NMEA_RESET eReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET eReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vTransmitSirfInitialization(NMEA_RESET eReset, NMEA_PORT_INFO* pNMEAPortInfo);
// Chooses the port's sentence rate for the view (UNKNOWN_VIEW: the one shown)
// and configures the receiver when the rate changed.
void T_NMEA_vSetupSentences(NMEA_PORT_INFO* pNMEAPortInfo, LAYER_ID eView);
void T_NMEA_vSetupUBloxSentences(NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vSetupSirfSentences(NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vSirfSwitchToBinary(NMEA_SERIAL_INFO* pSerialInfo);
void T_NMEA_vSirfSwitchToNMEA(NMEA_SERIAL_INFO* pSerialInfo);
// After every parsed sentence of a GPS port: the port is alive.
void T_NMEA_vGPSDetected(NMEA_PORT_INFO* pNMEAPortInfo);

// Mailbox senders to the NMEA task.
void T_NMEA_vGPSDetectedByID(GPS_SOURCE_ID eSourceID);
void T_NMEA_vConfigureGPS(LAYER_ID eView);
void T_NMEA_vResetGPS(NMEA_RESET eReset, GPS_SOURCE_ID eSourceID);

[[nodiscard]] GPSFixType T_NMEA_pFixTypeEnum();
[[nodiscard]] const char* const* T_NMEA_pFixTypeFromEnum(GPSFixType eFixType);

// The 15-byte SiRF message 133 that makes SBAS the DGPS source.
constexpr size_t SIRF_SBAS_SOURCE_SIZE = 15;
void T_NMEA_vBuildSirfSbasSource(U8 au8Message[SIRF_SBAS_SOURCE_SIZE]);

// The heading sensor's connection state: set-up defaults and reset.
void T_NMEA_vResetCompassState();
// The "Nav" menu tab, which the first detection registers.
[[nodiscard]] PHRASE* T_NMEA_pNavTabName();
// Whether the heading sensor's menus are set up.
[[nodiscard]] BOOLEAN T_NMEA_bCompassIdentified();
void T_NMEA_vSetCompassIdentified(BOOLEAN bIdentified);
// Forgets the first detection, as at process start.
void T_NMEA_vResetSetupState();
