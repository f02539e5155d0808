// Label placement after rotation: once the chart picture has been rotated
// into the caller's image, contour depth labels, map symbols, chart texts,
// lake and city names and highway shields are drawn upright on top of it.
// What is drawn depends on the scale; names and texts are collected first
// so that overlapping labels keep the more important one and repeated names
// and shields keep apart, then drawn. The caller's abort callback is asked
// after every drawn or offered item. Module-wide state under the caller's
// chart-instance lock; one placement runs at a time.
#pragma once

#include "lakechart/cl_text.h"
#include "lakechart/cl_types.h"
#include "lakechart/fnw_view.h"

constexpr S32 FNW_NAME_CHARS = 67;
constexpr S32 FNW_CHART_TEXT_CHARS = 1023;
constexpr U32 FNW_WHITE = 0xFFFFFF;

// One accepted label.
struct NameOnScreen {
  FNW_BOUNDS box;  // world metres
  S32 priority;    // the population of a name; 0 for chart texts and grid objects
  S32 fontSize;
  S32 color;
  S32 background;  // 0: none
  S32 shield;      // symbol drawn behind the text; 0: none
  char text[FNW_NAME_CHARS + 1];
};

extern NameOnScreen* NamesOnScreenBuffer;
extern S32 nNamesOnScreen;
extern S32 MaxNamesOnScreen;
extern S32 MinDistBetweenShields;  // metres
extern S32 TotPRTime;              // milliseconds of the last placement (debug switch on)
extern S32 nPRTAborts;             // placements abandoned since the unit started

// Places and draws the labels of an image of w x h pixels centred on world
// (x, y) at s metres per pixel into the label context's image. Only the
// contour-lines argument of the display options is read here (0: no contour
// labels). FALSE when the abort callback stopped it.
[[nodiscard]] CL_BOOL FnwPostRotationProcessing(CL_LABEL_CONTEXT* pCtx, S32 s32Width, S32 s32Height, S32 s32CentreX,
                                                S32 s32CentreY, double dMetersPerPixel, S32 s32ContourLines,
                                                ClAbortCallback pfnAbort, void* pvAbortData);
// Offers a label to the name list: TRUE when appended; FALSE when refused or
// when it took the place of a less important label it overlaps. Texts are
// cut to 67 characters.
[[nodiscard]] CL_BOOL RoomForNameOnScreen(const char* pcText, S32 s32Length, S32 s32Shield, S32 s32Priority,
                                          S32 s32Size, S32 s32Colour, S32 s32Background, const FNW_BOUNDS& box);
// The world box of a label of n characters at (x, y) in font size z at s
// metres per pixel.
[[nodiscard]] FNW_BOUNDS FnwLabelBox(S32 s32X, S32 s32Y, S32 n, S32 s32Size, double dMetersPerPixel);
// The picture file of a shield: <card folder>sh<number><a: text of at most
// two characters, else b>.bmp.
void FnwShieldPicturePath(char* pcPath, S32 s32Size, S32 s32Shield, S32 s32TextLength);
