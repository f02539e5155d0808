// Shared pieces of the review tests: the card task running in its own thread
// over card folders the test fills (snapshots written by the card task's own
// writer, recordings by the recording tests' writer), and the view task's
// state driven in the test's thread: its mailbox pumped as its loop does,
// the review drawn into a bitmap of the test's, keys handed to it, and the
// menu items and key registrations it asks for collected from the menu and
// keyboard mailboxes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../platform/card_fixture.h"
#include "../platform/recording_fixture.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_keys.h"
#include "platform/h_display.h"
#include "platform/t_mmc_snapshot.h"
#include "platform/t_mmc_sonar_record.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/t_view.h"
#include "ui/t_view_review_int.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"

namespace review_fixture {

using namespace card_fixture;

constexpr COLOR RED = 0xF800, GREEN = 0x07E0, BLUE = 0x001F, YELLOW = 0xFFE0;

enum class CLICK { NONE, GOOD, BAD };

class ReviewFixture : public CardTask {
 public:
  void SetUp() override {
    CardTask::SetUp();
    H_DISPLAY_vInitScreen(0);
    for (const auto& [ac, mbox] : {std::pair{"TMNU", M_MENU}, {"TKBD", M_KEYB}}) {
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(H_DATABASE_fcidFromText(ac), mbox, P_NORMAL, D_MAILBOX, nullptr,
                                                   DB_NEVER_TIMES_OUT));
    }
    T_VIEW_vInitialize();
    m_pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_pBitmap, nullptr);
    (void)TakeClick();
  }

  void TearDown() override {
    StopTask();
    PumpView();
    (void)MenuItems();
    (void)KeysHeld();
    if (m_pBitmap != nullptr) G_BUFFERS_vFreeFullScreenBitmap(m_pBitmap);
    CardTask::TearDown();
  }

  // The card in slot 0 with the card task started over it.
  void StartWithCard(const std::string& sCard) {
    m_sCard = sCard;
    Insert(0, sCard);
    StartTask();
    ASSERT_TRUE(WaitFor([] { return T_MMC_bIsCardPresent(0) == TRUE; }));
  }

  // A snapshot as the card task writes one: a frame of one colour with a
  // box of another, its thumbnail waypoint dated (0: undated).
  static void AddSnapshot(const std::string& sCard, U32 u32Number, COLOR colour, U32 u32DateTime,
                          const char* pcFolder = "SNAPSHOT") {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(p, nullptr);
    const POINT pt0 = {0, 0};
    G_BOX_vDrawFilled(p, colour, &pt0, 800, 480);
    const POINT pt1 = {100 + 40 * static_cast<S32>(u32Number), 120};
    G_BOX_vDrawFilled(p, 0xFFFF, &pt1, 200, 160);
    char acName[8];
    snprintf(acName, sizeof acName, "S%05u", u32Number % 100000);
    THUMBNAIL_FILE_HEADER h{};
    h.WaypointValid = u32DateTime != 0 ? TRUE : FALSE;
    h.Image_Waypoint.u32DateTime = u32DateTime;
    h.Image_Waypoint.pt = POINT{-9000000, 5000000};
    snprintf(h.Image_Waypoint.sName, sizeof h.Image_Waypoint.sName, "%s.PNG", acName);
    const std::string sFolder = sCard + "/" + pcFolder;
    fs::create_directories(sFolder);
    EXPECT_TRUE(T_MMC_bWriteSnapshotFiles(p, (sFolder + "/" + acName + ".PNG").c_str(),
                                          (sFolder + "/" + acName + ".DAT").c_str(), &h));
    G_BUFFERS_vFreeFullScreenBitmap(p);
  }

  // A recording R00001 of beam 0, pings 250 ms apart, with its summary.
  static SONAR_RECORD_THUMB_HEADER AddRecording(const std::string& sCard, U32 u32Pings, U32 u32DateTime) {
    std::vector<recording_fixture::RECORD> records;
    for (U32 n = 0; n < u32Pings; ++n) records.push_back({0, 1000 + 250 * n, 400});
    const std::string sSummary = recording_fixture::Write(sCard + "/RECORD", records);
    SONAR_RECORD_THUMB_HEADER h{};
    h.u8Version = 0xC1;
    h.bWaypointValid = u32DateTime != 0 ? TRUE : FALSE;
    h.RecordingStartWaypoint.u32DateTime = u32DateTime;
    h.RecordingStartWaypoint.pt = POINT{-9000000, 5000000};
    snprintf(h.RecordingStartWaypoint.sName, sizeof h.RecordingStartWaypoint.sName, "R00001.SON");
    h.u32NumberOfPings = u32Pings;
    h.u32TotalTimeMs = 250 * (u32Pings - 1);
    h.u32PingSizeBytes = SON_HEADER_SIZE + 400;
    h.u32FirstPingPeriodMs = 250;
    h.u32BeamMask = 1;
    U8 au8[SONAR_RECORD_THUMB_HEADER_SIZE];
    T_MMC_vEncodeRecordSummary(&h, au8);
    std::ofstream(sSummary, std::ios::binary).write(reinterpret_cast<const char*>(au8), sizeof au8);
    return h;
  }

  // The view task's mail, handled as its loop does.
  static void PumpView() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW))) {
      T_VIEW_vHandleMessage(p);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }
  static void Command(CMD_ID eCmd) {
    GENERIC_MESSAGE m{};
    m.Cmd = eCmd;
    T_VIEW_vHandleMessage(&m);
    PumpView();
  }
  static void RunSystem() { Command(CMD_ID_RUN_SYSTEM); }
  static void SetView(LAYER_ID eView) {
    (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, eView, P_NORMAL);
    PumpView();
  }

  // One review frame over what the card task has loaded by now; the loads
  // it asks for are done when it returns.
  void Draw() {
    PumpView();
    Sync();
    WINDOW_SPECIFICATION spec{CAPTURE_REVIEW_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_FULL_WINDOW, {0, 479, 799, 0},
                              FALSE, 0};
    T_VIEW_vDrawCaptureReviewView(m_pBitmap, &spec);
    Sync();
    PumpView();
  }
  // Frames until the searches and loads they start have all come back.
  void Settle() {
    for (int i = 0; i < 4; ++i) Draw();
  }

  // The screen from the top, as a PNG frame holds it.
  std::vector<U16> Pixels() const {
    std::vector<U16> v(800 * 480);
    for (int row = 0; row < 480; ++row) {
      for (int x = 0; x < 800; ++x) v[static_cast<size_t>(row) * 800 + x] = G_PIXEL_colorGetPhysicalPixel(m_pBitmap, x, row);
    }
    return v;
  }
  // Logical pixel (y up from the bottom).
  COLOR At(S32 x, S32 y) const { return G_PIXEL_colorGetPhysicalPixel(m_pBitmap, x, 479 - y); }

  static void KeyPress(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_ILLEGAL) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = KEY_DOWN;
    m.cursor = eCursor;
    T_VIEW_vHandleMessage(&m.header);
    PumpView();
  }
  static void Cursor(CURSOR_POSITION e) { KeyPress(KEYMASK_CURSOR, e); }

  // The click the last action gave (a good and a bad one together count as
  // neither, so a test notices a double click).
  static CLICK TakeClick() {
    const bool bGood = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS;
    const bool bBad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS;
    return bGood == bBad ? CLICK::NONE : bGood ? CLICK::GOOD : CLICK::BAD;
  }

  // Express and main-menu items registered and not removed since, by English
  // title, with "@view" for an item of one view's express menu.
  std::set<std::string> MenuItems() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
      if (p->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const auto* m = reinterpret_cast<const MSG_ADD_MENU_ITEM*>(p);
        m_items.insert(Title(m->descriptor.pMenuName, m->pTabName == nullptr ? m->view : 0));
      } else if (p->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        const auto* m = reinterpret_cast<const MSG_REMOVE_MENU*>(p);
        m_items.erase(Title(m->pMenuName, m->pTabName == nullptr ? m->view : 0));
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return m_items;
  }
  static std::string Title(MENU_NAME pName, S32 s32View) {
    std::string s = pName != nullptr ? (*pName)[0] : "?";
    if (s32View != 0) s += "@" + std::to_string(s32View);
    return s;
  }

  // The keys the view task holds (mailbox 5), from its requests.
  std::set<U32> KeysHeld() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_KEYB))) {
      if (p->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
        const auto* m = reinterpret_cast<const MSG_REGISTER_FOR_KEYS*>(p);
        if (m->mailbox == M_VIEW) m_keys.insert(m->keys);
      } else if (p->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
        const auto* m = reinterpret_cast<const MSG_UNREGISTER_FOR_KEYS*>(p);
        if (m->mailbox == M_VIEW) m_keys.erase(m->keys);
      }
      H_MEMORY_vDumpMail(&p->msghdr);
    }
    return m_keys;
  }

  // The slot at the top: its file (path after the card folder) and type.
  std::string Current() const {
    T_MMC_LOAD_GUARD guard;
    const THUMBNAIL_HEADER_TYPE* p = g_sViewReview.pCurrent;
    if (p->eType == THUMBNAIL_NONE) return "";
    const std::string s = p->sName;
    const size_t n = s.find("/mnt/mmc0/");
    return n == std::string::npos ? s : s.substr(n + 10);
  }

  // The card sizes the slots show, fixed: a card is a folder on the host's
  // disk, whose size would otherwise reach the frame.
  static void FixCardSizes(U32 u32SizeKB, U32 u32AvailableKB) {
    T_MMC_LOAD_GUARD guard;
    for (THUMBNAIL_HEADER_TYPE* p : {g_sViewReview.pCurrent, g_sViewReview.pNext, g_sViewReview.pNextNext}) {
      p->u32CardSizeKB = u32SizeKB;
      p->u32CardAvailableKB = u32AvailableKB;
    }
  }

  BITMAP* m_pBitmap = nullptr;
  std::string m_sCard;
  std::set<std::string> m_items;
  std::set<U32> m_keys;
};

}  // namespace review_fixture
