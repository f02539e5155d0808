// Shared fixture pieces of the GMSG task tests: a unique loopback address per
// test process, starting the two GMSG tasks, and a registered task that
// records what reaches its dispatch table.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/gmsg.h"
#include "runtime/u_gmsg.h"

struct NAV_BODY {
  U32 a;
  U32 b;
};
extern const G_DATA_TYPE DT_TEST_NAV_BODY;

// One message that reached a test table, or a disconnect notice.
struct NET_EVENT {
  U32 u32Id = 0;
  U32 u32Flags = 0;
  U64 u64Token = 0;
  U64 u64Serial = 0;
  NAV_BODY body{};
  GMSG_STATUS status{};
  BOOLEAN bReply = FALSE;
  U32 u32RequestA = 0;  // first word of the attached request copy
  U32 u32Value = 0;  // settings value of a new-data message
  U32 u32Valid = 0;
  char acKey[8] = {0};
  bool bDisconnect = false;
  GMSG_ADDRESS peer{};
  GSOCKET_ADDRESS connection{};  // far end of the connection a message came in on
};

struct NET_LOG {
  std::mutex m;
  std::condition_variable cv;
  std::vector<NET_EVENT> events;
  void Add(const NET_EVENT& e);
  // Waits until pred holds over the events, at most nMs.
  bool WaitFor(const std::function<bool(const std::vector<NET_EVENT>&)>& pred, int nMs);
  size_t Count(const std::function<bool(const NET_EVENT&)>& pred);
};

// A loopback address of this test process (127.a.b.c from the process id), so
// that tests running side by side never share an address.
std::string NET_sLoopbackAddress(int nUnit);
U32 NET_u32Ip(const std::string& s);
// Sets the unit address and starts the GMSG task (anew after NET_vStopGmsg)
// and the socket task (once per process: it idles while nothing is registered).
void NET_vStartGmsg(const std::string& sAddress);
// Starts only the GMSG task, with the given entry, unless it runs already.
void NET_vStartGmsgTask(void (*pfEntry)());
// Undoes a test's traffic: shuts the GMSG task down (every registration and
// connection closes), gives back what the test mailboxes still hold, ends
// the GMSG task and clears the log. Call it once the test's tasks have ended.
void NET_vStopGmsg();
// Open descriptors of this process.
int NET_nOpenDescriptors();
// Runs fn in table task t and waits for it to end (bounded).
void NET_vRunScenario(TASK t, std::function<void()> fn, int nMs = 20000);

// Raises the soft limit of open descriptors to at least nWanted for the life
// of the object, and puts the old limit back.
class NET_DESCRIPTOR_LIMIT {
 public:
  explicit NET_DESCRIPTOR_LIMIT(rlim_t nWanted);
  ~NET_DESCRIPTOR_LIMIT();
  bool bOk() const { return m_bOk; }

 private:
  struct rlimit m_old {};
  bool m_bOk = false;
};
// Table of a test service: answers a NAV body with a = 1 by {a + 10, b + 10},
// leaves a = 2 unanswered, refuses a = 3; records replies and statuses. It
// also serves the unit's settings (U32 values) to remote clients: fetch,
// subscribe, unsubscribe and update, answered with the value as new data,
// and records the new-data messages it receives as a client.
extern const GMSG_MAP_INFO g_NetTestTable[];
NET_LOG& NET_Log();
// Takes every message of the mailbox for nMs (or until stop() holds), handing
// GMSG receives back and recording disconnect notices.
void NET_vServe(MBOX Mailbox, int nMs, const std::function<bool()>& stop = nullptr);

// A test service in its own table task: registers a mailbox with
// g_NetTestTable and serves it until Stop(). Unregister() takes the
// registration away while the task keeps serving.
class NET_SERVER {
 public:
  // FALSE when the registration failed.
  bool Start(TASK sTask, MBOX Mailbox, MUTEX Resource, SEMA Sema, U16 u16Port);
  void Unregister();
  // Ends the task (bounded); idempotent.
  void Stop();
  ~NET_SERVER() { Stop(); }

 private:
  std::atomic<int> m_nPhase{0};  // 0 serving, 1 unregister, 2 unregistered, 3 end
  std::future<void> m_done;
  bool m_bStarted = false;
};

// Fixture of the tests that run the GMSG tasks: whatever the test started is
// undone at its end, so the binary also passes run whole.
class NetTest : public ::testing::Test {
 protected:
  void TearDown() override;
  NET_SERVER server;
};
