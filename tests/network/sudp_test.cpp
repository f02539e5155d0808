// The UDP transport as one table of cases: messages cut by the send task and
// put together again by the receive task (through loopback sockets, or
// datagrams fed to a slot), malformed and hostile parts, other senders than
// a slot's, memory running out, a receiver that falls behind, single-datagram
// slots, delivery through the GMSG task, and the receive slots opened,
// replaced, closed and re-joined through the task's requests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "network/t_ethernet_sources.h"
#include "network/t_sudp_in.h"
#include "network/t_sudp_out.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/u_gmsg.h"

namespace {

constexpr MBOX SLOT_MAILBOX = M_NETPING;
constexpr U32 NO_CHANGE = 0;
constexpr U32 ANYONE = 0;

// Byte k of a test message.
U8 u8Pattern(U32 k, U8 u8Seed) { return static_cast<U8>(u8Seed + k * 7 + (k >> 8)); }

std::vector<U8> Message(U32 u32Size, U8 u8Seed) {
  std::vector<U8> v(u32Size);
  for (U32 k = 0; k < u32Size; ++k) v[k] = u8Pattern(k, u8Seed);
  return v;
}

// This process's loopback addresses: the unit (.60) and its peers.
std::string LoopbackAddress(U32 u32Host = 60) {
  const unsigned u = static_cast<unsigned>(getpid());
  return "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + "." + std::to_string(u32Host);
}
U32 Host(U32 u32Host) {
  in_addr a{};
  (void)inet_pton(AF_INET, LoopbackAddress(u32Host).c_str(), &a);
  return a.s_addr;
}
// Two senders: a stream's server and another host.
const U32 SERVER = Host(61), STRANGER = Host(62);

// A UDP port nobody holds at the moment.
U32 FreePort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  socklen_t n = sizeof sa;
  (void)bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  (void)getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &n);
  close(fd);
  return ntohs(sa.sin_port);
}

// A slot in use, as the tests compare them.
struct SLOT {
  U32 u32Port;
  std::string sGroup;
  S32 s32Registered;
  bool operator==(const SLOT&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SLOT& s) {
  return os << "{" << s.u32Port << " " << s.sGroup << " " << s.s32Registered << "}";
}

// What a row does: datagrams into a slot of its own, messages through the
// send task's cutting, and requests to the receive task.
struct RIG {
  sudpReceiverContextType slot{};
  std::vector<std::vector<U8>> want;  // the messages the row expects, in order
  std::vector<SUDP_PART_HEADER> parts;  // headers of the datagrams the send task cut
  std::vector<U32> wantFrom;  // the senders of the messages, when the row says
  U32 au32Port[2] = {FreePort(), FreePort()};
  U32 u32From = SERVER;  // the sender of what the row feeds

  RIG() {
    slot.readSocket = -1;
    slot.isRaw = 1;
    slot.isMultiPacket = 1;
    slot.mailBox = SLOT_MAILBOX;
    slot.port = 50880;
    strcpy(slot.mcastAddress, "239.0.7.12");
    slot.s32Registered = -1;
  }
  RIG(const RIG&) = delete;
  ~RIG() { H_MEMORY_vFree(slot.messageBuffer); }

