// NMEA 0183 output: while SNOE is on, the unit sends "IN" sentences on
// channel 0 once a second (called by the supervision tick): DPT, HDG and HDT
// every call, RMB and RMC every second call, APB, BWR and MTW every second
// call, GLL, VTG, GGA and ZDA every fourth, from what the settings hold.
#pragma once

#include "chartlib/nv_types.h"
#include "instruments/t_nmea_types.h"

// One output call of the four-step cycle.
void T_NMEA_vHandleTransmit();

// The data of one call, gathered from the settings.
void T_NMEA_vGatherOutData(NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitAPB(NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitMTW(NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitRMB(NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitRMC(NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitBWR(NMEA_OUT_DATA* pData);

// "ddmm.mmmm,N,dddmm.mmmm,E," into string (26 bytes at least).
void T_NMEA_vPrintPosition(POSITION pos, char* string);

// Builds "$" + body + "*hh\r\n" into pcOut; the length, 0 when it does not fit.
size_t T_NMEA_nFinishSentence(const char* pcBody, char* pcOut, size_t nSize);

// Forgets the cycle step, as at process start.
void T_NMEA_vResetOutput();
