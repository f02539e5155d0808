// The track and Wakeline windows: Edit and Save as Track only on this unit's
// tracks, the colour row following the style, the point-count footer in every
// language, the Wakeline edit rows, the Wakeline information from the list and
// from the chart, and the recording requests to the autopilot.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_track.h"
#include "test_settings.h"
#include "window_fixture.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
using popup_keys::Click;
using popup_keys::Press;

class ManagerTrack : public ManagerWindowTest {
 protected:
  void SetUp() override {
    ManagerWindowTest::SetUp();
    U_PIVORA_vStandInResetNavCalls();
    m_u16Track = u16Track(3, "TRAIL");
    m_u16Wakeline = u16Wakeline(5, "WAKE");
    m_u16Waypoint = u16Waypoint("SPOT");
    for (U16 id : {m_u16Track, m_u16Wakeline, m_u16Waypoint}) EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  }
  void TearDown() override {
    test_settings::Set(KEY_SLNG, 0);
    ManagerWindowTest::TearDown();
  }
  U16 m_u16Track = NAV_NO_ID;
  U16 m_u16Wakeline = NAV_NO_ID;
  U16 m_u16Waypoint = NAV_NO_ID;
};

TEST_F(ManagerTrack, EditAndSaveAsOpenOnlyOnOwnTracks) {
  struct CASE {
    const char* pcWhat;
    U16 u16Item;
    bool bOpens;
  };
  const CASE aCases[] = {
      {"a waypoint", m_u16Waypoint, false},
      {"a Wakeline", m_u16Wakeline, false},
      {"nothing highlighted", NAV_NO_ID, false},
      {"an own track", m_u16Track, true},
  };
  for (const CASE& c : aCases) {
    for (auto pf : {T_NAV_GROUP_vEditTrack, T_NAV_GROUP_vSaveAsTrack}) {
      SCOPED_TRACE(std::string(c.pcWhat) + (pf == T_NAV_GROUP_vEditTrack ? " edit" : " save as"));
      T_NAV_GROUP_rState().s_pActivePopup = nullptr;
      vShow(m_u16Root, c.u16Item);
      vRun(pf);
      EXPECT_EQ(Click(), c.bOpens ? "" : "-");
      POPUP_EDIT_WINDOW* w = pEditWindow();
      ASSERT_EQ(w != nullptr, c.bOpens);
      if (w == nullptr) continue;
      EXPECT_EQ(w->u32Index, m_u16Track);
      EXPECT_EQ(sRow(w, 0), "TRAIL");
      EXPECT_EQ(w->parent.strTitle, pf == T_NAV_GROUP_vEditTrack ? P::Edit_Track : P::Save_As_Track);
    }
  }
}

TEST_F(ManagerTrack, ColourRowFollowsTheStyle) {
  T_NAV_pGetTrackHeader(3)->u16Count = 1234;
  (void)T_NAV_bSetTrackStyle(3, TRACK_STYLE_BREADCRUMBS);
  (void)T_NAV_bSetTrackColor(3, 7);
  T_NAV_vSetTrackVisibility(3, TRUE);
  vShow(m_u16Root, m_u16Track);
  vRun(T_NAV_GROUP_vEditTrack);
  POPUP_EDIT_WINDOW* w = pEditWindow();
  ASSERT_NE(w, nullptr);
  // Footer: the creation time, then the point count.
  ASSERT_NE(w->parent.ppStrFooter[0], nullptr);
  EXPECT_EQ(std::string(w->parent.ppStrFooter[0]).rfind("Created: ", 0), 0u);
  EXPECT_STREQ(w->parent.ppStrFooter[1], "1234 Trackpoints");
  EXPECT_EQ(w->parent.ppStrFooter[2], nullptr);
  EXPECT_EQ(u8Row(w, 1), 1);
  EXPECT_EQ(u8Row(w, 3), 7);
  EXPECT_TRUE(w->pEditFields[3].bInactive) << "breadcrumbs have no colour";
  // Onto the style's value, then each step forward.
  EXPECT_EQ(Press("ddr"), "+++");
  const struct {
    U8 u8Style;
    BOOLEAN bHidden;
  } aSteps[] = {{1, FALSE}, {2, FALSE}, {3, FALSE}, {4, TRUE}, {0, TRUE}, {1, FALSE}};
  for (const auto& s : aSteps) {
    EXPECT_EQ(Press("u"), "+");
    EXPECT_EQ(u8Row(w, 2), s.u8Style);
    EXPECT_EQ(w->pEditFields[3].bInactive, s.bHidden) << int(s.u8Style);
  }
  // The save gets the record with the rows' values.
  snprintf(w->pEditFields[0].value_string, 20, "TRAIL 2 ");
  EXPECT_EQ(Press("lddr"), "++++");
  EXPECT_STREQ(T_NAV_pGetTrackHeader(3)->sName, "TRAIL 2");
  EXPECT_EQ(T_NAV_nGetTrackStyle(3), 1u);
  EXPECT_EQ(T_NAV_nGetTrackColor(3), 7u);
  const auto* pInfo = static_cast<const TRACK_INFO*>(w->pData);
  EXPECT_EQ(pInfo->u8TrackStyle, 1);
  EXPECT_EQ(pInfo->u8TrackColor, 7);
  EXPECT_EQ(pInfo->trackHeader.u16Count, 1234);
}

