// libFuzzer target for the NMEA service's GMSG handlers, as the NMEA task
// runs them: each input is a run of messages, each one byte that picks the
// message (a subscription request, a forwarded sentence, a status, the two
// detail wishes, a lost connection), one that picks the sender among a few
// units (one of them the server this unit may use), a length, and that many
// body bytes, decoded with the message's descriptor as the GMSG layer does.
// Now and then the unit starts or stops using the server, and a sentence is
// forwarded to the subscribers. Nothing may read outside the input or its
// buffers, the destination list keeps its bound, and a forwarded sentence
// reaches the task only from the server in use.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "generated/g_mailboxes.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_net.h"
#include "instruments/t_nmea_supervise.h"
#include "network/u_networkdest.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 SERVER = 0x0102000A;  // 10.0.2.1
constexpr U32 s_au32Senders[] = {SERVER, 0x0202000A, 0x0302000A, 0x0402000A};

void vNoPause(TICKS) {}

bool bInit() {
  opt_nolog = TRUE;
  T_NMEA_vSetPauseHook(vNoPause);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_NMEA_vResetState();
  T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
  (void)H_DATABASE_bUpdateEverythingS32(MAKE_FCID("SDTM"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  for (GPS_SOURCE_ID e : {ID_EXTERNAL_GPS, ID_NETWORK_GPS, ID_EXTERNAL_AIS}) (void)T_NMEA_pInitPortInfo(e);
  T_NMEA_vCreateNetworkState();
  return true;
}

// What the task's mailbox holds: forwarded sentences are parsed as the task
// parses them, and must come only while a server is in use. The reports to
// the service directory are taken as its task would.
void vDrainMailboxes() {
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NMEA))) {
    if (p->Cmd == CMD_ID_NETWORK_NMEA_MESSAGE) {
      if (!T_NMEA_bUsingNetworkServer()) abort();
      T_NMEA_vOnNetworkSentence(reinterpret_cast<NMEA_NETWORK_MESSAGE*>(p));
    }
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_SLPCLIENT))) H_MEMORY_vDumpMail(&p->msghdr);
}

void vCheckDestinations() {
  U32 u32Index = 0, u32UserData = 0, u32Count = 0;
  while (U_NETWORKDEST_gapNext(T_NMEA_pvNetworkDestinations(), &u32Index, &u32UserData) != nullptr) {
    if (++u32Count > NETWORK_DESTINATIONS_MAX || u32UserData >= NETWORK_DESTINATIONS_MAX) abort();
  }
  if (T_NMEA_sNetStats().u32Subscribers != u32Count) abort();
}

// One message of the input through its handler, its body decoded from an
// exactly sized copy so that any read past it is caught.
void vMessage(U8 u8Kind, U32 u32From, const U8* pu8Body, size_t nBody) {
  struct ROW {
    GMSG_HANDLER_FP pfHandler;
    const G_DATA_TYPE* pType;
  };
  const ROW aRows[] = {{T_NMEA_bHandleNewDataRequest, &DT_NMEA_REQUEST_DATA},
                       {T_NMEA_bHandleDataRecieve, &DT_DATASTR},
                       {T_NMEA_bHandleStatus, &DT_GMSG_STATUS},
                       {T_NMEA_bHandleDiagGPSData, &DT_DATASTR},
                       {T_NMEA_bHandleChartGPSData, &DT_DATASTR}};
  GMSG_INFO info{};
  GMSG_vMakeSocketAddress(&info.Header.SrcAddress, u32From, (u8Kind & 0x80) != 0 ? 50561 : NMEA_SERVICE_PORT);
  const size_t nRow = u8Kind % (std::size(aRows) + 1);
  if (nRow == std::size(aRows)) {
    MSG_GMSG_DISCONNECT m{};
    m.Generic.Cmd = CMD_ID_GMSG_DISCONNECT;
    m.Address = info.Header.SrcAddress;
    (void)T_NMEA_bHandlePeerDisconnect(&m, (u8Kind & 0x40) != 0 ? TRUE : FALSE);
    return;
  }
  U8* pu8 = new U8[nBody != 0 ? nBody : 1];
  std::memcpy(pu8, pu8Body, nBody);
  void* pv = nullptr;
  int nRemaining = static_cast<int>(nBody), nSize = 0;
  const G_DATA_TYPE* pType = aRows[nRow].pType;
  if (pType->pfDeserialize(&pv, pu8, &nRemaining, &nSize, pType) >= 0 && pv != nullptr) {
    info.pStructMsg = pv;
    (void)aRows[nRow].pfHandler(M_NMEA, &info, nullptr, nullptr);
    (void)pType->pfDeallocate(pv, TRUE, pType);
  }
  delete[] pu8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_bInit = bInit();
  (void)s_bInit;
  size_t i = 0;
  while (i + 3 <= size) {
    const U8 u8Kind = data[i], u8From = data[i + 1];
    const size_t nBody = std::min<size_t>(data[i + 2], size - i - 3);
    const U32 u32From = s_au32Senders[u8From % std::size(s_au32Senders)];
    if ((u8From & 0xF0) == 0x50) {
      // The service directory offers the server or withdraws it.
      NETWORK_REGISTER_4DATA_MESSAGE m{};
      m.header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
      m.bRegister = (u8From & 0x08) != 0 ? TRUE : FALSE;
      m.ip = SERVER;
      m.port = NMEA_SERVICE_PORT;
      (void)T_NMEA_bHandleServerConnection(&m);
    } else if ((u8From & 0xF0) == 0x60) {
      static const char s_acGga[] = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
      (void)T_NMEA_bSendToNetworkDestinations(s_acGga, static_cast<GPS_SOURCE_ID>(u8Kind % 16));
    } else {
      vMessage(u8Kind, u32From, data + i + 3, nBody);
    }
    vDrainMailboxes();
    vCheckDestinations();
    i += 3 + nBody;
  }
  return 0;
}
