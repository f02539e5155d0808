// Standard routines of the data-type descriptors: encode, decode, length,
// release and alignment of a value described by a constant descriptor tree,
// plus the unit tables. Called from any thread; keeps no state except a
// per-thread nesting count that bounds recursion on received input.
//
// Example: DT_GMSG_STATUS {3, 0x1A0001, 7} (U32, U32, U64; 16 bytes in memory)
// encodes to 20 bytes: 01 00 00 00 | 03 00 00 00 | 01 00 1A 00 | 07 00 .. 00.
//
// Received bytes are never trusted: every read checks the bytes remaining, a
// string must end within them, array counts and buffer sizes are bounded by
// what is left before anything is allocated, and blocks are taken without
// waiting so that one message cannot stall or reset the unit.
#include "datatype.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "h_memory.h"
#include "l_log.h"

namespace {

// Nesting of received values a decode may reach (legitimate bodies use < 10).
constexpr int MAX_DECODE_DEPTH = 64;
thread_local int s_nDecodeDepth = 0;

struct DEPTH_GUARD {
  DEPTH_GUARD() { ++s_nDecodeDepth; }
  ~DEPTH_GUARD() { --s_nDecodeDepth; }
  DEPTH_GUARD(const DEPTH_GUARD&) = delete;
  DEPTH_GUARD& operator=(const DEPTH_GUARD&) = delete;
};

inline U64 u64GetLE(const U8* p, int n) {
  U64 v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
inline void vPutLE(U8* p, U64 v, int n) {
  for (int i = 0; i < n; ++i) p[i] = static_cast<U8>(v >> (8 * i));
}

// Reads and writes a number of n bytes held in memory at pv (host order).
inline U64 u64Load(const void* pv, int n) {
  switch (n) {
    case 1: return *static_cast<const U8*>(pv);
    case 2: { U16 v; memcpy(&v, pv, 2); return v; }
    case 4: { U32 v; memcpy(&v, pv, 4); return v; }
    default: { U64 v; memcpy(&v, pv, 8); return v; }
  }
}
inline void vStore(void* pv, U64 v, int n) {
  switch (n) {
    case 1: *static_cast<U8*>(pv) = static_cast<U8>(v); break;
    case 2: { const U16 x = static_cast<U16>(v); memcpy(pv, &x, 2); break; }
    case 4: { const U32 x = static_cast<U32>(v); memcpy(pv, &x, 4); break; }
    default: memcpy(pv, &v, 8); break;
  }
}

// Encoded width of the fixed-width numeric formats, 0 for the others.
int nNumericWidth(G_DATA_FORMAT e) {
  switch (e) {
    case G_DF_UNSIGNED64: case G_DF_SIGNED64: case G_DF_DOUBLE: return 8;
    case G_DF_UNSIGNED32: case G_DF_SIGNED32: case G_DF_FLOAT: return 4;
    case G_DF_UNSIGNED16: case G_DF_SIGNED16: return 2;
    case G_DF_UNSIGNED8: case G_DF_SIGNED8: case G_DF_BOOLEAN: return 1;
    default: return 0;
  }
}

const G_DATA_TYPE* pChild(const G_DATA_TYPE* p, int i = 0) {
  return p->DataTypes ? p->DataTypes[i] : nullptr;
}

int nRoundUp(int n, int a) { return a > 1 ? (n + a - 1) / a * a : n; }

// A zeroed pool block, taken without waiting; null when none or too large.
void* pvAllocZero(U64 u64Size) {
  if (u64Size == 0) u64Size = 1;
  if (u64Size > H_MEMORY_MAX_REQUEST) return nullptr;
  void* pv = H_MEMORY_pvMallocNoWait(static_cast<U32>(u64Size));
  if (pv) memset(pv, 0, static_cast<size_t>(u64Size));
  return pv;
}

// Least number of bytes a value of the descriptor can take on the wire; used
// to bound received counts by the bytes present.
int nMinEncoded(const G_DATA_TYPE* p, int nDepth = 0) {
  if (p == nullptr || nDepth > 16) return 0;
  if (const int w = nNumericWidth(p->eDataFormat)) return w;
  switch (p->eDataFormat) {
    case G_DF_ENUM: case G_DF_OPAQUE: return std::max(p->nSizeofType, 0);
    case G_DF_VOID_POINTER: case G_DF_WSTRING: case G_DF_BUFFER: case G_DF_DYNAMIC_ARRAY:
    case G_DF_NULL_TERM_PTR_ARRAY: case G_DF_POINTER_TO_TYPE: return 4;
    case G_DF_STRING: return 1;
    case G_DF_FIXED_ARRAY: {
      const G_DATA_TYPE* e = pChild(p);
      if (!e || e->nSizeofType <= 0) return 0;
      const S64 n = static_cast<S64>(p->nSizeofType / e->nSizeofType) * nMinEncoded(e, nDepth + 1);
      return static_cast<int>(std::min<S64>(n, INT_MAX));
    }
    case G_DF_STRUCT: {
      S64 n = 4;
      for (int i = 0; p->DataTypes && p->DataTypes[i]; ++i) n += nMinEncoded(p->DataTypes[i], nDepth + 1);
      return static_cast<int>(std::min<S64>(n, INT_MAX));
    }
    default: return 0;
  }
}

// Checks the address of a value against the descriptor's memory alignment.
int nCheckAddress(const void* pv, const G_DATA_TYPE* p) {
  const int a = p->pfAlignment(ALIGN_MEMORY, p);
  if (a < 0) return a;
  if (pv && a > 1 && reinterpret_cast<uintptr_t>(pv) % static_cast<uintptr_t>(a) != 0) return DATATYPE_ERR_ALIGNMENT;
  return 0;
}

bool bComposite(G_DATA_FORMAT e) {
  switch (e) {
    case G_DF_BUFFER: case G_DF_FIXED_ARRAY: case G_DF_DYNAMIC_ARRAY: case G_DF_NULL_TERM_PTR_ARRAY:
    case G_DF_POINTER_TO_TYPE: case G_DF_STRUCT: return true;
    default: return false;
  }
}

// ---- encoding ----

struct WRITER {
  U8* pu8;
  int* pnRemaining;
  int* pnSize;
  void vPut(U64 v, int n) {
    vPutLE(pu8, v, n);
    pu8 += n;
    *pnRemaining -= n;
    *pnSize += n;
  }
  void vBytes(const void* pv, int n) {
    if (n > 0) memcpy(pu8, pv, static_cast<size_t>(n));
    pu8 += n;
    *pnRemaining -= n;
    *pnSize += n;
  }
  // Encodes a child through its own routine at the cursor.
  int nChild(void* pvValue, const G_DATA_TYPE* pType) {
    void* pvCursor = pu8;
    const int r = pType->pfSerialize(pvValue, &pvCursor, pnRemaining, pnSize, pType);
    if (r > 0) pu8 += r;
    return r;
  }
};

int nEncodeMembers(U8* pu8Struct, WRITER& w, const G_DATA_TYPE* p) {
  int nOffset = 0;
  for (int i = 0; p->DataTypes && p->DataTypes[i]; ++i) {
    const G_DATA_TYPE* m = p->DataTypes[i];
    const int a = p->pfAlignment(ALIGN_STRUCT, m);
    if (a < 0) return DATATYPE_ERR_ALIGNMENT;
    nOffset = nRoundUp(nOffset, a);
    const int r = w.nChild(pu8Struct + nOffset, m);
    if (r < 0) return r;
    nOffset += m->nSizeofType;
  }
  return 0;
}

int nEncodeBody(void* pvStruct, WRITER& w, const G_DATA_TYPE* p) {
  const G_DATA_FORMAT e = p->eDataFormat;
  if (const int n = nNumericWidth(e)) {
    w.vPut(u64Load(pvStruct, n), n);
    return 0;
  }
  switch (e) {
    case G_DF_ENUM: case G_DF_OPAQUE:
      w.vBytes(pvStruct, p->nSizeofType);
      return 0;
    case G_DF_EXCLUDED: return 0;
    case G_DF_VOID_POINTER: {
      void* pv;
      memcpy(&pv, pvStruct, sizeof pv);
      w.vPut(static_cast<U32>(reinterpret_cast<uintptr_t>(pv)), 4);
      return 0;
    }
    case G_DF_STRING:
      w.vBytes(pvStruct, static_cast<int>(strlen(static_cast<const char*>(pvStruct)) + 1));
      return 0;
    case G_DF_WSTRING: {
      const U8* pu8 = static_cast<const U8*>(pvStruct);
      for (;; pu8 += 4) {
        const U32 u = static_cast<U32>(u64Load(pu8, 4));
        w.vPut(u, 4);
        if (u == 0) return 0;
      }
    }
    case G_DF_BUFFER: {
      const C_BUFFER* b = static_cast<const C_BUFFER*>(pvStruct);
      w.vPut(static_cast<U32>(b->nSize), 4);
      w.vBytes(b->pData, b->nSize);
      return 0;
    }
    case G_DF_FIXED_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      if (!el || el->nSizeofType <= 0) return 0;
      const int nCount = p->nSizeofType / el->nSizeofType;
      for (int i = 0; i < nCount; ++i) {
        const int r = w.nChild(static_cast<U8*>(pvStruct) + static_cast<size_t>(i) * el->nSizeofType, el);
        if (r < 0) return r;
      }
      return 0;
    }
    case G_DF_DYNAMIC_ARRAY: {
      const DYNAMIC_ARRAY* d = static_cast<const DYNAMIC_ARRAY*>(pvStruct);
      const G_DATA_TYPE* el = pChild(p);
      const int nCount = (d->nMembers > 0 && d->pData) ? d->nMembers : 0;
      w.vPut(static_cast<U32>(nCount), 4);
      for (int i = 0; i < nCount; ++i) {
        const int r = w.nChild(static_cast<U8*>(d->pData) + static_cast<size_t>(i) * el->nSizeofType, el);
        if (r < 0) return r;
      }
      return 0;
    }
    case G_DF_NULL_TERM_PTR_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      if (!el || el->eDataFormat != G_DF_POINTER_TO_TYPE) return DATATYPE_ERR_FORMAT;
      void** ppArr;
      memcpy(&ppArr, pvStruct, sizeof ppArr);
      U32 nCount = 0;
      while (ppArr && ppArr[nCount]) ++nCount;
      w.vPut(nCount, 4);
      for (U32 i = 0; i < nCount; ++i) {
        const int r = w.nChild(&ppArr[i], el);
        if (r < 0) return r;
      }
      return 0;
    }
    case G_DF_POINTER_TO_TYPE: {
      void* pvTarget;
      memcpy(&pvTarget, pvStruct, sizeof pvTarget);
      if (pvTarget == nullptr) {
        w.vPut(0, 4);
        return 0;
      }
      w.vPut(DATATYPE_POINTER_MARKER, 4);
      const int r = w.nChild(pvTarget, pChild(p));
      return r < 0 ? r : 0;
    }
    case G_DF_STRUCT:
      w.vPut(static_cast<U32>(p->nVersion), 4);
      return nEncodeMembers(static_cast<U8*>(pvStruct), w, p);
    default: return DATATYPE_ERR_FORMAT;
  }
}

