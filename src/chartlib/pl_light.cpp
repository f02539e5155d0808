// Lights and navaids of the navaids point layer.
#include "chartlib/pl_light.h"

#include <cmath>

#include "chartlib/ch2_attr.h"
#include "chartlib/ctk2rang.h"
#include "chartlib/gf_line.h"
#include "chartlib/gf_pattern.h"
#include "chartlib/pl_fattr.h"
#include "chartlib/pl_util.h"
#include "g_chart_icons.h"

namespace {

constexpr double DEG = 0.017453292522222223;
constexpr double IN_RANGE = 0.5;       // at most: the large icons
constexpr double INFO_RANGE = 1.5;     // the object-information view's range
constexpr double STRONG_LIGHT_NM = 15.0;

// S-57 colours.
enum : U32 { WHITE_C = 1, BLACK_C = 2, RED_C = 3, GREEN_C = 4, YELLOW_C = 6, GREY_C = 7, BROWN_C = 8, ORANGE_C = 11 };

// The object classes the rules name, looked up once.
struct CLASSES {
  UCHAR lights, daymar, fogsig, litflt, litves, radlne, radrfl, radsta, rdosta, retrfl, rtpbcn, topmar;
  UCHAR bcncar, bcnisd, bcnlat, bcnsaw, bcnspp, boycar, boyinb, boyisd, boylat, boysaw, boyspp;
};
UCHAR t(const char* acronym) {
  const SINT v = ch2_GetS57TypeFromAcronym(acronym);
  return v < 0 ? 0 : static_cast<UCHAR>(v);
}
const CLASSES& sC() {
  static const CLASSES c{t("LIGHTS"), t("DAYMAR"), t("FOGSIG"), t("LITFLT"), t("LITVES"), t("RADLNE"),
                         t("RADRFL"), t("RADSTA"), t("RDOSTA"), t("RETRFL"), t("RTPBCN"), t("TOPMAR"),
                         t("BCNCAR"), t("BCNISD"), t("BCNLAT"), t("BCNSAW"), t("BCNSPP"), t("BOYCAR"),
                         t("BOYINB"), t("BOYISD"), t("BOYLAT"), t("BOYSAW"), t("BOYSPP")};
  return c;
}

struct ICON {
  UCHAR table;
  UCHAR icon;
};
constexpr ICON NONE{PL_NO_ICON, PL_NO_ICON};

// ---- colour patterns ----
struct COLOURS {
  const U32* c;
  SINT n;
  [[nodiscard]] bool single(U32 v) const { return n == 1 && c[0] == v; }
  [[nodiscard]] bool two(U32 a, U32 b) const { return n == 2 && c[0] == a && c[1] == b; }
  [[nodiscard]] bool three(U32 a, U32 b, U32 d) const { return n == 3 && c[0] == a && c[1] == b && c[2] == d; }
  [[nodiscard]] bool firstTwo(U32 a, U32 b) const { return n >= 2 && c[0] == a && c[1] == b; }
  [[nodiscard]] bool red() const { return single(RED_C); }
  [[nodiscard]] bool green() const { return single(GREEN_C); }
  [[nodiscard]] bool yellow() const { return single(YELLOW_C); }
  [[nodiscard]] bool black() const { return single(BLACK_C); }
  [[nodiscard]] bool grey() const { return single(GREY_C); }
  [[nodiscard]] bool brown() const { return single(BROWN_C) || single(ORANGE_C); }
  [[nodiscard]] bool rg() const { return two(RED_C, GREEN_C); }
  [[nodiscard]] bool gr() const { return two(GREEN_C, RED_C); }
  [[nodiscard]] bool rgr() const { return three(RED_C, GREEN_C, RED_C); }
  [[nodiscard]] bool grg() const { return three(GREEN_C, RED_C, GREEN_C); }
  [[nodiscard]] bool north() const { return two(BLACK_C, YELLOW_C); }
  [[nodiscard]] bool south() const { return two(YELLOW_C, BLACK_C); }
  [[nodiscard]] bool east() const { return three(BLACK_C, YELLOW_C, BLACK_C); }
  [[nodiscard]] bool west() const { return three(YELLOW_C, BLACK_C, YELLOW_C); }
  [[nodiscard]] bool isd() const { return three(BLACK_C, RED_C, BLACK_C); }
  [[nodiscard]] bool saw() const { return firstTwo(WHITE_C, RED_C) || firstTwo(RED_C, WHITE_C); }
};

COLOURS sColours(const NAVAID_DATA* n) {
  SINT k = n->iNoInList;
  if (k < 0) k = 0;
  if (k > PL_COLOURS) k = PL_COLOURS;
  return COLOURS{n->ulColour, k};
}

// The view range decides between the large icons (in) and the small ones.
bool bRange(const MAPCONTEXT2* map, double* range) { return !PL_bIsError(ctk2r_GetViewRange(map, range)); }

U32 u32Pack(ICON i, PL_PIVOT* pivot) {
  if (pivot != nullptr) *pivot = plu_GetIconPivot(i.table, i.icon);
  return PL_u32PackHead(i.table, i.icon);
}

ICON sInOut(bool in, UCHAR tableIn, UCHAR iconIn, UCHAR tableOut, UCHAR iconOut) {
  return in ? ICON{tableIn, iconIn} : ICON{tableOut, iconOut};
}

// ---- buoys and beacons ----
// Small-navaid blocks of 17 slots per buoy shape, and the six-slot blocks.
constexpr UCHAR CONICAL = 56, CAN = 33, PILLAR = 73, SPHERICAL = 90, SPAR = 107;
constexpr UCHAR BARREL_SPP = 20, BARREL_INB = 26, CAN_INB = 49, SUPER_SPP = 124, SUPER_INB = 130;
enum : UCHAR { S_RED = 1, S_GREEN, S_YELLOW, S_BLACK, S_BROWN, S_GREY, S_RGR, S_GRG, S_N, S_S, S_E, S_W, S_ISD, S_SAW, S_RG, S_GR };
constexpr SINT NO_SLOT = -1;

UCHAR ucShapeBlock(U32 shape) {
  switch (shape) {
    case 1:
      return CONICAL;
    case 2:
      return CAN;
    case 3:
      return SPHERICAL;
    case 4:
      return PILLAR;
    case 5:
      return SPAR;
    default:
      return 0;
  }
}

SINT nSingleSlot(const COLOURS& c) {
  return c.red() ? S_RED : c.green() ? S_GREEN : c.yellow() ? S_YELLOW : c.black() ? S_BLACK
         : c.brown() ? S_BROWN : c.grey() ? S_GREY : NO_SLOT;
}

bool bCommonShape(U32 shape) { return shape == 1 || shape == 2 || shape == 3 || shape == 5; }

// The small-navaid index of an international buoy.
UCHAR ucIntBuoy(UCHAR cls, const NAVAID_DATA* n) {
  const CLASSES& k = sC();
  const COLOURS c = sColours(n);
  const U32 shape = n->ulBoyshp;
  if (cls == k.boylat) {
    const UCHAR b = ucShapeBlock(shape) != 0 ? ucShapeBlock(shape) : CONICAL;
    const SINT s = c.red() ? S_RED : c.green() ? S_GREEN : c.rgr() ? S_RGR : c.grg() ? S_GRG : c.rg() ? S_RG
                   : c.gr() ? S_GR : NO_SLOT;
    return s == NO_SLOT ? CONICAL : static_cast<UCHAR>(b + s);
  }
  if (cls == k.boyspp) {
    const SINT s = nSingleSlot(c);
    if (s == NO_SLOT) return SPAR;
    const UCHAR b = shape == 6 ? BARREL_SPP : shape == 7 ? SUPER_SPP : ucShapeBlock(shape) != 0 ? ucShapeBlock(shape) : SPAR;
    return static_cast<UCHAR>(b + s);
  }
  if (cls == k.boyinb) {
    const SINT s = nSingleSlot(c);
    if (s == NO_SLOT) return 134;
    const UCHAR b = shape == 6 ? BARREL_INB : shape == 2 ? CAN_INB : SUPER_INB;
    return static_cast<UCHAR>(b + s);
  }
  if (cls == k.boyisd) return c.isd() && bCommonShape(shape) ? static_cast<UCHAR>(ucShapeBlock(shape) + S_ISD) : 86;
  if (cls == k.boysaw) return c.saw() && bCommonShape(shape) ? static_cast<UCHAR>(ucShapeBlock(shape) + S_SAW) : 87;
  // BOYCAR: the pattern must agree with the category of the cardinal mark.
  const U32 cam = n->ulCatcam;
  const bool relaxed = (shape == 4 || shape == 5) && (cam == 1 || cam == 3);
  SINT s = NO_SLOT;
  U32 want = 0;
  if (c.north() || (relaxed && cam == 1 && c.firstTwo(BLACK_C, YELLOW_C))) {
    s = S_N;
    want = 1;
  } else if (c.south() || (relaxed && cam == 3 && c.firstTwo(YELLOW_C, BLACK_C))) {
    s = S_S;
    want = 3;
  } else if (c.east()) {
    s = S_E;
    want = 2;
  } else if (c.west()) {
    s = S_W;
    want = 4;
  }
  if (s == NO_SLOT) return PILLAR;
  if (cam == want && bCommonShape(shape)) return static_cast<UCHAR>(ucShapeBlock(shape) + s);
  return static_cast<UCHAR>(PILLAR + s);  // 82 N, 83 S, 84 E, 85 W
}

// Beacons: the same index in the navaid table in and the small table out.
// NO_SLOT: no icon. *anyRange set for the indexes drawn large at every range.
SINT nBeacon(UCHAR cls, const NAVAID_DATA* n, bool us, bool* anyRange) {
  const CLASSES& k = sC();
  const COLOURS c = sColours(n);
  *anyRange = false;
  if (cls == k.bcncar) {
    if (us) return 4;
    const bool relaxed = (n->ulBcnshp == 5 || n->ulBcnshp == 7);
    if (c.north() || (relaxed && n->ulCatcam == 1 && c.firstTwo(BLACK_C, YELLOW_C))) return 9;
    if (c.south() || (relaxed && n->ulCatcam == 3 && c.firstTwo(YELLOW_C, BLACK_C))) return 10;
    return c.east() ? 11 : c.west() ? 12 : 4;
  }
  if (cls == k.bcnisd) return us ? (c.isd() ? 13 : 4) : 13;
  if (cls == k.bcnsaw) return us ? (c.saw() ? 14 : 4) : 14;
  if (cls == k.bcnspp) return c.yellow() ? 3 : c.grey() ? 6 : c.brown() ? 5 : 4;
  // BCNLAT
  if (!us) return c.red() ? 1 : c.green() ? 2 : c.rg() ? 15 : c.gr() ? 16 : c.rgr() ? 7 : c.grg() ? 8 : 4;
  if (c.n == 0) return 4;  // no colour at all: the generic beacon
  if (c.red() || c.rg() || c.rgr()) {
    if (n->ulMarsys == 1 || n->ulMarsys == 2) *anyRange = true;
    return n->ulMarsys == 1 ? 19 : n->ulMarsys == 2 ? 21 : 1;
  }
  if (c.green() || c.gr() || c.grg()) {
    if (n->ulMarsys == 1 || n->ulMarsys == 2) *anyRange = true;
    return n->ulMarsys == 1 ? 22 : n->ulMarsys == 2 ? 20 : 2;
  }
  return NO_SLOT;
}

ICON sUsBuoy(UCHAR cls, const NAVAID_DATA* n, bool in) {
  const CLASSES& k = sC();
  const COLOURS c = sColours(n);
  if (cls == k.boycar) return sInOut(in, PL_TABLE_NAVAIDS, 81, PL_TABLE_SMALL_NAVAIDS, 77);
  UCHAR i = 141;
  if (cls == k.boyinb) {
    i = c.red() ? 142 : c.green() ? 143 : 141;
  } else if (cls == k.boyisd) {
    i = 147;
  } else if (cls == k.boylat) {
    i = c.red() ? 142 : c.green() ? 143 : c.rg() ? 149 : c.gr() ? 150 : c.rgr() ? 145 : c.grg() ? 146 : 141;
  } else if (cls == k.boysaw) {
    i = 148;
  } else if (cls == k.boyspp) {
    i = c.yellow() ? 144 : c.firstTwo(RED_C, GREEN_C) ? 149 : 141;
  }
  return ICON{PL_TABLE_NAVAIDS, i};
}

ICON sTopmark(const NAVAID_DATA* n, bool in, bool us) {
  const COLOURS c = sColours(n);
  struct ROW {
    U32 shape;
    UCHAR in, out;
    UCHAR redIn, redOut, greenIn, greenOut;  // 0: the plain icon
  };
  constexpr ROW rows[] = {
      {1, 163, 140, 176, 153, 177, 154}, {2, 164, 141, 0, 0, 0, 0},   {3, 169, 146, 178, 155, 0, 0},
      {4, 170, 147, 0, 0, 0, 0},         {5, 171, 148, 174, 151, 175, 152}, {6, 172, 149, 0, 0, 0, 0},
      {7, 173, 150, 0, 0, 0, 0},         {10, 168, 145, 0, 0, 0, 0},  {11, 167, 144, 0, 0, 0, 0},
      {13, 165, 142, 0, 0, 0, 0},        {14, 166, 143, 0, 0, 0, 0},
  };
  const U32 s = n->ulTopshp;
  if (us && !(s == 4 || s == 10 || s == 11 || s == 13 || s == 14)) return NONE;
  for (const ROW& r : rows) {
    if (r.shape != s) continue;
    UCHAR i = in ? r.in : r.out;
    if (c.red() && r.redIn != 0) i = in ? r.redIn : r.redOut;
    if (c.green() && r.greenIn != 0) i = in ? r.greenIn : r.greenOut;
    return ICON{in ? PL_TABLE_NAVAIDS : PL_TABLE_SMALL_NAVAIDS, i};
  }
  return NONE;
}

ICON sNavaid(const MAPCONTEXT2* map, UCHAR cls, const NAVAID_DATA* n, PL_PRESENTATION presentation) {
  double range = 0;
  if (!bRange(map, &range)) return NONE;
  const bool in = range <= IN_RANGE;
  const bool us = presentation == PL_TOGGLE_US;
  const CLASSES& k = sC();
  if (cls == k.daymar) return ICON{PL_TABLE_NAVAIDS, static_cast<UCHAR>(n->ulTopshp == 24 ? 154 : n->ulTopshp == 25 ? 155 : 153)};
  if (cls == k.fogsig) return ICON{PL_TABLE_NAVAIDS, 156};
  if (cls == k.litflt) return sInOut(in, PL_TABLE_NAVAIDS, 157, PL_TABLE_SMALL_NAVAIDS, 138);
  if (cls == k.litves) return sInOut(in, PL_TABLE_NAVAIDS, 158, PL_TABLE_SMALL_NAVAIDS, 139);
  if (cls == k.radlne) return NONE;
  if (cls == k.radrfl) return ICON{PL_TABLE_NAVAIDS, 159};
  if (cls == k.radsta) {
    return n->ulCatras == 1 ? ICON{PL_TABLE_NAVAIDS, 151}
           : n->ulCatras == 2 ? ICON{PL_TABLE_NAVAIDS, 160}
                              : ICON{PL_TABLE_POINTS, 10};
  }
  if (cls == k.rdosta) return ICON{PL_TABLE_NAVAIDS, 160};
  if (cls == k.retrfl) return ICON{PL_TABLE_NAVAIDS, 162};
  if (cls == k.rtpbcn) return ICON{PL_TABLE_NAVAIDS, 161};
  if (cls == k.topmar) return sTopmark(n, in, us);
  const bool buoy = cls >= k.boycar && cls <= k.boyspp;
  const bool beacon = cls >= k.bcncar && cls <= k.bcnspp;
  if (!buoy && !beacon) return ICON{PL_TABLE_POINTS, 17};
  if (presentation != PL_TOGGLE_US && presentation != PL_TOGGLE_INT) return NONE;
  if (beacon) {
    bool anyRange = false;
    const SINT i = nBeacon(cls, n, us, &anyRange);
    if (i == NO_SLOT) return NONE;
    return (in || anyRange) ? ICON{PL_TABLE_NAVAIDS, static_cast<UCHAR>(i)}
                            : ICON{PL_TABLE_SMALL_NAVAIDS, static_cast<UCHAR>(i)};
  }
  if (us) return sUsBuoy(cls, n, in);
  const UCHAR small = ucIntBuoy(cls, n);
  return in ? ICON{PL_TABLE_NAVAIDS, static_cast<UCHAR>(small + 4)} : ICON{PL_TABLE_SMALL_NAVAIDS, small};
}

// ---- lights ----
ICON sStructure(U32 colour, bool in) {
  const UCHAR i = colour == RED_C ? 2 : colour == GREEN_C ? 3 : colour == YELLOW_C ? 4 : 1;
  return in ? ICON{PL_TABLE_LIGHTS, i} : ICON{PL_TABLE_SMALL_LIGHTS, static_cast<UCHAR>(i - 1)};
}

ICON sLight(const MAPCONTEXT2* map, SINT host, const LIGHT_DATA* l, PL_PRESENTATION presentation, SINT objectInfo) {
  double range = INFO_RANGE;
  if (objectInfo != 1 && !bRange(map, &range)) return NONE;
  const bool in = range <= IN_RANGE;
  const U32 colour = l->ulColour[0];
  const U32 cat = l->ulCatlit[0];
  const bool hosted = host == PL_HOSTED;
  if (presentation == PL_TOGGLE_US) {
    if (cat == 8 || cat == 11) return ICON{PL_TABLE_LIGHTS, 0};
    if (cat == 9) return ICON{PL_TABLE_LIGHTS, 9};
    if (hosted) {
      return ICON{PL_TABLE_LIGHTS, static_cast<UCHAR>(colour == RED_C ? 11 : colour == GREEN_C ? 12
                                                      : colour == YELLOW_C ? 13 : 10)};
    }
    return sStructure(colour, in);
  }
  if (presentation != PL_TOGGLE_INT) return NONE;
  if (hosted) return sStructure(colour, in);
  if (cat == 8 || cat == 11) return ICON{PL_TABLE_LIGHTS, 0};
  if (cat == 9) return ICON{PL_TABLE_LIGHTS, 9};
  const SINT c = colour == RED_C ? 1 : colour == GREEN_C ? 2 : colour == YELLOW_C ? 3 : 0;
  constexpr UCHAR strongIn[] = {13, 14, 15, 16}, strongOut[] = {5, 6, 7, 8};
  constexpr UCHAR weakIn[] = {17, 18, 19, 20}, weakOut[] = {21, 22, 23, 24};
  const bool strong = l->fValnmr >= STRONG_LIGHT_NM;
  return ICON{PL_TABLE_SMALL_LIGHTS, in ? (strong ? strongIn[c] : weakIn[c]) : (strong ? strongOut[c] : weakOut[c])};
}

bool bHostsLight(const NAVAID_GROUPDATA* g, PL_PRESENTATION presentation) {
  const CLASSES& k = sC();
  for (SINT i = 0; i <= g->iIndex && i < PL_GROUP_MEMBERS; ++i) {
    const UCHAR c = g->ucObjtype[i];
    if (presentation == PL_TOGGLE_US) {
      if (c >= k.boyinb && c <= k.boyspp) return true;
    } else if ((c >= k.bcncar && c <= k.bcnspp) || (c >= k.boycar && c <= k.boyspp)) {
      return true;
    }
  }
  return false;
}

void vStore(U32 packed, PL_ICON_HEAD* head) {
  head->table = static_cast<UCHAR>(packed);
  head->icon = static_cast<UCHAR>(packed >> 8);
  head->zx = 1;
  head->zy = 1;
}

ERRORCODE eReadSector(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, SECTOR_DATA* s,
                      double* limit) {
  double v = -1;
  ERRORCODE status = NV_OK;
  const ERRORCODE e = plu_ReadNumber(map, feat, acronym, &v, &status);
  if (PL_bIsError(e)) return e;
  if (status == NV_OK) {
    s->bIsSectorPresent = TRUE;
    *limit = v;
  } else if (status == CH2_WARN_VALUE_NOT_AVAILABLE) {
    s->bIsSectorPresent = TRUE;
  }
  return NV_OK;
}

ERRORCODE eLight(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, PL_ICON_HEAD* head, PL_PIVOT* pivot,
                 PL_TOGGLE sectorsOn, PL_PRESENTATION presentation, const NAVAID_GROUPDATA* ng, LIGHT_GROUPDATA* lg,
                 SINT objectInfo) {
  if (lg->iIndex + 1 >= PL_GROUP_MEMBERS) return PL_ERR_GROUP_FULL;
  const SINT i = ++lg->iIndex;
  LIGHT_DATA& l = lg->sLightData[i];
  SECTOR_DATA& s = lg->sSectorData[i];
  SINT n = 0;
  ERRORCODE e = plu_ReadValues(map, feat, "COLOUR", l.ulColour, PL_COLOURS, &n);
  if (!PL_bIsError(e)) e = plu_ReadValues(map, feat, "CATLIT", l.ulCatlit, PL_COLOURS, &n);
  if (!PL_bIsError(e)) e = plu_ReadValues(map, feat, "LITVIS", l.ulLitvis, PL_COLOURS, &n);
  ERRORCODE status = NV_OK;
  double valnmr = 0;
  if (!PL_bIsError(e)) e = plu_ReadNumber(map, feat, "VALNMR", &valnmr, &status);
  if (PL_bIsError(e)) return e;
  if (status == NV_OK) l.fValnmr = valnmr;
  if (sectorsOn == PL_TOGGLE_ON) {
    e = eReadSector(map, feat, "SECTR1", &s, &s.fSectr1);
    if (!PL_bIsError(e)) e = eReadSector(map, feat, "SECTR2", &s, &s.fSectr2);
    if (PL_bIsError(e)) return e;
  }
  const SINT host = bHostsLight(ng, presentation) ? PL_HOSTED : 0;
  U32 packed = 0;
  if (s.bIsSectorPresent != FALSE) {
    double range = INFO_RANGE;
    ICON icon = NONE;
    if (presentation == PL_TOGGLE_US) {
      icon = ICON{PL_TABLE_POINTS, 52};
    } else if (host == PL_HOSTED) {
      icon = ICON{PL_TABLE_POINTS, 53};
    } else if (objectInfo == 1 || bRange(map, &range)) {
      icon = ICON{PL_TABLE_SMALL_LIGHTS, static_cast<UCHAR>(range <= IN_RANGE ? 12 : 4)};
    }
    packed = u32Pack(icon, pivot);
  } else {
    packed = pl_ProcessLightBitmaps(map, host, &l, pivot, presentation, objectInfo);
  }
  vStore(packed, head);
  return NV_OK;
}

ERRORCODE eNavaid(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, PL_ICON_HEAD* head, PL_PIVOT* pivot,
                  PL_PRESENTATION presentation, NAVAID_GROUPDATA* ng) {
  if (ng->iIndex + 1 >= PL_GROUP_MEMBERS) return PL_ERR_GROUP_FULL;
  const SINT i = ++ng->iIndex;
  const UCHAR cls = feat->sFeatureRecordInfo.ucS57Type;
  ng->ucObjtype[i] = cls;
  NAVAID_DATA& n = ng->sNavaidData[i];
  ERRORCODE e = plu_ReadValues(map, feat, "COLOUR", n.ulColour, PL_COLOURS, &n.iNoInList);
  struct FIELD {
    const char* acronym;
    U32* value;
  };
  const FIELD fields[] = {{"CATRAS", &n.ulCatras}, {"TOPSHP", &n.ulTopshp}, {"MARSYS", &n.ulMarsys},
                          {"BOYSHP", &n.ulBoyshp}, {"BCNSHP", &n.ulBcnshp}, {"CATCAM", &n.ulCatcam}};
  for (const FIELD& f : fields) {
    if (PL_bIsError(e)) return e;
    e = plu_ReadFirstValue(map, feat, f.acronym, f.value);
  }
  if (PL_bIsError(e)) return e;
  vStore(pl_ProcessNavaidBitmaps(map, cls, &n, pivot, presentation), head);
  return NV_OK;
}

// Two sectors overlap when a limit of one lies strictly inside the other.
double dWidth(const SECTOR_DATA& s) { return s.fSectr2 < s.fSectr1 ? s.fSectr2 + 360.0 - s.fSectr1 : s.fSectr2 - s.fSectr1; }
bool bInside(double v, const SECTOR_DATA& s) {
  const double w = dWidth(s);
  double d = v - s.fSectr1;
  if (d < 0) d += 360.0;
  return d > 0 && d < w;
}
bool bOverlap(const SECTOR_DATA& a, const SECTOR_DATA& b) {
  return bInside(a.fSectr1, b) || bInside(a.fSectr2, b) || bInside(b.fSectr1, a) || bInside(b.fSectr2, a);
}
bool bFullCircle(const SECTOR_DATA& s) { return s.fSectr1 == s.fSectr2 || s.fSectr1 == -1 || s.fSectr2 == -1; }

}  // namespace

