// Attributes: every storage letter with its markers, units and divisors,
// the iterator and the fetch by code with their status codes, display
// control, and the S-57 code tables: every row by code and by name, the
// telling rows, unknown codes, and the committed tables against their data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ch2_fixture.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_featu.h"
#include "test_support.h"

namespace {

UINT16 Code(const char* acronym) { return ch2_GetAttributeCodeFromAcronym(acronym); }

struct READ {
  ERRORCODE e = 0;
  ATTRIBUTEINFO2 info{};
  U32 consumed = 0;
};

// One stored value read at an address of a chart image, for a feature of the
// zoom range and unit given.
READ ReadValue(UINT16 code, const std::vector<U8>& bytes, UCHAR unit = 0, U8 zoom = 0x0F) {
  ChartImage im;
  const U32 at = im.here();
  for (U8 b : bytes) im.u8(b);
  for (int i = 0; i < 16; ++i) im.u8(0xAA);  // what follows the value
  const TestChartFile f(im.bytes());
  FEATURECONTEXT2 feat{};
  feat.ucUnitOfMeasure = unit;
  feat.sFeatureRecordInfo.cMinZoomLevel = static_cast<SCHAR>(zoom >> 4);
  feat.sFeatureRecordInfo.cMaxZoomLevel = static_cast<SCHAR>(zoom & 0xF);
  READ r;
  EXPECT_TRUE(TEST_CHART_bRead([&] {
    CHARTCONTEXT2 c{f.id(), at, CH2_READ_FEATURE};
    r.e = GetAttributeIntoAttributeInfo(&c, &feat, 1, code, &r.info);
    r.consumed = c.Address - at;
  }));
  return r;
}

TEST(ChartAttributes, StorageLettersMarkersAndUnits) {
  const struct {
    const char* pcAcronym;
    std::vector<U8> bytes;
    UCHAR unit;  // the feature's
    ERRORCODE e;
    UCHAR type;
    double value;  // fFloat, or the integer member by type
    U32 consumed;
    UCHAR unitOut;
  } cases[] = {
      {"BCNSHP", {3}, 0, NV_OK, CH2_ATTR_ENUM, 3, 1, 0},
      {"BCNSHP", {255}, 0, CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_ENUM, 255, 1, 0},
      {"BCNSHP", {254}, 0, CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_ENUM, 254, 1, 0},
      {"OBJNAM", {0x34, 0x12}, 0, NV_OK, CH2_ATTR_TEXT_ID, 0x1234, 2, 0},
      {"OBJNAM", {1, 0}, 0, CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_TEXT_ID, 0, 2, 0},
      {"SIGGRP", {2, 0}, 0, CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_TEXT_ID, 0, 2, 0},
      {"atrb1", {7, 0}, 0, NV_OK, CH2_ATTR_RESOURCE, 7, 2, 0},
      {"onsohc", {0xE7, 0xFF}, 4, NV_OK, CH2_ATTR_FLOAT, -2.5, 2, 4},
      {"onsohc", {0xFF, 0x7F}, 0, CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_FLOAT, 0, 2, 2},
      {"ofsetx", {0xF9, 0xFF, 0xFF, 0xFF}, 0, NV_OK, CH2_ATTR_SIGNED, -7, 4, 0},
      {"ofsetx", {0xFE, 0xFF, 0xFF, 0x7F}, 0, CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_SIGNED, 0, 4, 0},
      {"HEIGHT", {123, 0}, 3, NV_OK, CH2_ATTR_FLOAT, 12.3, 2, 3},
      {"HEIGHT", {0xFE, 0xFF}, 0, CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_FLOAT, 0, 2, 2},
      {"roalen", {0xC4, 0x09, 0, 0}, 0, NV_OK, CH2_ATTR_FLOAT, 2.5, 4, 2},
      {"roalen", {0xFF, 0xFF, 0xFF, 0xFF}, 0, CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_FLOAT, 0, 4, 2},
      {"VALSOU", {0xD2, 0x04, 0, 0}, 3, NV_OK, CH2_ATTR_FLOAT, 12.34, 4, 3},
      {"DRVAL1", {0xEC, 0xFF, 0xFF, 0xFF}, 0, NV_OK, CH2_ATTR_FLOAT, -2.0, 4, 2},
      {"DRVAL1", {0xFF, 0xFF, 0xFF, 0x7F}, 0, CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_FLOAT, 0, 4, 2},
      {"VALACM", {0x64, 0x00}, 3, NV_OK, CH2_ATTR_FLOAT, 10.0, 2, 1},
      {"onsnos", {0x2C, 0x01}, 0, NV_OK, CH2_ATTR_SIGNED, 300, 2, 0},
      {"sourid", {77, 0}, 0, NV_OK, CH2_ATTR_UNSIGNED, 77, 2, 0},
      {"sourid", {0xFF, 0xFF}, 0, CH2_WARN_VALUE_UNKNOWN, CH2_ATTR_UNSIGNED, 0, 2, 0},
      {"uniqid", {0x40, 0xE2, 0x01, 0}, 0, NV_OK, CH2_ATTR_UNSIGNED, 123456, 4, 0},
      {"uniqid", {0xFE, 0xFF, 0xFF, 0xFF}, 0, CH2_WARN_VALUE_NOT_AVAILABLE, CH2_ATTR_UNSIGNED, 0, 4, 0},
      {"SIGFRQ", {50, 0, 0, 0}, 0, NV_OK, CH2_ATTR_UNSIGNED, 50, 4, 12},
      {"realen", {1, 2}, 0, CH2_ERR_ATTRIBUTE_CODE, CH2_ATTR_NONE, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const UINT16 code = Code(c.pcAcronym);
    ASSERT_NE(code, 0) << c.pcAcronym;
    const READ r = ReadValue(code, c.bytes, c.unit);
    const std::string s = std::string(c.pcAcronym) + " " + std::to_string(c.bytes[0]);
    EXPECT_EQ(r.e, c.e) << s;
    EXPECT_EQ(r.info.usAttributeCode, code) << s;
    EXPECT_EQ(r.info.ucAttributeType, c.type) << s;
    EXPECT_EQ(r.consumed, c.consumed) << s;
    EXPECT_EQ(r.info.ucUnitOfMeasure, c.unitOut) << s;
    const auto& v = r.info.uAttributeValue;
    switch (c.type) {
      case CH2_ATTR_ENUM:
        EXPECT_EQ(v.ucEnum, c.value) << s;
        break;
      case CH2_ATTR_TEXT_ID:
      case CH2_ATTR_RESOURCE:
        EXPECT_EQ(v.ulResourceId, c.value) << s;
        break;
      case CH2_ATTR_FLOAT:
        EXPECT_DOUBLE_EQ(v.fFloat, c.value) << s;
        break;
      case CH2_ATTR_SIGNED:
        EXPECT_EQ(v.slSignedInteger, c.value) << s;
        break;
      case CH2_ATTR_UNSIGNED:
        EXPECT_EQ(v.ulUnsignedInteger, c.value) << s;
        break;
      default:
        break;
    }
  }
  // Codes outside the table.
  EXPECT_EQ(ReadValue(0, {1}).e, CH2_ERR_ATTRIBUTE_CODE);
  EXPECT_EQ(ReadValue(258, {1}).e, CH2_ERR_ATTRIBUTE_BEYOND);
  EXPECT_EQ(ReadValue(999, {1}).e, CH2_ERR_ATTRIBUTE_BEYOND);
}

TEST(ChartAttributes, CountedValuesAndDisplayControl) {
  const READ list = ReadValue(Code("COLOUR"), {2, 3, 1});
  EXPECT_EQ(list.e, NV_OK);
  EXPECT_EQ(list.info.ucAttributeType, CH2_ATTR_LIST);
  ASSERT_EQ(list.info.uAttributeValue.sList.iNoInList, 2);
  EXPECT_EQ(list.info.uAttributeValue.sList.ucAttributeListValue[0], 3);
  EXPECT_EQ(list.info.uAttributeValue.sList.ucAttributeListValue[1], 1);
  EXPECT_EQ(list.consumed, 3u);
  const READ na = ReadValue(Code("COLOUR"), {254, 3});
  EXPECT_EQ(na.e, CH2_WARN_VALUE_NOT_AVAILABLE);
  EXPECT_EQ(na.info.uAttributeValue.sList.iNoInList, 254);
  EXPECT_EQ(na.consumed, 1u);
  const READ text = ReadValue(Code("NATION"), {2, 'D', 'E'});
  EXPECT_EQ(text.info.ucAttributeType, CH2_ATTR_STRING);
  EXPECT_EQ(std::string(text.info.uAttributeValue.sString.cString, 2), "DE");
  const READ unknown = ReadValue(Code("e_mail"), {255, 'x'});
  EXPECT_EQ(unknown.e, CH2_WARN_VALUE_UNKNOWN);
  EXPECT_EQ(unknown.consumed, 1u);
  // The longest text fills the buffer to its last byte and no further.
  std::vector<U8> longest(254, 'a');
  longest.insert(longest.begin(), 253);
  const READ full = ReadValue(Code("NATION"), longest);
  EXPECT_EQ(full.info.uAttributeValue.sString.iNoOfCharsInString, 253);
  EXPECT_EQ(full.consumed, 254u);

  // Zoom 2..5: one full entry, then three repeats.
  const UINT16 dsp = Code("dspcnt");
  const READ d = ReadValue(dsp, {0xB5, 0x34, 0x12, 0xFD, 0x04, 255, 255, 255}, 0, 0x25);
  EXPECT_EQ(d.e, NV_OK);
  EXPECT_EQ(d.info.ucAttributeType, CH2_ATTR_DISPLAY);
  EXPECT_EQ(d.consumed, 8u);
  ASSERT_EQ(d.info.uAttributeValue.sDisplayControl.iNoInDisplayControl, 4);
  for (int i = 0; i < 4; ++i) {
    const ATTRIBUTEDSPCNT2& e = d.info.uAttributeValue.sDisplayControl.sForZoomLevel[i];
    EXPECT_EQ(e.ucDirectionAlignmentAndJustification, 0xB5) << i;
    EXPECT_EQ(e.iSymbolSizeAndRotation, 0x1234) << i;
    EXPECT_EQ(e.cOffsetX, -3) << i;
    EXPECT_EQ(e.cOffsetY, 4) << i;
  }
  SINT a, b, c, e, size, rotation, dx, dy;
  EXPECT_EQ(ch2_DecodeAttributeDisplayControl(&d.info.uAttributeValue.sDisplayControl.sForZoomLevel[0], &a, &b, &c,
                                              &e, &size, &rotation, &dx, &dy),
            NV_OK);
  EXPECT_EQ((std::vector<SINT>{a, b, c, e, size, rotation, dx, dy}), (std::vector<SINT>{1, 5, 1, 1, 9, 0x34, -3, 4}));
  // Zoom 3..4: a second full entry.
  const READ d2 = ReadValue(dsp, {1, 2, 0, 3, 4, 6, 7, 0, 8, 9}, 0, 0x34);
  EXPECT_EQ(d2.consumed, 10u);
  EXPECT_EQ(d2.info.uAttributeValue.sDisplayControl.sForZoomLevel[1].iSymbolSizeAndRotation, 7);
  // A zoom range upside down still reads its one full entry.
  EXPECT_EQ(ReadValue(dsp, {1, 2, 0, 3, 4}, 0, 0x52).consumed, 5u);
}

// A point feature of the object type with the attribute bytes, the layer
// giving its mask; the iterator's and the fetch's results.
struct FEATURE_ATTRIBUTES {
  std::vector<ERRORCODE> walk;
  std::vector<UINT16> codes;
  ERRORCODE specific = 0;
  ATTRIBUTEINFO2 info{};
};

FEATURE_ATTRIBUTES Attributes(UCHAR type, ATTRIBUTESPRESENT2 mask, const std::vector<U8>& attrs, UINT16 wanted,
                              UCHAR unit = 0) {
  ChartImage im;
  const U32 first = im.here();
  std::vector<U8> body = {type, 0x0F, static_cast<U8>(attrs.size())};
  body.insert(body.end(), attrs.begin(), attrs.end());
  for (int i = 0; i < 8; ++i) body.push_back(0);  // the position
  (void)im.record(U8{40}, body);
  (void)im.link(CH2_CHAIN_END);
  const TestChartFile f(im.bytes());
  MAPCONTEXT2 ctx{};
  ctx.sMapHeader.iChartDeviceId = f.id();
  LAYERCONTEXT2 layer{};
  layer.usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
  layer.ucUnitOfMeasure = unit;
  layer.sLayerInformation.ulAddressOfFirstFeatureRecord = first;
  layer.sLayerInformation.sAttributesPresentMask[type] = mask;
  FEATURE_ATTRIBUTES r;
  r.walk.reserve(70);
  r.codes.reserve(70);
  EXPECT_TRUE(TEST_CHART_bRead([&] {
    FEATURECONTEXT2 feat{};
    if (ch2_GetFeature(&ctx, &layer, &feat, 0) != NV_OK) return;
    ATTRIBUTEINFO2 out{};
    for (SINT first = 1; r.walk.size() < 70; first = 0) {
      const ERRORCODE e = ch2_GetAttribute(&ctx, &feat, &out, first);
      r.walk.push_back(e);
      r.codes.push_back(out.usAttributeCode);
      if (e == CH2_WARN_NO_MORE_ATTRIBUTES) break;
    }
    r.specific = ch2_GetSpecificAttribute(&ctx, &feat, &r.info, wanted);
  }));
  return r;
}

TEST(ChartAttributes, IteratorAndFetchByCode) {
  const SINT achare = ch2_GetS57TypeFromAcronym("ACHARE");
  const SINT roaedg = ch2_GetS57TypeFromAcronym("roaedg");
  ASSERT_EQ(achare, 1);
  // ACHARE: uniqid (P), CATACH (L), OBJNAM (T) at positions 0, 1, 2.
  const std::vector<U8> three = {0x15, 0, 0, 0, 2, 4, 5, 0x20, 0};
  const FEATURE_ATTRIBUTES a = Attributes(1, {0xE0000000u, 0}, three, Code("OBJNAM"));
  EXPECT_EQ(a.walk, (std::vector<ERRORCODE>{NV_OK, NV_OK, NV_OK, CH2_WARN_NO_MORE_ATTRIBUTES}));
  EXPECT_EQ(a.codes, (std::vector<UINT16>{Code("uniqid"), Code("CATACH"), Code("OBJNAM"), 0}));
  EXPECT_EQ(a.specific, NV_OK);
  EXPECT_EQ(a.info.uAttributeValue.ulResourceId, 0x20u);
  const FEATURE_ATTRIBUTES u = Attributes(1, {0xE0000000u, 0}, three, Code("uniqid"));
  EXPECT_EQ(u.specific, NV_OK);
  EXPECT_EQ(u.info.uAttributeValue.ulUnsignedInteger, 0x15u) << "the first stored value";

  const struct {
    const char* pcName;
    SINT type;
    ATTRIBUTESPRESENT2 mask;
    std::vector<U8> attrs;
    const char* pcWanted;
    std::vector<ERRORCODE> walk;
    ERRORCODE specific;
  } cases[] = {
      {"no attribute data", achare, {0x80000000u, 0}, {}, "uniqid", {CH2_WARN_NO_MORE_ATTRIBUTES},
       CH2_WARN_NO_ATTRIBUTE_DATA},
      {"not in the class", achare, {0x80000000u, 0}, {1, 0, 0, 0}, "VALSOU", {NV_OK, CH2_WARN_NO_MORE_ATTRIBUTES},
       CH2_WARN_ATTRIBUTE_ABSENT},
      {"not in the mask", achare, {0x80000000u, 0}, {1, 0, 0, 0}, "OBJNAM", {NV_OK, CH2_WARN_NO_MORE_ATTRIBUTES},
       CH2_WARN_ATTRIBUTE_ABSENT},
      {"data ends before it", achare, {0xA0000000u, 0}, {1, 0, 0, 0}, "OBJNAM", {NV_OK, CH2_WARN_NO_MORE_ATTRIBUTES},
       CH2_ERR_ATTRIBUTE_NOT_FOUND},
      {"a position beyond the class's list", achare, {0x80000000u, 0x1}, {1, 0, 0, 0}, "uniqid",
       {NV_OK, CH2_ERR_ATTRIBUTE_POSITION, CH2_WARN_NO_MORE_ATTRIBUTES}, NV_OK},
      {"an unreadable value before it", roaedg, {0x0C000000u, 0}, {9, 9, 9, 9, 5, 0}, "admnam",
       {CH2_ERR_ATTRIBUTE_CODE, NV_OK, CH2_WARN_NO_MORE_ATTRIBUTES}, CH2_ERR_ATTRIBUTE_CODE},
  };
  for (const auto& c : cases) {
    const FEATURE_ATTRIBUTES r = Attributes(static_cast<UCHAR>(c.type), c.mask, c.attrs, Code(c.pcWanted));
    EXPECT_EQ(r.walk, c.walk) << c.pcName;
    EXPECT_EQ(r.specific, c.specific) << c.pcName;
  }
  // A depth follows the layer's unit.
  const SINT soundg = ch2_GetS57TypeFromAcronym("SOUNDG");
  const FEATURE_ATTRIBUTES wreck =
      Attributes(static_cast<UCHAR>(ch2_GetS57TypeFromAcronym("WRECKS")),
                 {0x80000000u >> ch2_PositionOfAttributeInList(ch2_GetS57TypeFromAcronym("WRECKS"), Code("VALSOU")), 0},
                 {0xD2, 0x04, 0, 0}, Code("VALSOU"), CH2_UNIT_FEET);
  EXPECT_EQ(wreck.specific, NV_OK);
  EXPECT_DOUBLE_EQ(wreck.info.uAttributeValue.fFloat, 12.34);
  EXPECT_EQ(wreck.info.ucUnitOfMeasure, CH2_UNIT_FEET);
  EXPECT_GT(soundg, 0);
}

// The data file's rows, as the tables must hold them.
struct DATA {
  std::vector<std::vector<std::string>> attributes, classes;
};

DATA ReadData() {
  DATA d;
  std::ifstream in(std::string(TOLVEX_SOURCE_DIR) + "/tools/data/s57.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::vector<std::string> t;
    for (std::string w; s >> w;) t.push_back(w);
    if (t.empty()) continue;
    if (t[0] == "A") d.attributes.push_back(t);
    if (t[0] == "C") d.classes.push_back(t);
  }
  return d;
}

TEST(ChartS57Tables, EveryRowByCodeAndByName) {
  const DATA d = ReadData();
  ASSERT_EQ(d.attributes.size(), 257u);
  std::set<std::string> names;
  for (const auto& t : d.attributes) {
    const UINT16 code = static_cast<UINT16>(std::stoi(t[1]));
    ASSERT_NE(ch2_GetAttributeCodeTextPointer(code), nullptr) << code;
    EXPECT_STREQ(ch2_GetAttributeCodeTextPointer(code), t[2].c_str());
    EXPECT_STREQ(ch2_GetAttributeTextDescription(code), t[2].c_str());
    EXPECT_EQ(ch2_GetAttributeCodeFromAcronym(t[2].c_str()), code) << t[2];
    EXPECT_EQ(ch2_GetAttributeStorageType(code), t[3][0]) << t[2];
    SINT divisor = -1;
    UCHAR unit[2] = {99, 99};
    EXPECT_EQ(ch2_GetAttributeDetailsFromAttributeCode(code, &divisor, unit), 0);
    EXPECT_EQ(unit[0], std::stoi(t[4])) << t[2];
    EXPECT_EQ(unit[1], std::stoi(t[5])) << t[2];
    EXPECT_EQ(divisor, std::stoi(t[7])) << t[2];
    EXPECT_TRUE(names.insert(t[2]).second) << t[2] << " twice";
  }
  std::set<std::string> classNames;
  std::set<SINT> rows;
  for (const auto& t : d.classes) {
    const SINT row = std::stoi(t[1]);
    EXPECT_STREQ(ch2_GetS57CodeTextPointer(row), t[3].c_str());
    EXPECT_EQ(ch2_GetS57TypeFromAcronym(t[3].c_str()), row);
    EXPECT_TRUE(classNames.insert(t[3]).second) << t[3] << " twice";
    rows.insert(row);
    // Its list: the position of each code and the code at each position.
    for (SINT p = 0; p < 64 && ch2_AttributeAtPositionForS57(row, p) != 0; ++p)
      EXPECT_EQ(ch2_PositionOfAttributeInList(row, ch2_AttributeAtPositionForS57(row, p)), p) << t[3];
  }
  EXPECT_EQ(rows.size(), 177u);
  for (SINT row = 0; row < 256; ++row) {
    if (rows.count(row) != 0) continue;
    EXPECT_STREQ(ch2_GetS57CodeTextPointer(row), "undef") << row;
    EXPECT_EQ(ch2_AttributeAtPositionForS57(row, 0), 0) << row;
  }
}

TEST(ChartS57Tables, TellingRowsAndUnknownCodes) {
  const struct {
    const char* pcAcronym;
    SINT row, type, layer;
    bool point, line, area;
  } telling[] = {{"DEPARE", 41, 41, 36, false, true, true},   {"DEPCNT", 42, 42, 36, false, true, false},
                 {"SOUNDG", 136, 136, 140, true, false, false}, {"LIGHTS", 71, 71, 88, true, false, false},
                 {"WRECKS", 159, 159, 176, true, false, true},  {"C_ASSO", 20, 21, 52, false, false, false},
                 {"C_AGGR", 21, 20, 52, false, false, false},   {"SPRING", 138, 135, 172, true, false, false},
                 {"vlybot", 217, 217, 112, false, false, true}};
  for (const auto& c : telling) {
    const char* p = ch2_GetS57CodeTextPointer(c.row);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, c.pcAcronym);
    // The row after the acronym: point, line, area, type byte, layer id.
    const U8* row = reinterpret_cast<const U8*>(p) + 7;
    EXPECT_EQ(row[0] != 0, c.point) << c.pcAcronym;
    EXPECT_EQ(row[1] != 0, c.line) << c.pcAcronym;
    EXPECT_EQ(row[2] != 0, c.area) << c.pcAcronym;
    EXPECT_EQ(row[3], c.type) << c.pcAcronym;
    EXPECT_EQ(row[4], c.layer) << c.pcAcronym;
  }
  auto list = [](SINT row) {
    std::vector<UINT16> v;
    for (SINT p = 0; p < 64 && ch2_AttributeAtPositionForS57(row, p) != 0; ++p) v.push_back(ch2_AttributeAtPositionForS57(row, p));
    return v;
  };
  EXPECT_EQ(list(1), (std::vector<UINT16>{191, 7, 109, 131, 80, 81, 111, 112, 120, 98, 188, 193, 194}));
  EXPECT_EQ(list(5), (std::vector<UINT16>{191, 1, 11, 72, 73, 75, 76, 77, 80, 81, 85, 90, 96, 103,
                                          105, 109, 111, 112, 131, 144, 149, 150, 98, 152, 188, 193, 194}));
  const struct {
    const char* pcAcronym;
    UINT16 code;
    char letter;
    SINT divisor;
    UCHAR unit, extra;
  } attrs[] = {{"BCNSHP", 1, 'E', 3, 0, 0},    {"BURDEP", 4, 'J', 10, 2, 1},   {"VALSOU", 143, 'M', 100, 2, 2},
               {"POSACC", 114, 'K', 10, 11, 3}, {"roalen", 243, 'K', 1000, 2, 4}, {"catmrk", 257, 'E', 2496, 0, 0},
               {"uniqid", 191, 'P', 0, 0, 0}};
  for (const auto& c : attrs) {
    EXPECT_EQ(ch2_GetAttributeCodeFromAcronym(c.pcAcronym), c.code);
    EXPECT_EQ(ch2_GetAttributeStorageType(c.code), c.letter);
    SINT divisor = 0;
    UCHAR unit[2] = {};
    EXPECT_EQ(ch2_GetAttributeDetailsFromAttributeCode(c.code, &divisor, unit), 0);
    EXPECT_EQ(divisor, c.divisor) << c.pcAcronym;
    EXPECT_EQ(unit[0], c.unit) << c.pcAcronym;
    EXPECT_EQ(unit[1], c.extra) << c.pcAcronym;
  }
  // Row 258 and codes beyond the table.
  EXPECT_STREQ(ch2_GetAttributeCodeTextPointer(258), "      ");
  EXPECT_EQ(ch2_GetAttributeStorageType(258), ' ');
  EXPECT_EQ(ch2_GetAttributeStorageType(259), 0);
  EXPECT_EQ(ch2_GetAttributeStorageType(0), 0);
  EXPECT_EQ(ch2_GetAttributeCodeTextPointer(0), nullptr);
  EXPECT_EQ(ch2_GetAttributeCodeTextPointer(259), nullptr);
  SINT divisor = 0;
  UCHAR unit[2] = {};
  EXPECT_EQ(ch2_GetAttributeDetailsFromAttributeCode(258, &divisor, unit), -1);
  EXPECT_EQ(ch2_GetS57CodeTextPointer(256), nullptr);
  EXPECT_EQ(ch2_GetS57CodeTextPointer(-1), nullptr);
  EXPECT_EQ(ch2_GetS57TypeFromAcronym("NOSUCH"), -1);
  EXPECT_EQ(ch2_GetS57TypeFromAcronym("undef"), -1);
  EXPECT_EQ(ch2_GetAttributeCodeFromAcronym("NOSUCH"), 0);
  EXPECT_EQ(ch2_PositionOfAttributeInList(1, 999), -1);
  EXPECT_EQ(ch2_PositionOfAttributeInList(1, 191), 0);
  EXPECT_EQ(ch2_AttributeAtPositionForS57(1, 64), 0);
  EXPECT_EQ(ch2_AttributeAtPositionForS57(1, -1), 0);
}

TEST(ChartS57Tables, EnumeratedValueTexts) {
  const UINT16 bcnshp = Code("BCNSHP"), colour = Code("COLOUR"), natsur = Code("NATSUR"), boyshp = Code("BOYSHP");
  const char* const shapes[] = {"Stake, pole, perch, post", "Withy", "Beacon tower", "Lattice beacon",
                                "Pile beacon", "Cairn", "Buoyant beacon"};
  for (U8 v = 1; v <= 7; ++v) EXPECT_STREQ(ch2_GetAttributeEnumText(bcnshp, v), shapes[v - 1]);
  const char* const colours[] = {"White",  "Black",  "Red",    "Green",   "Blue",    "Yellow", "Grey",
                                 "Brown", "Amber", "Violet", "Orange", "Magenta", "Pink"};
  for (U8 v = 1; v <= 13; ++v) EXPECT_STREQ(ch2_GetAttributeEnumText(colour, v), colours[v - 1]);
  const char* const seabed[] = {"Mud", "Clay", "Silt", "Sand", "Stone"};
  for (U8 v = 1; v <= 5; ++v) EXPECT_STREQ(ch2_GetAttributeEnumText(natsur, v), seabed[v - 1]);
  EXPECT_STREQ(ch2_GetAttributeEnumText(boyshp, 254), "Data not available");
  EXPECT_STREQ(ch2_GetAttributeEnumText(boyshp, 255), "Unknown");
  EXPECT_EQ(ch2_GetAttributeEnumText(boyshp, 0), nullptr);
  EXPECT_EQ(ch2_GetAttributeEnumText(Code("OBJNAM"), 1), nullptr);
  EXPECT_EQ(ch2_GetAttributeEnumText(0, 1), nullptr);
  EXPECT_EQ(ch2_GetAttributeEnumText(999, 1), nullptr);
  EXPECT_STREQ(ch2_GetAttributeEnumText(Code("catmrk"), 253), "catmrk 253") << "the last values stay in the table";
  // The first and last values of runs whose neighbours lie close: each text
  // lands on its own attribute's value, not on a neighbour's.
  const struct {
    const char* pcAcronym;
    U8 value;
    const char* pcText;
  } runs[] = {{"CAT_TS", 1, "Flood stream"},     {"CAT_TS", 3, "Other tidal flow"},
              {"CATTSS", 1, "CATTSS 1"},         {"CATACH", 1, "Unrestricted anchorage"},
              {"CATSPM", 52, "Mark with unknown purpose"}, {"CATTRK", 1, "Based on a system of fixed marks"},
              {"LITCHR", 2, "Flashing"},         {"LITCHR", 21, "LITCHR 21"},
              {"LITCHR", 29, "Fixed and alternating flashing"}, {"LITVIS", 1, "High intensity"},
              {"VERDAT", 29, "Nearly highest high water"}, {"WATLEV", 1, "Partly submerged at high water"}};
  for (const auto& r : runs)
    EXPECT_STREQ(ch2_GetAttributeEnumText(Code(r.pcAcronym), r.value), r.pcText) << r.pcAcronym << " " << +r.value;
}

// The generator refuses a data file whose texts would name another
// attribute's values or one value twice.
TEST(ChartS57Tables, GeneratorRefusesMisplacedTexts) {
  const std::string src = TOLVEX_SOURCE_DIR;
  std::ifstream in(src + "/tools/data/s57.txt");
  std::stringstream data;
  data << in.rdbuf();
  ASSERT_FALSE(data.str().empty());
  const struct {
    const char* pcName;
    const char* pcLine;
  } cases[] = {{"past its run", "E BCNSHP 8 Next attribute's first text"},
               {"value 0", "E BCNSHP 0 Nothing"},
               {"twice", "E BCNSHP 1 Another stake"},
               {"a shared first index", "E onslg2 1 Second language"},
               {"not enumerated", "E OBJNAM 1 A name"}};
  const std::string dir = TEST_sTempDir();
  for (const auto& c : cases) {
    const std::string path = dir + "/s57.txt";
    std::ofstream(path) << data.str() << c.pcLine << "\n";
    const std::string cmd = "python3 " + src + "/tools/gen_s57.py " + path + " " + dir + " 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0) << c.pcName;
  }
  std::ofstream(dir + "/s57.txt") << data.str();
  EXPECT_EQ(std::system(("python3 " + src + "/tools/gen_s57.py " + dir + "/s57.txt " + dir).c_str()), 0)
      << "the data file as committed";
  (void)std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(ChartS57Tables, CommittedTablesMatchTheirData) {
  const std::string src = TOLVEX_SOURCE_DIR;
  const std::string out = TEST_sTempDir();
  const std::string cmd = "python3 " + src + "/tools/gen_s57.py " + src + "/tools/data/s57.txt " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const char* f : {"g_s57.h", "g_s57.cpp"}) {
    std::ifstream made(out + "/" + f), committed(src + "/src/generated/" + f);
    std::stringstream a, b;
    a << made.rdbuf();
    b << committed.rdbuf();
    ASSERT_FALSE(a.str().empty()) << f;
    EXPECT_EQ(a.str(), b.str()) << f << ": run tools/gen_s57.py";
  }
  (void)std::system(("rm -rf '" + out + "'").c_str());
}

}  // namespace
