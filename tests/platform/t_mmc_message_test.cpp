// Card message layer: the text of every status, the drawn message against a
// golden frame, the time-outs on a stepped clock, the import notice taking
// the layer, and the layer requests staying in step with the registered
// flag while another thread times the message out.
//
// To make or remake the golden after a deliberate change of the layer:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_platform --gtest_filter='CardMessage.Golden*'
// then look at tests/platform/golden/card_saved.png and commit it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "card_fixture.h"
#include "generated/keys/g_keys_platform.h"
#include "test_png.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

using namespace card_fixture;

namespace {

std::atomic<U32> s_u32Now{0};
U32 u32Clock() { return s_u32Now.load(); }

class CardMessage : public CardTask {
 protected:
  void SetUp() override {
    CardTask::SetUp();
    s_u32Now = 1000;
    T_MMC_vSetClock(u32Clock);
    T_MMC_vResetMessage();
    m_p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_p, nullptr);
  }
  void TearDown() override {
    G_BUFFERS_vFreeFullScreenBitmap(m_p);
    CardTask::TearDown();
  }
  void Draw() {
    WINDOW_SPECIFICATION w{};
    T_MMC_vDrawMessage(m_p, &w);
  }
  void DrawAt(U32 u32Millis) {
    s_u32Now = u32Millis;
    Draw();
  }
  BITMAP* m_p = nullptr;
};

std::string Text(SAVE_STATUS e, const char* pcName, U32 u32Lines = 0, U32 u32Ctcu = 0) {
  char ac[T_MMC_MESSAGE_TEXT_SIZE];
  T_MMC_vFormatMessage(e, pcName, u32Lines, u32Ctcu, ac, sizeof ac);
  return ac;
}

}  // namespace

TEST(CardMessageText, EveryStatus) {
  struct Case {
    SAVE_STATUS e;
    const char* pcName;
    U32 u32Lines, u32Ctcu;
    const char* pcText;
  };
  const Case aCases[] = {
      {SUCCESS, "S00001.PNG", 0, 0, "Successfully saved S00001.PNG"},
      {FAILURE, "S00001.PNG", 0, 0, "Failure Saving S00001.PNG"},
      {BUSY, "S00001.PNG", 240, 0, "Saving S00001.PNG: 50%"},
      {BUSY, "S00001.PNG", 480, 0, "Saving S00001.PNG: 100%"},
      {NO_MMC, "", 0, 0, "No writable MMC/SD card found"},
      {DELETING, "all images", 0, 0, "Deleting all images"},
      {DELETING, "all recordings", 0, 0, "Deleting all recordings"},
      {DELETING, "S00001.PNG", 0, 0, "Deleting S00001.PNG"},
      {DELETED, "all images", 0, 0, "Successfully deleted all images"},
      {DELETED, "all recordings", 0, 0, "Successfully deleted all recordings"},
      {DELETED, "R00002.SON", 0, 0, "Successfully deleted R00002.SON"},
      {VUVEDADIS_WRITE_DISABLE, "", 0, 0, "Writing to Vuvedadis cards is not allowed"},
      {BUSY_ENDFILL, "", 0, 409, "Acquiring : 50%"},
      {BUSY_ENDFILL_DONE, "", 0, 819, "Acquiring : 100%"},
      {MMC_FULL, "", 0, 0, "Memory Card Full.  Recording has stopped."},
      {MMC_CREATE_ERROR, "", 0, 0, "Error creating file.  Recording has stopped."},
      {MMC_WRITE_ERROR, "", 0, 0, "Error writing to MMC card.  Recording has stopped."},
  };
  for (const Case& c : aCases) EXPECT_EQ(Text(c.e, c.pcName, c.u32Lines, c.u32Ctcu), c.pcText) << c.e;
  // Texts never pass 64 characters, whatever the name.
  EXPECT_EQ(Text(SUCCESS, std::string(200, 'x').c_str()).size(), 64u);
}

// "Successfully saved S00001.PNG" over a plain background.
TEST_F(CardMessage, GoldenSavedMessage) {
  const POINT origin{0, 0};
  G_BOX_vDrawFilled(m_p, gCOLOR_pcolColorTable[34], &origin, 800, 480);
  T_MMC_vShowMessageWith(SUCCESS, "S00001.PNG");
  Draw();
  std::vector<U16> frame(static_cast<size_t>(800) * 480);
  for (int row = 0; row < 480; ++row) {
    for (int x = 0; x < 800; ++x) frame[static_cast<size_t>(row) * 800 + x] = G_PIXEL_colorGetPhysicalPixel(m_p, x, row);
  }
  testpng::vCheckGolden("platform", "card_saved", frame);
}