// ---- decoding ----

struct READER {
  const U8* pu8;
  int* pnRemaining;
  int* pnSize;
  bool bHave(S64 n) const { return n >= 0 && *pnRemaining >= n; }
  U64 u64Get(int n) {
    const U64 v = u64GetLE(pu8, n);
    vSkip(n);
    return v;
  }
  void vSkip(int n) {
    pu8 += n;
    *pnRemaining -= n;
    *pnSize += n;
  }
  int nChild(void** ppvValue, const G_DATA_TYPE* pType) {
    const int r = pType->pfDeserialize(ppvValue, const_cast<U8*>(pu8), pnRemaining, pnSize, pType);
    if (r > 0) pu8 += r;
    return r;
  }
  // Length of a NUL-terminated text at the cursor, or -1 when the bytes end first.
  int nStringLength() const {
    if (*pnRemaining <= 0) return -1;
    const void* pvNul = memchr(pu8, 0, static_cast<size_t>(*pnRemaining));
    return pvNul ? static_cast<int>(static_cast<const U8*>(pvNul) - pu8) : -1;
  }
};

int nDecodeMembers(void** ppvStruct, bool bOwn, READER& r, const G_DATA_TYPE* p) {
  int nOffset = 0;
  for (int i = 0; p->DataTypes && p->DataTypes[i]; ++i) {
    const G_DATA_TYPE* m = p->DataTypes[i];
    const int a = p->pfAlignment(ALIGN_STRUCT, m);
    if (a < 0) return DATATYPE_ERR_ALIGNMENT;
    nOffset = nRoundUp(nOffset, a);
    if (m->eDataFormat == G_DF_STRING) {
      // A trailing text: grow the structure so that it fits behind the fixed part.
      if (!bOwn) return DATATYPE_ERR_FORMAT;
      const int nLen = r.nStringLength();
      if (nLen < 0) return DATATYPE_ERR_TRUNCATED;
      const U64 u64New = static_cast<U64>(std::max(p->nSizeofType, nOffset)) + static_cast<U64>(nLen) + 1;
      void* pvNew = pvAllocZero(u64New);
      if (!pvNew) return DATATYPE_ERR_NO_MEMORY;
      memcpy(pvNew, *ppvStruct, static_cast<size_t>(std::max(p->nSizeofType, 0)));
      H_MEMORY_vFree(*ppvStruct);
      *ppvStruct = pvNew;
    }
    void* pvMember = static_cast<U8*>(*ppvStruct) + nOffset;
    const int n = r.nChild(&pvMember, m);
    if (n < 0) return n;
    nOffset += m->nSizeofType;
  }
  return 0;
}

