// Text resources: languages of a written chart and every text of each read
// back, by index and by walk; buffer sizes, unicode texts, the fallback to
// the first language; directories of more than ten languages, indexes of more
// than 5,000 records; the port-services directory; and the status codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ch2_fixture.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_text.h"

namespace {

CC_LANGUAGE Language(char a, char b, U8 unicode, std::vector<CC_TEXT> texts, U32 perRecord) {
  CC_LANGUAGE l;
  l.acCode[0] = a;
  l.acCode[1] = b;
  l.u8Unicode = unicode;
  l.texts = std::move(texts);
  l.u32TextsPerRecord = perRecord;
  return l;
}

std::vector<U8> Write(const CC_CHART& c) {
  std::vector<U8> bytes;
  std::string sWhy;
  EXPECT_TRUE(CC_bWriteChart(c, &bytes, nullptr, &sWhy)) << sWhy;
  return bytes;
}

struct TEXT_READ {
  ERRORCODE e;
  std::string text;
  UINT16 length;
};

// Reads a text in the selected language with a buffer of the size given.
TEXT_READ Text(RESOURCECONTEXT2* rc, UINT32 id, UINT16 size = 256) {
  TEXT_READ r{0, std::string(size, '\0'), size};
  std::vector<UCHAR> buf(size + 1u, 0xEE);
  EXPECT_TRUE(TEST_CHART_bRead([&] { r.e = ch2_GetResourceText(id, rc, buf.data(), &r.length); }));
  EXPECT_EQ(buf[size], 0xEE) << "nothing written past the buffer";
  r.text.assign(buf.begin(), buf.begin() + std::min<UINT16>(r.length, size));
  return r;
}

TEST(ChartTexts, EveryTextOfThreeLanguages) {
  CC_CHART chart;
  std::vector<CC_TEXT> en, de, fr;
  for (U16 id = 9; id < 80; id += 2) {
    en.push_back({id, "english " + std::to_string(id)});
    if (id % 3 != 0) de.push_back({id, "d\x01" "e" + std::string(id % 7, 'x')});
    if (id < 40) fr.push_back({id, "fr" + std::string(id, 'a')});
  }
  chart.languages = {Language('e', 'n', 0, en, 4), Language('d', 'e', 1, de, 3), Language('f', 'r', 0, fr, 100)};
  chart.portTables = {{1, 2}, {3}, {4, 5, 6}};
  std::vector<U8> bytes;
  CC_LAYOUT layout{};
  ASSERT_TRUE(CC_bWriteChart(chart, &bytes, &layout));
  const TestChartFile f(bytes);
  auto rc = std::make_unique<RESOURCECONTEXT2>();
  rc->iChartDeviceId = f.id();
  SINT count = -1;
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadLanguageDirectory(f.id(), rc.get(), &count); }));
  ASSERT_EQ(e, NV_OK);
  ASSERT_EQ(count, 3);
  for (size_t li = 0; li < 3; ++li) {
    const CC_LANGUAGE& l = chart.languages[li];
    const UCHAR code[2] = {static_cast<UCHAR>(l.acCode[0]), static_cast<UCHAR>(l.acCode[1])};
    ASSERT_EQ(ch2_SetLanguage(code, rc.get()), NV_OK);
    UCHAR got[2] = {};
    EXPECT_EQ(ch2_GetLanguage(got, rc.get()), NV_OK);
    EXPECT_EQ(got[0], code[0]);
    EXPECT_EQ(rc->sLanguageDirectory.sLanglist[li].ucUnicodeIndicator, l.u8Unicode);
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadTextResourceTable(rc.get()); }));
    ASSERT_EQ(e, NV_OK);
    EXPECT_EQ(rc->sTextResourceTable.iNumOfEntries, static_cast<SINT>((l.texts.size() + l.u32TextsPerRecord - 1) / l.u32TextsPerRecord));
    for (U16 id = 9; id < 82; ++id) {
      const std::string s = std::string(l.acCode, 2) + " id " + std::to_string(id);
      // The language's own text, else the first language's, else none.
      auto find = [id](const std::vector<CC_TEXT>& v) -> const CC_TEXT* {
        for (const CC_TEXT& t : v)
          if (t.u16Id == id) return &t;
        return nullptr;
      };
      const CC_TEXT* own = find(l.texts);
      const CC_TEXT* want = own != nullptr ? own : find(en);
      const TEXT_READ r = Text(rc.get(), id);
      if (want == nullptr) {
        EXPECT_EQ(r.e, CH2_WARN_TEXT_NOT_FOUND) << s;
        continue;
      }
      ASSERT_EQ(r.e, NV_OK) << s;
      EXPECT_EQ(r.length, want->bytes.size()) << s;
      const bool bUnicode = own != nullptr && l.u8Unicode == 1;
      const size_t copied = bUnicode ? want->bytes.size() & ~size_t{1} : want->bytes.size();
      EXPECT_EQ(r.text.substr(0, copied), want->bytes.substr(0, copied)) << s;
      if (own == nullptr) continue;
      // The walk without index finds the language's own texts alike.
      std::vector<UCHAR> buf(256);
      UINT16 n = 256;
      ERRORCODE w = 0;
      ASSERT_TRUE(TEST_CHART_bRead(
          [&] { w = GetResourceTextFromLanguage(f.id(), id, rc->sLanguageDirectory.sLanglist[li], buf.data(), &n); }));
      EXPECT_EQ(w, NV_OK) << s;
      EXPECT_EQ(n, own->bytes.size()) << s;
      EXPECT_EQ(std::string(buf.begin(), buf.begin() + static_cast<long>(copied)), own->bytes.substr(0, copied)) << s;
    }
  }
  // Ids below 9 are never looked up; an unknown language keeps the selection.
  const TEXT_READ low = Text(rc.get(), 8);
  EXPECT_EQ(low.e, CH2_WARN_TEXT_ID_LOW);
  EXPECT_EQ(low.length, 0);
  EXPECT_EQ(low.text[0], '\0');
  const UCHAR xx[2] = {'x', 'x'};
  EXPECT_EQ(ch2_SetLanguage(xx, rc.get()), CH2_WARN_NO_LANGUAGE);
  EXPECT_EQ(rc->usCurrentlySelectedLanguage, 2);

  // The port-services directory.
  BLUEPAGESCONTEXT2 bp{};
  std::vector<ERRORCODE> codes;
  std::vector<UINT32> addresses;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    codes.push_back(ch2_LoadBluePagesDirectory(f.id(), &bp));
    for (SINT first = 1, i = 0; i < 5; ++i, first = 0) {
      UINT32 a = 0;
      codes.push_back(ch2_GetBluePagesAddress(&bp, &a, first));
      addresses.push_back(a);
    }
    UINT32 a = 0;
    codes.push_back(ch2_GetBluePagesAddress(&bp, &a, 1));
    addresses.push_back(a);
  }));
  EXPECT_EQ(codes, (std::vector<ERRORCODE>{NV_OK, NV_OK, NV_OK, NV_OK, CH2_WARN_PORT_DIRECTORY_END,
                                           CH2_WARN_PORT_DIRECTORY_END, NV_OK}));
  EXPECT_EQ(addresses, (std::vector<UINT32>{layout.portTables[0], layout.portTables[1], layout.portTables[2],
                                            0xFFFFFFFFu, 0xFFFFFFFFu, layout.portTables[0]}));
}

