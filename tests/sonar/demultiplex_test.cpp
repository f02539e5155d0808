// Demultiplexing of a received block: the echoed sequence, every channel's
// noise and echo samples for counts around the copy's step sizes, reads that
// stay inside the sample bytes, and which transfer results are whole blocks.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "sonar/s_demultiplex.h"

namespace {

// Sample k of channel c, distinct across channels and neighbouring samples.
U8 u8Sample(U32 c, U32 k) { return static_cast<U8>(k * 7 + c * 85 + (k >> 8)); }

// A block with the given counts in its echoed sequence and the pattern above
// in its samples (noise and echo numbered on from 0 through both).
std::vector<U8> Block(U16 u16Noise, U16 u16Echo) {
  std::vector<U8> b(BLOCK_SAMPLES_OFFSET + 3u * (u16Noise + u16Echo) + 6, 0);
  TX_SEQUENCE seq{};
  seq.u16NoiseSamples = u16Noise;
  seq.u16Samples = u16Echo;
  seq.bRxEnable = 0xE9;
  S_COPROC_vEncodeTxSequence(&seq, std::span<U8, TX_SEQUENCE_SIZE>(b.data() + 4, TX_SEQUENCE_SIZE));
  for (U32 k = 0; k < 3u * (u16Noise + u16Echo); ++k) b[BLOCK_SAMPLES_OFFSET + k] = u8Sample(k % 3, k / 3);
  return b;
}

TEST(Demultiplex, SequenceAndStartOfSamples) {
  const std::vector<U8> b = Block(50, 1000);
  TX_SEQUENCE seq{};
  const U8* pStart = nullptr;
  EXPECT_TRUE(S_DEMULTIPLEX_bExtractTxSequence(b.data(), &seq, &pStart));
  EXPECT_EQ(seq.u16NoiseSamples, 50);
  EXPECT_EQ(seq.u16Samples, 1000);
  EXPECT_EQ(seq.bRxEnable, 0xE9);
  EXPECT_EQ(pStart, b.data() + 35);
  // With 50 noise samples, echo sample 0 of channel 1 is byte 35 + 150 + 1.
  U8 u8Echo0 = 0;
  S_DEMULTIPLEX_vGetExtractRxData(pStart, 1, 50, 1, nullptr, &u8Echo0);
  EXPECT_EQ(u8Echo0, b[35 + 150 + 1]);
}

// Every channel, for counts below, at and around the 16- and 32-sample steps
// and the largest block; the output holds exactly the count.
TEST(Demultiplex, EveryChannelEveryCount) {
  const U16 au16Counts[] = {1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64, 65, 100, 1000, 55000};
  for (U16 u16Noise : {U16{0}, U16{1}, U16{50}}) {
    for (U16 u16Echo : au16Counts) {
      const std::vector<U8> b = Block(u16Noise, u16Echo);
      for (U8 c = 0; c < 3; ++c) {
        std::vector<U8> noise(u16Noise + 8, 0xEE), echo(u16Echo + 8, 0xEE);
        S_DEMULTIPLEX_vGetExtractRxData(b.data() + 35, c, u16Noise, u16Echo, noise.data(), echo.data());
        for (U32 k = 0; k < u16Noise; ++k) ASSERT_EQ(noise[k], u8Sample(c, k)) << "noise " << k;
        for (U32 k = 0; k < u16Echo; ++k)
          ASSERT_EQ(echo[k], u8Sample(c, u16Noise + k)) << "channel " << int(c) << " echo " << k << " of " << u16Echo;
        for (U32 k = 0; k < 8; ++k) {
          ASSERT_EQ(noise[u16Noise + k], 0xEE) << "written past the noise count";
          ASSERT_EQ(echo[u16Echo + k], 0xEE) << "written past the echo count";
        }
      }
    }
  }
}

// One pass for several channels gives what one call per channel gives; a
// channel without buffers is skipped.
TEST(Demultiplex, AllChannelsInOnePass) {
  for (U16 u16Echo : {U16{15}, U16{64}, U16{127}, U16{1000}, U16{55000}}) {
    const std::vector<U8> b = Block(50, u16Echo);
    std::vector<U8> noise[3], echo[3];
    for (int c = 0; c < 3; ++c) {
      noise[c].assign(50 + 4, 0xEE);
      echo[c].assign(u16Echo + 4, 0xEE);
    }
    U8* const apNoise[3] = {noise[0].data(), nullptr, noise[2].data()};
    U8* const apEcho[3] = {echo[0].data(), echo[1].data(), nullptr};
    S_DEMULTIPLEX_vGetExtractRxDataAllChannels(b.data() + 35, 50, u16Echo, apNoise, apEcho);
    for (U32 k = 0; k < 50; ++k) {
      ASSERT_EQ(noise[0][k], u8Sample(0, k));
      ASSERT_EQ(noise[2][k], u8Sample(2, k));
    }
    for (U32 k = 0; k < u16Echo; ++k) {
      ASSERT_EQ(echo[0][k], u8Sample(0, 50 + k)) << k;
      ASSERT_EQ(echo[1][k], u8Sample(1, 50 + k)) << k;
    }
    EXPECT_EQ(noise[1], std::vector<U8>(54, 0xEE)) << "channel 1's noise was not asked for";
    EXPECT_EQ(echo[2], std::vector<U8>(u16Echo + 4u, 0xEE)) << "channel 2's echo was not asked for";
    EXPECT_EQ(echo[0][u16Echo], 0xEE);
    EXPECT_EQ(noise[0][50], 0xEE);
  }
}

TEST(Demultiplex, NullBuffersAndZeroCounts) {
  const std::vector<U8> b = Block(50, 40);
  std::vector<U8> echo(40, 0);
  S_DEMULTIPLEX_vGetExtractRxData(b.data() + 35, 2, 50, 40, nullptr, echo.data());
  for (U32 k = 0; k < 40; ++k) ASSERT_EQ(echo[k], u8Sample(2, 50 + k)) << "echo found after the noise";
  std::vector<U8> untouched(40, 0x77);
  S_DEMULTIPLEX_vGetExtractRxData(b.data() + 35, 2, 50, 0, nullptr, untouched.data());
  EXPECT_EQ(untouched, std::vector<U8>(40, 0x77)) << "0 echo samples leave the buffer unchanged";
  std::vector<U8> noise(50, 0);
  S_DEMULTIPLEX_vGetExtractRxData(b.data() + 35, 0, 50, 40, noise.data(), nullptr);
  EXPECT_EQ(noise[49], u8Sample(0, 49));
}

// The copy never reads beyond the last sample byte of the block: the block
// ends right at an inaccessible page.
TEST(Demultiplex, ReadsStayInsideTheSamples) {
  const size_t nPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (U16 u16Echo : {U16{16}, U16{32}, U16{33}, U16{1000}, U16{55000}}) {
    const std::vector<U8> b = Block(50, u16Echo);
    const size_t nSamples = b.size() - 6 - 35;
    const size_t nMap = ((nSamples + nPage - 1) / nPage + 1) * nPage;
    auto* pMap = static_cast<U8*>(mmap(nullptr, nMap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pMap, MAP_FAILED);
    ASSERT_EQ(mprotect(pMap + nMap - nPage, nPage, PROT_NONE), 0);
    U8* pStart = pMap + nMap - nPage - nSamples;
    std::memcpy(pStart, b.data() + 35, nSamples);
    std::vector<U8> echo(u16Echo);
    for (U8 c = 0; c < 3; ++c) {
      S_DEMULTIPLEX_vGetExtractRxData(pStart, c, 50, u16Echo, nullptr, echo.data());
      ASSERT_EQ(echo[u16Echo - 1], u8Sample(c, 50u + u16Echo - 1));
    }
    munmap(pMap, nMap);
  }
}

TEST(Demultiplex, WholeBlocksOnly) {
  const std::vector<U8> b = Block(256, 32);  // 35 + 3 x 288 = 899 sample bytes
  struct CASE {
    U32 u32Result;
    BOOLEAN bWant;
  };
  const CASE cases[] = {{899, TRUE},           {5000, TRUE}, {898, FALSE}, {34, FALSE}, {0, FALSE},
                        {H_COPROC_FAILED, FALSE}, {0x80000010u, FALSE}};
  for (const CASE& c : cases) EXPECT_EQ(S_DEMULTIPLEX_bBlockComplete(b.data(), c.u32Result), c.bWant) << c.u32Result;
  EXPECT_FALSE(S_DEMULTIPLEX_bBlockComplete(nullptr, 899));
  const std::vector<U8> empty = Block(0, 0);
  EXPECT_TRUE(S_DEMULTIPLEX_bBlockComplete(empty.data(), 35)) << "a sequence without samples";
}

}  // namespace
