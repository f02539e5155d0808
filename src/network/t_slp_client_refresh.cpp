// The directory refresh of the discovery task: one SLP search per tick into
// a new directory, then the items removed and added since the last picture
// turned into the network source lists and navigation sharing, and the new
// directory installed as the global one. Runs on the discovery task's
// thread; the attribute readers are also called by the queries of other
// tasks, on their private copies.
#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/phrases/g_phrases_t_ethernet_source_phrases.h"
#include "network/service.h"
#include "network/t_ethernet.h"
#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/language.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"
#include "sonar_view/s_transducer.h"

namespace {

constexpr PRIORITY MAIL_PRIORITY = 3;
FSMStatesType state = STATE_ALLOCATE_DIRECTORY;
ServiceDirectoryType* pNewServiceDirectory = nullptr;
int serviceIndex = 0;
int count = 0;
SERVICE_HANDLE s_hHandle = nullptr;
std::atomic<U32> s_u32Refreshes{0};
std::atomic<U32> s_u32Dropped{0};

struct MENU_ROW {
  NET_SOURCE_TYPE eType;
  const char* pcService;
  BOOLEAN bAux;
  U32 u32Packed;
  SLP_CLIENT_COLUMN_READER fpColumn3;
  SLP_CLIENT_COLUMN_READER fpColumn4;
};

const MENU_ROW MENU_ROWS[] = {
    {SONAR_SOURCE_2D, "(service=sonar2DStream)", FALSE, 0, T_SLP_CLIENT_vGetSonarTransducerId,
     T_SLP_CLIENT_vGetSonarTransducerFrequencies},
    {SONAR_SOURCE_PK, "(service=sonarPKStream)", FALSE, 0, T_SLP_CLIENT_vGetSonarTransducerId,
     T_SLP_CLIENT_vGetSonarTransducerFrequencies},
    {SONAR_SOURCE_FK, "(service=sonarFKStream)", FALSE, 0, T_SLP_CLIENT_vGetSonarTransducerId,
     T_SLP_CLIENT_vGetSonarTransducerFrequencies},
    {SONAR_SOURCE_ORB, "(service=sonarOrbStream)", FALSE, 0, T_SLP_CLIENT_vGetSonarTransducerId,
     T_SLP_CLIENT_vGetSonarTransducerFrequencies},
    {GPS_SOURCE, "(service=gpsStream)", FALSE, 0, T_SLP_CLIENT_vGetGPSType, T_SLP_CLIENT_vGetGPSFix},
    {GPS_SOURCE, "(service=gpsStream)", TRUE, 1, T_SLP_CLIENT_vGetGPSType, T_SLP_CLIENT_vGetGPSFix},
    {TEMP_SOURCE, "(service=temperatureStream)", FALSE, 0, T_SLP_CLIENT_vGetTemperatureSource, T_SLP_CLIENT_vGetZero},
    {TEMP_SOURCE, "(service=temperatureStream)", TRUE, 1, T_SLP_CLIENT_vGetTemperatureSource, T_SLP_CLIENT_vGetZero},
};

// One service class searched into the new directory, each service's whole
// attribute list asked of the unit that offers it.
void vSearchRow(int nRow) {
  SERVICE_SEARCH_INFO info{0, nullptr};
  if (SERVICE_bSearch(s_hHandle, &info, serviceNamesFull[nRow], nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL)) {
    for (int i = 0; i < info.nCount; ++i) {
      const SERVICE_ENTRY& e = info.ServiceInfoArray[i];
      if (U_SERVICE_DIRECTORY_u32GetNumberOfItems(pNewServiceDirectory) >= SLP_CLIENT_DIRECTORY_ITEMS) {
        s_u32Dropped.fetch_add(1);
        continue;
      }
      char acAddress[INET_ADDRSTRLEN] = "";
      if (e.MsgAddress.MsgAddressType == GMSG_ADDRESS_SOCKET) {
        (void)inet_ntop(AF_INET, &e.MsgAddress.u.Socket.u32Address, acAddress, sizeof acAddress);
      }
      // Asked of that unit alone: a multicast question would wait for every unit.
      (void)SLPAssociateIP(s_hHandle, acAddress);
      char* pcList = nullptr;
      if (SERVICE_bGetAttributes(s_hHandle, &e, "", &pcList) && pcList != nullptr &&
          U_SERVICE_DIRECTORY_bAddElement(pNewServiceDirectory, pcList)) {
        ++count;
      } else {
        (void)SERVICE_bFreeAttribute(pcList);
      }
      (void)SLPAssociateIP(s_hHandle, "");
    }
  }
  (void)SERVICE_bFreeSearchInfo(&info);
}

void vDropNew() {
  U_SERVICE_DIRECTORY_vFree(pNewServiceDirectory);
  pNewServiceDirectory = nullptr;
  state = STATE_ALLOCATE_DIRECTORY;
}

void vReset() {
  vDropNew();
  serviceIndex = 0;
  count = 0;
  s_hHandle = nullptr;
  s_u32Refreshes = 0;
  s_u32Dropped = 0;
}
TEST_RESET(TEST_RESET_LINKS, vReset);

// ---- the lists ----

bool bHolds(const char* pcItem, const char* pcService, const char* pcInstance) {
  return strstr(pcItem, pcService) != nullptr && strstr(pcItem, pcInstance) != nullptr;
}

}  // namespace

