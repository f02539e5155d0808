// The track screens of the older screens: the current track's appearance
// (visibility, style, colour, kept in settings), the appearance given to
// newly saved tracks (with a random colour as a seventeenth choice), one
// saved track's name and appearance (kept by the navigation database), and a
// picker of saved tracks. Changes stay in the screen's record until Save.
// Keys run in the navigation task under NAV_EDIT_LOCK (taken by the frame's
// dispatcher), drawing in the view task under the same lock.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "navscreens/t_nav_edit.h"

enum TRK_EDIT_STATE : U32 {
  TRK_EDIT_NONE = 0,
  TRK_EDIT_NAME = 1,
  TRK_EDIT_NAME_VALUE = 2,
  TRK_EDIT_VISIBILITY = 3,
  TRK_EDIT_VISIBILITY_VALUE = 4,
  TRK_EDIT_STYLE = 5,
  TRK_EDIT_STYLE_VALUE = 6,
  TRK_EDIT_COLOR = 7,
  TRK_EDIT_COLOR_VALUE = 8,
  TRK_EDIT_SAVE = 9,
};

constexpr U32 TRK_EDIT_NAME_SIZE = 20;     // 19 characters and the terminator
constexpr U32 TRK_EDIT_COLORS = 16;        // colours 0 to 15
constexpr U32 TRK_EDIT_RANDOM_COLOR = 16;  // the defaults' choice of a random colour
constexpr U32 TRK_EDIT_STYLES = 5;         // styles 0 to 4
constexpr U32 TRK_EDIT_TRACKS = 50;        // saved-track slots

// The record of the current-track, saved-track and defaults screens.
struct NAV_TRK_EDIT {
  TRK_EDIT_STATE eState;
  S32 nPosition;  // character edited in the name
  U32 nIndex;     // the saved track's slot
  char sName[TRK_EDIT_NAME_SIZE];
  U16 u16Count;   // track points
  U32 u32DateTime;
  U32 nLang;
  NAV_SELECT_INDEX pSave;
  NAV_SELECT_INDEX pCancel;
  BOOLEAN bDirty;
  BOOLEAN bVisible;
  U32 u32Style;
  U32 u32ActualColor;   // the colour drawn, 0 to 15
  U32 u32ColorSetting;  // the defaults' choice, 0 to 16
  BOOLEAN bVisibleDirty;
  BOOLEAN bColorDirty;
  BOOLEAN bStyleDirty;
  BOOLEAN bUseRandomColor;  // choice 16 is selected
};

// The saved-track picker.
struct NAV_TRK_SEL {
  S32 nPosition;
  S32 nTop;
  U16 au16SortedIndexes[TRK_EDIT_TRACKS];
  U32 nCount;
  U32 nLang;
  NAV_SELECT_INDEX pSelect;
  const PHRASE* pConfirmation;
};

// ---- set-ups ----
void T_NAV_EDIT_vCurrentTrackAppearanceSetup();
void T_NAV_EDIT_vTrackDefaultsSetup();
// Saved track nIndex (0 to 49; nothing opens for another).
void T_NAV_EDIT_vEditTrackSetup(U32 nIndex, NAV_SELECT_INDEX pSave, NAV_SELECT_INDEX pCancel, const PHRASE* pTitle);
// FALSE (nothing opened) when no track is saved.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bSelectTrackSetup(NAV_SELECT_INDEX pSelect, const PHRASE* pConfirmation,
                                                   const PHRASE* pTitle);

// The keys of states 1 to 4, from the frame's dispatcher: TRUE when used.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bTrackHandleKeys(const MSG_KEY_CHANGE* pMsg);

// ---- picker, saves and cancel (also the confirmation's yes and no) ----
void T_NAV_vSTSelect();
void T_NAV_vSTCancel();
void T_NAV_vECTSave();
void T_NAV_vETSave();
void T_NAV_vEDTSave();
void T_NAV_vETCancel();

// ---- value steps: their own click, good on a change, bad when refused ----
void T_NAV_vETVisibilityUp();
void T_NAV_vETVisibilityDown();
void T_NAV_vETStyleUp();
void T_NAV_vETStyleDown();
void T_NAV_vETColorUp();
void T_NAV_vETColorDown();

// ---- drawing (t_nav_edit_track_draw) ----
void T_NAV_vSelectTrackRender(BITMAP* pBitmap);
void T_NAV_vCurrentTrackAppearanceRender(BITMAP* pBitmap);
void T_NAV_vEditTrackRender(BITMAP* pBitmap);
void T_NAV_vTrackDefaultsRender(BITMAP* pBitmap);

// ---- rules the keys and the drawing share ----
// Whether the Style and the Colour rows are shown on the open screen.
[[nodiscard]] bool T_NAV_EDIT_bTrackStyleRowShown();
[[nodiscard]] bool T_NAV_EDIT_bTrackColorRowShown();
// The colour table entry of track colour u32Color; a colour out of the table
// (the database's missing 16, a corrupt setting) gives colour 0's entry.
[[nodiscard]] U32 T_NAV_EDIT_u32TrackColorEntry(U32 u32Color);

// The records (drawing, tests).
[[nodiscard]] NAV_TRK_EDIT& T_NAV_EDIT_rTrkEdit();
[[nodiscard]] NAV_TRK_SEL& T_NAV_EDIT_rTrkSel();
// Tests: both records cleared.
void T_NAV_EDIT_vTrackTestReset();
