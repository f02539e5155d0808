// The cursor info page: its line store and wrapping, the keys, the fills
// (chart point, AIS target, weather), photos, pilot books and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "../instruments/ais/ais_encoder.h"
#include "chart/t_chart_infopage.h"
#include "chart/t_chart_infopage_int.h"
#include "chart/t_chart_pinfo.h"
#include "chart/t_chart_readb.h"
#include "chart/t_chart_task.h"
#include "chart/u_chart_cache.h"
#include "chartlib/nv_conv.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/ais/t_nmea_ais.h"
#include "pilotbook/t_html_standin.h"
#include "land_chart.h"
#include "pool_blocks.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "generated/g_tasks.h"
#include "generated/phrases/g_phrases_t_nav_info_phrases.h"
#include "test_frame.h"
#include "test_wait.h"
#include "test_jpeg.h"
#include "test_settings.h"
#include "test_support.h"
#include "tides/tc_tides_standin.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace {

U32 W(const std::string& s) { return G_STRING_u32GetWidth(std_16x17_font_def_ptr, s.c_str()); }
U32 W(char c) { return G_FONTS_u32GetWidth(std_16x17_font_def_ptr, static_cast<BYTE>(c)); }

// The fewest letters whose widths add up to exactly u32Width (empty when
// no mix of letters does).
std::string Letters(U32 u32Width) {
  std::vector<int> vBest(u32Width + 1, -1);
  std::vector<char> vLast(u32Width + 1, 0);
  vBest[0] = 0;
  for (U32 w = 1; w <= u32Width; ++w) {
    for (char c = 'A'; c <= 'z'; ++c) {
      if (!std::isalpha(static_cast<unsigned char>(c))) continue;
      const U32 cw = W(c);
      if (cw == 0 || cw > w || vBest[w - cw] < 0) continue;
      if (vBest[w] < 0 || vBest[w - cw] + 1 < vBest[w]) {
        vBest[w] = vBest[w - cw] + 1;
        vLast[w] = c;
      }
    }
  }
  std::string s;
  if (vBest[u32Width] < 0) return s;
  for (U32 w = u32Width; w > 0; w -= W(vLast[w])) s += vLast[w];
  return s;
}

// Two words and the blank between them, exactly u32Width pixels wide.
std::string TwoWords(U32 u32Width) {
  const U32 u32Letters = u32Width - W(' ');
  const std::string s1 = Letters(u32Letters / 2);
  const std::string s2 = Letters(u32Letters - u32Letters / 2);
  return s1 + " " + s2;
}

std::vector<std::string> Lines() {
  std::vector<std::string> v;
  for (U32 i = 0; i < T_NAV_INFO_u32LineCount(); ++i) v.emplace_back(T_NAV_INFO_pcLine(i));
  return v;
}

bool Signalled(SEMA s) { return L_SEMA_WaitTicks(s, 0) == lsSUCCESS; }
void ClearClicks() {
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
}

class InfoPage : public ::testing::Test {
 protected:
  void SetUp() override { T_HTML_vStandInReset(); }
  void TearDown() override {
    T_NAV_INFO_vReset(0);
    T_NAV_INFO_vSetPortTables(nullptr);
    TC_STANDIN_vSetFails(FALSE);
    T_HTML_vStandInReset();
  }
  static void AddLines(U32 n) {
    for (U32 i = 0; i < n; ++i) ASSERT_TRUE(T_NAV_INFO_bAddLine(("line " + std::to_string(i)).c_str(), FALSE, 0));
  }
  // A tide station's graph over the shared store, as the chart point
  // information sets it up (not drawn yet).
  static void ShowGraph() {
    static const BP_STANDIN_SITE s_aStation[] = {{TIDE_STATION, POINT{0, 0}, "Quay"}};
    static BPTABLE s_Table{};
    bp_ResetBPTable(&s_Table);
    BP_STANDIN_vSetSites(&s_Table, s_aStation);
    TC_STANDIN_vSetSine(0.0, 1.0, 44700);
    BITMAP* p = T_NAV_INFO_pCreateSharedBitmap(NAV_INFO_GRAPH_WIDTH, NAV_INFO_GRAPH_HEIGHT);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(T_NAV_INFO_bSetGraph(NAV_INFO_GRAPH{&s_Table, 1, TRUE, p, TRUE, 86400 * 100}));
  }
};

// ---- the line store ----

TEST_F(InfoPage, WrappingCases) {
  const std::string s356 = TwoWords(NAV_INFO_LINE_WIDTH);
  const std::string s355 = TwoWords(NAV_INFO_LINE_WIDTH - 1);
  const std::string s336 = TwoWords(NAV_INFO_LINE_WIDTH - NAV_INFO_INDENT_PIXELS);
  ASSERT_EQ(W(s356), NAV_INFO_LINE_WIDTH);
  ASSERT_EQ(W(s355), NAV_INFO_LINE_WIDTH - 1);
  ASSERT_LE(s355.size(), NAV_INFO_LINE_CHARS);
  std::string sNarrow(50, 'i');
  ASSERT_LT(W(sNarrow), NAV_INFO_LINE_WIDTH);
  const struct {
    const char* pcWhat;
    std::string sText;
    S32 nIndent;
    std::vector<std::string> vLines;
    std::vector<U32> vIndents;
  } aCases[] = {
      {"exactly 356 pixels is wrapped", s356, 0,
       {s356.substr(0, s356.find(' ') + 1), s356.substr(s356.find(' ') + 1)}, {0, 1}},
      {"one pixel narrower is kept whole", s355, 0, {s355}, {0}},
      {"the indentation counts", s336, 1,
       {s336.substr(0, s336.find(' ') + 1), s336.substr(s336.find(' ') + 1)}, {1, 2}},
      {"a fitting line keeps 42 characters", sNarrow, 0, {sNarrow.substr(0, 42)}, {0}},
      {"an empty text stores one empty line", "", 0, {""}, {0}},
      {"a negative indent counts as none", "short", -3, {"short"}, {0}},
  };
  for (const auto& c : aCases) {
    T_NAV_INFO_vSetup(FALSE, TRUE);
    EXPECT_TRUE(T_NAV_INFO_bAddLine(c.sText.c_str(), FALSE, c.nIndent)) << c.pcWhat;
    EXPECT_EQ(Lines(), c.vLines) << c.pcWhat;
    for (U32 i = 0; i < c.vIndents.size(); ++i) EXPECT_EQ(T_NAV_INFO_u32Indent(i), c.vIndents[i]) << c.pcWhat;
  }
}

