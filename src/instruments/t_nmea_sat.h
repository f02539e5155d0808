// Satellite and heading sentences: GSA (fix mode and the satellites in the
// solution), GSV (the satellites in view) and HDG (magnetic sensor heading).
// The dispatcher calls one parser per sentence with the text after the
// address; they publish IGSM, the twenty satellite slots ISA1 … ISAK, IHDM
// and the filtered true heading IHDC, and fill the port's gateway record.
#pragma once

#include "instruments/t_nmea_types.h"

// GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
void T_NMEA_vParseGSA(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
// GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45*75
void T_NMEA_vParseGSV(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
// HCHDG,98.3,0.0,E,12.6,W*57
void T_NMEA_vParseHDG(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);

// ---- the packed satellite word of the slots and the gateway record ----

constexpr int SAT_SLOT_COUNT = 20;
constexpr int SAT_IDS_IN_USE = 12;
constexpr U32 SAT_USED_BIT = 0x80000000u;

[[nodiscard]] constexpr U32 T_NMEA_u32PackSatellite(U32 u32Number, U32 u32Elevation, U32 u32Azimuth, U32 u32Snr,
                                                    bool bUsed) {
  return (u32Number & 0xFF) | (u32Elevation & 0x7F) << 8 | (u32Azimuth & 0x1FF) << 15 | (u32Snr & 0x7F) << 24 |
         (bUsed ? SAT_USED_BIT : 0);
}
[[nodiscard]] constexpr U32 T_NMEA_u32SatNumber(U32 u32Word) { return u32Word & 0xFF; }
[[nodiscard]] constexpr U32 T_NMEA_u32SatElevation(U32 u32Word) { return u32Word >> 8 & 0x7F; }
[[nodiscard]] constexpr U32 T_NMEA_u32SatAzimuth(U32 u32Word) { return u32Word >> 15 & 0x1FF; }
[[nodiscard]] constexpr U32 T_NMEA_u32SatSnr(U32 u32Word) { return u32Word >> 24 & 0x7F; }
[[nodiscard]] constexpr bool T_NMEA_bSatUsed(U32 u32Word) { return (u32Word & SAT_USED_BIT) != 0; }

// The key of satellite slot 1 … 20: "ISA1" … "ISA9", "ISAA" … "ISAK"; 0 for
// any other number.
[[nodiscard]] FOURCHARID T_NMEA_fcidSatSlot(int nSlot);

// ---- the heading sensor's deviation, read by the HDG output sentence ----

// FALSE until an HDG with a direction letter has been parsed.
[[nodiscard]] BOOLEAN T_NMEA_bMagDeviation(float* pfDeviation, char* pcDirection);

// ---- for tests ----

// Forgets the satellite owner and the heading filter, as at process start.
void T_NMEA_vResetSatState();
// The millisecond clock of the satellite owner; null restores the real one.
void T_NMEA_vSetSatClock(U32 (*pfnNowMs)());
