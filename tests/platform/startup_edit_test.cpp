// Network address formatting and the address editor: the text forms of the
// stored addresses, octet stepping and moving through the rows, the
// "Save Changes?" question, and what a save writes and tells the Ethernet task.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "platform/t_startup_edit.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "test_settings.h"

namespace {

constexpr U32 EXIT = 0x8, CURSOR = 0x10;

class StartupEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
  }
  void TearDown() override {
    T_STARTUP_EDIT_vResetState();
    while (T_STARTUP_EDIT_u32PendingConfirmations() > 0) T_STARTUP_EDIT_vResetConfState();
    while (void* p = L_MBOX_Receive(M_ETHERNET)) H_MEMORY_vFree(p);
  }
  static void key(U32 k, CURSOR_POSITION c = CURSOR_UP) { EXPECT_TRUE(T_STARTUP_EDIT_bHandleKey(k, c, 1)); }
  static IPA_EDIT_STATE state() { return T_STARTUP_EDIT_psEdit()->eState; }
  static MSG_SAVE_IP_SETUP* saved() { return static_cast<MSG_SAVE_IP_SETUP*>(L_MBOX_Receive(M_ETHERNET)); }
};

TEST_F(StartupEdit, FormatsAddressesInBothFormsAndTheMacAddress) {
  struct CASE {
    U32 u32Value;
    const char* pcLinux;
    const char* pcPadded;
  };
  const CASE aCases[] = {
      {0xC0A80001u, "192.168.0.1", "192.168.000.001"},
      {0xFFFFFF00u, "255.255.255.0", "255.255.255.000"},
      {0x0A000001u, "10.0.0.1", "010.000.000.001"},
      {0u, "0.0.0.0", "000.000.000.000"},
  };
  char ac[STARTUP_EDIT_ADDRESS_TEXT];
  for (const CASE& c : aCases) {
    test_settings::Set(KEY_SIPA, c.u32Value);
    T_STARTUP_EDIT_vFormatAddressLinux(KEY_SIPA, ac);
    EXPECT_STREQ(ac, c.pcLinux);
    T_STARTUP_EDIT_vFormatAddress(KEY_SIPA, ac);
    EXPECT_STREQ(ac, c.pcPadded);
    EXPECT_EQ(T_STARTUP_EDIT_u32ParseAddress(c.pcPadded), c.u32Value);
    EXPECT_EQ(T_STARTUP_EDIT_u32ParseAddress(c.pcLinux), c.u32Value);
  }
  // A key without an entry reads as 0.
  T_STARTUP_EDIT_vFormatAddressLinux(KEY_SIPG, ac);
  EXPECT_STREQ(ac, "0.0.0.0");
  // At most four parts; fewer parts fill from the top.
  EXPECT_EQ(T_STARTUP_EDIT_u32ParseAddress("10.1"), 0x0A010000u);
  EXPECT_EQ(T_STARTUP_EDIT_u32ParseAddress("1.2.3.4.5"), 0x01020304u);

  char acMac[STARTUP_EDIT_MAC_TEXT];
  test_settings::Set(KEY_SMAC, 0xFF123456u);  // only the low three bytes belong to the unit
  T_STARTUP_EDIT_vFormatMACAddress(acMac);
  EXPECT_STREQ(acMac + 9, "12:34:56");
  EXPECT_EQ(strlen(acMac), 17u);
}

TEST_F(StartupEdit, ClosedEditorTakesNoKey) {
  EXPECT_FALSE(T_STARTUP_EDIT_bHandleKey(CURSOR, CURSOR_EAST, 1));
  EXPECT_FALSE(T_STARTUP_EDIT_bHandleKey(EXIT, CURSOR_UP, 1));
  EXPECT_FALSE(T_STARTUP_EDIT_bHandleConfKey(EXIT, CURSOR_UP));
}

