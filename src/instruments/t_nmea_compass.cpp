// Heading sensor set-up and calibration. The senders only post a command to
// the NMEA task, which sends the sentence; the menu set-up runs in the NMEA
// task; the calibration actions run in the menu task and write to channel 0
// themselves. The stop action waits for the sensor's first byte in normal
// mode, a bounded number of times: a sensor that is gone is reported, not
// waited for for ever.
#include "instruments/t_nmea_compass.h"

#include <cstdio>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_out.h"
#include "instruments/t_nmea_setup.h"
#include "instruments/t_nmea_supervise.h"
#include "instruments/u_uart.h"
#include "platform/t_startup_phrases.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "ui/t_menu.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_nmea_compass_phrases.h"

namespace {


constexpr MENU_PRIORITY MENU_HEADING_OFFSET = static_cast<MENU_PRIORITY>(310);
constexpr MENU_PRIORITY MENU_HEADING_LINE = static_cast<MENU_PRIORITY>(311);
constexpr MENU_PRIORITY MENU_COMPASS_CALIBRATION = static_cast<MENU_PRIORITY>(520);
constexpr S32 DEFAULT_HEADING_RATE = 5;
constexpr TICKS MODE_SETTLE_MS = 10;
constexpr TICKS STOP_SETTLE_MS = 500;
constexpr U8 SENSOR_CHANNEL = 0;

using namespace T_NMEA_COMPASS_PHRASES;

const MENU_NAME s_apLineChoices[] = {&PHRASE_OFF, &PHRASE_ON};
constexpr U32 s_au32LineValues[] = {0, 1};
constexpr MENU_LIMITS s_OffsetLimits[] = {{U_NONE, -30.0f, 30.0f, 1.0f}};
constexpr MENU_LIMITS s_RateLimits[] = {{U_NONE, 1.0f, 10.0f, 1.0f}};

void vPost(CMD_ID eCmd, S32 s32Value) {
  auto* m = static_cast<COMPASS_MSG*>(H_MEMORY_pvMalloc(sizeof(COMPASS_MSG)));
  if (m == nullptr) return;
  *m = {};
  m->Generic.Cmd = eCmd;
  m->s32CompassCmd = s32Value;
  if (L_MBOX_Send(M_NMEA, m, 3, 0) != lsSUCCESS) H_MEMORY_vFree(m);
}

void vSendToSensor(const char* pcFormat, int nValue) {
  char acBody[24], ac[40];
  std::snprintf(acBody, sizeof acBody, pcFormat, nValue);
  const size_t n = T_NMEA_nFinishSentence(acBody, ac, sizeof ac);
  if (n > 0) (void)U_UART_bTransmitData(SENSOR_CHANNEL, ac, static_cast<int>(n));
}

void vCalibrationItem(MENU_NAME pOld, MENU_NAME pNew, MENU_FUNCTION pfn) {
  auto* pTab = const_cast<MENU_NAME>(&T_STARTUP_PHRASES::PHRASE_Accessories);
  if (pOld != nullptr) (void)U_MENU_bUnregisterMainMenuItem(pOld, pTab);
  (void)U_MENU_bRegisterMainActionMenu(pNew, pTab, MENU_COMPASS_CALIBRATION, pfn, FALSE, M_ADVANCED);
}

void vOfferToInfoBoxes(const char* pcBox, FOURCHARID idValue, const char* const* ppcCaption) {
  DB_DATA_TYPE d{};
  d.u32Val = idValue;
  (void)H_DATABASE_bUpdateEverything(H_DATABASE_fcidFromText(pcBox), d, P_NORMAL, D_FCID, ppcCaption,
                                     DB_NEVER_TIMES_OUT);
}

}  // namespace