TEST_F(InfoPage, LongTextGrowsTheIndentOnceAndEveryPieceFits) {
  std::string sText;
  for (int i = 0; i < 40; ++i) sText += "word" + std::to_string(i) + " ";
  T_NAV_INFO_vSetup(FALSE, TRUE);
  ASSERT_TRUE(T_NAV_INFO_bAddLine(sText.c_str(), FALSE, 1));
  const std::vector<std::string> v = Lines();
  ASSERT_GE(v.size(), 3u);
  std::string sJoined;
  for (U32 i = 0; i < v.size(); ++i) {
    EXPECT_EQ(T_NAV_INFO_u32Indent(i), i == 0 ? 1u : 2u) << i;
    EXPECT_LT(W(v[i]) - (v[i].back() == ' ' ? W(' ') : 0) + NAV_INFO_INDENT_PIXELS * T_NAV_INFO_u32Indent(i),
              NAV_INFO_LINE_WIDTH)
        << v[i];
    sJoined += v[i];
  }
  EXPECT_EQ(sJoined, sText);
}

TEST_F(InfoPage, AWordWiderThanTheLineIsBrokenWhereItStopsFitting) {
  const std::string sWord(60, 'M');
  ASSERT_GT(W(sWord), NAV_INFO_LINE_WIDTH);
  for (S32 nIndent : {0, 2, 30}) {
    T_NAV_INFO_vSetup(FALSE, TRUE);
    ASSERT_TRUE(T_NAV_INFO_bAddLine(sWord.c_str(), FALSE, nIndent));
    const std::vector<std::string> v = Lines();
    ASSERT_GE(v.size(), 2u) << nIndent;
    std::string sJoined;
    for (U32 i = 0; i < v.size(); ++i) {
      const U32 u32Start = NAV_INFO_INDENT_PIXELS * T_NAV_INFO_u32Indent(i);
      EXPECT_FALSE(v[i].empty());
      if (u32Start + W('M') < NAV_INFO_LINE_WIDTH) {
        EXPECT_LT(u32Start + W(v[i]), NAV_INFO_LINE_WIDTH) << nIndent;
        // The piece took every character that fits.
        if (i + 1 < v.size()) {
          EXPECT_GE(u32Start + W(v[i] + "M"), NAV_INFO_LINE_WIDTH) << nIndent;
        }
      } else {
        EXPECT_EQ(v[i].size(), 1u) << "no room at all still advances one character";
      }
      sJoined += v[i];
    }
    EXPECT_EQ(sJoined, sWord) << nIndent;
  }
}

TEST_F(InfoPage, AFullPageRefusesTheNextLineAndFreesItsText) {
  T_NAV_INFO_vSetup(FALSE, TRUE);
  AddLines(NAV_INFO_MAX_LINES);
  ASSERT_EQ(T_NAV_INFO_u32LineCount(), NAV_INFO_MAX_LINES);
  const S32 nFree = TEST_s32FreePoolBlocks();
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(32));
  std::strcpy(pc, "the 287th line");
  EXPECT_FALSE(T_NAV_INFO_bAddLine(pc, TRUE, 0));
  EXPECT_EQ(TEST_s32FreePoolBlocks(), nFree) << "the refused text went back to its pool";
  EXPECT_EQ(T_NAV_INFO_u32LineCount(), NAV_INFO_MAX_LINES);
  // A wrapped text stops at the full page too.
  T_NAV_INFO_vSetup(FALSE, TRUE);
  AddLines(NAV_INFO_MAX_LINES - 1);
  EXPECT_TRUE(T_NAV_INFO_bAddLine(TwoWords(NAV_INFO_LINE_WIDTH).c_str(), FALSE, 0));
  EXPECT_EQ(T_NAV_INFO_u32LineCount(), NAV_INFO_MAX_LINES);
  // A closed page refuses and frees as well.
  T_NAV_INFO_vReset(0);
  pc = static_cast<char*>(H_MEMORY_pvMalloc(32));
  std::strcpy(pc, "late");
  EXPECT_FALSE(T_NAV_INFO_bAddLine(pc, TRUE, 0));
  EXPECT_EQ(TEST_s32FreePoolBlocks(), nFree + static_cast<S32>(NAV_INFO_MAX_LINES));
}

TEST_F(InfoPage, ReopeningAnOpenPageGivesBackItsLinesAndImages) {
  const S32 nFree = TEST_s32FreePoolBlocks();
  T_NAV_INFO_vSetup(FALSE, TRUE);
  AddLines(20);
  ShowGraph();
  ASSERT_LT(TEST_s32FreePoolBlocks(), nFree);
  T_NAV_INFO_vSetup(TRUE, TRUE);
  EXPECT_EQ(TEST_s32FreePoolBlocks(), nFree) << "no block of the first opening is lost";
  EXPECT_EQ(T_NAV_INFO_u32LineCount(), 0u);
  EXPECT_TRUE(T_NAV_INFO_bIsPhotoPage());
  EXPECT_TRUE(T_NAV_INFO_bIsRetrievingData());
  EXPECT_FALSE(T_NAV_INFO_sGetGraph().bGraphPresent);
  T_NAV_INFO_vReset(0);
  EXPECT_FALSE(T_NAV_INFO_bIsActive());
  EXPECT_EQ(TEST_s32FreePoolBlocks(), nFree);
}