// Bounds a received element count by the bytes left and the largest block.
int nCheckCount(S64 nCount, const READER& r, const G_DATA_TYPE* el, S64 nSlotSize) {
  if (nCount < 0) return DATATYPE_ERR_TRUNCATED;
  const int nMin = nMinEncoded(el);
  if (nMin > 0 && nCount > *r.pnRemaining / nMin) return DATATYPE_ERR_TRUNCATED;
  if (nCount * nSlotSize > static_cast<S64>(H_MEMORY_MAX_REQUEST)) return DATATYPE_ERR_NO_MEMORY;
  return 0;
}

int nDecodeBody(void** ppvStruct, bool bOwn, READER& r, const G_DATA_TYPE* p) {
  const G_DATA_FORMAT e = p->eDataFormat;
  if (const int n = nNumericWidth(e)) {
    if (!r.bHave(n)) return DATATYPE_ERR_TRUNCATED;
    vStore(*ppvStruct, r.u64Get(n), n);
    return 0;
  }
  switch (e) {
    case G_DF_ENUM: case G_DF_OPAQUE: {
      const int n = std::max(p->nSizeofType, 0);
      if (!r.bHave(n)) return DATATYPE_ERR_TRUNCATED;
      if (n > 0) memcpy(*ppvStruct, r.pu8, static_cast<size_t>(n));
      r.vSkip(n);
      return 0;
    }
    case G_DF_EXCLUDED:
      if (p->nSizeofType > 0) memset(*ppvStruct, 0, static_cast<size_t>(p->nSizeofType));
      return 0;
    case G_DF_VOID_POINTER: {
      if (!r.bHave(4)) return DATATYPE_ERR_TRUNCATED;
      void* pv = reinterpret_cast<void*>(static_cast<uintptr_t>(r.u64Get(4)));
      memcpy(*ppvStruct, &pv, sizeof pv);
      return 0;
    }
    case G_DF_STRING: {
      const int nLen = r.nStringLength();
      if (nLen < 0) return DATATYPE_ERR_TRUNCATED;
      if (bOwn && !(*ppvStruct = pvAllocZero(static_cast<U64>(nLen) + 1))) return DATATYPE_ERR_NO_MEMORY;
      memcpy(*ppvStruct, r.pu8, static_cast<size_t>(nLen) + 1);
      r.vSkip(nLen + 1);
      return 0;
    }
    case G_DF_WSTRING: {
      int nUnits = 0;
      for (;; ++nUnits) {
        if (!r.bHave(4 * static_cast<S64>(nUnits) + 4)) return DATATYPE_ERR_TRUNCATED;
        if (u64GetLE(r.pu8 + 4 * nUnits, 4) == 0) break;
      }
      if (bOwn && !(*ppvStruct = pvAllocZero(4 * (static_cast<U64>(nUnits) + 1)))) return DATATYPE_ERR_NO_MEMORY;
      U8* pu8 = static_cast<U8*>(*ppvStruct);
      for (int i = 0; i <= nUnits; ++i) vStore(pu8 + 4 * i, r.u64Get(4), 4);
      return 0;
    }
    case G_DF_BUFFER: {
      C_BUFFER* b = static_cast<C_BUFFER*>(*ppvStruct);
      if (!r.bHave(4)) return DATATYPE_ERR_TRUNCATED;
      const U32 u32Size = static_cast<U32>(u64GetLE(r.pu8, 4));
      if (!r.bHave(4 + static_cast<S64>(u32Size))) return DATATYPE_ERR_TRUNCATED;
      if (u32Size > H_MEMORY_MAX_REQUEST) return DATATYPE_ERR_NO_MEMORY;
      r.vSkip(4);
      if (u32Size > 0) {
        if (!(b->pData = pvAllocZero(u32Size))) return DATATYPE_ERR_NO_MEMORY;
        memcpy(b->pData, r.pu8, u32Size);
      }
      b->nSize = static_cast<int>(u32Size);
      r.vSkip(static_cast<int>(u32Size));
      return 0;
    }
    case G_DF_FIXED_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      if (!el || el->nSizeofType <= 0) return 0;
      const int nCount = p->nSizeofType / el->nSizeofType;
      for (int i = 0; i < nCount; ++i) {
        void* pvEl = static_cast<U8*>(*ppvStruct) + static_cast<size_t>(i) * el->nSizeofType;
        const int n = r.nChild(&pvEl, el);
        if (n < 0) return n;
      }
      return 0;
    }
    case G_DF_DYNAMIC_ARRAY: {
      DYNAMIC_ARRAY* d = static_cast<DYNAMIC_ARRAY*>(*ppvStruct);
      const G_DATA_TYPE* el = pChild(p);
      if (!el) return DATATYPE_ERR_FORMAT;
      if (!r.bHave(4)) return DATATYPE_ERR_TRUNCATED;
      const S32 nCount = static_cast<S32>(r.u64Get(4));
      if (nCount == 0) return 0;
      const S64 nSlot = std::max(el->nSizeofType, 1);
      if (const int nErr = nCheckCount(nCount, r, el, nSlot)) return nErr;
      if (!(d->pData = pvAllocZero(static_cast<U64>(nCount * nSlot)))) return DATATYPE_ERR_NO_MEMORY;
      d->nMembers = nCount;
      for (S32 i = 0; i < nCount; ++i) {
        void* pvEl = static_cast<U8*>(d->pData) + static_cast<size_t>(i) * el->nSizeofType;
        const int n = r.nChild(&pvEl, el);
        if (n < 0) return n;
      }
      return 0;
    }
    case G_DF_NULL_TERM_PTR_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      if (!el || el->eDataFormat != G_DF_POINTER_TO_TYPE) return DATATYPE_ERR_FORMAT;
      if (!r.bHave(4)) return DATATYPE_ERR_TRUNCATED;
      const S32 nCount = static_cast<S32>(r.u64Get(4));
      if (nCount == 0) return 0;
      const S64 nSlot = std::max<S64>(el->nSizeofType, static_cast<S64>(sizeof(void*)));
      if (const int nErr = nCheckCount(nCount, r, el, nSlot)) return nErr;
      void** ppArr = static_cast<void**>(pvAllocZero(static_cast<U64>((nCount + 1) * nSlot)));
      if (!ppArr) return DATATYPE_ERR_NO_MEMORY;
      memcpy(*ppvStruct, &ppArr, sizeof ppArr);
      for (S32 i = 0; i < nCount; ++i) {
        void* pvSlot = reinterpret_cast<U8*>(ppArr) + static_cast<size_t>(i) * nSlot;
        const int n = r.nChild(&pvSlot, el);
        if (n < 0) return n;
        // The count is of non-null entries: a null one would end the array early.
        void* pvEntry;
        memcpy(&pvEntry, pvSlot, sizeof pvEntry);
        if (!pvEntry) return DATATYPE_ERR_FORMAT;
      }
      return 0;
    }
    case G_DF_POINTER_TO_TYPE: {
      const G_DATA_TYPE* el = pChild(p);
      if (!el) return DATATYPE_ERR_FORMAT;
      if (!r.bHave(4)) return DATATYPE_ERR_TRUNCATED;
      void* pvTarget = nullptr;
      memcpy(*ppvStruct, &pvTarget, sizeof pvTarget);
      if (r.u64Get(4) == 0) return 0;
      const int n = r.nChild(&pvTarget, el);
      if (n < 0) return n;
      memcpy(*ppvStruct, &pvTarget, sizeof pvTarget);
      return 0;
    }
    case G_DF_STRUCT: {
      if (!r.bHave(4)) return DATATYPE_ERR_TRUNCATED;
      const int nVersion = static_cast<int>(r.u64Get(4));
      const G_DATA_TYPE* pOld = p;
      for (int nHops = 0; pOld && pOld->nVersion != nVersion && nHops < 64; ++nHops) pOld = pOld->pPreviousVersionType;
      if (!pOld || pOld->nVersion != nVersion) return DATATYPE_ERR_VERSION;
      if (pOld == p) return nDecodeMembers(ppvStruct, bOwn, r, p);
      // An older layout: decode into a temporary and let it convert.
      void* pvTemp = pvAllocZero(static_cast<U64>(std::max(pOld->nSizeofType, 1)));
      if (!pvTemp) return DATATYPE_ERR_NO_MEMORY;
      int n = nDecodeMembers(&pvTemp, true, r, pOld);
      if (n >= 0 && !pOld->pfVersionConvert) n = DATATYPE_ERR_VERSION;
      if (n < 0) {
        (void)pOld->pfDeallocate(pvTemp, TRUE, pOld);
        return n;
      }
      n = pOld->pfVersionConvert(*ppvStruct, pvTemp, p, pOld);
      H_MEMORY_vFree(pvTemp);
      return n < 0 ? n : 0;
    }
    default: return DATATYPE_ERR_FORMAT;
  }
}

}  // namespace

