// Service location messages: a bounded reader and writer over one datagram;
// every field length is checked against what is left of it.
#include "network/u_slp_msg.h"

#include <cctype>
#include <cstring>

namespace {

constexpr U32 HEADER_FIXED = 14;  // up to the language tag

struct READER {
  const U8* pu8;
  U32 u32End;
  U32 u32At;
  bool bOk;

  bool bHave(U32 n) {
    if (!bOk || u32End - u32At < n) bOk = false;
    return bOk;
  }
  U8 u8() { return bHave(1) ? pu8[u32At++] : 0; }
  U16 u16() {
    if (!bHave(2)) return 0;
    const U16 u = static_cast<U16>(pu8[u32At] << 8 | pu8[u32At + 1]);
    u32At += 2;
    return u;
  }
  U32 u24() {
    if (!bHave(3)) return 0;
    const U32 u = static_cast<U32>(pu8[u32At]) << 16 | static_cast<U32>(pu8[u32At + 1]) << 8 | pu8[u32At + 2];
    u32At += 3;
    return u;
  }
  SLP_TEXT text() {
    const U16 n = u16();
    if (!bHave(n)) return {nullptr, 0};
    const SLP_TEXT s{reinterpret_cast<const char*>(pu8 + u32At), n};
    u32At += n;
    return s;
  }
  SLP_URL_ENTRY url() {
    (void)u8();  // reserved
    SLP_URL_ENTRY e{};
    e.u16Lifetime = u16();
    e.sUrl = text();
    if (u8() != 0) bOk = false;  // URL authentication blocks: the unit uses none
    return e;
  }
};

struct WRITER {
  U8* pu8;
  U32 u32End;
  U32 u32At;
  bool bOk;