TEST_F(InfoPage, OpeningSetsTitleLanguageAndFormat) {
  test_settings::Set(KEY_SIPF, 7);
  T_NAV_INFO_vSetup(FALSE, FALSE);
  EXPECT_EQ(T_NAV_INFO_psTitle(), &T_NAV_INFO_PHRASES::Weather_Info);
  EXPECT_EQ(T_NAV_INFO_sPage().ePosFormat, static_cast<NAV_FORMAT_ENUM>(7));
  EXPECT_TRUE(T_NAV_INFO_sPage().bWeatherActive);
  T_NAV_INFO_vSetup(FALSE, TRUE);
  EXPECT_EQ(T_NAV_INFO_psTitle(), &T_NAV_INFO_PHRASES::Chart_Info);
  EXPECT_FALSE(T_NAV_INFO_sPage().bWeatherActive);
  EXPECT_FALSE(T_NAV_INFO_bSetGraph(NAV_INFO_GRAPH{}) && T_NAV_INFO_bIsPhotoPage()) << "no graph on a photo page";
}

// ---- keys ----

TEST_F(InfoPage, Keys) {
  struct KEY_CASE {
    const char* pcWhat;
    U32 u32Lines;
    bool bGraph;
    U32 u32Top;  // before
    U32 u32Key;
    CURSOR_POSITION eDir;
    U32 u32Count;
    bool bTaken;
    U32 u32TopAfter;
    bool bGood, bBad;
    bool bOpenAfter;
  };
  const KEY_CASE aCases[] = {
      {"south on 9 lines without a graph", 9, false, 0, KEYMASK_CURSOR, CURSOR_SOUTH, 1, true, 0, false, true, true},
      {"south on 10 lines scrolls", 10, false, 0, KEYMASK_CURSOR, CURSOR_SOUTH, 1, true, 1, true, false, true},
      {"south with a graph while top + 5 < count", 9, true, 3, KEYMASK_CURSOR, CURSOR_SOUTH, 1, true, 4, true, false,
       true},
      {"south with a graph at the end", 9, true, 4, KEYMASK_CURSOR, CURSOR_SOUTH, 1, true, 4, false, true, true},
      {"north at the top", 20, false, 0, KEYMASK_CURSOR, CURSOR_NORTH, 1, true, 0, false, true, true},
      {"north scrolls back", 20, false, 2, KEYMASK_CURSOR, CURSOR_NORTH, 1, true, 1, true, false, true},
      {"a held key scrolls without a click", 20, false, 2, KEYMASK_CURSOR, CURSOR_NORTH, 3, true, 1, false, false,
       true},
      {"east without a graph", 20, false, 0, KEYMASK_CURSOR, CURSOR_EAST, 1, true, 0, false, true, true},
      {"a diagonal", 20, false, 0, KEYMASK_CURSOR, CURSOR_NORTH_EAST, 1, true, 0, false, true, true},
      {"EXIT closes", 20, false, 0, KEYMASK_EXIT, CURSOR_ILLEGAL, 1, true, 0, true, false, false},
      {"INFO closes", 20, false, 0, KEYMASK_INFO, CURSOR_ILLEGAL, 1, true, 0, true, false, false},
      {"MENU is not taken", 20, false, 0, KEYMASK_MENU, CURSOR_ILLEGAL, 1, false, 0, false, false, true},
      {"ZOOM IN is not taken", 20, false, 0, KEYMASK_ZOOM_IN, CURSOR_ILLEGAL, 1, false, 0, false, false, true},
  };
  for (const KEY_CASE& c : aCases) {
    T_NAV_INFO_vSetup(FALSE, TRUE);
    AddLines(c.u32Lines);
    if (c.bGraph) ShowGraph();
    T_NAV_INFO_sPage().nTop = c.u32Top;
    ClearClicks();
    MSG_KEY_CHANGE msg{};
    msg.key = c.u32Key;
    msg.state = KEY_DOWN;
    msg.count = c.u32Count;
    msg.cursor = c.eDir;
    EXPECT_EQ(T_NAV_INFO_bHandleKeys(&msg) != FALSE, c.bTaken) << c.pcWhat;
    EXPECT_EQ(T_NAV_INFO_bIsActive() != FALSE, c.bOpenAfter) << c.pcWhat;
    if (c.bOpenAfter) {
      EXPECT_EQ(T_NAV_INFO_u32Top(), c.u32TopAfter) << c.pcWhat;
    }
    EXPECT_EQ(Signalled(SEMA_KEYCLICK_GOOD), c.bGood) << c.pcWhat;
    EXPECT_EQ(Signalled(SEMA_KEYCLICK_BAD), c.bBad) << c.pcWhat;
  }
  T_NAV_INFO_vReset(0);
  MSG_KEY_CHANGE msg{};
  msg.key = KEYMASK_EXIT;
  EXPECT_FALSE(T_NAV_INFO_bHandleKeys(&msg)) << "a closed page takes no key";
}

TEST_F(InfoPage, EastAndWestStepTheGraphDay) {
  T_NAV_INFO_vSetup(FALSE, TRUE);
  AddLines(3);
  ShowGraph();
  const S32 s32Day = T_NAV_INFO_sGetGraph().nGraphDate;
  const std::span<U32, NAV_INFO_SHARED_WORDS> px = T_NAV_INFO_spSharedBitmapBuffer();
  constexpr U32 UNDRAWN = 0xA5A5A5A5u;
  std::fill(px.begin(), px.end(), UNDRAWN);
  MSG_KEY_CHANGE msg{};
  msg.key = KEYMASK_CURSOR;
  msg.count = 1;
  msg.cursor = CURSOR_EAST;
  ASSERT_TRUE(T_NAV_INFO_bHandleKeys(&msg));
  EXPECT_EQ(T_NAV_INFO_sGetGraph().nGraphDate, s32Day + 86400);
  EXPECT_TRUE(T_NAV_INFO_sGetGraph().bGraphPresent);
  EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](U32 u) { return u != UNDRAWN; })) << "the day is drawn";
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
  msg.cursor = CURSOR_WEST;
  ASSERT_TRUE(T_NAV_INFO_bHandleKeys(&msg));
  ASSERT_TRUE(T_NAV_INFO_bHandleKeys(&msg));
  EXPECT_EQ(T_NAV_INFO_sGetGraph().nGraphDate, s32Day - 86400);
  // A day the graph cannot be drawn for takes the graph away.
  TC_STANDIN_vSetFails(TRUE);
  ASSERT_TRUE(T_NAV_INFO_bHandleKeys(&msg));
  EXPECT_FALSE(T_NAV_INFO_sGetGraph().bGraphPresent);
}

