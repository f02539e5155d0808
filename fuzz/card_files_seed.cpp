// Writes the seed corpora of the card file targets with the codecs the
// unit's own writers use (snapshot thumbnails and recording summaries, the
// recorder's ping and index records, the simulator generator's records), in
// each target's input form:
//   build/fuzz/card_files_seed fuzz/corpus
// gives fuzz/corpus/{update_trailer,bmp,thumbnail,playback,sonarsim}.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/t_mmc_sonar_record.h"
#include "platform/t_mmc_thumbnail.h"
#include "platform/t_mmc_update_trailer.h"
#include "sonar/s_synthsim.h"

namespace {

const std::string SEPARATOR = "\n--\n";
std::string s_sCorpus;

void vSeed(const char* pcTarget, const char* pcName, const std::string& sBytes) {
  if (!FUZZ_bWriteFile(s_sCorpus + "/" + pcTarget + "/" + pcName, sBytes)) abort();
}

std::string sBytes(const U8* pu8, size_t n) { return std::string(reinterpret_cast<const char*>(pu8), n); }

std::string sBe32(U32 u) {
  U8 au8[4];
  T_MMC_vPutBigEndian32(au8, u);
  return sBytes(au8, 4);
}

// A trailer of "key=value" texts as an image's last 512 bytes.
std::string sTrailer(const std::vector<std::string>& texts) {
  std::string s;
  for (const std::string& t : texts) s += t + std::string(1, '\0');
  s += std::string(1, '\0');
  s.resize(T_MMC_TRAILER_BYTES, '\0');
  return s;
}

void vTrailers() {
  vSeed("update_trailer", "all_models", sTrailer({"version=7650", "model=all"}));
  vSeed("update_trailer", "one_model", sTrailer({"date=2015", "model=tvx-33x", "version=9001"}));
}

// A BMP of w x h pixels (14-byte file header, 40-byte information header,
// rows bottom-up of B, G, R padded to 4 bytes), after the target's size bytes.
std::string sBmp(U8 w, U8 h) {
  const U32 u32Stride = (3u * w + 3) & ~3u;
  const U32 u32Size = 54 + h * u32Stride;
  std::string s = {static_cast<char>(w - 1), static_cast<char>(h - 1), 'B', 'M'};
  auto le32 = [&](U32 u) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(u >> (8 * i)));
  };
  le32(u32Size);
  le32(0);
  le32(54);
  le32(40);
  le32(w);
  le32(h);
  s += std::string("\x01\x00\x18\x00", 4);
  for (int i = 0; i < 6; ++i) le32(0);
  for (U32 y = 0; y < h; ++y) {
    for (U32 x = 0; x < u32Stride; ++x) s.push_back(static_cast<char>(x * 7 + y * 13));
  }
  return s;
}

void vBmps() {
  vSeed("bmp", "small", sBmp(5, 3));
  vSeed("bmp", "square", sBmp(32, 32));
}

std::string sThumbnailHeader(U32 u32DateTime, POINT pt, const char* pcName) {
  THUMBNAIL_FILE_HEADER h{};
  h.WaypointValid = TRUE;
  h.Image_Waypoint.u32DateTime = u32DateTime;
  h.Image_Waypoint.pt = pt;
  snprintf(h.Image_Waypoint.sName, sizeof h.Image_Waypoint.sName, "%s", pcName);
  U8 au8[THUMBNAIL_FILE_HEADER_SIZE];
  T_MMC_vEncodeThumbnailHeader(&h, au8);
  return sBytes(au8, sizeof au8) + std::string(64, '\x42');
}

std::string sSummary(U32 u32DateTime, U32 u32Pings) {
  SONAR_RECORD_THUMB_HEADER h{};
  h.u8Version = 1;
  h.bWaypointValid = TRUE;
  h.u32ModelNumber = 339;
  h.RecordingStartWaypoint.u32DateTime = u32DateTime;
  snprintf(h.RecordingStartWaypoint.sName, sizeof h.RecordingStartWaypoint.sName, "R00001.SON");
  h.u32NumberOfPings = u32Pings;
  h.u32TotalTimeMs = 100 * u32Pings;
  h.u32PingSizeBytes = SON_HEADER_SIZE + 8;
  h.u32BeamMask = 3;
  U8 au8[SONAR_RECORD_THUMB_HEADER_SIZE];
  T_MMC_vEncodeRecordSummary(&h, au8);
  return sBytes(au8, sizeof au8);
}