  bool bRoom(U32 n) {
    if (!bOk || u32End - u32At < n) bOk = false;
    return bOk;
  }
  void u8(U8 u) {
    if (bRoom(1)) pu8[u32At++] = u;
  }
  void u16(U32 u) {
    if (u > 0xFFFF) bOk = false;
    u8(static_cast<U8>(u >> 8));
    u8(static_cast<U8>(u));
  }
  void u24(U32 u) {
    u8(static_cast<U8>(u >> 16));
    u8(static_cast<U8>(u >> 8));
    u8(static_cast<U8>(u));
  }
  void text(SLP_TEXT s) {
    u16(s.u16Length);
    if (s.u16Length != 0 && bRoom(s.u16Length)) {
      memcpy(pu8 + u32At, s.pc, s.u16Length);
      u32At += s.u16Length;
    }
  }
  void url(const SLP_URL_ENTRY& e) {
    u8(0);
    u16(e.u16Lifetime);
    text(e.sUrl);
    u8(0);
  }
};

// Texts of the protocol compare without case in ASCII only.
char cLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool bSameNoCase(const char* a, U32 na, const char* b, U32 nb) {
  if (na != nb) return false;
  // Texts mostly arrive in the case they were registered in.
  if (na == 0 || memcmp(a, b, na) == 0) return true;
  for (U32 i = 0; i < na; ++i) {
    if (cLower(a[i]) != cLower(b[i])) return false;
  }
  return true;
}

int nHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = cLower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Undoes the escapes ("\HH") of a value; false for a broken escape or no room.
bool bUnescape(const char* pc, U32 n, char* pcOut, U32 u32Out, U32* pu32Length) {
  U32 o = 0;
  for (U32 i = 0; i < n; ++i) {
    char c = pc[i];
    if (c == '\\') {
      if (i + 2 >= n) return false;
      const int h = nHex(pc[i + 1]), l = nHex(pc[i + 2]);
      if (h < 0 || l < 0) return false;
      c = static_cast<char>(h * 16 + l);
      i += 2;
    }
    if (o + 1 >= u32Out) return false;
    pcOut[o++] = c;
  }
  pcOut[o] = '\0';
  *pu32Length = o;
  return true;
}

// One attribute of a list, from *pu32At on: "(tag=value)" or a bare
// keyword; false at the end or for a malformed list.
bool bNextAttribute(const char* pc, U32 n, U32* pu32At, SLP_TEXT* psTag, SLP_TEXT* psValue, SLP_TEXT* psWhole) {
  U32 i = *pu32At;
  while (i < n && (pc[i] == ',' || pc[i] == ' ')) ++i;
  if (i >= n) return false;
  const U32 u32Start = i;
  if (pc[i] == '(') {
    const char* pEnd = static_cast<const char*>(memchr(pc + i, ')', n - i));
    if (pEnd == nullptr) return false;
    const U32 u32Close = static_cast<U32>(pEnd - pc);
    const char* pEq = static_cast<const char*>(memchr(pc + i, '=', u32Close - i));
    if (pEq == nullptr) return false;
    const U32 u32Eq = static_cast<U32>(pEq - pc);
    *psTag = {pc + i + 1, static_cast<U16>(u32Eq - i - 1)};
    *psValue = {pc + u32Eq + 1, static_cast<U16>(u32Close - u32Eq - 1)};
    i = u32Close + 1;
  } else {
    while (i < n && pc[i] != ',') ++i;
    *psTag = {pc + u32Start, static_cast<U16>(i - u32Start)};
    *psValue = {nullptr, 0};
  }
  *psWhole = {pc + u32Start, static_cast<U16>(i - u32Start)};
  *pu32At = i;
  return true;
}

// A value of the list equal to the term's wanted one: escapes undone, case
// ignored, a trailing "*" any rest.
bool bValueMatches(const char* pcList, const SLP_ATTRIBUTE_SPAN& a, const SLP_FILTER_TERM& t) {
  const char* pcValue = pcList + a.u16Value;
  U32 nValue = a.u16ValueLength;
  char acValue[SLP_FILTER_VALUE_CHARS];
  if (a.bEscaped) {
    if (!bUnescape(pcValue, nValue, acValue, sizeof acValue, &nValue)) return false;
    pcValue = acValue;
  }
  return t.bPrefix ? nValue >= t.u16Value && bSameNoCase(pcValue, t.u16Value, t.acValue, t.u16Value)
                   : bSameNoCase(pcValue, nValue, t.acValue, t.u16Value);
}

// One "(tag=value)" term of a predicate at *pu32At; false when malformed.
bool bParseTerm(SLP_TEXT s, U32* pu32At, SLP_FILTER_TERM* pTerm) {
  U32 i = *pu32At;
  if (i >= s.u16Length || s.pc[i] != '(') return false;
  const char* pEnd = static_cast<const char*>(memchr(s.pc + i, ')', s.u16Length - i));
  if (pEnd == nullptr) return false;
  const U32 u32Close = static_cast<U32>(pEnd - s.pc);
  const char* pEq = static_cast<const char*>(memchr(s.pc + i, '=', u32Close - i));
  if (pEq == nullptr || pEq == s.pc + i + 1) return false;
  const U32 u32Eq = static_cast<U32>(pEq - s.pc);
  if (memchr(s.pc + i + 1, '(', u32Close - i - 1) != nullptr) return false;
  pTerm->sTag = {s.pc + i + 1, static_cast<U16>(u32Eq - i - 1)};
  U32 n = 0;
  // A value that cannot be read is a term no attribute matches.
  pTerm->bNever = bUnescape(s.pc + u32Eq + 1, u32Close - u32Eq - 1, pTerm->acValue, sizeof pTerm->acValue, &n)
                      ? FALSE
                      : TRUE;
  pTerm->bPrefix = !pTerm->bNever && n > 0 && pTerm->acValue[n - 1] == '*' ? TRUE : FALSE;
  pTerm->u16Value = static_cast<U16>(pTerm->bPrefix ? n - 1 : n);
  *pu32At = u32Close + 1;
  return true;
}

}  // namespace