void T_NMEA_vSetCompassMsgRate(COMPASS_MSG_TYPE eType, S32 s32Rate) {
  if (eType == HDG_MSG) vPost(CMD_ID_COMPASS_HDG_RATE, s32Rate);
  if (eType == PNR_MSG) vPost(CMD_ID_COMPASS_PNR_RATE, s32Rate);
}
void T_NMEA_vSetCompassBaudRate(COMPASS_BAUD eBaud) { vPost(CMD_ID_COMPASS_BAUD_RATE, eBaud); }
void T_NMEA_vRunCompassTest(COMPASS_TEST eTest) { vPost(CMD_ID_COMPASS_TEST_CMD, eTest); }
void T_NMEA_vSetCompassMode(COMPASS_MODE eMode) { vPost(CMD_ID_COMPASS_MODE_CMD, eMode); }

void T_NMEA_vSetupCompassMenus() {
  MENU_NAME pNav = T_NMEA_pNavTabName();
  (void)U_MENU_bRegisterMainSliderMenu(&PHRASE_HEADING_OFFSET, pNav, MENU_HEADING_OFFSET, KEY_SCHO, s_OffsetLimits,
                                       nullptr, nullptr, nullptr, M_ADVANCED);
  (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_HEADING_LINE, pNav, MENU_HEADING_LINE, KEY_SNHL, 2, s_apLineChoices,
                                         s_au32LineValues, M_ADVANCED);
  vSendToSensor("PVNL153,%d", DEFAULT_HEADING_RATE);
  BOOLEAN bSuperUser = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SMSU, &bSuperUser) && bSuperUser) {
    (void)H_DATABASE_bUpdateEverythingS32(KEY_CHDR, DEFAULT_HEADING_RATE, P_NORMAL, D_SIGNED32, nullptr,
                                          DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CHDR, M_NMEA, TRUE, FALSE, FALSE);
    (void)U_MENU_bRegisterMainSliderMenu(&PHRASE_HDG_FREQUENCY, &PHRASE_MENU_SETUP, NO_PRIORITY, KEY_CHDR, s_RateLimits,
                                         nullptr, nullptr, nullptr, M_BASIC);
    vCalibrationItem(nullptr, &PHRASE_CALIBRATION_START, T_NMEA_vCompassCalibrationStart);
  }
  vOfferToInfoBoxes("BPTH", KEY_IPTH, s_apcPitch);
  vOfferToInfoBoxes("BROL", KEY_IROL, s_apcRoll);
  vOfferToInfoBoxes("BHDI", KEY_IHDC, s_apcHeading);
  (void)L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

void T_NMEA_vRemoveCompassMenus() {
  MENU_NAME pNav = T_NMEA_pNavTabName();
  (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_HEADING_OFFSET, pNav);
  (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_HEADING_LINE, pNav);
}

void T_NMEA_vCompassCalibrationStart() {
  vSendToSensor("PVNL150,%1d", COMPASS_TEST_MODE);
  T_NMEA_vPause(MODE_SETTLE_MS);
  vSendToSensor("PVNL151,%d", TEST_RUN_HARD_IRON_CAL);
  vCalibrationItem(&PHRASE_CALIBRATION_START, &PHRASE_CALIBRATION_STOP, T_NMEA_vCompassCalibrationStop);
  (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_NMEA_vCompassCalibrationStop() {
  vSendToSensor("PVNL151,%d", TEST_STOP_HARD_IRON_CAL);
  T_NMEA_vPause(STOP_SETTLE_MS);
  const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(PORT_EXTERNAL_GPS);
  const QUEUE q = p != nullptr && p->pSerialInfo != nullptr ? p->pSerialInfo->RxDataQueue : 0;
  bool bAnswered = false;
  for (int i = 0; i < COMPASS_STOP_ATTEMPTS && !bAnswered; ++i) {
    vSendToSensor("PVNL150,%1d", COMPASS_NORMAL_MODE);
    U16 u16 = 0;
    bAnswered = q != 0 && L_QUEUE_GetWaitTicks(q, &u16, MODE_SETTLE_MS) == lsSUCCESS;
  }
  vCalibrationItem(&PHRASE_CALIBRATION_STOP, &PHRASE_CALIBRATION_START, T_NMEA_vCompassCalibrationStart);
  if (!bAnswered) log_me("NMEA: the heading sensor did not answer the end of its calibration");
  (void)L_SEMA_Signal(bAnswered ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
}
