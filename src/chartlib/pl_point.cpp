// The point layer of the chart presentation.
#include "chartlib/pl_point.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_text.h"
#include "chartlib/ctk2rang.h"
#include "chartlib/gf_bitmap.h"
#include "chartlib/gf_text.h"
#include "chartlib/pl_fattr.h"
#include "chartlib/pl_layer.h"
#include "chartlib/pl_rot.h"
#include "chartlib/pl_util.h"

namespace {

constexpr UCHAR SOUNDINGS_LAYER = 140, ANNOTATION_LAYER = 16, SEABED_LAYER = 84, NAVAIDS_LAYER = 88;
constexpr U32 FEATURES_PER_CHECKPOINT = 64;
constexpr double IN_RANGE = 0.5;
constexpr GL_COLOUR BLACK = 0, WHITE = 15;
constexpr SINT TRANSPARENT_ICON_VALUE = 7;
constexpr U32 ANNOTATION_WITH_ICONS = 208;
constexpr SINT FONT_DIGITS = 0, FONT_TEXT = 1, FONT_LARGE = 2;
constexpr double SDG_THRESHOLD[] = {30.0, 98.42519685, 16.4105997};

struct CLASSES {
  UCHAR pylons, marcul, cgusta, pilbop, rscsta, sistat, sistaw, annota, ctrpnt, buisgl, forstc, lndmrk, prdare,
      siltnk, wedklp, sbdare, morfac, slcons, rdocal, wrecks, poiwrk, panpho, psgiio;
};
UCHAR t(const char* acronym) {
  const SINT v = ch2_GetS57TypeFromAcronym(acronym);
  return v < 0 ? 0 : static_cast<UCHAR>(v);
}
const CLASSES& sC() {
  static const CLASSES c{t("PYLONS"), t("MARCUL"), t("CGUSTA"), t("PILBOP"), t("RSCSTA"), t("SISTAT"),
                         t("SISTAW"), t("annota"), t("CTRPNT"), t("BUISGL"), t("FORSTC"), t("LNDMRK"),
                         t("PRDARE"), t("SILTNK"), t("WEDKLP"), t("SBDARE"), t("MORFAC"), t("SLCONS"),
                         t("RDOCAL"), t("WRECKS"), t("poiwrk"), t("panpho"), t("psgiio")};
  return c;
}

// The point draw table: the point icon of each row that draws, else -1.
constexpr SINT k_anPointRow[64] = {
    -1, -1, -1, 0,  10, 2,  -1, 8,  9,  -1, -1, -1, 16, 10, -1, 20, 21, 22, 10, -1, 18, 37,
    17, 0,  32, -1, 10, 10, -1, -1, -1, 1,  38, 10, 27, -1, 49, 25, 10, -1, 8,  10, 19, 12,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

struct BUILD {
  const PLT_CONSTDBASE* db;
  const MAPCONTEXT2* map;
  RESOURCECONTEXT2* rc;
  FEATURECONTEXT2* feat;
  PL_POINT_DESCR* d;
  bool in;     // the view range selects the large icons
  bool night;
  bool us;
  bool intl;
};

void vSet(PL_POINT_DESCR* d, UCHAR table, UCHAR icon) {
  d->head = PL_ICON_HEAD{table, icon, 1, 1};
  d->pivot = icon == PL_NO_ICON ? PL_PIVOT{0, 0} : plu_GetIconPivot(table, icon);
}
void vPoint(PL_POINT_DESCR* d, UCHAR icon) { vSet(d, PL_TABLE_POINTS, icon); }
void vInOut(const BUILD& b, UCHAR tableIn, UCHAR in, UCHAR tableOut, UCHAR out) {
  if (b.in)
    vSet(b.d, tableIn, in);
  else
    vSet(b.d, tableOut, out);
}
void vText(PL_POINT_DESCR* d, const char* text) {
  std::strncpy(d->text, text, PL_POINT_TEXT);
  d->text[PL_POINT_TEXT] = '\0';
}
UCHAR ucClass(const BUILD& b) { return b.feat->sFeatureRecordInfo.ucS57Type; }

// The chart text of a text-id attribute as the label.
ERRORCODE eLabel(const BUILD& b, const char* acronym) {
  U32 id = 0;
  bool present = false;
  const ERRORCODE e = plu_ReadTextId(b.map, b.feat, acronym, &id, &present);
  if (PL_bIsError(e) || !present || b.rc == nullptr) return e;
  UINT16 n = PL_POINT_TEXT;
  const ERRORCODE r = ch2_GetResourceText(id, b.rc, reinterpret_cast<UCHAR*>(b.d->text), &n);
  if (r != NV_OK) n = 0;  // a missing text leaves the label empty
  b.d->text[n < PL_POINT_TEXT ? n : PL_POINT_TEXT] = '\0';
  return NV_OK;
}

ERRORCODE eAnnotation(const BUILD& b, U32 category) {
  U32 sub = PL_NO_VALUE;
  ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "subcat", &sub);
  if (PL_bIsError(e)) return e;
  if (ucClass(b) != sC().annota) {
    vPoint(b.d, 10);
  } else if (category == ANNOTATION_WITH_ICONS) {
    const UCHAR icon = sub == 1 ? 40 : sub == 2 ? 39 : sub == 3 ? 35 : sub == 5 ? 6 : PL_NO_ICON;
    vPoint(b.d, icon);
  }
  // Without OBJNAM the annotation has no text.
  return eLabel(b, "OBJNAM");
}

ERRORCODE eControlPoint(const BUILD& b) {
  U32 cat = PL_NO_VALUE;
  const ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "CATCTR", &cat);
  if (PL_bIsError(e) || cat == PL_NO_VALUE) return e;
  if (b.us) {
    vPoint(b.d, 8);
  } else if (b.intl) {
    if (ucClass(b) == sC().ctrpnt)
      vPoint(b.d, cat == 1 ? 45 : cat == 2 ? 31 : cat == 3 ? 17 : cat == 4 ? 1 : PL_NO_ICON);
    else
      vPoint(b.d, 8);
  }
  return NV_OK;
}