TEST_F(StartupEdit, OctetsWrapAndTheCursorWalksTheAddress) {
  test_settings::Set(KEY_SIPD, 0);
  test_settings::Set(KEY_SIPA, 0xFF000001u);  // 255.000.000.001
  T_STARTUP_EDIT_vIPAddressSetup();
  EXPECT_EQ(T_STARTUP_EDIT_eState(), STARTUP_EDIT_IPADDRESS);
  EXPECT_EQ(state(), IPA_EDIT_MODE);
  key(CURSOR, CURSOR_SOUTH);  // static: mode row goes down to the address row
  EXPECT_EQ(state(), IPA_EDIT_ADDR);
  key(CURSOR, CURSOR_EAST);
  EXPECT_EQ(state(), IPA_EDIT_ADDR_VALUE);
  key(CURSOR, CURSOR_NORTH);  // 255 up gives 000
  EXPECT_STREQ(T_STARTUP_EDIT_psEdit()->sIPAddress, "000.000.000.001");
  key(CURSOR, CURSOR_SOUTH);  // 000 down gives 255
  EXPECT_STREQ(T_STARTUP_EDIT_psEdit()->sIPAddress, "255.000.000.001");
  key(CURSOR, CURSOR_EAST);
  EXPECT_EQ(T_STARTUP_EDIT_psEdit()->nPosition, 4);
  key(CURSOR, CURSOR_WEST);
  EXPECT_EQ(T_STARTUP_EDIT_psEdit()->nPosition, 0);
  key(CURSOR, CURSOR_WEST);  // left on the first octet: back to the row
  EXPECT_EQ(state(), IPA_EDIT_ADDR);
  key(CURSOR, CURSOR_EAST);
  for (int i = 0; i < 3; ++i) key(CURSOR, CURSOR_EAST);
  EXPECT_EQ(T_STARTUP_EDIT_psEdit()->nPosition, 12);
  key(CURSOR, CURSOR_EAST);  // right on the last octet: the save row
  EXPECT_EQ(state(), IPA_EDIT_SAVE);
  EXPECT_EQ(T_STARTUP_EDIT_psEdit()->nPosition, 0);
  key(CURSOR, CURSOR_NORTH);  // static: save goes up to the gateway
  EXPECT_EQ(state(), IPA_EDIT_GATE);
  key(CURSOR, CURSOR_NORTH);
  EXPECT_EQ(state(), IPA_EDIT_MASK);
  // A key the editor does not read is not taken.
  EXPECT_FALSE(T_STARTUP_EDIT_bHandleKey(0x4, CURSOR_UP, 1));
}

TEST_F(StartupEdit, ExitClosesAtOnceUnlessSomethingChanged) {
  T_STARTUP_EDIT_vIPAddressSetup();
  key(EXIT);
  EXPECT_EQ(T_STARTUP_EDIT_eState(), STARTUP_EDIT_NONE);
  EXPECT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 0u);

  T_STARTUP_EDIT_vIPAddressSetup();
  key(CURSOR, CURSOR_EAST);  // mode value
  key(CURSOR, CURSOR_NORTH);  // toggled
  key(EXIT);  // value state: back to the row
  EXPECT_EQ(state(), IPA_EDIT_MODE);
  key(EXIT);  // changed: asks first
  EXPECT_EQ(T_STARTUP_EDIT_eState(), STARTUP_EDIT_IPADDRESS);
  EXPECT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 1u);
  // Up or down on the question is refused but taken; left answers No.
  EXPECT_TRUE(T_STARTUP_EDIT_bHandleConfKey(CURSOR, CURSOR_NORTH));
  EXPECT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 1u);
  EXPECT_FALSE(T_STARTUP_EDIT_bHandleConfKey(0x4, CURSOR_UP));
  EXPECT_TRUE(T_STARTUP_EDIT_bHandleConfKey(CURSOR, CURSOR_WEST));
  EXPECT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 0u);
  EXPECT_EQ(T_STARTUP_EDIT_eState(), STARTUP_EDIT_NONE);
  EXPECT_EQ(saved(), nullptr);  // cancel sends nothing
}

