// The terrain dataset writer; see terrain_writer.h.
#include "terrain_writer.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "imagery/dam_engine_standin.h"
#include "imagery/iit_toolkit_standin.h"

namespace {

bool bWrite(const std::string& sPath, const std::vector<U8>& a) {
  std::FILE* pf = std::fopen(sPath.c_str(), "wb");
  if (pf == nullptr) return false;
  const bool bOk = std::fwrite(a.data(), 1, a.size(), pf) == a.size();
  return std::fclose(pf) == 0 && bOk;
}

void vPut32(std::vector<U8>& a, U32 v) {
  for (int i = 0; i < 4; ++i) a.push_back(static_cast<U8>(v >> (8 * i)));
}

std::vector<U8> aTileFile(const TERRAIN_TILE& t, U16 u16Grid) {
  std::vector<U8> a(DAM_TILE_HEADER_SIZE);
  const DAM_TILE_HEADER h{1, u16Grid, t.u16HeightMap, t.u16ShadeMap, 0};
  DAM_vEncodeTileHeader(&h, a.data());
  const size_t nGrid = size_t{u16Grid} * u16Grid;
  for (size_t i = 0; i < nGrid; ++i) vPut32(a, static_cast<U32>(t.s32Z));
  for (size_t i = 0; i < nGrid; ++i) vPut32(a, static_cast<U32>(t.s32Depth));
  a.insert(a.end(), size_t{t.u16HeightMap} * t.u16HeightMap, t.u8Height);
  a.insert(a.end(), size_t{t.u16ShadeMap} * t.u16ShadeMap, t.u8Shade);
  return a;
}

}  // namespace

std::string TERRAIN_sChartsDir(const std::string& sCard) { return sCard + "/VUVEDADI/CHARTS/"; }

std::string TERRAIN_sWrite(const std::string& sCard, const TERRAIN_DATASET& ds) {
  const std::string sDir = TERRAIN_sChartsDir(sCard);
  for (const std::string& s : {sCard + "/VUVEDADI", sDir, sDir + "3D", sDir + "TopDown"}) (void)mkdir(s.c_str(), 0755);
  std::vector<U8> dds(DAM_DDS_SIZE);
  const DAM_DESCRIPTOR d{1, ds.u16Columns, ds.u16Rows, TERRAIN_TILE_MM, ds.s32OriginX, ds.s32OriginY};
  DAM_vEncodeDescriptor(&d, dds.data());
  const std::string sDds = sDir + ds.sName + ".DDS";
  if (!bWrite(sDds, dds)) return {};

  std::vector<U8> d2t = {'T', 'D', '2', 'T'};
  vPut32(d2t, static_cast<U32>(ds.aPhotos.size()));
  for (const TERRAIN_PHOTO& p : ds.aPhotos) {
    DAM_LINK l{};
    l.s32Tile = p.s32Tile;
    l.s32Type = p.s32Type;
    std::strncpy(l.acName, p.sName.c_str(), DAM_LINK_NAME_SIZE - 1);
    l.s32Width = l.s32Height = p.s32LinkSize;
    U8 au8[DAM_D2T_ENTRY_SIZE];
    DAM_vEncodeLink(&l, au8);
    d2t.insert(d2t.end(), au8, au8 + sizeof au8);
    if (!p.bWriteFile) continue;
    const std::vector<U16> px(static_cast<size_t>(p.s32Size) * p.s32Size, p.u16Colour);
    if (!iitbWriteTpg((sDir + "TopDown/" + p.sName + ".tpg").c_str(), px.data(), p.s32Size, p.s32Size)) return {};
  }
  if (!bWrite(sDir + ds.sName + ".D2T", d2t)) return {};

  const std::vector<U8> common = aTileFile(ds.tile, ds.u16Grid);
  for (S32 n = 0; n < S32{ds.u16Columns} * ds.u16Rows; ++n) {
    const auto it = ds.aTiles.find(n);
    const TERRAIN_TILE& t = it == ds.aTiles.end() ? ds.tile : it->second;
    if (t.bMissing) continue;
    char acName[32];
    std::snprintf(acName, sizeof acName, "3D/T%05d.TTL", static_cast<int>(n));
    if (!bWrite(sDir + acName, it == ds.aTiles.end() ? common : aTileFile(t, ds.u16Grid))) return {};
  }
  return sDds;
}
