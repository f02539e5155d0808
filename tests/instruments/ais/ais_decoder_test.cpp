// The AIS decoder without the task: field split and checks, joining of
// multi-sentence messages per port, sequence and channel, payload length
// checks, the field rules of each message type, merging into stored
// targets, and the raw sentence check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ais_encoder.h"
#include "instruments/ais/ais_manager.h"
#include "runtime/h_memory.h"

namespace {

using ais_manager::AIS_FIELD_SIZE;
using ais_manager::AISManager;

class AisDecoder : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    ais_manager::ais_Manager().vResetJoin();
    (void)ais_InitStruct(&pool);
  }
  void TearDown() override { ais_manager::ais_Manager().vResetJoin(); }

  // A sentence body as the NMEA task hands it over.
  U32 Decode(std::string s, U32 u32Time = 100, U32 u32Port = 0) {
    U32 c = 0, n = 0;
    return ais_DecodeVDM(&pool, &c, &n, s.data(), &u32Time, u32Port);
  }
  const aisTargetINFO& T(UINT i) const { return pool.TargetStruct[i].aisInfo; }

  static AISPOOL pool;
};
AISPOOL AisDecoder::pool;

// Armoured payload of a message built bit by bit.
std::string Payload(const ais_encoder::Bits& b, int* pnFill) { return b.Armour(pnFill); }

// A type-1 report with chosen fields (the rest zero).
ais_encoder::Bits Type1(uint32_t mmsi, int32_t turn, uint32_t sog, int32_t lon, int32_t lat, uint32_t cog,
                        uint32_t heading, uint32_t second) {
  ais_encoder::Bits b;
  b.Put(1, 6), b.Put(0, 2), b.Put(mmsi, 30), b.Put(0, 4), b.PutSigned(turn, 8), b.Put(sog, 10), b.Put(1, 1);
  b.PutSigned(lon, 28), b.PutSigned(lat, 27), b.Put(cog, 12), b.Put(heading, 9), b.Put(second, 6);
  b.Put(0, 25);
  return b;
}

std::string Single(const ais_encoder::Bits& b, char cChannel = 'A') {
  int nFill = 0;
  const std::string p = b.Armour(&nFill);
  return "AIVDM,1,1,," + std::string(1, cChannel) + "," + p + "," + std::to_string(nFill);
}

const std::string TYPE1 = "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0";  // MMSI 244670316

TEST(AisSplit, FieldsTable) {
  struct CASE {
    const char* pcSentence;
    const char* apcFields[8];
  } const aCases[] = {
      {"AIVDM,1,2,3,B,PAY,0", {"1", "2", "3", "B", "PAY", "0", "", ""}},
      {"AIVDM,1,1,,A,X,0*26", {"1", "1", "", "A", "X", "0", "", ""}},
      {"AIVDM,1,1,,A,X,0\r\n", {"1", "1", "", "A", "X", "0", "", ""}},
      {"AIVDM,a,b,c,d,e,f,g,h,i", {"a", "b", "c", "d", "e", "f", "g", "h"}},
      {"AIVD", {"", "", "", "", "", "", "", ""}},
  };
  for (const CASE& c : aCases) {
    char f[8][AIS_FIELD_SIZE];
    ais_MsgBreak(c.pcSentence, f);
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(f[i], c.apcFields[i]) << c.pcSentence << " field " << i;
  }
  // A 64-character payload loses its last character and leaves field 5 empty;
  // of a longer one the 64th is lost and the rest becomes the next field.
  char f[8][AIS_FIELD_SIZE];
  const std::string s64(64, '1');
  ais_MsgBreak(("AIVDM,1,1,,A," + s64 + ",0").c_str(), f);
  EXPECT_EQ(std::string(f[4]), std::string(63, '1'));
  EXPECT_STREQ(f[5], "");  // the comma after the lost character ends field 5
  EXPECT_STREQ(f[6], "0");
  ais_MsgBreak(("AIVDM,1,1,,A," + std::string(63, '1') + "xyz,0").c_str(), f);
  EXPECT_EQ(std::string(f[4]), std::string(63, '1'));
  EXPECT_STREQ(f[5], "yz");
}