TEST(ChartTexts, BufferSizesAndUnicodeUnits) {
  CC_CHART chart;
  chart.languages = {Language('e', 'n', 0, {{20, std::string(40, 'q')}, {21, "abcde"}}, 8),
                     Language('u', 'c', 1, {{20, "ABCDE"}}, 8)};
  const std::vector<U8> bytes = Write(chart);
  const TestChartFile f(bytes);
  auto rc = std::make_unique<RESOURCECONTEXT2>();
  rc->iChartDeviceId = f.id();
  SINT count = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { (void)ch2_LoadLanguageDirectory(f.id(), rc.get(), &count); }));
  const struct {
    const char* pcLanguage;
    UINT32 id;
    UINT16 size;
    UINT16 length;
    std::string text;
  } cases[] = {{"en", 20, 16, 16, std::string(16, 'q')}, {"en", 20, 40, 40, std::string(40, 'q')},
               {"en", 21, 0, 0, ""},                       {"uc", 20, 16, 5, "ABCD"},
               {"uc", 20, 3, 3, "AB"},                     {"uc", 21, 16, 5, "abcde"}};
  for (const auto& c : cases) {
    ASSERT_EQ(ch2_SetLanguage(reinterpret_cast<const UCHAR*>(c.pcLanguage), rc.get()), NV_OK);
    ERRORCODE e = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadTextResourceTable(rc.get()); }));
    const TEXT_READ r = Text(rc.get(), c.id, c.size);
    EXPECT_EQ(r.e, NV_OK) << c.pcLanguage << " " << c.id << " into " << c.size;
    EXPECT_EQ(r.length, c.length) << c.pcLanguage << " " << c.id << " into " << c.size;
    EXPECT_EQ(r.text.substr(0, c.text.size()), c.text) << c.pcLanguage << " " << c.id << " into " << c.size;
  }
}

