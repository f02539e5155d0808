// The history task's side of the column store: setting the stores up and
// emptying them (at the task's start and before playback), the time stamps of
// the newest columns that seek a recording, and the two source columns of the
// Plumbscope zoom window.
#pragma once

#include "runtime/l_types.h"
#include "sonar_view/s_tsu.h"

// Gives every column of beams 0 to 3 its sample slot and empties the four
// stores, each under RES_TSU.
void T_N_HISTORY_vResetColumnStores();

// Entries 0 to 3 receive the time stamps of the newest column of beams 0 to 3
// in the scroll direction. Called by the processing task when playback turns
// and by the card player.
void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN bReverseScroll, U32* pu32TimeStamps);

// Resamples stored column u32Index of beam 2 (depths s32MinDepthL to
// s32MaxDepthL, in accumulator samples) into u8ZoomColumnL and of beam 3 into
// u8ZoomColumnR; s32WindowHeight bytes each, the right column's last byte 0.
// Depths above the stored column (negative) and beyond its samples come out
// as 0; a reversed window gives zeros. Reads under RES_TSU.
void T_N_HISTORY_vBuildPkZoomColumn(U32 u32Index, U8* u8ZoomColumnL, U8* u8ZoomColumnR, S32 s32WindowHeight,
                                    S32 s32MinDepthL, S32 s32MaxDepthL, S32 s32MinDepthR, S32 s32MaxDepthR);
// The same from two given stores (the same store twice when one beam feeds
// both channels).
void T_N_HISTORY_vBuildPkZoomColumnFrom(const FULL_SCREEN_TSU* pStoreL, const FULL_SCREEN_TSU* pStoreR, U32 u32Index,
                                        U8* u8ZoomColumnL, U8* u8ZoomColumnR, S32 s32WindowHeight, S32 s32MinDepthL,
                                        S32 s32MaxDepthL, S32 s32MinDepthR, S32 s32MaxDepthR);
