// Column resampling: stretches or squeezes a run of sample bytes to the pixel
// rows of a window. Squeezing keeps the strongest sample of each group, so a
// small strong echo (a fish, a thin bottom) never vanishes when many samples
// fall on one pixel; stretching repeats samples. Every sonar column reaches the
// screen through here: the processing task's hand-off, the column pipeline, the
// column store's zoom columns and the redraws. No state, no lock (the caller
// holds whatever guards the input), no allocation.
#pragma once

#include "runtime/l_types.h"

// Resamples the u32InputLength samples that the output spans into exactly
// u32OutputLength bytes. Only the first u32ExtentOfInputData input samples
// hold data; samples at and beyond the extent are never read and count as
// absent (0). Input and output must not overlap. The 17.15 stepping ratio
// keeps lengths below 131,072 exact.
void S_FRESAMPLE_vFastResample(const U8* pu8InData, U32 u32InputLength, U32 u32ExtentOfInputData, U8* pu8OutData,
                               U32 u32OutputLength);

// The largest byte from the first to the last element, both included; 0 when
// the last lies before the first. The squeeze's group maximum, open for tests.
[[nodiscard]] U8 S_FRESAMPLE_u8FindMax(const U8* pu8FirstElement, const U8* pu8LastElement);

// The ways the squeeze and the stretch run: one group (one output) at a time
// anywhere, and 32 groups (16 outputs) at a time where the processor has
// AVX2. The widest available is taken at the first call; every path gives the
// same bytes.
enum class FRESAMPLE_PATH : U32 { PLAIN, AVX2 };
[[nodiscard]] BOOLEAN S_FRESAMPLE_bPathAvailable(FRESAMPLE_PATH ePath);
// The path S_FRESAMPLE_vFastResample squeezes on with this processor.
[[nodiscard]] FRESAMPLE_PATH S_FRESAMPLE_eSqueezePath();
// S_FRESAMPLE_vFastResample on one path, for comparing the paths; a path this
// processor lacks runs the plain loop.
void S_FRESAMPLE_vFastResampleOnPath(FRESAMPLE_PATH ePath, const U8* pu8InData, U32 u32InputLength,
                                     U32 u32ExtentOfInputData, U8* pu8OutData, U32 u32OutputLength);

// A squeeze worked out once for a run of columns that share their input and
// output lengths (a repaint's hundreds of columns). Where the processor has
// AVX-512 VBMI and the groups span 1 to 8 samples, each block of up to 64
// outputs is then the maximum of two byte permutes of a 128-byte window,
// instead of a group at a time. Owned by its caller (one per thread that uses
// it); it holds only the shape's arithmetic, never samples.
constexpr U32 FRESAMPLE_PLAN_BLOCKS = 56;
struct FRESAMPLE_PLAN {
  U32 u32LastInputLength = 0;  // the lengths of the last call
  U32 u32LastOutputLength = 0;
  U32 u32InputLength = 0;  // the lengths the plan was worked out for
  U32 u32OutputLength = 0;
  U32 u32Run = 0;     // every group spans u32Run to 2 * u32Run samples
  U32 u32Blocks = 0;  // 0: the shape has no planned road
  U32 au32Base[FRESAMPLE_PLAN_BLOCKS] = {};   // first sample of the block's window
  U32 au32First[FRESAMPLE_PLAN_BLOCKS] = {};  // first output of the block
  U32 au32Count[FRESAMPLE_PLAN_BLOCKS] = {};  // outputs of the block, 1 to 64
  // Per output of a block: its group's first sample, and its last sample less
  // u32Run - 1, both from the block's base.
  alignas(64) U8 au8Head[FRESAMPLE_PLAN_BLOCKS][64] = {};
  alignas(64) U8 au8Tail[FRESAMPLE_PLAN_BLOCKS][64] = {};
};

// S_FRESAMPLE_vFastResample through a plan. The plan is worked out again
// when the same lengths, other than the plan's, come twice in a row, so that
// lengths that change at every call (a span that follows the depth) cost no
// planning. Gives the same bytes.
void S_FRESAMPLE_vResampleByPlan(FRESAMPLE_PLAN* pPlan, const U8* pu8InData, U32 u32InputLength,
                                 U32 u32ExtentOfInputData, U8* pu8OutData, U32 u32OutputLength);
