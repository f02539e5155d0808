// Feature walks of the chart tests: what a layer's walk without filters must
// hand out, worked out from the chart card writer's description apart from
// the library, and the library's walk with each feature's attribute bytes,
// relation entries and decoded coordinate blocks, for comparing the two.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "chart_read.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_featu.h"
#include "chartlib/ch2_vector.h"

// One feature as the walk returns it.
struct WALKED {
  SINT type = 0;
  UCHAR s57 = 0;
  SINT minZoom = 0, maxZoom = 0;
  S32 x = 0, y = 0;  // points
  double value = 0.0;
  bool bGroupFlag = false;
  std::vector<U8> attributes;
  std::vector<std::vector<POINT>> blocks;  // lines and areas: each block's points (first list)
  std::vector<std::vector<POINT>> bridge;  // areas: the second list
  std::vector<RELATIONITEM2> relations;
};

// The points a block decodes to at zoom s >= 0 with the view's origin at
// (ox, oy): the start, then each point whose pixel moved, and every point
// the writer had to store as an absolute one.
inline std::vector<POINT> ExpectedBlock(const CC_COORDS& c, SINT s, S64 ox, S64 oy) {
  std::vector<POINT> v;
  auto px = [&](const CC_XY& p) {
    return POINT{static_cast<S32>((p.x - ox) >> s), static_cast<S32>((p.y - oy) >> s)};
  };
  for (size_t i = 0; i < c.points.size(); ++i) {
    const POINT p = px(c.points[i]);
    if (i == 0) {
      v.push_back(p);
      continue;
    }
    const int dx = c.points[i].x - c.points[i - 1].x, dy = c.points[i].y - c.points[i - 1].y;
    const bool bAbsolute = dx < -128 || dx > 127 || dy < -128 || dy > 127;
    if (bAbsolute || p.x != v.back().x || p.y != v.back().y) v.push_back(p);
  }
  return v;
}

inline std::vector<std::vector<POINT>> ExpectedVector(const CC_VECTOR& vec) {
  std::vector<std::vector<POINT>> v;
  for (const CC_COORDS& c : vec) v.push_back(ExpectedBlock(c, 0, 0, 0));
  return v;
}

// What a walk without filters over the features hands out, in order.
inline void ExpectedFeatures(const std::vector<CC_FEATURE>& features, std::vector<WALKED>* pOut) {
  for (const CC_FEATURE& f : features) {
    // A spatial group's records follow its own, which a deleted group leaves in the chain.
    if (f.u8Type == 19) {
      ExpectedFeatures(f.children, pOut);
      continue;
    }
    if (f.bDeleted) continue;
    WALKED w;
    w.type = f.u8Type;
    w.s57 = f.u8S57Type;
    w.minZoom = f.u8Zoom >> 4;
    w.maxZoom = f.u8Zoom & 0xF;
    w.bGroupFlag = f.bGroupFlag;
    w.attributes = f.attributes;
    switch (f.u8Type) {
      case 24:
      case 32:
        w.blocks = ExpectedVector(f.boundary);
        if (f.u8Type == 24) w.bridge = ExpectedVector(f.second);
        pOut->push_back(w);
        continue;
      case 25:
      case 26:
      case 33:
      case 34:
        for (const CC_MEMBER& m : f.members) {
          WALKED mw = w;
          if (f.u8Type == 25 || f.u8Type == 33) {
            mw.minZoom = m.u8Zoom >> 4;
            mw.maxZoom = m.u8Zoom & 0xF;
          }
          mw.attributes = m.attributes;
          mw.blocks = ExpectedVector(m.boundary);
          if (f.u8Type <= 26) mw.bridge = ExpectedVector(m.second);
          pOut->push_back(mw);
        }
        continue;
      case 40:
      case 44:
        w.x = f.x;
        w.y = f.y;
        if (f.u8Type == 44) w.value = ch2_ValueFromWord(f.u16Value);
        pOut->push_back(w);
        continue;
      case 41:
      case 42:
      case 45: {
        std::vector<const CC_MEMBER*> members;
        for (const CC_MEMBER& m : f.members) members.push_back(&m);
        std::stable_sort(members.begin(), members.end(),
                         [](const CC_MEMBER* a, const CC_MEMBER* b) { return a->x < b->x; });
        for (const CC_MEMBER* m : members) {
          WALKED mw = w;
          if (f.u8Type == 41) mw.s57 = m->u8S57Type;
          if (f.u8Type != 45) mw.attributes = m->attributes;
          if (f.u8Type == 45) mw.value = ch2_ValueFromWord(m->u16Value);
          mw.x = m->x;
          mw.y = m->y;
          pOut->push_back(mw);
        }
        continue;
      }
      case 54:
        w.minZoom = w.maxZoom = -1;  // a relation has no zoom byte
        for (const CC_RELATION& r : f.relations) w.relations.push_back(RELATIONITEM2{r.u8Kind, r.u32Address});
        pOut->push_back(w);
        continue;
      default:
        continue;
    }
  }
}

