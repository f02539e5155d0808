// Service discovery task (task 54, mailbox 55 under TSLC): announces this
// unit's services over SLP and renews them about every 16 s, rebuilds the
// global service directory one search per tick and turns its changes into
// the network source lists, follows the network going down and up, and
// answers other tasks' questions about the network (radar master, the
// transducer of a sonar server). The messages exchanged with the data
// consumers are declared here.
#pragma once

#include "network/service.h"
#include "network/t_ethernet.h"
#include "network/u_service_directory.h"
#include "runtime/gmsg.h"
#include "runtime/l_mbox.h"

// ---- the services of a unit ----

enum MyServiceTypes : U32 {
  SERVICE_SONAR_2D = 0,
  SERVICE_SONAR_PK = 1,
  SERVICE_SONAR_FK = 2,
  SERVICE_SONAR_ORB = 3,
  SERVICE_GPS = 4,
  SERVICE_TEMPERATURE = 5,
  SERVICE_NAVIGATION = 6,
  SERVICE_CLIENT = 7,
  SERVICE_RADAR_MASTER = 8,
};
constexpr U32 SLP_CLIENT_SERVICES = 9;
extern const char* const serviceNames[SLP_CLIENT_SERVICES];      // "gpsStream"
extern const char* const serviceNamesFull[SLP_CLIENT_SERVICES];  // "service:gpsStream"
extern const U32 servicePorts[SLP_CLIENT_SERVICES];

// This unit's value in the network model table (its sources are listed by
// other units under that model's name). Units of model 24 offer no sonar
// source to the lists.
constexpr U32 eModelNetworkName = 63;
constexpr U32 SLP_CLIENT_MODEL_WITHOUT_SONAR = 24;
// Transducer ids a peer may announce; others read as 0.
constexpr U32 SLP_CLIENT_TRANSDUCER_MAX = 18;

// ---- consumers' reports and requests ----

// The selector rows: four sonar sources, GPS, four temperature tabs; the
// radar has none.
enum SERVICE_SEL : U32 {
  SERVICE_SEL_SONAR_2D = 0,
  SERVICE_SEL_SONAR_PK = 1,
  SERVICE_SEL_SONAR_FK = 2,
  SERVICE_SEL_SONAR_ORB = 3,
  SERVICE_SEL_GPS = 4,
  SERVICE_SEL_TEMP1 = 5,
  SERVICE_SEL_TEMP2 = 6,
  SERVICE_SEL_TEMP3 = 7,
  SERVICE_SEL_TEMP4 = 8,
  SERVICE_SEL_RADAR = 9,
};

enum CONNECTION_LOST_REASON : U32 {
  CONNECTION_LOST_NOT_FOUND = 1,
  CONNECTION_LOST_REG_FAILED = 2,
  CONNECTION_LOST_TIMEOUT = 3,
  CONNECTION_LOST_DISCONNECT = 4
};

enum CONNECTION_SUCCESS_REASON : U32 { CONNECTION_SUCCESS_REG_SUCCESS = 2 };

// Which row a loss report names: the lost dialog of each sonar source.
constexpr U32 LOST_SOURCE_SONAR_2D = 10;  // then 11, 12, 13 for the down-looking, side-looking, rotating source
constexpr U32 DIA_GPS_SOURCE_LOST = 14;

// CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE (120): the service's source is now
// served by that server.
struct NETWORK_SERVER_CONNECT_MESSAGE {
  GENERIC_MESSAGE header;
  GMSG_ADDRESS sServerAddress;
  SERVICE_SEL eService;
};

// CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE (121).
struct NETWORK_SERVER_CONNECTION_LOST_MESSAGE {
  GENERIC_MESSAGE header;
  U32 u32SourceEnum;
  GMSG_ADDRESS sServerAddress;
  CONNECTION_LOST_REASON eConnectionLostReason;
};

// CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE (125): a data request
// went out to the server.
struct NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE {
  GENERIC_MESSAGE header;
  SERVICE_SEL eServiceSel;
  GMSG_ADDRESS sServerAddress;
  CONNECTION_SUCCESS_REASON eConnectionReason;
};