int DATATYPE_nStandardSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                                 const G_DATA_TYPE* pDataType) {
  if (const int nErr = nCheckAddress(pvStruct, pDataType)) return nErr;
  const int nLength = pDataType->pfLength(pvStruct, pDataType);
  if (nLength < 0) return nLength;
  bool bOwn = false;
  if (*ppvSerialized == nullptr) {
    *ppvSerialized = pvAllocZero(static_cast<U64>(nLength));
    if (*ppvSerialized == nullptr) return DATATYPE_ERR_NO_MEMORY;
    bOwn = true;
    *pnRemaining = nLength;
    *pnSize = 0;
  }
  if (*pnRemaining < nLength) return DATATYPE_ERR_NO_ROOM;
  const int nStart = *pnSize;
  WRITER w{static_cast<U8*>(*ppvSerialized), pnRemaining, pnSize};
  int nResult = nEncodeBody(pvStruct, w, pDataType);
  if (nResult >= 0) nResult = (*pnSize - nStart == nLength) ? nLength : DATATYPE_ERR_LENGTH;
  if (nResult < 0 && bOwn) {
    H_MEMORY_vFree(*ppvSerialized);
    *ppvSerialized = nullptr;
  }
  return nResult;
}

int DATATYPE_nStandardDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                   const G_DATA_TYPE* pDataType) {
  DEPTH_GUARD guard;
  if (s_nDecodeDepth > MAX_DECODE_DEPTH) return DATATYPE_ERR_TOO_DEEP;
  if (const int nErr = nCheckAddress(*ppvStruct, pDataType)) return nErr;
  const G_DATA_FORMAT e = pDataType->eDataFormat;
  if (e == G_DF_UNDEFINED || e == G_DF_CUSTOM || e >= G_DATA_FORMAT_COUNT) return DATATYPE_ERR_FORMAT;
  const bool bOwn = (*ppvStruct == nullptr);
  if (bOwn && e != G_DF_STRING && e != G_DF_WSTRING) {
    *ppvStruct = pvAllocZero(static_cast<U64>(std::max(pDataType->nSizeofType, 1)));
    if (*ppvStruct == nullptr) return DATATYPE_ERR_NO_MEMORY;
  } else if (!bOwn && bComposite(e) && pDataType->nSizeofType > 0) {
    // Every member not yet decoded reads as zero, so a release is safe.
    memset(*ppvStruct, 0, static_cast<size_t>(pDataType->nSizeofType));
  }
  const int nStart = *pnSize;
  READER r{static_cast<const U8*>(pvSerialized), pnRemaining, pnSize};
  const int nResult = nDecodeBody(ppvStruct, bOwn, r, pDataType);
  if (nResult < 0) {
    if (bOwn && *ppvStruct) (void)pDataType->pfDeallocate(*ppvStruct, TRUE, pDataType);
    if (bOwn) *ppvStruct = nullptr;
    return nResult;
  }
  return *pnSize - nStart;
}

