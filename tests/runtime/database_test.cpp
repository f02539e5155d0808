// Settings database: write rule, validity and time-outs, notifications,
// walks, attributes, and consistency under concurrent writers and readers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "pool_blocks.h"
#include "test_support.h"

namespace {

constexpr FOURCHARID KEY = MAKE_FCID("IDPT");
constexpr MBOX MB_A = M_DUMMY;
constexpr MBOX MB_B = M_CBUG;

struct RECEIVED {
  FOURCHARID id;
  U32 u32Value;
  BOOLEAN bValid;
};

// Takes every MESSAGE_NEW_DATA waiting in the mailbox.
std::vector<RECEIVED> Drain(MBOX mbox) {
  std::vector<RECEIVED> v;
  for (;;) {
    auto* p = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_Receive(mbox));
    if (p == nullptr) break;
    EXPECT_EQ(p->Header.Cmd, CMD_ID_NEW_DATA);
    v.push_back({p->FourCharId, p->dbValue.u32Val, p->bValid});
    H_MEMORY_vDumpMail(&p->Header.msghdr);
  }
  return v;
}

class Database : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    (void)Drain(MB_A);
    (void)Drain(MB_B);
  }
};

TEST(DatabaseKeys, KeysAndBuckets) {
  EXPECT_EQ(KEY_SFVR, 0x52564653u);
  EXPECT_EQ(H_DATABASE_fcidFromText("SFVR"), 0x52564653u);
  EXPECT_EQ(H_DATABASE_cFirstChar(KEY_SFVR), 'S');
  EXPECT_EQ(H_DATABASE_u32Bucket(KEY_SFVR), 496u);
  EXPECT_EQ(H_DATABASE_u32Bucket(KEY_SUTE), 236u);
  EXPECT_EQ(H_DATABASE_u32Bucket(KEY_SUDS), 236u);
  EXPECT_EQ(H_DATABASE_u32Bucket(KEY_SUSP), 300u);
  EXPECT_EQ(H_DATABASE_u32Bucket(KEY_SUHD), 492u);
  EXPECT_EQ(H_DATABASE_u32Bucket(KEY_YUDP), 230u);
  EXPECT_EQ(H_DATABASE_u32Bucket(KEY_SUPR), 492u);
  EXPECT_EQ(H_DATABASE_u32Bucket(KEY_SUAT), 428u);
}

// The write rule as a table: a first write, then a second one, with the clock
// moved between them.
TEST_F(Database, WriteRuleTable) {
  struct CASE {
    const char* pcName;
    U32 u32FirstPriority;
    U32 u32TimeOut;
    S32 s32Advance;
    U32 u32SecondPriority;
    U32 u32SecondValue;
    BOOLEAN bExpectedResult;
    U32 u32ExpectedValue;
  };
  const CASE cases[] = {
      {"lower number wins", 6, DB_NEVER_TIMES_OUT, 0, 5, 7, FALSE, 7},
      {"equal priority overwrites", 6, DB_NEVER_TIMES_OUT, 0, 6, 7, FALSE, 7},
      {"higher number refused", 6, DB_NEVER_TIMES_OUT, 0, 7, 7, TRUE, 5},
      {"refused with an equal value", 6, DB_NEVER_TIMES_OUT, 0, 7, 5, FALSE, 5},
      {"not yet timed out", 6, 4, 3, 7, 7, TRUE, 5},
      {"timed out exactly", 6, 4, 4, 7, 7, FALSE, 7},
      {"long timed out", 6, 4, 100, 15, 7, FALSE, 7},
      {"never times out", 6, DB_NEVER_TIMES_OUT, 1000000, 7, 7, TRUE, 5},
      {"clock set backwards expires", 6, 4, -10, 7, 7, FALSE, 7},
  };
  U32 n = 0;
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    const FOURCHARID id = MAKE_FCID("IAAA") + (n++ << 24);
    EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(id, 5, c.u32FirstPriority, D_UNSIGNED32, nullptr, c.u32TimeOut));
    H_DATABASE_vTestAdvanceClock(c.s32Advance);
    EXPECT_EQ(H_DATABASE_bUpdateValueU32(id, c.u32SecondValue, c.u32SecondPriority), c.bExpectedResult);
    H_DATABASE_vTestAdvanceClock(-c.s32Advance);
    U32 u32 = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(id, &u32));
    EXPECT_EQ(u32, c.u32ExpectedValue);
  }
}