bool bIn(U32 v, U32 lo, U32 hi) { return v >= lo && v <= hi; }

ERRORCODE eLandmark(const BUILD& b) {
  U32 fn = PL_NO_VALUE, lmk = PL_NO_VALUE, pra = PL_NO_VALUE, sil = PL_NO_VALUE;
  ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "FUNCTN", &fn);
  if (!PL_bIsError(e)) e = plu_ReadFirstValue(b.map, b.feat, "CATLMK", &lmk);
  if (!PL_bIsError(e)) e = plu_ReadFirstValue(b.map, b.feat, "CATPRA", &pra);
  if (!PL_bIsError(e)) e = plu_ReadFirstValue(b.map, b.feat, "CATSIL", &sil);
  if (PL_bIsError(e)) return e;
  if (b.us) {
    vPoint(b.d, 21);
    return NV_OK;
  }
  if (!b.intl) return NV_OK;
  const CLASSES& k = sC();
  const UCHAR c = ucClass(b);
  UCHAR icon = 21;
  if (c == k.buisgl) {
    icon = bIn(fn, 20, 21) ? 4 : bIn(fn, 22, 25) ? 42 : bIn(fn, 26, 27) ? 28 : fn == 35 ? 43 : 2;
  } else if (c == k.forstc) {
    icon = 15;
  } else if (c == k.lndmrk) {
    switch (lmk) {
      case 1:
        vSet(b.d, PL_TABLE_NAVAIDS, 152);
        b.d->pivot = PL_PIVOT{8, 19};
        return NV_OK;
      case 2: icon = 7; break;
      case 3: icon = 5; break;
      case 4: icon = 11; break;
      case 5: icon = 14; break;
      case 6: icon = 13; break;
      case 7: icon = bIn(fn, 29, 31) ? 29 : 30; break;
      case 9:
      case 10:
      case 12:
      case 13: icon = 25; break;
      case 15: icon = bIn(fn, 20, 21) ? 4 : 21; break;
      case 17: icon = bIn(fn, 20, 21) ? 4 : bIn(fn, 29, 31) ? 46 : 47; break;
      case 18: icon = 51; break;
      case 19: icon = 50; break;
      case 20: icon = bIn(fn, 20, 21) ? 4 : bIn(fn, 26, 27) ? 28 : 21; break;
      default: icon = 21; break;
    }
  } else if (c == k.prdare) {
    icon = bIn(pra, 1, 2) ? 24 : pra == 5 ? 13 : pra == 8 ? 43 : pra == 9 ? 50 : 41;
  } else if (c == k.siltnk) {
    icon = sil == 2 ? 44 : sil == 3 ? 47 : sil == 4 ? 48 : 43;
  }
  vPoint(b.d, icon);
  return NV_OK;
}