void T_SLP_CLIENT_vItemsOf(const ServiceDirectoryType* pDirectory, SLP_CLIENT_ITEMS* pItems) {
  const U32 n = U_SERVICE_DIRECTORY_u32GetNumberOfItems(pDirectory);
  pItems->u32Count = n < SLP_CLIENT_DIRECTORY_ITEMS ? n : SLP_CLIENT_DIRECTORY_ITEMS;
  for (U32 i = 0; i < pItems->u32Count; ++i) pItems->apcItem[i] = U_SERVICE_DIRECTORY_u32GetItem(pDirectory, i);
}

void T_SLP_CLIENT_vItemsDifference(const SLP_CLIENT_ITEMS* pA, const SLP_CLIENT_ITEMS* pB, SLP_CLIENT_ITEMS* pOut) {
  // Both sides sorted by text (indices only), merged to mark A's items found
  // in B; then A walked in its own order.
  U16 au16A[SLP_CLIENT_DIRECTORY_ITEMS], au16B[SLP_CLIENT_DIRECTORY_ITEMS];
  bool abInB[SLP_CLIENT_DIRECTORY_ITEMS] = {};
  for (U16 i = 0; i < pA->u32Count; ++i) au16A[i] = i;
  for (U16 i = 0; i < pB->u32Count; ++i) au16B[i] = i;
  std::sort(au16A, au16A + pA->u32Count,
            [pA](U16 x, U16 y) { return strcmp(pA->apcItem[x], pA->apcItem[y]) < 0; });
  std::sort(au16B, au16B + pB->u32Count,
            [pB](U16 x, U16 y) { return strcmp(pB->apcItem[x], pB->apcItem[y]) < 0; });
  for (U32 i = 0, j = 0; i < pA->u32Count && j < pB->u32Count;) {
    const int n = strcmp(pA->apcItem[au16A[i]], pB->apcItem[au16B[j]]);
    if (n < 0) {
      ++i;
    } else if (n > 0) {
      ++j;
    } else {
      abInB[au16A[i++]] = true;  // B's item stays: an equal one later in A matches it too
    }
  }
  pOut->u32Count = 0;
  for (U32 i = 0; i < pA->u32Count; ++i) {
    if (!abInB[i]) pOut->apcItem[pOut->u32Count++] = pA->apcItem[i];
  }
}

