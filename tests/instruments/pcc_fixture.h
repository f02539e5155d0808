// Shared set-up of the PC link tests: the unit's serial channels on
// pseudo-terminals, the channel task, the settings-file task on a base folder
// of the test's own, the PC link task, and two mailboxes standing in for the
// view and keyboard tasks, whose requests the test reads. A test talks to
// the unit as the PC does, through the far end of channel 0.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generated/g_keys.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "instruments/t_pcc.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "serial_fixture.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

namespace pcc {

namespace fs = std::filesystem;
using serial_fixture::WaitFor;

// Requests of the PC link to the view and keyboard tasks arrive here.
constexpr MBOX MB_VIEW = M_VIEW;
constexpr MBOX MB_KEYBOARD = M_KEYB;
constexpr const char* TEST_REPLY = "#1234567890\r\n";
// A request whose answer no other request gives: a setting of its own, read.
constexpr FOURCHARID MARKER_KEY = MAKE_FCID("ZSYN");
constexpr const char* MARKER = "#RZSYN\r";
constexpr const char* MARKER_REPLY = "#ZSYN0x0000C0DE\r\n";

inline void DrainMailbox(MBOX m) {
  while (void* pv = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(&static_cast<GENERIC_MESSAGE*>(pv)->msghdr);
}

// The commands a mailbox received so far (the messages are released).
inline std::vector<CMD_ID> Commands(MBOX m) {
  std::vector<CMD_ID> v;
  while (void* pv = L_MBOX_Receive(m)) {
    auto* p = static_cast<GENERIC_MESSAGE*>(pv);
    v.push_back(p->Cmd);
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  return v;
}

class PcLinkTest : public ::testing::Test {
 protected:
  // Settings and navigation data the PC link should find: set before it starts.
  virtual void BeforeTasks() {}

  void SetUp() override {
    m_sBase = TEST_sTempDir();
    setenv("TOLVEX_CWD", m_sBase.c_str(), 1);
    m_lines.Open();
    serial_fixture::FreshKernel();
    for (MBOX m : {MB_VIEW, MB_KEYBOARD, M_NVRAM, M_PCCOM}) DrainMailbox(m);
    (void)L_SEMA_SetPending(SEMA_NVRAM_UPDATE);
    T_NAV_TWR_vClearTables();
    T_NAV_NVRAM_vInit();
    ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
    test_settings::Publish(KEY_TVUE, MB_VIEW, D_MAILBOX);
    test_settings::Publish(KEY_TKBD, MB_KEYBOARD, D_MAILBOX);
    test_settings::Publish(KEY_CCST, STATE_NORMAL_RUN);
    test_settings::Publish(MARKER_KEY, 0xC0DE);
    BeforeTasks();
    ASSERT_EQ(L_TASK_Start(NVRTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return test_settings::Get(KEY_TNVR) == M_NVRAM; }));
    serial_fixture::StartChannelTask();
    ASSERT_EQ(L_TASK_Start(PCCTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return test_settings::Get(KEY_TPCC) == M_PCCOM; }));
  }

  void TearDown() override {
    EXPECT_TRUE(TEST_bEndTasks());
    m_lines.Close();
    T_NAV_TWR_vClearTables();
    for (MBOX m : {MB_VIEW, MB_KEYBOARD, M_NVRAM, M_PCCOM}) DrainMailbox(m);
    std::error_code ec;
    fs::remove_all(m_sBase, ec);
  }

  // The PC's first line: "#" after a line end claims channel 0 once the PC
  // link's registration has reached the channel task, so the PC repeats it
  // until the unit answers. Answers to repeats that were still on their way
  // are read before the connection is used.
  void Connect() {
    std::string s;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s.find(TEST_REPLY) == std::string::npos && std::chrono::steady_clock::now() < tEnd) {
      m_lines.Write(0, "\r#T\r");
      s += Read(strlen(TEST_REPLY), 300);
    }
    ASSERT_EQ(s, TEST_REPLY);
    ASSERT_TRUE(WaitFor([] { return T_PCC_sStatus().bConnected != FALSE; }));
    const std::string sRest = Ask("");
    ASSERT_EQ(sRest.size() % strlen(TEST_REPLY), 0u) << sRest;
  }

  // Sends a request and the marker after it; returns what came back before
  // the marker's answer, so a request without a reply reads as "".
  std::string Ask(const std::string& sRequest, int nMs = 10000) {
    m_lines.Write(0, sRequest + MARKER);
    const size_t nMarker = strlen(MARKER_REPLY);
    std::string s;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (std::chrono::steady_clock::now() < tEnd) {
      s += Read(1, 20);
      if (s.size() >= nMarker && s.compare(s.size() - nMarker, std::string::npos, MARKER_REPLY) == 0) {
        return s.substr(0, s.size() - nMarker);
      }
    }
    ADD_FAILURE() << "no answer to " << sRequest << ", got \"" << s << "\"";
    return s;
  }

  // Exactly nWant bytes from the PC's end of channel 0 (fewer when they do
  // not come in time), so nothing after them is taken from the line.
  std::string Read(size_t nWant, int nMs = 10000) const {
    std::string s;
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (s.size() < nWant && std::chrono::steady_clock::now() < tEnd) {
      pollfd p{m_lines.Master(0), POLLIN, 0};
      if (poll(&p, 1, 10) != 1) continue;
      char ac[1024];
      const ssize_t n = read(m_lines.Master(0), ac, std::min(sizeof ac, nWant - s.size()));
      if (n > 0) s.append(ac, static_cast<size_t>(n));
    }
    return s;
  }
  // Drops what the line holds until it has been quiet for nQuietMs.
  void Drain(int nQuietMs = 200) const {
    while (!Read(1 << 20, nQuietMs).empty()) {
    }
  }

  std::string m_sBase;
  serial_fixture::SerialLines m_lines;
};

}  // namespace pcc
