// The snapshot taken at the cursor waypoint, with the card task running over
// a card that holds two snapshots: the thumbnail chosen as the cursor
// waypoint changes, the framed thumbnail's place beside the waypoint, the
// picture shown over the whole screen and closed with EXIT, and closing it
// while the card task may still be drawing it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "../platform/card_fixture.h"
#include "generated/g_tasks.h"
#include "chartlib/gr_rotcontext.h"
#include "nav//t_nav_cursor_menu.h"
#include "nav/t_nav_keys.h"
#include "nav/t_nav_notice.h"
#include "nav/t_nav_preview.h"
#include "nav_action_fixture.h"
#include "platform/h_display.h"
#include "platform/t_mmc_snapshot.h"
#include "runtime/color.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_icon.h"
#include "ui/g_pixel.h"

namespace {

using namespace nav_test;
namespace fs = std::filesystem;

constexpr U32 NONE = 0xFFFF;
// The snapshot's picture: the lower half of the screen red, the upper blue.
constexpr COLOR kLower = 0xF800;
constexpr COLOR kUpper = 0x001F;
constexpr COLOR kBlack = 0x0000;

// The card task's fixture, run inside the navigation fixture.
struct CARD : card_fixture::CardTask {
  void TestBody() override {}
  using card_fixture::CardTask::Card;
  using card_fixture::CardTask::Insert;
  using card_fixture::CardTask::Mount;
  using card_fixture::CardTask::SetUp;
  using card_fixture::CardTask::StartTask;
  using card_fixture::CardTask::Sync;
  using card_fixture::CardTask::TearDown;
};

// Idle display buffers, counted by taking them all and giving them back.
int IdleBuffers() {
  std::vector<U32*> v;
  while (U32* p = H_DISPLAY_pu32GetDisplayBuffer()) v.push_back(p);
  for (U32* p : v) H_DISPLAY_vFreeDisplayBuffer(p);
  return static_cast<int>(v.size());
}

COLOR At(const BITMAP* p, S32 x, S32 y) { return *G_PIXEL_pLogical(p, x, y); }

struct BOX {
  S32 x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive; empty when x1 < x0
  bool operator==(const BOX& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};
std::ostream& operator<<(std::ostream& os, const BOX& b) {
  return os << "(" << b.x0 << ", " << b.y0 << ") to (" << b.x1 << ", " << b.y1 << ")";
}
// The box round every pixel of one colour.
BOX BoxOf(const BITMAP* p, COLOR c) {
  BOX b{800, 480, -1, -1};
  for (S32 y = 0; y < 480; ++y) {
    for (S32 x = 0; x < 800; ++x) {
      if (At(p, x, y) != c) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  }
  return b.x1 < 0 ? BOX{} : b;
}
// A box cut to the screen.
BOX Cut(BOX b) { return BOX{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, 799), std::min(b.y1, 479)}; }

class NavPreview : public NavActionFixture {
 protected:
  void SetUp() override {
    m_card.SetUp();
    NavActionFixture::SetUp();
    H_DISPLAY_vInitScreen(0);
    T_NAV_CURSOR_MENU_vTestReset();
    T_NAV_NOTICE_vTestReset();
    T_NAV_PREVIEW_vTestReset();
    m_ptSnap = ptDeg(45.01, -93.02);
    m_ptShort = ptDeg(45.03, -93.04);
    const std::string sCard = m_card.Card();
    AddSnapshot(sCard, 1, m_ptSnap);
    AddSnapshot(sCard, 2, m_ptShort);
    // The second one's thumbnail lost its last pixels.
    fs::resize_file(sCard + "/SNAPSHOT/S00002.DAT", THUMBNAIL_DATA_FILE_SIZE - 100);
    m_card.Insert(0, sCard);
    m_card.StartTask();
    m_u16Snap = u16Waypoint("SNAP", m_ptSnap);
    m_u16Short = u16Waypoint("SHORT", m_ptShort);
    m_u16Plain = u16Waypoint("PLAIN", ptDeg(45.05, -93.06));
    m_pScreen = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_pScreen, nullptr);
    (void)m_capture.aDrain();
    vClearClicks();
  }
  void TearDown() override {
    T_NAV_vUnRegisterSnapshotPreviewLayer();
    T_NAV_vDropSnapshotThumbnailPreview();
    if (m_pScreen != nullptr) G_BUFFERS_vFreeFullScreenBitmap(m_pScreen);
    m_card.TearDown();
    NavActionFixture::TearDown();
  }