void T_SLP_CLIENT_vUpdateGenericMenu(NET_SOURCE_TYPE sourceType, const SLP_CLIENT_ITEMS* pItems, BOOLEAN bAddItems,
                                     const char* serviceValue, const char* instanceValue, U32 packedMacValue,
                                     SLP_CLIENT_COLUMN_READER fpGetColumn3Value,
                                     SLP_CLIENT_COLUMN_READER fpGetColumn4Value) {
  for (U32 i = 0; i < pItems->u32Count; ++i) {
    const char* pcItem = pItems->apcItem[i];
    if (!bHolds(pcItem, serviceValue, instanceValue)) continue;
    char acName[ETH_NAME_LENGTH + 1];
    if (!T_SLP_CLIENT_bAttributeText(pcItem, "unitname", acName, sizeof acName)) {
      log_me("T_SLP_CLIENT_vUpdateGenericMenu: SERVICE_bParseAttribute unitname failed!\n");
      (void)snprintf(acName, sizeof acName, "%s", LANGUAGE_pcText(T_ETHERNET_SOURCE_PHRASES::PHRASE_SOURCE_UNKNOWN_MODEL));
    }
    U32 u32Model = 0;
    if (!T_SLP_CLIENT_bAttributeU32(pcItem, "unitmodel", &u32Model)) {
      log_me("T_SLP_CLIENT_vUpdateGenericMenu: SERVICE_bParseAttribute unitmodel failed!\n");
      u32Model = 0;
    }
    U32 u32Mac = 0;
    if (!T_SLP_CLIENT_bAttributeMac(pcItem, &u32Mac)) {
      log_me("T_SLP_CLIENT_vUpdateGenericMenu: SERVICE_bParseAttribute macaddress failed!\n");
      u32Mac = 0;
    }
    const U32 u32Id = packedMacValue << 24 | u32Mac;
    const U32 u32Col3 = fpGetColumn3Value(pcItem);
    const U32 u32Col4 = fpGetColumn4Value(pcItem);
    log_me("T_SLP_CLIENT_vUpdateGenericMenu: bAddItems = %d sourceType= %d name = %s modelId = %d "
           "fpGetColumn3Value(item) = %d fpGetColumn4Value(item) = %d mac = %d\n",
           bAddItems, sourceType, acName, u32Model, u32Col3, u32Col4, u32Mac);
    NET_SOURCE_TYPE eType = sourceType;
    if (eType == SONAR_SOURCE_FK && u32Col3 == 2) {
      log_me(bAddItems ? "T_SLP_CLIENT_vUpdateGenericMenu: Before Add - FK SOURCE and QUAD - Changing the SOURCE to PK \n"
                       : "T_SLP_CLIENT_vUpdateGenericMenu: Before Delete - FK SOURCE and QUAD - Changing the SOURCE to "
                         "PK \n");
      eType = SONAR_SOURCE_PK;
    }
    const bool bSonar = sourceType <= SONAR_SOURCE_ORB;
    if (bAddItems) {
      if (bSonar && (u32Col4 == 0 || u32Model == SLP_CLIENT_MODEL_WITHOUT_SONAR)) {
        log_me("T_SLP_CLIENT_vUpdateGenericMenu: source type %d not added\n", sourceType);
        continue;
      }
      T_ETHERNET_vAddNetSource(acName, u32Model, u32Col3, u32Col4, u32Id, eType, FALSE);
    } else if (u32Model != SLP_CLIENT_MODEL_WITHOUT_SONAR) {
      T_ETHERNET_vDeleteNetSource(u32Id, u32Col3, eType);
    }
  }
}

void T_SLP_CLIENT_vUpdateMenuItems(const SLP_CLIENT_ITEMS* pItems, BOOLEAN bAddItems) {
  for (const MENU_ROW& r : MENU_ROWS) {
    T_SLP_CLIENT_vUpdateGenericMenu(r.eType, pItems, bAddItems, r.pcService, T_SLP_CLIENT_pcInstanceTerm(r.bAux),
                                    r.u32Packed, r.fpColumn3, r.fpColumn4);
  }
  T_SLP_CLIENT_vUpdateNavigationSharing(pItems, bAddItems);
}

void T_SLP_CLIENT_vUpdateMenus(ServiceDirectoryType* directory, BOOLEAN bAddItems) {
  static SLP_CLIENT_ITEMS s_Items;  // the discovery task's thread only
  T_SLP_CLIENT_vItemsOf(directory, &s_Items);
  T_SLP_CLIENT_vUpdateMenuItems(&s_Items, bAddItems);
}