void pl_ClearNavaidGroupData(NAVAID_GROUPDATA* g) {
  for (SINT i = 0; i < PL_GROUP_MEMBERS; ++i) {
    g->ucObjtype[i] = static_cast<UCHAR>(PL_NO_VALUE);
    NAVAID_DATA& n = g->sNavaidData[i];
    for (U32& c : n.ulColour) c = PL_NO_VALUE;
    n.ulCatras = n.ulTopshp = n.ulMarsys = n.ulBoyshp = n.ulBcnshp = n.ulCatcam = PL_NO_VALUE;
    n.iNoInList = 0;
  }
  g->bIsFloating = FALSE;
  g->iIndex = -1;
}

void pl_ClearLightGroupData(LIGHT_GROUPDATA* g) {
  for (SINT i = 0; i < PL_GROUP_MEMBERS; ++i) {
    LIGHT_DATA& l = g->sLightData[i];
    for (SINT k = 0; k < PL_COLOURS; ++k) l.ulColour[k] = l.ulCatlit[k] = l.ulLitvis[k] = PL_NO_VALUE;
    l.fValnmr = 0;
    g->sSectorData[i] = SECTOR_DATA{-1, -1, FALSE};
  }
  g->iIndex = -1;
}

PL_PIVOT plu_GetIconPivot(UCHAR table, UCHAR icon) {
  for (const G_CHART_ICON_TABLE& t : g_asChartIconTables) {
    if (t.u8BitmapType == table && icon < t.s32Count) return PL_PIVOT{t.ps32Pivots[2 * icon], t.ps32Pivots[2 * icon + 1]};
  }
  return PL_PIVOT{0, 0};
}