// ---- filling for a chart point ----

class InfoFill : public InfoPage {
 protected:
  void SetUp() override {
    InfoPage::SetUp();
    T_NMEA_vInitAisPool();
    (void)H_DATABASE_bUpdateEverythingBoolean(KEY_SAIS, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingBoolean(KEY_ICAC, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    ASSERT_EQ(nv_DegrToMeter(&m_pos, &m_pt), NV_OK);
  }
  void TearDown() override {
    T_NMEA_vInitAisPool();
    InfoPage::TearDown();
  }
  static void AddTarget(U32 u32Mmsi, double dNorthNM) {
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    std::string s = ais_encoder::PositionReport(u32Mmsi, 10.0 + dNorthNM / 60.0, 20.0, 3.0, 90.0);
    ASSERT_EQ(T_NMEA_u32DecodeAis(s.data(), 0, 1000), AIS_SUCCESS);
  }
  // A line starting with the text, a wrapped one read across its pieces.
  bool HasLine(const std::string& sStart) {
    const std::vector<std::string> v = Lines();
    for (size_t i = 0; i < v.size(); ++i) {
      std::string s = v[i];
      for (size_t k = i + 1; k < v.size() && T_NAV_INFO_u32Indent(k) > T_NAV_INFO_u32Indent(i); ++k) s += v[k];
      if (s.rfind(sStart, 0) == 0) return true;
    }
    return false;
  }
  POSITION m_pos{10.0, 20.0};
  POINT m_pt{};
};

TEST_F(InfoFill, ThePointsLinesAndTheNearestTargetWithinTenMiles) {
  const struct {
    double dNM;
    bool bListed;
  } aCases[] = {{10.5, false}, {9.9, true}};
  for (const auto& c : aCases) {
    T_NMEA_vInitAisPool();
    AddTarget(211000001, c.dNM);
    T_NAV_INFO_vSetup(FALSE, TRUE);
    T_NAV_INFO_vFill(&m_pt, &m_pos);
    const std::vector<std::string> v = Lines();
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v[0].rfind("Latitude: ", 0), 0u) << v[0];
    EXPECT_EQ(v[1].rfind("Longitude: ", 0), 0u) << v[1];
    EXPECT_EQ(HasLine("MMSI: 211000001"), c.bListed) << c.dNM;
    EXPECT_EQ(T_NAV_INFO_psTitle() == &T_NAV_INFO_PHRASES::Target_Information, c.bListed) << c.dNM;
    EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
  }
}

TEST_F(InfoFill, NothingWithoutAnOpenPageOrAnActiveCursor) {
  AddTarget(211000001, 1.0);
  T_NAV_INFO_vFill(&m_pt, &m_pos);
  EXPECT_FALSE(T_NAV_INFO_bIsActive());
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_ICAC, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_NAV_INFO_vFill(&m_pt, &m_pos);
  EXPECT_EQ(Lines().size(), 2u) << "only the position";
}

TEST_F(InfoFill, TargetLinesShowDashesForValuesWithoutTheirFlag) {
  ais_DeviceInfo t{};
  t.aisInfo.MMSI = 366123456;
  t.aisInfo.Sog = 5.5;
  t.aisInfo.NavStatus = static_cast<enNavStatus>(5);
  t.aisInfo.TrueHeading = 511;
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_NAV_INFO_vFillVessel(&t);
  const std::vector<std::string> vNone = Lines();
  for (const char* pc : {"Name: ---", "Ship type: ---", "Speed: ---", "Course: ---", "Position Accuracy: ---",
                         "Rotation: ---", "Heading True: ---", "Navigation Status: ---", "IMO: ---",
                         "Call sign: ---", "Destination: ---", "Draught: ---", "Last Message: ---"}) {
    EXPECT_TRUE(HasLine(pc)) << pc;
  }
  EXPECT_TRUE(HasLine("Target Information: "));
  EXPECT_TRUE(HasLine("MMSI: 366123456"));
  EXPECT_FALSE(HasLine(" Bow")) << "no dimension lines without their flag";

  for (BOOL& b : t.aisInfo.validityFlag) b = TRUE;
  std::memcpy(t.aisInfo.Name, "SEA HAWK", 9);
  t.aisInfo.ShipDimension = strDimRefPos{12, 30, 4, 5};
  t.aisInfo.Rot = strRot{3.5, TRUE, FALSE};
  t.aisInfo.PosAccuracy = LOWER_TEN_METERS;
  t.aisInfo.IMO = 9074729;
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_NAV_INFO_vFillVessel(&t);
  for (const char* pc : {"Name: SEA HAWK", " Bow 12", " Stern 30", " Port 4", " Starboard 5", "Speed: 5.500000",
                         "Position Accuracy: Lower Ten Meters", "Rotation:   3.50\xBA Right", "Heading True: 511",
                         "Navigation Status: Moored", "IMO: 9074729", "Name: SEA HAWK"}) {
    EXPECT_TRUE(HasLine(pc)) << pc;
  }
  t.aisInfo.Name[0] = '\0';
  t.aisInfo.NavStatus = static_cast<enNavStatus>(9);
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_NAV_INFO_vFillVessel(&t);
  EXPECT_TRUE(HasLine("Name: ---")) << "an empty name";
  EXPECT_TRUE(HasLine("Navigation Status: ---")) << "a status without a text";
}

// A chart read failing while the AIS and page locks are held, as a deeper
// chart reader might hold them.
CHARTCONTEXT2 s_sBadRead{};
void FailWithLocksHeld(void*) {
  (void)L_MUTEX_LockWait(RES_NAV_INFO);
  (void)L_MUTEX_LockWait(RES_NAV_INFO);
  (void)L_MUTEX_LockWait(RES_AIS_DATA);
  s_sBadRead = CHARTCONTEXT2{471, 0xFFFFFFF0u, 0};
  (void)ch2_ReadByte(&s_sBadRead);
  ADD_FAILURE() << "the read should have unwound";
}

TEST_F(InfoFill, AChartReadErrorReleasesTheLocksOnTheWayOut) {
  T_NAV_INFO_vSetup(FALSE, TRUE);
  EXPECT_FALSE(T_NAV_INFO_bGuardedRead(FailWithLocksHeld, nullptr));
  const TASK me = L_TASK_GetMyID();
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_NAV_INFO), me);
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_AIS_DATA), me);
  // Another task can take both now.
  std::atomic<bool> bTaken{false};
  TEST_vRunAsTask(CHARTINFOTASK, [&] {
    const L_MUTEX_GUARD a(RES_NAV_INFO);
    const L_MUTEX_GUARD b(RES_AIS_DATA);
    bTaken = true;
  });
  test_wait::vAwaitUntil([&] { return bTaken.load(); }, 20000, "the other task's locks");
  // A lock the caller held before the read stays held.
  (void)L_MUTEX_LockWait(RES_NAV_DATA);
  EXPECT_FALSE(T_NAV_INFO_bGuardedRead(FailWithLocksHeld, nullptr));
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), me);
  (void)L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- over a chart: the chart point information and the port at the cursor ----