// An id past a language's last text is not in that language: it is neither
// taken from the records that follow its chain (the next language's) nor
// from anywhere but the first language.
TEST(ChartTexts, ATextMissingInALanguageComesFromTheFirstOnly) {
  auto texts = [](const char* pcPrefix, std::initializer_list<U16> ids) {
    std::vector<CC_TEXT> v;
    for (U16 id : ids) v.push_back({id, std::string(pcPrefix) + std::to_string(id)});
    return v;
  };
  CC_CHART chart;
  chart.languages = {Language('e', 'n', 0, texts("en ", {9, 15, 30}), 2),
                     Language('d', 'e', 0, texts("de ", {9, 10, 31}), 2),
                     Language('f', 'r', 0, texts("fr ", {9, 15, 29, 35}), 2)};
  const std::vector<U8> bytes = Write(chart);
  const TestChartFile f(bytes);
  auto rc = std::make_unique<RESOURCECONTEXT2>();
  rc->iChartDeviceId = f.id();
  SINT count = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { (void)ch2_LoadLanguageDirectory(f.id(), rc.get(), &count); }));
  ASSERT_EQ(count, 3);
  const struct {
    const char* pcLanguage;
    UINT32 id;
    ERRORCODE e;
    std::string text;
  } cases[] = {{"en", 15, NV_OK, "en 15"}, {"en", 31, CH2_WARN_TEXT_NOT_FOUND, ""},
               {"en", 35, CH2_WARN_TEXT_NOT_FOUND, ""}, {"de", 31, NV_OK, "de 31"},
               {"de", 15, NV_OK, "en 15"}, {"de", 30, NV_OK, "en 30"},
               {"de", 35, CH2_WARN_TEXT_NOT_FOUND, ""}, {"fr", 30, NV_OK, "en 30"},
               {"fr", 35, NV_OK, "fr 35"}, {"fr", 36, CH2_WARN_TEXT_NOT_FOUND, ""}};
  for (const auto& c : cases) {
    ASSERT_EQ(ch2_SetLanguage(reinterpret_cast<const UCHAR*>(c.pcLanguage), rc.get()), NV_OK);
    ERRORCODE e = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadTextResourceTable(rc.get()); }));
    ASSERT_EQ(e, NV_OK);
    const TEXT_READ r = Text(rc.get(), c.id);
    EXPECT_EQ(r.e, c.e) << c.pcLanguage << " " << c.id;
    if (c.e == NV_OK) {
      EXPECT_EQ(r.text, c.text) << c.pcLanguage << " " << c.id;
    }
  }
}