// The buffers of one pointer list, joined per block (a full buffer's
// successor repeats its last point, which is dropped here).
inline ERRORCODE WalkVector(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat, bool bBridge,
                            std::vector<std::vector<POINT>>* pBlocks) {
  VECTORCONTEXT2 vec{};
  MAPDATA2 out{};
  bool bContinued = false;
  for (int guard = 0; guard < 100000; ++guard) {
    const ERRORCODE e = bBridge ? ch2_GetVectorForBridge(ctx, layer, feat, &vec, &out)
                                : ch2_GetVector(ctx, layer, feat, &vec, &out);
    if (out.iCount > 0) {
      if (!bContinued) pBlocks->emplace_back();
      for (SINT i = bContinued ? 2 : 0; i < out.iCount; i += 2) pBlocks->back().push_back(POINT{out.iBuf[i], out.iBuf[i + 1]});
    }
    bContinued = e == CH2_WARN_BUFFER_FULL;
    if (e == CH2_WARN_BUFFER_FULL || e == CH2_WARN_MORE_BLOCKS) continue;
    if (e != NV_OK) return e;
    if (layer->usCurrentState == LAYERSTATE_ENDOF_RECORD2) return e;
  }
  return 0;
}

// The walk over the layer with the flags, reading everything each feature has.
inline ERRORCODE WalkFeatures(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, SINT flags, std::vector<WALKED>* pOut,
                              size_t nMax = 100000) {
  FEATURECONTEXT2 feat{};
  ERRORCODE e = NV_OK;
  const SINT chartId = ctx->sMapHeader.iChartDeviceId;
  while (pOut->size() < nMax && (e = ch2_GetFeature(ctx, layer, &feat, flags)) == NV_OK) {
    WALKED w;
    const FEATUREINFO2& i = feat.sFeatureRecordInfo;
    w.type = feat.usRecordTypeOfFeature;
    w.s57 = i.ucS57Type;
    w.minZoom = w.type == CH2_REC_RELATION ? -1 : i.cMinZoomLevel;
    w.maxZoom = w.type == CH2_REC_RELATION ? -1 : i.cMaxZoomLevel;
    w.bGroupFlag = i.bGroupFlag != 0;
    if (w.type == CH2_REC_POINT || (w.type >= CH2_REC_POINT_GROUP_TYPES && w.type <= CH2_REC_SOUNDING_GROUP)) {
      w.x = i.lLongitudeCoordinates;
      w.y = i.lLatitudeCoordinates;
    }
    if (w.type == CH2_REC_SOUNDING || w.type == CH2_REC_SOUNDING_GROUP) w.value = i.fValue;
    w.attributes.resize(feat.usLengthOfAttributeData);
    CHARTCONTEXT2 a{chartId, feat.ulAddressOfStartOfAttributes, CH2_READ_FEATURE};
    (void)ch2_ReadBlock(w.attributes.data(), static_cast<S32>(w.attributes.size()), &a);
    if (w.type >= CH2_REC_AREA && w.type <= CH2_REC_LINE_GROUP) {
      LAYERCONTEXT2 saved = *layer;
      e = WalkVector(ctx, layer, &feat, false, &w.blocks);
      if (e != NV_OK) return e;
      if (w.type <= CH2_REC_AREA_GROUP) {
        *layer = saved;
        e = WalkVector(ctx, layer, &feat, true, &w.bridge);
        if (e != NV_OK) return e;
      }
    }
    if (w.type == CH2_REC_RELATION) {
      RELATIONLIST2 list{};
      for (SINT first = 1;; first = 0) {
        const ERRORCODE r = ch2_GetRelationData(chartId, &feat, &list, first);
        w.relations.insert(w.relations.end(), list.sEntry, list.sEntry + list.iCount);
        if (r != CH2_WARN_BUFFER_FULL) break;
      }
    }
    pOut->push_back(w);
  }
  return e;
}

inline void ExpectSameFeatures(const std::vector<WALKED>& got, const std::vector<WALKED>& want,
                               const std::string& sWhere) {
  ASSERT_EQ(got.size(), want.size()) << sWhere;
  for (size_t k = 0; k < want.size(); ++k) {
    const WALKED &g = got[k], &w = want[k];
    const std::string s = sWhere + " feature " + std::to_string(k) + " type " + std::to_string(w.type);
    EXPECT_EQ(g.type, w.type) << s;
    EXPECT_EQ(g.s57, w.s57) << s;
    EXPECT_EQ(g.minZoom, w.minZoom) << s;
    EXPECT_EQ(g.maxZoom, w.maxZoom) << s;
    EXPECT_EQ(g.bGroupFlag, w.bGroupFlag) << s;
    EXPECT_EQ(g.x, w.x) << s;
    EXPECT_EQ(g.y, w.y) << s;
    EXPECT_DOUBLE_EQ(g.value, w.value) << s;
    EXPECT_EQ(g.attributes, w.attributes) << s;
    for (const auto& [pg, pw, pcList] : {std::tuple{&g.blocks, &w.blocks, "first list"},
                                          std::tuple{&g.bridge, &w.bridge, "second list"}}) {
      ASSERT_EQ(pg->size(), pw->size()) << s << " " << pcList;
      for (size_t b = 0; b < pw->size(); ++b) {
        const std::vector<POINT>&gb = (*pg)[b], &wb = (*pw)[b];
        ASSERT_EQ(gb.size(), wb.size()) << s << " " << pcList << " block " << b;
        for (size_t p = 0; p < wb.size(); ++p) {
          EXPECT_EQ(gb[p].x, wb[p].x) << s << " " << pcList << " block " << b << " point " << p;
          EXPECT_EQ(gb[p].y, wb[p].y) << s << " " << pcList << " block " << b << " point " << p;
        }
      }
    }
    ASSERT_EQ(g.relations.size(), w.relations.size()) << s;
    for (size_t r = 0; r < w.relations.size(); ++r) {
      EXPECT_EQ(g.relations[r].ucKind, w.relations[r].ucKind) << s;
      EXPECT_EQ(g.relations[r].ulAddress, w.relations[r].ulAddress) << s;
    }
  }
}
