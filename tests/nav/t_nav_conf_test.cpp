// Confirmation popups: the queue with its keys, actions that queue again,
// withdrawal by statement at head, middle and tail, EXIT without an action,
// the registrations of keys and layer seen at stand-in keyboard and view
// mailboxes, the ten-line bound, and the popup's height in a drawn frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "nav/t_nav_conf.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/u_fonts.h"

namespace {

constexpr MBOX MB_UI = M_CBUG;  // stands in for both the keyboard and the view task

const char* const A = "Delete route A?";
const char* const B = "Save track B?";
const char* const C = "Start radar C?";

std::vector<std::string> s_log;
void vYesA() { s_log.push_back("yesA"); }
void vNoA() { s_log.push_back("noA"); }
void vYesB() { s_log.push_back("yesB"); }
void vQueueC() {
  s_log.push_back("queueC");
  T_NAV_CONF_vSetup(C, nullptr, nullptr);
}

struct UI_REQUESTS {
  int nKeyRegistrations = 0;
  int nKeyUnregistrations = 0;
  int nLayerRegistrations = 0;
  int nLayerUnregistrations = 0;
};

class NavConf : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
    (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("TKBD"), static_cast<U32>(MB_UI), P_NORMAL);
    (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("TVUE"), static_cast<U32>(MB_UI), P_NORMAL);
    T_NAV_CONF_vReset(P_NORMAL);
    (void)Requests();
    s_log.clear();
    (void)L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    (void)L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override {
    T_NAV_CONF_vReset(P_NORMAL);
    (void)Requests();
    H_DATABASE_vInit();
  }

  static UI_REQUESTS Requests() {
    UI_REQUESTS r;
    while (void* pv = L_MBOX_Receive(MB_UI)) {
      switch (static_cast<GENERIC_MESSAGE*>(pv)->Cmd) {
        case CMD_ID_REGISTER_FOR_KEYS: ++r.nKeyRegistrations; break;
        case CMD_ID_UNREGISTER_FOR_KEYS: ++r.nKeyUnregistrations; break;
        case CMD_ID_REGISTER_LAYER: ++r.nLayerRegistrations; break;
        case CMD_ID_UNREGISTER_LAYER: ++r.nLayerUnregistrations; break;
        default: break;
      }
      H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    }
    return r;
  }

  static BOOLEAN Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_NORTH) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = KEY_DOWN;
    m.cursor = eCursor;
    return T_NAV_CONF_bHandleKeys(&m);
  }

  static std::vector<std::string> Queue() {
    const char* ap[16] = {};
    const U32 n = T_NAV_CONF_u32Queued(ap, 16);
    return std::vector<std::string>(ap, ap + std::min<U32>(n, 16));
  }

  static bool bClicked(SEMA s) { return L_SEMA_WaitTicks(s, 0) == lsSUCCESS; }
};

TEST_F(NavConf, TwoQuestionsAnsweredInTurn) {
  T_NAV_CONF_vSetup(A, vYesA, vNoA);
  T_NAV_CONF_vSetup(B, vYesB, nullptr);
  UI_REQUESTS r = Requests();
  EXPECT_EQ(r.nKeyRegistrations, 2);
  EXPECT_EQ(r.nLayerRegistrations, 1) << "opened once";
  EXPECT_EQ(Queue(), (std::vector<std::string>{A, B}));
  EXPECT_TRUE(Key(0x10, CURSOR_EAST));
  r = Requests();
  EXPECT_EQ(r.nKeyUnregistrations, 0) << "no gap before the second question";
  EXPECT_EQ(Queue(), (std::vector<std::string>{B}));
  EXPECT_TRUE(Key(0x10, CURSOR_EAST));
  EXPECT_EQ(s_log, (std::vector<std::string>{"yesA", "yesB"}));
  r = Requests();
  EXPECT_EQ(r.nKeyUnregistrations, 1);
  EXPECT_EQ(r.nLayerUnregistrations, 1);
  EXPECT_FALSE(Key(0x8)) << "an empty queue uses no key";
}

TEST_F(NavConf, AnActionMayQueueTheNextQuestion) {
  T_NAV_CONF_vSetup(A, vQueueC, vNoA);
  (void)Requests();
  EXPECT_TRUE(Key(0x10, CURSOR_EAST));
  EXPECT_EQ(s_log, (std::vector<std::string>{"queueC"}));
  EXPECT_EQ(Queue(), (std::vector<std::string>{C}));
  // The popup closed before the action and opened again for the new question.
  const UI_REQUESTS r = Requests();
  EXPECT_EQ(r.nLayerUnregistrations, 1);
  EXPECT_EQ(r.nLayerRegistrations, 1);
}