int DATATYPE_nStandardSerializedLength(void* pvStruct, const G_DATA_TYPE* p) {
  if (const int nErr = nCheckAddress(pvStruct, p)) return nErr;
  if (const int n = nNumericWidth(p->eDataFormat)) return n;
  auto nSum = [](S64 n) { return n > INT_MAX ? DATATYPE_ERR_NO_MEMORY : static_cast<int>(n); };
  switch (p->eDataFormat) {
    case G_DF_ENUM: case G_DF_OPAQUE: return std::max(p->nSizeofType, 0);
    case G_DF_EXCLUDED: return 0;
    case G_DF_VOID_POINTER: return 4;
    case G_DF_STRING: return nSum(static_cast<S64>(strlen(static_cast<const char*>(pvStruct))) + 1);
    case G_DF_WSTRING: {
      const U8* pu8 = static_cast<const U8*>(pvStruct);
      S64 n = 4;
      for (; u64Load(pu8, 4) != 0; pu8 += 4) n += 4;
      return nSum(n);
    }
    case G_DF_BUFFER: {
      const C_BUFFER* b = static_cast<const C_BUFFER*>(pvStruct);
      if (b->nSize < 0 || (b->nSize > 0 && !b->pData)) return DATATYPE_ERR_FORMAT;
      return nSum(static_cast<S64>(b->nSize) + 4);
    }
    case G_DF_FIXED_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      if (!el || el->nSizeofType <= 0 || el->nSizeofType > p->nSizeofType) return 0;
      S64 n = 0;
      for (int i = 0; i < p->nSizeofType / el->nSizeofType; ++i) {
        const int k = el->pfLength(static_cast<U8*>(pvStruct) + static_cast<size_t>(i) * el->nSizeofType, el);
        if (k < 0) return k;
        n += k;
      }
      return nSum(n);
    }
    case G_DF_DYNAMIC_ARRAY: {
      const DYNAMIC_ARRAY* d = static_cast<const DYNAMIC_ARRAY*>(pvStruct);
      const G_DATA_TYPE* el = pChild(p);
      if (!el) return DATATYPE_ERR_FORMAT;
      S64 n = 4;
      for (int i = 0; d->pData && i < d->nMembers; ++i) {
        const int k = el->pfLength(static_cast<U8*>(d->pData) + static_cast<size_t>(i) * el->nSizeofType, el);
        if (k < 0) return k;
        n += k;
      }
      return nSum(n);
    }
    case G_DF_NULL_TERM_PTR_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      if (!el || el->eDataFormat != G_DF_POINTER_TO_TYPE) return DATATYPE_ERR_FORMAT;
      void** ppArr;
      memcpy(&ppArr, pvStruct, sizeof ppArr);
      S64 n = 4;
      for (int i = 0; ppArr && ppArr[i]; ++i) {
        const int k = el->pfLength(&ppArr[i], el);
        if (k < 0) return k;
        n += k;
      }
      return nSum(n);
    }
    case G_DF_POINTER_TO_TYPE: {
      void* pvTarget;
      memcpy(&pvTarget, pvStruct, sizeof pvTarget);
      if (!pvTarget) return 4;
      const G_DATA_TYPE* el = pChild(p);
      if (!el) return DATATYPE_ERR_FORMAT;
      const int k = el->pfLength(pvTarget, el);
      return k < 0 ? k : nSum(static_cast<S64>(k) + 4);
    }
    case G_DF_STRUCT: {
      S64 n = 4;
      int nOffset = 0;
      for (int i = 0; p->DataTypes && p->DataTypes[i]; ++i) {
        const G_DATA_TYPE* m = p->DataTypes[i];
        const int a = p->pfAlignment(ALIGN_STRUCT, m);
        if (a < 0) return DATATYPE_ERR_ALIGNMENT;
        nOffset = nRoundUp(nOffset, a);
        const int k = m->pfLength(static_cast<U8*>(pvStruct) + nOffset, m);
        if (k < 0) return k;
        n += k;
        nOffset += m->nSizeofType;
      }
      return nSum(n);
    }
    default: return DATATYPE_ERR_FORMAT;
  }
}

