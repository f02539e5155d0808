// Shared pieces of the card task tests: a host root of the test's own, card
// folders inserted and removed through their node files, the card task run
// as its table task, and the view task's mailbox stood in by a mailbox the
// test reads. Card checks are asked for by signalling semaphore 73 as the
// SD watcher does; a message acknowledged afterwards tells that the check
// has run, since the task takes the earliest signal first.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_conf.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_twr.h"
#include "platform/dd_sd.h"
#include "platform/host/h_sdcard.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_message.h"
#include "platform/t_mmc_snapshot.h"
#include "runtime/color.h"
#include "generated/g_keys.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/t_view_capture.h"
#include "ui/t_view_review_int.h"
#include "ui/u_fonts.h"
#include "test_wait.h"

namespace card_fixture {

namespace fs = std::filesystem;

// The view task's mailbox as the card task sees it, and the test's own
// acknowledgement semaphore.
constexpr MBOX MB_VIEW = M_CBUG;
constexpr SEMA SEMA_ACK = CBUGSEMA;

// What the card task's completion calls told the view task: captures
// allowed again, the type saved last, a deletion finished, the capture list
// to be searched again. Taking them puts them back to "nothing told", so a
// check sees only what came since the last one.
struct VIEW_MARKS {
  BOOLEAN bCaptureAllowed;
  THUMBNAIL_TYPE eLatest;
  BOOLEAN bDeleted;
  BOOLEAN bSearchAgain;
};
inline VIEW_MARKS TakeViewMarks() {
  T_VIEW_REVIEW_FLAGS& f = g_sViewReviewFlags;
  return {f.bOkToCapture.exchange(FALSE), f.eLatestThumbNailType.exchange(THUMBNAIL_NONE),
          f.bAllDeleted.exchange(FALSE), f.bInitialThumbNailSearch.exchange(FALSE)};
}
// A snapshot attempt was reported ended: captures allowed, an image last.
inline bool bSnapshotReported() {
  const VIEW_MARKS m = TakeViewMarks();
  return m.bCaptureAllowed && m.eLatest == THUMBNAIL_IMAGE_TYPE;
}

using test_wait::WaitFor;

// The pauses of the card check: recorded, returning at once unless held.
struct PAUSES {
  std::mutex m;
  std::condition_variable cv;
  std::vector<U32> asked;
  bool bHold = false;
  bool bInside = false;
};
inline PAUSES& Pauses() {
  static PAUSES p;
  return p;
}
inline void vPause(U32 u32Millis) {
  PAUSES& p = Pauses();
  std::unique_lock<std::mutex> g(p.m);
  p.asked.push_back(u32Millis);
  p.bInside = true;
  p.cv.notify_all();
  p.cv.wait_for(g, std::chrono::seconds(10), [&] { return !p.bHold; });
  p.bInside = false;
}

// The pauses asked for so far, and forgetting them, under the pauses' lock
// as the card task adds to them (a check the watcher woke may run at any time).
inline std::vector<U32> PausesAsked() {
  std::lock_guard<std::mutex> g(Pauses().m);
  return Pauses().asked;
}
inline void ForgetPauses() {
  std::lock_guard<std::mutex> g(Pauses().m);
  Pauses().asked.clear();
}

inline void vNoFlush() {}

// A FIFO on a card, for the card code to refuse. Should anything wait in its
// open for a writer, going out of scope lets it go, so no thread stays stuck.
struct CARD_FIFO {
  explicit CARD_FIFO(std::string sPath) : m_sPath(std::move(sPath)) {
    EXPECT_EQ(mkfifo(m_sPath.c_str(), 0666), 0) << m_sPath;
  }
  ~CARD_FIFO() {
    const int fd = open(m_sPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) close(fd);
  }
  CARD_FIFO(const CARD_FIFO&) = delete;
  CARD_FIFO& operator=(const CARD_FIFO&) = delete;
  std::string m_sPath;
};

// The card task's thread, marked when it has ended, so that a test starts
// the task again only after the last one is gone.
struct TASK_END {
  std::mutex m;
  std::condition_variable cv;
  bool bEnded = true;
};
inline TASK_END& TaskEnd() {
  static TASK_END t;
  return t;
}
inline void vRunCardTask(void*) {
  struct MARK {
    ~MARK() {
      std::lock_guard<std::mutex> g(TaskEnd().m);
      TaskEnd().bEnded = true;
      TaskEnd().cv.notify_all();
    }
  } mark;
  T_MMC_vMain();
}

class CardTask : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = TEST_sTempDir();
    setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    COLOR_vResetColorTable();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    LS_sync_vSetFlush(vNoFlush);
    DD_SD_vSetTimings(20, 5);
    DD_SD_vInit();
    {
      std::lock_guard<std::mutex> g(Pauses().m);
      Pauses().asked.clear();
      Pauses().bHold = false;
    }
    T_MMC_vSetSleep(vPause);
    T_MMC_vSetClock(nullptr);
    T_MMC_vSetPngArenaLimit(T_MMC_PNG_ARENA_SIZE);
    (void)TakeViewMarks();
    T_NAV_CONF_vReset(0);
    T_NAV_TWR_vClearTables();
    (void)H_DATABASE_bUpdateEverythingU32(KEY_TVUE, MB_VIEW, P_NORMAL, D_MAILBOX, nullptr,
                                          DB_NEVER_TIMES_OUT);
    DrainView();
  }

  void TearDown() override {
    {
      std::lock_guard<std::mutex> g(Pauses().m);
      Pauses().bHold = false;
      Pauses().cv.notify_all();
    }
    StopTask();
    DrainView();
    for (U32 u = 0; u < T_MMC_NUM_SLOTS; ++u) (void)H_SDCARD_bRemove(u);
    T_MMC_vSetSleep(nullptr);
    T_MMC_vSetClock(nullptr);
    T_MMC_vSetPngArenaLimit(T_MMC_PNG_ARENA_SIZE);
    T_MMC_vResetMessage();
    T_MMC_vFreeThumbNailList();
    unsetenv("TOLVEX_HOST_ROOT");
    std::error_code ec;
    fs::remove_all(m_sRoot, ec);
    for (const std::string& s : m_asCards) fs::remove_all(s, ec);
  }

  // A card folder with the files given (relative path, content).
  std::string Card(const std::vector<std::pair<std::string, std::string>>& files = {}) {
    const std::string s = TEST_sTempDir();
    m_asCards.push_back(s);
    for (const auto& [sName, sContent] : files) Put(s + "/" + sName, sContent);
    return s;
  }
  // The saved waypoints of the unit's own table: the marks placed.
  static std::vector<WAYPOINT> Marks() {
    std::vector<WAYPOINT> v;
    for (U32 n = 0; n < NAV_WAYPOINT_SLOTS; ++n) {
      const WAYPOINT* p = T_NAV_pGetWaypoint(static_cast<U16>(n));
      if (p != nullptr && p->u8Status == WAYPOINT_STATUS_SAVED) v.push_back(*p);
    }
    return v;
  }
  static void Put(const std::string& sPath, const std::string& sContent) {
    fs::create_directories(fs::path(sPath).parent_path());
    std::ofstream(sPath, std::ios::binary) << sContent;
  }
  static void Insert(U32 u32Slot, const std::string& sFolder, BOOLEAN bReadOnly = FALSE) {
    const H_SDCARD_CARD card{sFolder.c_str(), TRUE, TRUE, bReadOnly, nullptr, "SD"};
    ASSERT_TRUE(H_SDCARD_bInsert(u32Slot, &card));
  }

  void StartTask() {
    (void)L_SEMA_SetPending(SEMA_TIMER_MMC);
    ASSERT_EQ(L_MBOX_DefineSema(M_MMC, SEMA_MBOX_MMC), lsSUCCESS);
    {
      std::lock_guard<std::mutex> g(TaskEnd().m);
      TaskEnd().bEnded = false;
    }
    ASSERT_EQ(L_TASK_StartEntry(MMCTASK, vRunCardTask, nullptr), lsSUCCESS);
    m_bStarted = true;
    // Started (its key published), and the start timer's first check has
    // run: later insertions are new cards.
    ASSERT_TRUE(WaitFor([] {
      U32 u = 0;
      return H_DATABASE_bFetchU32(KEY_TMMC, &u) && u == M_MMC;
    }));
    ASSERT_TRUE(WaitFor([] { return T_MMC_bCardsChecked() == TRUE; }));
    Sync();
  }
  // Ends the task as the unit does (its cards unmounted), then its thread.
  void StopTask() {
    if (!m_bStarted) return;
    Send(CMD_ID_SHUTDOWN);
    // Ended only while parked in its wait: a thread asked to end elsewhere no
    // longer counts as the task when it next waits, and would never wake.
    EXPECT_TRUE(WaitFor([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_MMC) == MMCTASK; }));
    (void)L_TASK_Terminate(MMCTASK);
    std::unique_lock<std::mutex> g(TaskEnd().m);
    EXPECT_TRUE(TaskEnd().cv.wait_for(g, std::chrono::seconds(20), [] { return TaskEnd().bEnded; }));
    m_bStarted = false;
  }
  // Returns once the task handled everything queued before.
  static void Send(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_MMC, &m, 3, SEMA_ACK, 20000), lsSUCCESS);
  }
  static void Sync() { Send(CMD_ID_INVALID_ID); }
  // Asks for a card check and returns once one begun after the call has
  // ended. A check already due (the watcher's) does as well; a message sent
  // meanwhile may be taken before it, so the begun count tells, not the order.
  static void CheckCards() {
    const U32 u32Before = T_MMC_u32CardChecksBegun();
    (void)L_SEMA_Signal(SEMA_TIMER_MMC);
    ASSERT_TRUE(WaitFor([&] { return T_MMC_u32CardChecksBegun() > u32Before; }));
    Sync();
  }
  // A message the test built, sent with acknowledgement.
  template <typename MSG>
  static void SendWait(MSG* pMsg, CMD_ID eCmd) {
    pMsg->header.Cmd = eCmd;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_MMC, pMsg, 3, SEMA_ACK, 20000), lsSUCCESS);
  }

  static BOOLEAN Present(U32 u32Slot) {
    BOOLEAN b = FALSE;
    BOOLEAN bValid = FALSE;
    const FOURCHARID id = u32Slot == 0 ? KEY_CSD0 : KEY_CSD1;
    return H_DATABASE_bFetchBoolean(id, &b, &bValid) && bValid ? b : FALSE;
  }

  // Layer requests the card task sent to the view task since the last drain.
  struct LAYER_REQUEST {
    CMD_ID eCmd;
    LAYER_ID layer;
    DRAW_FUNCTION* pfnDraw;
  };
  // The review states the view task was asked for; the view's mailbox is
  // drained.
  static std::vector<SR_VIEW_STATE> ReviewStatesAsked() {
    std::vector<SR_VIEW_STATE> v;
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(MB_VIEW))) {
      const auto* p = reinterpret_cast<const MSG_REVIEW_REQUEST*>(pMsg);
      if (pMsg->Cmd == CMD_ID_REVIEW_REQUEST && p->eRequest == REVIEW_REQUEST_SET_STATE) v.push_back(p->eState);
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
    return v;
  }
  static std::vector<LAYER_REQUEST> DrainView() {
    std::vector<LAYER_REQUEST> v;
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(MB_VIEW))) {
      if (pMsg->Cmd == CMD_ID_REGISTER_LAYER) {
        const auto* p = reinterpret_cast<const MSG_REGISTER_LAYER*>(pMsg);
        v.push_back({pMsg->Cmd, p->layer, p->pDrawFunction});
      } else if (pMsg->Cmd == CMD_ID_UNREGISTER_LAYER) {
        v.push_back({pMsg->Cmd, reinterpret_cast<const MSG_UNREGISTER_LAYER*>(pMsg)->layer, nullptr});
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
    return v;
  }

  // The text the message layer shows now.
  static std::string MessageText() {
    char ac[T_MMC_MESSAGE_TEXT_SIZE];
    T_MMC_vGetMessageText(ac, sizeof ac);
    return ac;
  }

  std::string Mount(U32 u32Slot) const { return m_sRoot + "/mnt/mmc" + std::to_string(u32Slot); }

  std::string m_sRoot;
  std::vector<std::string> m_asCards;
  bool m_bStarted = false;
};

}  // namespace card_fixture
