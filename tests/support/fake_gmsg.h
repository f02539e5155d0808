// A stand-in GMSG task for the tests of a service in one process: it records
// every message a task hands it to send and answers each send with the
// outcome the test chose (all succeed, those to chosen addresses fail, or
// those to chosen addresses wait as a peer that stopped reading makes them).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_tasks.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/u_gmsg.h"
#include "test_support.h"
#include "test_wait.h"

namespace fake_gmsg {

// Waits, at most nMs, until the condition holds.
template <typename F>
bool Eventually(F f, int nMs = 5000) {
  return test_wait::bUntil(f, nMs);
}

// An IPv4 address a.b.c.d in network byte order.
constexpr U32 Ip(U8 a, U8 b, U8 c, U8 d) {
  return static_cast<U32>(a) | static_cast<U32>(b) << 8 | static_cast<U32>(c) << 16 | static_cast<U32>(d) << 24;
}

inline GMSG_ADDRESS Peer(U32 u32Ip, U32 u32Port) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Ip, u32Port);
  return a;
}

// One message handed to the GMSG task.
struct SENT {
  U32 u32Id;
  U32 u32Ip;
  U32 u32Port;
  std::vector<U8> body;
  bool bWaited;  // the sender waited for the outcome

  // The body as a string (its terminating zero dropped).
  std::string Text() const { return body.empty() ? std::string() : std::string(body.begin(), body.end() - 1); }
  // The body as a structure of the descriptor's type.
  template <typename T>
  T Decoded(const G_DATA_TYPE& type) const {
    T value{};
    void* pv = &value;
    int nRemaining = static_cast<int>(body.size()), nSize = 0;
    std::vector<U8> copy = body;
    EXPECT_GE(type.pfDeserialize(&pv, copy.data(), &nRemaining, &nSize, &type), 0);
    return value;
  }
};

class FakeGmsg {
 public:
  void Start() {
    m_bStop = false;
    TEST_vRunAsTask(GMSGTASK, [this] { Run(); });
  }
  // Ends the task and frees what is left in its mailbox.
  void Stop() {
    {
      std::lock_guard<std::mutex> g(m_Lock);
      m_bStop = true;
    }
    m_Release.notify_all();
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (L_TASK_bIsRunning(GMSGTASK) && std::chrono::steady_clock::now() < tEnd) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(L_TASK_bIsRunning(GMSGTASK)) << "the stand-in GMSG task did not end";
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_GMSG))) H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
  std::vector<SENT> Take() {
    std::lock_guard<std::mutex> g(m_Lock);
    std::vector<SENT> v;
    v.swap(m_v);
    return v;
  }
  std::vector<SENT> TakeId(U32 u32Id) {
    std::vector<SENT> v;
    for (SENT& s : Take())
      if (s.u32Id == u32Id) v.push_back(std::move(s));
    return v;
  }
  // Every send fails while this is false.
  std::atomic<bool> bSendsSucceed{true};
  // Sends to this address fail while bFail holds.
  void FailTo(U32 u32Ip, bool bFail) {
    std::lock_guard<std::mutex> g(m_Lock);
    if (bFail) {
      m_Failing.insert(u32Ip);
    } else {
      m_Failing.erase(u32Ip);
    }
  }

  // Sends to this address wait in the task while bHold holds (at most
  // HOLD_MS), as writes to a peer that stopped reading do.
  void HoldTo(U32 u32Ip, bool bHold) {
    {
      std::lock_guard<std::mutex> g(m_Lock);
      if (bHold) {
        m_Held.insert(u32Ip);
      } else {
        m_Held.erase(u32Ip);
      }
    }
    m_Release.notify_all();
  }
  // Sends waiting now.
  int Holding() const { return m_nHolding.load(); }
  static constexpr int HOLD_MS = 10000;

 private:
  void vWaitWhileHeld(U32 u32Ip) {
    std::unique_lock<std::mutex> g(m_Lock);
    if (m_Held.count(u32Ip) == 0) return;
    ++m_nHolding;
    (void)m_Release.wait_for(g, std::chrono::milliseconds(HOLD_MS),
                             [&] { return m_bStop.load() || m_Held.count(u32Ip) == 0; });
    --m_nHolding;
  }
  void Run() {
    while (!m_bStop.load()) {
      auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_GMSG, 5));
      if (pMsg == nullptr) continue;
      if (pMsg->Cmd == CMD_ID_GMSG_SEND) {
        auto* pSend = reinterpret_cast<MSG_GMSG_SEND*>(pMsg);
        const GMSG_HEADER& h = pSend->MsgInfo.Header;
        const U8* pu8Body = pSend->MsgInfo.pMsgHeader + GMSG_HEADER_SIZE;
        const U32 u32Ip = h.DstAddress.u.Socket.u32Address;
        bool bFails = !bSendsSucceed.load();
        {
          std::lock_guard<std::mutex> g(m_Lock);
          m_v.push_back({h.u32MsgId, u32Ip, h.DstAddress.u.Socket.u32Port,
                         std::vector<U8>(pu8Body, pu8Body + h.u32MsgSize), pMsg->msghdr.sema != 0});
          bFails = bFails || m_Failing.count(u32Ip) != 0;
        }
        vWaitWhileHeld(u32Ip);
        pSend->bSuccess = bFails ? FALSE : TRUE;
        (void)GMSG_bFree(&pSend->MsgInfo);
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
  }
  std::atomic<bool> m_bStop{false};
  std::mutex m_Lock;
  std::vector<SENT> m_v;
  std::set<U32> m_Failing;
  std::set<U32> m_Held;
  std::condition_variable m_Release;
  std::atomic<int> m_nHolding{0};
};

}  // namespace fake_gmsg