TEST_F(NavConf, KeysOfThePopup) {
  T_NAV_CONF_vSetup(A, vYesA, vNoA);
  T_NAV_CONF_vSetup(B, vYesB, nullptr);
  const struct {
    U32 key;
    CURSOR_POSITION cursor;
    BOOLEAN bUsed;
    bool bBad;
  } aKeys[] = {{0x10, CURSOR_NORTH, TRUE, true}, {0x10, CURSOR_SOUTH, TRUE, true}, {0x80, CURSOR_NORTH, TRUE, true},
               {0x100, CURSOR_NORTH, TRUE, true}, {0x200, CURSOR_NORTH, TRUE, true}, {0x2, CURSOR_NORTH, FALSE, false},
               {0x4, CURSOR_NORTH, FALSE, false}, {0x20, CURSOR_NORTH, FALSE, false}};
  for (const auto& k : aKeys) {
    EXPECT_EQ(Key(k.key, k.cursor), k.bUsed) << k.key;
    EXPECT_EQ(bClicked(SEMA_KEYCLICK_BAD), k.bBad) << k.key;
  }
  EXPECT_EQ(Queue().size(), 2u) << "nothing answered";
  EXPECT_TRUE(Key(0x10, CURSOR_WEST));
  EXPECT_EQ(s_log, (std::vector<std::string>{"noA"}));
  // EXIT on an entry without a "No" action: a good click and it goes.
  EXPECT_TRUE(Key(0x8));
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(Queue().empty());
}

TEST_F(NavConf, RemovalByStatementAtHeadMiddleAndTail) {
  for (const char* p : {A, B, A, C, A}) T_NAV_CONF_vSetup(p, vYesA, vNoA);
  (void)Requests();
  const std::string sSameText = A;
  T_NAV_CONF_vRemoveAllMatching(sSameText.c_str());
  EXPECT_EQ(Queue().size(), 5u) << "the same characters at another address are not the statement";
  T_NAV_CONF_vRemoveAllMatching(A);
  EXPECT_EQ(Queue(), (std::vector<std::string>{B, C}));
  EXPECT_TRUE(s_log.empty()) << "no action runs";
  EXPECT_EQ(Requests().nLayerUnregistrations, 0);
  T_NAV_CONF_vRemoveAllMatching(B);
  T_NAV_CONF_vRemoveAllMatching(C);
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(Requests().nLayerUnregistrations, 1);
}

TEST_F(NavConf, LongStatementsKeepTenLines) {
  std::string s;
  for (int i = 0; i < 60; ++i) s += "word" + std::to_string(i) + " padding text ";
  T_NAV_CONF_vSetup(s.c_str(), nullptr, nullptr);
  EXPECT_EQ(T_NAV_CONF_u32HeadLines(), 10u);
  T_NAV_CONF_vReset(P_NORMAL);
}

// The box's height in a drawn frame: 66 for one line without a title, 102
// with the title band.
TEST_F(NavConf, PopupHeightInAFrame) {
  const COLOR saved67 = gCOLOR_pcolColorTable[67];
  const COLOR saved71 = gCOLOR_pcolColorTable[71];
  gCOLOR_pcolColorTable[67] = 0xF800;
  gCOLOR_pcolColorTable[71] = 0x001F;
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
  const struct {
    bool bTitle;
    S32 height;
  } aCases[] = {{false, 66}, {true, 102}};
  for (const auto& c : aCases) {
    if (c.bTitle) {
      T_NAV_CONF_vSetup("One line", nullptr, nullptr);
    } else {
      T_NAV_CONF_vShowOptions(nullptr, nullptr, "One line", "No", "Yes", nullptr, nullptr);
    }
    for (S32 i = 0; i < pBitmap->pixels_wide * pBitmap->pixels_high / 2; ++i) pBitmap->pBuffer[i] = 0;
    T_NAV_CONF_vRender(pBitmap, nullptr);
    // The outline's rows in the column through the box's middle.
    const S32 xMid = (pBitmap->pixels_wide - 160) / 2 + 160;
    const U16* pu16 = reinterpret_cast<const U16*>(pBitmap->pBuffer);
    S32 yLow = -1, yHigh = -1;
    for (S32 y = 0; y < pBitmap->pixels_high; ++y) {
      const U16 u16 = pu16[static_cast<size_t>(pBitmap->pixels_high - 1 - y) * pBitmap->pixels_wide + xMid];
      if (u16 == 0xF800 || u16 == 0x001F) {
        if (yLow < 0) yLow = y;
        yHigh = y;
      }
    }
    EXPECT_EQ(yHigh - yLow + 1, c.height) << c.bTitle;
    EXPECT_EQ(yLow, (pBitmap->pixels_high - c.height) / 2);
    T_NAV_CONF_vReset(P_NORMAL);
  }
  G_BUFFERS_vFreeFullScreenBitmap(pBitmap);
  gCOLOR_pcolColorTable[67] = saved67;
  gCOLOR_pcolColorTable[71] = saved71;
}

}  // namespace
