// Menu control drawing: the slider, progress bar, numeric entry box,
// selection box, the markers of action, sub-menu and action-list rows, the
// pop-up list of an open sub-menu row or action list, and the check mark. The
// menu task draws each row's frame and title and calls these for the control;
// the display task's power-key menu uses them for its own rows. Texts are in
// the standard 11 x 14 font; colours are colour-table entries 64 to 68.
//
// The range controls take their bounds and texts in a plain record so that
// any caller can fill it from its own parameter block.
#pragma once

#include "runtime/h_database.h"
#include "ui/g_types.h"
#include "ui/u_menu.h"
#include "ui/u_menu_arrow.h"

struct U_MENU_RANGE {
  DB_DATA_TYPE minValue;
  DB_DATA_TYPE maxValue;
  DATA_FORMAT dataFormat;
  const char* pcCtrlTextLeft;   // the caller's left text, or null
  const char* pcCtrlTextRight;  // the caller's right text, or null
  const char* pcMinString;      // used when the left text is null
  const char* pcMaxString;      // used when the right text is null
  U8 u8precision;               // numeric entry of floats
};

void U_MENU_vDrawSlider(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue, const U_MENU_RANGE* pRange,
                        U32 u32sliderWidth, U32 u32sliderHeight);
void U_MENU_vDrawProgressBar(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue, const U_MENU_RANGE* pRange,
                             U32 u32barWidth, U32 u32barHeight);
void U_MENU_vDrawNumericEntry(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue, const U_MENU_RANGE* pRange,
                              U32 u32numboxWidth, U32 u32numboxHeight);
// The current choice is pcText when set, else pIcon.
void U_MENU_vDrawSelectionBox(BITMAP* pBitmap, POINT anchor, U8 u8CurSel, U32 u32NumberSelections,
                              const char* pcText, const ICON* pIcon, U32 u32selectorWidth, U32 u32selectorHeight,
                              COLOR backgroundColor);
// Sub-menu row: the closed marker, or the pop-up of its choices when open.
void U_MENU_vDrawSubMenuChoices(BITMAP* pBitmap, POINT anchor, U32 u32value, BOOLEAN bIsActive,
                                const char* const* ppcChoices, U32 u32NumberChoices, U32 u32menuWidth,
                                U32 u32subMenuHeight);
// Action-list row: the closed marker, or the pop-up of its choices when open.
void U_MENU_vDrawActionListChoices(BITMAP* pBitmap, POINT anchor, U32 u32value, BOOLEAN bIsActive,
                                   const char* const* ppcChoices, U32 u32NumberChoices, U32 u32menuWidth,
                                   U32 u32actionListHeight);

void U_MENU_vDrawControlAction(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth, U32 u32subMenuHeight);
void U_MENU_vDrawControlCheckBox(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                 U32 u32subMenuHeight);
void U_MENU_vDrawControlCheckList(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                  U32 u32subMenuHeight);

// Colour-palette hooks of the menus: both empty.
void U_PALETTE_vChangePalette(U32 palette);
void U_PALETTE_vRegisterMenuItem();

// The row controls as the menu task calls them, reading the parameter blocks
// of the menu registration interface. Phrases are shown in the current
// language.
void U_MENU_vDrawControlSlider(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                               const M_SLIDER_PARAMETERS* parameters, DATA_FORMAT dataFormat, U32 u32sliderWidth,
                               U32 u32sliderHeight);
void U_MENU_vDrawControlProgressBar(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                    const M_PROGRESS_BAR_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                    U32 u32barWidth, U32 u32barHeight);
void U_MENU_vDrawControlNumericEntry(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                     const M_NUMERIC_ENTRY_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                     U32 u32numboxWidth, U32 u32numboxHeight);
void U_MENU_vDrawControlSelectionBox(BITMAP* pBitmap, POINT anchor, U8 u8CurSel,
                                     const M_SELECTION_BOX_PARAMETERS* parameters, U32 u32selectorWidth,
                                     U32 u32selectorHeight, COLOR backgroundColor);
void U_MENU_vDrawControlSubMenu(BITMAP* pBitmap, POINT anchor, U32 u32value, const M_SUB_MENU_PARAMETERS* parameters,
                                U32 u32menuWidth, U32 u32subMenuHeight);
void U_MENU_vDrawControlSubMenuWithNoArrow(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                           const M_SUB_MENU_PARAMETERS* parameters, U32 u32menuWidth,
                                           U32 u32subMenuHeight);
void U_MENU_vDrawControlActionList(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                   const M_ACTION_LIST_PARAMETERS* parameters, U32 u32menuWidth,
                                   U32 u32actionListHeight);