class InfoChart : public InfoFill {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vInitChartImages();
    InfoFill::SetUp();
    test_land_chart::Load(m_slots);
    m_pt = test_land_chart::HERE;
    ASSERT_EQ(nv_MeterToDegr(&m_pt, &m_pos), NV_OK);
    MAPCONTEXT2 map{};
    RESOURCECONTEXT2* pRc = nullptr;
    POINT here = m_pt;
    ASSERT_TRUE(T_CHART_bGetCurrentMapContext(CHART_FILETYPE_NV2, &here, &map, &pRc));
    m_s32Chart = map.sMapHeader.iChartDeviceId;
  }
  void TearDown() override {
    InfoFill::TearDown();
    U_CHART_CACHE_vCloseAllChartFiles();
  }
  // The port tables: the sites as the first table of the chart and, with
  // bSecond, as its port-services file's table too.
  void Tables(std::span<const BP_STANDIN_SITE> sites, bool bSecond) {
    bp_ResetBPTable(&m_table);
    BP_STANDIN_vSetSites(&m_table, sites);
    m_apFirst.assign(T_CHART_READB_LIST_SIZE, nullptr);
    m_apSecond.assign(T_CHART_READB_LIST_SIZE, nullptr);
    m_apFirst[static_cast<size_t>(m_s32Chart)] = &m_table;
    if (bSecond) m_apSecond[static_cast<size_t>(m_s32Chart)] = &m_table;
    m_tables = T_NAV_INFO_PORT_TABLES{m_apFirst, m_apSecond};
    T_NAV_INFO_vSetPortTables(&m_tables);
  }
  TEST_LAKE_SLOTS m_slots;
  S32 m_s32Chart = 0;
  BPTABLE m_table{};
  std::vector<BPTABLE*> m_apFirst, m_apSecond;
  T_NAV_INFO_PORT_TABLES m_tables{};
};

TEST_F(InfoChart, WithoutALakeChartTheVendorChartsFillThePage) {
  const BP_STANDIN_SITE aSites[] = {{TOWN, POINT{m_pt.x + 20, m_pt.y}, "Ayr"}};
  Tables(aSites, false);
  // A closed page asks nothing and stays closed.
  T_NAV_INFO_vFill(&m_pt, &m_pos);
  EXPECT_FALSE(T_NAV_INFO_bIsActive());
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_NAV_INFO_vFill(&m_pt, &m_pos);
  const std::vector<std::string> v = Lines();
  ASSERT_GE(v.size(), 4u);
  EXPECT_EQ(v[0].rfind("Latitude: ", 0), 0u) << v[0];
  EXPECT_EQ(v[1].rfind("Longitude: ", 0), 0u) << v[1];
  EXPECT_TRUE(HasLine("Land area")) << "the chart object at the point";
  EXPECT_TRUE(HasLine("TOWN: Ayr")) << "the site near the point";
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
}

TEST_F(InfoChart, AReadErrorInThePointInformationEndsTheFillCleanly) {
  const BP_STANDIN_SITE aSites[] = {{PORT, POINT{m_pt.x + 10, m_pt.y}, "Dock"}};
  Tables(aSites, false);
  // The table's chart file slot holds no file: its reads fail.
  m_table.s32ChartId = T_CHART_READB_LIST_SIZE - 1;
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_NAV_INFO_vFill(&m_pt, &m_pos);
  EXPECT_TRUE(HasLine("Land area")) << "the lines before the error stay";
  EXPECT_FALSE(HasLine("PORT: Dock"));
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
  const TASK me = L_TASK_GetMyID();
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_NAV_INFO), me);
  EXPECT_NE(L_MUTEX_GetOwnerTaskID(RES_AIS_DATA), me);
}

// ---- weather ----

TEST_F(InfoPage, WeatherReadsAtMostTheBufferWhateverTheCountSays) {
  // The narrowest character: 44 of them fit one line.
  char cNarrow = 'a';
  for (char c = '!'; c <= '~'; ++c) cNarrow = W(c) < W(cNarrow) ? c : cNarrow;
  ASSERT_LT(W(std::string(XM_WEATHER_LINE_SIZE, cNarrow)), NAV_INFO_LINE_WIDTH);
  static XM_WEATHER_FORMAT_STRUCT s_sWeather;
  std::memset(s_sWeather.sWeatherInfo, cNarrow, sizeof(s_sWeather.sWeatherInfo));  // no terminator anywhere
  s_sWeather.u32LineCount = 100000;
  T_NAV_INFO_vSetup(FALSE, FALSE);
  T_NAV_INFO_vFillWeather(&s_sWeather, &T_NAV_INFO_PHRASES::Weather_Info);
  const std::vector<std::string> v = Lines();
  ASSERT_EQ(v.size(), XM_WEATHER_MAX_LINES) << "44 narrow characters fit one line each";
  for (U32 i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], std::string(NAV_INFO_LINE_CHARS, cNarrow)) << i;
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
}

