// Key table and typed accessors: every key declared once, rows in table
// order, persistence as the settings files decide it, and each accessor doing
// exactly what the database call it wraps does.
#include <gtest/gtest.h>

#include <set>

#include "generated/g_keys.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"

namespace {

TEST(KeyTable, EveryKeyOnceAndPersistedAsTheSettingsFilesKeepIt) {
  std::set<FOURCHARID> seen;
  for (U32 i = 0; i < KEY_TABLE_ROWS; ++i) {
    const DB_KEY_ROW& r = g_asKeyRows[i];
    EXPECT_TRUE(seen.insert(r.id).second) << "row " << i;
    EXPECT_EQ(r.bPersisted != FALSE, H_NVRAM_u32SlotOfKey(r.id) != NVR_NO_SLOT) << "row " << i;
    EXPECT_LE(r.u32Priority, P_UNOWNED);
  }
}

TEST(KeyTable, TypedKeysPointAtTheirOwnRow) {
  // Every row reached as its owner's n-th key, as a generated constant does;
  // the owners' rows lie together, in table order.
  U32 u32Index = 0;
  for (U32 i = 0; i < KEY_TABLE_ROWS; ++i) {
    const DB_KEY_ROW& r = g_asKeyRows[i];
    u32Index = (i > 0 && g_asKeyRows[i - 1].u32Owner == r.u32Owner) ? u32Index + 1 : 0;
    const DB_KEY<U32> k{r.id, r.u32Owner, u32Index, r.u32Default};
    EXPECT_EQ(&k.row(), &r) << "row " << i;
  }
  // Generated constants of several owners find their own rows.
  EXPECT_EQ(KEY_SLNG.row().id, KEY_SLNG.id);
  EXPECT_EQ(KEY_CLWC.row().id, KEY_CLWC.id);
  EXPECT_EQ(KEY_CREV.row().id, KEY_CREV.id);
}

class KeyAccessors : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
  }
  // Keys of a test row: an unused key, the row of an existing key (its
  // attributes do not matter here beyond priority and time-out).
  static constexpr FOURCHARID ID = MAKE_FCID("ZKT1");
};

TEST_F(KeyAccessors, GetGivesTheValueWhileValidAndTheDefaultOtherwise) {
  const DB_KEY<U32> k{ID, 0, 0, 77u};
  EXPECT_EQ(H_KEY_u32Get(k), 77u);  // unset
  U32 u = 5;
  EXPECT_FALSE(H_KEY_bRead(k, &u));
  EXPECT_EQ(u, 5u);
  (void)H_DATABASE_bUpdateEverythingU32(ID, 9, P_NORMAL, D_UNKNOWN, nullptr, 2);
  EXPECT_EQ(H_KEY_u32Get(k), 9u);
  EXPECT_TRUE(H_KEY_bRead(k, &u));
  EXPECT_EQ(u, 9u);
  H_DATABASE_vTestAdvanceClock(3);
  H_DATABASE_vSendAllInvalidData();
  EXPECT_EQ(H_KEY_u32Get(k), 77u);  // timed out
  BOOLEAN bValid = TRUE;
  EXPECT_TRUE(H_KEY_bFetch(k, &u, &bValid));  // still there, not valid
  EXPECT_FALSE(bValid);
  H_DATABASE_vTestAdvanceClock(-3);
}

TEST_F(KeyAccessors, GetWithAFallbackGivesItInsteadOfTheTablesDefault) {
  const DB_KEY<U32> k{ID, 0, 0, 77u};
  EXPECT_EQ(H_KEY_tGet(k, 5u), 5u);  // unset
  (void)H_DATABASE_bUpdateEverythingU32(ID, 9, P_NORMAL, D_UNKNOWN, nullptr, 2);
  EXPECT_EQ(H_KEY_tGet(k, 5u), 9u);
  H_DATABASE_vTestAdvanceClock(3);
  H_DATABASE_vSendAllInvalidData();
  EXPECT_EQ(H_KEY_tGet(k, 5u), 5u);  // timed out
  H_DATABASE_vTestAdvanceClock(-3);
}

TEST_F(KeyAccessors, StoredGivesTheLastValueEvenTimedOutAndTheFallbackOnlyWhenUnset) {
  const DB_KEY<U32> k{ID, 0, 0, 77u};
  EXPECT_EQ(H_KEY_tStored(k, 5u), 5u);  // unset: the caller's fallback, not the table's default
  (void)H_DATABASE_bUpdateEverythingU32(ID, 9, P_NORMAL, D_UNKNOWN, nullptr, 2);
  EXPECT_EQ(H_KEY_tStored(k, 5u), 9u);
  H_DATABASE_vTestAdvanceClock(3);
  H_DATABASE_vSendAllInvalidData();
  EXPECT_EQ(H_KEY_tStored(k, 5u), 9u);  // timed out, still the last value known
  H_DATABASE_vTestAdvanceClock(-3);
  const DB_KEY<float> kf{MAKE_FCID("ZKT2"), 0, 0, 0u};
  EXPECT_EQ(H_KEY_tStored(kf, 0.5f), 0.5f);
  (void)H_DATABASE_bUpdateValueFloat(kf, -1.25f, P_NORMAL);
  EXPECT_EQ(H_KEY_tStored(kf, 0.5f), -1.25f);
}

