// Heading-sensor and remote-control sentences, in the NMEA task. Outgoing
// sentences go to channel 0, where both accessories sit; incoming ones come
// from the dispatcher on any port. A sentence that lacks a field it needs is
// ignored; a compass command out of its range sends nothing.
//
// PVNL100,3C,01,00*hh   remote key 3C (menu) pressed
// PVNL101,02,87*hh      status type 2 (battery), status text "87"
// PVNL102,*hh           hello; PVNL103,05*hh heartbeat; PVNL125,4F*hh ack
// PVNL151,1,12,3,4567,*hh   heading sensor: test 1 (version) and its values
// PVNL160,-3,12,*hh         heading sensor: pitch and roll in degrees
#include "instruments/t_nmea_remote.h"

#include <cstdio>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_instruments.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_compass.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_out.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/u_uart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"

namespace {

constexpr U8 ACCESSORY_CHANNEL = 0;
constexpr PRIORITY REMOTE_PRIORITY = 3;
constexpr U8 REMOTE_KEY_BASE = 0x39;  // the receiver's code of REMOTE_KEY_MARK
constexpr TICKS MODE_ECHO_WAIT_MS = 10;

bool bHexDigit(char c, U8* pu) {
  if (c >= '0' && c <= '9') {
    *pu = static_cast<U8>(c - '0');
  } else if (c >= 'A' && c <= 'F') {
    *pu = static_cast<U8>(c - 'A' + 10);
  } else {
    return false;
  }
  return true;
}

// Two hexadecimal digits at the start of a field.
bool bHexByte(const char* pc, U8* pu8) {
  U8 hi = 0, lo = 0;
  if (pc == nullptr || !bHexDigit(pc[0], &hi) || !bHexDigit(pc[1], &lo)) return false;
  *pu8 = static_cast<U8>(hi << 4 | lo);
  return true;
}

// Sends "$body*hh\r\n" on channel 0; the checksum byte.
U8 u8SendSentence(const char* pcBody) {
  char ac[NMEA_FRAME_SIZE + 8];
  const size_t n = T_NMEA_nFinishSentence(pcBody, ac, sizeof ac);
  if (n == 0) return 0;
  (void)U_UART_bTransmitData(ACCESSORY_CHANNEL, ac, static_cast<int>(n));
  U8 u8 = 0;
  for (const char* pc = pcBody; *pc != '\0'; ++pc) u8 ^= static_cast<U8>(*pc);
  return u8;
}

// Messages nobody takes would drain the pools and then block this task: only
// while the remote-control task has published its mailbox, and never waiting
// for a block.
bool bRemoteTaskListening() {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(KEY_TBTR, &u32, &bValid) && bValid && u32 == static_cast<U32>(M_BT_REMOTE);
}

template <typename MSG, typename FILL>
void vToRemoteTask(FILL fnFill) {
  if (!bRemoteTaskListening()) return;
  auto* m = static_cast<MSG*>(H_MEMORY_pvMallocNoWait(sizeof(MSG)));
  if (m == nullptr) return;
  *m = MSG{};
  m->Generic.Cmd = CMD_ID_BLUETOOTH_REMOTE_RX;
  fnFill(*m);
  if (L_MBOX_Send(M_BT_REMOTE, m, REMOTE_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(m);
}

void vGeneric(REMOTE_MSG_TYPE eType, U8 u8Value) {
  vToRemoteTask<MSG_BLUETOOTH_REMOTE_GENERIC>([&](MSG_BLUETOOTH_REMOTE_GENERIC& m) {
    m.eMsgtype = eType;
    m.u8Value = u8Value;
  });
}

// The fields of a copy of the sentence after its address, split at the commas
// up to the "*"; pcStar: where the "*" was, null without one.
struct PVNL_FIELDS {
  char ac[NMEA_FRAME_SIZE + 1];
  const char* apc[8];
  int n = 0;
  const char* pcChecksum = nullptr;
};

bool bSplit(const char* pSentence, PVNL_FIELDS* f) {
  std::strncpy(f->ac, pSentence, NMEA_FRAME_SIZE);
  f->ac[NMEA_FRAME_SIZE] = '\0';
  char* pcStar = std::strchr(f->ac, '*');
  if (pcStar == nullptr) return false;
  *pcStar = '\0';
  f->pcChecksum = pcStar + 1;
  char* pc = std::strchr(f->ac, ',');
  while (pc != nullptr && f->n < 8) {
    *pc++ = '\0';
    f->apc[f->n++] = pc;
    pc = std::strchr(pc, ',');
  }
  return true;
}

// The acknowledgement carries the two checksum characters of what it answers.
void vAcknowledge(const PVNL_FIELDS& f) {
  if (std::strlen(f.pcChecksum) < 2) return;
  char ac[16];
  std::snprintf(ac, sizeof ac, "PVNL125,%c%c", f.pcChecksum[0], f.pcChecksum[1]);
  (void)u8SendSentence(ac);
}

// Field i of a report when a comma follows it.
bool bReportField(char** ppc, const char** ppcField) {
  char* pcComma = std::strchr(*ppc, ',');
  if (pcComma == nullptr) return false;
  *pcComma = '\0';
  *ppcField = *ppc;
  *ppc = pcComma + 1;
  return true;
}

void vWriteReport(FOURCHARID id, const char* pc, DATA_TYPE eType, bool bFloat, ITEM_PRIORITY prio) {
  // The item's own time-out stays as it is.
  DB_DATA_TYPE d{};
  if (bFloat) {
    d.fVal = T_NMEA_fDecimal(pc);
  } else {
    d.s32Val = T_NMEA_s32Integer(pc);
  }
  DB_DATA_TYPE old{};
  if (H_DATABASE_bFetch(id, &old, nullptr, nullptr)) {
    (void)H_DATABASE_bUpdateValue(id, d, prio);
  } else {
    (void)H_DATABASE_bUpdateEverything(id, d, prio, eType, nullptr, DB_NEVER_TIMES_OUT);
  }
}

void vCommand(const char* pcFormat, S32 s32Value) {
  char ac[24];
  std::snprintf(ac, sizeof ac, pcFormat, static_cast<int>(s32Value));
  (void)u8SendSentence(ac);
}

}  // namespace

void T_NMEA_vHandleRemoteSentence(const char* pSentence, NMEA_PORT_INFO*) {
  PVNL_FIELDS f;
  if (pSentence == nullptr || !bSplit(pSentence, &f)) return;
  const S32 s32Number = T_NMEA_s32Integer(f.ac + 4);
  U8 u8a = 0, u8b = 0;
  switch (s32Number) {
    case 100:
      if (f.n < 3 || !bHexByte(f.apc[0], &u8a) || !bHexByte(f.apc[1], &u8b)) return;
      vToRemoteTask<MSG_BLUETOOTH_REMOTE_BUTTON>([&](MSG_BLUETOOTH_REMOTE_BUTTON& m) {
        m.eMsgtype = BLUETOOTH_TYPE_BUTTON;
        m.eRemoteKey = static_cast<REMOTE_KEY>(static_cast<U8>(u8a - REMOTE_KEY_BASE));
        m.eRemoteKeyState = static_cast<REMOTE_KEY_STATE>(u8b);
        m.u32Timestamp = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
      });
      return;
    case 101:
      if (f.n < 2 || !bHexByte(f.apc[0], &u8a)) return;
      vAcknowledge(f);
      vToRemoteTask<MSG_BLUETOOTH_REMOTE_STATUS>([&](MSG_BLUETOOTH_REMOTE_STATUS& m) {
        m.eMsgtype = BLUETOOTH_TYPE_STATUS;
        m.eStatusType = static_cast<REMOTE_STATUS_TYPE>(u8a);
        // The status holds 8 characters; a longer one is cut there.
        const size_t n = std::strlen(f.apc[1]);
        std::memcpy(m.au8Status, f.apc[1], n < sizeof m.au8Status ? n : sizeof m.au8Status);
      });
      return;
    case 102:
      vAcknowledge(f);
      vGeneric(BLUETOOTH_TYPE_HELLO, 0);
      return;
    case 103:
    case 125:
      if (f.n < 1 || !bHexByte(f.apc[0], &u8a)) return;
      vGeneric(s32Number == 103 ? BLUETOOTH_TYPE_HB : BLUETOOTH_TYPE_ACK, u8a);
      return;
    default:
      return;
  }
}

void T_NMEA_vHandleHeadingSensorReport(char* pFields, U32 u32Number, NMEA_PORT_INFO* p) {
  std::atomic_ref<GPS_TYPE>(p->eGPSType).store(GPS_TYPE_COMPASS, std::memory_order_relaxed);
  if (p->ePortType == NMEA_PORT_TYPE_SERIAL && p->pSerialInfo != nullptr) T_NMEA_vLockChannel(p->pSerialInfo->u8Port);
  struct ITEM {
    const char* pcKey;
    bool bFloat;
  };
  static constexpr ITEM s_aVersion[] = {{"JCSV", false}, {"JCHV", false}, {"JCCB", false}};
  static constexpr ITEM s_aCalibration[] = {{"JCZX", false}, {"JCZY", false}, {"JCZZ", false}, {"JCHX", false},
                                            {"JCHY", false}, {"JCSX", true},  {"JCSY", true}};
  char* pc = pFields;
  const char* pcField = nullptr;
  if (u32Number == 151 && bReportField(&pc, &pcField)) {
    const S32 s32Test = T_NMEA_s32Integer(pcField);
    const ITEM* pItems = s32Test == TEST_SEND_VERSION ? s_aVersion : s_aCalibration;
    const size_t nItems = s32Test == TEST_SEND_VERSION ? std::size(s_aVersion)
                          : s32Test == TEST_SEND_CAL_DATA ? std::size(s_aCalibration)
                                                          : 0;
    for (size_t i = 0; i < nItems && bReportField(&pc, &pcField); ++i) {
      vWriteReport(H_DATABASE_fcidFromText(pItems[i].pcKey), pcField, D_UNKNOWN, pItems[i].bFloat,
                   p->GPSWritePriority);
    }
  } else if (u32Number == 160) {
    for (FOURCHARID id : {KEY_IPTH, KEY_IROL}) {
      if (!bReportField(&pc, &pcField)) break;
      (void)H_DATABASE_bUpdateEverythingS32(id, T_NMEA_s32Integer(pcField), p->GPSWritePriority, D_ELEVATION_ANGLE,
                                            nullptr, NMEA_ITEM_TIMEOUT_S);
    }
  }
  if (!T_NMEA_bCompassIdentified()) {
    T_NMEA_vSetupCompassMenus();
    T_NMEA_vSetCompassIdentified(TRUE);
  }
}

void T_NMEA_vHandleCompassCommand(const COMPASS_MSG* pMsg) {
  const S32 v = pMsg->s32CompassCmd;
  switch (pMsg->Generic.Cmd) {
    case CMD_ID_COMPASS_MODE_CMD:
      if (v < COMPASS_TEST_MODE || v > COMPASS_ALL_MSG_MODE) return;
      vCommand("PVNL150,%1d", v);
      if (v != COMPASS_TEST_MODE) {
        // The sensor echoes the first byte of its new mode's output.
        if (const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS);
            p != nullptr && p->pSerialInfo != nullptr && p->pSerialInfo->RxDataQueue != 0) {
          U16 u16 = 0;
          (void)L_QUEUE_GetWaitTicks(p->pSerialInfo->RxDataQueue, &u16, MODE_ECHO_WAIT_MS);
        }
      }
      return;
    case CMD_ID_COMPASS_TEST_CMD:
      if (v >= TEST_SEND_VERSION && v <= TEST_SEND_CAL_DATA) vCommand("PVNL151,%d", v);
      return;
    case CMD_ID_COMPASS_BAUD_RATE:
      if (v != 4800 && v != 9600 && v != 38400) return;
      vCommand("PVNL152,%d", v);
      if (NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS); p != nullptr && p->pSerialInfo != nullptr) {
        p->pSerialInfo->nBaudRate = p->pSerialInfo->nNewBaudRate = v;
      }
      (void)U_UART_bChangeBaudRate(ACCESSORY_CHANNEL, static_cast<U32>(v));
      return;
    case CMD_ID_COMPASS_HDG_RATE:
      if (v >= 1 && v <= 10) vCommand("PVNL153,%d", v);
      return;
    case CMD_ID_COMPASS_PNR_RATE:
      if (v >= 1 && v <= 10) vCommand("PVNL154,%d", v);
      return;
    default:
      return;
  }
}

void T_NMEA_vHandleRemoteTransmit(const GENERIC_MESSAGE* pMsg) {
  const auto* m = reinterpret_cast<const MSG_BLUETOOTH_REMOTE_GENERIC*>(pMsg);
  int nNumber = 0;
  switch (m->eMsgtype) {
    case BLUETOOTH_TYPE_STATUS:
      nNumber = 127;
      break;
    case BLUETOOTH_TYPE_SET_MODE:
      nNumber = 126;
      break;
    case BLUETOOTH_TYPE_BAUDRATE:
      nNumber = 128;
      break;
    case BLUETOOTH_TYPE_POLLINGRATE:
      nNumber = 129;
      break;
    default:
      return;
  }
  char ac[16];
  std::snprintf(ac, sizeof ac, "PVNL%d,%02x", nNumber, m->u8Value);
  vGeneric(BLUETOOTH_TYPE_CHECKSUM, u8SendSentence(ac));
}

void T_NMEA_vCompassHeadingRate(DB_DATA_TYPE dbValue) {
  if (dbValue.s32Val >= 1 && dbValue.s32Val <= 10) vCommand("PVNL153,%d", dbValue.s32Val);
}