U32 pl_ProcessLightBitmaps(const MAPCONTEXT2* mapContext, SINT hostClass, const LIGHT_DATA* light, PL_PIVOT* pivot,
                           PL_PRESENTATION presentationType, SINT objectInfo) {
  return u32Pack(sLight(mapContext, hostClass, light, presentationType, objectInfo), pivot);
}

U32 pl_ProcessNavaidBitmaps(const MAPCONTEXT2* mapContext, UCHAR objectClass, const NAVAID_DATA* navaid,
                            PL_PIVOT* pivot, PL_PRESENTATION presentationType) {
  return u32Pack(sNavaid(mapContext, objectClass, navaid, presentationType), pivot);
}

ERRORCODE plr_DrawOrientedBeam(GR_CONTEXT* gc, SINT x, SINT y, GL_COLOUR colour, SINT length, SINT offset,
                               double angle, SINT dashed, SINT dash) {
  const double c = std::cos(angle), s = std::sin(angle);
  const SINT x0 = x + static_cast<SINT>(std::lround(offset * c)), y0 = y + static_cast<SINT>(std::lround(offset * s));
  const SINT x1 = x + static_cast<SINT>(std::lround((offset + length) * c));
  const SINT y1 = y + static_cast<SINT>(std::lround((offset + length) * s));
  (void)gr_SetDrawingTool(gc, STD_PEN);
  (void)gr_SetPixelSize(gc, 1);
  (void)gr_SetColor(gc, static_cast<SINT>(colour));
  if (dashed == 1) {
    (void)gr_SetPatternType(gc, 0);
    (void)gr_SetPatternIndex(gc, dash);
    (void)gr_SetPatternStatus(gc, TRUE);
    gf_ResetPattern(gc);
  }
  ERRORCODE e = gr_SetAbsPenPos(gc, x0, y0);
  if (!PL_bIsError(e)) e = gr_DrawAbsLine(gc, x1, y1);
  (void)gr_SetPatternStatus(gc, FALSE);
  return PL_bIsError(e) ? e : NV_OK;
}