void vThumbnails() {
  const POINT pt{-15918528, 6000000};
  const std::string sWhere = sBe32(static_cast<U32>(pt.x)) + sBe32(static_cast<U32>(pt.y));
  vSeed("thumbnail", "dated", std::string(1, '\x01') + sWhere + sThumbnailHeader(500000, pt, "S00001.PNG") +
                                  SEPARATOR + sSummary(600000, 12) + SEPARATOR +
                                  sThumbnailHeader(400000, POINT{1, 2}, "S00002.PNG"));
  vSeed("thumbnail", "undated", std::string(1, '\x00') + sWhere + "short" + SEPARATOR + sSummary(0, 0).substr(0, 30) +
                                    SEPARATOR + sThumbnailHeader(0, pt, "S00002.PNG"));
}

// One ping record of the recorder: its header and samples.
std::string sPing(U32 u32Index, U32 u32Time, U8 u8Beam, U32 u32Samples) {
  SON_PING_HEADER h{};
  h.u32StartCode = SON_START_CODE;
  h.u32RecordIndex = u32Index;
  h.u32TimeStamp = u32Time;
  h.s32Longitude = 123456;
  h.s32Latitude = -654321;
  h.u32Heading = SON_VALUE_VALID | 1234;
  h.u32Speed = SON_VALUE_VALID | 42;
  h.u8Beam = u8Beam;
  h.u8Transducer = 4;
  h.u32TransmitFrequencyHertz = 200000;
  h.u8TransmitCycles = 12;
  h.u8TransmitPower = 1;
  h.u32SamplePeriodMicroSeconds = 26;
  h.u32NumberOfSamples = u32Samples;
  U8 au8[SON_HEADER_SIZE];
  T_MMC_vEncodePingHeader(&h, au8);
  std::string s = sBytes(au8, sizeof au8);
  for (U32 i = 0; i < u32Samples; ++i) s.push_back(static_cast<char>(i * 3 + u32Index));
  return s;
}

// A beam's data and index files with pings every period from a start time.
void vBeam(U8 u8Beam, U32 u32Pings, U32 u32Start, U32 u32Period, std::string* psData, std::string* psIndex) {
  for (U32 n = 0; n < u32Pings; ++n) {
    U8 au8[SON_INDEX_RECORD_SIZE];
    T_MMC_vEncodeIndexRecord(u32Start + n * u32Period, static_cast<U32>(psData->size()), au8);
    *psIndex += sBytes(au8, sizeof au8);
    *psData += sPing(n, u32Start + n * u32Period, u8Beam, 16 + 8 * n);
  }
}

void vPlayback() {
  std::string sData0, sIndex0, sData1, sIndex1;
  vBeam(0, 8, 0, 100, &sData0, &sIndex0);
  vBeam(1, 6, 50, 130, &sData1, &sIndex1);
  // Begin, forward at every speed, reverse, a seek, the end.
  const std::string sSteps = std::string("\x00\x07\x07\x08\x09\x03\x02\x01\x05", 9) + "\xFF" + sBe32(200) +
                             sBe32(250) + sBe32(0) + sBe32(0) + std::string("\x07\x0A\x0B\x06", 4);
  vSeed("playback", "two_beams", sSteps + SEPARATOR + sData0 + SEPARATOR + sIndex0 + SEPARATOR + sData1 +
                                     SEPARATOR + sIndex1);
  vSeed("playback", "one_beam", std::string("\x07\x07\x07\x03\x03", 5) + SEPARATOR + sData0 + SEPARATOR + sIndex0);
}

// One record of the simulator's recording.
std::string sSimRecord(U8 u8Beam, U32 u32Samples) {
  SYNTHSIM_RECORD_HEADER h{u8Beam, 200000u + u8Beam, -1000, 2000, 8, 1, u32Samples, 26};
  U8 au8[SYNTHSIM_RECORD_HEADER_SIZE];
  S_SYNTHSIM_vEncodeRecordHeader(h, au8);
  std::string s = sBytes(au8, sizeof au8);
  for (U32 i = 0; i < u32Samples; ++i) s.push_back(static_cast<char>(i + u8Beam));
  return s;
}

void vSonarsim() {
  std::string sData, sIndex;
  for (U8 b = 0; b < 4; ++b) {
    sIndex += sBe32(static_cast<U32>(sData.size()));
    sData += sSimRecord(b, 40 + 10 * b);
  }
  vSeed("sonarsim", "four_beams", sData + SEPARATOR + sIndex);
  vSeed("sonarsim", "index_past_end", sData + SEPARATOR + sIndex + sBe32(static_cast<U32>(sData.size())));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 1;
  }
  s_sCorpus = argv[1];
  vTrailers();
  vBmps();
  vThumbnails();
  vPlayback();
  vSonarsim();
  return 0;
}