// A finished message goes with the first draw more than 2,999 ms after the
// first one; work in progress and the "maximum length" dialog stay.
TEST_F(CardMessage, TimeOuts) {
  struct Case {
    SAVE_STATUS e;
    bool bGoes;
  };
  const Case aCases[] = {{SUCCESS, true},  {FAILURE, true},       {NO_MMC, true},           {DELETED, true},
                         {BUSY, false},    {DELETING, false},     {BUSY_ENDFILL, false},    {MMC_FULL, true},
                         {MMC_FILE_TOO_BIG, false}, {VUVEDADIS_WRITE_DISABLE, true}};
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.e);
    DrainView();
    T_MMC_vShowMessageWith(c.e, "S00001.PNG");
    DrawAt(10000);
    DrawAt(12999);
    EXPECT_TRUE(T_MMC_bIsMessageShown());
    (void)L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    DrawAt(13000);
    EXPECT_EQ(T_MMC_bIsMessageShown(), c.bGoes ? FALSE : TRUE);
    const auto v = DrainView();
    ASSERT_EQ(v.size(), c.bGoes ? 2u : 1u);
    EXPECT_EQ(v[0].eCmd, CMD_ID_REGISTER_LAYER);
    EXPECT_EQ(v[0].pfnDraw, &T_MMC_vDrawMessage);
    if (c.bGoes) {
      EXPECT_EQ(v[1].eCmd, CMD_ID_UNREGISTER_LAYER);
      EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_UPDATE, 0), lsSUCCESS) << "one more frame clears it";
    }
    T_MMC_vRemoveMessage();
  }
  // Work in progress that finishes starts its 3 s then.
  DrainView();
  T_MMC_vShowMessageWith(BUSY, "S00002.PNG");
  DrawAt(20000);
  DrawAt(30000);
  T_MMC_vSetStatus(SUCCESS);
  DrawAt(31000);
  DrawAt(33999);
  EXPECT_TRUE(T_MMC_bIsMessageShown());
  DrawAt(34001);
  EXPECT_FALSE(T_MMC_bIsMessageShown());
  // End fill: done once CTCU passes 818, then gone 3 s later.
  T_MMC_vShowMessageWith(BUSY_ENDFILL, nullptr);
  test_settings::Set(KEY_CTCU, 819);
  DrawAt(40000);
  EXPECT_EQ(T_MMC_eGetStatus(), BUSY_ENDFILL_DONE);
  DrawAt(43001);
  EXPECT_FALSE(T_MMC_bIsMessageShown());
}

// The layer is asked for once however often a message is shown; without a
// view task nothing is taken as registered, so a later message asks again.
TEST_F(CardMessage, RegisteredOnceAndRetriedWithoutViewTask) {
  T_MMC_vShowMessageWith(BUSY, "a");
  T_MMC_vShowMessageWith(SUCCESS, "a");
  auto v = DrainView();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].layer, MMC_MESSAGE_LAYER);
  T_MMC_vRemoveMessage();
  DrainView();

  H_DATABASE_vDeleteEntry(KEY_TVUE);
  T_MMC_vShowMessageWith(SUCCESS, "b");
  EXPECT_FALSE(T_MMC_bIsMessageShown());
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_TVUE, MB_VIEW, P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  T_MMC_vShowMessageWith(SUCCESS, "c");
  EXPECT_TRUE(T_MMC_bIsMessageShown());
  v = DrainView();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].eCmd, CMD_ID_REGISTER_LAYER);
}

// The import notice takes the layer from a message and goes after 10 s; a
// message then takes the layer back.
TEST_F(CardMessage, ImportNoticeSharesTheLayer) {
  T_MMC_vShowMessageWith(BUSY, "S00001.PNG");
  DrainView();
  T_MMC_vShowImportMessage();  // at 1000
  EXPECT_FALSE(T_MMC_bIsMessageShown());
  EXPECT_TRUE(T_MMC_bIsImportMessageShown());
  auto v = DrainView();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].eCmd, CMD_ID_UNREGISTER_LAYER);
  EXPECT_EQ(v[1].pfnDraw, &T_MMC_vDrawImportMessage);
  WINDOW_SPECIFICATION w{};
  s_u32Now = 11000;
  T_MMC_vDrawImportMessage(m_p, &w);
  EXPECT_TRUE(T_MMC_bIsImportMessageShown());
  s_u32Now = 11001;
  T_MMC_vDrawImportMessage(m_p, &w);
  EXPECT_FALSE(T_MMC_bIsImportMessageShown());
  v = DrainView();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].eCmd, CMD_ID_UNREGISTER_LAYER);

  T_MMC_vShowImportMessage();
  T_MMC_vShowMessageWith(SUCCESS, "S00001.PNG");
  EXPECT_FALSE(T_MMC_bIsImportMessageShown());
  EXPECT_TRUE(T_MMC_bIsMessageShown());
  v = DrainView();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].eCmd, CMD_ID_UNREGISTER_LAYER);
  EXPECT_EQ(v[2].pfnDraw, &T_MMC_vDrawMessage);
}

// A writer showing messages while the view task times them out: the
// requests alternate, and the flag agrees with the last one.
TEST_F(CardMessage, RequestsStayInStepWithTheFlagAcrossThreads) {
  std::atomic<bool> bStop{false};
  std::thread drawer([&] {
    while (!bStop) {
      s_u32Now += 1500;
      Draw();
    }
  });
  std::vector<LAYER_REQUEST> v;
  for (int i = 0; i < 300; ++i) {
    T_MMC_vShowMessageWith(i % 2 ? SUCCESS : FAILURE, "S00001.PNG");
    const auto d = DrainView();
    v.insert(v.end(), d.begin(), d.end());
  }
  bStop = true;
  drawer.join();
  const auto d = DrainView();
  v.insert(v.end(), d.begin(), d.end());
  ASSERT_FALSE(v.empty());
  for (size_t i = 0; i < v.size(); ++i) {
    ASSERT_EQ(v[i].eCmd, i % 2 == 0 ? CMD_ID_REGISTER_LAYER : CMD_ID_UNREGISTER_LAYER) << i;
  }
  EXPECT_EQ(T_MMC_bIsMessageShown(), v.back().eCmd == CMD_ID_REGISTER_LAYER ? TRUE : FALSE);
}