ERRORCODE pl_DrawLightSectors(GR_CONTEXT* gc, SINT x, SINT y, double rotation, const LIGHT_GROUPDATA* g) {
  const SINT last = g->iIndex < PL_GROUP_MEMBERS ? g->iIndex : PL_GROUP_MEMBERS - 1;
  // The first light of the group sets the radius; later ones can only raise it.
  SINT radius = 0;
  for (SINT i = 0; i <= last; ++i) {
    const SECTOR_DATA& s = g->sSectorData[i];
    if (s.bIsSectorPresent == FALSE) continue;
    const LIGHT_DATA& l = g->sLightData[i];
    const double a = rotation + (-90.0 - s.fSectr1) * DEG;
    const double b = rotation + (-90.0 - s.fSectr2) * DEG;
    const U32 vis = l.ulLitvis[0];
    if (vis == 3 || vis == 7 || vis == 8) {
      (void)plu_PrepareWLForDrawing(gc, 0, 1, 8, 0, 2);
    } else {
      const U32 c = l.ulColour[0];
      const GL_COLOUR colour = (c == WHITE_C || c == YELLOW_C) ? 11 : c == RED_C ? 9 : c == GREEN_C ? 10 : 13;
      (void)plu_PrepareWLForDrawing(gc, 0, 2, colour, 0, 0);
    }
    ERRORCODE e = gr_SetAbsPenPos(gc, x, y);
    if (bFullCircle(s)) {
      if (!PL_bIsError(e)) e = gr_DrawArc(gc, 0, 0, 0.0, M_PI, 30);
      if (!PL_bIsError(e)) e = gr_SetAbsPenPos(gc, x, y);
      if (!PL_bIsError(e)) e = gr_DrawArc(gc, 0, 0, M_PI, 2 * M_PI, 30);
    } else {
      bool wider = false;
      for (SINT k = 0; k <= last; ++k) {
        const SECTOR_DATA& o = g->sSectorData[k];
        if (k == i || o.bIsSectorPresent == FALSE || bFullCircle(o)) continue;
        if (bOverlap(s, o) && dWidth(o) > dWidth(s)) wider = true;
      }
      const SINT want = wider ? 90 : 60;
      radius = radius == 0 ? want : (want == 90 ? 90 : radius);
      if (!PL_bIsError(e)) e = gr_DrawArc(gc, 0, 0, b, a, radius);
      (void)plu_ResetWL(gc);
      if (!PL_bIsError(e)) e = plr_DrawOrientedBeam(gc, x, y, 8, 140, 5, b, 1, 4);
      if (!PL_bIsError(e)) e = plr_DrawOrientedBeam(gc, x, y, 8, 140, 5, a, 1, 4);
    }
    (void)plu_ResetWL(gc);
    if (PL_bIsError(e)) return e;
  }
  return NV_OK;
}

