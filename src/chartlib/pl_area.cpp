// The area layer of the chart presentation.
#include "chartlib/pl_area.h"

#include <array>
#include <cstring>

#include "chart/u_poly.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_vector.h"
#include "chartlib/gl_polyf.h"
#include "chartlib/pl_layer.h"
#include "chartlib/pl_rot.h"
#include "chartlib/pl_util.h"

namespace {

bool bIsError(ERRORCODE e) { return e < 0x10000000u; }

constexpr SCHAR NO_ROW = -1;
constexpr UCHAR DEPTH_LAYER = 38;
constexpr GL_COLOUR DEEP_WATER = 15;
constexpr GL_COLOUR BLACK = 0;
constexpr GL_COLOUR WHITE = 15;
constexpr UCHAR SOLID = PL_PATTERN_NONE;
constexpr UCHAR SYMBOLS = 5;  // the sparse symbol patterns
constexpr UCHAR HATCH = 1;
constexpr UCHAR PATTERN64 = 3;
constexpr UCHAR PATTERN104 = 4;
// The first values of a list attribute the symbol rules look at.
constexpr SINT LIST_VALUES_EXAMINED = 15;
// Vectors between two checkpoint questions.
constexpr U32 VECTORS_PER_CHECKPOINT = 64;

struct AREA_ROW {
  UCHAR kind;
  SCHAR border;
  SCHAR fill;
};
struct BORDER_ROW {
  GL_COLOUR colour;
  UCHAR dash;
  UCHAR width;
};
struct FILL_ROW {
  GL_COLOUR colour;
  UCHAR type;
  UCHAR index;
};

constexpr BORDER_ROW k_asBorders[] = {
    {13, 0, 1}, {10, 4, 1}, {9, PL_DASH_UNDULATED, 1}, {0, 4, 1}, {0, 0, 1},  // 0-4
    {9, 4, 1},  {0, 2, 1},  {13, 4, 1},  {13, 0, 1},                          // 5-8
};
constexpr FILL_ROW k_asFills[] = {
    {13, SYMBOLS, 0}, {0, HATCH, SOLID}, {7, HATCH, SOLID}, {15, HATCH, SOLID}, {13, HATCH, 0},  // 0-4
    {3, HATCH, SOLID}, {8, HATCH, 0},    {13, HATCH, SOLID}, {8, HATCH, SOLID},  // 5-8
    {PL_DIRECT(0x9F20), HATCH, SOLID},   {12, HATCH, SOLID},                     // 9-10
};

constexpr std::array<AREA_ROW, 64> k_asArea = [] {
  std::array<AREA_ROW, 64> t{};
  for (AREA_ROW& r : t) r = {PL_AREA_NOTHING, NO_ROW, NO_ROW};
  auto border = [&](UCHAR code, SCHAR b) { t[code >> 2] = {PL_AREA_BORDER, b, NO_ROW}; };
  auto fill = [&](UCHAR code, SCHAR f) { t[code >> 2] = {PL_AREA_FILL, NO_ROW, f}; };
  auto both = [&](UCHAR code, SCHAR b, SCHAR f) { t[code >> 2] = {PL_AREA_FILL_AND_BORDER, b, f}; };
  border(10, 0);
  both(14, 1, 0);
  fill(22, 1);
  border(26, 2);
  fill(34, 2);
  fill(38, 3);
  fill(42, 4);
  fill(46, 4);
  border(50, 3);
  both(58, 4, 3);
  fill(62, 5);
  fill(66, 6);
  fill(70, 7);
  fill(74, 4);
  border(82, 5);
  border(86, 6);
  border(94, 6);
  border(98, 3);
  border(102, 3);
  fill(106, 8);
  border(118, 5);
  border(126, 6);
  border(130, 7);
  fill(134, 8);
  fill(138, 8);
  border(146, 7);
  border(150, 8);
  both(158, 3, 3);
  border(162, 3);
  fill(166, 9);
  border(170, 5);
  fill(174, 10);
  border(178, 3);
  border(182, 7);
  return t;
}();

const AREA_ROW& sRow(UCHAR code) { return k_asArea[plu_GetIndex(code)]; }

// Passes beyond the descriptor's room are dropped: the first ones stay.
void vAddFill(PL_AREA_DESCR* d, GL_COLOUR colour, UCHAR type, UCHAR index) {
  if (d->fillCount < PL_AREA_PASSES) d->fill[d->fillCount++] = {colour, type, index};
}
void vAddBorder(PL_AREA_DESCR* d, GL_COLOUR colour, UCHAR dash, UCHAR width) {
  if (d->borderCount < PL_AREA_PASSES) d->border[d->borderCount++] = {colour, dash, width, 0};
}
void vSymbol(PL_AREA_DESCR* d, UCHAR symbol, GL_COLOUR colour = 13) { vAddFill(d, colour, SYMBOLS, symbol); }

ERRORCODE eRead(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, ATTRIBUTEINFO2* a) {
  return ch2_GetSpecificAttribute(map, feat, a, ch2_GetAttributeCodeFromAcronym(acronym));
}

// Reads an enumerated or list attribute; *n values (0 when absent) into
// *values. Only an error is returned as such.
ERRORCODE eValues(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, ATTRIBUTEINFO2* a,
                  const UCHAR** values, SINT* n) {
  *n = 0;
  const ERRORCODE e = eRead(map, feat, acronym, a);
  if (bIsError(e)) return e;
  if (e != NV_OK) return NV_OK;
  if (a->ucAttributeType == CH2_ATTR_ENUM) {
    *values = &a->uAttributeValue.ucEnum;
    *n = 1;
  } else if (a->ucAttributeType == CH2_ATTR_LIST) {
    *values = a->uAttributeValue.sList.ucAttributeListValue;
    *n = a->uAttributeValue.sList.iNoInList;
    if (*n > CH2_ATTRIBUTE_TEXT) *n = CH2_ATTRIBUTE_TEXT;
    if (*n < 0) *n = 0;
  }
  return NV_OK;
}

ERRORCODE eFirstValue(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, SINT* value) {
  ATTRIBUTEINFO2 a{};
  const UCHAR* v = nullptr;
  SINT n = 0;
  const ERRORCODE e = eValues(map, feat, acronym, &a, &v, &n);
  *value = n > 0 ? v[0] : -1;
  return e;
}

// One value, or the unordered pair {p, q}.
bool bPair(const UCHAR* v, SINT n, UCHAR p, UCHAR q) {
  return n == 2 && ((v[0] == p && v[1] == q) || (v[0] == q && v[1] == p));
}

// The symbol lists: each matching value among the first ones examined
// appends its fill.
struct SYMBOL_RULE {
  UCHAR value;
  UCHAR symbol;
  GL_COLOUR colour;
};
constexpr SYMBOL_RULE k_asRestrn[] = {{1, 3, 13}, {3, 6, 13}, {7, 5, 9}, {11, 4, 13}};
constexpr SYMBOL_RULE k_asCatrea[] = {{4, 9, 13}, {5, 9, 13},  {6, 9, 13}, {7, 9, 13},
                                      {22, 9, 13}, {23, 9, 13}, {14, 8, 13}, {9, 7, 13}};
constexpr SYMBOL_RULE k_asCatach[] = {{1, 0, 13}, {4, 7, 13}, {5, 1, 13}, {6, 2, 13}};
constexpr SYMBOL_RULE k_asCatmpa[] = {{3, 11, 13}, {4, 7, 13}, {5, 8, 13}};

template <size_t N>
ERRORCODE eSymbols(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, const SYMBOL_RULE (&rules)[N],
                   PL_AREA_DESCR* d) {
  ATTRIBUTEINFO2 a{};
  const UCHAR* v = nullptr;
  SINT n = 0;
  const ERRORCODE e = eValues(map, feat, acronym, &a, &v, &n);
  if (bIsError(e)) return e;
  for (SINT i = 0; i < n && i < LIST_VALUES_EXAMINED; ++i)
    for (const SYMBOL_RULE& r : rules)
      if (r.value == v[i]) vSymbol(d, r.symbol, r.colour);
  return NV_OK;
}

void vNoBorder(PL_AREA_DESCR* d) { d->borderCount = 0; }
void vOnlyFill(PL_AREA_DESCR* d, GL_COLOUR colour, UCHAR type, UCHAR index) {
  d->fillCount = 0;
  vAddFill(d, colour, type, index);
}

ERRORCODE eLandRegion(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, PL_AREA_DESCR* d) {
  ATTRIBUTEINFO2 a{};
  const UCHAR* v = nullptr;
  SINT n = 0;
  ERRORCODE e = eValues(map, feat, "CATLND", &a, &v, &n);
  if (bIsError(e) || n == 0) return e;
  const SINT c = n == 1 ? v[0] : bPair(v, n, 2, 12) ? 2 : -1;
  auto set = [&](std::initializer_list<FILL_ROW> fills) {
    vNoBorder(d);
    d->fillCount = 0;
    for (const FILL_ROW& f : fills) vAddFill(d, f.colour, f.type, f.index);
  };
  switch (c) {
    case 2:
    case 12:
      set({{PL_DIRECT(0x07FF), HATCH, SOLID}, {PL_DIRECT(0x8430), SYMBOLS, 13}, {PL_DIRECT(0x001F), SYMBOLS, 14}});
      break;
    case 8:
      set({{PL_DIRECT(0x07FF), HATCH, SOLID},
           {PL_DIRECT(0x8400), SYMBOLS, 15},
           {PL_DIRECT(0x8410), SYMBOLS, 16},
           {PL_DIRECT(0x001F), SYMBOLS, 17}});
      break;
    case 9: {
      SINT veg = -1;
      e = eFirstValue(map, feat, "CATVEG", &veg);
      if (bIsError(e)) return e;
      if (veg == 74)
        set({{PL_DIRECT(0xD7EE), HATCH, SOLID},
             {PL_DIRECT(0x0C66), SYMBOLS, 21},
             {PL_DIRECT(0xEFE6), SYMBOLS, 22},
             {PL_DIRECT(0x8400), SYMBOLS, 23}});
      else if (veg == 75)
        set({{PL_DIRECT(0xEFB8), HATCH, SOLID}, {PL_DIRECT(0x8198), SYMBOLS, 24}, {PL_DIRECT(0xAD02), SYMBOLS, 25}});
      break;
    }
    case 11:
      d->fillCount = 0;
      d->borderCount = 0;
      vAddBorder(d, PL_DIRECT(0x2380), 0, 5);
      break;
    case 18:
      set({{PL_DIRECT(0xC618), HATCH, SOLID}, {0, SYMBOLS, 19}, {15, SYMBOLS, 20}});
      break;
    case 20:
      set({{PL_DIRECT(0xDEE0), HATCH, SOLID}, {PL_DIRECT(0x8400), SYMBOLS, 18}});
      break;
    case 21:
      set({{15, HATCH, SOLID}, {PL_DIRECT(0xCE79), PATTERN104, 2}});
      break;
    default:
      break;
  }
  return NV_OK;
}

ERRORCODE eVegetation(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, PL_AREA_DESCR* d) {
  ATTRIBUTEINFO2 a{};
  const UCHAR* v = nullptr;
  SINT n = 0;
  const ERRORCODE e = eValues(map, feat, "CATVEG", &a, &v, &n);
  if (bIsError(e) || n == 0) return e;
  const SINT c = n == 1               ? v[0]
                 : bPair(v, n, 1, 2)  ? 1
                 : bPair(v, n, 4, 20) ? 4
                 : bPair(v, n, 5, 15) ? 5
                 : bPair(v, n, 7, 21) ? 7
                                      : -1;
  auto set = [&](std::initializer_list<FILL_ROW> fills) {
    d->fillCount = 0;
    for (const FILL_ROW& f : fills) vAddFill(d, f.colour, f.type, f.index);
  };
  switch (c) {
    case 1:
    case 2:
      set({{PL_DIRECT(0xA7EE), HATCH, SOLID}});
      break;
    case 4:
    case 6:
    case 20:
      set({{PL_DIRECT(0xD7EE), HATCH, SOLID}, {PL_DIRECT(0x4E80), SYMBOLS, 26}, {PL_DIRECT(0x8400), SYMBOLS, 27}});
      break;
    case 5:
    case 14:
    case 15:
      set({{PL_DIRECT(0x65C0), HATCH, SOLID}, {PL_DIRECT(0x0400), SYMBOLS, 28}, {PL_DIRECT(0x8400), SYMBOLS, 29}});
      break;
    case 7:
    case 21:
      set({{15, HATCH, SOLID}, {PL_DIRECT(0x6DC8), PATTERN104, 0}});
      break;
    case 10:
      set({{PL_DIRECT(0xEF70), HATCH, SOLID}, {PL_DIRECT(0x7C10), SYMBOLS, 30}, {PL_DIRECT(0xEC70), SYMBOLS, 31}});
      break;
    case 11:
      set({{PL_DIRECT(0x07FF), HATCH, SOLID}, {PL_DIRECT(0x8400), SYMBOLS, 32}, {PL_DIRECT(0x001F), SYMBOLS, 33}});
      break;
    case 12:
      set({{PL_DIRECT(0x2380), HATCH, SOLID}});
      break;
    default:
      break;
  }
  return NV_OK;
}

ERRORCODE eSeabed(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, PL_AREA_DESCR* d) {
  SINT value = -1;
  const ERRORCODE e = eFirstValue(map, feat, "NATSUR", &value);
  if (bIsError(e)) return e;
  const bool creek = pl_AreCreekBedsOn() != FALSE;
  const bool nature = pl_IsNatureOfSeabedOn() != FALSE;
  auto fills = [&](GL_COLOUR a, GL_COLOUR b, GL_COLOUR c) {
    vNoBorder(d);
    d->fillCount = 0;
    vAddFill(d, a, HATCH, 9);
    vAddFill(d, b, HATCH, 10);
    vAddFill(d, c, HATCH, 11);
  };
  auto nothing = [&] {
    vNoBorder(d);
    d->fillCount = 0;
  };
  const bool creekValue = value == 6 || value == 98;
  if (!nature) {
    if (creek && creekValue)
      fills(11, 9, 15);
    else
      nothing();
  } else if (value == 1) {
    fills(11, 10, 15);
  } else if (value == 4) {
    fills(11, 11, 15);
  } else if (value == 9) {
    fills(11, PL_DIRECT(0x8400), 15);
  } else if (creekValue) {
    if (creek)
      fills(11, 9, 15);
    else
      nothing();
  }  // any other value keeps the layer's dotted border alone
  return NV_OK;
}

bool bTextIs(const ATTRIBUTEINFO2& a, const char* text) {
  if (a.ucAttributeType != CH2_ATTR_STRING) return false;
  const size_t n = std::strlen(text);
  return static_cast<size_t>(a.uAttributeValue.sString.iNoOfCharsInString) == n &&
         std::memcmp(a.uAttributeValue.sString.cString, text, n) == 0;
}

ERRORCODE eObstruction(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, PL_AREA_DESCR* d) {
  SINT cat = -1;
  ERRORCODE e = eFirstValue(map, feat, "CATOBS", &cat);
  if (bIsError(e) || cat != 6) return e;
  ATTRIBUTEINFO2 a{};
  e = eRead(map, feat, "INFORM", &a);
  if (bIsError(e) || e != NV_OK) return bIsError(e) ? e : NV_OK;
  UCHAR pattern = 0;
  if (bTextIs(a, "SUBMERGED TIMBER") || bTextIs(a, "submerged timber"))
    pattern = 2;
  else if (bTextIs(a, "FLOODED TIMBER") || bTextIs(a, "flooded timber"))
    pattern = 1;
  else
    return NV_OK;
  d->borderCount = 0;
  vAddBorder(d, BLACK, 2, 1);
  vOnlyFill(d, BLACK, PATTERN64, pattern);
  return NV_OK;
}

// Depth areas against the safety depth: drying, shallower than safe, or
// the layer's default (deep water, which is never painted).
ERRORCODE eSafetyColouring(const PL_AREA_CONTEXT* ctx, PL_AREA_DESCR* d) {
  const PLT_CONSTDBASE* db = ctx->constDbase;
  const SLONG upper = ctx->slLimitUpper;
  const SLONG lower = ctx->slLimitLower;
  const bool upperUnbounded = upper >= PL_DEPTH_UNBOUNDED;
  GL_COLOUR colour = DEEP_WATER;
  bool chosen = false;
  if (upper <= 0) {
    colour = 2;
    chosen = true;
  } else if (db->ucSafetyContour != 0) {
    SINT safety = db->ucSafetyContour;
    const ERRORCODE e = pl_ConvertDepthValue(&safety, ctx->ucUnitOfMeasure, db->DepthUnit);
    if (bIsError(e)) return e;
    const S64 s = S64{safety} * 10;
    if (lower >= PL_DEPTH_UNBOUNDED) {
      colour = 6;
      chosen = true;
    } else if (lower < s) {
      colour = (upperUnbounded || lower == 0 || upper < s) ? 6 : 14;
      chosen = true;
    }
  }
  if (d->fillCount == 0) return NV_OK;
  if (chosen) {
    d->fill[0].colour = colour;
  } else if (d->fill[0].colour == DEEP_WATER) {
    // Deep water: the background shows by day; at night it is painted black.
    if (db->DispMode == PL_DISPMODE_NIGHT)
      d->fill[0].colour = BLACK;
    else
      d->fillCount = 0;
  }
  return NV_OK;
}

ERRORCODE eApplyRule(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const PL_AREA_CONTEXT* ctx, PL_AREA_DESCR* d) {
  const UCHAR t = feat->sFeatureRecordInfo.ucS57Type;
  const auto is = [t](const char* acronym) { return t == ch2_GetS57TypeFromAcronym(acronym); };
  const bool night = ctx->constDbase->DispMode == PL_DISPMODE_NIGHT;
  ERRORCODE e = NV_OK;
  SINT v = -1;
  switch (ctx->layerCode) {
    case 10:
      if (!is("ADMARE")) break;
      e = eFirstValue(map, feat, "JRSDTN", &v);
      if (!bIsError(e) && v == 2) {
        d->borderCount = 0;
        d->fillCount = 0;
        vAddBorder(d, BLACK, PL_DASH_CROSS, 1);
      }
      break;
    case 14:
      if (is("SPLARE")) {
        vOnlyFill(d, 13, SYMBOLS, 10);
        e = eSymbols(map, feat, "RESTRN", k_asRestrn, d);
      } else {
        e = eSymbols(map, feat, "RESTRN", k_asRestrn, d);
        if (!bIsError(e)) e = eSymbols(map, feat, "CATACH", k_asCatach, d);
      }
      break;
    case 34:
      if (is("BRIDGE")) {
        d->borderCount = 0;
        vAddBorder(d, BLACK, 0, 1);
        vOnlyFill(d, plt_GetAreaLayerColor(62), HATCH, SOLID);
      } else if (is("BUAARE")) {
        e = eFirstValue(map, feat, "CATBUA", &v);
        if (!bIsError(e) && v == 11) {
          vNoBorder(d);
          vOnlyFill(d, 10, HATCH, SOLID);
        }
      }
      break;
    case DEPTH_LAYER:
      if (t == PL_S57_DRGARE) vAddBorder(d, BLACK, 4, 1);
      e = eSafetyColouring(ctx, d);
      break;
    case 50:
      if (!is("FSHFAC")) break;
      e = eFirstValue(map, feat, "CATFIF", &v);
      if (!bIsError(e) && v == 2) {
        d->borderCount = 0;
        vAddBorder(d, BLACK, 4, 1);
        vOnlyFill(d, BLACK, PATTERN64, 0);
      }
      break;
    case 58:
    case 174:
      if (ctx->layerCode == 58 ? is("LAKARE") : is("RIVERS")) {
        e = eFirstValue(map, feat, "STATUS", &v);
        if (!bIsError(e) && v == 5) {
          vNoBorder(d);
          vOnlyFill(d, PL_DIRECT(0x001F), HATCH, SOLID);
          vSymbol(d, 12, 15);
        }
      } else if (ctx->layerCode == 174 && is("RAPIDS")) {
        vNoBorder(d);
        vOnlyFill(d, PL_DIRECT(0x001F), HATCH, SOLID);
        vSymbol(d, 12, 0);
      } else if (ctx->layerCode == 174 && is("DAMCON")) {
        d->borderCount = 0;
        vAddBorder(d, BLACK, 0, 1);
        vOnlyFill(d, 8, HATCH, SOLID);
      }
      break;
    case 62:
      if (is("LNDRGN")) e = eLandRegion(map, feat, d);
      break;
    case 82:
      d->fillCount = 0;
      e = eSymbols(map, feat, "RESTRN", k_asRestrn, d);
      if (!bIsError(e)) e = eSymbols(map, feat, "CATMPA", k_asCatmpa, d);
      break;
    case 86:
      if (is("SBDARE") && ctx->constDbase->PortogueseSeabedAreaOn != PL_TOGGLE_OFF) e = eSeabed(map, feat, d);
      break;
    case 94:
      if (t == PL_S57_OBSTRN) e = eObstruction(map, feat, d);
      break;
    case 106:
      if (t == PL_S57_PONTON && d->fillCount > 0) d->fill[0].colour = plt_GetAreaLayerColor(62);
      break;
    case 118:
      if (!is("RESARE")) break;
      e = eSymbols(map, feat, "RESTRN", k_asRestrn, d);
      if (!bIsError(e)) e = eSymbols(map, feat, "CATREA", k_asCatrea, d);
      break;
    case 150:
      if (is("TSEZNE")) {
        vNoBorder(d);
        vOnlyFill(d, 13, HATCH, 5);
      }
      break;
    case 158:
      if (d->fillCount > 0 && d->fill[0].colour == DEEP_WATER) {
        if (night)
          d->fill[0].colour = BLACK;
        else
          d->fillCount = 0;
      }
      break;
    case 162:
      if (!is("ICEARE")) break;
      e = eFirstValue(map, feat, "CATICE", &v);
      if (!bIsError(e) && v == 5) {
        vNoBorder(d);
        vOnlyFill(d, 15, HATCH, SOLID);
        vAddFill(d, PL_DIRECT(0x155F), PATTERN104, 1);
      }
      break;
    case 166:
      if (is("VEGATN")) e = eVegetation(map, feat, d);
      break;
    default:
      break;
  }
  return e;
}

// The feature filter of a layer: the zoom filter too once over-zoomed.
SINT nFilter(const MAPCONTEXT2* map) {
  return map->sMapZoom.iScaling < map->sMapHeader.sEnvLim.iMaxOvz ? CH2_FILTER_VIEW
                                                                   : CH2_FILTER_VIEW | CH2_FILTER_ZOOM;
}

// The checkpoint as the fill's cancel callback: the window's callback of the
// layer being drawn (this thread's).
thread_local PL_CHECKPOINT_CALLBACK t_pCheckpoint = nullptr;
BOOLEAN bCancel() { return (t_pCheckpoint != nullptr && t_pCheckpoint() != FALSE) ? TRUE : FALSE; }

struct DRAW_STATE {
  PLTK_WINDOWINFO* wi;
  const PLT_CONSTDBASE* db;
  MAPCONTEXT2* map;
  LAYERCONTEXT2* layer;
  U32 vectors;
};

bool bAsk(const DRAW_STATE& s) { return s.wi->pCheckpointFunction != nullptr && s.wi->pCheckpointFunction() != FALSE; }

// Counts a vector; every 64th asks the checkpoint.
bool bVectorStop(DRAW_STATE& s) { return ++s.vectors % VECTORS_PER_CHECKPOINT == 0 && bAsk(s); }

ERRORCODE eRotate(const DRAW_STATE& s, MAPDATA2* v) {
  return plr_RotateVectorialData(s.wi, s.db->pRotateInfo, reinterpret_cast<SLONG*>(v->iBuf), v->iCount / 2, 1);
}

ERRORCODE eFillPolygon(DRAW_STATE& s, FEATURECONTEXT2* feat, const PL_AREA_DESCR& d) {
  GL_POLYFILL* pf = s.db->pPolyFillDescr;
  GR_CONTEXT* gc = plur_GetChartAreaGC(s.wi);
  ERRORCODE e = gr_PolyFillStart(pf, nullptr, 1);
  if (bIsError(e)) return e;
  VECTORCONTEXT2 vc{};
  MAPDATA2 v{};
  for (;;) {
    e = ch2_GetVector(s.map, s.layer, feat, &vc, &v);
    if (bIsError(e)) return e;
    if (bVectorStop(s)) return PL_STOPPED;
    if (v.iCount >= 4) {
      const ERRORCODE r = eRotate(s, &v);
      if (bIsError(r)) return r;
      const ERRORCODE c = U_POLY_eClipSegment(pf, v.iBuf, v.iCount / 2);
      if (bIsError(c)) return c;
    }
    if (e == NV_OK && s.layer->usCurrentState == LAYERSTATE_ENDOF_RECORD2) break;
    if (e != NV_OK && e != CH2_WARN_BUFFER_FULL && e != CH2_WARN_MORE_BLOCKS) break;
  }
  e = gr_PolyFillProcess(pf, bCancel);
  if (e == GL_WARN_NOTHING_TO_FILL) return NV_OK;
  if (e == GL_ERR_CANCELLED) return PL_STOPPED;
  if (bIsError(e)) return e;
  for (SINT i = 0; i < d.fillCount; ++i) {
    const PL_FILL_PASS& f = d.fill[i];
    e = plu_PrepareWLForDrawing(gc, 0, 1, f.colour, f.patternType, f.patternIndex);
    if (bIsError(e)) return e;
    e = gr_PolyFillDraw(pf, gc, static_cast<SINT>(f.colour), bCancel);
    (void)plu_ResetWL(gc);
    if (e == GL_ERR_CANCELLED) return PL_STOPPED;
    if (bIsError(e)) return e;
  }
  if (d.fillCount > 0) (void)gr_PolyFillAddToInverseMask(pf);
  return NV_OK;
}

ERRORCODE eStrokeBorders(DRAW_STATE& s, FEATURECONTEXT2* feat, const PL_AREA_DESCR& d) {
  GR_CONTEXT* gc = plur_GetChartAreaGC(s.wi);
  VECTORCONTEXT2 vc{};
  MAPDATA2 v{};
  SLONG buffer[1 + CH2_VECTOR_VALUES];
  for (;;) {
    const ERRORCODE e = ch2_GetVector(s.map, s.layer, feat, &vc, &v);
    if (bIsError(e)) return e;
    if (bVectorStop(s)) return PL_STOPPED;
    if (v.iCount >= 2) {
      const ERRORCODE r = eRotate(s, &v);
      if (bIsError(r)) return r;
      if (vc.bIsHiddenLine == FALSE) {
        buffer[0] = v.iCount;
        for (SINT i = 0; i < v.iCount; ++i) buffer[1 + i] = v.iBuf[i];
        for (SINT p = 0; p < d.borderCount; ++p) {
          ERRORCODE l = plr_PrepareWLForDrawingLines(gc, &d.border[p]);
          if (!bIsError(l)) l = plur_DrawLineBuffer(gc, buffer);
          (void)plu_ResetWL(gc);
          if (bIsError(l)) return l;
        }
      }
    }
    if (e == NV_OK && s.layer->usCurrentState == LAYERSTATE_ENDOF_RECORD2) break;
    if (e != NV_OK && e != CH2_WARN_BUFFER_FULL && e != CH2_WARN_MORE_BLOCKS) break;
  }
  return NV_OK;
}

}  // namespace