TEST_F(StartupEdit, SavingDynamicWritesOnlyTheModeAndSendsEmptyTexts) {
  test_settings::Set(KEY_SIPD, 0);
  test_settings::Set(KEY_SIPA, 0x0A000001u);
  T_STARTUP_EDIT_vIPAddressSetup();
  key(CURSOR, CURSOR_EAST);
  key(CURSOR, CURSOR_SOUTH);  // static -> dynamic
  key(EXIT);
  key(EXIT);
  ASSERT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 1u);
  EXPECT_TRUE(T_STARTUP_EDIT_bHandleConfKey(CURSOR, CURSOR_EAST));  // Yes
  MSG_SAVE_IP_SETUP* p = saved();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->header.Cmd, CMD_ID_SAVE_IP_SETUP);
  EXPECT_TRUE(p->bChanged);
  EXPECT_TRUE(p->bDynamic);
  EXPECT_STREQ(p->sIPAddress, "");
  EXPECT_STREQ(p->sSubnetMask, "");
  EXPECT_STREQ(p->sDefaultGateway, "");
  H_MEMORY_vFree(p);
  EXPECT_EQ(test_settings::Get(KEY_SIPD), 1u);
  EXPECT_EQ(test_settings::Get(KEY_SIPA), 0x0A000001u);
  U32 v;
  EXPECT_FALSE(H_DATABASE_bFetchU32(KEY_SIPM, &v));
  EXPECT_EQ(T_STARTUP_EDIT_eState(), STARTUP_EDIT_NONE);
}

TEST_F(StartupEdit, SavingStaticWritesTheAddressesAndSendsThemUnpadded) {
  test_settings::Set(KEY_SIPD, 0);
  test_settings::Set(KEY_SIPA, 0xC0A80001u);
  test_settings::Set(KEY_SIPM, 0xFFFFFF00u);
  test_settings::Set(KEY_SIPG, 0xC0A800FEu);
  T_STARTUP_EDIT_vIPAddressSetup();
  key(CURSOR, CURSOR_SOUTH);
  key(CURSOR, CURSOR_EAST);
  for (int i = 0; i < 3; ++i) key(CURSOR, CURSOR_EAST);
  key(CURSOR, CURSOR_NORTH);  // last octet of the address 1 -> 2
  key(CURSOR, CURSOR_EAST);  // past the last octet: the save row
  EXPECT_EQ(state(), IPA_EDIT_SAVE);
  key(CURSOR, CURSOR_EAST);  // save
  MSG_SAVE_IP_SETUP* p = saved();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->bChanged);
  EXPECT_FALSE(p->bDynamic);
  EXPECT_STREQ(p->sIPAddress, "192.168.0.2");
  EXPECT_STREQ(p->sSubnetMask, "255.255.255.0");
  EXPECT_STREQ(p->sDefaultGateway, "192.168.0.254");
  H_MEMORY_vFree(p);
  EXPECT_EQ(test_settings::Get(KEY_SIPA), 0xC0A80002u);
  EXPECT_EQ(test_settings::Get(KEY_SIPD), 0u);
  EXPECT_EQ(T_STARTUP_EDIT_eState(), STARTUP_EDIT_NONE);

  // Saving with nothing changed still tells the Ethernet task, unchanged.
  T_STARTUP_EDIT_vIPAddressSetup();
  key(CURSOR, CURSOR_SOUTH);
  for (int i = 0; i < 3; ++i) key(CURSOR, CURSOR_SOUTH);
  key(CURSOR, CURSOR_EAST);
  p = saved();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->bChanged);
  H_MEMORY_vFree(p);
}

TEST_F(StartupEdit, ConfirmationsQueueAndTheHeadIsAnswered) {
  static int s_nYes, s_nNo;
  s_nYes = s_nNo = 0;
  T_STARTUP_EDIT_vConfirmationSetup("First?", [] { ++s_nYes; }, [] { ++s_nNo; });
  T_STARTUP_EDIT_vConfirmationSetup("Second?", [] { s_nYes += 10; }, nullptr);
  EXPECT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 2u);
  EXPECT_TRUE(T_STARTUP_EDIT_bHandleConfKey(EXIT, CURSOR_UP));
  EXPECT_EQ(s_nNo, 1);
  EXPECT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 1u);
  EXPECT_TRUE(T_STARTUP_EDIT_bHandleConfKey(CURSOR, CURSOR_EAST));
  EXPECT_EQ(s_nYes, 10);
  EXPECT_EQ(T_STARTUP_EDIT_u32PendingConfirmations(), 0u);
}

}  // namespace
