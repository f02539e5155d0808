// NMEA 2000 GPS adaptor: turns the data items of the NMEA 2000 GPS source
// that the gateway relays into messages for the NMEA task (which synthesises
// GGA and RMC from them), keeps a table of the satellites' status and signal
// items and writes GSV and GSA sentences from it on request, and holds the
// flag that the NMEA 2000 GPS is the selected source.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"

// The data items the adaptor handles.
enum DATA_ID : U32 {
  DI_SPEED_OVER_GROUND_GPS_SPEED = 2,
  DI_COURSE_OVER_GROUND_TRUE = 123,
  DI_POSITION_1 = 129,
  DI_POSITION_2 = 130,
  DI_ALTITUDE = 134,
  DI_GPS_FIX_TYPE = 136,
  DI_HORIZONTAL_DILUTION_OF_PRECISION = 138,
  DI_CURRENT_LOCAL_TIME = 146,
  DI_CURRENT_LOCAL_DATE = 147,
  DI_GNSS_PRN_1_STATUS = 205,
  DI_GNSS_PRN_32_STATUS = 236,
  DI_WASS_PRN_1_STATUS = 237,
  DI_WASS_PRN_32_STATUS = 268,
  DI_GNSS_SNR_1 = 269,
  DI_GNSS_SNR_32 = 300,
  DI_WASS_SNR_1 = 301,
  DI_WASS_SNR_32 = 332,
};

// Device kinds of the selection calls; not consulted.
typedef U32 NMEA0183_DEVICE_TYPE;
typedef U32 DATASOURCE_DEVICE_TYPE;

// One data item: towards the NMEA 2000 views (bToNMEA2k) or from the NMEA
// 2000 GPS towards the NMEA task. dtype and pCSourceInfo are not consulted.
void U_NMEA_Adaptor_vDataAdapt(BOOLEAN bToNMEA2k, DATA_ID TargetDI, FOURCHARID TargetFcid, U32* pu32RawData,
                               DATA_TYPE dtype, char* pCSourceInfo);
// GSA and up to five GSV texts (without "$", checksum field "55"), at most
// every 1.5 s; TRUE when new ones were written. Buffers of 100 bytes.
[[nodiscard]] BOOLEAN U_NMEA_Adaptor_bFetchSatellites(char* pGSA, char* pGSV1, char* pGSV2, char* pGSV3, char* pGSV4,
                                                      char* pGSV5);
// Selects the NMEA 2000 GPS (and forgets its GNSS satellites), or deselects it.
void U_NMEA_Adaptor_vUnregisterToNMEA2kView(NMEA0183_DEVICE_TYPE Device);
void U_NMEA_Adaptor_vRegisterToNMEA2kView(NMEA0183_DEVICE_TYPE Device, DATASOURCE_DEVICE_TYPE DataSourceType);
[[nodiscard]] BOOLEAN U_NMEA_Adaptor_bNMEA2kGPSSelected();

// ---- for tests ----

// Forgets the table and the selection, as at process start.
void U_NMEA_Adaptor_vReset();
// The adaptor's millisecond clock; null restores the real one.
void U_NMEA_Adaptor_vSetClock(U32 (*pfnNowMs)());
