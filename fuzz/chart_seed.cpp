// Writes the seed corpora of the chart fuzz targets with the chart card
// writer: small random charts of every record type (at most 4 KiB, the
// smoke run's input size) for the directory target; for the layer target
// the same charts behind parameters that name a map's header and layer
// chain and a view around the map; for the feature target behind a layer's
// first feature, the filters and a view; for the text target behind text
// ids and a buffer size.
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

// The first feature address of the layer record at an address.
U32 u32FirstFeature(const std::vector<U8>& b, U32 at) {
  const U32 head = b[at] | b[at + 1] << 8;
  const U32 width = (head >> 6 & 3) == 0 ? 1 : ((head >> 6 & 3) == 1 ? 2 : 4);
  const U32 body = at + 2 + width;
  return b[body + 3] | b[body + 4] << 8 | b[body + 5] << 16 | static_cast<U32>(b[body + 6]) << 24;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: chart_seed CORPUS_FOLDER\n");
    return 1;
  }
  const std::string sOut = argv[1];
  size_t nDirectory = 0, nLayers = 0, nFeatures = 0, nTexts = 0;
  for (U32 seed = 1; seed < 1000 && (nDirectory < SEEDS || nLayers < SEEDS || nFeatures < SEEDS || nTexts < SEEDS);
       ++seed) {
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
    if (nTexts < SEEDS && !chart.languages.empty() && !chart.languages[0].texts.empty()) {
      std::string s;
      for (int i = 0; i < 7; ++i) {
        const U16 id = chart.languages[0].texts[static_cast<size_t>(i) % chart.languages[0].texts.size()].u16Id;
        s.push_back(static_cast<char>(id));
        s.push_back(static_cast<char>(id >> 8));
      }
      s += std::string("\x40\x00", 2);
      if (!FUZZ_bWriteFile(sOut + "/chart_texts/random" + std::to_string(seed), s + sChart)) return 2;
      nTexts += 1;
    }
    for (size_t i = 0; i < layout.maps[0].layers.size() && nFeatures < SEEDS; ++i) {
      const U32 at = layout.maps[0].layers[i];
      if ((bytes[at] & 0x3F) != 18 || (bytes[at + 1] & 0x80) == 0) continue;
      const U32 first = u32FirstFeature(bytes, at);
      if (first == 0 || first >= bytes.size() || (bytes[first] & 0x3F) == 0) continue;
      std::string s;
      vPut32(&s, first);
      s += std::string("\x03\x00\x05\x01", 4);
      for (S32 v : {map.left, map.bottom, map.right, map.top}) vPut32(&s, static_cast<U32>(v));
      if (!FUZZ_bWriteFile(sOut + "/chart_features/random" + std::to_string(seed), s + sChart)) return 2;
      nFeatures += 1;
      break;
    }
    if (nLayers >= SEEDS || map.layers.empty()) continue;
    std::string s;
    vPut32(&s, layout.maps[0].u32Header);
    vPut32(&s, layout.maps[0].u32FirstLayer);
    for (S32 v : {map.left, map.bottom, map.right, map.top}) vPut32(&s, static_cast<U32>(v));
    if (!FUZZ_bWriteFile(sOut + "/chart_layers/random" + std::to_string(seed), s + sChart)) return 2;
    nLayers += 1;
  }
  return nDirectory == SEEDS && nLayers == SEEDS && nFeatures == SEEDS && nTexts == SEEDS ? 0 : 3;
}