ERRORCODE eSeabed(const BUILD& b) {
  U32 nat = PL_NO_VALUE;
  const ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "NATSUR", &nat);
  if (PL_bIsError(e)) return e;
  if (nat == PL_NO_VALUE) {
    if (ucClass(b) == sC().wedklp) vText(b.d, "Wd");
    return NV_OK;
  }
  if (ucClass(b) != sC().sbdare) {
    vPoint(b.d, 37);
    return NV_OK;
  }
  static constexpr const char* LETTERS[] = {"",   "M",  "Cy", "Si", "S", "St", "G", "P",  "Cb", "R",
                                            "",   "R",  "",   "",   "Co", "",  "",  "Sh", "R"};
  if (nat < sizeof LETTERS / sizeof LETTERS[0]) vText(b.d, LETTERS[nat]);
  return NV_OK;
}

ERRORCODE ePorts(const BUILD& b) {
  U32 mor = PL_NO_VALUE, shape = PL_NO_VALUE, colour = PL_NO_VALUE;
  ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "CATMOR", &mor);
  if (!PL_bIsError(e)) e = plu_ReadFirstValue(b.map, b.feat, "BOYSHP", &shape);
  if (!PL_bIsError(e)) e = plu_ReadFirstValue(b.map, b.feat, "COLOUR", &colour);
  if (PL_bIsError(e)) return e;
  const bool mooring = ucClass(b) == sC().morfac;
  if (b.us) {
    vPoint(b.d, mooring ? 26 : 10);
    return NV_OK;
  }
  if (!b.intl) return NV_OK;
  if (!mooring) {
    vPoint(b.d, 10);
    return NV_OK;
  }
  // (in, out) by colour 2, 3, 4, 6, 7, 8 for barrel, super-buoy and can.
  struct PAIR {
    UCHAR in, out;
  };
  static constexpr U32 COLOURS[] = {2, 3, 4, 6, 7, 8};
  static constexpr PAIR BARREL[] = {{34, 30}, {31, 27}, {32, 28}, {33, 29}, {36, 32}, {35, 31}};
  static constexpr PAIR SUPER[] = {{138, 134}, {135, 131}, {136, 132}, {137, 133}, {140, 136}, {139, 135}};
  static constexpr PAIR CANS[] = {{57, 53}, {54, 50}, {55, 51}, {56, 52}, {59, 55}, {58, 54}};
  PAIR p{138, 134};
  if (mor == 7) {
    const PAIR* row = shape == 6 ? BARREL : shape == 7 ? SUPER : shape == 2 ? CANS : nullptr;
    for (SINT i = 0; row != nullptr && i < 6; ++i)
      if (COLOURS[i] == colour) p = row[i];
  }
  vInOut(b, PL_TABLE_NAVAIDS, p.in, PL_TABLE_SMALL_NAVAIDS, p.out);
  return NV_OK;
}

ERRORCODE eRocks(const BUILD& b) {
  U32 v = PL_NO_VALUE;
  const ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "WATLEV", &v);
  if (PL_bIsError(e)) return e;
  UCHAR in = 2, out = 1;
  if (v == 4) {
    in = 4;
    out = 3;
  } else if (v == 5) {
    in = b.night ? 11 : 5;
    out = b.night ? 10 : 4;
  } else if (v == 3) {
    in = b.night ? 10 : 3;
    out = b.night ? 9 : 2;
  }
  vInOut(b, PL_TABLE_HAZARDS, in, PL_TABLE_SMALL_HAZARDS, out);
  return NV_OK;
}

ERRORCODE eShoreline(const BUILD& b) {
  U32 v = PL_NO_VALUE;
  const ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "CATSLC", &v);
  if (PL_bIsError(e)) return e;
  if (ucClass(b) == sC().slcons) {
    if (v == 12) vPoint(b.d, 34);
  } else {
    vPoint(b.d, 27);
  }
  return NV_OK;
}

