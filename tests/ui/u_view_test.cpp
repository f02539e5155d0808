// Client requests of the view task: what they send, where, and what happens
// when the view task's mailbox is not published or refuses the message.
#include <gtest/gtest.h>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "pool_blocks.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/u_view.h"

namespace {

const char* const s_apcPlay[22] = {"Playback"};

void vDrawNothing(BITMAP*, WINDOW_SPECIFICATION*) {}

class ViewRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
  }
  static void vPublish(U32 u32Mailbox) {
    (void)H_DATABASE_bUpdateEverythingU32(KEY_TVUE, u32Mailbox, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT);
  }
};

TEST_F(ViewRequests, RegisterSendsEveryFieldAtPriorityThree) {
  vPublish(M_VIEW);
  ASSERT_TRUE(U_VIEW_bRegisterLayerSplit(vDrawNothing, SONAR_2D_PLUS_FK_VIEW_PRIORITY, USED_BY_NONE, 0x1234,
                                         MAKE_FCID("DV48"), TRUE, s_apcPlay, nullptr, nullptr, SPLIT_LEFT_WINDOW,
                                         MAKE_FCID("SP48")));
  ASSERT_TRUE(U_VIEW_bRegisterLayer(vDrawNothing, ALARM_LAYER, USED_BY_ALL, 7, 0, FALSE, nullptr, nullptr, nullptr));

  auto* p = static_cast<MSG_REGISTER_LAYER*>(L_MBOX_Receive(M_VIEW));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->header.Cmd, CMD_ID_REGISTER_LAYER);
  EXPECT_EQ(p->header.msghdr.MsgPriority, 3);
  EXPECT_EQ(p->header.msghdr.sema, 0);
  EXPECT_EQ(p->layer, SONAR_2D_PLUS_FK_VIEW_PRIORITY);
  EXPECT_EQ(p->where_used, USED_BY_NONE);
  EXPECT_EQ(p->pDrawFunction, &vDrawNothing);
  EXPECT_EQ(p->fcidDisplayFlag, MAKE_FCID("DV48"));
  EXPECT_EQ(p->bDisplay, TRUE);
  EXPECT_EQ(p->user, 0x1234u);
  EXPECT_EQ(p->pPlaybackString, s_apcPlay);
  EXPECT_EQ(p->pSimString, nullptr);
  EXPECT_EQ(p->eLocation, SPLIT_LEFT_WINDOW);
  EXPECT_EQ(p->fcidSplitControl, MAKE_FCID("SP48"));
  EXPECT_EQ(p->flag, FALSE);
  H_MEMORY_vDumpMail(&p->header.msghdr);

  p = static_cast<MSG_REGISTER_LAYER*>(L_MBOX_Receive(M_VIEW));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->layer, ALARM_LAYER);
  EXPECT_EQ(p->where_used, USED_BY_ALL);
  EXPECT_EQ(p->eLocation, SPLIT_FULL_WINDOW);
  EXPECT_EQ(p->fcidSplitControl, 0u);
  H_MEMORY_vDumpMail(&p->header.msghdr);
}

TEST_F(ViewRequests, UnregisterNamesLayerAndPane) {
  vPublish(M_VIEW);
  ASSERT_TRUE(U_VIEW_bUnRegisterLayer(CHART_VIEW_PRIORITY));
  ASSERT_TRUE(U_VIEW_bUnRegisterLayerSplit(SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
  const struct {
    LAYER_ID layer;
    SPLIT_WINDOW_TYPE eLocation;
  } expected[] = {{CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW}, {SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}};
  for (const auto& e : expected) {
    auto* p = static_cast<MSG_UNREGISTER_LAYER*>(L_MBOX_Receive(M_VIEW));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->header.Cmd, CMD_ID_UNREGISTER_LAYER);
    EXPECT_EQ(p->layer, e.layer);
    EXPECT_EQ(p->eLocation, e.eLocation);
    H_MEMORY_vDumpMail(&p->header.msghdr);
  }
}

// Without a valid published mailbox nothing is sent; a mailbox that refuses the
// message gets FALSE and the message back in its pool.
TEST_F(ViewRequests, UnpublishedOrRefusingMailboxGivesFalseAndLeaksNothing) {
  const S32 s32Before = TEST_s32FreePoolBlocks();
  EXPECT_FALSE(U_VIEW_bRegisterLayer(vDrawNothing, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, nullptr, nullptr,
                                     nullptr));
  EXPECT_FALSE(U_VIEW_bUnRegisterLayer(CHART_VIEW_PRIORITY));

  // A timed-out entry is not valid.
  (void)H_DATABASE_bUpdateEverythingU32(KEY_TVUE, M_VIEW, P_NORMAL, D_MAILBOX, nullptr, 1);
  H_DATABASE_vTestAdvanceClock(5);
  EXPECT_FALSE(U_VIEW_bUnRegisterLayer(CHART_VIEW_PRIORITY));
  EXPECT_EQ(L_MBOX_Receive(M_VIEW), nullptr);

  vPublish(99);  // no such mailbox
  EXPECT_FALSE(U_VIEW_bRegisterLayerSplit(vDrawNothing, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, nullptr,
                                          nullptr, nullptr, SPLIT_LEFT_WINDOW, 0));
  EXPECT_FALSE(U_VIEW_bUnRegisterLayerSplit(CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
  EXPECT_EQ(TEST_s32FreePoolBlocks(), s32Before);
}

TEST_F(ViewRequests, CurrentViewAndSplitFallBackWhenUnset) {
  EXPECT_EQ(U_VIEW_eCurrentView(), NO_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEW_eCurrentSplit(), NO_SPLIT_WINDOW);
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, SONAR_VIEW_PRIORITY, P_NORMAL);
  (void)H_DATABASE_bUpdateValueS32(KEY_CVAS, SPLIT_LEFT_WINDOW, P_NORMAL);
  EXPECT_EQ(U_VIEW_eCurrentView(), SONAR_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEW_eCurrentSplit(), SPLIT_LEFT_WINDOW);
}

TEST(LayerIds, OrderOfTheRanges) {
  static_assert(sizeof(LAYER_ID) == 4 && sizeof(SPLIT_WINDOW_TYPE) == 4);
  EXPECT_EQ(UNKNOWN_VIEW, -3);
  EXPECT_EQ(COLOR_TEST9_PRIORITY, 83);
  EXPECT_EQ(ACCESSORY_30_VIEW_PRIORITY, 131);
  EXPECT_EQ(MMC_FULL_SCREEN, 154);
  EXPECT_EQ(XMWEATHER_MESSAGE_LAYER, 272);
  EXPECT_EQ(MENU0_LAYER, 283);
  EXPECT_EQ(MMC_VUVEDADIS_MESSAGE, 317);
  EXPECT_EQ(NAV_DATA_LOAD_MESSAGE_LAYER, 319);
  EXPECT_EQ(VIRTUAL_DISPLAY_VIEW_LAYER, 334);
}

}  // namespace