// The count line fits its 32 bytes in every language, the count first.
TEST_F(ManagerTrack, PointCountLineFitsInEveryLanguage) {
  T_NAV_pGetTrackHeader(3)->u16Count = 65535;
  for (U32 l = 0; l < NUMBER_OF_LANGUAGES; ++l) {
    SCOPED_TRACE(l);
    test_settings::Set(KEY_SLNG, l);
    vShow(m_u16Root, m_u16Track);
    vRun(T_NAV_GROUP_vEditTrack);
    POPUP_EDIT_WINDOW* w = pEditWindow();
    ASSERT_NE(w, nullptr);
    const char* pc = w->parent.ppStrFooter[1];
    EXPECT_LT(strnlen(pc, 64), 32u);
    EXPECT_EQ(std::string(pc).rfind("65535 ", 0), 0u);
  }
}

// The slot of the track of that name, -1 when none.
S32 s32TrackNamed(const char* pcName) {
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    const TRACK_HEADER* p = T_NAV_pGetTrackHeader(n);
    if (p != nullptr && strncmp(p->sName, pcName, sizeof p->sName) == 0) return n;
  }
  return -1;
}

TEST_F(ManagerTrack, SaveAsNeedsANewName) {
  // The track's points on flash, where the copy reads them.
  auto pTrack = std::make_unique<TRACK>();
  pTrack->sHeader = *T_NAV_pGetTrackHeader(3);
  T_NAV_NVRAM_vSaveTrack(pTrack.get(), 3, TRUE);
  vShow(m_u16Root, m_u16Track);
  vRun(T_NAV_GROUP_vSaveAsTrack);
  POPUP_EDIT_WINDOW* w = pEditWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Press("dr"), "+-");
  EXPECT_EQ(T_NAV_pLastError(), &P::Must_specify_new_name);
  EXPECT_EQ(pEditWindow(), w);
  snprintf(w->pEditFields[0].value_string, 20, "TRAIL COPY");
  EXPECT_EQ(Press("r"), "+");
  EXPECT_EQ(pEditWindow(), nullptr);
  EXPECT_NE(s32TrackNamed("TRAIL COPY"), -1);
  EXPECT_NE(s32TrackNamed("TRAIL COPY"), 3);
  EXPECT_EQ(static_cast<const TRACK_HEADER*>(w->pData)->u32DateTime, 1600000200u);
}

// A track removed while its Save As window is open leaves nothing to copy.
TEST_F(ManagerTrack, SaveAsRefusesAGoneSource) {
  vShow(m_u16Root, m_u16Track);
  vRun(T_NAV_GROUP_vSaveAsTrack);
  POPUP_EDIT_WINDOW* w = pEditWindow();
  ASSERT_NE(w, nullptr);
  snprintf(w->pEditFields[0].value_string, 20, "OTHER");
  T_NAV_pGetTrackHeader(3)->u16Count = 0;
  EXPECT_EQ(Press("dr"), "+-");
  EXPECT_EQ(s32TrackNamed("OTHER"), -1) << "nothing copied";
}

