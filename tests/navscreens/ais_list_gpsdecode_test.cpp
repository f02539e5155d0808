// AIS position and static reports written into a pseudo-terminal on the AIS
// channel reach the NMEA task's decoder while it runs with AIS on; the
// target list then walks the pool by its keys, and every row's MMSI, name
// (on one or two lines), IMO number and speed agree with what gpsdecode
// (Debian gpsd-clients) reads from the same sentences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../instruments/ais/ais_encoder.h"
#include "../instruments/ais/ais_task_fixture.h"
#include "edit_fixture.h"
#include "generated/g_mutexes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea.h"
#include "linkbox/t_gateway_standin.h"
#include "navscreens/t_nav_ais_list.h"
#include "runtime/l_mutex.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

using namespace serial_fixture;
using namespace ais_task;

// What gpsdecode read of each MMSI: speed (raw tenths, 1023 none), name and IMO.
struct DECODED {
  long nSpeed = 1023;
  std::string sName;
  long nImo = 0;
};

std::map<uint32_t, DECODED> mDecode(const std::string& sTool, const std::string& sFile) {
  std::map<uint32_t, DECODED> m;
  for (const REPORT& r : vDecode(sTool, sFile, true)) {
    DECODED& d = m[static_cast<uint32_t>(r.I("mmsi"))];
    const long nType = r.I("type");
    if (nType == 1) d.nSpeed = r.I("speed");
    if (nType == 5) {
      d.sName = r.Raw("shipname");
      d.nImo = r.I("imo");
    }
  }
  return m;
}

class AisListGpsdecode : public AisTaskTest {
 protected:
  void SetUp() override {
    AisTaskTest::SetUp();
    T_NAV_EDIT_vTestReset();
  }
  void TearDown() override {
    AisTaskTest::TearDown();
    T_NAV_EDIT_vTestReset();
  }
};

TEST_F(AisListGpsdecode, ListRowsAgreeWithGpsdecode) {
  const std::string sTool = sGpsdecode();
  if (sTool.empty()) GTEST_SKIP() << "gpsdecode (Debian gpsd-clients) is not installed";

  // 20 ships, each a position report (type 1) and a static report (type 5,
  // in two or three sentences).
  ais_encoder::Random r(20261214);
  std::vector<std::vector<std::string>> vMessages;
  std::vector<uint32_t> vMmsi;
  for (uint32_t i = 0; i < 20; ++i) {
    const uint32_t u32Mmsi = 230000000u + i * 7919u + r.U(0, 1000);
    vMmsi.push_back(u32Mmsi);
    std::vector<std::string> v;
    for (uint32_t u32Type : {1u, 5u}) {
      int nFill = 0;
      const std::string sPayload = ais_encoder::Message(r, u32Type, u32Mmsi).Armour(&nFill);
      const int nParts = std::max(static_cast<int>(r.U(1, 3)), static_cast<int>((sPayload.size() + 59) / 60));
      for (const std::string& s : ais_encoder::Sentences(sPayload, nFill, nParts, static_cast<int>(i % 10), 'A')) {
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
  const std::map<uint32_t, DECODED> mGpsd = mDecode(sTool, sFile);
  ASSERT_EQ(mGpsd.size(), vMmsi.size()) << "gpsdecode must read every ship";

  Start();
  // The first "!" claims the channel for the NMEA task.
  lines.Write(AIS_CHANNEL, "!\r\n" + nmea_frames::Sentence("AIVDM,1,1,,A,403OviQuMGCqWrRO9>E6fE700@GO,0", false, '!'));
  for (size_t i = 0; i < vMessages.size(); ++i) {
    for (const std::string& s : vMessages[i]) lines.Write(AIS_CHANNEL, s);
    // One ship at a time, until its static report is in: the channel's
    // receive queue is short.
    const ULONG ulMmsi = vMmsi[i];
    ASSERT_TRUE(WaitFor(
        [&] {
          const L_MUTEX_GUARD ais(RES_AIS_DATA);
          ais_DeviceInfo* p = nullptr;
          return T_NMEA_bScanAisPoints(T_NMEA_s32GetAisIndex(ulMmsi), &p) && p->aisInfo.LastMsg == 5;
        },
        20000))
        << i;
  }
  // A last report: once it is in, every sentence before it has been decoded.
  int nFill = 0;
  const std::string sLast = ais_encoder::Message(r, 1, 999999999u).Armour(&nFill);
  lines.Write(AIS_CHANNEL, ais_encoder::Sentences(sLast, nFill, 1, 0, 'A')[0]);
  ASSERT_TRUE(WaitFor([&] { return T_NMEA_u32GetAisNumOfTargets() == vMmsi.size() + 1; }, 20000));

  // The list opens on the first ship and walks the pool down by its keys.
  ASSERT_TRUE(T_NAV_vAisTargetListSetup());
  size_t nSeen = 0;
  for (;;) {
    const NAV_EDIT_LOCK lock;
    const L_MUTEX_GUARD ais(RES_AIS_DATA);
    const NAV_AIS_TARGET_LIST& s = T_NAV_EDIT_rAisList();
    ais_DeviceInfo* p = nullptr;
    ASSERT_TRUE(T_NMEA_bScanAisPoints(s.nSelIndex, &p));
    ASSERT_EQ(p->aisInfo.MMSI, s.nMMSI);
    const uint32_t mmsi = static_cast<uint32_t>(s.nMMSI);
    if (mmsi != 999999999u) {
      ++nSeen;
      ASSERT_TRUE(mGpsd.count(mmsi)) << mmsi;
      const DECODED& d = mGpsd.at(mmsi);
      NAV_AIS_ROW_TEXTS t;
      T_NAV_vAisRowTexts(p, &t);
      EXPECT_EQ(t.acMMSI, std::to_string(mmsi));
      const std::string sLine1 = d.sName.size() < 10 ? d.sName : d.sName.substr(0, 8) + "-";
      const std::string sLine2 = d.sName.size() < 10 ? "" : d.sName.substr(8, 8);
      EXPECT_EQ(t.acName1, sLine1) << mmsi << " \"" << d.sName << "\"";
      EXPECT_EQ(t.acName2, sLine2) << mmsi << " \"" << d.sName << "\"";
      EXPECT_EQ(t.acIMO, d.nImo >= 1 && d.nImo <= 999999999 ? std::to_string(d.nImo) : "") << mmsi;
      char acSpeed[16] = "";
      if (d.nSpeed != 1023) std::snprintf(acSpeed, sizeof acSpeed, "%.2f", d.nSpeed * 0.1);
      EXPECT_STREQ(t.acSpeed, acSpeed) << mmsi;
    }
    if (s.nSelIndex + 1 >= static_cast<S32>(T_NMEA_u32GetAisNumOfTargets())) break;
    const MSG_KEY_CHANGE m = NavEditTest::Key('d');
    ASSERT_TRUE(T_NAV_EDIT_bHandleKeys(&m));
  }
  EXPECT_EQ(nSeen, vMmsi.size());
}

}  // namespace
