// Chart info task; see the header.
//
// Design: one thread (CHARTINFOTASK) that waits only on its mailbox
// semaphore 57 and then drains mailbox 33, one message at a time in the order
// of their priority, freeing each after it is handled. Senders never wait: a
// request's result shows on the screen (the cursor moves, the info page fills,
// a note or a bad click), not in an answer. Every chart read runs with the
// calling task's read-error buffer armed; a read error unwinds to the guard,
// which gives back the page, AIS, navigation and photo locks the unwound
// frames still held. The guarded bodies keep plain data only.
#include "chart/t_chart_infotask.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "chart/t_chart_infopage.h"
#include "chart/t_chart_pinfo.h"
#include "chart/t_chart_readb.h"
#include "chartlib/nv_conv.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_chart_info_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "nav/u_datum.h"
#include "navdb/t_nav_twr_find.h"
#include "navscreens/t_nav_ais_list.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/runtime_error.h"

namespace {

using namespace T_CHART_INFO_PHRASES;

constexpr PRIORITY MESSAGE_PRIORITY = 3;
constexpr U32 CLOSE_PRIORITY = 14;
constexpr S64 MAX_X = 20038300;
constexpr S64 EARTH_X = 40076600;
constexpr S64 MAX_Y = 15433198;

S32 s32WrapX(S64 x) {
  if (x > MAX_X) x -= EARTH_X;
  if (x < -MAX_X) x += EARTH_X;
  return static_cast<S32>(x);
}

// The offsets (east, north); both 0 when either cannot be read.
void vChartOffset(S32* ps32East, S32* ps32North) {
  if (!H_KEY_bRead(KEY_SCON, ps32East) || !H_KEY_bRead(KEY_SCOT, ps32North)) {
    *ps32East = 0;
    *ps32North = 0;
  }
}

void vClickGood() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void vClickBad() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

// ---- senders ----

template <typename T>
T* pNewMessage(CMD_ID eCmd) {
  auto* p = static_cast<T*>(H_MEMORY_pvCalloc(1, sizeof(T)));
  p->header.Cmd = eCmd;
  return p;
}

void vPost(void* pMsg) { (void)L_MBOX_Send(M_CHART_INFO, pMsg, MESSAGE_PRIORITY, 0); }

void vSendRequest(const POINT* pptMM, const POSITION* ppos, INFO_REQUEST_TYPE eType, BOOLEAN bIsPortPos) {
  if (pptMM == nullptr || ppos == nullptr) return;
  auto* p = pNewMessage<MSG_CHART_INFO_REQUEST>(CMD_ID_CHART_INFO_REQUEST);
  p->ptMM = *pptMM;
  p->pos = *ppos;
  p->request_type = eType;
  p->bIsPortPos = bIsPortPos;
  vPost(p);
}

void vSendChartInfoMenu(INFO_MENU_SELECTION e) {
  auto* p = pNewMessage<MSG_CHART_INFO_MENU>(CMD_ID_CHART_INFO_MENU);
  p->selection = e;
  vPost(p);
}

void vSendPortInfoMenu(PORT_INFO_MENU_SELECTION e) {
  auto* p = pNewMessage<MSG_PORT_INFO_MENU>(CMD_ID_PORT_INFO_MENU);
  p->selection = e;
  vPost(p);
}

// ---- menus ----

struct MENU_ITEM {
  MENU_NAME pName;
  MENU_PRIORITY ePriority;
  MENU_FUNCTION pfAction;
};
const MENU_ITEM s_aChartInfoItems[] = {
    {&NAV_TEXT::Nearest_Port, MENU_NEAREST_PORT, T_CHART_INFO_vChartInfoNearestPort},
    {&NAV_TEXT::Nearest_Tide_Station, MENU_NEAREST_TIDE, T_CHART_INFO_vChartInfoNearestTide},
    {&NAV_TEXT::Nearest_Current_Station, MENU_NEAREST_CURRENT, T_CHART_INFO_vChartInfoNearestCurrent},
};
const MENU_ITEM s_aPortInfoItems[] = {
    {&Port_Information, MENU_PORT_INFO_INFO, T_CHART_INFO_vPortInfoInfo},
    {&Pilot_Book, MENU_PORT_INFO_PILOT, T_CHART_INFO_vPortInfoPilotBook},
    {&Panoramic_Photo, MENU_PORT_INFO_PHOTO, T_CHART_INFO_vPortInfoPanoramicPhoto},
};

void vRegisterInfoMenu(MENU_NAME pMenu, std::span<const MENU_ITEM> items) {
  (void)U_MENU_bRegisterInfoMenu(pMenu);
  for (const MENU_ITEM& i : items) {
    (void)U_MENU_bRegisterInfoActionMenu(i.pName, pMenu, i.ePriority, i.pfAction, FALSE, M_BASIC);
  }
}

// The "Port Info" items offered at a port; the menu task reads the list
// after the call, so it stays here. One list per task that runs the action.
std::array<std::array<MENU_NAME, 3>, 2> s_aapAvailableInfo{};

const MENU_NAME* pAvailableInfo(BOOLEAN bPilotBook, BOOLEAN bPhoto, U8* pu8Count) {
  std::array<MENU_NAME, 3>& a = s_aapAvailableInfo[L_TASK_GetMyID() == CHARTINFOTASK ? 0 : 1];
  U8 n = 0;
  a[n++] = &Port_Information;
  if (bPilotBook) a[n++] = &Pilot_Book;
  if (bPhoto) a[n++] = &Panoramic_Photo;
  *pu8Count = n;
  return a.data();
}

// ---- the nearest search ----

struct SEARCH_CALL {
  INFO_MENU_SELECTION eSelection;
  POINT ptBoat;  // with the chart offset
  BOOLEAN bFound;
};

SITE_QUALIFIER eQualifierOf(INFO_MENU_SELECTION e) {
  switch (e) {
    case INFO_MENU_NEAREST_PORT: return PORT;
    case INFO_MENU_NEAREST_TIDE: return TIDE_STATION;
    case INFO_MENU_NEAREST_CURRENT: return CURRENT_STATION;
    default: return GENERIC_SITE;
  }
}

// The nearest site of the qualifier in one table: FALSE when any step fails.
BOOLEAN bNearestInTable(BPTABLE* pTable, SITE_QUALIFIER eQualifier, const POINT& ptBoat, POINT* pptSite,
                        double* pdNM) {
  if (bp_SetSiteFilters(pTable, eQualifier, ALL_SITES, nullptr) != NV_OK) return FALSE;
  BP_PORTCODES codes{};
  if (bp_GetClosestPortCodes(pTable, ptBoat.x, ptBoat.y, &codes, 1) != NV_OK || codes.nCount != 1) return FALSE;
  if (NV_bIsError(bp_GetPortCoord(pTable, codes.anCodes[0], pptSite))) return FALSE;
  return T_NAV_INFO_bDistanceNM(ptBoat, *pptSite, pdNM);
}

// Writes the cursor keys for a station (no chart offset) and updates its
// distance and bearing from the boat; the degrees written go to *ppos.
void vMoveCursorTo(const POINT& ptStation, const POINT& ptBoat, POSITION* ppos) {
  T_NAV_vMakeCursorActive();
  float fHeading = 0.0f;
  if (H_KEY_bRead(KEY_IHDG, &fHeading)) {
    (void)H_DATABASE_bUpdateEverythingFloat(KEY_ICHD.id, fHeading, P_NORMAL, D_HEADING, nullptr, DB_NEVER_TIMES_OUT);
  }
  (void)H_DATABASE_bUpdateEverythingS32(KEY_ICLT.id, ptStation.y, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                        DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_ICLN.id, ptStation.x, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                        DB_NEVER_TIMES_OUT);
  POSITION pos{};
  (void)nv_MeterToDegr(&ptStation, &pos);
  U32 u32Datum = 0;
  if (H_KEY_bRead(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(pos.lat, pos.lon, &pos.lat, &pos.lon, static_cast<DATUM_PLANE>(u32Datum));
  }
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_ICTD.id, static_cast<float>(pos.lat), P_NORMAL, D_POSITION_LAT,
                                          nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_ICND.id, static_cast<float>(pos.lon), P_NORMAL, D_POSITION_LON,
                                          nullptr, DB_NEVER_TIMES_OUT);
  T_NAV_vUpdateCursorDistAndBearing(&ptBoat, &ptStation);
  *ppos = pos;
}

void vSearchBody(void* pv) {
  auto* pCall = static_cast<SEARCH_CALL*>(pv);
  vClickGood();
  if (pCall->eSelection == INFO_MENU_NEAREST_VESSEL) {
    pCall->bFound = T_CHART_INFO_bHandleAisInfoMenu(&pCall->ptBoat);
    return;
  }
  const SITE_QUALIFIER eQualifier = eQualifierOf(pCall->eSelection);
  if (pCall->eSelection != INFO_MENU_NEAREST_PORT) T_NAV_INFO_vSetup(FALSE, TRUE);
  const T_NAV_INFO_PORT_TABLES t = T_NAV_INFO_sPortTables();
  double dBest = std::numeric_limits<double>::infinity();
  POINT ptBest{};
  for (BPTABLE* pTable : t.apFirst) {
    POINT ptSite{};
    double dNM = 0.0;
    // Strictly nearer only: on a tie the lower slot keeps the station.
    if (pTable != nullptr && bNearestInTable(pTable, eQualifier, pCall->ptBoat, &ptSite, &dNM) && dNM < dBest) {
      dBest = dNM;
      ptBest = ptSite;
      pCall->bFound = TRUE;
    }
  }
  if (!pCall->bFound) return;
  POINT ptBoat = pCall->ptBoat;
  T_CHART_INFO_vRemoveChartOffset(&ptBest);
  T_CHART_INFO_vRemoveChartOffset(&ptBoat);
  POSITION pos{};
  vMoveCursorTo(ptBest, ptBoat, &pos);
  if (pCall->eSelection == INFO_MENU_NEAREST_PORT) {
    T_CHART_INFO_vHandlePortInfoMenu(&ptBest, &pos);
  } else {
    T_CHART_INFO_vRequest(&ptBest, &pos);
  }
}

const PHRASE* pNoteOf(INFO_MENU_SELECTION e) {
  switch (e) {
    case INFO_MENU_NEAREST_TIDE: return &No_Tide_Station_Info;
    case INFO_MENU_NEAREST_CURRENT: return &No_Current_Station_Info;
    case INFO_MENU_NEAREST_VESSEL: return &No_Target_Vessel_Info;
    default: return &No_Port_Info;
  }
}

// ---- the INFO action ----

struct PORT_INFO_CALL {
  POINT ptCaller;      // without the offset
  POSITION posCaller;
  POINT ptMM;          // with the offset
  POSITION pos;
};

void vPortInfoBody(void* pv) {
  auto* pCall = static_cast<PORT_INFO_CALL*>(pv);
  POINT ptPort{};
  int nCode = 0;
  MAPCONTEXT2 map{};
  FEATURECONTEXT2 feature{};
  RESOURCECONTEXT2* pResources = nullptr;
  if (T_NAV_INFO_bGetPortAtCursor(&pCall->ptMM, &ptPort, &nCode)) {
    const BOOLEAN bPilotBook = T_NAV_INFO_bPortHasPilotBookEntry(&ptPort, nullptr, 0, nullptr, 0, nullptr);
    const BOOLEAN bPhoto = T_NAV_INFO_bSearchForPhoto(&ptPort, &map, &feature, &pResources, TRUE);
    if (bPilotBook || bPhoto) {
      log_me("bPhotoAvailable");
      U8 u8Items = 0;
      const MENU_NAME* apItems = pAvailableInfo(bPilotBook, bPhoto, &u8Items);
      U_MENU_ActivateInfoMenu(&Port_Info, apItems, u8Items);
      return;
    }
  } else if (T_NAV_INFO_bSearchForPhoto(&pCall->ptMM, &map, &feature, &pResources, FALSE)) {
    T_NAV_INFO_vSetup(TRUE, TRUE);
    T_CHART_INFO_vRequestPanoramicPhoto(&pCall->ptMM, &pCall->pos, FALSE);
    return;
  }
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_CHART_INFO_vRequest(&pCall->ptCaller, &pCall->posCaller);
}

// ---- the port-info selection ----

struct PORT_SELECTION_CALL {
  PORT_INFO_MENU_SELECTION eSelection;
};

void vPortSelectionBody(void* pv) {
  const auto* pCall = static_cast<const PORT_SELECTION_CALL*>(pv);
  POINT ptCursor{};
  if (!H_KEY_bRead(KEY_ICLT, &ptCursor.y) || !H_KEY_bRead(KEY_ICLN, &ptCursor.x)) return;
  POINT ptMM = ptCursor;
  T_CHART_INFO_vApplyChartOffset(&ptMM);
  vClickGood();
  POINT ptPort{};
  int nCode = 0;
  switch (pCall->eSelection) {
    case PORT_INFO_MENU_INFO: {
      float fLat = 0.0f, fLon = 0.0f;
      if (H_KEY_bRead(KEY_ICTD, &fLat) && H_KEY_bRead(KEY_ICND, &fLon)) {
        const POSITION pos{fLat, fLon};
        T_NAV_INFO_vSetup(FALSE, TRUE);
        T_CHART_INFO_vRequest(&ptCursor, &pos);
      }
      break;
    }
    case PORT_INFO_MENU_PILOT_BOOK:
    case PORT_INFO_MENU_PANORAMIC_PHOTO:
      if (T_NAV_INFO_bGetPortAtCursor(&ptMM, &ptPort, &nCode)) {
        POSITION pos{};
        (void)nv_MeterToDegr(&ptPort, &pos);
        if (pCall->eSelection == PORT_INFO_MENU_PILOT_BOOK) {
          T_CHART_INFO_vRequestPilotBook(&ptPort, &pos);
        } else {
          T_NAV_INFO_vSetup(TRUE, TRUE);
          T_CHART_INFO_vRequestPanoramicPhoto(&ptPort, &pos, TRUE);
        }
      }
      break;
  }
}

// ---- the AIS search ----

struct AIS_CALL {
  POINT ptMM;
  void (*pfOpen)(const ais_DeviceInfo*);
  BOOLEAN bFound;
};

void vAisBody(void* pv) {
  auto* pCall = static_cast<AIS_CALL*>(pv);
  // Locked by hand: a read error unwinds past this frame and the guard
  // gives the lock back.
  L_MUTEX_LockWait(RES_AIS_DATA);
  ais_DeviceInfo* pTarget = nullptr;
  if (T_NAV_bFindNearbyAisTarget(&pCall->ptMM, 0.0f, &pTarget) && pTarget != nullptr) {
    pCall->pfOpen(pTarget);
    pCall->bFound = TRUE;
  }
  (void)L_MUTEX_Unlock(RES_AIS_DATA);
}

}  // namespace