TEST(AisSplit, NumberRoutines) {
  struct CASE {
    const char* p;
    BOOLEAN bValid;
    int n;
  } const aCases[] = {{"1", TRUE, 1}, {"-12", TRUE, -12}, {"1.5", TRUE, 0},  {"+2", FALSE, 2},
                      {"", FALSE, 0}, {"1a", FALSE, 0},   {"-", FALSE, 0},   {"1.", FALSE, 0},
                      {"99999999999", TRUE, 0}};
  for (const CASE& c : aCases) {
    EXPECT_EQ(AISManager::ut_NMEAValidNum(c.p), c.bValid) << c.p;
    EXPECT_EQ(AISManager::ut_atoi(c.p), c.n) << c.p;
  }
  EXPECT_TRUE(AISManager::ut_NMEAValidChannel("A"));
  EXPECT_FALSE(AISManager::ut_NMEAValidChannel("AB"));
  EXPECT_EQ(AISReader::_8Bit_2_6Bit('0'), 0);
  EXPECT_EQ(AISReader::_8Bit_2_6Bit('W'), 39);
  EXPECT_EQ(AISReader::_8Bit_2_6Bit('`'), 40);
  EXPECT_EQ(AISReader::_8Bit_2_6Bit('w'), 63);
  for (int v = 0; v < 64; ++v) EXPECT_EQ(AISReader::_8Bit_2_6Bit(AISReader::_6Bit_2_8Bit(static_cast<char>(v))), v);
}

TEST_F(AisDecoder, SingleSentenceCreatesThenUpdates) {
  ASSERT_EQ(Decode(TYPE1, 100), AIS_SUCCESS);
  ASSERT_EQ(pool.NumOfTargets, 1u);
  EXPECT_EQ(T(0).MMSI, 244670316u);
  EXPECT_EQ(pool.TargetStruct[0].ReceiveLastTime, 100);
  ASSERT_EQ(Decode("AIVDM,1,1,,B,13aEOK?P00PD2wVMdLDRhgvL289?,0", 160), AIS_SUCCESS);
  EXPECT_EQ(pool.NumOfTargets, 1u);
  EXPECT_EQ(pool.TargetStruct[0].ReceiveLastTime, 160);
}

// Every field is checked before anything changes: a bad sentence leaves the
// pool and a message being joined as they were.
TEST_F(AisDecoder, BadFieldsChangeNothing) {
  ASSERT_EQ(Decode("AIVDM,2,1,3,B,55P5TL01VIaAL@7WKO@mBplU@<PDhh000000001S;AJ::4A80?4i@E53,0"), AIS_SUCCESS);
  const char* const apcBad[] = {
      "AIVDM,0,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0",   // part count 0
      "AIVDM,10,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0",  // part count 10
      "AIVDM,,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0",    // part count empty
      "AIVDM,+1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0",  // a sign
      "AIVDM,1.5,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0", // a fraction
      "AIVDM,1,2,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0",   // part number above the count
      "AIVDM,1,1,,C,13aEOK?P00PD2wVMdLDRhgvL289?,0",   // channel C
      "AIVDM,1,1,12,A,13aEOK?P00PD2wVMdLDRhgvL289?,0", // sequence 12
      "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,6",   // fill bits 6
      "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,",    // fill bits empty
      "AIVDM,2,2,3,B,1@0000000000000,6",               // the awaited part, fill bits 6
      "AIVDM,2,2,3,C,1@0000000000000,2",               // the awaited part, channel C
  };
  for (const char* p : apcBad) EXPECT_EQ(Decode(p), AIS_ERR_FIELD) << p;
  EXPECT_EQ(pool.NumOfTargets, 0u);
  // The first part is still waiting for its second.
  ASSERT_EQ(Decode("AIVDM,2,2,3,B,1@0000000000000,2"), AIS_SUCCESS);
  ASSERT_EQ(pool.NumOfTargets, 1u);
  EXPECT_EQ(T(0).MMSI, 369190000u);
  EXPECT_STREQ(reinterpret_cast<const char*>(T(0).Name), "MT.MITCHELL");
  EXPECT_STREQ(reinterpret_cast<const char*>(T(0).CallSign), "WDA9674");
  EXPECT_STREQ(reinterpret_cast<const char*>(T(0).Destination), "SEATTLE");
}

