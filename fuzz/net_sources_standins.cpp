// Stand-ins of the network data sources' neighbours for their fuzz target:
// transducer texts and kinds, the GPS fix texts, the sonar switch, the
// broadcast receiver's GPS table, the NMEA 2000 selection, the address
// texts and the network menus and dialogs answer plainly; nothing they do
// is checked here.
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/u_nmea_adaptor.h"
#include "n2k/nmea2k_source_standin.h"
#include "network/t_ethbcast.h"
#include "network/t_netmenu.h"
#include "platform/host/h_shell.h"
#include "platform/t_startup.h"
#include "platform/t_startup_edit.h"
#include "sonar/t_n_ping.h"
#include "sonar_view/s_transducer.h"

#include <cstring>

namespace {
PHRASE s_Transducer = {"Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr",
                       "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr", "Xdcr"};
const char* const s_apcFix[NUMBER_OF_LANGUAGES] = {"Fix"};
}  // namespace

const PHRASE* S_TRANSDUCER_pasGetTransducerName(U8 u8Transducer) { return u8Transducer <= 18 ? &s_Transducer : nullptr; }
const char* S_TRANSDUCER_pbyteGetFrequencyString(U8, U8) { return "200 kHz"; }
BOOLEAN S_TRANSDUCER_bIsRotating(U32 u32Transducer) { return u32Transducer == 16 ? TRUE : FALSE; }
U32 S_TRANSDUCER_u32GetSonarSources(U8 u8Transducer) { return u8Transducer % 4; }
const char* const* T_NMEA_pFixTypeFromEnum(GPSFixType eFixType) { return eFixType < 8 ? s_apcFix : nullptr; }
U32 T_NMEA_u32GetExternalIPFI() { return 1; }
BOOLEAN T_N_PING_vSwitchToLocalSonar(U16) { return TRUE; }
void T_N_PING_vSwitchToNetworkSonar(U16, U32, U32) {}
BOOLEAN T_STARTUP_bIsSonarTransducerDetected() { return TRUE; }
void T_STARTUP_EDIT_vFormatAddressLinux(FOURCHARID, char* sAddress) { strcpy(sAddress, "0.0.0.0"); }
void T_STARTUP_EDIT_vFormatMACAddress(char* sAddress) { strcpy(sAddress, "00:00:00:00:00:00"); }
int H_SHELL_nSystem(const char*) { return 0; }
void T_ETHBCAST_vAddGPSinfo(const char*, U32, U8) {}
void T_ETHBCAST_vRestoreDefault() {}
void T_ETHBCAST_vSwtichGPS() {}
void NMEA2kSource_vSelectNMEA2kGPS(const char*, BOOLEAN) {}
void U_NMEA_Adaptor_vRegisterToNMEA2kView(NMEA0183_DEVICE_TYPE, DATASOURCE_DEVICE_TYPE) {}
void U_NMEA_Adaptor_vUnregisterToNMEA2kView(NMEA0183_DEVICE_TYPE) {}
void T_ETHERNET_vRegisterNetworkMenus(BOOLEAN) {}
void T_ETHERNET_vResetNetworkMenus() {}
void T_ETHERNET_vHandleMenuKey(const MSG_KEY_CHANGE*) {}
void T_ETHERNET_vShowDialog(DIALOG_TYPE_ENUM, U32) {}
void T_ETHERNET_vDismissDialogByMessage(DIALOG_TYPE_ENUM) {}
BOOLEAN T_ETHERNET_bNoSourceActive(U8) { return FALSE; }
void T_ETHERNET_vClearNoSourceActive(U8) {}