// ---- the chart offset ----

void T_CHART_INFO_vApplyChartOffset(POINT* pptMM) {
  S32 s32East = 0, s32North = 0;
  vChartOffset(&s32East, &s32North);
  pptMM->x = s32WrapX(S64{pptMM->x} + s32East);
  pptMM->y = static_cast<S32>(std::clamp<S64>(S64{pptMM->y} + s32North, -MAX_Y, MAX_Y));
}

void T_CHART_INFO_vRemoveChartOffset(POINT* pptMM) {
  S32 s32East = 0, s32North = 0;
  vChartOffset(&s32East, &s32North);
  pptMM->x = s32WrapX(S64{pptMM->x} - s32East);
  pptMM->y = static_cast<S32>(S64{pptMM->y} - s32North);
}

// ---- senders ----

void T_CHART_INFO_vRequest(const POINT* pptMM, const POSITION* ppos) {
  vSendRequest(pptMM, ppos, INFO_REQUEST_INFO, FALSE);
}
void T_CHART_INFO_vRequestPilotBook(const POINT* pptMM, const POSITION* ppos) {
  vSendRequest(pptMM, ppos, INFO_REQUEST_PILOT_BOOK, FALSE);
}
void T_CHART_INFO_vRequestPanoramicPhoto(const POINT* pptMM, const POSITION* ppos, BOOLEAN bIsPortPos) {
  vSendRequest(pptMM, ppos, INFO_REQUEST_PANORAMIC_PHOTO, bIsPortPos);
}
void T_CHART_INFO_vChartInfoNearestPort() { vSendChartInfoMenu(INFO_MENU_NEAREST_PORT); }
void T_CHART_INFO_vChartInfoNearestTide() { vSendChartInfoMenu(INFO_MENU_NEAREST_TIDE); }
void T_CHART_INFO_vChartInfoNearestCurrent() { vSendChartInfoMenu(INFO_MENU_NEAREST_CURRENT); }
void T_CHART_INFO_vChartInfoNearestTargetVessel() { vSendChartInfoMenu(INFO_MENU_NEAREST_VESSEL); }
void T_CHART_INFO_vPortInfoInfo() { vSendPortInfoMenu(PORT_INFO_MENU_INFO); }
void T_CHART_INFO_vPortInfoPilotBook() { vSendPortInfoMenu(PORT_INFO_MENU_PILOT_BOOK); }
void T_CHART_INFO_vPortInfoPanoramicPhoto() { vSendPortInfoMenu(PORT_INFO_MENU_PANORAMIC_PHOTO); }