// Parts join per port, sequence identifier and channel, strictly 1 to n; an
// orphan or out-of-order part drops what was being joined.
TEST_F(AisDecoder, JoiningTable) {
  const std::string A = "AIVDM,2,1,3,B,55P5TL01VIaAL@7WKO@mBplU@<PDhh000000001S;AJ::4A80?4i@E53,0";
  const std::string B = "AIVDM,2,2,3,B,1@0000000000000,2";
  struct STEP {
    std::string s;
    U32 u32Port;
    U32 u32Result;
  };
  struct CASE {
    const char* pcName;
    std::vector<STEP> v;
    U32 u32Targets;
  } const aCases[] = {
      {"in order", {{A, 0, AIS_SUCCESS}, {B, 0, AIS_SUCCESS}}, 1},
      {"first part alone", {{A, 0, AIS_SUCCESS}}, 0},
      {"orphan second part", {{B, 0, AIS_ERR_FIELD}}, 0},
      {"second part from another port", {{A, 0, AIS_SUCCESS}, {B, 1, AIS_ERR_FIELD}, {B, 0, AIS_SUCCESS}}, 1},
      {"second part of another sequence",
       {{A, 0, AIS_SUCCESS}, {"AIVDM,2,2,4,B,1@0000000000000,2", 0, AIS_ERR_FIELD}, {B, 0, AIS_SUCCESS}}, 1},
      {"second part on another channel",
       {{A, 0, AIS_SUCCESS}, {"AIVDM,2,2,3,A,1@0000000000000,2", 0, AIS_ERR_FIELD}, {B, 0, AIS_SUCCESS}}, 1},
      {"second part twice", {{A, 0, AIS_SUCCESS}, {B, 0, AIS_SUCCESS}, {B, 0, AIS_ERR_FIELD}}, 1},
      {"part 3 before part 2",
       {{"AIVDM,3,1,1,A,55P5TL01VIaAL@7WKO@mBplU@<PD,0", 0, AIS_SUCCESS},
        {"AIVDM,3,3,1,A,1@0000000000000,2", 0, AIS_ERR_FIELD},
        {"AIVDM,3,2,1,A,hh000000001S;AJ::4A80?4i@E53,0", 0, AIS_ERR_FIELD}},
       0},
      {"count changes between parts", {{A, 0, AIS_SUCCESS}, {"AIVDM,3,2,3,B,1@0000000000000,2", 0, AIS_ERR_FIELD}}, 0},
      {"two ports interleaved", {{A, 0, AIS_SUCCESS}, {A, 1, AIS_SUCCESS}, {B, 1, AIS_SUCCESS}, {B, 0, AIS_SUCCESS}},
       1},
      {"too long for the join buffer",
       {{"AIVDM,3,1,1,A," + std::string(60, '0') + ",0", 0, AIS_SUCCESS},
        {"AIVDM,3,2,1,A," + std::string(60, '0') + ",0", 0, AIS_SUCCESS},
        {"AIVDM,3,3,1,A," + std::string(20, '0') + ",0", 0, AIS_ERR_FIELD}},
       0},
  };
  for (const CASE& c : aCases) {
    SetUp();
    for (const STEP& s : c.v) EXPECT_EQ(Decode(s.s, 100, s.u32Port), s.u32Result) << c.pcName << ": " << s.s;
    EXPECT_EQ(pool.NumOfTargets, c.u32Targets) << c.pcName;
  }
}