TEST_F(Database, UnknownAndUnsetKeysLeaveTheDestination) {
  U32 u32 = 1234;
  BOOLEAN bValid = TRUE;
  EXPECT_FALSE(H_DATABASE_bFetchU32(KEY, &u32, &bValid));
  EXPECT_EQ(u32, 1234u);
  EXPECT_FALSE(bValid);

  // A subscription creates the key unset: still not fetchable, and the first
  // write of any priority is taken and counts as a change even for 0.
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_A, TRUE, FALSE, FALSE));
  bValid = TRUE;
  EXPECT_FALSE(H_DATABASE_bFetchU32(KEY, &u32, &bValid));
  EXPECT_FALSE(bValid);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 0, P_UNOWNED));
  auto v = Drain(MB_A);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].id, KEY);
  EXPECT_EQ(v[0].u32Value, 0u);
  EXPECT_TRUE(v[0].bValid);
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY, &u32, &bValid));
  EXPECT_EQ(u32, 0u);
  EXPECT_TRUE(bValid);

  // Deleting makes it unset again; a write of priority 15 is then taken.
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 9, P_HIGHEST));
  H_DATABASE_vDeleteEntry(KEY);
  u32 = 77;
  EXPECT_FALSE(H_DATABASE_bFetchU32(KEY, &u32));
  EXPECT_EQ(u32, 77u);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 3, P_UNOWNED));
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY, &u32));
  EXPECT_EQ(u32, 3u);
}

TEST_F(Database, ChangedAndUpdatedSubscribers) {
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_A, TRUE, FALSE, FALSE));
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_B, FALSE, FALSE, TRUE));
  EXPECT_TRUE(Drain(MB_A).empty());  // nothing is sent at subscription

  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 5, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 5, P_NORMAL));
  EXPECT_EQ(Drain(MB_A).size(), 1u);  // the same value again is no change
  EXPECT_EQ(Drain(MB_B).size(), 2u);  // but it is an update

  // A refused write notifies nobody.
  EXPECT_TRUE(H_DATABASE_bUpdateValueU32(KEY, 6, P_DEFAULT_SETTING));
  EXPECT_TRUE(Drain(MB_A).empty());
  EXPECT_TRUE(Drain(MB_B).empty());

  // Subscribing again replaces the flags.
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_B, TRUE, FALSE, FALSE));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 5, P_NORMAL));
  EXPECT_TRUE(Drain(MB_B).empty());

  // The excepted writer is not told of its own write.
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32Except(KEY, 8, P_NORMAL, MB_A));
  EXPECT_TRUE(Drain(MB_A).empty());
  auto v = Drain(MB_B);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].u32Value, 8u);

  H_DATABASE_vUnregisterMailbox(KEY, MB_B);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 9, P_NORMAL));
  EXPECT_TRUE(Drain(MB_B).empty());
  EXPECT_EQ(Drain(MB_A).size(), 1u);
}

// Starting the table afresh hands its subscriber lists back to the pools and
// forgets them: a new element of the same key tells nobody.
TEST_F(Database, AFreshStartReturnsEverySubscription) {
  const S32 nFree = TEST_s32FreePoolBlocks();
  for (int nRound = 0; nRound < 3; ++nRound) {
    for (U32 i = 0; i < 300; ++i) {
      const FOURCHARID id = MAKE_FCID("S000") + i;
      ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(id, MB_A, TRUE, FALSE, FALSE));
      ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(id, MB_B, TRUE, FALSE, FALSE));
    }
    EXPECT_LT(TEST_s32FreePoolBlocks(), nFree);
    H_DATABASE_vInit();
    EXPECT_EQ(TEST_s32FreePoolBlocks(), nFree) << "round " << nRound;
  }
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("S000"), 1, P_NORMAL));
  EXPECT_TRUE(Drain(MB_A).empty());
  EXPECT_TRUE(Drain(MB_B).empty());
}

TEST_F(Database, ExpiryReportsInvalidExactlyOnce) {
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_A, FALSE, TRUE, FALSE));
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_B, TRUE, FALSE, FALSE));
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY, 5, P_INTERNAL_GPS, D_DEPTH, nullptr, 4));
  (void)Drain(MB_B);
  BOOLEAN bValid = FALSE;
  H_DATABASE_vTestAdvanceClock(3);
  H_DATABASE_vSendAllInvalidData();
  EXPECT_TRUE(Drain(MB_A).empty());
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY, &u32, &bValid));
  EXPECT_TRUE(bValid);

  H_DATABASE_vTestAdvanceClock(2);
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY, &u32, &bValid));
  EXPECT_FALSE(bValid);
  H_DATABASE_vSendAllInvalidData();
  H_DATABASE_vSendAllInvalidData();
  H_DATABASE_vTestAdvanceClock(10);
  H_DATABASE_vSendAllInvalidData();
  auto v = Drain(MB_A);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_FALSE(v[0].bValid);
  EXPECT_EQ(v[0].u32Value, 5u);
  EXPECT_EQ(Drain(MB_B).size(), 1u);  // the expiry counts as a change too

  // The next write, from a weaker source and of the same value, is taken
  // because the value timed out; it is valid again and counts as a change.
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 5, P_NMEA2K_GPS));
  v = Drain(MB_B);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_TRUE(v[0].bValid);
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY, &u32, &bValid));
  EXPECT_TRUE(bValid);
}

