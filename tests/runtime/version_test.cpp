// Software version texts and the version-change check across two starts.
#include <gtest/gtest.h>

#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_database.h"
#include "runtime/version.h"

namespace {
}  // namespace

TEST(Version, ChangeIsDetectedOnceAfterAnUpdate) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SFVR, 7650, P_NORMAL));  // the version that ran last
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SAGS, 4, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SAGE, 4, P_NORMAL));
  EXPECT_TRUE(VERSION_bDetectVersionChange());
  EXPECT_TRUE(VERSION_bIsVersionChanged());
  EXPECT_FALSE(VERSION_bIsUpgradingToGroupedWaypointManagement());
  U32 u32 = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_SFVR, &u32));
  EXPECT_EQ(u32, 7660u);
  // The next start: nothing changed.
  EXPECT_FALSE(VERSION_bDetectVersionChange());
  EXPECT_FALSE(VERSION_bIsVersionChanged());
}

TEST(Version, FirstStartAndGroupedWaypointUpgrade) {
  EXPECT_TRUE(VERSION_bDetectVersionChange());  // SFVR unset
  EXPECT_TRUE(VERSION_bIsUpgradingToGroupedWaypointManagement());
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SAGS, 3, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SAGE, 4, P_NORMAL));
  EXPECT_FALSE(VERSION_bDetectVersionChange());
  EXPECT_TRUE(VERSION_bIsUpgradingToGroupedWaypointManagement());  // SAGS differs from SAGE
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SAGE, 3, P_NORMAL));
  EXPECT_FALSE(VERSION_bDetectVersionChange());
  EXPECT_FALSE(VERSION_bIsUpgradingToGroupedWaypointManagement());
}

TEST(Version, InfoTexts) {
  VERSION_INFO* p = VERSION_pversion_infoGetCurrentVersion();
  EXPECT_STREQ(p->version, "7.660");
  EXPECT_STREQ(p->date, "May 27 2015");
  EXPECT_STREQ(p->speed, "550Mhz");
  EXPECT_STREQ(p->rev, "---");  // CREV unset
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CREV, 12, P_NORMAL));
  EXPECT_EQ(VERSION_pversion_infoGetCurrentVersion(), p);
  EXPECT_STREQ(p->rev, "12");
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CREV, 4294967295u, P_HIGHEST));
  EXPECT_STREQ(VERSION_pversion_infoGetCurrentVersion()->rev, "429496729");  // cut to its field
}
