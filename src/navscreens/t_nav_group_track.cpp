// Track and Wakeline windows, the Wakeline information and its recording.
#include "navscreens/t_nav_group_track.h"

#include <cstdio>
#include <cstring>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_rinfo.h"
#include "navscreens/t_nav_group_save.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace NT = NAV_TEXT;

constexpr char TRACK_NAME_MASK[] = "CCCCCCCCCCCCCCCCCCC";  // 19 positions
constexpr U32 TRACK_FOOTER_LINE = 32;

EDIT_FIELD sRow(const char* const* pName, GROUP_MGR_EDIT_TYPE eType, U16 u16Len, char* pValue, const char* pcMask,
                const void* pList = nullptr, U16 nList = 0, EDIT_HOOK_FUNC pfHook = nullptr) {
  return EDIT_FIELD{pName, -1, eType, u16Len, pValue, pcMask, 21, FALSE, pfHook, pList, nList, FALSE};
}
constexpr EDIT_FIELD END_ROW{nullptr, -1, EDIT_TYPE_INVALID, 0, nullptr, nullptr, 0, FALSE, nullptr, nullptr, 0, FALSE};
char* pcByte(U8& u8) { return reinterpret_cast<char*>(&u8); }

// Edit Track.
struct TRACK_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[6];
  TRACK_INFO record;
  char acName[NAV_GROUP_ROUTE_NAME];
  char acCreated[NAV_GROUP_CREATE_TIME_TEXT];
  char strFooterLine1[TRACK_FOOTER_LINE];  // "<count> Trackpoints"
  const char* apFooter[3];
};
TRACK_WINDOW s_Track;

// Save as Track.
struct SAVE_AS_TRACK_WINDOW {
  POPUP_EDIT_WINDOW w;
  EDIT_FIELD aRows[3];
  TRACK_HEADER record;
  char acName[NAV_GROUP_ROUTE_NAME];
  const char* apFooter[1];
};
SAVE_AS_TRACK_WINDOW s_SaveAsTrack;

// The Wakeline edit rows.
struct WAKELINE_ROWS {
  EDIT_FIELD aRows[6];
  WAKELINE_INFO record;
  char acName[NAV_GROUP_SHORT_NAME];
};
WAKELINE_ROWS s_Wakeline;

POPUP_EDIT_WINDOW s_WakelineInfo;

BOOLEAN bTrackStyleHasColour(U8 u8Style) {
  return (u8Style == TRACK_STYLE_SHORT_DASHED_LINE || u8Style == TRACK_STYLE_THIN_LINE ||
          u8Style == TRACK_STYLE_WIDE_LINE)
             ? TRUE
             : FALSE;
}

// The highlighted item when it is one of this unit's tracks holding points.
U16 u16HighlightedTrack() {
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  return (T_NAV_GROUP_eItemKind(id) == NAV_ITEM_TRACK && T_NAV_GROUP_bItemExists(id)) ? id : NAV_NO_ID;
}

void vOpen(POPUP_EDIT_WINDOW& w, EDIT_FIELD* pRows, void* pData, const char* const* pFooter,
           const char* const* pTitle, S32 s32Height, U16 u16Index, EDIT_UPDATE_FUNC pfUpdate, EDIT_SAVE_FUNC pfSave) {
  T_NAV_GROUP_vOpenEditWindow(&w, pTitle, s32Height, pRows, pData, pFooter, u16Index, pfUpdate, pfSave);
}

void vCloseInfo(POPUP_WINDOW* pWin) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_InputState = STATE_ITEM_LIST;
  POPUP_DESTROY_FUNC pfClose = pWin->pDestoryFunc;
  pWin->bActive = FALSE;
  s.s_pActivePopup = nullptr;
  if (pfClose != nullptr) pfClose(pWin);
}

}  // namespace

// ---- tracks ----

