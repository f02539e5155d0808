// Transmit cycles: the three cycle tables row by row, the cycle choice per
// beam, depth and transducer, and the fatal error for a beam above 3.
#include <gtest/gtest.h>

#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "sonar/s_txcycles.h"
#include "sonar_test_base.h"

namespace {

// The tables as literal rows, index = depth in metres.
constexpr U32 au32Cycles200kHz[153] = {
    2,  2,  2,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  8,  8,  8,  8,  8,  9,  9,  9,  9,
    9,  9,  9,  9,  9,  10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 16, 16,
    17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23, 23, 24, 24, 24, 25,
    25, 25, 26, 26, 26, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30, 31, 31, 32, 32, 33, 33, 34, 34, 35, 35,
    36, 36, 37, 37, 38, 38, 39, 39, 40, 40, 41, 41, 42, 42, 43, 43, 44, 44, 45, 45, 46, 46, 47, 47, 48, 48,
    49, 49, 50, 50, 51, 51, 52, 52, 53, 53, 54, 54, 55, 55, 56, 56, 57, 57, 58, 58, 59, 59, 60};
constexpr U32 au32Cycles455kHzDownBeam[47] = {5,  5,  5,  5,  5,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                              16, 17, 18, 18, 18, 18, 18, 18, 19, 20, 21, 22, 23, 24, 25, 25,
                                              26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};
constexpr U32 au32Cycles455kHzDI[17] = {5, 5, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

template <size_t N>
void ExpectTable(const std::array<DEPTHCYCLES, N>& table, const U32 (&au32Want)[N], const char* pcName) {
  for (U32 d = 0; d < N; ++d) {
    EXPECT_EQ(table[d].u32Depth, d) << pcName;
    EXPECT_EQ(table[d].u32TxCycles, au32Want[d]) << pcName << " row " << d;
  }
}

struct CASE {
  BEAM beam;
  float fDepth;
  U32 u32Transducer;
  U8 u8Want;
};

void ExpectCases(std::initializer_list<CASE> cases, const char* pcWhat) {
  for (const CASE& c : cases) {
    EXPECT_EQ(S_TXCYCLES_u8CalculateTxCycles(c.beam, c.fDepth, 0.0f, c.u32Transducer), c.u8Want)
        << pcWhat << ": beam " << int(c.beam) << " at " << c.fDepth << " m, transducer " << c.u32Transducer;
  }
}

class TxCycles : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
  }
  void TearDown() override { H_DATABASE_vInit(); }
};

TEST_F(TxCycles, Tables) {
  ExpectTable(gDepthCycles200kHzMapping, au32Cycles200kHz, "200 kHz");
  ExpectTable(gDepthCycles455kHzDownBeamMapping, au32Cycles455kHzDownBeam, "455 kHz down beam");
  ExpectTable(gDepthCycles455kHzDIMapping, au32Cycles455kHzDI, "down-looking imaging");
}

TEST_F(TxCycles, LowFrequencyBeam) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CSFL, 83, P_NORMAL));
  ExpectCases({{0, 0.0f, 1, 8}, {0, 60.0f, 1, 8}, {0, 95.0f, 1, 11}, {0, 130.0f, 1, 14}, {0, 200.0f, 1, 20},
               {0, 1000.0f, 1, 20}, {0, -3.0f, 1, 8}},
              "83 kHz");
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CSFL, 50, P_NORMAL));
  ExpectCases({{0, 0.0f, 4, 2},     {0, 15.0f, 4, 2},   {0, 15.01f, 4, 3}, {0, 25.0f, 4, 3},  {0, 35.0f, 4, 4},
               {0, 45.0f, 4, 5},    {0, 55.0f, 4, 6},   {0, 55.5f, 4, 7},  {0, 60.0f, 4, 7},  {0, 104.0f, 4, 11},
               {0, 500.0f, 4, 50},  {0, 3000.0f, 4, 50}},
              "50 kHz");
}

TEST_F(TxCycles, TwoHundredKilohertzBeam) {
  ExpectCases({{1, 0.0f, 1, 2},      {1, 131.9f, 1, 49},  {1, 132.0f, 1, 50}, {1, 152.0f, 1, 50},
               {1, 152.9f, 1, 50},   {1, 153.0f, 1, 50},  {1, 900.0f, 1, 50}, {1, 91.5f, 15, 29},
               {1, 92.0f, 15, 30},   {1, 500.0f, 17, 30}, {1, 10.0f, 18, 5},  {1, 0.0f, 11, 7},
               {1, 132.0f, 11, 55},  {1, 500.0f, 11, 55}, {1, -1.0f, 1, 2}},
              "200 kHz");
}

TEST_F(TxCycles, ImagingBeams) {
  ExpectCases({{2, 10.0f, 2, 40},  {3, 10.0f, 3, 40},   {2, 10.0f, 10, 7},  {3, 10.0f, 16, 7}, {2, 10.0f, 1, 7},
               {3, 0.0f, 15, 5},   {3, 4.0f, 17, 6},    {3, 16.9f, 18, 18}, {3, 17.0f, 15, 18}, {3, 100.0f, 15, 18},
               {2, 0.0f, 15, 5},   {2, 6.0f, 15, 6},    {2, 17.0f, 15, 17}, {2, 18.0f, 15, 18}, {2, 24.0f, 15, 19},
               {2, 29.0f, 17, 24}, {2, 31.0f, 18, 25},  {2, 32.0f, 15, 26}, {2, 46.5f, 15, 40}, {2, 47.0f, 15, 40},
               {2, 300.0f, 15, 40}},
              "imaging");
  // The side-scan transducers use 17 cycles at 800 kHz.
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SSSF, KEY_SSF5, P_NORMAL));
  ExpectCases({{2, 10.0f, 10, 17}, {3, 10.0f, 16, 17}, {3, 10.0f, 9, 7}}, "800 kHz side");
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_SSSF, KEY_SSF4, P_NORMAL));
  ExpectCases({{2, 10.0f, 10, 7}}, "455 kHz side");
}

TEST(TxCyclesFatal, ABeamAboveThreeIsFatal) {
  const size_t nBefore = SONAR_TEST_sFatalLog().size();
  EXPECT_EXIT((void)S_TXCYCLES_u8CalculateTxCycles(4, 10.0f, 0.0f, 1), ::testing::ExitedWithCode(10), "");
  const std::string sLog = SONAR_TEST_sFatalLog();
  EXPECT_NE(sLog.find("error: Invalid beam in s_txcycles at", nBefore), std::string::npos) << sLog;
}

}  // namespace