// Payloads shorter than their type's length, characters outside the
// armouring alphabet and types not read.
TEST_F(AisDecoder, PayloadTable) {
  int nFill = 0;
  const std::string s = Payload(Type1(123456789, 0, 0, 0, 0, 0, 0, 0), &nFill);
  struct CASE {
    std::string s;
    U32 u32Result;
    U32 u32Targets;
  } const aCases[] = {
      {"AIVDM,1,1,,A," + s + ",0", AIS_SUCCESS, 1},
      {"AIVDM,1,1,,A," + s.substr(0, 27) + ",0", AIS_ERR_FIELD, 0},     // 162 bits
      {"AIVDM,1,1,,A," + s + ",2", AIS_ERR_FIELD, 0},                   // 166 bits
      {"AIVDM,1,1,,A," + s.substr(0, 27) + "X,0", AIS_ERR_FIELD, 0},    // X is not armouring
      {"AIVDM,1,1,,A,,0", AIS_ERR_FIELD, 0},                            // nothing
      {"AIVDM,1,1,,A,1,0", AIS_ERR_FIELD, 0},                           // type only
      {"AIVDM,1,1,,A,403OviQuMGCqWrRO9>E6fE700@GO,0", AIS_SUCCESS, 0},  // type 4: not kept
      {"AIVDM,2,1,1,A,403OviQuMGCqWrRO9,0", AIS_SUCCESS, 0},            // joined type 4
  };
  for (const CASE& c : aCases) {
    SetUp();
    EXPECT_EQ(Decode(c.s), c.u32Result) << c.s;
    EXPECT_EQ(pool.NumOfTargets, c.u32Targets) << c.s;
  }
  SetUp();
  EXPECT_EQ(Decode("AIVDM,2,1,1,A,403OviQuMGCqWrRO9,0"), AIS_SUCCESS);
  EXPECT_EQ(Decode("AIVDM,2,2,1,A,>E6fE700@GO,0"), AIS_ERR_FIELD) << "a joined message of a type not read";
}

// Field rules of a class A report.
TEST_F(AisDecoder, ClassAFieldRules) {
  struct CASE {
    const char* pcName;
    int32_t turn;
    uint32_t sog;
    int32_t lon, lat;
    uint32_t cog, heading, second;
    bool bSog, bCog, bPos, bHeading, bSecond, bRot;
    double dLat, dRot;
    BOOL bRight, bFast;
  } const aCases[] = {
      {"not available", -128, 1023, 108600000, 54600000, 3600, 511, 60, false, false, false, false, false, false,
       0, 0, FALSE, FALSE},
      {"south", 0, 123, 10000000, -20100000, 3599, 359, 59, true, true, true, true, true, true, -33.5, 0, FALSE,
       FALSE},
      {"latitude 91 only", 10, 0, 0, 54600000, 0, 0, 0, true, true, false, true, true, true, 0, 4.464, TRUE, FALSE},
      {"fast right", 127, 0, 0, 0, 0, 0, 0, true, true, true, true, true, true, 0, 0, TRUE, TRUE},
      {"fast left", -127, 0, 0, 0, 0, 0, 0, true, true, true, true, true, true, 0, 0, FALSE, TRUE},
      {"left", -10, 0, 0, 0, 4000, 0, 0, true, false, true, true, true, true, 0, 4.464, FALSE, FALSE},
      {"longitude beyond 180", 0, 0, 108500000, 0, 0, 0, 0, true, true, false, true, true, true, 0, 0, FALSE,
       FALSE},
  };
  for (const CASE& c : aCases) {
    SetUp();
    ASSERT_EQ(Decode(Single(Type1(111, c.turn, c.sog, c.lon, c.lat, c.cog, c.heading, c.second))), AIS_SUCCESS)
        << c.pcName;
    const aisTargetINFO& t = T(0);
    EXPECT_TRUE(t.validTarget) << c.pcName;
    EXPECT_TRUE(t.validityFlag[NAVSTATUS_FLAG_INDEX]) << c.pcName;
    EXPECT_EQ(t.validityFlag[SOG_FLAG_INDEX] != 0, c.bSog) << c.pcName;
    EXPECT_EQ(t.validityFlag[COG_FLAG_INDEX] != 0, c.bCog) << c.pcName;
    EXPECT_EQ(t.validityFlag[SHIPPOS_FLAG_INDEX] != 0, c.bPos) << c.pcName;
    EXPECT_EQ(t.validityFlag[TRUEHEAD_FLAG_INDEX] != 0, c.bHeading) << c.pcName;
    EXPECT_EQ(t.validityFlag[UTCSEC_FLAG_INDEX] != 0, c.bSecond) << c.pcName;
    EXPECT_EQ(t.validityFlag[ROT_FLAG_INDEX] != 0, c.bRot) << c.pcName;
    if (c.bPos) {
      EXPECT_DOUBLE_EQ(t.Latitude, c.dLat) << c.pcName;
    }
    if (c.bSog) {
      EXPECT_NEAR(t.Sog, c.sog * 0.1, 1e-12) << c.pcName;
    }
    EXPECT_NEAR(t.Rot.Value, c.dRot, 1e-3) << c.pcName;
    EXPECT_EQ(t.Rot.Right, c.bRight) << c.pcName;
    EXPECT_EQ(t.Rot.Fast, c.bFast) << c.pcName;
  }
}