int DATATYPE_nStandardDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* p) {
  if (pvStruct == nullptr) return 0;
  if (const int nErr = nCheckAddress(pvStruct, p)) return nErr;
  switch (p->eDataFormat) {
    case G_DF_BUFFER: {
      C_BUFFER* b = static_cast<C_BUFFER*>(pvStruct);
      H_MEMORY_vFree(b->pData);
      b->pData = nullptr;
      b->nSize = 0;
      break;
    }
    case G_DF_FIXED_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      if (!el || el->nSizeofType <= 0) break;
      for (int i = 0; i < p->nSizeofType / el->nSizeofType; ++i)
        (void)el->pfDeallocate(static_cast<U8*>(pvStruct) + static_cast<size_t>(i) * el->nSizeofType, FALSE, el);
      break;
    }
    case G_DF_DYNAMIC_ARRAY: {
      DYNAMIC_ARRAY* d = static_cast<DYNAMIC_ARRAY*>(pvStruct);
      const G_DATA_TYPE* el = pChild(p);
      if (d->nMembers >= 1 && d->pData && el) {
        for (int i = 0; i < d->nMembers; ++i)
          (void)el->pfDeallocate(static_cast<U8*>(d->pData) + static_cast<size_t>(i) * el->nSizeofType, FALSE, el);
      }
      H_MEMORY_vFree(d->pData);
      d->pData = nullptr;
      d->nMembers = 0;
      break;
    }
    case G_DF_NULL_TERM_PTR_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      void** ppArr;
      memcpy(&ppArr, pvStruct, sizeof ppArr);
      if (ppArr) {
        for (int i = 0; el && ppArr[i]; ++i) (void)el->pfDeallocate(&ppArr[i], FALSE, el);
        H_MEMORY_vFree(ppArr);
        ppArr = nullptr;
        memcpy(pvStruct, &ppArr, sizeof ppArr);
      }
      break;
    }
    case G_DF_POINTER_TO_TYPE: {
      void* pvTarget;
      memcpy(&pvTarget, pvStruct, sizeof pvTarget);
      const G_DATA_TYPE* el = pChild(p);
      if (pvTarget && el) (void)el->pfDeallocate(pvTarget, TRUE, el);
      pvTarget = nullptr;
      memcpy(pvStruct, &pvTarget, sizeof pvTarget);
      break;
    }
    case G_DF_STRUCT: {
      int nOffset = 0;
      for (int i = 0; p->DataTypes && p->DataTypes[i]; ++i) {
        const G_DATA_TYPE* m = p->DataTypes[i];
        const int a = p->pfAlignment(ALIGN_STRUCT, m);
        if (a < 0) break;
        nOffset = nRoundUp(nOffset, a);
        (void)m->pfDeallocate(static_cast<U8*>(pvStruct) + nOffset, FALSE, m);
        nOffset += m->nSizeofType;
      }
      break;
    }
    default: break;
  }
  if (bTypeAllocated) H_MEMORY_vFree(pvStruct);
  return 0;
}

int DATATYPE_nStandardAlignment(ALIGN_TYPE eAlignType, const G_DATA_TYPE* p) {
  const bool bStruct = (eAlignType == ALIGN_STRUCT);
  constexpr int nPtr = static_cast<int>(alignof(void*));
  switch (p->eDataFormat) {
    case G_DF_UNSIGNED64: case G_DF_SIGNED64: case G_DF_DOUBLE: return bStruct ? 8 : 4;
    case G_DF_UNSIGNED32: case G_DF_SIGNED32: case G_DF_FLOAT: case G_DF_WSTRING: return 4;
    case G_DF_ENUM: return std::max(1, std::min(p->nSizeofType, bStruct ? 8 : 4));
    case G_DF_VOID_POINTER: case G_DF_BUFFER: case G_DF_DYNAMIC_ARRAY: case G_DF_NULL_TERM_PTR_ARRAY:
    case G_DF_POINTER_TO_TYPE: return nPtr;
    case G_DF_BOOLEAN: case G_DF_UNSIGNED8: case G_DF_SIGNED8: case G_DF_STRING: return 1;
    case G_DF_UNSIGNED16: case G_DF_SIGNED16: return 2;
    case G_DF_OPAQUE: case G_DF_EXCLUDED: return std::max(1, std::min(p->nAlignment, bStruct ? 8 : 4));
    case G_DF_FIXED_ARRAY: {
      const G_DATA_TYPE* el = pChild(p);
      return el ? el->pfAlignment(eAlignType, el) : DATATYPE_ERR_FORMAT;
    }
    case G_DF_STRUCT: {
      int nMax = 1;
      for (int i = 0; p->DataTypes && p->DataTypes[i]; ++i) {
        const G_DATA_TYPE* m = p->DataTypes[i];
        const int a = m->pfAlignment(eAlignType, m);
        if (a < 0) return a;
        nMax = std::max(nMax, a);
      }
      return nMax;
    }
    default: return DATATYPE_ERR_FORMAT;
  }
}

int DATATYPE_nStandardXmlWriter(void*, GXML_WRITER*, const char*, const G_DATA_TYPE*) {
  return DATATYPE_ERR_XML_WRITE;
}
int DATATYPE_nStandardXmlReader(void**, GXML_READER*, const G_DATA_TYPE*) { return DATATYPE_ERR_XML_READ; }