SLP_CHECK U_SLP_eDecode(const U8* pu8, U32 u32Length, SLP_MESSAGE* pMsg) {
  *pMsg = {};
  if (pu8 == nullptr || u32Length < HEADER_FIXED) return SLP_CHECK_SHORT;
  READER r{pu8, u32Length, 0, true};
  if (r.u8() != SLP_VERSION) return SLP_CHECK_VERSION;
  SLP_HEADER& h = pMsg->header;
  h.u8Function = r.u8();
  h.u32Length = r.u24();
  h.u16Flags = r.u16();
  const U32 u32Extension = r.u24();
  h.u16Xid = r.u16();
  h.sLanguage = r.text();
  if (!r.bOk) return SLP_CHECK_SHORT;
  if (h.u32Length != u32Length) return SLP_CHECK_LENGTH;
  if (u32Extension != 0 && (u32Extension < r.u32At || u32Extension >= u32Length)) return SLP_CHECK_EXTENSION;
  // The message body ends where an extension begins.
  if (u32Extension != 0) r.u32End = u32Extension;
  switch (h.u8Function) {
    case SLP_SRVRQST:
      pMsg->sPrList = r.text();
      pMsg->sServiceType = r.text();
      pMsg->sScopes = r.text();
      pMsg->sPredicate = r.text();
      if (r.text().u16Length != 0) return SLP_CHECK_AUTH;  // an SPI asks for authentication
      break;
    case SLP_SRVRPLY: {
      pMsg->u16Error = r.u16();
      pMsg->u32UrlsStated = r.u16();
      for (U32 i = 0; i < pMsg->u32UrlsStated && r.bOk; ++i) {
        const SLP_URL_ENTRY e = r.url();
        if (r.bOk && pMsg->u32Urls < SLP_MAX_URLS) pMsg->asUrls[pMsg->u32Urls++] = e;
      }
      break;
    }
    case SLP_SRVREG:
      pMsg->sEntry = r.url();
      pMsg->sServiceType = r.text();
      pMsg->sScopes = r.text();
      pMsg->sAttributes = r.text();
      if (r.u8() != 0) return SLP_CHECK_AUTH;
      break;
    case SLP_SRVDEREG:
      pMsg->sScopes = r.text();
      pMsg->sEntry = r.url();
      pMsg->sTags = r.text();
      break;
    case SLP_SRVACK:
      pMsg->u16Error = r.u16();
      break;
    case SLP_ATTRRQST:
      pMsg->sPrList = r.text();
      pMsg->sUrl = r.text();
      pMsg->sScopes = r.text();
      pMsg->sTags = r.text();
      if (r.text().u16Length != 0) return SLP_CHECK_AUTH;
      break;
    case SLP_ATTRRPLY:
      pMsg->u16Error = r.u16();
      pMsg->sAttributes = r.text();
      if (r.u8() != 0) return SLP_CHECK_AUTH;
      break;
    case SLP_SRVTYPERQST: {
      pMsg->sPrList = r.text();
      const U16 n = r.u16();
      if (n == 0xFFFF) {
        pMsg->bAllAuthorities = TRUE;
      } else if (r.bHave(n)) {
        pMsg->sServiceType = {reinterpret_cast<const char*>(pu8 + r.u32At), n};
        r.u32At += n;
      }
      pMsg->sScopes = r.text();
      break;
    }
    case SLP_SRVTYPERPLY:
      pMsg->u16Error = r.u16();
      pMsg->sTypes = r.text();
      break;
    case SLP_SAADVERT:
      pMsg->sUrl = r.text();
      pMsg->sScopes = r.text();
      pMsg->sAttributes = r.text();
      if (r.u8() != 0) return SLP_CHECK_AUTH;
      break;
    default:
      return SLP_CHECK_FUNCTION;
  }
  return r.bOk ? SLP_CHECK_OK : SLP_CHECK_SHORT;
}

U32 U_SLP_u32Encode(const SLP_MESSAGE* pMsg, U8* pu8Out, U32 u32Out) {
  if (pMsg == nullptr || pu8Out == nullptr) return 0;
  WRITER w{pu8Out, u32Out, 0, true};
  const SLP_HEADER& h = pMsg->header;
  w.u8(SLP_VERSION);
  w.u8(h.u8Function);
  w.u24(0);  // the length, written at the end
  w.u16(h.u16Flags);
  w.u24(0);
  w.u16(h.u16Xid);
  w.text(h.sLanguage.pc != nullptr ? h.sLanguage : SLP_TEXT{SLP_LANGUAGE, 2});
  switch (h.u8Function) {
    case SLP_SRVRQST:
      w.text(pMsg->sPrList);
      w.text(pMsg->sServiceType);
      w.text(pMsg->sScopes);
      w.text(pMsg->sPredicate);
      w.u16(0);  // no SPI
      break;
    case SLP_SRVRPLY:
      w.u16(pMsg->u16Error);
      w.u16(pMsg->u32Urls);
      for (U32 i = 0; i < pMsg->u32Urls && i < SLP_MAX_URLS; ++i) w.url(pMsg->asUrls[i]);
      break;
    case SLP_SRVREG:
      w.url(pMsg->sEntry);
      w.text(pMsg->sServiceType);
      w.text(pMsg->sScopes);
      w.text(pMsg->sAttributes);
      w.u8(0);
      break;
    case SLP_SRVDEREG:
      w.text(pMsg->sScopes);
      w.url(pMsg->sEntry);
      w.text(pMsg->sTags);
      break;
    case SLP_SRVACK:
      w.u16(pMsg->u16Error);
      break;
    case SLP_ATTRRQST:
      w.text(pMsg->sPrList);
      w.text(pMsg->sUrl);
      w.text(pMsg->sScopes);
      w.text(pMsg->sTags);
      w.u16(0);
      break;
    case SLP_ATTRRPLY:
      w.u16(pMsg->u16Error);
      w.text(pMsg->sAttributes);
      w.u8(0);
      break;
    case SLP_SRVTYPERQST:
      w.text(pMsg->sPrList);
      if (pMsg->bAllAuthorities) {
        w.u16(0xFFFF);
      } else {
        w.text(pMsg->sServiceType);
      }
      w.text(pMsg->sScopes);
      break;
    case SLP_SRVTYPERPLY:
      w.u16(pMsg->u16Error);
      w.text(pMsg->sTypes);
      break;
    case SLP_SAADVERT:
      w.text(pMsg->sUrl);
      w.text(pMsg->sScopes);
      w.text(pMsg->sAttributes);
      w.u8(0);
      break;
    default:
      return 0;
  }
  if (!w.bOk) return 0;
  const U32 n = w.u32At;
  pu8Out[2] = static_cast<U8>(n >> 16);
  pu8Out[3] = static_cast<U8>(n >> 8);
  pu8Out[4] = static_cast<U8>(n);
  return n;
}