// A class B report and a class A report at the same southern point agree;
// message 9 gives its speed in whole knots.
TEST_F(AisDecoder, ClassBAndAircraftPositions) {
  ais_encoder::Bits b18;
  b18.Put(18, 6), b18.Put(0, 2), b18.Put(222, 30), b18.Put(0, 8), b18.Put(55, 10), b18.Put(0, 1);
  b18.PutSigned(-30000000, 28), b18.PutSigned(-20100000, 27), b18.Put(900, 12), b18.Put(90, 9), b18.Put(5, 6);
  b18.Put(0, 29);
  ais_encoder::Bits b9;
  b9.Put(9, 6), b9.Put(0, 2), b9.Put(333, 30), b9.Put(4095, 12), b9.Put(120, 10), b9.Put(0, 1);
  b9.PutSigned(-30000000, 28), b9.PutSigned(-20100000, 27), b9.Put(900, 12), b9.Put(5, 6), b9.Put(0, 34);
  ASSERT_EQ(Decode(Single(b18)), AIS_SUCCESS);
  ASSERT_EQ(Decode(Single(Type1(111, 0, 0, -30000000, -20100000, 0, 0, 0))), AIS_SUCCESS);
  ASSERT_EQ(Decode(Single(b9)), AIS_SUCCESS);
  ASSERT_EQ(pool.NumOfTargets, 3u);
  EXPECT_DOUBLE_EQ(T(0).Latitude, T(1).Latitude);
  EXPECT_DOUBLE_EQ(T(0).Longitude, T(1).Longitude);
  EXPECT_DOUBLE_EQ(T(1).Longitude, -50.0);
  EXPECT_NEAR(T(1).Sog, 5.5, 1e-12);
  EXPECT_EQ(T(1).TrueHeading, 90u);
  EXPECT_NEAR(T(2).Sog, 120.0, 1e-12) << "whole knots";
  EXPECT_FALSE(T(2).validityFlag[ALTITUDE_FLAG_INDEX]);
}

ais_encoder::Bits Type5(uint32_t mmsi, const std::string& sName, uint32_t type, uint32_t dim, uint32_t eta,
                        uint32_t imo) {
  ais_encoder::Bits b;
  b.Put(5, 6), b.Put(0, 2), b.Put(mmsi, 30), b.Put(0, 2), b.Put(imo, 30), b.PutText("CALL", 7);
  b.PutText(sName, 20), b.Put(type, 8), b.Put(dim, 30), b.Put(1, 4), b.Put(eta, 20), b.Put(0, 8);
  b.PutText("", 20), b.Put(0, 2);
  return b;
}

std::vector<std::string> Parts(const ais_encoder::Bits& b) {
  int nFill = 0;
  const std::string p = b.Armour(&nFill);
  std::vector<std::string> v;
  for (const std::string& s : ais_encoder::Sentences(p, nFill, 2, 1, 'B')) v.push_back(ais_encoder::Body(s));
  return v;
}