TEST_F(InfoPage, WeatherForecastLinesCarryTheirIcons) {
  static XM_WEATHER_FORMAT_STRUCT s_sWeather;
  s_sWeather = XM_WEATHER_FORMAT_STRUCT{};
  const char* apLines[] = {"Denver", "Today", "Forecast-Day 1", "Sunny", "Forecast-Night 1", "Clear",
                           "Forecast-Day 2", "Rain", "Forecast-Day 1 again", "x", "y", "z"};
  for (U32 i = 0; i < 12; ++i) std::strcpy(&s_sWeather.sWeatherInfo[i * XM_WEATHER_LINE_SIZE], apLines[i]);
  s_sWeather.u32LineCount = 12;
  static const std::array<U8, 32> s_au8Pixels = [] {
    std::array<U8, 32> a{};
    a.fill(0xFF);
    return a;
  }();
  static const ICON s_sDay{s_au8Pixels.data(), nullptr, 8, 8, ICON_UNPADDED_BUFFERS};
  static const ICON s_sNight{s_au8Pixels.data(), nullptr, 8, 8, ICON_UNPADDED_BUFFERS};
  s_sWeather.pForecastIconDay[0] = &s_sDay;
  s_sWeather.pForecastIconNight[0] = &s_sNight;
  T_NAV_INFO_vSetup(FALSE, FALSE);
  T_NAV_INFO_vFillWeather(&s_sWeather, &T_NAV_INFO_PHRASES::Weather_Info);
  EXPECT_EQ(T_NAV_INFO_u8IconDayLine(0), 9u) << "a later match replaces an earlier one";
  EXPECT_EQ(T_NAV_INFO_u8IconNightLine(0), 5u);
  EXPECT_EQ(T_NAV_INFO_u8IconDayLine(1), 7u);
  EXPECT_EQ(T_NAV_INFO_u8IconDayLine(2), 0u);

  // Drawn: the night-1 icon at (x + 40, y) of line index 5, the sixth row;
  // the pixels that change with the icon lie in its square there.
  const auto Diff = [](U32 u32Top) {
    T_NAV_INFO_sPage().nTop = u32Top;
    testframe::SCREEN with(0);
    T_NAV_INFO_vRender(with.p(), nullptr);
    const auto saved = T_NAV_INFO_sPage().pForecastIconNight;
    const auto savedDay = T_NAV_INFO_sPage().pForecastIconDay;
    T_NAV_INFO_sPage().pForecastIconNight = {};
    T_NAV_INFO_sPage().pForecastIconDay = {};
    testframe::SCREEN without(0);
    T_NAV_INFO_vRender(without.p(), nullptr);
    T_NAV_INFO_sPage().pForecastIconNight = saved;
    T_NAV_INFO_sPage().pForecastIconDay = savedDay;
    std::vector<POINT> v;
    for (S32 y = 0; y < 480; ++y) {
      for (S32 x = 0; x < 800; ++x) {
        if (testframe::colAt(with.p(), x, y) != testframe::colAt(without.p(), x, y)) v.push_back(POINT{x, y});
      }
    }
    return v;
  };
  T_NAV_INFO_vSetRetrievingData(FALSE);
  const std::vector<POINT> v = Diff(0);
  ASSERT_FALSE(v.empty());
  const S32 y5 = 385 - 24 * 5, y7 = 385 - 24 * 7;
  for (const POINT& p : v) {
    const bool bNight1 = p.x >= 342 && p.x < 350 && p.y >= y5 && p.y < y5 + 8;
    const bool bDay2 = p.x >= 342 && p.x < 350 && p.y >= y7 && p.y < y7 + 8;
    EXPECT_TRUE(bNight1 || bDay2) << p.x << "," << p.y;
  }
  EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](const POINT& p) { return p.y >= y5 && p.y < y5 + 8; }));
  // The day-1 line (index 9) is the first visible row at top 9: no icon there.
  EXPECT_TRUE(Diff(9).empty()) << "nothing on the first visible row";
}

// ---- drawing ----

TEST_F(InfoPage, TheTextBoxAndScrollTabFollowTheGraph) {
  const struct {
    bool bGraph;
    S32 y;
    S32 h;
  } aCases[] = {{false, 186, 223}, {true, 282, 127}};
  for (const auto& c : aCases) {
    T_NAV_INFO_vSetup(FALSE, TRUE);
    AddLines(12);
    if (c.bGraph) ShowGraph();
    T_NAV_INFO_vSetRetrievingData(FALSE);
    testframe::SCREEN screen(0);
    T_NAV_INFO_vRender(screen.p(), nullptr);
    const BITMAP* p = screen.p();
    EXPECT_EQ(testframe::colAt(p, 295 + 100, c.y), COLOR_colEntry(128)) << c.bGraph;
    EXPECT_EQ(testframe::colAt(p, 295 + 100, c.y + 1), COLOR_colEntry(131)) << c.bGraph;
    EXPECT_EQ(testframe::colAt(p, 295 + 100, c.y + 2), COLOR_colEntry(131)) << c.bGraph;
    EXPECT_EQ(testframe::colAt(p, 295 + 100, c.y + c.h / 2 + 3), COLOR_colEntry(129)) << c.bGraph;
    EXPECT_NE(testframe::colAt(p, 295 + 100, c.y - 2), COLOR_colEntry(129)) << c.bGraph;
    if (c.bGraph) {
      EXPECT_EQ(testframe::colAt(p, 247 + 200, 39), COLOR_colEntry(128));
      EXPECT_EQ(testframe::colAt(p, 249 + 200, 41), COLOR_colEntry(131));
    }
    // Some text of the first line in colour 131 on its row.
    bool bText = false;
    for (S32 x = 302; x < 400 && !bText; ++x) {
      for (S32 yy = 385; yy < 385 + 17 && !bText; ++yy) bText = testframe::colAt(p, x, yy) == COLOR_colEntry(131);
    }
    EXPECT_TRUE(bText) << c.bGraph;
  }
}