BOOLEAN U_SLP_bTextIs(SLP_TEXT s, const char* pc) {
  const size_t n = strlen(pc);
  return n == s.u16Length && (n == 0 || memcmp(s.pc, pc, n) == 0) ? TRUE : FALSE;
}

BOOLEAN U_SLP_bTypeMatches(SLP_TEXT sAsked, const char* pcConcrete) {
  if (pcConcrete == nullptr) return FALSE;
  // A URL is matched by its type: everything before "://".
  const char* pcEnd = strstr(pcConcrete, "://");
  const U32 n = pcEnd != nullptr ? static_cast<U32>(pcEnd - pcConcrete) : static_cast<U32>(strlen(pcConcrete));
  return U_SLP_bTypeIs(sAsked, SLP_TEXT{pcConcrete, static_cast<U16>(n)});
}

BOOLEAN U_SLP_bTypeIs(SLP_TEXT sAsked, SLP_TEXT sType) {
  if (sAsked.u16Length == 0 || sType.pc == nullptr) return FALSE;
  // "service:" may be left out on either side.
  constexpr U16 PREFIX = 8;
  if (sAsked.u16Length > PREFIX && bSameNoCase(sAsked.pc, PREFIX, "service:", PREFIX)) {
    sAsked = {sAsked.pc + PREFIX, static_cast<U16>(sAsked.u16Length - PREFIX)};
  }
  if (sType.u16Length >= PREFIX && bSameNoCase(sType.pc, PREFIX, "service:", PREFIX)) {
    sType = {sType.pc + PREFIX, static_cast<U16>(sType.u16Length - PREFIX)};
  }
  const U16 n = sType.u16Length;
  if (n < sAsked.u16Length || (n > sAsked.u16Length && sType.pc[sAsked.u16Length] != ':')) return FALSE;
  return bSameNoCase(sType.pc, sAsked.u16Length, sAsked.pc, sAsked.u16Length) ? TRUE : FALSE;
}

BOOLEAN U_SLP_bParseFilter(SLP_TEXT s, SLP_FILTER* pFilter) {
  pFilter->u32Terms = 0;
  if (s.u16Length == 0) return TRUE;
  U32 at = 0;
  if (s.u16Length >= 3 && s.pc[0] == '(' && s.pc[1] == '&') {
    if (s.pc[s.u16Length - 1] != ')') return FALSE;
    const SLP_TEXT sInner{s.pc + 2, static_cast<U16>(s.u16Length - 3)};
    if (sInner.u16Length == 0) return FALSE;
    while (at < sInner.u16Length) {
      if (pFilter->u32Terms == SLP_FILTER_TERMS || !bParseTerm(sInner, &at, &pFilter->aTerms[pFilter->u32Terms])) {
        return FALSE;
      }
      ++pFilter->u32Terms;
    }
    return TRUE;
  }
  if (!bParseTerm(s, &at, &pFilter->aTerms[0]) || at != s.u16Length) return FALSE;
  pFilter->u32Terms = 1;
  return TRUE;
}