BOOLEAN DATATYPE_bCompatibleTypes(const G_DATA_TYPE* pA, const G_DATA_TYPE* pB) {
  if (pA == pB) return TRUE;
  if (!pA || !pB || pA->eDataFormat != pB->eDataFormat) return FALSE;
  const G_DATA_FORMAT e = pA->eDataFormat;
  if (e <= G_DF_UNDEFINED || e >= G_DF_CUSTOM) return FALSE;
  if ((e == G_DF_ENUM || e == G_DF_OPAQUE || e == G_DF_EXCLUDED) && pA->nSizeofType != pB->nSizeofType) return FALSE;
  if (e >= G_DF_FIXED_ARRAY && e <= G_DF_POINTER_TO_TYPE) return DATATYPE_bCompatibleTypes(pChild(pA), pChild(pB));
  if (e == G_DF_STRUCT) {
    int i = 0;
    for (; pA->DataTypes && pB->DataTypes && pA->DataTypes[i] && pB->DataTypes[i]; ++i) {
      if (!DATATYPE_bCompatibleTypes(pA->DataTypes[i], pB->DataTypes[i])) return FALSE;
    }
    const bool bEndA = !pA->DataTypes || !pA->DataTypes[i];
    const bool bEndB = !pB->DataTypes || !pB->DataTypes[i];
    return (bEndA && bEndB) ? TRUE : FALSE;
  }
  return TRUE;
}

// ---- units ----

namespace {

struct UNIT_ROW {
  G_DATA_DIMENSION eDimension;
  float fRatio;
  float fOffset;
};

constexpr UNIT_ROW s_aUnits[G_DATA_UNIT_COUNT] = {
    {G_DD_SCALAR, 1.0f, 0.0f},
    {G_DD_DISTANCE_DEPTH_ALTITUDE, 1.0f, 0.0f},
    {G_DD_DISTANCE_DEPTH_ALTITUDE, 1609.3472f, 0.0f},
    {G_DD_DISTANCE_DEPTH_ALTITUDE, 1852.0f, 0.0f},
    {G_DD_DISTANCE_DEPTH_ALTITUDE, 1000.0f, 0.0f},
    {G_DD_DISTANCE_DEPTH_ALTITUDE, 0.0254f, 0.0f},
    {G_DD_DISTANCE_DEPTH_ALTITUDE, 0.3048f, 0.0f},
    {G_DD_DISTANCE_DEPTH_ALTITUDE, 1.8288037f, 0.0f},
    {G_DD_SPEED, 1.0f, 0.0f},
    {G_DD_SPEED, 0.5144456f, 0.0f},
    {G_DD_SPEED, 0.44704f, 0.0f},
    {G_DD_SPEED, 0.2777778f, 0.0f},
    {G_DD_TIME, 1.0f, 0.0f},
    {G_DD_TIME, 60.0f, 0.0f},
    {G_DD_TIME, 3600.0f, 0.0f},
    {G_DD_TIME, 86400.0f, 0.0f},
    {G_DD_PRESSURE, 1.0f, 0.0f},
    {G_DD_PRESSURE, 1.0f, 0.0f},
    {G_DD_PRESSURE, 33.8639f, 0.0f},
    {G_DD_PRESSURE, 1.33322f, 0.0f},
    {G_DD_VOLUME, 1.0f, 0.0f},
    {G_DD_VOLUME, 0.001f, 0.0f},
    {G_DD_VOLUME, 0.0037854118f, 0.0f},
    {G_DD_VOLUME, 0.004546092f, 0.0f},
    {G_DD_POTENTIAL, 1.0f, 0.0f},
    {G_DD_CURRENT, 1.0f, 0.0f},
    {G_DD_CURRENT, 0.001f, 0.0f},
    {G_DD_TEMPERATURE, 1.0f, 0.0f},
    {G_DD_TEMPERATURE, 0.5555556f, -17.777779f},
    {G_DD_HEADING, 1.0f, 0.0f},
    {G_DD_RATEOFTURN, 1.0f, 0.0f},
    {G_DD_LATITUDE, 1.0f, 0.0f},
    {G_DD_LONGITUDE, 1.0f, 0.0f},
};

bool bValidUnit(G_DATA_UNIT e) { return e >= 0 && e < G_DATA_UNIT_COUNT; }

}  // namespace

const char* const gDATATYPE_DataFormatString[G_DATA_FORMAT_COUNT] = {
    "Undefined", "Unsigned64", "Signed64", "Double",     "Unsigned32",   "Signed32",         "Enum",
    "Float",     "VoidPointer", "Boolean", "Unsigned16", "Signed16",     "Unsigned8",        "Signed8",
    "String",    "WideString",  "Buffer",  "Opaque",     "Excluded",     "FixedArray",       "DynamicArray",
    "NullTermPtrArray", "PointerToType", "Struct", "Custom"};

const char* const gDATATYPE_DataDimensionString[G_DATA_DIMENSION_COUNT] = {
    "Scalar",  "DistanceDepthAltitude", "Speed",   "Time",       "Pressure", "Volume",   "Potential",
    "Current", "Temperature",           "Heading", "RateOfTurn", "Latitude", "Longitude"};

const char* const gDATATYPE_DataUnitString[G_DATA_UNIT_COUNT] = {
    "Scalar",        "Meters",          "StatuteMiles",      "NauticalMiles",   "Kilometers",
    "Inches",        "Feet",            "Fathoms",           "MetersPerSecond", "Knots",
    "MilesPerHour",  "KilometersPerHour", "Seconds",         "Minutes",         "Hours",
    "Days",          "Hectopascals",    "Millibars",         "InchesOfMercury", "MillimetersOfMercury",
    "Cubic_Meters",  "Liters",          "GallonsUS",         "GallonsUK",       "Volts",
    "Amperes",       "Milliamperes",    "DegreesCelcius",    "DegreesFahrenheit", "DegreesTrue",
    "DegreesPerMinute", "DegreesLatitude", "DegreesLongitude"};

const G_DATA_UNIT gDATATYPE_BaseDataUnit[G_DATA_DIMENSION_COUNT] = {
    G_DU_NONE,    G_DU_METERS,   G_DU_MPS,      G_DU_SECONDS,        G_DU_HECTOPASCALS,
    G_DU_M3,      G_DU_VOLTS,    G_DU_AMPERES,  G_DU_CELSIUS,        G_DU_DEG_TRUE,
    G_DU_DEG_PER_MINUTE, G_DU_DEG_LATITUDE, G_DU_DEG_LONGITUDE};

