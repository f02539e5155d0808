// The fish finder from the transducer to the screen: the unit as the README
// runs it, headless with its screen written as PNG, taken into the simulator
// through the start-up menu with a recording of quiet water over a flat
// bottom at 12 m and three fish above it. A key script turns Fish ID on and
// the noise filter off in the Sonar menu, then steps to the full-screen sonar
// view. Each record of the recording also carries a mark below the bottom at
// one of eight depths, a fixed random code, so that the marks of the newest
// columns tell which record the screen shows last. Two frames 3 s apart: the
// bottom lies where its depth falls in the displayed range, the second frame
// is the first scrolled left by one column for each record played between
// them, fish icons stand above the bottom, and the depth box shows the
// readout code's own drawing of the recording's depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_png.h"
#include "test_settings.h"
#include "test_support.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_icon.h"
#include "ui/g_pixel.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"
#include "ui/u_view.h"

namespace {

constexpr int KEY_MENU = 50, KEY_EXIT = 30, KEY_VIEW = 28;
constexpr int KEY_NORTH = 105, KEY_SOUTH = 108, KEY_WEST = 23, KEY_EAST = 49, KEY_ZOOM_IN = 106;
constexpr int GOOD_CLICK_HZ = 1010, BAD_CLICK_HZ = 990;  // the bad click ends on its lower tone
constexpr float BOTTOM_METRES = 12.0f;
// The automatic range a 12 m bottom gets in the unit's default feet.
constexpr float RANGE_METRES = 60.0f * 0.3048f;
// The full-screen sonar view with its A-scope strip and colour bar: the
// history in columns 0 to 696, the newest on the right.
constexpr int HISTORY_RIGHT = 696;
constexpr int BAR_X = 780;
constexpr int BAR_ROWS[] = {240, 400};
// The recording and its marks: eight depths 0.3 m apart below the bottom's
// tail and above the lowest depth label; one column a record at the default
// chart speed.
constexpr int RECORDS = 300;
constexpr int LEVELS = 8;
constexpr float MARK_TOP_METRES = 14.6f, MARK_STEP_METRES = 0.3f;
constexpr int COLUMNS_PER_RECORD = 1;
// Columns read to place a frame in the recording.
constexpr int READ_COLUMNS = 80;

int nRowOf(float fMetres) { return static_cast<int>(fMetres / RANGE_METRES * testpng::H); }
const int MARK_ROW_TOP = nRowOf(MARK_TOP_METRES - MARK_STEP_METRES / 2);
const int MARK_ROW_BOTTOM = nRowOf(MARK_TOP_METRES + (LEVELS - 0.5f) * MARK_STEP_METRES);

U16 Px(const std::vector<U16>& f, int x, int y) { return f[static_cast<size_t>(y) * testpng::W + x]; }

// A bright echo pixel: strong red and green, little blue (the palette's
// upper end, not the white of quiet water or a menu).
bool bBright(U16 c) { return (c >> 11) >= 24 && ((c >> 5) & 0x3F) >= 32 && (c & 0x1F) < 8; }

// The first row below the surface band where a run of 6 bright rows begins
// in column x.
int nBottomRow(const std::vector<U16>& f, int x) {
  int nRun = 0;
  for (int r = 40; r < testpng::H; ++r) {
    nRun = bBright(Px(f, x, r)) ? nRun + 1 : 0;
    if (nRun == 6) return r - 5;
  }
  return -1;
}

// The code of the marks: a fixed random level for each record (a run of
// tens of them is unlike every other run; the reading below insists on one
// clear match).
std::vector<int> MarkLevels() {
  std::mt19937 gen(2024);
  std::vector<int> levels(RECORDS);
  for (int& n : levels) n = static_cast<int>(gen() % LEVELS);
  return levels;
}

// The mark level in column x: the middle of its bright rows, or none.
std::optional<int> MarkIn(const std::vector<U16>& f, int x) {
  int nSum = 0, nRows = 0;
  for (int r = MARK_ROW_TOP; r <= MARK_ROW_BOTTOM; ++r) {
    if (bBright(Px(f, x, r))) nSum += r, ++nRows;
  }
  if (nRows == 0) return std::nullopt;
  const float fMetres = (static_cast<float>(nSum) / nRows + 0.5f) / testpng::H * RANGE_METRES;
  return static_cast<int>(std::lround((fMetres - MARK_TOP_METRES) / MARK_STEP_METRES));
}

// The record the frame's newest column shows: the one whose run of levels
// the marks of the newest columns agree with, or -1 unless one run clearly
// does.
int nNewestRecord(const std::vector<U16>& f, const std::vector<int>& levels) {
  std::vector<std::optional<int>> seen;
  for (int k = 0; k < READ_COLUMNS; ++k) seen.push_back(MarkIn(f, HISTORY_RIGHT - k));
  const auto nRead = std::count_if(seen.begin(), seen.end(), [](const auto& o) { return o.has_value(); });
  if (nRead < READ_COLUMNS / 2) return -1;
  int nBest = -1, nBestSame = 0, nSecondSame = 0;
  for (int i = 0; i < RECORDS; ++i) {
    int nSame = 0;
    for (int k = 0; k < READ_COLUMNS; ++k)
      nSame += seen[k].has_value() && *seen[k] == levels[static_cast<size_t>((i - k + RECORDS) % RECORDS)];
    if (nSame > nBestSame) {
      nSecondSame = nBestSame;
      nBestSame = nSame;
      nBest = i;
    } else {
      nSecondSame = std::max(nSecondSame, nSame);
    }
  }
  return nBestSame >= 0.9 * nRead && nSecondSame < 0.5 * nRead ? nBest : -1;
}

// How well the marks of frame b equal those of frame a shifted s columns to
// the left: the share of the bright mark pixels of either that both have.
double dMarksAlike(const std::vector<U16>& a, const std::vector<U16>& b, int s) {
  int nBoth = 0, nEither = 0;
  for (int r = MARK_ROW_TOP; r <= MARK_ROW_BOTTOM; ++r) {
    for (int x = 0; x + s <= HISTORY_RIGHT; ++x) {
      const bool bA = bBright(Px(a, x + s, r)), bB = bBright(Px(b, x, r));
      nBoth += bA && bB;
      nEither += bA || bB;
    }
  }
  return nEither > 0 ? static_cast<double>(nBoth) / nEither : 0.0;
}

// An icon as the drawing code puts it down: its opaque pixels, rows from the
// top.
struct ICON_PIXELS {
  int nWidth = 0, nHeight = 0;
  std::vector<std::tuple<int, int, U16>> pixels;
};

ICON_PIXELS Drawn(const ICON* pIcon) {
  ICON_PIXELS icon;
  icon.nWidth = static_cast<int>(G_ICON_u32GetWidth(pIcon));
  icon.nHeight = static_cast<int>(G_ICON_u32GetHeight(pIcon));
  std::vector<U16> aDrawn[2];
  const COLOR aBack[2] = {0x0000, 0xFFFF};
  for (int k = 0; k < 2; ++k) {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    const POINT origin{0, 0};
    G_BOX_vDrawFilled(p, aBack[k], &origin, 100, 100);
    const POINT at{10, 10};
    G_ICON_vPut(p, pIcon, &at);
    // Drawing rows count up from the bottom of the screen, physical ones
    // down from its top.
    const int nTop = testpng::H - 1 - (at.y + icon.nHeight - 1);
    for (int y = 0; y < icon.nHeight; ++y)
      for (int x = 0; x < icon.nWidth; ++x) aDrawn[k].push_back(G_PIXEL_colorGetPhysicalPixel(p, at.x + x, nTop + y));
    G_BUFFERS_vFreeFullScreenBitmap(p);
  }
  for (int y = 0; y < icon.nHeight; ++y) {
    for (int x = 0; x < icon.nWidth; ++x) {
      const size_t i = static_cast<size_t>(y * icon.nWidth + x);
      if (aDrawn[0][i] == aDrawn[1][i]) icon.pixels.emplace_back(x, y, aDrawn[0][i]);
    }
  }
  return icon;
}

// The middle rows of the places in the history above row nAbove where one of
// the icons stands, whole or cut by the history's right edge (at least half
// of it showing).
std::set<int> IconRowsAbove(const std::vector<U16>& f, const std::vector<ICON_PIXELS>& icons, int nAbove) {
  std::set<int> rows;
  for (const ICON_PIXELS& icon : icons) {
    for (int y = 0; y + icon.nHeight <= nAbove; ++y) {
      for (int x = 0; x + icon.nWidth / 2 <= HISTORY_RIGHT + 1; ++x) {
        const bool bAll = std::all_of(icon.pixels.begin(), icon.pixels.end(), [&](const auto& p) {
          const auto& [dx, dy, c] = p;
          return x + dx > HISTORY_RIGHT || Px(f, x + dx, y + dy) == c;
        });
        if (bAll) rows.insert(y + icon.nHeight / 2);
      }
    }
  }
  return rows;
}

// Top-left corners of the places where the icon stands whole.
std::vector<std::pair<int, int>> IconPlaces(const std::vector<U16>& f, const ICON_PIXELS& icon) {
  std::vector<std::pair<int, int>> places;
  for (int y = 0; y + icon.nHeight <= testpng::H; ++y) {
    for (int x = 0; x + icon.nWidth <= testpng::W; ++x) {
      if (std::all_of(icon.pixels.begin(), icon.pixels.end(), [&](const auto& p) {
            const auto& [dx, dy, c] = p;
            return Px(f, x + dx, y + dy) == c;
          }))
        places.emplace_back(x, y);
    }
  }
  return places;
}

// The depth readout the readout code draws for this depth in the sonar view's
// column, on a white screen.
std::vector<U16> ReadoutColumn(float fDepthMetres) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  COLOR_vResetColorTable();
  T_INFO_vSetReadoutPalette(1);
  T_INFO_vSetDefaultSettings(P_DEFAULT_SETTING);
  static const char* const apcDepth[] = {"Depth", "Depth", "Depth", "Depth", "Depth", "Depth", "Depth", "Depth",
                                         "Depth", "Depth", "Depth", "Depth", "Depth", "Depth", "Depth", "Depth",
                                         "Depth", "Depth", "Depth", "Depth", "Depth", "Depth"};
  test_settings::Publish(KEY_YUDP, U_FEET, D_UNITS);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_BDEP, KEY_IDEP, P_NORMAL, D_FCID, apcDepth, DB_NEVER_TIMES_OUT);
  test_settings::PublishF(KEY_IDEP, fDepthMetres, D_DEPTH);
  (void)H_DATABASE_bUpdateValueU32(KEY_CVEW, SONAR_VIEW_PRIORITY, P_NORMAL);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  const POINT origin{0, 0};
  G_BOX_vDrawFilled(p, 0xFFFF, &origin, testpng::W, testpng::H);
  WINDOW_SPECIFICATION s{};
  s.currentLayer = SONAR_VIEW_PRIORITY;
  s.activeWindow = SPLIT_FULL_WINDOW;
  s.drawWindowType = SPLIT_FULL_WINDOW;
  s.drawWindow = {0, testpng::H - 1, testpng::W - 1, 0};
  s.u32User = 0x8C8C56;
  T_INFO_vDrawInfoLayer_Instrumentation_SonarView(p, &s);
  std::vector<U16> f(static_cast<size_t>(testpng::W) * testpng::H);
  for (int y = 0; y < testpng::H; ++y)
    for (int x = 0; x < testpng::W; ++x)
      f[static_cast<size_t>(y) * testpng::W + x] = G_PIXEL_colorGetPhysicalPixel(p, x, y);
  G_BUFFERS_vFreeFullScreenBitmap(p);
  return f;
}