void T_SLP_CLIENT_vUpdateNavigationSharing(const SLP_CLIENT_ITEMS* pItems, BOOLEAN bAddItems) {
  BOOLEAN bSend = FALSE, bSendValid = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_SEND, &bSend, &bSendValid) || !bSendValid || !bSend) return;
  U32 u32Smac = 0;
  BOOLEAN bValid = FALSE;
  const BOOLEAN bSmac = H_DATABASE_bFetchU32(KEY_SMAC, &u32Smac, &bValid) && bValid;
  for (U32 i = 0; i < pItems->u32Count; ++i) {
    const char* pcItem = pItems->apcItem[i];
    if (!bHolds(pcItem, "(service=navigation)", T_SLP_CLIENT_pcInstanceTerm(FALSE))) continue;
    U32 u32Mac = 0, u32Address = 0, u32Port = 0;
    if (!T_SLP_CLIENT_bAttributeMac(pcItem, &u32Mac)) {
      log_me("T_SLP_CLIENT_vUpdateGenericMenu: SERVICE_bParseAttribute macaddress failed!\n");
      u32Mac = 0;
    }
    if (u32Mac == (bSmac ? (u32Smac & 0xFFFFFF) : 0)) continue;  // this unit's own
    if (!T_SLP_CLIENT_bAttributeAddress(pcItem, "address", &u32Address) || !T_SLP_CLIENT_bAttributePort(pcItem, &u32Port)) {
      continue;
    }
    auto* pMsg =
        static_cast<NETWORK_REGISTER_4DATA_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(NETWORK_REGISTER_4DATA_MESSAGE)));
    memset(pMsg, 0, sizeof *pMsg);
    pMsg->header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
    pMsg->bRegister = bAddItems && T_ETHERNET_bIsAddressReady() ? TRUE : FALSE;
    pMsg->ip = u32Address;
    pMsg->port = u32Port;
    (void)L_MBOX_Send(M_NAV, pMsg, MAIL_PRIORITY, 0);
  }
}

// ---- the refresh ----

void T_SLP_CLIENT_vSetRefreshHandle(SERVICE_HANDLE hServiceHandle) { s_hHandle = hServiceHandle; }

U32 T_SLP_CLIENT_u32RefreshesDone() { return s_u32Refreshes.load(); }
U32 T_SLP_CLIENT_u32ItemsDropped() { return s_u32Dropped.load(); }

void T_SLP_CLIENT_vFinishRefresh(ServiceDirectoryType* pNewDirectory) {
  s_u32Refreshes.fetch_add(1);
  if (U_SERVICE_DIRECTORY_u32GetNumberOfItems(pNewDirectory) == 0) {
    log_me("T_SLP_CLIENT_updateServicesFSM: no services found.\n");
    U_SERVICE_DIRECTORY_vFree(pNewDirectory);
    return;
  }
  // Only this task replaces the global directory, so the old one stays whole
  // here after its lock is given back. The lists are updated without that
  // lock held: their lock (82) is taken before the ping task's by the menus,
  // and the ping task reads the directory under its own, so holding the
  // directory's here would close a circle of three tasks.
  ServiceDirectoryType* pOld = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(pOld);
  if (pOld == nullptr) {
    T_SLP_CLIENT_vUpdateMenus(pNewDirectory, TRUE);
    (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(pNewDirectory);
    return;
  }
  // The differences borrow the two directories' items: nothing is copied.
  static SLP_CLIENT_ITEMS s_Old, s_New, s_Changed;  // the discovery task's thread only
  T_SLP_CLIENT_vItemsOf(pOld, &s_Old);
  T_SLP_CLIENT_vItemsOf(pNewDirectory, &s_New);
  T_SLP_CLIENT_vItemsDifference(&s_Old, &s_New, &s_Changed);
  T_SLP_CLIENT_vUpdateMenuItems(&s_Changed, FALSE);
  T_SLP_CLIENT_vItemsDifference(&s_New, &s_Old, &s_Changed);
  T_SLP_CLIENT_vUpdateMenuItems(&s_Changed, TRUE);
  // Swapped under the directory's lock: no reader sees the old one freed.
  (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(pNewDirectory);
}

void T_SLP_CLIENT_updateServicesFSM(BOOLEAN bReset) {
  if (bReset) {
    vDropNew();
    return;
  }
  if (state == STATE_ALLOCATE_DIRECTORY) {
    pNewServiceDirectory = U_SERVICE_DIRECTORY_pNew();
    if (pNewServiceDirectory == nullptr) {
      log_me("T_SLP_CLIENT_updateServicesFSM: U_SERVICE_DIRECTORY_pNew failed!\n");
      return;
    }
    count = 0;
    serviceIndex = 0;
    state = STATE_SEARCH;
  }
  if (state == STATE_SEARCH) {
    vSearchRow(serviceIndex);
    if (serviceIndex == static_cast<int>(SLP_CLIENT_SERVICES) - 1) state = STATE_FINISH;
    ++serviceIndex;
    return;
  }
  ServiceDirectoryType* p = pNewServiceDirectory;
  pNewServiceDirectory = nullptr;
  state = STATE_ALLOCATE_DIRECTORY;
  T_SLP_CLIENT_vFinishRefresh(p);
}