// Field rules of static data: names, ship type, dimensions, ETA, IMO.
TEST_F(AisDecoder, StaticFieldRules) {
  constexpr uint32_t DIM = (10u << 21) | (20u << 12) | (3u << 6) | 4u;
  const uint32_t ETA = (3u << 16) | (12u << 11) | (14u << 6) | 30u;
  struct CASE {
    const char* pcName;
    std::string sName;
    uint32_t type, dim, eta, imo;
    const char* pcStored;
    bool bName, bType, bDim, bEta, bImo;
  } const aCases[] = {
      {"all valid", "SEA  ", 37, DIM, ETA, 1234567, "SEA  ", true, true, true, true, true},
      {"empty name, type 0", "", 0, DIM & ~((511u << 21) | (511u << 12)), 0, 0, "", false, false, false, false,
       false},
      {"type 120, no ETA month", "X", 120, 3u << 6, ETA & ~(15u << 16), 0, "X", true, false, false, false, false},
  };
  for (const CASE& c : aCases) {
    SetUp();
    const auto v = Parts(Type5(444, c.sName, c.type, c.dim, c.eta, c.imo));
    ASSERT_EQ(Decode(v[0]), AIS_SUCCESS);
    EXPECT_EQ(pool.NumOfTargets, 0u) << "a first part alone changes nothing";
    ASSERT_EQ(Decode(v[1]), AIS_SUCCESS) << c.pcName;
    const aisTargetINFO& t = T(0);
    EXPECT_STREQ(reinterpret_cast<const char*>(t.Name), c.pcStored) << c.pcName;
    EXPECT_EQ(t.validityFlag[NAME_FLAG_INDEX] != 0, c.bName) << c.pcName;
    EXPECT_EQ(t.validityFlag[SHIPTYPE_FLAG_INDEX] != 0, c.bType) << c.pcName;
    EXPECT_EQ(t.validityFlag[SHIPDIM_FLAG_INDEX] != 0, c.bDim) << c.pcName;
    EXPECT_EQ(t.validityFlag[ETA_FLAG_INDEX] != 0, c.bEta) << c.pcName;
    EXPECT_EQ(t.validityFlag[IMO_FLAG_INDEX] != 0, c.bImo) << c.pcName;
    if (c.bEta) {
      EXPECT_EQ(t.Eta.Date, 120300u);
      EXPECT_EQ(t.Eta.Time, 143000u);
    }
    if (c.bDim) {
      EXPECT_EQ(t.ShipDimension.DimBow_A, 10u);
      EXPECT_EQ(t.ShipDimension.DimStern_B, 20u);
      EXPECT_EQ(t.ShipDimension.DimPort_C, 3u);
      EXPECT_EQ(t.ShipDimension.DimStarboard_D, 4u);
    }
  }
}

ais_encoder::Bits Type24(uint32_t mmsi, uint32_t part, const std::string& s, uint32_t type = 0, uint32_t dim = 0) {
  ais_encoder::Bits b;
  b.Put(24, 6), b.Put(0, 2), b.Put(mmsi, 30), b.Put(part, 2);
  if (part == 0) {
    b.PutText(s, 20);
  } else {
    b.Put(type, 8), b.PutText("VENDOR1", 7), b.PutText(s, 7), b.Put(dim, 30), b.Put(0, 6);
  }
  return b;
}

// Merging touches only the groups of the message: static data never moves a
// position, a position report never touches the name.
TEST_F(AisDecoder, MergingKeepsOtherGroups) {
  constexpr uint32_t DIM = (10u << 21) | (20u << 12) | (3u << 6) | 4u;
  ASSERT_EQ(Decode(Single(Type24(555, 0, "FIRST"))), AIS_SUCCESS);
  ASSERT_EQ(Decode(Single(Type24(555, 1, "CALL", 36, DIM))), AIS_SUCCESS);
  const aisTargetINFO& t = T(0);
  for (enValFlagIndex e : {NAME_FLAG_INDEX, CALLSIGN_FLAG_INDEX, SHIPTYPE_FLAG_INDEX, SHIPDIM_FLAG_INDEX}) {
    EXPECT_TRUE(t.validityFlag[e]) << e;
  }
  ASSERT_EQ(Decode(Single(Type24(555, 0, "SECOND"))), AIS_SUCCESS);
  EXPECT_STREQ(reinterpret_cast<const char*>(t.Name), "SECOND");
  EXPECT_STREQ(reinterpret_cast<const char*>(t.CallSign), "CALL");
  // A class B position report keeps call sign and dimensions.
  ais_encoder::Bits b18;
  b18.Put(18, 6), b18.Put(0, 2), b18.Put(555, 30), b18.Put(0, 8), b18.Put(1023, 10), b18.Put(0, 1);
  b18.PutSigned(600000, 28), b18.PutSigned(600000, 27), b18.Put(3600, 12), b18.Put(511, 9), b18.Put(60, 6);
  b18.Put(0, 29);
  ASSERT_EQ(Decode(Single(b18), 500), AIS_SUCCESS);
  EXPECT_EQ(pool.NumOfTargets, 1u);
  EXPECT_EQ(t.LastMsg, 18);
  EXPECT_TRUE(t.validityFlag[CALLSIGN_FLAG_INDEX]);
  EXPECT_TRUE(t.validityFlag[SHIPDIM_FLAG_INDEX]);
  EXPECT_TRUE(t.validityFlag[NAME_FLAG_INDEX]);
  EXPECT_TRUE(t.validityFlag[SHIPPOS_FLAG_INDEX]);
  EXPECT_FALSE(t.validityFlag[SOG_FLAG_INDEX]);
  EXPECT_DOUBLE_EQ(t.Latitude, 1.0);
  // A report without a position clears the flag and keeps the old value.
  b18 = ais_encoder::Bits();
  b18.Put(18, 6), b18.Put(0, 2), b18.Put(555, 30), b18.Put(0, 8), b18.Put(10, 10), b18.Put(0, 1);
  b18.PutSigned(108600000, 28), b18.PutSigned(54600000, 27), b18.Put(10, 12), b18.Put(10, 9), b18.Put(6, 6);
  b18.Put(0, 29);
  ASSERT_EQ(Decode(Single(b18), 501), AIS_SUCCESS);
  EXPECT_FALSE(t.validityFlag[SHIPPOS_FLAG_INDEX]);
  EXPECT_DOUBLE_EQ(t.Latitude, 1.0);
  EXPECT_TRUE(t.validityFlag[SOG_FLAG_INDEX]);
  EXPECT_EQ(pool.TargetStruct[0].ReceiveLastTime, 501);
  // Message 24 parts 2 and 3 are not defined and change nothing.
  EXPECT_EQ(Decode(Single(Type24(555, 2, ""))), AIS_SUCCESS);
  EXPECT_TRUE(t.validityFlag[CALLSIGN_FLAG_INDEX]);
}