TEST_F(Database, RefusedWriteToInvalidKeyNotifiesInvalidSubscribers) {
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY, 5, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_TIMES_OUT));
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_A, FALSE, TRUE, FALSE));
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_B, TRUE, FALSE, TRUE));
  EXPECT_TRUE(H_DATABASE_bUpdateValueU32(KEY, 9, P_UNOWNED));
  EXPECT_TRUE(Drain(MB_A).empty());

  H_DATABASE_vRelinquishOwnership(KEY);
  auto v = Drain(MB_A);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_FALSE(v[0].bValid);
  EXPECT_TRUE(Drain(MB_B).empty());  // no change, no update

  // Priority 15 now; the value stays until a write of any priority.
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY, &u32));
  EXPECT_EQ(u32, 5u);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 5, P_UNOWNED));
  v = Drain(MB_B);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_TRUE(v[0].bValid);
}

TEST_F(Database, AttributesOfWrites) {
  static const char* const s_apcName[22] = {"Depth"};
  DB_DATA_TYPE d;
  DB_ATTRIBUTES a;
  BOOLEAN bValid = FALSE;

  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY, 1, P_NORMAL, D_DEPTH, s_apcName, 30));
  EXPECT_TRUE(H_DATABASE_bFetch(KEY, &d, &bValid, &a));
  EXPECT_EQ(a.DataType, D_DEPTH);
  EXPECT_EQ(a.ppcText, s_apcName);
  EXPECT_EQ(a.u32TimeOut, 30u);
  // A time-out of 0 keeps the stored one.
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY, 2, P_NORMAL, D_SPEED, nullptr, 0));
  EXPECT_TRUE(H_DATABASE_bFetch(KEY, &d, &bValid, &a));
  EXPECT_EQ(a.DataType, D_SPEED);
  EXPECT_EQ(a.ppcText, nullptr);
  EXPECT_EQ(a.u32TimeOut, 30u);
  // A refused write leaves attributes that exist alone.
  EXPECT_TRUE(H_DATABASE_bUpdateEverythingU32(KEY, 3, P_UNOWNED, D_DEPTH, s_apcName, 99));
  EXPECT_TRUE(H_DATABASE_bFetch(KEY, &d, &bValid, &a));
  EXPECT_EQ(a.DataType, D_SPEED);

  // ...but gives a key without attributes the ones given, time-out as given.
  const FOURCHARID plain = MAKE_FCID("CPLN");
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(plain, 4, P_HIGHEST));
  EXPECT_TRUE(H_DATABASE_bUpdateEverythingU32(plain, 5, P_NORMAL, D_DEPTH, s_apcName, 77));
  EXPECT_TRUE(H_DATABASE_bFetch(plain, &d, &bValid, &a));
  EXPECT_EQ(d.u32Val, 4u);
  EXPECT_EQ(a.DataType, D_DEPTH);
  EXPECT_EQ(a.u32TimeOut, 77u);
}

TEST_F(Database, ReadOrSetDefault) {
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY, MB_A, TRUE, TRUE, TRUE));
  DB_ATTRIBUTES a{D_DEPTH, nullptr, DB_NEVER_TIMES_OUT};
  DB_DATA_TYPE d;
  d.u32Val = 42;
  H_DATABASE_vReadOrSetDefault(KEY, &d, P_DEFAULT_SETTING, &a);
  EXPECT_TRUE(Drain(MB_A).empty());  // a default is set silently
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY, &u32));
  EXPECT_EQ(u32, 42u);
  // A stored value wins over the default and is handed back.
  EXPECT_TRUE(H_DATABASE_bUpdateValueU32(KEY, 7, P_UNOWNED) == TRUE);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY, 7, P_NORMAL));
  (void)Drain(MB_A);
  d.u32Val = 42;
  a.DataType = D_SPEED;
  H_DATABASE_vReadOrSetDefault(KEY, &d, P_DEFAULT_SETTING, &a);
  EXPECT_EQ(d.u32Val, 7u);
  DB_ATTRIBUTES got;
  EXPECT_TRUE(H_DATABASE_bFetch(KEY, nullptr, nullptr, &got));
  EXPECT_EQ(got.DataType, D_SPEED);
}