TEST_F(InfoPage, TheBoxKeptBetweenFramesFollowsEveryChange) {
  const COLOR colUnder = 0x1234;
  const COLOR colGreen = 0x07E0;
  T_NAV_INFO_vSetup(FALSE, TRUE);
  AddLines(5);
  T_NAV_INFO_vSetRetrievingData(FALSE);
  // A frame over colUnder (the screen starts with the standard colours).
  const auto Frame = [&](bool bGreenText = false) {
    testframe::SCREEN screen(colUnder);
    if (bGreenText) COLOR_vSetColorTableSection(131, 1, &colGreen);
    T_NAV_INFO_vRender(screen.p(), nullptr);
    return testframe::vRows(screen.p());
  };
  const std::vector<U16> vFirst = Frame();
  EXPECT_EQ(Frame(), vFirst) << "the next frame draws the same";
  {
    testframe::SCREEN screen(colUnder);
    T_NAV_INFO_vRender(screen.p(), nullptr);
    EXPECT_EQ(testframe::colAt(screen.p(), 295, 186), colUnder) << "the rounded corner shows what lies under it";
    EXPECT_EQ(testframe::colAt(screen.p(), 295 + 369, 186 + 222), colUnder);
    EXPECT_EQ(testframe::colAt(screen.p(), 295 + 4, 186), COLOR_colEntry(128));
  }
  T_NAV_INFO_sPage().nTop = 1;
  const std::vector<U16> vScrolled = Frame();
  EXPECT_NE(vScrolled, vFirst) << "a scroll";
  ASSERT_TRUE(T_NAV_INFO_bAddLine("more", FALSE, 0));
  const std::vector<U16> vMore = Frame();
  EXPECT_NE(vMore, vScrolled) << "a new line";
  EXPECT_NE(Frame(true), vMore) << "a new text colour";
  COLOR_vResetColorTable();
  // Back to the first state, drawn afresh: the frame of the start.
  T_NAV_INFO_vSetup(FALSE, TRUE);
  AddLines(5);
  T_NAV_INFO_vSetRetrievingData(FALSE);
  EXPECT_EQ(Frame(), vFirst);
}

TEST_F(InfoPage, TheRetrievingNoticeAndAClosedPage) {
  testframe::SCREEN blank(0);
  T_NAV_INFO_vRender(blank.p(), nullptr);
  testframe::SCREEN screen(0);
  EXPECT_EQ(testframe::vRows(screen.p()), testframe::vRows(blank.p())) << "a closed page draws nothing";
  T_NAV_INFO_vSetup(TRUE, TRUE);
  T_NAV_INFO_vRender(screen.p(), nullptr);
  EXPECT_NE(testframe::vRows(screen.p()), testframe::vRows(blank.p())) << "the notice of a photo being found";
  T_NAV_INFO_vSetRetrievingData(FALSE);
  testframe::SCREEN done(0);
  T_NAV_INFO_vRender(done.p(), nullptr);
  EXPECT_EQ(testframe::vRows(done.p()), testframe::vRows(blank.p())) << "no photo found: nothing to draw";
}

// ---- photos ----

class InfoPhoto : public InfoPage {
 protected:
  void SetUp() override {
    InfoPage::SetUp();
    m_sRoot = TEST_sTempDir();
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1), 0);
  }
  void TearDown() override {
    unsetenv("TOLVEX_HOST_ROOT");
    std::filesystem::remove_all(m_sRoot);
    InfoPage::TearDown();
  }
  // A photo file on card n, in the folder, with quadrants of its own colours.
  void Photo(U32 u32Slot, const std::string& sFolder, const std::string& sName, const TEST_QUADRANTS& q) {
    const std::string sDir = m_sRoot + "/mnt/mmc" + std::to_string(u32Slot) + "/" + sFolder;
    std::filesystem::create_directories(sDir);
    ASSERT_TRUE(TEST_bWriteQuadrantJpeg(sDir + "/" + sName, 320, 240, q));
    (void)H_DATABASE_bUpdateEverythingBoolean(u32Slot == 0 ? KEY_CSD0 : KEY_CSD1, TRUE, P_NORMAL, D_UNKNOWN,
                                              nullptr, DB_NEVER_TIMES_OUT);
  }
  std::string m_sRoot;
};

TEST_F(InfoPhoto, APhotoOnBothCardsIsLoadedFromCardZeroAndDrawnAt160) {
  const TEST_QUADRANTS q1 = {{{0, 0, 255}, {0, 0, 255}, {0, 0, 255}, {0, 0, 255}}};
  Photo(1, "photos/port", "123b.jpg", q1);
  Photo(0, "photos/port", "123A.JPG", TEST_JPEG_QUADRANTS);
  Photo(0, "photos/port", "99.jpg", q1);
  T_NAV_INFO_vSetup(TRUE, TRUE);
  T_NAV_INFO_vLoadPhotoFromCards("123a", "photos/port");
  ASSERT_TRUE(T_NAV_INFO_bPhotoPresent());
  EXPECT_NE(std::string(T_NAV_INFO_sPage().pPhotoName).find("/mnt/mmc0/photos/port/123A.JPG"), std::string::npos);
  T_NAV_INFO_vSetRetrievingData(FALSE);
  testframe::SCREEN screen(0);
  T_NAV_INFO_vRender(screen.p(), nullptr);
  const BITMAP* p = screen.p();
  // The frames, outer to inner.
  EXPECT_EQ(testframe::colAt(p, 400, 0), COLOR_colEntry(128));
  EXPECT_EQ(testframe::colAt(p, 160, 200), COLOR_colEntry(128));
  EXPECT_EQ(testframe::colAt(p, 799, 200), COLOR_colEntry(128));
  EXPECT_EQ(testframe::colAt(p, 400, 1), COLOR_colEntry(131));
  EXPECT_EQ(testframe::colAt(p, 162, 200), COLOR_colEntry(131));
  EXPECT_EQ(testframe::colAt(p, 159, 200), 0) << "nothing left of the photo";
  // The photo scaled to 640 x 480: its quadrants where they belong.
  const struct {
    S32 x, y;
    TEST_RGB c;
  } aPixels[] = {{200, 440, TEST_JPEG_QUADRANTS[0]}, {760, 440, TEST_JPEG_QUADRANTS[1]},
                 {200, 40, TEST_JPEG_QUADRANTS[2]},  {760, 40, TEST_JPEG_QUADRANTS[3]}};
  for (const auto& px : aPixels) {
    EXPECT_TRUE(TEST_bNear565(testframe::colAt(p, px.x, px.y), TEST_u16Rgb565(px.c), 2)) << px.x << "," << px.y;
  }
  // A second card's photo does not replace a loaded one.
  T_NAV_INFO_vLoadPhotoFromCards("123", "photos/port");
  EXPECT_NE(std::string(T_NAV_INFO_sPage().pPhotoName).find("mmc0"), std::string::npos);
}

