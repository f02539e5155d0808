// The date and time dialog: its key table, the wrap of every field, the
// confirmation on EXIT, a save as UTC through the clock hook, and the refusal
// of a date that does not exist.
#include <gtest/gtest.h>

#include <vector>

#include "generated/g_semaphores.h"
#include "nav/u_datetime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "ui/g_buffers.h"
#include "ui/u_fonts.h"

namespace {

constexpr U32 EXIT = 0x8, CURSOR = 0x10, MENU = 0x2;

std::vector<U32> s_clockSets;
void vRecordClock(U32 u32Time) { s_clockSets.push_back(u32Time); }

enum class CLICK { NONE, GOOD, BAD };

class DateTimeDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();  // no keyboard or view task: their requests go nowhere
    s_clockSets.clear();
    U_DATETIME_vSetClockSetter(vRecordClock);
    U_DATETIME_vDateTimeSetup();
    (void)Click();
  }
  void TearDown() override { U_DATETIME_vSetClockSetter(nullptr); }

  static CLICK Click() {
    if (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS) return CLICK::GOOD;
    if (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) return CLICK::BAD;
    return CLICK::NONE;
  }
  static CLICK Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_NORTH, KEY_STATE eState = KEY_DOWN) {
    MSG_KEY_CHANGE m{};
    m.key = u32Key;
    m.cursor = eCursor;
    m.state = eState;
    EXPECT_TRUE(U_DATETIME_bHandleKeys(&m));
    return Click();
  }
  static DATE_TIME_MENU_STATE State() { return U_DATETIME_sState().ctrl.eMenuState; }
  // From the Time row to a field state by the right key.
  static void Walk(int nSteps) {
    for (int i = 0; i < nSteps; ++i) ASSERT_EQ(Key(CURSOR, CURSOR_EAST), CLICK::GOOD);
  }
};

TEST_F(DateTimeDialog, OpensAtZeroOnTheTimeRow) {
  const U_DATETIME_STATE s = U_DATETIME_sState();
  EXPECT_TRUE(s.bOpen);
  EXPECT_EQ(s.ctrl.eMenuState, EDIT_TIME);
  EXPECT_EQ(s.u32Hours + s.u32Minutes + s.u32Seconds + s.u32Month + s.u32Day + s.u32Year, 0u);
}

// Row moves, field walks and the bad clicks of the table, from the Time row.
TEST_F(DateTimeDialog, KeyTable) {
  const struct {
    U32 key;
    CURSOR_POSITION cursor;
    DATE_TIME_MENU_STATE after;
    CLICK click;
  } aSteps[] = {
      {CURSOR, CURSOR_NORTH, EDIT_TIME, CLICK::BAD},     {CURSOR, CURSOR_WEST, EDIT_TIME, CLICK::BAD},
      {CURSOR, CURSOR_SOUTH, EDIT_DATE, CLICK::GOOD},    {CURSOR, CURSOR_SOUTH, EDIT_SAVE, CLICK::GOOD},
      {CURSOR, CURSOR_SOUTH, EDIT_SAVE, CLICK::BAD},     {CURSOR, CURSOR_EAST, EDIT_SAVE, CLICK::BAD},
      {CURSOR, CURSOR_NORTH, EDIT_DATE, CLICK::GOOD},    {CURSOR, CURSOR_EAST, EDIT_MONTH, CLICK::GOOD},
      {CURSOR, CURSOR_EAST, EDIT_DAY, CLICK::GOOD},      {CURSOR, CURSOR_EAST, EDIT_YEAR, CLICK::GOOD},
      {CURSOR, CURSOR_WEST, EDIT_DAY, CLICK::GOOD},      {CURSOR, CURSOR_WEST, EDIT_MONTH, CLICK::GOOD},
      {CURSOR, CURSOR_WEST, EDIT_DATE, CLICK::GOOD},     {CURSOR, CURSOR_NORTH, EDIT_TIME, CLICK::GOOD},
      {CURSOR, CURSOR_EAST, EDIT_HOURS, CLICK::GOOD},    {CURSOR, CURSOR_EAST, EDIT_MINUTES, CLICK::GOOD},
      {CURSOR, CURSOR_EAST, EDIT_SECONDS, CLICK::GOOD},  {CURSOR, CURSOR_EAST, EDIT_DATE, CLICK::GOOD},
      {CURSOR, CURSOR_NORTH_EAST, EDIT_DATE, CLICK::BAD}, {MENU, CURSOR_NORTH, EDIT_DATE, CLICK::BAD},
  };
  for (const auto& s : aSteps) {
    EXPECT_EQ(Key(s.key, s.cursor), s.click) << s.key << " " << s.cursor;
    EXPECT_EQ(State(), s.after) << s.key << " " << s.cursor;
  }
  // A key that is let go sounds only where the table says always.
  EXPECT_EQ(Key(CURSOR, CURSOR_NORTH_EAST, KEY_UP), CLICK::NONE);
  EXPECT_EQ(Key(MENU, CURSOR_NORTH, KEY_UP), CLICK::BAD);
  EXPECT_FALSE(U_DATETIME_sState().ctrl.bDateTimeChanged);
}