TEST(AisSentenceCheck, Table) {
  const std::string sGood = nmea_frames::Sentence(TYPE1, false, '!');
  // A receiver that prints "<" as "?" but sums the "<".
  std::string sQuestion = nmea_frames::Sentence("AIVDM,1,1,,A,13aEOK<P00PD2wVMdLDRhgvL289<,0", false, '!');
  sQuestion[20] = sQuestion[41] = '?';
  struct CASE {
    std::string s;
    U32 u32Result;
    enCode_ais eCode;
  } const aCases[] = {
      {sGood, AIS_SUCCESS, AIS_CODE_VDM},
      {"  " + sGood, AIS_SUCCESS, AIS_CODE_VDM},
      {"    " + sGood, AIS_ERR_MALFORMED, AIS_CODE_NONE},
      {nmea_frames::Sentence(TYPE1, true, '!'), AIS_SUCCESS, AIS_CODE_VDM},
      {"!" + TYPE1 + "*00\r\n", AIS_ERR_CHECKSUM, AIS_CODE_VDM},
      {"!" + TYPE1 + "*G0\r\n", AIS_ERR_CHECKSUM, AIS_CODE_VDM},
      {"!" + TYPE1 + "\r\n", AIS_SUCCESS, AIS_CODE_VDM},  // no checksum passes here
      {"!" + TYPE1 + "*26", AIS_ERR_MALFORMED, AIS_CODE_NONE},
      {nmea_frames::Sentence("AIXYZ,1", false, '!'), AIS_ERR_MALFORMED, AIS_CODE_NONE},
      {nmea_frames::Sentence("AIABM,1", false, '!'), AIS_SUCCESS, AIS_CODE_ABM},
      {sQuestion, AIS_SUCCESS, AIS_CODE_VDM},
      {"!AIVD*00\r\n", AIS_ERR_MALFORMED, AIS_CODE_NONE},  // a bad sum and no payload to retry
  };
  for (const CASE& c : aCases) {
    std::string s = c.s;
    enCode_ais e = AIS_CODE_NONE;
    EXPECT_EQ(ais_MsgCheck(s.data(), &e), c.u32Result) << c.s;
    if (c.u32Result == AIS_SUCCESS) {
      EXPECT_EQ(e, c.eCode) << c.s;
    }
  }
  EXPECT_EQ(ais_MsgCheck(nullptr, nullptr), AIS_ERR_NO_SENTENCE);
  EXPECT_EQ(AISManager::ais_ApprovedSentence(("!" + TYPE1 + "\r\n").c_str()), AIS_ERR_NO_CHECKSUM);
}

}  // namespace