void T_NAV_GROUP_vEditTrack(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  // Only an existing own track: stale rows would be saved onto another.
  const U16 id = u16HighlightedTrack();
  if (id == NAV_NO_ID) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  const U16 n = static_cast<U16>(T_NAV_TWR_u32TrackIndex(id));
  const TRACK_HEADER* pHeader = T_NAV_GROUP_pTrackHeader(id);
  TRACK_WINDOW& t = s_Track;
  memset(t.acName, 0, sizeof t.acName);
  T_NAV_TWR_vCopyName(t.acName, sizeof t.acName, pHeader->sName);
  t.record = TRACK_INFO{};
  t.record.trackHeader = *pHeader;
  // Cut to its buffer in every language.
  snprintf(t.strFooterLine1, sizeof t.strFooterLine1, "%u %s", static_cast<unsigned>(pHeader->u16Count),
           LANGUAGE_pcText(P::Trackpoints));
  snprintf(t.acCreated, sizeof t.acCreated, "%s", T_NAV_GROUP_sGetCreateTimeText(pHeader->u32DateTime));
  t.apFooter[0] = t.acCreated;
  t.apFooter[1] = t.strFooterLine1;
  t.apFooter[2] = nullptr;
  t.record.u8TrackVisible = T_NAV_bGetTrackVisibility(n) ? 1 : 0;
  t.record.u8TrackStyle = static_cast<U8>(T_NAV_nGetTrackStyle(n));
  t.record.u8TrackColor = static_cast<U8>(T_NAV_nGetTrackColor(n));
  t.aRows[0] = sRow(P::Name, EDIT_TYPE_CHAR, 19, t.acName, TRACK_NAME_MASK);
  t.aRows[1] = sRow(NT::Visible, EDIT_TYPE_ICON_VAR, 1, pcByte(t.record.u8TrackVisible), "V", s_IconListShowHide, 2);
  t.aRows[2] = sRow(P::Style, EDIT_TYPE_TRACKSTYLE, 1, pcByte(t.record.u8TrackStyle), "T", nullptr, 0,
                    T_NAV_GROUP_vEditTrackStyleChange);
  t.aRows[3] = sRow(P::Color, EDIT_TYPE_COLOR, 1, pcByte(t.record.u8TrackColor), "O");
  t.aRows[4] = sRow(NT::Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  t.aRows[4].left_part_percent = 0;
  t.aRows[5] = END_ROW;
  t.aRows[3].bInactive = bTrackStyleHasColour(t.record.u8TrackStyle) ? FALSE : TRUE;
  t.aRows[0].highlight = 0;
  const S32 h = T_NAV_GROUP_s32CharHeight();
  vOpen(t.w, t.aRows, &t.record, t.apFooter, P::Edit_Track, 8 * h + 102, id, T_NAV_GROUP_bUpdateEditDataTrack,
        T_NAV_GROUP_vSaveTrack);
}

void T_NAV_GROUP_vEditTrackStyleChange(void* pWindow) {
  auto* w = static_cast<POPUP_EDIT_WINDOW*>(pWindow);
  if (w == nullptr || w->pEditFields == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  EDIT_FIELD* f = w->pEditFields;
  for (; f->name != nullptr && f[1].name != nullptr; ++f) {
    if (f->type == EDIT_TYPE_TRACKSTYLE && f[1].type == EDIT_TYPE_COLOR) break;
  }
  if (f->name == nullptr || f[1].name == nullptr || f->value_string == nullptr) return;
  f[1].bInactive = bTrackStyleHasColour(static_cast<U8>(f->value_string[0])) ? FALSE : TRUE;
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataTrack(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr) return TRUE;
  auto* p = static_cast<TRACK_INFO*>(pWindow->pData);
  // The three bytes are the rows' own values.
  T_NAV_GROUP_vTrimName(p->trackHeader.sName, sizeof p->trackHeader.sName, s_Track.acName);
  return TRUE;
}

void T_NAV_GROUP_vSaveAsTrack(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  // Only an existing own track: the copy needs its source.
  const U16 id = u16HighlightedTrack();
  if (id == NAV_NO_ID) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  SAVE_AS_TRACK_WINDOW& t = s_SaveAsTrack;
  const TRACK_HEADER* pHeader = T_NAV_GROUP_pTrackHeader(id);
  memset(t.acName, 0, sizeof t.acName);
  T_NAV_TWR_vCopyName(t.acName, sizeof t.acName, pHeader->sName);
  t.record = *pHeader;
  t.aRows[0] = sRow(P::Name, EDIT_TYPE_CHAR, 19, t.acName, TRACK_NAME_MASK);
  t.aRows[0].highlight = 0;
  t.aRows[1] = sRow(NT::Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  t.aRows[1].left_part_percent = 0;
  t.aRows[2] = END_ROW;
  t.apFooter[0] = nullptr;
  const S32 h = T_NAV_GROUP_s32CharHeight();
  vOpen(t.w, t.aRows, &t.record, t.apFooter, P::Save_As_Track, 3 * h + 45, id,
        T_NAV_GROUP_bUpdateEditDataSaveAsTrack, T_NAV_GROUP_vDoSaveAsTrack);
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataSaveAsTrack(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr) return TRUE;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  auto* p = static_cast<TRACK_HEADER*>(pWindow->pData);
  T_NAV_GROUP_vTrimName(p->sName, sizeof p->sName, s_SaveAsTrack.acName);
  // A source gone since the window opened leaves nothing to copy.
  if (!T_NAV_GROUP_bItemExists(pWindow->u32Index)) return FALSE;
  const TRACK_HEADER* pSource = T_NAV_GROUP_pTrackHeader(pWindow->u32Index);
  if (pSource == nullptr) return FALSE;
  if (strncmp(p->sName, pSource->sName, sizeof p->sName) == 0) {
    T_NAV_vSetNavUIError(&P::Must_specify_new_name);
    return FALSE;
  }
  return TRUE;
}

// ---- Wakelines ----

EDIT_FIELD* T_NAV_GROUP_pWakelineEditRows(U32 n, WAKELINE_INFO** ppRecord) {
  const WAKELINE* pWakeline = n < NAV_WAKELINES ? T_NAV_pGetWakeline(static_cast<U16>(n)) : nullptr;
  if (pWakeline == nullptr || pWakeline->tHeader.nCount == 0) return nullptr;
  WAKELINE_ROWS& r = s_Wakeline;
  const WAKELINE_HEADER& h = pWakeline->tHeader;
  r.record = WAKELINE_INFO{};
  r.record.WakelineHeader = h;
  r.record.u8WakelineVisible = h.u32Visible != 0 ? 1 : 0;
  r.record.u8WakelineStyle = h.u32Style <= WAKELINE_STYLE_WIDE_LINE ? static_cast<U8>(h.u32Style) : 0;
  r.record.u8WakelineColor = h.u32Color <= 16 ? static_cast<U8>(h.u32Color) : 0;
  memset(r.acName, 0, sizeof r.acName);
  T_NAV_TWR_vCopyName(r.acName, sizeof r.acName, h.sName);
  // The mask has 19 letters; the 11 of the name field are reachable.
  r.aRows[0] = sRow(P::Name, EDIT_TYPE_CHAR, 11, r.acName, TRACK_NAME_MASK);
  r.aRows[1] = sRow(NT::Visible, EDIT_TYPE_ICON_VAR, 1, pcByte(r.record.u8WakelineVisible), "V", s_IconListShowHide, 2);
  r.aRows[2] = sRow(P::Style, EDIT_TYPE_WAKELINESTYLE, 1, pcByte(r.record.u8WakelineStyle), "P", nullptr, 0,
                    T_NAV_GROUP_vEditWakelineStyleChange);
  r.aRows[3] = sRow(P::Color, EDIT_TYPE_WAKELINECOLOR, 1, pcByte(r.record.u8WakelineColor), "R");
  r.aRows[4] = sRow(NT::Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
  r.aRows[4].left_part_percent = 0;
  r.aRows[5] = END_ROW;
  r.aRows[0].highlight = 0;
  if (ppRecord != nullptr) *ppRecord = &r.record;
  return r.aRows;
}

void T_NAV_GROUP_vEditWakelineStyleChange(void* pWindow) {
  auto* w = static_cast<POPUP_EDIT_WINDOW*>(pWindow);
  if (w == nullptr || w->pEditFields == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  for (EDIT_FIELD* f = w->pEditFields; f->name != nullptr; ++f) {
    if (f->type == EDIT_TYPE_WAKELINECOLOR) f->bInactive = FALSE;
  }
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataWakeline(POPUP_EDIT_WINDOW* pWindow) {
  if (pWindow == nullptr || pWindow->pData == nullptr) return TRUE;
  auto* p = static_cast<WAKELINE_INFO*>(pWindow->pData);
  T_NAV_GROUP_vTrimName(p->WakelineHeader.sName, sizeof p->WakelineHeader.sName, s_Wakeline.acName);
  return TRUE;
}

void T_NAV_GROUP_vWakelineInfo(U32) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  if (T_NAV_GROUP_eItemKind(id) != NAV_ITEM_WAKELINE || T_NAV_TWR_u32WakelineIndex(id) >= NAV_WAKELINES) return;
  T_NAV_GROUP_vSelectedWakelineInfo(T_NAV_TWR_u32WakelineIndex(id), TRUE);
}

void T_NAV_GROUP_vSelectedWakelineInfo(U32 n, U32 bFromManager) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    T_NAV_vSetWakelineClosest(n);
    POPUP_EDIT_WINDOW& w = s_WakelineInfo;
    w = POPUP_EDIT_WINDOW{};
    w.parent.strTitle = P::Wakeline_Info;
    T_NAV_GROUP_vPlaceEditWindow(&w.parent, 5 * T_NAV_GROUP_s32CharHeight() + 270);
    w.parent.pKeyHandleFunc = T_NAV_GROUP_vWakelineInfoHandleKeys;
    w.parent.pDrawFunc = T_NAV_GROUP_vWakelineInfoWindowDraw;
    w.u32Index = static_cast<U16>(n);
    if (bFromManager) {
      w.parent.bActive = TRUE;
      T_NAV_GROUP_rState().s_pActivePopup = &w.parent;
      return;  // the menu gives the click
    }
    T_NAV_GROUP_rState().s_u16CurrentGroupID = NAV_NO_ID;
  }
  T_NAV_GROUP_vShowPopupOnItsOwn(&s_WakelineInfo, MODE_WAKELINE_SETTINGS, T_NAV_GROUP_vWakelineInfoSettingsRender);
}

BOOLEAN T_NAV_GROUP_vWakelineInfoHandleKeys(POPUP_WINDOW* pWin, const MSG_KEY_CHANGE* pMsg) {
  if (pWin == nullptr || pMsg == nullptr) return TRUE;
  if (pMsg->key != KEYMASK_EXIT) {
    T_NAV_GROUP_vBadClick();
    return TRUE;
  }
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    vCloseInfo(pWin);
  }
  T_NAV_GROUP_vGoodClick();
  return TRUE;
}

void T_NAV_GROUP_vNewWakeline(U32) { U_PIVORA_vRecord(TRUE); }
void T_NAV_GROUP_vStopWakelineRecording(U32) { U_PIVORA_vRecord(FALSE); }

void T_NAV_GROUP_vTrackTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_Track = TRACK_WINDOW{};
  s_SaveAsTrack = SAVE_AS_TRACK_WINDOW{};
  s_Wakeline = WAKELINE_ROWS{};
  s_WakelineInfo = POPUP_EDIT_WINDOW{};
}
TEST_RESET(TEST_RESET_UI + 6, T_NAV_GROUP_vTrackTestReset);
