// Network data sources: the lists from which one source per tab is chosen
// (2D, advanced, rotating sonar, four temperature tabs, GPS, status). An
// entry whose source has gone stays listed, greyed, so a choice survives.
// Every operation takes mutex 82 (RES_NET_DIALOG, recursive).
#pragma once

#include "network/t_ethernet.h"
#include "runtime/l_types.h"

constexpr U32 ETH_SOURCE_TABS = 10;
constexpr U8 ETH_TAB_2D = 0;
constexpr U8 ETH_TAB_ADVANCED = 1;
constexpr U8 ETH_TAB_SIDE = 2;
constexpr U8 ETH_TAB_ORB = 3;
constexpr U8 ETH_TAB_TEMP1 = 4;
constexpr U8 ETH_TAB_GPS = 8;
constexpr U8 ETH_TAB_STATUS = 9;
constexpr U32 ETH_TEMP_TABS = 4;

// Model index of an NMEA 2000 GPS entry; its third column value.
constexpr U32 ETH_MODEL_NMEA2K = 255;
// NET_NAME_ENUM_UNKNOWN: the model index past the 71 rows of the name table.
constexpr U32 NET_NAME_ENUM_UNKNOWN = 71;
// The entries one tab lists at most. Peers announce sources; the bound keeps
// them from exhausting the pool (a source past it is dropped and counted).
constexpr U32 ETH_SOURCES_PER_TAB = 32;
// The length of an NMEA 2000 source text.
constexpr U32 ETH_NMEA2K_TEXT = 64;

enum ETH_ITEM_MATCH : U32 { ETH_DUPLICATE = 0, ETH_REPLACEMENT = 1, ETH_DIFFERENT = 2 };

struct netSource_item {
  char sourceName[ETH_NAME_LENGTH + 1];
  char modelStr[21];
  char col3Str[21];
  char col4Str[21];
  char nmea2kSourceInfo[ETH_NMEA2K_TEXT];
  U32 eModel;
  U32 eCol3Val;
  U32 eCol4Val;
  U32 id;
  U32 eType;
  netSource_item* pNextItem;
  netSource_item* pPrevItem;
  BOOLEAN bSelected;
  BOOLEAN bGrayed;
};
typedef netSource_item NETSOURCE_ITEM;

// Adds or refreshes an entry in every tab that lists its type (side-looking
// counted as down-looking). Model 255: an NMEA 2000 GPS, pcName its 64-byte
// source text, u32Col3Val the data id that revealed it (not 0), u32Col4Val
// its slot. bSaved: a restored choice not seen yet (greyed).
void T_ETHERNET_vAddNetSource(const char* pcName, U32 u32ModelName, U32 u32Col3Val, U32 u32Col4Val, U32 u32UniqueID,
                              NET_SOURCE_TYPE eType, BOOLEAN bSaved);
// Greys, in each tab listing the type, the first entry with that id (low 24
// bits), third column value and type; then updates the tabs.
void T_ETHERNET_vDeleteNetSource(U32 u32UniqueId, U32 u32IntExt, U32 u32Type);
// Un-greys every entry of the tab named by its key (SN2D, SNPK, SNFK, SORB,
// SNT1-SNT4, SNGP) whose id matches (0xFFFFFFFF: this unit).
void T_ETHERNET_vNetsourceConnected(U32 u32fcid, U32 u32Mac);
// The first entry of list u8Index with the id (24 bits) and, for entries
// other than sonar, the third column value; null when none.
[[nodiscard]] NETSOURCE_ITEM* T_ETHERNET_psFindItem(U8 u8Index, U32 u32Id, U32 u32Col3Val);
// Which tabs are shown after the type's list changed.
void T_ETHERNET_vUpdateNetworkSourceTabs(NET_SOURCE_TYPE eType);
// An NMEA 2000 GPS (by slot, 255: all) connected or lost: its entries
// un-greyed or greyed, and, when it is the chosen GPS, the NMEA task's feed
// follows. A slot's repeated state is ignored.
void T_ETHERNET_vHandleNMEA2kNetSourceStatus(BOOLEAN bConnected, U8 u8Col4);
// Frees every entry of lists 0 to 8 and forgets each tab's choice.
void T_ETHERNET_vRemoveAllNetSources();
// Column texts of every entry again, in the language of SLNG.
void T_ETHERNET_vRefreshSourceTexts();

// The model's name of an index 0 to 70; "Unknown" above.
[[nodiscard]] const char* T_ETHERNET_vGetModelFromEnum(U32 u32Model);

// The id this unit's own sources carry (SMAC & 0xFFFFFF), taken at set-up.
void T_ETHERNET_vSetLocalUniqueId(U32 u32Id);