GL_COLOUR plt_GetAreaLayerColor(UCHAR layerCode) {
  const AREA_ROW& r = sRow(layerCode);
  return r.fill == NO_ROW ? DEEP_WATER : k_asFills[r.fill].colour;
}

ERRORCODE plr_PrepareWLForDrawingLines(GR_CONTEXT* gc, const PL_BORDER_PASS* pass) {
  return plu_PrepareWLForDrawing(gc, pass->mode, pass->width, pass->colour, 0, pass->dash);
}

ERRORCODE pl_ProcessAreaData(const MAPCONTEXT2* mapContext, FEATURECONTEXT2* feature,
                             const PL_AREA_CONTEXT* areaContext, PL_AREA_DESCR* descriptor) {
  PL_AREA_DESCR& d = *descriptor;
  d.borderCount = 0;
  d.fillCount = 0;
  const AREA_ROW& row = sRow(areaContext->layerCode);
  d.kind = static_cast<PL_AREA_KIND>(row.kind);
  if (row.border != NO_ROW) {
    const BORDER_ROW& b = k_asBorders[row.border];
    vAddBorder(&d, b.colour, b.dash, b.width);
  }
  if (row.fill != NO_ROW) {
    const FILL_ROW& f = k_asFills[row.fill];
    vAddFill(&d, f.colour, f.type, f.index);
  }
  const ERRORCODE e = eApplyRule(mapContext, feature, areaContext, &d);
  if (bIsError(e)) return e;
  const bool night = areaContext->constDbase->DispMode == PL_DISPMODE_NIGHT;
  if (d.borderCount > 0) {
    d.kind = d.fillCount > 0 ? PL_AREA_FILL_AND_BORDER : PL_AREA_BORDER;
    if (night && d.border[0].colour == BLACK) d.border[0].colour = WHITE;
  } else {
    d.kind = d.fillCount > 0 ? PL_AREA_FILL : PL_AREA_NOTHING;
  }
  return NV_OK;
}