// CMD_ID_NETWORK_REGISTER_4DATA (122), to a consumer: use a server's data or
// stop using it.
struct NETWORK_REGISTER_4DATA_MESSAGE {
  GENERIC_MESSAGE header;
  BOOLEAN bRegister;
  U32 ip;    // IPv4, network byte order (first octet in the lowest byte)
  U32 port;  // the server's GMSG port
  U32 userData;
  U32 userDataLocal;
};

// ---- the task ----

// The task entry; never returns while running, ends on CMD_ID_SHUTDOWN.
void T_SLP_CLIENT_vMain();

// TRUE, with the address (network order), when this unit holds an address
// on "eth0:serv" and so is the radar master.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bIsRadarMaster(U32* pu32IPAddress);
// The radar master of the directory: its address and multicast group as
// dotted text (16 bytes each, "0.0.0.0" when missing or not an address) and
// its state (3 Normal, 4 otherwise). TRUE when an item with a unitState was found.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bFindRadarMasterService(char* pServerIp, char* pMulticastIp,
                                                           U32* u32RadarMasterState);
// Asks the receive task to open or close the radar stream's slot, delivered
// to the radar client's mailbox. Always TRUE.
BOOLEAN T_SLP_CLIENT_bRegisterForRadarMulticast(const char* pMulticastAddress, U32 u32Port, BOOLEAN bRegister);
// The "transducer" (or "transducer-beams") of the server at that address
// and port offering the service of selector row u32MapIndex; 0 when unknown.
[[nodiscard]] U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex);
[[nodiscard]] U32 T_SLP_CLIENT_u32GetSupportedBeams(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex);
[[nodiscard]] U32 T_SLP_CLIENT_u32GetDeviceModelNameEnum();
[[nodiscard]] U32 T_SLP_CLIENT_u32GetSweepingMac();

// The service filter text of a selector row ("(service=sonar2DStream)"); none
// outside 0-8.
[[nodiscard]] const char* T_SLP_CLIENT_pcSelectorService(U32 u32MapIndex);
// The instance term of a filter: "(instance=base)" or "(instance=aux)".
// Matching the term, never the bare word, keeps a unit named "base2" out.
[[nodiscard]] const char* T_SLP_CLIENT_pcInstanceTerm(BOOLEAN bAux);

// ---- reading a peer's attribute list (bounded, checked copies) ----

constexpr U32 SLP_CLIENT_MAC_TEXT = 18;  // "00:11:22:33:44:55" and its NUL
// The value of one attribute copied into pcOut (u32Out bytes, cut to fit);
// FALSE when missing.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bAttributeText(const char* pcList, const char* pcAttribute, char* pcOut,
                                                  U32 u32Out);
// A decimal attribute; FALSE when missing or not a number below 2^32.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bAttributeU32(const char* pcList, const char* pcAttribute, U32* pu32);
// A dotted IPv4 attribute (network order); FALSE when missing or malformed.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bAttributeAddress(const char* pcList, const char* pcAttribute, U32* pu32);
// "port": 1 to 65535.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bAttributePort(const char* pcList, U32* pu32Port);
// "macaddress": six two-digit hexadecimal octets joined by colons; the
// 24-bit value of the last three.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bAttributeMac(const char* pcList, U32* pu32Mac24);
// "transducer": 0 to 18, anything else (or none) 0.
[[nodiscard]] U32 T_SLP_CLIENT_u32AttributeTransducer(const char* pcList);

// ---- directory refresh and the source lists ----

enum FSMStatesType : U32 { STATE_ALLOCATE_DIRECTORY = 0, STATE_SEARCH = 1, STATE_FINISH = 2 };

// Items one refresh gathers at most (further ones are dropped and counted):
// the old and the new directory both fit the block pools beside the rest
// of the system, so peers cannot make the task wait for memory.
constexpr U32 SLP_CLIENT_DIRECTORY_ITEMS = 200;

// Items of a directory borrowed for reading, in its order: the finish step
// and the lists work on these, copying no item.
struct SLP_CLIENT_ITEMS {
  U32 u32Count;
  const char* apcItem[SLP_CLIENT_DIRECTORY_ITEMS];
};

