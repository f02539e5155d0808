// Texts from the card besides names: what lies at a position (the depth
// there, the lake's name, the texts of the objects nearby), for the chart
// view's cursor information, depth sampling and contour following; and the
// depth numbers that label the contour lines of a chart image, read cell by
// cell from the contour-text files (mnctext<letter>.bin, indexed by
// mnctextX.bin) and thinned out so that labels keep apart. Module-wide state
// under the caller's chart-instance lock; an object-text enumeration must not
// overlap a render.
#pragma once

#include <cstdio>

#include "lakechart/cl_types.h"
#include "lakechart/fnw_cellwalk.h"
#include "lakechart/fnw_objects.h"
#include "lakechart/fnw_view.h"

constexpr S32 FNW_MAX_LABELS_IN_IMAGE = 2048;
constexpr S32 FNW_LABEL_CHARS = 4;  // characters of one contour label at most
// The depth search looks at most this many pixels across (the square of a
// zoom that is not known, or of any outsized radius).
constexpr S32 FNW_MAX_SEARCH_PIXELS = 2 * FNW_MAX_TILE_SIDE;

// What the first step of an object-text enumeration found at the position.
enum : S32 {
  FNW_PICK_NONE = 0,
  FNW_PICK_EXACT = 1,  // a contour pixel: one exact depth
  FNW_PICK_TEXT = 2,   // an area's depths or another colour's text
};

// An enumeration of the texts at a position (engine heap).
struct ObjectTextEnumerator {
  S32 as32Reserved[2];
  S32 x;  // UTM metres of the card's zone
  S32 y;
  double radius;  // metres
  double metresPerPixel;
  S32 pixels;  // radius / metres per pixel, at most FNW_MAX_SEARCH_PIXELS
  S32 pickLayer;
  S32 pickX;  // world position of the picked pixel (exact picks)
  S32 pickY;
  S32 pickCell;
  S32 pickColumn;  // the pixel within its tile
  S32 pickRow;
  S32 pickState;
  U8 pickCode[4];  // the pixel's palette entry: marker byte and area code
  CL_BOOL firstCall;
  CL_BOOL bNames;  // the later steps have a name enumeration: they answer nothing
  ObjectEnumerator* pObjects;
};

// A cell of a contour-text file (engine heap; the caller frees it).
struct ContourTextBlock {
  S32 s32Cell;
  U8 u8Letter;
  S32 s32Count;
  FNW_POINT walkPosition;  // the column and row where the walk goes on
  FNW_BOUNDS bounds;
  U8* pu8Records;  // s32Count records of 12 bytes
};

// One label recorded by the nearby-label filter.
struct FNW_LABEL_SPOT {
  S32 x;
  S32 y;
  S32 depth;
};

extern FILE* FidIndexCT;
extern S32 nTextInImage;
extern FNW_LABEL_SPOT* TextInImageBuffer;
extern CL_BOOL DoFilter;

// Object texts at a position.
// FALSE only when no memory is left.
[[nodiscard]] CL_BOOL FnwBeginEnumObjectsText(S32 s32X, S32 s32Y, double dRadius, double dMetersPerPixel,
                                              ObjectTextEnumerator** ppHandle);
// The next text, at most s32MaxChars characters and a zero; FALSE when there
// is no more.
[[nodiscard]] CL_BOOL FnwEnumNextObjectText(ObjectTextEnumerator* pHandle, char* pcBuffer, S32 s32MaxChars);
void FnwEndEnumObjectsText(ObjectTextEnumerator* pHandle);
// The same from a latitude and longitude, for the chart view; FALSE also for
// a null instance or a position that cannot be converted.
[[nodiscard]] CL_BOOL ClBeginEnumObjectsText(ClInstanceHandle hInstance, double dLatitude, double dLongitude,
                                             double dRadius, double dMetersPerPixel, ObjectTextEnumerator** ppHandle);
// A text of at most capacity - 1 characters.
[[nodiscard]] CL_BOOL ClEnumNextObjectText(ObjectTextEnumerator* pHandle, char* pcBuffer, S32 s32Capacity);
void ClEndEnumObjectsText(ObjectTextEnumerator* pHandle);

// Contour texts.
// Opens mnctext<letter>.bin for an image and prepares the walk over its
// cells; FALSE (nothing to walk) when the file is missing, damaged or names
// a grid the card does not have.
CL_BOOL GetFnwCTextInit(S32 s32Width, S32 s32Height, S32 s32CentreX, S32 s32CentreY, double dMetersPerPixel,
                        FNW_CELL_WALK* pWalk, U8 u8Letter);
// The next cell of the walk, null at its end or on a failed read.
[[nodiscard]] ContourTextBlock* GetFnwCTextTile(FNW_CELL_WALK* pWalk);
// Closes the contour-text file and frees the drawn-label list.
void GetFnwCTextTerminate();
// TRUE when a label of this depth at (x, y) is not to be drawn: outside the
// image, or too near one drawn before. A label to be drawn is recorded.
[[nodiscard]] CL_BOOL FilterNearbyText(S32 s32Depth, S32 s32X, S32 s32Y);
// Whether the world position of a tile pixel lies in the image window.
[[nodiscard]] CL_BOOL TilePointOnScreen(S32 s32X, S32 s32Y, const FNW_TILE* pTile);
// Contour-text cells are not kept: nothing, and never found.
void AddCTextTileToBuffer(ContourTextBlock* pBlock);
[[nodiscard]] ContourTextBlock* GetCTextTileFromBuffer(S32 s32Cell, U8 u8Letter);

// Draws one contour label: its characters (digits), world position, angle in
// tenths of a degree, font size, and whether the nearby-label filter is
// skipped.
typedef void (*FNW_DEPTH_LABEL_FN)(void* pvContext, const char* pcDigits, S32 s32Length, S32 s32X, S32 s32Y,
                                   S32 s32Angle, S32 s32Size, CL_BOOL bNoFilter);
// Gathers the labels of a block from its character records and draws each;
// a label of more than four characters is damaged and not drawn.
void FnwDrawContourTextBlock(const ContourTextBlock* pBlock, FNW_DEPTH_LABEL_FN pfnDraw, void* pvContext);

// The card closes: contour-text file and label list given back.
void FnwObjTextClose();
