// Random AIS messages of every type the decoder reads, single and in several
// sentences with fill bits, go into a pseudo-terminal on channel 2 while the
// NMEA task runs with AIS on; every target of the pool must then agree field
// by field with gpsdecode (gpsd-clients) decoding the same sentences, the
// validity flags following the "not available" codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "ais_encoder.h"
#include "ais_task_fixture.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea.h"
#include "linkbox/t_gateway_standin.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

using namespace serial_fixture;
using namespace ais_task;

std::map<uint32_t, REPORT> Decode(const std::string& sTool, const std::string& sFile, bool bUnscaled) {
  std::map<uint32_t, REPORT> m;
  for (const REPORT& r : vDecode(sTool, sFile, bUnscaled)) m[static_cast<uint32_t>(r.I("mmsi"))] = r;
  return m;
}

std::string RTrim(const UCHAR* p) {
  std::string s(reinterpret_cast<const char*>(p));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

using AisGpsdecode = AisTaskTest;

void ExpectPosition(const aisTargetINFO& t, const REPORT& u, const REPORT& s, bool bAircraft) {
  const uint32_t mmsi = static_cast<uint32_t>(t.MMSI);
  const long nSpeed = u.I("speed");
  ASSERT_EQ(t.validityFlag[SOG_FLAG_INDEX] != 0, nSpeed != 1023) << mmsi;
  if (nSpeed != 1023) {
    EXPECT_NEAR(t.Sog, bAircraft ? nSpeed : nSpeed * 0.1, 1e-9) << mmsi;
  }
  if (bAircraft && nSpeed != 1023) {
    EXPECT_NEAR(t.Sog, std::stod(s.Raw("speed")), 1e-9) << mmsi;
  }
  EXPECT_EQ(t.PosAccuracy, u.I("accuracy")) << mmsi;
  const long nLon = u.I("lon"), nLat = u.I("lat");
  const bool bPos = nLon != 108600000 && nLat != 54600000 && std::labs(nLon) <= 108000000 &&
                    std::labs(nLat) <= 54000000;
  ASSERT_EQ(t.validityFlag[SHIPPOS_FLAG_INDEX] != 0, bPos) << mmsi;
  if (bPos) {
    EXPECT_NEAR(t.Longitude, std::stod(s.Raw("lon")), 1e-6) << mmsi;
    EXPECT_NEAR(t.Latitude, std::stod(s.Raw("lat")), 1e-6) << mmsi;
  }
  const long nCourse = u.I("course");
  ASSERT_EQ(t.validityFlag[COG_FLAG_INDEX] != 0, nCourse < 3600) << mmsi;
  if (nCourse < 3600) {
    EXPECT_NEAR(t.Cog, nCourse * 0.1, 1e-9) << mmsi;
  }
  const long nSecond = u.I("second");
  EXPECT_EQ(t.validityFlag[UTCSEC_FLAG_INDEX] != 0, nSecond <= 59) << mmsi;
  EXPECT_EQ(t.TimeStamp_UTCsec, nSecond) << mmsi;
  if (u.Has("heading")) {
    const long nHeading = u.I("heading");
    EXPECT_EQ(t.validityFlag[TRUEHEAD_FLAG_INDEX] != 0, nHeading < 360) << mmsi;
    EXPECT_EQ(static_cast<long>(t.TrueHeading), nHeading) << mmsi;
  }
}

// Rate of turn: the raw code says whether it is available, fast and to which
// side; gpsdecode's scaled value gives the magnitude.
void ExpectTurn(const aisTargetINFO& t, const REPORT& u, const REPORT& s) {
  const uint32_t mmsi = static_cast<uint32_t>(t.MMSI);
  const long nRaw = u.I("turn");
  const std::string sScaled = s.Raw("turn");
  ASSERT_EQ(t.validityFlag[ROT_FLAG_INDEX] != 0, nRaw != -128) << mmsi;
  if (nRaw == -128) return;
  if (nRaw == 127 || nRaw == -127) {
    EXPECT_TRUE(t.Rot.Fast) << mmsi;
    EXPECT_EQ(t.Rot.Right != 0, nRaw > 0) << mmsi;
    return;
  }
  // gpsdecode prints the magnitude in whole degrees a minute; the side comes
  // from the sign of the raw value.
  EXPECT_EQ(t.Rot.Right != 0, nRaw > 0) << mmsi;
  EXPECT_FALSE(t.Rot.Fast) << mmsi;
  EXPECT_NEAR(t.Rot.Value, std::fabs(std::stod(sScaled)), 0.5 + 1e-9) << mmsi << " raw " << nRaw;
}

void ExpectText(const UCHAR* p, BOOL bValid, const REPORT& u, const char* pcKey, uint32_t mmsi) {
  const std::string sOurs = RTrim(p);
  EXPECT_EQ(sOurs, u.Raw(pcKey)) << mmsi << " " << pcKey;
  EXPECT_EQ(bValid != 0, p[0] != '\0') << mmsi << " " << pcKey;
}

void ExpectTypeAndDimension(const aisTargetINFO& t, const REPORT& u) {
  const uint32_t mmsi = static_cast<uint32_t>(t.MMSI);
  const long nType = u.I("shiptype");
  ASSERT_EQ(t.validityFlag[SHIPTYPE_FLAG_INDEX] != 0, nType >= 1 && nType <= 99) << mmsi;
  if (nType >= 1 && nType <= 99) {
    EXPECT_EQ(t.ShipType, nType) << mmsi;
  }
  const long a = u.I("to_bow"), b = u.I("to_stern"), c = u.I("to_port"), d = u.I("to_starboard");
  const bool bDim = (a != 0 || b != 0) && (c != 0 || d != 0);
  ASSERT_EQ(t.validityFlag[SHIPDIM_FLAG_INDEX] != 0, bDim) << mmsi;
  if (bDim) {
    EXPECT_EQ(static_cast<long>(t.ShipDimension.DimBow_A), a) << mmsi;
    EXPECT_EQ(static_cast<long>(t.ShipDimension.DimStern_B), b) << mmsi;
    EXPECT_EQ(static_cast<long>(t.ShipDimension.DimPort_C), c) << mmsi;
    EXPECT_EQ(static_cast<long>(t.ShipDimension.DimStarboard_D), d) << mmsi;
  }
}

void ExpectStatic(const aisTargetINFO& t, const REPORT& u) {
  const uint32_t mmsi = static_cast<uint32_t>(t.MMSI);
  const long nImo = u.I("imo");
  ASSERT_EQ(t.validityFlag[IMO_FLAG_INDEX] != 0, nImo >= 1 && nImo <= 999999999) << mmsi;
  if (nImo != 0) {
    EXPECT_EQ(static_cast<long>(t.IMO), nImo) << mmsi;
  }
  int nMonth = 0, nDay = 0, nHour = 0, nMinute = 0;
  ASSERT_EQ(std::sscanf(u.Raw("eta").c_str(), "%d-%dT%d:%dZ", &nMonth, &nDay, &nHour, &nMinute), 4) << u.s;
  const bool bEta = nMonth >= 1 && nMonth <= 12 && nDay >= 1 && nDay <= 31 && nHour <= 23 && nMinute <= 59;
  ASSERT_EQ(t.validityFlag[ETA_FLAG_INDEX] != 0, bEta) << mmsi;
  if (bEta) {
    EXPECT_EQ(t.Eta.Date, static_cast<ULONG>(nDay * 10000 + nMonth * 100)) << mmsi;
    EXPECT_EQ(t.Eta.Time, static_cast<ULONG>(nHour * 10000 + nMinute * 100)) << mmsi;
  }
  const long nDraught = u.I("draught");
  ASSERT_EQ(t.validityFlag[DRAUGHT_FLAG_INDEX] != 0, nDraught != 0) << mmsi;
  if (nDraught != 0) {
    EXPECT_NEAR(t.Draught, nDraught * 0.1, 1e-9) << mmsi;
  }
  ExpectText(t.CallSign, t.validityFlag[CALLSIGN_FLAG_INDEX], u, "callsign", mmsi);
  ExpectText(t.Name, t.validityFlag[NAME_FLAG_INDEX], u, "shipname", mmsi);
  ExpectText(t.Destination, t.validityFlag[DEST_FLAG_INDEX], u, "destination", mmsi);
  ExpectTypeAndDimension(t, u);
}

TEST_F(AisGpsdecode, PoolMatchesGpsdecode) {
  const std::string sTool = sGpsdecode();
  if (sTool.empty()) GTEST_SKIP() << "gpsdecode (Debian gpsd-clients) is not installed";

  // 144 targets: 18 of each type, type 24 as part A then part B; each
  // message in one to three sentences.
  ais_encoder::Random r(20261212);
  constexpr uint32_t TYPES[] = {1, 2, 3, 5, 9, 18, 19, 24};
  std::vector<std::vector<std::string>> vMessages;  // the sentences of each target
  std::map<uint32_t, uint32_t> mType;
  for (uint32_t i = 0; i < 144; ++i) {
    const uint32_t u32Type = TYPES[i % 8];
    const uint32_t u32Mmsi = 201000000u + i * 1237u + r.U(0, 1000);
    mType[u32Mmsi] = u32Type;
    std::vector<std::string> v;
    // gpsdecode pairs the two parts of a message 24 only on one channel.
    const char cChannel = r.Chance(50) ? 'A' : 'B';
    for (uint32_t u32Part = 0; u32Part < (u32Type == 24 ? 2u : 1u); ++u32Part) {
      int nFill = 0;
      const std::string sPayload = ais_encoder::Message(r, u32Type, u32Mmsi, u32Part).Armour(&nFill);
      // At most 60 payload characters a sentence keep it within 82 characters.
      const int nParts = std::max(static_cast<int>(r.U(1, 3)), static_cast<int>((sPayload.size() + 59) / 60));
      for (const std::string& s :
           ais_encoder::Sentences(sPayload, nFill, nParts, static_cast<int>(i % 10), cChannel)) {
        v.push_back(s);
      }
    }
    vMessages.push_back(v);
  }
  const std::string sFile = TEST_sTempDir() + "/ais.nmea";
  {
    std::ofstream f(sFile);
    for (const auto& v : vMessages) {
      for (const std::string& s : v) f << s;
    }
  }
  const std::map<uint32_t, REPORT> mRaw = Decode(sTool, sFile, true);
  const std::map<uint32_t, REPORT> mScaled = Decode(sTool, sFile, false);
  for (const auto& [mmsi, type] : mType) {
    EXPECT_TRUE(mRaw.count(mmsi)) << "gpsdecode did not read the message of type " << type << " for " << mmsi;
  }
  ASSERT_EQ(mRaw.size(), mType.size()) << "gpsdecode must read every message";

  Start();
  // The first "!" claims the channel for the NMEA task; a base station
  // report (type 4, not kept) then marks it as the AIS channel. The mark is
  // the task's own state: it is read once the pool's lock has ordered it.
  lines.Write(AIS_CHANNEL, "!\r\n" + nmea_frames::Sentence("AIVDM,1,1,,A,403OviQuMGCqWrRO9>E6fE700@GO,0", false, '!'));
  for (size_t i = 0; i < vMessages.size(); ++i) {
    for (const std::string& s : vMessages[i]) lines.Write(AIS_CHANNEL, s);
    // One message at a time: the channel's receive queue is short.
    const U32 u32Want = static_cast<U32>(i + 1);
    ASSERT_TRUE(WaitFor([&] { return T_NMEA_u32GetAisNumOfTargets() >= u32Want; }, 10000)) << i;
    if (i == 0) {
      ASSERT_NE(T_NMEA_pGetPortInfo(PORT_EXTERNAL_AIS)->bChannelIsAIS, FALSE);
    }
  }
  // A last report: once it is in, every sentence before it has been decoded.
  int nFill = 0;
  const std::string sLast = ais_encoder::Message(r, 1, 999999999u).Armour(&nFill);
  lines.Write(AIS_CHANNEL, ais_encoder::Sentences(sLast, nFill, 1, 0, 'A')[0]);
  ASSERT_TRUE(WaitFor([&] { return T_NMEA_u32GetAisNumOfTargets() == mType.size() + 1; }, 10000));

  const L_MUTEX_GUARD lock(RES_AIS_DATA);
  ais_DeviceInfo* p = nullptr;
  ULONG ulPrevious = 0;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &p); ++i) {
    const aisTargetINFO& t = p->aisInfo;
    EXPECT_GT(t.MMSI, ulPrevious) << "ordered by MMSI";
    ulPrevious = t.MMSI;
    if (t.MMSI == 999999999u) continue;
    const uint32_t mmsi = static_cast<uint32_t>(t.MMSI);
    ASSERT_TRUE(mRaw.count(mmsi)) << mmsi;
    const REPORT& u = mRaw.at(mmsi);
    const REPORT& s = mScaled.at(mmsi);
    EXPECT_TRUE(t.validTarget);
    EXPECT_EQ(t.LastMsg, mType[mmsi]);
    switch (mType[mmsi]) {
      case 1: case 2: case 3:
        EXPECT_EQ(t.NavStatus, u.I("status")) << mmsi;
        ExpectTurn(t, u, s);
        ExpectPosition(t, u, s, false);
        break;
      case 5: ExpectStatic(t, u); break;
      case 9:
        ExpectPosition(t, u, s, true);
        EXPECT_EQ(t.validityFlag[ALTITUDE_FLAG_INDEX] != 0, u.I("alt") <= 4094) << mmsi;
        EXPECT_EQ(static_cast<long>(t.Altitude), u.I("alt")) << mmsi;
        break;
      case 18: ExpectPosition(t, u, s, false); break;
      case 19:
        ExpectPosition(t, u, s, false);
        ExpectText(t.Name, t.validityFlag[NAME_FLAG_INDEX], u, "shipname", mmsi);
        ExpectTypeAndDimension(t, u);
        break;
      case 24:
        ExpectText(t.Name, t.validityFlag[NAME_FLAG_INDEX], u, "shipname", mmsi);
        ExpectText(t.CallSign, t.validityFlag[CALLSIGN_FLAG_INDEX], u, "callsign", mmsi);
        ExpectTypeAndDimension(t, u);
        break;
      default: ADD_FAILURE() << mmsi;
    }
  }
}

}  // namespace