  void Feed(const std::vector<U8>& d) {
    T_SUDP_IN_vHandleDatagram(&slot, d.data(), static_cast<U32>(d.size()), u32From);
  }
  // A part of the pattern message (seed 0x40) with the header given; its
  // payload beyond the message is filled with 0xEE, which nobody may keep.
  void Part(U32 u32Sequence, U32 u32Index, U32 u32Count, U32 u32Size) {
    std::vector<U8> d(SUDP_PACKET_SIZE, 0xEE);
    U_SUDP_vEncodePartHeader({u32Sequence, u32Index, u32Count, u32Size}, d.data());
    for (U32 k = 0; k < SUDP_PAYLOAD_SIZE && u32Index * SUDP_PAYLOAD_SIZE + k < u32Size; ++k)
      d[SUDP_HEADER_SIZE + k] = u8Pattern(u32Index * SUDP_PAYLOAD_SIZE + k, 0x40);
    Feed(d);
  }
  void Raw(U32 u32Length) { Feed(Message(u32Length, 0x40)); }
  // A message cut by the send task onto a loopback socket, read back and fed
  // to the slot.
  void Send(U32 u32Size, U32 u32Sequence) {
    const int fdIn = socket(AF_INET, SOCK_DGRAM, 0), fdOut = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof sa;
    ASSERT_EQ(bind(fdIn, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    ASSERT_EQ(getsockname(fdIn, reinterpret_cast<sockaddr*>(&sa), &n), 0);
    const std::vector<U8> m = Message(u32Size, 0x40);
    EXPECT_EQ(T_SUDP_OUT_s32SudpSend(m.data(), u32Size, u32Sequence, fdOut, &sa), 0);
    for (;;) {
      pollfd p{fdIn, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) break;
      std::vector<U8> d(2000);
      const ssize_t r = recv(fdIn, d.data(), d.size(), 0);
      if (r <= 0) break;
      d.resize(static_cast<size_t>(r));
      EXPECT_EQ(d.size(), SUDP_PACKET_SIZE) << "every part at full length";
      parts.push_back(U_SUDP_sDecodePartHeader(d.data()));
      Feed(d);
    }
    close(fdIn);
    close(fdOut);
  }
  // Requests to the receive task, handled as its loop would.
  static void Request(U32 u32Register, U32 u32Port, const char* pcGroup, U32 u32MultiPacket = 1,
                      U32 u32Source = ANYONE) {
    auto* p = static_cast<MSG_SUDP_IN_REGISTER*>(H_MEMORY_pvMalloc(sizeof(MSG_SUDP_IN_REGISTER)));
    memset(p, 0, sizeof *p);
    p->header.Cmd = CMD_ID_SUDP_IN_REGISTER;
    p->doRegister = u32Register;
    p->port = u32Port;
    p->mailBox = SLOT_MAILBOX;
    p->isRaw = 1;
    p->isMultiPacket = u32MultiPacket;
    p->u32Source = u32Source;
    snprintf(p->mcastAddress, sizeof p->mcastAddress, "%s", pcGroup);
    T_SUDP_IN_vHandleMessage(&p->header);
  }
  static void Reset() {
    auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    p->Cmd = CMD_ID_SUDP_IN_MULTICAST_RESET;
    T_SUDP_IN_vHandleMessage(p);
  }
};

std::vector<SLOT> Slots() {
  std::vector<SLOT> v;
  for (U32 i = 0; i < SUDP_SLOTS; ++i) {
    const sudpReceiverContextType* s = T_SUDP_IN_pSlot(i);
    if (s->readSocket >= 0) v.push_back({static_cast<U32>(s->port), s->mcastAddress, s->s32Registered});
  }
  return v;
}

// The senders of the messages delivered to the slot's mailbox, in order.
std::vector<U32> s_Senders;

// Messages delivered: to the slot's mailbox, or through the GMSG task.
std::vector<std::vector<U8>> Delivered() {
  std::vector<std::vector<U8>> v;
  while (auto* p = static_cast<MSG_SUDP_IN_RECEIVE*>(L_MBOX_Receive(SLOT_MAILBOX))) {
    EXPECT_EQ(p->header.Cmd, CMD_ID_SUDP_IN_RECEIVE);
    v.emplace_back(p->cpMessageBody, p->cpMessageBody + p->u32MessageLength);
    s_Senders.push_back(p->u32SourceAddress);
    H_MEMORY_vFree(p->cpMessageBody);
    H_MEMORY_vDumpMail(&p->header.msghdr);
  }
  while (auto* p = static_cast<MSG_GMSG_NEW_MESSAGE_EXT*>(L_MBOX_Receive(M_GMSG))) {
    EXPECT_EQ(p->Generic.Cmd, CMD_ID_GMSG_NEW_MESSAGE_EXT);
    EXPECT_EQ(p->Mailbox, SLOT_MAILBOX);
    const U8* pu8 = static_cast<const U8*>(p->cpMessageBody);
    v.emplace_back(pu8, pu8 + p->u32MessageLength);
    H_MEMORY_vFree(p->cpMessageBody);
    H_MEMORY_vDumpMail(&p->Generic.msghdr);
  }
  return v;
}

std::vector<U32> Counts(const SUDP_IN_STATS& s) {
  return {s.u32Delivered,   s.u32WrongSize, s.u32BadHeader,        s.u32NotStarted, s.u32BadIndex, s.u32Disagreeing,
          s.u32Duplicate,   s.u32SequenceMismatch, s.u32NoMemory, s.u32Foreign,    s.u32QueueFull};
}

struct SUDP_CASE {
  const char* pcName;
  std::function<void(RIG&)> fnRun;
  // Delivered, wrong size, bad header, not started, bad index, disagreeing,
  // duplicate, sequence mismatch, no memory, foreign sender, mailbox full.
  std::vector<U32> counts;
  std::vector<SUDP_PART_HEADER> parts;  // cut by the send task, when the row sends
  std::function<std::vector<SLOT>(const RIG&)> fnSlots;  // the slots in use after, when the row opens any
};

class SudpTransport : public ::testing::TestWithParam<SUDP_CASE> {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    setenv("TOLVEX_NET_ADDR", LoopbackAddress().c_str(), 1);
    T_ETHERNET_vSetAddressReady(TRUE);
    T_SUDP_IN_vReset();
    T_SUDP_IN_vInit();
    (void)Delivered();
    s_Senders.clear();
  }
  void TearDown() override {
    T_SUDP_IN_vReset();
    T_SUDP_OUT_vReset();
    T_ETHERNET_vSetAddressReady(FALSE);
    (void)Delivered();
    H_DATABASE_vInit();
  }
};

TEST_P(SudpTransport, Table) {
  const SUDP_CASE& c = GetParam();
  RIG rig;
  c.fnRun(rig);
  EXPECT_EQ(Delivered(), rig.want);
  if (!rig.wantFrom.empty()) {
    EXPECT_EQ(s_Senders, rig.wantFrom);
  }
  EXPECT_EQ(Counts(T_SUDP_IN_sStats()), c.counts);
  ASSERT_EQ(rig.parts.size(), c.parts.size());
  for (size_t i = 0; i < c.parts.size(); ++i) {
    EXPECT_EQ(rig.parts[i].u32Sequence, c.parts[i].u32Sequence) << i;
    EXPECT_EQ(rig.parts[i].u32Index, c.parts[i].u32Index) << i;
    EXPECT_EQ(rig.parts[i].u32Count, c.parts[i].u32Count) << i;
    EXPECT_EQ(rig.parts[i].u32TotalSize, c.parts[i].u32TotalSize) << i;
  }
  if (c.fnSlots) {
    EXPECT_EQ(Slots(), c.fnSlots(rig));
  }
}

// Counts with only the delivered ones set.
std::vector<U32> Delivers(U32 n) { return {n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
std::vector<U32> Drops(U32 u32Delivered, U32 u32Field, U32 n) {
  std::vector<U32> v = Delivers(u32Delivered);
  v[u32Field] = n;
  return v;
}
constexpr U32 WRONG_SIZE = 1, BAD_HEADER = 2, NOT_STARTED = 3, BAD_INDEX = 4, DISAGREEING = 5, DUPLICATE = 6,
              MISMATCH = 7, NO_MEMORY = 8, FOREIGN = 9, QUEUE_FULL = 10;

// Sends a message cut into parts to the port from a socket bound to the sender.
void SendFrom(U32 u32From, U32 u32Port, const std::vector<U8>& m, U32 u32Sequence) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = u32From;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  sa.sin_addr.s_addr = Host(60);
  sa.sin_port = htons(static_cast<U16>(u32Port));
  EXPECT_EQ(T_SUDP_OUT_s32SudpSend(m.data(), static_cast<U32>(m.size()), u32Sequence, fd, &sa), 0);
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SudpTransport,
    ::testing::Values(
        SUDP_CASE{"OneKiBIsOnePart",
                  [](RIG& r) {
                    r.Send(1024, 7);
                    r.want = {Message(1024, 0x40)};
                  },
                  Delivers(1), {{7, 0, 1, 1024}}, nullptr},
        SUDP_CASE{"OneKiBAndOneByteIsTwoParts",
                  [](RIG& r) {
                    r.Send(1025, 8);
                    r.want = {Message(1025, 0x40)};
                  },
                  Delivers(1), {{8, 0, 2, 1025}, {8, 1, 2, 1025}}, nullptr},
        SUDP_CASE{"EmptyMessageSendsNothing", [](RIG& r) { r.Send(0, 9); }, Delivers(0), {}, nullptr},
        SUDP_CASE{"PartsInAnyOrder",
                  [](RIG& r) {
                    for (U32 i : {0u, 2u, 1u}) r.Part(7, i, 3, 3000);
                    r.want = {Message(3000, 0x40)};
                  },
                  Delivers(1), {}, nullptr},
        SUDP_CASE{"LaterPartWithNothingBegun", [](RIG& r) { r.Part(7, 2, 3, 3000); }, Drops(0, NOT_STARTED, 1), {},
                  nullptr},
        SUDP_CASE{"NewNumberAbandonsTheMessage",
                  [](RIG& r) {
                    r.Part(7, 0, 2, 2000);
                    r.Part(8, 0, 1, 500);
                    r.want = {Message(500, 0x40)};
                  },
                  Drops(1, MISMATCH, 1), {}, nullptr},
        SUDP_CASE{"PartOfWrongSize", [](RIG& r) { r.Raw(1000); }, Drops(0, WRONG_SIZE, 1), {}, nullptr},
        SUDP_CASE{"DatagramBeyondAPart", [](RIG& r) { r.Raw(1100); }, Drops(0, WRONG_SIZE, 1), {}, nullptr},
        SUDP_CASE{"DuplicatePartNeverCompletes",
                  [](RIG& r) {
                    r.Part(7, 0, 2, 2000);
                    r.Part(7, 0, 2, 2000);
                    EXPECT_TRUE(Delivered().empty());
                    r.Part(7, 1, 2, 2000);
                    r.want = {Message(2000, 0x40)};
                  },
                  Drops(1, DUPLICATE, 1), {}, nullptr},
        SUDP_CASE{"PartDisagreeingWithPartZero",
                  [](RIG& r) {
                    r.Part(7, 0, 2, 2000);
                    r.Part(7, 1, 3, 2000);
                    r.Part(7, 1, 2, 1900);
                    EXPECT_TRUE(Delivered().empty());
                    r.Part(7, 1, 2, 2000);
                    r.want = {Message(2000, 0x40)};
                  },
                  Drops(1, DISAGREEING, 2), {}, nullptr},
        SUDP_CASE{"IndexBeyondTheCountAbandons",
                  [](RIG& r) {
                    r.Part(7, 0, 2, 2000);
                    r.Part(7, 5, 2, 2000);
                    r.Part(7, 1, 2, 2000);
                  },
                  [] {
                    std::vector<U32> v = Drops(0, BAD_INDEX, 1);
                    v[NOT_STARTED] = 1;
                    return v;
                  }(),
                  {}, nullptr},
        SUDP_CASE{"PartZeroAnnouncingWhatCannotBe",
                  [](RIG& r) {
                    r.Part(7, 0, 0, 0);
                    r.Part(7, 0, 1, 0);
                    r.Part(7, 0, 2, 2049);
                    r.Part(7, 0, SUDP_MAX_PARTS + 1, (SUDP_MAX_PARTS + 1) * SUDP_PAYLOAD_SIZE);
                  },
                  Drops(0, BAD_HEADER, 4), {}, nullptr},
        SUDP_CASE{"LargestMessage",
                  [](RIG& r) {
                    const U32 u32Size = SUDP_MAX_PARTS * SUDP_PAYLOAD_SIZE;
                    r.Part(7, 0, SUDP_MAX_PARTS, u32Size);
                    for (U32 i = SUDP_MAX_PARTS - 1; i > 0; --i) r.Part(7, i, SUDP_MAX_PARTS, u32Size);
                    r.want = {Message(u32Size, 0x40)};
                  },
                  Delivers(1), {}, nullptr},
        SUDP_CASE{"NoMemoryNeverWaits",
                  [](RIG& r) {
                    // Every block that could hold a 100 kB message is taken.
                    std::vector<void*> held;
                    while (void* p = H_MEMORY_pvMallocNoWait(100000)) held.push_back(p);
                    r.Part(7, 0, 98, 100000);
                    r.Part(7, 1, 98, 100000);
                    for (void* p : held) H_MEMORY_vFree(p);
                  },
                  [] {
                    std::vector<U32> v = Drops(0, NO_MEMORY, 1);
                    v[NOT_STARTED] = 1;
                    return v;
                  }(),
                  {}, nullptr},
        SUDP_CASE{"SlotOfOneSenderDropsEveryOther",
                  [](RIG& r) {
                    r.slot.u32Source = SERVER;
                    r.u32From = STRANGER;
                    r.Part(7, 0, 1, 300);
                    r.u32From = SERVER;
                    r.Part(8, 0, 1, 400);
                    r.want = {Message(400, 0x40)};
                    r.wantFrom = {SERVER};
                  },
                  Drops(1, FOREIGN, 1), {}, nullptr},
        SUDP_CASE{"PartsOfTwoSendersNeverMix",
                  [](RIG& r) {
                    r.Part(7, 0, 2, 2000);
                    r.u32From = STRANGER;
                    r.Part(7, 1, 2, 2000);
                    EXPECT_TRUE(Delivered().empty());
                    r.u32From = SERVER;
                    r.Part(7, 0, 2, 2000);
                    r.Part(7, 1, 2, 2000);
                    r.want = {Message(2000, 0x40)};
                    r.wantFrom = {SERVER};
                  },
                  [] {
                    std::vector<U32> v = Drops(1, MISMATCH, 1);
                    v[NOT_STARTED] = 1;
                    return v;
                  }(),
                  {}, nullptr},
        SUDP_CASE{"ReceiverBehindLosesWhatItsMailboxCannotTake",
                  [](RIG& r) {
                    for (U32 n = 0; n < SUDP_DELIVERIES_QUEUED_MAX + 2; ++n) r.Part(n, 0, 1, 100 + n);
                    for (U32 n = 0; n < SUDP_DELIVERIES_QUEUED_MAX; ++n) r.want.push_back(Message(100 + n, 0x40));
                    EXPECT_EQ(Delivered(), r.want) << "the first ones, whole";
                    r.Part(50, 0, 1, 50);
                    r.want = {Message(50, 0x40)};
                  },
                  Drops(SUDP_DELIVERIES_QUEUED_MAX + 1, QUEUE_FULL, 2), {}, nullptr},
        SUDP_CASE{"SingleDatagramSlot",
                  [](RIG& r) {
                    r.slot.isMultiPacket = 0;
                    r.Raw(200);
                    r.Raw(0);
                    r.Raw(1100);
                    r.want = {Message(200, 0x40), {}};
                  },
                  Drops(2, WRONG_SIZE, 1), {}, nullptr},
        SUDP_CASE{"ThroughTheGmsgTask",
                  [](RIG& r) {
                    r.slot.isRaw = 0;
                    r.Part(7, 0, 1, 300);
                    r.want = {Message(300, 0x40)};
                  },
                  Delivers(1), {}, nullptr},
        // ---- receive slots ----
        SUDP_CASE{"PlainPortJoinsNothing",
                  [](RIG& r) { RIG::Request(1, r.au32Port[0], "0.0.0.0"); },
                  Delivers(0), {},
                  [](const RIG& r) { return std::vector<SLOT>{{r.au32Port[0], "0.0.0.0", -1}}; }},
        SUDP_CASE{"JoinedGroupAgainChangesNothing",
                  [](RIG& r) {
                    RIG::Request(1, r.au32Port[0], "239.0.71.12");
                    RIG::Request(1, r.au32Port[0], "239.0.71.12");
                  },
                  Delivers(0), {},
                  [](const RIG& r) { return std::vector<SLOT>{{r.au32Port[0], "239.0.71.12", 0}}; }},
        SUDP_CASE{"NewGroupOnAHeldPortReplacesItsSlot",
                  [](RIG& r) {
                    RIG::Request(1, r.au32Port[0], "239.0.71.12");
                    RIG::Request(1, r.au32Port[1], "239.2.71.12");
                    RIG::Request(1, r.au32Port[0], "239.0.71.13");
                  },
                  Delivers(0), {},
                  [](const RIG& r) {
                    return std::vector<SLOT>{{r.au32Port[0], "239.0.71.13", 0}, {r.au32Port[1], "239.2.71.12", 0}};
                  }},
        SUDP_CASE{"EleventhOpenIsDropped",
                  [](RIG&) {
                    for (U32 i = 0; i < SUDP_SLOTS + 1; ++i) RIG::Request(1, FreePort(), "0.0.0.0");
                  },
                  Delivers(0), {},
                  [](const RIG&) {
                    std::vector<SLOT> v = Slots();
                    EXPECT_EQ(v.size(), SUDP_SLOTS);
                    return v;
                  }},
        SUDP_CASE{"ResetJoinsEveryGroupAgainAtTheNextCycle",
                  [](RIG& r) {
                    RIG::Request(1, r.au32Port[0], "239.0.71.12");
                    RIG::Request(1, r.au32Port[1], "0.0.0.0");
                    const U32 u32Before = T_SUDP_IN_u32LocalAddress();
                    setenv("TOLVEX_NET_ADDR", "127.0.0.1", 1);
                    RIG::Reset();
                    EXPECT_NE(T_SUDP_IN_u32LocalAddress(), u32Before) << "the address is read again";
                    EXPECT_EQ(T_SUDP_IN_pSlot(0)->s32Registered, -1);
                    T_SUDP_IN_vCycle();
                    setenv("TOLVEX_NET_ADDR", LoopbackAddress().c_str(), 1);
                  },
                  Delivers(0), {},
                  [](const RIG& r) {
                    return std::vector<SLOT>{{r.au32Port[0], "239.0.71.12", 0}, {r.au32Port[1], "0.0.0.0", -1}};
                  }},
        SUDP_CASE{"CloseByGroupOrByPort",
                  [](RIG& r) {
                    RIG::Request(1, r.au32Port[0], "239.0.71.12");
                    RIG::Request(1, r.au32Port[1], "0.0.0.0");
                    RIG::Request(0, 1, "239.0.71.12");
                    RIG::Request(0, r.au32Port[1], "0.0.0.0");
                  },
                  Delivers(0), {}, [](const RIG&) { return std::vector<SLOT>{}; }},
        SUDP_CASE{"OnlyTheServerThroughASlotOfOneSender",
                  [](RIG& r) {
                    RIG::Request(1, r.au32Port[0], "0.0.0.0", 1, SERVER);
                    SendFrom(STRANGER, r.au32Port[0], Message(3000, 0x41), 4);
                    SendFrom(SERVER, r.au32Port[0], Message(3000, 0x40), 5);
                    for (int n = 0; n < 5 && T_SUDP_IN_sStats().u32Delivered == 0; ++n) T_SUDP_IN_vCycle();
                    r.want = {Message(3000, 0x40)};
                    r.wantFrom = {SERVER};
                  },
                  Drops(1, FOREIGN, 3), {},
                  [](const RIG& r) { return std::vector<SLOT>{{r.au32Port[0], "0.0.0.0", -1}}; }},
        SUDP_CASE{"MessageThroughAnOpenSlot",
                  [](RIG& r) {
                    RIG::Request(1, r.au32Port[0], "0.0.0.0");
                    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
                    sockaddr_in sa{};
                    sa.sin_family = AF_INET;
                    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    sa.sin_port = htons(static_cast<U16>(r.au32Port[0]));
                    const std::vector<U8> m = Message(5000, 0x40);
                    (void)T_SUDP_OUT_s32SudpSend(m.data(), 5000, 3, fd, &sa);
                    close(fd);
                    for (int n = 0; n < 5 && T_SUDP_IN_sStats().u32Delivered == 0; ++n) T_SUDP_IN_vCycle();
                    r.want = {m};
                  },
                  Delivers(1), {},
                  [](const RIG& r) { return std::vector<SLOT>{{r.au32Port[0], "0.0.0.0", -1}}; }}),
    [](const ::testing::TestParamInfo<SUDP_CASE>& info) { return std::string(info.param.pcName); });

// The header of the format's example: part 1 of a 1,025-byte message number 7.
TEST(SudpPartHeader, ExampleBytes) {
  U8 au8[SUDP_HEADER_SIZE];
  U_SUDP_vEncodePartHeader({7, 1, 2, 1025}, au8);
  const U8 au8Want[SUDP_HEADER_SIZE] = {7, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0x01, 0x04, 0, 0};
  EXPECT_EQ(memcmp(au8, au8Want, sizeof au8), 0);
  const SUDP_PART_HEADER h = U_SUDP_sDecodePartHeader(au8Want);
  EXPECT_EQ(h.u32Sequence, 7u);
  EXPECT_EQ(h.u32Index, 1u);
  EXPECT_EQ(h.u32Count, 2u);
  EXPECT_EQ(h.u32TotalSize, 1025u);
  char ac[SUDP_GROUP_TEXT];
  U_SUDP_vGroupText(0x0C0700EFu, ac);
  EXPECT_STREQ(ac, "239.0.7.12");
}

}  // namespace
