// Writes the seed corpora of the chart fuzz targets with the chart card
// writer: small random charts of every record type (at most 4 KiB, the
// smoke run's input size) for the directory target, and for the layer
// target the same charts behind parameters that name a map's header and
// layer chain and a view around the map.
//   build/fuzz/chart_seed fuzz/corpus
#include <cstdio>
#include <string>
#include <vector>

#include "chartcard/cc_random.h"
#include "fuzz_support.h"

namespace {

constexpr size_t MAX_SEED = 4096;
constexpr size_t SEEDS = 6;

void vPut32(std::string* ps, U32 v) {
  for (int i = 0; i < 4; ++i) ps->push_back(static_cast<char>(v >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: chart_seed CORPUS_FOLDER\n");
    return 1;
  }
  const std::string sOut = argv[1];
  size_t nDirectory = 0, nLayers = 0;
  for (U32 seed = 1; seed < 1000 && (nDirectory < SEEDS || nLayers < SEEDS); ++seed) {
    const CC_CHART chart = CC_sRandomChart(seed, CC_SMALL_LIMITS);
    std::vector<U8> bytes;
    CC_LAYOUT layout{};
    if (!CC_bWriteChart(chart, &bytes, &layout) || bytes.size() + 24 > MAX_SEED || chart.maps.empty()) continue;
    const std::string sChart(bytes.begin(), bytes.end());
    if (nDirectory < SEEDS) {
      if (!FUZZ_bWriteFile(sOut + "/chart_directory/random" + std::to_string(seed), sChart)) return 2;
      nDirectory += 1;
    }
    const CC_MAP& map = chart.maps[0];
    if (nLayers >= SEEDS || map.layers.empty()) continue;
    std::string s;
    vPut32(&s, layout.maps[0].u32Header);
    vPut32(&s, layout.maps[0].u32FirstLayer);
    for (S32 v : {map.left, map.bottom, map.right, map.top}) vPut32(&s, static_cast<U32>(v));
    if (!FUZZ_bWriteFile(sOut + "/chart_layers/random" + std::to_string(seed), s + sChart)) return 2;
    nLayers += 1;
  }
  return nDirectory == SEEDS && nLayers == SEEDS ? 0 : 3;
}