// A key press: when (ms from the key device's open, or from the system's
// start for a unit whose presses wait for it), which key and how long it is
// held.
struct PRESS {
  int nAtMs;
  int nCode;
  int nHoldMs = 80;
};

// The start-up menu's Simulator, during the splash (8 s, so a slow start
// still shows it by the first press); EXIT leaves the quick set-up, which
// shows some seconds after the start.
const std::vector<PRESS> TO_SIMULATOR = {{1500, KEY_MENU}, {2500, KEY_SOUTH}, {3500, KEY_EAST}};
const PRESS LEAVE_QUICK_SETUP = {10000, KEY_EXIT};
const PRESS LEAVE_QUICK_SETUP_AFTER_START = {5500, KEY_EXIT};

// The unit in simulation on the recording that gen_sonarsim writes with
// these options, its key script the presses (timed from the system's start
// with bFromStart, so that a slow start on a loaded machine loses none), its
// screen written as PNG. The unit runs in a thread of its own until Stop() or
// its time-out.
class SIMULATED_UNIT {
 public:
  SIMULATED_UNIT(const std::string& sRecording, std::vector<PRESS> presses, bool bFromStart = false)
      : m_sDir(TEST_sTempDir()) {
    m_bMade =
        std::system(
            (std::string(TOLVEX_GEN_SONARSIM) + " " + m_sDir + " " + sRecording + " >/dev/null 2>&1").c_str()) == 0;
    presses.insert(presses.begin(), bFromStart ? LEAVE_QUICK_SETUP_AFTER_START : LEAVE_QUICK_SETUP);
    std::ofstream f(m_sDir + "/keys.txt");
    auto vWrite = [&f](const PRESS& k) {
      f << k.nAtMs << ' ' << k.nCode << " 1\n" << k.nAtMs + k.nHoldMs << ' ' << k.nCode << " 0\n";
    };
    for (const PRESS& k : TO_SIMULATOR) vWrite(k);
    if (bFromStart) f << "@started\n";
    for (const PRESS& k : presses) vWrite(k);
  }
  ~SIMULATED_UNIT() { Stop(); }
  [[nodiscard]] bool bMade() const { return m_bMade; }
  void Start() {
    std::filesystem::create_directories(m_sDir + "/png");
    const std::vector<std::string> env = {
        "TOLVEX_CWD=" + m_sDir, "TOLVEX_HOST_ROOT=" + m_sDir, "TOLVEX_DISPLAY=png:" + m_sDir + "/png",
        "TOLVEX_KEY_SCRIPT=" + m_sDir + "/keys.txt", "TOLVEX_TONE_LOG=" + m_sDir + "/tones.txt"};
    m_thread = std::thread([this, env] {
      m_r = TEST_RunTolvexUntil({"nodisclaimer"}, env, "system started", 150000, SIGINT, 180000, &m_bStop);
    });
  }
  // The newest frame, when one is there.
  bool bFrame(std::vector<U16>& f) const { return testpng::bReadPng(m_sDir + "/png/screen.png", f); }
  // The tone log: (ms, frequency or -1) a line.
  [[nodiscard]] std::vector<std::pair<long, int>> Tones() const {
    std::vector<std::pair<long, int>> tones;
    std::ifstream in(m_sDir + "/tones.txt");
    long lMs = 0;
    int nHz = 0;
    while (in >> lMs >> nHz) tones.emplace_back(lMs, nHz);
    return tones;
  }
  const CHILD_RESULT& Stop() {
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_r;
  }