ERRORCODE eTrackRoute(const BUILD& b) {
  double orient = 0;
  ERRORCODE orientStatus = NV_OK;
  U32 traffic = PL_NO_VALUE;
  ERRORCODE e = plu_ReadNumber(b.map, b.feat, "ORIENT", &orient, &orientStatus);
  if (!PL_bIsError(e)) e = plu_ReadFirstValue(b.map, b.feat, "TRAFIC", &traffic);
  if (PL_bIsError(e)) return e;
  const bool hasOrient = orientStatus == NV_OK, hasTraffic = traffic != PL_NO_VALUE;
  if (!hasOrient) orient = 0;  // counts as 0 beside TRAFIC
  UCHAR icon = 25;
  if (ucClass(b) == sC().rdocal) {
    if (hasTraffic && traffic == 3) {
      icon = (orient >= 0 && orient < 360) ? static_cast<UCHAR>(1 + static_cast<SINT>(orient / 22.5)) : PL_NO_ICON;
    } else if (hasTraffic && traffic == 4) {
      icon = PL_NO_ICON;
      if (orient >= 0 && orient < 360) icon = static_cast<UCHAR>(17 + static_cast<SINT>(std::fmod(orient, 180.0) / 22.5));
    } else {
      icon = 0;
    }
  }
  vSet(b.d, PL_TABLE_TRACKS, icon);
  if (icon == 25 && !hasOrient && !hasTraffic) b.d->pivot = PL_PIVOT{7, 19};
  return eLabel(b, "COMCHA");
}

ERRORCODE eWrecks(const BUILD& b) {
  U32 cat = PL_NO_VALUE;
  const ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "CATWRK", &cat);
  if (PL_bIsError(e)) return e;
  const CLASSES& k = sC();
  if (ucClass(b) == k.wrecks) {
    // A wreck without CATWRK is drawn as any category without its own icon.
    if (cat == 2)
      vInOut(b, PL_TABLE_HAZARDS, b.night ? 12 : 7, PL_TABLE_SMALL_HAZARDS, b.night ? 11 : 6);
    else if (cat == 5)
      vInOut(b, PL_TABLE_HAZARDS, 8, PL_TABLE_SMALL_HAZARDS, 7);
    else
      vInOut(b, PL_TABLE_HAZARDS, 6, PL_TABLE_SMALL_HAZARDS, 5);
  } else if (ucClass(b) == k.poiwrk) {
    vSet(b.d, PL_TABLE_HAZARDS, 6);
    b.d->pivot = PL_PIVOT{9, 14};
  }
  return NV_OK;
}

ERRORCODE ePanoramicPhoto(const BUILD& b, const PLT_CONSTDBASE* db) {
  if (ucClass(b) != sC().panpho) return NV_OK;
  double orient = 0;
  ERRORCODE status = NV_OK;
  const ERRORCODE e = plu_ReadNumber(b.map, b.feat, "ORIENT", &orient, &status);
  if (PL_bIsError(e)) return e;
  const double angle = db->pRotateInfo != nullptr ? db->pRotateInfo->AngleRad : 0.0;
  vSet(b.d, PL_TABLE_PHOTOS, pl_PanoramicPhotoIcon(status == NV_OK, orient, angle));
  return NV_OK;
}

ERRORCODE ePortServices(const BUILD& b) {
  if (ucClass(b) != sC().psgiio) return NV_OK;
  U32 s = PL_NO_VALUE;
  const ERRORCODE e = plu_ReadFirstValue(b.map, b.feat, "catser", &s);
  if (PL_bIsError(e)) return e;
  const UCHAR icon = pl_PortServicesIcon(s);
  if (icon != PL_NO_ICON) vSet(b.d, PL_TABLE_PORT_SERVICES, icon);
  return NV_OK;
}