  // Snapshot n at the point, as the card task stores one.
  static void AddSnapshot(const std::string& sCard, U32 n, POINT pt) {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(p, nullptr);
    const POINT ptLow{0, 0}, ptHigh{0, 240};
    G_BOX_vDrawFilled(p, kLower, &ptLow, 800, 240);
    G_BOX_vDrawFilled(p, kUpper, &ptHigh, 800, 240);
    char acName[8];
    snprintf(acName, sizeof acName, "S%05u", n);
    THUMBNAIL_FILE_HEADER h{};
    h.WaypointValid = TRUE;
    h.Image_Waypoint.u32DateTime = 1000 + n;
    h.Image_Waypoint.pt = pt;
    snprintf(h.Image_Waypoint.sName, sizeof h.Image_Waypoint.sName, "%s.PNG", acName);
    const std::string sFolder = sCard + "/SNAPSHOT";
    fs::create_directories(sFolder);
    EXPECT_TRUE(T_MMC_bWriteSnapshotFiles(p, (sFolder + "/" + acName + ".PNG").c_str(),
                                          (sFolder + "/" + acName + ".DAT").c_str(), &h));
    G_BUFFERS_vFreeFullScreenBitmap(p);
  }
  std::string Preview() const {
    const THUMBNAIL_HEADER_TYPE* p = T_NAV_pSnapshotThumbnailPreview();
    if (p == nullptr) return "";
    return std::string(p->sName).substr(m_card.Mount(0).size());
  }
  // The thumbnail layer drawn with the waypoint at pixel (px, py) of a pane
  // centred on (400, 240) at a pixel a metre.
  void Draw(LAYER_ID eView, S32 px, S32 py) {
    vView(eView, eView == CHART_PLUS_FK_VIEW_PRIORITY ? SPLIT_RIGHT_WINDOW : SPLIT_FULL_WINDOW);
    NAV_SNAPSHOT_VIEW v{};
    (void)gr_ResetRotationContext(&v.RotContext);
    v.CenterOffset = POINT{400, 240};
    v.ptCenterMM = POINT{m_ptSnap.x - (px - 400), m_ptSnap.y - (py - 240)};
    v.nPixelsPerMMM = 1 << 20;
    T_NAV_vSaveSnapshotView(&v);
    const POINT pt0{0, 0};
    G_BOX_vDrawFilled(m_pScreen, kBlack, &pt0, 800, 480);
    T_NAV_vDrawPreviewThumbnail(m_pScreen, nullptr);
  }

