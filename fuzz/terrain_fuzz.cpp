// libFuzzer target: a terrain dataset as the 3-D chart view reads it through
// the terrain engine stand-in. The input holds three sections separated by a
// line "@@": the descriptor, the texture-link index and the file of tile 0.
// The dataset is opened, its tiles listed, tile 0 loaded, its maps read only
// when they fit a 512 x 512 buffer (as the task reads them), its mesh
// refined into a buffer of the task's capacity and its heights asked for.
// Whatever the files hold, nothing is read or written past a buffer.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "imagery/dam_engine_standin.h"

namespace {

std::vector<U8> s_aWork(1048576);
std::vector<DF_Point3d> s_aVerts(12384);
std::vector<S32> s_aTex(2 * 12384);
std::vector<U8> s_aMap(512 * 512);
std::string s_sDir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_sDir = FUZZ_sTempDir() + "/terrain/";
  FUZZ_vClearDir(s_sDir);
  (void)FUZZ_bMakeDirs(s_sDir + "3D");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::vector<std::string_view> parts = FUZZ_vSplit(pu8Data, nSize, "\n@@\n", 3);
  (void)FUZZ_bWriteFile(s_sDir + "T.DDS", parts[0]);
  (void)FUZZ_bWriteFile(s_sDir + "T.D2T", parts[1]);
  (void)FUZZ_bWriteFile(s_sDir + "3D/T00000.TTL", parts[2]);
  InitDamLib(static_cast<U32>(s_aWork.size()), s_aWork.data(), 4096, 4096, nullptr);
  DamRect r{};
  (void)ReadDatasetExtents((s_sDir + "T.DDS").c_str(), &r);
  if (OpenDataset((s_sDir + "T.DDS").c_str()) != 0) {
    (void)OpenTextureLinkFile((s_sDir + "T.D2T").c_str());
    SetDataPath((s_sDir + "3D/").c_str());
    S32 anTiles[64];
    const DamRect all{-1e9, -1e9, 1e9, 1e9};
    const S32 n = GetTilesInRect(&all, DAM_RELATIVE, anTiles, 64);
    if (n < 0 || n > 64) abort();
    if (LoadTile(0) == 1) {
      for (S32 nType : {DAM_MAP_HEIGHT, DAM_MAP_SHADE}) {
        DamTextureInfo info{};
        if (GetTextureInfo(0, nType, &info) && info.width == 512 && info.height == 512) {
          DamTexture t{0, 512, 512, s_aMap.data(), 1};
          (void)ReadTexture(0, nType, &t);
        }
      }
      const S32 nVerts = RefineTileMesh_Fix(0, s_aVerts.data(), nullptr, s_aTex.data(), 12384);
      if (nVerts < 0 || nVerts > 12384 || nVerts % 3 != 0) abort();
      damFixed z = 0, depth = 0;
      (void)GetZValue(100.0, 100.0, DAM_RELATIVE, &z, &depth, nullptr);
    }
    char acName[DAM_LINK_NAME_SIZE];
    S32 l = 0, t = 0, w = 0, h = 0;
    if (GetTextureLink(0, DAM_MAP_SHADE, acName, &l, &t, &w, &h) && std::strlen(acName) >= DAM_LINK_NAME_SIZE) abort();
  }
  ShutDownDamLib();
  return 0;
}
