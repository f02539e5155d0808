// Types of the chart presentation: the window info one rendering draws
// through, the user's presentation settings for that rendering, the flags the
// caller keeps across the layers of a rendering, and the feature groups of
// the user-detail filter. All records belong to the caller.
#pragma once

#include "chartlib/ch2_types.h"
#include "chartlib/gr_context.h"
#include "chartlib/gr_rotcontext.h"

constexpr SINT PL_GROUPS = 33;

struct pltk_windowinfo_tag;
struct GL_POLYFILL;
// Asked during long drawing; TRUE stops it with PL_STOPPED.
typedef BOOL (*PL_CHECKPOINT_CALLBACK)();
// Told the code of every layer about to be drawn; may replace or clear itself
// in the window info.
typedef void (*PL_LAYERCODE_CALLBACK)(struct pltk_windowinfo_tag* windowInfo, UCHAR layerCode);

typedef struct pltk_windowinfo_tag {
  BOOL pltGroupOn[PL_GROUPS];  // TRUE shows the group under user detail
  GR_CONTEXT* ptrGC;
  GP_ROTCONTEXT* ptrRotContext;
  POINT* ptrCenterRel;    // rotation centre, map pixels
  POINT* ptrCenterPixel;  // where it lands in the image
  PL_CHECKPOINT_CALLBACK pCheckpointFunction;
  PL_LAYERCODE_CALLBACK LayerCodeCallback;
} PLTK_WINDOWINFO;

enum PL_DEPTHUNIT : SINT { PL_METERS = 1, PL_FEET = 2, PL_FATHOMS = 3 };
enum PL_TOGGLE : SINT { PL_TOGGLE_OFF = 1, PL_TOGGLE_ON = 2, PL_TOGGLE_AUTO = 3 };
enum PL_PRESENTATION : SINT { PL_TOGGLE_US = 1, PL_TOGGLE_INT = 2 };
enum PL_DISPLAYMODE : SINT { PL_DISPMODE_DAY = 1, PL_DISPMODE_NIGHT = 2, PL_DISPMODE_BRIGHT = 3 };
enum PL_CHARTDETAIL : SINT { PL_STANDARD = 1, PL_DETAILED = 2, PL_USER = 3 };

typedef struct plt_constdbase_tag {
  PL_DEPTHUNIT DepthUnit;
  UCHAR ucDepthContour;   // deepest contour drawn, 255 all
  UCHAR ucSafetyContour;  // safety depth, 0 no safety colouring
  GP_ROTCONTEXT* pRotateInfo;
  GL_POLYFILL* pPolyFillDescr;  // the polygon fill work area used for every area
  PL_TOGGLE LightSectorsOn;
  PL_PRESENTATION PresentationType;
  PL_TOGGLE PortogueseSeabedAreaOn;
  PL_DISPLAYMODE DispMode;
  PL_CHARTDETAIL ChartDetail;
} PLT_CONSTDBASE;

typedef struct pl_draw_flags_tag {
  UCHAR ucLayerType;     // type of the last layer met
  BOOL bRequiredRedraw;  // the layer type changed, or no layer was left
  BOOL bDrgAreaFound;    // a dredged area was met
} PL_DRAW_FLAGS;

// Status codes of the presentation.
constexpr ERRORCODE PL_STOPPED = 0x8100u;          // the checkpoint stopped the drawing
constexpr ERRORCODE PL_ERR_DEPTH_UNIT = 0x8104u;   // a depth unit pair not converted
constexpr ERRORCODE PL_ERR_NO_MAP = 0x810Fu;       // the map context holds no map