ERRORCODE pltr_DrawAreaLayer(PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase, MAPCONTEXT2* mapContext,
                             LAYERCONTEXT2* layerContext, BOOL* drgAreaFound) {
  *drgAreaFound = FALSE;
  const UCHAR code = layerContext->sLayerInformation.ucLayerCode;
  if (sRow(code).kind == PL_AREA_NOTHING) return NV_OK;
  const SINT filter = nFilter(mapContext);
  PL_AREA_CONTEXT ctx{code, 0, 0, CH2_UNIT_NONE, constDbase};
  if (code == DEPTH_LAYER) {
    ctx.slLimitLower = layerContext->sLayerInformation.slLimitLower;
    ctx.slLimitUpper = layerContext->sLayerInformation.slLimitUpper;
    ctx.ucUnitOfMeasure = layerContext->ucUnitOfMeasure;
  }
  t_pCheckpoint = windowInfo->pCheckpointFunction;
  DRAW_STATE s{windowInfo, constDbase, mapContext, layerContext, 0};
  FEATURECONTEXT2 feat{};
  for (;;) {
    ERRORCODE e = ch2_GetFeature(mapContext, layerContext, &feat, filter);
    if (e == CH2_WARN_NO_MORE_FEATURES) return NV_OK;
    if (e != NV_OK) return e;
    if (constDbase->ChartDetail != PL_DETAILED) {
      SINT show = 1;
      e = pl_ProcessUserChartDetail(mapContext, &feat, code, constDbase->ChartDetail, windowInfo, &show);
      if (bIsError(e)) return e;
      if (show == 0) continue;
    }
    PL_AREA_DESCR d{};
    e = pl_ProcessAreaData(mapContext, &feat, &ctx, &d);
    if (bIsError(e)) return e;
    if (d.kind == PL_AREA_NOTHING) continue;
    if (feat.sFeatureRecordInfo.ucS57Type == PL_S57_DRGARE) {
      *drgAreaFound = TRUE;
      d.borderCount = 0;
      if (d.fillCount == 0) continue;
      d.kind = PL_AREA_FILL;
    }
    if (d.kind == PL_AREA_FILL_AND_BORDER || d.kind == PL_AREA_FILL) {
      e = eFillPolygon(s, &feat, d);
      if (e != NV_OK) return e;
    }
    if (d.kind == PL_AREA_FILL_AND_BORDER || d.kind == PL_AREA_BORDER) {
      if (d.kind == PL_AREA_FILL_AND_BORDER) layerContext->usCurrentState = LAYERSTATE_RETRIVED_FEATURE2;
      e = eStrokeBorders(s, &feat, d);
      if (e != NV_OK) return e;
    }
    if (bAsk(s)) return PL_STOPPED;
  }
}

