// Nibble run-length codec: the encoder and verifier prepare and check icon
// data; the streaming decoder is called once per pixel by the icon painter,
// so it keeps its place in a small caller-owned state and never buffers.
#include "u_rle_nibble.h"

#include <array>

namespace {

constexpr int MAX_NIBBLE_RUN = 128;

U8 NibbleAt(const U8* p, int n) { return (n & 1) ? (p[n >> 1] & 0x0F) : (p[n >> 1] >> 4); }

// Writes nibble v at nibble position n, leaving the other half of the byte.
void PutNibble(U8* p, int n, U8 v) {
  U8& b = p[n >> 1];
  b = (n & 1) ? static_cast<U8>((b & 0xF0) | v) : static_cast<U8>((b & 0x0F) | (v << 4));
}

// Reads the next raw nibble of the stream.
U8 ReadRaw(NIBBLE_RLE_STATE* s) {
  if (s->bOverrun || (s->pu8End != nullptr && s->pu8Data >= s->pu8End)) {
    s->bOverrun = TRUE;
    return 0;
  }
  U8 v;
  if (s->bHighNibble) {
    v = *s->pu8Data >> 4;
    s->bHighNibble = FALSE;
  } else {
    v = *s->pu8Data & 0x0F;
    ++s->pu8Data;
    s->bHighNibble = TRUE;
  }
  return v;
}

}  // namespace

int U_RLE_NIBBLE_nCompress(const U8* pu8Long, U8* pu8Short, int nLength) {
  if (nLength <= 0) {
    pu8Short[0] = 0;
    return 1;
  }
  const int nNibbles = 2 * nLength;
  std::array<int, 16> anCount{};
  for (int i = 0; i < nNibbles; ++i) ++anCount[NibbleAt(pu8Long, i)];
  U8 u8Marker = 0;
  for (U8 v = 1; v < 16; ++v) {
    if (anCount[v] < anCount[u8Marker]) u8Marker = v;
  }
  int nOut = 0;
  // Every nibble written is checked against the input size: no gain, no code.
  auto put = [&](U8 v) -> bool {
    if (nOut >= nNibbles) return false;
    PutNibble(pu8Short, nOut++, v);
    return nOut < nNibbles;
  };
  if (!put(u8Marker)) return -1;
  int i = 0;
  while (i < nNibbles) {
    const U8 u8Sym = NibbleAt(pu8Long, i);
    int nLen = 1;
    while (i + nLen < nNibbles && nLen < MAX_NIBBLE_RUN && NibbleAt(pu8Long, i + nLen) == u8Sym) ++nLen;
    bool bOk = true;
    if (nLen >= 4) {
      const int nCount = nLen - 1;
      bOk = put(u8Marker);
      if (bOk && nCount < 8) {
        bOk = put(static_cast<U8>(nCount));
      } else if (bOk) {
        bOk = put(static_cast<U8>(8 + nCount / 16)) && put(static_cast<U8>(nCount % 16));
      }
      bOk = bOk && put(u8Sym);
    } else if (u8Sym == u8Marker) {
      bOk = put(u8Marker) && put(static_cast<U8>(nLen - 1));
    } else {
      for (int k = 0; k < nLen && bOk; ++k) bOk = put(u8Sym);
    }
    if (!bOk) return -1;
    i += nLen;
  }
  return (nOut + 1) / 2;
}

void U_RLE_NIBBLE_vInit(NIBBLE_RLE_STATE* pState, const U8* pu8Data) {
  pState->pu8Data = pu8Data;
  pState->bHighNibble = FALSE;
  pState->u8Marker = static_cast<U8>(pu8Data[0] >> 4);
  pState->u8Nibble = 0;
  pState->nRepeat = 0;
  pState->pu8End = nullptr;
  pState->bOverrun = FALSE;
}

void U_RLE_NIBBLE_vInitBounded(NIBBLE_RLE_STATE* pState, const U8* pu8Data, U32 u32Size) {
  if (u32Size == 0) {
    *pState = NIBBLE_RLE_STATE{pu8Data, FALSE, 0, 0, 0, pu8Data, TRUE};
    return;
  }
  U_RLE_NIBBLE_vInit(pState, pu8Data);
  pState->pu8End = pu8Data + u32Size;
}

U8 U_RLE_NIBBLE_u8GetNext(NIBBLE_RLE_STATE* pState) {
  if (pState->nRepeat > 0) {
    --pState->nRepeat;
    return pState->u8Nibble;
  }
  const U8 v = ReadRaw(pState);
  if (v != pState->u8Marker) return v;
  int nCount = ReadRaw(pState);
  if (nCount >= 8) nCount = (nCount - 8) * 16 + ReadRaw(pState);
  pState->u8Nibble = nCount < 3 ? pState->u8Marker : ReadRaw(pState);
  pState->nRepeat = nCount;
  return pState->u8Nibble;
}

void U_RLE_NIBBLE_vDecompress(U8* pu8Long, const U8* pu8Short, int nLength) {
  if (nLength <= 0) return;
  NIBBLE_RLE_STATE state;
  U_RLE_NIBBLE_vInit(&state, pu8Short);
  for (int i = 0; i < nLength; ++i) {
    const U8 u8High = U_RLE_NIBBLE_u8GetNext(&state);
    pu8Long[i] = static_cast<U8>((u8High << 4) | U_RLE_NIBBLE_u8GetNext(&state));
  }
}

BOOLEAN U_RLE_NIBBLE_bVerify(const U8* pu8Long, const U8* pu8Short, int nLength) {
  if (nLength <= 0) return TRUE;
  NIBBLE_RLE_STATE state;
  U_RLE_NIBBLE_vInit(&state, pu8Short);
  for (int i = 0; i < 2 * nLength; ++i) {
    if (U_RLE_NIBBLE_u8GetNext(&state) != NibbleAt(pu8Long, i)) return FALSE;
  }
  return TRUE;
}

BOOLEAN U_RLE_NIBBLE_bDecompressChecked(U8* pu8Long, U32 u32LongSize, const U8* pu8Short, U32 u32ShortSize) {
  if (u32LongSize == 0) return TRUE;
  NIBBLE_RLE_STATE state;
  U_RLE_NIBBLE_vInitBounded(&state, pu8Short, u32ShortSize);
  for (U32 i = 0; i < u32LongSize; ++i) {
    const U8 u8High = U_RLE_NIBBLE_u8GetNext(&state);
    pu8Long[i] = static_cast<U8>((u8High << 4) | U_RLE_NIBBLE_u8GetNext(&state));
    if (state.bOverrun) return FALSE;
  }
  return TRUE;
}