TEST_F(DateTimeDialog, FieldsWrapAtTheirLimits) {
  Walk(1);  // hours
  EXPECT_EQ(Key(CURSOR, CURSOR_SOUTH), CLICK::GOOD);
  EXPECT_EQ(U_DATETIME_sState().u32Hours, 23u);
  EXPECT_EQ(Key(CURSOR, CURSOR_NORTH), CLICK::GOOD);
  EXPECT_EQ(U_DATETIME_sState().u32Hours, 0u);
  Walk(3);  // minutes, seconds, the Date row
  Walk(1);  // month
  (void)Key(CURSOR, CURSOR_NORTH);  // 0 to 1
  EXPECT_EQ(Key(CURSOR, CURSOR_SOUTH), CLICK::GOOD);
  EXPECT_EQ(U_DATETIME_sState().u32Month, 12u);
  Walk(1);  // day
  for (int i = 0; i < 31; ++i) (void)Key(CURSOR, CURSOR_NORTH);
  EXPECT_EQ(U_DATETIME_sState().u32Day, 31u);
  (void)Key(CURSOR, CURSOR_NORTH);
  EXPECT_EQ(U_DATETIME_sState().u32Day, 1u);
  Walk(1);  // year
  (void)Key(CURSOR, CURSOR_SOUTH);
  EXPECT_EQ(U_DATETIME_sState().u32Year, 38u);
  EXPECT_TRUE(U_DATETIME_sState().ctrl.bDateTimeChanged);
}

TEST_F(DateTimeDialog, ExitWithAndWithoutChanges) {
  EXPECT_EQ(Key(EXIT), CLICK::NONE);
  EXPECT_FALSE(U_DATETIME_sState().bOpen);
  // Changes: EXIT asks, left discards.
  U_DATETIME_vDateTimeSetup();
  Walk(1);
  (void)Key(CURSOR, CURSOR_NORTH);
  EXPECT_EQ(Key(EXIT), CLICK::GOOD);
  EXPECT_TRUE(U_DATETIME_sState().ctrl.bConfirm);
  EXPECT_EQ(Key(CURSOR, CURSOR_WEST), CLICK::GOOD);
  EXPECT_FALSE(U_DATETIME_sState().bOpen);
  EXPECT_FALSE(U_DATETIME_sState().ctrl.bDateTimeChanged);
  EXPECT_TRUE(s_clockSets.empty());
}