ERRORCODE eByLayer(const BUILD& b, const PLTK_WINDOWINFO* wi, UCHAR layerCode, SINT objectInfo,
                   NAVAID_GROUPDATA* ng, LIGHT_GROUPDATA* lg, U32 category) {
  const CLASSES& k = sC();
  const UCHAR c = ucClass(b);
  switch (layerCode) {
    case ANNOTATION_LAYER:
      return eAnnotation(b, category);
    case 28:
      return eControlPoint(b);
    case 32:
      if (b.intl) vPoint(b.d, c == k.pylons ? 17 : 9);
      if (b.us) vPoint(b.d, 9);
      return NV_OK;
    case 48:
      if (b.intl) vPoint(b.d, c == k.marcul ? 23 : 16);
      if (b.us) vPoint(b.d, 16);
      return NV_OK;
    case 64:
      return eLandmark(b);
    case SEABED_LAYER:
      return eSeabed(b);
    case NAVAIDS_LAYER: {
      POINT at{b.feat->sFeatureRecordInfo.lxViewCoordinates, b.feat->sFeatureRecordInfo.lyViewCoordinates};
      POINT px{0, 0};
      if (wi->ptrCenterRel != nullptr && wi->ptrCenterPixel != nullptr)
        (void)plr_RotatePointOnChartArea(wi, &at, 1, &px);
      const double rotation = b.db->pRotateInfo != nullptr ? b.db->pRotateInfo->AngleRad : 0.0;
      return pl_DrawNavaids(b.map, b.feat, objectInfo == 1 ? nullptr : wi->ptrGC, &b.d->head, &b.d->pivot, px.x, px.y,
                            rotation, b.d->text, b.db->LightSectorsOn, b.db->PresentationType, ng, lg, objectInfo);
    }
    case 92:
      vInOut(b, PL_TABLE_HAZARDS, b.night ? 9 : 0, PL_TABLE_SMALL_HAZARDS, b.night ? 8 : 0);
      return NV_OK;
    case 104:
      return ePorts(b);
    case 124:
      return eRocks(b);
    case 128:
      if (b.intl) {
        vPoint(b.d, c == k.cgusta   ? 3
                    : c == k.pilbop ? 33
                    : c == k.rscsta ? 36
                    : (c == k.sistat || c == k.sistaw) ? 38
                                                        : 17);
      } else if (b.us) {
        vPoint(b.d, c == k.pilbop ? 33 : 38);
      }
      return NV_OK;
    case 136:
      return eShoreline(b);
    case 148:
      return eTrackRoute(b);
    case 176:
      return eWrecks(b);
    case 184:
      return ePanoramicPhoto(b, b.db);
    case 188:
      return ePortServices(b);
    default: {
      const SINT icon = k_anPointRow[plu_GetIndex(layerCode)];
      if (icon >= 0) vPoint(b.d, static_cast<UCHAR>(icon));
      return NV_OK;
    }
  }
}

GR_CONTEXT* pGc(const PLTK_WINDOWINFO* wi) { return plur_GetChartAreaGC(wi); }

// The icon of a head with its zoom factors, its corner at (x, y).
ERRORCODE eIcon(GR_CONTEXT* gc, const PL_ICON_HEAD& h, SINT x, SINT y) {
  (void)gr_SetBitmapZoom(gc, h.zx, h.zy);
  (void)gr_SetBitmapDirection(gc, 0);
  ERRORCODE e = gr_SetAbsPenPos(gc, x, y);
  if (PL_bIsError(e)) return e;
  e = gr_PrintBitmapWithType(gc, h.table, h.icon);
  return PL_bIsError(e) ? e : NV_OK;
}