double DATATYPE_dConvertUnitToUnit(double dValue, G_DATA_UNIT eUnitFrom, G_DATA_UNIT eUnitTo) {
  if (!bValidUnit(eUnitFrom) || !bValidUnit(eUnitTo) ||
      s_aUnits[eUnitFrom].eDimension != s_aUnits[eUnitTo].eDimension) {
    log_me("DATATYPE_dConvertDataToUnit: Incompatible unit conversion - returning 0.0");
    return 0.0;
  }
  const double dRatioFrom = s_aUnits[eUnitFrom].fRatio, dOffsetFrom = s_aUnits[eUnitFrom].fOffset;
  const double dRatioTo = s_aUnits[eUnitTo].fRatio, dOffsetTo = s_aUnits[eUnitTo].fOffset;
  return (dOffsetFrom - dOffsetTo + dValue * dRatioFrom) / dRatioTo;
}

double DATATYPE_dConvertDataToUnit(double dValue, const G_DATA_TYPE* pDataTypeFrom, G_DATA_UNIT eUnitTo) {
  return DATATYPE_dConvertUnitToUnit(dValue, pDataTypeFrom->eDataUnit, eUnitTo);
}

double DATATYPE_dConvertUnitToData(double dValue, G_DATA_UNIT eUnitFrom, const G_DATA_TYPE* pDataTypeTo) {
  return DATATYPE_dConvertUnitToUnit(dValue, eUnitFrom, pDataTypeTo->eDataUnit);
}

// ---- standard descriptors ----

#define DT_LEAF(name, fmt, size) const G_DATA_TYPE name = DATATYPE_Descriptor(#name, fmt, size)
#define DT_UNIT(name, fmt, size, unit) const G_DATA_TYPE name = DATATYPE_Descriptor(#name, fmt, size, nullptr, 0, unit)
#define DT_PTR(suffix)                                                                          \
  const G_DATA_TYPE* const DT_PTR_TO_##suffix##_MEMBER_LIST[] = {&DT_##suffix, nullptr};        \
  const G_DATA_TYPE DT_PTR_TO_##suffix = DATATYPE_Descriptor("DT_PTR_TO_" #suffix, G_DF_POINTER_TO_TYPE, \
                                                             sizeof(void*), DT_PTR_TO_##suffix##_MEMBER_LIST)

DT_LEAF(DT_DEFAULT, G_DF_UNDEFINED, 0);
DT_LEAF(DT_UNSIGNED64, G_DF_UNSIGNED64, 8);
DT_LEAF(DT_UNSIGNED32, G_DF_UNSIGNED32, 4);
DT_LEAF(DT_UNSIGNED16, G_DF_UNSIGNED16, 2);
DT_LEAF(DT_UNSIGNED8, G_DF_UNSIGNED8, 1);
DT_LEAF(DT_SIGNED64, G_DF_SIGNED64, 8);
DT_LEAF(DT_SIGNED32, G_DF_SIGNED32, 4);
DT_LEAF(DT_SIGNED16, G_DF_SIGNED16, 2);
DT_LEAF(DT_SIGNED8, G_DF_SIGNED8, 1);
DT_LEAF(DT_DOUBLE, G_DF_DOUBLE, 8);
DT_LEAF(DT_FLOAT, G_DF_FLOAT, 4);
DT_LEAF(DT_POINTER, G_DF_VOID_POINTER, sizeof(void*));
DT_LEAF(DT_BOOLEAN, G_DF_BOOLEAN, 1);
DT_LEAF(DT_STRING, G_DF_STRING, 4);
DT_LEAF(DT_WSTRING, G_DF_WSTRING, 8);
DT_LEAF(DT_BUFFER, G_DF_BUFFER, sizeof(C_BUFFER));

DT_PTR(UNSIGNED64);
DT_PTR(UNSIGNED32);
DT_PTR(UNSIGNED16);
DT_PTR(UNSIGNED8);
DT_PTR(SIGNED64);
DT_PTR(SIGNED32);
DT_PTR(SIGNED16);
DT_PTR(SIGNED8);
DT_PTR(DOUBLE);
DT_PTR(FLOAT);
DT_PTR(POINTER);
DT_PTR(BOOLEAN);
DT_PTR(STRING);
DT_PTR(WSTRING);
DT_PTR(BUFFER);

DT_UNIT(DT_DISTANCE, G_DF_FLOAT, 4, G_DU_METERS);
DT_UNIT(DT_DEPTH, G_DF_FLOAT, 4, G_DU_METERS);
DT_UNIT(DT_ALTITUDE, G_DF_FLOAT, 4, G_DU_METERS);
DT_UNIT(DT_SPEED, G_DF_FLOAT, 4, G_DU_MPS);
DT_UNIT(DT_TIME, G_DF_FLOAT, 4, G_DU_SECONDS);
DT_UNIT(DT_DATETIME, G_DF_UNSIGNED32, 4, G_DU_SECONDS);
DT_UNIT(DT_PRESSURE, G_DF_FLOAT, 4, G_DU_HECTOPASCALS);
DT_UNIT(DT_VOLUME, G_DF_FLOAT, 4, G_DU_M3);
DT_UNIT(DT_POTENTIAL, G_DF_FLOAT, 4, G_DU_VOLTS);
DT_UNIT(DT_CURRENT, G_DF_FLOAT, 4, G_DU_AMPERES);
DT_UNIT(DT_TEMPERATURE, G_DF_FLOAT, 4, G_DU_CELSIUS);
DT_UNIT(DT_HEADING, G_DF_FLOAT, 4, G_DU_DEG_TRUE);
DT_UNIT(DT_MAGVAR, G_DF_FLOAT, 4, G_DU_DEG_TRUE);
DT_UNIT(DT_RATEOFTURN, G_DF_FLOAT, 4, G_DU_DEG_PER_MINUTE);
DT_UNIT(DT_LATITUDE, G_DF_FLOAT, 4, G_DU_DEG_LATITUDE);
DT_UNIT(DT_LONGITUDE, G_DF_FLOAT, 4, G_DU_DEG_LONGITUDE);