TEST_F(Database, TypedValues) {
  int nObject = 0;
  const FOURCHARID ids[] = {MAKE_FCID("CS32"), MAKE_FCID("CFLT"), MAKE_FCID("CBOL"), MAKE_FCID("CPTR")};
  EXPECT_FALSE(H_DATABASE_bUpdateValueS32(ids[0], -8, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueFloat(ids[1], 2.5f, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueBoolean(ids[2], 7, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueVoidPointer(ids[3], &nObject, P_NORMAL));
  S32 s32 = 0;
  float f = 0;
  BOOLEAN b = 0;
  void* pv = nullptr;
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchS32(ids[0], &s32));
  EXPECT_EQ(s32, -8);
  EXPECT_TRUE(H_DATABASE_bFetchU32(ids[0], &u32));
  EXPECT_EQ(u32, 0xFFFFFFF8u);
  EXPECT_TRUE(H_DATABASE_bFetchFloat(ids[1], &f));
  EXPECT_EQ(f, 2.5f);
  EXPECT_TRUE(H_DATABASE_bFetchBoolean(ids[2], &b));
  EXPECT_EQ(b, TRUE);
  EXPECT_TRUE(H_DATABASE_bFetchVoidPointer(ids[3], &pv));
  EXPECT_EQ(pv, &nObject);  // the whole pointer on this machine
  // A S32 written the same as a U32 of its pattern is no change.
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(ids[0], 0xFFFFFFF8u, P_NORMAL));
  EXPECT_TRUE(H_DATABASE_bUpdateValueS32(ids[0], -8, P_UNOWNED) == FALSE);
}

TEST_F(Database, WalkByFirstLetter) {
  const FOURCHARID tkeys[] = {KEY_TNVR, KEY_TKBD, KEY_TDSP, KEY_TNAV};
  for (const FOURCHARID id : tkeys) EXPECT_FALSE(H_DATABASE_bUpdateValueU32(id, id & 0xFF00u, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SFVR, 1, P_NORMAL));
  (void)H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("TUNS"), MB_A, TRUE, TRUE, TRUE);  // unset
  H_DATABASE_vDeleteEntry(KEY_TDSP);

  MULTI_FETCH_CONTROL_STRUCTURE ctl{};
  ctl.cMatch = 'T';
  ctl.__bNotFirst = FALSE;
  std::vector<FOURCHARID> seen;
  U32 u32LastBucket = 0;
  while (H_DATABASE_bFetchNextBeginningWith(&ctl)) {
    seen.push_back(ctl.id);
    EXPECT_EQ(ctl.data.u32Val, ctl.id & 0xFF00u);
    EXPECT_TRUE(ctl.bValid);
    EXPECT_GE(H_DATABASE_u32Bucket(ctl.id), u32LastBucket);
    u32LastBucket = H_DATABASE_u32Bucket(ctl.id);
  }
  EXPECT_EQ(seen.size(), 3u);
  for (const FOURCHARID id : seen) EXPECT_NE(id, KEY_TDSP);
  EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&ctl));

  MULTI_FETCH_CONTROL_STRUCTURE lower{};
  lower.cMatch = 's';
  EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&lower));
}

TEST_F(Database, SendAllItems) {
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SAAA"), 1, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("SBBB"), 2, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(MAKE_FCID("CAAA"), 3, P_NORMAL));
  (void)H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("SAAA"), MB_A, FALSE, FALSE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("CAAA"), MB_A, FALSE, TRUE, FALSE);
  (void)H_DATABASE_bRegisterForDataWithConditions(MAKE_FCID("CUNS"), MB_A, TRUE, TRUE, TRUE);
  H_DATABASE_vSendMailboxAllRegisteredItems(MB_A);
  EXPECT_EQ(Drain(MB_A).size(), 2u);
  H_DATABASE_vSendMailboxAllItemsBeginningWith('S', MB_B);
  EXPECT_EQ(Drain(MB_B).size(), 2u);
  H_DATABASE_vSendMailboxAllItemsBeginningWith(0, MB_B);
  EXPECT_EQ(Drain(MB_B).size(), 3u);
}

TEST_F(Database, DataFormats) {
  EXPECT_EQ(H_DATABASE_DataType(D_DEPTH), DF_FLOAT);
  EXPECT_EQ(H_DATABASE_DataType(D_MAILBOX), DF_UNSIGNED32);
  EXPECT_EQ(H_DATABASE_DataType(D_UNSIGNED32), DF_UNSIGNED32);
  EXPECT_EQ(H_DATABASE_DataType(D_PERCENT), DF_SIGNED32);
  EXPECT_EQ(H_DATABASE_DataType(D_POINTER), DF_VOID_POINTER);
  EXPECT_EQ(H_DATABASE_DataType(D_UNITS), DF_ENUMERATED);
}