TEST_F(InfoPhoto, OnlyAnOpenPhotoPageLoadsAndOnlyFromCardsThatAreIn) {
  Photo(1, "pp", "55.jpg", TEST_JPEG_QUADRANTS);
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CSD1, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  T_NAV_INFO_vSetup(TRUE, TRUE);
  T_NAV_INFO_vLoadPhotoFromCards("55", "pp");
  EXPECT_FALSE(T_NAV_INFO_bPhotoPresent()) << "card 1 is not in";
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CSD1, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  T_NAV_INFO_vSetup(FALSE, TRUE);
  T_NAV_INFO_vLoadPhotoFromCards("55", "pp");
  EXPECT_FALSE(T_NAV_INFO_bPhotoPresent()) << "a text page loads no photo";
  T_NAV_INFO_vSetup(TRUE, TRUE);
  T_NAV_INFO_vLoadPhotoFromCards("55", "pp");
  EXPECT_TRUE(T_NAV_INFO_bPhotoPresent());
  // A file that is no photo leaves the page without one.
  std::filesystem::create_directories(m_sRoot + "/mnt/mmc0/bad");
  FILE* f = std::fopen((m_sRoot + "/mnt/mmc0/bad/77.jpg").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("not a jpeg", f);
  std::fclose(f);
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CSD0, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  T_NAV_INFO_vSetup(TRUE, TRUE);
  T_NAV_INFO_vLoadPhotoFromCards("77", "bad");
  EXPECT_FALSE(T_NAV_INFO_bPhotoPresent());
}

TEST_F(InfoPhoto, NoPhotoObjectAtThePointClearsTheNotice) {
  T_NAV_INFO_vSetup(TRUE, TRUE);
  POINT pt{1000, 1000};
  POSITION pos{};
  T_NAV_INFO_vOpenPanoramicPhoto(&pt, &pos, FALSE);
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
  EXPECT_FALSE(T_NAV_INFO_bPhotoPresent());
  T_NAV_INFO_vSetup(TRUE, TRUE);
  T_NAV_INFO_vOpenPanoramicPhoto(&pt, &pos, TRUE);
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
}

// ---- pilot books ----

TEST_F(InfoChart, PilotBookPathsFitTheirBufferOrAreLeftOut) {
  const std::string s108(108, 'p');  // "vuvedadi/charts/pb" is 18 more: 126
  const std::string s109(109, 'p');
  const struct {
    const char* pcWhat;
    std::string sFile;
    bool bLoaded;
    std::string sAddress;
  } aCases[] = {
      {"backslashes become slashes", "\\usa\\fl\\p12.htm", true, "file:///mmc0/vuvedadi/charts/pb/usa/fl/p12.htm"},
      {"126 characters fit", s108, true, "file:///mmc0/vuvedadi/charts/pb" + s108},
      {"127 characters do not", s109, false, ""},
      {"the longest name a port may have", std::string(126, 'q'), false, ""},
  };
  for (const auto& c : aCases) {
    T_HTML_vStandInReset();
    BP_STANDIN_SITE aSites[] = {{PORT, m_pt, "Marina Bay"}};
    aSites[0].pcPilotFile = c.sFile.c_str();
    Tables(aSites, true);
    T_NAV_INFO_vSetup(FALSE, TRUE);
    POINT pt = m_pt;
    POSITION pos{};
    T_NAV_INFO_vOpenPilotBook(&pt, &pos);
    const T_HTML_STANDIN_LOAD load = T_HTML_sStandInLastLoad();
    EXPECT_EQ(load.u32Loads, c.bLoaded ? 1u : 0u) << c.pcWhat;
    EXPECT_EQ(std::string(load.acAddress), c.sAddress) << c.pcWhat;
    if (c.bLoaded) {
      EXPECT_STREQ(load.acTitle, "Marina Bay") << c.pcWhat;
    }
    EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData()) << c.pcWhat;
  }
  // No port at the point: nothing but the notice cleared.
  T_HTML_vStandInReset();
  T_NAV_INFO_vSetup(FALSE, TRUE);
  POINT ptElsewhere{1, 1};
  T_NAV_INFO_vOpenPilotBook(&ptElsewhere, nullptr);
  EXPECT_EQ(T_HTML_sStandInLastLoad().u32Loads, 0u);
  EXPECT_FALSE(T_NAV_INFO_bIsRetrievingData());
}

TEST_F(InfoChart, APilotBookBesideTheChartSwitchesTheView) {
  BP_STANDIN_SITE aSites[] = {{TOWN, m_pt, "Town"}, {PORT, m_pt, "Harbour"}};
  aSites[1].pcPilotFile = "a.htm";
  Tables(aSites, true);
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_IPPB, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, 5, P_NORMAL);
  POINT pt = m_pt;
  T_NAV_INFO_vOpenPilotBook(&pt, nullptr);
  EXPECT_EQ(test_settings::GetS(KEY_CVEW), CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY);
  EXPECT_EQ(test_settings::GetS(KEY_CVAS), 2);
  EXPECT_EQ(test_settings::Get(KEY_SVCH), static_cast<U32>(TRUE));
  char acFile[8];
  char acMarina[4];
  int nChart = -1;
  ASSERT_TRUE(T_NAV_INFO_bPortHasPilotBookEntry(&pt, acFile, 7, acMarina, 3, &nChart));
  EXPECT_STREQ(acFile, "a.htm");
  EXPECT_STREQ(acMarina, "Har") << "at most the given length";
  EXPECT_EQ(nChart, m_s32Chart);
  EXPECT_TRUE(T_NAV_INFO_bPortHasPilotBookEntry(&pt, nullptr, 0, nullptr, 0, nullptr));
}

}  // namespace