void U_SLP_vIndexAttributes(const char* pcAttributes, SLP_ATTRIBUTE_INDEX* pIndex) {
  pIndex->u32Count = 0;
  pIndex->bComplete = TRUE;
  if (pcAttributes == nullptr) return;
  const U32 n = static_cast<U32>(strnlen(pcAttributes, 0xFFFF));
  U32 at = 0;
  SLP_TEXT sTag, sValue, sWhole;
  while (bNextAttribute(pcAttributes, n, &at, &sTag, &sValue, &sWhole)) {
    if (sValue.pc == nullptr) continue;  // a keyword has no value to match
    if (pIndex->u32Count == SLP_MAX_ATTRIBUTES) {
      pIndex->bComplete = FALSE;
      return;
    }
    SLP_ATTRIBUTE_SPAN& a = pIndex->aSpans[pIndex->u32Count++];
    a.u16Tag = static_cast<U16>(sTag.pc - pcAttributes);
    a.u16TagLength = sTag.u16Length;
    a.u16Value = static_cast<U16>(sValue.pc - pcAttributes);
    a.u16ValueLength = sValue.u16Length;
    a.bEscaped = memchr(sValue.pc, '\\', sValue.u16Length) != nullptr ? TRUE : FALSE;
  }
}

BOOLEAN U_SLP_bFilterMatchesIndexed(const SLP_FILTER* pFilter, const char* pcAttributes,
                                    const SLP_ATTRIBUTE_INDEX* pIndex) {
  for (U32 t = 0; t < pFilter->u32Terms; ++t) {
    const SLP_FILTER_TERM& term = pFilter->aTerms[t];
    if (term.bNever) return FALSE;
    bool bFound = false;
    for (U32 i = 0; i < pIndex->u32Count && !bFound; ++i) {
      const SLP_ATTRIBUTE_SPAN& a = pIndex->aSpans[i];
      bFound = a.u16TagLength == term.sTag.u16Length &&
               bSameNoCase(pcAttributes + a.u16Tag, a.u16TagLength, term.sTag.pc, term.sTag.u16Length) &&
               bValueMatches(pcAttributes, a, term);
    }
    if (!bFound) return FALSE;
  }
  return TRUE;
}

BOOLEAN U_SLP_bFilterMatches(SLP_TEXT s, const char* pcAttributes) {
  if (s.u16Length == 0) return TRUE;
  if (pcAttributes == nullptr) return FALSE;
  SLP_FILTER filter;
  if (!U_SLP_bParseFilter(s, &filter)) return FALSE;
  SLP_ATTRIBUTE_INDEX index;
  U_SLP_vIndexAttributes(pcAttributes, &index);
  return U_SLP_bFilterMatchesIndexed(&filter, pcAttributes, &index);
}

BOOLEAN U_SLP_bAttributeValue(const char* pcAttributes, const char* pcTag, char* pcOut, U32 u32Out) {
  if (pcAttributes == nullptr || pcTag == nullptr || pcOut == nullptr || u32Out == 0) return FALSE;
  const U32 n = static_cast<U32>(strlen(pcAttributes));
  const U32 nTag = static_cast<U32>(strlen(pcTag));
  U32 at = 0;
  SLP_TEXT sTag, sValue, sWhole;
  while (at < n) {
    if (!bNextAttribute(pcAttributes, n, &at, &sTag, &sValue, &sWhole)) return FALSE;
    if (sValue.pc == nullptr || !bSameNoCase(sTag.pc, sTag.u16Length, pcTag, nTag)) continue;
    U32 u32Length = 0;
    return bUnescape(sValue.pc, sValue.u16Length, pcOut, u32Out, &u32Length) ? TRUE : FALSE;
  }
  return FALSE;
}

BOOLEAN U_SLP_bSelectAttributes(const char* pcAttributes, SLP_TEXT sTags, char* pcOut, U32 u32Out) {
  if (pcAttributes == nullptr || pcOut == nullptr || u32Out == 0) return FALSE;
  const U32 n = static_cast<U32>(strlen(pcAttributes));
  U32 at = 0, o = 0;
  pcOut[0] = '\0';
  SLP_TEXT sTag, sValue, sWhole;
  while (bNextAttribute(pcAttributes, n, &at, &sTag, &sValue, &sWhole)) {
    bool bWanted = sTags.u16Length == 0;
    for (U32 t = 0; !bWanted && t < sTags.u16Length;) {
      U32 e = t;
      while (e < sTags.u16Length && sTags.pc[e] != ',') ++e;
      bWanted = bSameNoCase(sTags.pc + t, e - t, sTag.pc, sTag.u16Length);
      t = e + 1;
    }
    if (!bWanted) continue;
    const U32 u32Need = (o != 0 ? 1 : 0) + sWhole.u16Length;
    if (o + u32Need + 1 > u32Out) return FALSE;
    if (o != 0) pcOut[o++] = ',';
    memcpy(pcOut + o, sWhole.pc, sWhole.u16Length);
    o += sWhole.u16Length;
    pcOut[o] = '\0';
  }
  return TRUE;
}