// Annotations: icon and text placed by the feature's display control of the
// current zoom level.
ERRORCODE eDrawAnnotation(const PLTK_WINDOWINFO* wi, const PLT_CONSTDBASE* db, const MAPCONTEXT2* map,
                          FEATURECONTEXT2* feat, const PL_POINT_DESCR& d, SINT x, SINT y) {
  GR_CONTEXT* gc = pGc(wi);
  ATTRIBUTEINFO2 a{};
  ERRORCODE e = ch2_GetSpecificAttribute(map, feat, &a, ch2_GetAttributeCodeFromAcronym("dspcnt"));
  if (PL_bIsError(e)) return e;
  bool control = false;
  SINT align = 0, just = 0, hide = 1, dir = 0, size = 0, rot = 0, dx = 0, dy = 0;
  if (e == NV_OK && a.ucAttributeType == CH2_ATTR_DISPLAY) {
    const SINT scaling = map->sChartView.iScaling;
    const SINT index = feat->sFeatureRecordInfo.cMaxZoomLevel + (scaling < 0 ? scaling : 0) - map->sChartView.iZoomLevel;
    const SINT n = a.uAttributeValue.sDisplayControl.iNoInDisplayControl;
    if (index >= 0 && index < n && index < CH2_ZOOM_LEVELS) {
      control = true;
      (void)ch2_DecodeAttributeDisplayControl(&a.uAttributeValue.sDisplayControl.sForZoomLevel[index], &align, &just,
                                              &hide, &dir, &size, &rot, &dx, &dy);
    }
  }
  const SINT len = static_cast<SINT>(std::strlen(d.text));
  if (d.head.icon != PL_NO_ICON) {
    const SINT w = d.pivot.x + 9 - 3 * len;
    e = control ? eIcon(gc, d.head, x + dx - w, y + dy - d.pivot.y) : eIcon(gc, d.head, x - w, y - d.pivot.y);
    if (e != NV_OK) return e;
  }
  const bool night = db->DispMode == PL_DISPMODE_NIGHT;
  GL_COLOUR colour = BLACK;
  if (d.head.icon == PL_NO_ICON || d.head.icon == 10)
    colour = night ? WHITE : BLACK;
  else if (d.head.icon == 40)
    colour = night ? BLACK : WHITE;
  (void)gr_SetColor(gc, static_cast<SINT>(colour));
  if (control && hide == 0 && len > 0) {
    const SINT font = size == 1 ? FONT_LARGE : FONT_TEXT;
    const SINT cw = gr_GetFontWidth(font), ch = gr_GetFontHeight(font), de = gr_GetFontDescender(font);
    const SINT X = x + dx, Y = y + dy, M = Y - de - (ch - de) / 2;
    const SINT half = X - len * cw / 2, full = X - len * cw;
    POINT p{X, Y};
    switch (just) {
      case 0: p = {X, Y - ch}; break;
      case 1: p = {half, Y - ch}; break;
      case 2: p = {full, Y - ch}; break;
      case 3: p = {X, M}; break;
      case 4: p = {half, M}; break;
      case 5: p = {full, M}; break;
      case 7: p = {half, Y}; break;
      case 8: p = {full, Y}; break;
      case 9: p = {X, Y - de}; break;
      case 10: p = {half, Y - de}; break;
      case 11: p = {full, Y - de}; break;
      default: break;
    }
    e = plr_PrintText(wi, d.text, font, &p);
  }
  (void)gr_SetColor(gc, static_cast<SINT>(BLACK));
  return PL_bIsError(e) ? e : NV_OK;
}

SINT nSoundingUnit(UCHAR chartUnit) {
  return chartUnit == CH2_UNIT_FEET ? PL_SDG_FEET : chartUnit == CH2_UNIT_FATHOMS ? PL_SDG_FATHOMS : PL_SDG_METRES;
}
SINT nUserUnit(PL_DEPTHUNIT u) { return u == PL_FEET ? PL_SDG_FEET : u == PL_FATHOMS ? PL_SDG_FATHOMS : PL_SDG_METRES; }

SINT nFilter(const MAPCONTEXT2* map) {
  return map->sMapZoom.iScaling < map->sMapHeader.sEnvLim.iMaxOvz ? CH2_FILTER_VIEW
                                                                   : CH2_FILTER_VIEW | CH2_FILTER_ZOOM;
}

}  // namespace

UCHAR pl_PanoramicPhotoIcon(bool orientPresent, double orient, double rotationRad) {
  if (!orientPresent || !std::isfinite(orient) || !std::isfinite(rotationRad)) return 0;
  const SINT r = static_cast<SINT>(rotationRad * 180.0 / M_PI);  // whole degrees
  if (r > 180) orient += 360;
  double d = std::fmod(orient - r, 360.0);
  if (d < 0) d += 360.0;
  return d < 22.5 ? 0 : static_cast<UCHAR>(static_cast<SINT>((d + 11.25) / 22.5) % 16);
}

UCHAR pl_PortServicesIcon(U32 catser) {
  static constexpr UCHAR ICONS[54] = {0,  14, 14, 1,  27, 27, 26, 22, 8,  8,  8,  8,  21, 8,  0,  17, 17, 17,
                                      22, 25, 25, 11, 1,  24, 24, 10, 1,  3,  3,  3,  3,  16, 5,  18, 4,  4,
                                      2,  6,  6,  7,  23, 23, 13, 12, 1,  15, 15, 15, 19, 28, 20, 9,  20, 8};
  return catser >= 1 && catser <= 53 ? ICONS[catser] : PL_NO_ICON;
}