ERRORCODE pltr_DrawDrgArea(PLTK_WINDOWINFO* windowInfo, MAPCONTEXT2* mapContext, const PLT_CONSTDBASE* constDbase,
                           SINT layerNumber, BOOL* noLayer) {
  LAYERCONTEXT2 layer{};
  ERRORCODE e = ch2_GetLayer(mapContext, &layer, layerNumber == 1 ? 1 : 0);
  if (bIsError(e)) return e;
  if (e != NV_OK) {
    *noLayer = TRUE;
    return CH2_WARN_NO_MORE_LAYERS;
  }
  const UCHAR code = layer.sLayerInformation.ucLayerCode;
  if (ch2_GetLayerTypeFromLayerCode(code) != 2) return NV_OK;
  const PL_AREA_CONTEXT ctx{code, layer.sLayerInformation.slLimitLower, layer.sLayerInformation.slLimitUpper,
                            layer.ucUnitOfMeasure, constDbase};
  t_pCheckpoint = windowInfo->pCheckpointFunction;
  DRAW_STATE s{windowInfo, constDbase, mapContext, &layer, 0};
  FEATURECONTEXT2 feat{};
  for (;;) {
    e = ch2_GetFeature(mapContext, &layer, &feat, nFilter(mapContext));
    if (e != NV_OK) return e;  // the end of the features among them
    if (feat.sFeatureRecordInfo.ucS57Type != PL_S57_DRGARE) continue;
    PL_AREA_DESCR d{};
    e = pl_ProcessAreaData(mapContext, &feat, &ctx, &d);
    if (bIsError(e)) return e;
    e = eStrokeBorders(s, &feat, d);
    if (e != NV_OK) return e;
  }
}
