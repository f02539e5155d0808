// The PC link's commands on settings and on the unit: lists and writes of
// settings, the owner's text, the model, version and serial numbers, the
// line's rate, the wipe and the reflash. They run in the PC link task's
// thread; each sends its own reply before the next byte is read.
#include <cstdio>
#include <cstring>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/t_pcc_int.h"
#include "navdb/t_nav_nvram.h"
#include "platform/u_reset.h"
#include "platform/u_shutdown.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/t_nvram.h"
#include "runtime/version.h"
#include "ui/t_keyboard.h"

namespace {

constexpr PRIORITY MESSAGE_PRIORITY = 3;
constexpr U32 ACCESSORY_ADDRESSES = 30;
constexpr TICKS NORMAL_RATE_DELAY_MS = 100;
constexpr const char* CRLF = "\r\n";
// Tasks that stay while the stored data is wiped: this one and the screen's.
constexpr FOURCHARID WIPE_KEEPS[] = {KEY_TPCC, KEY_TVUE, KEY_TDSP, 0};
constexpr FOURCHARID SERIAL_KEYS[] = {KEY_SEDB, KEY_SEDU, KEY_SEIB,
                                      KEY_SEIU, KEY_SENB, KEY_SENU,
                                      KEY_SETB, KEY_SMDL,     KEY_SIMT};

// A reply built of items: "#", the items separated by ",", CR LF; "#NAK"
// when no item came.
class LIST_REPLY {
 public:
  void vAdd(const char* pcItem) {
    T_PCC_vSend(m_bAny ? "," : "#");
    T_PCC_vSend(pcItem);
    m_bAny = TRUE;
  }
  void vAddSetting(FOURCHARID fcid, U32 u32Value) {
    char ac[PCC_ENTRY_LENGTH + 1];
    T_PCC_vFormatEntry(fcid, u32Value, ac);
    vAdd(ac);
  }
  void vEnd() const { T_PCC_vSend(m_bAny ? CRLF : PCC_NAK); }

 private:
  BOOLEAN m_bAny = FALSE;
};

// Every setting whose key begins with the letter, in the store's order.
void vSendList(char cLetter) {
  LIST_REPLY reply;
  MULTI_FETCH_CONTROL_STRUCTURE ctl{};
  ctl.cMatch = static_cast<BYTE>(cLetter);
  while (H_DATABASE_bFetchNextBeginningWith(&ctl)) reply.vAddSetting(ctl.id, ctl.data.u32Val);
  reply.vEnd();
}

// One setting as key and value, or "#NAK" when it is missing.
void vSendOne(const char* pcKey) {
  LIST_REPLY reply;
  const FOURCHARID fcid = H_DATABASE_fcidFromText(pcKey);
  U32 u32 = 0;
  if (H_DATABASE_bFetchU32(fcid, &u32)) reply.vAddSetting(fcid, u32);
  reply.vEnd();
}

// R, and s and f without a list: empty for the whole letter's list, four
// characters for one setting; any other length is refused.
void vSendItems(const char* pcArgument, char cLetter) {
  const size_t n = pcArgument != nullptr ? strlen(pcArgument) : 0;
  if (n == 0) return vSendList(cLetter);
  if (n == 4) return vSendOne(pcArgument);
  T_PCC_vSendNak();
}

// Which entries of a list a PC may write. Mailbox numbers (the T keys) and
// pointers live only as long as the process; s writes only the persisted
// settings (S keys with a slot in the settings files) that already exist.
enum class WRITE_RULE : U8 { EXISTING, PERSISTED };

bool bWritable(FOURCHARID fcid, WRITE_RULE eRule) {
  DB_DATA_TYPE d;
  DB_ATTRIBUTES attr;
  if (!H_DATABASE_bFetch(fcid, &d, nullptr, &attr)) return false;
  if (H_DATABASE_cFirstChar(fcid) == 'T' || attr.DataType == D_POINTER || attr.DataType == D_MAILBOX) return false;
  if (eRule == WRITE_RULE::PERSISTED) {
    return H_DATABASE_cFirstChar(fcid) == 'S' && H_NVRAM_u32SlotOfKey(fcid) != NVR_NO_SLOT;
  }
  return true;
}

// Writes the entries of a list, each acknowledged; the first entry that may
// not be written, or whose value is not hexadecimal, is refused and ends the
// list. The store is saved afterwards.
void vWriteList(const char* pcList, WRITE_RULE eRule) {
  const char* pc = pcList;
  FOURCHARID fcid = 0;
  U32 u32Value = 0;
  for (;;) {
    const PCC_ENTRY e = T_PCC_eParseEntry(&pc, &fcid, &u32Value);
    if (e == PCC_ENTRY::END) break;
    // A refused write (a higher priority owns the value) is no success either.
    if (e != PCC_ENTRY::OK || !bWritable(fcid, eRule) || H_DATABASE_bUpdateValueU32(fcid, u32Value, P_NORMAL)) {
      T_PCC_vSendNak();
      break;
    }
    T_PCC_vSendAck();
  }
  (void)L_SEMA_Signal(SEMA_NVRAM_UPDATE);
}

// A list holds at least one whole entry; anything shorter is a key or empty.
bool bIsList(const char* pcArgument) { return strnlen(pcArgument, PCC_ENTRY_LENGTH) >= PCC_ENTRY_LENGTH; }

BOOLEAN bMailboxOf(FOURCHARID fcid, MBOX* pMbox) {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(fcid, &u32, &bValid) || !bValid) return FALSE;
  *pMbox = static_cast<MBOX>(u32);
  return TRUE;
}