ERRORCODE plr_PrintText(const PLTK_WINDOWINFO* windowInfo, const char* text, SINT font, const POINT* position) {
  GR_CONTEXT* gc = pGc(windowInfo);
  ERRORCODE e = gr_SetAbsPenPos(gc, position->x, position->y);
  if (!PL_bIsError(e)) e = gr_SetFontType(gc, font);
  if (!PL_bIsError(e)) e = gr_PrintString(gc, text);
  return PL_bIsError(e) ? e : NV_OK;
}

void ConvertSpotSoundings(double depth, SINT fromUnit, SINT toUnit, SINT* whole, SINT* tenths, SINT* flags) {
  double b = std::fabs(depth);
  if (!std::isfinite(b)) b = 0;
  if (fromUnit != toUnit) {
    if (fromUnit == PL_SDG_FEET) b *= 0.3048000000012192;
    if (fromUnit == PL_SDG_FATHOMS) b *= 1.8280867578532185;
    if (toUnit == PL_SDG_FEET) b *= 3.280839895;
    if (toUnit == PL_SDG_FATHOMS) b *= 0.54701999;
  }
  // Figures stop at 999,999.9 units: beyond, the conversion would overflow.
  constexpr double LARGEST = 999999999.0;
  const double scaled = 0.5 + b * 1000.0;
  const U32 n = static_cast<U32>(scaled > LARGEST ? LARGEST : scaled);
  *whole = static_cast<SINT>(n / 1000);
  *tenths = static_cast<SINT>((n % 1000) / 100);
  const SINT unit = toUnit >= 0 && toUnit <= 2 ? toUnit : PL_SDG_METRES;
  *flags = (depth < 0 ? PL_SDG_DRYING : 0) | ((*tenths == 0 || b > SDG_THRESHOLD[unit]) ? PL_SDG_NO_TENTHS : 0);
}

void PrintSpotSoundings(const PLTK_WINDOWINFO* windowInfo, SINT x, SINT y, SINT underline, SINT whole, SINT tenths) {
  char text[16];
  const int len = std::snprintf(text, sizeof text, "%d", whole);
  if (len <= 0) return;
  const SINT cw = gr_GetFontWidth(FONT_TEXT), ch = gr_GetFontHeight(FONT_TEXT), de = gr_GetFontDescender(FONT_TEXT);
  const SINT total = len * cw + (tenths != -1 ? cw : 0);
  const POINT pen{x - total / 2, y - (ch - de) / 2};
  if (plr_PrintText(windowInfo, text, FONT_TEXT, &pen) != NV_OK) return;
  if (underline != 0) {
    const POINT under{pen.x, pen.y - 1};
    if (plr_PrintText(windowInfo, "_", FONT_TEXT, &under) != NV_OK) return;
  }
  if (tenths != -1) {
    const char digit[2] = {static_cast<char>('0' + (tenths % 10)), '\0'};
    const POINT small{pen.x + cw * len, pen.y - 2};
    (void)plr_PrintText(windowInfo, digit, FONT_DIGITS, &small);
  }
}