TEST_F(ManagerTrack, WakelineRowsStepTheColourAndKeepItShown) {
  T_NAV_pGetWakeline(5)->tHeader.u32Color = 0;
  T_NAV_pGetWakeline(5)->tHeader.u32Visible = 1;
  EXPECT_EQ(T_NAV_GROUP_pWakelineEditRows(6, nullptr), nullptr) << "no such Wakeline";
  WAKELINE_INFO* pRecord = nullptr;
  POPUP_EDIT_WINDOW w{};
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    w.pEditFields = T_NAV_GROUP_pWakelineEditRows(5, &pRecord);
  }
  ASSERT_NE(w.pEditFields, nullptr);
  w.parent.bActive = TRUE;
  w.parent.pKeyHandleFunc = T_NAV_GROUP_bEditWindowHandleKeys;
  w.pData = pRecord;
  w.pUpdateDataFunc = T_NAV_GROUP_bUpdateEditDataWakeline;
  T_NAV_GROUP_rState().s_pActivePopup = &w.parent;
  EXPECT_EQ(sRow(&w, 0), "WAKE");
  EXPECT_EQ(T_NAV_GROUP_u16EditPositions(&w.pEditFields[0]), 11);
  // Colour down from 0 gives 16.
  EXPECT_EQ(Press("dddrd"), "+++++");
  EXPECT_EQ(pRecord->u8WakelineColor, 16);
  // A step of the style shows the colour row whatever hid it.
  w.pEditFields[3].bInactive = TRUE;
  EXPECT_EQ(Press("lurd"), "++++");
  EXPECT_EQ(pRecord->u8WakelineStyle, 1);
  EXPECT_FALSE(w.pEditFields[3].bInactive);
  snprintf(w.pEditFields[0].value_string, 12, "WAKE TWO   ");
  EXPECT_TRUE(T_NAV_GROUP_bUpdateEditDataWakeline(&w));
  EXPECT_STREQ(pRecord->WakelineHeader.sName, "WAKE TWO");
  T_NAV_GROUP_rState().s_pActivePopup = nullptr;
}

TEST_F(ManagerTrack, WakelineInformationFromTheListReturnsToIt) {
  // Only on a Wakeline.
  vShow(m_u16Root, m_u16Track);
  vRun(T_NAV_GROUP_vWakelineInfo);
  EXPECT_EQ(T_NAV_GROUP_rState().s_pActivePopup, nullptr);
  vShow(m_u16Root, m_u16Wakeline);
  T_NAV_GROUP_rState().s_InputState = STATE_OPTIONS_MENU;
  vRun(T_NAV_GROUP_vWakelineInfo);
  EXPECT_EQ(Click(), "") << "the menu gives the click";
  const POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->strTitle, P::Wakeline_Info);
  EXPECT_EQ(reinterpret_cast<const POPUP_EDIT_WINDOW*>(p)->u32Index, 5);
  EXPECT_EQ(Press("dz"), "--");
  EXPECT_EQ(Press("x"), "+");
  EXPECT_EQ(T_NAV_GROUP_rState().s_pActivePopup, nullptr);
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_ITEM_LIST);
}

TEST_F(ManagerTrack, WakelineInformationFromTheChartClosesTheScreen) {
  T_NAV_GROUP_vSelectedWakelineInfo(5, FALSE);
  EXPECT_EQ(Click(), "+");
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_GroupMgrMode, MODE_WAKELINE_SETTINGS);
  EXPECT_EQ(s.s_u16CurrentGroupID, NAV_NO_ID);
  EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
  EXPECT_EQ(Press("x"), "+");
  EXPECT_EQ(s.s_pActivePopup, nullptr);
  EXPECT_EQ(s.s_InputState, STATE_SLEEP);
}

TEST_F(ManagerTrack, RecordingStartsAndStopsOnTheAutopilot) {
  vRun(T_NAV_GROUP_vNewWakeline);
  vRun(T_NAV_GROUP_vNewWakeline);
  vRun(T_NAV_GROUP_vStopWakelineRecording);
  EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32RecordStarts, 2u);
  EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32RecordStops, 1u);
}

}  // namespace