TEST_F(Database, Units) {
  const UNIT_TYPE eNone = static_cast<UNIT_TYPE>(0);
  EXPECT_EQ(H_DATABASE_CurrentUnits(D_DEPTH), eNone);  // unset key
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_YUDP, 11, P_NORMAL));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SUTE, 29, P_NORMAL));
  EXPECT_EQ(H_DATABASE_CurrentUnits(D_DEPTH), static_cast<UNIT_TYPE>(11));
  EXPECT_EQ(H_DATABASE_CurrentUnits(D_TEMPERATURE_OFFSET), static_cast<UNIT_TYPE>(29));
  EXPECT_EQ(H_DATABASE_CurrentUnits(D_FLOAT), eNone);

  struct CASE {
    S32 s32Units;
    const char* pcText;
  };
  const CASE cases[] = {{0, ""},       {2, "sm"},  {5, "kts"},          {12, "fthm"},  {13, "seconds"},
                        {18, "U.S. Gallons"}, {21, "Liters"}, {28, "\xB0" "C"}, {31, "\xB0" "m"},
                        {34, "\xB0"},  {33, "nm"}, {36, "kpa"},         {27, ""}};
  for (const CASE& c : cases) {
    EXPECT_STREQ(H_DATABASE_pcUnitsString(static_cast<UNIT_TYPE>(c.s32Units), 5), c.pcText) << c.s32Units;
  }
}

TEST_F(Database, FatalErrorsReset) {
  const std::string sDir = TEST_sTempDir();
  setenv("TOLVEX_CWD", sDir.c_str(), 1);
  EXPECT_EXIT(H_DATABASE_vRelinquishOwnership(MAKE_FCID("CNON")), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT((void)H_DATABASE_DataType(D_WAYPOINT), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT((void)H_DATABASE_pcUnitsString(static_cast<UNIT_TYPE>(14), 0), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT((void)H_DATABASE_pcUnitsString(static_cast<UNIT_TYPE>(37), 0), ::testing::ExitedWithCode(10), "");
}

// Readers never see a value with another write's time-out: each write stores
// a value and a time-out that match.
TEST_F(Database, FetchSnapshotIsConsistentUnderWriters) {
  std::atomic<bool> bStop{false};
  std::atomic<U32> u32Bad{0};
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY, 1000, P_NORMAL, D_UNSIGNED32, nullptr, 1000));
  std::thread writer([&] {
    for (U32 i = 1001; i < 60000; ++i) {
      (void)H_DATABASE_bUpdateEverythingU32(KEY, i, P_NORMAL, D_UNSIGNED32, nullptr, i);
    }
    bStop = true;
  });
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      while (!bStop) {
        DB_DATA_TYPE d;
        DB_ATTRIBUTES a;
        if (!H_DATABASE_bFetch(KEY, &d, nullptr, &a) || a.u32TimeOut != d.u32Val) ++u32Bad;
      }
    });
  }
  writer.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(u32Bad.load(), 0u);
}

// Plain threads (all task 70 to the kernel) creating keys at once lose none.
TEST_F(Database, ConcurrentWritersFromPlainThreads) {
  constexpr U32 THREADS = 4;
  constexpr U32 KEYS = 1000;
  std::vector<std::thread> threads;
  for (U32 t = 0; t < THREADS; ++t) {
    threads.emplace_back([t] {
      for (U32 k = 0; k < KEYS; ++k) {
        const FOURCHARID id = MAKE_FCID("X\x01\x01\x01") + ((t + 1) << 8) + ((k % 200 + 1) << 16) + ((k / 200 + 1) << 24);
        (void)H_DATABASE_bUpdateValueU32(id, t * KEYS + k, P_NORMAL);
      }
    });
  }
  for (auto& th : threads) th.join();
  for (U32 t = 0; t < THREADS; ++t) {
    for (U32 k = 0; k < KEYS; ++k) {
      const FOURCHARID id = MAKE_FCID("X\x01\x01\x01") + ((t + 1) << 8) + ((k % 200 + 1) << 16) + ((k / 200 + 1) << 24);
      U32 u32 = 0;
      ASSERT_TRUE(H_DATABASE_bFetchU32(id, &u32)) << t << " " << k;
      EXPECT_EQ(u32, t * KEYS + k);
    }
  }
}

}  // namespace
