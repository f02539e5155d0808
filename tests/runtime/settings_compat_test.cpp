// Settings files of units in the field: a store written by the unit before
// its keys were declared in one table must load with every value as it was
// written, and a first start of today's unit must write the same store.
// The fixture (data/settings_first_start/, gzipped) is the store a first
// start wrote, through the start-up menu into the simulator, with the script
// below; it is decoded here from the files' layout (one little-endian word
// per slot, a bitmap of the slots used), not through the settings-file code.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_nvram.h"
#include "runtime/t_nvram.h"
#include "test_settings.h"
#include "test_support.h"

namespace {

const std::string FIXTURE = std::string(TOLVEX_SOURCE_DIR) + "/tests/runtime/data/settings_first_start/";

// Keypad codes (MENU, down, right, EXIT): the start-up menu during the
// splash, Simulator taken, the disclaimer left.
constexpr const char* SIMULATOR_SCRIPT =
    "500 50 1\n600 50 0\n1500 108 1\n1600 108 0\n2500 49 1\n2600 49 0\n4000 30 1\n4100 30 0\n";

std::vector<U8> vBytes(const std::string& sPath) {
  std::ifstream f(sPath, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<U8> vGunzip(const std::string& sPath) {
  std::vector<U8> v;
  gzFile gz = gzopen(sPath.c_str(), "rb");
  if (gz == nullptr) return v;
  U8 au8[4096];
  for (int n; (n = gzread(gz, au8, sizeof au8)) > 0;) v.insert(v.end(), au8, au8 + n);
  gzclose(gz);
  return v;
}

// A slot's key: S and three base-36 digits, then the header keys.
std::string sKeyOfSlot(U32 u32Slot) {
  static const char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr U32 S_SLOTS = 36 * 36 * 36;
  if (u32Slot >= S_SLOTS) {
    static const char* const HEADER[] = {"NVER", "CREV", "FFST"};
    return u32Slot - S_SLOTS < 3 ? HEADER[u32Slot - S_SLOTS] : "?";
  }
  return {'S', DIGITS[u32Slot / 1296], DIGITS[u32Slot / 36 % 36], DIGITS[u32Slot % 36]};
}

// Every stored key with its value.
std::map<std::string, U32> mDecode(const std::vector<U8>& entries, const std::vector<U8>& statbit) {
  std::map<std::string, U32> m;
  for (U32 s = 0; s < statbit.size() * 8 && 4ull * s + 4 <= entries.size(); ++s) {
    if (((statbit[s / 8] >> (s % 8)) & 1u) == 0) continue;
    const U8* p = &entries[4ull * s];
    m[sKeyOfSlot(s)] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<U32>(p[3]) << 24);
  }
  return m;
}

std::map<std::string, U32> mFixture() {
  return mDecode(vGunzip(FIXTURE + "nvr_entries.dat.gz"), vGunzip(FIXTURE + "nvr_statbit.dat.gz"));
}

std::map<std::string, U32> mOnDisk(const std::string& sDir) {
  return mDecode(vBytes(sDir + "/nvr_entries.dat"), vBytes(sDir + "/nvr_statbit.dat"));
}

bool bWrite(const std::string& sPath, const std::vector<U8>& v) {
  std::ofstream f(sPath, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  return f.good();
}

TEST(SettingsCompat, AStoreOfTheEarlierUnitLoadsWithEveryValueAsWritten) {
  const std::map<std::string, U32> written = mFixture();
  ASSERT_GT(written.size(), 200u) << "fixture unreadable";
  const std::string sDir = TEST_sTempDir();
  setenv("TOLVEX_CWD", sDir.c_str(), 1);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  ASSERT_TRUE(bWrite(H_NVRAM_pcFilePath(nfFCID_ENTRIES), vGunzip(FIXTURE + "nvr_entries.dat.gz")));
  ASSERT_TRUE(bWrite(H_NVRAM_pcFilePath(nfFCID_STATBIT), vGunzip(FIXTURE + "nvr_statbit.dat.gz")));

  // The settings-file task's start, then its save at shutdown.
  T_NVRAM_vStart();
  for (const auto& [sKey, u32] : written) {
    SCOPED_TRACE(sKey);
    const FOURCHARID id = H_DATABASE_fcidFromText(sKey.c_str());
    NVR_ENTRY e{id, {}};
    ASSERT_TRUE(H_NVRAM_bGetItemByID(&e));
    EXPECT_EQ(e.data.u32Val, u32);
    U32 u32Held = 0;
    if (sKey[0] == 'S') {
      ASSERT_TRUE(H_DATABASE_bFetchU32(id, &u32Held));
      EXPECT_EQ(u32Held, u32);
    }
  }
  test_settings::StopSettingsTask();
  EXPECT_EQ(mOnDisk(sDir), written) << "the save at shutdown changed the store";
  (void)H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2);
  H_DATABASE_vInit();
}

// STVG's first value follows how far the sonar's start got when the store
// was saved, and SG00/SS00 (gain and STC kept for the first radar range)
// whether the radar task had asked for gain changes when the defaults were
// written, so they may differ between two runs of one build.
TEST(SettingsCompat, AFirstStartWritesTheStoreTheEarlierUnitWrote) {
  const std::string sDir = TEST_sTempDir();
  {
    std::ofstream script(sDir + "/keys.txt");
    script << SIMULATOR_SCRIPT;
  }
  const CHILD_RESULT r =
      TEST_RunTolvexUntil({}, {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir, "TOLVEX_KEY_SCRIPT=" + sDir + "/keys.txt"},
                          "system started", 3000, SIGINT);
  ASSERT_EQ(r.nStatus, 2) << r.sStderr;
  std::map<std::string, U32> expected = mFixture();
  std::map<std::string, U32> written = mOnDisk(sDir);
  for (const char* pc : {"STVG", "SG00", "SS00"}) {
    expected.erase(pc);
    written.erase(pc);
  }
  EXPECT_EQ(written, expected);
}

}  // namespace