  CARD m_card;
  POINT m_ptSnap{}, m_ptShort{};
  U16 m_u16Snap = 0, m_u16Short = 0, m_u16Plain = 0;
  BITMAP* m_pScreen = nullptr;
};

// The thumbnail follows the cursor waypoint: chosen (its layer to be
// registered once) for a waypoint where a snapshot was taken, kept while
// the same place stays under the cursor, gone with its layer otherwise.
TEST_F(NavPreview, ThumbnailFollowsTheCursorWaypoint) {
  struct STEP {
    const char* pcWhat;
    U32 u32Cursor;  // 0, 1, 2: the snapshot's, the plain, the short one's waypoint
    const char* pcPreview;
    bool bRegister;
    bool bUnregistered;
  };
  const STEP steps[] = {
      {"a snapshot's waypoint", 0, "/SNAPSHOT/S00001.DAT", true, false},
      {"the same again: kept", 0, "/SNAPSHOT/S00001.DAT", false, false},
      {"a waypoint without one", 1, "", true, true},
      {"the snapshot's again", 0, "/SNAPSHOT/S00001.DAT", true, false},
      {"a thumbnail cut short is chosen too", 2, "/SNAPSHOT/S00002.DAT", true, true},
      {"no cursor waypoint", NONE, "", false, true},
  };
  const U16 au16[] = {m_u16Snap, m_u16Plain, m_u16Short};
  for (const STEP& s : steps) {
    SCOPED_TRACE(s.pcWhat);
    T_NAV_vUpdateCursorWaypoint(s.u32Cursor == NONE ? NONE : au16[s.u32Cursor]);
    EXPECT_EQ(Preview(), s.pcPreview);
    EXPECT_EQ(T_NAV_bTakeRegisterThumbnailLayer() != FALSE, s.bRegister);
    EXPECT_EQ(nLayers(m_capture.aDrain(), CMD_ID_UNREGISTER_LAYER, SNAPSHOT_THUMBNAIL_LAYER),
              s.bUnregistered ? 1u : 0u);
  }
  T_NAV_vUpdateCursorWaypoint(m_u16Short);
  ASSERT_NE(T_NAV_pSnapshotThumbnailPreview(), nullptr);
  EXPECT_TRUE(T_NAV_pSnapshotThumbnailPreview()->bWrongSizeThumbnail);
}

// The framed thumbnail: right of the waypoint in the chart and side-looking
// sonar view, under it elsewhere and kept inside the right clip edge; cut at
// the screen's edge; the picture the right way up inside a one-pixel mat;
// the joining line. Nothing without a thumbnail or for a waypoint far off
// the pane.
TEST_F(NavPreview, FrameStandsBesideTheWaypoint) {
  const S32 h = static_cast<S32>(G_ICON_u32GetWidth(&Waypointcursor_icon) / 2);
  ASSERT_GE(h, 2);
  const COLOR cFrame = COLOR_colEntry(128), cLine = COLOR_colEntry(131);
  ASSERT_NE(cFrame, cLine);

  Draw(CHART_VIEW_PRIORITY, 400, 300);
  EXPECT_EQ(BoxOf(m_pScreen, cFrame), BOX{}) << "no thumbnail chosen";
  T_NAV_vUpdateCursorWaypoint(m_u16Snap);
  Draw(CHART_VIEW_PRIORITY, 400 + 300 * 1000, 300);
  EXPECT_EQ(BoxOf(m_pScreen, cFrame), BOX{}) << "far off the pane";

  struct CASE {
    const char* pcWhat;
    LAYER_ID eView;
    S32 px, py;
    BOX frame;     // before the cut at the screen's edge
    POINT ptLine;  // a pixel of the joining line, outside the frame
  };
  const CASE cases[] = {
      {"under it, centred", CHART_VIEW_PRIORITY, 400, 300, {293, 300 - h - 134, 506, 300 - h - 1}, {400, 299}},
      {"right of it, centred", CHART_PLUS_FK_VIEW_PRIORITY, 400, 300, {400 + h, 233, 400 + h + 213, 366}, {401, 300}},
      {"kept inside the right edge", CHART_VIEW_PRIORITY, 780, 300, {585, 300 - h - 134, 798, 300 - h - 1}, {780, 299}},
      {"cut at the bottom", CHART_VIEW_PRIORITY, 200, 60, {93, 60 - h - 134, 306, 60 - h - 1}, {200, 59}},
      {"cut at the top and the right", CHART_PLUS_FK_VIEW_PRIORITY, 700, 460, {700 + h, 393, 700 + h + 213, 526},
       {701, 460}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcWhat);
    Draw(c.eView, c.px, c.py);
    const BOX seen = Cut(c.frame);
    EXPECT_EQ(BoxOf(m_pScreen, cFrame), seen);
    EXPECT_EQ(At(m_pScreen, c.ptLine.x, c.ptLine.y), cLine);
    // The picture seven pixels in, row 0 at the bottom: a red lower and a
    // blue upper half, wherever it is on the screen.
    const S32 x = std::clamp(c.frame.x0 + 107, seen.x0, seen.x1);
    const S32 yLow = c.frame.y0 + 7 + 20, yHigh = c.frame.y0 + 7 + 100;
    if (yLow >= 0 && yLow < 480) {
      EXPECT_EQ(At(m_pScreen, x, yLow), kLower);
    }
    if (yHigh >= 0 && yHigh < 480) {
      EXPECT_EQ(At(m_pScreen, x, yHigh), kUpper);
    }
    // The mat: one pixel round the picture in the frame's colour.
    if (c.frame.y0 + 6 >= 0 && c.frame.y0 + 6 < 480) {
      EXPECT_EQ(At(m_pScreen, x, c.frame.y0 + 6), cFrame);
    }
  }
}

// VIEW SNAPSHOT: the picture the card task loads over the whole screen;
// every key but EXIT is refused while it shows, EXIT closes it and the
// display buffer goes back. Refused with the bad click without a thumbnail,
// for a thumbnail cut short, and without the card task.
TEST_F(NavPreview, SnapshotShownAndClosedWithExit) {
  const int nIdle = IdleBuffers();
  T_NAV_vViewSnapshot();
  EXPECT_EQ(cClick(), 'b') << "no thumbnail";
  T_NAV_vUpdateCursorWaypoint(m_u16Short);
  T_NAV_vViewSnapshot();
  EXPECT_EQ(cClick(), 'b') << "a thumbnail cut short";
  EXPECT_FALSE(T_NAV_bSnapshotPreviewShown());

  T_NAV_vUpdateCursorWaypoint(m_u16Snap);
  (void)m_capture.aDrain();
  T_NAV_vViewSnapshot();
  EXPECT_EQ(cClick(), 'g');
  ASSERT_TRUE(T_NAV_bSnapshotPreviewShown());
  const std::vector<REQUEST> v = m_capture.aDrain();
  ASSERT_EQ(nLayers(v, CMD_ID_REGISTER_LAYER, SNAPSHOT_PREVIEW_LAYER), 1u);
  const auto it = std::find_if(v.begin(), v.end(), [](const REQUEST& r) { return r.eLayer == SNAPSHOT_PREVIEW_LAYER; });
  EXPECT_EQ(it->pfDraw, T_NAV_vRenderViewSnapshot);
  EXPECT_EQ(IdleBuffers(), nIdle - 1);
  // Drawn by the card task in its own time.
  EXPECT_TRUE(card_fixture::WaitFor([&] {
    T_NAV_vRenderViewSnapshot(m_pScreen, nullptr);
    return At(m_pScreen, 400, 100) == kLower && At(m_pScreen, 400, 380) == kUpper;
  }));

  for (U32 u32Key : {KEYMASK_ZOOM_IN, KEYMASK_GOTO, KEYMASK_CURSOR}) {
    MSG_KEY_CHANGE m = sKey(u32Key, KEY_DOWN, 1, CURSOR_NORTH);
    T_NAV_vHandleKeys(&m);
    EXPECT_EQ(cClick(), 'b') << u32Key;
    EXPECT_TRUE(T_NAV_bSnapshotPreviewShown()) << u32Key;
  }
  MSG_KEY_CHANGE exit = sKey(KEYMASK_EXIT);
  T_NAV_vHandleKeys(&exit);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_FALSE(T_NAV_bSnapshotPreviewShown());
  EXPECT_EQ(nLayers(m_capture.aDrain(), CMD_ID_UNREGISTER_LAYER, SNAPSHOT_PREVIEW_LAYER), 1u);
  EXPECT_EQ(IdleBuffers(), nIdle);

  H_DATABASE_vDeleteEntry(MAKE_FCID("TMMC"));
  T_NAV_vViewSnapshot();
  EXPECT_EQ(cClick(), 'b') << "no card task";
  EXPECT_FALSE(T_NAV_bSnapshotPreviewShown());
  EXPECT_EQ(IdleBuffers(), nIdle);
}

// Closed at once, again and again, while the view task draws it and the
// card task may still be loading it: every buffer comes back, and the card
// task draws into none that went back.
TEST_F(NavPreview, ClosedWhileTheCardTaskLoads) {
  T_NAV_vUpdateCursorWaypoint(m_u16Snap);
  const int nIdle = IdleBuffers();
  std::atomic<bool> bStop{false};
  std::promise<void> ended;
  std::future<void> viewEnded = ended.get_future();
  // The drawing runs in the view task's own table entry, as in the unit.
  TEST_vRunAsTask(VIEWTASK, [&] {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    while (!bStop) T_NAV_vRenderViewSnapshot(p, nullptr);
    G_BUFFERS_vFreeFullScreenBitmap(p);
    ended.set_value();
  });
  constexpr COLOR kMarker = 0x1234;
  int nOverdrawn = 0;
  for (int n = 0; n < 40; ++n) {
    T_NAV_vViewSnapshot();
    T_NAV_vUnRegisterSnapshotPreviewLayer();
    // Every idle buffer marked; once the card task has taken the load asked
    // for, the marks are still there.
    std::vector<BITMAP*> idle;
    while (U32* pu32 = H_DISPLAY_pu32GetDisplayBuffer()) {
      BITMAP* p = G_BUFFERS_pCreateFullScreenBitmapHeader();
      if (p == nullptr) {
        H_DISPLAY_vFreeDisplayBuffer(pu32);
        break;
      }
      p->pBuffer = pu32;
      const POINT pt0{0, 0};
      G_BOX_vDrawFilled(p, kMarker, &pt0, 800, 480);
      idle.push_back(p);
    }
    m_card.Sync();
    for (BITMAP* p : idle) {
      nOverdrawn += At(p, 400, 100) != kMarker || At(p, 400, 380) != kMarker;
      H_DISPLAY_vFreeDisplayBuffer(p->pBuffer);
      G_BUFFERS_vFreeFullScreenBitmapHeader(p);
    }
  }
  bStop = true;
  ASSERT_EQ(viewEnded.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(nOverdrawn, 0) << "a picture drawn into a buffer given back";
  EXPECT_FALSE(T_NAV_bSnapshotPreviewShown());
  EXPECT_EQ(IdleBuffers(), nIdle);
}

}  // namespace