// Makes the entry (of the tab's list) the tab's choice; the user pressing
// the chosen entry clears the choice. TRUE when the choice changed or was
// cleared. Saves the choice, switches the sonar and writes YST1-YST3.
[[nodiscard]] BOOLEAN T_ETHERNET_bSelectNetSource(S32 s32Tab, NETSOURCE_ITEM* pSourceToSelect, BOOLEAN bUserPressed);
// Flips the entry's chosen mark (temperature tabs), un-choosing the others,
// and saves the tab's choice; sonar tabs' ping masks follow. TRUE when the
// entry is in the tab's list.
[[nodiscard]] BOOLEAN T_ETHERNET_bToggleNetSource(S32 s32Tab, NETSOURCE_ITEM* pSourceToSelect);
// Chooses by id (24 bits) and, for other than sonar, third column value:
// the type's tab (temperature: 4 + u32Index). FALSE when not listed.
[[nodiscard]] BOOLEAN T_ETHERNET_bSetNetSource(NET_SOURCE_TYPE eType, U32 u32Index, U32 u32UniqueID, U32 u32Col3);
// Writes the tab's choice to its keys (0xFFFFFFFF with none).
void T_ETHERNET_vSaveNetSource(U8 u8Tab);
// The saved choices of tabs 0 to 8 listed again, greyed until their sources
// are seen, and chosen.
void T_ETHERNET_vRestoreSavedChoices();

// This unit's GPS entry: listed with the external receiver's fix while
// GPSE tells of one (and SMAC is valid), greyed otherwise.
void T_ETHERNET_vSetupLocalGPSSources();
// This unit's 2D and down-looking entries while sonar is on and a transducer
// is detected (SSEN, ITXD, SSTS), greyed otherwise.
void T_ETHERNET_vSetupLocalSonarSources();
// This unit's transducer and auxiliary temperature sensors; forgets which
// temperature tabs took them by default.
void T_ETHERNET_vSetupLocalTempSources();
// Temperature tab u8Index (4 to 7) takes this unit's transducer sensor, or
// its auxiliary sensor when the transducer's went to another tab.
void T_ETHERNET_vSetDefaultTemp(U8 u8Index);
// The temperature tabs in use (ITMC) that have no saved choice take their
// default source.
void T_ETHERNET_vSetDefaultTemps();
// A newly seen source of a kind that SSFB still chooses automatically: this
// unit's own at once, another unit's when its kind's deadline (2 s) passes.
void T_ETHERNET_vHandleNetworkSource(const NETSOURCE_ITEM* pSource);
// One expiry of the source-detection timer (semaphore 268): each kind whose
// deadline passed takes the head of its list; the timer stops when none waits.
void T_ETHERNET_vSourceDetection();
// At the sonar task's start: this unit's sonar switched on for the 2D and
// down-looking tabs whose saved choice (or lack of one) asks for it; the
// local ping mask that results.
void T_ETHERNET_vRestoreSavedSonarSource(U32* pu32ELPM);
// A factory reset: every tab's saved keys that hold a choice hold 0xFFFFFFFF.
void T_ETHERNET_vForgetSavedChoices();

// At the first address readiness: this unit's sources, the saved choices
// restored, this unit's GPS chosen when no GPS choice was saved, and the
// "Network" menu tab registered.
void T_ETHERNET_vSetupNetworkMenus();

// ---- views for the menus and tests (copies taken under mutex 82) ----
[[nodiscard]] U32 T_ETHERNET_u32SourceCount(U8 u8Tab);
// Entry u32Nth (in list order) of a tab; FALSE past the end.
[[nodiscard]] BOOLEAN T_ETHERNET_bSourceAt(U8 u8Tab, U32 u32Nth, NETSOURCE_ITEM* pItem);
[[nodiscard]] BOOLEAN T_ETHERNET_bTabActive(U8 u8Tab);
[[nodiscard]] U8 T_ETHERNET_u8ActiveTab();
void T_ETHERNET_vSetActiveTab(U8 u8Tab);
[[nodiscard]] U32 T_ETHERNET_u32TabType(U8 u8Tab);
// Marks the entry with the id (24 bits) and third column value as the tab's
// choice; FALSE when the tab does not list it.
[[nodiscard]] BOOLEAN T_ETHERNET_bMarkChosen(U8 u8Tab, U32 u32Id, U32 u32Col3Val);
// Sources refused: malformed NMEA 2000 texts, and entries past the bound.
[[nodiscard]] U32 T_ETHERNET_u32SourcesRefused();
// The millisecond clock of the detection deadlines; null restores the real one.
void T_ETHERNET_vSetSourceClock(U32 (*pfnNowMs)());
// TRUE while the source-detection timer runs.
[[nodiscard]] BOOLEAN T_ETHERNET_bSourceDetectionActive();
void T_ETHERNET_vSourcesTestReset();