// The personalisation block holds the text's bytes in pairs, the first of
// each pair in the low half.
void vTextToBlock(const char* pcText, PERSONALIZATION_DATA_BLOCK* pBlock) {
  U8 au8[PERSONALIZATION_DATA_BYTES] = {};
  memcpy(au8, pcText, strnlen(pcText, PERSONALIZATION_DATA_BYTES));
  for (U32 i = 0; i < PERSONALIZATION_DATA_BYTES / 2; ++i) {
    pBlock->au16Data[i] = static_cast<U16>(au8[2 * i] | (au8[2 * i + 1] << 8));
  }
}
void vBlockToText(const PERSONALIZATION_DATA_BLOCK* pBlock, char acText[PERSONALIZATION_DATA_BYTES + 1]) {
  for (U32 i = 0; i < PERSONALIZATION_DATA_BYTES / 2; ++i) {
    acText[2 * i] = static_cast<char>(pBlock->au16Data[i] & 0xFF);
    acText[2 * i + 1] = static_cast<char>(pBlock->au16Data[i] >> 8);
  }
  acText[PERSONALIZATION_DATA_BYTES] = '\0';
}

enum class WIPE : U8 { ALL, NVR, NAV };
struct WIPE_ARGUMENT {
  const char* pcText;
  WIPE eWipe;
};
constexpr WIPE_ARGUMENT WIPE_ARGUMENTS[] = {{"ALL", WIPE::ALL}, {"NVR", WIPE::NVR}, {"NAV", WIPE::NAV}};

}  // namespace

BOOLEAN T_PCC_bSendAccessories(char*) {
  LIST_REPLY reply;
  for (U32 n = 1; n <= ACCESSORY_ADDRESSES; ++n) {
    char acKey[5], acNumber[3];
    snprintf(acKey, sizeof acKey, "XX%02u", static_cast<unsigned>(n));
    snprintf(acNumber, sizeof acNumber, "%02u", static_cast<unsigned>(n));
    U32 u32 = 0;
    if (H_DATABASE_bFetchU32(H_DATABASE_fcidFromText(acKey), &u32)) reply.vAdd(acNumber);
  }
  reply.vEnd();
  return TRUE;
}

