// Heading sensor set-up and calibration: the command senders and the ranges
// the NMEA task enforces, the set-up at the sensor's first report (once), the
// super-user items, and the calibration actions, whose stop gives up after a
// bounded number of attempts when the sensor does not answer.
#include <gtest/gtest.h>

#include <string>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_compass.h"
#include "instruments/t_nmea_supervise.h"
#include "runtime/l_mbox.h"
#include "runtime/system_state.h"
#include "serial_fixture.h"
#include "ui/u_convert.h"

namespace {

using namespace serial_fixture;

constexpr FOURCHARID CHDR = MAKE_FCID("CHDR"), SMSU = MAKE_FCID("SMSU"), BPTH = MAKE_FCID("BPTH");
constexpr FOURCHARID BHDI = MAKE_FCID("BHDI");

void NoPause(TICKS) {}

std::string Nmea(const std::string& sBody) {
  U8 u = 0;
  for (char c : sBody) u ^= static_cast<U8>(c);
  char ac[8];
  std::snprintf(ac, sizeof ac, "*%02X\r\n", u);
  return "$" + sBody + ac;
}

std::string Times(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

class NmeaCompass : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshKernel();
    while (L_MBOX_Receive(M_NMEA) != nullptr) {
    }
    U_CONVERT_vInitialiseConversionUtility();
    T_NMEA_vResetState();
    T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
    T_NMEA_vSetPauseHook(NoPause);
    lines.Open();
    StartChannelTask();
    port = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
  }
  void TearDown() override {
    while (void* pv = L_MBOX_Receive(M_NMEA)) H_MEMORY_vFree(pv);
    StopChannelTask();
    lines.Close();
    T_NMEA_vSetPauseHook(nullptr);
    T_NMEA_vResetState();
  }
  void Parse(const std::string& s) {
    std::string sCopy = s;
    T_NMEA_vParseSentence(sCopy.data(), port);
  }
  std::string Heard(int nMs = 200) { return lines.Read(0, 1u << 20, nMs); }

  SerialLines lines;
  NMEA_PORT_INFO* port = nullptr;
};

TEST_F(NmeaCompass, SendersPostCommandsThatTheTaskKeepsInRange) {
  struct CASE {
    void (*pfnSend)();
    CMD_ID eCmd;
    S32 s32Value;
    std::string sSent;
  };
  const CASE aCases[] = {
      {[] { T_NMEA_vSetCompassMsgRate(HDG_MSG, 11); }, CMD_ID_COMPASS_HDG_RATE, 11, ""},
      {[] { T_NMEA_vSetCompassMsgRate(HDG_MSG, 2); }, CMD_ID_COMPASS_HDG_RATE, 2, Nmea("PVNL153,2")},
      {[] { T_NMEA_vSetCompassMsgRate(PNR_MSG, 7); }, CMD_ID_COMPASS_PNR_RATE, 7, Nmea("PVNL154,7")},
      {[] { T_NMEA_vRunCompassTest(TEST_SEND_CAL_DATA); }, CMD_ID_COMPASS_TEST_CMD, 5, Nmea("PVNL151,5")},
      {[] { T_NMEA_vSetCompassMode(COMPASS_DIAG_MODE); }, CMD_ID_COMPASS_MODE_CMD, 3, Nmea("PVNL150,3")},
  };
  for (const CASE& c : aCases) {
    c.pfnSend();
    auto* m = static_cast<COMPASS_MSG*>(L_MBOX_Receive(M_NMEA));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Generic.Cmd, c.eCmd);
    EXPECT_EQ(m->s32CompassCmd, c.s32Value);
    T_NMEA_vHandleCompassCommand(m);
    H_MEMORY_vFree(m);
    EXPECT_EQ(Heard(c.sSent.empty() ? 50 : 200), c.sSent);
  }
  T_NMEA_vSetCompassMsgRate(static_cast<COMPASS_MSG_TYPE>(3), 5);
  EXPECT_EQ(L_MBOX_Receive(M_NMEA), nullptr);
}

TEST_F(NmeaCompass, FirstReportSetsTheSensorUpOnce) {
  for (BOOLEAN bSuperUser : {FALSE, TRUE}) {
    SCOPED_TRACE(bSuperUser);
    T_NMEA_vResetState();
    port = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    H_DATABASE_vDeleteEntry(CHDR);
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(SMSU, bSuperUser, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
    Parse("PVNL160,-3,12,*00");
    EXPECT_EQ(Heard(), Nmea("PVNL153,5"));  // heading five times a second
    U32 u32 = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(BPTH, &u32));
    EXPECT_EQ(u32, MAKE_FCID("IPTH"));
    ASSERT_TRUE(H_DATABASE_bFetchU32(BHDI, &u32));
    EXPECT_EQ(u32, MAKE_FCID("IHDC"));
    S32 s32 = 0;
    EXPECT_EQ(H_DATABASE_bFetchS32(CHDR, &s32) != FALSE, bSuperUser != FALSE);
    if (bSuperUser) {
      EXPECT_EQ(s32, 5);
    }
    Parse("PVNL160,-4,11,*00");
    EXPECT_EQ(Heard(50), "");  // not again
  }
}

TEST_F(NmeaCompass, CalibrationStartAndStop) {
  T_NMEA_vCompassCalibrationStart();
  EXPECT_EQ(Heard(), Nmea("PVNL150,1") + Nmea("PVNL151,3"));
  // The sensor answers at once: one normal-mode sentence.
  const U16 u16 = '$';
  ASSERT_EQ(L_QUEUE_Put(Q_RECEIVE_UART0, &u16), lsSUCCESS);
  T_NMEA_vCompassCalibrationStop();
  EXPECT_EQ(Heard(), Nmea("PVNL151,4") + Nmea("PVNL150,2"));
  EXPECT_EQ(L_QUEUE_Inquire(Q_RECEIVE_UART0), 0);
  // A sensor that is gone: a bounded number of attempts, then the action ends.
  T_NMEA_vCompassCalibrationStop();
  EXPECT_EQ(Heard(), Nmea("PVNL151,4") + Times(Nmea("PVNL150,2"), COMPASS_STOP_ATTEMPTS));
}

}  // namespace