ERRORCODE pl_DrawNavaids(const MAPCONTEXT2* mapContext, FEATURECONTEXT2* feature, GR_CONTEXT* gc,
                         PL_ICON_HEAD* bitmapHead, PL_PIVOT* pivot, SINT x, SINT y, double rotation, char* text,
                         PL_TOGGLE lightSectorsOn, PL_PRESENTATION presentationType, NAVAID_GROUPDATA* navaidGroup,
                         LIGHT_GROUPDATA* lightGroup, SINT objectInfo) {
  (void)text;  // navaids carry no label
  const ERRORCODE e =
      feature->sFeatureRecordInfo.ucS57Type == sC().lights
          ? eLight(mapContext, feature, bitmapHead, pivot, lightSectorsOn, presentationType, navaidGroup, lightGroup,
                   objectInfo)
          : eNavaid(mapContext, feature, bitmapHead, pivot, presentationType, navaidGroup);
  if (e != NV_OK) return e;
  if (feature->sFeatureRecordInfo.bGroupFlag == FALSE) {
    ERRORCODE d = NV_OK;
    if (objectInfo != 1 && gc != nullptr) d = pl_DrawLightSectors(gc, x, y, rotation, lightGroup);
    pl_ClearNavaidGroupData(navaidGroup);
    pl_ClearLightGroupData(lightGroup);
    if (PL_bIsError(d)) return d;
  }
  return NV_OK;
}