// Factory defaults now and once more at the next start, then a restart.
BOOLEAN T_PCC_bStartReFlash(char*) {
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SSRD, TRUE, P_NORMAL);
  T_KEYBOARD_vRestoreFactoryDefaults();
  MBOX mbox = 0;
  if (!bMailboxOf(KEY_TKBD, &mbox)) return TRUE;
  auto* pMsg = static_cast<MSG_INITIATE_SHUTDOWN*>(H_MEMORY_pvCalloc(1, sizeof(MSG_INITIATE_SHUTDOWN)));
  pMsg->header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
  pMsg->bReset = TRUE;
  if (L_MBOX_Send(mbox, pMsg, MESSAGE_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
  log_me("PC link: reflash prepared, unit restarts");
  return TRUE;
}

BOOLEAN T_PCC_bFetchNavNVRAMVer(char*) {
  T_PCC_vSend("#2\r\n");
  return TRUE;
}

BOOLEAN T_PCC_bReadFeatures(char*) {
  vSendList('F');
  return TRUE;
}

BOOLEAN T_PCC_bSendModel(char*) {
  U32 u32Model = 0;
  if (!H_DATABASE_bFetchU32(KEY_SMDL, &u32Model)) {
    T_PCC_vSendNak();
    return TRUE;
  }
  char ac[16];
  snprintf(ac, sizeof ac, "#%08X\r\n", static_cast<unsigned>(u32Model));
  T_PCC_vSend(ac);
  return TRUE;
}

BOOLEAN T_PCC_bPersonalize(char* pcArgument) {
  PERSONALIZATION_DATA_BLOCK block{};
  if (pcArgument != nullptr && pcArgument[0] != '\0') {
    vTextToBlock(pcArgument, &block);
    T_PCC_vSend(T_NVRAM_bExchangePersonalized(TRUE, &block, SEMA_PC_CONNECT) ? PCC_ACK : PCC_NAK);
    return TRUE;
  }
  if (!T_NVRAM_bExchangePersonalized(FALSE, &block, SEMA_PC_CONNECT)) {
    T_PCC_vSendNak();
    return TRUE;
  }
  char acText[PERSONALIZATION_DATA_BYTES + 1];
  vBlockToText(&block, acText);
  T_PCC_vSend("#");
  T_PCC_vSend(acText);
  T_PCC_vSend(CRLF);
  return TRUE;
}

BOOLEAN T_PCC_bQuit(char*) {
  T_PCC_vSendAck();
  return FALSE;
}

BOOLEAN T_PCC_bSendSItems(char* pcArgument) {
  vSendItems(pcArgument, 'S');
  return TRUE;
}

BOOLEAN T_PCC_bSendSerialNum(char*) {
  LIST_REPLY reply;
  for (FOURCHARID fcid : SERIAL_KEYS) {
    U32 u32 = 0;
    if (H_DATABASE_bFetchU32(fcid, &u32)) reply.vAddSetting(fcid, u32);
  }
  reply.vEnd();
  return TRUE;
}

BOOLEAN T_PCC_bSendTest(char*) {
  T_PCC_vSend("#1234567890\r\n");
  return TRUE;
}

BOOLEAN T_PCC_bSendVersion(char*) {
  const VERSION_INFO* p = VERSION_pversion_infoGetCurrentVersion();
  char ac[128];
  snprintf(ac, sizeof ac, "#Ver.%s;Dat.%s;Rev.%s;Spd.%s\r\n", p->version, p->date, p->rev, p->speed);
  T_PCC_vSend(ac);
  return TRUE;
}

// Every task but this one and the screen's stops (the settings-file task
// last), then the chosen store is erased and the unit restarts. No reply.
BOOLEAN T_PCC_bWipeFlash(char* pcArgument) {
  const WIPE_ARGUMENT* pWipe = nullptr;
  for (const WIPE_ARGUMENT& w : WIPE_ARGUMENTS) {
    if (pcArgument != nullptr && strcmp(pcArgument, w.pcText) == 0) pWipe = &w;
  }
  if (pWipe == nullptr) return TRUE;
  log_me("PC link: wiping %s", pWipe->pcText);
  U_SHUTDOWN_vShutdown(WIPE_KEEPS);
  if (pWipe->eWipe != WIPE::NAV) (void)H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
  if (pWipe->eWipe != WIPE::NVR) {
    T_NAV_NVRAM_vErase();
    T_NAV_NVRAM_vInit();
  }
  U_RESET_vReset();
}

BOOLEAN T_PCC_bSetFastBaudRate(char*) {
  T_PCC_vShiftBaudrate(PCC_FAST_BAUD);
  T_PCC_vSendAck();
  return TRUE;
}

BOOLEAN T_PCC_bFetchNavVersions(char*) {
  T_PCC_vSend("#3,3,3\r\n");
  return TRUE;
}

// f: empty lists the features; a list writes existing settings.
BOOLEAN T_PCC_bWriteFeatures(char* pcArgument) {
  if (pcArgument == nullptr || !bIsList(pcArgument)) {
    vSendItems(pcArgument, 'F');
  } else {
    vWriteList(pcArgument, WRITE_RULE::EXISTING);
  }
  return TRUE;
}

// The acknowledgement leaves at the fast rate before the line slows down.
BOOLEAN T_PCC_bSetNormalBaudRate(char*) {
  T_PCC_vSendAck();
  L_CLOCK_Sleep(NORMAL_RATE_DELAY_MS);
  T_PCC_vShiftBaudrate(PCC_NORMAL_BAUD);
  return TRUE;
}

// s: empty or a key reads as R; a list writes persisted settings.
BOOLEAN T_PCC_bWriteSettings(char* pcArgument) {
  if (pcArgument == nullptr || !bIsList(pcArgument)) {
    vSendItems(pcArgument, 'S');
  } else {
    vWriteList(pcArgument, WRITE_RULE::PERSISTED);
  }
  return TRUE;
}

BOOLEAN T_PCC_bGetGPSData(char*) {
  T_PCC_vShowWarning();
  T_PCC_vSendNak();
  return FALSE;
}

