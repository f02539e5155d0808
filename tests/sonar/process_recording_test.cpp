// The processing task records through the card's recorder: with a writable
// card in the card task, CSRE on starts a recording, every ping processed
// meanwhile lands in its beam's files, and CSRE off or a shutdown ends it.
#include <filesystem>

#include "../platform/card_fixture.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "platform/t_mmc_record.h"
#include "process_fixture.h"

namespace {

using namespace process_test;

class ProcessRecording : public card_fixture::CardTask {
 protected:
  void SetUp() override {
    CardTask::SetUp();
    H_SDCARD_vSetFreeBytes(0, -1);
    U_CONVERT_vInitialiseConversionUtility();
    Set(KEY_ITXD, 1);
    vInitialisePingDescriptorQueue();
    T_N_HISTORY_vResetColumnStores();
    ResetProcessModule();
    m_sCard = Card();
    Insert(0, m_sCard);
    StartTask();
    ASSERT_TRUE(card_fixture::WaitFor([] { return T_MMC_bIsCardWriteable(0) == TRUE; }));
    T_N_PROCESS_vInit();
    Set(KEY_ISEN, TRUE);
    Set(KEY_YST1, 1);
    Handle();
  }
  void TearDown() override {
    T_MMC_vCloseSonarMMCFiles(FALSE);
    ResetProcessModule();
    CardTask::TearDown();
  }
  static void Handle() {
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
      (void)T_N_PROCESS_bHandleMessage(pMsg);
    }
  }
  static void Ping(BEAM b, U32 u32Time) {
    PING_DESCRIPTOR* p = nullptr;
    ASSERT_EQ(L_QUEUE_Get(Q_PING, &p), lsSUCCESS);
    SYNTH s;
    s.beam = b;
    s.u32Frequency = b == BEAM_LF ? 83000 : 200000;
    s.u32TimeMs = u32Time;
    Fill(p, s);
    T_N_PROCESS_vProcessPing(p);
  }
  std::uintmax_t Size(const char* pcFile) const {
    std::error_code ec;
    return std::filesystem::file_size(m_sCard + "/RECORD/R00001/" + pcFile, ec);
  }
  std::string m_sCard;
};

TEST_F(ProcessRecording, PingsAreRecordedWhileCsreIsOn) {
  Ping(BEAM_200, 1000);
  Set(KEY_CSRE, 1);
  Handle();
  ASSERT_TRUE(T_MMC_bIsRecording());
  for (U32 t = 1100; t < 1400; t += 100) {
    Ping(BEAM_LF, t);
    Ping(BEAM_200, t + 50);
  }
  Set(KEY_CSRE, 0);
  Handle();
  EXPECT_FALSE(T_MMC_bIsRecording());
  Ping(BEAM_200, 2000);
  // Three pings of each beam, an 8-byte index record each.
  EXPECT_EQ(Size("B000.IDX"), 24u);
  EXPECT_EQ(Size("B001.IDX"), 24u);
  EXPECT_GT(Size("B001.SON"), 3u * 1200u);

  // A shutdown ends a recording that is still on.
  Set(KEY_CSRE, 1);
  Handle();
  ASSERT_TRUE(T_MMC_bIsRecording());
  auto* pShutdown = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pShutdown->Cmd = CMD_ID_SHUTDOWN;
  ASSERT_EQ(L_MBOX_Send(M_PROCESS, pShutdown, 3, 0), lsSUCCESS);
  Handle();
  EXPECT_FALSE(T_MMC_bIsRecording());
  EXPECT_EQ(L_QUEUE_Inquire(Q_PING), 21);
}

}  // namespace