void T_CHART_INFO_vAddNearestTargetVessel() {
  (void)U_MENU_bRegisterInfoActionMenu(&NAV_TEXT::Nearest_Target_Vessel, &NAV_TEXT::Chart_Info, MENU_NEAREST_VESSEL,
                                       T_CHART_INFO_vChartInfoNearestTargetVessel, FALSE, M_BASIC);
}

// ---- handlers ----

void T_CHART_INFO_vHandleChartInfoMenuSelection(const MSG_CHART_INFO_MENU* pMsg) {
  SEARCH_CALL call{static_cast<INFO_MENU_SELECTION>(pMsg->selection), {}, FALSE};
  if (!H_KEY_bRead(KEY_ILAT, &call.ptBoat.y) || !H_KEY_bRead(KEY_ILON, &call.ptBoat.x)) {
    T_NAV_vSetNavUIError(&Fix_Required);
    vClickBad();
    return;
  }
  T_CHART_INFO_vApplyChartOffset(&call.ptBoat);
  const BOOLEAN bRead = T_NAV_INFO_bGuardedRead(vSearchBody, &call);
  if (bRead && call.bFound) return;
  // Nothing found, or a read error that left a page it had opened: the
  // page goes, so no empty page keeps its notice.
  if (call.eSelection != INFO_MENU_NEAREST_VESSEL) T_NAV_INFO_vReset(CLOSE_PRIORITY);
  T_NAV_vSetNavUINote(pNoteOf(call.eSelection), nullptr, FALSE);
  vClickBad();
}