 private:
  std::string m_sDir;
  bool m_bMade = false;
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
  CHILD_RESULT m_r;
};

// Polls the unit's frames every 100 ms until fnDone says so or the time is up.
template <typename DONE>
bool bWatch(const SIMULATED_UNIT& unit, int nSeconds, DONE&& fnDone) {
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
  std::vector<U16> f;
  while (std::chrono::steady_clock::now() < tEnd) {
    if (unit.bFrame(f) && fnDone(f)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The full-screen sonar view: its colour bar is there, between a white, a
// black and a white line on its left.
bool bFullScreenSonar(const std::vector<U16>& f) {
  return std::all_of(std::begin(BAR_ROWS), std::end(BAR_ROWS), [&f](int y) {
    return Px(f, BAR_X - 14, y) == 0xFFFF && Px(f, BAR_X - 13, y) == 0x0000 && Px(f, BAR_X - 12, y) == 0xFFFF &&
           Px(f, BAR_X, y) != 0xFFFF;
  });
}

TEST(SonarEndToEnd, SimulatorBottomScrollFishAndDepth) {
  const std::vector<int> levels = MarkLevels();
  const std::string sMarks = TEST_sTempDir() + "/marks.txt";
  {
    std::ofstream f(sMarks);
    for (int n : levels) f << MARK_TOP_METRES + MARK_STEP_METRES * n << '\n';
  }
  // The main menu's Sonar tab: Fish ID (the sixth row) on, the noise filter
  // above it off, so that every record's mark shows; two EXITs close the
  // menu. Two VIEW presses step from the first view over the split one to
  // the full-screen sonar view (a view change holds the next for 2 s, so the
  // second waits 7 s for a late first). The presses count from the system's
  // start and leave the unit time to answer each of them on a loaded machine.
  std::vector<PRESS> presses = {{7000, KEY_MENU}, {8000, KEY_MENU}, {9000, KEY_EAST}};
  for (int k = 0; k < 6; ++k) presses.push_back({10000 + 500 * k, KEY_SOUTH});
  for (const PRESS& k :
       {PRESS{13500, KEY_EAST}, PRESS{14500, KEY_NORTH}, PRESS{15100, KEY_WEST}, PRESS{16000, KEY_EXIT},
        PRESS{17000, KEY_EXIT}, PRESS{18500, KEY_VIEW}, PRESS{25500, KEY_VIEW}})
    presses.push_back(k);
  SIMULATED_UNIT unit("--pings " + std::to_string(RECORDS) +
                          " --depth 12 --fish 4:200 --fish 6:200 --fish 8:200 --background 0 --marks " + sMarks,
                      presses, true);
  ASSERT_TRUE(unit.bMade());
  unit.Start();

  // Frame A: the full-screen view with the marks of the newest columns
  // readable; frame B the first readable one after at least 40 more records,
  // however late a loaded machine writes it.
  std::vector<U16> a, b;
  int nRecordA = -1, nRecordB = -1;
  (void)bWatch(unit, 80, [&](const std::vector<U16>& f) {
    if (bFullScreenSonar(f)) nRecordA = nNewestRecord(f, levels);
    if (nRecordA >= 0) a = f;
    return nRecordA >= 0;
  });
  if (nRecordA >= 0) {
    (void)bWatch(unit, 20, [&](const std::vector<U16>& f) {
      const int n = nNewestRecord(f, levels);
      if (n < 0 || (n - nRecordA + RECORDS) % RECORDS < 40) return false;
      nRecordB = n;
      b = f;
      return true;
    });
  }
  const CHILD_RESULT& r = unit.Stop();
  // The log's end tells where a lost key left the unit.
  ASSERT_GE(nRecordA, 0) << "no full-screen sonar frame with readable marks\n"
                         << r.sStdout.substr(r.sStdout.size() > 4000 ? r.sStdout.size() - 4000 : 0);
  ASSERT_GE(nRecordB, 0) << "the second frame's marks are unreadable";
  EXPECT_EQ(r.nStatus, 2);
  RecordProperty("records", (nRecordB - nRecordA + RECORDS) % RECORDS);

  // The bottom's first row where 12 m falls in the 60 ft range, right of
  // the readout column (whose position and time boxes cover it at its left).
  const int nExpected = nRowOf(BOTTOM_METRES);
  for (const std::vector<U16>* pf : {&a, &b})
    for (int x : {200, 350, 600}) EXPECT_NEAR(nBottomRow(*pf, x), nExpected, 2) << "column " << x;

  // The scroll: one column for each record played between the frames, and
  // no other shift makes them alike.
  const int nShift = (nRecordB - nRecordA + RECORDS) % RECORDS * COLUMNS_PER_RECORD;
  ASSERT_GT(nShift, 0);
  ASSERT_LT(nShift, HISTORY_RIGHT / 2);
  int nBest = -1;
  double dBest = 0.0;
  for (int s = 0; s <= HISTORY_RIGHT / 2; ++s) {
    const double d = dMarksAlike(a, b, s);
    if (d > dBest) dBest = d, nBest = s;
  }
  EXPECT_NEAR(nBest, nShift, 2) << "records " << nRecordA << " to " << nRecordB;
  EXPECT_GT(dBest, 0.9);

  // Fish ID: an icon for each of the three fish, at its depth.
  const std::set<int> icons =
      IconRowsAbove(b, {Drawn(&Smfish_icon), Drawn(&Medfish_icon), Drawn(&Lrgfish_icon)}, nExpected);
  ASSERT_EQ(icons.size(), 3u);
  auto it = icons.begin();
  for (float fFish : {4.0f, 6.0f, 8.0f}) EXPECT_NEAR(*it++, nRowOf(fFish), 3) << "the fish at " << fFish << " m";

  // The depth box: the text the readout code draws for the recording's depth.
  const std::vector<U16> column = ReadoutColumn(BOTTOM_METRES);
  const COLOR text = gCOLOR_pcolColorTable[T_INFO_COLOR_TEXT];
  int nText = 0, nDiffer = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 160; ++x) {
      const bool bWant = Px(column, x, y) == text;
      nText += bWant;
      nDiffer += bWant != (Px(b, x, y) == text);
    }
  }
  EXPECT_GT(nText, 500) << "the depth's digits";
  EXPECT_EQ(nDiffer, 0);
}

// The cursor strip's rows at the top of the screen.
constexpr int STRIP_ROWS = 46;

// The sonar cursor and the zoom keys in the unit: the cursor key puts the
// cursor and its strip on the full-screen sonar view, holding it moves the
// cursor left, EXIT takes both away; in the zoom view ZOOM IN steps the zoom
// level up to its top, 3, with good clicks, and once more gives the bad click.
TEST(SonarEndToEnd, CursorKeysAndZoomLimit) {
  // Two VIEW presses to the full-screen sonar view; the cursor key pressed,
  // then held 2 s; EXIT; VIEW on to the zoom view and four ZOOM IN presses,
  // the last keys of the script. Timed from the system's start.
  const std::vector<PRESS> presses = {
      {6500, KEY_VIEW},     {9000, KEY_VIEW},     {12500, KEY_WEST},    {14500, KEY_WEST, 2000}, {18500, KEY_EXIT},
      {20500, KEY_VIEW},    {23500, KEY_ZOOM_IN}, {24500, KEY_ZOOM_IN}, {25500, KEY_ZOOM_IN},    {26500, KEY_ZOOM_IN}};
  SIMULATED_UNIT unit("--depth 12 --fish 6:200 --background 0", presses, true);
  ASSERT_TRUE(unit.bMade());
  unit.Start();
  const ICON_PIXELS cursor = Drawn(&Cursor_icon);
  std::optional<std::pair<int, int>> first, moved;
  const bool bGone = bWatch(unit, 70, [&](const std::vector<U16>& f) {
    if (!bFullScreenSonar(f)) return false;
    const std::vector<std::pair<int, int>> places = IconPlaces(f, cursor);
    std::optional<std::pair<int, int>> inStrip, inHistory;
    for (const auto& p : places) (p.second < STRIP_ROWS ? inStrip : inHistory) = p;
    if (!first) {
      if (inStrip && inHistory) first = inHistory;
    } else if (!moved) {
      if (inHistory && inHistory->first <= first->first - 10) moved = inHistory;
    } else {
      return places.empty();
    }
    return false;
  });
  std::vector<std::pair<long, int>> tones;
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < tEnd) {
    tones = unit.Tones();
    if (std::any_of(tones.begin(), tones.end(), [](const auto& t) { return t.second == BAD_CLICK_HZ; })) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const CHILD_RESULT& r = unit.Stop();
  ASSERT_TRUE(first) << "no frame with the cursor and its strip\n" << r.sStdout.substr(0, 3000);
  EXPECT_TRUE(moved) << "the held cursor key did not move the cursor left";
  EXPECT_TRUE(bGone) << "EXIT left the cursor on the screen";

  // The last clicks: the VIEW press into the zoom view and three ZOOM IN
  // presses good, then the bad one at the top level.
  std::vector<int> clicks;
  for (const auto& t : tones)
    if (t.second > 0) clicks.push_back(t.second);
  ASSERT_GE(clicks.size(), 5u);
  clicks.erase(clicks.begin(), clicks.end() - 5);
  EXPECT_EQ(clicks, (std::vector<int>{GOOD_CLICK_HZ, GOOD_CLICK_HZ, GOOD_CLICK_HZ, GOOD_CLICK_HZ, BAD_CLICK_HZ}));
}

}  // namespace