// The fields read as UTC: 6 May 2024 07:08:09 is 1714979289.
TEST_F(DateTimeDialog, SaveReachesTheClockAsUtc) {
  const auto set = [](U32 n) {
    for (U32 i = 0; i < n; ++i) (void)Key(CURSOR, CURSOR_NORTH);
  };
  Walk(1);
  set(7);
  Walk(1);
  set(8);
  Walk(1);
  set(9);
  Walk(2);  // the Date row, then month
  set(5);
  Walk(1);
  set(6);
  Walk(1);
  set(24);
  // From the year field the right key reaches the Save row, then saves;
  // with the question showing the right key saves as well.
  EXPECT_EQ(Key(EXIT), CLICK::GOOD);
  EXPECT_EQ(Key(CURSOR, CURSOR_EAST), CLICK::GOOD);
  ASSERT_EQ(s_clockSets.size(), 1u);
  EXPECT_EQ(s_clockSets[0], 1714979289u);
  const U_DATETIME_STATE s = U_DATETIME_sState();
  EXPECT_FALSE(s.bOpen);
  EXPECT_EQ(s.ctrl.eMenuState, EDIT_TIME);
  EXPECT_FALSE(s.ctrl.bConfirm);
  // The real hook takes the same time (it logs what it would set).
  U_DATETIME_vSetClockSetter(nullptr);
  testing::internal::CaptureStdout();
  L_UTILS_vSetSysDate(s_clockSets[0]);
  const std::string sLog = testing::internal::GetCapturedStdout();
  EXPECT_NE(sLog.find("2024.05.06-07:08:09"), std::string::npos) << sLog;
}

// Only the time changed: the zero date is no date, so the save is refused
// and the dialog stays; so is 31 February, while 29 February 2024 saves.
TEST_F(DateTimeDialog, SaveRefusesADateThatDoesNotExist) {
  Walk(1);
  (void)Key(CURSOR, CURSOR_NORTH);
  Walk(3);                                // the Date row
  (void)Key(CURSOR, CURSOR_SOUTH);        // the Save row
  EXPECT_EQ(Key(CURSOR, CURSOR_EAST), CLICK::BAD);
  EXPECT_TRUE(U_DATETIME_sState().bOpen);
  EXPECT_TRUE(s_clockSets.empty());
  const struct {
    U32 month, day, year;
    bool bSaves;
  } aDates[] = {{2, 31, 24, false}, {2, 29, 23, false}, {2, 29, 24, true}};
  for (const auto& d : aDates) {
    U_DATETIME_vDateTimeSetup();
    (void)Click();
    (void)Key(CURSOR, CURSOR_SOUTH);  // the Date row
    Walk(1);
    for (U32 i = 0; i < d.month; ++i) (void)Key(CURSOR, CURSOR_NORTH);
    Walk(1);
    for (U32 i = 0; i < d.day; ++i) (void)Key(CURSOR, CURSOR_NORTH);
    Walk(1);
    for (U32 i = 0; i < d.year; ++i) (void)Key(CURSOR, CURSOR_NORTH);
    Walk(1);  // the Save row
    EXPECT_EQ(Key(CURSOR, CURSOR_EAST), d.bSaves ? CLICK::GOOD : CLICK::BAD) << d.day << "/" << d.month;
    EXPECT_EQ(U_DATETIME_sState().bOpen, d.bSaves ? FALSE : TRUE);
  }
  ASSERT_EQ(s_clockSets.size(), 1u);
  EXPECT_EQ(s_clockSets[0], 1709164800u);  // 29 February 2024 00:00:00 UTC
}

// The dialog and its question draw without leaving the surface.
TEST_F(DateTimeDialog, Draws) {
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  Walk(1);
  (void)Key(CURSOR, CURSOR_NORTH);
  (void)Key(EXIT);
  U_DATETIME_vDrawDateTimeMenu(p, nullptr);
  const U16* pu16 = reinterpret_cast<const U16*>(p->pBuffer);
  int nSet = 0;
  for (S32 i = 0; i < p->pixels_wide * p->pixels_high; ++i) nSet += pu16[i] != 0;
  EXPECT_GT(nSet, 384 * 227 / 2);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

}  // namespace