void T_CHART_INFO_vHandlePortInfoMenu(const POINT* pptMM, const POSITION* ppos) {
  if (pptMM == nullptr || ppos == nullptr) return;
  PORT_INFO_CALL call{*pptMM, *ppos, *pptMM, {}};
  T_CHART_INFO_vApplyChartOffset(&call.ptMM);
  (void)nv_MeterToDegr(&call.ptMM, &call.pos);
  (void)T_NAV_INFO_bGuardedRead(vPortInfoBody, &call);
}

void T_CHART_INFO_vHandlePortInfoMenuSelection(const MSG_PORT_INFO_MENU* pMsg) {
  PORT_SELECTION_CALL call{static_cast<PORT_INFO_MENU_SELECTION>(pMsg->selection)};
  (void)T_NAV_INFO_bGuardedRead(vPortSelectionBody, &call);
}

BOOLEAN T_CHART_INFO_bFindAisTarget(const POINT* ptMM, void (*pfOpen)(const ais_DeviceInfo*)) {
  BOOLEAN bShown = FALSE;
  if (ptMM == nullptr || pfOpen == nullptr || !H_KEY_bRead(KEY_SAIS, &bShown) || !bShown) return FALSE;
  AIS_CALL call{*ptMM, pfOpen, FALSE};
  return T_NAV_INFO_bGuardedRead(vAisBody, &call) && call.bFound ? TRUE : FALSE;
}