TEST_F(KeyAccessors, EachTypeStoresWhatItsDatabaseCallStores) {
  const DB_KEY<float> kf{ID, 0, 0, std::bit_cast<U32>(1.5f)};
  EXPECT_EQ(H_KEY_fGet(kf), 1.5f);
  H_KEY_vSetAt(kf, -2.25f, P_NORMAL);
  float f = 0;
  ASSERT_TRUE(H_DATABASE_bFetchFloat(ID, &f));
  EXPECT_EQ(f, -2.25f);

  const DB_KEY<S32> ks{ID, 0, 0, 0};
  H_KEY_vSetAt(ks, -7, P_NORMAL);
  S32 s = 0;
  ASSERT_TRUE(H_DATABASE_bFetchS32(ID, &s));
  EXPECT_EQ(s, -7);
  EXPECT_EQ(H_KEY_s32Get(ks), -7);

  const DB_KEY<BOOLEAN> kb{ID, 0, 0, 1};
  H_KEY_vSetAt(kb, static_cast<BOOLEAN>(0x10), P_NORMAL);  // any non-zero is TRUE, stored as 1
  DB_DATA_TYPE d;
  ASSERT_TRUE(H_DATABASE_bFetch(ID, &d, nullptr, nullptr));
  EXPECT_EQ(d.RawData, 1u);
  EXPECT_EQ(H_KEY_bGet(kb), TRUE);

  int n = 0;
  const DB_KEY<void*> kp{ID, 0, 0, 0};
  H_KEY_vSetAt(kp, static_cast<void*>(&n), P_NORMAL);
  EXPECT_EQ(H_KEY_pvGet(kp), &n);
}

TEST_F(KeyAccessors, PriorityDecidesAsItDoesForTheDatabase) {
  const DB_KEY<U32> k{ID, 0, 0, 0};
  H_KEY_vSetAt(k, 1, P_EXTERNAL_GPS);
  EXPECT_TRUE(H_KEY_bSetAt(k, 2, P_INTERNAL_GPS));  // lower priority refused, differs
  EXPECT_EQ(H_KEY_u32Get(k), 1u);
  EXPECT_FALSE(H_KEY_bSetAt(k, 3, P_NORMAL));
  EXPECT_EQ(H_KEY_u32Get(k), 3u);
}

TEST_F(KeyAccessors, ADefaultKeepsAStoredValueAndCarriesTheRowsAttributes) {
  // A real row with a time-out or text is not needed: the row's attributes
  // are whatever the table says, here those of the first row.
  const DB_KEY_ROW& r = g_asKeyRows[0];
  const DB_KEY<U32> k{ID, 0, 0, 42u};
  (void)H_DATABASE_bUpdateValueU32(ID, 5, P_NVR);  // a value loaded from the files
  H_KEY_vDefault(k, P_DEFAULT_SETTING);
  EXPECT_EQ(H_KEY_u32Get(k), 5u);
  H_KEY_vDefault(k, P_NORMAL);  // a factory reset
  EXPECT_EQ(H_KEY_u32Get(k), 42u);
  DB_DATA_TYPE d;
  DB_ATTRIBUTES a;
  BOOLEAN bValid = FALSE;
  ASSERT_TRUE(H_DATABASE_bFetch(ID, &d, &bValid, &a));
  EXPECT_EQ(a.DataType, r.eType);
  EXPECT_EQ(a.ppcText, r.ppcText);
  EXPECT_EQ(a.u32TimeOut, r.u32TimeOut);
}

// Each owner's defaults: the keys with a default in the table are written
// with it, at the priority given; keys without one are left unset, and
// another owner's keys are not touched.
TEST_F(KeyAccessors, EachOwnerWritesTheDefaultsItsRowsHold) {
  std::set<U32> owners;
  for (U32 i = 0; i < KEY_TABLE_ROWS; ++i) owners.insert(g_asKeyRows[i].u32Owner);
  for (U32 o : owners) {
    H_DATABASE_vInit();
    H_KEY_vWriteDefaults(static_cast<KEY_OWNER>(o), P_DEFAULT_SETTING);
    for (U32 i = 0; i < KEY_TABLE_ROWS; ++i) {
      const DB_KEY_ROW& r = g_asKeyRows[i];
      U32 u32 = 0;
      BOOLEAN bValid = FALSE;
      const bool bWritten = r.u32Owner == o && r.bHasDefault;
      EXPECT_EQ(H_DATABASE_bFetchU32(r.id, &u32, &bValid) != FALSE, bWritten) << "row " << i;
      if (bWritten) {
        EXPECT_EQ(u32, r.u32Default) << "row " << i;
      }
    }
  }
}

}  // namespace