// One refresh step (one service class searched per call); bReset drops the
// directory being built.
void T_SLP_CLIENT_updateServicesFSM(BOOLEAN bReset);
// The refresh's finish step for a directory built: the removed and added
// items applied to the lists and the new directory installed (it is taken
// over); an empty one is dropped and the picture kept.
void T_SLP_CLIENT_vFinishRefresh(ServiceDirectoryType* pNewDirectory);
// The source lists (and navigation sharing) for a directory of added or of
// removed items.
void T_SLP_CLIENT_vUpdateMenus(ServiceDirectoryType* directory, BOOLEAN bAddItems);
void T_SLP_CLIENT_vUpdateMenuItems(const SLP_CLIENT_ITEMS* pItems, BOOLEAN bAddItems);
// The items of A equal to no item of B, in A's order (a sorted merge).
void T_SLP_CLIENT_vItemsDifference(const SLP_CLIENT_ITEMS* pA, const SLP_CLIENT_ITEMS* pB, SLP_CLIENT_ITEMS* pOut);
using SLP_CLIENT_COLUMN_READER = U32 (*)(const char* pcItem);
// The items of a directory (the first SLP_CLIENT_DIRECTORY_ITEMS).
void T_SLP_CLIENT_vItemsOf(const ServiceDirectoryType* pDirectory, SLP_CLIENT_ITEMS* pItems);
// One row of the lists: the items holding the service and instance terms.
void T_SLP_CLIENT_vUpdateGenericMenu(NET_SOURCE_TYPE sourceType, const SLP_CLIENT_ITEMS* pItems, BOOLEAN bAddItems,
                                     const char* serviceValue, const char* instanceValue, U32 packedMacValue,
                                     SLP_CLIENT_COLUMN_READER fpGetColumn3Value,
                                     SLP_CLIENT_COLUMN_READER fpGetColumn4Value);
[[nodiscard]] U32 T_SLP_CLIENT_vGetSonarTransducerId(const char* pcItem);
[[nodiscard]] U32 T_SLP_CLIENT_vGetSonarTransducerFrequencies(const char* pcItem);
[[nodiscard]] U32 T_SLP_CLIENT_vGetGPSType(const char* pcItem);
[[nodiscard]] U32 T_SLP_CLIENT_vGetGPSFix(const char* pcItem);
[[nodiscard]] U32 T_SLP_CLIENT_vGetTemperatureSource(const char* pcItem);
[[nodiscard]] U32 T_SLP_CLIENT_vGetZero(const char* pcItem);
// The handle the refresh searches with (the task's own).
void T_SLP_CLIENT_vSetRefreshHandle(SERVICE_HANDLE hServiceHandle);
// The task's view shared with the refresh: the network is up, navigation
// sharing is on; and the refreshes finished.
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bNetworkUp();
[[nodiscard]] BOOLEAN T_SLP_CLIENT_bNavigationSharing();
[[nodiscard]] U32 T_SLP_CLIENT_u32RefreshesDone();
[[nodiscard]] U32 T_SLP_CLIENT_u32ItemsDropped();
// Registers (or releases) the navigation task with the other units'
// navigation services of a directory, while sharing is on.
void T_SLP_CLIENT_vUpdateNavigationSharing(const SLP_CLIENT_ITEMS* pItems, BOOLEAN bAddItems);

// ---- for tests ----

// The tick and the age after which every service is registered again,
// instead of 1,000 ms and 15,000 ms.
void T_SLP_CLIENT_vSetPeriods(U32 u32TickMs, U32 u32RenewMs);
struct SLP_CLIENT_STATUS {
  BOOLEAN bNetworkUp;
  BOOLEAN bServicesRegistered;
  BOOLEAN bRadarMasterRegistered;
  U32 u32Registrations;   // complete registrations of every service
  U32 u32LastRegistered;  // ms of the last one
  U32 u32Refreshes;       // refreshes finished (installed or dropped)
  U32 u32ItemsDropped;    // items past SLP_CLIENT_DIRECTORY_ITEMS
  U32 u32AddressReadySent;
  U32 au32Registered[SLP_CLIENT_SERVICES];  // per service: bit 0 base, bit 1 aux announced now
  U32 au32Withdrawn[SLP_CLIENT_SERVICES];   // removals made
};
[[nodiscard]] SLP_CLIENT_STATUS T_SLP_CLIENT_sStatus();
void T_SLP_CLIENT_vTestReset();