BOOLEAN T_CHART_INFO_bHandleAisInfoMenu(const POINT* ptMM) {
  return T_CHART_INFO_bFindAisTarget(ptMM, T_NAV_vCursorToAisPoint);
}

void T_CHART_INFO_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_NEW_DATA:
      if (reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg)->FourCharId == KEY_SPAL.id) T_NAV_INFO_vRedrawGraph();
      break;
    case CMD_ID_RUN_SYSTEM:
      vRegisterInfoMenu(&NAV_TEXT::Chart_Info, s_aChartInfoItems);
      vRegisterInfoMenu(&Port_Info, s_aPortInfoItems);
      break;
    case CMD_ID_CHART_INFO_MENU:
      T_CHART_INFO_vHandleChartInfoMenuSelection(reinterpret_cast<const MSG_CHART_INFO_MENU*>(pMsg));
      break;
    case CMD_ID_CHART_INFO_REQUEST: {
      auto* p = reinterpret_cast<MSG_CHART_INFO_REQUEST*>(pMsg);
      if (p->request_type == INFO_REQUEST_PILOT_BOOK) {
        T_NAV_INFO_vOpenPilotBook(&p->ptMM, &p->pos);
      } else if (p->request_type == INFO_REQUEST_PANORAMIC_PHOTO) {
        T_NAV_INFO_vOpenPanoramicPhoto(&p->ptMM, &p->pos, p->bIsPortPos);
      } else {
        T_NAV_INFO_vFill(&p->ptMM, &p->pos);
      }
      break;
    }
    case CMD_ID_PORT_INFO_MENU:
      T_CHART_INFO_vHandlePortInfoMenuSelection(reinterpret_cast<const MSG_PORT_INFO_MENU*>(pMsg));
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void T_CHART_INFO_vStart() {
  if (L_MBOX_GetSema(M_CHART_INFO) == 0) (void)L_MBOX_DefineSema(M_CHART_INFO, SEMA_MBOX_CHART_INFO);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TCIN.id, M_CHART_INFO, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error("t_chart_infotask", __LINE__, "Somebody else registered the Chart Info Task Mailbox");
    U_RESET_vReset();
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SPAL.id, M_CHART_INFO, TRUE, FALSE, FALSE);
}

void T_CHART_INFO_vMain() {
  T_CHART_INFO_vStart();
  for (;;) {
    if (L_SEMA_Wait(SEMA_MBOX_CHART_INFO) < 0 && L_TASK_bMyEndRequested()) break;
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_CHART_INFO))) T_CHART_INFO_vHandleMessage(pMsg);
  }
}