ERRORCODE plr_ProcessPointLayer(const PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase,
                                const MAPCONTEXT2* mapContext, RESOURCECONTEXT2* resourceContext,
                                FEATURECONTEXT2* feature, UCHAR layerCode, SINT objectInfo,
                                PL_POINT_DESCR* descriptor, NAVAID_GROUPDATA* navaidGroup,
                                LIGHT_GROUPDATA* lightGroup, U32 annotationCategory) {
  descriptor->text[0] = '\0';
  descriptor->head = PL_ICON_HEAD{0, PL_NO_ICON, 1, 1};
  descriptor->pivot = PL_PIVOT{0, 0};
  double range = 0;
  const bool haveRange = !PL_bIsError(ctk2r_GetViewRange(mapContext, &range));
  const BUILD b{constDbase,
                mapContext,
                resourceContext,
                feature,
                descriptor,
                haveRange && range <= IN_RANGE,
                constDbase->DispMode == PL_DISPMODE_NIGHT,
                constDbase->PresentationType == PL_TOGGLE_US,
                constDbase->PresentationType == PL_TOGGLE_INT};
  return eByLayer(b, windowInfo, layerCode, objectInfo, navaidGroup, lightGroup, annotationCategory);
}

ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO* windowInfo, const PLT_CONSTDBASE* constDbase,
                              MAPCONTEXT2* mapContext, RESOURCECONTEXT2* resourceContext,
                              LAYERCONTEXT2* layerContext) {
  const UCHAR code = layerContext->sLayerInformation.ucLayerCode;
  GR_CONTEXT* gc = pGc(windowInfo);
  const bool night = constDbase->DispMode == PL_DISPMODE_NIGHT;
  const GL_COLOUR textColour =
      (code == SOUNDINGS_LAYER || code == ANNOTATION_LAYER || code == SEABED_LAYER) && night ? WHITE : BLACK;
  (void)gr_SetColor(gc, static_cast<SINT>(textColour));
  (void)gr_SetGMode(gc, GR_MODE_REPLACE);
  (void)gr_SetTranspAttr(gc, 1, TRANSPARENT_ICON_VALUE);
  NAVAID_GROUPDATA navaids;
  LIGHT_GROUPDATA lights;
  pl_ClearNavaidGroupData(&navaids);
  pl_ClearLightGroupData(&lights);
  const SINT filter = nFilter(mapContext);
  const U32 category = layerContext->sLayerInformation.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation;
  PL_POINT_DESCR d;
  FEATURECONTEXT2 feat{};
  U32 features = 0;
  for (;;) {
    ERRORCODE e = ch2_GetFeature(mapContext, layerContext, &feat, filter);
    if (e == CH2_WARN_NO_MORE_FEATURES) return NV_OK;
    if (e != NV_OK) return e;
    if (++features % FEATURES_PER_CHECKPOINT == 0 && windowInfo->pCheckpointFunction != nullptr &&
        windowInfo->pCheckpointFunction() != FALSE)
      return PL_STOPPED;
    if (constDbase->ChartDetail == PL_DETAILED) {
      if (code == SOUNDINGS_LAYER && windowInfo->pltGroupOn[PL_GROUP_SOUNDINGS] == FALSE) continue;
    } else {
      SINT show = 1;
      e = pl_ProcessUserChartDetail(mapContext, &feat, code, constDbase->ChartDetail, windowInfo, &show);
      if (PL_bIsError(e)) return e;
      if (show == 0) continue;
    }
    const POINT at{feat.sFeatureRecordInfo.lxViewCoordinates, feat.sFeatureRecordInfo.lyViewCoordinates};
    POINT px{0, 0};
    e = plr_RotatePointOnChartArea(windowInfo, &at, 1, &px);
    if (PL_bIsError(e)) return e;
    if (code == SOUNDINGS_LAYER) {
      (void)gr_SetColor(gc, static_cast<SINT>(night ? WHITE : BLACK));
      SINT whole = 0, tenths = 0, flags = 0;
      ConvertSpotSoundings(feat.sFeatureRecordInfo.fValue, nSoundingUnit(layerContext->ucUnitOfMeasure),
                           nUserUnit(constDbase->DepthUnit), &whole, &tenths, &flags);
      if ((flags & PL_SDG_NO_TENTHS) != 0) tenths = -1;
      PrintSpotSoundings(windowInfo, px.x, px.y, (flags & PL_SDG_DRYING) != 0 ? 1 : 0, whole, tenths);
      (void)gr_SetColor(gc, static_cast<SINT>(BLACK));
      continue;
    }
    e = plr_ProcessPointLayer(windowInfo, constDbase, mapContext, resourceContext, &feat, code, 0, &d, &navaids,
                              &lights, category);
    if (e != NV_OK) return e;
    if (code == ANNOTATION_LAYER) {
      e = eDrawAnnotation(windowInfo, constDbase, mapContext, &feat, d, px.x, px.y);
      if (e != NV_OK) return e;
      continue;
    }
    if (d.head.icon != PL_NO_ICON) {
      e = eIcon(gc, d.head, px.x - d.pivot.x, px.y - d.pivot.y);
      if (e != NV_OK) return e;
    }
    if (d.text[0] != '\0') {
      e = plr_PrintText(windowInfo, d.text, FONT_TEXT, &px);
      if (e != NV_OK) return e;
    }
  }
}