TEST(ChartTexts, LargeDirectoriesAndIndexes) {
  // Twelve languages: the first ten are kept, the rest of the context untouched.
  CC_CHART many;
  for (char c = 'a'; c < 'a' + 12; ++c) many.languages.push_back(Language(c, c, 0, {{9, std::string(1, c)}}, 1));
  const std::vector<U8> bytes = Write(many);
  const TestChartFile f(bytes);
  auto rc = std::make_unique<RESOURCECONTEXT2>();
  rc->iChartDeviceId = f.id();
  rc->usCurrentlySelectedLanguage = 7;
  rc->sTextResourceTable.iNumOfEntries = 1234;
  SINT count = 0;
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ch2_LoadLanguageDirectory(f.id(), rc.get(), &count); }));
  EXPECT_EQ(e, NV_OK);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(rc->sLanguageDirectory.iNumOfLanguages, 10);
  EXPECT_EQ(rc->sLanguageDirectory.sLanglist[9].cLanguage[0], 'j');
  EXPECT_EQ(rc->usCurrentlySelectedLanguage, 7);
  EXPECT_EQ(rc->sTextResourceTable.iNumOfEntries, 1234);
  const UCHAR kk[2] = {'k', 'k'};
  EXPECT_EQ(ch2_SetLanguage(kk, rc.get()), CH2_WARN_NO_LANGUAGE);

  // 5,003 text records: 5,000 indexed, the rest still found.
  CC_CHART big;
  std::vector<CC_TEXT> texts;
  for (U16 id = 9; id < 9 + 5003; ++id) texts.push_back({id, std::to_string(id)});
  big.languages = {Language('e', 'n', 0, texts, 1)};
  const std::vector<U8> bigBytes = Write(big);
  const TestChartFile g(bigBytes);
  auto brc = std::make_unique<RESOURCECONTEXT2>();
  brc->iChartDeviceId = g.id();
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    (void)ch2_LoadLanguageDirectory(g.id(), brc.get(), &count);
    e = ch2_LoadTextResourceTable(brc.get());
  }));
  EXPECT_EQ(e, CH2_WARN_TEXT_TABLE_FULL);
  EXPECT_EQ(brc->sTextResourceTable.iNumOfEntries, 5000);
  for (UINT32 id : {9u, 2500u, 5008u, 5009u, 5010u, 5011u}) {
    const TEXT_READ r = Text(brc.get(), id);
    EXPECT_EQ(r.e, NV_OK) << id;
    EXPECT_EQ(r.text, std::to_string(id)) << id;
  }
  EXPECT_EQ(Text(brc.get(), 5012).e, CH2_WARN_TEXT_NOT_FOUND);
}

TEST(ChartTexts, StatusCodes) {
  CC_CHART none;  // no languages, no port directory
  const std::vector<U8> bytes = Write(none);
  CC_CHART absent;
  absent.u32Signature = 0x12345678u;
  absent.languages = {Language('e', 'n', 0, {{9, "x"}}, 1)};
  absent.portTables = {{1}};
  const std::vector<U8> absentBytes = Write(absent);
  // A port directory of 6 bytes: one whole address.
  ChartImage odd;
  (void)odd.record(U8{6}, {0x10, 0, 0, 0, 0x20, 0});
  (void)odd.link(CH2_CHAIN_END);
  const TestChartFile f(bytes), a(absentBytes), o(odd.bytes());
  auto rc = std::make_unique<RESOURCECONTEXT2>();
  SINT count = -1;
  std::vector<ERRORCODE> codes;
  UINT32 address = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    codes.push_back(ch2_LoadLanguageDirectory(f.id(), rc.get(), &count));
    codes.push_back(ch2_LoadLanguageDirectory(a.id(), rc.get(), &count));
    rc->sLanguageDirectory.iNumOfLanguages = 2;
    rc->usCurrentlySelectedLanguage = 2;
    codes.push_back(ch2_LoadTextResourceTable(rc.get()));
    BLUEPAGESCONTEXT2 bp{};
    codes.push_back(ch2_LoadBluePagesDirectory(f.id(), &bp));
    codes.push_back(ch2_GetBluePagesAddress(&bp, &address, 1));
    codes.push_back(ch2_LoadBluePagesDirectory(a.id(), &bp));
    codes.push_back(ch2_LoadBluePagesDirectory(o.id(), &bp));
    codes.push_back(ch2_GetBluePagesAddress(&bp, &address, 1));
    codes.push_back(ch2_GetBluePagesAddress(&bp, &address, 0));
  }));
  EXPECT_EQ(codes, (std::vector<ERRORCODE>{CH2_ERR_NO_LANGUAGE_DIRECTORY, CH2_WARN_NOT_PRESENT, CH2_ERR_LANGUAGE_INDEX,
                                           CH2_WARN_NO_PORT_DIRECTORY, CH2_WARN_NO_PORT_DIRECTORY, CH2_WARN_NOT_PRESENT,
                                           NV_OK, NV_OK, CH2_WARN_PORT_DIRECTORY_END}));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(address, 0xFFFFFFFFu);
}

}  // namespace
