// Writes the seed corpora of the chart fuzz targets with the chart card
// writer: small random charts of every record type (at most 4 KiB, the
// smoke run's input size) for the directory target; for the layer target
// the same charts behind parameters that name a map's header and layer
// chain and a view around the map; for the feature target behind a layer's
// first feature, the filters and a view; for the text target behind text
// ids and a buffer size; for the photo target, aerial-photo indexes with
// groups behind a view, a range and each listing; for the presentation
// target behind a map's header and layer chain and the drawing settings.
//   build/fuzz/chart_seed fuzz/corpus
#include <cstdio>
#include <string>
#include <vector>

#include "chartcard/cc_random.h"
#include "chartcard/cc_writer.h"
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

// An index of photos on a grid, every third one in a group, a group away
// from the view holding one more.
CC_AERIAL_INDEX sPhotoIndex(int n) {
  CC_AERIAL_INDEX index;
  for (int i = 0; i < 126; ++i) index.chartInfo.push_back(static_cast<U8>(i * 7));
  CC_PHOTO_ITEM group;
  group.bGroup = true;
  group.box = CC_BOX32{1000000, 4000000, 1010000, 4010000};
  for (int i = 0; i < n; ++i) {
    CC_PHOTO_ITEM it;
    it.photo.left = 1000000 + 700 * i;
    it.photo.bottom = 4000000 + 500 * i;
    it.photo.right = it.photo.left + 1000;
    it.photo.top = it.photo.bottom + 1000;
    it.photo.s32LowerRange = i % 4;
    it.photo.s32UpperRange = i % 4 + 3;
    it.photo.u8Extras = static_cast<U8>(i % 2);
    it.photo.sPath = "P" + std::to_string(i) + ".JPG";
    (i % 3 == 0 ? group.children : index.items).push_back(it);
  }
  index.items.push_back(group);
  CC_PHOTO_ITEM far = group;
  far.box = CC_BOX32{2000000, 4000000, 2010000, 4010000};
  far.children.resize(1);
  index.items.push_back(far);
  return index;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: chart_seed CORPUS_FOLDER\n");
    return 1;
  }
  const std::string sOut = argv[1];
  size_t nDirectory = 0, nLayers = 0, nFeatures = 0, nTexts = 0, nPresentation = 0;
  for (U32 seed = 1; seed < 1000 && (nDirectory < SEEDS || nLayers < SEEDS || nFeatures < SEEDS || nTexts < SEEDS ||
                                     nPresentation < SEEDS);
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
    if (nPresentation < SEEDS && !map.layers.empty()) {
      std::string s;
      vPut32(&s, layout.maps[0].u32Header);
      vPut32(&s, layout.maps[0].u32FirstLayer);
      // Settings (US, night, sectors, feet, over-zoomed by the seed), range,
      // zoom level, rotation, contour limit and three bytes of icon data.
      const char settings[8] = {static_cast<char>(seed & 0x1F), 4, static_cast<char>(seed % 16),
                                static_cast<char>(seed * 37), 20, 3, 6, 2};
      s += std::string(settings, 8);
      if (!FUZZ_bWriteFile(sOut + "/chart_presentation/random" + std::to_string(seed), s + sChart)) return 2;
      nPresentation += 1;
    }
    if (nLayers >= SEEDS || map.layers.empty()) continue;
    std::string s;
    vPut32(&s, layout.maps[0].u32Header);
    vPut32(&s, layout.maps[0].u32FirstLayer);
    for (S32 v : {map.left, map.bottom, map.right, map.top}) vPut32(&s, static_cast<U32>(v));
    if (!FUZZ_bWriteFile(sOut + "/chart_layers/random" + std::to_string(seed), s + sChart)) return 2;
    nLayers += 1;
  }
  for (int listing = 0; listing < 6; ++listing) {
    std::vector<U8> bytes;
    if (!CC_bWriteAerialIndex(sPhotoIndex(4 + 5 * listing), &bytes)) return 2;
    std::string s;
    for (S32 v : {1000000, 4000000, 1008000, 4008000}) vPut32(&s, static_cast<U32>(v));
    s += static_cast<char>(4 + listing);  // 1 NM and up
    s += static_cast<char>(7);            // the handle listings' maximum
    s += static_cast<char>(listing);
    s += '\0';
    if (!FUZZ_bWriteFile(sOut + "/chart_photos/index" + std::to_string(listing), s + std::string(bytes.begin(), bytes.end())))
      return 2;
  }
  return nDirectory == SEEDS && nLayers == SEEDS && nFeatures == SEEDS && nTexts == SEEDS && nPresentation == SEEDS
             ? 0
             : 3;
}
